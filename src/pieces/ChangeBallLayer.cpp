/*
 * Sends both trigger events through Switch, which ignores objects not tagged "Player"; its result
 * lets the enter event log just the objects it moved.
 */
#include "pieces/ChangeBallLayer.h"

#include "levels/MakeCube.h"
#include "platform/log.h"
#include "platform/physics.h"

GLEANER_REGISTER(ChangeBallLayer) {
    GLEANER_PUBLIC(LayerOnEnter, LayerOnExit);
}

void ChangeBallLayer::OnTriggerEnter(platform::Collider& other) {
    platform::GameObject& x = other.Object();
    if (Switch(x, LayerOnEnter)) platform::Log("OnTriggerEnter " + x.Name());
}

void ChangeBallLayer::OnTriggerExit(platform::Collider& other) { Switch(other.Object(), LayerOnExit); }

bool ChangeBallLayer::Switch(platform::GameObject& x, int layer) {
    if (x.Tag() != "Player") return false;
    x.SetLayer(layer);
    // The first letter of the name decides whether the passing object sets the shared FinalFlag;
    // the empty test must come before the index.
    if (!x.Name().empty() && x.Name()[0] == 'B') MakeCube::FinalFlag = MakeCube::kFinalLost;
    platform::Destroy(&x, 1.5f);
    return true;
}

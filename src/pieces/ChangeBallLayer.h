#pragma once
// The layer switch: moves objects tagged "Player" between two layers as they enter and leave
// its trigger, removes them 1.5 s later, and treats a hazard passing through as lost.

#include "platform/scene.h"

class ChangeBallLayer : public platform::Behaviour {
    GLEANER_CLASS(ChangeBallLayer);

    /// Layers 0 to 31 given to a "Player" object as it enters and as it leaves the trigger.
    int LayerOnEnter = 0;
    int LayerOnExit = 0;

    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;

private:
    /// Moves a "Player" object to `layer`; false when the object is not one.
    bool Switch(platform::GameObject& x, int layer);
};

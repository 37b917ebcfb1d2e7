#pragma once
// The collector on the controlled object: takes the collectibles and hazards that enter its
// trigger, pulls the one taken last under the player until it is removed, and reports the
// finish. Taken pieces are renamed "Dead" so that they are never taken twice.

#include "platform/scene.h"

class MyChangeBallLayer : public platform::Behaviour {
    GLEANER_CLASS(MyChangeBallLayer);

    /// Layer given to objects tagged "Player" that leave the trigger.
    int LayerOnExit = 0;

    void OnFirstFrame() override;
    void OnFrame() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;

private:
    platform::ObjectRef MastPlayerObj;
    platform::ObjectRef TickObj;
};

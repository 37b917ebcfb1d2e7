#pragma once
// A behaviour of the engine's own for its physics test scene: it logs the trigger and contact
// events its object is told, so that a scenario can see them.

#include <string>

#include "platform/physics.h"
#include "platform/scene.h"

namespace engine {

class PhysicsProbe : public platform::Behaviour {
    GLEANER_CLASS(PhysicsProbe);

    // Settings from the scene.
    std::string Label;
    // State.
    int Enters = 0;
    int Exits = 0;
    int Collisions = 0;

    /// Logs "LABEL trigger enter OTHER".
    void OnTriggerEnter(platform::Collider& other) override;
    /// Logs "LABEL trigger exit OTHER".
    void OnTriggerExit(platform::Collider& other) override;
    /// Logs "LABEL collision OTHER".
    void OnCollisionEnter(const platform::Collision& collision) override;
};

}  // namespace engine

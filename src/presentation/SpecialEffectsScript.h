#pragma once
// The scene's one effects helper: Explosion plays a copy of the fire effect at a point and
// removes it when its particles have lived out. The last one created is the shared Instance.

#include <string>

#include "platform/scene.h"

class SpecialEffectsScript : public platform::Behaviour {
    GLEANER_CLASS(SpecialEffectsScript);

    /// Template of the particle effect Explosion plays.
    std::string fireEffect;
    /// The helper of the scene; none once it is removed.
    static platform::ComponentRef<SpecialEffectsScript> Instance;

    void OnCreate() override;
    /// A copy of the fire effect at `position`, removed after its particles' lifetime.
    void Explosion(const platform::Vec3& position);

    /// Sorting of the effect's drawing: over the board, under the interface.
    static constexpr const char* kSortingLayer = "Galaxy";
    static constexpr int kSortingOrder = -50;
};

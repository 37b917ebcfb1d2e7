/*
 * Keeps a shared reference to the latest helper and, through Explosion, spawns copies of
 * fireEffect that are each scheduled for removal as they are made.
 */
#include "presentation/SpecialEffectsScript.h"

#include "platform/log.h"
#include "platform/render.h"

platform::ComponentRef<SpecialEffectsScript> SpecialEffectsScript::Instance;

GLEANER_REGISTER(SpecialEffectsScript) {
    GLEANER_PUBLIC(fireEffect);
    GLEANER_STATICS(Instance);
}

void SpecialEffectsScript::OnCreate() {
    // This only reports the clash: the newer helper still takes over Instance.
    if (Instance) platform::LogError("Multiple instances of SpecialEffectsHelper!");
    Instance = this;
}

void SpecialEffectsScript::Explosion(const platform::Vec3& position) {
    if (fireEffect.empty()) return;
    platform::GameObject* fx = platform::Instantiate(fireEffect, position, {});
    if (!fx) return;
    // Stands for templates without a particle effect, whose copies go after 1 s.
    float lifetime = 1;
    // A template is shared data: the sorting goes on each copy instead.
    if (auto* effect = fx->GetComponentInChildren<platform::ParticleEffect>(true)) {
        effect->SetSorting(kSortingLayer, kSortingOrder);
        lifetime = effect->StartLifetime();
    }
    platform::Destroy(fx, lifetime);
}

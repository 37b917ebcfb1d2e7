#pragma once
// Drawing as the game reaches it: mesh renderers with their shared materials, switched on and
// off through Component::SetEnabled, particle effects, and the scene's fog colour.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/scene.h"
#include "platform/types.h"

namespace platform {

/// Draws one of the engine's built-in meshes with a list of materials (resource paths of
/// "assets/PATH.json" files). Meshes fit the unit cube around the object's origin.
class MeshRenderer : public Component {
    GLEANER_CLASS(MeshRenderer);
    /// One of box, sphere, cylinder, capsule, cone, torus, gem.
    std::string mesh = "box";
    /// Material resource paths; place i colours part i of the mesh (a box's part 1 is its top).
    std::vector<std::string> materials;

    /// The list of shared materials, as resource paths.
    const std::vector<std::string>& Materials() const { return materials; }
    /// Puts the material at `path` in place `index`, growing the list when needed.
    void SetMaterial(std::size_t index, std::string path);
    /// Replaces the whole list.
    void SetMaterials(std::vector<std::string> paths) { materials = std::move(paths); }

private:
    void OnActiveChanged(bool active) override;
};

/// A simple particle effect: a burst and/or a steady stream of soft round particles that
/// fly out, slow down under gravity and fade from the start to the end colour.
class ParticleEffect : public Component {
    GLEANER_CLASS(ParticleEffect);
    /// Seconds each particle lives.
    float startLifetime = 1.0f;
    /// Initial speed in world units per second.
    float startSpeed = 5.0f;
    /// Diameter in world units at birth; shrinks to endSize.
    float startSize = 0.5f;
    float endSize = 0.1f;
    Color startColor{1.0f, 0.9f, 0.5f, 1.0f};
    Color endColor{1.0f, 0.6f, 0.8f, 0.0f};
    /// Particles emitted at once when the effect starts.
    int burst = 30;
    /// Particles emitted per second while it plays (0: burst only).
    float rate = 0.0f;
    /// Seconds of emission; with loop the emission repeats.
    float duration = 1.0f;
    bool loop = false;
    /// Downward acceleration in world units per second squared (negative floats upward).
    float gravity = 4.0f;
    /// Half-angle of the emission cone around the object's +z in degrees; 180 is every way.
    float spread = 180.0f;
    /// Drawing order among transparent things: higher layers and orders are drawn later.
    std::string sortingLayer = "Default";
    int sortingOrder = 0;

    /// Seconds a particle lives.
    float StartLifetime() const { return startLifetime; }
    /// Sets the sorting layer and order: higher ones draw later among transparent things.
    void SetSorting(std::string layer, int order) {
        sortingLayer = std::move(layer);
        sortingOrder = order;
    }
    /// Starts the effect again from its first burst.
    void Play();

private:
    friend struct engine::PlatformAccess;
    // One live particle; positions in world units, ages in seconds.
    struct Particle {
        Vec3 position, velocity;
        float age = 0, lifetime = 1;
    };
    const std::vector<Particle>& Particles() const { return particles_; }
    // Advances the effect by `dt` seconds of game time; the render service calls it once a frame.
    void Advance(float dt);
    void OnActiveChanged(bool active) override;
    void Emit(int count);
    std::vector<Particle> particles_;
    float time_ = 0, emitDebt_ = 0;
    bool started_ = false;
    uint32_t seed_ = 0x9e3779b9u;
};

/// Sets the colour of the scene's linear fog (the distances come from the scene file).
void SetFogColor(const Color& color);
Color FogColor();

}  // namespace platform

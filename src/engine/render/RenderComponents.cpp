// The drawing components: data the headless core knows, so scenes load and scenarios can
// read them; the GL renderer draws them.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/RenderService.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace platform {

GLEANER_REGISTER(MeshRenderer) {
    GLEANER_PUBLIC(mesh, materials);
}

void MeshRenderer::OnActiveChanged(bool active) {
    if (auto* r = engine::RenderService::Current()) r->RendererActive(this, engine::DrawnAs::Mesh, active);
}

// Sprites and 3D texts are registered with the interface widgets; their drawing is listed here.
void SpriteRenderer::OnActiveChanged(bool active) {
    if (auto* r = engine::RenderService::Current()) r->RendererActive(this, engine::DrawnAs::Sprite, active);
}

void Text3D::OnActiveChanged(bool active) {
    if (auto* r = engine::RenderService::Current()) r->RendererActive(this, engine::DrawnAs::Text, active);
}

void MeshRenderer::SetMaterial(std::size_t index, std::string path) {
    if (index >= materials.size()) materials.resize(index + 1);
    materials[index] = std::move(path);
}

GLEANER_REGISTER(ParticleEffect) {
    GLEANER_PUBLIC(startLifetime, startSpeed, startSize, endSize, startColor, endColor, burst, rate, duration, loop,
                   gravity, spread, sortingLayer, sortingOrder);
    GLEANER_OPERATIONS(Play);
}

void ParticleEffect::Play() {
    particles_.clear();
    time_ = 0;
    emitDebt_ = 0;
    started_ = false;
}

void ParticleEffect::Emit(int count) {
    // A small generator of its own, so effects never shift the game's random numbers.
    auto next = [this] {
        seed_ = seed_ * 1664525u + 1013904223u;
        return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
    };
    const float cosSpread = std::cos(std::clamp(spread, 0.0f, 180.0f) * std::numbers::pi_v<float> / 180.0f);
    const Vec3 origin = Object().Position();
    const Quat turn = Object().Rotation();
    count = std::clamp(count, 0, 10000);
    for (int i = 0; i < count; ++i) {
        // A direction spread evenly over the cap of the cone around +z.
        float z = 1 - next() * (1 - cosSpread);
        float a = 2 * std::numbers::pi_v<float> * next();
        float r = std::sqrt(std::max(0.0f, 1 - z * z));
        Vec3 dir = turn * Vec3{r * std::cos(a), r * std::sin(a), z};
        float speed = startSpeed * (0.6f + 0.4f * next());
        particles_.push_back({origin, dir * speed, 0, std::max(0.05f, startLifetime * (0.7f + 0.3f * next()))});
    }
}

void ParticleEffect::OnActiveChanged(bool active) {
    if (auto* r = engine::RenderService::Current()) r->EffectActive(this, active);
}

void ParticleEffect::Advance(float dt) {
    if (!started_) {
        started_ = true;
        seed_ ^= static_cast<uint32_t>(Serial() * 2654435761u);
        Emit(burst);
    }
    if (dt <= 0) return;
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.velocity *= std::max(0.0f, 1 - 1.5f * dt);  // air drag: bursts bloom, then hang
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    float before = time_;
    time_ += dt;
    if (loop && duration > 0 && time_ >= duration) {
        time_ = std::fmod(time_, duration);
        Emit(burst);
    }
    if (rate > 0 && (loop || before < duration)) {
        emitDebt_ += rate * dt;
        int n = static_cast<int>(emitDebt_);
        emitDebt_ -= static_cast<float>(n);
        Emit(n);
    }
}

}  // namespace platform

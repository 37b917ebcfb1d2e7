/*
 * Steps particle effects through whole engine frames of chosen length and counts or locates the
 * live particles through engine::PlatformAccess. Effect() gives its emitters a one second duration
 * and a half second particle life, and the frame counts in the tests are picked against those two
 * numbers. The engine is booted before an effect is created, and what an effect emits is read
 * after a frame has run.
 */
#include "engine/core/PlatformAccess.h"
#include "engine/render/EngineFixture.h"
#include "platform/render.h"

namespace {

using ParticleTest = ScratchEngine;

platform::ParticleEffect* Effect(int burst, float rate, bool loop) {
    auto* e = platform::CreateObject("fx")->AddComponent<platform::ParticleEffect>();
    e->burst = burst;
    e->rate = rate;
    e->loop = loop;
    e->duration = 1.0f;
    e->startLifetime = 0.5f;
    return e;
}

TEST_F(ParticleTest, BurstThenStreamUntilTheDurationEndsThenAllFade) {
    auto& e = Boot();
    auto* fx = Effect(10, 20, false);
    e.RunFrame(0.0f);
    EXPECT_EQ(engine::PlatformAccess::Particles(*fx).size(), 10u);  // the burst comes with the first frame
    for (int i = 0; i < 30; ++i) e.RunFrame(1.0f / 60);  // half a second: the burst has faded
    std::size_t streaming = engine::PlatformAccess::Particles(*fx).size();
    EXPECT_GE(streaming, 7u);  // about 20 a second living up to half a second each
    EXPECT_LE(streaming, 11u);
    // These bring the clock to 2 s: a particle emitted just before the 1 s end is gone by 1.5 s.
    for (int i = 0; i < 90; ++i) e.RunFrame(1.0f / 60);
    EXPECT_TRUE(engine::PlatformAccess::Particles(*fx).empty()) << "emission stops after the duration without loop";
}

TEST_F(ParticleTest, LoopBurstsAgainAndPlayRestarts) {
    auto& e = Boot();
    auto* fx = Effect(5, 0, true);
    auto* off = Effect(5, 0, true);
    off->SetEnabled(false);
    e.RunFrame(0.0f);
    // About 0.67 s: past the half second life, short of the next burst at 1 s.
    for (int i = 0; i < 40; ++i) e.RunFrame(1.0f / 60);
    EXPECT_TRUE(engine::PlatformAccess::Particles(*fx).empty());
    for (int i = 0; i < 25; ++i) e.RunFrame(1.0f / 60);  // past one second: the second burst
    EXPECT_EQ(engine::PlatformAccess::Particles(*fx).size(), 5u);
    EXPECT_TRUE(engine::PlatformAccess::Particles(*off).empty());
    fx->Play();
    EXPECT_TRUE(engine::PlatformAccess::Particles(*fx).empty());
    e.RunFrame(1.0f / 60);
    EXPECT_EQ(engine::PlatformAccess::Particles(*fx).size(), 5u);
}

TEST_F(ParticleTest, ParticlesLeaveAlongTheEffectsForwardWithinTheSpread) {
    auto& e = Boot();
    auto* fx = Effect(200, 0, false);
    fx->spread = 10;
    fx->gravity = 0;
    fx->Object().SetPosition({1, 2, 3});
    fx->Object().SetEulerAngles({0, 90, 0});  // +z turned to +x
    e.RunFrame(0.0f);
    // The burst needs time to travel before its offset has a direction; 0.1 s is well within its
    // life, so all 200 remain.
    e.RunFrame(0.1f);
    ASSERT_EQ(engine::PlatformAccess::Particles(*fx).size(), 200u);
    for (auto& p : engine::PlatformAccess::Particles(*fx)) {
        platform::Vec3 d = (p.position - platform::Vec3{1, 2, 3}).Normalized();
        // Half a degree of slack over the spread of 10; without gravity the paths stay straight.
        EXPECT_GT(d.x, std::cos(10.5f * 3.14159265f / 180)) << d.x << " " << d.y << " " << d.z;
    }
}

}  // namespace

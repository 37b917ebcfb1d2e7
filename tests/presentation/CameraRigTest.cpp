/*
 * Exercises two camera behaviours on a small rig, pivot and camera hierarchy: one follows a target
 * and turns by shared inputs, the other shortens the camera's distance when something solid is
 * behind the pivot. Each test builds its own rig, adds the behaviour it needs, and steps frames to
 * compare positions and angles with values worked out from speeds, times and collider faces. The
 * turn inputs are static and are zeroed when the orbit component is created, so tests that turn
 * the rig set them afterwards.
 */
#include <gtest/gtest.h>

#include "platform/app.h"
#include "platform/camera.h"
#include "platform/physics.h"
#include "play/TestWorld.h"
#include "presentation/CamWallGuard.h"
#include "presentation/OrbitRigCam.h"

namespace {

// A rig "Rig/Pivot/Cam" with the camera 10 units behind the pivot.
struct Rig {
    TestWorld w;
    platform::GameObject* rig;
    platform::GameObject* pivot;
    platform::GameObject* cam;

    explicit Rig(bool guard) {
        rig = w.Make("Rig");
        pivot = w.Make("Rig/Pivot");
        cam = w.Make("Rig/Pivot/Cam");
        cam->SetLocalPosition({0, 0, -10});
        cam->AddComponent<platform::Camera>();
        // Added last, once the camera it has to move is in place at its resting distance of 10.
        if (guard) rig->AddComponent<CamWallGuard>();
    }
    OrbitRigCam* Orbit() {
        auto* orbit = rig->AddComponent<OrbitRigCam>();
        // Turned off before any frame runs, so the rig follows only a target that a test passes
        // in.
        orbit->m_AutoTargetPlayer = false;
        return orbit;
    }
    // The camera sits on the negative z side of the pivot, so local z -10 reads as distance 10.
    float CamDistance() { return -cam->LocalPosition().z; }
};

TEST(OrbitRigCam, WithNoInputKeepsItsHeadingAndGlidesToItsTarget) {
    Rig r(false);
    auto* target = r.w.Make("Target");
    target->SetPosition({0, 0, 100});
    // A starting angle other than 0 shows that the heading does not come from the rig's own
    // rotation.
    r.rig->SetLocalEulerAngles({0, 30, 0});
    auto* orbit = r.Orbit();
    orbit->m_TurnSmoothing = 0;  // turn at once: the heading input alone decides
    orbit->SetTarget(target);
    OrbitRigCam::RotXVal = 0;
    r.w.Frames(2);  // one physics step
    float z1 = r.rig->Position().z;
    EXPECT_NEAR(z1, 100 * 0.02f, 1e-3);  // a fiftieth of the way per step at speed 1
    // Ten seconds is about 500 steps; with 0.98 of the gap left after each, 100 units shrink to
    // roughly 0.004.
    r.w.Frames(600);
    EXPECT_NEAR(r.rig->Position().z, 100, 0.1f);
    EXPECT_NEAR(r.rig->LocalEulerAngles().y, 0, 1e-3);  // heading 0 from creation on
    EXPECT_NEAR(r.pivot->LocalEulerAngles().x, 0, 1e-3);
}

TEST(OrbitRigCam, DoesNotTurnWhileTheGameIsPaused) {
    Rig r(false);
    auto* orbit = r.Orbit();
    orbit->m_TurnSmoothing = 0;
    r.w.Frames(1);
    OrbitRigCam::RotXVal = 10;
    platform::SetTimeScale(0);
    r.w.Frames(30);
    EXPECT_NEAR(r.rig->LocalEulerAngles().y, 0, 1e-3);
    platform::SetTimeScale(1);
    // One frame gives 15 and no more, so the 30 paused frames have not piled up turn to be
    // released now.
    r.w.Frames(1);
    EXPECT_NEAR(r.rig->LocalEulerAngles().y, 15, 1e-3);  // 10 × turn speed 1.5
}

TEST(OrbitRigCam, FixedRotationLastsThreeQuartersOfASecondAndLeavesFastSmoothing) {
    Rig r(false);
    auto* orbit = r.Orbit();
    r.w.Frames(1);
    OrbitRigCam::FixedRotFlag = true;
    r.w.Frames(45);  // 0.75 s
    EXPECT_TRUE(OrbitRigCam::FixedRotFlag);
    // Two frames rather than one leave room for rounding in the summed frame times.
    r.w.Frames(2);
    EXPECT_FALSE(OrbitRigCam::FixedRotFlag);
    EXPECT_FLOAT_EQ(orbit->m_TurnSmoothing, 10.1f);
    // The tilt was asked for 90 and held to the largest downward tilt.
    const platform::FieldInfo* tilt = platform::FindClass("OrbitRigCam")->Field("m_TiltAngle");
    EXPECT_FLOAT_EQ(std::get<float>(tilt->get(*orbit)), 75);
    // A loose lower bound, since the pivot may still be easing towards 75.
    EXPECT_GT(r.pivot->LocalEulerAngles().x, 50);
}

TEST(OrbitRigCam, CreationZeroesTheTurnInputs) {
    Rig r(false);
    // Stale values are planted first and no frame is run, so creation itself must clear them.
    OrbitRigCam::RotXVal = 3;
    OrbitRigCam::RotYVal = 4;
    r.Orbit();
    EXPECT_EQ(OrbitRigCam::RotXVal, 0);
    EXPECT_EQ(OrbitRigCam::RotYVal, 0);
}

TEST(CamWallGuard, RestsAtItsDistancePullsInQuicklyAndLetsOutSlowly) {
    Rig r(true);
    r.w.Frames(2);
    EXPECT_NEAR(r.CamDistance(), 10, 1e-4);
    // A wall 4 units behind the pivot.
    auto* wall = r.w.Make("Wall");
    wall->SetPosition({0, 0, -4});
    wall->AddComponent<platform::BoxCollider>()->size = {20, 20, 1};
    r.w.Frames(12);  // 0.2 s: four times the pull-in smoothing
    // The wall is 1 thick and centred at -4, so its near face, where the camera should stop, is at
    // 3.5.
    EXPECT_NEAR(r.CamDistance(), 3.5f, 0.3f);
    platform::Destroy(wall);
    r.w.Frames(12);
    EXPECT_LT(r.CamDistance(), 8);  // still on its way back out
    r.w.Frames(240);
    EXPECT_NEAR(r.CamDistance(), 10, 1e-3);
}

TEST(CamWallGuard, NeverComesNearerThanTheSharedMinimum) {
    // The wall's near face is only 0.2 from the pivot, so the minimum decides: 0.5 holds the
    // camera off the wall, and 200 even pushes it past its resting distance of 10.
    for (auto [minimum, want] : {std::pair{0.5f, 0.5f}, std::pair{200.0f, 200.0f}}) {
        Rig r(true);
        CamWallGuard::closestDistance1 = minimum;
        auto* wall = r.w.Make("Wall");
        wall->SetPosition({0, 0, -0.3f});
        wall->AddComponent<platform::BoxCollider>()->size = {20, 20, 0.2f};
        r.w.Frames(120);
        EXPECT_NEAR(r.CamDistance(), want, 1e-3) << minimum;
    }
}

TEST(CamWallGuard, IgnoresTriggersAndBodiesTaggedPlayer) {
    Rig r(true);
    auto* trigger = r.w.Make("Zone");
    trigger->SetPosition({0, 0, -4});
    auto* box = trigger->AddComponent<platform::BoxCollider>();
    box->size = {20, 20, 1};
    // As a solid box this would pull the camera in to 3.5, and the piece below would pull it in to
    // 5.5.
    box->SetTrigger(true);
    auto* piece = r.w.Make("Piece");
    piece->SetPosition({0, 0, -6});
    piece->SetTag("Player");
    piece->AddComponent<platform::BoxCollider>()->size = {20, 20, 1};
    auto* body = piece->AddComponent<platform::RigidBody>();
    body->SetUseGravity(false);
    // Kinematic and without gravity, the piece stays behind the pivot for all 30 frames instead of
    // falling out of the way.
    body->SetKinematic(true);
    r.w.Frames(30);
    EXPECT_NEAR(r.CamDistance(), 10, 1e-4);
}

}  // namespace

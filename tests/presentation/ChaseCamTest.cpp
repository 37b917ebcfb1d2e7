/*
 * Pins down where the chase camera places itself relative to its target, when it stands still, and
 * that the other camera script leaves its object alone. Each test puts a camera and a target in a
 * fresh world, runs a few frames and compares the camera's position.
 */
#include <gtest/gtest.h>

#include "play/TestWorld.h"
#include "presentation/CameraProc.h"
#include "presentation/ChaseCam.h"

namespace {

TEST(ChaseCam, SitsBehindAndAboveItsTargetWithXPinnedAt100) {
    TestWorld w;
    auto* target = w.Make("Target");
    target->SetPosition({3, 2, 50});
    auto* cam = w.Make("Cam");
    cam->SetPosition({0, 7, 0});
    auto* chase = cam->AddComponent<ChaseCam>();
    chase->target = target->Ref();
    chase->target1 = target->Ref();
    w.Frames(1);
    // With no damping, height and heading stay where the node is.
    EXPECT_EQ(cam->Position(), (platform::Vec3{100, 7, 40}));
    chase->heightDamping = 1000;  // the factor is held at 1: straight to the wanted height
    w.Frames(1);
    // The wanted height is the target's plus 5, here 2 + 5 = 7, which the camera already has; only
    // the next move shows the height following.
    EXPECT_NEAR(cam->Position().y, 7, 1e-4);
    target->SetPosition({-40, 10, 60});
    w.Frames(1);
    EXPECT_EQ(cam->Position(), (platform::Vec3{100, 15, 50}));
}

TEST(ChaseCam, DoesNothingWhileRunStatusIsAboveNine) {
    TestWorld w;
    auto* target = w.Make("Target");
    target->SetPosition({3, 2, 50});
    auto* cam = w.Make("Cam");
    auto* chase = cam->AddComponent<ChaseCam>();
    chase->target = target->Ref();
    // Static, and set before the first frame, since a single active frame would already pin x at
    // 100.
    ChaseCam::RunStatus = 10;
    w.Frames(3);
    EXPECT_EQ(cam->Position(), (platform::Vec3{}));
}

TEST(CameraProc, LeavesTheCameraWhereTheScenePutIt) {
    TestWorld w;
    auto* cam = w.Make("Cam");
    cam->SetPosition({1, 2, 3});
    cam->AddComponent<CameraProc>()->target = w.Make("Target")->Ref();
    w.Frames(30);
    EXPECT_EQ(cam->Position(), (platform::Vec3{1, 2, 3}));
}

}  // namespace

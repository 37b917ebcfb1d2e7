/*
 * Checks two timed effects, one that slides or shrinks an object and one that scales it, by
 * setting their public fields and counting frames. The status field selects the action and also
 * reports progress, so the tests read it back along with the transform. Expected values come from
 * speed times frame time, which ties them to the default step of 60 frames a second.
 */
#include <gtest/gtest.h>

#include "play/TestWorld.h"
#include "presentation/GuiMoveToScript.h"
#include "presentation/ScaleToScript.h"

namespace {

// Must equal the default frame time of TestWorld::Frames, or the expected distances no longer
// match.
constexpr float kFrame = 1.0f / 60.0f;

TEST(GuiMoveToScript, WaitsThenSlidesAtItsSpeedThenLandsOnTheTarget) {
    TestWorld w;
    auto* o = w.Make("Canvas/Panel");
    auto* move = o->AddComponent<GuiMoveToScript>();
    move->NewPosition = {400, 0, 0};
    move->MoveTime = 1;
    move->Status = 10;
    w.Frames(30);  // 0.5 s: the delay has not yet dropped below 0
    EXPECT_NEAR(o->Position().x, 0, 1e-4);
    int waited = 0;
    // Rounding decides the exact frame on which the delay ends, so this steps until the first
    // movement; the cap of 3 stops the loop if the panel never moves.
    while (o->Position().x == 0 && waited < 3) {
        w.Frames(1);
        ++waited;
    }
    ASSERT_LE(waited, 2);  // just over half a second
    w.Frames(57);          // 58 frames of sliding
    // About 145.5 of the 400 units, so the final position comes from a jump when the time is up,
    // not from the slide itself.
    EXPECT_NEAR(o->Position().x, 150.5f * 58 * kFrame, 0.1f);
    EXPECT_EQ(move->Status, 10);
    w.Frames(3);
    EXPECT_EQ(o->Position(), (platform::Vec3{400, 0, 0}));
    EXPECT_EQ(move->Status, -1);
}

TEST(GuiMoveToScript, ATargetWithinOneStepIsReachedExactly) {
    TestWorld w;
    auto* o = w.Make("Near");
    o->SetPosition({1, 2, 3});
    auto* move = o->AddComponent<GuiMoveToScript>();
    move->NewPosition = {2, 2, 3};
    // One frame's step is about 150.5 / 60 = 2.5 units, more than the 1 unit left, so the object
    // must stop on the target and not overshoot.
    move->MoveTime = 5;
    move->DelayTime = -1;
    move->Status = 10;
    w.Frames(1);
    EXPECT_EQ(o->Position(), (platform::Vec3{2, 2, 3}));
    EXPECT_EQ(move->Status, 10);  // the slide goes on until its time is over
}

TEST(GuiMoveToScript, ShrinkTakesTheSameAmountOffEveryAxisThenRemovesTheObject) {
    TestWorld w;
    auto* o = w.Make("Shrinker");
    o->SetLocalScale({1, 2, 3});
    auto* move = o->AddComponent<GuiMoveToScript>();
    move->MoveTime = 0.1f;
    move->DelayTime = -1;
    move->Status = 20;
    w.Frames(1);
    float step = 1.5f * kFrame;  // below a tenth of the first x scale
    EXPECT_NEAR(o->LocalScale().x, 1 - step, 1e-5);
    EXPECT_NEAR(o->LocalScale().y, 2 - step, 1e-5);
    EXPECT_NEAR(o->LocalScale().z, 3 - step, 1e-5);
    // The reference is taken while the object lives, because the raw pointer must not be used once
    // it is destroyed.
    platform::ObjectRef ref = o->Ref();
    w.Frames(6);
    EXPECT_FALSE(ref);
}

TEST(GuiMoveToScript, ShrinkStopsAtZeroOnceXWouldGoNegative) {
    TestWorld w;
    auto* o = w.Make("Small");
    o->SetLocalScale({0.02f, 5, 5});
    auto* move = o->AddComponent<GuiMoveToScript>();
    // Long enough that the time limit does not remove the object before its scale is read.
    move->MoveTime = 10;
    move->DelayTime = -1;
    move->Status = 20;
    w.Frames(2);  // step limited to a tenth of 0.02 per frame
    // 0.02 - 2 x 0.002 = 0.016: the step is a tenth of the first x scale, not of the current one,
    // which would give 0.0162.
    EXPECT_NEAR(o->LocalScale().x, 0.016f, 1e-5);
    w.Frames(10);
    // x runs out after about ten steps while y and z are still near 5, yet all three drop to zero
    // together.
    EXPECT_EQ(o->LocalScale(), (platform::Vec3{}));
}

TEST(GuiMoveToScript, OtherStatusValuesDoNothing) {
    // -1 is also what a finished slide leaves behind, so this shows that a finished slide does not
    // start again.
    for (int status : {0, -1, 5}) {
        TestWorld w;
        auto* o = w.Make("Idle");
        auto* move = o->AddComponent<GuiMoveToScript>();
        move->NewPosition = {10, 0, 0};
        move->MoveTime = 1;
        move->DelayTime = -1;
        move->Status = status;
        w.Frames(10);
        EXPECT_EQ(o->Position(), (platform::Vec3{})) << status;
        EXPECT_EQ(move->Status, status);
    }
}

TEST(ScaleToScript, WithNoSpeedKeepsItsScaleForOneSecondThenSnaps) {
    TestWorld w;
    auto* o = w.Make("Grower");
    auto* scale = o->AddComponent<ScaleToScript>();
    scale->NewScale = {2, 3, 4};
    scale->Status = 1;
    w.Frames(59);
    EXPECT_EQ(o->LocalScale(), (platform::Vec3{1, 1, 1}));
    // Status 1 asks for the scaling and 2 marks it as running; it returns to 0 after the snap.
    EXPECT_EQ(scale->Status, 2);
    w.Frames(2);
    EXPECT_EQ(o->LocalScale(), (platform::Vec3{2, 3, 4}));
    EXPECT_EQ(scale->Status, 0);
}

TEST(ScaleToScript, EasesByAFractionOfTheRemainingWayEachFrame) {
    TestWorld w;
    auto* o = w.Make("Easer");
    auto* scale = o->AddComponent<ScaleToScript>();
    scale->NewScale = {3, 3, 3};
    scale->Speed = 30;  // half the way per frame at 60 frames a second
    scale->Status = 1;
    w.Frames(1);
    // Speed 30 / 60 frames = 0.5, so the scale goes 1, 2, 2.5 on its way to 3.
    EXPECT_NEAR(o->LocalScale().x, 2, 1e-4);
    w.Frames(1);
    EXPECT_NEAR(o->LocalScale().x, 2.5f, 1e-4);
}

TEST(ScaleToScript, StatusZeroLeavesTheScaleAlone) {
    TestWorld w;
    auto* o = w.Make("Still");
    auto* scale = o->AddComponent<ScaleToScript>();
    scale->NewScale = {3, 3, 3};
    scale->Speed = 30;
    // Two seconds, well past the one second after which a started effect would have snapped to its
    // new scale.
    w.Frames(120);
    EXPECT_EQ(o->LocalScale(), (platform::Vec3{1, 1, 1}));
}

}  // namespace

// The path mover, the timed and the constant movers and the rotators: their edge cases as
// tables that differ only in values, at 60 frames a second.

#include <gtest/gtest.h>

#include "pieces/AutoRotate.h"
#include "pieces/FreeMoveLeftRightScript.h"
#include "pieces/FreeMoveScript.h"
#include "pieces/FreePathFollower.h"
#include "pieces/MovePathScript.h"
#include "pieces/MoveToPosScript.h"
#include "pieces/SelfRotate.h"
#include "pieces/PieceTestKit.h"

namespace {

using namespace piecetest;
using platform::Vec3;
constexpr float kDt = 1.0f / 60.0f;

TEST(MovePathScript, DelayZeroMovesAtOnceDelayTwoWaitsAtTheStart) {
    struct Case { float delay; float after; int startFlag; float travelled; };
    // Frame 1 lays the path, frame 2 is the follower's first; it moves 1 unit a second.
    for (Case c : {Case{0, 1.0f, 1, 1.0f - 2 * kDt}, Case{-1, 1.0f, 1, 1.0f - 2 * kDt}, Case{2, 1.5f, 1, 0},
                   Case{2, 3.0f, 2, 3.0f - 2.0f - 3 * kDt}}) {
        SCOPED_TRACE(testing::Message() << "delay " << c.delay << " after " << c.after);
        TestWorld w;
        GiveStraightPath(w);
        platform::GameObject* piece = MakePiece(w, {10, 0, 50});
        auto* mover = piece->AddComponent<MovePathScript>();
        mover->DelayTime = c.delay;
        w.Frames(static_cast<int>(std::lround(c.after / kDt)));
        auto* follower = piece->GetComponent<FreePathFollower>();
        ASSERT_NE(follower, nullptr);
        EXPECT_EQ(follower->StartFlag, c.startFlag);
        EXPECT_NEAR(Field<float>(*follower, "distanceTravelled"), c.travelled, 0.02f);
        ExpectAt(piece->Position(), {10, 0.7f, 50 + c.travelled}, 0.02f);
        ASSERT_NE(w.At("Path00"), nullptr) << "the path copy is named Path0 and its index";
        ExpectAt(w.At("Path00")->Position(), {10, 0, 50});
    }
}

TEST(MovePathScript, TheEndOfADelayTipsThePieceAndPutsItOnTheStart) {
    TestWorld w;
    GiveStraightPath(w);
    platform::GameObject* piece = MakePiece(w, {3, 0, 8});
    piece->AddComponent<MovePathScript>()->DelayTime = 0.5f;
    w.Frames(2);
    auto* follower = piece->GetComponent<FreePathFollower>();
    ASSERT_NE(follower, nullptr);
    EXPECT_LT(platform::AngleBetween(piece->LocalRotation(), platform::Quat::FromEuler({90, 180, 0})), 0.1f);
    int frames = 0;
    while (follower->StartFlag == 1 && frames++ < 100) w.Frames(1);
    EXPECT_EQ(frames, 29) << "30 frames of the delay in all, the first on the follower's first frame";
    EXPECT_LT(platform::AngleBetween(piece->LocalRotation(), platform::Quat::FromEuler({120, 180, 0})), 0.1f);
    ExpectAt(piece->Position(), {3, 0.7f, 8});
}

TEST(MovePathScript, TheScaleAnimationEndsOnNewScaleAfterASecond) {
    TestWorld w;
    GiveStraightPath(w);
    auto* mover = MakePiece(w, {0, 0, 0})->AddComponent<MovePathScript>();
    mover->Status = 1;
    mover->Speed = 2;
    mover->NewScale = {2, 2, 2};
    w.Frames(30);
    EXPECT_GT(mover->Object().LocalScale().x, 1.2f);
    EXPECT_LT(mover->Object().LocalScale().x, 2.0f);
    w.Frames(31);
    ExpectAt(mover->Object().LocalScale(), {2, 2, 2}, 1e-6f);
    EXPECT_EQ(mover->Status, 0);
}

TEST(FreeMoveScript, MovesOnlyAtStatusTwoAndLandsWhenTimeRunsOut) {
    struct Case { int status; float moveTime; float speed; float after; Vec3 at; int statusAfter; };
    const Vec3 start{0, 0, 0}, target{100, 0, 0};
    for (Case c : {Case{0, -1, 10, 2, start, 0}, Case{1, -1, 10, 2, start, 1}, Case{9, -1, 10, 2, start, 9},
                   // 0.5 s of wait, then 10 a second with no limit: 5 units after 1 s.
                   Case{2, -1, 10, 1.0f, {5, 0, 0}, 2},
                   // A target 100 away and 0.5 s to get there: it lands when the time runs out.
                   Case{2, 0.5f, 10, 1.1f, target, 9},
                   Case{2, -1, 1000, 0.6f, target, 9}}) {
        SCOPED_TRACE(testing::Message() << "status " << c.status << " time " << c.moveTime << " speed " << c.speed);
        TestWorld w;
        auto* mover = MakePiece(w, start)->AddComponent<FreeMoveScript>();
        mover->Status = c.status;
        mover->MoveTime = c.moveTime;
        mover->Speed = c.speed;
        mover->NewPosition = target;
        w.Frames(static_cast<int>(std::lround(c.after / kDt)));
        ExpectAt(mover->Object().Position(), c.at, 0.2f);
        EXPECT_EQ(mover->Status, c.statusAfter);
    }
}

TEST(MoveToPosScript, StatusOneAndTwoStartWithDifferentTimes) {
    struct Case { int status; int frames; float delay; float moveTime; int statusAfter; };
    for (Case c : {Case{1, 1, 0.1f, 10.5f, 2}, Case{2, 1, 0.25f - kDt, 1.5f, 2},
                   // From 2: 0.25 s of wait, then 1.5 s of easing, then it sits on the target.
                   Case{2, 110, -1, -1, 9}, Case{0, 200, 0.25f, 1.5f, 0}}) {
        SCOPED_TRACE(testing::Message() << "status " << c.status << " frames " << c.frames);
        TestWorld w;
        auto* mover = MakePiece(w, {0, 0, 0})->AddComponent<MoveToPosScript>();
        mover->Status = c.status;
        mover->NewPosition = {4, 0, 30};
        w.Frames(c.frames);
        EXPECT_EQ(mover->Status, c.statusAfter);
        if (c.statusAfter == 9) {
            ExpectAt(mover->Object().Position(), {4, 0, 30}, 1e-6f);
        } else {
            EXPECT_NEAR(Field<float>(*mover, "DelayTime"), c.delay, 1e-5f);
            EXPECT_NEAR(Field<float>(*mover, "MoveTime"), c.moveTime, 1e-5f);
        }
    }
}

TEST(FreeMoveLeftRightScript, SwingsBetweenBoundsUnlessTurned) {
    struct Case { float yaw; float seconds; float minX, maxX; };
    // Unturned from x 0: to -5 in 1 s, then back and forth across 10 units.
    for (Case c : {Case{0, 6, -5.1f, 5.1f}, Case{90, 6, -0.01f, 0.01f}}) {
        SCOPED_TRACE(c.yaw);
        TestWorld w;
        auto* mover = MakePiece(w, {0, 0, 20}, c.yaw)->AddComponent<FreeMoveLeftRightScript>();
        float lo = 1e9f, hi = -1e9f;
        for (int f = 0; f < static_cast<int>(c.seconds / kDt); ++f) {
            w.Frames(1);
            lo = std::min(lo, mover->Object().LocalPosition().x);
            hi = std::max(hi, mover->Object().LocalPosition().x);
        }
        EXPECT_GE(lo, c.minX);
        EXPECT_LE(hi, c.maxX);
        if (c.yaw == 0) {
            EXPECT_LT(lo, -4.9f);
            EXPECT_GT(hi, 4.9f);
        } else {
            // Turned a quarter, it runs along its own x (the board's z) and never meets a bound.
            EXPECT_NEAR(std::fabs(mover->Object().LocalPosition().z - 20), 6 * FreeMoveLeftRightScript::kSpeed, 0.2f);
            EXPECT_EQ(Field<int>(*mover, "Step"), 0);
        }
    }
}

TEST(AutoRotate, StartsHiddenAndEndsFacingZero) {
    struct Case { int flag; int framesToShow; };
    // From 1 the wait is set to 0.2 s a frame later; from 2 the default 0.2 s runs at once.
    for (Case c : {Case{1, 14}, Case{2, 13}}) {
        SCOPED_TRACE(c.flag);
        TestWorld w;
        platform::GameObject* piece = MakePiece(w, {5, 0, 5});
        piece->SetLocalScale({2, 2, 2});
        auto* rotator = piece->AddComponent<AutoRotate>();
        rotator->StatusFlag = c.flag;
        w.Frames(c.framesToShow - 1);
        ExpectAt(piece->LocalScale(), {0, 0, 0}, 0);
        w.Frames(1);
        ExpectAt(piece->LocalScale(), {2, 2, 2}, 0);
        // -300 a second from 180 wraps past 0 in 0.6 s; +200 passes 181 within a frame or two.
        w.Frames(c.flag == 1 ? 40 : 3);
        EXPECT_EQ(rotator->StatusFlag, 0);
        ExpectAt(piece->EulerAngles(), {0, 0, 0}, 0.01f);
    }
}

TEST(SelfRotate, OneDegreeAFrameWhateverTheFrameTime) {
    for (float dt : {1.0f / 30, 1.0f / 120}) {
        TestWorld w;
        auto* spinner = MakePiece(w, {0, 0, 0})->AddComponent<SelfRotate>();
        w.Frames(45, dt);
        EXPECT_NEAR(spinner->Object().EulerAngles().y, 45.0f, 0.01f);
    }
}

}  // namespace

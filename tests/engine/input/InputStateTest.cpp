// The input state of a frame as the front ends feed it: events take effect on the next frame.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/InputState.h"

namespace coretest {
namespace {

using engine::InputState;
using platform::Key;
using platform::TouchPhase;
using platform::Vec3;

TEST(InputState, PressAndReleaseInsideOneFrameAreBothSeen) {
    InputState in;
    in.PointerDown(0, 10, 20);
    in.PointerUp(0, 30, 20);
    EXPECT_FALSE(in.ButtonDown(0)) << "nothing changes before the frame begins";
    in.BeginFrame();
    EXPECT_TRUE(in.ButtonDown(0));
    EXPECT_TRUE(in.ButtonUp(0));
    EXPECT_FALSE(in.ButtonHeld(0));
    EXPECT_EQ(in.Pointer(), (Vec3{30, 20, 0}));
    in.BeginFrame();
    EXPECT_FALSE(in.ButtonDown(0));
    EXPECT_FALSE(in.ButtonUp(0));
    EXPECT_EQ(in.PointerDelta(), (Vec3{0, 0, 0}));
    // Buttons beyond the ones the front ends know are ignored, not out of bounds.
    in.PointerDown(7, 1, 1);
    in.BeginFrame();
    EXPECT_FALSE(in.ButtonDown(7));
    EXPECT_FALSE(in.ButtonHeld(-1));
}

TEST(InputState, KeyHeldGoesDownOnceAndAKeyEventIsListedOnce) {
    InputState in;
    in.KeyDown(Key::Left);
    in.BeginFrame();
    EXPECT_TRUE(in.KeyWentDown(Key::Left));
    EXPECT_EQ(in.KeyEventsThisFrame(), (std::vector<Key>{Key::Left}));
    in.KeyDown(Key::Left);  // the system's key repeat
    in.KeyDown(Key::Q);
    in.BeginFrame();
    EXPECT_FALSE(in.KeyWentDown(Key::Left));
    EXPECT_TRUE(in.KeyHeld(Key::Left));
    EXPECT_EQ(in.KeyEventsThisFrame(), (std::vector<Key>{Key::Q}));
    in.KeyUp(Key::Left);
    in.BeginFrame();
    EXPECT_TRUE(in.KeyWentUp(Key::Left));
    EXPECT_FALSE(in.KeyHeld(Key::Left));
    EXPECT_TRUE(in.KeyEventsThisFrame().empty());
}

TEST(InputState, TouchesDriveThePointerAndReportTheirPhases) {
    InputState in;
    in.SetTouches({{100, 100, 0}, {300, 300, 0}});
    in.BeginFrame();
    ASSERT_EQ(in.TouchCount(), 2);
    EXPECT_EQ(in.TouchAt(0).phase, TouchPhase::Began);
    EXPECT_TRUE(in.ButtonDown(0));
    EXPECT_EQ(in.Pointer(), (Vec3{100, 100, 0}));

    in.SetTouches({{110, 90, 0}, {300, 300, 0}});
    in.BeginFrame();
    EXPECT_EQ(in.TouchAt(0).phase, TouchPhase::Moved);
    EXPECT_EQ(in.TouchAt(0).deltaPosition, (Vec3{10, -10, 0}));
    EXPECT_EQ(in.TouchAt(1).phase, TouchPhase::Stationary);
    EXPECT_EQ(in.PointerDelta(), (Vec3{10, -10, 0}));
    EXPECT_TRUE(in.ButtonHeld(0));
    EXPECT_FALSE(in.ButtonDown(0));

    // With multi-touch off only the first touch is reported.
    in.multiTouch = false;
    EXPECT_EQ(in.TouchCount(), 1);
    EXPECT_EQ(in.TouchAt(1).position, (Vec3{}));
    in.multiTouch = true;

    in.BeginFrame();
    EXPECT_EQ(in.TouchAt(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(in.TouchAt(0).deltaPosition, (Vec3{}));

    in.SetTouches({});
    in.BeginFrame();
    EXPECT_EQ(in.TouchCount(), 0);
    EXPECT_TRUE(in.ButtonUp(0));
    EXPECT_FALSE(in.ButtonHeld(0));
}

// Positions land on a sixteenth of a pixel as events are applied (what a recording keeps in
// whole steps); a move to where the pointer already is changes nothing and is not listed.
TEST(InputState, PositionsLandOnTheGridAndStillMovesAreNotListed) {
    struct Case {
        float given, seen;
    } cases[] = {
        {100, 100}, {100.03f, 100}, {100.04f, 100.0625f}, {-0.01f, 0}, {-7.97f, -8},
        {600000.3f, 600000.3f},  // beyond the grid's reach, kept as it is
    };
    for (const Case& c : cases) {
        InputState in;
        in.PointerMove(c.given, 5);
        in.BeginFrame();
        EXPECT_EQ(in.Pointer().x, c.seen) << c.given;
        if (c.seen == 0) {
            EXPECT_FALSE(std::signbit(in.Pointer().x)) << "no negative zero from " << c.given;
        }
    }
    InputState in;
    in.PointerMove(50, 60);
    in.SetTouches({{10.01f, 20.5f, 0}});
    in.BeginFrame();
    ASSERT_EQ(in.AppliedThisFrame().size(), 2u);
    EXPECT_EQ(in.TouchAt(0).position, (Vec3{10, 20.5f, 0}));
    in.PointerMove(10.02f, 20.49f);  // the touch's place, once on the grid
    in.BeginFrame();
    EXPECT_TRUE(in.AppliedThisFrame().empty());
    in.PointerMove(11, 20.5f);
    in.BeginFrame();
    ASSERT_EQ(in.AppliedThisFrame().size(), 1u);
    EXPECT_EQ(in.PointerDelta(), (Vec3{1, 0, 0}));
}

}  // namespace
}  // namespace coretest

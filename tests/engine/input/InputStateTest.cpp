// The input state of a frame as the front ends feed it: events take effect on the next frame.

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace coretest

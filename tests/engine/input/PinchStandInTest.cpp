#include <gtest/gtest.h>

#include "engine/input/PinchStandIn.h"

namespace {

float FingerDistance(const engine::InputState& input) {
    // Gives -1 without exactly two touches, which no real distance can equal.
    return input.TouchCount() == 2 ? platform::Distance(input.TouchAt(0).position, input.TouchAt(1).position) : -1;
}

void Frame(engine::PinchStandIn& pinch, engine::InputState& input, float dt = 1.0f / 60.0f) {
    pinch.Tick(dt, input);
    input.BeginFrame();
}

TEST(PinchStandIn, CtrlWheelPutsTwoFingersDownThenMovesThemThenLiftsThem) {
    engine::InputState input;
    engine::PinchStandIn pinch;
    pinch.Wheel(1, {300, 500, 0});
    Frame(pinch, input);
    // Down at the start distance first, so that the pinch has a reference before it moves.
    EXPECT_FLOAT_EQ(FingerDistance(input), engine::PinchStandIn::kStartDistance);
    EXPECT_EQ(input.TouchAt(0).position, (platform::Vec3{300, 500, 0}));
    Frame(pinch, input);
    EXPECT_FLOAT_EQ(FingerDistance(input), engine::PinchStandIn::kStartDistance + engine::PinchStandIn::kStep);
    // One step out and two back leave one step inside the start distance; the new pointer place
    // does not move the first finger.
    pinch.Wheel(-2, {900, 900, 0});
    Frame(pinch, input);
    EXPECT_FLOAT_EQ(FingerDistance(input), engine::PinchStandIn::kStartDistance - engine::PinchStandIn::kStep);
    EXPECT_EQ(input.TouchAt(0).position, (platform::Vec3{300, 500, 0}));
    // Waits at most 30 frames, half a second, for the lift.
    for (int i = 0; i < 30 && pinch.Down(); ++i) Frame(pinch, input);
    EXPECT_FALSE(pinch.Down());
    EXPECT_EQ(input.TouchCount(), 0);
    EXPECT_TRUE(input.ButtonUp(0));
}

TEST(PinchStandIn, TheFingersNeverCloseOnEachOther) {
    engine::InputState input;
    engine::PinchStandIn pinch;
    pinch.Wheel(-1, {0, 0, 0});
    Frame(pinch, input);
    pinch.Wheel(-50, {0, 0, 0});
    Frame(pinch, input);
    EXPECT_FLOAT_EQ(FingerDistance(input), engine::PinchStandIn::kMinDistance);
}

}  // namespace

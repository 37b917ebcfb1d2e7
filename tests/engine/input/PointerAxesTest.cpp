// The named pointer axes and the multi-touch switch, read through the platform calls the game uses.

#include <gtest/gtest.h>

#include "engine/input/InputState.h"
#include "platform/input.h"

namespace {
using platform::Vec3;

struct Frame {
    // Each test owns its input and makes it the current one for the platform calls; the destructor
    // clears that pointer before the input goes away.
    engine::InputState input;
    Frame() { engine::SetCurrentInput(&input); }
    ~Frame() { engine::SetCurrentInput(nullptr); }
};

TEST(PointerAxes, AreThisFramesPointerMovementInPixelsTimesATenth) {
    struct Case {
        const char* what;
        Vec3 from, to;
        float x, y;
    };
    const Case cases[] = {
        {"100 pixels right", {100, 100, 0}, {200, 100, 0}, 10, 0},
        {"50 pixels down", {100, 100, 0}, {100, 50, 0}, 0, -5},
        {"still", {300, 300, 0}, {300, 300, 0}, 0, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Frame f;
        f.input.PointerMove(c.from.x, c.from.y);
        // Applies the starting place in a frame of its own, so the next frame's movement is
        // measured from there: 100 to 200 is 100 pixels, which reads as 10.
        f.input.BeginFrame();
        f.input.PointerMove(c.to.x, c.to.y);
        f.input.BeginFrame();
        EXPECT_FLOAT_EQ(platform::GetAxis("Mouse X"), c.x);
        EXPECT_FLOAT_EQ(platform::GetAxis("Mouse Y"), c.y);
        EXPECT_EQ(platform::GetAxis("Horizontal"), 0.0f);
        f.input.BeginFrame();  // no movement in the next frame
        EXPECT_EQ(platform::GetAxis("Mouse X"), 0.0f);
    }
}

TEST(PointerAxes, WithMultiTouchOffOnlyTheFirstOfTwoTouchesIsReported) {
    Frame f;
    f.input.SetTouches({{100, 200, 0}, {600, 900, 0}});
    f.input.BeginFrame();
    EXPECT_EQ(platform::TouchCount(), 2);
    // The switch acts on touches already applied: the count drops from 2 to 1 with no new frame
    // begun.
    platform::SetMultiTouchEnabled(false);
    EXPECT_FALSE(platform::MultiTouchEnabled());
    EXPECT_EQ(platform::TouchCount(), 1);
    EXPECT_EQ(platform::GetTouch(0).position, (Vec3{100, 200, 0}));
    // The second touch is still down but now reads as an empty one.
    EXPECT_EQ(platform::GetTouch(1).position, (Vec3{}));
    EXPECT_EQ(platform::MousePosition(), (Vec3{100, 200, 0}));
}

}  // namespace

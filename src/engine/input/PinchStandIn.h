#pragma once
// Two fingers for a mouse: Ctrl + wheel puts two touches down around the pointer and moves them
// apart or together by a fixed step per notch, so a pinch can be made without a touch screen.
// The fingers lift once the wheel has rested for a moment.

#include "engine/input/InputState.h"

namespace engine {

class PinchStandIn {
public:
    /// Finger distance when the fingers come down, pixels.
    static constexpr float kStartDistance = 200;
    /// Change of the distance per wheel notch, pixels (positive notches spread the fingers).
    static constexpr float kStep = 24;
    /// The fingers lift after this long without a notch, seconds.
    static constexpr float kRest = 0.4f;
    /// The distance never closes below this, pixels.
    static constexpr float kMinDistance = 20;

    /// A Ctrl + wheel movement of `notches` with the pointer at `at` (pixels).
    void Wheel(float notches, const platform::Vec3& at);
    /// Once per frame before it runs: puts the fingers down, moves or lifts them.
    void Tick(float dt, InputState& input);
    /// Whether the two fingers are down.
    bool Down() const { return down_; }

private:
    void Place(InputState& input) const;

    platform::Vec3 at_;
    float distance_ = kStartDistance;
    float pending_ = 0;
    float rest_ = 0;
    bool down_ = false;
};

}  // namespace engine

#include "engine/input/PinchStandIn.h"

#include <algorithm>

namespace engine {

void PinchStandIn::Wheel(float notches, const platform::Vec3& at) {
    if (!down_) at_ = at;
    pending_ += notches;
}

void PinchStandIn::Tick(float dt, InputState& input) {
    if (pending_ != 0 && !down_) {
        // The fingers come down first and move on a later frame: a pinch begins where it stands.
        down_ = true;
        distance_ = kStartDistance;
        rest_ = 0;
        Place(input);
        return;
    }
    if (!down_) return;
    if (pending_ != 0) {
        distance_ = std::max(distance_ + pending_ * kStep, kMinDistance);
        pending_ = 0;
        rest_ = 0;
        Place(input);
        return;
    }
    rest_ += dt;
    if (rest_ >= kRest) {
        down_ = false;
        input.SetTouches({});
    }
}

void PinchStandIn::Place(InputState& input) const {
    // The first finger stays under the pointer, so the pinch does not also drag.
    input.SetTouches({at_, {at_.x + distance_, at_.y, 0}});
}

}  // namespace engine

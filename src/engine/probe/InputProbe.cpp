/*
 * Polls the input state once a frame and logs what changed: pointer first, then touches, then
 * keys. A press clears the movement sums, the later frames of the hold add to them and the release
 * prints them, so each drag reports its own total.
 */
#include "engine/probe/InputProbe.h"

#include <cmath>
#include <string>

#include "platform/input.h"
#include "platform/log.h"

namespace engine {
namespace {

// Rounds to whole pixels, halves away from zero: 2.5 prints as 3 and -2.5 as -3.
std::string Pixels(float x, float y) { return std::to_string(std::lround(x)) + " " + std::to_string(std::lround(y)); }

constexpr std::pair<platform::Key, const char*> kKeys[] = {
    {platform::Key::Up, "Up"},     {platform::Key::Down, "Down"},     {platform::Key::Right, "Right"},
    {platform::Key::Left, "Left"}, {platform::Key::PageUp, "PageUp"}, {platform::Key::PageDown, "PageDown"},
    {platform::Key::Q, "Q"},       {platform::Key::Escape, "Escape"},
};

}  // namespace

GLEANER_REGISTER(InputProbe) {
    GLEANER_PRIVATE(Presses, Releases);
}

void InputProbe::OnFrame() {
    platform::Vec3 at = platform::MousePosition();
    if (platform::GetMouseButtonDown(0)) {
        ++Presses;
        // Movement reported in the press frame itself is left out, since the branch below is
        // skipped.
        movedX_ = movedY_ = 0;
        platform::Log("pointer down " + Pixels(at.x, at.y));
    } else if (platform::GetMouseButton(0) || platform::GetMouseButtonUp(0)) {
        // The axes are pixels x 0.1.
        movedX_ += platform::GetAxis("Mouse X") * 10;
        movedY_ += platform::GetAxis("Mouse Y") * 10;
    }
    // Not an else: a press and release within one frame log both lines, the second with "moved 0
    // 0".
    if (platform::GetMouseButtonUp(0)) {
        ++Releases;
        platform::Log("pointer up " + Pixels(at.x, at.y) + " moved " + Pixels(movedX_, movedY_));
    }
    int touches = platform::TouchCount();
    if (touches != touches_) {
        touches_ = touches;
        platform::Log("touches " + std::to_string(touches));
    }
    for (auto [key, name] : kKeys) {
        if (platform::GetKeyDown(key)) platform::Log(std::string("key down ") + name);
        if (platform::GetKeyUp(key)) platform::Log(std::string("key up ") + name);
    }
}

}  // namespace engine

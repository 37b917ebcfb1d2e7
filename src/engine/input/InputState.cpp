/*
 * Turns front-end events into the per-frame input state that the game polls. The front-end calls
 * only append to a queue; BeginFrame clears the one-frame flags, puts each position on the grid,
 * offers the event to the shield, and applies what is left in order. Pointer, button, touch and
 * key state therefore changes only in BeginFrame, which has to run before the game reads a frame.
 * The platform functions at the end read whichever InputState is current.
 */
#include "engine/input/InputState.h"

#include <cmath>

namespace engine {
namespace {
InputState* gInput = nullptr;

float OnGrid(float v) {
    // Written as a negated test so that NaN also returns here unchanged, along with values too
    // large for exact steps.
    if (!(std::fabs(v) < InputEvent::kGridReach)) return v;
    // With 16 steps a pixel, 10.04 becomes 160.64, rounds to 161 and gives 10.0625. Adding 0.0f
    // turns the -0.0 that a value such as -0.01 rounds to into plain zero.
    return std::round(v * InputEvent::kStepsPerPixel) / InputEvent::kStepsPerPixel + 0.0f;
}

void PutOnGrid(InputEvent& e) {
    e.at = {OnGrid(e.at.x), OnGrid(e.at.y), 0};
    for (auto& t : e.touches) t = {OnGrid(t.x), OnGrid(t.y), 0};
}
}  // namespace

void InputState::PointerDown(int button, float x, float y) {
    queue_.push_back({Event::Down, button, {x, y, 0}, {}, {}});
}
void InputState::PointerMove(float x, float y) { queue_.push_back({Event::Move, 0, {x, y, 0}, {}, {}}); }
void InputState::PointerUp(int button, float x, float y) { queue_.push_back({Event::Up, button, {x, y, 0}, {}, {}}); }
void InputState::SetTouches(const std::vector<platform::Vec3>& points) {
    queue_.push_back({Event::Touches, 0, {}, points, {}});
}
void InputState::KeyDown(platform::Key key) { queue_.push_back({Event::KeyDown, 0, {}, {}, key}); }
void InputState::KeyUp(platform::Key key) { queue_.push_back({Event::KeyUp, 0, {}, {}, key}); }

// The points carry no identity, so point i is compared with touch i of the earlier set; points
// beyond the earlier count begin as new touches.
void InputState::ApplyTouches(const std::vector<platform::Vec3>& points) {
    bool hadFirst = !touches_.empty();
    std::vector<platform::Touch> next;
    for (std::size_t i = 0; i < points.size(); ++i) {
        platform::Touch t;
        t.id = static_cast<int>(i);
        t.position = points[i];
        if (i < touches_.size()) {
            t.deltaPosition = points[i] - touches_[i].position;
            t.phase = t.deltaPosition == platform::Vec3{} ? platform::TouchPhase::Stationary
                                                          : platform::TouchPhase::Moved;
        } else {
            t.phase = platform::TouchPhase::Began;
        }
        next.push_back(t);
    }
    touches_ = std::move(next);
    // The first touch also drives pointer button 0 and the pointer position.
    if (!touches_.empty()) {
        pointer_ = touches_[0].position;
        // Only the change from no touches to some presses button 0; later updates just move the
        // pointer. When the last touch lifts, the pointer stays where it was.
        if (!hadFirst) {
            down_[0] = true;
            held_[0] = true;
        }
    } else if (hadFirst) {
        up_[0] = true;
        held_[0] = false;
    }
}

void InputState::BeginFrame() {
    down_.fill(false);
    up_.fill(false);
    keyDown_.fill(false);
    keyUp_.fill(false);
    keyEvents_.clear();
    // Taken before the queue is applied, so PointerDelta covers the whole frame: from x 10, moves
    // to 14 and then 20 give 10.
    lastPointer_ = pointer_;
    for (auto& t : touches_)
        if (t.phase == platform::TouchPhase::Began || t.phase == platform::TouchPhase::Moved) {
            // A finger at rest may bring no new event, so last frame's phase and delta would
            // otherwise be reported again.
            t.phase = platform::TouchPhase::Stationary;
            t.deltaPosition = {};
        }
    // What was held when a full-screen cover came up is let go without a release the game sees.
    applied_.clear();
    if (shield_ && shield_->CoversAll()) {
        // Added in each covered frame, and recorded like other events, so a replay can let go at
        // the same point without a shield.
        applied_.push_back({Event::LetGo, 0, {}, {}, {}});
        Apply(applied_.back());
    }
    for (auto& e : queue_) {
        // Comes first so that the comparison below, the shield, the recording and the game all use
        // the same position.
        PutOnGrid(e);
        // A move to where the pointer already is changes nothing, so it is not kept as seen.
        if (e.kind == Event::Move && e.at == pointer_) continue;
        // The shield's Press and Release run inside this loop over queue_, so they must not queue
        // input.
        if (shield_ && Shielded(e)) continue;
        applied_.push_back(e);
        Apply(e);
    }
    queue_.clear();
}

void InputState::Apply(const Event& e) {
    switch (e.kind) {
        case Event::Down:
            if (!Valid(e.button)) break;
            pointer_ = e.at;
            down_[e.button] = true;
            held_[e.button] = true;
            break;
        case Event::Move: pointer_ = e.at; break;
        case Event::Up:
            if (!Valid(e.button)) break;
            pointer_ = e.at;
            // down_ is left alone, so a press and release within one frame show as both down and
            // up, with held false.
            up_[e.button] = true;
            held_[e.button] = false;
            break;
        case Event::Touches: ApplyTouches(e.touches); break;
        case Event::KeyDown:
            // A repeated KeyDown for a key already held raises no second flag or key event.
            if (!keyHeld_[Index(e.key)]) {
                keyDown_[Index(e.key)] = true;
                keyEvents_.push_back(e.key);
            }
            keyHeld_[Index(e.key)] = true;
            break;
        case Event::KeyUp:
            keyUp_[Index(e.key)] = true;
            keyHeld_[Index(e.key)] = false;
            break;
        case Event::LetGo:
            held_.fill(false);
            keyHeld_.fill(false);
            touches_.clear();
            break;
    }
}

// Where a press lands decides who gets the rest of it: one taken by the shield stays with it until
// release, even off its area or after a full cover has gone. This runs before Apply, so touches_
// still holds the earlier set.
bool InputState::Shielded(const Event& e) {
    const bool all = shield_->CoversAll();
    switch (e.kind) {
        case Event::Down:
            if (e.button != 0) return all;
            if (!all && !shield_->Covers(e.at)) return false;
            shieldPointer_ = true;
            shield_->Press(e.at);
            return true;
        case Event::Move: return all || shieldPointer_;
        case Event::Up:
            if (e.button != 0 || !shieldPointer_) return all;
            shieldPointer_ = false;
            shield_->Release(e.at);
            return true;
        case Event::Touches:
            if (shieldTouch_) {
                if (e.touches.empty()) {
                    shieldTouch_ = false;
                    // An empty list has no position, so the release is reported where the finger
                    // was last seen.
                    shield_->Release(shieldTouchAt_);
                } else {
                    shieldTouchAt_ = e.touches[0];
                }
                return true;
            }
            // Only a first finger can start a press on the shield; a second one landing there
            // while the game holds the first goes to the game, unless the cover is full.
            if (touches_.empty() && !e.touches.empty() && (all || shield_->Covers(e.touches[0]))) {
                shieldTouch_ = true;
                shieldTouchAt_ = e.touches[0];
                shield_->Press(e.touches[0]);
                return true;
            }
            return all;
        case Event::KeyDown:
        case Event::KeyUp: return all;
        case Event::LetGo: return false;
    }
    return false;
}

int InputState::TouchCount() const {
    int n = static_cast<int>(touches_.size());
    return multiTouch ? n : (n > 0 ? 1 : 0);
}

platform::Touch InputState::TouchAt(int i) const {
    // Checks against TouchCount rather than the stored list, so with multiTouch off the further
    // touches are hidden here too.
    if (i < 0 || i >= TouchCount()) return {};
    return touches_[static_cast<std::size_t>(i)];
}

InputState* CurrentInput() { return gInput; }
void SetCurrentInput(InputState* input) { gInput = input; }

}  // namespace engine

namespace platform {
namespace {
engine::InputState& In() {
    // Stands in while no input is current; no events reach it, so nothing reads as pressed.
    static engine::InputState idle;
    auto* i = engine::CurrentInput();
    return i ? *i : idle;
}
}  // namespace

bool GetMouseButtonDown(int button) { return In().ButtonDown(button); }
bool GetMouseButtonUp(int button) { return In().ButtonUp(button); }
bool GetMouseButton(int button) { return In().ButtonHeld(button); }
Vec3 MousePosition() { return In().Pointer(); }
int TouchCount() { return In().TouchCount(); }
Touch GetTouch(int index) { return In().TouchAt(index); }
bool GetKeyDown(Key key) { return In().KeyWentDown(key); }
bool GetKeyUp(Key key) { return In().KeyWentUp(key); }
bool GetKey(Key key) { return In().KeyHeld(key); }
float GetAxis(std::string_view name) {
    if (name == "Mouse X") return In().PointerDelta().x * 0.1f;
    if (name == "Mouse Y") return In().PointerDelta().y * 0.1f;
    return 0.0f;
}
bool MultiTouchEnabled() { return In().multiTouch; }
void SetMultiTouchEnabled(bool enabled) { In().multiTouch = enabled; }

}  // namespace platform

#pragma once
// The input state of a frame, fed by the front ends through queued events that take effect at
// the start of the next frame.

#include <array>
#include <vector>

#include "platform/input.h"

namespace engine {

/// Something drawn over the game that takes presses before it does (an ad on screen).
class InputShield {
public:
    virtual ~InputShield() = default;
    /// Whether it covers the whole screen: the game then gets no pointer, touch or key input.
    virtual bool CoversAll() const = 0;
    /// Whether a press at `at` (pixels) lands on it.
    virtual bool Covers(const platform::Vec3& at) const = 0;
    /// A press that landed on it went down, and later came up, at `at`.
    virtual void Press(const platform::Vec3& at) = 0;
    virtual void Release(const platform::Vec3& at) = 0;
};

/// One front-end event as the input state queues it; a frame's applied events are what a
/// recording keeps and a replay queues again. LetGo is what a full-screen cover does: nothing
/// stays held.
struct InputEvent {
    enum Kind : unsigned char { Down, Move, Up, Touches, KeyDown, KeyUp, LetGo } kind = Move;
    int button = 0;
    platform::Vec3 at;
    std::vector<platform::Vec3> touches;
    platform::Key key = platform::Key::Up;
    bool operator==(const InputEvent&) const = default;
    /// Positions are put on a grid of this many steps a pixel as events are applied: finer than
    /// any touch screen, and a recording keeps them as small whole steps.
    static constexpr float kStepsPerPixel = 16;
    /// Within this many pixels of 0 a grid position is an exact float.
    static constexpr float kGridReach = 1 << 19;
};

class InputState {
public:
    static constexpr int kButtons = 3;
    static constexpr int kKeys = 8;

    // Front-end events, applied by BeginFrame.
    void PointerDown(int button, float x, float y);
    void PointerMove(float x, float y);
    void PointerUp(int button, float x, float y);
    /// The touches held from now on, replacing the earlier set (ids kept by position in the list).
    void SetTouches(const std::vector<platform::Vec3>& points);
    void KeyDown(platform::Key key);
    void KeyUp(platform::Key key);
    void Queue(InputEvent event) { queue_.push_back(std::move(event)); }

    /// Applies the queued events; clears the went-down / released flags of the last frame.
    void BeginFrame();
    /// Keys that went down in this frame, in order (the GUI pass hands them on as key events).
    const std::vector<platform::Key>& KeyEventsThisFrame() const { return keyEvents_; }
    /// The events BeginFrame applied in this frame, in order: what the game saw, not what a shield took.
    const std::vector<InputEvent>& AppliedThisFrame() const { return applied_; }

    bool ButtonDown(int b) const { return Valid(b) && down_[b]; }
    bool ButtonUp(int b) const { return Valid(b) && up_[b]; }
    bool ButtonHeld(int b) const { return Valid(b) && held_[b]; }
    platform::Vec3 Pointer() const { return pointer_; }
    platform::Vec3 PointerDelta() const { return pointer_ - lastPointer_; }
    int TouchCount() const;
    platform::Touch TouchAt(int i) const;
    bool KeyWentDown(platform::Key k) const { return keyDown_[Index(k)]; }
    bool KeyWentUp(platform::Key k) const { return keyUp_[Index(k)]; }
    bool KeyHeld(platform::Key k) const { return keyHeld_[Index(k)]; }
    bool multiTouch = true;
    /// Takes input before the game from now on; nullptr for none. Not owned.
    void SetShield(InputShield* shield) { shield_ = shield; }

private:
    using Event = InputEvent;
    static bool Valid(int b) { return b >= 0 && b < kButtons; }
    static int Index(platform::Key k) { return static_cast<int>(k); }
    void ApplyTouches(const std::vector<platform::Vec3>& points);
    void Apply(const Event& e);
    /// Whether the shield takes `e` (the game then never sees it).
    bool Shielded(const Event& e);

    std::vector<Event> queue_;
    std::vector<Event> applied_;
    std::array<bool, kButtons> down_{}, up_{}, held_{};
    platform::Vec3 pointer_, lastPointer_;
    std::vector<platform::Touch> touches_;
    std::array<bool, kKeys> keyDown_{}, keyUp_{}, keyHeld_{};
    std::vector<platform::Key> keyEvents_;
    InputShield* shield_ = nullptr;
    bool shieldPointer_ = false;  // pointer button 0 went down on the shield and is still held
    bool shieldTouch_ = false;    // likewise the first touch
    platform::Vec3 shieldTouchAt_;
};

InputState* CurrentInput();
void SetCurrentInput(InputState* input);

}  // namespace engine

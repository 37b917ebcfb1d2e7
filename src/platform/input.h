#pragma once
// The input state of this frame: pointer, touches, keys and the named pointer axes.
// Pixels, origin bottom-left, y up.

#include <string_view>

#include "platform/types.h"

namespace platform {

/// Keys the game reads.
enum class Key { Up, Down, Right, Left, PageUp, PageDown, Q, Escape };

/// Phase of a touch in this frame.
enum class TouchPhase { Began, Moved, Stationary, Ended };

/// One touch point.
struct Touch {
    int id = 0;
    Vec3 position;       ///< pixels
    Vec3 deltaPosition;  ///< movement since the last frame, pixels
    TouchPhase phase = TouchPhase::Began;
};

/// Pointer button `button` went down this frame.
bool GetMouseButtonDown(int button);
/// Pointer button `button` was released this frame.
bool GetMouseButtonUp(int button);
/// Pointer button `button` is held this frame.
bool GetMouseButton(int button);
/// Pointer position in pixels (z = 0).
Vec3 MousePosition();
/// Number of touches held.
int TouchCount();
/// Touch `index` (0 to TouchCount() - 1).
Touch GetTouch(int index);
/// The key went down this frame.
bool GetKeyDown(Key key);
/// The key was released this frame.
bool GetKeyUp(Key key);
/// The key is held.
bool GetKey(Key key);
/// "Mouse X" / "Mouse Y": the pointer's movement in this frame in pixels x 0.1; 0 for other names.
float GetAxis(std::string_view name);
/// Whether more than one touch is reported.
bool MultiTouchEnabled();
/// Switches multi-touch; off reports only the first touch.
void SetMultiTouchEnabled(bool enabled);

}  // namespace platform

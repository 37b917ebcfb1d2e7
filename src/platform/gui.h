#pragma once
// The immediate-mode GUI pass: once per frame, after every OnFrame and OnAfterFrame, each
// behaviour's OnGui runs and may read this frame's key events here.

#include <vector>

#include "platform/input.h"

namespace platform {

/// What happened to a key.
enum class GuiEventType { KeyDown, KeyUp };

/// One key event of this frame.
struct GuiEvent {
    GuiEventType type = GuiEventType::KeyDown;
    Key key = Key::Escape;
};

/// This frame's key events in the order they came (downs first, then releases); empty outside
/// the GUI pass. Valid until the end of the frame.
const std::vector<GuiEvent>& GuiEvents();
/// Whether this frame's GUI events hold a key-down of `key` (false outside the GUI pass).
bool GuiKeyDown(Key key);
/// Whether this frame's GUI events hold a release of `key` (false outside the GUI pass).
bool GuiKeyUp(Key key);

}  // namespace platform

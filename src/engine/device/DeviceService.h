#pragma once
// What a phone offers beside the screen and the speaker: keeping the screen on and a short
// vibration. The game asks through platform/app.h; a front end's back-end does it (the
// browser's Wake Lock and Vibration APIs, Device_web.cpp). The desktop needs none: SDL keeps
// the screen saver off while the game's window is open. Without a back-end, as headless, the
// service only keeps what was asked, for scenarios.

#include <functional>

#include "engine/core/Service.h"

namespace engine {

/// A front end's way of doing it; either part may be empty. Calls come on the main thread.
struct DeviceBackend {
    std::function<void(bool)> keepScreenOn;  ///< true: keep it on now; false: let it sleep
    std::function<void(int)> vibrate;        ///< one vibration of that many milliseconds
};
/// Installs the back-end of this front end (from a static initialiser of its back-end file).
bool SetDeviceBackend(DeviceBackend backend);

class DeviceService : public Service {
public:
    /// The game wants the screen on (a level is running) or no longer.
    void KeepScreenOn(bool on);
    /// A vibration of `milliseconds` (clamped to 1..1000).
    void Vibrate(int milliseconds);
    void Background(bool background) override;

    /// What the game asks for, whether or not the application is in the background.
    bool ScreenOnWanted() const { return wanted_; }
    /// Whether the back-end is told to keep the screen on: wanted and in the foreground.
    bool ScreenOnHeld() const { return held_; }
    /// Vibrations asked for since the engine started.
    int Vibrations() const { return vibrations_; }

    ~DeviceService() override;

private:
    void Apply();
    bool wanted_ = false;
    bool background_ = false;
    bool held_ = false;
    int vibrations_ = 0;
};

}  // namespace engine

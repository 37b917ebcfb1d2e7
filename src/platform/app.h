#pragma once
// The application: frame time, time since start, time scale, screen size, language, quit,
// and the device's screen-on switch and vibration.

#include <string>

namespace platform {

/// Game time of this frame in seconds: real time since the last frame times the time scale.
float DeltaTime();
/// Game time since the game booted, in seconds.
float TimeSinceStart();
/// The time scale (1 normal, 0 paused).
float TimeScale();
/// Sets the time scale; negative values are taken as 0.
void SetTimeScale(float scale);
/// Screen width in pixels.
int ScreenWidth();
/// Screen height in pixels.
int ScreenHeight();
/// The system language name ("English", "ChineseSimplified", "ChineseTraditional", ...).
std::string SystemLanguage();
/// Times the application has gone to the background since the game booted (phone home button,
/// hidden page, minimised window); a change since the last frame means it was away.
int BackgroundCount();
/// Asks the application to end after this frame.
void Quit();
/// Keeps the screen from dimming while true (a level is running); the front end lets go while
/// the application is in the background and asks again when it comes back. Ignored where the
/// device cannot do it or refuses.
void KeepScreenOn(bool on);
/// A short vibration of `milliseconds` (1 to 1000) where the device has one; ignored elsewhere.
void Vibrate(int milliseconds);

}  // namespace platform

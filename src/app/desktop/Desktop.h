#pragma once
// The desktop front end: the game in an SDL2 window, and screenshots of what it shows, in a
// window or offscreen.

#include <string>

namespace app {

struct DesktopOptions {
    std::string dataDir;     ///< empty: $XDG_DATA_HOME/gleaner (the game), a fresh folder (screenshots)
    bool offscreen = false;  ///< no window: SDL's offscreen video driver
    int width = 540, height = 960;
    std::string scene;       ///< empty: the start-up scene
    std::string screenshot;  ///< PNG to write; empty: play
    float at = 0;            ///< seconds of game time before the screenshot, in 1/60 s frames
    int playDifficulty = 0;  ///< with playLevel: the bot plays this level of the play scene
    int playLevel = 0;       ///< level number 1 to 120; 0: no bot, the scene as it boots
};

/// Plays the game in a window until it quits or the window closes; the process exit status.
int RunDesktop(const DesktopOptions& options);
/// Runs frames of 1/60 s to `at`, draws one and writes it as a PNG; the process exit status.
int RunScreenshot(const DesktopOptions& options);

}  // namespace app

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
    int playDifficulty = -1; ///< 0..2: the bot plays level `playLevel` (1..120) of it up to `at`
    int playLevel = 0;
    bool human = false;      ///< that bot plays with a person's limits (--skill human)
    std::string replay;      ///< a recorded run to play up to `at` (its frames count), instead of `scene`
};

/// Plays the game in a window until it quits or the window closes; the process exit status.
int RunDesktop(const DesktopOptions& options);
/// Shows the recorded run `file` in a window at the pace it was played, prints its outcome line
/// and stays until the window closes; a damaged file or another build's is refused (exit 2).
int RunDesktopReplay(const DesktopOptions& options, const std::string& file);
/// Runs frames of 1/60 s to `at`, draws one and writes it as a PNG; the process exit status.
int RunScreenshot(const DesktopOptions& options);

}  // namespace app

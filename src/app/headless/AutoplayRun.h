#pragma once
// The headless autoplay run: one game from its start-up scene through the main menu and the
// level grid, pressing their buttons by pointer, into the play scene, where the bot plays each
// level of a range of one difficulty in order; one line per level and a summary.

#include <filesystem>
#include <functional>
#include <string>

#include "app/headless/LevelResult.h"

namespace engine {
class Engine;
}

namespace app {

struct AutoplayOptions {
    int difficulty = 0;             ///< 0 easy, 1 medium, 2 hard
    int first = 1, last = 5;        ///< level numbers as the player sees them, 1 to 120
    std::filesystem::path dataDir;  ///< where the game keeps its records
    float maxSeconds = 240;         ///< game seconds a level may take before it counts as lost
    bool stages = false;            ///< the staged mode from the menu's STAGES button, three stages a level
    /// Told after each frame of play with that frame's CPU seconds in the engine (the bot's excluded).
    std::function<void(engine::Engine&, double)> onPlayFrame;
    bool human = false;             ///< play with a person's limits (BotSkill::Human) rather than the bot's
    bool log = false;               ///< the game's log on stderr as it is written
    int width = 1080, height = 1920;  ///< the screen, in pixels
};

/// Plays the levels; 0 when every level was won, 1 otherwise. The staged mode plays the first
/// difficulty's levels whatever `difficulty` says, as that mode does.
int RunAutoplay(const AutoplayOptions& options);

}  // namespace app

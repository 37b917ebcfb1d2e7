#pragma once
// Playing a recorded run back through the real play scene: the file is checked in full and
// refused whole when it is damaged or from another build; then the engine is put where the run
// started (scene, selection, clock, random seed) and fed the run's frames one by one.

#include <filesystem>
#include <optional>
#include <string>

#include "engine/app/Engine.h"
#include "engine/replay/ReplayFile.h"

namespace app {

/// The replay at `path` if this build can play it; none with `error` (one line naming the file).
std::optional<engine::Replay> LoadPlayableReplay(const std::filesystem::path& path, std::string& error);

/// Boots `game` (made with the replay's screen size) where the run started; false when the scene
/// cannot be loaded.
bool StartPlayback(engine::Engine& game, const engine::Replay& replay);
/// Queues frame `frame`'s input and runs it.
void PlayFrame(engine::Engine& game, const engine::ReplayFrame& frame);
/// The first track point where the replayed run left the recorded one (read from its file, so
/// as exact as the file keeps it), or none when they agree.
std::optional<std::size_t> TrackDifference(const engine::Replay& recorded, const engine::Replay& replayed);

struct ReplayOptions {
    std::filesystem::path file;
    std::filesystem::path dataDir;  ///< where the replayed run may write; never the player's records
    std::filesystem::path assetsDir;  ///< empty: where the engine finds them by itself
};

struct ReplayReport {
    int code = 2;      ///< 0 played the same, 1 the run went another way, 2 refused
    std::string text;  ///< the autoplay's outcome line and whether the track agreed, or why it was refused
};

/// Plays the file without a window, in an engine of its own.
ReplayReport PlayReplay(const ReplayOptions& options);
/// PlayReplay, printed; its code.
int RunReplay(const ReplayOptions& options);

}  // namespace app

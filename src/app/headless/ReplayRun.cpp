/*
 * Replays a recorded run in a fresh engine and judges whether it went the same way. PlayReplay
 * loads the file, boots the scene, feeds the recorded frames, lets the game run on to its end
 * dialog, and then compares the track the engine recorded meanwhile with the one in the file.
 * StartPlayback has to come before the first PlayFrame, because each frame builds on the
 * selection, clock and seed it sets.
 */
#include "app/headless/ReplayRun.h"

#include <cstdio>

#include "app/FrontEnd.h"
#include "app/headless/LevelResult.h"
#include "engine/core/Registry.h"

namespace app {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// After the recorded frames, the end dialog opens within a second and a half of game time.
constexpr float kEndWait = 10;

bool SetStatic(const char* cls, const char* field, int value) {
    const platform::StaticInfo* s = engine::Registry::Instance().FindStatic(cls, field);
    if (!s) return false;
    s->set(platform::Value{value});
    return true;
}

}  // namespace

std::optional<engine::Replay> LoadPlayableReplay(const std::filesystem::path& path, std::string& error) {
    auto replay = engine::LoadReplay(path, error);
    // The build strings must be equal, as the same input need not lead to the same run in other
    // game code. The reset turns a file that loaded well into a refusal.
    if (replay && replay->build != kBuildVersion) {
        error = "replay " + path.string() + " refused: recorded by build " + replay->build + ", this is build " +
                kBuildVersion;
        replay.reset();
    }
    return replay;
}

bool StartPlayback(engine::Engine& game, const engine::Replay& replay) {
    if (!game.Boot(replay.scene)) return false;
    // The selection the grid had made; the play scene reads it on its first frame.
    SetStatic("MenuScript", "SelDiff", replay.difficulty);
    SetStatic("MenuScript", "SelLevel", replay.level);
    game.SetClock(replay.startTime, replay.accumulator, replay.timeScale);
    game.SetRecordingSeed(replay.seed);
    return true;
}

void PlayFrame(engine::Engine& game, const engine::ReplayFrame& frame) {
    // Events go in before the frame runs, in recorded order, so this frame handles them and not
    // the next. The frame also keeps its recorded length.
    for (const engine::InputEvent& e : frame.events) game.input().Queue(e);
    game.RunFrame(frame.seconds);
}

std::optional<std::size_t> TrackDifference(const engine::Replay& recorded, const engine::Replay& replayed) {
    // Taking the longer track makes a missing point count as a difference: 5 recorded points
    // against 4 equal replayed ones give index 4. StoredPoint first brings the replayed point to
    // the form the file keeps, so rounding in the file is not taken for a divergence.
    const std::size_t n = std::max(recorded.track.size(), replayed.track.size());
    for (std::size_t i = 0; i < n; ++i)
        if (i >= recorded.track.size() || i >= replayed.track.size() ||
            !(recorded.track[i] == engine::StoredPoint(i, replayed.track[i])))
            return i;
    return std::nullopt;
}

ReplayReport PlayReplay(const ReplayOptions& o) {
    std::string error;
    auto replay = LoadPlayableReplay(o.file, error);
    if (!replay) return {2, error};
    FrontEndSetup setup;
    setup.dataDir = o.dataDir;
    setup.assetsDir = o.assetsDir;
    setup.width = replay->screenWidth;
    setup.height = replay->screenHeight;
    engine::Engine game(EngineConfigFor(setup));
    if (!StartPlayback(game, *replay))
        return {2, "replay " + o.file.string() + " refused: its scene " + replay->scene + " cannot be loaded"};
    for (const engine::ReplayFrame& f : replay->frames) PlayFrame(game, f);
    // The recording may stop before the dialog opens, so the game runs on without input, for about
    // 600 frames at most. If the dialog still has not opened, the outcome line says lost.
    for (float t = 0; t < kEndWait && !LevelEndShown(); t += kFrame) game.RunFrame(kFrame);
    // The stored level counts from 0 and the printed one from 1, so 4 is shown as 5.
    std::string text = OutcomeLine(replay->difficulty, replay->level + 1, ReadLevelResult()) + "\n";
    const auto& again = game.recorder().Last();
    // An engine that kept no recording counts as differing from the first point on.
    auto differs = again ? TrackDifference(*replay, *again) : std::optional<std::size_t>{0};
    // The index counts track points, not frames: point 3 with trackEvery 10 is reported as frame
    // 30.
    if (differs)
        return {1, text + "replay: the run went another way from frame " + std::to_string(*differs * replay->trackEvery) + " on"};
    return {0, text + "replay: " + std::to_string(replay->frames.size()) + " frames played, the collector's track agrees at all " +
                   std::to_string(replay->track.size()) + " points"};
}

int RunReplay(const ReplayOptions& o) {
    const ReplayReport report = PlayReplay(o);
    std::printf("%s\n", report.text.c_str());
    return report.code;
}

}  // namespace app

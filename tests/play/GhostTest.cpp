// The ghost goes where the best run's track says at each moment of the run, held at both ends,
// and, in a replay of that very run, stands where the run was at every track point.

#include <gtest/gtest.h>

#include "app/FrontEnd.h"
#include "app/headless/ReplayRun.h"
#include "engine/replay/ReplayFile.h"
#include "play/GhostScript.h"
#include "runner/HeadlessRuns.h"

namespace {

using platform::Vec3;

const std::vector<Vec3> kTrack = {{17, 0, 0}, {17, 0, 0}, {17, 0, 0.85f}, {16, 0, 2.55f}, {18, 0, 4.25f}};
const std::vector<double> kSeconds = {0, 0.1, 0.2, 0.4, 0.6};

TEST(Ghost, FollowsTheTrackAtSetMoments) {
    struct Case {
        double at;
        Vec3 want;
    } cases[] = {
        {-1, {17, 0, 0}},    {0, {17, 0, 0}},        {0.15, {17, 0, 0.425f}}, {0.2, {17, 0, 0.85f}},
        {0.3, {16.5f, 0, 1.7f}}, {0.6, {18, 0, 4.25f}}, {5, {18, 0, 4.25f}},
    };
    for (const Case& c : cases) {
        Vec3 p = GhostScript::PointAt(kTrack, kSeconds, c.at);
        EXPECT_NEAR(p.x, c.want.x, 1e-4) << c.at;
        EXPECT_NEAR(p.z, c.want.z, 1e-4) << c.at;
    }
    EXPECT_EQ(GhostScript::PointAt({}, {}, 1), Vec3{});
}

}  // namespace

namespace {

// The bot wins level 1 of easy, which keeps its run as the level's best; that run played back
// through the real play scene, with its own file as the best, has the ghost on the recorded
// path at every track point, still before the run moves and in step after.
class GhostRuns : public coretest::HeadlessRuns {};

TEST_F(GhostRuns, InAReplayOfTheBestRunItStandsOnTheRecordedPath) {
    const std::filesystem::path data = folder_ / "data";
    auto bot = Execute(std::string(GLEANER_BINARY) + " --headless --autoplay --difficulty 0 --levels 1-1 --data-dir '" +
                       data.string() + "' 2>&1");
    ASSERT_EQ(bot.code, 0) << bot.output;
    std::string error;
    const auto best = engine::LoadReplay(data / "replays" / "0-1-best.gnr", error);
    ASSERT_TRUE(best) << error;
    ASSERT_GT(best->moveFrame, 0u);
    ASSERT_GT(best->track.size(), 100u);

    app::FrontEndSetup setup;
    setup.dataDir = data;
    setup.width = best->screenWidth;
    setup.height = best->screenHeight;
    engine::Engine game(app::EngineConfigFor(setup));
    ASSERT_TRUE(app::StartPlayback(game, *best));
    int checked = 0;
    for (std::size_t f = 0; f < best->frames.size(); ++f) {
        app::PlayFrame(game, best->frames[f]);
        if (f % best->trackEvery != 0) continue;
        const platform::GameObject* ghost = game.world().FindAny("Ghost");
        ASSERT_TRUE(ghost);
        const Vec3 want = best->track[f / best->trackEvery], got = ghost->Position();
        // Exactly: the ghost's clock adds the run's own frame times in the order the track did.
        ASSERT_EQ(got, want) << "frame " << f << ", the run moves from frame " << best->moveFrame;
        ++checked;
    }
    EXPECT_EQ(checked, static_cast<int>(best->track.size()));
}

}  // namespace

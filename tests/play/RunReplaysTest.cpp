// Which run becomes a level's best: a won run, by stars and then collectibles taken; a run that
// only equals the best, or any lost run, leaves it. A damaged stored best is replaced.

#include <filesystem>

#include <gtest/gtest.h>

#include "platform/replay.h"
#include "play/RunReplays.h"
#include "support/TestEngine.h"

namespace {

using runreplays::Outcome;

TEST(RunReplays, ABestIsBeatenByStarsThenTaken) {
    struct Case {
        Outcome run;
        std::optional<Outcome> best;
        bool beats;
    } cases[] = {
        {{true, 0, 3, 30}, std::nullopt, true},
        {{false, 0, 29, 30}, std::nullopt, false},
        {{true, 2, 20, 30}, Outcome{false, 0, 29, 30}, true},
        {{true, 3, 26, 30}, Outcome{true, 2, 30, 30}, true},
        {{true, 2, 30, 30}, Outcome{true, 3, 26, 30}, false},
        {{true, 3, 28, 30}, Outcome{true, 3, 27, 30}, true},
        {{true, 3, 27, 30}, Outcome{true, 3, 27, 30}, false},
        {{true, 3, 26, 30}, Outcome{true, 3, 27, 30}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(runreplays::Beats(c.run, c.best), c.beats)
            << c.run.won << " " << c.run.stars << " " << c.run.taken << " over " << (c.best ? c.best->stars : -1);
}

// Ends a recording of a few frames with `outcome`.
void RecordRun(testkit::TestEngine& t, const Outcome& outcome) {
    runreplays::Begin(0, 4, nullptr);
    t.Frames(3);
    runreplays::End(0, 4, outcome);
}

TEST(RunReplays, TheBestFileChangesOnlyForABetterRunOrADamagedOne) {
    testkit::TestEngine t;
    ASSERT_TRUE(t.Boot("EngineTestEmpty", {.quiet = true, .beforeBoot = {}}));
    const auto best = [] { return platform::StoredOutcome(runreplays::BestName(0, 4)); };
    RecordRun(t, {true, 2, 20, 30});
    EXPECT_EQ(best(), (std::vector<int32_t>{1, 2, 20, 30}));
    RecordRun(t, {true, 2, 19, 30});
    RecordRun(t, {false, 0, 29, 30});
    EXPECT_EQ(best(), (std::vector<int32_t>{1, 2, 20, 30}));
    EXPECT_EQ(platform::StoredOutcome(runreplays::kLastName), (std::vector<int32_t>{0, 0, 29, 30}));
    RecordRun(t, {true, 3, 25, 30});
    EXPECT_EQ(best(), (std::vector<int32_t>{1, 3, 25, 30}));

    const auto file = t.DataDir() / "replays" / "0-5-best.gnr";
    std::filesystem::resize_file(file, 20);
    RecordRun(t, {true, 1, 12, 30});
    EXPECT_EQ(best(), (std::vector<int32_t>{1, 1, 12, 30}));
}

}  // namespace

/*
 * Boots the grid scene on seeded preferences, then checks the colours of the cell numbers and the
 * static record arrays filled from the store. Grid seeds the values before boot, selects the
 * difficulty and runs one frame, so a test reads a scene that has already drawn itself from them.
 * The first digit in each key is the difficulty, and only the keys of the selected one may show.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/app/Engine.h"
#include "menus/LevelChallengeScript.h"
#include "menus/MenuScript.h"
#include "platform/ui.h"
#include "support/TestEngine.h"

namespace {

// The shipped grid scene over a fresh store, opened for one difficulty with stored values.
struct Grid {
    testkit::TestEngine test{"gleaner-grid"};
    std::unique_ptr<engine::Engine>& game = test.engine;

    Grid(int difficulty, std::initializer_list<std::pair<const char*, int>> prefs) {
        testkit::TestEngine::Setup setup;
        setup.assetsDir.clear();
        setup.beforeBoot = [&](engine::Engine& e) {
            for (auto& [k, v] : prefs) e.prefs().Set(k, v);
        };
        EXPECT_TRUE(test.Boot("LevelChallengeD", setup));
        // Set before the first frame, because the keys that the grid reads depend on it.
        MenuScript::SelDiff = difficulty;
        test.Frames(1);
    }
    platform::Color NameColour(int cell) const {
        auto* o = game->world().FindAny("UiPanel/Canvas/LvCell" + std::to_string(cell) + "/StrName");
        return o->GetComponent<platform::Text>()->GetColor();
    }
};

TEST(LevelGrid, NumberColoursTellLockedOpenAndLastPicked) {
    Grid grid(1, {{"RunMaxLevel1", 4}, {"SelLevel1", 2}});
    const platform::Color open{0.99f, 0.91f, 0.82f, 1}, picked{0, 1, 0.98f, 1}, locked{0.06f, 0.51f, 0.47f, 1};
    // A stored 4 opens cells 0 to 4 inclusive, so 5 is the first locked one. Cell 2 is open as
    // well, but the picked colour wins.
    struct Case {
        int cell;
        platform::Color colour;
    } cases[] = {{0, open}, {2, picked}, {4, open}, {5, locked}, {19, locked}};
    for (auto& c : cases) EXPECT_EQ(grid.NameColour(c.cell), c.colour) << "cell " << c.cell;
}

TEST(LevelGrid, LastPickedLevelPastTheUnlockedOnesShowsLocked) {
    Grid grid(0, {{"RunMaxLevel0", 1}, {"SelLevel0", 3}});
    EXPECT_EQ(grid.NameColour(3), (platform::Color{0.06f, 0.51f, 0.47f, 1}));
}

TEST(LevelGrid, StoredRecordsAreClampedWhenRead) {
    // A star value of 4 falls back to 0 rather than to 3, while a count of 1500 is cut to 999.
    // RecordStar1_2 belongs to difficulty 1 and must not replace the 3 stored for difficulty 2.
    Grid grid(2, {{"RecordStar2_0", 4},
                  {"RecordStar2_1", -1},
                  {"RecordStar2_2", 3},
                  {"RecordCount2_3", 1500},
                  {"RecordCount2_4", 999},
                  {"RecordScore2_5", -7},
                  {"RecordScore2_6", 40},
                  {"RecordStar2_179", 2},
                  {"RecordStar2_180", 2},
                  {"RunMaxLevel2", -3},
                  {"RecordStar1_2", 1}});
    auto& star = LevelChallengeScript::RecordStar;
    auto& count = LevelChallengeScript::RecordCount;
    auto& score = LevelChallengeScript::RecordScore;
    ASSERT_EQ(star.size(), 501u);
    EXPECT_EQ(star[0], 0);
    EXPECT_EQ(star[1], 0);
    EXPECT_EQ(star[2], 3);
    EXPECT_EQ(count[3], 999);
    EXPECT_EQ(count[4], 999);
    EXPECT_EQ(score[5], 0);
    EXPECT_EQ(score[6], 40);
    // Only the first 180 levels are read from the store.
    EXPECT_EQ(star[179], 2);
    EXPECT_EQ(star[180], 0);
    EXPECT_EQ(MenuScript::RunMaxSubLevel, 0);
}

}  // namespace

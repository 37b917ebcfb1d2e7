/*
 * Checks the staged grid, which reads and writes the keys of difficulty 0 even when another one is
 * selected. StagedGrid seeds the store before boot, selects the difficulty and runs two frames;
 * the tests then read the cells, the static record arrays and the stored picks. At finds a part of
 * a cell by path, and Score and Open build on it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "menus/LevelChallengeScriptB.h"
#include "menus/MenuScript.h"
#include "platform/ui.h"
#include "support/TestEngine.h"

namespace {

// The shipped staged grid over a fresh store, opened with a difficulty selected and stored values.
struct StagedGrid {
    testkit::TestEngine test{"gleaner-staged-grid"};
    std::unique_ptr<engine::Engine>& game = test.engine;

    StagedGrid(int difficulty, std::initializer_list<std::pair<const char*, int>> prefs) {
        testkit::TestEngine::Setup setup;
        setup.assetsDir.clear();
        setup.beforeBoot = [&](engine::Engine& e) {
            for (auto& [k, v] : prefs) e.prefs().Set(k, v);
        };
        EXPECT_TRUE(test.Boot("LevelChallenge", setup));
        MenuScript::SelDiff = difficulty;
        test.Frames(2);
    }
    platform::GameObject* At(int cell, const char* part) const {
        return game->world().FindAny("UiPanel/Canvas/LvCell" + std::to_string(cell) + "/" + part);
    }
    std::string Score(int cell) const { return At(cell, "StrVal")->GetComponent<platform::Text>()->GetText(); }
    // Both parts are checked, so a cell that shows its button and its lock together does not count
    // as open.
    bool Open(int cell) const { return At(cell, "FrameButton")->ActiveSelf() && !At(cell, "LockImage")->ActiveSelf(); }
};

TEST(StagedGrid, UsesTheFirstDifficultysKeysWhateverIsSelected) {
    // RunMaxLevel without a digit is the key that counts. The 9 and the 0 under the numbered keys
    // are decoys, as are the score and page stored for difficulty 2.
    StagedGrid grid(2, {{"RunMaxLevel", 3},
                        {"RunMaxLevel2", 9},
                        {"RunMaxLevel0", 0},
                        {"RecordScore0_0", 1},
                        {"RecordScore0_1", 2},
                        {"RecordScore0_2", -4},
                        {"RecordScore0_3", 250},
                        {"RecordScore2_1", 77},
                        {"RecordScore0_4", 90},
                        {"SelPage2", 3}});
    EXPECT_EQ(grid.game->world().FindAny("GridObj")->GetComponent<LevelChallengeScriptB>()->TypeName(),
              "LevelChallengeScriptB");
    // A score shows only from 2 upwards and only on an open cell: the stored 1 and -4 leave the
    // text empty, and so does the 90 on locked cell 4.
    struct Case {
        int cell;
        bool open;
        const char* score;
    } cases[] = {{0, true, ""}, {1, true, "2"}, {2, true, ""}, {3, true, "250"}, {4, false, ""}};
    for (auto& c : cases) {
        EXPECT_EQ(grid.Open(c.cell), c.open) << "cell " << c.cell;
        EXPECT_EQ(grid.Score(c.cell), c.score) << "cell " << c.cell;
    }
    // Page memory of difficulty 0, not of the selected one.
    EXPECT_EQ(grid.At(0, "StrName")->GetComponent<platform::Text>()->GetText(), "1");
    EXPECT_EQ(MenuScript::RunMaxSubLevel, 3);
}

TEST(StagedGrid, OutOfRangeStoreValuesReadSafely) {
    // A negative highest level still leaves the first cell open, and a negative page still shows
    // the first page.
    StagedGrid grid(0, {{"RunMaxLevel", -5}, {"SelPage0", -2}, {"RecordCount0_0", 5000}, {"RecordScore0_0", -1}});
    EXPECT_TRUE(grid.Open(0));
    EXPECT_FALSE(grid.Open(1));
    EXPECT_EQ(grid.Score(0), "");
    EXPECT_EQ(LevelChallengeScriptB::RecordCount[0], 999);
    EXPECT_EQ(LevelChallengeScriptB::RecordScore[0], 0);
}

TEST(StagedGrid, APickOfAnOpenLevelStoresItAndOpensTheMainPlayScene) {
    StagedGrid grid(2, {{"RunMaxLevel", 25}});
    auto* script = grid.game->world().FindAny("GridObj")->GetComponent<LevelChallengeScriptB>();
    script->OnButtonRight();
    // Gives the page change time to finish before the pick, since the cell number is resolved
    // against the current page.
    grid.test.Frames(30);
    script->OnButtonItem(3);
    grid.test.Frames(1);
    // Pages hold 20 levels, so cell 3 on page 1 is level 1 * 20 + 3 = 23, which is open because
    // the store allows up to 25.
    EXPECT_EQ(MenuScript::SelLevel, 23);
    // The pick goes under the keys of difficulty 0 although 2 is selected, matching where the grid
    // reads.
    EXPECT_EQ(grid.game->prefs().Get("SelLevel0", 0), 23);
    EXPECT_EQ(grid.game->prefs().Get("SelPage0", 0), 1);
    EXPECT_EQ(grid.game->ActiveScene(), "MainGameD");
}

}  // namespace

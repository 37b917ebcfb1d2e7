// Every shipped level builds on the board stand-in: one piece per record, the counters equal
// to the collectibles of the file, and not one error line.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/app/Engine.h"
#include "levels/LevelRecords.h"
#include "levels/MakeCube.h"
#include "levels/TableName.h"
#include "menus/MenuScript.h"
#include "platform/resources.h"
#include "support/TestEngine.h"

namespace {

class BoardBuild : public ::testing::Test {
protected:
    void SetUp() override {
        testkit::TestEngine::Setup setup;
        setup.assetsDir.clear();  // the shipped levels, found as the game finds them
        ASSERT_TRUE(test_.Boot("BoardTest", setup));
        test_.Frames(1);
    }
    testkit::TestEngine test_{"gleaner-board"};
    std::unique_ptr<engine::Engine>& engine = test_.engine;
};

TEST_F(BoardBuild, EveryShippedLevelBuilds) {
    MakeCube* builder = engine->world().FindAny("Scripts")->GetComponent<MakeCube>();
    platform::GameObject* root = engine->world().FindAny("MjMastObj");
    ASSERT_TRUE(builder && root);
    for (int difficulty = 0; difficulty < 3; ++difficulty) {
        MenuScript::SelDiff = difficulty;
        for (int index = 0; index < 120; ++index) {
            const std::string path = TableName::LevelPath(difficulty, index);
            int pieces = 0, counted = 0;
            for (const levels::LevelRecord& r : levels::ReadRecords(levels::CleanLevelResource(*platform::LoadText(path)))) {
                if (r.kind != levels::RecordKind::Piece) continue;
                ++pieces;
                counted += r.piece.Counted() ? 1 : 0;
            }
            builder->Start0(index);
            EXPECT_EQ(MakeCube::CardDefAmount, counted) << path;
            EXPECT_EQ(MakeCube::CardAmount, counted) << path;
            EXPECT_EQ(static_cast<int>(root->Children().size()), pieces) << path;
            // Loading with no layout file clears the board for the next level.
            builder->OnButton_Load(0);
            engine->RunFrame(1.0f / 60.0f);
            ASSERT_TRUE(root->Children().empty()) << path;
        }
    }
    for (const engine::LogLine& line : engine->log().Lines()) EXPECT_FALSE(line.error) << line.text;
}

}  // namespace

// Every shipped level builds on the board stand-in: one piece per record, the counters equal
// to the collectibles of the file, and not one error line.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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

// A board holds at most kMaxBoardPieces pieces: a level text or layout file with more is
// refused whole with one error line naming it, and a file too large to be a layout is not read.
TEST_F(BoardBuild, TooManyPiecesAreRefusedWithOneLineNamingTheFile) {
    MakeCube* builder = engine->world().FindAny("Scripts")->GetComponent<MakeCube>();
    platform::GameObject* root = engine->world().FindAny("MjMastObj");
    ASSERT_TRUE(builder && root);
    // Apart on a grid, as a level's pieces are, so that they do not all touch one another.
    auto record = [](int i) {
        return "\"S01,0001,000," + levels::PadNumber(100 + i % 40 * 80, 5) + ",00050," +
               levels::PadNumber(1000 + i / 40 * 200, 5) + ",0000,0000,0000,050,050,050,*\"+\n";
    };
    struct Case {
        int records;
        const char* error;  ///< the one error line, or "" when it builds
    } cases[] = {
        {MakeCube::kMaxBoardPieces, ""},
        {MakeCube::kMaxBoardPieces + 1, "MakeCube: mjdef.txt has 2001 pieces, more than the 2000 a board can hold; not built"},
        {100000, "is too large (at most 1048576 bytes are read); not read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.records);
        std::string text;
        for (int i = 0; i < c.records; ++i) text += record(i);
        std::ofstream(test_.DataDir() / MakeCube::kLayoutFile, std::ios::binary) << text << ",\n";
        const std::size_t before = engine->log().Lines().size();
        builder->OnButton_Load(0);
        engine->RunFrame(1.0f / 60.0f);
        std::vector<std::string> errors;
        for (std::size_t i = before; i < engine->log().Lines().size(); ++i)
            if (engine->log().Lines()[i].error) errors.push_back(engine->log().Lines()[i].text);
        if (*c.error == '\0') {
            EXPECT_TRUE(errors.empty()) << errors.front();
            EXPECT_EQ(static_cast<int>(root->Children().size()), c.records);
            continue;
        }
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("mjdef.txt"), std::string::npos) << errors[0];
        EXPECT_TRUE(root->Children().empty());
    }
}

}  // namespace

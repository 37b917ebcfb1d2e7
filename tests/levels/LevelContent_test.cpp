// Every shipped level, read through the game's own reader: names from the catalogue, known
// templates, pieces on the track ahead of their finish, counts growing along the difficulty.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/resources/ResourceStore.h"
#include "levels/LevelRecords.h"
#include "levels/TableName.h"

namespace {

struct Difficulty {
    int difficulty;
    float finishZ;
    int fewest, most;  // collectibles of the first and last level
};

const Difficulty kDifficulties[] = {{0, 300, 30, 120}, {1, 400, 60, 180}, {2, 500, 90, 260}};

TEST(LevelContent, EveryLevelParsesAndStaysOnItsTrack) {
    engine::ResourceStore store;
    store.FindRoot();
    std::set<std::string> templates;
    for (const Difficulty& d : kDifficulties) {
        int previousCount = 0;
        for (int index = 0; index < 120; ++index) {
            const std::string path = TableName::LevelPath(d.difficulty, index);
            std::optional<std::string> text = store.Read(path, ".txt", false);
            ASSERT_TRUE(text) << path;
            int counted = 0, hazards = 0, empty = 0;
            for (const levels::LevelRecord& r : levels::ReadRecords(levels::CleanLevelResource(*text))) {
                if (r.kind == levels::RecordKind::Ignored) {
                    ++empty;
                    continue;
                }
                ASSERT_EQ(r.kind, levels::RecordKind::Piece) << path;
                const levels::LevelPiece& p = r.piece;
                ASSERT_EQ(p.templateName.size(), 3u) << path;
                ASSERT_TRUE(p.templateName[0] == 'S' || p.templateName[0] == 'B') << path << " " << p.templateName;
                templates.insert(p.templateName);
                EXPECT_GE(p.position.x, 1.0f) << path;
                EXPECT_LE(p.position.x, 33.0f) << path;
                EXPECT_GE(p.position.z, 15.0f) << path;
                EXPECT_LE(p.position.z, d.finishZ - 10.0f) << path;
                EXPECT_EQ(p.position.y, 0.0f) << path;
                EXPECT_NEAR(p.scale.x * p.scale.y * p.scale.z, 1.0f, 1e-4f) << path;
                (p.Counted() ? counted : hazards)++;
            }
            // The layout tool's closing "*," leaves one empty record of two fields at the end.
            EXPECT_EQ(empty, 1) << path;
            EXPECT_GE(counted, d.fewest) << path;
            EXPECT_LE(counted, d.most) << path;
            if (index >= 10) {
                EXPECT_GE(counted, previousCount - 15) << path;
            }
            if (d.difficulty == 0 && index < 5) {
                EXPECT_EQ(hazards, 0) << path;
            }
            if (index == 119) {
                EXPECT_GE(counted, d.most * 9 / 10) << path;
            }
            previousCount = counted;
        }
    }
    for (const std::string& name : templates) EXPECT_TRUE(store.Exists("Fbx/" + name, ".json")) << name;
    EXPECT_EQ(templates.size(), 12u);
}

// The hazard colours the builder hands out by level index.
TEST(LevelContent, HazardMaterialsExist) {
    engine::ResourceStore store;
    store.FindRoot();
    for (int i = 1; i <= 4; ++i)
        EXPECT_TRUE(store.Exists("CellsMaterils/Genel/MjColor" + std::to_string(i), ".json")) << i;
}

}  // namespace

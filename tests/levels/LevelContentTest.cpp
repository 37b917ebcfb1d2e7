// Every shipped level, read through the game's own reader: names from the catalogue, known
// templates, pieces on the track ahead of their finish, counts growing along the difficulty.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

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
    // Eight collectibles and four hazards standing still, three living collectibles, four moving
    // hazards (BM1, which glides to one fixed place, is for scenarios only).
    EXPECT_EQ(templates.size(), 19u);
}

// The best a steering player can do on a level, on a grid of collector positions: one row per
// unit forward, x in quarter units across the collector's reach (0 to 34), at most 0.6 units
// sideways per unit forward. The collector is the play scene's trigger box (3.2 wide); a
// collectible (collider radius 0.72) is taken when it comes within 2 units sideways at its row (2.3
// in the game), and a hazard (a 1.8 box) must stay 2.5 units away sideways while within 2.75 forward, which leaves
// room for the sweep between rows. The result is the most collectibles a hazard-free run takes,
// or -1 when every run touches a hazard.
int BestSafeRun(const std::vector<levels::LevelPiece>& pieces, float finishZ) {
    constexpr float kStepX = 0.25f;
    constexpr int kColumns = 137;  // x = 0 .. 34
    constexpr int kReach = 2;      // 0.5 units sideways per row
    const int rows = static_cast<int>(finishZ) + 1;
    std::vector<std::vector<bool>> blocked(rows, std::vector<bool>(kColumns, false));
    std::vector<std::vector<int>> gain(rows, std::vector<int>(kColumns, 0));
    for (const levels::LevelPiece& p : pieces) {
        for (int c = 0; c < kColumns; ++c) {
            const float x = static_cast<float>(c) * kStepX;
            if (p.Counted()) {
                int row = static_cast<int>(std::lround(p.position.z));
                if (row >= 0 && row < rows && std::fabs(p.position.x - x) <= 2.0f) ++gain[row][c];
            } else if (std::fabs(p.position.x - x) < 2.5f) {
                for (int row = std::max(0, static_cast<int>(p.position.z - 2.75f));
                     row <= std::min(rows - 1, static_cast<int>(p.position.z + 2.75f) + 1); ++row)
                    if (std::fabs(p.position.z - static_cast<float>(row)) < 2.75f) blocked[row][c] = true;
            }
        }
    }
    std::vector<int> best(kColumns, -1), next(kColumns);
    best[68] = 0;  // the carrier starts at x = 17
    for (int row = 1; row < rows; ++row) {
        std::fill(next.begin(), next.end(), -1);
        for (int c = 0; c < kColumns; ++c) {
            if (blocked[row][c]) continue;
            for (int from = std::max(0, c - kReach); from <= std::min(kColumns - 1, c + kReach); ++from)
                if (best[from] >= 0) next[c] = std::max(next[c], best[from] + gain[row][c]);
        }
        best.swap(next);
    }
    return *std::max_element(best.begin(), best.end());
}

levels::LevelPiece Piece(const char* name, float x, float z) { return {name, {x, 0, z}, {}, {1, 1, 1}}; }

std::vector<levels::LevelPiece> Wall(float z, float gapFrom, float gapTo) {
    std::vector<levels::LevelPiece> out;
    for (float x = 0; x <= 34; x += 2)
        if (x < gapFrom || x > gapTo) out.push_back(Piece("B01", x, z));
    return out;
}

TEST(LevelContent, SafeRunSeesWallsGapsAndReach) {
    auto with = [](std::vector<levels::LevelPiece> a, std::vector<levels::LevelPiece> b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    struct Case {
        const char* what;
        std::vector<levels::LevelPiece> pieces;
        int best;
    } cases[] = {
        {"an empty board", {}, 0},
        {"a wall without a gap", Wall(100, 99, 99), -1},
        {"a collectible in the gap", with(Wall(100, 12, 22), {Piece("S01", 17, 100)}), 1},
        {"a gap too narrow to pass", with(Wall(100, 15, 17), {Piece("S01", 16, 100)}), -1},
        {"two collectibles too far apart at once", {Piece("S01", 5, 50), Piece("S02", 29, 50)}, 1},
        {"the same two, far enough apart to steer between", {Piece("S01", 5, 50), Piece("S02", 29, 100)}, 2},
        {"a collectible guarded by a hazard", {Piece("S01", 17, 60), Piece("B02", 17, 61)}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(BestSafeRun(c.pieces, 300), c.best) << c.what;
}

TEST(LevelContent, EveryLevelHasASafeRunToThreeStars) {
    engine::ResourceStore store;
    store.FindRoot();
    for (const Difficulty& d : kDifficulties) {
        for (int index = 0; index < 120; ++index) {
            const std::string path = TableName::LevelPath(d.difficulty, index);
            std::vector<levels::LevelPiece> pieces;
            int counted = 0;
            for (const levels::LevelRecord& r : levels::ReadRecords(levels::CleanLevelResource(*store.Read(path, ".txt", false)))) {
                if (r.kind != levels::RecordKind::Piece) continue;
                pieces.push_back(r.piece);
                counted += r.piece.Counted() ? 1 : 0;
            }
            int taken = BestSafeRun(pieces, d.finishZ);
            ASSERT_GE(taken, 0) << path << ": every run touches a hazard";
            // Three stars need 85 per cent.
            EXPECT_GE(taken * 100, counted * 85) << path << ": a safe run takes " << taken << " of " << counted;
        }
    }
}

// The hazard colours the builder hands out by level index.
TEST(LevelContent, HazardMaterialsExist) {
    engine::ResourceStore store;
    store.FindRoot();
    for (int i = 1; i <= 4; ++i)
        EXPECT_TRUE(store.Exists("CellsMaterils/Genel/MjColor" + std::to_string(i), ".json")) << i;
}

}  // namespace

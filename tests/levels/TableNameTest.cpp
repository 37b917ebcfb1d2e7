#include "levels/TableName.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

TEST(TableName, LevelPathFollowsTheDifficultyRule) {
    struct Case {
        int difficulty, index;
        const char* path;
    } cases[] = {
        {0, 0, "LevelTab/LevelE/01_01_L19"},
        {0, 99, "LevelTab/LevelE/100_01_L40"},
        {1, 0, "LevelTab/LevelM/01_02_T64"},
        {1, 119, "LevelTab/LevelM/120_02_T68"},
        {2, 119, "LevelTab/LevelH/120_03_T82"},
        {5, 119, "LevelTab/LevelH/120_03_T82"},
        {7, 0, "LevelTab/LevelH/01_03_T83"},
        {-1, 1, "LevelTab/LevelH/02_03_Y111"},
        {0, 120, "LevelTab/LevelE/"},
        {2, -1, "LevelTab/LevelH/"},
    };
    for (const Case& c : cases) EXPECT_EQ(TableName::LevelPath(c.difficulty, c.index), c.path);
}

// Each name is "NUMBER_DIFF_CODE" with the number its entry + 1 and the difficulty code of its table.
TEST(TableName, EveryTableNamesItsLevelsInOrderOnce) {
    struct Table {
        const std::array<std::string, 121>* names;
        const char* code;
    } tables[] = {{&TableName::NameLevelEasybuf, "01"},
                  {&TableName::NameLevelMediumbuf, "02"},
                  {&TableName::NameLevelHardbuf, "03"}};
    std::set<std::string> designs;
    for (const Table& t : tables) {
        for (int i = 0; i < 120; ++i) {
            const std::string& name = (*t.names)[static_cast<std::size_t>(i)];
            // Built by appending: g++ 12 warns falsely (-Wrestrict) on "literal" + std::string at -O3.
            std::string prefix =
                std::string(i + 1 < 10 ? "0" : "").append(std::to_string(i + 1)).append("_").append(t.code).append("_");
            ASSERT_EQ(name.rfind(prefix, 0), 0u) << name;
            EXPECT_TRUE(designs.insert(name.substr(prefix.size())).second) << name;
        }
        EXPECT_EQ((*t.names)[120], "");
    }
    EXPECT_EQ(designs.size(), 360u);
}

// The level generator names its files from tools/level_names.txt: a name that differs here
// would be a level the game looks for and never finds.
TEST(TableName, HoldsTheNamesTheLevelGeneratorWrites) {
    std::ifstream in(GLEANER_SOURCE_DIR "/tools/level_names.txt");
    ASSERT_TRUE(in) << "tools/level_names.txt is missing";
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') names.push_back(line);
    ASSERT_EQ(names.size(), 360u);
    const std::array<std::string, 121>* tables[] = {&TableName::NameLevelEasybuf, &TableName::NameLevelMediumbuf,
                                                    &TableName::NameLevelHardbuf};
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ((*tables[i / 120])[i % 120], names[i]) << "tools/level_names.txt line " << i + 4;
}

}  // namespace

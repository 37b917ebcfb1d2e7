#pragma once
// The level catalogue: the names of the 120 levels of each difficulty, in play order, and the
// resource path of a level. The tables are only read; the board builder is their one reader.

#include <array>
#include <string>

#include "platform/scene.h"

class TableName : public platform::Behaviour {
    GLEANER_CLASS(TableName);

    /// Easy level names (difficulty 0); entry 120 is "".
    static std::array<std::string, 121> NameLevelEasybuf;
    /// Medium level names (difficulty 1); entry 120 is "".
    static std::array<std::string, 121> NameLevelMediumbuf;
    /// Hard level names (difficulty 2 and every other value); entry 120 is "".
    static std::array<std::string, 121> NameLevelHardbuf;

    /// The name table of a difficulty: 1 medium, 0 easy, any other value hard.
    static const std::array<std::string, 121>& TableFor(int difficulty);
    /// The resource folder of a difficulty ("LevelTab/LevelE/"), chosen as TableFor chooses.
    static std::string FolderFor(int difficulty);
    /// The name a player reads for a difficulty ("Easy", "Medium", "Hard"), chosen as TableFor chooses.
    static std::string DifficultyName(int difficulty);
    /// Resource path of level `index` (0 to 119) of `difficulty`; an index outside the table gives the bare folder.
    static std::string LevelPath(int difficulty, int index);
};

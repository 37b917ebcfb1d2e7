#pragma once
// The preference keys of the records, the unlocks, the grid positions and the settings, built in
// one place: the play controller writes them and the grid and the menu read them, so a key spelt
// two ways would silently lose a player's records. The texts are those of stored files: never
// change one.

#include <string>

namespace prefkeys {

/// Level index + 1 of the highest unlocked level of difficulty `d`.
inline std::string RunMaxLevel(int d) { return "RunMaxLevel" + std::to_string(d); }
/// Best star count (0 to 3) of level `level` of difficulty `d`.
inline std::string RecordStar(int d, int level) { return "RecordStar" + std::to_string(d) + "_" + std::to_string(level); }
/// Collectibles taken in the attempt that first reached the best star count.
inline std::string RecordScore(int d, int level) {
    return "RecordScore" + std::to_string(d) + "_" + std::to_string(level);
}
/// Number of recorded wins of the level, at most kRecordCountMax.
inline std::string RecordCount(int d, int level) {
    return "RecordCount" + std::to_string(d) + "_" + std::to_string(level);
}
/// Level index + 1 of the highest unlocked level of the staged mode (no difficulty suffix).
inline constexpr const char* kStagedRunMaxLevel = "RunMaxLevel";
/// Level index last started from the grid of difficulty `d`.
inline std::string SelLevel(int d) { return "SelLevel" + std::to_string(d); }
/// Page of that level in the grid.
inline std::string SelPage(int d) { return "SelPage" + std::to_string(d); }
/// The sound switch: 0 on, anything else off (the stored spelling is the game's own).
inline constexpr const char* kSelStound = "SelStound";
/// The style number 0 to 2.
inline constexpr const char* kSelStyle = "SelStyle";

/// The win count stops here instead of overflowing.
inline constexpr int kRecordCountMax = 999999;

}  // namespace prefkeys

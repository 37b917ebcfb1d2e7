#pragma once
// Every run of a level is recorded from the play scene's first frame to won or lost and kept
// as the last run; a won run that beats the level's best run (stars, then collectibles taken)
// replaces it. The best run's track is what the ghost follows.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene.h"

namespace runreplays {

/// The stored best run of level index `level` of difficulty `d`: "D-L-best.gnr", L as shown.
inline std::string BestName(int d, int level) {
    return std::to_string(d) + "-" + std::to_string(level + 1) + "-best.gnr";
}
/// The stored last run of any level.
inline constexpr const char* kLastName = "last.gnr";

/// What a run's recording keeps of its end: won (1 or 0), stars, collectibles taken and in all.
struct Outcome {
    bool won = false;
    int stars = 0, taken = 0, total = 0;
    std::vector<int32_t> Numbers() const { return {won ? 1 : 0, stars, taken, total}; }
    static std::optional<Outcome> From(const std::vector<int32_t>& numbers);
};

/// Whether `run` should replace the stored best `best` (none: no readable best yet).
bool Beats(const Outcome& run, const std::optional<Outcome>& best);

/// Starts recording the run of the play scene, keeping the collector's track.
void Begin(int d, int level, platform::GameObject* collector);
/// Ends the run's recording; stores it as the last run and, when it beats it, as the best.
void End(int d, int level, const Outcome& outcome);

}  // namespace runreplays

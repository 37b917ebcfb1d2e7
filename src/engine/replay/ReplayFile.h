#pragma once
// A recorded run: what it played, the clock and random state it started from, and every frame's
// real time and input events, so that the same build plays it again exactly. The file is a small
// versioned binary, little-endian, checked in full before anything of it is used.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputState.h"
#include "platform/types.h"

namespace engine {

/// Frame times as the real-time front ends hand them out: whole microseconds, so that a file
/// keeps them as small whole numbers and reads back the very same float.
float SecondsOfMicros(int64_t micros);

/// One frame of a run: the real seconds handed to the frame and the input events it applied.
struct ReplayFrame {
    float seconds = 0;
    std::vector<InputEvent> events;
    bool operator==(const ReplayFrame&) const = default;
};

struct Replay {
    static constexpr uint16_t kFormat = 4;
    /// Every this many track points one is kept exactly, for the check of a replayed run; the
    /// others are kept to 1/kTrackSteps of a unit, enough for a ghost to follow.
    static constexpr uint32_t kExactEvery = 10;
    static constexpr float kTrackSteps = 1024;
    /// Files beyond this are refused before they are read: hours of play, far past any level.
    static constexpr std::size_t kMaxBytes = 4u << 20;
    static constexpr uint32_t kMaxFrames = 60u * 60u * 60u;

    std::string build;           ///< version of the build that recorded it
    std::string scene;           ///< the scene whose first frame is frame 0
    int difficulty = 0, level = 0;  ///< what the run played, as the game numbers them
    uint32_t seed = 0;           ///< random numbers were seeded with this at frame 0
    int screenWidth = 0, screenHeight = 0;  ///< pixels
    double startTime = 0;        ///< game seconds since start before frame 0
    double accumulator = 0;      ///< unspent fixed-step time before frame 0
    float timeScale = 1;         ///< the time scale before frame 0
    std::vector<int32_t> outcome;  ///< the game's numbers for how the run ended
    uint32_t trackEvery = 0;     ///< frames between two track points (0: no track)
    /// The first frame that ended with the tracked object away from where frame 0 left it (0:
    /// it never moved): where a ghost of the run starts its clock.
    uint32_t moveFrame = 0;
    std::vector<platform::Vec3> track;  ///< the tracked object's world position at frames 0, trackEvery, ...
                                        ///< (as StoredPoint keeps it once written)
    std::vector<ReplayFrame> frames;
    bool operator==(const Replay&) const = default;
};

/// Track point `index` as a file keeps it: exact every kExactEvery points, on the track's grid
/// otherwise.
platform::Vec3 StoredPoint(std::size_t index, const platform::Vec3& at);

/// The file's bytes.
std::string WriteReplay(const Replay& replay);
/// The replay in `bytes`, or none with `error` saying what is wrong and at which byte.
std::optional<Replay> ReadReplay(std::string_view bytes, std::string& error);
/// The replay in the file at `path`, or none with `error` naming the file and what is wrong.
std::optional<Replay> LoadReplay(const std::filesystem::path& path, std::string& error);

}  // namespace engine

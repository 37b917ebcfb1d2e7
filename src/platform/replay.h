#pragma once
// Recording a run as its inputs, and reading back what a stored recording says. A recording
// keeps the frame time and input of every frame from the one it starts in, so that the same
// build plays the run again exactly; recordings live in the data folder's "replays" folder.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/scene.h"
#include "platform/types.h"

namespace platform {

/// Starts recording with this frame (its input and frame time included): the random numbers are
/// seeded afresh and the seed kept; `tracked`'s world position is kept every few frames. What the
/// run plays (`difficulty`, `level`) goes in the header. A recording already running is dropped.
void StartRecording(int difficulty, int level, GameObject* tracked);
/// Ends the recording with this frame, keeping `outcome` (the game's numbers) with it; false
/// when none was running.
bool StopRecording(const std::vector<int32_t>& outcome);
/// Writes the last ended recording to the replays folder as `name` (a plain file name), through
/// a temporary file renamed over the old one; false, logged, when there is none or it fails.
bool SaveRecording(std::string_view name);
/// The outcome numbers of the stored recording `name`; none when it is missing or unreadable
/// (an unreadable one is logged naming the file and what is wrong).
std::optional<std::vector<int32_t>> StoredOutcome(std::string_view name);
/// The track of the stored recording `name` (world positions every `every` frames from its
/// first frame); none when it is missing or unreadable.
struct StoredTrack {
    int every = 0;
    std::vector<Vec3> points;
    std::vector<double> seconds;  ///< real seconds from the end of the first frame to each point
    /// Seconds from the end of the first frame to the end of the first one that left the start
    /// (negative: the run never moved).
    double moveSeconds = -1;
};
std::optional<StoredTrack> StoredRecordingTrack(std::string_view name);

}  // namespace platform

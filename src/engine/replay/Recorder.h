#pragma once
// The engine's recorder: every frame's real time and applied input from the frame a recording
// starts in, the clock and random state before it, and a track of one object's position.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/replay/ReplayFile.h"
#include "platform/scene.h"

namespace engine {

class Recorder {
public:
    /// Frames between two track points: six a second at 60 frames, enough for a ghost to follow.
    static constexpr uint32_t kTrackEvery = 10;

    /// The start of a frame, after its input is applied; `header` holds the clock before it.
    void FrameBegun(float seconds, const std::vector<InputEvent>& events, const Replay& clock);
    /// The end of a frame's work: a track point when one is due.
    void FrameEnded();
    /// Starts with the current frame as frame 0; `header` says what is played.
    void Start(Replay header, platform::ObjectRef tracked);
    void Stop(const std::vector<int32_t>& outcome);
    bool Recording() const { return current_.has_value(); }
    /// The last recording that was stopped.
    const std::optional<Replay>& Last() const { return last_; }
    /// The clock of the current frame, as a header would keep it.
    const Replay& FrameClock() const { return clock_; }

private:
    ReplayFrame frame_;
    Replay clock_;
    std::optional<Replay> current_, last_;
    platform::ObjectRef tracked_;
    platform::Vec3 at_, start_;  // the tracked object's last known place, and where frame 0 left it
};

class Engine;

/// Writes the last ended recording of `engine` to its replays folder as
/// "export-YYYYMMDD-HHMMSS.gnr" (local time) and logs the path; none, logged, when there is none.
std::optional<std::filesystem::path> ExportLastRecording(Engine& engine);

}  // namespace engine

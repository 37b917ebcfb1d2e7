/*
 * Gathers a run frame by frame in memory, then writes the finished one to a replay file or reads
 * stored ones back. Each frame passes through FrameBegun, which keeps its time, input and clock,
 * and then FrameEnded, which samples the tracked object. Start opens a recording around the frame
 * in progress, and Stop moves it to the last recording, the one that saving and exporting use.
 */
#include "engine/replay/Recorder.h"

#include <cstdio>

#include "engine/app/Engine.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/replay.h"

namespace engine {

// The frame and clock are kept even while nothing records, because Start can come in the middle of
// a frame and needs both.
void Recorder::FrameBegun(float seconds, const std::vector<InputEvent>& events, const Replay& clock) {
    frame_.seconds = seconds;
    frame_.events = events;
    clock_ = clock;
    if (current_) current_->frames.push_back(frame_);
}

void Recorder::FrameEnded() {
    if (!current_ || current_->frames.empty()) return;
    const std::size_t frame = current_->frames.size() - 1;
    const platform::GameObject* o = tracked_.Get();
    // An object gone keeps its last place, so the track stays one point per step.
    if (o) at_ = o->Position();
    // A moveFrame of 0 means not moved yet. If the place first differs from frame 0's at the end
    // of frame 3, moveFrame becomes 3 and later moves leave it alone.
    if (frame == 0) start_ = at_;
    else if (current_->moveFrame == 0 && !(at_ == start_)) current_->moveFrame = static_cast<uint32_t>(frame);
    // Points fall on frames 0, 10, 20 and so on, so 25 frames give three.
    if (frame % kTrackEvery == 0) current_->track.push_back(at_);
}

void Recorder::Start(Replay header, platform::ObjectRef tracked) {
    // FrameBegun has already run for this frame, so its copy becomes frame 0. A recording still
    // running is replaced without becoming the last one.
    header.frames.assign(1, frame_);
    header.track.clear();
    header.trackEvery = kTrackEvery;
    header.moveFrame = 0;
    current_ = std::move(header);
    // Cleared so that a place from the previous run cannot enter the track when there is no object
    // to follow.
    at_ = {};
    tracked_ = tracked;
}

void Recorder::Stop(const std::vector<int32_t>& outcome) {
    if (!current_) return;
    current_->outcome = outcome;
    last_ = std::move(current_);
    // A moved-from optional still holds a value; without the reset Recording() would stay true.
    current_.reset();
}

std::optional<std::filesystem::path> ExportLastRecording(Engine& engine) {
    const auto& last = engine.recorder().Last();
    if (!last) {
        platform::Log("no run to export yet: play a level first");
        return std::nullopt;
    }
    const platform::DateTime now = platform::Now();
    char name[64];
    std::snprintf(name, sizeof name, "export-%04d%02d%02d-%02d%02d%02d.gnr", now.year, now.month, now.day, now.hour,
                  now.minute, now.second);
    const std::filesystem::path folder = engine.dataFolder().Root() / kReplayFolder;
    std::error_code ec;
    // A folder that already exists is no error here, so `ec` reports real failures only.
    std::filesystem::create_directories(folder, ec);
    if (ec || !WriteFileAtomically(folder / name, WriteReplay(*last))) {
        platform::LogError("cannot write " + (folder / name).string());
        return std::nullopt;
    }
    engine.dataFolder().Written();
    platform::Log("replay exported to " + (folder / name).string());
    return folder / name;
}

}  // namespace engine

namespace platform {
namespace {

std::optional<std::filesystem::path> ReplayPath(std::string_view name) {
    engine::Engine* e = engine::Engine::Current();
    if (!e) return std::nullopt;
    if (!engine::DataFolder::IsPlainName(name)) {
        LogError("replay name '" + std::string(name) + "' refused: only plain names");
        return std::nullopt;
    }
    // The name is checked before this join, since joining an absolute path would discard the
    // folder.
    return e->dataFolder().Root() / engine::kReplayFolder / std::string(name);
}

std::optional<engine::Replay> ReadStored(std::string_view name) {
    auto path = ReplayPath(name);
    if (!path) return std::nullopt;
    std::error_code ec;
    // A file that does not exist gives nothing quietly, while one that fails to load is logged.
    if (!std::filesystem::exists(*path, ec)) return std::nullopt;
    std::string error;
    auto replay = engine::LoadReplay(*path, error);
    if (!replay) LogError(error);
    return replay;
}

}  // namespace

void StartRecording(int difficulty, int level, GameObject* tracked) {
    engine::Engine* e = engine::Engine::Current();
    if (!e) return;
    // Starts from the clock as it stood before the current frame, matching the frame that Start
    // takes as frame 0.
    engine::Replay header = e->recorder().FrameClock();
    header.build = e->BuildVersion();
    header.scene = e->ActiveScene();
    header.difficulty = difficulty;
    header.level = level;
    header.screenWidth = e->screenWidth;
    header.screenHeight = e->screenHeight;
    header.seed = e->TakeRecordingSeed();
    // The generator restarts from the very seed stored in the header, so the recorded run's random
    // numbers can be produced again.
    e->random().Seed(header.seed);
    e->recorder().Start(std::move(header), tracked ? tracked->Ref() : ObjectRef{});
}

bool StopRecording(const std::vector<int32_t>& outcome) {
    engine::Engine* e = engine::Engine::Current();
    if (!e || !e->recorder().Recording()) return false;
    e->recorder().Stop(outcome);
    return true;
}

bool SaveRecording(std::string_view name) {
    engine::Engine* e = engine::Engine::Current();
    auto path = ReplayPath(name);
    if (!e || !path) return false;
    // Only a stopped recording can be saved, and it stays in place, so one run can be saved under
    // several names.
    const auto& last = e->recorder().Last();
    if (!last) {
        LogError("no recording to save as " + std::string(name));
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(path->parent_path(), ec);
    if (ec || !engine::WriteFileAtomically(*path, engine::WriteReplay(*last))) {
        LogError("cannot write " + path->string());
        return false;
    }
    e->dataFolder().Written();
    return true;
}

// No value means no readable recording; an empty list is an outcome that was stored empty.
std::optional<std::vector<int32_t>> StoredOutcome(std::string_view name) {
    auto replay = ReadStored(name);
    if (!replay) return std::nullopt;
    return replay->outcome;
}

std::optional<StoredTrack> StoredRecordingTrack(std::string_view name) {
    auto replay = ReadStored(name);
    if (!replay) return std::nullopt;
    StoredTrack track{static_cast<int>(replay->trackEvery), replay->track, {}, 0};
    // Seconds from the end of frame 0 to the end of each frame.
    std::vector<double> ended(replay->frames.size(), 0.0);
    // Frame 0's own time is left out: frames of 0.5, 0.25 and 0.25 seconds end at 0, 0.25 and 0.5.
    for (std::size_t f = 1; f < ended.size(); ++f) ended[f] = ended[f - 1] + replay->frames[f].seconds;
    // Point i belongs to the end of frame i * trackEvery, held to the last frame when the track
    // runs past the frames: with 25 frames and a step of 10, a fourth point would take frame 24's
    // time.
    for (std::size_t i = 0; i < replay->track.size(); ++i)
        track.seconds.push_back(ended.empty() ? 0 : ended[std::min(i * replay->trackEvery, ended.size() - 1)]);
    // Gives -1 when the object never moved or moveFrame lies outside the stored frames.
    track.moveSeconds = replay->moveFrame > 0 && replay->moveFrame < ended.size() ? ended[replay->moveFrame] : -1;
    return track;
}

}  // namespace platform

#include "engine/replay/ReplayFile.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/files/DataFolder.h"

namespace engine {
namespace {

// std::bit_cast is missing from the browser build's library.
template <class To, class From>
To BitCast(const From& from) {
    static_assert(sizeof(To) == sizeof(From));
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

constexpr char kMagic[4] = {'G', 'N', 'R', 'P'};
constexpr std::size_t kMaxText = 255;
constexpr std::size_t kMaxTouches = 10;
constexpr std::size_t kMaxOutcome = 16;
constexpr uint32_t kMaxEvents = 4096;

class Writer {
public:
    void U8(uint32_t v) { out_.push_back(static_cast<char>(v & 0xff)); }
    void U16(uint32_t v) { U8(v), U8(v >> 8); }
    void U32(uint32_t v) { U16(v & 0xffff), U16(v >> 16); }
    void U64(uint64_t v) { U32(static_cast<uint32_t>(v)), U32(static_cast<uint32_t>(v >> 32)); }
    void F32(float v) { U32(BitCast<uint32_t>(v)); }
    void F64(double v) { U64(BitCast<uint64_t>(v)); }
    void Text(const std::string& s) {
        std::size_t n = std::min(s.size(), kMaxText);
        U8(static_cast<uint32_t>(n));
        out_.append(s, 0, n);
    }
    std::string Take() { return std::move(out_); }

private:
    std::string out_;
};

// Reads little-endian values; the first fault is kept and every later read gives 0.
class Reader {
public:
    Reader(std::string_view bytes, std::size_t from) : in_(bytes), at_(from) {}
    bool Failed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }
    std::size_t At() const { return at_; }
    bool AtEnd() const { return at_ == in_.size(); }
    void Fail(const std::string& why) {
        if (error_.empty()) error_ = why;
    }
    uint32_t U8() {
        if (Failed()) return 0;
        if (at_ >= in_.size()) {
            Fail("truncated at byte " + std::to_string(in_.size()));
            return 0;
        }
        return static_cast<unsigned char>(in_[at_++]);
    }
    uint32_t U16() { return U8() | (U8() << 8); }
    uint32_t U32() { return U16() | (U16() << 16); }
    uint64_t U64() {
        uint64_t low = U32();
        return low | (static_cast<uint64_t>(U32()) << 32);
    }
    float F32() { return BitCast<float>(U32()); }
    double F64() { return BitCast<double>(U64()); }
    /// A finite float; a fault naming `what` otherwise.
    float Finite(const char* what) {
        std::size_t at = at_;
        float v = F32();
        if (!std::isfinite(v)) Fail(std::string(what) + " at byte " + std::to_string(at) + " is not a finite number");
        return v;
    }
    std::string Text() {
        std::size_t n = U8();
        if (Failed()) return {};
        if (in_.size() - at_ < n) {
            Fail("truncated at byte " + std::to_string(in_.size()));
            return {};
        }
        std::string s(in_.substr(at_, n));
        at_ += n;
        return s;
    }

private:
    std::string_view in_;
    std::size_t at_;
    std::string error_;
};

// Unsigned counts and signed steps as 7 bits a byte, low bits first; signed ones zigzagged so
// that small steps either way stay one byte.
void WriteCount(Writer& w, uint64_t n) {
    for (; n >= 0x80; n >>= 7) w.U8(static_cast<uint32_t>(n & 0x7f) | 0x80);
    w.U8(static_cast<uint32_t>(n));
}

void WriteStep(Writer& w, int64_t v) {
    WriteCount(w, (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63));
}

uint64_t ReadCount(Reader& r) {
    uint64_t n = 0;
    for (int shift = 0; shift < 64 && !r.Failed(); shift += 7) {
        const uint64_t b = r.U8();
        n |= (b & 0x7f) << shift;
        if (!(b & 0x80)) return n;
    }
    r.Fail("number too long at byte " + std::to_string(r.At()));
    return 0;
}

int64_t ReadStep(Reader& r) {
    const uint64_t z = ReadCount(r);
    return static_cast<int64_t>(z >> 1) ^ -static_cast<int64_t>(z & 1);
}

// A pointer coordinate is kept against the one before it: the same, a whole number of grid
// steps (both on the input's grid), or the float itself. Two bits each.
enum Coord : uint32_t { kSame = 0, kGridStep = 1, kFloat = 2 };

// The coordinate as whole grid steps, when it is on the grid and the steps give it back exactly.
std::optional<int64_t> GridSteps(float v) {
    const float steps = v * InputEvent::kStepsPerPixel;
    if (!(std::fabs(v) < InputEvent::kGridReach) || steps != std::floor(steps) || (v == 0 && std::signbit(v)))
        return std::nullopt;
    return static_cast<int64_t>(steps);
}

Coord CoordMode(float v, float before) {
    if (BitCast<uint32_t>(v) == BitCast<uint32_t>(before)) return kSame;
    return GridSteps(v) && GridSteps(before) ? kGridStep : kFloat;
}

void WriteCoord(Writer& w, Coord mode, float v, float before) {
    if (mode == kGridStep) WriteStep(w, *GridSteps(v) - *GridSteps(before));
    else if (mode == kFloat) w.F32(v);
}

float ReadCoord(Reader& r, uint32_t mode, float before, const char* what) {
    switch (mode) {
        case kSame: return before;
        case kGridStep: {
            const std::size_t at = r.At();
            const auto from = GridSteps(before);
            const int64_t step = ReadStep(r);
            constexpr int64_t kReach = static_cast<int64_t>(InputEvent::kGridReach * InputEvent::kStepsPerPixel);
            if (!from || step <= -2 * kReach || step >= 2 * kReach || std::llabs(*from + step) >= kReach) {
                r.Fail(std::string(what) + " at byte " + std::to_string(at) + " steps off the grid");
                return 0;
            }
            return static_cast<float>(*from + step) / InputEvent::kStepsPerPixel + 0.0f;
        }
        case kFloat: return r.Finite(what);
        default: r.Fail(std::string(what) + " at byte " + std::to_string(r.At()) + " has no such coding"); return 0;
    }
}

// The two coordinates' modes in the low four bits; `last` is the point before, updated.
uint32_t PointModes(const platform::Vec3& at, const platform::Vec3& last) {
    return CoordMode(at.x, last.x) | (CoordMode(at.y, last.y) << 2);
}

void WritePointAfter(Writer& w, uint32_t modes, const platform::Vec3& at, platform::Vec3& last) {
    WriteCoord(w, static_cast<Coord>(modes & 3), at.x, last.x);
    WriteCoord(w, static_cast<Coord>((modes >> 2) & 3), at.y, last.y);
    last = {at.x, at.y, 0};
}

platform::Vec3 ReadPoint(Reader& r, uint32_t modes, platform::Vec3& last, const char* x, const char* y) {
    const float px = ReadCoord(r, modes & 3, last.x, x);
    const float py = ReadCoord(r, (modes >> 2) & 3, last.y, y);
    last = {px, py, 0};
    return last;
}

// An event: its kind in the low three bits of its first byte, a pointer's coordinate modes in
// the next four.
void WriteEvent(Writer& w, const InputEvent& e, platform::Vec3& pointer) {
    switch (e.kind) {
        case InputEvent::Down:
        case InputEvent::Up:
        case InputEvent::Move: {
            const uint32_t modes = PointModes(e.at, pointer);
            w.U8(e.kind | (modes << 3));
            WritePointAfter(w, modes, e.at, pointer);
            if (e.kind != InputEvent::Move) w.U8(static_cast<uint32_t>(e.button));
            break;
        }
        case InputEvent::Touches: {
            const std::size_t n = std::min(e.touches.size(), kMaxTouches);
            w.U8(e.kind);
            w.U8(static_cast<uint32_t>(n));
            // Each point against the one before it: a held finger moves little between frames.
            for (std::size_t i = 0; i < n; ++i) {
                const uint32_t modes = PointModes(e.touches[i], pointer);
                w.U8(modes);
                WritePointAfter(w, modes, e.touches[i], pointer);
            }
            break;
        }
        case InputEvent::KeyDown:
        case InputEvent::KeyUp:
            w.U8(e.kind);
            w.U8(static_cast<uint32_t>(e.key));
            break;
        case InputEvent::LetGo:
        default: w.U8(e.kind); break;
    }
}

InputEvent ReadEvent(Reader& r, uint32_t frame, platform::Vec3& pointer) {
    InputEvent e;
    const std::size_t at = r.At();
    const uint32_t head = r.U8();
    const uint32_t kind = head & 7;
    auto where = [&] { return " in frame " + std::to_string(frame) + " at byte " + std::to_string(at); };
    if ((kind > InputEvent::Up && (head >> 3) != 0) || (head >> 7) != 0) r.Fail("bad event byte" + where());
    switch (kind) {
        case InputEvent::Down:
        case InputEvent::Up:
        case InputEvent::Move:
            e.at = ReadPoint(r, head >> 3, pointer, "pointer x", "pointer y");
            if (kind == InputEvent::Move) break;
            e.button = static_cast<int>(r.U8());
            if (e.button >= InputState::kButtons) r.Fail("pointer button " + std::to_string(e.button) + where());
            break;
        case InputEvent::Touches: {
            const uint32_t n = r.U8();
            if (n > kMaxTouches) r.Fail(std::to_string(n) + " touches" + where());
            for (uint32_t i = 0; i < n && !r.Failed(); ++i) {
                const uint32_t modes = r.U8();
                if (modes >> 4) r.Fail("bad touch byte" + where());
                e.touches.push_back(ReadPoint(r, modes, pointer, "touch x", "touch y"));
            }
            break;
        }
        case InputEvent::KeyDown:
        case InputEvent::KeyUp: {
            const uint32_t key = r.U8();
            if (key >= InputState::kKeys) r.Fail("key " + std::to_string(key) + where());
            e.key = static_cast<platform::Key>(key);
            break;
        }
        case InputEvent::LetGo: break;
        default: r.Fail("unknown event kind " + std::to_string(kind) + where());
    }
    e.kind = static_cast<InputEvent::Kind>(kind);
    return e;
}

// The track: every kExactEvery-th point as three floats, the others on a grid, each coordinate
// as its step from where the last two points were heading (a steady run costs a byte a point).
class TrackGrid {
public:
    static constexpr int64_t kReach = int64_t{1} << 24;  // grid points that are exact floats

    static int64_t Steps(float v) {
        const double s = std::round(static_cast<double>(v) * Replay::kTrackSteps);
        if (std::isnan(s)) return 0;
        return static_cast<int64_t>(std::clamp(s, -double(kReach), double(kReach)));
    }
    static float At(int64_t steps) { return static_cast<float>(steps) / Replay::kTrackSteps + 0.0f; }

    int64_t Predicted(int axis) const { return last_[axis] + heading_[axis]; }
    void Pass(int axis, int64_t steps) {
        heading_[axis] = steps - last_[axis];
        last_[axis] = steps;
    }

private:
    int64_t last_[3] = {}, heading_[3] = {};
};

bool ExactPoint(std::size_t index) { return index % Replay::kExactEvery == 0; }

// A grid point starts with a byte saying which coordinates left their heading (bit per axis);
// only their steps follow.
void WriteTrack(Writer& w, const std::vector<platform::Vec3>& track) {
    TrackGrid grid;
    for (std::size_t i = 0; i < track.size(); ++i) {
        const float v[3] = {track[i].x, track[i].y, track[i].z};
        int64_t steps[3], off[3];
        uint32_t turned = 0;
        for (int axis = 0; axis < 3; ++axis) {
            steps[axis] = TrackGrid::Steps(v[axis]);
            off[axis] = steps[axis] - grid.Predicted(axis);
            if (off[axis] != 0) turned |= 1u << axis;
        }
        if (!ExactPoint(i)) w.U8(turned);
        for (int axis = 0; axis < 3; ++axis) {
            if (ExactPoint(i)) w.F32(v[axis]);
            else if (turned & (1u << axis)) WriteStep(w, off[axis]);
            grid.Pass(axis, steps[axis]);
        }
    }
}

void ReadTrack(Reader& r, uint64_t points, std::vector<platform::Vec3>& track) {
    TrackGrid grid;
    static const char* const kNames[3] = {"track x", "track y", "track z"};
    for (uint64_t i = 0; i < points && !r.Failed(); ++i) {
        float v[3];
        const std::size_t head = r.At();
        const uint32_t turned = ExactPoint(i) ? 0 : r.U8();
        if (turned > 7) r.Fail("bad track byte at byte " + std::to_string(head));
        for (int axis = 0; axis < 3; ++axis) {
            const std::size_t at = r.At();
            int64_t steps;
            if (ExactPoint(i)) {
                v[axis] = r.Finite(kNames[axis]);
                steps = TrackGrid::Steps(v[axis]);
            } else {
                // Added without overflow: any sum past the grid is refused. A step of 0 is
                // what the head byte is for; spelled out it would write back shorter.
                const int64_t step = turned & (1u << axis) ? ReadStep(r) : 0, predicted = grid.Predicted(axis);
                if ((turned & (1u << axis) && step == 0) || step <= -4 * TrackGrid::kReach || step >= 4 * TrackGrid::kReach ||
                    std::llabs(predicted + step) > TrackGrid::kReach) {
                    r.Fail(std::string(kNames[axis]) + " at byte " + std::to_string(at) + " out of range");
                    return;
                }
                steps = predicted + step;
                v[axis] = TrackGrid::At(steps);
            }
            grid.Pass(axis, steps);
        }
        track.push_back({v[0], v[1], v[2]});
    }
}

// Frame times: whole microseconds when they are, coded as the step from the frame before.
std::optional<int64_t> Micros(float seconds) {
    constexpr double kMaxMicros = 1e12;
    const double us = std::round(static_cast<double>(seconds) * 1e6);
    if (!(us >= 0 && us <= kMaxMicros)) return std::nullopt;
    const auto micros = static_cast<int64_t>(us);
    if (BitCast<uint32_t>(SecondsOfMicros(micros)) != BitCast<uint32_t>(seconds)) return std::nullopt;
    return micros;
}

// A frame's first byte: how its time is kept (bits 0-1), what events follow (bits 2-3), and
// either how many more frames like it follow (an idle stretch) or a lone move's coordinate
// modes (bits 4-7).
enum FrameTime : uint32_t { kSameTime = 0, kMicroStep = 1, kRawTime = 2 };
enum FrameEvents : uint32_t { kNoEvents = 0, kEventList = 1, kLoneMove = 2 };
// An idle stretch of this many frames after the first or more has its length after the byte.
constexpr std::size_t kLongIdle = 15;

}  // namespace

float SecondsOfMicros(int64_t micros) { return static_cast<float>(static_cast<double>(micros) / 1e6); }

platform::Vec3 StoredPoint(std::size_t index, const platform::Vec3& at) {
    if (ExactPoint(index)) return at;
    return {TrackGrid::At(TrackGrid::Steps(at.x)), TrackGrid::At(TrackGrid::Steps(at.y)),
            TrackGrid::At(TrackGrid::Steps(at.z))};
}

std::string WriteReplay(const Replay& rp) {
    Writer w;
    for (char c : kMagic) w.U8(static_cast<unsigned char>(c));
    w.U16(Replay::kFormat);
    w.Text(rp.build);
    w.Text(rp.scene);
    w.U8(static_cast<uint32_t>(rp.difficulty));
    w.U16(static_cast<uint32_t>(rp.level));
    w.U32(rp.seed);
    w.U16(static_cast<uint32_t>(rp.screenWidth));
    w.U16(static_cast<uint32_t>(rp.screenHeight));
    w.F64(rp.startTime);
    w.F64(rp.accumulator);
    w.F32(rp.timeScale);
    const std::size_t outcomes = std::min(rp.outcome.size(), kMaxOutcome);
    w.U8(static_cast<uint32_t>(outcomes));
    for (std::size_t i = 0; i < outcomes; ++i) w.U32(static_cast<uint32_t>(rp.outcome[i]));
    WriteCount(w, rp.trackEvery);
    WriteCount(w, rp.moveFrame);
    WriteCount(w, rp.track.size());
    WriteTrack(w, rp.track);
    WriteCount(w, rp.frames.size());
    float seconds = 0;
    platform::Vec3 pointer;
    for (std::size_t i = 0; i < rp.frames.size();) {
        const ReplayFrame& f = rp.frames[i];
        const bool sameTime = BitCast<uint32_t>(f.seconds) == BitCast<uint32_t>(seconds);
        const auto micros = Micros(f.seconds), before = Micros(seconds);
        const FrameTime time = sameTime ? kSameTime : micros && before ? kMicroStep : kRawTime;
        if (time == kSameTime && f.events.empty()) {
            std::size_t n = 1;
            while (i + n < rp.frames.size() && rp.frames[i + n] == f) ++n;
            w.U8(kSameTime | (kNoEvents << 2) | static_cast<uint32_t>(std::min(n - 1, kLongIdle)) << 4);
            if (n - 1 >= kLongIdle) WriteCount(w, n - 1 - kLongIdle);
            i += n;
            continue;
        }
        const bool loneMove = f.events.size() == 1 && f.events[0].kind == InputEvent::Move;
        const FrameEvents events = f.events.empty() ? kNoEvents : loneMove ? kLoneMove : kEventList;
        const uint32_t modes = loneMove ? PointModes(f.events[0].at, pointer) : 0;
        w.U8(time | (events << 2) | (modes << 4));
        if (time == kMicroStep) WriteStep(w, *micros - *before);
        else if (time == kRawTime) w.F32(f.seconds);
        seconds = f.seconds;
        if (loneMove) {
            WritePointAfter(w, modes, f.events[0].at, pointer);
        } else if (!f.events.empty()) {
            WriteCount(w, f.events.size());
            for (auto& e : f.events) WriteEvent(w, e, pointer);
        }
        ++i;
    }
    return w.Take();
}

std::optional<Replay> ReadReplay(std::string_view bytes, std::string& error) {
    auto refuse = [&](std::string why) {
        error = std::move(why);
        return std::nullopt;
    };
    if (bytes.size() > Replay::kMaxBytes)
        return refuse("oversized: " + std::to_string(bytes.size()) + " bytes, at most " +
                      std::to_string(Replay::kMaxBytes));
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        return refuse("not a replay file");
    Reader r(bytes, sizeof kMagic);
    Replay rp;
    const uint32_t format = r.U16();
    if (!r.Failed() && format != Replay::kFormat)
        return refuse("replay format " + std::to_string(format) + ", this build reads format " +
                      std::to_string(Replay::kFormat));
    rp.build = r.Text();
    rp.scene = r.Text();
    rp.difficulty = static_cast<int>(r.U8());
    rp.level = static_cast<int>(r.U16());
    rp.seed = r.U32();
    rp.screenWidth = static_cast<int>(r.U16());
    rp.screenHeight = static_cast<int>(r.U16());
    if (!r.Failed() && (rp.screenWidth == 0 || rp.screenHeight == 0)) r.Fail("screen size 0");
    rp.startTime = r.F64();
    rp.accumulator = r.F64();
    rp.timeScale = r.F32();
    if (!r.Failed() && !(std::isfinite(rp.startTime) && rp.startTime >= 0 && std::isfinite(rp.accumulator) &&
                         rp.accumulator >= 0 && rp.accumulator < 1 && std::isfinite(rp.timeScale) && rp.timeScale >= 0))
        r.Fail("clock values out of range");
    const uint32_t outcomes = r.U8();
    if (outcomes > kMaxOutcome) r.Fail(std::to_string(outcomes) + " outcome numbers, at most " + std::to_string(kMaxOutcome));
    for (uint32_t i = 0; i < outcomes && !r.Failed(); ++i) rp.outcome.push_back(static_cast<int32_t>(r.U32()));
    const uint64_t every = ReadCount(r);
    if (!r.Failed() && every > Replay::kMaxFrames) r.Fail("a track point every " + std::to_string(every) + " frames");
    rp.trackEvery = static_cast<uint32_t>(every);
    const uint64_t moveFrame = ReadCount(r);
    rp.moveFrame = static_cast<uint32_t>(moveFrame);
    const uint64_t points = ReadCount(r);
    if (!r.Failed() && points > Replay::kMaxFrames) r.Fail(std::to_string(points) + " track points");
    ReadTrack(r, points, rp.track);
    const uint64_t count = ReadCount(r);
    if (!r.Failed() && count > Replay::kMaxFrames)
        r.Fail(std::to_string(count) + " frames, at most " + std::to_string(Replay::kMaxFrames));
    float seconds = 0;
    platform::Vec3 pointer;
    while (rp.frames.size() < count && !r.Failed()) {
        const auto i = static_cast<uint32_t>(rp.frames.size());
        const std::size_t at = r.At();
        auto where = [&] { return " in frame " + std::to_string(i) + " at byte " + std::to_string(at); };
        const uint32_t head = r.U8();
        const uint32_t time = head & 3, events = (head >> 2) & 3, rest = head >> 4;
        if (time > kRawTime || events > kLoneMove || (events == kEventList && rest != 0) ||
            (events == kNoEvents && time != kSameTime && rest != 0))
            r.Fail("bad frame byte" + where());
        if (time == kMicroStep) {
            const auto before = Micros(seconds);
            const int64_t step = ReadStep(r);
            if (!before || step < -*before || step > int64_t{1} << 40) r.Fail("frame time step out of range" + where());
            else seconds = SecondsOfMicros(*before + step);
        } else if (time == kRawTime) {
            seconds = r.Finite("frame time");
            if (seconds < 0) r.Fail("negative frame time in frame " + std::to_string(i));
        }
        ReplayFrame f;
        f.seconds = seconds;
        if (events == kLoneMove) {
            f.events.push_back({InputEvent::Move, 0, ReadPoint(r, rest, pointer, "pointer x", "pointer y"), {}, {}});
        } else if (events == kEventList) {
            const uint64_t n = ReadCount(r);
            if (n == 0 || n > kMaxEvents) r.Fail(std::to_string(n) + " events in frame " + std::to_string(i));
            for (uint64_t k = 0; k < n && !r.Failed(); ++k) f.events.push_back(ReadEvent(r, i, pointer));
        }
        uint64_t copies = 1;
        if (events == kNoEvents && time == kSameTime) copies += rest == kLongIdle ? kLongIdle + ReadCount(r) : rest;
        if (!r.Failed() && copies > count - rp.frames.size()) r.Fail("idle frames past the last frame" + where());
        for (uint64_t k = 0; k < copies && !r.Failed(); ++k) rp.frames.push_back(f);
    }
    if (!r.Failed() && !r.AtEnd()) r.Fail("trailing bytes after the last frame, at byte " + std::to_string(r.At()));
    if (!r.Failed() && moveFrame >= std::max<uint64_t>(count, 1))
        r.Fail("the run starts to move in frame " + std::to_string(moveFrame) + ", past its last frame");
    if (r.Failed()) return refuse(r.Error());
    return rp;
}

std::optional<Replay> LoadReplay(const std::filesystem::path& path, std::string& error) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    std::optional<std::string> bytes;
    // An oversized file is refused before it is read into memory.
    if (!ec && size > Replay::kMaxBytes)
        error = "oversized: " + std::to_string(size) + " bytes, at most " + std::to_string(Replay::kMaxBytes);
    else if (!(bytes = ReadWholeFile(path)))
        error = "cannot be read";
    std::optional<Replay> replay = bytes ? ReadReplay(*bytes, error) : std::nullopt;
    if (!replay) error = "replay " + path.string() + " refused: " + error;
    return replay;
}

}  // namespace engine

#include "engine/replay/ReplayFile.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numeric>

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

// The pointer's grid steps go in the file as multiples of the run's unit: the largest step that
// divides every coordinate on the grid (a browser's whole CSS pixels are many grid steps).
constexpr int64_t kGridPoints = static_cast<int64_t>(InputEvent::kGridReach * InputEvent::kStepsPerPixel);

struct Pointer {
    platform::Vec3 at;
    int64_t unit = 1;
    // The last lone point's step on each axis, in units (0 off the grid): a held drag's next
    // move is kept as its change from this one.
    int64_t velocity[2] = {};
    bool touchLone = false;  ///< the last lone point was a one-finger touch rather than a move
};

void WriteCoord(Writer& w, Coord mode, float v, float before, int64_t unit) {
    if (mode == kGridStep) WriteStep(w, (*GridSteps(v) - *GridSteps(before)) / unit);
    else if (mode == kFloat) w.F32(v);
}

// `step` more units from `before` on the grid, or a fault naming `what` off it.
float GridAfter(Reader& r, float before, int64_t step, int64_t unit, std::size_t at, const char* what) {
    const auto from = GridSteps(before);
    if (!from || std::llabs(step) > 2 * kGridPoints / unit || std::llabs(*from + step * unit) >= kGridPoints) {
        r.Fail(std::string(what) + " at byte " + std::to_string(at) + " steps off the grid");
        return 0;
    }
    return static_cast<float>(*from + step * unit) / InputEvent::kStepsPerPixel + 0.0f;
}

float ReadCoord(Reader& r, uint32_t mode, float before, int64_t unit, const char* what) {
    switch (mode) {
        case kSame: return before;
        case kGridStep: {
            const std::size_t at = r.At();
            return GridAfter(r, before, ReadStep(r), unit, at, what);
        }
        case kFloat: return r.Finite(what);
        default: r.Fail(std::string(what) + " at byte " + std::to_string(r.At()) + " has no such coding"); return 0;
    }
}

// The two coordinates' modes in the low four bits; `last` is the point before, updated.
uint32_t PointModes(const platform::Vec3& at, const platform::Vec3& last) {
    return CoordMode(at.x, last.x) | (CoordMode(at.y, last.y) << 2);
}

void WritePointAfter(Writer& w, uint32_t modes, const platform::Vec3& at, Pointer& p) {
    WriteCoord(w, static_cast<Coord>(modes & 3), at.x, p.at.x, p.unit);
    WriteCoord(w, static_cast<Coord>((modes >> 2) & 3), at.y, p.at.y, p.unit);
    p.at = {at.x, at.y, 0};
}

platform::Vec3 ReadPoint(Reader& r, uint32_t modes, Pointer& p, const char* x, const char* y) {
    const float px = ReadCoord(r, modes & 3, p.at.x, p.unit, x);
    const float py = ReadCoord(r, (modes >> 2) & 3, p.at.y, p.unit, y);
    p.at = {px, py, 0};
    return p.at;
}

// An event: its kind in the low three bits of its first byte, a pointer's coordinate modes in
// the next four.
void WriteEvent(Writer& w, const InputEvent& e, Pointer& pointer) {
    switch (e.kind) {
        case InputEvent::Down:
        case InputEvent::Up:
        case InputEvent::Move: {
            const uint32_t modes = PointModes(e.at, pointer.at);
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
                const uint32_t modes = PointModes(e.touches[i], pointer.at);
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

InputEvent ReadEvent(Reader& r, uint32_t frame, Pointer& pointer) {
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

uint64_t ZigZag(int64_t v) { return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63); }
int64_t UnZigZag(uint64_t z) { return static_cast<int64_t>(z >> 1) ^ -static_cast<int64_t>(z & 1); }

// The frame times seen so far, the most used first (the 16 kept are the most used of those seen,
// bar the last place, which a new time takes): a browser's clock, coarsened to a tenth of a
// millisecond, hands out a handful of frame times over and over.
class CommonTimes {
public:
    static constexpr std::size_t kSize = 16;
    std::size_t Size() const { return size_; }
    float At(std::size_t k) const { return BitCast<float>(bits_[k]); }
    std::optional<std::size_t> Find(float seconds) const {
        const auto* end = bits_ + size_;
        const auto* it = std::find(bits_, end, BitCast<uint32_t>(seconds));
        if (it == end) return std::nullopt;
        return static_cast<std::size_t>(it - bits_);
    }
    void Use(float seconds) {
        std::size_t k = Find(seconds).value_or(kSize);
        if (k == kSize) {
            k = size_ < kSize ? size_++ : kSize - 1;
            bits_[k] = BitCast<uint32_t>(seconds);
            uses_[k] = 0;
        }
        ++uses_[k];
        for (; k > 0 && uses_[k] > uses_[k - 1]; --k) {
            std::swap(uses_[k], uses_[k - 1]);
            std::swap(bits_[k], bits_[k - 1]);
        }
    }

private:
    uint32_t bits_[kSize] = {};
    uint64_t uses_[kSize] = {};
    std::size_t size_ = 0;
};

// A frame whose one event is one point: a pointer move or a single finger.
const platform::Vec3* LonePoint(const ReplayFrame& f) {
    if (f.events.size() != 1) return nullptr;
    const InputEvent& e = f.events[0];
    if (e.kind == InputEvent::Move) return &e.at;
    if (e.kind == InputEvent::Touches && e.touches.size() == 1) return &e.touches[0];
    return nullptr;
}

// The step from `before` to `v` in units, 0 unless both are on the grid.
int64_t StepUnits(float v, float before, int64_t unit) {
    const auto a = GridSteps(v), b = GridSteps(before);
    return a && b ? (*a - *b) / unit : 0;
}

// The largest unit that divides every grid coordinate of the run's pointers.
int64_t PointerUnit(const std::vector<ReplayFrame>& frames) {
    int64_t unit = 0;
    auto add = [&](const platform::Vec3& p) {
        for (float v : {p.x, p.y})
            if (auto steps = GridSteps(v)) unit = std::gcd(unit, std::llabs(*steps));
    };
    for (const ReplayFrame& f : frames)
        for (const InputEvent& e : f.events) {
            if (e.kind == InputEvent::Down || e.kind == InputEvent::Up || e.kind == InputEvent::Move) add(e.at);
            if (e.kind == InputEvent::Touches)
                for (std::size_t i = 0; i < std::min(e.touches.size(), kMaxTouches); ++i) add(e.touches[i]);
        }
    return std::max<int64_t>(unit, 1);
}

// A frame's first byte, by its low bits:
// - x1: a drag frame: one of the 8 most used frame times (bits 1-3) and a lone point of the last
//   one's kind whose steps changed by -2 to 1 units on each axis (bits 4-7);
// - 10: one of the 16 most used frame times (bits 2-5), then what events follow (bits 6-7);
// - 00: a new frame time (as its step in microseconds or in tenths of a millisecond and a rest)
//   or an idle stretch (bits 2-3); for a new time what events follow (bits 4-5) and the low bits
//   of its step (bits 6-7), for a stretch how many more frames (bits 4-7).
constexpr uint32_t kDragFrame = 1, kCommonFrame = 2;
enum FrameTime : uint32_t { kMicroStep = 0, kRawTime = 1, kIdleStretch = 2, kTenthStep = 3 };
// A browser's frame times are whole tenths of a millisecond give or take a microsecond or two,
// however far they wander: such a step is kept as its tenths and that rest.
constexpr int64_t kTenth = 100, kTenthRest = 2;
std::optional<uint64_t> TenthCode(int64_t step) {
    const int64_t tenths = (step + (step >= 0 ? kTenth / 2 : -kTenth / 2)) / kTenth, rest = step - tenths * kTenth;
    if (std::llabs(rest) > kTenthRest) return std::nullopt;
    return ZigZag(tenths) * (2 * kTenthRest + 1) + static_cast<uint64_t>(rest + kTenthRest);
}
int64_t TenthStep(uint64_t code) {
    return UnZigZag(code / (2 * kTenthRest + 1)) * kTenth + static_cast<int64_t>(code % (2 * kTenthRest + 1)) - kTenthRest;
}
enum FrameEvents : uint32_t { kNoEvents = 0, kEventList = 1, kSmallLone = 2, kLone = 3 };
constexpr uint32_t kTouchLone = 16;
constexpr int kDragBits = 2, kSmallBits = 4;
// An idle stretch of this many frames after the first or more has its length after the byte.
constexpr std::size_t kLongIdle = 15;

struct LoneCode {
    bool drag = true;   // fits a drag frame's byte
    bool small = true;
    uint32_t modes = 0;
    int64_t change[2] = {};
};

LoneCode CodeLone(const platform::Vec3& at, bool touch, const Pointer& p) {
    const float v[2] = {at.x, at.y}, before[2] = {p.at.x, p.at.y};
    LoneCode code;
    code.drag = code.small = touch == p.touchLone;
    for (int axis = 0; axis < 2; ++axis) {
        Coord mode = kGridStep;
        if (GridSteps(v[axis]) && GridSteps(before[axis])) {
            code.change[axis] = StepUnits(v[axis], before[axis], p.unit) - p.velocity[axis];
            code.drag = code.drag && ZigZag(code.change[axis]) < (1u << kDragBits);
            code.small = code.small && ZigZag(code.change[axis]) < (1u << kSmallBits);
        } else {
            mode = BitCast<uint32_t>(v[axis]) == BitCast<uint32_t>(before[axis]) ? kSame : kFloat;
            code.drag = code.small = false;
        }
        code.modes |= mode << (2 * axis);
    }
    if (touch) code.modes |= kTouchLone;
    return code;
}

// The pointer after a lone point at `at`: where it is and the step it took.
void PassLone(Pointer& p, const platform::Vec3& at, bool touch) {
    p.velocity[0] = StepUnits(at.x, p.at.x, p.unit);
    p.velocity[1] = StepUnits(at.y, p.at.y, p.unit);
    p.at = {at.x, at.y, 0};
    p.touchLone = touch;
}

void WriteLone(Writer& w, const LoneCode& code, const platform::Vec3& at, bool touch, Pointer& p) {
    // A drag frame's byte holds the changes already.
    if (code.small && !code.drag) {
        w.U8(static_cast<uint32_t>(ZigZag(code.change[0]) | ZigZag(code.change[1]) << kSmallBits));
    } else if (!code.small) {
        w.U8(code.modes);
        const float v[2] = {at.x, at.y};
        for (int axis = 0; axis < 2; ++axis) {
            const uint32_t mode = (code.modes >> (2 * axis)) & 3;
            if (mode == kGridStep) WriteStep(w, code.change[axis]);
            else if (mode == kFloat) w.F32(v[axis]);
        }
    }
    PassLone(p, at, touch);
}

// A lone point: its changes packed `bits` to an axis in `packed` (a drag frame's byte or the byte
// after the frame byte), or with `bits` 0 a byte of modes and kind, then the coordinates.
InputEvent ReadLone(Reader& r, Pointer& p, uint32_t frame, int bits, uint32_t packed) {
    const std::size_t at = r.At();
    const bool small = bits != 0;
    const uint32_t b = small ? packed : r.U8();
    if (!small && ((b >> 5) != 0 || (b & 3) == 3 || ((b >> 2) & 3) == 3)) r.Fail("bad lone point byte in frame " + std::to_string(frame) + " at byte " + std::to_string(at));
    const bool touch = small ? p.touchLone : (b & kTouchLone) != 0;
    const float before[2] = {p.at.x, p.at.y};
    static const char* const kNames[2][2] = {{"pointer x", "pointer y"}, {"touch x", "touch y"}};
    float v[2] = {};
    for (int axis = 0; axis < 2 && !r.Failed(); ++axis) {
        const char* what = kNames[touch][axis];
        const uint32_t mode = small ? static_cast<uint32_t>(kGridStep) : (b >> (2 * axis)) & 3;
        const std::size_t from = r.At();
        if (mode == kSame) {
            v[axis] = before[axis];
        } else if (mode == kFloat) {
            v[axis] = r.Finite(what);
        } else {
            const int64_t change = small ? UnZigZag((b >> (bits * axis)) & ((1u << bits) - 1)) : ReadStep(r);
            if (std::llabs(change) > 4 * kGridPoints) r.Fail(std::string(what) + " at byte " + std::to_string(from) + " steps off the grid");
            else v[axis] = GridAfter(r, before[axis], change + p.velocity[axis], p.unit, small ? at : from, what);
        }
    }
    InputEvent e;
    if (touch) e = {InputEvent::Touches, 0, {}, {{v[0], v[1], 0}}, {}};
    else e = {InputEvent::Move, 0, {v[0], v[1], 0}, {}, {}};
    PassLone(p, {v[0], v[1], 0}, touch);
    return e;
}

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
    CommonTimes common;
    float last = 0;
    Pointer pointer;
    pointer.unit = PointerUnit(rp.frames);
    WriteCount(w, static_cast<uint64_t>(pointer.unit));
    for (std::size_t i = 0; i < rp.frames.size();) {
        const ReplayFrame& f = rp.frames[i];
        if (f.events.empty() && BitCast<uint32_t>(f.seconds) == BitCast<uint32_t>(last)) {
            std::size_t n = 1;
            while (i + n < rp.frames.size() && rp.frames[i + n] == f) ++n;
            w.U8(kIdleStretch << 2 | static_cast<uint32_t>(std::min(n - 1, kLongIdle)) << 4);
            if (n - 1 >= kLongIdle) WriteCount(w, n - 1 - kLongIdle);
            for (std::size_t k = 0; k < n; ++k) common.Use(f.seconds);
            i += n;
            continue;
        }
        const auto k = common.Find(f.seconds);
        const auto micros = Micros(f.seconds), before = Micros(last);
        const platform::Vec3* lone = LonePoint(f);
        const bool touch = lone && f.events[0].kind == InputEvent::Touches;
        LoneCode code = lone ? CodeLone(*lone, touch, pointer) : LoneCode{};
        code.drag = lone && code.drag && k && *k < 8;
        const uint32_t events = f.events.empty() ? kNoEvents : !lone ? kEventList : code.small ? kSmallLone : kLone;
        if (code.drag) {
            w.U8(kDragFrame | static_cast<uint32_t>(*k) << 1 |
                 static_cast<uint32_t>(ZigZag(code.change[0]) | ZigZag(code.change[1]) << kDragBits) << 4);
        } else if (k) {
            w.U8(kCommonFrame | static_cast<uint32_t>(*k) << 2 | events << 6);
        } else if (micros && before) {
            const auto tenths = TenthCode(*micros - *before);
            const uint64_t z = tenths ? *tenths : ZigZag(*micros - *before);
            w.U8((tenths ? kTenthStep : kMicroStep) << 2 | events << 4 | static_cast<uint32_t>(z & 3) << 6);
            WriteCount(w, z >> 2);
        } else {
            w.U8(kRawTime << 2 | events << 4);
            w.F32(f.seconds);
        }
        common.Use(f.seconds);
        last = f.seconds;
        if (lone) {
            WriteLone(w, code, *lone, touch, pointer);
        } else if (!f.events.empty()) {
            WriteCount(w, f.events.size());
            for (auto& e : f.events) WriteEvent(w, e, pointer);
            pointer.velocity[0] = pointer.velocity[1] = 0;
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
    CommonTimes common;
    Pointer pointer;
    const uint64_t unit = ReadCount(r);
    if (!r.Failed() && (unit == 0 || unit > static_cast<uint64_t>(kGridPoints))) r.Fail("pointer unit " + std::to_string(unit) + " out of range");
    pointer.unit = static_cast<int64_t>(unit);
    float last = 0;
    while (rp.frames.size() < count && !r.Failed()) {
        const auto i = static_cast<uint32_t>(rp.frames.size());
        const std::size_t at = r.At();
        auto where = [&] { return " in frame " + std::to_string(i) + " at byte " + std::to_string(at); };
        const uint32_t head = r.U8();
        ReplayFrame f;
        f.seconds = last;
        uint64_t copies = 1;
        auto commonTime = [&](uint32_t k) {
            if (k >= common.Size()) r.Fail("no frame time " + std::to_string(k) + " among the common ones" + where());
            else f.seconds = common.At(k);
        };
        uint32_t events = kNoEvents;
        if (head & kDragFrame) {
            commonTime((head >> 1) & 7);
        } else if (head & kCommonFrame) {
            commonTime((head >> 2) & 15);
            events = head >> 6;
        } else {
            const uint32_t time = (head >> 2) & 3;
            events = time == kIdleStretch ? kNoEvents : (head >> 4) & 3;
            if (time == kIdleStretch) {
                const uint32_t more = head >> 4;
                copies += more == kLongIdle ? kLongIdle + ReadCount(r) : more;
            } else if (time == kMicroStep || time == kTenthStep) {
                const auto before = Micros(last);
                const uint64_t high = ReadCount(r), code = (head >> 6) | high << 2;
                const int64_t step = high >= uint64_t{1} << 40 ? INT64_MAX : time == kTenthStep ? TenthStep(code) : UnZigZag(code);
                if (!before || step < -*before || step > int64_t{1} << 40) r.Fail("frame time step out of range" + where());
                else f.seconds = SecondsOfMicros(*before + step);
            } else if (time == kRawTime && (head >> 6) == 0) {
                f.seconds = r.Finite("frame time");
                if (f.seconds < 0) r.Fail("negative frame time in frame " + std::to_string(i));
            } else {
                r.Fail("bad frame byte" + where());
            }
        }
        if (head & kDragFrame) {
            if (!r.Failed()) f.events.push_back(ReadLone(r, pointer, i, kDragBits, head >> 4));
        } else if (events == kSmallLone) {
            const uint32_t packed = r.U8();
            if (!r.Failed()) f.events.push_back(ReadLone(r, pointer, i, kSmallBits, packed));
        } else if (events == kLone) {
            f.events.push_back(ReadLone(r, pointer, i, 0, 0));
        } else if (events == kEventList) {
            const uint64_t n = ReadCount(r);
            if (n == 0 || n > kMaxEvents) r.Fail(std::to_string(n) + " events in frame " + std::to_string(i));
            for (uint64_t k = 0; k < n && !r.Failed(); ++k) f.events.push_back(ReadEvent(r, i, pointer));
            pointer.velocity[0] = pointer.velocity[1] = 0;
        }
        if (!r.Failed() && copies > count - rp.frames.size()) r.Fail("idle frames past the last frame" + where());
        for (uint64_t k = 0; k < copies && !r.Failed(); ++k) {
            common.Use(f.seconds);
            rp.frames.push_back(f);
        }
        last = f.seconds;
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

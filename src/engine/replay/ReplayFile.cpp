#include "engine/replay/ReplayFile.h"

#include <cmath>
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
// Frame flags: the frame's seconds differ from the frame before; events follow.
constexpr uint8_t kNewSeconds = 1, kHasEvents = 2;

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

// A coordinate is kept against the one before it: the same, a whole step of a byte or two
// (mouse pixels), or the float itself. Two bits each, beside the event kind.
enum Coord : uint32_t { kSame = 0, kStep8 = 1, kStep16 = 2, kFloat = 3 };

Coord CoordMode(float v, float before) {
    if (BitCast<uint32_t>(v) == BitCast<uint32_t>(before)) return kSame;
    const float step = v - before;
    // Whole numbers both, and the step exact, so reading adds it back to the same float.
    // A negative zero would read back as a positive one.
    if (v == std::floor(v) && before == std::floor(before) && std::fabs(v) < 65536 && std::fabs(before) < 65536 &&
        !(v == 0 && std::signbit(v))) {
        if (step >= -128 && step <= 127) return kStep8;
        if (step >= -32768 && step <= 32767) return kStep16;
    }
    return kFloat;
}

void WriteCoord(Writer& w, Coord mode, float v, float before) {
    // The step is made an int only in the step modes, where it fits: v may be infinite otherwise.
    if (mode == kStep8) w.U8(static_cast<uint32_t>(static_cast<int>(v - before)) & 0xff);
    else if (mode == kStep16) w.U16(static_cast<uint32_t>(static_cast<int>(v - before)) & 0xffff);
    else if (mode == kFloat) w.F32(v);
}

float ReadCoord(Reader& r, uint32_t mode, float before, const char* what) {
    switch (mode) {
        case kSame: return before;
        case kStep8: return before + static_cast<float>(static_cast<int8_t>(r.U8()));
        case kStep16: return before + static_cast<float>(static_cast<int16_t>(r.U16()));
        default: return r.Finite(what);
    }
}

// A point after the kind byte's modes; `last` is the point before, updated.
void WritePoint(Writer& w, uint32_t kind, const platform::Vec3& at, platform::Vec3& last) {
    const Coord mx = CoordMode(at.x, last.x), my = CoordMode(at.y, last.y);
    w.U8(kind | (mx << 3) | (my << 5));
    WriteCoord(w, mx, at.x, last.x);
    WriteCoord(w, my, at.y, last.y);
    last = {at.x, at.y, 0};
}

platform::Vec3 ReadPoint(Reader& r, uint32_t head, platform::Vec3& last, const char* x, const char* y) {
    const float px = ReadCoord(r, (head >> 3) & 3, last.x, x);
    const float py = ReadCoord(r, (head >> 5) & 3, last.y, y);
    last = {px, py, 0};
    return last;
}

void WriteEvent(Writer& w, const InputEvent& e, platform::Vec3& pointer) {
    switch (e.kind) {
        case InputEvent::Down:
        case InputEvent::Up:
        case InputEvent::Move:
            WritePoint(w, e.kind, e.at, pointer);
            if (e.kind != InputEvent::Move) w.U8(static_cast<uint32_t>(e.button));
            break;
        case InputEvent::Touches: {
            const std::size_t n = std::min(e.touches.size(), kMaxTouches);
            w.U8(e.kind);
            w.U8(static_cast<uint32_t>(n));
            // Each point against the one before it: a held finger moves little between frames.
            for (std::size_t i = 0; i < n; ++i) WritePoint(w, 0, e.touches[i], pointer);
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
    const std::string where = " in frame " + std::to_string(frame) + " at byte " + std::to_string(at);
    if (kind > InputEvent::Up && (head >> 3) != 0) r.Fail("bad event byte" + where);
    switch (kind) {
        case InputEvent::Down:
        case InputEvent::Up:
        case InputEvent::Move:
            e.at = ReadPoint(r, head, pointer, "pointer x", "pointer y");
            if (kind == InputEvent::Move) break;
            e.button = static_cast<int>(r.U8());
            if (e.button >= InputState::kButtons) r.Fail("pointer button " + std::to_string(e.button) + where);
            break;
        case InputEvent::Touches: {
            const uint32_t n = r.U8();
            if (n > kMaxTouches) r.Fail(std::to_string(n) + " touches" + where);
            for (uint32_t i = 0; i < n && !r.Failed(); ++i) {
                const uint32_t modes = r.U8();
                if (modes & 7) r.Fail("bad touch byte" + where);
                e.touches.push_back(ReadPoint(r, modes, pointer, "touch x", "touch y"));
            }
            break;
        }
        case InputEvent::KeyDown:
        case InputEvent::KeyUp: {
            const uint32_t key = r.U8();
            if (key >= InputState::kKeys) r.Fail("key " + std::to_string(key) + where);
            e.key = static_cast<platform::Key>(key);
            break;
        }
        case InputEvent::LetGo: break;
        default: r.Fail("unknown event kind " + std::to_string(kind) + where);
    }
    e.kind = static_cast<InputEvent::Kind>(kind);
    return e;
}

// Counts of one byte below 128, more in further bytes.
void WriteCount(Writer& w, std::size_t n) {
    for (; n >= 0x80; n >>= 7) w.U8(static_cast<uint32_t>(n & 0x7f) | 0x80);
    w.U8(static_cast<uint32_t>(n));
}

uint32_t ReadCount(Reader& r) {
    uint32_t n = 0;
    for (int shift = 0; shift < 28 && !r.Failed(); shift += 7) {
        const uint32_t b = r.U8();
        n |= (b & 0x7f) << shift;
        if (!(b & 0x80)) return n;
    }
    r.Fail("count too long at byte " + std::to_string(r.At()));
    return 0;
}

}  // namespace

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
    w.U32(rp.trackEvery);
    w.U32(static_cast<uint32_t>(rp.track.size()));
    for (auto& p : rp.track) w.F32(p.x), w.F32(p.y), w.F32(p.z);
    w.U32(static_cast<uint32_t>(rp.frames.size()));
    float seconds = 0;
    platform::Vec3 pointer;
    for (auto& f : rp.frames) {
        const bool newSeconds = BitCast<uint32_t>(f.seconds) != BitCast<uint32_t>(seconds);
        w.U8((newSeconds ? kNewSeconds : 0) | (f.events.empty() ? 0 : kHasEvents));
        if (newSeconds) w.F32(seconds = f.seconds);
        if (f.events.empty()) continue;
        WriteCount(w, f.events.size());
        for (auto& e : f.events) WriteEvent(w, e, pointer);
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
    rp.trackEvery = r.U32();
    const uint32_t points = r.U32();
    if (!r.Failed() && points > Replay::kMaxFrames) r.Fail(std::to_string(points) + " track points");
    for (uint32_t i = 0; i < points && !r.Failed(); ++i) {
        float x = r.Finite("track x"), y = r.Finite("track y");
        rp.track.push_back({x, y, r.Finite("track z")});
    }
    const uint32_t count = r.U32();
    if (!r.Failed() && count > Replay::kMaxFrames)
        r.Fail(std::to_string(count) + " frames, at most " + std::to_string(Replay::kMaxFrames));
    float seconds = 0;
    platform::Vec3 pointer;
    for (uint32_t i = 0; i < count && !r.Failed(); ++i) {
        ReplayFrame f;
        const std::size_t at = r.At();
        const uint32_t flags = r.U8();
        if (flags & ~uint32_t{kNewSeconds | kHasEvents}) r.Fail("bad frame flags in frame " + std::to_string(i) + " at byte " + std::to_string(at));
        if (flags & kNewSeconds) {
            seconds = r.Finite("frame time");
            if (seconds < 0) r.Fail("negative frame time in frame " + std::to_string(i));
        }
        f.seconds = seconds;
        if (flags & kHasEvents) {
            const uint32_t n = ReadCount(r);
            if (n == 0 || n > kMaxEvents) r.Fail(std::to_string(n) + " events in frame " + std::to_string(i));
            for (uint32_t k = 0; k < n && !r.Failed(); ++k) f.events.push_back(ReadEvent(r, i, pointer));
        }
        rp.frames.push_back(std::move(f));
    }
    if (!r.Failed() && !r.AtEnd()) r.Fail("trailing bytes after the last frame, at byte " + std::to_string(r.At()));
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

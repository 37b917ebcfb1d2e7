/*
 * Decodes WAV bytes into float clips, refits them to another rate and channel count, and sums
 * playing clips into a buffer. Mixer::Play needs a clip already in the mixer's format, because Mix
 * adds samples index by index without looking at the clip's rate or channels. The resampler takes
 * its weights from one table, built at first use. Play extends the voice list while Mix advances
 * and prunes it, so the two must not overlap.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace engine {
namespace {

// Built byte by byte, lowest first, so neither the host's byte order nor the alignment of `p`
// matters.
uint32_t U32(const char* p) {
    auto b = reinterpret_cast<const unsigned char*>(p);
    return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
}
uint16_t U16(const char* p) {
    auto b = reinterpret_cast<const unsigned char*>(p);
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

// G.711 mu-law expansion: the byte is stored inverted as a sign bit, a 3-bit exponent and a 4-bit
// mantissa; the encoder added 132 to the magnitude so that every exponent starts a power of two.
int MuLaw(unsigned char byte) {
    // Byte 0x80 inverts to 0x7F: mantissa 15 gives 120 + 132 = 252, shifted by exponent 7 is
    // 32256, less 132 is 32124. Byte 0xFF inverts to 0 and gives 0.
    const unsigned u = ~byte & 0xFFu;
    const int magnitude = ((static_cast<int>(u & 0x0F) << 3) + 132) << ((u >> 4) & 7);
    return u & 0x80 ? 132 - magnitude : magnitude - 132;
}

constexpr int kPcm = 1, kFloat = 3, kMuLaw = 7;  // WAV format tags

// ParseWav has already checked that format and width belong together, so 32-bit PCM can be the
// default case.
float Sample(const char* p, int bits, int format) {
    if (format == kMuLaw) return MuLaw(static_cast<unsigned char>(*p)) / 32768.0f;
    if (format == kFloat) {
        float f;
        std::memcpy(&f, p, 4);
        // A clamp alone would let NaN through, and one such sample would spoil the sums in
        // ConvertClip and Mix.
        return std::isfinite(f) ? std::clamp(f, -1.0f, 1.0f) : 0.0f;
    }
    switch (bits) {
        // 8-bit samples are unsigned with silence at 128: 0 gives -1 and 192 gives 0.5.
        case 8: return (static_cast<unsigned char>(*p) - 128) / 128.0f;
        case 16: return static_cast<int16_t>(U16(p)) / 32768.0f;
        case 24: {
            auto b = reinterpret_cast<const unsigned char*>(p);
            uint32_t u = b[0] | (b[1] << 8) | (static_cast<uint32_t>(b[2]) << 16);
            return (static_cast<int32_t>(u << 8) >> 8) / 8388608.0f;  // sign-extended from 24 bits
        }
        default: return static_cast<int32_t>(U32(p)) / 2147483648.0f;
    }
}

// A Kaiser-windowed sinc cut at half the sample rate, tabulated over its reach of kZeros zero
// crossings either side; 60 dB down from 0.55 of the rate, flat to 0.45.
class SincKernel {
public:
    static constexpr int kZeros = 20;
    static const SincKernel& Get() {
        static const SincKernel kernel;
        return kernel;
    }
    /// The kernel at distance `t` (in samples, 0 and above) from its centre.
    float At(double t) const {
        const double x = t * kSteps;
        const auto i = static_cast<std::size_t>(x);
        if (i + 1 >= table_.size()) return 0.0f;
        const float frac = static_cast<float>(x - static_cast<double>(i));
        return table_[i] + (table_[i + 1] - table_[i]) * frac;
    }

private:
    static constexpr int kSteps = 512;  // table points per sample
    static constexpr double kBeta = 5.65;
    static double BesselI0(double x) {
        // Power series: each term is the one before times (x / 2k) squared, until a term no longer
        // matters to the sum.
        double sum = 1, term = 1;
        for (int k = 1; term > 1e-12 * sum; ++k) {
            term *= (x / (2 * k)) * (x / (2 * k));
            sum += term;
        }
        return sum;
    }
    // Index kZeros * kSteps = 10240 is the kernel's edge, t = 20; the zero after it lets At read
    // table_[i + 1] there.
    SincKernel() : table_(kZeros * kSteps + 2, 0.0f) {
        const double pi = 3.14159265358979323846;
        const double norm = BesselI0(kBeta);
        for (std::size_t i = 0; i + 1 < table_.size(); ++i) {
            const double t = static_cast<double>(i) / kSteps;
            const double u = t / kZeros;
            const double window = BesselI0(kBeta * std::sqrt(std::max(0.0, 1 - u * u))) / norm;
            // Whole samples away it is exactly 0, so a frame that falls on an input frame is that frame.
            const double sinc = i == 0 ? 1.0 : i % kSteps == 0 ? 0.0 : std::sin(pi * t) / (pi * t);
            table_[i] = static_cast<float>(sinc * window);
        }
    }
    std::vector<float> table_;
};

}  // namespace

// Walks the chunks, keeping the fmt fields and a view of the data, and decodes only after the
// checks, so the two may come in either order. `error` doubles as the failure flag and must be
// empty on entry.
std::optional<Clip> ParseWav(std::string_view bytes, std::string& error) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
        error = "not a RIFF WAVE file";
        return std::nullopt;
    }
    int format = 0, channels = 0, rate = 0, bits = 0;
    std::string_view data;
    bool haveData = false;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        std::string_view id = bytes.substr(at, 4);
        std::size_t size = U32(bytes.data() + at + 4);
        std::size_t body = at + 8;
        // The size field may claim more than the file holds; `avail` is what can be read.
        std::size_t avail = std::min(size, bytes.size() - body);
        if (id == "fmt " && avail >= 16) {
            format = U16(bytes.data() + body);
            channels = U16(bytes.data() + body + 2);
            rate = static_cast<int>(U32(bytes.data() + body + 4));
            bits = U16(bytes.data() + body + 14);
            if (format == 0xFFFE && avail >= 26) format = U16(bytes.data() + body + 24);  // extensible: the subformat
        } else if (id == "data") {
            data = bytes.substr(body, avail);  // a cut-off file keeps what it has
            haveData = true;
        }
        // Chunks are padded to an even length: a 5-byte chunk at 12 has its body at 20, and the
        // next one starts at 26.
        at = body + size + (size & 1);
    }
    // `format` is still 0 when no fmt chunk of at least 16 bytes was found. These checks also keep
    // the divisions by `width` and `channels` below from dividing by zero.
    if (!haveData || format == 0) error = "no fmt or data chunk";
    else if (format != kPcm && format != kMuLaw && !(format == kFloat && bits == 32))
        error = "format " + std::to_string(format) + " is not PCM, float or mu-law";
    else if (format == kMuLaw && bits != 8) error = "mu-law with " + std::to_string(bits) + "-bit samples";
    else if (bits != 8 && bits != 16 && bits != 24 && bits != 32) error = std::to_string(bits) + "-bit samples";
    else if (channels < 1 || channels > 2) error = std::to_string(channels) + " channels";
    else if (rate < 1000 || rate > 384000) error = "rate " + std::to_string(rate);
    if (!error.empty()) return std::nullopt;
    Clip clip;
    clip.rate = rate;
    clip.channels = channels;
    const std::size_t width = static_cast<std::size_t>(bits / 8);
    // Drops a trailing partial frame: 10 bytes of 16-bit stereo are 5 samples, cut to 4.
    const std::size_t count = data.size() / width / channels * channels;
    clip.samples.resize(count);
    for (std::size_t i = 0; i < count; ++i) clip.samples[i] = Sample(data.data() + i * width, bits, format);
    return clip;
}

Clip ConvertClip(const Clip& in, int rate, int channels) {
    Clip out;
    out.rate = rate;
    out.channels = channels;
    const std::size_t inFrames = in.Frames();
    if (inFrames == 0 || rate <= 0 || channels < 1) return out;
    // Equal counts copy the channel, mono feeds each output channel, and otherwise the input
    // channels are averaged.
    auto frameValue = [&](std::size_t f, int ch) {
        if (in.channels == channels) return in.samples[f * in.channels + ch];
        if (in.channels == 1) return in.samples[f];
        float sum = 0;
        for (int c = 0; c < in.channels; ++c) sum += in.samples[f * in.channels + c];
        return sum / static_cast<float>(in.channels);
    };
    // Input frames per output frame. The last output frame may not lie past the last input frame:
    // 4 frames going from 24000 to 48000 have step 0.5 and give floor(3 / 0.5) + 1 = 7.
    const double step = static_cast<double>(in.rate) / rate;
    const std::size_t outFrames = static_cast<std::size_t>(std::floor((inFrames - 1) / step)) + 1;
    out.samples.resize(outFrames * channels);
    if (in.rate == rate) {
        for (std::size_t f = 0; f < inFrames; ++f)
            for (int c = 0; c < channels; ++c) out.samples[f * channels + c] = frameValue(f, c);
        return out;
    }
    // Band-limited interpolation: linear interpolation would leave images of every tone mirrored
    // about the clip's rate, loud and plain to hear for a clip stored at 8 or 11 kHz.
    const SincKernel& kernel = SincKernel::Get();
    // From 48000 to 24000 the step is 2, so the scale is 0.5 and the kernel stretches to 40 input
    // frames a side.
    const double scale = std::min(1.0, 1.0 / step);  // going down, the cut follows the output's half-rate
    const double reach = SincKernel::kZeros / scale;   // input frames on either side
    std::vector<float> taps;
    for (std::size_t f = 0; f < outFrames; ++f) {
        const double pos = static_cast<double>(f) * step;
        const auto first = static_cast<std::ptrdiff_t>(std::ceil(pos - reach));
        const auto last = static_cast<std::ptrdiff_t>(std::floor(pos + reach));
        taps.clear();
        double sum = 0;
        // Weights past the clip's ends still count in `sum` though no frame is read there, so the
        // clip behaves as if surrounded by silence.
        for (std::ptrdiff_t n = first; n <= last; ++n) {
            const float w = kernel.At(std::abs(pos - static_cast<double>(n)) * scale);
            taps.push_back(w);
            sum += w;
        }
        const float norm = sum > 0 ? static_cast<float>(1.0 / sum) : 0.0f;  // a steady level stays the same
        for (int c = 0; c < channels; ++c) {
            float acc = 0;
            for (std::ptrdiff_t n = first; n <= last; ++n)
                if (n >= 0 && static_cast<std::size_t>(n) < inFrames)
                    acc += taps[static_cast<std::size_t>(n - first)] * frameValue(static_cast<std::size_t>(n), c);
            out.samples[f * channels + c] = acc * norm;
        }
    }
    return out;
}

// The negated test also turns away a NaN volume; gain is capped at 4.
void Mixer::Play(std::shared_ptr<const Clip> clip, float volume) {
    if (!clip || clip->samples.empty() || !(volume > 0)) return;
    voices_.push_back({std::move(clip), std::min(volume, 4.0f)});
}

void Mixer::Mix(float* out, std::size_t frames) {
    const std::size_t n = frames * static_cast<std::size_t>(channels_);
    std::fill(out, out + n, 0.0f);
    for (auto& v : voices_) {
        // Counted in samples, not frames: a voice with 300 left in a 1024-sample buffer adds 300
        // and is erased below.
        std::size_t take = std::min(n, v.clip->samples.size() - v.at);
        const float* src = v.clip->samples.data() + v.at;
        for (std::size_t i = 0; i < take; ++i) out[i] += src[i] * v.volume;
        v.at += take;
    }
    std::erase_if(voices_, [](const Voice& v) { return v.at >= v.clip->samples.size(); });
    // Clamped only after the whole sum, so a loud voice can still be offset by another of opposite
    // sign.
    for (std::size_t i = 0; i < n; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace engine

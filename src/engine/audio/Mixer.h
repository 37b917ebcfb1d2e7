#pragma once
// Sound clips and their mixing, free of any device: WAV reading, conversion to the output
// format, and a mixer that sums one-shot voices into a float buffer.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Samples as floats in [-1, 1], interleaved by channel.
struct Clip {
    int rate = 48000;     ///< frames per second
    int channels = 1;     ///< 1 or 2
    std::vector<float> samples;
    std::size_t Frames() const { return channels > 0 ? samples.size() / channels : 0; }
};

/// Reads a RIFF WAV file (PCM 8, 16, 24 or 32 bits, 32-bit float or 8-bit G.711 mu-law; mono or
/// stereo); none with `error` set when it cannot.
std::optional<Clip> ParseWav(std::string_view bytes, std::string& error);
/// The clip at another rate and channel count (band-limited resampling; stereo to mono averages).
Clip ConvertClip(const Clip& clip, int rate, int channels);

/// Sums one-shot voices into a buffer of the output format; not thread-safe by itself.
class Mixer {
public:
    Mixer(int rate, int channels) : rate_(rate), channels_(channels) {}
    int Rate() const { return rate_; }
    int Channels() const { return channels_; }
    /// Starts `clip` (already in the output format) at `volume` (0 and above).
    void Play(std::shared_ptr<const Clip> clip, float volume);
    /// Writes `frames` frames into `out` (frames x channels floats): the sum of the voices,
    /// each times its volume, held to [-1, 1]. Finished voices are dropped.
    void Mix(float* out, std::size_t frames);
    std::size_t Voices() const { return voices_.size(); }

private:
    struct Voice {
        std::shared_ptr<const Clip> clip;
        float volume;
        std::size_t at = 0;  // next sample index
    };
    int rate_, channels_;
    std::vector<Voice> voices_;
};

}  // namespace engine

/*
 * Checks the sound path from WAV bytes to mixed output: parsing, conversion to the output rate and
 * channels, the sum of the voices, and the count of plays in an engine without sound output. WAV
 * files are built in memory by Wav and MuLawWav, so a test can put a wrong value in a header
 * field, while Constant makes clips whose sums are easy to work out by hand. The engine tests
 * write their sound files before Boot, play them through an AudioSource, and then read the play
 * counts or the error lines.
 */
#include "engine/audio/Mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/audio/AudioService.h"
#include "engine/render/EngineFixture.h"
#include "platform/audio.h"

namespace {

std::shared_ptr<const engine::Clip> Constant(float value, std::size_t frames, int channels = 1) {
    auto c = std::make_shared<engine::Clip>();
    c->channels = channels;
    c->samples.assign(frames * channels, value);
    return c;
}

TEST(Mixer, SumsVoicesEachAtItsVolumeAndDropsFinishedOnes) {
    engine::Mixer mixer(48000, 1);
    mixer.Play(Constant(0.25f, 6), 1.0f);
    mixer.Play(Constant(0.5f, 3), 0.5f);
    float out[8];
    mixer.Mix(out, 4);
    // Three frames of 0.25 * 1 + 0.5 * 0.5 = 0.5; then the shorter clip is over and 0.25 is left.
    // Its voice is dropped within this same Mix call.
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(out[i], 0.5f) << i;
    EXPECT_FLOAT_EQ(out[3], 0.25f);
    EXPECT_EQ(mixer.Voices(), 1u);
    mixer.Mix(out, 4);
    EXPECT_FLOAT_EQ(out[1], 0.25f);
    // The buffer still held 0.5 here from the first call, so a zero proves that Mix overwrites the
    // block instead of adding to it.
    EXPECT_FLOAT_EQ(out[2], 0.0f);
    EXPECT_EQ(mixer.Voices(), 0u);
}

TEST(Mixer, HoldsTheSumToTheRangeAndIgnoresSilentPlays) {
    engine::Mixer mixer(48000, 2);
    mixer.Play(Constant(0.8f, 2, 2), 1.0f);
    mixer.Play(Constant(0.8f, 2, 2), 1.0f);
    // A volume above 1 is applied in full. Held to 1, this voice would give -0.9 and the sum would
    // be 0.7, not below -1.
    mixer.Play(Constant(-0.9f, 1, 2), 3.0f);
    mixer.Play(Constant(1.0f, 2, 2), 0.0f);
    mixer.Play(nullptr, 1.0f);
    // The play at volume 0 and the null clip never become voices, so five calls leave three.
    EXPECT_EQ(mixer.Voices(), 3u);
    float out[4];
    mixer.Mix(out, 2);
    EXPECT_FLOAT_EQ(out[0], -1.0f);  // 0.8 + 0.8 - 2.7
    EXPECT_FLOAT_EQ(out[1], -1.0f);
    EXPECT_FLOAT_EQ(out[2], 1.0f);   // 1.6 held to 1
    EXPECT_FLOAT_EQ(out[3], 1.0f);
}

// Low byte first, as WAV stores numbers. The braces build the string from a list of chars, so zero
// bytes are kept.
std::string Le32(uint32_t v) { return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }
std::string Le16(uint16_t v) { return {char(v), char(v >> 8)}; }

// Builds a plain file with a 16-byte fmt chunk. Byte rate and block size are derived from the
// arguments: 2 channels of 16 bits at 24000 give 96000 and 4. The RIFF size counts what follows
// it, which is 36 bytes plus the data.
std::string Wav(int format, int channels, int rate, int bits, const std::string& data) {
    std::string fmt = Le16(format) + Le16(channels) + Le32(rate) + Le32(rate * channels * bits / 8) +
                      Le16(channels * bits / 8) + Le16(bits);
    std::string body = "WAVE" + std::string("fmt ") + Le32(16) + fmt + "data" + Le32(data.size()) + data;
    return "RIFF" + Le32(body.size()) + body;
}

// A mu-law WAV at 22.05 kHz laid out as the clip tool writes it: fmt with cbSize, fact, data.
std::string MuLawWav(const std::string& data, int channels = 1, int bits = 8) {
    // The closing zero is cbSize and makes fmt 18 bytes long. `bits` changes only its own header
    // field, while the sizes still assume one byte per sample, so a test can declare a wrong depth
    // over the same data.
    std::string fmt = Le16(7) + Le16(channels) + Le32(22050) + Le32(22050 * channels) + Le16(channels) +
                      Le16(bits) + Le16(0);
    std::string body = "WAVE" + std::string("fmt ") + Le32(fmt.size()) + fmt + "fact" + Le32(4) +
                       Le32(data.size() / channels) + "data" + Le32(data.size()) + data;
    return "RIFF" + Le32(body.size()) + body;
}

std::vector<int> As16Bit(const engine::Clip& clip) {
    std::vector<int> out;
    // Undoes the parser's scaling to floats, where 16384 became 0.5; rounding, not truncation,
    // keeps a tiny float error from shifting a value by one.
    for (float v : clip.samples) out.push_back(static_cast<int>(std::lround(v * 32768.0f)));
    return out;
}

TEST(Wav, ReadsPcmAndConvertsToTheOutputFormat) {
    int16_t s[4] = {16384, -16384, 32767, 0};  // two stereo frames
    std::string data(reinterpret_cast<char*>(s), sizeof s);
    std::string error;
    auto clip = engine::ParseWav(Wav(1, 2, 24000, 16, data), error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->channels, 2);
    EXPECT_EQ(clip->rate, 24000);
    ASSERT_EQ(clip->Frames(), 2u);
    EXPECT_FLOAT_EQ(clip->samples[0], 0.5f);
    EXPECT_FLOAT_EQ(clip->samples[1], -0.5f);

    // Mono is the mean of both channels: 0.5 and -0.5 give 0, and 32767 and 0 give 32767 / 65536
    // on the float scale.
    auto mono = engine::ConvertClip(*clip, 48000, 1);
    ASSERT_EQ(mono.Frames(), 3u);  // 0, 0.5 and 1 input frames
    EXPECT_FLOAT_EQ(mono.samples[0], 0.0f);
    EXPECT_NEAR(mono.samples[2], 32767 / 65536.0f, 1e-6);
    EXPECT_GT(mono.samples[1], 0.0f);  // between the two frames
    EXPECT_LT(mono.samples[1], mono.samples[2]);
}

// Level in dB of the tone at `hz` in one channel of a clip (Hann-windowed single DFT bin).
double ToneDb(const engine::Clip& clip, int channel, double hz) {
    const double pi = 3.14159265358979323846;
    const std::size_t n = clip.Frames();
    double re = 0, im = 0, wsum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // The window fades to zero at both ends, so a tone cut off in mid-cycle does not spill
        // into the other frequencies measured. It needs at least two frames, as n - 1 is the
        // divisor.
        const double w = 0.5 - 0.5 * std::cos(2 * pi * static_cast<double>(i) / static_cast<double>(n - 1));
        const double v = clip.samples[i * clip.channels + channel] * w;
        re += v * std::cos(2 * pi * hz * static_cast<double>(i) / clip.rate);
        im -= v * std::sin(2 * pi * hz * static_cast<double>(i) / clip.rate);
        wsum += w;
    }
    // A sine of amplitude A sums to A / 2 times the window's total, hence the 2 and the division;
    // amplitude 0.5 reads as about -6 dB. The small term keeps the logarithm finite for silence,
    // at -240 dB.
    return 20 * std::log10(2 * std::hypot(re, im) / wsum + 1e-12);
}

TEST(Wav, AClipStoredAtALowRatePlaysAtItsPitchAndLengthWithoutImages) {
    // 0.2 s of a 1 kHz tone at 11.025 kHz; linear interpolation leaves its images at 10.025 and
    // 12.025 kHz only about 20 dB down, which is heard as a harsh whistle.
    const double pi = 3.14159265358979323846;
    engine::Clip tone;
    tone.rate = 11025;
    for (int i = 0; i < 2205; ++i) tone.samples.push_back(0.5f * static_cast<float>(std::sin(2 * pi * 1000 * i / 11025.0)));
    for (int rate : {44100, 48000}) {
        SCOPED_TRACE(rate);
        const engine::Clip out = engine::ConvertClip(tone, rate, 2);
        EXPECT_NEAR(static_cast<double>(out.Frames()) / rate, 0.2, 1.0 / 11025);
        int crossings = 0;  // over the middle 0.1 s: 200 for 1 kHz
        // Starts a quarter in, at about 0.05 s, to stay clear of the clip's edges. 0.1 s holds 100
        // cycles with two sign changes each. The steps of 2 in the index stay on the left channel.
        for (std::size_t f = out.Frames() / 4; f + 1 < out.Frames() / 4 + rate / 10; ++f)
            crossings += (out.samples[f * 2] < 0) != (out.samples[f * 2 + 2] < 0);
        EXPECT_NEAR(crossings, 200, 1);
        EXPECT_NEAR(ToneDb(out, 1, 1000), 20 * std::log10(0.5), 0.1);
        // The images lie at the stored rate minus and plus the tone, 11025 - 1000 and 11025 +
        // 1000; 50 dB down is about 1/316 of its amplitude.
        EXPECT_LT(ToneDb(out, 0, 10025), ToneDb(out, 0, 1000) - 50);
        EXPECT_LT(ToneDb(out, 0, 12025), ToneDb(out, 0, 1000) - 50);
    }
}

TEST(Wav, RefusesWhatItCannotPlay) {
    const struct {
        std::string bytes;
        const char* says;
    } cases[] = {
        {"", "RIFF"},
        {std::string("RIFF\x04\0\0\0WAVE", 12), "no fmt"},
        {Wav(2, 1, 22050, 4, "abcd"), "format 2"},
        {Wav(1, 3, 22050, 16, "abcdef"), "3 channels"},
        {Wav(1, 1, 22050, 12, "abc"), "12-bit"},
        {MuLawWav("abcd", 1, 16), "mu-law with 16-bit samples"},
        {Wav(7, 1, 22050, 4, "abcd"), "mu-law with 4-bit samples"},
    };
    for (auto& c : cases) {
        std::string error;
        EXPECT_FALSE(engine::ParseWav(c.bytes, error));
        // Only a part of the message is compared, so its other wording may change freely.
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(Wav, ExpandsMuLawToTheStandardValues) {
    // Both zeros, both ends, and the first or last step of a few segments in between.
    const struct {
        // The top bit set means a positive value: 0x80 is the highest and 0x00 the lowest, while
        // 0xFF and 0x7F are the two zeros.
        int byte, value;
    } cases[] = {
        {0xFF, 0},      {0x7F, 0},     {0x00, -32124}, {0x80, 32124}, {0xEF, 132},
        {0x6F, -132},   {0x70, -120},  {0xC0, 1884},   {0x40, -1884}, {0x1A, -10876},
        {0xA5, 6652},
    };
    std::string data;
    std::vector<int> want;
    for (auto& c : cases) {
        data += char(c.byte);
        want.push_back(c.value);
    }
    std::string error;
    auto clip = engine::ParseWav(MuLawWav(data), error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->rate, 22050);
    EXPECT_EQ(clip->channels, 1);
    EXPECT_EQ(As16Bit(*clip), want);

    // Bytes alternate between left and right, so four make two frames. The explicit length is
    // needed because the third byte is zero and would end a C string.
    auto stereo = engine::ParseWav(MuLawWav(std::string("\xFF\x80\x00\xEF", 4), 2), error);
    ASSERT_TRUE(stereo) << error;
    ASSERT_EQ(stereo->Frames(), 2u);
    EXPECT_EQ(As16Bit(*stereo), (std::vector<int>{0, 32124, -32124, 132}));

    // A file cut off inside its data keeps the samples it has.
    auto cut = engine::ParseWav(MuLawWav(data).substr(0, MuLawWav(data).size() - 4), error);
    ASSERT_TRUE(cut) << error;
    // One byte is one sample here, so losing 4 bytes loses exactly the last 4 values, though the
    // header still states the full length.
    EXPECT_EQ(As16Bit(*cut), std::vector<int>(want.begin(), want.end() - 4));
}

using AudioCount = ScratchEngine;

TEST_F(AudioCount, HeadlessPlaysAreCountedAndSilent) {
    Write("Sounds/Ding.wav", Wav(1, 1, 22050, 16, std::string(200, '\0')));
    auto& e = Boot();
    auto* audio = e.GetService<engine::AudioService>();
    ASSERT_NE(audio, nullptr);
    EXPECT_FALSE(audio->HasOutput());
    auto* source = platform::CreateObject("Scripts")->AddComponent<platform::AudioSource>();
    source->PlayOneShot("Sounds/Ding", 0.5f);
    source->PlayOneShot("Sounds/Ding", 0.4f);
    source->PlayOneShot("Sounds/Missing", 1.0f);
    source->PlayOneShot("Sounds/Missing", 1.0f);
    source->SetEnabled(false);
    source->PlayOneShot("Sounds/Ding", 1.0f);
    // Two plays of Ding and two of the missing clip: a play counts even when its file does not
    // exist, but not when its source is disabled.
    EXPECT_EQ(audio->PlayCount(), 4);
    EXPECT_EQ(audio->PlayCount("Sounds/Ding"), 2);
    EXPECT_EQ(audio->PlayCount("Sounds/Other"), 0);
    // A family of clips by the start of their paths (the pick-up notes, Pick1 to Pick8).
    EXPECT_EQ(audio->PlayCountStartingWith("Sounds/"), 4);
    EXPECT_EQ(audio->PlayCountStartingWith("Sounds/Di"), 2);
    EXPECT_EQ(audio->PlayCountStartingWith("Sounds/Dingo"), 0);
    EXPECT_EQ(audio->PlayCountStartingWith("Sound/"), 0);
    // Played twice but reported once, so a sound repeated in a game does not flood the log.
    EXPECT_EQ(Errors("Sounds/Missing"), 1);
    EXPECT_EQ(Errors("Ding"), 0);
}

TEST_F(AudioCount, AClipThatCannotBeReadIsNamedOnce) {
    Write("Sounds/Bad.wav", MuLawWav("abcd", 1, 16));
    Boot();
    auto* source = platform::CreateObject("Scripts")->AddComponent<platform::AudioSource>();
    source->PlayOneShot("Sounds/Bad", 1.0f);
    source->PlayOneShot("Sounds/Bad", 1.0f);
    // The line joins the file's path to the parser's own message, and the second play adds no
    // other.
    EXPECT_EQ(Errors("Sounds/Bad.wav: mu-law with 16-bit samples"), 1);
}

}  // namespace

// The front-end core: system language tags to the game's language names, and the frame clock
// that every real-time front end follows.

#include "app/FrontEnd.h"
#include "engine/replay/ReplayFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

namespace {

TEST(LanguageName, ReadsLocalesAndBrowserTags) {
    struct Case {
        const char* tag;
        const char* name;
    };
    const Case cases[] = {
        {"de", "German"},          {"de_AT.UTF-8", "German"},  {"de-AT", "German"},
        {"fr.UTF-8", "French"},    {"pt-BR", "Portuguese"},    {"dex", "English"},  // a three-letter code
        {"zh_CN.UTF-8", "ChineseSimplified"}, {"zh-TW", "ChineseTraditional"}, {"zh-Hant-CN", "ChineseTraditional"},
        {"zh_HK", "ChineseTraditional"},      {"zh", "ChineseSimplified"},      {"sv_SE", "English"},
        {"C", "English"},          {"", "English"},            {"d", "English"},
    };
    for (const Case& c : cases) EXPECT_EQ(app::LanguageName(c.tag), c.name) << "'" << c.tag << "'";
}

// Each step: hide or show at `at`, or draw a frame at `at` and expect its time (none: no frame).
struct Step {
    enum { Frame, Hide, Show } what;
    double at;
    std::optional<float> time;
};

void Play(const std::vector<Step>& steps) {
    app::FrameClock clock(10.0);
    for (const Step& s : steps) {
        if (s.what != Step::Frame) {
            clock.SetHidden(s.what == Step::Hide, s.at);
            continue;
        }
        std::optional<float> got = clock.Frame(s.at);
        ASSERT_EQ(got.has_value(), s.time.has_value()) << "frame at " << s.at;
        if (got) {
            EXPECT_NEAR(*got, *s.time, 1e-5) << "frame at " << s.at;
        }
    }
}

TEST(FrameClock, CountsRealTimeUnclamped) {
    Play({{Step::Frame, 10.016, 0.016f}, {Step::Frame, 12.516, 2.5f}, {Step::Frame, 12.516, 0.0f}});
}

TEST(FrameClock, SkipsTheTimeSpentHidden) {
    Play({{Step::Frame, 10.5, 0.5f},
         {Step::Hide, 10.6, {}},
         {Step::Frame, 20.0, std::nullopt},  // no frames while hidden
         {Step::Show, 70.0, {}},
         {Step::Frame, 70.02, 0.02f},        // the minute hidden is not counted
         {Step::Show, 80.0, {}},             // shown twice: the second changes nothing
         {Step::Frame, 80.5, 10.48f}});
}

TEST(FrameClock, CountsTheTimeBeforeHidingUntilTheNextFrameAfter) {
    // The stretch between the last frame and hiding is lost with the hidden time: a frame
    // after showing counts only from the moment shown.
    Play({{Step::Frame, 10.1, 0.1f}, {Step::Hide, 10.4, {}}, {Step::Show, 50.0, {}}, {Step::Frame, 50.1, 0.1f}});
}

}  // namespace

namespace {

// Frame times come in whole microseconds, exactly as a recording keeps them, and the fraction
// of a microsecond left over goes to the next frame, so a long run loses no time.
TEST(FrameClock, HandsOutWholeMicrosecondsAndCarriesTheRest) {
    app::FrameClock clock(0.0);
    double shown = 0;
    for (int i = 1; i <= 6000; ++i) {
        const double now = i / 59.94;  // a refresh rate no microsecond count divides
        const float seconds = *clock.Frame(now);
        const double micros = std::round(static_cast<double>(seconds) * 1e6);
        ASSERT_EQ(seconds, engine::SecondsOfMicros(static_cast<int64_t>(micros))) << "frame " << i;
        shown += micros / 1e6;
        ASSERT_NEAR(shown, now, 1e-6) << "frame " << i;
    }
}

}  // namespace

// The replay file: what is written reads back the same, and a file that is cut, padded, foreign,
// of another format or out of range is refused with what is wrong, never half read.

#include <bit>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>

#include <gtest/gtest.h>

#include "engine/replay/ReplayFile.h"
#include "platform/log.h"
#include "platform/replay.h"
#include "support/TestEngine.h"

namespace {

using engine::InputEvent;
using engine::Replay;
using engine::ReplayFrame;

Replay Sample() {
    Replay r;
    r.build = "gleaner-test";
    r.scene = "MainGameD";
    r.difficulty = 2;
    r.level = 119;
    r.seed = 0xdeadbeef;
    r.screenWidth = 1170;
    r.screenHeight = 2532;
    r.startTime = 12.345678901234;
    r.accumulator = 0.0123;
    r.timeScale = 1;
    r.outcome = {1, 3, 41, 44, -7};
    r.trackEvery = 10;
    r.track = {{17, 0, 0}, {16.5f, 0, 1.4f}, {-3, 0.25f, 300}};
    InputEvent down{InputEvent::Down, 0, {540, 960, 0}, {}, platform::Key::Up};
    InputEvent move{InputEvent::Move, 0, {541.5f, 900.25f, 0}, {}, platform::Key::Up};
    // Whole pixels a byte, two bytes or a float's width apart, and a negative zero.
    InputEvent near{InputEvent::Move, 0, {-3, 900, 0}, {}, platform::Key::Up};
    InputEvent far{InputEvent::Move, 0, {-3000, -0.0f, 0}, {}, platform::Key::Up};
    InputEvent wide{InputEvent::Down, 1, {90000, 5, 0}, {}, platform::Key::Up};
    InputEvent up{InputEvent::Up, 2, {1, 2, 0}, {}, platform::Key::Up};
    InputEvent touches{InputEvent::Touches, 0, {}, {{10, 20, 0}, {30, 40, 0}}, platform::Key::Up};
    InputEvent noTouches{InputEvent::Touches, 0, {}, {}, platform::Key::Up};
    InputEvent key{InputEvent::KeyDown, 0, {}, {}, platform::Key::Escape};
    InputEvent keyUp{InputEvent::KeyUp, 0, {}, {}, platform::Key::Q};
    InputEvent letGo{InputEvent::LetGo, 0, {}, {}, platform::Key::Up};
    r.frames = {{1.0f / 60, {}}, {1.0f / 60, {down}}, {0.0171f, {move, move, near, far, wide}}, {0.0171f, {}},
                {0, {up, touches, noTouches}}, {0.5f, {letGo, key, keyUp}}, {0.5f, {}}};
    return r;
}

std::optional<Replay> Read(const std::string& bytes, std::string& error) { return engine::ReadReplay(bytes, error); }

TEST(ReplayFile, RoundTripsEveryFieldAndEventKind) {
    Replay r = Sample();
    std::string error;
    auto back = Read(engine::WriteReplay(r), error);
    ASSERT_TRUE(back) << error;
    for (std::size_t i = 0; i < r.track.size(); ++i) r.track[i] = engine::StoredPoint(i, r.track[i]);
    EXPECT_EQ(*back, r);
}

// The track keeps every tenth point exactly (what a replay is checked against) and the others
// within half a step of the grid, wherever they are heading, however far out.
TEST(ReplayFile, TrackKeepsCheckPointsExactAndTheRestOnItsGrid) {
    Replay r = Sample();
    r.track.clear();
    for (int i = 0; i < 45; ++i) {
        const float t = static_cast<float>(i);
        r.track.push_back({std::sin(t) * 3.3f, i == 20 ? -1e30f : 0.1f * t, 1.517f * t + (i > 30 ? 20000.0f : 0.0f)});
    }
    std::string error;
    auto back = Read(engine::WriteReplay(r), error);
    ASSERT_TRUE(back) << error;
    ASSERT_EQ(back->track.size(), r.track.size());
    for (std::size_t i = 0; i < r.track.size(); ++i) {
        const platform::Vec3 want = r.track[i], got = back->track[i];
        if (i % Replay::kExactEvery == 0) {
            EXPECT_EQ(got, want) << "check point " << i;
        } else if (std::fabs(want.z) < 16384) {
            EXPECT_NEAR(got.x, want.x, 0.5 / Replay::kTrackSteps) << i;
            EXPECT_NEAR(got.y, want.y, 0.5 / Replay::kTrackSteps) << i;
            EXPECT_NEAR(got.z, want.z, 0.5 / Replay::kTrackSteps) << i;
        } else {
            EXPECT_EQ(got.z, 16384) << "past the grid a point is held at its edge, " << i;
        }
        EXPECT_EQ(got, engine::StoredPoint(i, want)) << i;
    }
}

// Frame times of whole microseconds, the grid's pointer steps and idle stretches read back as
// the very same floats; anything else is kept as the float itself.
TEST(ReplayFile, FrameTimesAndPointerStepsReadBackBitForBit) {
    Replay r = Sample();
    r.frames.clear();
    const float times[] = {engine::SecondsOfMicros(16667), engine::SecondsOfMicros(16001), engine::SecondsOfMicros(0),
                           engine::SecondsOfMicros(3'000'000'000), 1.0f / 60, engine::SecondsOfMicros(1), 0.1f};
    const float xs[] = {0, 0.0625f, 539.9375f, -4000, 0.3f, 0.3f, 1e-30f};
    for (float seconds : times)
        for (float x : xs) {
            r.frames.push_back({seconds, {{InputEvent::Move, 0, {x, 1000 - x, 0}, {}, platform::Key::Up}}});
            r.frames.push_back({seconds, {}});
            for (int idle = 0; idle < 40; ++idle) r.frames.push_back({seconds, {}});
        }
    std::string error;
    auto back = Read(engine::WriteReplay(r), error);
    ASSERT_TRUE(back) << error;
    ASSERT_EQ(back->frames.size(), r.frames.size());
    for (std::size_t i = 0; i < r.frames.size(); ++i) {
        ASSERT_EQ(std::bit_cast<uint32_t>(back->frames[i].seconds), std::bit_cast<uint32_t>(r.frames[i].seconds)) << i;
        ASSERT_EQ(back->frames[i].events, r.frames[i].events) << i;
    }
}

// A minute at 60 frames: steady headless frames, a desktop whose frame times wander by a few
// tenths of a millisecond, and a browser whose clock is coarsened to a tenth of a millisecond
// (its frame times some hundreds of microseconds apart, give or take one), idle or with a drag
// held all the way by the pointer or by one finger.
TEST(ReplayFile, AMinuteOfPlayTakesAFewKilobytes) {
    enum Clock { kSteady, kDesktop, kBrowser, kSlowBrowser };
    enum Drag { kIdle, kPointer, kFinger };
    struct Case {
        const char* name;
        Clock clock;
        Drag drag;
        std::size_t atMost;
    } cases[] = {
        // The track is most of an idle run: the frames take a byte each stretch.
        {"idle, steady", kSteady, kIdle, 1500},
        // A frame time among the last few: a byte a frame.
        {"idle, browser clock", kBrowser, kIdle, 5100},
        // A drag whose step changes little: its frame byte holds the move as well.
        {"dragged, steady", kSteady, kPointer, 6000},
        {"finger, browser clock", kBrowser, kFinger, 7500},
        // Times that wander freely take a byte or two of their own.
        {"dragged, desktop clock", kDesktop, kPointer, 13500},
        // A browser drawing slowly: frame times that wander by up to 5 ms, still in tenths.
        {"finger, slow browser", kSlowBrowser, kFinger, 13000},
    };
    for (const Case& c : cases) {
        Replay r = Sample();
        r.frames.clear();
        r.track.clear();
        uint32_t noise = 1;
        auto next = [&](uint32_t n) {
            noise = noise * 1664525u + 1013904223u;
            return static_cast<int>((noise >> 16) % n);
        };
        for (int i = 0; i < 3600; ++i) {
            ReplayFrame f{1.0f / 60, {}};
            if (c.clock == kDesktop) f.seconds = engine::SecondsOfMicros(16667 + next(601) - 300);
            if (c.clock == kBrowser) f.seconds = engine::SecondsOfMicros(16600 + 100 * (next(5) - 2) + next(3) - 1);
            if (c.clock == kSlowBrowser) f.seconds = engine::SecondsOfMicros(50000 + 100 * (next(101) - 50) + next(3) - 1);
            // A finger sweeping from side to side, placed on the input's grid.
            const float x = std::round((540 + 300 * std::sin(i * 0.02f)) * 16) / 16;
            if (c.drag == kPointer) f.events.push_back({InputEvent::Move, 0, {x, 400, 0}, {}, platform::Key::Up});
            if (c.drag == kFinger) f.events.push_back({InputEvent::Touches, 0, {}, {{x, 400, 0}}, platform::Key::Up});
            r.frames.push_back(f);
            if (i % 10 == 0) r.track.push_back({(x - 540) / 100, 0, i * 0.15f});
        }
        const std::string bytes = engine::WriteReplay(r);
        EXPECT_LE(bytes.size(), c.atMost) << c.name;
        std::printf("%s: %zu bytes\n", c.name, bytes.size());
        std::string error;
        auto back = Read(bytes, error);
        ASSERT_TRUE(back) << c.name << ": " << error;
        EXPECT_EQ(back->frames, r.frames) << c.name;
    }
}

// A held drag is kept as how each move's step changed from the one before; every size of change,
// a jump, a point off the grid, a switch between pointer and finger and a frame of several events
// between moves read back the very same points, with frame times new, recent and long gone.
TEST(ReplayFile, DragsReadBackThroughEveryCoding) {
    struct Step {
        const char* name;
        float dx, dy;       // added to the point before
        bool finger;
        bool between;       // a press and a second finger in a frame of their own first
    } steps[] = {
        {"held still", 0, 0, false, false},
        {"start moving", 3, -1, false, false},
        {"steady", 3, -1, false, false},
        {"a little faster", 3.0625f, -1.125f, false, false},
        {"slower again", 2.9375f, -0.875f, false, false},
        {"change of four units", 3.5f, 0, false, false},
        {"jump", 250, -90, false, false},
        {"back", -250, 90, false, false},
        {"off the grid", 0.3f, 0, false, false},
        {"onto it again", 0.7f, 2, false, false},
        {"finger down", 1, 1, true, false},
        {"finger held", 1, 1, true, false},
        {"finger after another frame", 1, 1, true, true},
        {"pointer again", -5, 0, false, false},
        {"far out", -2000, 3000, false, false},
    };
    Replay r = Sample();
    r.frames.clear();
    platform::Vec3 at{540, 960, 0};
    int tick = 0;
    for (int lap = 0; lap < 3; ++lap)
        for (const Step& s : steps) {
            // Twelve frame times in turn: the ninth and later have left the recent ones.
            const float seconds = engine::SecondsOfMicros(16600 + 100 * (tick++ % 12) + lap);
            if (s.between)
                r.frames.push_back({seconds, {{InputEvent::Down, 0, at, {}, platform::Key::Up},
                                              {InputEvent::Touches, 0, {}, {at, {at.x + 50, at.y, 0}}, platform::Key::Up}}});
            at = {at.x + s.dx, at.y + s.dy, 0};
            InputEvent e{InputEvent::Move, 0, at, {}, platform::Key::Up};
            if (s.finger) e = {InputEvent::Touches, 0, {}, {at}, platform::Key::Up};
            r.frames.push_back({seconds, {e}});
        }
    std::string error;
    auto back = Read(engine::WriteReplay(r), error);
    ASSERT_TRUE(back) << error;
    ASSERT_EQ(back->frames.size(), r.frames.size());
    for (std::size_t i = 0; i < r.frames.size(); ++i) {
        EXPECT_EQ(std::bit_cast<uint32_t>(back->frames[i].seconds), std::bit_cast<uint32_t>(r.frames[i].seconds)) << i;
        EXPECT_EQ(back->frames[i].events, r.frames[i].events) << i;
    }
}

TEST(ReplayFile, EveryCutIsRefusedAsTruncated) {
    const std::string bytes = engine::WriteReplay(Sample());
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        std::string error;
        EXPECT_FALSE(Read(bytes.substr(0, n), error)) << "cut at " << n;
        if (n >= 4) EXPECT_NE(error.find("truncated"), std::string::npos) << "cut at " << n << ": " << error;
        else EXPECT_EQ(error, "not a replay file");
    }
}

TEST(ReplayFile, RefusesForeignOversizedPaddedAndOtherFormats) {
    const std::string good = engine::WriteReplay(Sample());
    std::string otherFormat = good;
    otherFormat[4] = static_cast<char>(Replay::kFormat - 1);  // the format before this one
    std::string oversized = good;
    oversized.resize(Replay::kMaxBytes + 1, '\0');
    // The last frame, an idle one, made a drag at the 8th most used frame time of the 4 the run
    // has, or a frame time kept as its float with stray bits in the frame byte.
    std::string noSuchTime = good, noSuchCoding = good;
    noSuchTime.back() = 0x0f;
    noSuchCoding.back() = 0x44;
    struct Case {
        const char* name;
        std::string bytes;
        std::string says;
    } cases[] = {
        {"picture", std::string("\x89PNG\r\n\x1a\n", 8) + good, "not a replay file"},
        {"text", "GNR\nthis is a note", "not a replay file"},
        {"empty", "", "not a replay file"},
        {"older format", otherFormat,
         "replay format " + std::to_string(Replay::kFormat - 1) + ", this build reads format " + std::to_string(Replay::kFormat)},
        {"oversized", oversized, "oversized: 4194305 bytes, at most 4194304"},
        {"padded", good + "x", "trailing bytes after the last frame"},
        {"unknown frame time", noSuchTime, "no frame time 7 among the common ones in frame 6"},
        {"unknown time coding", noSuchCoding, "bad frame byte in frame 6"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Read(c.bytes, error)) << c.name;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
    }
}

TEST(ReplayFile, RefusesValuesOutOfRange) {
    struct Case {
        const char* name;
        void (*spoil)(Replay&);
        const char* says;
    } cases[] = {
        {"no screen", [](Replay& r) { r.screenWidth = 0; }, "screen size 0"},
        {"key", [](Replay& r) { r.frames[5].events[1].key = static_cast<platform::Key>(8); }, "key 8 in frame 5"},
        {"button", [](Replay& r) { r.frames[1].events[0].button = 3; }, "pointer button 3 in frame 1"},
        {"kind", [](Replay& r) { r.frames[2].events[1].kind = static_cast<InputEvent::Kind>(7); },
         "unknown event kind 7 in frame 2"},
        {"frame time", [](Replay& r) { r.frames[3].seconds = -0.5f; }, "negative frame time in frame 3"},
        {"nan pointer", [](Replay& r) { r.frames[2].events[0].at.x = std::numeric_limits<float>::infinity(); },
         "pointer x"},
        {"nan track", [](Replay& r) { r.track[0].z = std::numeric_limits<float>::quiet_NaN(); }, "track z"},
        {"clock", [](Replay& r) { r.accumulator = -1; }, "clock values out of range"},
    };
    for (const Case& c : cases) {
        Replay r = Sample();
        c.spoil(r);
        std::string error;
        EXPECT_FALSE(Read(engine::WriteReplay(r), error)) << c.name;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
    }
}

// A recording through the platform: started in a frame, kept as the frames' inputs, stored in
// the replays folder, read back; a damaged stored file reads as none with one line naming it.
TEST(ReplayRecording, KeepsFramesFromItsStartAndStoresThemAtomically) {
    testkit::TestEngine t;
    ASSERT_TRUE(t.Boot("EngineTestEmpty", {.quiet = true, .beforeBoot = {}}));
    t.Frames(3);
    t.engine->input().PointerDown(0, 100, 200);
    t.Frames(1, 0.25f);
    platform::StartRecording(1, 7, nullptr);  // this frame, with its press, is frame 0
    t.engine->input().PointerUp(0, 110, 190);
    t.Frames(2, 0.5f);
    ASSERT_TRUE(platform::StopRecording({1, 2, 3, 4}));
    EXPECT_FALSE(platform::StopRecording({}));
    ASSERT_TRUE(platform::SaveRecording("1-8-best.gnr"));
    const auto path = t.DataDir() / "replays" / "1-8-best.gnr";
    std::string error;
    auto stored = engine::LoadReplay(path, error);
    ASSERT_TRUE(stored) << error;
    ASSERT_EQ(stored->frames.size(), 3u);
    EXPECT_EQ(stored->frames[0].seconds, 0.25f);
    ASSERT_EQ(stored->frames[0].events.size(), 1u);
    EXPECT_EQ(stored->frames[0].events[0].kind, InputEvent::Down);
    EXPECT_EQ(stored->frames[1].events[0].kind, InputEvent::Up);
    EXPECT_TRUE(stored->frames[2].events.empty());
    EXPECT_EQ(stored->difficulty, 1);
    EXPECT_EQ(stored->level, 7);
    EXPECT_EQ(stored->scene, "EngineTestEmpty");
    EXPECT_NEAR(stored->startTime, 3.0 / 60.0, 1e-6);  // the clock before frame 0
    EXPECT_EQ(platform::StoredOutcome("1-8-best.gnr"), (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));

    std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
    EXPECT_FALSE(platform::StoredOutcome("1-8-best.gnr"));
    auto errors = t.Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("1-8-best.gnr refused: truncated at byte"), std::string::npos) << errors[0];
    EXPECT_FALSE(platform::StoredOutcome("none.gnr"));
    EXPECT_FALSE(platform::SaveRecording("../escape.gnr"));
}

}  // namespace

namespace {

// What a recording keeps is what the game saw: presses a full-screen cover took are left out,
// and its letting go of what was held is kept, so a replay without the cover sees the same.
struct CoverAll : engine::InputShield {
    bool CoversAll() const override { return true; }
    bool Covers(const platform::Vec3&) const override { return true; }
    void Press(const platform::Vec3&) override {}
    void Release(const platform::Vec3&) override {}
};

TEST(ReplayRecording, KeepsOnlyWhatTheGameSawUnderACover) {
    engine::InputState input;
    input.PointerDown(0, 5, 5);
    input.BeginFrame();
    CoverAll cover;
    input.SetShield(&cover);
    input.PointerMove(9, 9);
    input.KeyDown(platform::Key::Q);
    input.BeginFrame();
    ASSERT_EQ(input.AppliedThisFrame().size(), 1u);
    EXPECT_EQ(input.AppliedThisFrame()[0].kind, InputEvent::LetGo);
    EXPECT_FALSE(input.ButtonHeld(0));

    engine::InputState replayed;
    replayed.PointerDown(0, 5, 5);
    replayed.BeginFrame();
    replayed.Queue(input.AppliedThisFrame()[0]);
    replayed.BeginFrame();
    EXPECT_FALSE(replayed.ButtonHeld(0));
    EXPECT_EQ(replayed.Pointer(), input.Pointer());
}

}  // namespace

namespace {

// A bug report's file: the last ended run, as it was recorded, under a dated name; before any
// run, nothing is written and the log says so.
TEST(ReplayRecording, ExportWritesTheLastRunAndLogsWhere) {
    testkit::TestEngine t;
    ASSERT_TRUE(t.Boot("EngineTestEmpty", {.quiet = true, .beforeBoot = {}}));
    EXPECT_FALSE(engine::ExportLastRecording(*t.engine));
    platform::StartRecording(0, 2, nullptr);
    t.Frames(4);
    platform::StopRecording({0, 0, 5, 9});
    auto file = engine::ExportLastRecording(*t.engine);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->parent_path(), t.DataDir() / "replays");
    EXPECT_EQ(file->filename().string().rfind("export-", 0), 0u);
    std::string error;
    auto back = engine::LoadReplay(*file, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, *t.engine->recorder().Last());
    const auto& lines = t.engine->log().Lines();
    EXPECT_EQ(lines.back().text, "replay exported to " + file->string());
}

}  // namespace

/*
 * Drives the staged controller with injected fingers and keys and checks the camera distance, the
 * stage outcome and the stored records. The distance is the static CamWallGuard::closestDistance1,
 * which the tests set before each gesture. Private fields such as timers, flags and the task step
 * are set and read by name through the class registry, to put the controller in a given state
 * without playing up to it.
 */
#include <gtest/gtest.h>

#include <string>

#include "levels/MakeCube.h"
#include "play/PlayScriptB.h"
#include "play/TestWorld.h"
#include "presentation/CamWallGuard.h"

namespace {

// A staged controller over a carrier, past its start so that pinches are read.
struct Staged {
    TestWorld w;
    PlayScriptB* play;

    Staged() {
        w.Make("MastForward")->SetPosition({17, 0, 0});
        w.Make("MastForward/MastPlayerObj");
        play = w.Make("Scripts")->AddComponent<PlayScriptB>();
        w.Frames(1);
        // A positive value here keeps pinches from being read, so it is put below zero once the
        // first frame is over.
        Set("CheckTouchTime1", -1.0f);
    }
    template <class T>
    void Set(const char* field, T value) {
        platform::FindClass("PlayScriptB")->Field(field)->set(*play, platform::Value(value));
    }
    template <class T>
    T Get(const char* field) {
        // T must be the field's exact type: std::get throws on another one, so a float field
        // cannot be read as int.
        return std::get<T>(platform::FindClass("PlayScriptB")->Field(field)->get(*play));
    }
    /// Two fingers `d` pixels apart, side by side around the middle of the screen.
    void Fingers(float d) {
        // A distance of 300 puts the fingers at x 390 and 690.
        w.Engine().input().SetTouches({{540 - d / 2, 960, 0}, {540 + d / 2, 960, 0}});
        w.Frames(1);
    }
    int Logged(const std::string& prefix) {
        int n = 0;
        for (auto& line : w.Engine().log().Lines()) n += line.text.starts_with(prefix) ? 1 : 0;
        return n;
    }
};

// The distance changes by 0.2 for each pixel the fingers move: 10 pixels apart take 200 to 198.
// The result is held within 120 to 300, and a change of 1.5 pixels is ignored.
TEST(StagedPinch, ChangesTheCameraDistanceInsideItsRangeOnly) {
    struct Case {
        float start, fingersFrom, fingersTo, expected;
    } cases[] = {
        {200, 300, 310, 198},  // apart: closer
        {200, 300, 290, 202},  // together: farther
        {120, 300, 310, 120},  // already at the near end
        {300, 300, 290, 300},  // already at the far end
        {200, 300, 301.5f, 200},  // within the dead zone
    };
    for (const Case& c : cases) {
        Staged s;
        CamWallGuard::closestDistance1 = c.start;
        // The first frame with two fingers only stores their distance and starts the zoom; the
        // second is measured against it.
        s.Fingers(c.fingersFrom);
        EXPECT_TRUE(s.Get<bool>("ScrZoom"));
        s.Fingers(c.fingersTo);
        EXPECT_NEAR(CamWallGuard::closestDistance1, c.expected, 1e-3) << c.start << " " << c.fingersTo;
    }
}

TEST(StagedPinch, AMoveInsideTheDeadZoneKeepsTheOlderReference) {
    Staged s;
    CamWallGuard::closestDistance1 = 200;
    s.Fingers(300);
    s.Fingers(301.5f);
    EXPECT_FLOAT_EQ(s.Get<float>("ScrTouchDistanceo"), 300);
    s.Fingers(303);  // 3 pixels from the older distance, not 1.5 from the last
    EXPECT_NEAR(CamWallGuard::closestDistance1, 199.4f, 1e-3);
    EXPECT_FLOAT_EQ(s.Get<float>("ScrTouchDistanceo"), 303);
}

TEST(StagedPinch, IsNotReadBeforeTheRunHasStartedNorWithOneFinger) {
    Staged s;
    s.Set("CheckTouchTime1", 3.0f);
    CamWallGuard::closestDistance1 = 200;
    s.Fingers(300);
    // If it were read, this spread of 40 pixels would take the distance to 192.
    s.Fingers(340);
    EXPECT_FLOAT_EQ(CamWallGuard::closestDistance1, 200);
    EXPECT_FALSE(s.Get<bool>("ScrZoom"));
    // With the start over, the single finger is the only reason left for no zoom.
    s.Set("CheckTouchTime1", -1.0f);
    s.w.Engine().input().SetTouches({{540, 960, 0}});
    s.w.Frames(1);
    EXPECT_FALSE(s.Get<bool>("ScrZoom"));
}

TEST(StagedPinch, TwoFingersDownStartNoRayPick) {
    for (int fingers : {1, 2}) {
        Staged s;
        // These two settings let one finger start a pick, which shows as CheckRayTime above zero;
        // without them the two-finger case would prove nothing.
        s.Set("StartRunFlag", true);
        s.Set("KeyBusyTime", -1.0f);
        std::vector<platform::Vec3> points{{500, 900, 0}, {600, 900, 0}};
        points.resize(static_cast<std::size_t>(fingers));
        s.w.Engine().input().SetTouches(points);
        s.w.Frames(1);
        EXPECT_EQ(s.Get<float>("CheckRayTime") > 0, fingers == 1) << fingers << " finger(s)";
    }
}

TEST(StagedKeys, PageDownAndPageUpMoveTheDistanceByThreeQuartersAFrameForAThirdOfASecond) {
    struct Case {
        platform::Key key;
        const char* log;
        float sign;
    } cases[] = {{platform::Key::PageDown, "aaaa ", 1}, {platform::Key::PageUp, "bbbb ", -1}};
    for (const Case& c : cases) {
        Staged s;
        CamWallGuard::closestDistance1 = 200;
        s.w.Engine().input().KeyDown(c.key);
        s.w.Frames(1);
        // The key is down for one frame only. The timer it started carries the move on, and 40
        // frames are enough for it to run out.
        s.w.Engine().input().KeyUp(c.key);
        s.w.Frames(40);
        int frames = s.Logged(c.log);
        // 0.3 s of frames at 60 per second; the key's own frame only starts the timer.
        EXPECT_NEAR(frames, 18, 1);
        // Taken from the logged frame count, since rounding may add or drop a frame: 18 frames
        // give 13.5, so 213.5 or 186.5.
        EXPECT_NEAR(CamWallGuard::closestDistance1, 200 + c.sign * 0.75f * static_cast<float>(frames), 1e-3);
    }
}

TEST(StagedOutcome, AHazardDoesNotEndTheStageButTheFinishDoes) {
    Staged s;
    s.Set("StartRunFlag", true);
    s.Set("TaskStep", 2014);
    MakeCube::FinalFlag = MakeCube::kFinalLost;
    // Several frames pass with the loss flag up, so a delayed reaction to it would show as well.
    s.w.Frames(5);
    EXPECT_EQ(PlayScriptB::GameOverType, PlayScriptB::kOverUndecided);
    EXPECT_EQ(s.Get<int>("TaskStep"), 2014);
    MakeCube::FinalFlag = MakeCube::kFinalWon;
    s.w.Frames(1);
    EXPECT_EQ(PlayScriptB::GameOverType, PlayScriptB::kOverStageWon);
    EXPECT_EQ(s.Get<int>("TaskStep"), 10000);
}

TEST(StagedRecords, AScoreUnderFiveRecordsNothingAndAnEqualScoreOnlyCounts) {
    Staged s;
    auto& prefs = s.w.Engine().prefs();
    s.play->WriteRecord(0, 4, 4);
    EXPECT_EQ(prefs.Get("RunMaxLevel", 0), 0);
    EXPECT_EQ(prefs.Get("RecordCount0_4", 0), 0);
    // The stored score equals the coming one, so it stays at 5 while the win count goes from 0 to
    // 1.
    prefs.Set("RecordScore0_4", 5);
    s.play->WriteRecord(0, 4, 5);
    EXPECT_EQ(prefs.Get("RecordScore0_4", 0), 5);
    EXPECT_EQ(prefs.Get("RecordCount0_4", 0), 1);
    // Winning level 4 unlocks 5, under the key without a difficulty digit; the key of difficulty 0
    // stays untouched.
    EXPECT_EQ(prefs.Get("RunMaxLevel", 0), 5);
    EXPECT_EQ(prefs.Get("RunMaxLevel0", 0), 0);
}

}  // namespace

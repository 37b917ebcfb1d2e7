/*
 * Checks the controller's sound requests and the speed of its carrier. A request is one static
 * number: CheckPlaySound plays the matching clip if sound is on and sets the number back to 0 in
 * either case, so no request outlives a poll. The audio service's play counts show what was heard.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioService.h"
#include "menus/MenuScript.h"
#include "platform/audio.h"
#include "play/PlayScript.h"
#include "play/TestWorld.h"

namespace {

// The play controller with its audio source and the clip names the scene gives it.
struct Cues {
    TestWorld w;
    PlayScript* play;

    Cues() {
        auto* scripts = w.Make("Scripts");
        scripts->AddComponent<platform::AudioSource>();
        play = scripts->AddComponent<PlayScript>();
        play->AudioPaired = "Sounds/AudioPaired";
        play->AudioStart = "Sounds/AudioStart";
        play->AudioNoPair = "Sounds/AudioNoPair";
        play->AudioGood = "Sounds/AudioGood";
        // The switch is static and one test turns it off, so each fixture turns it on again.
        MenuScript::SelSoundFlag = true;
    }
    int Plays(const char* clip) { return w.Engine().GetService<engine::AudioService>()->PlayCount(clip); }
    int Plays() { return w.Engine().GetService<engine::AudioService>()->PlayCount(); }
};

TEST(CuePlayer, PlaysTheRequestedCueOnceAndClearsTheRequest) {
    Cues c;
    PlayScript::PlayAudioIndex = PlayScript::AudioIdStart;
    c.play->CheckPlaySound();
    EXPECT_EQ(c.Plays("Sounds/AudioStart"), 1);
    EXPECT_EQ(PlayScript::PlayAudioIndex, 0);
    c.play->CheckPlaySound();
    EXPECT_EQ(c.Plays(), 1);
}

// AudioIdNoPair stays silent although the fixture gives it a clip name. Numbers such as 12 and -3
// must be cleared as well, or they would stay in the slot.
TEST(CuePlayer, ClearsWithoutASoundWhatItDoesNotPlay) {
    for (int request : {0, PlayScript::AudioIdNoPair, 12, -3}) {
        Cues c;
        PlayScript::PlayAudioIndex = request;
        c.play->CheckPlaySound();
        EXPECT_EQ(c.Plays(), 0) << request;
        EXPECT_EQ(PlayScript::PlayAudioIndex, 0) << request;
    }
}

TEST(CuePlayer, TheSoundSwitchSilencesTheCues) {
    Cues c;
    MenuScript::SelSoundFlag = false;
    PlayScript::PlayAudioIndex = PlayScript::AudioIdStart;
    c.play->CheckPlaySound();
    EXPECT_EQ(c.Plays(), 0);
    EXPECT_EQ(PlayScript::PlayAudioIndex, 0);
}

// There is one slot and no queue, so the second write replaces the first before the poll sees it.
TEST(CuePlayer, ALaterRequestInTheSameFrameWins) {
    Cues c;
    PlayScript::PlayAudioIndex = PlayScript::AudioIdPaired;
    PlayScript::PlayAudioIndex = PlayScript::AudioIdGood;
    c.play->CheckPlaySound();
    EXPECT_EQ(c.Plays("Sounds/AudioGood"), 1);
    EXPECT_EQ(c.Plays("Sounds/AudioPaired"), 0);
}

TEST(ForwardMotion, TheCarrierSpeedFollowsTheDifficulty) {
    // Each step of difficulty adds 0.6 to 8.5, up to 2: 8.5 + 2 * 0.6 = 9.7. A 7 gives the same
    // 9.7.
    for (auto [diff, speed] : {std::pair{0, 8.5f}, std::pair{1, 9.1f}, std::pair{2, 9.7f}, std::pair{7, 9.7f}}) {
        TestWorld w;
        MenuScript::SelDiff = diff;
        auto* carrier = w.Make("MastForward");
        carrier->SetPosition({17, 0, 0});
        auto* play = w.Make("Scripts")->AddComponent<PlayScript>();
        // This frame passes before the run flag is set, so the carrier is still at z 0 and the
        // next 60 frames measure its speed directly.
        w.Frames(1);
        const platform::FieldInfo* run = platform::FindClass("PlayScript")->Field("StartRunFlag");
        run->set(*play, true);
        w.Frames(60);  // one second of frames
        EXPECT_NEAR(carrier->Position().z, speed, 1e-3) << diff;
        EXPECT_EQ(carrier->Position().x, 17);
    }
}

}  // namespace

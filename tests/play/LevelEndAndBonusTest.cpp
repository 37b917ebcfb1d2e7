/*
 * Calls the controller's level-end counter and bonus methods directly, with no frames run, and
 * reads the statics they leave. CheckBonusStreak posts indices into the two BonusIdx slots,
 * UpdateAddBonus empties them, and AddBonus turns an index into points and a cue request; -1 marks
 * an empty slot.
 */
#include <gtest/gtest.h>

#include "levels/MakeCube.h"
#include "menus/StartScript.h"
#include "play/PlayScript.h"
#include "play/TestWorld.h"

namespace {

TEST(LevelEndCounter, RaisesBannerAndInterstitialReloadsInTurnAndWrapsAtOneHundred) {
    TestWorld w;
    auto* play = w.Make("Scripts")->AddComponent<PlayScript>();
    PlayScript::AdSwitchIdx = 0;
    std::string requests;
    for (int end = 1; end <= 104; ++end) {
        // Cleared before each end, so the letter shows what this end alone raised. A '!' would
        // mean both at once.
        StartScript::BannerViewReloadFlag = false;
        StartScript::InterstitialReloadFlag = false;
        play->CountLevelEnd();
        if (end == 100) {
            EXPECT_EQ(PlayScript::AdSwitchIdx, 0);
        }
        requests += StartScript::BannerViewReloadFlag ? (StartScript::InterstitialReloadFlag ? '!' : 'B')
                                                      : (StartScript::InterstitialReloadFlag ? 'I' : '-');
    }
    EXPECT_EQ(requests.substr(0, 8), "B-I-B-I-");
    // Characters 96 to 103 are the ends 97 to 104. The counter is back at 0 on the 100th, so the
    // 101st counts as 1 and raises the banner again.
    EXPECT_EQ(requests.substr(96, 8), "B-I-B-I-");  // the 100th end raises nothing and the pattern goes on
    EXPECT_EQ(PlayScript::AdSwitchIdx, 4);
}

TEST(Bonus, EveryTenthCollectibleTakenPostsTheStreakIndex) {
    TestWorld w;
    auto* play = w.Make("Scripts")->AddComponent<PlayScript>();
    play->InitBonus();
    MakeCube::CardDefAmount = 40;
    MakeCube::CardAmount = 40;
    play->CheckBonusStreak();
    EXPECT_EQ(PlayScript::BonusIdx, (std::array<int, 2>{-1, -1}));
    // Nine taken, one short of the first bonus.
    MakeCube::CardAmount = 31;
    play->CheckBonusStreak();
    EXPECT_EQ(PlayScript::BonusIdx, (std::array<int, 2>{-1, -1}));
    MakeCube::CardAmount = 19;  // 21 taken in one go: the 10th and the 20th
    play->CheckBonusStreak();
    EXPECT_EQ(PlayScript::BonusIdx, (std::array<int, 2>{0, 1}));
}

TEST(Bonus, AwardsThePointsOfItsIndexAndAsksForItsCue) {
    struct Case {
        int idx, points, cue;
    };
    // Up to index 2 the award is 100, then it grows by 100 an index and stops at 500 from index 6.
    // The cue changes with the first award above 100.
    for (const Case& c : {Case{0, 100, 1}, Case{2, 100, 1}, Case{3, 200, 6}, Case{6, 500, 6}, Case{9, 500, 6}}) {
        TestWorld w;
        auto* play = w.Make("Scripts")->AddComponent<PlayScript>();
        PlayScript::CurrentScore = 50;
        PlayScript::PlayAudioIndex = 0;
        play->AddBonus(c.idx);
        EXPECT_EQ(PlayScript::CurrentScore, 50 + c.points) << c.idx;
        EXPECT_EQ(PlayScript::PlayAudioIndex, c.cue) << c.idx;
    }
}

TEST(Bonus, ThePollEmptiesBothSlotsInOneFrame) {
    TestWorld w;
    auto* play = w.Make("Scripts")->AddComponent<PlayScript>();
    PlayScript::CurrentScore = 0;
    // Index 4 gives 300 and index 0 gives 100, added in slot order. Each award writes the single
    // cue slot, so the cue of index 0 replaces that of index 4.
    PlayScript::BonusIdx = {4, 0};
    play->UpdateAddBonus();
    EXPECT_EQ(PlayScript::CurrentScore, 400);
    EXPECT_EQ(PlayScript::BonusIdx, (std::array<int, 2>{-1, -1}));
    EXPECT_EQ(PlayScript::PlayAudioIndex, PlayScript::AudioIdPaired);  // the later award's cue wins
}

}  // namespace

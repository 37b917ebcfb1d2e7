// The advertising controller over the simulated network: the request flags and their step
// machine, the banner, the full-screen formats, the app-open expiry and the foreground.

#include <gtest/gtest.h>

#include "ads/AdsTestGame.h"
#include "platform/clock.h"
#include "platform/scene.h"
#include "platform/scenes.h"

namespace adstest {
namespace {

// The tests boot a game, raise StartScript's static request flags or call its methods directly,
// step the engine by fixed frames, and then compare the game's log lines and the ad on screen with
// what is expected. Started first lets the opening requests finish. Each TakeLog call consumes
// what it returns, so an exact comparison covers only the lines written since the call before.
// FieldOf looks a field up by name in the registered class and widens an int to float, which lets
// a test watch StepCount. The name must be a registered field that holds an int or a float.
float FieldOf(StartScript* s, const char* name) {
    const platform::FieldInfo* f = platform::FindClass("StartScript")->Field(name);
    platform::Value v = f->get(*s);
    if (auto* i = std::get_if<int>(&v)) return static_cast<float>(*i);
    return std::get<float>(v);
}

// A game in its menu, its opening requests served: the app-open ad, the interstitial and the
// banner loaded, the step machine idle.
struct Started : AdsGame {
    // Four seconds are 240 frames of 1/60 s. The opening lines are then dropped, so a test that
    // compares the whole log sees only what it caused itself.
    Started() {
        Seconds(4);
        TakeLog();
    }
};

TEST(StartScriptAds, FlagsAreTakenInTheirOrderOnePerFrame) {
    Started g;
    StartScript* s = g.Controller();
    // All eight flags go up before a single frame runs, and the array is not in the order in which
    // the controller takes them. The order seen below is therefore the controller's own.
    for (bool* flag : {&StartScript::RewarCloseFlag, &StartScript::RewarReloadFlag, &StartScript::RewarShowFlag,
                       &StartScript::BannerViewCloseFlag, &StartScript::BannerViewReloadFlag,
                       &StartScript::InterstitialCloseFlag, &StartScript::InterstitialReloadFlag,
                       &StartScript::InterstitialShowFlag})
        *flag = true;
    // Steps as they stand after each frame; the waits of 2101 and 3101 last at least 0.1 s.
    std::vector<int> seen;
    // Forty frames are about 0.67 s, enough for both waits of 0.1 s and a frame for each flag.
    // Only changes of step are kept, so the exact number of frames spent waiting does not matter.
    for (int i = 0; i < 40; ++i) {
        g.Frames(1);
        int step = static_cast<int>(FieldOf(s, "StepCount"));
        if (seen.empty() || seen.back() != step) seen.push_back(step);
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 2101, 0, 3101, 0}));
    // A single interstitial reload writes its line once in the tests below, so the second one
    // counted here comes from another of the raised flags.
    auto log = g.TakeLog();
    // Show (nothing to show, nothing written), reload, close, banner, then the rewarded three.
    EXPECT_EQ(std::count(log.begin(), log.end(), "Reload  Interstitial "), 2);
    EXPECT_TRUE(AdsGame::Has(log, "Rewarded ad is not ready yet."));
    EXPECT_TRUE(AdsGame::Has(log, "Requesting Rewarded ad."));
    // Checks the two ends of the array above: a flag that has been taken is false again.
    for (bool* flag : {&StartScript::InterstitialShowFlag, &StartScript::RewarCloseFlag}) EXPECT_FALSE(*flag);
}

TEST(StartScriptAds, ReloadWaitsATenthOfASecondAcrossSceneLoads) {
    Started g;
    StartScript::BannerViewReloadFlag = true;
    g.Frames(1);
    EXPECT_EQ(FieldOf(g.Controller(), "StepCount"), 3101);
    // Two loads back to back inside the wait: the controller and its step are kept.
    platform::LoadScene("Mid");
    g.Frames(1);
    platform::LoadScene("Menu");
    // Three frames, 0.05 s, have now passed since the step became 3101, so the wait must still be
    // running. The four frames after this check make seven, about 0.117 s, which is past the tenth
    // of a second.
    g.Frames(2);
    EXPECT_EQ(FieldOf(g.Controller(), "StepCount"), 3101);
    g.Frames(4);
    EXPECT_EQ(FieldOf(g.Controller(), "StepCount"), 0);
    g.Seconds(1.5f);  // the menu's own requests replace this banner with a fresh one
    EXPECT_TRUE(AdsGame::Has(g.TakeLog(), "Banner ad loaded."));
}

TEST(StartScriptAds, RequestRaisedDuringASequenceWaitsAndRunsOnce) {
    Started g;
    StartScript::InterstitialReloadFlag = true;
    g.Frames(2);
    // The flag is a bool, so raising it twice during the wait leaves one pending request. With the
    // first reload that makes two runs, not three.
    StartScript::InterstitialReloadFlag = true;  // while 2101 waits
    StartScript::InterstitialReloadFlag = true;
    g.Seconds(1);
    auto log = g.TakeLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "Reload  Interstitial "), 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Interstitial ad loaded."), 2);
    // A further silent second shows that no third run was left over.
    g.Seconds(1);
    EXPECT_TRUE(g.TakeLog().empty());
}

TEST(StartScriptAds, BannerCloseWithoutBannerDoesNothingAndReloadCreatesOne) {
    Started g;
    for (int i = 0; i < 2; ++i) {  // the menu's banner goes, then there is none to close
        StartScript::BannerViewCloseFlag = true;
        g.Frames(2);
        EXPECT_FALSE(g.Ads().BannerShown());
    }
    // Closing writes nothing, whether or not there was a banner to close.
    EXPECT_TRUE(g.TakeLog().empty());
    StartScript::BannerViewReloadFlag = true;
    g.Seconds(1);
    // The exact list also shows that the banner's request writes no line of its own, unlike the
    // rewarded formats, which log "Requesting".
    EXPECT_EQ(g.TakeLog(), std::vector<std::string>{"Banner ad loaded."});
    EXPECT_TRUE(g.Ads().BannerShown());
    StartScript::BannerViewCloseFlag = true;
    g.Frames(1);
    EXPECT_FALSE(g.Ads().BannerShown());
}

TEST(StartScriptAds, BannerThatFailsStaysAbsentUntilTheNextReload) {
    Started g;
    // Started already has a banner, so this also shows that a reload gives up the old banner even
    // when no new one arrives.
    g.Ads().fill = false;
    StartScript::BannerViewReloadFlag = true;
    g.Seconds(1);
    EXPECT_EQ(g.TakeLog(), std::vector<std::string>{"Banner ad failed to load with error: No fill."});
    EXPECT_FALSE(g.Ads().BannerShown());
}

TEST(StartScriptAds, ShowBeforeLoadDoesNothingAndWritesNothing) {
    Started g;
    // Started holds a loaded interstitial. Nothing shows below, so a new request must drop the
    // earlier ad at once instead of keeping it until the answer comes.
    g.Controller()->RequestAndLoadInterstitialAd();  // asked, not answered yet
    StartScript::InterstitialShowFlag = true;
    g.Frames(2);
    EXPECT_TRUE(g.TakeLog().empty());
    EXPECT_EQ(g.Shown(), "off");
}

TEST(StartScriptAds, InterstitialShowsOnceThenTheSdkRefuses) {
    Started g;
    g.Controller()->RequestAndLoadInterstitialAd();
    g.Seconds(0.6f);
    g.Controller()->ShowInterstitialAd();
    // Read without a frame in between: the ad is on screen as soon as the call returns.
    EXPECT_EQ(g.Shown(), "interstitial");
    g.Frames(1);
    ASSERT_TRUE(g.Ads().Close());
    g.Controller()->ShowInterstitialAd();  // the SDK says it cannot be shown again: nothing asked
    EXPECT_EQ(g.Shown(), "off");
    // The exact list ends at the close, so the second show added neither an event nor an error
    // line.
    EXPECT_EQ(g.TakeLog(), (std::vector<std::string>{"Interstitial ad loaded.", "Interstitial ad opening.",
                                                     "Interstitial ad recorded an impression.",
                                                     "Interstitial ad closed."}));
}

TEST(StartScriptAds, ReloadWhileTheInterstitialIsOnScreenTakesItAwayWithoutEvents) {
    Started g;
    g.Controller()->RequestAndLoadInterstitialAd();
    g.Seconds(0.6f);
    g.Controller()->ShowInterstitialAd();
    g.Frames(1);
    // Drops the loading and opening lines, so the last comparison holds only what the reload
    // causes.
    g.TakeLog();
    StartScript::InterstitialReloadFlag = true;
    g.Frames(1);
    EXPECT_EQ(g.Shown(), "off");
    EXPECT_FALSE(g.Ads().Close());
    g.Seconds(1);
    // There is no "Interstitial ad closed." here: an ad taken away by a reload does not report its
    // closing.
    EXPECT_EQ(g.TakeLog(), (std::vector<std::string>{"Reload  Interstitial ", "Interstitial ad loaded."}));
}

TEST(StartScriptAds, RewardedFormats) {
    struct Case {
        const char* name;
        void (StartScript::*load)();
        void (StartScript::*show)();
        std::vector<std::string> log;
    } cases[] = {
        {"rewarded, empty unit", &StartScript::RequestAndLoadRewardedAd, &StartScript::ShowRewardedAd,
         {"Requesting Rewarded ad.", "Rewarded ad failed to load with error: Invalid ad unit id.",
          "Rewarded ad is not ready yet."}},
        {"rewarded interstitial", &StartScript::RequestAndLoadRewardedInterstitialAd,
         &StartScript::ShowRewardedInterstitialAd,
         {"Requesting Rewarded Interstitial ad.", "Rewarded interstitial ad loaded.",
          "Rewarded intersitial ad opening.", "Rewarded intersitial ad recorded an impression.",
          "Rewarded Interstitial ad Rewarded : 10", "Rewarded intersitial ad closed."}},
    };
    // A fresh game for each case keeps the ads and log lines of one format out of the next.
    for (auto& c : cases) {
        Started g;
        (g.Controller()->*c.load)();
        g.Seconds(0.6f);
        (g.Controller()->*c.show)();
        g.Frames(1);
        // The result is ignored because the case with the empty unit has no ad on screen to close.
        g.Ads().Close();
        EXPECT_EQ(g.TakeLog(), c.log) << c.name;
        EXPECT_EQ(StartScript::RewardAmount, 0) << c.name << ": the reward callbacks only log";
    }
}

TEST(StartScriptAds, NotReadyTexts) {
    Started g;
    // Nothing has requested either rewarded format yet. Both then write a line, where an
    // interstitial that is not ready stays silent.
    g.Controller()->ShowRewardedAd();
    g.Controller()->ShowRewardedInterstitialAd();
    EXPECT_EQ(g.TakeLog(), (std::vector<std::string>{"Rewarded ad is not ready yet.",
                                                     "Rewarded Interstitial ad is not ready yet."}));
}

TEST(StartScriptAds, PaidLineHasNoClosingParenthesis) {
    Started g;
    g.Controller()->RequestAndLoadInterstitialAd();
    g.Seconds(0.6f);
    g.Controller()->ShowInterstitialAd();
    g.TakeLog();
    ASSERT_TRUE(g.Ads().Paid("USD", 1500));
    EXPECT_EQ(g.TakeLog(), std::vector<std::string>{"Interstitial ad received a paid event. (currency: USD, value: 1500"});
}

TEST(StartScriptAds, AdInspector) {
    Started g;
    g.Controller()->OpenAdInspector();
    // Both lines are there without a frame having run, so the inspector's answer arrives within
    // the call.
    EXPECT_EQ(g.TakeLog(), (std::vector<std::string>{"Open ad Inspector.", "Ad Inspector opened successfully."}));
}

// The app-open ad loads at 10:00; the clock is then set to the moment of the return.
TEST(StartScriptAds, AppOpenAdExpiresFourHoursAfterItsLoad) {
    struct Case {
        int hour, minute, second;
        bool shown;
    } cases[] = {{13, 59, 0, true}, {13, 59, 59, true}, {14, 0, 0, false}, {15, 30, 0, false}};
    for (auto& c : cases) {
        // A plain AdsGame, not Started, because the test has to catch the request before it is
        // answered and set the clock for that moment.
        AdsGame g;
        g.Ads().latency = 0;  // the answer comes at the start of the next frame
        while (!AdsGame::Has(g.TakeLog(), "Requesting App Open ad.")) g.Frames(1);
        g.game->SetLocalTime(platform::DateTime{2026, 5, 1, 9, 59, 59, 983});  // 10:00:00 one frame on
        g.Frames(1);
        // The answer has to fall in this very frame, since its time starts the four hours. A
        // return at 13:59:59 still shows the ad, while one at exactly 14:00:00 does not.
        ASSERT_TRUE(AdsGame::Has(g.TakeLog(), "App Open ad loaded. Please background the app and return."));
        g.game->SetLocalTime(platform::DateTime{2026, 5, 1, c.hour, c.minute, c.second, 0});
        g.game->SetBackground(true);
        g.game->SetBackground(false);
        g.Frames(1);
        EXPECT_EQ(g.Shown(), c.shown ? "app-open" : "off") << c.hour << ":" << c.minute << ":" << c.second;
    }
}

TEST(StartScriptAds, TwoReturnsWithinFifteenSecondsAskTwiceAndRequestFifteenAfterTheLast) {
    AdsGame g;
    g.Seconds(2.5f);
    g.TakeLog();
    g.game->SetBackground(true);
    g.game->SetBackground(false);
    g.Frames(1);
    ASSERT_EQ(g.Shown(), "app-open");
    g.Ads().Close();
    g.Seconds(5);
    g.game->SetBackground(true);
    g.game->SetBackground(false);
    g.Frames(1);
    EXPECT_EQ(g.Shown(), "off");
    // With the frame before it, this is about 14.82 s after the second return, just short of
    // fifteen. Had the first return set the time, the request would have come about ten seconds in
    // and be in this log. The 0.4 s that follow pass the mark.
    g.Seconds(14.8f);
    auto log = g.TakeLog();
    EXPECT_TRUE(AdsGame::Has(log, "App open ad failed to show with error: Ad already shown.")) << log.size();
    EXPECT_FALSE(AdsGame::Has(log, "Requesting App Open ad."));
    g.Seconds(0.4f);
    EXPECT_EQ(g.TakeLog(), std::vector<std::string>{"Requesting App Open ad."});
}

TEST(StartScriptAds, FailedAppOpenLoadShowsNothingAndTheReturnAsksAgain) {
    AdsGame g;
    g.Ads().fill = false;
    g.Seconds(2.5f);
    EXPECT_TRUE(AdsGame::Has(g.TakeLog(), "App open ad failed to load with error: No fill."));
    g.Ads().fill = true;
    g.game->SetBackground(true);
    g.game->SetBackground(false);
    g.Frames(1);
    EXPECT_EQ(g.Shown(), "off");
    // Fifteen seconds until the new request, and 0.6 s more for the network's answer.
    g.Seconds(15.6f);
    auto log = g.TakeLog();
    EXPECT_EQ(log, (std::vector<std::string>{"App State is Background", "App State is Foreground",
                                             "Requesting App Open ad.",
                                             "App Open ad loaded. Please background the app and return."}));
}

TEST(StartScriptAds, EventHooksCallTheirListeners) {
    Started g;
    // A listener that takes the banner down as soon as it loads, and one that names nothing.
    g.Controller()->OnAdLoadedEvent = {"StartObj:StartScript.DestroyBannerAd", "Nowhere:StartScript.ShowAppOpenAd"};
    StartScript::BannerViewReloadFlag = true;
    g.Seconds(1);
    EXPECT_TRUE(AdsGame::Has(g.TakeLog(), "Banner ad loaded."));
    EXPECT_FALSE(g.Ads().BannerShown());
    // Reads the engine's own lines because TakeLog returns only the text, without the error mark,
    // and has already consumed these.
    auto& lines = g.game->log().Lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const engine::LogLine& l) {
        return l.error && l.text.find("no object at 'Nowhere'") != std::string::npos;
    }));
}

TEST(StartScriptAds, AnswerAfterTheControllerIsGoneIsDropped) {
    Started g;
    g.Controller()->RequestAndLoadInterstitialAd();
    // The request is still unanswered when its controller goes. The silent second below shows that
    // the late answer writes nothing.
    platform::Destroy(&g.Controller()->Object());
    g.Seconds(1);
    EXPECT_TRUE(g.TakeLog().empty());
}

}  // namespace
}  // namespace adstest

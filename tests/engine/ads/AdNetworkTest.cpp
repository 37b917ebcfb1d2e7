// The simulated ad network through the SDK interface: what a load answers and when, showing
// once, no event after destroy, the input the game gets while an ad is on screen, the queue.

#include <gtest/gtest.h>

#include "ads/AdsTestGame.h"
#include "platform/ads.h"
#include "platform/input.h"

namespace adstest {
namespace {
namespace ads = platform::ads;

// An empty scene: no controller, only the network and the SDK calls of the test.
struct Network : AdsGame {
    Network() : AdsGame("Mid") {}
    // Loads an ad and waits for it. The callback writes to the local `got` by reference, so the
    // answer has to arrive within the 0.6 s run below, before this function returns. A refused
    // load gives nullptr. With a log, the handlers keep the bare pointer, so the vector must
    // outlive the ad's last event.
    std::shared_ptr<ads::InterstitialAd> LoadInterstitial(std::vector<std::string>* log = nullptr) {
        std::shared_ptr<ads::InterstitialAd> got;
        ads::LoadInterstitialAd("gleaner-test/interstitial", {}, [&got, log](auto ad, const auto&) {
            got = ad;
            if (log && ad) {
                ad->events.OnAdFullScreenContentOpened = [log] { log->push_back("opened"); };
                ad->events.OnAdFullScreenContentClosed = [log] { log->push_back("closed"); };
                ad->events.OnAdImpressionRecorded = [log] { log->push_back("impression"); };
                ad->events.OnAdClicked = [log] { log->push_back("click"); };
                ad->events.OnAdFullScreenContentFailed = [log](const ads::AdError& e) {
                    log->push_back("failed: " + e.message);
                };
            }
        });
        Seconds(0.6f);
        return got;
    }
    // Press and release each get a frame of their own, so the game and the ad see them as two
    // separate changes.
    void Tap(float x, float y) {
        game->input().PointerDown(0, x, y);
        Frames(1);
        game->input().PointerUp(0, x, y);
        Frames(1);
    }
};

// The last case is wrong in both ways, with an empty unit and no fill, and shows that the unit id
// is judged first.
TEST(AdNetwork, LoadAnswers) {
    struct Case {
        const char* unit;
        bool fill;
        const char* error;  ///< "" when an ad comes
    } cases[] = {{"gleaner-test/interstitial", true, ""},
                 {"any/other-unit", true, ""},
                 {"", true, "Invalid ad unit id."},
                 {"gleaner-test/interstitial", false, "No fill."},
                 {"", false, "Invalid ad unit id."}};
    for (auto& c : cases) {
        Network n;
        n.Ads().fill = c.fill;
        bool answered = false, gotAd = false;
        std::string error;
        ads::LoadAppOpenAd(c.unit, ads::ScreenOrientation::Portrait, {}, [&](auto ad, const auto& e) {
            answered = true;
            gotAd = ad != nullptr;
            if (e) error = e->message;
        });
        n.Frames(29);  // 0.48 s: not yet
        EXPECT_FALSE(answered) << c.unit;
        // 31 frames make about 0.517 s, so the answer must fall between 0.483 s and 0.517 s after
        // the load.
        n.Frames(2);
        EXPECT_TRUE(answered) << c.unit;
        EXPECT_EQ(error, c.error) << c.unit;
        EXPECT_EQ(gotAd, *c.error == '\0') << c.unit;
    }
}

TEST(AdNetwork, AnAdShowsOnceAndOneAtATime) {
    Network n;
    std::vector<std::string> log, other;
    auto first = n.LoadInterstitial(&log);
    auto second = n.LoadInterstitial(&other);
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->CanShowAd());
    first->Show();
    EXPECT_FALSE(first->CanShowAd());
    // A refused show does not use the ad up: `second` gets a failure event, yet CanShowAd is still
    // true for it at the end.
    second->Show();  // while the first covers the screen
    // Show alone sends "opened" but no impression, as DestroyedAdsSendNothing proves; this frame
    // leaves time for the impression before the close.
    n.Frames(1);
    ASSERT_TRUE(n.Ads().Close());
    first->Show();
    EXPECT_EQ(log, (std::vector<std::string>{"opened", "impression", "closed", "failed: Ad already shown."}));
    EXPECT_EQ(other, (std::vector<std::string>{"failed: Another ad is already showing."}));
    EXPECT_TRUE(second->CanShowAd());
}

TEST(AdNetwork, DestroyedAdsSendNothing) {
    Network n;
    std::vector<std::string> log;
    auto ad = n.LoadInterstitial(&log);
    ad->Show();
    ad->Destroy();  // on screen: it goes at once, without its impression or close
    n.Frames(2);
    EXPECT_EQ(n.Shown(), "off");
    EXPECT_EQ(log, std::vector<std::string>{"opened"});
    ad->Show();
    EXPECT_FALSE(ad->CanShowAd());

    int bannerEvents = 0;
    auto banner = ads::CreateBannerView("gleaner-test/banner", {1080, 90}, ads::AdPosition::Bottom);
    banner->OnBannerAdLoaded = [&] { ++bannerEvents; };
    banner->LoadAd({});
    banner->Destroy();  // before the answer
    // Twice the usual load delay, so an answer that Destroy had not cancelled would have arrived
    // by now.
    n.Seconds(1);
    EXPECT_EQ(bannerEvents, 0);
    EXPECT_FALSE(n.Ads().BannerShown());
}

TEST(AdNetwork, BannerSizeFollowsTheWidth) {
    Network n;
    // The heights fit width * 50 / 320, cut to a whole number and held between 50 and 90: 400
    // gives 62.5 and so 62, 576 gives exactly 90, 200 would give 31 but is raised to 50, and 1080
    // would give 168 but is held to 90.
    struct Case {
        int width, height;
    } cases[] = {{320, 50}, {200, 50}, {400, 62}, {576, 90}, {1080, 90}};
    for (auto& c : cases) EXPECT_EQ(ads::CurrentOrientationAnchoredAdaptiveBannerSize(c.width).height, c.height) << c.width;
}

TEST(AdNetwork, NewestBannerReplacesTheOld) {
    Network n;
    auto a = ads::CreateBannerView("gleaner-test/banner", {1080, 90}, ads::AdPosition::Bottom);
    a->LoadAd({});
    n.Seconds(0.6f);
    EXPECT_TRUE(n.Ads().BannerShown());
    auto b = ads::CreateBannerView("", {1080, 90}, ads::AdPosition::Bottom);
    b->LoadAd({});
    n.Seconds(0.6f);  // the new one failed: nothing shows, the old one is replaced all the same
    EXPECT_FALSE(n.Ads().BannerShown());
}

TEST(AdNetwork, FullScreenAdTakesEveryInput) {
    Network n;
    std::vector<std::string> log;
    auto ad = n.LoadInterstitial(&log);
    n.game->input().KeyDown(platform::Key::Escape);  // held by the game before the ad comes up
    n.Frames(1);
    ad->Show();
    n.Frames(1);
    // A key that went down before the ad and was never released must read as up while the ad
    // covers the game.
    EXPECT_FALSE(platform::GetKey(platform::Key::Escape));
    // Pointer, key and touch all start in the same frame, so one pass checks that none of the
    // three reaches the game.
    n.game->input().PointerDown(0, 300, 300);
    n.game->input().KeyDown(platform::Key::Q);
    n.game->input().SetTouches({{400, 400, 0}});
    n.Frames(1);
    EXPECT_FALSE(platform::GetMouseButtonDown(0));
    EXPECT_FALSE(platform::GetKeyDown(platform::Key::Q));
    EXPECT_EQ(platform::TouchCount(), 0);
    n.game->input().SetTouches({});  // the touch's tap on the card is its click
    n.game->input().PointerUp(0, 300, 300);
    n.Frames(1);
    platform::Vec3 close = engine::AdNetwork::CloseButtonRect(1080, 1920).Center();
    n.game->input().PointerDown(0, close.x, close.y);  // pressed on close, released on the card
    n.Frames(1);
    // A press and release on different targets count as neither: the ad stays up, and the log at
    // the end still holds the single click from the earlier tap.
    n.game->input().PointerUp(0, 300, 300);
    n.Frames(1);
    EXPECT_EQ(n.Shown(), "interstitial");
    n.Tap(close.x, close.y);
    EXPECT_EQ(n.Shown(), "off");
    EXPECT_EQ(log, (std::vector<std::string>{"opened", "impression", "click", "closed"}));
    // The game has its input back.
    n.game->input().PointerDown(0, 300, 300);
    n.Frames(1);
    EXPECT_TRUE(platform::GetMouseButtonDown(0));
}

TEST(AdNetwork, BannerTakesOnlyThePressesOnIt) {
    Network n;
    auto banner = ads::CreateBannerView("gleaner-test/banner", {1080, 90}, ads::AdPosition::Bottom);
    banner->LoadAd({});
    n.Seconds(0.6f);
    // Heights are measured from the bottom edge, where the 90-high banner sits, so 89 is its last
    // checked point inside and 91 the first outside. The press is at x 540, the middle of its 1080
    // width.
    struct Case {
        float y;
        bool game;
    } cases[] = {{10, false}, {89, false}, {91, true}, {1000, true}};
    for (auto& c : cases) {
        n.game->input().PointerDown(0, 540, c.y);
        n.Frames(1);
        EXPECT_EQ(platform::GetMouseButtonDown(0), c.game) << c.y;
        // Released in every round, because GetMouseButtonDown reports only a fresh press and the
        // next case needs one.
        n.game->input().PointerUp(0, 540, c.y);
        n.Frames(1);
    }
}

TEST(AdNetwork, MainThreadQueueRunsOnceAtTheNextFrame) {
    Network n;
    int runs = 0;
    // The outer call adds 1 and the inner one 10, so the total tells which ran and how often: 1
    // after one frame, 11 after two, and still 11 later if neither runs again.
    ads::RunOnMainThread([&] {
        ++runs;
        ads::RunOnMainThread([&] { runs += 10; });  // queued while the queue runs: the frame after
    });
    EXPECT_EQ(runs, 0);
    n.Frames(1);
    EXPECT_EQ(runs, 1);
    n.Frames(1);
    EXPECT_EQ(runs, 11);
    n.Frames(3);
    EXPECT_EQ(runs, 11);
}

TEST(AdNetwork, PaidGoesToTheAdOnScreen) {
    Network n;
    // With no ad on screen there is nobody to pay, and Paid says so by returning false.
    EXPECT_FALSE(n.Ads().Paid("USD", 1));
    std::string paid;
    auto banner = ads::CreateBannerView("gleaner-test/banner", {1080, 90}, ads::AdPosition::Bottom);
    banner->OnAdPaid = [&](const ads::AdValue& v) { paid = "banner " + v.currencyCode + std::to_string(v.value); };
    banner->LoadAd({});
    // Its 0.6 s wait also brings the answer to the banner load above, which has no wait of its
    // own.
    auto ad = n.LoadInterstitial();
    ad->events.OnAdPaid = [&](const ads::AdValue& v) { paid = "card " + v.currencyCode + std::to_string(v.value); };
    // The interstitial is loaded by now but not shown, so the money goes to the banner. Once the
    // card is up it takes precedence, although nothing has hidden the banner.
    EXPECT_TRUE(n.Ads().Paid("EUR", 7));
    EXPECT_EQ(paid, "banner EUR7");
    ad->Show();
    EXPECT_TRUE(n.Ads().Paid("USD", 1500));
    EXPECT_EQ(paid, "card USD1500");
}

TEST(AdNetwork, RewardComesWhenTheRewardedAdIsClosed) {
    Network n;
    std::shared_ptr<ads::RewardedAd> ad;
    ads::LoadRewardedAd("gleaner-test/rewarded", {}, [&](auto a, const auto&) { ad = a; });
    n.Seconds(0.6f);
    ASSERT_TRUE(ad);
    std::vector<std::string> log;
    ad->events.OnAdFullScreenContentClosed = [&] { log.push_back("closed"); };
    // The reward handler is passed to Show but must stay silent until Close, and then run before
    // the closed event. The cast makes the amount print as "10" even if its type has a fraction.
    ad->Show([&](const ads::Reward& r) { log.push_back(r.type + " " + std::to_string(static_cast<int>(r.amount))); });
    EXPECT_TRUE(log.empty());
    n.Ads().Close();
    EXPECT_EQ(log, (std::vector<std::string>{"coins 10", "closed"}));
}

}  // namespace
}  // namespace adstest

// The advertising operations of StartScript: the request step machine, the banner and the four
// full-screen formats. SDK callbacks hold a handle to the controller, never a raw pointer, so an
// answer that arrives after the controller is gone is dropped.

#include <cstdio>
#include <type_traits>

#include "menus/StartScript.h"
#include "platform/app.h"
#include "platform/log.h"

namespace ads = platform::ads;

namespace {
// The network's published sample unit for rewarded interstitials.
constexpr const char* kRewardedInterstitialUnit = "gleaner-test/rewarded-interstitial";

// A reward amount as the platform writes a number by default (six significant digits): 10, 2.5.
std::string NumberText(double value) {
    char text[32];
    // Large amounts turn to exponent form: 1234567 gives "1.23457e+06". The longest result of %g
    // is far shorter than the buffer.
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}
}  // namespace

// One row of log texts per full-screen format. The callbacks keep a pointer to their row and may
// run long after the request, so a row must have static lifetime; a temporary would leave them
// dangling.
struct StartScript::FormatTexts {
    // Ends in ": " because the SDK's error message is appended, as with failedToShow.
    const char* failedWithError;
    // Used when the SDK reports no error but delivers no ad either.
    const char* failed;
    const char* loaded;
    const char* opened;
    const char* closed;
    const char* impression;
    const char* click;
    const char* failedToShow;
    const char* paid;
};

// The texts differ between formats only in their words, so each format is one table row.
static const StartScript::FormatTexts kInterstitial{
    "Interstitial ad failed to load with error: ", "Interstitial ad failed to load.", "Interstitial ad loaded.",
    "Interstitial ad opening.", "Interstitial ad closed.", "Interstitial ad recorded an impression.",
    "Interstitial ad recorded a click.", "Interstitial ad failed to show with error: ",
    "Interstitial ad received a paid event."};
static const StartScript::FormatTexts kRewarded{
    "Rewarded ad failed to load with error: ", "Rewarded ad failed to load.", "Rewarded ad loaded.",
    "Rewarded ad opening.", "Rewarded ad closed.", "Rewarded ad recorded an impression.",
    "Rewarded ad recorded a click.", "Rewarded ad failed to show with error: ", "Rewarded ad received a paid event."};
static const StartScript::FormatTexts kRewardedInterstitial{
    "Rewarded intersitial ad failed to load with error: ", "Rewarded intersitial ad failed to load.",
    "Rewarded interstitial ad loaded.", "Rewarded intersitial ad opening.", "Rewarded intersitial ad closed.",
    "Rewarded intersitial ad recorded an impression.", "Rewarded intersitial ad recorded a click.",
    "Rewarded intersitial ad failed to show with error: ", "Rewarded intersitial ad received a paid event."};
static const StartScript::FormatTexts kAppOpen{
    "App open ad failed to load with error: ", "App open ad failed to load.",
    "App Open ad loaded. Please background the app and return.", "App open ad opened.", "App open ad closed.",
    "App open ad recorded an impression.", "App open ad recorded a click.", "App open ad failed to show with error: ",
    "App open ad received a paid event."};

// ---- The request step machine ----

void StartScript::RunRequests() {
    // A new request is picked up only while the machine is idle. Flags raised during a wait stay
    // set and are served once StepCount is back at 0.
    if (StepCount == 0) {
        const std::pair<bool*, int> order[] = {
            {&InterstitialShowFlag, 2000}, {&InterstitialReloadFlag, 2100}, {&InterstitialCloseFlag, 2200},
            {&BannerViewReloadFlag, 3100}, {&BannerViewCloseFlag, 3200},    {&RewarShowFlag, 5000},
            {&RewarReloadFlag, 5100},      {&RewarCloseFlag, 5200}};
        // The table order is the priority, and one flag is taken per call. If InterstitialShowFlag
        // and RewarShowFlag are both set, this call runs step 2000 and returns to 0, and the next
        // call takes 5000.
        for (auto [flag, step] : order)
            if (*flag) {
                *flag = false;
                // The step taken here runs in the same call, since the switch below reads the new
                // value.
                StepCount = step;
                break;
            }
    }
    // The countdown stops once it falls below zero. It is taken before the switch, so a wait set
    // by a step first shrinks on the following call.
    if (StepTime >= 0) StepTime -= platform::DeltaTime();
    const bool waiting = StepTime > 0;
    switch (StepCount) {
        case 2000:
            ShowInterstitialAd();
            StepCount = 0;
            break;
        case 2100:
            // With frames of 0.04 s the wait reads 0.06, then 0.02, then -0.02, so step 2101
            // starts the load on the third call after this one.
            StepTime = 0.1f;
            // The old ad goes before the wait, so ShowInterstitialAd has nothing to show until a
            // new one has loaded.
            DestroyInterstitialAd();
            platform::Log("Reload  Interstitial ");
            StepCount = 2101;
            break;
        case 2101:
            if (waiting) break;
            RequestAndLoadInterstitialAd();
            StepCount = 0;
            break;
        case 2200:
            DestroyInterstitialAd();
            platform::Log("Reload  Interstitial ");
            StepCount = 0;
            break;
        case 3100:
            // Unlike the interstitial reload, nothing is destroyed yet: the old banner stays until
            // RequestBannerAd replaces it after the wait.
            StepTime = 0.1f;
            StepCount = 3101;
            break;
        case 3101:
            if (waiting) break;
            RequestBannerAd();
            StepCount = 0;
            break;
        case 3200:
            DestroyBannerAd();
            StepCount = 0;
            break;
        case 5000:
            ShowRewardedAd();
            StepCount = 0;
            break;
        case 5100:
            // Only the reward record is cleared. The ad already held stays in rewardedAd until a
            // load succeeds and overwrites it.
            ClearReward();
            RequestAndLoadRewardedAd();
            StepCount = 0;
            break;
        case 5200:
            ClearReward();
            StepCount = 0;
            break;
        default: break;
    }
}

// Resets the record of the last reward and leaves rewardedAd alone, so closing through step 5200
// does not discard a loaded ad.
void StartScript::ClearReward() {
    RewardType = "";
    RewardAmount = 0;
    RewardStatus = ST_NONE;
    GetRewardAmountFlag = false;
}

// All formats send the same default request. The consent choice is not added here: ConsentScript
// sets it on the SDK itself.
ads::AdRequest StartScript::CreateAdRequest() const { return ads::AdRequest{}; }

void StartScript::PrintStatus(const std::string& text) const { platform::Log(text); }

// Nothing waits for initialisation: requests may reach the SDK before it completes.
void StartScript::HandleInitCompleteAction(const ads::InitializationStatus&) {}

void StartScript::Invoke(const std::vector<std::string>& hook) { platform::InvokeListeners(hook, Object()); }

// ---- Banner ----

void StartScript::RequestBannerAd() {
    // Destroying first means that the controller holds at most one banner, and that a failed load
    // leaves no old banner behind.
    DestroyBannerAd();
    // The width is read at each request, so a reload picks up a changed screen width.
    ads::AdSize size = ads::CurrentOrientationAnchoredAdaptiveBannerSize(platform::ScreenWidth());
    bannerView = ads::CreateBannerView(AD_BANNER_ID, size, ads::AdPosition::Bottom);
    // The handlers below capture this handle by value and resolve it on each event, which lets the
    // banner outlive the controller.
    platform::ComponentRef<StartScript> self(this);
    bannerView->OnBannerAdLoaded = [self] {
        if (auto* s = self.Get()) {
            s->PrintStatus("Banner ad loaded.");
            s->Invoke(s->OnAdLoadedEvent);
        }
    };
    bannerView->OnBannerAdLoadFailed = [self](const ads::AdError& error) {
        if (auto* s = self.Get()) {
            s->PrintStatus("Banner ad failed to load with error: " + error.GetMessage());
            s->Invoke(s->OnAdFailedToLoadEvent);
        }
    };
    bannerView->OnAdFullScreenContentOpened = [self] {
        if (auto* s = self.Get()) {
            s->PrintStatus("Banner ad opening.");
            s->Invoke(s->OnAdOpeningEvent);
        }
    };
    bannerView->OnAdFullScreenContentClosed = [self] {
        if (auto* s = self.Get()) {
            s->PrintStatus("Banner ad closed.");
            s->Invoke(s->OnAdClosedEvent);
        }
    };
    bannerView->OnAdPaid = [](const ads::AdValue&) {};
    // Loading comes last so that the handlers are in place even if the answer comes at once.
    bannerView->LoadAd(CreateAdRequest());
}

// May be called with no banner. The reset makes a repeated call do nothing, which lets
// RequestBannerAd call it unconditionally.
void StartScript::DestroyBannerAd() {
    if (!bannerView) return;
    bannerView->Destroy();
    bannerView.reset();
}

// ---- Full-screen formats ----

void StartScript::AttachEvents(ads::FullScreenEvents& events, const FormatTexts& texts) {
    platform::ComponentRef<StartScript> self(this);
    const FormatTexts* t = &texts;
    events.OnAdFullScreenContentOpened = [self, t] {
        if (auto* s = self.Get()) {
            s->PrintStatus(t->opened);
            s->Invoke(s->OnAdOpeningEvent);
        }
    };
    events.OnAdFullScreenContentClosed = [self, t] {
        if (auto* s = self.Get()) {
            s->PrintStatus(t->closed);
            s->Invoke(s->OnAdClosedEvent);
        }
    };
    events.OnAdImpressionRecorded = [self, t] {
        if (auto* s = self.Get()) s->PrintStatus(t->impression);
    };
    events.OnAdClicked = [self, t] {
        if (auto* s = self.Get()) s->PrintStatus(t->click);
    };
    events.OnAdFullScreenContentFailed = [self, t](const ads::AdError& error) {
        if (auto* s = self.Get()) s->PrintStatus(t->failedToShow + error.GetMessage());
    };
    // The paid line has no closing parenthesis: that is the text the game has always written.
    events.OnAdPaid = [self, t](const ads::AdValue& value) {
        if (auto* s = self.Get())
            s->PrintStatus(std::string(t->paid) + " (currency: " + value.currencyCode +
                           ", value: " + std::to_string(value.value));
    };
}

// Builds the load answer shared by the four full-screen formats. The member pointer says which
// field receives the ad: with &StartScript::rewardedAd a successful load ends up in rewardedAd.
// Error, missing ad and success are told apart in that order, and the first two return before the
// field is touched, so a failed load leaves its previous content.
template <class Ad>
ads::LoadCallback<Ad> StartScript::OnLoad(std::shared_ptr<Ad> StartScript::*field, const FormatTexts& texts) {
    platform::ComponentRef<StartScript> self(this);
    return [self, field, t = &texts](std::shared_ptr<Ad> ad, const std::optional<ads::AdError>& error) {
        // The handle is resolved when the answer arrives, not when the request is made, because
        // the scene may have changed in between.
        auto* s = self.Get();
        if (!s) return;
        if (error) {
            s->PrintStatus(t->failedWithError + error->GetMessage());
            return;
        }
        if (!ad) {
            s->PrintStatus(t->failed);
            return;
        }
        s->PrintStatus(t->loaded);
        s->*field = ad;
        // Only app-open ads carry an expiry here, and the test is made at compile time. The time
        // runs from the ad's arrival, not from the request, so a slow load does not shorten its
        // life.
        if constexpr (std::is_same_v<Ad, ads::AppOpenAd>)
            s->appOpenExpireTime = platform::Now().Plus(s->APPOPEN_TIMEOUT);
        // Events belong to the ad object, so every newly loaded ad needs its own set.
        s->AttachEvents(ad->events, *t);
    };
}

void StartScript::RequestAndLoadInterstitialAd() {
    // The reload steps have already destroyed the ad by now, but a direct call may still find one.
    DestroyInterstitialAd();
    ads::LoadInterstitialAd(AD_INTER_ID, CreateAdRequest(), OnLoad(&StartScript::interstitialAd, kInterstitial));
}

void StartScript::ShowInterstitialAd() {
    // Does nothing, and logs nothing, when no ad is held or the SDK says it cannot be shown.
    if (interstitialAd && interstitialAd->CanShowAd()) interstitialAd->Show();
}

void StartScript::DestroyInterstitialAd() {
    if (!interstitialAd) return;
    interstitialAd->Destroy();
    interstitialAd.reset();
}

// No ad is destroyed first, unlike the interstitial and app-open requests, so the current one
// remains usable while the new one loads.
void StartScript::RequestAndLoadRewardedAd() {
    PrintStatus("Requesting Rewarded ad.");
    ads::LoadRewardedAd(AD_REWARD_ID, CreateAdRequest(), OnLoad(&StartScript::rewardedAd, kRewarded));
}

void StartScript::ShowRewardedAd() {
    if (!rewardedAd) {
        PrintStatus("Rewarded ad is not ready yet.");
        return;
    }
    platform::ComponentRef<StartScript> self(this);
    // The reward arrives through this callback, possibly well after Show returns, hence the
    // handle.
    rewardedAd->Show([self](const ads::Reward& reward) {
        if (auto* s = self.Get()) s->PrintStatus("Rewarded ad granted a reward: " + NumberText(reward.amount));
    });
}

void StartScript::RequestAndLoadRewardedInterstitialAd() {
    PrintStatus("Requesting Rewarded Interstitial ad.");
    ads::LoadRewardedInterstitialAd(kRewardedInterstitialUnit, CreateAdRequest(),
                                    OnLoad(&StartScript::rewardedInterstitialAd, kRewardedInterstitial));
}

void StartScript::ShowRewardedInterstitialAd() {
    if (!rewardedInterstitialAd) {
        PrintStatus("Rewarded Interstitial ad is not ready yet.");
        return;
    }
    platform::ComponentRef<StartScript> self(this);
    rewardedInterstitialAd->Show([self](const ads::Reward& reward) {
        if (auto* s = self.Get()) s->PrintStatus("Rewarded Interstitial ad Rewarded : " + NumberText(reward.amount));
    });
}

// ---- App-open ad ----

bool StartScript::IsAppOpenAdAvailable() const {
    // The pointer is tested first, so an expiry time left from a destroyed ad is never considered.
    // An ad whose remaining time is exactly zero counts as expired.
    return appOpenAd && platform::SecondsBetween(platform::Now(), appOpenExpireTime) > 0;
}

// Each state change is logged at once, but the reaction is handed to the main thread, and only a
// return to the foreground causes one.
void StartScript::OnAppStateChanged(ads::AppState state) {
    platform::Log(std::string("App State is ") + ads::AppStateName(state));
    platform::ComponentRef<StartScript> self(this);
    ads::RunOnMainThread([self, state] {
        // Resolved inside the task, so a controller destroyed between the state change and the
        // task is noticed.
        auto* s = self.Get();
        if (!s || state != ads::AppState::Foreground) return;
        s->ShowAppOpenAd();
        // Set on every return to the foreground, whether or not an ad was available to show.
        s->ReqOpenAdTime = 15;
    });
}

void StartScript::RequestAndLoadAppOpenAd() {
    // From here until the load succeeds IsAppOpenAdAvailable is false, so a return to the
    // foreground shows nothing.
    DestroyAppOpenAd();
    PrintStatus("Requesting App Open ad.");
    ads::LoadAppOpenAd(AD_OPEN_ID, ads::ScreenOrientation::Portrait, CreateAdRequest(),
                       OnLoad(&StartScript::appOpenAd, kAppOpen));
}

void StartScript::DestroyAppOpenAd() {
    if (!appOpenAd) return;
    appOpenAd->Destroy();
    appOpenAd.reset();
}

void StartScript::ShowAppOpenAd() {
    // An expired ad is skipped silently and stays held until DestroyAppOpenAd or a newly loaded ad
    // replaces it.
    if (IsAppOpenAdAvailable()) appOpenAd->Show();
}

// ---- Ad inspector ----

void StartScript::OpenAdInspector() {
    PrintStatus("Open ad Inspector.");
    platform::ComponentRef<StartScript> self(this);
    ads::OpenAdInspector([self](const std::optional<ads::AdError>& error) {
        auto* s = self.Get();
        if (!s) return;
        // An empty optional is the success answer, so the message may be read only inside this
        // test.
        if (error) s->PrintStatus("ad Inspector failed to open with error: " + error->GetMessage());
        else s->PrintStatus("Ad Inspector opened successfully.");
    });
}

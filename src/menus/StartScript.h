#pragma once
// The start-up controller, kept across scene loads, that runs the advertising: it sets the ads
// SDK up, takes the request flags other scenes raise, one per frame, and owns every ad handle.
// Its advertising operations live in src/ads/StartScriptAds.cpp.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads.h"
#include "platform/clock.h"
#include "platform/scene.h"

class StartScript : public platform::Behaviour {
    GLEANER_CLASS(StartScript);

    /// The system language is Chinese (simplified or traditional).
    static bool LangZhFlag;
    /// Request: show the interstitial if one is ready. Only the controller clears a request.
    static bool InterstitialShowFlag;
    /// Request: destroy the interstitial and load a new one.
    static bool InterstitialReloadFlag;
    /// Request: destroy the interstitial; nothing raises it.
    static bool InterstitialCloseFlag;
    /// Request: destroy the banner and load a new one.
    static bool BannerViewReloadFlag;
    /// Request: destroy the banner.
    static bool BannerViewCloseFlag;
    /// Request: show the rewarded ad.
    static bool RewarShowFlag;
    /// Request: clear the reward result and load a rewarded ad.
    static bool RewarReloadFlag;
    /// Request: clear the reward result.
    static bool RewarCloseFlag;

    // ---- Advertising settings and results, shared for the whole process ----
    /// The advertising application identifier; nothing reads it.
    static std::string APPID;
    /// Ad-unit identifiers of the formats; the rewarded one is empty.
    static std::string AD_BANNER_ID;
    static std::string AD_INTER_ID;
    static std::string AD_OPEN_ID;
    static std::string AD_REWARD_ID;
    /// Declared request flags; nothing reads or writes them.
    static bool InterstitialLoadedFlag;
    static bool ReqInterstitialFlag;
    /// Type of the last reward; "" when cleared.
    static std::string RewardType;
    /// Amount of the last reward; 0 when cleared.
    static double RewardAmount;
    /// State of the reward result, one of the ST_ values.
    static int RewardStatus;
    /// A reward was granted; false when cleared.
    static bool GetRewardAmountFlag;

    static constexpr int ST_NONE = 0;
    static constexpr int ST_LOADED = 1;
    static constexpr int ST_OPENED = 2;
    static constexpr int ST_CLOSED = 3;
    static constexpr int ST_FAIL = 4;

    // ---- Settings from the scene: listeners of the ad events ("OBJECT/PATH:Class.Operation:INT") ----
    std::vector<std::string> OnAdLoadedEvent, OnAdFailedToLoadEvent, OnAdOpeningEvent, OnAdClosedEvent;
    std::vector<std::string> OnAdFailedToShowEvent, OnUserEarnedRewardEvent, OnAdLeavingApplicationEvent;

    // ---- Hooks ----
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

    /// Loads the consent scene "ConsentScene"; the main menu's consent button calls it.
    void LoadUmpScene();

    // ---- Advertising ----
    /// The log texts of one full-screen format, event by event.
    struct FormatTexts;
    /// Destroys the banner and loads a new one along the bottom of the screen.
    void RequestBannerAd();
    /// Destroys the banner if there is one.
    void DestroyBannerAd();
    /// Destroys the interstitial if there is one and loads a new one.
    void RequestAndLoadInterstitialAd();
    /// Shows the interstitial if the SDK says it can be shown.
    void ShowInterstitialAd();
    /// Destroys the interstitial if there is one.
    void DestroyInterstitialAd();
    /// Loads a rewarded ad (the previous one is not destroyed).
    void RequestAndLoadRewardedAd();
    /// Shows the rewarded ad, or logs that none has loaded.
    void ShowRewardedAd();
    /// Loads a rewarded interstitial from the sample unit (the previous one is not destroyed).
    void RequestAndLoadRewardedInterstitialAd();
    /// Shows the rewarded interstitial, or logs that none has loaded.
    void ShowRewardedInterstitialAd();
    /// Whether an app-open ad is loaded and less than APPOPEN_TIMEOUT old.
    bool IsAppOpenAdAvailable() const;
    /// The SDK's application state notice: logs it and queues the foreground handling.
    void OnAppStateChanged(platform::ads::AppState state);
    /// Destroys and forgets the app-open ad, then loads a new one.
    void RequestAndLoadAppOpenAd();
    /// Destroys the app-open ad and forgets it.
    void DestroyAppOpenAd();
    /// Shows the app-open ad if it is available.
    void ShowAppOpenAd();
    /// Opens the SDK's ad inspector.
    void OpenAdInspector();

private:
    /// Loads the main menu; called once, when the start-up countdown runs out.
    void Start1();
    /// Takes the first raised request flag while idle, then runs the current step.
    void RunRequests();
    /// Clears the reward result.
    void ClearReward();
    /// A plain ad request.
    platform::ads::AdRequest CreateAdRequest() const;
    /// Writes `text` to the engine log.
    void PrintStatus(const std::string& text) const;
    /// The SDK's initialisation completion; nothing waits for it.
    void HandleInitCompleteAction(const platform::ads::InitializationStatus& status);
    /// Attaches the six logging handlers of a full-screen ad; `texts` holds its format's texts.
    void AttachEvents(platform::ads::FullScreenEvents& events, const FormatTexts& texts);
    /// The load callback of a format: logs, stores the ad in `field` and attaches its events.
    template <class Ad>
    platform::ads::LoadCallback<Ad> OnLoad(std::shared_ptr<Ad> StartScript::*field, const FormatTexts& texts);
    /// Invokes an event hook's listeners.
    void Invoke(const std::vector<std::string>& hook);

    /// An extra test-device identifier; never changed.
    std::string TEST_ID;
    /// The current banner, or none.
    std::shared_ptr<platform::ads::BannerView> bannerView;
    /// The last interstitial that loaded, or none.
    std::shared_ptr<platform::ads::InterstitialAd> interstitialAd;
    /// The last rewarded ad that loaded, or none.
    std::shared_ptr<platform::ads::RewardedAd> rewardedAd;
    /// The last rewarded interstitial that loaded, or none.
    std::shared_ptr<platform::ads::RewardedInterstitialAd> rewardedInterstitialAd;
    /// The current app-open ad, or none.
    std::shared_ptr<platform::ads::AppOpenAd> appOpenAd;
    /// From this local date-time the loaded app-open ad is no longer shown.
    platform::DateTime appOpenExpireTime;
    /// Age at which an app-open ad expires, seconds: 4 hours.
    double APPOPEN_TIMEOUT = 4 * 60 * 60;
    /// Wait timer of the request step machine, seconds.
    float StepTime = 0;
    /// Step of the request step machine; 0 idle.
    int StepCount = 0;
    /// Seconds left before the main menu loads.
    float StartTime = 1.5f;
    /// Seconds left before the next app-open ad request; below 0 none is due.
    float ReqOpenAdTime = -1;
};

#pragma once
// The start-up controller, kept across scene loads, that later runs the advertising.
// Its statics are the language flag and the request flags other scenes raise to ask it for work.

#include <string>
#include <vector>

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

    /// Loads the consent scene "ConsentScene"; no part of the game calls it, a control may.
    void LoadUmpScene();

private:
    /// Loads the main menu; called once, when the start-up countdown runs out.
    void Start1();
    /// Asks for an app-open ad; the advertising controller does the asking.
    void RequestAndLoadAppOpenAd();

    /// An extra test-device identifier; never changed.
    std::string TEST_ID;
    /// Wait timer of the request step machine, seconds.
    float StepTime = 0;
    /// Step of the request step machine; 0 idle.
    int StepCount = 0;
    /// Seconds left before the main menu loads.
    float StartTime = 1.5f;
    /// Seconds left before the next app-open ad request; below 0 none is due.
    float ReqOpenAdTime = -1;
};

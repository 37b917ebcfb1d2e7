/*
 * Keeps its object alive across scene loads, sets the ads SDK up on its first frame, then works
 * from OnFrame. Two one-shot countdowns run there side by side: StartTime opens the scene "Menu",
 * and ReqOpenAdTime asks for an app-open ad. After them RunRequests gets its turn in the same
 * frame. The request flags and reward results are static, so code in other scenes can reach them
 * without holding this object.
 */
#include "menus/StartScript.h"

#include "ads/ConsentScript.h"
#include "platform/app.h"
#include "platform/scenes.h"

bool StartScript::LangZhFlag = false;
// Being static, a request raised just before a scene change is still standing when the controller
// next looks.
bool StartScript::InterstitialShowFlag = false;
bool StartScript::InterstitialReloadFlag = false;
bool StartScript::InterstitialCloseFlag = false;
bool StartScript::BannerViewReloadFlag = false;
bool StartScript::BannerViewCloseFlag = false;
bool StartScript::RewarShowFlag = false;
bool StartScript::RewarReloadFlag = false;
bool StartScript::RewarCloseFlag = false;

// Test units of the ad network the game is built against: nothing real is ever served.
std::string StartScript::APPID = "gleaner-test~app";
std::string StartScript::AD_BANNER_ID = "gleaner-test/banner";
std::string StartScript::AD_INTER_ID = "gleaner-test/interstitial";
std::string StartScript::AD_OPEN_ID = "gleaner-test/app-open";
std::string StartScript::AD_REWARD_ID = "";
bool StartScript::InterstitialLoadedFlag = false;
bool StartScript::ReqInterstitialFlag = false;
std::string StartScript::RewardType = "";
double StartScript::RewardAmount = 0;
int StartScript::RewardStatus = StartScript::ST_NONE;
bool StartScript::GetRewardAmountFlag = false;

GLEANER_REGISTER(StartScript) {
    GLEANER_STATICS(LangZhFlag, InterstitialShowFlag, InterstitialReloadFlag, InterstitialCloseFlag,
                    BannerViewReloadFlag, BannerViewCloseFlag, RewarShowFlag, RewarReloadFlag, RewarCloseFlag, APPID,
                    AD_BANNER_ID, AD_INTER_ID, AD_OPEN_ID, AD_REWARD_ID, InterstitialLoadedFlag, ReqInterstitialFlag,
                    RewardType, RewardStatus, GetRewardAmountFlag, RewardAmount);
    GLEANER_PUBLIC(OnAdLoadedEvent, OnAdFailedToLoadEvent, OnAdOpeningEvent, OnAdClosedEvent, OnAdFailedToShowEvent,
                   OnUserEarnedRewardEvent, OnAdLeavingApplicationEvent);
    GLEANER_PRIVATE(TEST_ID, StepTime, StepCount, StartTime, ReqOpenAdTime);
    GLEANER_OPERATIONS(LoadUmpScene, RequestBannerAd, DestroyBannerAd, RequestAndLoadInterstitialAd, ShowInterstitialAd,
                       DestroyInterstitialAd, RequestAndLoadRewardedAd, ShowRewardedAd,
                       RequestAndLoadRewardedInterstitialAd, ShowRewardedInterstitialAd, RequestAndLoadAppOpenAd,
                       DestroyAppOpenAd, ShowAppOpenAd, OpenAdInspector);
}

void StartScript::OnCreate() {
    platform::KeepAcrossLoads(&Object());
    // The static value outlives an instance, so it is lowered before the language test can raise
    // it.
    LangZhFlag = false;
    // Only the two script variants count: a bare "Chinese" leaves the help in English.
    std::string language = platform::SystemLanguage();
    if (language == "ChineseTraditional" || language == "ChineseSimplified") LangZhFlag = true;
}

void StartScript::OnFirstFrame() {
    namespace ads = platform::ads;
    ads::SetiOSAppPauseOnBackground(true);
    ads::RequestConfiguration configuration;
    configuration.tagForChildDirectedTreatment = ads::TagForChildDirectedTreatment::Unspecified;
    configuration.testDeviceIds = {"SIMULATOR", TEST_ID};
    ads::SetRequestConfiguration(configuration);
    // The player's choice of the consent scene goes with every request from the first one on.
    ads::SetPersonalisedAds(ConsentScript::PersonalisedChosen());
    // The SDK may call back when this component no longer exists, so both callbacks hold a
    // reference and look it up on each call; a null result drops the notice.
    platform::ComponentRef<StartScript> self(this);
    ads::Initialize([self](const ads::InitializationStatus& status) {
        if (auto* s = self.Get()) s->HandleInitCompleteAction(status);
    });
    ads::SubscribeAppStateChanged([self](ads::AppState state) {
        if (auto* s = self.Get()) s->OnAppStateChanged(state);
    });
    RewardStatus = ST_NONE;
    // Arms the countdown that OnFrame turns into a request; until here the field's initial -1
    // keeps it idle.
    ReqOpenAdTime = 1.5f;
}

void StartScript::OnFrame() {
    // Testing before and after the subtraction makes Start1 run once, in the frame that reaches
    // zero: with 0.01 s left, a 0.02 s frame gives -0.01, and the outer test fails from then on.
    if (StartTime > 0) {
        StartTime -= platform::DeltaTime();
        if (StartTime <= 0) Start1();
    }
    if (ReqOpenAdTime > 0) {
        ReqOpenAdTime -= platform::DeltaTime();
        if (ReqOpenAdTime <= 0) RequestAndLoadAppOpenAd();
    }
    // Runs even while the countdowns are going, so a request need not wait for the menu to open.
    RunRequests();
}

void StartScript::LoadUmpScene() { platform::LoadScene("ConsentScene"); }

void StartScript::Start1() { platform::LoadScene("Menu"); }

#include "menus/StartScript.h"

#include "platform/app.h"
#include "platform/scenes.h"

bool StartScript::LangZhFlag = false;
bool StartScript::InterstitialShowFlag = false;
bool StartScript::InterstitialReloadFlag = false;
bool StartScript::InterstitialCloseFlag = false;
bool StartScript::BannerViewReloadFlag = false;
bool StartScript::BannerViewCloseFlag = false;
bool StartScript::RewarShowFlag = false;
bool StartScript::RewarReloadFlag = false;
bool StartScript::RewarCloseFlag = false;

// Identifiers in the simulated ad network's own test format: nothing leaves the machine.
std::string StartScript::APPID = "sim-app~gleaner";
std::string StartScript::AD_BANNER_ID = "sim-unit/banner";
std::string StartScript::AD_INTER_ID = "sim-unit/interstitial";
std::string StartScript::AD_OPEN_ID = "sim-unit/appopen";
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
    GLEANER_OPERATIONS(LoadUmpScene);
}

void StartScript::OnCreate() {
    platform::KeepAcrossLoads(&Object());
    LangZhFlag = false;
    // Only the two script variants count: a bare "Chinese" leaves the help in English.
    std::string language = platform::SystemLanguage();
    if (language == "ChineseTraditional" || language == "ChineseSimplified") LangZhFlag = true;
}

void StartScript::OnFirstFrame() {
    RewardStatus = ST_NONE;
    ReqOpenAdTime = 1.5f;
}

void StartScript::OnFrame() {
    if (StartTime > 0) {
        StartTime -= platform::DeltaTime();
        if (StartTime <= 0) Start1();
    }
    if (ReqOpenAdTime > 0) {
        ReqOpenAdTime -= platform::DeltaTime();
        if (ReqOpenAdTime <= 0) RequestAndLoadAppOpenAd();
    }
}

void StartScript::LoadUmpScene() { platform::LoadScene("ConsentScene"); }

void StartScript::Start1() { platform::LoadScene("Menu"); }

// The ad network is not wired in yet; the countdown already keeps its time.
void StartScript::RequestAndLoadAppOpenAd() {}

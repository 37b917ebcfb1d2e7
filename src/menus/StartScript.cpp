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
    using platform::Access;
    c.Static("LangZhFlag", &StartScript::LangZhFlag)
        .Static("InterstitialShowFlag", &StartScript::InterstitialShowFlag)
        .Static("InterstitialReloadFlag", &StartScript::InterstitialReloadFlag)
        .Static("InterstitialCloseFlag", &StartScript::InterstitialCloseFlag)
        .Static("BannerViewReloadFlag", &StartScript::BannerViewReloadFlag)
        .Static("BannerViewCloseFlag", &StartScript::BannerViewCloseFlag)
        .Static("RewarShowFlag", &StartScript::RewarShowFlag)
        .Static("RewarReloadFlag", &StartScript::RewarReloadFlag)
        .Static("RewarCloseFlag", &StartScript::RewarCloseFlag);
    c.Static("APPID", &StartScript::APPID)
        .Static("AD_BANNER_ID", &StartScript::AD_BANNER_ID)
        .Static("AD_INTER_ID", &StartScript::AD_INTER_ID)
        .Static("AD_OPEN_ID", &StartScript::AD_OPEN_ID)
        .Static("AD_REWARD_ID", &StartScript::AD_REWARD_ID)
        .Static("InterstitialLoadedFlag", &StartScript::InterstitialLoadedFlag)
        .Static("ReqInterstitialFlag", &StartScript::ReqInterstitialFlag)
        .Static("RewardType", &StartScript::RewardType)
        .Static("RewardStatus", &StartScript::RewardStatus)
        .Static("GetRewardAmountFlag", &StartScript::GetRewardAmountFlag);
    // The registry has no double kind: the amount is seen as a float, which is all a test needs.
    platform::RegisterStatic(platform::StaticInfo{
        "StartScript", "RewardAmount", platform::FieldKind::Float,
        [] { return platform::Value(static_cast<float>(StartScript::RewardAmount)); },
        [](const platform::Value& v) {
            if (auto* f = std::get_if<float>(&v)) StartScript::RewardAmount = *f;
        },
        platform::Value(static_cast<float>(StartScript::RewardAmount))});
    c.Field("OnAdLoadedEvent", &StartScript::OnAdLoadedEvent, Access::Public)
        .Field("OnAdFailedToLoadEvent", &StartScript::OnAdFailedToLoadEvent, Access::Public)
        .Field("OnAdOpeningEvent", &StartScript::OnAdOpeningEvent, Access::Public)
        .Field("OnAdClosedEvent", &StartScript::OnAdClosedEvent, Access::Public)
        .Field("OnAdFailedToShowEvent", &StartScript::OnAdFailedToShowEvent, Access::Public)
        .Field("OnUserEarnedRewardEvent", &StartScript::OnUserEarnedRewardEvent, Access::Public)
        .Field("OnAdLeavingApplicationEvent", &StartScript::OnAdLeavingApplicationEvent, Access::Public)
        .Field("TEST_ID", &StartScript::TEST_ID, Access::Private)
        .Field("StepTime", &StartScript::StepTime, Access::Private)
        .Field("StepCount", &StartScript::StepCount, Access::Private)
        .Field("StartTime", &StartScript::StartTime, Access::Private)
        .Field("ReqOpenAdTime", &StartScript::ReqOpenAdTime, Access::Private)
        .Operation("LoadUmpScene", &StartScript::LoadUmpScene);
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

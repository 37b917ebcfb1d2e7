#include "menus/StartScript.h"

bool StartScript::LangZhFlag = false;
bool StartScript::InterstitialShowFlag = false;
bool StartScript::InterstitialReloadFlag = false;
bool StartScript::InterstitialCloseFlag = false;
bool StartScript::BannerViewReloadFlag = false;
bool StartScript::BannerViewCloseFlag = false;
bool StartScript::RewarShowFlag = false;
bool StartScript::RewarReloadFlag = false;
bool StartScript::RewarCloseFlag = false;

GLEANER_REGISTER(StartScript) {
    c.Static("LangZhFlag", &StartScript::LangZhFlag)
        .Static("InterstitialShowFlag", &StartScript::InterstitialShowFlag)
        .Static("InterstitialReloadFlag", &StartScript::InterstitialReloadFlag)
        .Static("InterstitialCloseFlag", &StartScript::InterstitialCloseFlag)
        .Static("BannerViewReloadFlag", &StartScript::BannerViewReloadFlag)
        .Static("BannerViewCloseFlag", &StartScript::BannerViewCloseFlag)
        .Static("RewarShowFlag", &StartScript::RewarShowFlag)
        .Static("RewarReloadFlag", &StartScript::RewarReloadFlag)
        .Static("RewarCloseFlag", &StartScript::RewarCloseFlag);
}

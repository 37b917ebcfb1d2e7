#pragma once
// The start-up controller, kept across scene loads, that later runs the advertising.
// Its statics are the language flag and the request flags other scenes raise to ask it for work.

#include "platform/scene.h"

class StartScript : public platform::Behaviour {
    GLEANER_CLASS(StartScript);

    /// The system language is Chinese (simplified or traditional).
    static bool LangZhFlag;
    /// Request: show the interstitial if one is ready. Only the controller clears a request.
    static bool InterstitialShowFlag;
    /// Request: destroy the interstitial and load a new one.
    static bool InterstitialReloadFlag;
    /// Request: destroy the interstitial.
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
};

#pragma once
// The mobile advertising SDK: set-up, banners, the full-screen formats with their events, the
// ad inspector, application state notices and the main-thread queue. Callbacks and events run
// on the main thread; an ad that has been destroyed delivers no further event.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ads {

/// Whether requests are tagged as directed at children.
enum class TagForChildDirectedTreatment { Unspecified, True, False };

/// Settings that apply to every later ad request.
struct RequestConfiguration {
    /// Child-directed treatment of requests.
    TagForChildDirectedTreatment tagForChildDirectedTreatment = TagForChildDirectedTreatment::Unspecified;
    /// Devices that get test ads; "SIMULATOR" names any simulator.
    std::vector<std::string> testDeviceIds;
};

/// One ad request; the SDK adds the configuration and the player's consent to it.
struct AdRequest {
    /// Targeting keywords; none by default.
    std::vector<std::string> keywords;
};

/// Why a load, a show or the ad inspector failed.
struct AdError {
    /// The SDK's message, e.g. "No fill.".
    std::string message;
    /// The message as text.
    const std::string& GetMessage() const { return message; }
};

/// What an ad earned, reported with a paid event.
struct AdValue {
    /// ISO 4217 currency code, e.g. "USD".
    std::string currencyCode;
    /// The value in micros of the currency, as the network reports it.
    long long value = 0;
};

/// A reward granted by a rewarded format.
struct Reward {
    /// Reward type, e.g. "coins".
    std::string type;
    /// Reward amount.
    double amount = 0;
};

/// The application came to the foreground or went to the background.
enum class AppState { Foreground, Background };
/// The name of a state: "Foreground" or "Background".
const char* AppStateName(AppState state);

/// Screen orientation an app-open ad is laid out for.
enum class ScreenOrientation { Portrait, Landscape };

/// Size of a banner in screen pixels.
struct AdSize {
    /// Width in pixels.
    int width = 0;
    /// Height in pixels.
    int height = 0;
};

/// Where a banner sits.
enum class AdPosition { Top, Bottom };

/// Result of initialisation; the SDK reports it once.
struct InitializationStatus {
    /// Whether the SDK is ready.
    bool ready = false;
};

/// Events of a full-screen ad; each handler may be left empty.
struct FullScreenEvents {
    /// The ad covered the screen.
    std::function<void()> OnAdFullScreenContentOpened;
    /// The ad was closed and the game shows again.
    std::function<void()> OnAdFullScreenContentClosed;
    /// The ad could not be shown.
    std::function<void(const AdError&)> OnAdFullScreenContentFailed;
    /// An impression was counted.
    std::function<void()> OnAdImpressionRecorded;
    /// The player clicked the ad.
    std::function<void()> OnAdClicked;
    /// The ad earned money.
    std::function<void(const AdValue&)> OnAdPaid;
};

/// A banner view; lives until Destroy, which removes it from the screen at once.
class BannerView {
public:
    virtual ~BannerView() = default;
    /// Loads an ad into the view; it shows once loaded.
    virtual void LoadAd(const AdRequest& request) = 0;
    /// Removes the banner; no event follows.
    virtual void Destroy() = 0;

    /// An ad was loaded into the view.
    std::function<void()> OnBannerAdLoaded;
    /// The load failed.
    std::function<void(const AdError&)> OnBannerAdLoadFailed;
    /// A click opened full-screen content over the game.
    std::function<void()> OnAdFullScreenContentOpened;
    /// That full-screen content was closed.
    std::function<void()> OnAdFullScreenContentClosed;
    /// The banner earned money.
    std::function<void(const AdValue&)> OnAdPaid;
};

/// Base of the full-screen formats: one loaded ad, released by Destroy.
class FullScreenAd {
public:
    virtual ~FullScreenAd() = default;
    /// Whether the ad can be shown now.
    virtual bool CanShowAd() const = 0;
    /// Releases the ad; no event follows, and it leaves the screen if it is shown.
    virtual void Destroy() = 0;

    /// Handlers of the ad's events.
    FullScreenEvents events;
};

/// An interstitial ad.
class InterstitialAd : public FullScreenAd {
public:
    /// Covers the screen with the ad; events report how it went.
    virtual void Show() = 0;
};

/// A rewarded ad.
class RewardedAd : public FullScreenAd {
public:
    /// Covers the screen with the ad; `onReward` receives the reward once it is earned.
    virtual void Show(std::function<void(const Reward&)> onReward) = 0;
};

/// A rewarded interstitial ad.
class RewardedInterstitialAd : public FullScreenAd {
public:
    /// Covers the screen with the ad; `onReward` receives the reward once it is earned.
    virtual void Show(std::function<void(const Reward&)> onReward) = 0;
};

/// An app-open ad.
class AppOpenAd : public FullScreenAd {
public:
    /// Covers the screen with the ad; events report how it went.
    virtual void Show() = 0;
};

/// Load callback: the ad, or none with the error (an error may also come with no message).
template <class Ad>
using LoadCallback = std::function<void(std::shared_ptr<Ad> ad, const std::optional<AdError>& error)>;

/// On iOS, whether the application pauses while an ad covers it; elsewhere kept and unused.
void SetiOSAppPauseOnBackground(bool pause);
/// Sets the configuration that every later request carries.
void SetRequestConfiguration(const RequestConfiguration& configuration);
/// Starts the SDK; `onComplete` runs once it is ready. Requests need not wait for it.
void Initialize(std::function<void(const InitializationStatus&)> onComplete);
/// Calls `listener` on every change of the application state, from the call on.
void SubscribeAppStateChanged(std::function<void(AppState)> listener);
/// Whether later requests may serve personalised ads (the player's consent); false until set.
void SetPersonalisedAds(bool personalised);

/// The anchored adaptive banner size for `width` pixels in the current orientation.
AdSize CurrentOrientationAnchoredAdaptiveBannerSize(int width);
/// Creates a banner view for `unitId` of `size` at `position`; it shows nothing until loaded.
std::shared_ptr<BannerView> CreateBannerView(std::string_view unitId, AdSize size, AdPosition position);

/// Loads an interstitial for `unitId`; `callback` runs when the network answers.
void LoadInterstitialAd(std::string_view unitId, const AdRequest& request, LoadCallback<InterstitialAd> callback);
/// Loads a rewarded ad for `unitId`; `callback` runs when the network answers.
void LoadRewardedAd(std::string_view unitId, const AdRequest& request, LoadCallback<RewardedAd> callback);
/// Loads a rewarded interstitial for `unitId`; `callback` runs when the network answers.
void LoadRewardedInterstitialAd(std::string_view unitId, const AdRequest& request,
                                LoadCallback<RewardedInterstitialAd> callback);
/// Loads an app-open ad for `unitId` laid out for `orientation`; `callback` runs when the network answers.
void LoadAppOpenAd(std::string_view unitId, ScreenOrientation orientation, const AdRequest& request,
                   LoadCallback<AppOpenAd> callback);

/// Opens the ad inspector; `onClosed` receives an error, or none when it opened.
void OpenAdInspector(std::function<void(const std::optional<AdError>&)> onClosed);
/// Runs `action` once on the main thread during a later frame.
void RunOnMainThread(std::function<void()> action);

}  // namespace platform::ads

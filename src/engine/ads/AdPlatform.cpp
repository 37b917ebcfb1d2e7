// platform/ads.h over the simulated network. Without a booted engine nothing answers.

#include "engine/ads/AdNetwork.h"
#include "engine/ads/SimAds.h"
#include "platform/ads.h"

namespace engine {
namespace {
using namespace platform::ads;

// One full-screen format: the platform's class and the network's record of it in one object.
template <class Base>
class SimAd : public Base, public AdNetwork::FullScreen, public std::enable_shared_from_this<SimAd<Base>> {
public:
    // The format is assigned in the body because it is a member of the FullScreen base, which has
    // no constructor that takes it.
    explicit SimAd(AdFormat f) { format = f; }
    FullScreenEvents& Events() override { return this->events; }
    bool CanShowAd() const override { return !destroyed && !shown; }
    // The flag is set first, so the ad refuses to show from here on even when there is no current
    // network to remove it from.
    void Destroy() override {
        destroyed = true;
        if (auto* n = AdNetwork::Current()) n->Remove(this);
    }

protected:
    // Needs the ad to be owned by a shared_ptr, which Load ensures with make_shared. The cast
    // pointer shares that ownership, so a network holding it as the ad on screen keeps it alive
    // after the game drops its own. Without a network the reward handler is dropped uncalled.
    void ShowWith(std::function<void(const Reward&)> onReward) {
        if (auto* n = AdNetwork::Current())
            n->Show(std::static_pointer_cast<AdNetwork::FullScreen>(this->shared_from_this()), std::move(onReward));
    }
};

class SimInterstitial : public SimAd<InterstitialAd> {
public:
    SimInterstitial() : SimAd(AdFormat::Interstitial) {}
    // This format pays no reward, so the handler passed on is an empty function.
    void Show() override { ShowWith({}); }
};

class SimRewarded : public SimAd<RewardedAd> {
public:
    SimRewarded() : SimAd(AdFormat::Rewarded) {}
    void Show(std::function<void(const Reward&)> onReward) override { ShowWith(std::move(onReward)); }
};

class SimRewardedInterstitial : public SimAd<RewardedInterstitialAd> {
public:
    SimRewardedInterstitial() : SimAd(AdFormat::RewardedInterstitial) {}
    void Show(std::function<void(const Reward&)> onReward) override { ShowWith(std::move(onReward)); }
};

class SimAppOpen : public SimAd<AppOpenAd> {
public:
    SimAppOpen() : SimAd(AdFormat::AppOpen) {}
    void Show() override { ShowWith({}); }
};

// A load answers with a fresh ad of the format, or with the network's error.
template <class Sim, class Ad>
void Load(AdFormat format, std::string_view unitId, LoadCallback<Ad> callback) {
    // With no network or an empty callback the load is dropped, and the caller gets neither an ad
    // nor an error.
    auto* n = AdNetwork::Current();
    if (!n || !callback) return;
    // The unit id is copied into a string because the answer comes after the latency, when the
    // characters behind the view may be gone.
    n->LoadFullScreen(format, std::string(unitId), [callback = std::move(callback)](const std::optional<AdError>& error) {
        // The callback gets either an ad or an error, never both. The ad is made only now, so a
        // failed load creates no object.
        if (error) callback(nullptr, error);
        else callback(std::make_shared<Sim>(), std::nullopt);
    });
}
}  // namespace
}  // namespace engine

namespace platform::ads {
using engine::AdNetwork;

const char* AppStateName(AppState state) { return state == AppState::Foreground ? "Foreground" : "Background"; }

// Nothing pauses here: the front ends stop the frames themselves while in the background.
void SetiOSAppPauseOnBackground(bool) {}

// Test devices and child-directed treatment change nothing in a network that only serves test ads.
void SetRequestConfiguration(const RequestConfiguration&) {}

void Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    if (auto* n = AdNetwork::Current()) n->Initialize(std::move(onComplete));
}

void SubscribeAppStateChanged(std::function<void(AppState)> listener) {
    if (auto* n = AdNetwork::Current()) n->Subscribe(std::move(listener));
}

void SetPersonalisedAds(bool personalised) {
    if (auto* n = AdNetwork::Current()) n->SetPersonalised(personalised);
}

// Without a network the width comes back unchanged with 50 beside it, so 360 gives {360, 50}.
AdSize CurrentOrientationAnchoredAdaptiveBannerSize(int width) {
    auto* n = AdNetwork::Current();
    return n ? n->BannerSize(width) : AdSize{width, 50};
}

// The result is usable even without a network: callers get a bare banner that keeps its default
// position and an empty unit id, not a null pointer.
std::shared_ptr<BannerView> CreateBannerView(std::string_view unitId, AdSize size, AdPosition position) {
    if (auto* n = AdNetwork::Current()) return n->CreateBanner(std::string(unitId), size, position);
    return std::make_shared<AdNetwork::Banner>();
}

void LoadInterstitialAd(std::string_view unitId, const AdRequest&, LoadCallback<InterstitialAd> callback) {
    engine::Load<engine::SimInterstitial>(engine::AdFormat::Interstitial, unitId, std::move(callback));
}

void LoadRewardedAd(std::string_view unitId, const AdRequest&, LoadCallback<RewardedAd> callback) {
    engine::Load<engine::SimRewarded>(engine::AdFormat::Rewarded, unitId, std::move(callback));
}

void LoadRewardedInterstitialAd(std::string_view unitId, const AdRequest&,
                                LoadCallback<RewardedInterstitialAd> callback) {
    engine::Load<engine::SimRewardedInterstitial>(engine::AdFormat::RewardedInterstitial, unitId, std::move(callback));
}

// The orientation is ignored along with the request; only the unit id and the callback reach the
// network.
void LoadAppOpenAd(std::string_view unitId, ScreenOrientation, const AdRequest&, LoadCallback<AppOpenAd> callback) {
    engine::Load<engine::SimAppOpen>(engine::AdFormat::AppOpen, unitId, std::move(callback));
}

void OpenAdInspector(std::function<void(const std::optional<AdError>&)> onClosed) {
    if (auto* n = AdNetwork::Current()) n->OpenInspector(std::move(onClosed));
}

// The action is handed to the network's queue and not run here. Without a network it is dropped.
void RunOnMainThread(std::function<void()> action) {
    if (auto* n = AdNetwork::Current()) n->Queue(std::move(action));
}

}  // namespace platform::ads

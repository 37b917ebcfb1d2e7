/*
 * Plays the part of an ad network inside the engine: load requests wait out a latency, are served
 * or refused, and report back through the ad's handlers. After queues the delayed answers and
 * BeginFrame runs them, along with queued actions and the impression of a newly shown card. One
 * full-screen ad at a time is held in onScreen_, from Show until Close or Remove, while the banner
 * is held weakly and belongs to its creator. Presses on the card arrive through Press and Release,
 * which turn them into a close or a click.
 */
#include "engine/ads/AdNetwork.h"

#include <algorithm>

#include "engine/ads/SimAds.h"
#include "engine/app/Engine.h"
#include "platform/log.h"

namespace engine {
namespace {
using platform::ads::AdError;

// After the interface: the ads draw, and take presses, over it.
[[maybe_unused]] const bool gRegistered =
    RegisterService(700, [](Engine& e) { return std::unique_ptr<Service>(std::make_unique<AdNetwork>(e)); });

// Calls a handler of an ad that has not been destroyed; a copy, since a handler may replace itself.
template <class Handler, class... Args>
void Fire(bool destroyed, const Handler& handler, Args&&... args) {
    // The destroyed flag is read afresh at each call, so when one handler destroys the ad, later
    // events for it stay silent.
    if (destroyed || !handler) return;
    Handler copy = handler;
    copy(std::forward<Args>(args)...);
}

// Loads that come due at the same game time as a frame's start still answer in that frame.
constexpr double kTimeSlack = 1e-6;
}  // namespace

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Rewarded: return "rewarded";
        case AdFormat::RewardedInterstitial: return "rewarded-interstitial";
        case AdFormat::AppOpen: return "app-open";
    }
    return "?";
}

// The input keeps a raw pointer to this object, so the destructor has to take it back.
AdNetwork::AdNetwork(Engine& engine) : engine_(engine) { engine_.input().SetShield(this); }

AdNetwork::~AdNetwork() { engine_.input().SetShield(nullptr); }

// Null when there is no engine, so callers must test the result.
AdNetwork* AdNetwork::Current() {
    Engine* e = Engine::Current();
    return e ? e->GetService<AdNetwork>() : nullptr;
}

void AdNetwork::After(float seconds, std::function<void()> answer) {
    // A negative delay counts as zero. Even then the answer waits for BeginFrame and does not run
    // inside the caller's own call.
    pending_.push_back({engine_.timeSinceStart + std::max(0.0f, seconds), std::move(answer)});
}

// An empty result means the request was served. The unit id is checked before the fill setting, so
// an empty id is reported as such even when nothing would fill.
std::optional<AdError> AdNetwork::Serve(const char* kind, const std::string& unitId) {
    std::optional<AdError> error;
    if (unitId.empty()) error = AdError{"Invalid ad unit id."};
    else if (!fill) error = AdError{"No fill."};
    std::string request = std::string(personalised_ ? "personalised " : "non-personalised ") + kind +
                          " request for '" + unitId + "'";
    platform::Log("ad network: " + request + (error ? ": " + error->message : ": served"));
    return error;
}

void AdNetwork::BeginFrame() {
    if (impressionDue_ && onScreen_) {
        // Cleared before the handler runs: if that handler closes the ad, Close must not record a
        // second impression.
        impressionDue_ = false;
        Fire(onScreen_->destroyed, onScreen_->Events().OnAdImpressionRecorded);
    }
    // Only what was queued before this frame runs now; what these queue runs in the next one.
    auto actions = std::move(mainThread_);
    // A moved-from vector has no guaranteed contents, so it is emptied before the actions can
    // queue more.
    mainThread_.clear();
    for (auto& a : actions) a();

    const double now = engine_.timeSinceStart + kTimeSlack;
    std::vector<Pending> due;
    // Due answers are taken out of pending_ before any of them runs, because an answer may call
    // After and grow that vector. With entries due at 3.0, 1.2 and 1.1 and the time at 2.0, the
    // first stays and the others run as 1.1, then 1.2. Equal times keep the order of their
    // requests.
    auto split = std::stable_partition(pending_.begin(), pending_.end(), [now](const Pending& p) { return p.due > now; });
    std::move(split, pending_.end(), std::back_inserter(due));
    pending_.erase(split, pending_.end());
    std::stable_sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) { return a.due < b.due; });
    for (auto& p : due) p.answer();
}

void AdNetwork::Background(bool background) {
    auto state = background ? platform::ads::AppState::Background : platform::ads::AppState::Foreground;
    // Walks a copy, since a listener that subscribes another would otherwise invalidate the loop.
    // The newcomer first hears the next change.
    auto listeners = appStateListeners_;
    for (auto& l : listeners) l(state);
}

void AdNetwork::Initialize(std::function<void(const platform::ads::InitializationStatus&)> onComplete) {
    After(latency, [onComplete = std::move(onComplete)] {
        platform::Log("ad network: initialised");
        if (onComplete) onComplete(platform::ads::InitializationStatus{true});
    });
}

void AdNetwork::Subscribe(std::function<void(platform::ads::AppState)> listener) {
    // Empty functions are dropped here because Background calls its listeners without testing
    // them.
    if (listener) appStateListeners_.push_back(std::move(listener));
}

void AdNetwork::Queue(std::function<void()> action) {
    // BeginFrame calls the actions untested, so an empty one must not get in.
    if (action) mainThread_.push_back(std::move(action));
}

void AdNetwork::OpenInspector(std::function<void(const std::optional<AdError>&)> onClosed) {
    platform::Log("ad network: ad inspector opened");
    // The inspector has no screen: it reports itself closed, without an error, before this call
    // returns.
    if (onClosed) onClosed(std::nullopt);
}

// ---- Banners ----

platform::ads::AdSize AdNetwork::BannerSize(int width) const {
    // 50 pixels of height per 320 of width, between the sizes real adaptive banners take.
    int height = std::clamp(width * 50 / 320, 50, 90);
    // A width of 320 gives a height of 50, 480 gives 75, and 1080 would give 168 but is held to
    // 90.
    return {std::max(0, width), height};
}

std::shared_ptr<platform::ads::BannerView> AdNetwork::CreateBanner(std::string unitId, platform::ads::AdSize size,
                                                                   platform::ads::AdPosition position) {
    auto banner = std::make_shared<Banner>();
    banner->unitId = std::move(unitId);
    banner->size = size;
    banner->position = position;
    // Just the newest banner is tracked, and weakly. Creating another takes the earlier one off
    // the screen at once, before the new one has loaded, and a banner its owner lets go of
    // disappears by itself.
    banner_ = banner;
    return banner;
}

void AdNetwork::LoadBanner(const std::shared_ptr<Banner>& banner) {
    // The weak pointer keeps a waiting load from prolonging the banner's life. If the banner is
    // released or destroyed in the meantime, neither handler is called.
    After(latency, [this, weak = std::weak_ptr<Banner>(banner)] {
        auto b = weak.lock();
        if (!b || b->destroyed) return;
        if (auto error = Serve("banner", b->unitId)) {
            // A failed reload also hides a banner that was showing. The flag is set before the
            // handler runs, so the handler sees the new state.
            b->loaded = false;
            Fire(b->destroyed, b->OnBannerAdLoadFailed, *error);
            return;
        }
        b->loaded = true;
        Fire(b->destroyed, b->OnBannerAdLoaded);
    });
}

void AdNetwork::Banner::LoadAd(const platform::ads::AdRequest&) {
    if (destroyed) return;
    // shared_from_this needs the banner to be owned by a shared pointer, as CreateBanner arranges.
    if (auto* n = AdNetwork::Current()) n->LoadBanner(shared_from_this());
}

void AdNetwork::Banner::Destroy() {
    destroyed = true;
    loaded = false;
}

bool AdNetwork::BannerShown() const {
    auto b = banner_.lock();
    return b && b->loaded && !b->destroyed;
}

ScreenRect AdNetwork::BannerRect(int width, int height) const {
    auto b = banner_.lock();
    // An empty rectangle stands for no visible banner.
    if (!b || !BannerShown()) return {};
    float w = static_cast<float>(width), h = static_cast<float>(height), bh = static_cast<float>(b->size.height);
    // Top means the high end of y: 90 pixels on a 1920 screen span 1830 to 1920. Other positions
    // sit at the bottom.
    if (b->position == platform::ads::AdPosition::Top) return {0, h - bh, w, h};
    return {0, 0, w, bh};
}

// ---- Full-screen ads ----

void AdNetwork::LoadFullScreen(AdFormat format, std::string unitId,
                               std::function<void(const std::optional<AdError>&)> deliver) {
    After(latency, [this, format, unitId = std::move(unitId), deliver = std::move(deliver)] {
        // Indexed by the enum's numeric value, so these words must stay in the order of the
        // AdFormat enumerators.
        static const char* kinds[] = {"interstitial", "rewarded", "rewarded interstitial", "app-open"};
        deliver(Serve(kinds[static_cast<int>(format)], unitId));
    });
}

void AdNetwork::Show(const std::shared_ptr<FullScreen>& ad, std::function<void(const platform::ads::Reward&)> onReward) {
    if (!ad || ad->destroyed) return;
    auto& events = ad->Events();
    // Tested before onScreen_, so showing the current ad again reports it as already shown. An ad
    // refused because another is up keeps shown unset and can be tried again later.
    if (ad->shown) {
        Fire(ad->destroyed, events.OnAdFullScreenContentFailed, AdError{"Ad already shown."});
        return;
    }
    if (onScreen_) {
        Fire(ad->destroyed, events.OnAdFullScreenContentFailed, AdError{"Another ad is already showing."});
        return;
    }
    ad->shown = true;
    onScreen_ = ad;
    onReward_ = std::move(onReward);
    impressionDue_ = true;
    // Forgets a press begun before the card opened, so that letting go of it neither clicks nor
    // closes the new ad.
    pressAt_.reset();
    platform::Log(std::string("ad network: showing the ") + AdFormatName(ad->format) + " ad");
    Fire(ad->destroyed, events.OnAdFullScreenContentOpened);
}

void AdNetwork::Remove(const FullScreen* ad) {
    // Comparing the pointer leaves the card alone when some other ad is removed. Taking a card
    // away like this pays no reward and fires no closed event.
    if (!onScreen_ || onScreen_.get() != ad) return;
    onScreen_.reset();
    onReward_ = {};
    impressionDue_ = false;
}

bool AdNetwork::Close() {
    if (!onScreen_) return false;
    // The ad leaves onScreen_ before its handlers run, so the reward or closed handler can show
    // the next ad straight away. The local pointer keeps this one alive until the end.
    auto ad = std::move(onScreen_);
    onScreen_.reset();
    auto onReward = std::move(onReward_);
    onReward_ = {};
    // A card closed in the frame it opened has still made its impression.
    if (impressionDue_) Fire(ad->destroyed, ad->Events().OnAdImpressionRecorded);
    impressionDue_ = false;
    platform::Log(std::string("ad network: the ") + AdFormatName(ad->format) + " ad was closed");
    bool rewarded = ad->format == AdFormat::Rewarded || ad->format == AdFormat::RewardedInterstitial;
    // The reward comes before the closed event, so a closed handler can already count on it.
    if (rewarded) Fire(ad->destroyed, onReward, platform::ads::Reward{kRewardType, kRewardAmount});
    Fire(ad->destroyed, ad->Events().OnAdFullScreenContentClosed);
    return true;
}

bool AdNetwork::Click() {
    if (!onScreen_) return false;
    // Holds the ad alive in case the click handler takes it off the screen. The click itself
    // leaves the card up.
    auto ad = onScreen_;
    Fire(ad->destroyed, ad->Events().OnAdClicked);
    return true;
}

bool AdNetwork::Paid(const std::string& currency, long long value) {
    platform::ads::AdValue paid{currency, value};
    // A card takes the payment ahead of a banner beneath it. The result tells whether an ad was
    // showing, not whether it had a handler.
    if (auto ad = onScreen_) {
        Fire(ad->destroyed, ad->Events().OnAdPaid, paid);
        return true;
    }
    auto b = banner_.lock();
    if (!b || !BannerShown()) return false;
    Fire(b->destroyed, b->OnAdPaid, paid);
    return true;
}

std::optional<AdFormat> AdNetwork::FullScreenShown() const {
    if (!onScreen_) return std::nullopt;
    return onScreen_->format;
}

// ---- Presses ----

bool AdNetwork::Covers(const platform::Vec3& at) const {
    return BannerShown() && BannerRect(engine_.screenWidth, engine_.screenHeight).Contains(at);
}

void AdNetwork::Press(const platform::Vec3& at) { pressAt_ = at; }

void AdNetwork::Release(const platform::Vec3& at) {
    auto from = pressAt_;
    pressAt_.reset();
    // A tap on the banner is its own: the game under it never sees it.
    if (!onScreen_ || !from) return;
    ScreenRect close = CloseButtonRect(engine_.screenWidth, engine_.screenHeight);
    // Both ends of the press must agree: on the button closes, off it clicks. A finger that slides
    // onto or off the button does nothing, as with a press at (1000, 1800) released at (500, 900)
    // on a 1080 by 1920 screen.
    bool onClose = close.Contains(*from), endsOnClose = close.Contains(at);
    if (onClose && endsOnClose) Close();
    else if (!onClose && !endsOnClose) Click();
}

}  // namespace engine

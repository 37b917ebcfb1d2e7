#pragma once
// The simulated ad network behind platform/ads.h. Loads answer after a latency of game time at
// the start of a frame; a loaded banner is drawn along the bottom of the screen, a shown
// full-screen ad as a card over everything, and while the card is up the game gets no input.
// Nothing leaves the machine.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Service.h"
#include "engine/input/InputState.h"
#include "engine/ui/UiSystem.h"
#include "platform/ads.h"

namespace engine {

class Engine;

/// The full-screen formats, named as scenarios name them.
enum class AdFormat { Interstitial, Rewarded, RewardedInterstitial, AppOpen };
/// "interstitial", "rewarded", "rewarded-interstitial" or "app-open".
const char* AdFormatName(AdFormat format);

class AdNetwork : public Service, public InputShield {
public:
    static constexpr float kDefaultLatency = 0.5f;  ///< seconds of game time before a load answers
    static constexpr const char* kRewardType = "coins";
    static constexpr double kRewardAmount = 10;

    explicit AdNetwork(Engine& engine);
    ~AdNetwork() override;
    /// The network of the current engine, or nullptr.
    static AdNetwork* Current();

    // ---- Settings (scenarios) ----
    /// Whether loads of a non-empty unit succeed; off: they fail with "No fill.".
    bool fill = true;
    /// Seconds of game time before a load or initialisation answers; 0 or more.
    float latency = kDefaultLatency;

    // ---- What the player does and sees ----
    /// Closes the full-screen ad on screen; false when there is none.
    bool Close();
    /// Records a click on the full-screen ad on screen; false when there is none.
    bool Click();
    /// The ad on screen (the full-screen one, else the banner) reports a paid event; false when none.
    bool Paid(const std::string& currency, long long value);
    /// Whether a banner is on screen.
    bool BannerShown() const;
    /// The format of the full-screen ad on screen, or none.
    std::optional<AdFormat> FullScreenShown() const;
    /// The banner's rectangle on a `width` x `height` screen (empty when none is shown).
    ScreenRect BannerRect(int width, int height) const;
    /// The close button of the full-screen card on a `width` x `height` screen.
    static ScreenRect CloseButtonRect(int width, int height);
    /// What the network draws over the game this frame, in screen pixels, back to front.
    std::vector<UiDrawItem> DrawList(int width, int height) const;

    // ---- The SDK side (platform/ads.h) ----
    void SetPersonalised(bool personalised) { personalised_ = personalised; }
    void Initialize(std::function<void(const platform::ads::InitializationStatus&)> onComplete);
    void Subscribe(std::function<void(platform::ads::AppState)> listener);
    void Queue(std::function<void()> action);
    platform::ads::AdSize BannerSize(int width) const;
    std::shared_ptr<platform::ads::BannerView> CreateBanner(std::string unitId, platform::ads::AdSize size,
                                                            platform::ads::AdPosition position);
    /// Answers a load of `format` for `unitId` after the latency: `deliver` with the made ad, or the error.
    void LoadFullScreen(AdFormat format, std::string unitId,
                        std::function<void(const std::optional<platform::ads::AdError>&)> deliver);
    void OpenInspector(std::function<void(const std::optional<platform::ads::AdError>&)> onClosed);

    struct Banner;
    struct FullScreen;
    /// Loads an ad into a banner after the latency.
    void LoadBanner(const std::shared_ptr<Banner>& banner);
    /// Shows a full-screen ad, or reports why it cannot be.
    void Show(const std::shared_ptr<FullScreen>& ad, std::function<void(const platform::ads::Reward&)> onReward);
    /// Takes an ad off the screen at once, without events.
    void Remove(const FullScreen* ad);

    // ---- Service ----
    void BeginFrame() override;
    void Background(bool background) override;

    // ---- InputShield ----
    bool CoversAll() const override { return onScreen_ != nullptr; }
    bool Covers(const platform::Vec3& at) const override;
    void Press(const platform::Vec3& at) override;
    void Release(const platform::Vec3& at) override;

private:
    struct Pending {
        double due;
        std::function<void()> answer;
    };
    void After(float seconds, std::function<void()> answer);
    /// The error a load of `unitId` gets now, or none when it is filled; logs the request served.
    std::optional<platform::ads::AdError> Serve(const char* kind, const std::string& unitId);

    Engine& engine_;
    bool personalised_ = false;
    std::vector<Pending> pending_;
    std::vector<std::function<void()>> mainThread_;
    std::vector<std::function<void(platform::ads::AppState)>> appStateListeners_;
    std::weak_ptr<Banner> banner_;  // the newest banner view: a new one replaces the old
    std::shared_ptr<FullScreen> onScreen_;
    std::function<void(const platform::ads::Reward&)> onReward_;
    bool impressionDue_ = false;
    std::optional<platform::Vec3> pressAt_;  // where a press on an ad began
};

}  // namespace engine

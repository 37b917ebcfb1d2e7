#pragma once
// The network's own ad objects behind the platform's ad classes. Only engine/ads/ sees them.

#include <memory>
#include <string>

#include "engine/ads/AdNetwork.h"

namespace engine {

struct AdNetwork::Banner : platform::ads::BannerView, std::enable_shared_from_this<AdNetwork::Banner> {
    std::string unitId;
    platform::ads::AdSize size;
    platform::ads::AdPosition position = platform::ads::AdPosition::Bottom;
    bool loaded = false;
    bool destroyed = false;

    void LoadAd(const platform::ads::AdRequest& request) override;
    void Destroy() override;
};

/// What the network knows of every full-screen ad, whatever its format.
struct AdNetwork::FullScreen {
    virtual ~FullScreen() = default;
    /// The handlers the game attached.
    virtual platform::ads::FullScreenEvents& Events() = 0;

    AdFormat format = AdFormat::Interstitial;
    bool shown = false;      // an ad is shown once
    bool destroyed = false;  // no event after Destroy
};

}  // namespace engine

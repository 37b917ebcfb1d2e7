// What the simulated network draws: a plain test banner and a full-screen test card, in screen
// pixels, as the interface's draw items so every front end's renderer draws them the same way.

#include <algorithm>
#include <cmath>

#include "engine/ads/AdNetwork.h"
#include "engine/ads/SimAds.h"
#include "engine/ui/FontAtlas.h"

namespace engine {
namespace {
using platform::Color;
using platform::Vec3;

// The drawing code places things with y growing upwards, so y1 is the top edge of a rectangle.
constexpr Color kBannerBack{0.96f, 0.96f, 0.94f, 1};
constexpr Color kBannerEdge{0.62f, 0.64f, 0.68f, 1};
constexpr Color kBadge{0.98f, 0.76f, 0.18f, 1};
constexpr Color kInk{0.13f, 0.15f, 0.22f, 1};
constexpr Color kCardBack{0.11f, 0.13f, 0.19f, 1};
constexpr Color kCardPanel{0.95f, 0.95f, 0.97f, 1};
constexpr Color kMuted{0.38f, 0.40f, 0.47f, 1};
constexpr Color kCloseBack{0.28f, 0.30f, 0.36f, 1};
constexpr Color kWhite{1, 1, 1, 1};

// The corners run bottom left, top left, top right, bottom right, and each texture coordinate is 0
// or 1 to match its corner.
UiDrawItem Box(const ScreenRect& r, const Color& c) {
    UiDrawItem item;
    item.vertices = {{{r.x0, r.y0, 0}, 0, 0, c}, {{r.x0, r.y1, 0}, 0, 1, c}, {{r.x1, r.y1, 0}, 1, 1, c},
                     {{r.x1, r.y0, 0}, 1, 0, c}};
    return item;
}

// One line centred on `centre`.
UiDrawItem Line(std::string_view text, float size, const Vec3& centre, const Color& c) {
    UiDrawItem item;
    item.text = true;
    // The size is rounded to whole pixels and held to at least 1, so a tiny screen still asks for
    // a real font size.
    item.vertices = LayoutText(text, std::max(1, static_cast<int>(std::lround(size))), platform::TextAnchor::MiddleCenter,
                               {}, {0.5f, 0.5f, 0}, c)
                        .quads;
    // The text is laid out about the origin, so adding the centre moves it into place.
    for (auto& v : item.vertices) v.position += centre;
    return item;
}

const char* Title(AdFormat f) {
    switch (f) {
        case AdFormat::Interstitial: return "Interstitial";
        case AdFormat::Rewarded: return "Rewarded";
        case AdFormat::RewardedInterstitial: return "Rewarded interstitial";
        case AdFormat::AppOpen: return "App open";
    }
    return "";
}

// Items are appended from back to front: the later ones must lie over the backing.
void AddBanner(std::vector<UiDrawItem>& out, const ScreenRect& r) {
    float h = r.Height();
    out.push_back(Box(r, kBannerBack));
    float edge = std::max(1.0f, std::round(h * 0.03f));
    out.push_back(Box({r.x0, r.y1 - edge, r.x1, r.y1}, kBannerEdge));
    // The badge hangs in the top left corner, scaled by the banner's height. With a height of 50
    // at the origin it spans x 7.5 to 37.5 and y 27.5 to 44, and its text comes out at 12 pixels.
    ScreenRect badge{r.x0 + h * 0.15f, r.y1 - h * 0.45f, r.x0 + h * 0.75f, r.y1 - h * 0.12f};
    out.push_back(Box(badge, kBadge));
    out.push_back(Line("Ad", badge.Height() * 0.7f, badge.Center(), kInk));
    out.push_back(Line("Test ad", h * 0.42f, r.Center(), kInk));
}

void AddCard(std::vector<UiDrawItem>& out, AdFormat format, int width, int height) {
    // Text is sized from the short side, so it does not grow with the long one: on 1080 by 1920
    // the heading is 130 pixels.
    float w = static_cast<float>(width), h = static_cast<float>(height), unit = std::min(w, h);
    out.push_back(Box({0, 0, w, h}, kCardBack));
    ScreenRect panel{w * 0.08f, h * 0.5f - unit * 0.55f, w * 0.92f, h * 0.5f + unit * 0.55f};
    out.push_back(Box(panel, kCardPanel));
    Vec3 c = panel.Center();
    out.push_back(Line("Test ad", unit * 0.12f, c + Vec3{0, unit * 0.16f, 0}, kInk));
    out.push_back(Line(Title(format), unit * 0.065f, c + Vec3{0, -unit * 0.02f, 0}, kMuted));
    // These are the two formats for which AdNetwork::Close pays a reward. The amount in the hint
    // is plain text, not read from kRewardAmount, so the two must be changed together.
    bool rewarded = format == AdFormat::Rewarded || format == AdFormat::RewardedInterstitial;
    const char* hint = rewarded ? "Close it to earn 10 coins" : "Tap \xC3\x97 to go back to the game";
    out.push_back(Line(hint, unit * 0.045f, c + Vec3{0, -unit * 0.2f, 0}, kMuted));
    // AdNetwork::Release tests presses against this same rectangle, which keeps the drawn button
    // and the touch area together.
    ScreenRect close = AdNetwork::CloseButtonRect(width, height);
    out.push_back(Box(close, kCloseBack));
    out.push_back(Line("\xC3\x97", close.Height() * 0.8f, close.Center(), kWhite));
}
}  // namespace

ScreenRect AdNetwork::CloseButtonRect(int width, int height) {
    float w = static_cast<float>(width), h = static_cast<float>(height);
    // A tenth of the short side: about a fingertip on a phone, never smaller than 48 pixels.
    float side = std::max(48.0f, std::round(std::min(w, h) * 0.1f)), margin = std::round(side * 0.3f);
    // The button sits in the top right corner. On 1080 by 1920 the side is 108 and the margin 32,
    // giving x 940 to 1048 and y 1780 to 1888.
    return {w - margin - side, h - margin - side, w - margin, h - margin};
}

std::vector<UiDrawItem> AdNetwork::DrawList(int width, int height) const {
    std::vector<UiDrawItem> out;
    // The banner goes in first so that a full-screen card covers it.
    if (BannerShown()) AddBanner(out, BannerRect(width, height));
    if (onScreen_) AddCard(out, onScreen_->format, width, height);
    return out;
}

}  // namespace engine

#include "play/PlayParts.h"

#include <cmath>
#include <cstdio>

#include "levels/MakeCube.h"
#include "platform/app.h"
#include "platform/assert.h"
#include "platform/clock.h"
#include "play/PrefKeys.h"

namespace playparts {

namespace {
constexpr std::array<int, 8> kBonusPoints{100, 100, 100, 200, 300, 400, 500, 500};
}

std::string ClockText(float seconds) {
    long long whole = std::llround(static_cast<double>(seconds) * 1000.0) / 1000;
    char clock[16];
    std::snprintf(clock, sizeof clock, "%02d:%02d", static_cast<int>(whole / 60 % 60), static_cast<int>(whole % 60));
    return clock;
}

std::string Tally() {
    return std::to_string(MakeCube::CardDefAmount - MakeCube::CardAmount) + "/" + std::to_string(MakeCube::CardDefAmount);
}

void LowerTree(platform::GameObject* root, float pixels, std::initializer_list<const char*> skip) {
    if (!root || !root->ActiveInHierarchy()) return;
    bool skipped = false;
    for (const char* name : skip) skipped = skipped || root->Name() == name;
    if (!skipped) {
        platform::Vec3 p = root->Position();
        p.y -= pixels;
        root->SetPosition(p);
    }
    for (auto* child : root->Children()) LowerTree(child, pixels, skip);
}

int TallScreenDrop() { return platform::ScreenHeight() * 90 / 2436; }

int ShowBonus(int idx, platform::GameObject* canvas, const platform::Vec3& marker) {
    // Streaks past the seventh all earn the seventh bonus, 500 points.
    if (idx > 6) idx = 6;
    GLEANER_ASSERT(idx >= 0);  // callers pass a filled bonus slot
    int points = kBonusPoints[static_cast<std::size_t>(idx)];
    if (auto* popup = platform::Instantiate("BonusScore/BonusAdd" + std::to_string(points))) {
        popup->SetParent(canvas, false);
        int r = platform::RandomRange(-3, 4);
        // Canvas coordinates start at the screen's left edge: the spread is around the marker's x.
        popup->SetLocalPosition({marker.x + static_cast<float>(r * 100), marker.y, marker.z});
        popup->SetLocalScale({0.65f, 0.65f, 0.65f});
        platform::Destroy(popup, 1.5f);
    }
    return points;
}

void PostStreakBonuses(int& counted, std::array<int, 2>& slots) {
    int taken = MakeCube::CardDefAmount - MakeCube::CardAmount;
    if (taken < counted) counted = taken;
    while (counted < taken) {
        ++counted;
        if (counted % 10 != 0) continue;
        for (int& slot : slots)
            if (slot < 0) {
                slot = counted / 10 - 1;
                break;
            }
    }
}

int NextRecordCount(int count) { return count < prefkeys::kRecordCountMax ? count + 1 : count; }

std::string VectorText(const platform::Vec3& v) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", static_cast<double>(v.x), static_cast<double>(v.y),
                  static_cast<double>(v.z));
    return text;
}

}  // namespace playparts

/*
 * Free functions that work on a play controller's own state: text formatting, lowering of a
 * display, bonus posting and the bodies of its buttons. The board's counts are read from
 * MakeCube's statics, while timers, flags and slots arrive as references, so results are written
 * straight into the caller. The button functions leave early while keyBusyTime runs and set it
 * again after acting, so one press holds off the next.
 */
#include "play/PlayParts.h"

#include <cmath>
#include <cstdio>

#include "levels/MakeCube.h"
#include "platform/app.h"
#include "platform/assert.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "play/PrefKeys.h"

namespace playparts {

namespace {
constexpr std::array<int, 8> kBonusPoints{100, 100, 100, 200, 300, 400, 500, 500};
}

std::string ClockText(float seconds) {
    // Rounded to whole milliseconds first and then cut to seconds: 59.9996 shows 01:00, while
    // 59.999 still shows 00:59.
    long long whole = std::llround(static_cast<double>(seconds) * 1000.0) / 1000;
    char clock[16];
    std::snprintf(clock, sizeof clock, "%02d:%02d", static_cast<int>(whole / 60 % 60), static_cast<int>(whole % 60));
    return clock;
}

std::string Tally() {
    return std::to_string(MakeCube::CardDefAmount - MakeCube::CardAmount) + "/" + std::to_string(MakeCube::CardDefAmount);
}

void LowerTree(platform::GameObject* root, float pixels, std::initializer_list<const char*> skip) {
    // An inactive object cuts off its whole subtree. World positions are moved, so with nothing
    // skipped a grandchild of the root ends up three times `pixels` lower.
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

// Multiplying first keeps the ratio in integer arithmetic: a height of 2400 gives 216000 / 2436 =
// 88.
int TallScreenDrop() { return platform::ScreenHeight() * 90 / 2436; }

int ShowBonus(int idx, platform::GameObject* canvas, const platform::Vec3& marker) {
    // Streaks past the seventh all earn the seventh bonus, 500 points.
    if (idx > 6) idx = 6;
    GLEANER_ASSERT(idx >= 0);  // callers pass a filled bonus slot
    int points = kBonusPoints[static_cast<std::size_t>(idx)];
    // The points are part of the resource name, so index 3 asks for BonusAdd200. The points are
    // returned even when no pop-up could be made.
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
    // Without this, takes on a new board would go unnoticed until they passed the old board's
    // count.
    if (taken < counted) counted = taken;
    while (counted < taken) {
        ++counted;
        if (counted % 10 != 0) continue;
        // The 10th take posts index 0 and the 20th index 1. With no negative slot left the bonus
        // is passed over, since `counted` has already moved on.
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

void TargetButton(const ButtonState& s) {
    if (!s.startRunFlag || s.gameOverType > 0 || s.keyBusyTime > 0) return;
    platform::SendMessage(s.scripts, "SetGoToTarge", 0);
    s.keyBusyTime = 0.75f;
}

void HintButton(const ButtonState& s, int hintCount) {
    if (!s.startRunFlag || s.gameOverType > 0 || MakeCube::CardSeledAmount == 0) return;
    platform::Log("OnButtonHint");
    // Set before the checks below, so even a press that brings no hint holds off ray picks for a
    // quarter of a second.
    s.checkRayTime = 0.25f;
    if (s.keyBusyTime > 0 || hintCount == 0) return;
    platform::SendMessage(s.scripts, "SetHint", 0);
    s.keyBusyTime = 0.75f;
}

void ReshuffleButton(const ButtonState& s, int reshuffleCount) {
    // Unlike in HintButton, having none left returns before the ray hold-off is set.
    if (!s.startRunFlag || s.gameOverType > 0 || MakeCube::CardSeledAmount == 0 || reshuffleCount == 0) return;
    platform::Log("OnButtonReshuffle");
    s.checkRayTime = 0.25f;
    if (s.keyBusyTime > 0) return;
    platform::SendMessage(s.scripts, "SetReshuffle", 0);
    s.keyBusyTime = 1.75f;
}

void SaveButton(const ButtonState& s) {
    if (s.keyBusyTime > 0) return;
    platform::SendMessage(s.scripts, "OnButton_Save", 0);
    s.keyBusyTime = 2.75f;
}

void LoadButton(const ButtonState& s) {
    if (s.keyBusyTime > 0) return;
    // Cleared together with gameOverType: a won or lost value left here would let the controller
    // end the run again.
    MakeCube::FinalFlag = MakeCube::kFinalRunning;
    s.gameOverType = 0;
    platform::SendMessage(s.scripts, "OnButton_Load", 0);
    s.keyBusyTime = 2.75f;
}

void StartButton(const ButtonState& s) {
    if (s.keyBusyTime > 0) return;
    MakeCube::FinalFlag = MakeCube::kFinalRunning;
    s.gameOverType = 0;
    s.startRunFlag = true;
    s.keyBusyTime = 2.75f;
}

void ArrowKeys(platform::GameObject* player, platform::GameObject* scripts, float& keyBusyTime) {
    using platform::Key;
    auto nudge = [player](const platform::Vec3& d) {
        if (player) player->SetPosition(player->Position() + d);
    };
    // Separate tests, so two keys pressed in the same frame add up to a diagonal step.
    if (platform::GetKeyDown(Key::Up)) nudge({0, 0, 10});
    if (platform::GetKeyDown(Key::Down)) nudge({0, 0, -10});
    if (platform::GetKeyDown(Key::Right)) nudge({10, 0, 0});
    if (platform::GetKeyDown(Key::Left)) nudge({-10, 0, 0});
    if (platform::GetKeyDown(Key::Q)) {
        platform::SendMessage(scripts, "ChangeMainStyle", 0);
        keyBusyTime = 0.2f;
    }
}

platform::GameObject* RayPick(platform::Camera* camera, bool startRunFlag, float keyBusyTime, float& checkRayTime) {
    if (!startRunFlag || keyBusyTime > 0 || checkRayTime > 0) return nullptr;
    if (platform::TouchCount() == 2 || !platform::GetMouseButtonDown(0)) return nullptr;
    // Set before the camera and the ray are tried, so a press that hits nothing starts the
    // hold-off too.
    checkRayTime = 0.01f;
    if (!camera) return nullptr;
    platform::RaycastHit hit;
    if (!platform::Raycast(camera->ScreenPointToRay(platform::MousePosition()), hit, 2000)) return nullptr;
    return hit.Object();
}

}  // namespace playparts

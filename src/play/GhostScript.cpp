#include "play/GhostScript.h"

#include <algorithm>

#include "menus/MenuScript.h"
#include "platform/app.h"
#include "platform/prefs.h"
#include "platform/replay.h"
#include "platform/ui.h"
#include "play/PlayScript.h"
#include "play/RunReplays.h"

namespace {
constexpr const char* kCollector = "MastForward/MastPlayerObj";
constexpr const char* kToggle = "UiPanel/MenuPanel/Canvas/GhostToggle";
}  // namespace

GLEANER_REGISTER(GhostScript) {
    GLEANER_PRIVATE(GhostOn, Following, Clock, Speed);
}

void GhostScript::OnFirstFrame() {
    GhostOn = platform::GetPref(kGhostOffKey) == 0;
    auto* collector = platform::Find(kCollector);
    Collector = collector ? collector->Ref() : platform::ObjectRef{};
    CollectorStart = collector ? collector->Position() : platform::Vec3{};
    Speed = PlayScript::CarrierSpeed(MenuScript::SelDiff);
    if (auto track = platform::StoredRecordingTrack(runreplays::BestName(MenuScript::SelDiff, MenuScript::SelLevel))) {
        Track = std::move(track->points);
        TrackTime = std::move(track->seconds);
    }
    if (!Track.empty()) Object().SetPosition(Track.front());
    if (auto* object = platform::Find(kToggle))
        if (auto* toggle = object->GetComponent<platform::Toggle>()) {
            toggle->SetIsOn(GhostOn);
            platform::ComponentRef<GhostScript> self(this);
            toggle->AddListener([self](bool on) {
                if (auto* ghost = self.Get()) ghost->SetGhostOn(on);
            });
        }
    ShowBody();
}

void GhostScript::OnFrame() {
    if (Track.empty()) return;
    const platform::GameObject* collector = Collector.Get();
    if (!Following) {
        if (!collector || collector->Position() == CollectorStart) return;
        // The player's run has just begun to move: both clocks start from the first motion.
        Following = true;
        const float moved = (collector->Position().z - CollectorStart.z) / (Speed > 0 ? Speed : 1);
        Clock = RunStart(Track, TrackTime, Speed) + std::max(0.0f, moved);
    } else {
        Clock += platform::DeltaTime();
    }
    Object().SetPosition(PointAt(Track, TrackTime, Clock));
}

void GhostScript::SetGhostOn(bool on) {
    GhostOn = on;
    platform::SetPref(kGhostOffKey, on ? 0 : 1);
    ShowBody();
}

void GhostScript::ShowBody() {
    for (auto* child : Object().Children()) child->SetActive(GhostOn && !Track.empty());
}

platform::Vec3 GhostScript::PointAt(const std::vector<platform::Vec3>& points, const std::vector<float>& seconds,
                                    float at) {
    if (points.empty() || seconds.size() != points.size()) return {};
    if (at <= seconds.front()) return points.front();
    auto next = std::upper_bound(seconds.begin(), seconds.end(), at);
    if (next == seconds.end()) return points.back();
    const std::size_t i = static_cast<std::size_t>(next - seconds.begin());
    const float span = seconds[i] - seconds[i - 1];
    const float f = span > 0 ? (at - seconds[i - 1]) / span : 1;
    return points[i - 1] + (points[i] - points[i - 1]) * f;
}

float GhostScript::RunStart(const std::vector<platform::Vec3>& points, const std::vector<float>& seconds, float speed) {
    if (points.empty() || seconds.size() != points.size()) return 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (points[i] == points[0]) continue;
        const float moved = speed > 0 ? (points[i].z - points[0].z) / speed : 0;
        return std::clamp(seconds[i] - moved, seconds[i - 1], seconds[i]);
    }
    return seconds.back();
}

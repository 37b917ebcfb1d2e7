/*
 * Replays the stored best run of the selected level by moving this object along a track of timed
 * points. The first frame loads the track, places the object at its first point and ties the
 * switch to the stored setting. After later frames the code waits for the collector to leave the
 * spot where it was first seen, then runs a clock and works out the position from it. Without a
 * stored track nothing is moved and the children stay hidden.
 */
#include "play/GhostScript.h"

#include <algorithm>

#include "menus/MenuScript.h"
#include "platform/app.h"
#include "platform/prefs.h"
#include "platform/replay.h"
#include "platform/ui.h"
#include "play/RunReplays.h"

namespace {
constexpr const char* kCollector = "MastForward/MastPlayerObj";
constexpr const char* kToggle = "UiPanel/MenuPanel/Canvas/GhostToggle";
}  // namespace

GLEANER_REGISTER(GhostScript) {
    GLEANER_PRIVATE(GhostOn, Started, Following, Clock);
}

void GhostScript::OnFirstFrame() {
    GhostOn = platform::GetPref(kGhostOffKey) == 0;
    auto* collector = platform::Find(kCollector);
    Collector = collector ? collector->Ref() : platform::ObjectRef{};
    if (auto track = platform::StoredRecordingTrack(runreplays::BestName(MenuScript::SelDiff, MenuScript::SelLevel))) {
        // Points and times are taken together, because PointAt returns a default point when their
        // lengths differ.
        Track = std::move(track->points);
        TrackTime = std::move(track->seconds);
        StartClock = std::max(0.0, track->moveSeconds);
    }
    if (!Track.empty()) Object().SetPosition(Track.front());
    if (auto* object = platform::Find(kToggle))
        if (auto* toggle = object->GetComponent<platform::Toggle>()) {
            toggle->SetIsOn(GhostOn);
            // The listener looks the component up on each call instead of holding a bare pointer
            // to it.
            platform::ComponentRef<GhostScript> self(this);
            toggle->AddListener([self](bool on) {
                if (auto* ghost = self.Get()) ghost->SetGhostOn(on);
            });
        }
    ShowBody();
}

void GhostScript::OnAfterFrame() {
    if (Track.empty()) return;
    const platform::GameObject* collector = Collector.Get();
    if (!collector) return;
    if (!Started) {
        // Where the first frame leaves the collector, as a recording takes its start.
        Started = true;
        CollectorStart = collector->Position();
        return;
    }
    if (!Following) {
        // The comparison is exact, so the slightest change of position starts the ghost.
        if (collector->Position() == CollectorStart) return;
        // The player's run has just begun to move: the ghost is where the best run was in the
        // frame it began to move.
        Following = true;
        Clock = StartClock;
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
    // Only the children are switched. OnAfterFrame goes on moving the object while the ghost is
    // hidden, so it reappears at the right point.
    for (auto* child : Object().Children()) child->SetActive(GhostOn && !Track.empty());
}

platform::Vec3 GhostScript::PointAt(const std::vector<platform::Vec3>& points, const std::vector<double>& seconds,
                                    double at) {
    if (points.empty() || seconds.size() != points.size()) return {};
    if (at <= seconds.front()) return points.front();
    // The first time later than `at`; the test on the front time makes i at least 1. With seconds
    // 0, 1, 3 and `at` 2, i is 2, span is 2 and f is 0.5.
    auto next = std::upper_bound(seconds.begin(), seconds.end(), at);
    if (next == seconds.end()) return points.back();
    const std::size_t i = static_cast<std::size_t>(next - seconds.begin());
    const double span = seconds[i] - seconds[i - 1];
    const float f = span > 0 ? static_cast<float>((at - seconds[i - 1]) / span) : 1;
    return points[i - 1] + (points[i] - points[i - 1]) * f;
}

#pragma once
// The ghost: a see-through copy of the collector that goes the way the level's best run went,
// started when the player's run starts, so that the player races their own best. A switch on
// the play display turns it off and on, and the choice is kept.

#include <vector>

#include "platform/scene.h"
#include "platform/types.h"

class GhostScript : public platform::Behaviour {
    GLEANER_CLASS(GhostScript);

    /// The setting's key: 0 (or never written) shows the ghost, 1 hides it.
    static constexpr const char* kGhostOffKey = "GhostOff";

    void OnFirstFrame() override;
    void OnFrame() override;

    /// Shows or hides the ghost and stores the choice.
    void SetGhostOn(bool on);

    /// The point of a track of `points` taken at `seconds` where the run was `at` seconds in:
    /// straight between two points, held at the ends.
    static platform::Vec3 PointAt(const std::vector<platform::Vec3>& points, const std::vector<float>& seconds, float at);
    /// When the run of a track began to move: between the last still point and the first moved one,
    /// put back by the distance the carrier covers at `speed` units a second.
    static float RunStart(const std::vector<platform::Vec3>& points, const std::vector<float>& seconds, float speed);

private:
    void ShowBody();

    bool GhostOn = true;
    bool Following = false;
    float Clock = 0;
    float Speed = 0;
    std::vector<platform::Vec3> Track;
    std::vector<float> TrackTime;
    platform::ObjectRef Collector;
    platform::Vec3 CollectorStart;
};

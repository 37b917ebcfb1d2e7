#pragma once
// The ghost: a see-through copy of the collector that goes the way the level's best run went,
// started in the frame the player's run starts to move, as the best run's file says its own
// did, so that the player races their own best. A switch on
// the play display turns it off and on, and the choice is kept.

#include <vector>

#include "platform/scene.h"
#include "platform/types.h"

class GhostScript : public platform::Behaviour {
    GLEANER_CLASS(GhostScript);

    /// The setting's key: 0 (or never written) shows the ghost, 1 hides it.
    static constexpr const char* kGhostOffKey = "GhostOff";

    void OnFirstFrame() override;
    /// After the frame's moves, so the player's run is seen to start in the frame a recording
    /// says its run started.
    void OnAfterFrame() override;

    /// Shows or hides the ghost and stores the choice.
    void SetGhostOn(bool on);

    /// The point of a track of `points` taken at `seconds` where the run was `at` seconds in:
    /// straight between two points, held at the ends.
    static platform::Vec3 PointAt(const std::vector<platform::Vec3>& points, const std::vector<double>& seconds,
                                  double at);

private:
    void ShowBody();

    bool GhostOn = true;
    bool Started = false;
    bool Following = false;
    double Clock = 0;  ///< seconds into the best run, counted from the end of its first frame
    double StartClock = 0;
    std::vector<platform::Vec3> Track;
    std::vector<double> TrackTime;
    platform::ObjectRef Collector;
    platform::Vec3 CollectorStart;
};

#pragma once
// A piece that travels along the path "Paths/PathVLine": on its first frame it lays a copy of
// the path where the piece stands and hands the piece to a path follower; it can also play a
// one-second scale animation toward NewScale.

#include "pieces/FreePathFollower.h"
#include "platform/scene.h"

class MovePathScript : public platform::Behaviour {
    GLEANER_CLASS(MovePathScript);

    /// Seconds the follower waits at the start point.
    float DelayTime = 0;
    /// Scale animation: 0 none, 1 starts it, anything else runs it.
    int Status = 0;
    /// Local scale the animation reaches.
    platform::Vec3 NewScale;
    /// Lerp factor per second of the scale animation.
    float Speed = 0;

    void OnFirstFrame() override;
    void OnFrame() override;

    std::string Problem() const;

    /// Resource path of the path template every mover lays.
    static constexpr const char* kPathTemplate = "Paths/PathVLine";

private:
    platform::ComponentRef<FreePathFollower> PathScripts;
    float ScaleTime = 0;
};

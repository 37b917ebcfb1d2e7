#pragma once
// Carries its piece along a Bézier path at a steady speed, turning it about its own vertical
// axis a degree a frame; MovePathScript attaches and configures it.

#include "platform/path.h"
#include "platform/scene.h"

class FreePathFollower : public platform::Behaviour {
    GLEANER_CLASS(FreePathFollower);

    /// The path to follow; nothing moves without one.
    platform::ComponentRef<platform::BezierPath> Path;
    /// What distances beyond the path's end mean (0 loop, 1 back and forth, 2 stop); the first frame sets loop.
    int PathEnd = 0;
    /// Units per second along the path.
    float Speed = 5;
    /// Start from the path's far end.
    bool Reverse = false;
    /// 0 stays put; 1 waits out DelayTime first; 2 moves.
    int StartFlag = 0;
    /// Seconds to wait at the start point while StartFlag is 1.
    float DelayTime = 0;
    /// Hide CObj on the first frame and the piece when the delay ends.
    bool HideFlag = false;
    /// The object hidden on the first frame when HideFlag is set.
    platform::ObjectRef CObj;
    /// Shrink the piece to nothing when the delay ends.
    bool EnlargeFlag = false;

    void OnFirstFrame() override;
    void OnFrame() override;
    ~FreePathFollower() override;

    std::string Problem() const;

private:
    float distanceTravelled = 0;
    float roty = 0;
    int listener_ = 0;
};

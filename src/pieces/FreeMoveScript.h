#pragma once
// Slides its piece straight to NewPosition at Speed after a wait, ending on arrival or, with a
// MoveTime of 0 or more, by landing there when that time runs out.

#include "platform/scene.h"

class FreeMoveScript : public platform::Behaviour {
    GLEANER_CLASS(FreeMoveScript);

    /// Moves only while 2; 9 has arrived.
    int Status = 0;
    /// World position to reach.
    platform::Vec3 NewPosition;
    /// Seconds before the move starts.
    float DelayTime = 0.5f;
    /// Units per second.
    float Speed = 10;
    /// Seconds the move may take before the piece lands on the target; below 0 no limit.
    float MoveTime = -1;

    void OnFrame() override;

    std::string Problem() const;
};

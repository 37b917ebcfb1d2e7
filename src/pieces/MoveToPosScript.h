#pragma once
// Glides its piece to NewPosition: a short wait, then an eased approach that lands on the
// target when its time runs out.

#include "platform/scene.h"

class MoveToPosScript : public platform::Behaviour {
    GLEANER_CLASS(MoveToPosScript);

    /// 1 starts with a 0.1 s wait and 10.5 s of motion, 2 with the defaults; 9 has arrived.
    int Status = 0;
    /// World position to reach.
    platform::Vec3 NewPosition;

    void OnFrame() override;

    std::string Problem() const;

private:
    float DelayTime = 0.25f;
    float MoveTime = 1.5f;
};

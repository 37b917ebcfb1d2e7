#pragma once
// A piece that appears with a flourish: hidden (scale 0) from its first frame, shown at its
// own scale after a short wait, turned from 180 degrees back to 0 and stopped there.

#include "platform/scene.h"

class AutoRotate : public platform::Behaviour {
    GLEANER_CLASS(AutoRotate);

    /// 0 rests; 1 starts the turn (0.2 s hidden, then -300 degrees a second); other values run it.
    int StatusFlag = 0;
    /// Degrees per second about the piece's own y axis.
    float Speed = 200;
    /// Seconds hidden before the turn.
    float DelayTime = 0.2f;

    void OnFirstFrame() override;
    void OnFrame() override;

    std::string Problem() const;

private:
    platform::Vec3 OrgSca;
    platform::Vec3 rot;
};

#pragma once
// Carried by some piece templates: notes where the piece rests and who the player is. It has no
// per-frame work, so it never moves a piece; the collector pulls pieces once it has taken them.

#include "platform/scene.h"

class MagneticToPosScript : public platform::Behaviour {
    GLEANER_CLASS(MagneticToPosScript);

    void OnFirstFrame() override;

private:
    platform::Vec3 OrgPosition;
    platform::ObjectRef MastPlayerObj;
    int Status = 0;
};

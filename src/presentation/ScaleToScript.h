#pragma once
// Eases its object's local scale toward a target scale for one second once started.

#include "platform/scene.h"

class ScaleToScript : public platform::Behaviour {
    GLEANER_CLASS(ScaleToScript);

    /// 0 idle, 1 start requested, 2 easing.
    int Status = 0;
    /// Local scale the object ends at.
    platform::Vec3 NewScale{1, 1, 1};
    /// Kept for the scenes; not used.
    platform::Vec3 OrgScale{1, 1, 1};
    /// Fraction of the remaining way covered per second.
    float Speed = 0;

    void OnFrame() override;

private:
    float ScaleTime = 0;
};

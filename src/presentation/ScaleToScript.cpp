/*
 * Status 1 arms a one-second timer; each later frame closes part of the gap to NewScale until the
 * timer ends, sets NewScale exactly and returns to idle.
 */
#include "presentation/ScaleToScript.h"

#include <algorithm>

#include "platform/app.h"

GLEANER_REGISTER(ScaleToScript) {
    GLEANER_PUBLIC(Status, NewScale, OrgScale, Speed);
    GLEANER_PRIVATE(ScaleTime);
}

void ScaleToScript::OnFrame() {
    if (Status == 0) return;
    if (Status == 1) {
        ScaleTime = 1;
        Status = 2;
    }
    if (ScaleTime < 0) return;
    float dt = platform::DeltaTime();
    ScaleTime -= dt;
    platform::GameObject& self = Object();
    if (ScaleTime <= 0) {
        self.SetLocalScale(NewScale);
        Status = 0;
        return;
    }
    // Speed 5 over 0.02 s closes 10 percent of the gap. At the default 0 the scale holds until the
    // final jump.
    float t = std::clamp(Speed * dt, 0.0f, 1.0f);
    const platform::Vec3& scale = self.LocalScale();
    self.SetLocalScale(scale + (NewScale - scale) * t);
}

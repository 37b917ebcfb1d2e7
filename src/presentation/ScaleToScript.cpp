#include "presentation/ScaleToScript.h"

#include <algorithm>

#include "platform/app.h"

GLEANER_REGISTER(ScaleToScript) {
    using platform::Access;
    c.Field("Status", &ScaleToScript::Status, Access::Public)
        .Field("NewScale", &ScaleToScript::NewScale, Access::Public)
        .Field("OrgScale", &ScaleToScript::OrgScale, Access::Public)
        .Field("Speed", &ScaleToScript::Speed, Access::Public)
        .Field("ScaleTime", &ScaleToScript::ScaleTime, Access::Private);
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
    float t = std::clamp(Speed * dt, 0.0f, 1.0f);
    const platform::Vec3& scale = self.LocalScale();
    self.SetLocalScale(scale + (NewScale - scale) * t);
}

#include "presentation/ChaseCam.h"

#include <algorithm>
#include <cmath>

#include "platform/app.h"

namespace {

// Moves angle `a` toward `b` along the shorter way by the fraction `t` (0 to 1), in degrees.
float LerpAngle(float a, float b, float t) {
    float d = std::fmod(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return a + d * std::clamp(t, 0.0f, 1.0f);
}

}  // namespace

int ChaseCam::RunStatus = 0;

GLEANER_REGISTER(ChaseCam) {
    GLEANER_STATICS(RunStatus);
    GLEANER_PUBLIC(target, target1, distance, height, rotationDamping, heightDamping);
}

void ChaseCam::OnAfterFrame() {
    auto* t = target.Get();
    if (RunStatus > 9 || !t) return;
    platform::GameObject& self = Object();
    auto* t1 = target1.Get();
    float wantedHeading = t1 ? t1->EulerAngles().y : 0.0f;
    float wantedHeight = t->Position().y + height;
    float dt = platform::DeltaTime();
    float heading = LerpAngle(self.EulerAngles().y, wantedHeading, rotationDamping * dt);
    float y = self.Position().y;
    float newHeight = y + (wantedHeight - y) * std::clamp(heightDamping * dt, 0.0f, 1.0f);
    platform::Vec3 behind = t->Position() - platform::Quat::FromEuler({0, heading, 0}) * platform::Vec3{0, 0, 1} * distance;
    // The sideways position stays pinned at x 100; only height and depth follow the target.
    self.SetPosition({100, newHeight, behind.z});
}

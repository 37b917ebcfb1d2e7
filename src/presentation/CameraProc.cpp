/*
 * Runs two independent countdowns, one turning the node about the target and one sliding it along
 * its own axes. When both run, the slide uses the axes as already turned in that frame.
 */
#include "presentation/CameraProc.h"

#include "platform/app.h"

GLEANER_REGISTER(CameraProc) {
    GLEANER_PUBLIC(target);
    GLEANER_PRIVATE(OrbitTime, OrbitSpeed, MoveTime, MoveSpeed);
}

void CameraProc::OnFrame() {
    float dt = platform::DeltaTime();
    platform::GameObject& self = Object();
    if (OrbitTime > 0) {
        // The time runs down even while there is no target.
        OrbitTime -= dt;
        if (auto* t = target.Get()) {
            platform::Quat turn = platform::Quat::AngleAxis(OrbitSpeed * dt, {0, 1, 0});
            platform::Vec3 pivot = t->Position();
            // Offset and rotation get the same turn, so a target standing still keeps its place in
            // the view.
            self.SetPosition(pivot + turn * (self.Position() - pivot));
            self.SetRotation(turn * self.Rotation());
        }
    }
    if (MoveTime > 0) {
        MoveTime -= dt;
        self.Translate(MoveSpeed * dt, platform::Space::Self);
    }
}

void CameraProc::StartOrbit(float degreesPerSecond, float seconds) {
    OrbitSpeed = degreesPerSecond;
    OrbitTime = seconds;
}

void CameraProc::StartMove(const platform::Vec3& unitsPerSecond, float seconds) {
    MoveSpeed = unitsPerSecond;
    MoveTime = seconds;
}

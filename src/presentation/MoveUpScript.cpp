/*
 * Starts by itself: after DelayTime it moves the object towards NewPosition and fades its sprite
 * until MoveTime runs out. The object is then left in place, not destroyed.
 */
#include "presentation/MoveUpScript.h"

#include "platform/app.h"
#include "presentation/EffectSteps.h"

GLEANER_REGISTER(MoveUpScript) {
    GLEANER_PUBLIC(NewPosition, OrgPosition);
    GLEANER_PRIVATE(DelayTime, MoveTime, Sprite, OrgClr);
}

void MoveUpScript::OnFirstFrame() {
    platform::GameObject& self = Object();
    Sprite = self.GetComponent<platform::SpriteRenderer>();
    if (auto* sprite = Sprite.Get()) OrgClr = sprite->GetColor();
    OrgPosition = self.LocalPosition();
    NewPosition = OrgPosition + platform::Vec3{0, 30, 0};
}

void MoveUpScript::OnFrame() {
    float dt = platform::DeltaTime();
    if (presentation::HoldBackThroughZero(DelayTime, dt)) return;
    // MoveTime starts at 1.5, so the motion lasts about 1.5 s and covers at most some 1.5 units.
    if (MoveTime < 0) return;
    MoveTime -= dt;
    platform::GameObject& self = Object();
    // The target was taken in local coordinates and is approached in world ones.
    self.SetPosition(platform::MoveTowards(self.Position(), NewPosition, 1.0f * dt));
    // Scaled by dt, so the amounts passed add up to 1.25 per second at any frame rate.
    presentation::FadeSprite(Sprite.Get(), 1.25f * dt);
}

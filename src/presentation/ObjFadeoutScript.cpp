/*
 * Schedules its object's removal on the first frame, then fades the sprite frame by frame until
 * LifeTime is used up.
 */
#include "presentation/ObjFadeoutScript.h"

#include "platform/app.h"
#include "presentation/EffectSteps.h"

GLEANER_REGISTER(ObjFadeoutScript) {
    GLEANER_PUBLIC(Speed, LifeTime, DelayTime);
    GLEANER_PRIVATE(Sprite, OrgClr);
}

void ObjFadeoutScript::OnFirstFrame() {
    Sprite = Object().GetComponent<platform::SpriteRenderer>();
    if (auto* sprite = Sprite.Get()) OrgClr = sprite->GetColor();
    // Must be read before OnFrame counts LifeTime down; the defaults give 1 + 0.5 = 1.5 s.
    platform::Destroy(&Object(), LifeTime + DelayTime);
}

void ObjFadeoutScript::OnFrame() {
    float dt = platform::DeltaTime();
    if (presentation::HoldBack(DelayTime, dt)) return;
    if (LifeTime <= 0) return;
    LifeTime -= dt;
    // Not scaled by dt, so a higher frame rate fades faster.
    presentation::FadeSprite(Sprite.Get(), Speed);
}

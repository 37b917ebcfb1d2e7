#include "presentation/ObjFadeoutScript.h"

#include "platform/app.h"

GLEANER_REGISTER(ObjFadeoutScript) {
    GLEANER_PUBLIC(Speed, LifeTime, DelayTime);
    GLEANER_PRIVATE(Sprite, OrgClr);
}

void ObjFadeoutScript::OnFirstFrame() {
    Sprite = Object().GetComponent<platform::SpriteRenderer>();
    if (auto* sprite = Sprite.Get()) OrgClr = sprite->GetColor();
    platform::Destroy(&Object(), LifeTime + DelayTime);
}

void ObjFadeoutScript::OnFrame() {
    float dt = platform::DeltaTime();
    if (DelayTime > 0) {
        DelayTime -= dt;
        return;
    }
    if (LifeTime <= 0) return;
    LifeTime -= dt;
    if (auto* sprite = Sprite.Get()) {
        platform::Color c = sprite->GetColor();
        c.a -= Speed;
        if (c.a < 0.01f) c.a = 0;
        sprite->SetColor(c);
    }
}

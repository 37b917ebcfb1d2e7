#include "presentation/ObjFadeoutScript.h"

#include "platform/app.h"

GLEANER_REGISTER(ObjFadeoutScript) {
    using platform::Access;
    c.Field("Speed", &ObjFadeoutScript::Speed, Access::Public)
        .Field("LifeTime", &ObjFadeoutScript::LifeTime, Access::Public)
        .Field("DelayTime", &ObjFadeoutScript::DelayTime, Access::Public)
        .Field("Sprite", &ObjFadeoutScript::Sprite, Access::Private)
        .Field("OrgClr", &ObjFadeoutScript::OrgClr, Access::Private);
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

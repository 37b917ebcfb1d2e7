#include "presentation/GuiMoveUpScript.h"

#include "platform/app.h"

GLEANER_REGISTER(GuiMoveUpScript) {
    using platform::Access;
    c.Field("NewPosition", &GuiMoveUpScript::NewPosition, Access::Public)
        .Field("OrgPosition", &GuiMoveUpScript::OrgPosition, Access::Public)
        .Field("Speed", &GuiMoveUpScript::Speed, Access::Public)
        .Field("MoveTime", &GuiMoveUpScript::MoveTime, Access::Public)
        .Field("DelayTime", &GuiMoveUpScript::DelayTime, Access::Public)
        .Field("StartFlag", &GuiMoveUpScript::StartFlag, Access::Public)
        .Field("Sprite", &GuiMoveUpScript::Sprite, Access::Private)
        .Field("OrgClr", &GuiMoveUpScript::OrgClr, Access::Private);
}

void GuiMoveUpScript::OnFirstFrame() {
    platform::GameObject& self = Object();
    Sprite = self.GetComponent<platform::SpriteRenderer>();
    if (auto* image = self.GetComponent<platform::Image>()) OrgClr = image->GetColor();
    OrgPosition = self.Position();
    NewPosition = OrgPosition + platform::Vec3{0, 350, 0};
}

void GuiMoveUpScript::OnFrame() {
    if (StartFlag == 0) return;
    platform::GameObject& self = Object();
    if (StartFlag == 1) {
        platform::Destroy(&self, DelayTime + MoveTime);
        OrgPosition = self.Position();
        NewPosition = OrgPosition + platform::Vec3{0, 300, 0};
        StartFlag = 2;
    }
    float dt = platform::DeltaTime();
    if (DelayTime > 0) {
        DelayTime -= dt;
        return;
    }
    if (MoveTime <= 0) return;
    MoveTime -= dt;
    if (MoveTime <= 0) {
        StartFlag = 0;
        platform::Destroy(&self);
    }
    if (auto* image = self.GetComponent<platform::Image>()) {
        platform::Color c = image->GetColor();
        c.a *= 0.975f;
        image->SetColor(c);
    }
    self.SetPosition(platform::MoveTowards(self.Position(), NewPosition, Speed * dt));
}

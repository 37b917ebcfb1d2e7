/*
 * Idles until StartFlag is 1, then measures the rise from where the object stands at that moment.
 * After DelayTime it moves and fades the object for MoveTime and destroys it.
 */
#include "presentation/GuiMoveUpScript.h"

#include "platform/app.h"
#include "presentation/EffectSteps.h"

GLEANER_REGISTER(GuiMoveUpScript) {
    GLEANER_PUBLIC(NewPosition, OrgPosition, Speed, MoveTime, DelayTime, StartFlag);
    GLEANER_PRIVATE(Sprite, OrgClr);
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
        // Scheduled here, while MoveTime is still whole; the countdown below uses it up.
        platform::Destroy(&self, DelayTime + MoveTime);
        OrgPosition = self.Position();
        // Replaces the target set on the first frame: started at y 100, the object heads for y
        // 400.
        NewPosition = OrgPosition + platform::Vec3{0, 300, 0};
        StartFlag = 2;
    }
    float dt = platform::DeltaTime();
    if (presentation::HoldBack(DelayTime, dt)) return;
    if (MoveTime <= 0) return;
    MoveTime -= dt;
    if (MoveTime <= 0) {
        StartFlag = 0;
        platform::Destroy(&self);
    }
    if (auto* image = self.GetComponent<platform::Image>()) {
        platform::Color c = image->GetColor();
        // A factor per frame, not per second: 60 frames leave about 22 percent of the alpha,
        // however long they took.
        c.a *= 0.975f;
        image->SetColor(c);
    }
    self.SetPosition(platform::MoveTowards(self.Position(), NewPosition, Speed * dt));
}

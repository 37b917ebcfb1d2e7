/*
 * Runs one of two timed effects picked by Status: 10 slides the object towards NewPosition, 20
 * shrinks it and destroys it. Both wait out DelayTime first and then count MoveTime down. The
 * class itself writes only -1 to Status, so a start comes from outside.
 */
#include "presentation/GuiMoveToScript.h"

#include <algorithm>

#include "platform/app.h"
#include "presentation/EffectSteps.h"

GLEANER_REGISTER(GuiMoveToScript) {
    GLEANER_PUBLIC(NewPosition, OrgPosition, Speed, MoveTime, DelayTime, Status);
    GLEANER_PRIVATE(OrgScale, LimitSca, Sprite, OrgClr);
}

void GuiMoveToScript::OnFirstFrame() {
    platform::GameObject& self = Object();
    Sprite = self.GetComponent<platform::SpriteRenderer>();
    if (auto* image = self.GetComponent<platform::Image>()) OrgClr = image->GetColor();
    OrgPosition = self.Position();
    OrgScale = self.LocalScale();
    LimitSca = 0.1f * OrgScale.x;
}

void GuiMoveToScript::OnFrame() {
    float dt = platform::DeltaTime();
    switch (Status) {
        case 10: Slide(dt); break;
        case 20: Shrink(dt); break;
        default: break;
    }
}

void GuiMoveToScript::Slide(float dt) {
    platform::GameObject& self = Object();
    // A MoveTime of 0 or less means no slide at all: the object stays put and Status stays 10.
    if (presentation::HoldBackThroughZero(DelayTime, dt) || !(MoveTime > 0)) return;
    MoveTime -= dt;
    self.SetPosition(platform::MoveTowards(self.Position(), NewPosition, Speed * dt));
    // Time decides the end, not distance: whatever Speed has not covered by now is made up in one
    // jump.
    if (MoveTime <= 0) {
        self.SetPosition(NewPosition);
        Status = -1;
    }
}

void GuiMoveToScript::Shrink(float dt) {
    platform::GameObject& self = Object();
    // Zero passes here, unlike in Slide, so a MoveTime of 0 still removes the object.
    if (presentation::HoldBackThroughZero(DelayTime, dt) || !(MoveTime >= 0)) return;
    MoveTime -= dt;
    // The cap keeps a long frame from shrinking too much: from an original x scale of 1, a 0.2 s
    // frame takes off 0.1 rather than 0.3.
    float step = std::min(LimitSca, 1.5f * dt);
    const platform::Vec3& s = self.LocalScale();
    // The x axis decides for all three: once it would go below 0, the whole scale becomes 0.
    self.SetLocalScale(s.x - step < 0 ? platform::Vec3{} : platform::Vec3{s.x - step, s.y - step, s.z - step});
    if (MoveTime <= 0) {
        self.SetLocalScale({});
        platform::Destroy(&self);
    }
}

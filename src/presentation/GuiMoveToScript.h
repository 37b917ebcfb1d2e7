#pragma once
// Slides an interface object to a world position, or shrinks it away and removes it.

#include "platform/scene.h"
#include "platform/ui.h"

class GuiMoveToScript : public platform::Behaviour {
    GLEANER_CLASS(GuiMoveToScript);

    /// World position to slide to.
    platform::Vec3 NewPosition;
    /// World position on the first frame.
    platform::Vec3 OrgPosition;
    /// Slide speed, units per second.
    float Speed = 150.5f;
    /// Seconds the slide or the shrink lasts.
    float MoveTime = 0;
    /// Seconds to wait before starting.
    float DelayTime = 0.5f;
    /// 0 idle, 10 slide, 20 shrink and remove, -1 slide finished.
    int Status = 0;

    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void Slide(float dt);
    void Shrink(float dt);

    platform::Vec3 OrgScale{1, 1, 1};
    float LimitSca = 0;
    platform::ComponentRef<platform::SpriteRenderer> Sprite;
    platform::Color OrgClr;
};

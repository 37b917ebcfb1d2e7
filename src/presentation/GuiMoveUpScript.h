#pragma once
// Lifts an interface image and fades it out once started, then removes it.

#include "platform/scene.h"
#include "platform/ui.h"

class GuiMoveUpScript : public platform::Behaviour {
    GLEANER_CLASS(GuiMoveUpScript);

    /// World position to rise to; set when started.
    platform::Vec3 NewPosition;
    /// World position when started.
    platform::Vec3 OrgPosition;
    /// Rise speed, units per second.
    float Speed = 150.5f;
    /// Seconds the rise lasts.
    float MoveTime = 0;
    /// Seconds to wait before rising.
    float DelayTime = 0.5f;
    /// 0 idle, 1 start requested, 2 rising.
    int StartFlag = 0;

    void OnFirstFrame() override;
    void OnFrame() override;

private:
    platform::ComponentRef<platform::SpriteRenderer> Sprite;
    platform::Color OrgClr;
};

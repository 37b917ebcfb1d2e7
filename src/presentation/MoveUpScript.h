#pragma once
// Lifts a sprite by 30 units at one unit a second while it fades out, after a short wait.

#include "platform/scene.h"
#include "platform/ui.h"

class MoveUpScript : public platform::Behaviour {
    GLEANER_CLASS(MoveUpScript);

    /// Position to rise to: the first-frame local position raised by 30.
    platform::Vec3 NewPosition;
    /// Local position on the first frame.
    platform::Vec3 OrgPosition;

    void OnFirstFrame() override;
    void OnFrame() override;

private:
    float DelayTime = 0.25f;
    float MoveTime = 1.5f;
    platform::ComponentRef<platform::SpriteRenderer> Sprite;
    platform::Color OrgClr;
};

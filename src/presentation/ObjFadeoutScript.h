#pragma once
// Fades a sprite out by a fixed step per frame after a wait, and removes it when its time is up.

#include "platform/scene.h"
#include "platform/ui.h"

class ObjFadeoutScript : public platform::Behaviour {
    GLEANER_CLASS(ObjFadeoutScript);

    /// Alpha taken off per frame.
    float Speed = 0.1f;
    /// Seconds of fading.
    float LifeTime = 1;
    /// Seconds to wait before fading.
    float DelayTime = 0.5f;

    void OnFirstFrame() override;
    void OnFrame() override;

private:
    platform::ComponentRef<platform::SpriteRenderer> Sprite;
    platform::Color OrgClr;
};

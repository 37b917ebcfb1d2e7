#pragma once
// The steps the motion and fade effects share: a wait before the effect, and a sprite whose
// alpha is lowered a step at a time until it is clear.

#include "platform/ui.h"

namespace presentation {

/// Runs `delay` down by `dt` while it is above 0; true on the frames it holds the effect back.
inline bool HoldBack(float& delay, float dt) {
    if (!(delay > 0)) return false;
    delay -= dt;
    return true;
}

/// As HoldBack, but the wait lasts while `delay` is 0 or above: a delay of 0 still waits a frame.
inline bool HoldBackThroughZero(float& delay, float dt) {
    if (!(delay >= 0)) return false;
    delay -= dt;
    return true;
}

/// Lowers the sprite's alpha by `step`; under a hundredth it snaps to 0, so the fade ends clear.
inline void FadeSprite(platform::SpriteRenderer* sprite, float step) {
    if (!sprite) return;
    platform::Color c = sprite->GetColor();
    c.a -= step;
    if (c.a < 0.01f) c.a = 0;
    sprite->SetColor(c);
}

}  // namespace presentation

#pragma once
// Swings its piece along its own x axis at 5 units per second between parent-space x = -5 and
// +5, starting toward -5. The bounds are tested in the parent's x, so a turned piece may never
// meet them.

#include "platform/scene.h"

class FreeMoveLeftRightScript : public platform::Behaviour {
    GLEANER_CLASS(FreeMoveLeftRightScript);

    void OnFirstFrame() override;
    void OnFrame() override;

    /// Units per second of the swing, and the parent-space x of its two ends.
    static constexpr float kSpeed = 5, kBound = 5;

private:
    int Step = 0;
};

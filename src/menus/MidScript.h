#pragma once
// The step scene's behaviour: moves on to the scene "MainGame" once, a moment after it opens.

#include "platform/scene.h"

class MidScript : public platform::Behaviour {
    GLEANER_CLASS(MidScript);

    /// 0 waiting, 1 ready to load, 2 load requested.
    static int RunStep;

    void OnFirstFrame() override;
    void OnFrame() override;

private:
    /// Seconds left of the short wait.
    float StepCount = 0;
};

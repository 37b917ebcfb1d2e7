#pragma once
// The star bar of the play display: grows with the share of collectibles taken and is full
// at the third star's threshold. Laid out so that a local x scale of w spans w pixels.

#include "platform/scene.h"

class TimeBarScript : public platform::Behaviour {
    GLEANER_CLASS(TimeBarScript);

    /// 0 idle, 1 start requested, 2 following the share taken.
    int Status = 0;

    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void SizeBar();

    float TimeBarRunTimeMax = 700;
};

#pragma once
// The menu's way into the staged mode: every visit starts the three stages afresh, at the
// level last picked in the mode's grid (never beyond its unlock), through the step scene.

#include "platform/scene.h"

class StagedModeEntry : public platform::Behaviour {
    GLEANER_CLASS(StagedModeEntry);

    /// Camera distance a visit starts with, inside the pinch's range, units.
    static constexpr float kStartDistance = 160;

    void OnFrame() override;

    /// Enters the staged mode.
    void OnButtonPlay();

private:
    /// Hold-off against a second press while the scene changes, seconds.
    float KeyBusyTime = 0;
};

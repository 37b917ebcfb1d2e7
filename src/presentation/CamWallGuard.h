#pragma once
// Keeps the camera in front of walls between it and the rig's pivot.

#include "platform/scene.h"

class CamWallGuard : public platform::Behaviour {
    GLEANER_CLASS(CamWallGuard);

    /// Smallest distance of the camera behind the pivot, in units; the alternate mode's zoom changes it.
    static float closestDistance1;
};

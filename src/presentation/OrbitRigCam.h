#pragma once
// The camera rig that follows the player and turns from shared inputs.

#include "platform/scene.h"

class OrbitRigCam : public platform::Behaviour {
    GLEANER_CLASS(OrbitRigCam);

    /// Heading input, added to the rig's heading every frame times its turn speed; zeroed by each rig on creation.
    static float RotXVal;
};

#pragma once
// A button holder with no behaviour of its own.

#include "platform/scene.h"

class PlayBottonScript : public platform::Behaviour {
    GLEANER_CLASS(PlayBottonScript);

    /// Does nothing.
    void BottonProc1() {}
};

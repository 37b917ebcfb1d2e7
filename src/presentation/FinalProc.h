#pragma once
// Room for an end animation of eight objects that nothing starts: it has no visible effect.

#include <array>

#include "platform/scene.h"

class FinalProc : public platform::Behaviour {
    GLEANER_CLASS(FinalProc);

    void OnFirstFrame() override;

private:
    std::array<platform::ObjectRef, 8> Objects;
    bool AnimFlag1 = false, AnimFlag2 = false;
};

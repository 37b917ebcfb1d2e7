#pragma once
// Moves its piece along its own forward axis at 5 units per second, for as long as it lives.

#include "platform/scene.h"

class MoveToForwardScript : public platform::Behaviour {
    GLEANER_CLASS(MoveToForwardScript);

    void OnFrame() override;
};

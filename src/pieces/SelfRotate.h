#pragma once
// Spins its piece about the vertical axis by one degree a frame, whatever the frame rate.

#include "platform/scene.h"

class SelfRotate : public platform::Behaviour {
    GLEANER_CLASS(SelfRotate);

    void OnFrame() override;

private:
    float rot = 0;
};

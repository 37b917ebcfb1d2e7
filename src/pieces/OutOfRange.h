#pragma once
// Removes its object once it has dropped below the bottom edge of the main camera's view.

#include "platform/camera.h"
#include "platform/scene.h"

class OutOfRange : public platform::Behaviour {
    GLEANER_CLASS(OutOfRange);

    void OnFirstFrame() override;
    void OnFrame() override;

private:
    platform::ComponentRef<platform::Camera> MainCam;
};

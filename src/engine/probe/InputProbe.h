#pragma once
// A behaviour of the engine's own for the engine's test scene: it logs what the input state
// reports each frame (pointer presses and releases, drags, touches, keys), so that a scenario
// can check that scripted input reaches the game.

#include "platform/scene.h"

namespace engine {

class InputProbe : public platform::Behaviour {
    GLEANER_CLASS(InputProbe);

    /// Presses and releases seen since boot.
    int Presses = 0;
    int Releases = 0;

    /// Logs "pointer down X Y", "pointer up X Y moved DX DY" (pixels the "Mouse X" / "Mouse Y"
    /// axes reported while held), "touches N" when the count changes, "key down NAME", "key up NAME".
    void OnFrame() override;

private:
    float movedX_ = 0;
    float movedY_ = 0;
    int touches_ = 0;
};

}  // namespace engine

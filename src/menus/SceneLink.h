#pragma once
// A button's way to another scene, and the back key's: used where a scene has no controller
// of its own to leave it (the gallery of pieces) or to reach it (the staged grid's gallery button).

#include <string>

#include "platform/scene.h"

class SceneLink : public platform::Behaviour {
    GLEANER_CLASS(SceneLink);

    /// The scene the button loads.
    std::string Target;
    /// Whether the back key loads it too.
    bool BackKey = false;

    void OnFrame() override;
    void OnGui() override;

    /// Loads the target scene, once.
    void OnButtonGo();

private:
    /// Hold-off against a second press while the scene changes, seconds.
    float KeyBusyTime = 0;
};

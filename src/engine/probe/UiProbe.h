#pragma once
// A behaviour of the engine's own for the interface test scene: a button target that writes a
// text, a listener added from code, a GUI pass that logs its key events and a vertex hook that
// logs what it was handed.

#include <string>

#include "platform/ui.h"

namespace engine {

class UiProbe : public platform::MeshModifier {
    GLEANER_CLASS(UiProbe);

    // Settings from the scene.
    std::string Label;
    platform::ComponentRef<platform::Text> Output;
    platform::ComponentRef<platform::Button> Listen;
    platform::ComponentRef<platform::Toggle> Switch;
    // State.
    int Presses = 0;
    int Heard = 0;

    void OnFirstFrame() override;
    void OnGui() override;
    void ModifyMesh(platform::UiMesh& mesh) override;

    /// Adds N to Presses, logs "LABEL press N" and shows "LABEL PRESSES" in Output.
    void Press(int n);
    /// Shows the picture "EngineTest/pic" + N on the image of this object.
    void ShowPicture(int n);
};

}  // namespace engine

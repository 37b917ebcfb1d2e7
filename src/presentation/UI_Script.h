#pragma once
// Lays out a heads-up display (title, progress bar and its back, four texts) for the screen's
// width on the first frame, and shows the shared texts and bar value on every GUI pass.

#include <array>
#include <string>

#include "platform/scene.h"

class UI_Script : public platform::Behaviour {
    GLEANER_CLASS(UI_Script);

    /// Texts to show; the play controller writes them.
    static std::string UiTextLevelStr, UiTextTilesStr, UiTextTimeStr, UiTextBestStr;
    /// Horizontal scale of the progress bar, 0 to 1.
    static float ProgressBarVal;

    void OnFirstFrame() override;
    void OnGui() override;
    /// Writes "B1 OK" to the log.
    void BottonProc1();

private:
    platform::ObjectRef UiTitleImageObject, UiProgressBarBackObject, UiProgressBarObject, UiTextLevelObject,
        UiTextTilesObject, UiTextTimeObject, UiTextBestObject;
    float ScaleRateX = 1;
    std::array<float, 10> TextLocXY{167, 60, 540, 60, 167, 125, 540, 125, 0, 0};
};

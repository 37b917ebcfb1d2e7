#pragma once
// The level message: a 3D text ("LevelMess") that drops 5 units into view, rests, and rises
// back, each time the shared StartFlag is raised with the text in String.

#include <string>

#include "platform/scene.h"
#include "platform/ui.h"

class PlayHintLevelMess : public platform::Behaviour {
    GLEANER_CLASS(PlayHintLevelMess);

    /// Raised to show the message; cleared when it starts.
    static bool StartFlag;
    /// The text the message shows.
    static std::string String;

    void OnFirstFrame() override;
    void OnFrame() override;

private:
    platform::ObjectRef LevelMessText1;
    platform::ComponentRef<platform::Text3D> LevelMessText;
    int RunStep = 0;
    float RunTime = 0;
    platform::Vec3 NewPos;
};

#pragma once
// A behaviour of the engine's own, for the engine's test scene and the runner's scenarios:
// it logs its hooks and messages so that a scenario can see the frame loop at work.

#include <string>
#include <vector>

#include "platform/scene.h"

namespace engine {

class EngineProbe : public platform::Behaviour {
    GLEANER_CLASS(EngineProbe);

    // Settings from the scene.
    std::string Label;
    float Speed = 0;
    int Count = 0;
    bool LogFrames = false;
    platform::ObjectRef Target;
    std::vector<int> Numbers;
    // State.
    int FramesSeen = 0;
    /// Creations in this process since boot.
    static int Creations;

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

    /// Logs "LABEL bump N" and adds N to Count.
    void Bump(int n);
    /// Stores Count under the preference key "ProbeCount".
    void SaveCount();
    /// Makes a copy of the template "EngineTest/Probe" under this object.
    void Spawn();
    /// Removes this object after N tenths of a second (0: at the end of the frame).
    void Remove(int tenths);
    /// Loads the scene "EngineTest" (0), "EngineTestB" (1) or the broken "EngineTestBroken" (2).
    void Load(int which);
    /// Asks the application to quit.
    void QuitGame();
    /// Writes "label LABEL" and "count COUNT" to the file "probe-notes.txt" in the data folder.
    void WriteNotes();
};

}  // namespace engine

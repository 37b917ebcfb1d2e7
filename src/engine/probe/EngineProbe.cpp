/*
 * Logs the hooks the frame loop calls and turns each outside message into a platform call. Bump
 * changes Count, which SaveCount and WriteNotes then store as it stands, so bumps made after them
 * are missing from what was stored. FramesSeen belongs to one instance, while Creations is shared
 * by all of them.
 */
#include "engine/probe/EngineProbe.h"

#include "platform/app.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/numbers.h"
#include "platform/prefs.h"
#include "platform/scenes.h"

namespace engine {

int EngineProbe::Creations = 0;

GLEANER_REGISTER(EngineProbe) {
    GLEANER_PUBLIC(Label, Speed, Count, LogFrames, Target, Numbers);
    GLEANER_PRIVATE(FramesSeen);
    GLEANER_STATICS(Creations);
    GLEANER_OPERATIONS(Bump, SaveCount, Spawn, Remove, Load, QuitGame, WriteNotes);
}

void EngineProbe::OnCreate() {
    ++Creations;
    platform::Log(Label + " created");
}

void EngineProbe::OnFirstFrame() {
    auto* t = Target.Get();
    platform::Log(Label + " first frame, target " + (t ? t->Name() : std::string("none")));
}

void EngineProbe::OnFrame() {
    ++FramesSeen;
    // Scaled by the frame's time, so the pace does not depend on the frame rate: Speed 3 over 0.02
    // s moves 0.06.
    if (Speed != 0) Object().Translate({0, 0, Speed * platform::DeltaTime()});
    if (LogFrames) platform::Log(Label + " frame " + std::to_string(FramesSeen));
}

void EngineProbe::Bump(int n) {
    Count = platform::SaturatingAdd(Count, n);
    platform::Log(Label + " bump " + std::to_string(n));
}

void EngineProbe::SaveCount() { platform::SetPref("ProbeCount", Count); }

void EngineProbe::Spawn() { platform::Instantiate("EngineTest/Probe", Object().Position(), {}, &Object()); }

// The cast comes before the division, which keeps the fraction: 25 gives 2.5 seconds, not 2.
void EngineProbe::Remove(int tenths) { platform::Destroy(&Object(), static_cast<float>(tenths) / 10.0f); }

void EngineProbe::Load(int which) {
    static const char* const scenes[] = {"EngineTest", "EngineTestB", "EngineTestBroken"};
    // An index outside 0 to 2 becomes 1, so 7 or -1 loads "EngineTestB" instead of reading outside
    // the array.
    platform::LoadScene(scenes[which >= 0 && which <= 2 ? which : 1]);
}

void EngineProbe::QuitGame() { platform::Quit(); }

void EngineProbe::WriteNotes() {
    if (platform::WriteLines("probe-notes.txt", {"label " + Label, "count " + std::to_string(Count)}))
        platform::Log(Label + " wrote probe-notes.txt");
}

}  // namespace engine

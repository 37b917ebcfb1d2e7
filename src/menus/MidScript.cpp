#include "menus/MidScript.h"

#include "platform/app.h"
#include "platform/scenes.h"

int MidScript::RunStep = 0;

GLEANER_REGISTER(MidScript) {
    GLEANER_STATICS(RunStep);
    GLEANER_PRIVATE(StepCount);
}

void MidScript::OnFirstFrame() {
    StepCount = 0.01f;
    RunStep = 0;
}

void MidScript::OnFrame() {
    if (StepCount >= 0) StepCount -= platform::DeltaTime();
    // Step 2 keeps the load from being asked for again while the scene change is pending.
    if (RunStep == 1) {
        RunStep = 2;
        platform::LoadScene("MainGame");
    } else if (RunStep == 0 && StepCount <= 0) {
        RunStep = 1;
    }
}

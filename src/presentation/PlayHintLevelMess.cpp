/*
 * A state machine in RunStep, advanced by OnFrame. Raising StartFlag leads to step 1000, which
 * sets text, place and timer; 1001 lowers the message, 1002 raises it, and 1003 matches no case,
 * so it rests until the next start. String has to be set before the flag is raised, as it is read
 * in the frame that sees the flag.
 */
#include "presentation/PlayHintLevelMess.h"

#include "platform/app.h"

bool PlayHintLevelMess::StartFlag = false;
std::string PlayHintLevelMess::String;

GLEANER_REGISTER(PlayHintLevelMess) {
    GLEANER_PRIVATE(LevelMessText1, LevelMessText, RunStep, RunTime, NewPos);
    GLEANER_STATICS(StartFlag, String);
}

void PlayHintLevelMess::OnFirstFrame() {
    platform::GameObject* mess = platform::Find("LevelMess");
    // The message may sit below this object rather than at the top of the scene.
    if (!mess) mess = Object().FindChild("LevelMess");
    // Without a LevelMess object both references are empty; the steps still run and move this
    // object, only no text is set.
    LevelMessText1 = mess ? mess->Ref() : platform::ObjectRef{};
    LevelMessText = mess ? mess->GetComponentInChildren<platform::Text3D>(true) : nullptr;
}

void PlayHintLevelMess::OnFrame() {
    // Checked before the switch, so the message starts in this same frame, and a flag raised
    // during a run restarts it from the top.
    if (StartFlag) {
        StartFlag = false;
        RunStep = 1000;
    }
    float dt = platform::DeltaTime();
    if (RunTime >= 0) RunTime -= dt;
    // Positions are this object's own, in its parent's space, so the message can ride with the camera.
    platform::GameObject& self = Object();
    switch (RunStep) {
        case 1000:
            if (auto* text = LevelMessText.Get()) text->SetText(String);
            self.SetLocalPosition({-100, -92, 210});
            RunTime = 1.75f;
            NewPos = {-100, -97, 210};
            RunStep = 1001;
            break;
        case 1001:
            // The 5 units take about 1.1 s at this speed, which leaves some 0.6 s of the 1.75 s
            // for resting.
            self.SetLocalPosition(platform::MoveTowards(self.LocalPosition(), NewPos, 4.5f * dt));
            if (RunTime <= 0) {
                RunTime = 1;
                NewPos = {-100, -92, 210};
                RunStep = 1002;
            }
            break;
        case 1002:
            // The way back takes about 0.7 s, within the 1 s allowed.
            self.SetLocalPosition(platform::MoveTowards(self.LocalPosition(), NewPos, 7 * dt));
            if (RunTime <= 0) {
                RunTime = 1;
                RunStep = 1003;
            }
            break;
        default: break;
    }
}

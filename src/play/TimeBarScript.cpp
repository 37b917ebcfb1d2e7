/*
 * Keeps the bar at zero width until Status is set to 1, then rescales it every frame from the
 * share of collectibles gone from the board.
 */
#include "play/TimeBarScript.h"

#include <algorithm>

#include "levels/MakeCube.h"
#include "play/PlayScript.h"

GLEANER_REGISTER(TimeBarScript) {
    GLEANER_PUBLIC(Status);
    GLEANER_PRIVATE(TimeBarRunTimeMax);
}

void TimeBarScript::OnFirstFrame() {
    platform::Vec3 scale = Object().LocalScale();
    scale.x = 0;
    Object().SetLocalScale(scale);
    TimeBarRunTimeMax = 700;
}

void TimeBarScript::OnFrame() {
    switch (Status) {
        case 1: Status = 2; break;
        case 2: SizeBar(); break;
        default: break;
    }
}

void TimeBarScript::SizeBar() {
    // With no collectibles the share below would divide by zero.
    if (MakeCube::CardDefAmount < 1) return;
    float c = PlayScript::RunStepDef[2] * 0.01f;
    float f = static_cast<float>(MakeCube::CardDefAmount - MakeCube::CardAmount) /
              static_cast<float>(MakeCube::CardDefAmount);
    // With a threshold of 80, 60 left of 100 gives 0.4 * 700 / 0.8 = 350, half the bar.
    float w = std::min(f, c) * TimeBarRunTimeMax / c;
    if (w > TimeBarRunTimeMax) w = TimeBarRunTimeMax;
    platform::Vec3 scale = Object().LocalScale();
    scale.x = w;
    Object().SetLocalScale(scale);
}

#include "menus/StagedModeEntry.h"

#include <algorithm>

#include "menus/MenuScript.h"
#include "platform/app.h"
#include "platform/prefs.h"
#include "platform/scenes.h"
#include "play/PlayScriptB.h"
#include "play/PrefKeys.h"
#include "presentation/CamWallGuard.h"

GLEANER_REGISTER(StagedModeEntry) {
    GLEANER_PRIVATE(KeyBusyTime);
    GLEANER_OPERATIONS(OnButtonPlay);
}

void StagedModeEntry::OnFrame() {
    if (KeyBusyTime > 0) KeyBusyTime -= platform::DeltaTime();
}

void StagedModeEntry::OnButtonPlay() {
    if (KeyBusyTime > 0) return;
    KeyBusyTime = 1.2f;
    // The stage count would otherwise run on over the whole process, and only the first level
    // played would have three stages.
    PlayScriptB::RunStep = 0;
    CamWallGuard::closestDistance1 = kStartDistance;
    // The mode and its grid are built on the first difficulty's levels, whichever was played last.
    MenuScript::SelDiff = 0;
    int unlocked = std::max(platform::GetPref(prefkeys::kStagedRunMaxLevel), 0);
    int last = std::min(unlocked, MenuScript::DefMaxLevel[0] - 1);
    MenuScript::SelLevel = std::clamp(platform::GetPref(prefkeys::SelLevel(0)), 0, last);
    platform::LoadScene("Mid");
}

/*
 * Loads the scene named in Target on a button press or, with BackKey set, on Escape; both go
 * through OnButtonGo, which starts a 1.2 s countdown that OnFrame runs down and that swallows
 * repeats.
 */
#include "menus/SceneLink.h"

#include "platform/app.h"
#include "platform/gui.h"
#include "platform/scenes.h"

GLEANER_REGISTER(SceneLink) {
    GLEANER_PUBLIC(Target, BackKey);
    GLEANER_PRIVATE(KeyBusyTime);
    GLEANER_OPERATIONS(OnButtonGo);
}

void SceneLink::OnFrame() {
    if (KeyBusyTime > 0) KeyBusyTime -= platform::DeltaTime();
}

void SceneLink::OnGui() {
    if (BackKey && platform::GuiKeyDown(platform::Key::Escape)) OnButtonGo();
}

void SceneLink::OnButtonGo() {
    if (KeyBusyTime > 0 || Target.empty()) return;
    KeyBusyTime = 1.2f;
    platform::LoadScene(Target);
}

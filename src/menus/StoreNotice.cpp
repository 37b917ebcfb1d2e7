/*
 * Decides on the first frame whether the card is shown, then closes it on a press or when time
 * runs out. TimeLeft doubles as the open state: above 0 the card is up, otherwise OnFrame has
 * nothing to do.
 */
#include "menus/StoreNotice.h"

#include "platform/app.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/prefs.h"

bool StoreNotice::Told = false;

GLEANER_REGISTER(StoreNotice) {
    GLEANER_STATICS(Told);
    GLEANER_PUBLIC(ShowSeconds);
    GLEANER_PRIVATE(CardObject, TimeLeft);
}

void StoreNotice::OnFirstFrame() {
    platform::GameObject* card = Object().FindChild("Card");
    if (!card) {
        platform::LogError(Object().Path() + ": StoreNotice has no child Card");
        return;
    }
    CardObject = card->Ref();
    bool show = !Told && platform::PrefsUnreadable();
    card->SetActive(show);
    if (!show) return;
    Told = true;
    // A ShowSeconds of 0 or less still gets a positive time; with TimeLeft at 0 OnFrame would
    // return early and the card would stay up.
    TimeLeft = ShowSeconds > 0 ? ShowSeconds : 0.001f;
    platform::Log("Store notice shown");
}

void StoreNotice::OnFrame() {
    if (TimeLeft <= 0) return;
    // The tap that closes the notice still reaches the button beneath it.
    TimeLeft -= platform::DeltaTime();
    if (TimeLeft <= 0 || platform::GetMouseButtonDown(0)) Close();
}

void StoreNotice::Close() {
    TimeLeft = 0;
    if (auto* card = CardObject.Get()) card->SetActive(false);
}

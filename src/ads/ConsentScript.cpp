/*
 * Records the player's choice about personalised ads and shows which one is in force. Opening the
 * scene and making a choice both end in ShowChoice, which reads the preference store again, so the
 * marks follow what was saved.
 */
#include "ads/ConsentScript.h"

#include "menus/StartScript.h"
#include "platform/ads.h"
#include "platform/gui.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/scenes.h"
#include "platform/ui.h"

GLEANER_REGISTER(ConsentScript) {
    GLEANER_PUBLIC(PersonalisedMark, NonPersonalisedMark, LocalisedPictures);
    GLEANER_OPERATIONS(OnButtonChoose, OnButtonBack);
}

// Both a refusal (2) and no answer yet (0) give false.
bool ConsentScript::PersonalisedChosen() { return platform::GetPref(kConsentKey) == kPersonalised; }

// The suffix is appended to the current name, so a second run on the same pictures would ask for
// "_zh_zh".
void ConsentScript::OnFirstFrame() {
    // The texts are drawn into the pictures, as the Chinese help is.
    if (StartScript::LangZhFlag)
        for (auto& ref : LocalisedPictures)
            if (auto* o = ref.Get())
                if (auto* image = o->GetComponent<platform::Image>()) image->SetPicture(image->Picture() + "_zh");
    ShowChoice();
}

void ConsentScript::OnGui() {
    if (platform::GuiKeyDown(platform::Key::Escape)) OnButtonBack();
}

void ConsentScript::OnButtonChoose(int personalised) {
    platform::SetPref(kConsentKey, personalised != 0 ? kPersonalised : kNonPersonalised);
    platform::ads::SetPersonalisedAds(personalised != 0);
    platform::Log(personalised != 0 ? "Ad consent: personalised ads" : "Ad consent: non-personalised ads");
    ShowChoice();
}

void ConsentScript::OnButtonBack() { platform::LoadScene("Menu"); }

void ConsentScript::ShowChoice() {
    int stored = platform::GetPref(kConsentKey);
    // A stored 0 matches neither constant, so both marks stay hidden.
    if (auto* o = PersonalisedMark.Get()) o->SetActive(stored == kPersonalised);
    if (auto* o = NonPersonalisedMark.Get()) o->SetActive(stored == kNonPersonalised);
}

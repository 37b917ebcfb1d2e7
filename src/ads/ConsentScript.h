#pragma once
// The consent scene: the player chooses personalised or non-personalised ads. The choice is
// kept in the preference store and handed to the ads SDK, which sends it with every request.

#include <string>

#include "platform/scene.h"

class ConsentScript : public platform::Behaviour {
    GLEANER_CLASS(ConsentScript);

    /// Preference key of the choice: 0 never chosen, kPersonalised or kNonPersonalised.
    static constexpr const char* kConsentKey = "AdConsent";
    static constexpr int kPersonalised = 1;
    static constexpr int kNonPersonalised = 2;

    /// Whether the stored choice allows personalised ads; false until the player says yes.
    static bool PersonalisedChosen();

    /// Mark shown on the personalised choice while it is the stored one.
    platform::ObjectRef PersonalisedMark;
    /// Mark shown on the non-personalised choice while it is the stored one.
    platform::ObjectRef NonPersonalisedMark;
    /// Pictures whose Chinese form ends in "_zh", swapped in when the system language is Chinese.
    std::vector<platform::ObjectRef> LocalisedPictures;

    // ---- Hooks ----
    void OnFirstFrame() override;
    void OnGui() override;

    /// Stores the choice (1 personalised, 0 not) and tells the ads SDK.
    void OnButtonChoose(int personalised);
    /// Returns to the main menu.
    void OnButtonBack();

private:
    /// Shows the mark of the stored choice only.
    void ShowChoice();
};

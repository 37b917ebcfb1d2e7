#pragma once
// A short notice on the menu when the stored progress could not be read: the run plays on
// defaults and saves nothing, and the player should know before playing. Shown once a run; a tap
// anywhere or a few seconds close it, and it never takes the tap from what lies beneath.

#include "platform/scene.h"

class StoreNotice : public platform::Behaviour {
    GLEANER_CLASS(StoreNotice);

    /// The notice has been shown in this run.
    static bool Told;

    void OnFirstFrame() override;
    void OnFrame() override;

    /// Seconds the notice stays when not tapped away.
    float ShowSeconds = 6;

private:
    void Close();

    /// The card (a child named "Card"), shown while the notice is up.
    platform::ObjectRef CardObject;
    /// Seconds left before the notice closes by itself; 0 when it is not up.
    float TimeLeft = 0;
};

/*
 * Records the object's local position and a reference to the player once; without a player the
 * reference stays empty.
 */
#include "pieces/MagneticToPosScript.h"

GLEANER_REGISTER(MagneticToPosScript) {
    GLEANER_PRIVATE(OrgPosition, MastPlayerObj, Status);
}

void MagneticToPosScript::OnFirstFrame() {
    OrgPosition = Object().LocalPosition();
    auto* player = platform::Find("MastForward/MastPlayerObj");
    MastPlayerObj = player ? player->Ref() : platform::ObjectRef{};
    Status = 0;
}

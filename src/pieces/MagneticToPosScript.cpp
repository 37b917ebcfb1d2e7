#include "pieces/MagneticToPosScript.h"

GLEANER_REGISTER(MagneticToPosScript) {
    using platform::Access;
    c.Field("OrgPosition", &MagneticToPosScript::OrgPosition, Access::Private)
        .Field("MastPlayerObj", &MagneticToPosScript::MastPlayerObj, Access::Private)
        .Field("Status", &MagneticToPosScript::Status, Access::Private);
}

void MagneticToPosScript::OnFirstFrame() {
    OrgPosition = Object().LocalPosition();
    auto* player = platform::Find("MastForward/MastPlayerObj");
    MastPlayerObj = player ? player->Ref() : platform::ObjectRef{};
    Status = 0;
}

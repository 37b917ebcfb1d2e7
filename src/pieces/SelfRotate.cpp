#include "pieces/SelfRotate.h"

GLEANER_REGISTER(SelfRotate) {
    GLEANER_PRIVATE(rot);
}

void SelfRotate::OnFrame() {
    // Wrapped so the angle keeps its precision however long the piece spins; the turn is the same.
    rot = rot >= 359 ? rot - 359 : rot + 1;
    Object().SetEulerAngles({0, rot, 0});
}

#include "pieces/OutOfRange.h"

GLEANER_REGISTER(OutOfRange) {
    GLEANER_PRIVATE(MainCam);
}

void OutOfRange::OnFirstFrame() { MainCam = platform::MainCamera(); }

void OutOfRange::OnFrame() {
    auto* cam = MainCam.Get();
    if (!cam) return;
    // Just under the bottom edge of the screen.
    if (cam->WorldToScreenPoint(Object().Position()).y < -4) platform::Destroy(&Object());
}

/*
 * Empties its eight object slots and lowers both flags on the first frame.
 */
#include "presentation/FinalProc.h"

GLEANER_REGISTER(FinalProc) {
    GLEANER_PRIVATE(Objects, AnimFlag1, AnimFlag2);
}

void FinalProc::OnFirstFrame() {
    Objects.fill({});
    AnimFlag1 = AnimFlag2 = false;
}

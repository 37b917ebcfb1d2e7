/*
 * Registers BottonProc1 as an operation; calling it has no effect.
 */
#include "presentation/PlayBottonScript.h"

GLEANER_REGISTER(PlayBottonScript) {
    GLEANER_OPERATIONS(BottonProc1);
}

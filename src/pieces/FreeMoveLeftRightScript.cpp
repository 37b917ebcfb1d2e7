/*
 * Moves the piece by a frame's distance in the direction held in Step, 0 for negative x and 1 for
 * positive, and flips Step once a bound is passed.
 */
#include "pieces/FreeMoveLeftRightScript.h"

#include "platform/app.h"

GLEANER_REGISTER(FreeMoveLeftRightScript) {
    GLEANER_PRIVATE(Step);
}

void FreeMoveLeftRightScript::OnFirstFrame() { Step = 0; }

void FreeMoveLeftRightScript::OnFrame() {
    float d = kSpeed * platform::DeltaTime();
    if (Step != 0) {
        Object().Translate({d, 0, 0}, platform::Space::Self);
        if (Object().LocalPosition().x > kBound) Step = 0;
    }
    // Not an else: a frame that flips above also steps back, so with d = 0.1 a piece at 4.95 goes
    // to 5.05 and ends at 4.95.
    if (Step == 0) {
        Object().Translate({-d, 0, 0}, platform::Space::Self);
        if (Object().LocalPosition().x < -kBound) Step = 1;
    }
}

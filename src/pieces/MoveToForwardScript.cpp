/*
 * Scales each step by frame time, so speed doesn't depend on frame rate.
 */
#include "pieces/MoveToForwardScript.h"

#include "platform/app.h"

GLEANER_REGISTER(MoveToForwardScript) {}

void MoveToForwardScript::OnFrame() { Object().Translate({0, 0, 5 * platform::DeltaTime()}, platform::Space::Self); }

/*
 * Steps through Status, at most one state a frame: 1 loads the timers, 2 counts down the wait, 3
 * eases toward NewPosition; other values do nothing.
 */
#include "pieces/MoveToPosScript.h"

#include "pieces/PieceLook.h"
#include "platform/app.h"

GLEANER_REGISTER(MoveToPosScript) {
    GLEANER_PUBLIC(Status, NewPosition);
    GLEANER_PRIVATE(DelayTime, MoveTime);
    c.Check(&MoveToPosScript::Problem);
}

std::string MoveToPosScript::Problem() const { return pieces::FiniteField("NewPosition", NewPosition); }

void MoveToPosScript::OnFrame() {
    float dt = platform::DeltaTime();
    switch (Status) {
        case 1:
            DelayTime = 0.1f;
            MoveTime = 10.5f;
            Status = 2;
            break;
        case 2:
            if (DelayTime >= 0) DelayTime -= dt;
            if (DelayTime <= 0) Status = 3;
            break;
        case 3:
            if (MoveTime >= 0) {
                MoveTime -= dt;
                // With dt 0.02 this closes 10% of the remaining gap, so steps shrink and the final
                // snap makes the arrival exact.
                Object().SetPosition(pieces::LerpClamped(Object().Position(), NewPosition, 5 * dt));
            }
            if (MoveTime <= 0) {
                Object().SetPosition(NewPosition);
                Status = 9;
            }
            break;
        default: break;
    }
}

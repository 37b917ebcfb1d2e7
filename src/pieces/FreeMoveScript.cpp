/*
 * Waits for Status 2, counts DelayTime down, then steps toward NewPosition each frame until
 * arrival or timeout sets Status to 9.
 */
#include "pieces/FreeMoveScript.h"

#include "pieces/PieceLook.h"
#include "platform/app.h"

GLEANER_REGISTER(FreeMoveScript) {
    GLEANER_PUBLIC(Status, NewPosition, DelayTime, Speed, MoveTime);
    c.Check(&FreeMoveScript::Problem);
}

std::string FreeMoveScript::Problem() const {
    return pieces::FirstProblem(pieces::FiniteField("NewPosition", NewPosition),
                                pieces::FiniteField("DelayTime", DelayTime), pieces::FiniteField("Speed", Speed),
                                pieces::FiniteField("MoveTime", MoveTime));
}

void FreeMoveScript::OnFrame() {
    if (Status != 2) return;
    float dt = platform::DeltaTime();
    if (DelayTime >= 0) {
        DelayTime -= dt;
        return;
    }
    // A MoveTime that starts below 0 skips this block, so no limit applies. With 0.5 s at Speed
    // 10, a target 8 units away is jumped to after about 5.
    if (MoveTime >= 0) {
        MoveTime -= dt;
        if (MoveTime < 0) {
            Object().SetPosition(NewPosition);
            Status = 9;
        }
    }
    Object().SetPosition(platform::MoveTowards(Object().Position(), NewPosition, Speed * dt));
    // The squared limit of 1e-10 means within 0.00001 units, which absorbs rounding.
    if ((Object().Position() - NewPosition).LengthSquared() < 1e-10f) Status = 9;
}

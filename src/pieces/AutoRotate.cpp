/*
 * Runs a turn from StatusFlag: 1 hides the piece and replaces Speed and DelayTime with its own
 * values, then passes to 2, which waits, restores the scale and turns the piece until it rests at
 * 0. OnFirstFrame must save the scale before zeroing it, or there would be nothing to restore.
 */
#include "pieces/AutoRotate.h"

#include "pieces/PieceLook.h"
#include "platform/app.h"

GLEANER_REGISTER(AutoRotate) {
    GLEANER_PUBLIC(StatusFlag, Speed, DelayTime);
    GLEANER_PRIVATE(OrgSca, rot);
    c.Check(&AutoRotate::Problem);
}

std::string AutoRotate::Problem() const {
    return pieces::FirstProblem(pieces::FiniteField("Speed", Speed), pieces::FiniteField("DelayTime", DelayTime));
}

void AutoRotate::OnFirstFrame() {
    Object().SetEulerAngles({0, 180, 0});
    OrgSca = Object().LocalScale();
    Object().SetLocalScale({0, 0, 0});
}

void AutoRotate::OnFrame() {
    float dt = platform::DeltaTime();
    switch (StatusFlag) {
        case 0: break;
        case 1:
            Object().SetLocalScale({0, 0, 0});
            Object().SetEulerAngles({0, 180, 0});
            Speed = -300;
            DelayTime = 0.2f;
            StatusFlag = 2;
            break;
        default:
            // A DelayTime below 0 marks the wait as over, so the scale is restored once, in the
            // frame that crosses zero.
            if (DelayTime >= 0) {
                DelayTime -= dt;
                if (DelayTime < 0) Object().SetLocalScale(OrgSca);
                break;
            }
            rot = Object().EulerAngles();
            // Catches the angle once it has passed 0, whichever way it is read: a 5 degree step
            // from 3 gives -2, or 358 when wrapped. The limit of 181 leaves room for the start at
            // 180.
            if (rot.y > 181 || rot.y < 0) {
                Object().SetEulerAngles({0, 0, 0});
                StatusFlag = 0;
            } else {
                Object().Rotate({0, Speed * dt, 0}, platform::Space::Self);
            }
            break;
    }
}

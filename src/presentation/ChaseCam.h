#pragma once
// Places its node behind a target at a set distance and height, behind as seen along the
// heading of a second target, with its sideways position pinned at x = 100.

#include "platform/scene.h"

class ChaseCam : public platform::Behaviour {
    GLEANER_CLASS(ChaseCam);

    /// While above 9 the behaviour does nothing.
    static int RunStatus;

    /// The node followed in position.
    platform::ObjectRef target;
    /// The node whose heading is followed.
    platform::ObjectRef target1;
    /// Distance behind the target, units.
    float distance = 10;
    /// Height above the target, units.
    float height = 5;
    /// Rate at which the heading follows, per second.
    float rotationDamping = 0;
    /// Rate at which the height follows, per second.
    float heightDamping = 0;

    void OnAfterFrame() override;
};

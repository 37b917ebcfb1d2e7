/*
 * Carries a piece along a Bezier path, keeping its progress as distanceTravelled and turning that
 * into a position each frame. OnFirstFrame places the piece at an end of the path and subscribes
 * to path changes; OnFrame then waits for a nonzero StartFlag, serves the delay, and advances.
 * Without a path both do nothing.
 */
#include "pieces/FreePathFollower.h"

#include "pieces/PieceLook.h"
#include "platform/app.h"

using platform::Vec3;

GLEANER_REGISTER(FreePathFollower) {
    GLEANER_PUBLIC(Path, PathEnd, Speed, Reverse, StartFlag, DelayTime, HideFlag, CObj, EnlargeFlag);
    GLEANER_PRIVATE(distanceTravelled, roty);
    c.Check(&FreePathFollower::Problem);
}

std::string FreePathFollower::Problem() const {
    return pieces::FirstProblem(pieces::FiniteField("Speed", Speed), pieces::FiniteField("DelayTime", DelayTime));
}

FreePathFollower::~FreePathFollower() {
    // The path may already be gone, or the listener never added because there was no path on the
    // first frame, so both are checked.
    if (auto* path = Path.Get(); path && listener_) path->RemoveUpdateListener(listener_);
}

void FreePathFollower::OnFirstFrame() {
    platform::BezierPath* path = Path.Get();
    if (!path) return;
    // The path may outlive the piece: the listener holds a handle, not the follower.
    platform::ComponentRef<FreePathFollower> self(this);
    // When the path changes shape, the old distance would point somewhere else on it; taking the
    // closest distance to the piece's present position lets it carry on from where it is.
    listener_ = path->AddUpdateListener([self] {
        FreePathFollower* f = self.Get();
        platform::BezierPath* p = f ? f->Path.Get() : nullptr;
        if (p) f->distanceTravelled = p->ClosestDistanceAlongPath(f->Object().Position());
    });
    // Replaces whatever PathEnd held before the first frame; a later change takes effect in
    // OnFrame.
    PathEnd = static_cast<int>(platform::EndOfPath::Loop);
    distanceTravelled = 0;
    Object().SetPosition(path->PointAtDistance(Reverse ? path->Length() : 0, platform::EndOfPath::Loop));
    if (HideFlag)
        if (auto* hidden = CObj.Get()) pieces::ShowRenderers(*hidden, false);
    Object().SetLocalEulerAngles({90, 180, 0});
    roty = 0;
}

void FreePathFollower::OnFrame() {
    platform::BezierPath* path = Path.Get();
    if (!path || StartFlag == 0) return;
    // A value outside 0 to 2 becomes 0 before the cast, so the path is handed a rule within that
    // range.
    auto rule = static_cast<platform::EndOfPath>(PathEnd < 0 || PathEnd > 2 ? 0 : PathEnd);
    float dt = platform::DeltaTime();
    // The frame that ends the delay resets angles, position and distance, then returns, so travel
    // begins on the next frame. A StartFlag of 1 with no delay left skips this setup and moves at
    // once.
    if (StartFlag == 1 && DelayTime > 0) {
        DelayTime -= dt;
        if (DelayTime > 0) return;
        if (HideFlag) pieces::ShowRenderers(Object(), false);
        Object().SetLocalEulerAngles({120, 180, 0});
        Object().SetPosition(path->PointAtDistance(Reverse ? path->Length() : 0, rule));
        distanceTravelled = 0;
        if (EnlargeFlag) Object().SetLocalScale({0, 0, 0});
        StartFlag = 2;
        return;
    }
    // One degree a frame, whatever the frame's length, unlike the distance below, which grows by
    // Speed times dt: 0.1 units for Speed 5 and 0.02 s.
    roty += 1;
    Vec3 world = Object().EulerAngles();
    Object().SetLocalEulerAngles({world.x, roty, world.z});
    distanceTravelled += Speed * dt;
    Object().SetLocalPosition(path->PointAtDistance(distanceTravelled, rule));
}

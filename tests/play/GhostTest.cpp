// The ghost goes where the best run's track says at each moment of the run, held at both ends,
// and its clock starts where that run began to move.

#include <gtest/gtest.h>

#include "play/GhostScript.h"

namespace {

using platform::Vec3;

const std::vector<Vec3> kTrack = {{17, 0, 0}, {17, 0, 0}, {17, 0, 0.85f}, {16, 0, 2.55f}, {18, 0, 4.25f}};
const std::vector<float> kSeconds = {0, 0.1f, 0.2f, 0.4f, 0.6f};

TEST(Ghost, FollowsTheTrackAtSetMoments) {
    struct Case {
        float at;
        Vec3 want;
    } cases[] = {
        {-1, {17, 0, 0}},     {0, {17, 0, 0}},          {0.15f, {17, 0, 0.425f}}, {0.2f, {17, 0, 0.85f}},
        {0.3f, {16.5f, 0, 1.7f}}, {0.6f, {18, 0, 4.25f}}, {5, {18, 0, 4.25f}},
    };
    for (const Case& c : cases) {
        Vec3 p = GhostScript::PointAt(kTrack, kSeconds, c.at);
        EXPECT_NEAR(p.x, c.want.x, 1e-4) << c.at;
        EXPECT_NEAR(p.z, c.want.z, 1e-4) << c.at;
    }
    EXPECT_EQ(GhostScript::PointAt({}, {}, 1), Vec3{});
}

TEST(Ghost, ItsRunStartsWhereTheTrackFirstMoves) {
    // 0.85 units at 8.5 a second: the motion began 0.1 s before the first moved point.
    EXPECT_NEAR(GhostScript::RunStart(kTrack, kSeconds, 8.5f), 0.1f, 1e-5);
    // Never before the last still point, whatever the distance says.
    EXPECT_NEAR(GhostScript::RunStart(kTrack, kSeconds, 1.0f), 0.1f, 1e-5);
    EXPECT_NEAR(GhostScript::RunStart({{1, 0, 0}, {1, 0, 0}}, {0, 0.2f}, 8.5f), 0.2f, 1e-5);
}

}  // namespace

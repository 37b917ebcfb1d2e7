// The Bézier path against closed forms: a straight line and a quarter circle of known length,
// the loop rule, the closest distance, the update event and control points that make no path.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "play/TestWorld.h"
#include "platform/path.h"

namespace {

using platform::BezierPath;
using platform::EndOfPath;
using platform::Vec3;

BezierPath* MakePath(TestWorld& w, std::vector<Vec3> points, Vec3 at = {}) {
    auto* o = w.Make("Path");
    o->SetPosition(at);
    auto* path = o->AddComponent<BezierPath>();
    path->SetPoints(std::move(points));
    return path;
}

void ExpectNear(const Vec3& a, const Vec3& b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(BezierPath, StraightLineLengthPointsAndLoop) {
    TestWorld w;
    // A line from (1, 0, 0) to (1, 0, 10), laid 5 units up: 10 long, the point at d is (1, 5, d).
    BezierPath* path = MakePath(w, {{1, 0, 0}, {1, 0, 10}}, {0, 5, 0});
    EXPECT_NEAR(path->Length(), 10.0f, 1e-4f);
    struct Case { float d; EndOfPath rule; float z; };
    for (Case c : {Case{0, EndOfPath::Loop, 0}, Case{2.5f, EndOfPath::Loop, 2.5f}, Case{10, EndOfPath::Loop, 0},
                   Case{13, EndOfPath::Loop, 3}, Case{-1, EndOfPath::Loop, 9}, Case{13, EndOfPath::Reverse, 7},
                   Case{13, EndOfPath::Stop, 10}, Case{-4, EndOfPath::Stop, 0}}) {
        SCOPED_TRACE(c.d);
        ExpectNear(path->PointAtDistance(c.d, c.rule), {1, 5, c.z}, 1e-4f);
    }
    EXPECT_NEAR(path->ClosestDistanceAlongPath({7, 5, 4}), 4.0f, 1e-3f);
    EXPECT_NEAR(path->ClosestDistanceAlongPath({1, 5, 50}), 10.0f, 1e-3f);
}

TEST(BezierPath, QuarterCircleAgainstTheArc) {
    TestWorld w;
    // Radius 10 about the origin in the xz plane, from (10, 0, 0) to (0, 0, 10): length 5 pi.
    const float r = 10, k = 0.5523f * r;
    BezierPath* path = MakePath(w, {{r, 0, 0}, {r, 0, k}, {k, 0, r}, {0, 0, r}});
    const float arc = std::numbers::pi_v<float> * r / 2;
    EXPECT_NEAR(path->Length(), arc, arc * 1e-3f);
    for (float share : {0.0f, 0.25f, 0.5f, 0.8f}) {
        SCOPED_TRACE(share);
        float angle = share * std::numbers::pi_v<float> / 2;
        Vec3 onArc{r * std::cos(angle), 0, r * std::sin(angle)};
        // The cubic strays from the true circle by under 0.03 % of the radius.
        ExpectNear(path->PointAtDistance(share * path->Length()), onArc, 0.02f);
        EXPECT_NEAR(path->ClosestDistanceAlongPath(onArc * 1.2f), share * path->Length(), 0.02f);
    }
}

TEST(BezierPath, TheUpdateEventReachesListenersUntilTheyLeave) {
    TestWorld w;
    BezierPath* path = MakePath(w, {{0, 0, 0}, {0, 0, 4}});
    int calls = 0;
    int id = path->AddUpdateListener([&] { ++calls; });
    path->SetPoints({{0, 0, 0}, {0, 0, 8}});
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(path->Length(), 8.0f, 1e-4f) << "the table follows new points";
    path->RemoveUpdateListener(id);
    path->SetPoints({{0, 0, 0}, {0, 0, 2}});
    EXPECT_EQ(calls, 1);
}

TEST(BezierPath, ControlPointsThatMakeNoPath) {
    TestWorld w;
    BezierPath probe;
    struct Case { std::vector<Vec3> points; bool good; };
    const float inf = std::numeric_limits<float>::infinity();
    for (const Case& c : {Case{{}, false}, Case{{{1, 2, 3}}, false}, Case{{{0, 0, 0}, {1, 0, 0}}, true},
                          Case{{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, false},
                          Case{{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, true},
                          Case{{{0, 0, 0}, {inf, 0, 0}}, false}}) {
        probe.points = c.points;
        EXPECT_EQ(probe.Problem().empty(), c.good) << c.points.size() << " points: " << probe.Problem();
    }
    // A single point still answers, at that point, with length 0.
    BezierPath* one = MakePath(w, {{2, 0, 3}});
    EXPECT_EQ(one->Length(), 0.0f);
    ExpectNear(one->PointAtDistance(5), {2, 0, 3}, 1e-6f);
}

}  // namespace

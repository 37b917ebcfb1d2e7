#pragma once
// A Bézier path that object templates carry: cubic segments through control points in the
// object's space, looked up by distance along the curve from an arc-length table.

#include <functional>
#include <string>
#include <vector>

#include "platform/scene.h"
#include "platform/types.h"

namespace platform {

/// What a distance beyond either end of a path means.
enum class EndOfPath {
    Loop = 0,     ///< wraps around the length
    Reverse = 1,  ///< runs back and forth
    Stop = 2,     ///< stays on the nearer end
};

/// A path of cubic Bézier segments. Control points lie in the object's local space, laid out
/// anchor, handle, handle, anchor, … (3n + 1 points for n segments); two points make a straight
/// line. Distances are in world units for an object of uniform scale.
class BezierPath : public Component {
    GLEANER_CLASS(BezierPath);
    /// Control points: 2, or 3n + 1 for n cubic segments. A path that ends where it starts loops smoothly.
    std::vector<Vec3> points;

    /// Replaces the control points, rebuilds the table and raises the update event.
    void SetPoints(std::vector<Vec3> controlPoints);
    /// Total length along the curve.
    float Length() const;
    /// The world point at distance `d` along the path, beyond the ends as `rule` says.
    Vec3 PointAtDistance(float d, EndOfPath rule = EndOfPath::Loop) const;
    /// The distance along the path (0 to Length) of the path point nearest to world point `p`.
    float ClosestDistanceAlongPath(const Vec3& p) const;
    /// Calls `listener` each time the path changes; keep the number to stop listening.
    int AddUpdateListener(std::function<void()> listener);
    void RemoveUpdateListener(int id);

    /// Why these control points cannot make a path ("" when they can).
    std::string Problem() const;

private:
    struct Sample {
        float t;         // segment index + parameter in that segment
        float distance;  // along the path from its start, local units
    };
    Vec3 LocalPoint(float t) const;
    // The table is built on first use after a change, so data-set points need no call.
    const std::vector<Sample>& Table() const;
    float Scale() const;
    float TAtDistance(float localDistance) const;

    mutable std::vector<Sample> table_;
    mutable std::vector<Vec3> tablePoints_;  // the points the table was built from
    std::vector<std::pair<int, std::function<void()>>> listeners_;
    int nextListener_ = 1;
};

}  // namespace platform

// The Bézier path: an arc-length table sampled once per change of the control points, so a
// lookup by distance is a binary search and one curve evaluation, never an integration.

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/log.h"
#include "platform/path.h"

namespace platform {
namespace {

// Samples per cubic segment: at 32 the table's chord length of a quarter circle is within
// 1e-4 of the arc, far below what a player can see.
constexpr int kSamplesPerSegment = 32;

Vec3 Cubic(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, float u) {
    float v = 1 - u;
    return a * (v * v * v) + b * (3 * v * v * u) + c * (3 * v * u * u) + d * (u * u * u);
}

}  // namespace

GLEANER_REGISTER(BezierPath) {
    GLEANER_PUBLIC(points);
    c.Check(&BezierPath::Problem);
}

std::string BezierPath::Problem() const {
    if (points.size() < 2) return "a path needs at least two control points";
    if (points.size() > 2 && (points.size() - 1) % 3 != 0)
        return "a path needs 2 or 3n + 1 control points (anchor, handle, handle, anchor, ...), not " +
               std::to_string(points.size());
    for (const Vec3& p : points)
        if (!AllFinite(p)) return "control points must be finite";
    return {};
}

void BezierPath::SetPoints(std::vector<Vec3> controlPoints) {
    points = std::move(controlPoints);
    if (std::string why = Problem(); !why.empty()) LogError("path on '" + Object().Name() + "': " + why);
    table_.clear();
    tablePoints_.clear();
    // A listener may remove itself; walk a copy.
    auto listeners = listeners_;
    for (auto& [id, fn] : listeners) fn();
}

Vec3 BezierPath::LocalPoint(float t) const {
    if (points.empty()) return {};
    if (points.size() == 2 || !Problem().empty()) {
        if (points.size() < 2) return points[0];
        return points[0] + (points.back() - points[0]) * std::clamp(t, 0.0f, 1.0f);
    }
    int segments = static_cast<int>((points.size() - 1) / 3);
    int s = std::clamp(static_cast<int>(std::floor(t)), 0, segments - 1);
    float u = std::clamp(t - static_cast<float>(s), 0.0f, 1.0f);
    std::size_t i = static_cast<std::size_t>(s) * 3;
    return Cubic(points[i], points[i + 1], points[i + 2], points[i + 3], u);
}

const std::vector<BezierPath::Sample>& BezierPath::Table() const {
    if (!table_.empty() && tablePoints_ == points) return table_;
    table_.clear();
    tablePoints_ = points;
    int segments = (points.size() == 2 || !Problem().empty()) ? 1 : static_cast<int>((points.size() - 1) / 3);
    int n = segments * kSamplesPerSegment;
    table_.reserve(static_cast<std::size_t>(n) + 1);
    Vec3 last = LocalPoint(0);
    float total = 0;
    table_.push_back({0, 0});
    for (int k = 1; k <= n; ++k) {
        float t = static_cast<float>(k) / kSamplesPerSegment;
        Vec3 p = LocalPoint(t);
        total += Distance(p, last);
        last = p;
        table_.push_back({t, total});
    }
    return table_;
}

float BezierPath::Scale() const {
    // Uniform scale is what a path is made for; of an uneven one the x axis counts.
    float s = std::fabs(Object().LossyScale().x);
    return s > 1e-6f ? s : 1.0f;
}

float BezierPath::Length() const { return Table().back().distance * Scale(); }

float BezierPath::TAtDistance(float d) const {
    const auto& table = Table();
    auto it = std::lower_bound(table.begin(), table.end(), d,
                               [](const Sample& s, float v) { return s.distance < v; });
    if (it == table.begin()) return table.front().t;
    if (it == table.end()) return table.back().t;
    const Sample& b = *it;
    const Sample& a = *(it - 1);
    float span = b.distance - a.distance;
    float f = span > 0 ? (d - a.distance) / span : 0.0f;
    return a.t + (b.t - a.t) * f;
}

Vec3 BezierPath::PointAtDistance(float d, EndOfPath rule) const {
    float length = Table().back().distance;
    float local = std::isfinite(d) ? d / Scale() : 0.0f;
    if (length <= 0) return Object().TransformPoint(LocalPoint(0));
    switch (rule) {
        case EndOfPath::Loop:
            local = std::fmod(local, length);
            if (local < 0) local += length;
            break;
        case EndOfPath::Reverse: {
            float m = std::fmod(std::fabs(local), 2 * length);
            local = m > length ? 2 * length - m : m;
            break;
        }
        case EndOfPath::Stop: local = std::clamp(local, 0.0f, length); break;
    }
    return Object().TransformPoint(LocalPoint(TAtDistance(local)));
}

float BezierPath::ClosestDistanceAlongPath(const Vec3& p) const {
    const auto& table = Table();
    Vec3 q = Object().InverseTransformPoint(p);
    // The nearest sample, then a refinement between its neighbours by golden-section search.
    std::size_t best = 0;
    float bestD = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < table.size(); ++i) {
        float d = (LocalPoint(table[i].t) - q).LengthSquared();
        if (d < bestD) bestD = d, best = i;
    }
    std::size_t lo = best > 0 ? best - 1 : best, hi = std::min(best + 1, table.size() - 1);
    float a = table[lo].t, b = table[hi].t;
    // In double: far from the path the squared distance is large, and in float its change
    // along the path would drown in rounding.
    auto cost = [&](float t) {
        Vec3 d = LocalPoint(t) - q;
        return static_cast<double>(d.x) * d.x + static_cast<double>(d.y) * d.y + static_cast<double>(d.z) * d.z;
    };
    const float g = 0.618034f;
    float c = b - g * (b - a), e = a + g * (b - a);
    for (int k = 0; k < 30; ++k) {
        if (cost(c) < cost(e)) b = e;
        else a = c;
        c = b - g * (b - a);
        e = a + g * (b - a);
    }
    float t = (a + b) * 0.5f;
    // Distance at t from the table, interpolated between the samples around it.
    auto it = std::lower_bound(table.begin(), table.end(), t, [](const Sample& s, float v) { return s.t < v; });
    float local;
    if (it == table.begin()) local = 0;
    else if (it == table.end()) local = table.back().distance;
    else {
        const Sample& s1 = *it;
        const Sample& s0 = *(it - 1);
        float f = s1.t > s0.t ? (t - s0.t) / (s1.t - s0.t) : 0.0f;
        local = s0.distance + (s1.distance - s0.distance) * f;
    }
    return local * Scale();
}

int BezierPath::AddUpdateListener(std::function<void()> listener) {
    listeners_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

void BezierPath::RemoveUpdateListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

}  // namespace platform

#pragma once
// Checked conversions for values that come from outside (files, bindings, the command line):
// a float turned into an integer, or integers that may add up past their range, never overflow.

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace platform {

/// `v` truncated toward zero when it is finite and fits in [lo, hi]; none otherwise.
inline std::optional<long long> TruncateChecked(double v, long long lo, long long hi) {
    if (!std::isfinite(v)) return std::nullopt;
    double t = std::trunc(v);
    // Compared as doubles first: a cast of a value outside long long is itself undefined.
    if (t < static_cast<double>(lo) || t > static_cast<double>(hi)) return std::nullopt;
    long long r = static_cast<long long>(t);
    if (r < lo || r > hi) return std::nullopt;
    return r;
}

/// `v` truncated toward zero and held to [lo, hi]; NaN gives `lo > 0 ? lo : 0` clamped to the range.
inline long long TruncateClamped(double v, long long lo, long long hi) {
    if (std::isnan(v)) return lo > 0 ? lo : (hi < 0 ? hi : 0);
    if (v <= static_cast<double>(lo)) return lo;
    if (v >= static_cast<double>(hi)) return hi;
    return static_cast<long long>(v);
}

/// a + b held to the int range.
constexpr int SaturatingAdd(int a, int b) {
    long long r = static_cast<long long>(a) + b;
    if (r > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (r < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(r);
}

/// a * b held to the int range.
constexpr int SaturatingMul(int a, int b) {
    long long r = static_cast<long long>(a) * b;
    if (r > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (r < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(r);
}

}  // namespace platform

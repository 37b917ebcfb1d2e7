#pragma once
// Local date and time, time spans, and random numbers in a range.

#include <cstdint>

namespace platform {

/// A local calendar date and time of day.
struct DateTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0;
    /// Seconds since 1970-01-01 00:00 of this local date-time, as a span base.
    double ToSeconds() const;
    /// The date-time `seconds` later (or earlier when negative).
    DateTime Plus(double seconds) const;
};

/// The local date and time now.
DateTime Now();
/// The span from `from` to `to` in seconds (negative when `to` is earlier).
double SecondsBetween(const DateTime& from, const DateTime& to);
/// A random int in [minInclusive, maxExclusive); minInclusive when the range is empty.
int RandomRange(int minInclusive, int maxExclusive);
/// A random float in [minInclusive, maxInclusive].
float RandomRange(float minInclusive, float maxInclusive);

}  // namespace platform

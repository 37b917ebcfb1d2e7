// Local date-times, spans between them, and seeded random numbers in a range.

#include <gtest/gtest.h>

#include <set>

#include "engine/EngineFixture.h"
#include "platform/clock.h"

namespace coretest {
namespace {

using platform::DateTime;

// Fixed-width, zero-padded text lets the tests compare whole date-times with one string check, and
// a failure prints both moments in readable form, such as "2024-02-29 00:00:00.000".
std::string Show(const DateTime& d) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", d.year, d.month, d.day, d.hour, d.minute,
                  d.second, d.millisecond);
    return buf;
}

TEST(Clock, PlusCarriesAcrossSecondsDaysAndYears) {
    struct Case {
        DateTime from;
        double seconds;
        DateTime to;
    };
    const Case cases[] = {
        {{2024, 2, 28, 23, 59, 59, 0}, 1, {2024, 2, 29, 0, 0, 0, 0}},  // leap day
        {{2023, 12, 31, 23, 59, 59, 500}, 0.5, {2024, 1, 1, 0, 0, 0, 0}},
        {{2024, 3, 1, 0, 0, 0, 0}, -1, {2024, 2, 29, 23, 59, 59, 0}},
        {{2024, 5, 5, 10, 0, 0, 0}, 86400 * 30, {2024, 6, 4, 10, 0, 0, 0}},
        {{2024, 5, 5, 10, 0, 0, 0}, 0.0004, {2024, 5, 5, 10, 0, 0, 0}},
        // A fraction that rounds up to a whole second carries into the seconds.
        {{2024, 5, 5, 10, 0, 0, 0}, 0.9996, {2024, 5, 5, 10, 0, 1, 0}},
        {{2024, 5, 5, 10, 0, 0, 999}, 0.0006, {2024, 5, 5, 10, 0, 1, 0}},
        {{2024, 5, 5, 10, 0, 1, 0}, -0.0004, {2024, 5, 5, 10, 0, 1, 0}},
        {{2024, 5, 5, 10, 0, 1, 0}, -0.001, {2024, 5, 5, 10, 0, 0, 999}},
    };
    for (const Case& c : cases) {
        // The sum is rounded to whole milliseconds before the fields are compared. Taking 0.0004 s
        // from 1.000 s leaves 999.6 ms, which rounds back up to 1000, so the seconds field must
        // still read 1.
        DateTime got = c.from.Plus(c.seconds);
        EXPECT_EQ(Show(got), Show(c.to)) << Show(c.from) << " plus " << c.seconds;
        // The tolerance is one millisecond because the expected date-times hold no finer step: for
        // 0.9996 the two fields lie exactly 1 s apart, 0.0004 off.
        EXPECT_NEAR(platform::SecondsBetween(c.from, c.to), c.seconds, 1e-3) << Show(c.from);
    }
}

TEST(Clock, NowIsAValidLocalDateTime) {
    DateTime now = platform::Now();
    EXPECT_GE(now.year, 2024);
    EXPECT_GE(now.month, 1);
    EXPECT_LE(now.month, 12);
    EXPECT_GE(now.millisecond, 0);
    EXPECT_LT(now.millisecond, 1000);
    // Adding nothing must give back the same fields, so taking the local time apart and rebuilding
    // it may not shift it.
    EXPECT_EQ(Show(now.Plus(0)), Show(now));
}

class RandomNumbers : public EngineFixture {};

TEST_F(RandomNumbers, StayInTheirRangeAndRepeatForASeed) {
    Boot("CoreHooks");
    std::vector<int> first;
    std::set<int> seen;
    for (int i = 0; i < 500; ++i) {
        int v = platform::RandomRange(-3, 4);
        EXPECT_GE(v, -3);
        EXPECT_LT(v, 4);
        seen.insert(v);
        first.push_back(v);
        float f = platform::RandomRange(-10.0f, 10.0f);
        EXPECT_GE(f, -10.0f);
        EXPECT_LE(f, 10.0f);
    }
    // The upper bound of an int range is excluded, so -3 to 4 has seven possible values, -3 to 3,
    // and 500 draws must hit them all.
    EXPECT_EQ(seen.size(), 7u);
    EXPECT_EQ(platform::RandomRange(5, 5), 5);
    // An empty or reversed range gives the lower bound instead of failing.
    EXPECT_EQ(platform::RandomRange(5, 2), 5);
    EXPECT_EQ(platform::RandomRange(1.5f, 1.5f), 1.5f);

    // A fresh engine with the same seed draws the same numbers.
    Boot("CoreHooks");
    std::vector<int> again;
    for (int i = 0; i < 500; ++i) {
        again.push_back(platform::RandomRange(-3, 4));
        // The result is dropped, but the call has to stay: the first loop drew an int and a float
        // in turn, and ints drawn without the floats between them could come from other places in
        // the sequence.
        platform::RandomRange(-10.0f, 10.0f);
    }
    EXPECT_EQ(again, first);
}

}  // namespace
}  // namespace coretest

// The wait before an effect: the two effects that wait "while above 0" and "while 0 or above"
// differ only on a delay of exactly 0, and a delay that is not a number never waits.

#include <gtest/gtest.h>

#include <cmath>

#include "presentation/EffectSteps.h"

namespace {

TEST(EffectSteps, WaitsRunDownOnlyWhileTheirDelayHolds) {
    struct Row {
        float delay;
        bool holdBack, throughZero;
    };
    const Row rows[] = {
        {0.5f, true, true}, {0.0f, false, true}, {-0.01f, false, false}, {std::nanf(""), false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.delay);
        float a = r.delay, b = r.delay;
        EXPECT_EQ(presentation::HoldBack(a, 0.25f), r.holdBack);
        EXPECT_EQ(presentation::HoldBackThroughZero(b, 0.25f), r.throughZero);
        // A wait that holds takes the frame time off; one that does not leaves the delay alone.
        if (r.holdBack) {
            EXPECT_EQ(a, r.delay - 0.25f);
        }
        if (!r.throughZero && !std::isnan(r.delay)) {
            EXPECT_EQ(b, r.delay);
        }
    }
}

}  // namespace

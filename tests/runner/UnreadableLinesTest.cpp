// Lines the runner refuses before anything runs: numbers that are not finite or do not fit,
// and bodies whose `repeat` and `end` do not pair. Each ends with exit 2 naming its line.

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

#include "runner/HeadlessRuns.h"

namespace coretest {
namespace {

struct Case {
    const char* scenario;
    int line;  ///< the line the message must name
};

void PrintTo(const Case& c, std::ostream* out) { *out << "line " << c.line << " of:\n" << c.scenario; }

// Test names from the scenario's words: "boot_EngineTest_seconds_inf".
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    std::string name;
    for (const char* c = info.param.scenario; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name + "_" + std::to_string(info.index);
}

class UnreadableLines : public HeadlessRuns, public ::testing::WithParamInterface<Case> {};

TEST_P(UnreadableLines, AreRefusedBeforeTheGameBoots) {
    RunResult r = RunScenario(GetParam().scenario);
    EXPECT_EQ(r.code, 2) << r.output;
    EXPECT_NE(r.output.find(": line " + std::to_string(GetParam().line) + ": "), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("log: "), std::string::npos) << "the game ran:\n" << r.output;
}

INSTANTIATE_TEST_SUITE_P(NotFinite, UnreadableLines,
                         ::testing::Values(Case{"boot EngineTest\nseconds inf\n", 2},  // would never end
                                           Case{"dt nan\nboot EngineTest\n", 1},
                                           Case{"boot EngineTest\nseconds -INFINITY\n", 2},
                                           Case{"boot EngineTest\ndown 10 1e39\n", 2},  // beyond a float
                                           Case{"boot EngineTest\ntouches 1 2 3 nan\n", 2},
                                           Case{"boot EngineTest\nexpect fog 0 0 inf\n", 2},
                                           Case{"boot EngineTest\nexpect position Probe 1 nan *\n", 2}),
                         CaseName);

INSTANTIATE_TEST_SUITE_P(OutOfRange, UnreadableLines,
                         ::testing::Values(Case{"boot EngineTest\nframes 1e30\n", 2},
                                           Case{"boot EngineTest\nframes 99999999999\n", 2},
                                           Case{"pref Kept 2147483648\n", 1},
                                           Case{"repeat -1\nend\n", 1},
                                           Case{"boot EngineTest\ntouches 10 20 30\n", 2},  // an odd coordinate
                                           // Finite, but the wait would never end, or its frame count overflow an int.
                                           Case{"boot EngineTest\nseconds 1e30\n", 2},
                                           Case{"boot EngineTest\nseconds -1\n", 2},
                                           Case{"boot EngineTest\ndrag 0 0 1 1 1e30\n", 2},
                                           Case{"dt 1e-30\nboot EngineTest\nseconds 1\n", 1},
                                           Case{"dt 1e30\n", 1},
                                           Case{"ads latency 1e30\n", 1}),
                         CaseName);

INSTANTIATE_TEST_SUITE_P(Bodies, UnreadableLines,
                         ::testing::Values(Case{"boot EngineTest\nrepeat 2\nframes 1\n", 2},             // no end
                                           Case{"repeat 2\nrepeat 3\nframes 1\nend\n", 1},               // outer open
                                           Case{"repeat 2\n  repeat 3\n    frames 1\n\n", 2},             // inner open
                                           Case{"boot EngineTest\nend\n", 2},                            // stray end
                                           Case{"repeat 1\nframes 1\nend\nend\n", 4},                    // one too many
                                           Case{"repeat 1\nframes 1\nend now\n", 3},
                                           Case{"repeat\nend\n", 1},
                                           Case{"repeat 2\n  frames one\nend\n", 2}));                // inside a body

}  // namespace
}  // namespace coretest

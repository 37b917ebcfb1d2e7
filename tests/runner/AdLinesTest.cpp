// Lines of the ad network and the clock that the runner cannot run: a missing or malformed
// argument ends the run with exit 2 naming the line, whether the game has booted or not.

#include <gtest/gtest.h>

#include <string>

#include "runner/HeadlessRuns.h"

namespace coretest {
namespace {

struct AdLine {
    const char* scenario;
    int line;
};

class AdLines : public HeadlessRuns, public ::testing::WithParamInterface<AdLine> {};

TEST_P(AdLines, EndWithExitTwoNamingTheLine) {
    RunResult r = RunScenario(GetParam().scenario);
    EXPECT_EQ(r.code, 2) << r.output;
    EXPECT_NE(r.output.find("line " + std::to_string(GetParam().line) + ": "), std::string::npos) << r.output;
}

INSTANTIATE_TEST_SUITE_P(Arguments, AdLines,
                         ::testing::Values(AdLine{"ads latency -1\nboot Mid\n", 1},
                                           AdLine{"boot Mid\nads latency -0.5\n", 2},
                                           AdLine{"boot Mid\nads latency\n", 2},
                                           AdLine{"boot Mid\nads paid USD 1.5x\n", 2},
                                           AdLine{"boot Mid\nads paid USD\n", 2},
                                           AdLine{"boot Mid\nads fill maybe\n", 2},
                                           AdLine{"clock 2026-02-30 10:00:00\nboot Mid\n", 1},
                                           AdLine{"boot Mid\nclock 2026-05-01 24:00:00\n", 2},
                                           AdLine{"boot Mid\nclock tomorrow 10:00:00\n", 2},
                                           AdLine{"boot Mid\nclock 2026-05-01\n", 2},
                                           AdLine{"boot Mid\nexpect ad fullscreen popup\n", 2},
                                           AdLine{"boot Mid\nexpect ad banner maybe\n", 2},
                                           AdLine{"ads close\n", 1}));

}  // namespace
}  // namespace coretest

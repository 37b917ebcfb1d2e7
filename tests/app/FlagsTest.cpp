// Command-line values the binary refuses before it runs anything: each is one error line that
// names its flag, and exit status 2.

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

#include "runner/HeadlessRuns.h"

namespace coretest {
namespace {

// Runs the real binary once for each bad command line and checks the exit status and the shape of
// the message. A Case pairs the arguments with the flag to be blamed. The one parameterised test
// does all the checking, and the three lists below feed it by mode: autoplay, screenshot, and
// modes that do not use the value.
struct Case {
    const char* args;
    const char* flag;  ///< the flag the message must start with
};

// GoogleTest finds this overload by the argument's type and prints the command line when a case
// fails.
void PrintTo(const Case& c, std::ostream* out) { *out << "gleaner " << c.args; }

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    std::string name;
    // Test names may hold only letters, digits and underscores, and must be unique, hence the
    // index at the end. The first autoplay case becomes "__headless___autoplay___difficulty_x_0".
    // The cast is needed because isalnum is undefined for negative chars.
    for (const char* c = info.param.args; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name + "_" + std::to_string(info.index);
}

class BadFlags : public HeadlessRuns, public ::testing::WithParamInterface<Case> {};

TEST_P(BadFlags, AreOneErrorNamingTheFlag) {
    // Joins the error stream to the output, so that the message ends up in r.output.
    RunResult r = Execute(std::string(GLEANER_BINARY) + " " + GetParam().args + " 2>&1");
    EXPECT_EQ(r.code, 2) << r.output;
    // Searching backwards from position 0 is a test for a prefix. The space after the flag stops a
    // longer flag name from matching.
    EXPECT_EQ(r.output.rfind(std::string("gleaner: ") + GetParam().flag + " ", 0), 0u) << r.output;
    // The first line break must be the one right before the usage text. In "gleaner: --at
    // bad\nusage: " both searches give 17; an extra line between them would make the first break
    // come earlier. Output without any break passes too, as both searches then find nothing.
    EXPECT_EQ(r.output.find("\nusage: "), r.output.find('\n')) << "more than the one line:\n" << r.output;
}

// Covers text, fractions, trailing characters, values just out of range (difficulty -1 and 3,
// levels 0 and 121), a reversed range and a flag with no value.
INSTANTIATE_TEST_SUITE_P(Autoplay, BadFlags,
                         ::testing::Values(Case{"--headless --autoplay --difficulty x", "--difficulty"},
                                           Case{"--headless --autoplay --difficulty 3", "--difficulty"},
                                           Case{"--headless --autoplay --difficulty -1", "--difficulty"},
                                           Case{"--headless --autoplay --difficulty 1.5", "--difficulty"},
                                           Case{"--headless --autoplay --difficulty 1x", "--difficulty"},
                                           Case{"--headless --autoplay --difficulty", "--difficulty"},
                                           Case{"--headless --autoplay --levels 5-2", "--levels"},
                                           Case{"--headless --autoplay --levels 0-4", "--levels"},
                                           Case{"--headless --autoplay --levels 1-121", "--levels"},
                                           Case{"--headless --autoplay --levels 1-", "--levels"},
                                           Case{"--headless --autoplay --levels -3", "--levels"},
                                           Case{"--headless --autoplay --levels a-b", "--levels"},
                                           Case{"--headless --autoplay --levels 2-3-4", "--levels"},
                                           Case{"--headless --autoplay --levels", "--levels"},
                                           Case{"--headless --autoplay --screen 390 0", "--screen"}),
                         CaseName);

// The screen cases carry a valid --at, so the size is the only fault and the message has to name
// it.
INSTANTIATE_TEST_SUITE_P(Screenshot, BadFlags,
                         ::testing::Values(Case{"--headless --screenshot s.png --at -1", "--at"},
                                           Case{"--headless --screenshot s.png --at nan", "--at"},
                                           Case{"--headless --screenshot s.png --at 2s", "--at"},
                                           Case{"--headless --screenshot s.png --at", "--at"},
                                           Case{"--headless --screenshot s.png --at 1 --screen 0 10", "--screen"},
                                           Case{"--headless --screenshot s.png --at 1 --screen 1e20 5", "--screen"},
                                           Case{"--headless --screenshot s.png --at 1 --screen 720.5 1280", "--screen"},
                                           Case{"--headless --screenshot s.png --at 1 --screen 720", "--screen"}),
                         CaseName);

// A value is read even where its mode does not use it: a typo never passes unseen.
INSTANTIATE_TEST_SUITE_P(AnyMode, BadFlags,
                         ::testing::Values(Case{"--headless --scenario none.scn --difficulty x", "--difficulty"},
                                           Case{"--headless --scenario none.scn --screen 0 0", "--screen"}),
                         CaseName);

}  // namespace
}  // namespace coretest

// The headless binary run as CI and players' scripts run it: --data-dir keeps preferences and
// files from one run to the next; without it every run starts from a fresh folder.

#include <gtest/gtest.h>

#include <string>

#include "runner/HeadlessRuns.h"

namespace coretest {
namespace {

TEST_F(HeadlessRuns, DataDirKeepsPreferencesAndFilesAcrossRuns) {
    std::string data = (folder_ / "data").string();
    RunResult first = RunScenario(
        "pref Kept 42\n"
        "boot EngineTest\n"
        "call EngineProbe.WriteNotes\n"
        "frames 1\n",
        data);
    ASSERT_EQ(first.code, 0) << first.output;
    EXPECT_NE(first.output.find("scenario ok: 0 checks"), std::string::npos) << first.output;

    RunResult second = RunScenario(
        "boot EngineTest\n"
        "expect pref Kept 42\n"
        "expect file prefs.txt Kept 42\n"
        "expect file probe-notes.txt label main\n",
        data);
    EXPECT_EQ(second.code, 0) << second.output;
    EXPECT_NE(second.output.find("scenario ok: 3 checks"), std::string::npos) << second.output;
}

TEST_F(HeadlessRuns, WithoutDataDirEveryRunStartsFresh) {
    RunResult first = RunScenario("pref Kept 42\nboot EngineTest\nframes 1\nexpect pref Kept 42\n");
    ASSERT_EQ(first.code, 0) << first.output;
    RunResult second = RunScenario("boot EngineTest\nexpect pref Kept 0\nexpect nolog main wrote probe-notes.txt\n");
    EXPECT_EQ(second.code, 0) << second.output;
}

TEST_F(HeadlessRuns, ScenarioThatCannotBeReadEndsWithTwo) {
    RunResult r = Execute(std::string(GLEANER_BINARY) + " --headless --scenario '" + (folder_ / "absent.scn").string() +
                          "' 2>&1");
    EXPECT_EQ(r.code, 2) << r.output;
    EXPECT_NE(r.output.find("absent.scn"), std::string::npos) << r.output;
}

}  // namespace
}  // namespace coretest

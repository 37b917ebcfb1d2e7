// The headless binary run as CI and players' scripts run it: --data-dir keeps preferences and
// files from one run to the next; without it every run starts from a fresh folder.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/files/DataFolder.h"

namespace coretest {
namespace {

struct RunResult {
    int code = -1;
    std::string output;
};

class HeadlessRuns : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(folder_.empty()); }

    // Writes `scenario` to a file and runs it, with `--data-dir DIR` when `dataDir` is set.
    RunResult RunScenario(const std::string& scenario, const std::string& dataDir = "") {
        // Appended, not "s" + ...: g++ 12 warns falsely (-Wrestrict) on that at -O3.
        std::filesystem::path file = folder_ / std::string("s").append(std::to_string(++count_)).append(".scn");
        std::ofstream(file) << scenario;
        std::string cmd = std::string(GLEANER_BINARY) + " --headless --scenario '" + file.string() + "'";
        if (!dataDir.empty()) cmd += " --data-dir '" + dataDir + "'";
        return Execute(cmd + " 2>&1");
    }
    static RunResult Execute(const std::string& cmd) {
        RunResult r;
        FILE* p = popen(cmd.c_str(), "r");
        if (!p) return r;
        char buf[512];
        while (std::fgets(buf, sizeof buf, p)) r.output += buf;
        int status = pclose(p);
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return r;
    }

    engine::ScratchFolder scratch_{"gleaner-runs"};
    const std::filesystem::path& folder_ = scratch_.Path();
    int count_ = 0;
};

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

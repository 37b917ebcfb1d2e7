#pragma once
// Runs the headless binary on scenarios written by a test, in a scratch folder of its own.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/files/DataFolder.h"

namespace coretest {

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

}  // namespace coretest

// The gleaner binary: the desktop game, or with --headless the scenario runner, the autoplay
// bot and offscreen screenshots.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "GleanerVersion.h"
#include "app/CommandLine.h"
#include "app/desktop/Desktop.h"
#include "app/headless/AutoplayRun.h"
#include "app/headless/ReplayRun.h"
#include "app/headless/Scenario.h"
#include "app/headless/ScenarioRunner.h"
#include "engine/files/DataFolder.h"

namespace {

// Goes to standard output both for a help request and after a flag error; the error itself goes to
// stderr.
void Usage() {
    std::puts(
        "usage: gleaner [--data-dir DIR]                      play in a window\n"
        "       gleaner --headless --scenario FILE [--data-dir DIR]\n"
        "       gleaner --headless --autoplay [--difficulty D] [--levels A-B] [--mode stages] [--skill bot|human] [--screen W H] [--log]\n"
        "       gleaner [--headless] --screenshot FILE --at SECONDS [--scene NAME | --play D-L [--skill bot|human]] [--screen W H]\n"
        "       gleaner [--headless] --replay FILE                play a recorded run back\n"
        "       gleaner --version                           version and commit");
}

// Returns 2 when the scenario cannot be read or parsed, the same code Run gives for a line that
// cannot be run; 1 is left for a failed expectation.
int RunScenario(const app::CommandLine& o) {
    std::optional<std::string> text = engine::ReadWholeFile(o.scenario);
    if (!text) {
        std::fprintf(stderr, "cannot read scenario %s\n", o.scenario.c_str());
        return 2;
    }
    std::string error;
    auto scenario = app::ParseScenario(*text, error);
    if (!scenario) {
        std::printf("%s: %s\n", o.scenario.c_str(), error.c_str());
        return 2;
    }
    // Declared before the runner so that it is destroyed after it: the runner's engine may still
    // be using this folder as it shuts down. With --data-dir the given folder is used instead.
    engine::ScratchFolder temp;  // a fresh data folder for each run
    app::RunnerOptions options;
    options.dataDir = o.dataDir.empty() ? temp.Path() : std::filesystem::path(o.dataDir);
    // Empty for a bare file name such as "a.txt", so replays named in it are then looked up from
    // the working directory.
    options.scenarioDir = std::filesystem::path(o.scenario).parent_path();
    app::ScenarioRunner runner(options);
    int code = runner.Run(*scenario);
    std::printf("%s\n", runner.Message().c_str());
    return code;
}

// Takes the options by value, so the data folder is set on a copy. The scratch folder lives until
// the run has returned.
int RunAutoplay(const app::CommandLine& o, app::AutoplayOptions a) {
    engine::ScratchFolder temp;  // a fresh data folder for each run
    a.dataDir = o.dataDir.empty() ? temp.Path() : std::filesystem::path(o.dataDir);
    return app::RunAutoplay(a);
}

int RunReplay(const app::CommandLine& o) {
    engine::ScratchFolder temp;  // a replay never touches the player's records
    app::ReplayOptions r;
    r.file = o.replay;
    r.dataDir = o.dataDir.empty() ? temp.Path() : std::filesystem::path(o.dataDir);
    return app::RunReplay(r);
}

}  // namespace

int main(int argc, char** argv) {
    app::CommandLine o;
    app::DesktopOptions d;
    app::AutoplayOptions a;
    std::string error;
    // Every value is read before anything runs, whichever mode it belongs to.
    if (!app::ParseFlags(argc, argv, o, error) || !app::DesktopSettings(o, d, error) ||
        !app::AutoplaySettings(o, a, error)) {
        std::fprintf(stderr, "gleaner: %s\n", error.c_str());
        Usage();
        return 2;
    }
    // Help and version are answered before any mode is chosen, so they win over the other flags;
    // help wins over version.
    if (o.help) {
        Usage();
        return 0;
    }
    if (o.version) {
        std::printf("gleaner %s (commit %s)\n", GLEANER_VERSION, GLEANER_COMMIT);
        return 0;
    }
    // The order of these tests decides between modes given together: with --headless a scenario
    // beats autoplay, and both beat a replay. A replay combined with --screenshot is left for the
    // screenshot branch below.
    if (o.headless && !o.scenario.empty()) return RunScenario(o);
    if (o.headless && o.autoplay) return RunAutoplay(o, a);
    if (!o.replay.empty() && o.screenshot.empty()) return o.headless ? RunReplay(o) : app::RunDesktopReplay(d, o.replay);
    // With no screenshot asked for, the window opens only when neither --headless nor --autoplay
    // was given.
    if (!o.screenshot.empty() || (!o.headless && !o.autoplay))
        return o.screenshot.empty() ? app::RunDesktop(d) : app::RunScreenshot(d);
    // Reached by --autoplay without --headless, or by --headless with no mode to run; the message
    // tells the two apart.
    std::fprintf(stderr, "gleaner: %s\n", o.autoplay ? "--autoplay runs with --headless"
                                                       : "--headless needs --scenario FILE, --autoplay or --screenshot FILE");
    Usage();
    return 2;
}

// The gleaner binary: the desktop game, or with --headless the scenario runner, the autoplay
// bot and offscreen screenshots.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/desktop/Desktop.h"
#include "app/headless/AutoplayRun.h"
#include "app/headless/Scenario.h"
#include "app/headless/ScenarioRunner.h"
#include "engine/files/DataFolder.h"

namespace {

struct Options {
    bool headless = false;
    std::string scenario;
    std::string dataDir;
    bool autoplay = false;
    std::string difficulty, levels;
    std::string screenshot;
    std::string at;
    std::string scene;
    std::string screenW, screenH;
    bool help = false;
};

void Usage() {
    std::puts(
        "usage: gleaner [--data-dir DIR]                      play in a window\n"
        "       gleaner --headless --scenario FILE [--data-dir DIR]\n"
        "       gleaner --headless --autoplay [--difficulty D] [--levels A-B]\n"
        "       gleaner [--headless] --screenshot FILE --at SECONDS [--scene NAME] [--screen W H]");
}

bool Parse(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) return error = a + " needs a value", false;
            into = argv[++i];
            return true;
        };
        if (a == "--headless") o.headless = true;
        else if (a == "--scenario") { if (!value(o.scenario)) return false; }
        else if (a == "--data-dir") { if (!value(o.dataDir)) return false; }
        else if (a == "--autoplay") o.autoplay = true;
        else if (a == "--screenshot") { if (!value(o.screenshot)) return false; }
        else if (a == "--at") { if (!value(o.at)) return false; }
        else if (a == "--scene") { if (!value(o.scene)) return false; }
        else if (a == "--difficulty") { if (!value(o.difficulty)) return false; }
        else if (a == "--levels") { if (!value(o.levels)) return false; }
        else if (a == "--screen") {
            if (!value(o.screenW) || !value(o.screenH)) return false;
        } else if (a == "--help" || a == "-h") o.help = true;
        else return error = "unknown option " + a, false;
    }
    return true;
}

int RunScenario(const Options& o) {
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
    engine::ScratchFolder temp;  // a fresh data folder for each run
    app::RunnerOptions options;
    options.dataDir = o.dataDir.empty() ? temp.Path() : std::filesystem::path(o.dataDir);
    app::ScenarioRunner runner(options);
    int code = runner.Run(*scenario);
    std::printf("%s\n", runner.Message().c_str());
    return code;
}

bool Number(const std::string& text, float& out) {
    char* end = nullptr;
    out = std::strtof(text.c_str(), &end);
    return !text.empty() && end && *end == '\0' && std::isfinite(out);
}

// The window and screenshot settings; false with `error` set when they do not read.
bool Desktop(const Options& o, app::DesktopOptions& d, std::string& error) {
    d.dataDir = o.dataDir;
    d.offscreen = o.headless;
    d.scene = o.scene;
    d.screenshot = o.screenshot;
    if (!o.screenshot.empty() && !Number(o.at, d.at)) return error = "--screenshot needs --at SECONDS", false;
    if (!o.screenW.empty()) {
        float w = 0, h = 0;
        if (!Number(o.screenW, w) || !Number(o.screenH, h) || w < 1 || h < 1)
            return error = "--screen needs a width and a height in pixels", false;
        d.width = static_cast<int>(w);
        d.height = static_cast<int>(h);
    }
    return true;
}

// The autoplay settings: "--difficulty 0..2", "--levels A-B" (level numbers 1 to 120).
int RunAutoplay(const Options& o) {
    app::AutoplayOptions a;
    if (!o.difficulty.empty()) a.difficulty = std::atoi(o.difficulty.c_str());
    if (!o.levels.empty() && std::sscanf(o.levels.c_str(), "%d-%d", &a.first, &a.last) != 2)
        a.first = a.last = std::atoi(o.levels.c_str());
    if (a.difficulty < 0 || a.difficulty > 2 || a.first < 1 || a.last > 120 || a.first > a.last) {
        std::fprintf(stderr, "gleaner: --difficulty takes 0 to 2 and --levels A-B within 1-120\n");
        return 2;
    }
    engine::ScratchFolder temp;  // a fresh data folder for each run
    a.dataDir = o.dataDir.empty() ? temp.Path() : std::filesystem::path(o.dataDir);
    return app::RunAutoplay(a);
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    std::string error;
    if (!Parse(argc, argv, o, error)) {
        std::fprintf(stderr, "gleaner: %s\n", error.c_str());
        Usage();
        return 2;
    }
    if (o.help) {
        Usage();
        return 0;
    }
    if (o.headless && !o.scenario.empty()) return RunScenario(o);
    if (o.headless && o.autoplay) return RunAutoplay(o);
    if (!o.screenshot.empty() || (!o.headless && !o.autoplay)) {
        app::DesktopOptions d;
        if (!Desktop(o, d, error)) {
            std::fprintf(stderr, "gleaner: %s\n", error.c_str());
            Usage();
            return 2;
        }
        return o.screenshot.empty() ? app::RunDesktop(d) : app::RunScreenshot(d);
    }
    std::fprintf(stderr, "gleaner: %s\n", o.autoplay ? "--autoplay runs with --headless"
                                                       : "--headless needs --scenario FILE, --autoplay or --screenshot FILE");
    Usage();
    return 2;
}

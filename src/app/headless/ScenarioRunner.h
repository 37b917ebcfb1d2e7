#pragma once
// Runs a scenario against a headless engine, the way a player plays: frames, pointer, keys,
// then checks on the log, the scene, objects, fields, preferences and files.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/headless/Scenario.h"

namespace engine {
class Engine;
}

namespace app {

class AutoplayBot;

struct RunnerOptions {
    std::filesystem::path dataDir;  ///< where the game keeps its files for this run
    bool echoLog = true;            ///< print the log as it runs
};

class ScenarioRunner {
public:
    explicit ScenarioRunner(RunnerOptions options);
    ~ScenarioRunner();

    /// Runs every line; 0 when all checks passed, 1 at the first failed check, 2 when a line cannot be run.
    int Run(const Scenario& scenario);
    /// The message of the failure or error that ended the run.
    const std::string& Message() const { return message_; }
    int Checks() const { return checks_; }

private:
    enum class Outcome { Ok, Failed, Unrunnable };
    Outcome Step(const ScenarioLine& line);
    Outcome Expect(const ScenarioLine& line);
    Outcome Fail(const ScenarioLine& line, const std::string& what);
    Outcome Unrunnable(const ScenarioLine& line, const std::string& why);
    void Frame();
    void Frames(int count);

    RunnerOptions options_;
    std::unique_ptr<engine::Engine> engine_;
    // Settings gathered before boot.
    int screenW_ = 1080, screenH_ = 1920;
    std::string language_ = "English";
    uint32_t seed_ = 12345;
    std::vector<std::pair<std::string, int>> prefs_;
    std::vector<std::pair<std::string, std::string>> resources_;
    float dt_ = 1.0f / 60.0f;
    std::size_t markIndex_ = 0;
    int checks_ = 0;
    std::string message_;
    // The bot that steers while autoplay is on.
    std::unique_ptr<AutoplayBot> autoplay_;
    // Input that must wait for a frame to pass (the release of a tap or key press).
    std::vector<std::function<void()>> afterNextFrame_;
};

}  // namespace app

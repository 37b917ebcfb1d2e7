#pragma once
// Runs a scenario against a headless engine, the way a player plays: frames, pointer, keys,
// then checks on the log, the scene, objects, fields, preferences and files.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/headless/Scenario.h"
#include "app/headless/ScenarioCommand.h"
#include "platform/clock.h"

namespace engine {
class AdNetwork;
class Engine;
}
namespace platform {
class GameObject;
}

namespace app {

class AutoplayBot;

struct RunnerOptions {
    std::filesystem::path dataDir;  ///< where the game keeps its files for this run
    bool echoLog = true;            ///< print the log as it runs
    std::filesystem::path scenarioDir;  ///< where a replay named by a relative path is looked for after the data folder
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
    friend struct ScenarioCommandTable;

    Outcome RunLines(const std::vector<ScenarioLine>& lines);
    Outcome Step(const ScenarioLine& line);
    Outcome Fail(const ScenarioLine& line, const std::string& what);
    Outcome Unrunnable(const ScenarioLine& line, const std::string& why);
    /// A fresh engine on the data folder with the settings gathered so far, at `width` x `height`.
    void MakeEngine(int width, int height);
    void Frame();
    void Frames(int count);
    void PressUntilNextFrame(float x, float y);
    int LogCount(const std::string& text) const;
    Outcome ExpectPresence(const ScenarioLine& line, const std::string& want);
    Outcome ExpectShown(const ScenarioLine& line, const std::string& what, const std::optional<std::string>& shown);
    platform::GameObject* Object(const std::string& path) const;

    // Settings, before or after boot, and blocks.
    Outcome Screen(const ScenarioLine& line);
    Outcome Language(const ScenarioLine& line);
    Outcome Seed(const ScenarioLine& line);
    Outcome Pref(const ScenarioLine& line);
    Outcome Resource(const ScenarioLine& line);
    Outcome Dt(const ScenarioLine& line);
    Outcome Boot(const ScenarioLine& line);
    Outcome Replay(const ScenarioLine& line);
    Outcome Repeat(const ScenarioLine& line);
    // What a player does, once the game runs.
    Outcome RunFrames(const ScenarioLine& line);
    Outcome Seconds(const ScenarioLine& line);
    Outcome Down(const ScenarioLine& line);
    Outcome Move(const ScenarioLine& line);
    Outcome Up(const ScenarioLine& line);
    Outcome Tap(const ScenarioLine& line);
    Outcome Drag(const ScenarioLine& line);
    Outcome Touches(const ScenarioLine& line);
    Outcome KeyDown(const ScenarioLine& line);
    Outcome KeyUp(const ScenarioLine& line);
    Outcome KeyPress(const ScenarioLine& line);
    Outcome Click(const ScenarioLine& line);
    Outcome Call(const ScenarioLine& line);
    Outcome Autoplay(const ScenarioLine& line);
    Outcome Background(const ScenarioLine& line);
    Outcome Foreground(const ScenarioLine& line);
    Outcome Mark(const ScenarioLine& line);
    Outcome AdsFill(const ScenarioLine& line);
    Outcome AdsLatency(const ScenarioLine& line);
    Outcome AdsClose(const ScenarioLine& line);
    Outcome AdsClick(const ScenarioLine& line);
    Outcome AdsPaid(const ScenarioLine& line);
    Outcome Clock(const ScenarioLine& line);
    // Checks.
    Outcome ExpectLog(const ScenarioLine& line);
    Outcome ExpectNoLog(const ScenarioLine& line);
    Outcome ExpectLogCount(const ScenarioLine& line);
    Outcome ExpectScene(const ScenarioLine& line);
    Outcome ExpectActive(const ScenarioLine& line);
    Outcome ExpectInactive(const ScenarioLine& line);
    Outcome ExpectMissing(const ScenarioLine& line);
    Outcome ExpectText(const ScenarioLine& line);
    Outcome ExpectPicture(const ScenarioLine& line);
    Outcome ExpectPref(const ScenarioLine& line);
    Outcome ExpectField(const ScenarioLine& line);
    Outcome ExpectStatic(const ScenarioLine& line);
    Outcome ExpectPosition(const ScenarioLine& line);
    Outcome ExpectFile(const ScenarioLine& line);
    Outcome ExpectQuit(const ScenarioLine& line);
    Outcome ExpectNoQuit(const ScenarioLine& line);
    Outcome ExpectSounds(const ScenarioLine& line);
    Outcome ExpectRenderer(const ScenarioLine& line);
    Outcome ExpectMaterial(const ScenarioLine& line);
    Outcome ExpectFog(const ScenarioLine& line);
    Outcome ExpectAd(const ScenarioLine& line);
    /// The ad network of the booted game, or nullptr.
    engine::AdNetwork* Ads() const;
    Outcome ExpectScreenOn(const ScenarioLine& line);
    Outcome ExpectVibrations(const ScenarioLine& line);

    RunnerOptions options_;
    std::unique_ptr<engine::Engine> engine_;
    // Settings gathered before boot.
    int screenW_ = 1080, screenH_ = 1920;
    std::string language_ = "English";
    uint32_t seed_ = 12345;
    std::vector<std::pair<std::string, int>> prefs_;
    std::vector<std::pair<std::string, std::string>> resources_;
    std::optional<bool> adsFill_;
    std::optional<float> adsLatency_;
    std::optional<platform::DateTime> clock_;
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

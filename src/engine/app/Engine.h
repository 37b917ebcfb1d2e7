#pragma once
// One running game: the world, the services and the frame loop. Front ends make one,
// boot it and call RunFrame; tests make many, one after another.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/clock/Clock.h"
#include "engine/core/Service.h"
#include "engine/core/World.h"
#include "engine/data/SceneData.h"
#include "engine/files/DataFolder.h"
#include "engine/input/InputState.h"
#include "engine/log/LogBook.h"
#include "engine/prefs/PrefStore.h"
#include "engine/replay/Recorder.h"
#include "engine/resources/ResourceStore.h"
#include "platform/clock.h"

namespace engine {

/// Seconds of game time per physics step in the game.
inline constexpr float kGameFixedStep = 0.02f;

struct EngineConfig {
    std::filesystem::path dataDir;  ///< preferences and local files
    std::filesystem::path assetsDir;  ///< empty: found beside the binary or in the source tree
    int screenWidth = 1080;
    int screenHeight = 1920;
    std::string language = "English";
    uint32_t seed = 12345;
    /// Seconds of game time per physics step; the game runs on the default, benchmarks may not.
    float fixedStep = kGameFixedStep;
    std::string buildVersion = "dev";  ///< kept in recordings; a replay needs the same build
    std::function<void(const LogLine&)> logSink;
};

class Engine {
public:
    static constexpr float kFixedStep = kGameFixedStep;
    static constexpr int kMaxStepsPerFrame = 8;
    /// Name of the scene the platform launches.
    static constexpr const char* kStartScene = "Start";

    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();

    /// Restores the shared statics and builds `scene` at once; false when it cannot be loaded.
    bool Boot(const std::string& scene = kStartScene);
    /// Runs one frame of `realSeconds` of real time (times the time scale).
    void RunFrame(float realSeconds);
    /// Asks for `name` to be loaded at the end of this frame.
    void RequestScene(std::string name) { pendingScene_ = std::move(name); }
    /// Builds a copy of a template; nullptr (logged) when it is missing or bad.
    platform::GameObject* Instantiate(std::string_view path, const platform::Vec3& position,
                                      const platform::Quat& rotation, platform::GameObject* parent);
    /// The application went to the background or came back; services are told.
    void SetBackground(bool background);
    /// From now on the local date-time reads `now`, running on with game time (scenarios).
    void SetLocalTime(const platform::DateTime& now);
    /// The local date-time set by SetLocalTime, moved on by the game time since; none when never set.
    std::optional<platform::DateTime> LocalTime() const;

    template <class T>
    T* GetService() const {
        for (auto& s : services_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    World& world() { return *world_; }
    LogBook& log() { return log_; }
    PrefStore& prefs() { return prefs_; }
    ResourceStore& resources() { return resources_; }
    InputState& input() { return input_; }
    DataFolder& dataFolder() { return dataFolder_; }
    Random& random() { return random_; }
    SceneData& sceneData() { return *sceneData_; }
    Recorder& recorder() { return recorder_; }
    const std::string& BuildVersion() const { return config_.buildVersion; }
    /// The seed for the next recording: the one set for a replay, else a fresh one.
    uint32_t TakeRecordingSeed();
    void SetRecordingSeed(uint32_t seed) { recordingSeed_ = seed; }
    /// Puts the clock where a recording's first frame found it (after Boot, before the first frame).
    void SetClock(double sinceStart, double accumulator, float scale);

    float deltaTime = 0;
    double timeSinceStart = 0;
    float timeScale = 1;
    int screenWidth = 0;
    int screenHeight = 0;
    std::string language;
    bool quitRequested = false;
    bool background = false;
    int backgroundCount = 0;  ///< times it went to the background since boot
    long long frameCount = 0;
    const std::string& ActiveScene() const { return activeScene_; }
    float FixedStep() const { return config_.fixedStep; }

private:
    bool LoadSceneNow(const std::string& name);
    void MakeCurrent();

    EngineConfig config_;
    LogBook log_;
    PrefStore prefs_;
    ResourceStore resources_;
    InputState input_;
    DataFolder dataFolder_;
    Random random_;
    std::unique_ptr<World> world_;
    std::unique_ptr<SceneData> sceneData_;
    std::vector<std::unique_ptr<Service>> services_;
    double fixedAccumulator_ = 0;
    Recorder recorder_;
    std::optional<uint32_t> recordingSeed_;
    uint32_t recordingCount_ = 0;
    std::string activeScene_;
    std::string pendingScene_;
    std::optional<platform::DateTime> localTime_;
    double localTimeSetAt_ = 0;
};

}  // namespace engine

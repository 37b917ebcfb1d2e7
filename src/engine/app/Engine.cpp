/*
 * Runs one game: it creates the registered services, builds scenes into a world and advances both
 * frame by frame. An engine is constructed, then booted with a scene, then driven by RunFrame,
 * which fixes the order of input, services, physics steps, hooks, removals and scene changes. The
 * platform functions at the end forward to whichever engine is current. Construction, Boot and
 * RunFrame each make their engine current first, so several can exist but only one is reachable at
 * a time.
 */
#include "engine/app/Engine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Registry.h"
#include "platform/app.h"
#include "platform/assert.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/scenes.h"

namespace engine {
namespace {
Engine* gEngine = nullptr;

// Lower orders are made first, and the frame loop then calls the services in that same order.
struct Factory {
    int order;
    std::function<std::unique_ptr<Service>(Engine&)> make;
};
// A function-local static is built on first use, so services can register from other files' static
// initialisers, whatever order those run in.
std::vector<Factory>& Factories() {
    static std::vector<Factory> factories;
    return factories;
}
}  // namespace

// The result is always true; it exists so that a namespace-scope constant can be initialised by
// the call, which is how a service registers itself.
bool RegisterService(int order, std::function<std::unique_ptr<Service>(Engine&)> factory) {
    Factories().push_back({order, std::move(factory)});
    return true;
}

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
    // Written as a negation so that NaN is replaced too. A step of 0 would run RunFrame to its
    // step cap and then turn the accumulator into NaN.
    if (!(config_.fixedStep > 0)) config_.fixedStep = kFixedStep;
    screenWidth = config_.screenWidth;
    screenHeight = config_.screenHeight;
    language = config_.language;
    log_.SetSink(config_.logSink);
    // Publishes the log and stores before the loading below uses them. The world does not exist
    // yet, so this call publishes a null one and a second call follows once it is made.
    MakeCurrent();
    if (config_.assetsDir.empty()) resources_.FindRoot();
    else resources_.SetRoot(config_.assetsDir);
    dataFolder_.SetRoot(config_.dataDir);
    prefs_.Load(config_.dataDir / kPrefsFile);
    random_.Seed(config_.seed);
    world_ = std::make_unique<World>();
    sceneData_ = std::make_unique<SceneData>(resources_);
    MakeCurrent();
    // Sorts a copy, leaving the shared list as registered for the next engine. The stable sort
    // keeps registration order between equal orders.
    auto factories = Factories();
    std::stable_sort(factories.begin(), factories.end(),
                     [](const Factory& a, const Factory& b) { return a.order < b.order; });
    // A factory may return null, and then no service is added.
    for (auto& f : factories)
        if (auto s = f.make(*this)) services_.push_back(std::move(s));
}

Engine::~Engine() {
    // Another engine may be current; components and services being destroyed must find this one.
    MakeCurrent();
    prefs_.SaveIfChanged();
    // Objects go before the services their components use.
    world_.reset();
    services_.clear();
    if (gEngine == this) {
        gEngine = nullptr;
        World::SetCurrent(nullptr);
        SetCurrentLog(nullptr);
        SetCurrentPrefs(nullptr);
        SetCurrentResources(nullptr);
        SetCurrentInput(nullptr);
        SetCurrentDataFolder(nullptr);
        SetCurrentRandom(nullptr);
    }
}

Engine* Engine::Current() { return gEngine; }

void Engine::MakeCurrent() {
    gEngine = this;
    World::SetCurrent(world_.get());
    SetCurrentLog(&log_);
    SetCurrentPrefs(&prefs_);
    SetCurrentResources(&resources_);
    SetCurrentInput(&input_);
    SetCurrentDataFolder(&dataFolder_);
    SetCurrentRandom(&random_);
}

bool Engine::Boot(const std::string& scene) {
    MakeCurrent();
    Registry::Instance().RestoreStatics();
    // Must come before the clock is reset, since LocalTime reads it. A time of 12:00 set at 5 s
    // reads 12:01 at 65 s; that is stored and runs on from game time 0.
    localTime_ = LocalTime();
    localTimeSetAt_ = 0;
    timeSinceStart = 0;
    backgroundCount = 0;
    timeScale = 1;
    fixedAccumulator_ = 0;
    quitRequested = false;
    return LoadSceneNow(scene);
}

bool Engine::LoadSceneNow(const std::string& name) {
    // The scene is read before anything is torn down, so a failure leaves the running scene
    // untouched.
    auto desc = sceneData_->LoadScene(name);
    if (!desc) {
        platform::LogError("scene '" + name + "' not loaded" +
                           (activeScene_.empty() ? std::string() : "; staying in '" + activeScene_ + "'"));
        return false;
    }
    for (auto& s : services_) s->SceneUnloading();
    world_->ClearForLoad();
    activeScene_ = name;
    sceneData_->BuildScene(*world_, *desc);
    for (auto& s : services_) s->SceneLoaded(desc->settings);
    return true;
}

platform::GameObject* Engine::Instantiate(std::string_view path, const platform::Vec3& position,
                                          const platform::Quat& rotation, platform::GameObject* parent) {
    const ObjectDesc* desc = sceneData_->LoadTemplate(path);
    if (!desc) return nullptr;
    return sceneData_->BuildTemplate(*world_, *desc, resources_.FileName(path, ".json"), parent, position,
                                     rotation);
}

void Engine::SetBackground(bool bg) {
    // Repeated notices are ignored, so the count holds real changes: true, true, false, true adds
    // 2.
    if (bg == background) return;
    background = bg;
    if (bg) ++backgroundCount;
    for (auto& s : services_) s->Background(bg);
    // Going to the background is where a phone may end the process: save now.
    if (bg) prefs_.SaveIfChanged();
}

void Engine::SetLocalTime(const platform::DateTime& now) {
    localTime_ = now;
    localTimeSetAt_ = timeSinceStart;
}

std::optional<platform::DateTime> Engine::LocalTime() const {
    if (!localTime_) return std::nullopt;
    // Set at game time 10 and asked at 25, this gives the set time plus 15 seconds. It stands
    // still while the time scale is 0.
    return localTime_->Plus(timeSinceStart - localTimeSetAt_);
}

uint32_t Engine::TakeRecordingSeed() {
    // A set seed serves one recording only and is then forgotten.
    if (recordingSeed_) {
        uint32_t seed = *recordingSeed_;
        recordingSeed_.reset();
        return seed;
    }
    // Any value serves as long as the recording keeps it; vary it from run to run.
    return config_.seed ^ (++recordingCount_ * 2654435761u) ^ static_cast<uint32_t>(frameCount);
}

void Engine::SetClock(double sinceStart, double accumulator, float scale) {
    timeSinceStart = sinceStart;
    fixedAccumulator_ = accumulator;
    timeScale = scale;
}

void Engine::RunFrame(float realSeconds) {
    MakeCurrent();
    // Taken before time advances, so a replay can restore the clock as it stood when the frame
    // began.
    Replay clock;
    clock.startTime = timeSinceStart;
    clock.accumulator = fixedAccumulator_;
    clock.timeScale = timeScale;
    // Negative time counts as 0, and so does NaN, because max keeps its first argument when the
    // comparison fails.
    deltaTime = std::max(0.0f, realSeconds) * timeScale;
    timeSinceStart += deltaTime;
    input_.BeginFrame();
    recorder_.FrameBegun(realSeconds, input_.AppliedThisFrame(), clock);
    for (auto& s : services_) s->BeginFrame();
    world_->RunFirstFrames();

    // Time left over carries to the next frame: with a step of 0.02, a frame of 0.05 runs two
    // steps and keeps 0.01.
    fixedAccumulator_ += deltaTime;
    int steps = 0;
    const float step = config_.fixedStep;
    // The small slack keeps 1/60 s frames from drifting a step late through rounding.
    while (fixedAccumulator_ >= step - 1e-7) {
        // Reached only when a ninth step is due. A frame of 0.31 at step 0.02 runs eight steps,
        // leaving 0.15, of which about 0.01 is kept.
        if (steps == kMaxStepsPerFrame) {
            // A stall never snowballs: the backlog beyond eight steps is dropped.
            fixedAccumulator_ = std::fmod(fixedAccumulator_, static_cast<double>(step));
            break;
        }
        world_->RunHook(platform::kHookPhysicsStep);
        for (auto& s : services_) s->FixedStep(step);
        fixedAccumulator_ -= step;
        ++steps;
    }

    world_->RunHook(platform::kHookFrame);
    world_->RunHook(platform::kHookAfterFrame);
    for (auto& s : services_) s->BeginGui();
    world_->RunHook(platform::kHookGui);
    recorder_.FrameEnded();

    world_->ProcessRemovals(timeSinceStart);
    // The name is swapped out before loading, so a scene requested while the new one is being
    // built stays pending for the next frame. Of several requests in one frame the last wins.
    if (!pendingScene_.empty()) {
        std::string next;
        next.swap(pendingScene_);
        LoadSceneNow(next);
    }
    prefs_.SaveIfChanged();
    for (auto& s : services_) s->EndFrame();
    ++frameCount;
}

}  // namespace engine

namespace platform {
namespace {
engine::Engine& E() {
    engine::Engine* engine = engine::Engine::Current();
    GLEANER_ASSERT(engine != nullptr);  // an application call before Engine::Boot or after the engine went
    return *engine;
}
}  // namespace

float DeltaTime() { return E().deltaTime; }
float TimeSinceStart() { return static_cast<float>(E().timeSinceStart); }
int BackgroundCount() { return E().backgroundCount; }
float TimeScale() { return E().timeScale; }
// Negative, NaN and infinite scales all become 0, which stops game time.
void SetTimeScale(float scale) { E().timeScale = scale > 0 && std::isfinite(scale) ? scale : 0.0f; }
int ScreenWidth() { return E().screenWidth; }
int ScreenHeight() { return E().screenHeight; }
std::string SystemLanguage() { return E().language; }
void Quit() { E().quitRequested = true; }

void LoadScene(std::string_view name) { E().RequestScene(std::string(name)); }
std::string ActiveSceneName() { return E().ActiveScene(); }

GameObject* Instantiate(std::string_view templatePath, const Vec3& position, const Quat& rotation,
                        GameObject* parent) {
    return E().Instantiate(templatePath, position, rotation, parent);
}

void Destroy(GameObject* object) { E().world().Destroy(object, 0); }

void Destroy(GameObject* object, float delaySeconds) {
    // Zero, negative and NaN delays take the immediate route.
    if (!(delaySeconds > 0)) {
        Destroy(object);
        return;
    }
    // The delay runs in game time: 3 seconds asked for at 12 gives a removal time of 15.
    E().world().Destroy(object, E().timeSinceStart + delaySeconds);
}

}  // namespace platform

#pragma once
// A booted engine over the test assets (tests/assets/) with a fresh data folder, and the
// test-only behaviours that write every hook they receive into one shared event list.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/Engine.h"
#include "platform/scene.h"
#include "support/TestEngine.h"

namespace coretest {

/// Every hook and message the test behaviours saw, as "OBJECT:hook", in the order they came.
std::vector<std::string>& Events();

/// Records each hook under its object's name; `react` lets a test act from inside a hook.
class CoreRecorder : public platform::Behaviour {
    GLEANER_CLASS(CoreRecorder);

    std::string Label;
    float Speed = 0;
    bool Flag = false;
    platform::Vec3 Offset;
    platform::Color Tint;
    platform::ObjectRef Target;
    std::vector<int> Numbers;
    int Secret = 0;  ///< private: readable, never set from data
    /// Creations since boot.
    static int Creations;
    /// A shared string that tests change and boots restore.
    static std::string Motto;

    /// Called after a hook is recorded, with the hook's name ("frame", "disable", ...).
    std::function<void(CoreRecorder&, std::string_view)> react;

    void OnCreate() override;
    void OnFirstFrame() override { Note("first"); }
    void OnFrame() override { Note("frame"); }
    void OnPhysicsStep() override { Note("step"); }
    void OnAfterFrame() override { Note("after"); }
    void OnGui() override { Note("gui"); }
    void OnDisable() override { Note("disable"); }
    /// Records "OBJECT:ping N".
    void Ping(int n) { Note("ping " + std::to_string(n)); }
    /// Records "OBJECT:toggle true|false".
    void Toggle(bool on) { Note(on ? "toggle true" : "toggle false"); }

private:
    void Note(const std::string& hook);
};

/// A behaviour that overrides no hook: the frame loop must never visit it.
class CoreInert : public platform::Behaviour {
    GLEANER_CLASS(CoreInert);
    int Value = 0;
};

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Makes an engine over the test assets and boots `scene`; the test fails when it cannot load.
    engine::Engine& Boot(const std::string& scene);
    /// Runs `count` frames of `dt` seconds.
    void Frames(int count, float dt = 1.0f / 60.0f);
    /// Error lines written since boot.
    std::vector<std::string> Errors() const;
    /// The events recorded since the last call, and forgets them.
    std::vector<std::string> TakeEvents();
    /// The recorder on the object at `path` (inactive ones too), or nullptr.
    CoreRecorder* RecorderAt(std::string_view path) const;

    testkit::TestEngine test_{"gleaner-core"};
    std::filesystem::path dataDir = test_.DataDir();
    std::unique_ptr<engine::Engine>& engine = test_.engine;
};

}  // namespace coretest

#pragma once
// The one engine the tests make: a fresh data folder of its own (and an assets folder of its
// own for tests that write their files), booted on a scene, stepped at a fixed frame time,
// with its log at hand.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/files/DataFolder.h"
#include "platform/scene.h"

namespace testkit {

class TestEngine {
    engine::ScratchFolder scratch_;  // first, so that it goes after the engine

public:
    /// How the engine is made; the defaults are the test assets on a 1080 x 1920 screen.
    struct Setup {
        std::filesystem::path assetsDir = GLEANER_TEST_ASSETS;  ///< empty: the game's own folder
        int width = 1080, height = 1920;
        bool quiet = false;  ///< keeps the log out of the test's output
        std::function<void(engine::Engine&)> beforeBoot;  ///< stored preferences, for example
    };

    explicit TestEngine(std::string_view stem = "gleaner-test");
    ~TestEngine() { engine.reset(); }

    /// Makes a fresh engine and boots `scene`; false when the scene cannot load.
    bool Boot(const std::string& scene, const Setup& setup);
    bool Boot(const std::string& scene) { return Boot(scene, Setup{}); }
    /// Runs `count` frames of `dt` seconds each.
    void Frames(int count, float dt = 1.0f / 60.0f);
    /// Error lines written since boot.
    std::vector<std::string> Errors() const;
    /// The object at `path`, inactive ones included; nullptr when missing.
    platform::GameObject* At(std::string_view path) const { return engine->world().FindAny(path); }
    /// The data folder, fresh and empty at the start.
    std::filesystem::path DataDir() const { return scratch_.Path() / "data"; }
    /// An assets folder of this engine's own, for Setup::assetsDir; empty at the start.
    std::filesystem::path ScratchAssets() const { return scratch_.Path() / "assets"; }
    /// Writes the file `path` (with its extension) under ScratchAssets().
    void WriteAsset(const std::string& path, std::string_view bytes) const;

    std::unique_ptr<engine::Engine> engine;
};

}  // namespace testkit

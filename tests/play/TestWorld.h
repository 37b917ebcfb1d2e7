#pragma once
// A booted engine over an empty scene, stepped at a fixed frame time, for the play and
// presentation tests: objects are made in code and frames run one by one.

#include <filesystem>
#include <string>

#include "engine/app/Engine.h"
#include "engine/files/DataFolder.h"
#include "platform/scene.h"

class TestWorld {
public:
    explicit TestWorld(int width = 1080, int height = 1920) {
        engine::EngineConfig config;
        config.dataDir = scratch_.Path();
        config.assetsDir = GLEANER_TEST_ASSETS;
        config.screenWidth = width;
        config.screenHeight = height;
        engine_ = std::make_unique<engine::Engine>(config);
        engine_->Boot("PlayBench");
    }

    /// Runs `count` frames of `dt` seconds each.
    void Frames(int count, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i) engine_->RunFrame(dt);
    }
    /// Creates the chain of objects along `path` ("A/B/C") that does not exist yet; returns the last.
    platform::GameObject* Make(const std::string& path) {
        platform::GameObject* parent = nullptr;
        std::size_t start = 0;
        while (start <= path.size()) {
            std::size_t slash = path.find('/', start);
            std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            platform::GameObject* next = parent ? parent->FindChild(name) : engine_->world().FindAny(name);
            if (!next) next = platform::CreateObject(name, parent);
            parent = next;
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        return parent;
    }
    /// The object at `path`, inactive ones included; nullptr when missing.
    platform::GameObject* At(const std::string& path) { return engine_->world().FindAny(path); }
    engine::Engine& Engine() { return *engine_; }

private:
    engine::ScratchFolder scratch_{"gleaner-play"};  // first, so that it goes after the engine
    std::unique_ptr<engine::Engine> engine_;
};

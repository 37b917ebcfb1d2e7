#pragma once
// A booted engine over an empty scene, stepped at a fixed frame time, for the play and
// presentation tests: objects are made in code and frames run one by one.

#include <string>

#include "platform/scene.h"
#include "support/TestEngine.h"

class TestWorld {
public:
    explicit TestWorld(int width = 1080, int height = 1920) {
        testkit::TestEngine::Setup setup;
        setup.width = width;
        setup.height = height;
        test_.Boot("PlayBench", setup);
    }

    /// Runs `count` frames of `dt` seconds each.
    void Frames(int count, float dt = 1.0f / 60.0f) { test_.Frames(count, dt); }
    /// Creates the chain of objects along `path` ("A/B/C") that does not exist yet; returns the last.
    platform::GameObject* Make(const std::string& path) {
        platform::GameObject* parent = nullptr;
        std::size_t start = 0;
        while (start <= path.size()) {
            std::size_t slash = path.find('/', start);
            std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            platform::GameObject* next = parent ? parent->FindChild(name) : test_.At(name);
            if (!next) next = platform::CreateObject(name, parent);
            parent = next;
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        return parent;
    }
    /// The object at `path`, inactive ones included; nullptr when missing.
    platform::GameObject* At(const std::string& path) { return test_.At(path); }
    engine::Engine& Engine() { return *test_.engine; }

private:
    testkit::TestEngine test_{"gleaner-play"};
};

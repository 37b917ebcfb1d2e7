#pragma once
// An engine over an assets folder of its own that a test fills with files, with its log at hand.

#include <gtest/gtest.h>

#include <string>

#include "support/TestEngine.h"

class ScratchEngine : public testing::Test {
protected:
    void SetUp() override { Write("scenes/Empty.json", R"({"objects": []})"); }
    /// Writes an asset file (path with its extension, below the engine's own assets folder).
    void Write(const std::string& path, const std::string& bytes) { test_.WriteAsset(path, bytes); }
    engine::Engine& Boot(const std::string& scene = "Empty") {
        testkit::TestEngine::Setup setup;
        setup.assetsDir = test_.ScratchAssets();
        setup.quiet = true;
        test_.Boot(scene, setup);
        return *engine_;
    }
    /// Error lines containing `part`.
    int Errors(const std::string& part) const {
        int n = 0;
        for (auto& l : test_.Errors()) n += l.find(part) != std::string::npos;
        return n;
    }
    testkit::TestEngine test_{"gleaner-render"};
    std::unique_ptr<engine::Engine>& engine_ = test_.engine;
};

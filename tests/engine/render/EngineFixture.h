#pragma once
// An engine over a scratch assets folder that a test fills with files, with its log at hand.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/app/Engine.h"
#include "engine/files/DataFolder.h"

class ScratchEngine : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(root_ / "assets" / "scenes");
        std::filesystem::create_directories(root_ / "data");
        Write("scenes/Empty.json", R"({"objects": []})");
    }
    void TearDown() override {
        engine_.reset();
    }
    /// Writes an asset file (path with its extension, below assets/).
    void Write(const std::string& path, const std::string& bytes) {
        std::filesystem::create_directories((root_ / "assets" / path).parent_path());
        std::ofstream(root_ / "assets" / path, std::ios::binary) << bytes;
    }
    engine::Engine& Boot(const std::string& scene = "Empty") {
        engine::EngineConfig config;
        config.dataDir = root_ / "data";
        config.assetsDir = root_ / "assets";
        config.logSink = [](const engine::LogLine&) {};
        engine_ = std::make_unique<engine::Engine>(config);
        engine_->Boot(scene);
        return *engine_;
    }
    /// Error lines containing `part`.
    int Errors(const std::string& part) const {
        int n = 0;
        for (auto& l : engine_->log().Lines()) n += l.error && l.text.find(part) != std::string::npos;
        return n;
    }
    engine::ScratchFolder scratch_{"gleaner-render"};
    const std::filesystem::path& root_ = scratch_.Path();
    std::unique_ptr<engine::Engine> engine_;
};

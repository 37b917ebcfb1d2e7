#pragma once
// An engine for a benchmark: booted on one of the test scenes over a data folder of its own,
// which goes away with it.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "engine/app/Engine.h"

namespace bench {

class BenchEngine {
public:
    explicit BenchEngine(const std::string& scene, engine::EngineConfig config = {}) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "gleaner-bench-XXXXXX").string();
        if (char* made = mkdtemp(tmpl.data())) dataDir_ = made;
        config.dataDir = dataDir_;
        engine_ = std::make_unique<engine::Engine>(config);
        engine_->Boot(scene);
    }
    ~BenchEngine() {
        engine_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
    BenchEngine(const BenchEngine&) = delete;
    BenchEngine& operator=(const BenchEngine&) = delete;

    engine::Engine& Engine() { return *engine_; }

private:
    std::filesystem::path dataDir_;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace bench

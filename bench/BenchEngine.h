#pragma once
// An engine for a benchmark: booted on one of the test scenes over a data folder of its own,
// which goes away with it.

#include <memory>
#include <string>

#include "engine/app/Engine.h"
#include "engine/files/DataFolder.h"

namespace bench {

class BenchEngine {
public:
    explicit BenchEngine(const std::string& scene, engine::EngineConfig config = {}) {
        config.dataDir = folder_.Path();
        engine_ = std::make_unique<engine::Engine>(config);
        engine_->Boot(scene);
    }
    BenchEngine(const BenchEngine&) = delete;
    BenchEngine& operator=(const BenchEngine&) = delete;

    engine::Engine& Engine() { return *engine_; }

private:
    engine::ScratchFolder folder_{"gleaner-bench"};  // first, so that it goes after the engine
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace bench

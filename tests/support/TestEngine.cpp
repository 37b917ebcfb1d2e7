/*
 * Boot builds a new engine over the same scratch folders, so files left in the data folder stay
 * for the next boot. Frames and Errors use that engine and need a Boot first; WriteAsset needs
 * only the folders.
 */
#include "support/TestEngine.h"

#include <fstream>

namespace testkit {

TestEngine::TestEngine(std::string_view stem) : scratch_(stem) {
    std::filesystem::create_directories(DataDir());
    std::filesystem::create_directories(ScratchAssets() / "scenes");
}

bool TestEngine::Boot(const std::string& scene, const Setup& setup) {
    // Destroys the old engine before the new one is constructed; make_unique alone would have both
    // alive on one data folder.
    engine.reset();
    engine::EngineConfig config;
    config.dataDir = DataDir();
    config.assetsDir = setup.assetsDir;
    config.screenWidth = setup.width;
    config.screenHeight = setup.height;
    if (setup.quiet) config.logSink = [](const engine::LogLine&) {};
    engine = std::make_unique<engine::Engine>(config);
    if (setup.beforeBoot) setup.beforeBoot(*engine);
    return engine->Boot(scene);
}

void TestEngine::Frames(int count, float dt) {
    for (int i = 0; i < count; ++i) engine->RunFrame(dt);
}

std::vector<std::string> TestEngine::Errors() const {
    std::vector<std::string> out;
    for (auto& l : engine->log().Lines())
        if (l.error) out.push_back(l.text);
    return out;
}

void TestEngine::WriteAsset(const std::string& path, std::string_view bytes) const {
    std::filesystem::path file = ScratchAssets() / path;
    // An ofstream creates no folders, so a path like "a/b.txt" needs assets/a made first.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

}  // namespace testkit

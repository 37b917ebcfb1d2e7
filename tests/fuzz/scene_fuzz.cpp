// Scenes and templates from data: any JSON is refused naming the file, or built and run for a
// few frames, without fault. The input is written as a scene and as a template into a copy of
// the resource store whose other folders link to the shipped ones.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/app/Engine.h"
#include "engine/data/SceneData.h"
#include "engine/files/DataFolder.h"
#include "platform/scene.h"
#include "platform/scenes.h"

#ifndef GLEANER_ASSETS
#error GLEANER_ASSETS names the shipped resource folder
#endif

namespace {

struct Store {
    engine::ScratchFolder root{"gleaner-fuzz-assets"};
    engine::ScratchFolder data{"gleaner-fuzz-data"};
    std::unique_ptr<engine::Engine> engine;

    Store() {
        namespace fs = std::filesystem;
        const fs::path assets = GLEANER_ASSETS;
        for (const auto& entry : fs::directory_iterator(assets))
            if (entry.path().filename() != "scenes") fs::create_directory_symlink(entry.path(), root.Path() / entry.path().filename());
        fs::create_directories(root.Path() / "scenes");
        fs::create_directories(root.Path() / "FuzzT");
        for (const auto& entry : fs::directory_iterator(assets / "scenes"))
            fs::create_symlink(entry.path(), root.Path() / "scenes" / entry.path().filename());
        std::ofstream(root.Path() / "scenes" / "FuzzBase.json") << "{\"objects\": []}";
        engine::EngineConfig config;
        config.dataDir = data.Path();
        config.assetsDir = root.Path();
        config.logSink = [](const engine::LogLine&) {};
        engine = std::make_unique<engine::Engine>(config);
        engine->Boot("FuzzBase");
    }
};

void Write(const std::filesystem::path& path, const uint8_t* data, std::size_t size) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                   static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static Store store;
    engine::Engine& e = *store.engine;
    e.log().Clear();
    Write(store.root.Path() / "scenes" / "Fuzz.json", data, size);
    Write(store.root.Path() / "FuzzT" / "T.json", data, size);

    // As a template, read by a fresh reader (the engine's caches templates for the run).
    engine::SceneData reader(e.resources());
    if (const engine::ObjectDesc* t = reader.LoadTemplate("FuzzT/T"))
        reader.BuildTemplate(e.world(), *t, "FuzzT/T.json", nullptr, {0, 0, 0}, {});
    // As a scene, loaded as the game loads one, then a few frames.
    platform::LoadScene("Fuzz");
    for (int i = 0; i < 4; ++i) e.RunFrame(1.0f / 60.0f);
    platform::LoadScene("FuzzBase");
    e.RunFrame(1.0f / 60.0f);
    return 0;
}

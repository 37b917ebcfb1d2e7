// Scenes and templates from data: any JSON is refused naming the file, or built and run for a
// few frames, without fault. The input stands in for a scene and a template of the shipped
// resource store, replaced in memory: the engine boots once and each input loads afresh.

#include <cstddef>
#include <cstdint>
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

struct Game {
    engine::ScratchFolder data{"gleaner-fuzz-data"};
    std::unique_ptr<engine::Engine> engine;

    Game() {
        engine::EngineConfig config;
        config.dataDir = data.Path();
        config.assetsDir = GLEANER_ASSETS;
        config.logSink = [](const engine::LogLine&) {};
        engine = std::make_unique<engine::Engine>(config);
        engine->resources().OverrideText("scenes/FuzzBase", "{\"objects\": []}");
        engine->Boot("FuzzBase");
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static Game game;
    engine::Engine& e = *game.engine;
    e.log().Clear();
    const std::string text(reinterpret_cast<const char*>(data), size);
    e.resources().OverrideText("scenes/Fuzz", text);
    e.resources().OverrideText("FuzzT/T", text);

    // As a template, read by a fresh reader (the engine's caches templates for the run).
    engine::SceneData reader(e.resources());
    if (const engine::ObjectDesc* t = reader.LoadTemplate("FuzzT/T"))
        reader.BuildTemplate(e.world(), *t, "FuzzT/T.json", nullptr, {0, 0, 0}, {});
    // As a scene, loaded as the game loads one, then a few frames; then an empty scene, so that
    // the input's own teardown happens in its own run.
    platform::LoadScene("Fuzz");
    for (int i = 0; i < 4; ++i) e.RunFrame(1.0f / 60.0f);
    platform::LoadScene("FuzzBase");
    e.RunFrame(1.0f / 60.0f);
    return 0;
}

// The cost of drawing a board of pieces offscreen (SDL's offscreen driver on Mesa's software
// GL): frame time, and draw calls and instances per frame. Printed, never asserted.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchEngine.h"
#include "engine/render/DrawList.h"
#include "engine/render/GlWindow.h"
#include "engine/render/RenderService.h"
#include "platform/render.h"
#include "platform/scene.h"

namespace renderbench {

constexpr int kWidth = 540, kHeight = 960;

// One offscreen context for the whole run: SDL allows one video subsystem per process.
engine::GlWindow* Window() {
    static std::unique_ptr<engine::GlWindow> window = [] {
        auto w = std::make_unique<engine::GlWindow>();
        std::string error;
        if (!w->Open(kWidth, kHeight, true, false, error)) return std::unique_ptr<engine::GlWindow>();
        return w;
    }();
    return window.get();
}

// The engine's drawing test scene with `pieces` more pieces laid out as a board along +z.
class Board {
public:
    explicit Board(int pieces) : bench_("EngineTestDraw", Config()) {
        static const char* meshes[] = {"gem", "sphere", "box", "cylinder"};
        static const char* materials[] = {"EngineTest/Draw/Pink", "EngineTest/Draw/Sky", "EngineTest/Draw/Mint"};
        platform::GameObject* root = platform::CreateObject("Board");
        for (int i = 0; i < pieces; ++i) {
            auto* o = platform::CreateObject("S01", root);
            o->SetLocalPosition({-4.0f + static_cast<float>(i % 10) * 0.9f, 0, static_cast<float>(i / 10) * 0.9f});
            o->SetLocalScale({0.6f, 0.6f, 0.6f});
            auto* r = o->AddComponent<platform::MeshRenderer>();
            r->mesh = meshes[i % 4];
            r->SetMaterials({materials[i % 3]});
        }
        bench_.Engine().RunFrame(1.0f / 60);
    }
    engine::Engine& Engine() { return bench_.Engine(); }

private:
    static engine::EngineConfig Config() {
        engine::EngineConfig config;
        config.screenWidth = kWidth;
        config.screenHeight = kHeight;
        return config;
    }
    bench::BenchEngine bench_;
};

void BM_DrawBoard(benchmark::State& state) {
    engine::GlWindow* window = Window();
    if (!window) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    std::string error;
    auto target = engine::OffscreenTarget::Create(kWidth, kHeight, error);
    Board board(static_cast<int>(state.range(0)));
    auto& renderer = window->Renderer();
    for (auto _ : state) {
        target->Bind();
        renderer.Render(board.Engine(), kWidth, kHeight);
        renderer.Finish();
    }
    state.counters["draw_calls"] = renderer.DrawCalls();
    state.counters["instances"] = renderer.Instances();
}
// Real time: most of a frame is spent in the GL driver's threads.
BENCHMARK(BM_DrawBoard)->Arg(0)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The gathering alone, without GL: the part of a frame's drawing that runs on every front end.
void BM_CollectBoard(benchmark::State& state) {
    Board board(static_cast<int>(state.range(0)));
    auto& e = board.Engine();
    auto* render = e.GetService<engine::RenderService>();
    for (auto _ : state) {
        auto list = engine::CollectDrawList(*render, engine::MainCameraView(kWidth, kHeight));
        benchmark::DoNotOptimize(list.opaque.data());
    }
}
BENCHMARK(BM_CollectBoard)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace renderbench

// The cost of the living board: one frame of hard level 120 in the play scene, the run going
// (carrier, camera, display, the pieces' behaviours and the physics following them), with its
// movers, rotators and drops going (first argument 1) or switched off (0); the second argument
// 1 draws each frame offscreen as well (real time: most of it is the GL driver's). The collector
// is off, so no piece ends the run; a minute of frames, so every mover runs its course.

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "BenchEngine.h"
#include "engine/render/GlWindow.h"
#include "menus/MenuScript.h"

namespace renderbench {
engine::GlWindow* Window();  // render_bench.cpp: the one offscreen context of the run
}

namespace {

constexpr std::string_view kMovers[] = {"MovePathScript", "FreePathFollower", "FreeMoveLeftRightScript",
                                        "FreeMoveScript", "MoveToPosScript", "AutoRotate",
                                        "SelfRotate", "AutoCellsStatusProc"};

// Switches the movers of `o` and of its parts; the number switched.
int SwitchMovers(platform::GameObject& o, bool on) {
    int count = 0;
    for (auto& c : o.Components())
        for (std::string_view name : kMovers)
            if (c->TypeName() == name) {
                c->SetEnabled(on);
                ++count;
            }
    for (auto* child : o.Children()) count += SwitchMovers(*child, on);
    return count;
}

void BM_FrameHard120(benchmark::State& state) {
    const bool movers = state.range(0) != 0, draw = state.range(1) != 0;
    engine::GlWindow* window = draw ? renderbench::Window() : nullptr;
    if (draw && !window) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    constexpr int kWidth = 540, kHeight = 960;
    engine::EngineConfig config;
    config.screenWidth = kWidth;
    config.screenHeight = kHeight;
    bench::BenchEngine bench("MainGameD", config);
    engine::Engine& engine = bench.Engine();
    MenuScript::SelDiff = 2;
    MenuScript::SelLevel = 119;
    const float dt = 1.0f / 60.0f;
    engine.RunFrame(dt);
    if (auto* player = engine.world().FindAny("MastForward/MastPlayerObj"))
        for (auto& c : player->Components())
            if (c->TypeName() == "MyChangeBallLayer") c->SetEnabled(false);
    // The first press starts the level: the board is built, and the run begins 0.3 s later.
    engine.input().PointerDown(0, 540, 960);
    engine.RunFrame(dt);
    engine.input().PointerUp(0, 540, 960);
    for (int i = 0; i < 30; ++i) engine.RunFrame(dt);
    platform::GameObject* root = engine.world().FindAny("MjMastObj");
    int behaviours = SwitchMovers(*root, movers);
    std::string error;
    auto target = draw ? engine::OffscreenTarget::Create(kWidth, kHeight, error) : nullptr;
    for (auto _ : state) {
        engine.RunFrame(dt);
        if (target) {
            target->Bind();
            window->Renderer().Render(engine, kWidth, kHeight);
            window->Renderer().Finish();
        }
    }
    state.counters["pieces"] = static_cast<double>(root->Children().size());
    state.counters["behaviours"] = behaviours;
    state.counters["carrier_z"] = engine.world().FindAny("MastForward")->Position().z;
}
BENCHMARK(BM_FrameHard120)->Args({0, 0})->Args({1, 0})->Iterations(3600)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameHard120)->Args({0, 1})->Args({1, 1})->Iterations(600)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

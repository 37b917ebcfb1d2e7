// The cost of the interface: laying out a text by its length, and a frame of a level-grid-like
// canvas (twenty cells, each a button with a picture, a number and three star pictures) with a
// press and release on every other frame. Printed, never asserted.

#include <benchmark/benchmark.h>

#include <string>

#include "BenchEngine.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/UiSystem.h"
#include "platform/ui.h"

namespace uibench {

// The text is built once from the benchmark's argument, so the timed loop measures layout alone
// and not string building.
void BM_LayoutText(benchmark::State& state) {
    std::string text;
    // Each fortieth character is a line break: the 8-character text stays on one line, while the
    // 800-character text holds 20 breaks, at indexes 39, 79 and so on up to 799.
    for (int i = 0; i < state.range(0); ++i) text += (i % 40 == 39) ? '\n' : static_cast<char>('a' + i % 26);
    // Fetched before the loop so that any work the atlas does on first use is not timed.
    engine::FontAtlas::Get();
    for (auto _ : state) {
        auto layout = engine::LayoutText(text, 44, platform::TextAnchor::MiddleCenter, {900, 400, 0}, {0.5f, 0.5f, 0},
                                         {});
        benchmark::DoNotOptimize(layout.quads.data());
    }
    // Items are characters, so the three lengths can be compared by characters per second.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LayoutText)->Arg(8)->Arg(80)->Arg(800);

// The button listeners capture this object's address to count presses, so a Grid must stay where
// it was built for as long as its engine runs.
class Grid {
public:
    Grid() : bench_("EngineTestEmpty") {
        platform::GameObject* canvas = platform::CreateObject("Canvas");
        canvas->AddComponent<platform::Canvas>();
        for (int c = 0; c < 20; ++c) {
            auto* cell = platform::CreateObject("LvCell" + std::to_string(c), canvas);
            auto* l = cell->AddComponent<platform::RectLayout>();
            l->SetSize({200, 200, 0});
            // Four columns and five rows at steps of 220: cell 0 lies at (-330, 600) and cell 19
            // at (330, -280).
            l->SetAnchoredPosition({-330.0f + static_cast<float>(c % 4) * 220, 600.0f - static_cast<float>(c / 4) * 220, 0});
            cell->AddComponent<platform::Image>();
            cell->AddComponent<platform::Button>()->AddListener([this] { ++presses; });
            auto* name = platform::CreateObject("StrName", cell);
            name->AddComponent<platform::RectLayout>()->SetSize({200, 80, 0});
            name->AddComponent<platform::Text>()->SetText(std::to_string(c + 1));
            for (int s = 1; s <= 3; ++s) {
                auto* star = platform::CreateObject("ImageStar" + std::to_string(s), cell);
                star->AddComponent<platform::RectLayout>()->SetSize({40, 40, 0});
                star->AddComponent<platform::Image>();
            }
        }
        // One frame runs here so that first-frame work stays out of the timings.
        bench_.Engine().RunFrame(1.0f / 60);
    }
    engine::Engine& E() { return bench_.Engine(); }
    long presses = 0;

private:
    bench::BenchEngine bench_;
};

void BM_GridFrame(benchmark::State& state) {
    Grid grid;
    bool down = false;
    for (auto _ : state) {
        if (down) grid.E().input().PointerUp(0, 210, 1560);
        else grid.E().input().PointerDown(0, 210, 1560);
        // The state carries over between iterations, so press and release fall in separate frames:
        // 100 iterations make 50 pairs.
        down = !down;
        grid.E().RunFrame(1.0f / 60);
    }
    // A count of zero would show that the pointer reached no button.
    state.counters["presses"] = static_cast<double>(grid.presses);
}
BENCHMARK(BM_GridFrame);

void BM_GridDrawList(benchmark::State& state) {
    Grid grid;
    auto* ui = grid.E().GetService<engine::UiSystem>();
    for (auto _ : state) {
        auto items = ui->DrawList();
        benchmark::DoNotOptimize(items.data());
        state.counters["items"] = static_cast<double>(items.size());
    }
}
BENCHMARK(BM_GridDrawList);

}  // namespace uibench

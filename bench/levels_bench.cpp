// Board build: reading a shipped level's text into records, and building it on the board
// stand-in (templates copied, placed, coloured, bodies released), cleared between builds.
// Arguments: difficulty and level index; the last level of each difficulty is the largest.

#include <benchmark/benchmark.h>


#include "BenchEngine.h"
#include "levels/LevelRecords.h"
#include "levels/MakeCube.h"
#include "levels/TableName.h"
#include "menus/MenuScript.h"
#include "platform/resources.h"

namespace {

void LevelArgs(benchmark::internal::Benchmark* b) {
    for (int d = 0; d < 3; ++d)
        for (int i : {0, 119}) b->Args({d, i});
}

struct Board {
    Board() : bench("BoardTest"), engine(&bench.Engine()) {
        engine->RunFrame(1.0f / 60.0f);
        builder = engine->world().FindAny("Scripts")->GetComponent<MakeCube>();
    }
    bench::BenchEngine bench;
    engine::Engine* engine;
    MakeCube* builder = nullptr;
};

void BM_ReadLevelRecords(benchmark::State& state) {
    Board board;
    auto text = platform::LoadText(TableName::LevelPath(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
    std::size_t records = 0;
    for (auto _ : state) {
        auto parsed = levels::ReadRecords(levels::CleanLevelResource(*text));
        records = parsed.size();
        benchmark::DoNotOptimize(parsed);
    }
    state.counters["records"] = static_cast<double>(records);
}
BENCHMARK(BM_ReadLevelRecords)->Apply(LevelArgs);

void BM_BuildLevel(benchmark::State& state) {
    Board board;
    MenuScript::SelDiff = static_cast<int>(state.range(0));
    std::size_t pieces = 0;
    platform::GameObject* root = board.engine->world().FindAny("MjMastObj");
    for (auto _ : state) {
        board.builder->Start0(static_cast<int>(state.range(1)));
        pieces = root->Children().size();
        state.PauseTiming();
        board.builder->OnButton_Load(0);
        board.engine->RunFrame(1.0f / 60.0f);
        state.ResumeTiming();
    }
    state.counters["pieces"] = static_cast<double>(pieces);
}
BENCHMARK(BM_BuildLevel)->Apply(LevelArgs)->Unit(benchmark::kMillisecond);

}  // namespace

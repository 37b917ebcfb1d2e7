// The cost of the frame loop and of lookup by path. Printed, never asserted.

#include <benchmark/benchmark.h>

#include <string>

#include "BenchEngine.h"
#include "platform/scene.h"

namespace enginebench {

/// Overrides OnFrame with nothing: the frame loop visits it every frame.
class BenchIdle : public platform::Behaviour {
    GLEANER_CLASS(BenchIdle);
    void OnFrame() override {}
};

/// Overrides no hook: the frame loop should never visit it.
class BenchInert : public platform::Behaviour {
    GLEANER_CLASS(BenchInert);
};

GLEANER_REGISTER(BenchIdle) {}
GLEANER_REGISTER(BenchInert) {}

// Names built by appending: g++ 12 warns falsely (-Wrestrict) on "literal" + std::string at -O3.
std::string Named(const char* stem, int i) { return std::string(stem).append(std::to_string(i)); }

template <class B>
void FrameWithBehaviours(benchmark::State& state) {
    bench::BenchEngine bench("EngineTestB");
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) platform::CreateObject(Named("O", i))->AddComponent<B>();
    bench.Engine().RunFrame(1.0f / 60);  // first frames out of the way
    for (auto _ : state) bench.Engine().RunFrame(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_FrameIdleOnFrame(benchmark::State& state) { FrameWithBehaviours<BenchIdle>(state); }
void BM_FrameNoHooks(benchmark::State& state) { FrameWithBehaviours<BenchInert>(state); }
BENCHMARK(BM_FrameIdleOnFrame)->Arg(10000);
BENCHMARK(BM_FrameNoHooks)->Arg(10000);

// 2,020 objects: 20 roots of 10 children of 9 leaves each, with the wanted one last.
void BuildTree(benchmark::State& state, const char* wanted) {
    for (int r = 0; r < 20; ++r) {
        auto* root = platform::CreateObject(Named("Root", r));
        for (int c = 0; c < 10; ++c) {
            auto* child = platform::CreateObject(Named("Child", c), root);
            for (int l = 0; l < 9; ++l) platform::CreateObject(Named("Leaf", l), child);
        }
    }
    if (!platform::Find(wanted)) state.SkipWithError("the wanted object is missing");
}

void BM_FindByPathLast(benchmark::State& state) {
    bench::BenchEngine bench("EngineTestB");
    const char* path = "Root19/Child9/Leaf8";
    BuildTree(state, path);
    for (auto _ : state) benchmark::DoNotOptimize(platform::Find(path));
}

void BM_FindByPathMissing(benchmark::State& state) {
    bench::BenchEngine bench("EngineTestB");
    BuildTree(state, "Root0/Child0/Leaf0");
    for (auto _ : state) benchmark::DoNotOptimize(platform::Find("Root19/Child9/Nothing"));
}
BENCHMARK(BM_FindByPathLast);
BENCHMARK(BM_FindByPathMissing);

}  // namespace enginebench

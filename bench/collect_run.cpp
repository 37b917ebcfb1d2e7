// The collect run through the engine: the physics workload that other engines run too (a static
// table, N unit boxes dropped on a jittered grid, a 6 x 4 x 6 trigger sweeping along the table
// that removes every box it touches), with the same layout, random numbers, steps of 1/60 s,
// path and end rule, so that its one output line sits beside theirs (docs/performance.md).
// The bodies and the trigger are ordinary objects and components; the engine steps them in
// RunFrame as it steps a level, only with its fixed step set to 1/60 s.
//
// usage: collect_run [--n=N] [--no-sleep] [--threads=H] [--frames=F] [--step-times=PATH] [--poses=PATH]
//   --threads: helper threads for the solver (3 unless told; 0 solves on the stepping thread only);
//   --frames ends the run sooner (to profile the landing); --step-times writes each step's time;
//   --poses writes every body's pose at the end, exactly, to compare runs.

#include <btBulletDynamicsCommon.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "BenchEngine.h"
#include "engine/physics/PhysicsWorld.h"
#include "platform/physics.h"
#include "platform/scene.h"

namespace {
constexpr double kStep = 1.0 / 60.0;
constexpr long kMaxSteps = 3600;
constexpr double kEndZ = 500.0;
constexpr double kFieldX0 = 1.0, kFieldW = 32.0;
constexpr double kFieldZ0 = 5.0, kFieldL = 490.0;
constexpr double kMinCell = 1.1;
constexpr long kHelpers = 3;

platform::Vec3 CollectorAt(long step) {
    double t = static_cast<double>(step) * kStep;
    return {static_cast<float>(17.0 + 12.0 * std::sin(0.7 * t)), 1.0f, static_cast<float>(8.5 * t)};
}

bool Finished(long step, long frames) { return step >= frames || 8.5 * (static_cast<double>(step) * kStep) > kEndZ; }

// The 32-bit generator every implementation of the run shares.
struct Lcg {
    uint32_t s;
    double Next() {
        s = s * 1664525u + 1013904223u;
        return s / 4294967296.0;
    }
};

// The start positions; empty with a message when the cells would be too small for the boxes.
std::vector<platform::Vec3> Layout(long n, std::string& error) {
    std::vector<platform::Vec3> out;
    if (n == 0) return out;
    const long nx = std::max(1L, static_cast<long>(std::ceil(std::sqrt(n * kFieldW / kFieldL))));
    const long nz = static_cast<long>(std::ceil(static_cast<double>(n) / static_cast<double>(nx)));
    const double dx = kFieldW / static_cast<double>(nx), dz = kFieldL / static_cast<double>(nz);
    if (dx < kMinCell || dz < kMinCell) {
        error = "N=" + std::to_string(n) + " is too large: grid cells under " + std::to_string(kMinCell);
        return out;
    }
    const double jx = std::max(0.0, (dx - 1.0) / 2.0 - 0.05);
    const double jz = std::max(0.0, (dz - 1.0) / 2.0 - 0.05);
    Lcg rng{12345};
    for (long i = 0; i < n; ++i) {
        const double ix = static_cast<double>(i % nx), iz = static_cast<double>(i / nx);
        const double ux = rng.Next(), uz = rng.Next(), uh = rng.Next();
        out.push_back({static_cast<float>(kFieldX0 + (ix + 0.5) * dx + (2.0 * ux - 1.0) * jx),
                       static_cast<float>(0.5 + 2.0 * uh),
                       static_cast<float>(kFieldZ0 + (iz + 0.5) * dz + (2.0 * uz - 1.0) * jz)});
    }
    return out;
}

// Positions and rotations in hexadecimal floats: two runs agree to the bit or they differ here.
void WritePoses(const btDiscreteDynamicsWorld& world, const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return;
    const btCollisionObjectArray& all = world.getCollisionObjectArray();
    for (int i = 0; i < all.size(); ++i) {
        const btTransform& t = all[i]->getWorldTransform();
        const btVector3& o = t.getOrigin();
        const btQuaternion q = t.getRotation();
        std::fprintf(f, "%a %a %a %a %a %a %a\n", o.x(), o.y(), o.z(), q.x(), q.y(), q.z(), q.w());
    }
    std::fclose(f);
}

long PeakRssKb() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_maxrss;
}

int Usage(const std::string& why) {
    std::fprintf(stderr, "collect_run: %s\nusage: collect_run [--n=N] [--no-sleep] [--threads=H] [--frames=F] [--step-times=PATH] [--poses=PATH]\n", why.c_str());
    return 2;
}

}  // namespace

namespace bench {

/// The collector: placed on its path before every step, it takes away each box it touches.
class RunCollector : public platform::Behaviour {
    GLEANER_CLASS(RunCollector);
    long Step = 0;
    long Collected = 0;

    void OnPhysicsStep() override { Object().SetPosition(CollectorAt(Step++)); }
    void OnTriggerEnter(platform::Collider& other) override {
        if (!other.AttachedRigidBody()) return;
        ++Collected;
        platform::Destroy(&other.Object());
    }
};

GLEANER_REGISTER(RunCollector) {}

}  // namespace bench

int main(int argc, char** argv) {
    long n = 1000, frames = kMaxSteps, helpers = kHelpers;
    bool sleep = true;
    std::string timesPath, posesPath;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (std::strncmp(a, "--n=", 4) == 0) {
            char* end = nullptr;
            n = std::strtol(a + 4, &end, 10);
            if (end == a + 4 || *end || n < 0 || n > 10000000) return Usage(std::string("bad ") + a);
        } else if (std::strncmp(a, "--frames=", 9) == 0) {
            char* end = nullptr;
            frames = std::strtol(a + 9, &end, 10);
            if (end == a + 9 || *end || frames < 0 || frames > kMaxSteps) return Usage(std::string("bad ") + a);
        } else if (std::strncmp(a, "--threads=", 10) == 0) {
            char* end = nullptr;
            helpers = std::strtol(a + 10, &end, 10);
            if (end == a + 10 || *end || helpers < 0 || helpers > 64) return Usage(std::string("bad ") + a);
        } else if (std::strncmp(a, "--step-times=", 13) == 0) {
            timesPath = a + 13;
        } else if (std::strncmp(a, "--poses=", 8) == 0) {
            posesPath = a + 8;
        } else if (std::strcmp(a, "--no-sleep") == 0) {
            sleep = false;
        } else {
            return Usage(std::string("unknown argument ") + a);
        }
    }

    using Clock = std::chrono::steady_clock;
    const auto setupStart = Clock::now();
    std::string error;
    std::vector<platform::Vec3> layout = Layout(n, error);
    if (!error.empty()) return Usage(error);

    engine::EngineConfig config;
    config.logSink = [](const engine::LogLine&) {};
    config.fixedStep = static_cast<float>(kStep);
    bench::BenchEngine bench("EngineTestEmpty", config);
    engine::Engine& eng = bench.Engine();
    eng.GetService<engine::PhysicsWorld>()->SetSleeping(sleep);
    eng.GetService<engine::PhysicsWorld>()->SetSolverThreads(static_cast<int>(helpers));

    platform::GameObject* table = platform::CreateObject("Table");
    table->SetPosition({17, -0.5f, 250});
    table->AddComponent<platform::BoxCollider>()->size = {34, 1, 520};
    for (const platform::Vec3& p : layout) {
        platform::GameObject* box = platform::CreateObject("Box");
        box->SetPosition(p);
        box->AddComponent<platform::BoxCollider>();
        box->AddComponent<platform::RigidBody>();
    }
    // A static trigger moved by code: it meets the boxes and never the static table.
    platform::GameObject* sweeper = platform::CreateObject("Collector");
    sweeper->SetPosition(CollectorAt(0));
    auto* shape = sweeper->AddComponent<platform::BoxCollider>();
    shape->size = {6, 4, 6};
    shape->SetTrigger(true);
    auto* collector = sweeper->AddComponent<bench::RunCollector>();
    eng.RunFrame(0);  // first-frame hooks; no step yet
    eng.GetService<engine::PhysicsWorld>()->Sync();  // the bodies go into the world in the set-up
    const auto runStart = Clock::now();

    std::vector<double> stepUs;
    stepUs.reserve(kMaxSteps);
    auto last = runStart;
    while (!Finished(collector->Step, frames)) {
        eng.RunFrame(static_cast<float>(kStep));  // exactly one step: place, step, collect
        const auto now = Clock::now();
        stepUs.push_back(std::chrono::duration<double, std::micro>(now - last).count());
        last = now;
    }
    const auto runEnd = Clock::now();
    if (!timesPath.empty()) {
        if (FILE* f = std::fopen(timesPath.c_str(), "w")) {
            for (double u : stepUs) std::fprintf(f, "%.1f\n", u);
            std::fclose(f);
        }
    }

    if (!posesPath.empty()) WritePoses(eng.GetService<engine::PhysicsWorld>()->Dynamics(), posesPath);

    const long steps = collector->Step;
    const double wall = std::chrono::duration<double>(runEnd - runStart).count();
    const double setup = std::chrono::duration<double>(runStart - setupStart).count();
    std::sort(stepUs.begin(), stepUs.end());
    auto pct = [&](double q) {
        if (stepUs.empty()) return 0.0;
        return stepUs[std::min(stepUs.size() - 1, static_cast<std::size_t>(q * static_cast<double>(stepUs.size())))];
    };
    std::printf(
        "collect_run impl=gleaner N=%ld steps=%ld collected=%ld remaining=%ld wall_s=%.3f us_per_step=%.1f "
        "p50_us=%.1f p99_us=%.1f max_us=%.1f setup_s=%.3f peak_rss_kb=%ld sleep=%d\n",
        n, steps, collector->Collected, n - collector->Collected, wall,
        steps ? wall * 1e6 / static_cast<double>(steps) : 0.0, pct(0.5), pct(0.99), pct(1.0), setup, PeakRssKb(),
        sleep ? 1 : 0);
    return 0;
}

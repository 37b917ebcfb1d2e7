// The collect run: a static table 34 wide and 520 long, N unit boxes (mass 1) resting on it on a
// jittered grid, and a 6 x 4 x 6 trigger that sweeps forward at 8.5 units per second while
// zig-zagging (x = 17 + 12 sin 0.7t), removing every box that enters it, until it passes z = 500.
// Ticks of 1/60 s of game time; physics steps of 0.02 s inside them, as the engine runs them.
// The run goes once through the engine (objects, colliders, a behaviour on the trigger) and once
// on Bullet directly with the same settings; the counters give microseconds per 0.02 s physics
// step for both (the whole run over its steps, the landing included), their ratio, and the part
// of the engine's time spent inside its physics steps.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "BenchEngine.h"
#include "engine/physics/PhysicsWorld.h"
#include "platform/physics.h"
#include "platform/scene.h"

namespace {
constexpr float kTick = 1.0f / 60.0f;
constexpr float kStep = engine::Engine::kFixedStep;
constexpr float kSpeed = 8.5f;
constexpr float kEndZ = 500.0f;

platform::Vec3 SweepAt(float t) { return {17.0f + 12.0f * std::sin(0.7f * t), 2.5f, kSpeed * t}; }

// The jittered grid, the same for both runs.
std::vector<platform::Vec3> Grid(int n) {
    std::vector<platform::Vec3> out;
    const int columns = 16;
    const int rows = (n + columns - 1) / columns;
    const float dz = 490.0f / static_cast<float>(rows);
    uint32_t seed = 12345;
    auto jitter = [&seed](float amount) {
        seed = seed * 1664525u + 1013904223u;
        return (static_cast<float>(seed >> 8) / 16777216.0f * 2.0f - 1.0f) * amount;
    };
    for (int i = 0; i < n; ++i) {
        float x = 2.0f + 2.0f * static_cast<float>(i % columns) + jitter(0.3f);
        float z = 5.0f + dz * static_cast<float>(i / columns) + jitter(std::min(0.2f, dz * 0.2f));
        out.push_back({x, 0.5f, z});
    }
    return out;
}

}  // namespace

namespace bench {

/// The trigger of the collect run: moves every physics step and removes what enters it.
class BenchCollector : public platform::Behaviour {
    GLEANER_CLASS(BenchCollector);
    float Time = 0;
    int Taken = 0;

    void OnPhysicsStep() override {
        Time += kStep;
        Object().SetPosition(SweepAt(Time));
    }
    void OnTriggerEnter(platform::Collider& other) override {
        if (!other.AttachedRigidBody()) return;
        ++Taken;
        platform::Destroy(&other.Object());
    }
};

GLEANER_REGISTER(BenchCollector) {}

}  // namespace bench

namespace {

struct RunResult {
    double seconds = 0;
    double physicsSeconds = 0;  // of it, in the engine's physics steps
    long ticks = 0;
    long steps = 0;  // counted by the direct run; the engine steps the same game time alike
    int taken = 0;
};

RunResult EngineRun(int n) {
    engine::EngineConfig config;
    config.logSink = [](const engine::LogLine&) {};
    bench::BenchEngine bench("EngineTestEmpty", config);
    engine::Engine& eng = bench.Engine();
    platform::GameObject* table = platform::CreateObject("Table");
    table->SetPosition({17, -0.5f, 250});
    table->AddComponent<platform::BoxCollider>()->size = {34, 1, 520};
    for (const platform::Vec3& p : Grid(n)) {
        platform::GameObject* o = platform::CreateObject("Box");
        o->SetPosition(p);
        o->AddComponent<platform::BoxCollider>();
        o->AddComponent<platform::RigidBody>();
    }
    platform::GameObject* sweeper = platform::CreateObject("Collector");
    sweeper->SetPosition(SweepAt(0));
    auto* box = sweeper->AddComponent<platform::BoxCollider>();
    box->size = {6, 4, 6};
    box->SetTrigger(true);
    sweeper->AddComponent<platform::RigidBody>()->SetKinematic(true);
    auto* collector = sweeper->AddComponent<bench::BenchCollector>();
    eng.RunFrame(0);  // first-frame hooks

    RunResult r;
    engine::PhysicsWorld* physics = eng.GetService<engine::PhysicsWorld>();
    double physicsBefore = physics->StepSeconds();
    auto start = std::chrono::steady_clock::now();
    while (sweeper->Position().z <= kEndZ) {
        eng.RunFrame(kTick);
        ++r.ticks;
    }
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.physicsSeconds = physics->StepSeconds() - physicsBefore;
    r.taken = collector->Taken;
    return r;
}

// Bullet with the engine's settings and nothing around it.
struct Floor {
    static inline Floor* current = nullptr;
    btCollisionObject* trigger = nullptr;
    std::vector<btRigidBody*> entered;

    static void Started(btPersistentManifold* const& m) {
        Floor* f = current;
        if (m->getBody0() == f->trigger || m->getBody1() == f->trigger) {
            const btCollisionObject* other = m->getBody0() == f->trigger ? m->getBody1() : m->getBody0();
            if (!other->isStaticObject()) f->entered.push_back(const_cast<btRigidBody*>(btRigidBody::upcast(other)));
        }
    }
};

RunResult BulletRun(int n) {
    auto savedStart = gContactStartedCallback;
    auto savedEnd = gContactEndedCallback;
    Floor floor;
    Floor::current = &floor;
    gContactStartedCallback = Floor::Started;
    gContactEndedCallback = nullptr;
    gDeactivationTime = 0.5f;

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, -9.81f, 0));
    world.setForceUpdateAllAabbs(false);

    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    auto add = [&](btCollisionShape* shape, float mass, const platform::Vec3& p) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
        bodies.push_back(std::make_unique<btRigidBody>(info));
        return bodies.back().get();
    };
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(17, 0.5f, 260)));
    world.addRigidBody(add(shapes.back().get(), 0, {17, -0.5f, 250}), btBroadphaseProxy::StaticFilter,
                       btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
    btCollisionShape* unit = shapes.back().get();
    for (const platform::Vec3& p : Grid(n)) world.addRigidBody(add(unit, 1, p));
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(3, 2, 3)));
    btRigidBody* sweeper = add(shapes.back().get(), 0, SweepAt(0));
    sweeper->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    world.addRigidBody(sweeper, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    floor.trigger = sweeper;

    RunResult r;
    double accumulated = 0;
    float t = 0;
    auto start = std::chrono::steady_clock::now();
    while (sweeper->getWorldTransform().getOrigin().z() <= kEndZ) {
        accumulated += kTick;
        while (accumulated >= kStep - 1e-7) {
            accumulated -= kStep;
            t += kStep;
            platform::Vec3 p = SweepAt(t);
            sweeper->getWorldTransform().setOrigin(btVector3(p.x, p.y, p.z));
            sweeper->activate(true);
            world.stepSimulation(kStep, 0, kStep);
            ++r.steps;
            for (btRigidBody* b : floor.entered) {
                if (!b->getBroadphaseHandle()) continue;  // entered twice in one step
                world.removeRigidBody(b);
                ++r.taken;
            }
            floor.entered.clear();
        }
        ++r.ticks;
    }
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (auto& b : bodies)
        if (b->getBroadphaseHandle()) world.removeRigidBody(b.get());
    gContactStartedCallback = savedStart;
    gContactEndedCallback = savedEnd;
    Floor::current = nullptr;
    return r;
}

void BM_CollectRun(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    RunResult engineRun, bulletRun;
    for (auto _ : state) {
        engineRun = EngineRun(n);
        bulletRun = BulletRun(n);
        state.SetIterationTime(engineRun.seconds);
    }
    // Both runs cover the same game time in the same ticks, so they take the same steps.
    const double steps = static_cast<double>(bulletRun.steps);
    double engineUs = engineRun.seconds * 1e6 / steps;
    double bulletUs = bulletRun.seconds * 1e6 / steps;
    state.counters["engine_us_per_step"] = engineUs;
    state.counters["bullet_us_per_step"] = bulletUs;
    state.counters["ratio"] = engineUs / bulletUs;
    state.counters["engine_physics_us_per_step"] = engineRun.physicsSeconds * 1e6 / steps;
    state.counters["steps"] = steps;
    state.counters["taken_engine"] = engineRun.taken;
    state.counters["taken_bullet"] = bulletRun.taken;
}
BENCHMARK(BM_CollectRun)->Arg(200)->Arg(1000)->Arg(5000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

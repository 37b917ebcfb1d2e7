#include "engine/physics/StepCrew.h"

#include <btBulletDynamicsCommon.h>

#include <chrono>

namespace engine {
namespace {
// How long an awake helper waits for a job before it sleeps: longer than a heavy step.
constexpr std::chrono::microseconds kWaitForJob{3000};
}  // namespace

StepCrew::StepCrew(int helpers) {
    const std::size_t n = helpers > 0 ? static_cast<std::size_t>(helpers) : 0;
    for (std::size_t i = 0; i <= n; ++i) solvers_.push_back(std::make_unique<btSequentialImpulseConstraintSolver>());
    for (std::size_t i = 1; i <= n; ++i) threads_.emplace_back([this, i] { Work(i); });
}

StepCrew::~StepCrew() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
}

void StepCrew::Prime() {
    if (threads_.empty()) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++wakes_;
    }
    wake_.notify_all();
}

void StepCrew::Run(std::size_t count, const Task& task, bool alone) {
    if (count == 0) return;
    if (alone || threads_.empty() || count == 1) {
        for (std::size_t i = 0; i < count; ++i) task(i, 0);
        return;
    }
    const uint32_t gen = ++generation_;
    const uint64_t high = static_cast<uint64_t>(gen) << 32;
    ticket_.store(high | kBusy);
    task_.store(&task);
    count_.store(count);
    finished_.store(0);
    ticket_.store(high);
    Claim(gen, 0);
    // A helper that has claimed a piece finishes it; one still asleep claims nothing.
    while (finished_.load() < count) std::this_thread::yield();
}

void StepCrew::Claim(uint32_t gen, std::size_t slot) {
    for (;;) {
        uint64_t t = ticket_.load();
        if (static_cast<uint32_t>(t >> 32) != gen) return;
        const uint64_t i = t & kClosed;
        if (i >= kBusy) return;
        const Task* task = task_.load();
        const std::size_t count = count_.load();
        // The job is read between two loads of the ticket: unchanged, the values are its own.
        if (i >= count) {
            if (ticket_.load() == t) return;
            continue;
        }
        if (!ticket_.compare_exchange_strong(t, t + 1)) continue;
        (*task)(static_cast<std::size_t>(i), slot);
        finished_.fetch_add(1);
    }
}

bool StepCrew::Serve(std::size_t slot, uint32_t& done) {
    const uint64_t t = ticket_.load();
    const auto gen = static_cast<uint32_t>(t >> 32);
    if (gen == done || (t & kClosed) == kBusy) return false;
    Claim(gen, slot);
    done = gen;
    return true;
}

void StepCrew::Work(std::size_t slot) {
    uint64_t seen = 0;
    uint32_t done = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [&] { return quit_ || wakes_ != seen; });
            if (quit_) return;
            seen = wakes_;
        }
        // Awake: serve job after job until none comes for a while.
        auto until = std::chrono::steady_clock::now() + kWaitForJob;
        for (unsigned spins = 1;; ++spins) {
            if (Serve(slot, done)) until = std::chrono::steady_clock::now() + kWaitForJob;
            else if (spins % 64 == 0 && std::chrono::steady_clock::now() > until) break;
            else std::this_thread::yield();
        }
    }
}

}  // namespace engine

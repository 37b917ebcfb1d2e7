#pragma once
// Helper threads for the parts of a physics step whose pieces touch nothing in common: moving
// each body on, and solving each island (islands share no moving body). A piece comes out
// exactly as it would on one thread, so the results do not depend on the number of helpers.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class btSequentialImpulseConstraintSolver;

namespace engine {

class StepCrew {
public:
    /// Runs piece `index` on the thread of `slot` (0 the caller's, 1.. the helpers').
    using Task = std::function<void(std::size_t index, std::size_t slot)>;

    explicit StepCrew(int helpers);
    ~StepCrew();
    StepCrew(const StepCrew&) = delete;
    StepCrew& operator=(const StepCrew&) = delete;

    int Helpers() const { return static_cast<int>(threads_.size()); }
    /// A solver for the thread of `slot`: a solver keeps its working arrays between calls.
    btSequentialImpulseConstraintSolver& Solver(std::size_t slot) { return *solvers_[slot]; }
    /// Wakes the helpers ahead of a step that will likely share its work: waking takes tens of
    /// microseconds. Once awake they wait a few milliseconds for the next job before sleeping.
    void Prime();
    /// Runs pieces 0..count-1, the calling thread taking part (alone when `alone`), and returns
    /// once every piece is done.
    void Run(std::size_t count, const Task& task, bool alone);

private:
    static constexpr uint64_t kClosed = 0xffffffffu;  // low half of a ticket: nothing to claim
    static constexpr uint64_t kBusy = 0xfffffffeu;    // low half of a ticket: the job is changing

    void Work(std::size_t slot);
    /// Claims and runs pieces of job `gen` until none is left.
    void Claim(uint32_t gen, std::size_t slot);
    /// A helper's part in the newest job after `done`, if one is out; false while there is none.
    bool Serve(std::size_t slot, uint32_t& done);

    std::vector<std::unique_ptr<btSequentialImpulseConstraintSolver>> solvers_;
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_;
    uint64_t wakes_ = 0;
    bool quit_ = false;
    uint32_t generation_ = 0;  // the caller's count of jobs
    // The job, published through atomics. The ticket holds the generation in its high half and
    // the next piece to claim in its low half; it is closed while the job changes, so a helper
    // claims a piece only of the job it read.
    std::atomic<const Task*> task_{nullptr};
    std::atomic<std::size_t> count_{0};
    std::atomic<uint64_t> ticket_{kClosed};
    std::atomic<std::size_t> finished_{0};
};

}  // namespace engine

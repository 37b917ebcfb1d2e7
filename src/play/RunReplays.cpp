/*
 * Brackets one attempt at a level: Begin starts the platform's recorder, and End stops it with the
 * outcome's four numbers, saves it under the last-run name, then saves it again under the best
 * name if Beats prefers it to the stored outcome.
 */
#include "play/RunReplays.h"

#include "platform/log.h"
#include "platform/replay.h"

namespace runreplays {

std::optional<Outcome> Outcome::From(const std::vector<int32_t>& n) {
    // Too few numbers count as no best at all, so the next won run replaces that recording.
    if (n.size() < 4) return std::nullopt;
    return Outcome{n[0] != 0, n[1], n[2], n[3]};
}

bool Beats(const Outcome& run, const std::optional<Outcome>& best) {
    if (!run.won) return false;
    if (!best || !best->won) return true;
    if (run.stars != best->stars) return run.stars > best->stars;
    // A full tie returns false, so the earlier best stays.
    return run.taken > best->taken;
}

void Begin(int d, int level, platform::GameObject* collector) { platform::StartRecording(d, level, collector); }

void End(int d, int level, const Outcome& outcome) {
    // A run resumed after its end (OnButtonStart) has no recording of its own left.
    if (!platform::StopRecording(outcome.Numbers())) return;
    platform::SaveRecording(kLastName);
    const std::string best = BestName(d, level);
    auto stored = platform::StoredOutcome(best);
    if (!Beats(outcome, stored ? Outcome::From(*stored) : std::nullopt)) return;
    if (platform::SaveRecording(best))
        platform::Log("Best run " + best + ": stars " + std::to_string(outcome.stars) + ", taken " +
                      std::to_string(outcome.taken));
}

}  // namespace runreplays

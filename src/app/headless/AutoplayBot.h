#pragma once
// The autoplay bot: plays the level of the play scene through the real input path, as a player
// would. It presses to start, then holds the pointer down and drags sideways each frame toward
// the best path ahead: the most collectibles reachable without touching a hazard, with a
// finger's speed and within the drag limits. It knows the board only by looking at the scene.

#include <cstdint>
#include <random>
#include <vector>

#include "platform/types.h"

namespace engine {
class Engine;
}
namespace platform {
class GameObject;
}

namespace app {

/// How well the bot plays: the default aims exactly and moves at a fast finger's speed. A person
/// misjudges where the collector is by about half a unit and notices only a reaction time later,
/// moves the finger more slowly, and keeps more room from hazards for it.
struct BotSkill {
    float lateralSpeed = 28;    ///< the finger's sideways speed, world units per second
    float aimError = 0;         ///< spread of the misjudged place, world units
    float reaction = 0;         ///< seconds before a misjudgement is noticed (and a new one made)
    float aimHold = 0;          ///< further seconds, at most, that one misjudgement lasts
    float hazardMargin = 0.6f;  ///< room kept from a hazard's reach, world units
    uint32_t seed = 1;          ///< the same seed plays the same way

    static BotSkill Human() { return {16.0f, 0.45f, 0.25f, 0.4f, 1.6f, 20261224u}; }
};

class AutoplayBot {
public:
    AutoplayBot() = default;
    explicit AutoplayBot(const BotSkill& skill) : skill_(skill), random_(skill.seed) {}
    /// Gives the input for the coming frame of `engine`; call before each frame.
    void BeforeFrame(engine::Engine& engine, float dt);

private:
    struct Piece {
        platform::Vec3 position;
        float radius = 0.5f;
        bool hazard = false;
        /// Where a moving piece will be, every kPredictStep seconds from now; empty for one standing still.
        std::vector<platform::Vec3> future;
        /// The predicted position `t` seconds from now.
        platform::Vec3 At(float t) const;
    };
    /// Seconds between two predicted positions of a moving piece, and how far ahead they go.
    static constexpr float kPredictStep = 0.05f, kPredictAhead = 6.0f;
    /// The positions of a piece over the coming seconds, from the fields of the behaviours that move it.
    static std::vector<platform::Vec3> Predict(const platform::GameObject& piece);
    /// The pieces on the board still to be taken or avoided.
    std::vector<Piece> Pieces() const;
    /// For each row ahead and cell across from `left`, what standing there is worth: collectibles
    /// taken count 1 each, a hazard's reach is minus infinity.
    static std::vector<float> Rewards(const std::vector<Piece>& pieces, platform::Vec3 player, float forwardSpeed,
                                      float left, int cells, float hazardMargin);
    /// For each row ahead and cell across from `left`, the room between the collector there and
    /// the nearest hazard, world units; below zero where it touches one.
    static std::vector<float> Room(const std::vector<Piece>& pieces, platform::Vec3 player, float forwardSpeed,
                                   float left, int cells);
    /// The world x the controlled object should reach next, planned over the pieces ahead.
    float PlanX(const std::vector<Piece>& pieces, platform::Vec3 player, float forwardSpeed, float carrierX) const;
    /// When no way ahead keeps the skill's room from every hazard: the cell of the first row
    /// ahead on the way that stays furthest out of hazards' reach.
    int SafestStep(const std::vector<Piece>& pieces, platform::Vec3 player, float forwardSpeed, float left, int cells,
                   int reach, int now, const std::vector<float>& reward) const;

    /// How far off the player judges the collector's place now, world units.
    float Aim(float dt);
    /// Lifts the pointer if it is down.
    void Release(engine::Engine& engine);

    uint64_t attempt_ = 0;  // the play controller being played; a new one is a new attempt
    bool holding_ = false;
    bool startPressed_ = false;
    platform::Vec3 pointer_;
    BotSkill skill_;
    std::mt19937 random_{1};
    float aim_ = 0, aimLeft_ = 0;
};

}  // namespace app

#include "app/headless/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/app/Engine.h"
#include "engine/core/Registry.h"
#include "pieces/FreeMoveLeftRightScript.h"
#include "pieces/FreeMoveScript.h"
#include "pieces/FreePathFollower.h"
#include "pieces/MoveToForwardScript.h"
#include "pieces/MoveToPosScript.h"
#include "platform/path.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "play/PlayScript.h"
#include "play/PlayScriptB.h"

namespace app {
namespace {

// The collector's half width; the drag limits around the carrier's line are the play controller's.
constexpr float kCollectorHalf = 1.6f;
constexpr float kDragLimit = PlayScript::kDragMaxX;
// Planning grid: rows ahead along z, cells across the track.
constexpr float kRowStep = 0.5f;
constexpr int kRows = 80;
constexpr float kCellStep = 0.5f;
// Taking a collectible needs a little overlap (passing a hazard some room: the skill's).
constexpr float kTakeMargin = 0.25f;

template <class T>
T FieldOf(const platform::Component& c, const char* name, T fallback) {
    const platform::ClassInfo* cls = platform::FindClass(c.TypeName());
    const platform::FieldInfo* f = cls ? cls->Field(name) : nullptr;
    if (!f) return fallback;
    platform::Value v = f->get(c);
    if (auto* t = std::get_if<T>(&v)) return *t;
    return fallback;
}

float HalfWidth(const platform::GameObject& o) {
    float s = std::fabs(o.LossyScale().x);
    if (auto* sphere = o.GetComponent<platform::SphereCollider>()) return sphere->radius * s;
    if (auto* box = o.GetComponent<platform::BoxCollider>()) return box->size.x * 0.5f * s;
    if (auto* capsule = o.GetComponent<platform::CapsuleCollider>()) return capsule->radius * s;
    if (auto* cylinder = o.GetComponent<platform::CylinderCollider>()) return cylinder->radius * s;
    return 0.5f * s;
}

// Of the cells within `reach` of cell `c` in the next row, the best to move to: its total less
// a little for each cell moved, and its index; of equals, the leftmost.
template <class T>
std::pair<T, int> BestStep(const std::vector<T>& next, int c, int reach) {
    const int cells = static_cast<int>(next.size());
    std::pair<T, int> best{-std::numeric_limits<T>::infinity(), c};
    for (int d = -reach; d <= reach; ++d) {
        int n = c + d;
        if (n < 0 || n >= cells) continue;
        T v = next[static_cast<std::size_t>(n)] - T(0.002) * static_cast<T>(std::abs(d));
        if (v > best.first) best = {v, n};
    }
    return best;
}

// The best total from each cell of the first row ahead onward, given each cell's own value;
// a cell of minus infinity ends every way through it.
template <class T>
std::vector<T> Totals(const std::vector<T>& value, int cells, int reach) {
    const T inf = std::numeric_limits<T>::infinity();
    std::vector<T> next(static_cast<std::size_t>(cells), T(0)), here(static_cast<std::size_t>(cells));
    for (int r = kRows - 1; r >= 1; --r) {
        for (int c = 0; c < cells; ++c) {
            T own = value[static_cast<std::size_t>(r * cells + c)];
            here[static_cast<std::size_t>(c)] = own == -inf ? -inf : own + BestStep(next, c, reach).first;
        }
        std::swap(next, here);
    }
    return next;
}

}  // namespace

platform::Vec3 AutoplayBot::Piece::At(float t) const {
    if (future.empty()) return position;
    float f = std::max(t, 0.0f) / kPredictStep;
    std::size_t i = std::min(static_cast<std::size_t>(f), future.size() - 1);
    if (i + 1 >= future.size()) return future.back();
    float u = f - static_cast<float>(i);
    return future[i] + (future[i + 1] - future[i]) * u;
}

// A player watches a moving piece and sees where it goes: the bot reads the same from the
// behaviours' fields and plays their rules forward, a twentieth of a second at a time.
std::vector<platform::Vec3> AutoplayBot::Predict(const platform::GameObject& piece) {
    using platform::Vec3;
    const int steps = static_cast<int>(kPredictAhead / kPredictStep) + 1;
    const float dt = kPredictStep;
    std::vector<Vec3> out;
    Vec3 at = piece.Position();
    if (auto* follower = piece.GetComponent<FreePathFollower>(); follower && follower->Enabled()) {
        platform::BezierPath* path = follower->Path.Get();
        if (!path || follower->StartFlag == 0) return out;
        float wait = follower->StartFlag == 1 ? follower->DelayTime : 0;
        float d = FieldOf<float>(*follower, "distanceTravelled", 0.0f);
        auto rule = static_cast<platform::EndOfPath>(std::clamp(follower->PathEnd, 0, 2));
        for (int i = 0; i < steps; ++i) {
            float t = static_cast<float>(i) * dt;
            if (wait > 0 && t < wait) out.push_back(at);
            else out.push_back(path->PointAtDistance(d + follower->Speed * (t - std::max(wait, 0.0f)), rule));
        }
        return out;
    }
    if (auto* sweep = piece.GetComponent<FreeMoveLeftRightScript>(); sweep && sweep->Enabled()) {
        int step = FieldOf<int>(*sweep, "Step", 0);
        Vec3 right = piece.Right();
        const platform::GameObject* parent = piece.Parent();
        // Its bounds are tested in the parent's x, as the behaviour tests them.
        auto boardX = [&](const Vec3& p) { return parent ? parent->InverseTransformPoint(p).x : p.x; };
        const float move = FreeMoveLeftRightScript::kSpeed * dt;
        for (int i = 0; i < steps; ++i) {
            out.push_back(at);
            if (step != 0) {
                at += right * move;
                if (boardX(at) > FreeMoveLeftRightScript::kBound) step = 0;
            }
            if (step == 0) {
                at -= right * move;
                if (boardX(at) < -FreeMoveLeftRightScript::kBound) step = 1;
            }
        }
        return out;
    }
    if (auto* slide = piece.GetComponent<FreeMoveScript>(); slide && slide->Enabled()) {
        if (slide->Status != 2) return out;
        float wait = std::max(slide->DelayTime, 0.0f), limit = slide->MoveTime;
        for (int i = 0; i < steps; ++i) {
            float t = static_cast<float>(i) * dt - wait;
            if (limit >= 0 && t > limit) out.push_back(slide->NewPosition);
            else out.push_back(platform::MoveTowards(at, slide->NewPosition, slide->Speed * std::max(t, 0.0f)));
        }
        return out;
    }
    if (auto* glide = piece.GetComponent<MoveToPosScript>(); glide && glide->Enabled()) {
        if (glide->Status == 0 || glide->Status == 9) return out;
        // It eases most of the way within half a second: take it as there from then on.
        for (int i = 0; i < steps; ++i) out.push_back(i * dt < 0.5f ? at : glide->NewPosition);
        return out;
    }
    if (auto* ahead = piece.GetComponent<MoveToForwardScript>(); ahead && ahead->Enabled()) {
        for (int i = 0; i < steps; ++i) out.push_back(at + piece.Forward() * (5.0f * static_cast<float>(i) * dt));
        return out;
    }
    return out;
}

std::vector<AutoplayBot::Piece> AutoplayBot::Pieces() const {
    std::vector<Piece> out;
    auto* board = platform::Find("MjMastObj");
    if (!board) return out;
    for (auto* p : board->Children()) {
        const std::string& n = p->Name();
        if (p->IsRemoved() || n.empty() || (n[0] != 'S' && n[0] != 'B')) continue;
        out.push_back({p->Position(), HalfWidth(*p), n[0] == 'B', n[0] == 'B' ? Predict(*p) : std::vector<platform::Vec3>{}});
    }
    return out;
}


std::vector<float> AutoplayBot::Rewards(const std::vector<Piece>& pieces, platform::Vec3 player, float forwardSpeed,
                                        float left, int cells, float hazardMargin) {
    const float inf = std::numeric_limits<float>::infinity();
    auto cellX = [&](int c) { return left + static_cast<float>(c) * kCellStep; };
    std::vector<float> reward(static_cast<std::size_t>(kRows * cells), 0.0f);
    auto at = [&](int r, int c) -> float& { return reward[static_cast<std::size_t>(r * cells + c)]; };
    for (const Piece& p : pieces) {
        float dz = p.position.z - player.z;
        if (p.hazard && !p.future.empty()) {
            // The collector reaches row r in r * kRowStep / speed seconds: block where the piece is
            // then, and a little before and after, for the frames between two rows.
            float reachZ = kCollectorHalf + p.radius + hazardMargin;
            float reachX = kCollectorHalf + p.radius + hazardMargin;
            for (int r = 0; r < kRows; ++r) {
                float t = static_cast<float>(r) * kRowStep / std::max(forwardSpeed, 1.0f);
                for (float slack : {-0.15f, 0.0f, 0.15f}) {
                    platform::Vec3 q = p.At(t + slack);
                    if (std::fabs(static_cast<float>(r) * kRowStep - (q.z - player.z)) > reachZ) continue;
                    for (int c = 0; c < cells; ++c)
                        if (std::fabs(cellX(c) - q.x) < reachX) at(r, c) = -inf;
                }
            }
            continue;
        }
        if (dz < -kCollectorHalf - p.radius || dz > kRowStep * kRows) continue;
        if (p.hazard) {
            float reachZ = kCollectorHalf + p.radius + hazardMargin;
            float reachX = kCollectorHalf + p.radius + hazardMargin;
            for (int r = 0; r < kRows; ++r) {
                if (std::fabs(static_cast<float>(r) * kRowStep - dz) > reachZ) continue;
                for (int c = 0; c < cells; ++c)
                    if (std::fabs(cellX(c) - p.position.x) < reachX) at(r, c) = -inf;
            }
        } else {
            int r = std::clamp(static_cast<int>(std::lround(dz / kRowStep)), 0, kRows - 1);
            float reachX = kCollectorHalf + p.radius - kTakeMargin;
            for (int c = 0; c < cells; ++c)
                if (at(r, c) > -inf && std::fabs(cellX(c) - p.position.x) < reachX) at(r, c) += 1.0f;
        }
    }
    return reward;
}

std::vector<float> AutoplayBot::Room(const std::vector<Piece>& pieces, platform::Vec3 player, float forwardSpeed,
                                     float left, int cells) {
    // Room beyond this is as good as any: no skill keeps more.
    constexpr float kFar = 4.0f;
    std::vector<float> room(static_cast<std::size_t>(kRows * cells), kFar);
    for (const Piece& p : pieces) {
        if (!p.hazard) continue;
        const float touch = kCollectorHalf + p.radius;
        for (int r = 0; r < kRows; ++r) {
            const float rowZ = static_cast<float>(r) * kRowStep;
            float t = rowZ / std::max(forwardSpeed, 1.0f);
            for (float slack : {-0.15f, 0.0f, 0.15f}) {
                if (p.future.empty() && slack != 0.0f) continue;
                platform::Vec3 q = p.At(t + slack);
                float gapZ = std::fabs(rowZ - (q.z - player.z)) - touch;
                if (gapZ > kFar) continue;
                for (int c = 0; c < cells; ++c) {
                    float gapX = std::fabs(left + static_cast<float>(c) * kCellStep - q.x) - touch;
                    float& cell = room[static_cast<std::size_t>(r * cells + c)];
                    cell = std::min(cell, std::max(gapX, gapZ));
                }
            }
        }
    }
    return room;
}

float AutoplayBot::PlanX(const std::vector<Piece>& pieces, platform::Vec3 player, float forwardSpeed,
                         float carrierX) const {
    const float left = carrierX - kDragLimit, right = carrierX + kDragLimit;
    const int cells = static_cast<int>((right - left) / kCellStep) + 1;
    const int reach = std::max(1, static_cast<int>(skill_.lateralSpeed * kRowStep / std::max(forwardSpeed, 1.0f) / kCellStep));
    // Value of standing in a cell of a row: the collectibles taken there, or a hazard's loss.
    const std::vector<float> reward = Rewards(pieces, player, forwardSpeed, left, cells, skill_.hazardMargin);
    // From the cell the object stands in, the best cell of the first row ahead.
    int now = std::clamp(static_cast<int>(std::lround((player.x - left) / kCellStep)), 0, cells - 1);
    auto [best, cell] = BestStep(Totals(reward, cells, reach), now, reach);
    if (best == -std::numeric_limits<float>::infinity())
        cell = SafestStep(pieces, player, forwardSpeed, left, cells, reach, now, reward);
    return left + static_cast<float>(cell) * kCellStep;
}

int AutoplayBot::SafestStep(const std::vector<Piece>& pieces, platform::Vec3 player, float forwardSpeed, float left,
                            int cells, int reach, int now, const std::vector<float>& reward) const {
    // No way keeps the room from every hazard: a person swerves to where there is most room
    // and lets a collectible go rather than drive on into the hazard. Each row spent inside the
    // room costs far more than any collectible, the more the deeper in, and touching most.
    const std::vector<float> room = Room(pieces, player, forwardSpeed, left, cells);
    std::vector<double> value(room.size());
    for (std::size_t i = 0; i < room.size(); ++i) {
        double shortOf = std::max(0.0, static_cast<double>(skill_.hazardMargin - room[i]));
        double inside = std::max(0.0, static_cast<double>(-room[i]));
        double taken = std::isfinite(reward[i]) ? reward[i] : 0.0;
        value[i] = taken - 1e3 * shortOf - (inside > 0 ? 1e5 * (1.0 + inside) : 0.0);
    }
    return BestStep(Totals(value, cells, reach), now, reach).second;
}

float AutoplayBot::Aim(float dt) {
    if (skill_.aimError <= 0) return 0;
    if ((aimLeft_ -= dt) <= 0) {
        aim_ = std::normal_distribution<float>(0.0f, skill_.aimError)(random_);
        aimLeft_ = skill_.reaction + std::uniform_real_distribution<float>(0.0f, skill_.aimHold)(random_);
    }
    return aim_;
}

void AutoplayBot::Release(engine::Engine& engine) {
    if (holding_) engine.input().PointerUp(0, pointer_.x, pointer_.y);
    holding_ = false;
}

void AutoplayBot::BeforeFrame(engine::Engine& engine, float dt) {
    auto& input = engine.input();
    // Either play mode: the staged one has its own controller, which needs no start press.
    const char* controller = "PlayScript";
    platform::Component* play = platform::FindComponentOfType(controller);
    bool staged = false;
    if (!play) {
        controller = "PlayScriptB";
        play = platform::FindComponentOfType(controller);
        staged = play != nullptr;
    }
    if (!play) return;
    if (play->Serial() != attempt_) {
        attempt_ = play->Serial();
        holding_ = false;
        startPressed_ = false;
    }
    const float width = static_cast<float>(engine.screenWidth), height = static_cast<float>(engine.screenHeight);
    pointer_.y = height * 0.5f;
    // Start the level with a tap in the middle of the screen.
    if (!staged && !FieldOf<bool>(*play, "StartFlag", false)) {
        if (!startPressed_) {
            pointer_.x = width * 0.5f;
            input.PointerDown(0, pointer_.x, pointer_.y);
            holding_ = startPressed_ = true;
        }
        return;
    }
    const platform::StaticInfo* over = engine::Registry::Instance().FindStatic(controller, "GameOverType");
    platform::Value outcome = over ? over->get() : platform::Value{0};
    bool ended = std::get_if<int>(&outcome) && std::get<int>(outcome) != 0;
    bool running = FieldOf<bool>(*play, "StartRunFlag", false);
    auto* player = platform::Find("MastForward/MastPlayerObj");
    auto* carrier = platform::Find("MastForward");
    if (!running || ended || !player || !carrier || holding_ != running) {
        // Lift after the start tap, before the run, once it has ended; a new hold begins the run.
        if (holding_) {
            Release(engine);
        } else if (running && !ended && player && carrier) {
            pointer_.x = width * 0.5f;
            input.PointerDown(0, pointer_.x, pointer_.y);
            holding_ = true;
        }
        return;
    }
    float step = FieldOf<float>(*play, "MouseMoveStep", 0.28f);
    float pending = FieldOf<float>(*play, "MouseIncX", 0.0f);
    int diff = FieldOf<int>(*play, "SelDiff", 0);
    float forward = staged ? PlayScriptB::kCarrierSpeed : PlayScript::CarrierSpeed(diff);
    platform::Vec3 at = player->Position();
    // The step queued by the last drag frame lands in this one; plan from where it puts us, as
    // far as the player can judge it: a misjudged place puts the collector off by as much.
    at.x += pending + Aim(dt);
    float target = PlanX(Pieces(), at, forward, carrier->Position().x);
    float maxMove = skill_.lateralSpeed * std::max(dt, 1e-3f);
    float move = std::clamp(target - at.x, -maxMove, maxMove);
    float nextX = pointer_.x + move / (0.1f * step);
    // A finger that reaches the edge lifts and comes down again in the middle.
    if (nextX < 20 || nextX > width - 20) {
        Release(engine);
        return;
    }
    pointer_.x = nextX;
    input.PointerMove(pointer_.x, pointer_.y);
}

}  // namespace app

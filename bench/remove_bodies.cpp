// Taking a whole board's bodies out of the physics world: in one batch, as the engine does at the
// end of a frame, against one at a time, which costs Bullet a pass over its pair cache and its
// moving bodies for each body. The board is a square of touching gems (free bodies, so that each
// pairs with its neighbours), written as a layout file and read back by the level reader; up to
// the board's limit the board builder loads it, beyond it the pieces are placed directly from the
// same records. Printed, never asserted; one line per count.
//
// usage: remove_bodies [--n=N]... [--sample=K]   (default: --n=2000 --n=40000)
//   --sample times only the first K one-at-a-time removals and scales the rest from them.

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "BenchEngine.h"
#include "engine/physics/PhysicsWorld.h"
#include "levels/LevelRecords.h"
#include "levels/MakeCube.h"
#include "platform/files.h"
#include "platform/physics.h"
#include "platform/scene.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr float kSpacing = 1.3f;  // units between gems of radius 0.72: neighbours touch

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

int Usage(const std::string& why) {
    std::fprintf(stderr, "remove_bodies: %s\nusage: remove_bodies [--n=N]... [--sample=K]\n", why.c_str());
    return 2;
}

// The layout file of `n` gems in a square, as the layout tool writes it.
std::vector<std::string> LayoutLines(long n) {
    const long side = static_cast<long>(std::ceil(std::sqrt(static_cast<double>(n))));
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(n) + 1);
    for (long i = 0; i < n; ++i) {
        levels::PieceSnapshot piece;
        piece.name = "S01";
        piece.worldPosition = {static_cast<float>(i % side) * kSpacing, 0, static_cast<float>(i / side) * kSpacing};
        piece.localScale = {1, 1, 1};
        lines.push_back(levels::WriteRecordLine(piece, static_cast<int>(i + 1)));
    }
    lines.emplace_back(levels::kLayoutClosingLine);
    return lines;
}

// Places the records' pieces under the board root as the builder does, past its limit.
void PlaceDirectly(const std::vector<std::string>& lines, platform::GameObject& root) {
    for (const levels::LevelRecord& r : levels::ReadRecords(levels::CleanLayoutFile(lines))) {
        if (r.kind != levels::RecordKind::Piece) continue;
        platform::GameObject* piece = platform::Instantiate("Fbx/" + r.piece.templateName);
        piece->SetParent(&root, true);
        piece->SetLocalPosition(r.piece.position);
        piece->SetLocalScale(r.piece.scale);
        piece->GetComponent<platform::RigidBody>()->SetKinematic(false);
    }
}

// A board of `n` gems with their bodies in the world and their pairs found.
struct Board {
    explicit Board(long n) : bench("BoardTest") {
        engine::Engine& e = bench.Engine();
        e.RunFrame(1.0f / 60);
        root = e.world().FindAny("MjMastObj");
        if (!root) {
            std::fprintf(stderr, "remove_bodies: the scene BoardTest has no board root MjMastObj\n");
            std::exit(1);
        }
        const std::vector<std::string> lines = LayoutLines(n);
        const auto start = Clock::now();
        if (n <= MakeCube::kMaxBoardPieces) {
            platform::WriteLines(MakeCube::kLayoutFile, lines);
            e.world().FindAny("Scripts")->GetComponent<MakeCube>()->OnButton_Load(0);
            how = "layout reader and board builder";
        } else {
            PlaceDirectly(lines, *root);
            how = "layout reader, placed directly past the board's limit";
        }
        for (int i = 0; i < 3; ++i) e.RunFrame(1.0f / 60);
        buildSeconds = Seconds(start);
        pieces = root->Children();
    }
    bench::BenchEngine bench;
    platform::GameObject* root = nullptr;
    std::vector<platform::GameObject*> pieces;
    const char* how = "";
    double buildSeconds = 0;
};

void Run(long n, long sample) {
    double batch = 0, single = 0, build = 0;
    long timed = 0;
    std::size_t pieces = 0;
    const char* how = "";
    {
        Board board(n);
        pieces = board.pieces.size();
        how = board.how;
        build = board.buildSeconds;
        const auto start = Clock::now();
        for (auto* p : board.pieces) p->SetActive(false);
        engine::PhysicsWorld::Current()->Sync();
        batch = Seconds(start);
    }
    {
        Board board(n);
        timed = sample > 0 && sample < static_cast<long>(board.pieces.size()) ? sample : static_cast<long>(board.pieces.size());
        auto* physics = engine::PhysicsWorld::Current();
        const auto start = Clock::now();
        for (long i = 0; i < timed; ++i) {
            board.pieces[static_cast<std::size_t>(i)]->SetActive(false);
            physics->Sync();
        }
        single = Seconds(start) * static_cast<double>(board.pieces.size()) / static_cast<double>(timed > 0 ? timed : 1);
    }
    std::printf("remove_bodies n=%ld pieces=%zu (%s): build %.3f s, one batch %.4f s, one at a time %.3f s%s, %.0fx\n",
                n, pieces, how, build, batch, single,
                timed < static_cast<long>(pieces) ? (" (scaled from " + std::to_string(timed) + ")").c_str() : "",
                batch > 0 ? single / batch : 0.0);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<long> counts;
    long sample = 0;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        long* into = nullptr;
        if (std::strncmp(a, "--n=", 4) == 0) into = &counts.emplace_back();
        else if (std::strncmp(a, "--sample=", 9) == 0) into = &sample;
        else return Usage(std::string("unknown argument ") + a);
        const char* v = std::strchr(a, '=') + 1;
        char* end = nullptr;
        *into = std::strtol(v, &end, 10);
        if (end == v || *end || *into < 1 || *into > 1000000) return Usage(std::string("bad ") + a);
    }
    if (counts.empty()) counts = {2000, 40000};
    for (long n : counts) Run(n, sample);
    return 0;
}

// Movers as data: a template whose mover has a number beyond a float, or a path that is no
// path, keeps the piece and leaves that behaviour out with a line naming the file and object;
// every shipped template, run for a minute, keeps its piece finite and near the track.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "engine/app/Engine.h"
#include "engine/files/DataFolder.h"
#include "pieces/PieceTestKit.h"
#include "platform/physics.h"
#include "platform/path.h"

namespace {

using namespace piecetest;

bool LoggedError(engine::Engine& e, const std::string& part1, const std::string& part2) {
    for (const engine::LogLine& line : e.log().Lines())
        if (line.error && line.text.find(part1) != std::string::npos && line.text.find(part2) != std::string::npos)
            return true;
    return false;
}

TEST(MoverData, AValueOutOfRangeLeavesTheBehaviourOut) {
    struct Case { const char* component; const char* type; };
    for (Case c : {Case{R"({"type": "FreeMoveScript", "Status": 2, "Speed": 1e300})", "FreeMoveScript"},
                   Case{R"({"type": "MovePathScript", "DelayTime": -1e300})", "MovePathScript"},
                   Case{R"({"type": "AutoRotate", "Speed": -1e39})", "AutoRotate"},
                   Case{R"({"type": "AutoCellsStatusProc", "Status": 10, "RunSpeed": 1e300})", "AutoCellsStatusProc"},
                   Case{R"({"type": "MoveToPosScript", "Status": 1, "NewPosition": [0, 1e300, 0]})", "MoveToPosScript"},
                   Case{R"({"type": "BezierPath", "points": [[0, 0, 0]]})", "BezierPath"},
                   Case{R"({"type": "BezierPath", "points": [[0, 0, 0], [1, 0, 0], [2, 0, 0]]})", "BezierPath"}}) {
        SCOPED_TRACE(c.component);
        TestWorld w;
        w.Engine().resources().OverrideText(
            "Fbx/BX1", std::string(R"({"name": "BX1", "components": [)") + c.component + "]}");
        platform::GameObject* piece = platform::Instantiate("Fbx/BX1", {3, 0, 3});
        ASSERT_NE(piece, nullptr) << "the piece itself still builds";
        EXPECT_EQ(piece->Components().size(), 0u) << "the bad behaviour is left out";
        EXPECT_TRUE(LoggedError(w.Engine(), "assets/Fbx/BX1.json", std::string("BX1': ") + c.type));
        w.Frames(60);
        EXPECT_TRUE(platform::AllFinite(piece->Position()));
    }
}

// One minute of one template alone on the board, placed as the board builder places a piece.
void RunAlone(const std::string& name) {
    engine::ScratchFolder data{"gleaner-movers"};
    engine::EngineConfig config;
    config.dataDir = data.Path();
    auto e = std::make_unique<engine::Engine>(config);
    ASSERT_TRUE(e->Boot("BoardTest"));
    platform::GameObject* root = e->world().FindAny("MjMastObj");
    ASSERT_NE(root, nullptr);
    platform::GameObject* piece = platform::Instantiate("Fbx/" + name);
    ASSERT_NE(piece, nullptr) << name;
    piece->SetParent(root);
    piece->SetLocalPosition({17, 0, 250});
    if (auto* body = piece->GetComponent<platform::RigidBody>()) body->SetKinematic(false);
    platform::ObjectRef ref = piece->Ref();
    for (int frame = 0; frame < 60 * 60; ++frame) {
        e->RunFrame(1.0f / 60.0f);
        platform::GameObject* p = ref.Get();
        if (!p) return;
        platform::Vec3 at = p->Position();
        // Drops start 100 above; sliders may travel a little past either end of the table.
        bool near = platform::AllFinite(at) && at.x > -20 && at.x < 54 && at.y > -5 && at.y < 120 &&
                    at.z > -150 && at.z < 700;
        ASSERT_TRUE(near) << name << " at " << at.x << " " << at.y << " " << at.z << " after frame " << frame;
    }
    for (const engine::LogLine& line : e->log().Lines()) EXPECT_FALSE(line.error) << name << ": " << line.text;
}

// Each alone: two movers of one lane meeting would push each other off, which a level never lets happen.
TEST(MoverData, EveryShippedTemplateStaysFiniteAndNearTheTrackForAMinute) {
    std::vector<std::string> names;
    {
        engine::ScratchFolder data{"gleaner-movers"};
        engine::EngineConfig config;
        config.dataDir = data.Path();
        engine::Engine e(config);
        for (const auto& entry : std::filesystem::directory_iterator(e.resources().Root() / "Fbx"))
            if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    }
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) RunAlone(name);
}

}  // namespace

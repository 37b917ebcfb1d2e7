// Colliders and bodies from scene and template files, bad values among them. Numbers too large
// for a float (1e39) stand for the non-finite values JSON cannot write.

#include "engine/physics/PhysicsFixture.h"
#include "support/TestEngine.h"

namespace physics_test {
namespace {

// Has no SetUp that boots an engine: each test must first write its files with Write and then call
// Boot, since the scene is read during the boot.
class PhysicsDataTest : public ::testing::Test {
protected:
    void Write(const std::string& path, const std::string& text) { test_.WriteAsset(path, text); }
    // Returns the outcome instead of asserting it, so that a test can also expect a boot to fail.
    bool Boot(const std::string& scene) {
        testkit::TestEngine::Setup setup;
        setup.assetsDir = test_.ScratchAssets();
        setup.quiet = true;
        return test_.Boot(scene, setup);
    }
    std::vector<std::string> Errors() const { return test_.Errors(); }
    static std::string File(const std::string& path) { return "assets/" + path; }

    testkit::TestEngine test_{"gleaner-physics-data"};
    // Refers to the pointer and not to the engine, so it stays right when a later Boot puts
    // another engine there.
    std::unique_ptr<engine::Engine>& engine_ = test_.engine;
};

// Each bad value is reported with file and object, only that component is left out, and the
// rest of the scene builds and runs.
TEST_F(PhysicsDataTest, BadSizesAndMassesAreReportedAndLeftOut) {
    struct Case {
        const char* component;
        const char* why;
    };
    const Case cases[] = {
        {R"({"type": "BoxCollider", "size": [1, -2, 1]})", "BoxCollider: size must be finite and not negative"},
        {R"({"type": "BoxCollider", "size": [1, 1e39, 1]})", "BoxCollider: size must be finite and not negative"},
        {R"({"type": "SphereCollider", "radius": -0.5})", "SphereCollider: radius must be finite and not negative"},
        {R"({"type": "CapsuleCollider", "height": -1})",
         "CapsuleCollider: radius and height must be finite and not negative"},
        {R"({"type": "CapsuleCollider", "direction": 3})", "CapsuleCollider: direction must be 0 (x), 1 (y) or 2 (z)"},
        {R"({"type": "CylinderCollider", "radius": 1e39})",
         "CylinderCollider: radius and height must be finite and not negative"},
        {R"({"type": "BoxCollider", "center": [0, -1e39, 0]})", "BoxCollider: center must be finite"},
        {R"({"type": "RigidBody", "mass": -1})", "RigidBody: mass must be finite and above 0"},
        {R"({"type": "RigidBody", "mass": 0})", "RigidBody: mass must be finite and above 0"},
    };
    // Every pass overwrites the same scene file and boots again, so the errors and objects checked
    // belong to that case alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        // The bad component sits beside a good collider and body on the same object.
        Write("scenes/Bad.json", std::string(R"({"objects": [
            {"name": "Table", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [10, 1, 10]}]},
            {"name": "Holder", "children": [{"name": "Piece", "position": [0, 3, 0], "components": [)") +
                                     c.component + R"(, {"type": "SphereCollider"}, {"type": "RigidBody"}]}]}]})");
        ASSERT_TRUE(Boot("Bad"));
        // The whole list is compared, so a second message about the same component, or one about
        // its good neighbours, would fail too.
        EXPECT_EQ(Errors(), std::vector<std::string>{File("scenes/Bad.json") + ": object 'Holder/Piece': " + c.why +
                                                     "; left out"});
        platform::GameObject* piece = platform::Find("Holder/Piece");
        ASSERT_NE(piece, nullptr);
        // Three components were written and one was dropped. In the mass cases the bad body goes
        // and the good one stays, so the piece still falls.
        EXPECT_EQ(piece->Components().size(), 2u);
        for (int i = 0; i < 150; ++i) engine_->RunFrame(0.02f);
        EXPECT_NEAR(piece->Position().y, 0.5f, 0.02f) << "the good sphere still falls onto the table";
    }
}

TEST_F(PhysicsDataTest, ANumberTooLargeForTheFileIsReportedNotThrown) {
    // 1e999 is beyond even a double (about 1.8e308), so reading the text itself fails. 1e39 fits a
    // double and only overflows as a float, which is why it gets as far as the check of a single
    // component.
    Write("scenes/Huge.json", R"({"objects": [{"name": "Piece", "components": [{"type": "BoxCollider", "size": [1, 1e999, 1]}]}]})");
    // Here the whole scene is refused, unlike a bad component, which is left out while the rest is
    // built.
    EXPECT_FALSE(Boot("Huge"));
    ASSERT_FALSE(Errors().empty());
    // A search from position 0 that must return 0 is a starts-with test: the file has to be named
    // first, while the wording of the parse error is left open.
    EXPECT_EQ(Errors()[0].rfind(File("scenes/Huge.json") + ": ", 0), 0u) << Errors()[0];
}

TEST_F(PhysicsDataTest, TemplateCollidersAndBodiesComeWithEveryCopy) {
    Write("Bits/Ball.json", R"({"name": "Ball", "scale": [2, 2, 2], "components": [
        {"type": "SphereCollider", "radius": 0.5, "center": [0, 0.5, 0]}, {"type": "RigidBody", "mass": 3}]})");
    Write("Bits/Bad.json", R"({"name": "Bad", "components": [{"type": "BoxCollider", "size": [-1, 1, 1]}]})");
    Write("scenes/Copies.json", R"({"objects": [
        {"name": "Table", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]}]})");
    ASSERT_TRUE(Boot("Copies"));
    // The copies are 6 apart and have a radius of 1 once scaled, so they land without touching
    // each other. Their different heights show that each falls on its own.
    platform::GameObject* a = platform::Instantiate("Bits/Ball", {-3, 4, 0});
    platform::GameObject* b = platform::Instantiate("Bits/Ball", {3, 6, 0});
    // A template with a bad collider still gives an object; it just arrives without the collider.
    platform::GameObject* bad = platform::Instantiate("Bits/Bad", {0, 0, 0});
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(bad, nullptr);
    EXPECT_EQ(bad->GetComponent<platform::Collider>(), nullptr);
    for (int i = 0; i < 200; ++i) engine_->RunFrame(0.02f);
    // Scale 2: the sphere's radius is 1 and its centre sits 1 above the object's origin.
    EXPECT_NEAR(a->Position().y, 0.0f, 0.03f);
    // The scaled sphere's lowest point coincides with the object's origin (centre 1 above it,
    // radius 1), so on a table whose top is at 0 the object rests at y = 0, not at 1.
    EXPECT_NEAR(b->Position().y, 0.0f, 0.03f);
    EXPECT_FLOAT_EQ(a->GetComponent<platform::RigidBody>()->Mass(), 3);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0], File("Bits/Bad.json") + ": object 'Bad': BoxCollider: size must be finite and not negative; left out");
}
}  // namespace
}  // namespace physics_test

#pragma once
// A small world for physics tests: an engine booted on an empty scene, objects made in code,
// fixed steps of 0.02 s, and a behaviour that records the physics events it is told.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Engine.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "support/TestEngine.h"

namespace physics_test {

/// Records "SELF enter OTHER", "SELF exit OTHER" and "SELF collision OTHER" into Events.
class EventRecorder : public platform::Behaviour {
    GLEANER_CLASS(EventRecorder);
    /// Remove the other object when it enters.
    bool RemoveOnEnter = false;
    /// Rename the other object to this when it enters ("" keeps its name).
    std::string RenameOnEnter;
    /// Deactivate the other object when it enters.
    bool DeactivateOnEnter = false;
    static std::vector<std::string> Events;

    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;
    void OnCollisionEnter(const platform::Collision& collision) override;
};

struct Shape {
    platform::Vec3 position;
    platform::Vec3 size{1, 1, 1};
    float mass = 0;  // 0: no rigid body (static)
    bool trigger = false;
    bool kinematic = false;
    bool record = false;
};

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// A box object made in code.
    platform::GameObject* Box(const std::string& name, const Shape& s);
    /// Runs `n` frames of exactly one fixed step each.
    void Step(int n);
    /// Lines the engine logged as errors.
    std::vector<std::string> Errors() const;

    testkit::TestEngine test_{"gleaner-physics"};
    std::unique_ptr<engine::Engine>& engine_ = test_.engine;
};

}  // namespace physics_test

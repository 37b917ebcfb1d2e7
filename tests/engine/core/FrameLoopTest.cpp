// The frame loop: which hooks run, in which order, and when new, removed and inactive
// behaviours join or leave it.

#include <gtest/gtest.h>

#include "engine/EngineFixture.h"
#include "engine/core/Service.h"
#include "platform/scene.h"
#include "platform/scenes.h"

namespace coretest {
namespace {

using Strings = std::vector<std::string>;

// Two fixed steps fall into a frame of 0.05 s (0.02 s each, 0.01 s carried over).
constexpr float kTwoSteps = 0.05f;

// The events without the fixed steps, for tests about frames.
Strings NoSteps(Strings events) {
    std::erase_if(events, [](const std::string& e) { return e.ends_with(":step"); });
    return events;
}

class FrameLoop : public EngineFixture {};

// A service that writes its calls among the hooks while a test asks it to; every engine in
// this test program has one, silent unless asked.
bool gServiceRecords = false;

class RecordingService : public engine::Service {
public:
    void BeginFrame() override { Note("begin"); }
    void FixedStep(float) override { Note("step"); }
    void BeginGui() override { Note("gui"); }
    void EndFrame() override { Note("end"); }
    void SceneUnloading() override { Note("unloading"); }
    void SceneLoaded(const nlohmann::json&) override { Note("loaded"); }

private:
    static void Note(const char* what) {
        if (gServiceRecords) Events().push_back(std::string("service:") + what);
    }
};

[[maybe_unused]] const bool gServiceRegistered =
    engine::RegisterService(1000, [](engine::Engine&) { return std::make_unique<RecordingService>(); });

TEST_F(FrameLoop, ServicesRunBetweenTheHooksInFrameOrder) {
    gServiceRecords = true;
    Boot("CoreHooks");
    EXPECT_EQ(TakeEvents(), (Strings{"service:unloading", "A:create", "B:create", "service:loaded"}));
    RecorderAt("B")->react = [](CoreRecorder& self, std::string_view hook) {
        if (hook != "gui") return;
        platform::Destroy(&self.Object());
        platform::LoadScene("CoreOther");
    };
    Frames(1, 0.02f);
    gServiceRecords = false;
    // Removals come before the requested load, and the new scene is built before the frame ends.
    EXPECT_EQ(TakeEvents(),
              (Strings{"service:begin", "A:first", "B:first", "A:step", "B:step", "service:step", "A:frame", "B:frame",
                       "A:after", "B:after", "service:gui", "A:gui", "B:gui", "B:disable", "service:unloading",
                       "A:disable", "Visitor:create", "service:loaded", "service:end"}));
}

TEST_F(FrameLoop, HooksRunInFrameOrderAndCreationOrder) {
    Boot("CoreHooks");
    // The inactive H is built but gets no hook at all.
    EXPECT_EQ(TakeEvents(), (Strings{"A:create", "B:create"}));
    Frames(1, kTwoSteps);
    EXPECT_EQ(TakeEvents(), (Strings{"A:first", "B:first", "A:step", "B:step", "A:step", "B:step", "A:frame", "B:frame",
                                     "A:after", "B:after", "A:gui", "B:gui"}));
    // The 0.01 s left over and this frame's 0.01 s make one more step; no second first frame.
    Frames(1, 0.01f);
    EXPECT_EQ(TakeEvents(),
              (Strings{"A:step", "B:step", "A:frame", "B:frame", "A:after", "B:after", "A:gui", "B:gui"}));
    Frames(1, 0.005f);
    EXPECT_EQ(TakeEvents(), (Strings{"A:frame", "B:frame", "A:after", "B:after", "A:gui", "B:gui"}));
}

TEST_F(FrameLoop, BehaviourCreatedDuringFrameStartsOnTheNext) {
    Boot("CoreHooks");
    Frames(1);
    TakeEvents();
    platform::ObjectRef made;
    RecorderAt("A")->react = [&](CoreRecorder& self, std::string_view hook) {
        if (hook != "frame" || made) return;
        made = platform::CreateObject("C")->Ref();
        made->AddComponent<CoreRecorder>();
        self.react = nullptr;
    };
    Frames(1);
    // C is created at once, but neither the rest of this frame nor its GUI pass reach it.
    EXPECT_EQ(NoSteps(TakeEvents()),
              (Strings{"A:frame", "C:create", "B:frame", "A:after", "B:after", "A:gui", "B:gui"}));
    Frames(1);
    EXPECT_EQ(NoSteps(TakeEvents()), (Strings{"C:first", "A:frame", "B:frame", "C:frame", "A:after", "B:after",
                                              "C:after", "A:gui", "B:gui", "C:gui"}));
}

TEST_F(FrameLoop, BehaviourCreatedDuringFirstFrameWaitsForTheNextFrame) {
    Boot("CoreHooks");
    RecorderAt("A")->react = [](CoreRecorder& self, std::string_view hook) {
        if (hook != "first") return;
        platform::CreateObject("C")->AddComponent<CoreRecorder>();
        self.react = nullptr;
    };
    TakeEvents();
    Frames(1);
    EXPECT_EQ(NoSteps(TakeEvents()), (Strings{"A:first", "C:create", "B:first", "A:frame", "B:frame", "A:after",
                                              "B:after", "A:gui", "B:gui"}));
    Frames(1);
    EXPECT_EQ(TakeEvents().front(), "C:first");
}

TEST_F(FrameLoop, BehaviourCreatedAndRemovedInTheSameFrameGetsNoFrameHooks) {
    Boot("CoreHooks");
    Frames(1);
    TakeEvents();
    platform::ObjectRef made;
    RecorderAt("A")->react = [&](CoreRecorder& self, std::string_view hook) {
        if (hook != "frame") return;
        platform::GameObject* o = platform::CreateObject("D");
        o->AddComponent<CoreRecorder>();
        made = o->Ref();
        platform::Destroy(o);
        self.react = nullptr;
    };
    Frames(1);
    EXPECT_EQ(NoSteps(TakeEvents()),
              (Strings{"A:frame", "D:create", "B:frame", "A:after", "B:after", "A:gui", "B:gui", "D:disable"}));
    EXPECT_FALSE(made);
    Frames(2);
    for (auto& e : TakeEvents()) EXPECT_NE(e.substr(0, 2), "D:") << e;
}

TEST_F(FrameLoop, RemovalDuringIterationTakesEffectAtTheEndOfTheFrame) {
    Boot("CoreHooks");
    platform::GameObject* c = platform::CreateObject("C");
    c->AddComponent<CoreRecorder>();
    Frames(1);
    TakeEvents();
    // A removes B (after it in the list) and itself; B's removal hook removes C as well.
    // Removal hooks run in the order the removals were asked for.
    RecorderAt("A")->react = [](CoreRecorder& self, std::string_view hook) {
        if (hook != "frame") return;
        platform::Destroy(platform::Find("B"));
        platform::Destroy(&self.Object());
    };
    RecorderAt("B")->react = [](CoreRecorder&, std::string_view hook) {
        if (hook == "disable") platform::Destroy(platform::Find("C"));
    };
    Frames(1);
    EXPECT_EQ(NoSteps(TakeEvents()), (Strings{"A:frame", "B:frame", "C:frame", "A:after", "B:after", "C:after", "A:gui",
                                              "B:gui", "C:gui", "B:disable", "A:disable", "C:disable"}));
    EXPECT_EQ(platform::Find("A"), nullptr);
    EXPECT_EQ(platform::Find("B"), nullptr);
    EXPECT_EQ(platform::Find("C"), nullptr);
    Frames(1);
    EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(FrameLoop, InactiveObjectGetsNoHooksAndALateFirstFrameInItsPlace) {
    Boot("CoreHooks");
    Frames(2, kTwoSteps);
    for (auto& e : TakeEvents()) EXPECT_NE(e.substr(0, 2), "H:") << e;
    EXPECT_EQ(platform::Find("H"), nullptr);
    ASSERT_NE(engine->world().FindAny("H"), nullptr);

    RecorderAt("A")->react = [](CoreRecorder& self, std::string_view hook) {
        if (hook != "frame") return;
        engine::World::Current()->FindAny("H")->SetActive(true);
        self.react = nullptr;
    };
    Frames(1);
    EXPECT_EQ(NoSteps(TakeEvents()),
              (Strings{"A:frame", "H:create", "B:frame", "A:after", "B:after", "A:gui", "B:gui"}));
    // H was built between A and B, so it runs between them once it has had its first frame.
    Frames(1);
    EXPECT_EQ(NoSteps(TakeEvents()), (Strings{"H:first", "A:frame", "H:frame", "B:frame", "A:after", "H:after",
                                              "B:after", "A:gui", "H:gui", "B:gui"}));

    platform::Find("H")->SetActive(false);
    EXPECT_EQ(NoSteps(TakeEvents()), (Strings{"H:disable"}));
    Frames(1);
    EXPECT_EQ(NoSteps(TakeEvents()), (Strings{"A:frame", "B:frame", "A:after", "B:after", "A:gui", "B:gui"}));
    // Coming back is neither a new creation nor a new first frame.
    engine->world().FindAny("H")->SetActive(true);
    Frames(1);
    EXPECT_EQ(NoSteps(TakeEvents()),
              (Strings{"A:frame", "H:frame", "B:frame", "A:after", "H:after", "B:after", "A:gui", "H:gui", "B:gui"}));
}

TEST_F(FrameLoop, ChildOfInactiveParentWaitsForTheParent) {
    Boot("CoreHooks");
    platform::GameObject* parent = platform::CreateObject("P");
    parent->SetActive(false);
    platform::GameObject* child = platform::CreateObject("K", parent);
    child->AddComponent<CoreRecorder>();
    Frames(2);
    TakeEvents();
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());
    parent->SetActive(true);
    EXPECT_EQ(NoSteps(TakeEvents()), (Strings{"K:create"}));
    Frames(1);
    EXPECT_EQ(TakeEvents().front(), "K:first");
}

TEST_F(FrameLoop, DisabledBehaviourSkipsHooksUntilEnabled) {
    Boot("CoreHooks");
    Frames(1);
    TakeEvents();
    RecorderAt("B")->SetEnabled(false);
    EXPECT_EQ(NoSteps(TakeEvents()), (Strings{"B:disable"}));
    Frames(1);
    EXPECT_EQ(NoSteps(TakeEvents()), (Strings{"A:frame", "A:after", "A:gui"}));
    RecorderAt("B")->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(NoSteps(TakeEvents()), (Strings{"A:frame", "B:frame", "A:after", "B:after", "A:gui", "B:gui"}));
}

}  // namespace
}  // namespace coretest

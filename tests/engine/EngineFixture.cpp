/*
 * Keeps the one event list, registers the test behaviours' fields and operations, and forwards the
 * fixture's calls to the TestEngine it owns. Recorder hooks go through Note, which appends to the
 * list; a test boots a scene, runs frames and then drains the list with TakeEvents. SetUp and
 * TearDown both empty it, since it outlives any single engine.
 */
#include "engine/EngineFixture.h"


namespace coretest {

std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

int CoreRecorder::Creations = 0;
std::string CoreRecorder::Motto = "as shipped";

GLEANER_REGISTER(CoreRecorder) {
    c.Field("Label", &CoreRecorder::Label, platform::Access::Public)
        .Field("Speed", &CoreRecorder::Speed, platform::Access::Public)
        .Field("Flag", &CoreRecorder::Flag, platform::Access::Public)
        .Field("Offset", &CoreRecorder::Offset, platform::Access::Public)
        .Field("Tint", &CoreRecorder::Tint, platform::Access::Public)
        .Field("Target", &CoreRecorder::Target, platform::Access::Public)
        .Field("Numbers", &CoreRecorder::Numbers, platform::Access::Public)
        .Field("Secret", &CoreRecorder::Secret, platform::Access::Private)
        .Static("Creations", &CoreRecorder::Creations)
        .Static("Motto", &CoreRecorder::Motto)
        .Operation("Ping", &CoreRecorder::Ping)
        .Operation("Toggle", &CoreRecorder::Toggle);
}

void CoreRecorder::OnCreate() {
    ++Creations;
    Note("create");
}

void CoreRecorder::Note(const std::string& hook) {
    // Stored before react runs, so hooks that react sets off are listed after the one that caused
    // them.
    Events().push_back(Object().Name() + ":" + hook);
    if (react) react(*this, hook);
}

GLEANER_REGISTER(CoreInert) { c.Field("Value", &CoreInert::Value, platform::Access::Public); }

void EngineFixture::SetUp() {
    Events().clear();
}

void EngineFixture::TearDown() {
    // Destroyed first, so that entries from hooks fired while the engine goes down are cleared
    // too.
    engine.reset();
    Events().clear();
}

engine::Engine& EngineFixture::Boot(const std::string& scene) {
    // EXPECT, not ASSERT: ASSERT returns without a value, which a function returning a reference
    // cannot do.
    EXPECT_TRUE(test_.Boot(scene)) << "scene " << scene;
    return *engine;
}

void EngineFixture::Frames(int count, float dt) { test_.Frames(count, dt); }

std::vector<std::string> EngineFixture::Errors() const { return test_.Errors(); }

std::vector<std::string> EngineFixture::TakeEvents() {
    std::vector<std::string> out;
    out.swap(Events());
    return out;
}

CoreRecorder* EngineFixture::RecorderAt(std::string_view path) const {
    platform::GameObject* o = test_.At(path);
    return o ? o->GetComponent<CoreRecorder>() : nullptr;
}

}  // namespace coretest

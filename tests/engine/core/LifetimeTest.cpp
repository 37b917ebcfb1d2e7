// Lookup by path and tag, handles, removal now and after a delay, keeping an object across
// scene loads, and messages by name.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/EngineFixture.h"
#include "platform/scene.h"
#include "platform/scenes.h"

namespace coretest {
namespace {

using Strings = std::vector<std::string>;

// Checks how objects are found, how long they live and who receives their messages, in small
// scenes booted by each test. Removals and scene loads wait for the end of a frame, so tests ask
// for them and then step with Frames. Handles taken beforehand tell whether an object is gone,
// since a raw pointer cannot be asked once its object is removed. Recorders write their hooks into
// a shared event list that TakeEvents returns and empties, so tests call it first to drop events
// from their setup.
class Lifetime : public EngineFixture {};

TEST_F(Lifetime, LookupByPathSkipsInactiveObjectsAndFindAnyDoesNot) {
    Boot("CoreLookup");
    struct Case {
        const char* path;
        bool active;  // found by Find
        bool exists;  // found by FindAny
    };
    const Case cases[] = {
        {"Root", true, true},
        {"Root/Panel", false, true},         // inactive itself
        {"Root/Panel/Button", false, true},  // active itself, under an inactive parent
        {"Root/Menu/Item", true, true},
        {"Root/Menu/Extra", true, true},  // under the second of two objects named Menu
        {"/Root/Menu/Item", true, true},
        {"Root/Nothing", false, false},
        {"Item", false, false},  // paths start at the roots
        {"", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::Find(c.path) != nullptr, c.active) << c.path;
        EXPECT_EQ(engine->world().FindAny(c.path) != nullptr, c.exists) << c.path;
    }
    // A rename is seen at once.
    engine->world().FindAny("Root/Menu/Item")->SetName("Renamed");
    // The old path must fail as well as the new one succeed, or a remembered path could still lead
    // to the object.
    EXPECT_EQ(platform::Find("Root/Menu/Item"), nullptr);
    EXPECT_NE(platform::Find("Root/Menu/Renamed"), nullptr);
}

TEST_F(Lifetime, LookupByTagSkipsInactiveObjects) {
    Boot("CoreLookup");
    // The Button under the inactive Panel carries the tag too, and comes first in the scene.
    ASSERT_NE(platform::FindWithTag("Pick"), nullptr);
    EXPECT_EQ(platform::FindWithTag("Pick")->Path(), "Root/Menu/Item");
    Strings paths;
    for (auto* o : platform::FindAllWithTag("Pick")) paths.push_back(o->Path());
    EXPECT_EQ(paths, (Strings{"Root/Menu/Item", "Other"}));
    // Two objects are named Menu, and this finds the first, which holds Item. Switching it off
    // hides Item without touching Item's own active flag, so Other becomes the first match.
    platform::Find("Root/Menu")->SetActive(false);
    EXPECT_EQ(platform::FindWithTag("Pick")->Path(), "Other");
    EXPECT_EQ(platform::FindWithTag("NoSuchTag"), nullptr);
}

TEST_F(Lifetime, HandleReadsNoneAfterRemovalAndAReusedSlotDoesNotRevive) {
    Boot("CoreHooks");
    platform::GameObject* o = platform::CreateObject("Doomed");
    auto* rec = o->AddComponent<CoreRecorder>();
    platform::ObjectRef ref = o->Ref();
    platform::ComponentRef<CoreRecorder> recRef(rec);
    ASSERT_TRUE(ref);
    ASSERT_TRUE(recRef);
    platform::Destroy(o);
    // Still there until the end of the frame.
    EXPECT_TRUE(ref);
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_FALSE(recRef);

    platform::GameObject* next = platform::CreateObject("Newcomer");
    next->AddComponent<CoreRecorder>();
    // The checks below mean something only if the newcomer sits in the freed slot: then the index
    // in the old handle points at a live object, and the handle must still read none.
    ASSERT_EQ(next->Ref().index, ref.index) << "the freed slot should be the one reused";
    EXPECT_FALSE(ref);
    EXPECT_FALSE(recRef);
    EXPECT_EQ(next->Ref().Get(), next);
}

TEST_F(Lifetime, HandleFromAnEarlierBootReadsNone) {
    Boot("CoreHooks");
    // Both handles are taken before the second boot, which ends the first world. Matching names
    // and build order make it likely that the new A has the same index, so an index alone could
    // not tell the two apart.
    platform::ObjectRef oldA = platform::Find("A")->Ref();
    platform::ComponentRef<CoreRecorder> oldRecorder(RecorderAt("A"));
    // The same scene again: the same objects are built in the same order.
    Boot("CoreHooks");
    EXPECT_FALSE(oldA) << "a removed object's handle must not name an object of the next boot";
    EXPECT_FALSE(oldRecorder);
    EXPECT_TRUE(platform::Find("A")->Ref());
}

TEST_F(Lifetime, RemovalOfAParentTakesItsChildren) {
    Boot("CoreLookup");
    platform::ObjectRef item = platform::Find("Root/Menu/Item")->Ref();
    platform::Destroy(platform::Find("Root"));
    Frames(1);
    // Only Root was asked to go; Item is two levels below it, so the removal has to reach the
    // whole tree.
    EXPECT_FALSE(item);
    EXPECT_EQ(engine->world().FindAny("Root/Panel/Button"), nullptr);
    ASSERT_EQ(platform::RootObjects().size(), 1u);
    EXPECT_EQ(platform::RootObjects()[0]->Name(), "Other");
}

TEST_F(Lifetime, RemovingAChildAndItsParentInOneFrameRemovesEachOnce) {
    // The order the removals are asked in, as names.
    const Strings orders[] = {{"Child", "Parent"}, {"Parent", "Child"}, {"Child", "Child", "Parent", "Grandchild"}};
    for (const Strings& order : orders) {
        SCOPED_TRACE(order.front() + " first");
        Boot("CoreHooks");
        platform::GameObject* parent = platform::CreateObject("Parent");
        platform::GameObject* child = platform::CreateObject("Child", parent);
        child->AddComponent<CoreRecorder>();
        platform::CreateObject("Grandchild", child);
        // Counted with the three new objects in place, so the count must drop by exactly three
        // whichever order is used.
        std::size_t before = engine->world().ObjectCount();
        TakeEvents();
        for (const std::string& name : order) {
            // Walks the three paths and removes the one whose last name matches. The lookups are
            // used without a null check because objects already asked to go stay findable until
            // the frame ends, even when Child is named twice.
            for (const char* path : {"Parent", "Parent/Child", "Parent/Child/Grandchild"})
                if (engine->world().FindAny(path)->Name() == name) platform::Destroy(engine->world().FindAny(path));
        }
        Frames(1);
        EXPECT_EQ(engine->world().ObjectCount(), before - 3);
        Strings ev = TakeEvents();
        // Child can be reached by its own request, by a repeated one and through Parent, yet its
        // disable hook may run only once.
        EXPECT_EQ(std::count(ev.begin(), ev.end(), "Child:disable"), 1);
        // Each freed slot is handed out once: three new objects get three different slots.
        platform::GameObject* a = platform::CreateObject("N1");
        platform::GameObject* b = platform::CreateObject("N2");
        platform::GameObject* c = platform::CreateObject("N3");
        // A slot freed twice would be handed out twice, and two of the new objects would then
        // share an index.
        EXPECT_NE(a->Ref().index, b->Ref().index);
        EXPECT_NE(b->Ref().index, c->Ref().index);
        EXPECT_NE(a->Ref().index, c->Ref().index);
        EXPECT_EQ(a->Ref().Get(), a);
        EXPECT_EQ(b->Ref().Get(), b);
    }
}

TEST_F(Lifetime, RemovalAfterADelayHappensByItselfInGameTime) {
    Boot("CoreHooks");
    platform::ObjectRef later = platform::CreateObject("Later")->Ref();
    platform::ObjectRef never = platform::CreateObject("Never")->Ref();
    platform::Destroy(later.Get(), 0.5f);
    // Frames of 1/8 s add up exactly: the removal is due at the end of the fourth.
    Frames(3, 0.125f);
    EXPECT_TRUE(later);
    Frames(1, 0.125f);
    EXPECT_FALSE(later);
    // A paused game does not reach the due time.
    platform::Destroy(never.Get(), 0.25f);
    // The ten frames at scale 0 pass 1.25 s of real time, five times the delay, but no game time.
    // Back at scale 1, two frames of 0.125 s make up the full 0.25 s.
    engine->timeScale = 0;
    Frames(10, 0.125f);
    EXPECT_TRUE(never);
    engine->timeScale = 1;
    Frames(2, 0.125f);
    EXPECT_FALSE(never);
}

TEST_F(Lifetime, DelayedRemovalOfAnObjectAlreadyGoneIsHarmless) {
    Boot("CoreHooks");
    platform::GameObject* o = platform::CreateObject("Twice");
    platform::ObjectRef ref = o->Ref();
    platform::Destroy(o, 0.1f);
    // The immediate removal wins at the end of this frame and leaves the delayed one pending for
    // an object that no longer exists.
    platform::Destroy(o);
    Frames(1);
    EXPECT_FALSE(ref);
    platform::GameObject* reuse = platform::CreateObject("Reuse");
    // The leftover request can only hit the wrong object if the new one has taken the same slot,
    // so the test stops here otherwise.
    ASSERT_EQ(reuse->Ref().index, ref.index);
    Frames(20);
    EXPECT_TRUE(reuse->Ref()) << "a stale delayed removal must not hit the slot's next object";
}

TEST_F(Lifetime, KeptObjectSurvivesTwoLoadsAndIsNotDuplicated) {
    Boot("CoreKeep");
    platform::GameObject* keeper = platform::Find("Keeper");
    ASSERT_NE(keeper, nullptr);
    // Keeping a child keeps its whole tree.
    platform::KeepAcrossLoads(keeper->FindChild("Satchel"));
    platform::ObjectRef kept = keeper->Ref();
    platform::ObjectRef local = platform::Find("Local")->Ref();
    Frames(1);
    TakeEvents();

    platform::LoadScene("CoreOther");
    EXPECT_EQ(platform::ActiveSceneName(), "CoreKeep") << "the load waits for the end of the frame";
    Frames(1);
    EXPECT_EQ(platform::ActiveSceneName(), "CoreOther");
    EXPECT_FALSE(local);
    // Loading the scene that is already active still rebuilds it. The name does not change, so the
    // checks on Visitor below are what show it.
    platform::LoadScene("CoreOther");
    Frames(1);
    EXPECT_EQ(platform::ActiveSceneName(), "CoreOther");

    ASSERT_TRUE(kept);
    Strings roots;
    for (auto* r : platform::RootObjects()) roots.push_back(r->Name());
    // The kept tree stands before the objects of the newly loaded scene, and there is one Visitor,
    // not one for each load.
    EXPECT_EQ(roots, (Strings{"Keeper", "Visitor"}));
    EXPECT_NE(platform::Find("Keeper/Satchel"), nullptr);
    // Keeper and Local are created at boot, and each of the two loads creates one Visitor. A
    // Keeper created again would raise the count above 4.
    EXPECT_EQ(CoreRecorder::Creations, 2 + 2) << "the kept behaviour is not created again";
    // The kept behaviour still runs every frame; the visitor of the first load is gone.
    TakeEvents();
    Frames(1);
    Strings ev = TakeEvents();
    EXPECT_EQ(std::count(ev.begin(), ev.end(), "Keeper:frame"), 1);
    EXPECT_EQ(std::count(ev.begin(), ev.end(), "Visitor:frame"), 1);
}

TEST_F(Lifetime, KeptObjectRemovedByAnUnloadHookGoesAtTheNextFrameEnd) {
    Boot("CoreKeep");
    platform::GameObject* keeper = platform::Find("Keeper");
    platform::KeepAcrossLoads(keeper);
    platform::ObjectRef kept = keeper->Ref();
    // Local is not kept, so its disable hook runs during the load. By then this frame's removals
    // have been carried out, and the request for Keeper has to wait for the next frame's.
    RecorderAt("Local")->react = [](CoreRecorder&, std::string_view hook) {
        if (hook == "disable") platform::Destroy(platform::Find("Keeper"));
    };
    platform::LoadScene("CoreOther");
    Frames(1);
    EXPECT_EQ(platform::ActiveSceneName(), "CoreOther");
    EXPECT_TRUE(kept) << "asked during this frame's load: removed at the end of the next";
    Frames(1);
    EXPECT_FALSE(kept);
}

TEST_F(Lifetime, LoadingASceneRemovesEveryObjectButTheKeptOnes) {
    Boot("CoreKeep");
    platform::ObjectRef keeper = platform::Find("Keeper")->Ref();
    platform::LoadScene("CoreOther");
    Frames(1);
    // Here nothing was marked to be kept, so Keeper goes like the rest and the one object left is
    // the new scene's Visitor.
    EXPECT_FALSE(keeper);
    EXPECT_EQ(engine->world().ObjectCount(), 1u);
}

TEST_F(Lifetime, MessagesReachEveryReceiverAndNeedNone) {
    Boot("CoreHooks");
    platform::GameObject* two = platform::CreateObject("Two");
    two->AddComponent<CoreRecorder>();
    // A component that does not take the messages sits between two that do, so delivery must
    // neither stop at the first receiver nor at one that ignores the message.
    two->AddComponent<CoreInert>();
    two->AddComponent<CoreRecorder>();
    TakeEvents();
    platform::SendMessage(two, "Ping", 7);
    // The receiver takes a bool, so the number is converted: 2 arrives as true, like any value
    // other than zero.
    platform::SendMessage(two, "Toggle", 2);
    EXPECT_EQ(TakeEvents(), (Strings{"Two:ping 7", "Two:ping 7", "Two:toggle true", "Two:toggle true"}));

    std::size_t logLines = engine->log().Lines().size();
    // Three ways to have no receiver: an operation nobody has, an object with no behaviours added,
    // and no object at all. None may record an event or add a log line.
    platform::SendMessage(two, "NoSuchOperation", 1);
    platform::SendMessage(platform::CreateObject("Empty"), "Ping", 1);
    platform::SendMessage(nullptr, "Ping", 1);
    EXPECT_TRUE(TakeEvents().empty());
    EXPECT_EQ(engine->log().Lines().size(), logLines) << "no receiver is silent";
}

}  // namespace
}  // namespace coretest

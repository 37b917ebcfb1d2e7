// Scenes and templates from data: fields set through the registry, errors that name the file,
// the object and the field, a failed load that leaves the running scene alone, and the shared
// statics every boot restores.

#include <gtest/gtest.h>

#include "engine/EngineFixture.h"
#include "engine/core/Registry.h"
#include "platform/scene.h"
#include "platform/scenes.h"

namespace coretest {
namespace {

class SceneData : public EngineFixture {};

// The fields cover text, number, bool, vector, colour, list and object reference, so each kind of
// conversion from the scene's data has one exact value to match.
TEST_F(SceneData, PublicFieldsOfEveryKindAreSetFromData) {
    Boot("CoreFields");
    CoreRecorder* r = RecorderAt("Holder");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Label, "set from data");
    EXPECT_EQ(r->Speed, 2.0f);
    EXPECT_TRUE(r->Flag);
    EXPECT_EQ(r->Offset, (platform::Vec3{1, 2, 3}));
    EXPECT_EQ(r->Tint, (platform::Color{0.5f, 0.25f, 0, 1}));
    EXPECT_EQ(r->Numbers, (std::vector<int>{4, 5, 6}));
    // Stops the test if the reference was not resolved, as the next line reads through it.
    ASSERT_TRUE(r->Target);
    EXPECT_EQ(r->Target->Path(), "Holder/Aim");
    EXPECT_TRUE(Errors().empty());
    // Private fields read through the registry like public ones.
    r->Secret = 9;
    const platform::FieldInfo* secret = platform::FindClass("CoreRecorder")->Field("Secret");
    ASSERT_NE(secret, nullptr);
    EXPECT_EQ(engine::FormatValue(secret->get(*r)), "9");
}

TEST_F(SceneData, TemplateCopyPointsAtItselfAndGetsItsHooks) {
    Boot("CoreHooks");
    Frames(1);
    // Empties the record of what the boot and first frame logged, so the exact comparison below
    // sees just what the copy causes.
    TakeEvents();
    platform::GameObject* parent = platform::CreateObject("Shelf");
    platform::GameObject* o = platform::Instantiate("Core/Spawn", {1, 2, 3}, {}, parent);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->Path(), "Shelf/Spawn(Clone)");
    EXPECT_EQ(o->Position(), (platform::Vec3{1, 2, 3}));
    // A reference inside the template to its own root has to lead to the new copy.
    EXPECT_EQ(o->GetComponent<CoreRecorder>()->Target.Get(), o);
    // No frame has run since the copy, so its create hook is the one event so far.
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"Spawn(Clone):create"}));

    EXPECT_EQ(platform::Instantiate("Core/Missing"), nullptr);
    ASSERT_FALSE(Errors().empty());
    EXPECT_NE(Errors().back().find("Core/Missing"), std::string::npos) << Errors().back();
}

TEST_F(SceneData, BadOrSelfContainingTemplateGivesNoneAndSaysWhere) {
    Boot("CoreHooks");
    // Taken before both failures and compared at the end: a refused template must not leave
    // half-built objects in the world.
    std::size_t objects = engine->world().ObjectCount();
    EXPECT_EQ(platform::Instantiate("Core/Broken"), nullptr);
    ASSERT_FALSE(Errors().empty());
    EXPECT_NE(Errors().back().find("Broken.json: object 'Broken/Part': unknown field 'Nope'"), std::string::npos)
        << Errors().back();
    EXPECT_EQ(platform::Instantiate("Core/Loop"), nullptr);
    bool said = false;
    // Searches the whole log, as the line about the loop need not be the last one.
    for (auto& e : Errors()) said = said || e.find("Loop.json: template contains itself") != std::string::npos;
    EXPECT_TRUE(said);
    EXPECT_EQ(engine->world().ObjectCount(), objects);
}

struct BadScene {
    const char* scene;
    std::vector<const char*> mentions;  // in the one error line about the fault
};

TEST_F(SceneData, BadSceneIsRefusedNamingFileObjectAndFieldAndTheGameStaysInItsScene) {
    const BadScene cases[] = {
        {"CoreBadType", {"CoreBadType.json", "Shelf/Crate", "CoreNoSuchBehaviour"}},
        {"CoreBadField", {"CoreBadField.json", "Shelf/Crate", "'Lable'", "CoreRecorder"}},
        {"CorePrivateField", {"CorePrivateField.json", "Shelf/Crate", "'Secret'", "private"}},
        {"CoreWrongValue", {"CoreWrongValue.json", "Shelf/Crate", "'Speed'", "a number"}},
        {"CoreBadTemplate", {"Broken.json", "Broken/Part", "'Nope'"}},
        {"CoreCutShort", {"CoreCutShort.json"}},
        {"CoreNoSuchScene", {"CoreNoSuchScene"}},
    };
    for (const BadScene& c : cases) {
        SCOPED_TRACE(c.scene);
        // A new boot for each case gives it a running scene untouched by the case before.
        Boot("CoreHooks");
        Frames(1);
        // Held across the failed load; it tests true afterwards only if this same object is still
        // alive, which finding an "A" by name would not show.
        platform::ObjectRef a = platform::Find("A")->Ref();
        // The count also catches a recorder that was built and then thrown away, which a search of
        // the world would miss.
        int creations = CoreRecorder::Creations;
        std::size_t before = Errors().size();

        platform::LoadScene(c.scene);
        Frames(1);
        EXPECT_EQ(platform::ActiveSceneName(), "CoreHooks");
        EXPECT_TRUE(a) << "the running scene is left alone";
        EXPECT_EQ(engine->world().FindAny("Good"), nullptr) << "nothing of the bad scene is built";
        EXPECT_EQ(CoreRecorder::Creations, creations);

        std::vector<std::string> errors = Errors();
        // Guards the reads of errors[before] and errors.back() below.
        ASSERT_GT(errors.size(), before);
        bool named = false;
        for (std::size_t i = before; i < errors.size(); ++i) {
            // All the mentions must be in one line: for CoreBadField, 'Lable' in one error and
            // Shelf/Crate in another would not count.
            bool all = true;
            for (const char* m : c.mentions) all = all && errors[i].find(m) != std::string::npos;
            named = named || all;
        }
        EXPECT_TRUE(named) << "no error line names the place; first: " << errors[before];
        // The fault's own line comes earlier; the log closes with this summary of the outcome.
        EXPECT_EQ(errors.back(), std::string("scene '") + c.scene + "' not loaded; staying in 'CoreHooks'");
        // The game goes on.
        Frames(1);
        EXPECT_EQ(Events().back(), "B:gui");
    }
}

TEST_F(SceneData, StaticsAreRestoredOnEveryBoot) {
    Boot("CoreHooks");
    EXPECT_EQ(CoreRecorder::Creations, 2);
    EXPECT_EQ(CoreRecorder::Motto, "as shipped");
    CoreRecorder::Motto = "changed by a run";
    // Adds a third recorder to the scene's two, so both statics differ from their boot values
    // before the next boot.
    platform::CreateObject("More")->AddComponent<CoreRecorder>();
    EXPECT_EQ(CoreRecorder::Creations, 3);

    Boot("CoreHooks");
    // Had the count carried over, the scene's two recorders would have raised it from 3 to 5.
    EXPECT_EQ(CoreRecorder::Creations, 2) << "as a fresh process would count";
    EXPECT_EQ(CoreRecorder::Motto, "as shipped");
    const platform::StaticInfo* s = engine::Registry::Instance().FindStatic("CoreRecorder", "Motto");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(engine::FormatValue(s->get()), "as shipped");
}

}  // namespace
}  // namespace coretest

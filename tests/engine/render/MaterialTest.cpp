/*
 * Checks the path from asset files to what is drawn: material text parsed into a colour and a
 * picture name, the render service's store that looks both up by name, the fog read from scene
 * settings, and the grouping of renderers into batches. Tests write files into a scratch assets
 * folder, boot an engine over it and then ask the parser, the store or the draw list. Faults in
 * the files never fail a call; they show as fallback values plus error lines. Those lines pile up
 * during a test, so each expected count includes earlier ones that contain the same text.
 */
#include "engine/render/Material.h"

#include "engine/render/DrawList.h"
#include "engine/render/EngineFixture.h"
#include "engine/render/RenderService.h"
#include "platform/render.h"

namespace {

using MaterialTest = ScratchEngine;

TEST_F(MaterialTest, ReadsColourAndPicture) {
    Boot();
    auto m = engine::ParseMaterial(R"({"color": [0.2, 0.4, 0.6, 0.5], "picture": "Main/p1/wood"})", "m.json");
    EXPECT_EQ(m.color, (platform::Color{0.2f, 0.4f, 0.6f, 0.5f}));
    EXPECT_EQ(m.picture, "Main/p1/wood");
    // With three numbers the alpha is filled in as 1, so the colour is opaque.
    auto opaque = engine::ParseMaterial(R"({"color": [1, 0, 0]})", "m.json");
    EXPECT_EQ(opaque.color, (platform::Color{1, 0, 0, 1}));
    // An empty part matches each error line, so this asserts that neither parse logged anything.
    EXPECT_EQ(Errors(""), 0);
}

TEST_F(MaterialTest, BadFilesNameTheFileAndFallBackToThePlainColour) {
    Boot();
    // A default-built material supplies the expected fallback, so the test does not fix its
    // colour.
    const engine::Material plain;
    struct Bad {
        const char* text;
        const char* says;
        // A bad colour costs only the colour, and the picture beside it is still read; text that
        // is not an object yields neither.
        bool keepsPicture;
    };
    const Bad cases[] = {
        {"{not json", "not a JSON object", false},
        {"[1, 2, 3]", "not a JSON object", false},
        {R"({"color": "red", "picture": "P"})", "\"color\"", true},
        {R"({"color": [1, 0], "picture": "P"})", "\"color\"", true},
        {R"({"color": [1, 0, "x"], "picture": "P"})", "\"color\"", true},
    };
    for (const Bad& b : cases) {
        // All rows use one file name, so the check is for one more line than before, not for a
        // total.
        int before = Errors("Bad/Mat.json");
        auto m = engine::ParseMaterial(b.text, "assets/Bad/Mat.json");
        EXPECT_EQ(m.color, plain.color) << b.text;
        EXPECT_EQ(m.picture, b.keepsPicture ? "P" : "") << b.text;
        EXPECT_EQ(Errors("Bad/Mat.json"), before + 1) << b.text;
        // At least one, since three rows complain about the same key and their lines add up.
        EXPECT_GE(Errors(b.says), 1) << b.text;
    }
    // The reverse case: the colour is good and the picture is a number, which leaves the picture
    // name empty and logs one line.
    auto m = engine::ParseMaterial(R"({"color": [1, 1, 1], "picture": 7})", "assets/Bad/Pic.json");
    EXPECT_EQ(m.picture, "");
    EXPECT_EQ(Errors("Bad/Pic.json"), 1);
}

TEST_F(MaterialTest, MissingMaterialIsLoggedOnceAndDrawnPlain) {
    Write("Mats/Red.json", R"({"color": [1, 0, 0, 1]})");
    auto& e = Boot();
    auto& store = e.GetService<engine::RenderService>()->Materials();
    EXPECT_EQ(store.Get("Mats/Red").color, (platform::Color{1, 0, 0, 1}));
    EXPECT_EQ(store.Get("Mats/Nope").color, engine::Material{}.color);
    // The second request for the same name must give the same plain colour without logging again.
    EXPECT_EQ(store.Get("Mats/Nope").color, engine::Material{}.color);
    EXPECT_EQ(Errors("Mats/Nope"), 1);
    EXPECT_EQ(store.GetPicture("Pics/Nope"), nullptr);
    EXPECT_EQ(store.GetPicture("Pics/Nope"), nullptr);
    EXPECT_EQ(Errors("Pics/Nope"), 1);
    // Written after the boot and still found, so a picture file is read when it is first asked
    // for. One that exists but cannot be decoded also gives null.
    Write("Pics/Broken.png", "not a png");
    EXPECT_EQ(store.GetPicture("Pics/Broken"), nullptr);
    EXPECT_EQ(Errors("Pics/Broken.png"), 1);
}

TEST_F(MaterialTest, SceneFogIsReadAndBadFogIsReported) {
    Write("scenes/Fog.json", R"({"objects": [], "settings": {"fog": {"color": [0.5, 0.8, 0.7, 0.1], "start": 20, "end": 90}}})");
    Write("scenes/BadFog.json", R"({"objects": [], "settings": {"fog": {"color": 3, "start": 50, "end": 10}}})");
    auto& e = Boot("Fog");
    auto* r = e.GetService<engine::RenderService>();
    EXPECT_TRUE(r->fog.enabled);
    EXPECT_EQ(r->fog.color, (platform::Color{0.5f, 0.8f, 0.7f, 0.1f}));
    EXPECT_FLOAT_EQ(r->fog.start, 20);
    EXPECT_FLOAT_EQ(r->fog.end, 90);
    platform::SetFogColor({0.98f, 0.78f, 0.77f, 0.1f});
    EXPECT_EQ(platform::FogColor(), (platform::Color{0.98f, 0.78f, 0.77f, 0.1f}));
    // The request is followed by a frame, in which the new scene is loaded. The service is the
    // same one that held the good fog, so the bad settings must also switch that off.
    e.RequestScene("BadFog");
    e.RunFrame(1.0f / 60);
    EXPECT_FALSE(r->fog.enabled);
    // Both faults are reported from one load: the colour is a number, and the end at 10 lies
    // before the start at 50.
    EXPECT_EQ(Errors("settings.fog.color"), 1);
    EXPECT_EQ(Errors("end must lie beyond start"), 1);
}

// Renderers share a batch when mesh, part and material all agree. Part -1 stands for the whole
// mesh.
TEST_F(MaterialTest, RepeatedMeshesWithOneMaterialShareOneBatch) {
    Write("Mats/A.json", R"({"color": [1, 0.8, 0.9, 1]})");
    Write("Mats/B.json", R"({"color": [0.7, 0.9, 1, 1]})");
    Write("Mats/Glass.json", R"({"color": [1, 1, 1, 0.4]})");
    auto& e = Boot();
    auto add = [](const char* mesh, std::vector<std::string> mats) {
        platform::GameObject* o = platform::CreateObject("piece");
        o->SetPosition({17, 0, 10});  // in the default view, which leaves out what it cannot see
        auto* r = o->AddComponent<platform::MeshRenderer>();
        r->mesh = mesh;
        r->SetMaterials(std::move(mats));
        return r;
    };
    for (int i = 0; i < 2000; ++i) add("gem", {"Mats/A"});
    add("box", {"Mats/A", "Mats/B"});  // edge and top differ: two parts
    add("box", {"Mats/B"});            // one material: the whole box at once
    add("sphere", {"Mats/Glass"});
    // Two separate ways of not being drawn: here the renderer is disabled, below its object is
    // inactive. Neither may add to the instance count.
    add("sphere", {"Mats/A"})->SetEnabled(false);
    auto* hidden = add("sphere", {"Mats/A"});
    hidden->Object().SetActive(false);
    // An unknown mesh name is logged and drawn as a box, so this one joins the whole box that uses
    // B.
    add("teapot", {"Mats/B"});

    auto list = engine::CollectDrawList(*e.GetService<engine::RenderService>(),
                                        engine::MainCameraView(540, 960));
    // Part 1 of the first box also uses B but stays apart from the whole boxes, because its part
    // differs.
    ASSERT_EQ(list.opaque.size(), 4u);  // gem A, box part 0 A, box part 1 B, whole box B (with the teapot)
    EXPECT_EQ(list.opaque[0].models.size(), 2000u);
    EXPECT_EQ(list.opaque[0].part, -1);
    EXPECT_EQ(list.opaque[1].part, 0);
    EXPECT_EQ(list.opaque[2].part, 1);
    EXPECT_EQ(list.opaque[3].models.size(), 2u);
    // Glass has alpha 0.4, which sends its sphere to the transparent list.
    ASSERT_EQ(list.transparent.size(), 1u);
    // The 2000 gems, two box parts, two whole boxes and one glass sphere make 2005.
    EXPECT_EQ(list.Instances(), 2000 + 2 + 2 + 1);
    EXPECT_EQ(Errors("unknown mesh 'teapot'"), 1);
}

// A front end decodes the next scene's pictures while the start-up scene waits; they must come
// from that work later, and a name without a picture file is left for the scene to report.
TEST_F(MaterialTest, PreloadedPicturesOfASceneAreDecodedAhead) {
    // The length is passed because the bytes contain zeros, at which a string built from the bare
    // literal would end. It must match the number of bytes.
    const std::string dot("\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00\x01\x08\x06\x00\x00\x00\x1f\x15\xc4\x89\x00\x00\x00\x0d\x49\x44\x41\x54\x78\x9c\x63\xf8\xdf\xe0\xf0\x1f\x00\x07\x00\x02\xbf\x2b\xd7\xc7\xe2\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82", 70);
    Write("Pics/Dot.png", dot);
    Write("scenes/Next.json", R"({"objects": [{"name": "A", "components": [
        {"type": "Image", "picture": "Pics/Dot"}, {"type": "Image", "picture": "Pics/Missing"}]}]})");
    auto& e = Boot();
    auto* render = e.GetService<engine::RenderService>();
    render->PreloadPictures("Next");
    // Preloading a scene that does not exist must do no harm to the pictures already decoded.
    render->PreloadPictures("NoSuchScene");
    // The file is spoilt after the preload, so the lookup below can succeed only with the picture
    // decoded earlier.
    Write("Pics/Dot.png", "not a png any more");
    const engine::Picture* picture = render->Materials().GetPicture("Pics/Dot");
    ASSERT_NE(picture, nullptr);
    // Pics/Missing is named by the scene, yet the preload must stay silent about it.
    EXPECT_EQ(Errors("missing picture"), 0);
    EXPECT_EQ(Errors("Pics/Dot"), 0);
}

}  // namespace

// The resource store: extensionless paths under the assets folder, none and one log line
// for a missing resource, and paths that cannot climb out of the folder.

#include <gtest/gtest.h>

#include "engine/EngineFixture.h"
#include "engine/files/DataFolder.h"
#include "engine/render/Material.h"
#include "engine/resources/ResourceStore.h"
#include "platform/resources.h"
#include "platform/scene.h"

namespace coretest {
namespace {

class Resources : public EngineFixture {};

TEST_F(Resources, TextByPathAndOneLogLineForAMissingOne) {
    Boot("CoreHooks");
    auto text = platform::LoadText("Core/Note");
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, "a line of text\nand another\n");
    // Spawn is a template and Note a text: the kinds are told apart by file extension, so an
    // existing text does not make a template of the same path.
    EXPECT_TRUE(platform::TemplateExists("Core/Spawn"));
    EXPECT_FALSE(platform::TemplateExists("Core/Note"));
    EXPECT_TRUE(Errors().empty()) << "asking whether a template exists logs nothing";

    // The failed read must add exactly one error, and that error must name the path asked for.
    EXPECT_FALSE(platform::LoadText("Core/Nothing"));
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("Core/Nothing"), std::string::npos) << Errors()[0];
}

TEST_F(Resources, OverriddenTextWinsForThisRunOnly) {
    Boot("CoreHooks");
    engine->resources().OverrideText("Core/Note", "replaced");
    engine->resources().OverrideText("Core/Added", "new");
    EXPECT_EQ(*platform::LoadText("Core/Note"), "replaced");
    EXPECT_EQ(*platform::LoadText("Core/Added"), "new");
    // Booting again stands for the next run. The overrides are gone with the earlier one, so
    // Core/Note reads from its file again and Core/Added, which has no file, is missing.
    Boot("CoreHooks");
    EXPECT_EQ(*platform::LoadText("Core/Note"), "a line of text\nand another\n");
    EXPECT_FALSE(platform::LoadText("Core/Added"));
}

TEST_F(Resources, AnOverriddenTemplateIsCopiedAtThePoseAsked) {
    Boot("CoreHooks");
    // The template's own x is 1 and the pose asked for has 4, so the check on x below shows which
    // of the two won. The name is compared by its start, which leaves room for a suffix on the
    // copy.
    engine->resources().OverrideText("Core/Piece", R"( {"name": "Piece", "position": [1, 2, 3]})");
    EXPECT_TRUE(platform::TemplateExists("Core/Piece"));
    platform::GameObject* o = platform::Instantiate("Core/Piece", {4, 0, 0});
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->Name().rfind("Piece", 0), 0u) << o->Name();
    EXPECT_FLOAT_EQ(o->Position().x, 4.0f);
}

TEST_F(Resources, PathsThatLeaveTheAssetsFolderFindNothing) {
    Boot("CoreHooks");
    // tests/assets/../CMakeLists.txt exists, and must stay out of reach.
    for (const char* path :
         {"../CMakeLists", "Core/../../CMakeLists", "/etc/hostname", "Core//Note", "./Core/Note", "Core\\Note", ""}) {
        // Core//Note and ./Core/Note would lead a file system to the existing note, yet they are
        // refused too: a resource path has to be in its plain form, not merely end up inside the
        // folder.
        SCOPED_TRACE(path);
        EXPECT_FALSE(platform::LoadText(path));
    }
    // This path leaves the folder and comes back to a template that exists, so the refusal must
    // come from the path itself. Templates keep the same rule as texts.
    EXPECT_FALSE(platform::TemplateExists("../assets/Core/Spawn"));
}

TEST(PictureSize, ReadFromThePngHeaderAndNoneForWhatIsNoPng) {
    // Eight signature bytes, a four byte chunk length of 13 and the name IHDR make 16. The length
    // is passed because the literal holds zero bytes, which would otherwise end the string early.
    const std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    auto header = [&](std::string w, std::string h) { return png + w + h + std::string("\x08\x06\0\0\0", 5); };
    struct Case {
        const char* what;
        std::string bytes;
        std::optional<std::pair<int, int>> size;
    };
    // Width and height are big-endian, four bytes each, right after IHDR: 00 00 04 38 is 4 * 256 +
    // 56 = 1080. Four ff bytes give 4294967295, which an int cannot hold, so the size is refused
    // rather than wrapped to a negative number.
    const Case cases[] = {
        {"a 1080 x 1920 header", header(std::string("\0\0\x04\x38", 4), std::string("\0\0\x07\x80", 4)),
         std::pair{1080, 1920}},
        {"cut short in the height", header(std::string("\0\0\x04\x38", 4), "").substr(0, 22), std::nullopt},
        {"zero wide", header(std::string(4, '\0'), std::string("\0\0\0\x01", 4)), std::nullopt},
        {"wider than an int", header("\xff\xff\xff\xff", std::string("\0\0\0\x01", 4)), std::nullopt},
        {"another chunk first", "\x89PNG\r\n\x1a\n" + std::string("\0\0\0\x0dIDAT", 8) + std::string(13, '\x01'),
         std::nullopt},
        {"no PNG", "GIF89a and some more bytes than that", std::nullopt},
        {"nothing", "", std::nullopt},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(engine::PngSize(c.bytes), c.size);
    }
}

TEST(PictureSize, ReadFromTheJpegFrameHeaderAndNoneForWhatIsNoJpeg) {
    // A segment's length counts its own two bytes: 4 here covers them and the two letters JF, so
    // the next marker follows at once.
    const std::string soi("\xff\xd8", 2), app0 = std::string("\xff\xe0\0\x04", 4) + "JF";
    // A baseline (SOF0) or progressive (SOF2) frame header: 8-bit, 640 high, 360 wide.
    auto frame = [](char kind) { return std::string("\xff") + kind + std::string("\0\x11\x08\x02\x80\x01\x68", 7); };
    struct Case {
        const char* what;
        std::string bytes;
        std::optional<std::pair<int, int>> size;
    };
    // The frame header stores height before width, 02 80 = 640 and then 01 68 = 360, while the
    // result is width first. The marker c4 lies among the frame markers' numbers but is a table,
    // so it has to be stepped over by its length. Cutting at 9 bytes keeps the start marker, the
    // frame marker, length, precision and height, and loses the width. Once the scan marker da is
    // met the search ends, even if a frame header follows.
    const Case cases[] = {
        {"baseline after another segment", soi + app0 + frame('\xc0'), std::pair{360, 640}},
        {"progressive", soi + frame('\xc2'), std::pair{360, 640}},
        {"a Huffman table is no frame", soi + std::string("\xff\xc4\0\x02", 4) + frame('\xc0'), std::pair{360, 640}},
        {"cut short in the width", (soi + frame('\xc0')).substr(0, 9), std::nullopt},
        {"a segment longer than the file", soi + std::string("\xff\xe0\x7f\xff", 4), std::nullopt},
        {"the scan before any frame", soi + std::string("\xff\xda\0\x02", 4) + frame('\xc0'), std::nullopt},
        {"a PNG", "\x89PNG\r\n\x1a\n and more", std::nullopt},
        {"nothing", "", std::nullopt},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(engine::JpegSize(c.bytes), c.size);
    }
}

// A picture is found by its resource path whatever its kind: the PNG when both are there.
TEST_F(Resources, APictureIsThePngOrElseTheJpegOfItsPath) {
    Boot("CoreHooks");
    // The two pictures differ in size, so the size reported also tells which file was read.
    const auto png = engine::ReadWholeFile(GLEANER_TEST_ASSETS "/EngineTest/wide.png");  // 8 x 4
    const auto jpg = engine::ReadWholeFile(GLEANER_TEST_ASSETS "/EngineTest/low.jpg");   // 6 x 3
    ASSERT_TRUE(png && jpg);
    struct Case {
        const char* what;
        bool png, jpg;
        std::string_view extension;
        std::optional<std::pair<int, int>> size;
    };
    const Case cases[] = {
        {"PNG only", true, false, ".png", std::pair{8, 4}},
        {"JPEG only", false, true, ".jpg", std::pair{6, 3}},
        {"both", true, true, ".png", std::pair{8, 4}},
        {"neither", false, false, "", std::nullopt},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has a folder of its own, so a picture written for one case cannot turn up in
        // the next.
        engine::ScratchFolder folder("gleaner-pictures");
        std::filesystem::create_directories(folder.Path() / "Art");
        if (c.png) {
            ASSERT_TRUE(engine::WriteFileAtomically(folder.Path() / "Art" / "Back.png", *png));
        }
        if (c.jpg) {
            ASSERT_TRUE(engine::WriteFileAtomically(folder.Path() / "Art" / "Back.jpg", *jpg));
        }
        engine::ResourceStore store;
        store.SetRoot(folder.Path());
        EXPECT_EQ(store.PictureExtension("Art/Back"), c.extension);
        EXPECT_EQ(store.PictureExists("Art/Back"), c.size.has_value());
        EXPECT_EQ(store.PictureSize("Art/Back"), c.size);
        // Taken after the store's queries, so the difference below counts what GetPicture logs.
        // The cases share one log, hence a difference and not a total.
        const std::size_t errorsBefore = Errors().size();
        engine::MaterialStore materials(store);
        const engine::Picture* picture = materials.GetPicture("Art/Back");
        if (c.size) {
            ASSERT_NE(picture, nullptr);
            // The size read from the file's header must agree with that of the decoded pixels.
            EXPECT_EQ((std::pair{picture->width, picture->height}), *c.size) << "decoded";
            EXPECT_EQ(Errors().size(), errorsBefore);
        } else {
            EXPECT_EQ(picture, nullptr);
            ASSERT_EQ(Errors().size(), errorsBefore + 1);
            EXPECT_EQ(Errors().back(), "missing picture: Art/Back");
        }
    }
}

TEST_F(Resources, APicturesSizeComesFromItsFile) {
    Boot("CoreHooks");
    EXPECT_EQ(engine::CurrentResources()->PictureSize("EngineTest/wide"), (std::pair{8, 4}));
    EXPECT_EQ(engine::CurrentResources()->PictureSize("EngineTest/none"), std::nullopt);
    // Unlike GetPicture, asking for the size of a missing picture logs nothing.
    EXPECT_TRUE(Errors().empty());
}

TEST(ResourceRoot, FoundFromTheBinaryWithoutBeingTold) {
    engine::ResourceStore store;
    store.FindRoot();
    EXPECT_TRUE(std::filesystem::is_regular_file(store.Root() / "scenes" / "Start.json")) << store.Root();
    EXPECT_TRUE(store.Read("scenes/Start", ".json"));
}

// The engine's test scenes are out of the game's folder and yet found, after the game's own
// files: a test file never shadows a game file of the same path.
TEST(ResourceRoot, TestContentIsFoundAfterTheGameFolder) {
    engine::ResourceStore shipped;
    shipped.FindRoot();
    // The scene is absent under the root itself, so the reads that follow can succeed only through
    // the second place searched.
    EXPECT_FALSE(std::filesystem::exists(shipped.Root() / "scenes" / "EngineTest.json"));
    EXPECT_TRUE(shipped.Read("scenes/EngineTest", ".json"));
    EXPECT_TRUE(shipped.Exists("EngineTest/Probe", ".json"));

    engine::ScratchFolder game("gleaner-resources");
    std::filesystem::create_directories(game.Path() / "Core");
    ASSERT_TRUE(engine::WriteFileAtomically(game.Path() / "Core" / "Note.txt", "the game's own\n"));
    engine::ResourceStore store;
    store.SetRoot(game.Path());
    // Core/Note is in both places and the game's text must win. Core/Spawn is not in the scratch
    // folder, so the search goes on to the test assets.
    EXPECT_EQ(store.Read("Core/Note", ".txt"), "the game's own\n");
    EXPECT_EQ(store.Read("Core/Spawn", ".json"), engine::ReadWholeFile(GLEANER_TEST_ASSETS "/Core/Spawn.json"));
}

TEST(ResourceRoot, OnlyABinaryOfTheBuildTreeFallsBackToTheSourceTree) {
    const std::filesystem::path build = "/src/game/build/dev", source = "/src/game/assets";
    const std::filesystem::path beside = "assets", installed = "../share/gleaner/assets";
    // The path with dev/../dev has to be normalized before it is compared. devx begins with the
    // same letters as dev but is another folder, so the comparison must go by whole path
    // components. The parent of the build folder does not count as part of it.
    struct Case {
        std::filesystem::path exe;
        bool source;
    } cases[] = {{"/src/game/build/dev", true},   {"/src/game/build/dev/tests", true},
                 {"/src/game/build/dev/../dev", true}, {"/usr/bin", false},
                 {"/src/game/build/devx", false}, {"/src/game/build", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exe);
        auto got = engine::ResourceStore::RootCandidates(c.exe, build, source);
        ASSERT_EQ(got.size(), c.source ? 3u : 2u);
        // Paths compare as written, without resolving dots, so the candidates must keep the
        // binary's folder as it was given. The order matters as well: the folder beside the binary
        // comes first and the source tree last.
        EXPECT_EQ(got[0], c.exe / beside);
        EXPECT_EQ(got[1], c.exe / installed);
        if (c.source) {
            EXPECT_EQ(got[2], source);
        }
    }
    // An empty build path is trivially a prefix of any other, but it must match no binary, so the
    // source tree is left out.
    EXPECT_EQ(engine::ResourceStore::RootCandidates("/usr/bin", "", source).size(), 2u);
}

}  // namespace
}  // namespace coretest

// Local text files live in the data folder and nowhere else.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/EngineFixture.h"
#include "engine/files/DataFolder.h"
#include "platform/files.h"
#include "platform/prefs.h"

namespace coretest {
namespace {

class DataFolder : public EngineFixture {};

TEST_F(DataFolder, PlainNamesAreWrittenAndReadBack) {
    Boot("CoreHooks");
    EXPECT_FALSE(platform::FileExists("mjdef.txt"));
    EXPECT_FALSE(platform::ReadLines("mjdef.txt"));
    ASSERT_TRUE(platform::WriteLines("mjdef.txt", {"first", "", "third with spaces"}));
    EXPECT_TRUE(platform::FileExists("mjdef.txt"));
    EXPECT_TRUE(std::filesystem::is_regular_file(dataDir / "mjdef.txt"));
    auto lines = platform::ReadLines("mjdef.txt");
    ASSERT_TRUE(lines);
    EXPECT_EQ(*lines, (std::vector<std::string>{"first", "", "third with spaces"}));
    ASSERT_TRUE(platform::WriteLines("mjdef.txt", {"replaced"}));
    EXPECT_EQ(*platform::ReadLines("mjdef.txt"), (std::vector<std::string>{"replaced"}));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(DataFolder, NamesThatCouldLeaveTheFolderAreRefused) {
    Boot("CoreHooks");
    const char* names[] = {
        "../escape.txt",   "..",      ".",           "",          "sub/file.txt", "/tmp/absolute.txt",
        "back\\slash.txt", ".hidden", "C:drive.txt", "./here.txt"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        std::size_t before = Errors().size();
        EXPECT_FALSE(platform::WriteLines(name, {"x"}));
        EXPECT_FALSE(platform::ReadLines(name));
        EXPECT_FALSE(platform::FileExists(name));
        EXPECT_GT(Errors().size(), before) << "a refusal is logged";
    }
    EXPECT_FALSE(std::filesystem::exists(dataDir.parent_path() / "escape.txt"));
    EXPECT_TRUE(std::filesystem::is_empty(dataDir));
}

TEST_F(DataFolder, ThePreferenceStoreFileIsNotAGameFile) {
    Boot("CoreHooks");
    platform::SetPref("Kept", 7);
    Frames(1);
    EXPECT_FALSE(platform::WriteLines("prefs.txt", {"Kept 0"}));
    EXPECT_FALSE(platform::WriteLines("prefs.txt.tmp", {"Kept 0"}));
    EXPECT_FALSE(Errors().empty());
    Boot("CoreHooks");
    EXPECT_EQ(platform::GetPref("Kept"), 7);
}

}  // namespace
}  // namespace coretest

namespace coretest {
namespace {

// Headless runs, screenshots and tests work in folders of their own that go away with all they hold.
TEST(ScratchFolder, IsFreshAndGoesWithWhatItHolds) {
    std::filesystem::path kept;
    {
        engine::ScratchFolder a("gleaner-scratch"), b("gleaner-scratch");
        ASSERT_FALSE(a.Path().empty());
        EXPECT_NE(a.Path(), b.Path());
        EXPECT_TRUE(std::filesystem::is_empty(a.Path()));
        std::filesystem::create_directories(a.Path() / "inner");
        std::ofstream(a.Path() / "inner" / "file.txt") << "x";
        kept = a.Path();
    }
    EXPECT_FALSE(std::filesystem::exists(kept));
}

// A home that cannot be written (here: a file where a folder should be, which stops root too)
// falls back to a folder of the user's in the temporary folder, and says so in one line.
TEST(WritableDataFolder, FallsBackWhenTheWantedFolderCannotBeWritten) {
    engine::ScratchFolder scratch("gleaner-home");
    ASSERT_FALSE(scratch.Path().empty());
    const std::filesystem::path good = scratch.Path() / "share" / "gleaner";
    std::ofstream(scratch.Path() / "file") << "not a folder";
    struct Case {
        std::filesystem::path wanted;
        bool kept;
    } cases[] = {{good, true}, {scratch.Path() / "file" / "gleaner", false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wanted);
        std::string notice;
        const std::filesystem::path got = engine::WritableDataFolder(c.wanted, scratch.Path() / "tmp", notice);
        EXPECT_EQ(got == c.wanted, c.kept) << got;
        EXPECT_EQ(notice.empty(), c.kept) << notice;
        if (!c.kept) {
            EXPECT_NE(notice.find(got.string()), std::string::npos) << notice;
            EXPECT_EQ(got.parent_path(), scratch.Path() / "tmp");
            EXPECT_TRUE(std::filesystem::is_directory(got));
        }
    }
    EXPECT_TRUE(std::filesystem::is_directory(good));
    EXPECT_TRUE(std::filesystem::is_empty(good)) << "the write test leaves nothing behind";
}

// Resources and scenarios are read whole: every byte, an empty file, and nothing for a folder
// (which would report a bogus size) or a missing file.
TEST(ReadWholeFile, GivesEveryByteOrNothing) {
    engine::ScratchFolder scratch("gleaner-readwhole");
    const std::filesystem::path& dir = scratch.Path();
    const std::string bytes("a\0b\r\n\xff", 6);
    std::ofstream(dir / "bytes.bin", std::ios::binary) << bytes;
    std::ofstream(dir / "empty.bin", std::ios::binary).close();
    EXPECT_EQ(engine::ReadWholeFile(dir / "bytes.bin"), bytes);
    EXPECT_EQ(engine::ReadWholeFile(dir / "empty.bin"), "");
    EXPECT_EQ(engine::ReadWholeFile(dir), std::nullopt);
    EXPECT_EQ(engine::ReadWholeFile(dir / "missing.bin"), std::nullopt);
}

}  // namespace
}  // namespace coretest

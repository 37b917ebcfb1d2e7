// The preference store on disk: saved at the end of a frame that changed it, never half
// written, and a damaged file keeps what can still be read.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "engine/EngineFixture.h"
#include "engine/files/Checksum.h"
#include "engine/files/DataFolder.h"
#include "engine/prefs/PrefStore.h"
#include "platform/prefs.h"

#include <sys/stat.h>
#include <unistd.h>

namespace coretest {
namespace {

std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteAll(const std::filesystem::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

class Prefs : public EngineFixture {};

TEST_F(Prefs, SavedAtTheEndOfTheFrameThatChangedThem) {
    Boot("CoreHooks");
    std::filesystem::path file = dataDir / "prefs.txt";
    EXPECT_EQ(platform::GetPref("Never"), 0);
    EXPECT_FALSE(platform::HasPref("Never"));
    platform::SetPref("Stars", 3);
    EXPECT_EQ(platform::GetPref("Stars"), 3);
    EXPECT_FALSE(std::filesystem::exists(file)) << "nothing is written before the frame ends";
    Frames(1);
    EXPECT_NE(ReadAll(file).find("Stars 3\n"), std::string::npos);

    // A fresh engine over the same folder reads them back; negative and extreme values too.
    platform::SetPref("Low", INT32_MIN);
    platform::SetPref("High", INT32_MAX);
    Frames(1);
    Boot("CoreHooks");
    EXPECT_EQ(platform::GetPref("Stars"), 3);
    EXPECT_EQ(platform::GetPref("Low"), INT32_MIN);
    EXPECT_EQ(platform::GetPref("High"), INT32_MAX);
}

TEST_F(Prefs, WriteInterruptedBeforeTheRenameKeepsTheOldStore) {
    std::filesystem::path file = dataDir / "prefs.txt";
    engine::PrefStore store;
    store.Load(file);
    store.Set("Level", 1);
    ASSERT_TRUE(store.SaveIfChanged());
    std::string old = ReadAll(file);

    store.Set("Level", 2);
    store.Set("Coins", 50);
    // The process dies after the new text is flushed to the temporary file, before the rename.
    EXPECT_FALSE(engine::WriteFileAtomically(file, store.Serialise(), [] { return false; }));
    EXPECT_EQ(ReadAll(file), old);

    engine::PrefStore reread;
    reread.Load(file);
    EXPECT_EQ(reread.Get("Level", 0), 1);
    EXPECT_FALSE(reread.Has("Coins"));
    // The next save goes through and replaces the temporary file left behind.
    EXPECT_TRUE(engine::WriteFileAtomically(file, store.Serialise()));
    reread.Load(file);
    EXPECT_EQ(reread.Get("Level", 0), 2);
    EXPECT_EQ(reread.Get("Coins", 0), 50);
}

TEST_F(Prefs, DamagedStoreKeepsItsReadableEntriesAndLogsTheLine) {
    WriteAll(dataDir / "prefs.txt",
             "# gleaner preferences\n"
             "Alpha 1\n"
             "this line is garbage\n"
             "Beta 99999999999\n"
             "Gamma -3\n"
             "Delta 4x\n"
             "Epsilon 5\r\n"
             "Zeta 6");  // cut short: no line end, still whole
    Boot("CoreHooks");
    EXPECT_EQ(platform::GetPref("Alpha"), 1);
    EXPECT_EQ(platform::GetPref("Gamma"), -3);
    EXPECT_EQ(platform::GetPref("Epsilon"), 5);
    EXPECT_EQ(platform::GetPref("Zeta"), 6);
    EXPECT_FALSE(platform::HasPref("Beta"));
    EXPECT_FALSE(platform::HasPref("Delta"));

    std::vector<std::string> errors = Errors();
    ASSERT_EQ(errors.size(), 3u);
    std::string file = (dataDir / "prefs.txt").string();
    EXPECT_EQ(errors[0], file + ":3: damaged preference line skipped");
    EXPECT_EQ(errors[1], file + ":4: damaged preference line skipped");
    EXPECT_EQ(errors[2], file + ":6: damaged preference line skipped");

    // The game goes on and writes a clean store.
    Frames(1);
    engine::PrefStore reread;
    reread.Load(dataDir / "prefs.txt");
    EXPECT_EQ(reread.Serialise(), "# gleaner preferences\nAlpha 1\nEpsilon 5\nGamma -3\nZeta 6\n");
}

TEST_F(Prefs, KeysWithSpacesAreRefused) {
    Boot("CoreHooks");
    platform::SetPref("two words", 1);
    platform::SetPref("", 1);
    EXPECT_FALSE(platform::HasPref("two words"));
    EXPECT_EQ(Errors().size(), 2u);
}

// Every key Set takes is read back after a save; the ones the file cannot give back (a comment
// mark first, white space or control characters inside, too long) are refused and not stored.
TEST_F(Prefs, KeysRoundTripOrAreRefused) {
    Boot("CoreHooks");
    const std::string refused[] = {"#Stars", "#", "a\tb", "a\nb", "a\rb", "a\vb", std::string("a\0b", 3),
                                   "a\x7f", std::string(201, 'k')};
    const std::string kept[] = {"Stars#", "a/b", "RecordStar0_119", "\xc3\xa9t\xc3\xa9", std::string(200, 'k'), "-1"};
    for (const std::string& k : refused) platform::SetPref(k, 7);
    EXPECT_EQ(Errors().size(), std::size(refused));
    for (const std::string& k : refused) EXPECT_FALSE(platform::HasPref(k)) << k;
    int value = 0;
    for (const std::string& k : kept) platform::SetPref(k, ++value);
    Frames(1);
    Boot("CoreHooks");
    value = 0;
    for (const std::string& k : kept) EXPECT_EQ(platform::GetPref(k, -99), ++value) << k;
    EXPECT_TRUE(Errors().empty());
}

// A store that is there but cannot be read is left exactly as it is: the run plays on defaults,
// says so once, and never saves over it (the player's records are in it).
TEST_F(Prefs, UnreadableStoreIsNeverWrittenOver) {
    const std::filesystem::path file = dataDir / "prefs.txt";
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* told;
    } cases[] = {
        {"a FIFO, which would block the read", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, "is not a regular file"},
        {"a folder", [&] { std::filesystem::create_directory(file); }, "is not a regular file"},
        {"a link that loops", [&] { std::filesystem::create_symlink(file.filename(), file); }, "cannot be read"},
        {"larger than a store can be",
         [&] { WriteAll(file, "Stars 1\n" + std::string(engine::PrefStore::kMaxFileBytes, '#')); }, "is too large"},
        {"without permission to read",
         [&] {
             WriteAll(file, "Stars 1\n");
             std::filesystem::permissions(file, std::filesystem::perms::none);
         },
         ::geteuid() == 0 ? "" : "cannot be read"},  // root reads it anyway
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(file);
        c.make();
        const auto before = std::filesystem::symlink_status(file).type();
        const std::string bytes = std::filesystem::is_regular_file(std::filesystem::symlink_status(file)) ? ReadAll(file) : "";
        Boot("CoreHooks");
        if (*c.told == '\0') continue;
        EXPECT_EQ(platform::GetPref("Stars"), 0);
        ASSERT_EQ(Errors().size(), 1u);
        EXPECT_EQ(Errors()[0], file.string() + " " + c.told + "; playing on defaults, progress of this run is not saved");
        platform::SetPref("Stars", 3);
        Frames(2);
        EXPECT_EQ(platform::GetPref("Stars"), 3) << "the run goes on with its values in memory";
        EXPECT_EQ(std::filesystem::symlink_status(file).type(), before);
        if (!bytes.empty()) {
            std::filesystem::permissions(file, std::filesystem::perms::owner_all);
            EXPECT_EQ(ReadAll(file), bytes);
        }
        EXPECT_FALSE(std::filesystem::exists(dataDir / "prefs.txt.tmp"));
        EXPECT_EQ(Errors().size(), 1u) << "told once";
    }
    std::filesystem::remove_all(file);
}

// Two lines a save, with the `cksum` of the bytes: a run killed at any moment shows which store
// it may have left (the last saved, or the one it was saving). A failed write is told once.
TEST_F(Prefs, EachSaveIsToldBeforeAndAfterWithTheChecksumOfWhatWasWritten) {
    auto& engine = Boot("CoreHooks");
    auto told = [&] {
        std::vector<std::string> out;
        for (auto& l : engine.log().Lines())
            if (l.text.rfind("prefs sav", 0) == 0) out.push_back(l.text);
        return out;
    };
    platform::SetPref("Stars", 3);
    Frames(1);
    platform::SetPref("Stars", 3);  // no change: no save, no line
    Frames(1);
    const std::string text = ReadAll(dataDir / "prefs.txt");
    const std::string sum = std::to_string(engine::Cksum(text)) + " " + std::to_string(text.size());
    EXPECT_EQ(told(), (std::vector<std::string>{"prefs saving " + sum, "prefs saved " + sum}));

    engine.prefs().UseBackend("refusing", "", [](const std::string&) { return false; });
    platform::SetPref("Stars", 4);
    Frames(3);
    const std::string next = "# gleaner preferences\nStars 4\n";
    const std::string nextSum = std::to_string(engine::Cksum(next)) + " " + std::to_string(next.size());
    EXPECT_EQ(told(), (std::vector<std::string>{"prefs saving " + sum, "prefs saved " + sum, "prefs saving " + nextSum}));
}

// The browser keeps preferences in localStorage: the store reads the stored text, saves only
// at the end of a frame that changed it, and a refused write keeps it waiting for the next frame.
TEST_F(Prefs, BackendReadsItsTextAndTakesEachChangedFrame) {
    auto& engine = Boot("CoreHooks");
    std::vector<std::string> saved;
    bool accept = true;
    engine.prefs().UseBackend("localStorage test", "# gleaner preferences\nStars 2\nbad line\n",
                              [&](const std::string& text) {
                                  if (accept) saved.push_back(text);
                                  return accept;
                              });
    EXPECT_EQ(platform::GetPref("Stars"), 2);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("localStorage test:3"), std::string::npos) << Errors()[0];
    Frames(1);
    ASSERT_EQ(saved.size(), 1u) << "a damaged store is written back clean";
    EXPECT_EQ(saved[0], "# gleaner preferences\nStars 2\n");
    Frames(2);
    EXPECT_EQ(saved.size(), 1u) << "no change, no write";
    accept = false;
    platform::SetPref("Stars", 3);
    Frames(3);
    EXPECT_EQ(Errors().size(), 2u) << "a refused write is told once, not at every frame";
    accept = true;
    Frames(1);
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[1], "# gleaner preferences\nStars 3\n");
    accept = false;
    platform::SetPref("Stars", 4);
    Frames(1);
    EXPECT_EQ(Errors().size(), 3u) << "a new failure after a success is told again";
    EXPECT_FALSE(std::filesystem::exists(dataDir / "prefs.txt"));
}

}  // namespace
}  // namespace coretest

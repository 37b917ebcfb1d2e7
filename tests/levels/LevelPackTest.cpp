// The browser build's level pack: every shipped level comes back byte for byte and is stored as
// records; any other file comes back as it was; a damaged pack is refused with a reason.

#include "levels/LevelPack.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/resources/ResourceStore.h"
#include "levels/TableName.h"

namespace {

using levels::PackedFile;

std::vector<PackedFile> ShippedLevels() {
    engine::ResourceStore store;
    store.FindRoot();
    std::vector<PackedFile> files;
    for (int difficulty : {0, 1, 2})
        for (int index = 0; index < 120; ++index) {
            const std::string path = TableName::LevelPath(difficulty, index);
            std::optional<std::string> text = store.Read(path, ".txt", false);
            EXPECT_TRUE(text) << path;
            if (text) files.push_back({path + ".txt", *text});
        }
    return files;
}

void ExpectSameFiles(const std::vector<PackedFile>& got, const std::vector<PackedFile>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].path, want[i].path);
        EXPECT_TRUE(got[i].bytes == want[i].bytes) << want[i].path << " differs after unpacking";
    }
}

std::vector<PackedFile> RoundTrip(const std::vector<PackedFile>& files) {
    std::string error;
    std::optional<std::vector<PackedFile>> back = levels::UnpackLevels(levels::PackLevels(files), error);
    EXPECT_TRUE(back) << error;
    EXPECT_EQ(error, "");
    return back.value_or(std::vector<PackedFile>{});
}

TEST(LevelPack, EveryShippedLevelComesBackByteForByte) {
    const std::vector<PackedFile> files = ShippedLevels();
    ExpectSameFiles(RoundTrip(files), files);
}

// The generator's output must stay in the form the pack stores as records, or the download grows.
TEST(LevelPack, EveryShippedLevelIsStoredAsRecords) {
    for (const PackedFile& file : ShippedLevels())
        EXPECT_TRUE(levels::IsCompactLevel(file.bytes))
            << "assets/" << file.path << " is not in the generator's exact form";
}

const std::string kRecord1 = "\"S08,0001,000,01700,00000,01650,0000,3450,0000,050,050,050,*\"+\n";
const std::string kRecord2 = "\"B04,0002,000,03300,00000,49990,0000,0000,0000,050,050,050,*\"+\n";
const std::string kLevel = kRecord1 + kRecord2 + ",\n";

TEST(LevelPack, OddFilesComeBackByteForByte) {
    struct Case {
        const char* what;
        std::string text;
        bool compact;
    } cases[] = {
        {"a level as generated", kLevel, true},
        {"a level without records", ",\n", true},
        {"an empty file", "", false},
        {"a comment line", "/ hand-made\n" + kLevel, false},
        {"a record of 7 fields", "\"S01,0001,000,01700,00000,03000,0000,*\"+\n,\n", false},
        {"CRLF line ends", "\"S08,0001,000,01700,00000,01650,0000,3450,0000,050,050,050,*\"+\r\n,\r\n", false},
        {"x not a multiple of 10", "\"S08,0001,000,01705,00000,01650,0000,3450,0000,050,050,050,*\"+\n,\n", false},
        {"z not a multiple of 10", "\"S08,0001,000,01700,00000,01651,0000,3450,0000,050,050,050,*\"+\n,\n", false},
        {"a turn not a multiple of 150", "\"S08,0001,000,01700,00000,01650,0000,0100,0000,050,050,050,*\"+\n,\n",
         false},
        {"z falling", kRecord2 + kRecord1 + ",\n", false},
        {"running numbers out of order", kRecord1 + kRecord1 + ",\n", false},
        {"an unknown template", "\"S09,0001,000,01700,00000,01650,0000,3450,0000,050,050,050,*\"+\n,\n", false},
        {"a field one digit short", "\"S08,0001,000,1700,00000,01650,0000,3450,0000,050,050,050,*\"+\n,\n", false},
        {"another scale", "\"S08,0001,000,01700,00000,01650,0000,3450,0000,100,100,100,*\"+\n,\n", false},
        {"a height", "\"S08,0001,000,01700,00100,01650,0000,3450,0000,050,050,050,*\"+\n,\n", false},
        {"no closing line", kRecord1 + kRecord2, false},
        {"no last line end", kRecord1 + ",", false},
        {"bytes after the closing line", kLevel + "x", false},
        {"spaces", "\"S08, 0001,000,01700,00000,01650,0000,3450,0000,050,050,050,*\"+\n,\n", false},
        {"zero bytes and high bytes", std::string("\0\xff\x80,\n", 5), false},
    };
    std::vector<PackedFile> all;
    for (const Case& c : cases) {
        EXPECT_EQ(levels::IsCompactLevel(c.text), c.compact) << c.what;
        const std::vector<PackedFile> one = {{"LevelE/odd.txt", c.text}};
        ExpectSameFiles(RoundTrip(one), one);
        all.push_back({"Level" + std::to_string(all.size()) + "/" + c.what + ".txt", c.text});
    }
    ExpectSameFiles(RoundTrip(all), all);
    EXPECT_TRUE(RoundTrip({}).empty());
}

std::string Patched(std::string pack, std::size_t at, std::vector<uint8_t> bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) pack[at + i] = static_cast<char>(bytes[i]);
    return pack;
}

TEST(LevelPack, DamagedPacksAreRefusedWithAReason) {
    // One compact file "a.txt": magic 0-3, version 4-5, count 6-9, path length 10-13, path
    // 14-18, mode 19, records 20-23, then columns of two records each: template 24, x low 26,
    // x high 28, z step low 30, z step high 32, turn 34.
    const std::string good = levels::PackLevels({{"a.txt", kLevel}});
    ASSERT_EQ(good.size(), 36u);
    struct Case {
        const char* what;
        std::string pack;
        const char* error;
    } cases[] = {
        {"wrong magic", Patched(good, 0, {'G', 'L', 'P', 'X'}), "not a level pack"},
        {"a later version", Patched(good, 4, {2, 0}), "version 2"},
        {"an absurd file count", Patched(good, 6, {0xff, 0xff, 0xff, 0xff}), "file count 4294967295"},
        {"an absurd path length", Patched(good, 10, {0xff, 0xff, 0xff, 0x7f}), "the path of file 1 of 1"},
        {"an unknown mode", Patched(good, 19, {7}), "unknown mode 7"},
        {"an absurd record count", Patched(good, 20, {0xff, 0xff, 0xff, 0xff}), "4294967295 records"},
        {"one record too many", Patched(good, 20, {3, 0, 0, 0}), "truncated"},
        {"an absurd byte count", Patched(Patched(good, 19, {0}), 20, {0xff, 0xff, 0xff, 0xff}), "truncated"},
        {"a template index out of range", Patched(good, 24, {20}), "a.txt record 1: template index 20"},
        {"x over five digits", Patched(good, 28, {0xff}), "a.txt record 1: x"},
        {"z over five digits", Patched(good, 33, {0xff}), "a.txt record 2: z"},
        {"a turn over four digits", Patched(good, 35, {67}), "a.txt record 2: turn 67"},
        {"bytes after the last file", good + "x", "1 bytes after the end"},
        {"a path leaving the folder", levels::PackLevels({{"../a.txt", "x"}}), "not a plain relative path"},
        {"an absolute path", levels::PackLevels({{"/a.txt", "x"}}), "not a plain relative path"},
        {"an empty path", levels::PackLevels({{"", "x"}}), "not a plain relative path"},
        {"an empty path part", levels::PackLevels({{"LevelE//a.txt", "x"}}), "not a plain relative path"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(levels::UnpackLevels(c.pack, error)) << c.what;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    }
}

TEST(LevelPack, TruncatedOrAlteredPacksNeverReadPastTheEnd) {
    const std::string good =
        levels::PackLevels({{"LevelE/a.txt", kLevel}, {"LevelM/b.txt", "raw\r\n"}, {"LevelH/c.txt", kLevel}});
    for (std::size_t size = 0; size < good.size(); ++size) {
        std::string error;
        EXPECT_FALSE(levels::UnpackLevels(good.substr(0, size), error)) << "cut at " << size;
        EXPECT_NE(error, "") << "cut at " << size;
    }
    // Every single-byte change unpacks to something or says why not; the sanitizers watch the reads.
    for (std::size_t at = 0; at < good.size(); ++at)
        for (uint8_t value : {0x00, 0x01, 0x7f, 0xff}) {
            std::string error;
            std::optional<std::vector<PackedFile>> files = levels::UnpackLevels(Patched(good, at, {value}), error);
            EXPECT_EQ(files.has_value(), error.empty()) << "byte " << at << " set to " << int(value);
        }
}

}  // namespace

// The browser build's level pack: every shipped level comes back byte for byte and is stored as
// records; any other file comes back as it was; a damaged pack is refused with a reason.

#include "levels/LevelPack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/resources/ResourceStore.h"
#include "levels/RangeCoder.h"
#include "levels/TableName.h"

namespace {

using levels::PackedFile;

// Collects the levels as difficulty 0, 1, 2 with indexes 0 to 119 in each, so the front of the
// list is all difficulty 0. A level that can't be read fails the calling test but doesn't stop the
// loop, and the list is then shorter than 360.
std::vector<PackedFile> ShippedLevels() {
    engine::ResourceStore store;
    store.FindRoot();
    std::vector<PackedFile> files;
    for (int difficulty : {0, 1, 2})
        for (int index = 0; index < 120; ++index) {
            const std::string path = TableName::LevelPath(difficulty, index);
            std::optional<std::string> text = store.Read(path, ".txt", false);
            EXPECT_TRUE(text) << path;
            // LevelPath gives the path without its extension, which Read takes separately; the
            // packed path carries the ".txt" itself.
            if (text) files.push_back({path + ".txt", *text});
        }
    return files;
}

// The size check comes first because the loop indexes both lists; when it fails, ASSERT_EQ leaves
// only this helper and the calling test goes on.
void ExpectSameFiles(const std::vector<PackedFile>& got, const std::vector<PackedFile>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].path, want[i].path);
        // Comparing inside EXPECT_TRUE keeps a mismatch to one line with the path, where EXPECT_EQ
        // would print both files whole.
        EXPECT_TRUE(got[i].bytes == want[i].bytes) << want[i].path << " differs after unpacking";
    }
}

// Packs and unpacks in memory. A refused pack fails here with its reason and gives an empty list,
// so a caller that expects files also fails on the size. A successful unpack must leave the error
// empty.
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

// Two neighbouring records in the exact generated form: running numbers 1 and 2, z rising from
// 01650 to 49990, x and z multiples of 10, and a turn of 3450, which is 23 steps of 150. Most odd
// cases below break one of these rules.
const std::string kRecord1 = "\"S08,0001,000,01700,00000,01650,0000,3450,0000,050,050,050,*\"+\n";
const std::string kRecord2 = "\"B04,0002,000,03300,00000,49990,0000,0000,0000,050,050,050,*\"+\n";
const std::string kLevel = kRecord1 + kRecord2 + ",\n";

// Whatever the form of the text, the bytes must survive; the compact flag only says whether the
// text may be stored as records. The last text is given its length of 5, because a plain literal
// would end at its leading zero byte.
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
    // The same texts are also packed together, so that files stored as records and files stored as
    // they are stand side by side in one pack.
    std::vector<PackedFile> all;
    for (const Case& c : cases) {
        EXPECT_EQ(levels::IsCompactLevel(c.text), c.compact) << c.what;
        const std::vector<PackedFile> one = {{"LevelE/odd.txt", c.text}};
        ExpectSameFiles(RoundTrip(one), one);
        // The running number comes from the size before the push, so the paths begin at "Level0/"
        // and stay distinct.
        all.push_back({"Level" + std::to_string(all.size()) + "/" + c.what + ".txt", c.text});
    }
    ExpectSameFiles(RoundTrip(all), all);
    EXPECT_TRUE(RoundTrip({}).empty());
}

// Overwrites bytes in a copy and leaves the caller's pack as it was. The length never changes, so
// at + bytes.size() must not pass the end. Numbers are given low byte first: {3, 0, 0, 0} at 20
// makes the record count 3.
std::string Patched(std::string pack, std::size_t at, std::vector<uint8_t> bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) pack[at + i] = static_cast<char>(bytes[i]);
    return pack;
}

// The pack of one compact file "a.txt" of one record whose coded stream is `stream`: magic 0-3,
// version 4-5, count 6-9, path length 10-13, path 14-18, mode 19, records 20-23, check 24-27.
// The first record of a pack is coded with fresh models, so fresh models write it here.
std::string OneRecordPack(const std::string& stream) {
    // The header comes from a pack of two records, so the count is patched down to 1. The check
    // still belongs to the old records, which means the refusals expected from these packs have to
    // come from the decoded values, before the check could matter.
    return Patched(levels::PackLevels({{"a.txt", kLevel}}).substr(0, 28), 20, {1, 0, 0, 0}) + stream;
}

// Writes the values in the order the reader takes them: template, z step, x step, turn. Steps are
// in tens, and the turn is in units of 150. An index of 20 or more ends the stream, since the
// reader is expected to refuse it at once. A turn of 67 goes out as 31 and then 36 in six bits.
std::string FirstRecordStream(uint32_t templateIndex, uint32_t zStep, int32_t xStep, uint32_t turn) {
    levels::RangeEncoder out;
    levels::BitTree<5>{}.Encode(out, templateIndex);
    if (templateIndex < 20) {
        levels::NumberModel{}.Encode(out, zStep);
        levels::SignedModel{}.Encode(out, xStep);
        levels::BitTree<5>{}.Encode(out, std::min(turn, 31u));  // 31 and above: the rest in six bits
        if (turn >= 31) out.EncodeDirect(turn - 31, 6);
    }
    return out.Finish();
}

// Each pack has one thing wrong, and the expected text is a part of the reason. The range cases
// sit just past a limit: x starts from 170, so a step of -171 gives -1 and 9830 gives 10000, one
// too many for five digits once multiplied by 10; a turn of 67 is 10050, while 66 would be 9900.
TEST(LevelPack, DamagedPacksAreRefusedWithAReason) {
    const std::string good = levels::PackLevels({{"a.txt", kLevel}});
    // The patches below use fixed offsets into the 28 header bytes and need a coded stream behind
    // them.
    ASSERT_GT(good.size(), 28u + 5u);
    struct Case {
        const char* what;
        std::string pack;
        const char* error;
    } cases[] = {
        {"wrong magic", Patched(good, 0, {'G', 'L', 'P', 'X'}), "not a level pack"},
        {"the first version", Patched(good, 4, {1, 0}), "level pack version 1, this build reads version 2"},
        {"a later version", Patched(good, 4, {3, 0}), "level pack version 3"},
        {"an absurd file count", Patched(good, 6, {0xff, 0xff, 0xff, 0xff}), "file count 4294967295"},
        {"an absurd path length", Patched(good, 10, {0xff, 0xff, 0xff, 0x7f}), "the path of file 1 of 1"},
        {"an unknown mode", Patched(good, 19, {7}), "unknown mode 7"},
        {"an absurd record count", Patched(good, 20, {0xff, 0xff, 0xff, 0xff}), "4294967295 records"},
        {"one record too many", Patched(good, 20, {3, 0, 0, 0}), "a.txt record 3"},
        {"an absurd byte count", Patched(Patched(good, 19, {0}), 20, {0xff, 0xff, 0xff, 0xff}), "truncated"},
        {"a damaged check", Patched(good, 24, {static_cast<uint8_t>(good[24] ^ 1)}), "damaged"},
        {"a template index out of range", OneRecordPack(FirstRecordStream(20, 0, 0, 0)),
         "a.txt record 1: template index 20"},
        {"x under zero", OneRecordPack(FirstRecordStream(0, 0, -171, 0)), "a.txt record 1: x -1"},
        {"x over five digits", OneRecordPack(FirstRecordStream(0, 0, 9830, 0)), "a.txt record 1: x 10000"},
        {"z over five digits", OneRecordPack(FirstRecordStream(0, 10000, 0, 0)), "a.txt record 1: z 10000"},
        {"a turn over four digits", OneRecordPack(FirstRecordStream(0, 0, 0, 67)), "a.txt record 1: turn 67"},
        {"bytes after the last file", good + "x", "1 bytes after the end of the coded records"},
        {"a path leaving the folder", levels::PackLevels({{"../a.txt", "x"}}), "not a plain relative path"},
        {"an absolute path", levels::PackLevels({{"/a.txt", "x"}}), "not a plain relative path"},
        {"an empty path", levels::PackLevels({{"", "x"}}), "not a plain relative path"},
        {"an empty path part", levels::PackLevels({{"LevelE//a.txt", "x"}}), "not a plain relative path"},
    };
    // The reason is searched for as a substring, so the wording around it may change without
    // breaking these cases.
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(levels::UnpackLevels(c.pack, error)) << c.what;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    }
}

TEST(LevelPack, TruncatedOrAlteredPacksNeverReadPastTheEnd) {
    // A raw file between two compact ones puts cuts and changes into both kinds of storage.
    const std::string good =
        levels::PackLevels({{"LevelE/a.txt", kLevel}, {"LevelM/b.txt", "raw\r\n"}, {"LevelH/c.txt", kLevel}});
    // Stops one byte short of the full size, because the whole pack is valid.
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
            // Files and a reason must exclude each other: neither both nor none. A changed byte
            // may still unpack, for example when the new value equals the old one.
            EXPECT_EQ(files.has_value(), error.empty()) << "byte " << at << " set to " << int(value);
        }
}

// Random damage to the coded records of real levels: whatever the reader gives back is the files
// as packed, or nothing with a reason (the check over the records catches a stream that still
// decodes); a pack cut anywhere is refused.
TEST(LevelPack, DamagedOrCutRecordsComeBackWholeOrNotAtAll) {
    // Eight levels keep 400 trials quick, and the raw file shows that damage to the records
    // doesn't pass into files stored as they are.
    std::vector<PackedFile> files = ShippedLevels();
    files.resize(8);
    files.push_back({"LevelE/notes.txt", "hand-made\n"});
    const std::string good = levels::PackLevels(files);
    // Finds where the coded records begin, behind all headers and raw bytes. For the single
    // "a.txt" above this gives 14 + 4 + 5 + 1 + 4 = 28. It has to follow the pack's layout, or the
    // damage would land in a header instead.
    std::size_t stream = 4 + 2 + 4 + 4;  // magic, version, count, check
    for (const PackedFile& f : files)
        stream += 4 + f.path.size() + 1 + 4 + (levels::IsCompactLevel(f.bytes) ? 0 : f.bytes.size());
    // Also keeps the modulo below from dividing by zero.
    ASSERT_LT(stream, good.size());
    // The fixed seed makes a failing trial number repeat the same damage on the next run.
    std::mt19937 random(20261224);
    for (int trial = 0; trial < 400; ++trial) {
        std::string pack = good;
        // One to three bytes are hit. A hit may write the value already there, so a pack that
        // still unpacks is allowed, provided the files are the ones packed.
        for (int i = 0; i <= trial % 3; ++i)
            pack[stream + random() % (pack.size() - stream)] = static_cast<char>(random());
        std::string error;
        const std::optional<std::vector<PackedFile>> back = levels::UnpackLevels(pack, error);
        if (back) {
            EXPECT_EQ(error, "") << "trial " << trial;
            ExpectSameFiles(*back, files);
        } else {
            EXPECT_NE(error, "") << "trial " << trial;
        }
        // The remainder is below the full size, so at least one byte is missing.
        const std::size_t cut = random() % good.size();
        EXPECT_FALSE(levels::UnpackLevels(good.substr(0, cut), error)) << "cut at " << cut;
        EXPECT_NE(error, "") << "cut at " << cut;
    }
}

}  // namespace

/*
 * Checks the way from level text to placed pieces and back. Raw text is cleaned by one of two
 * routes, CleanLevelResource for a whole resource or CleanLayoutFile for separate lines, then
 * split at '*' into records and at ',' into fields, and each record is sorted by kind before its
 * numbers are converted. WriteRecordLine goes the other way, and the last test joins both
 * directions. The tests share no state, and most walk a table of cases.
 */
#include "levels/LevelRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using levels::RecordKind;

// Each character adds its code minus '0' at its decimal place, with no check that it is a digit.
// In "-0050" the '-' counts as -3, giving -30000 + 50 = -29950; in "1a" the 'a' counts as 49,
// giving 10 + 49 = 59. A field of more than five characters gives 0, as an empty one does.
TEST(ReadNumber, ReadsEveryCharacterAsADigit) {
    struct Case {
        const char* field;
        int value;
    } cases[] = {
        {"00150", 150}, {"150", 150},   {"000150", 0}, {"", 0},        {"-0050", -29950},
        {"99999", 99999}, {"0", 0},     {"1a", 59},    {"123456", 0}, {"0900", 900},
    };
    for (const Case& c : cases) EXPECT_EQ(levels::ReadNumber(c.field), c.value) << '"' << c.field << '"';
}

// Quotes, plus signs, blanks, tabs and line ends go wherever they stand, even inside a field. A
// leading '/' and the letter z have no special meaning on this route, unlike in CleanLayoutFile.
TEST(CleanLevelResource, RemovesNoiseEverywhereAndNothingElse) {
    struct Case {
        const char* text;
        const char* cleaned;
    } cases[] = {
        {"\"S01,0001,*\"+\r\n", "S01,0001,*"},
        {"S 0\t1,'x'", "S01,x"},
        {"\"B0+2\",1", "B02,1"},
        {"/comment,stays*", "/comment,stays*"},
        {"zS01z", "zS01z"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(levels::CleanLevelResource(c.text), c.cleaned) << c.text;
}

// Lines are trimmed one by one and joined with nothing between them, so the '*' in the text is
// what separates records. The letter z is trimmed at the ends along with quotes, plus signs and
// blanks, but stays inside a line.
TEST(CleanLayoutFile, SkipsCommentsAndTrimsOnlyTheEnds) {
    struct Case {
        std::vector<std::string> lines;
        const char* cleaned;
    } cases[] = {
        {{"\"S01,0001,*\"+", ","}, "S01,0001,*,"},
        {{"/ a note", "\"S02,*\"+"}, "S02,*"},
        {{"", "  ", "z\"S03,z,*\"z"}, "S03,z,*"},
        {{"\"S 04,*\"+\r"}, "S 04,*"},
        // A comment must start the raw line; trimming leaves the inner spaces.
        {{" /not a comment"}, "/not a comment"},
        {{}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(levels::CleanLayoutFile(c.lines), c.cleaned);
}

// Counts the records that are complete pieces and not hazards. The kind is tested first, so the
// piece of an incomplete record is never asked.
int CountOf(const std::string& cleaned) {
    int n = 0;
    for (auto& r : levels::ReadRecords(cleaned))
        if (r.kind == RecordKind::Piece && r.piece.Counted()) ++n;
    return n;
}

// Splitting gives one record more than there are '*' signs, so empty text still gives one and a
// closing '*' leaves an extra one behind. Only the B template is left out of the count; the
// unfamiliar X07 is counted.
TEST(ReadRecords, CountsOnlyCompleteNonHazardRecords) {
    const std::string s = "S01,0001,000,01700,00050,03000,0000,0000,0000,050,050,050,";
    const std::string b = "B01,0002,000,01000,00000,04000,0000,0000,0000,050,050,050,";
    struct Case {
        std::string text;
        std::size_t records;
        int count;
    } cases[] = {
        {"", 1, 0},
        {s + "*,", 2, 1},
        {b + "*" + b + "*", 3, 0},
        {s + "*" + b + "*" + s, 3, 2},
        {"S01,1,2,3,4,5*", 2, 0},
        {"X07,0001,000,00100,00000,00100,0000,0000,0000,050,050,050", 1, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(levels::ReadRecords(c.text).size(), c.records) << c.text;
        EXPECT_EQ(CountOf(c.text), c.count) << c.text;
    }
}

// The field count is the number of commas plus one, which makes it 1 for empty text. The cases
// stand on both sides of each limit: 6 fields are ignored, 7 and 11 are truncated, 12 make a
// piece, and further fields do no harm. A full record with an empty first field is unnamed.
TEST(ReadRecord, SortsShortAndUnnamedRecords) {
    struct Case {
        const char* record;
        RecordKind kind;
        std::size_t fields;
    } cases[] = {
        {"", RecordKind::Ignored, 1},
        {",", RecordKind::Ignored, 2},
        {"S01,1,2,3,4,5", RecordKind::Ignored, 6},
        {"S01,1,2,3,4,5,6", RecordKind::Truncated, 7},
        {"S01,1,2,3,4,5,6,7,8,9,10", RecordKind::Truncated, 11},
        {",0001,000,00100,00000,00100,0000,0000,0000,050,050,050,", RecordKind::Unnamed, 13},
        {"S01,0001,000,00100,00000,00100,0000,0000,0000,050,050,050", RecordKind::Piece, 12},
        {"S01,0001,000,00100,00000,00100,0000,0000,0000,050,050,050,extra,more", RecordKind::Piece, 14},
    };
    for (const Case& c : cases) {
        levels::LevelRecord r = levels::ReadRecord(c.record);
        EXPECT_EQ(r.kind, c.kind) << c.record;
        EXPECT_EQ(r.fieldCount, c.fields) << c.record;
    }
}

// Positions are divided by 100, angles by 10 and scales by 50: 01725 becomes 17.25, 3599 becomes
// 359.9 and 025 becomes 0.5. The "abc" in the third field doesn't keep the record from being a
// piece.
TEST(ReadRecord, ConvertsHundredthsTenthsAndFiftieths) {
    levels::LevelRecord r = levels::ReadRecord("S05,0009,abc,01725,00050,31000,0900,1800,3599,050,025,100,");
    ASSERT_EQ(r.kind, RecordKind::Piece);
    EXPECT_EQ(r.piece.templateName, "S05");
    EXPECT_NEAR(r.piece.position.x, 17.25f, 1e-4f);
    EXPECT_NEAR(r.piece.position.y, 0.5f, 1e-4f);
    EXPECT_NEAR(r.piece.position.z, 310.0f, 1e-3f);
    EXPECT_NEAR(r.piece.rotation.x, 90.0f, 1e-4f);
    EXPECT_NEAR(r.piece.rotation.y, 180.0f, 1e-4f);
    EXPECT_NEAR(r.piece.rotation.z, 359.9f, 1e-3f);
    EXPECT_NEAR(r.piece.scale.x, 1.0f, 1e-6f);
    EXPECT_NEAR(r.piece.scale.y, 0.5f, 1e-6f);
    EXPECT_NEAR(r.piece.scale.z, 2.0f, 1e-6f);
}

// The "(Clone)" ending is dropped from the name, and the values are scaled up: 1.5 to 00150, 90
// degrees to 0900, a scale of 1 to 050.
TEST(WriteRecordLine, WritesTheThirdPieceOfTheExample) {
    levels::PieceSnapshot p{"S01(Clone)", {1.5f, 0.25f, 12.0f}, {0, 90, 0}, {1, 1, 1}};
    const std::string line = levels::WriteRecordLine(p, 3);
    EXPECT_EQ(line, "\"S01,0003,000,00150,00025,01200,0000,0900,0000,050,050,050,*\"+");

    const std::string cleaned = levels::CleanLevelResource(line);
    // The fields are views, so the cleaned text is held in a variable that outlives them. The
    // comma before '*' leaves an empty thirteenth field.
    std::vector<std::string_view> fields = levels::SplitAt(levels::SplitAt(cleaned, '*')[0], ',');
    ASSERT_EQ(fields.size(), 13u);
    EXPECT_EQ(fields[12], "");
}

TEST(WriteRecordLine, FormatsEdgeValues) {
    struct Case {
        levels::PieceSnapshot piece;
        int number;
        const char* line;
    } cases[] = {
        // A second name part of three characters is the code; any other length gives 000.
        {{"B02,XYZ", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}}, 12, "\"B02,0012,XYZ,00000,00000,00000,0000,0000,0000,050,050,050,*\"+"},
        {{"B02,XY", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}}, 1, "\"B02,0001,000,00000,00000,00000,0000,0000,0000,050,050,050,*\"+"},
        // Negative and large coordinates take more than five characters.
        {{"S07", {-1.5f, 1000.0f, 999.99f}, {0, 0, 0}, {1, 1, 1}}, 1, "\"S07,0001,000,-00149,100000,99999,0000,0000,0000,050,050,050,*\"+"},
        // An angle just below 360 wraps to 0; scales are stored as fiftieths, rounded.
        {{"S03", {0, 0, 0}, {359.995f, 270, 45.5f}, {0.5f, 2, 0.02f}}, 10000, "\"S03,10000,000,00000,00000,00000,0000,2700,0455,025,100,001,*\"+"},
        // A broken transform (NaN, infinite, far beyond a float's integers) writes 0 or a held
        // number of more than five characters, which reads back as 0, instead of an undefined cast.
        {{"S04", {NAN, INFINITY, -INFINITY}, {NAN, 1e30f, -1e30f}, {NAN, 1e30f, -1e30f}}, 1,
         "\"S04,0001,000,00000,1000000000,-1000000000,0000,1000000000,-1000000000,000,1000000000,-1000000000,*\"+"},
    };
    // The widths are minimums, not limits: running number 10000 takes five digits where four are
    // usual, and a height of 1000 is written as 100000. The angle 359.995 rounds to 3600 tenths
    // before it wraps to 0000.
    for (const Case& c : cases) EXPECT_EQ(levels::WriteRecordLine(c.piece, c.number), c.line);
}

// The positions stay from 0 to 999.99, because 99999 is the largest that fits the five characters
// ReadNumber accepts.
TEST(WriteRecordLine, RoundTripsThroughTheLayoutReader) {
    struct Case {
        platform::Vec3 position, rotation, scale;
    } cases[] = {
        {{1.5f, 0.25f, 12.0f}, {0, 90, 0}, {1, 1, 1}},
        {{0, 0, 0}, {0, 0, 0}, {0.5f, 0.5f, 0.5f}},
        {{33.0f, 0.0f, 489.99f}, {359.9f, 0.1f, 180.0f}, {1.2f, 0.8f, 1.0f}},
        {{999.99f, 17.01f, 300.0f}, {12.3f, 45.6f, 78.9f}, {2, 3, 4}},
    };
    for (const Case& c : cases) {
        // The closing line follows the last '*', which is why two records come back and the second
        // is ignored.
        std::vector<std::string> file = {levels::WriteRecordLine({"S01(Clone)", c.position, c.rotation, c.scale}, 1),
                                         levels::kLayoutClosingLine};
        std::vector<levels::LevelRecord> records = levels::ReadRecords(levels::CleanLayoutFile(file));
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(records[1].kind, RecordKind::Ignored);
        ASSERT_EQ(records[0].kind, RecordKind::Piece);
        const levels::LevelPiece& p = records[0].piece;
        EXPECT_EQ(p.templateName, "S01");
        // The tolerances follow the stored units: a hundredth for positions, a tenth for angles.
        // Scales are rounded to the nearest fiftieth, so they are off by at most 0.01.
        EXPECT_NEAR(p.position.x, c.position.x, 0.01f);
        EXPECT_NEAR(p.position.y, c.position.y, 0.01f);
        EXPECT_NEAR(p.position.z, c.position.z, 0.01f);
        EXPECT_NEAR(p.rotation.x, c.rotation.x, 0.1f);
        EXPECT_NEAR(p.rotation.y, c.rotation.y, 0.1f);
        EXPECT_NEAR(p.rotation.z, c.rotation.z, 0.1f);
        EXPECT_NEAR(p.scale.x, c.scale.x, 0.01f);
        EXPECT_NEAR(p.scale.y, c.scale.y, 0.01f);
        EXPECT_NEAR(p.scale.z, c.scale.z, 0.01f);
    }
}

}  // namespace

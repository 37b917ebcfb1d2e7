/*
 * Converts level text to records and scene pieces back to record lines. Raw text first passes
 * through one of two cleaners, which strip noise but keep the commas and asterisks that give it
 * structure. ReadRecords then cuts it at each '*', and ReadRecord sorts each part by its field
 * count and scales the numbers to scene units. Writing runs the other way, from floats to padded
 * steps. The functions keep no state, but split parts are views, so the text must outlive them.
 */
#include "levels/LevelRecords.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "platform/numbers.h"

namespace levels {
namespace {

bool IsResourceNoise(char c) {
    return c == '"' || c == '\'' || c == ' ' || c == '+' || c == '\r' || c == '\n' || c == '\t';
}

bool IsLayoutEdge(char c) {
    return c == '"' || c == ' ' || c == '+' || c == '\r' || c == '\t' || c == '\'' || c == 'z';
}

std::string_view TrimLayoutEdges(std::string_view line) {
    while (!line.empty() && IsLayoutEdge(line.front())) line.remove_prefix(1);
    while (!line.empty() && IsLayoutEdge(line.back())) line.remove_suffix(1);
    return line;
}

// A stored step count of a float. A value past a million steps reads back as 0 in any case (six or
// more characters), so it is held there; NaN is written as 0.
long long Steps(float value) {
    constexpr long long kLimit = 1000000000;
    return std::isnan(value) ? 0 : platform::TruncateClamped(value, -kLimit, kLimit);
}

// Reads up to `first` + 2 unchecked; ReadRecord calls it only once twelve fields are present, so
// index 11 is the highest.
platform::Vec3 ReadTriple(const std::string_view* fields, std::size_t first, float unit) {
    return {static_cast<float>(ReadNumber(fields[first])) * unit,
            static_cast<float>(ReadNumber(fields[first + 1])) * unit,
            static_cast<float>(ReadNumber(fields[first + 2])) * unit};
}

}  // namespace

std::string CleanLevelResource(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (!IsResourceNoise(c)) out.push_back(c);
    return out;
}

std::string CleanLayoutFile(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) {
        // Tested before trimming, so a '/' behind a space or quote does not skip the line.
        if (line.empty() || line.front() == '/') continue;
        // Trimming stops at '*', so `"S01,...,050,*"+` keeps the separator that divides it from
        // the next line.
        out += TrimLayoutEdges(line);
    }
    return out;
}

std::vector<std::string_view> SplitAt(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    // A separator at the very end leaves `start` at the text's size, which gives one last empty
    // part: "a*" yields "a" and "".
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

int ReadNumber(std::string_view field) {
    // The length limit also keeps the sum below far within int, whatever the characters.
    if (field.empty() || field.size() >= 6) return 0;
    int value = 0;
    // Every character counts as a digit, as the shipped levels were written: '-' adds -3.
    for (char c : field) value = value * 10 + (static_cast<int>(static_cast<unsigned char>(c)) - '0');
    return value;
}

LevelRecord ReadRecord(std::string_view record) {
    LevelRecord out;
    // Only the first fields are read; the rest are counted. No allocation: a level has
    // thousands of records.
    std::array<std::string_view, kFullRecordFields> fields;
    std::size_t count = 0;
    for (std::size_t start = 0;;) {
        const std::size_t end = record.find(',', start);
        // Later fields are only counted: a written line has a comma before its '*', so it counts
        // 13 with the last one empty.
        if (count < fields.size())
            fields[count] = record.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        ++count;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    out.fieldCount = count;
    if (count < kMinRecordFields) return out;
    if (count < kFullRecordFields) {
        out.kind = RecordKind::Truncated;
        return out;
    }
    if (fields[0].empty()) {
        out.kind = RecordKind::Unnamed;
        return out;
    }
    out.kind = RecordKind::Piece;
    out.piece.templateName = std::string(fields[0]);
    // Fields 1 and 2 are not used. Position "01700" becomes 17 units, rotation "0900" 90 degrees
    // and scale "050" 1.
    out.piece.position = ReadTriple(fields.data(), 3, kPositionUnit);
    out.piece.rotation = ReadTriple(fields.data(), 6, kRotationUnit);
    out.piece.scale = ReadTriple(fields.data(), 9, kScaleUnit);
    return out;
}

std::vector<LevelRecord> ReadRecords(std::string_view cleanedText) {
    // Text after the last '*', even if empty, still makes a record, usually an Ignored one.
    const std::vector<std::string_view> parts = SplitAt(cleanedText, '*');
    std::vector<LevelRecord> records;
    records.reserve(parts.size());
    for (std::string_view record : parts) records.push_back(ReadRecord(record));
    return records;
}

namespace {
// The second comma-separated part of an object name; none without a comma.
std::optional<std::string_view> SecondPart(std::string_view name) {
    const std::size_t comma = name.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const std::string_view rest = name.substr(comma + 1);
    return rest.substr(0, rest.find(','));
}
}  // namespace

bool HasRecordCode(std::string_view name) {
    const std::optional<std::string_view> part = SecondPart(name);
    return part && part->size() == 3;
}

std::string RecordCode(std::string_view name) {
    return HasRecordCode(name) ? std::string(*SecondPart(name)) : std::string("000");
}

std::string PadNumber(long long value, int digits) {
    // The sign is not counted in the width: -5 with four digits gives "-0005". Longer values are
    // not cut.
    std::string body = std::to_string(std::llabs(value));
    if (static_cast<int>(body.size()) < digits) body.insert(0, static_cast<std::size_t>(digits) - body.size(), '0');
    return value < 0 ? "-" + body : body;
}

std::string WriteRecordLine(const PieceSnapshot& piece, int runningNumber) {
    std::string line = "\"";
    line += piece.name.substr(0, 3) + ",";
    line += PadNumber(runningNumber, 4) + ",";
    line += RecordCode(piece.name) + ",";
    // Steps truncates, so the small nudge lifts values just under a step: 1.2999 is stored as 130,
    // not 129.
    for (float coordinate : {piece.worldPosition.x, piece.worldPosition.y, piece.worldPosition.z})
        line += PadNumber(Steps((coordinate + 0.004f) * 100.0f), 5) + ",";
    for (float angle : {piece.worldEuler.x, piece.worldEuler.y, piece.worldEuler.z}) {
        float a = angle + 0.01f;
        // The nudge can carry an angle past a full turn: 359.995 becomes 0.005 and is stored as
        // 0000.
        if (a >= 360.0f) a -= 360.0f;
        line += PadNumber(Steps(a * 10.0f), 4) + ",";
    }
    for (float s : {piece.localScale.x, piece.localScale.y, piece.localScale.z})
        line += PadNumber(Steps(std::round(s * kWrittenScaleSteps)), 3) + ",";
    line += "*\"+";
    return line;
}

}  // namespace levels

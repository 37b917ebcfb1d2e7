#pragma once
// The level text format: records separated by '*', fields separated by ','. A level resource
// and the layout tool's file are cleaned differently, then read the same way. The writer
// produces the layout tool's quoted record lines.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace levels {

/// Fields a record needs to be taken at all.
inline constexpr std::size_t kMinRecordFields = 7;
/// Fields a record needs to build a piece (template, number, code, 3 position, 3 rotation, 3 scale).
inline constexpr std::size_t kFullRecordFields = 12;
/// Units per stored position step (hundredths).
inline constexpr float kPositionUnit = 0.01f;
/// Degrees per stored rotation step (tenths).
inline constexpr float kRotationUnit = 0.1f;
/// Scale per stored scale step (fiftieths).
inline constexpr float kScaleUnit = 0.02f;
/// The last line of a layout file.
inline constexpr const char* kLayoutClosingLine = ",";

/// A level resource with every quote, apostrophe, space, plus sign, line end and tab removed.
std::string CleanLevelResource(std::string_view text);
/// A layout file's lines joined without separators: empty lines and lines starting with '/'
/// skipped, quotes, apostrophes, spaces, plus signs, CR, tabs and 'z' trimmed from both ends.
std::string CleanLayoutFile(const std::vector<std::string>& lines);
/// `text` cut at every `separator`; n separators give n + 1 parts, empty ones included.
std::vector<std::string_view> SplitAt(std::string_view text, char separator);
/// A stored number: each character adds its code minus '0' (no sign, no digit check);
/// an empty field or one of six or more characters reads 0.
int ReadNumber(std::string_view field);

/// How a record was read.
enum class RecordKind {
    Ignored,    ///< fewer than 7 fields: takes nothing and counts nothing
    Truncated,  ///< 7 to 11 fields: too short to place a piece
    Unnamed,    ///< complete but field 0 is empty: no template to load
    Piece,      ///< a piece to build
};

/// One piece of a level, converted to scene units.
struct LevelPiece {
    std::string templateName;  ///< field 0, loaded as "Fbx/" + templateName
    platform::Vec3 position;   ///< relative to the board root, units
    platform::Vec3 rotation;   ///< world Euler angles, degrees
    platform::Vec3 scale;      ///< local scale
    /// Counted unless it is a hazard (template name beginning with 'B').
    bool Counted() const { return !templateName.starts_with('B'); }
};

/// One record of a level text and what it yielded.
struct LevelRecord {
    RecordKind kind = RecordKind::Ignored;
    std::size_t fieldCount = 0;
    LevelPiece piece;  ///< set when kind is Piece
};

/// Reads one record (the text between two '*').
LevelRecord ReadRecord(std::string_view record);
/// Reads every record of a cleaned level text, in order; empty records included.
std::vector<LevelRecord> ReadRecords(std::string_view cleanedText);

/// What the layout tool records of a piece on the board.
struct PieceSnapshot {
    std::string name;                ///< the scene object's name; needs at least three characters
    platform::Vec3 worldPosition;    ///< units
    platform::Vec3 worldEuler;       ///< degrees in [0, 360)
    platform::Vec3 localScale;
};

/// Stored scale steps per unit of local scale: the writer stores scale × 50 so a saved layout loads back at its own scale.
inline constexpr float kWrittenScaleSteps = 50.0f;

/// Whether an object name carries a code: a second comma-separated part of exactly three characters.
bool HasRecordCode(std::string_view name);
/// The field-2 code of an object name: its code when it has one, else "000".
std::string RecordCode(std::string_view name);
/// `value` in decimal with at least `digits` digits, zero-padded, a minus sign before the digits when negative.
std::string PadNumber(long long value, int digits);
/// The quoted record line of a piece with its running number (from 1): `"S01,0003,000,...,050,*"+`.
/// The name must have at least three characters.
std::string WriteRecordLine(const PieceSnapshot& piece, int runningNumber);

}  // namespace levels

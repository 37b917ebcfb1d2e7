#include "levels/LevelPack.h"

// The layout, little-endian:
//   "GLPK", u16 version (1), u32 file count
//   per file: u32 path length, the path, u8 mode (0 as is, 1 records),
//             u32 byte count (mode 0) or record count (mode 1)
//   the bytes of every mode-0 file, in file order
//   six columns over the records of every mode-1 file, in file order, one byte per record each:
//   template index, x/10 low and high byte, z/10 step from the record before (0 for a file's
//   first) low and high byte, turn/150.
// Columns across all files, with 16-bit values split into a low and a high column, gzip best:
// the shipped levels take about 180 KB, 205 KB with columns per file, 680 KB as text.

#include <algorithm>
#include <array>
#include <cstdint>

#include "levels/LevelRecords.h"

namespace levels {
namespace {

constexpr std::string_view kMagic = "GLPK";
constexpr uint16_t kVersion = 1;
constexpr uint8_t kStoredAsIs = 0;
constexpr uint8_t kStoredAsRecords = 1;
// Template names by index: the order is part of the format.
// New names go at the end, so the index of every older one stays.
constexpr std::array<std::string_view, 20> kTemplates = {"S01", "S02", "S03", "S04", "S05", "S06", "S07",
                                                         "S08", "B01", "B02", "B03", "B04", "SR1", "SA1",
                                                         "SD1", "BL1", "BP1", "BF1", "BF2", "BM1"};
constexpr int kMaxTenths = 9999;  // five digits of hundredths, in steps of ten
constexpr int kTurnStep = 150;
constexpr int kMaxTurn = 9999 / kTurnStep;  // four digits of tenths of a degree
constexpr uint32_t kMaxRecords = 9999;      // four-digit running numbers
constexpr std::size_t kColumns = 6;
// Path length, one path byte, mode, count.
constexpr std::size_t kSmallestEntry = 4 + 1 + 1 + 4;
constexpr std::string_view kClosing = ",\n";

/// One record of a compact file: positions in tenths of a unit, the turn in steps of 15 degrees.
struct CompactRecord {
    uint8_t templateIndex = 0;
    uint16_t x = 0;
    uint16_t z = 0;
    uint8_t turn = 0;
};

// A record line with the varying fields blank; their places are filled in by WriteCompact.
constexpr std::string_view kLine = "\"TTT,NNNN,000,XXXXX,00000,ZZZZZ,0000,YYYY,0000,050,050,050,*\"+\n";
constexpr std::size_t kNameAt = 1, kNumberAt = 5, kXAt = 14, kZAt = 26, kTurnAt = 37;

// `value` as `width` zero-padded digits at `at`; the value fits.
void PutDigits(char* at, std::size_t width, int value) {
    for (std::size_t i = width; i-- > 0; value /= 10) at[i] = static_cast<char>('0' + value % 10);
}

// Filled in place rather than formatted field by field: the browser unpacks 80 000 records at start-up.
std::string WriteCompact(const std::vector<CompactRecord>& records) {
    std::string text(records.size() * kLine.size() + kClosing.size(), '\0');
    char* line = text.data();
    for (std::size_t i = 0; i < records.size(); ++i, line += kLine.size()) {
        const CompactRecord& r = records[i];
        kLine.copy(line, kLine.size());
        kTemplates[r.templateIndex].copy(line + kNameAt, 3);
        PutDigits(line + kNumberAt, 4, static_cast<int>(i) + 1);
        PutDigits(line + kXAt, 5, r.x * 10);
        PutDigits(line + kZAt, 5, r.z * 10);
        PutDigits(line + kTurnAt, 4, r.turn * kTurnStep);
    }
    kClosing.copy(line, kClosing.size());
    return text;
}

// Up to five decimal digits, or -1 for anything else.
int Digits(std::string_view field) {
    if (field.empty() || field.size() > 5) return -1;
    int value = 0;
    for (char c : field) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Only the varying fields are read; the round trip in CompactForm checks every other byte.
std::optional<CompactRecord> ReadCompactLine(std::string_view line) {
    const std::vector<std::string_view> fields = SplitAt(line, ',');
    if (fields.size() != 13 || fields[0].size() != 4 || fields[0][0] != '"') return std::nullopt;
    const auto name = std::find(kTemplates.begin(), kTemplates.end(), fields[0].substr(1));
    const int x = Digits(fields[3]), z = Digits(fields[5]), turn = Digits(fields[7]);
    if (name == kTemplates.end() || x < 0 || z < 0 || turn < 0 || x % 10 || z % 10 || turn % kTurnStep ||
        turn / kTurnStep > kMaxTurn)
        return std::nullopt;
    return CompactRecord{static_cast<uint8_t>(name - kTemplates.begin()), static_cast<uint16_t>(x / 10),
                         static_cast<uint16_t>(z / 10), static_cast<uint8_t>(turn / kTurnStep)};
}

std::optional<std::vector<CompactRecord>> ReadCompact(std::string_view text) {
    std::vector<CompactRecord> records;
    while (text != kClosing) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos || records.size() == kMaxRecords) return std::nullopt;
        const std::optional<CompactRecord> record = ReadCompactLine(text.substr(0, end));
        if (!record || (!records.empty() && record->z < records.back().z)) return std::nullopt;
        records.push_back(*record);
        text.remove_prefix(end + 1);
    }
    return records;
}

// The records of `text` when writing them back gives `text` byte for byte.
std::optional<std::vector<CompactRecord>> CompactForm(std::string_view text) {
    std::optional<std::vector<CompactRecord>> records = ReadCompact(text);
    if (!records || WriteCompact(*records) != text) return std::nullopt;
    return records;
}

void Put8(std::string& out, uint8_t value) { out.push_back(static_cast<char>(value)); }
void Put16(std::string& out, uint16_t value) {
    Put8(out, static_cast<uint8_t>(value & 0xff));
    Put8(out, static_cast<uint8_t>(value >> 8));
}
void Put32(std::string& out, uint32_t value) {
    Put16(out, static_cast<uint16_t>(value & 0xffff));
    Put16(out, static_cast<uint16_t>(value >> 16));
}

void PutColumns(const std::vector<CompactRecord>& records, std::array<std::string, kColumns>& columns) {
    uint16_t previousZ = 0;
    for (const CompactRecord& r : records) {
        const uint16_t step = static_cast<uint16_t>(r.z - previousZ);
        previousZ = r.z;
        Put8(columns[0], r.templateIndex);
        Put8(columns[1], static_cast<uint8_t>(r.x & 0xff));
        Put8(columns[2], static_cast<uint8_t>(r.x >> 8));
        Put8(columns[3], static_cast<uint8_t>(step & 0xff));
        Put8(columns[4], static_cast<uint8_t>(step >> 8));
        Put8(columns[5], r.turn);
    }
}

/// Reads a pack front to back; the first read past the end fails, says where, and every later
/// read gives nothing.
class Reader {
public:
    Reader(std::string_view data, std::string& error) : data_(data), error_(error) {}
    bool Ok() const { return ok_; }
    std::size_t At() const { return at_; }
    std::size_t Left() const { return data_.size() - at_; }

    std::string_view Bytes(std::size_t count, const std::string& what) {
        if (!ok_) return {};
        if (count > Left()) {
            Fail("truncated: " + what + " needs " + std::to_string(count) + " bytes at byte " + std::to_string(at_) +
                 ", " + std::to_string(Left()) + " are left");
            return {};
        }
        std::string_view bytes = data_.substr(at_, count);
        at_ += count;
        return bytes;
    }
    uint32_t Number(std::size_t width, const std::string& what) {
        const std::string_view bytes = Bytes(width, what);
        uint32_t value = 0;
        for (std::size_t i = bytes.size(); i-- > 0;) value = value << 8 | static_cast<uint8_t>(bytes[i]);
        return value;
    }
    void Fail(std::string text) {
        if (!ok_) return;
        ok_ = false;
        error_ = std::move(text);
    }

private:
    std::string_view data_;
    std::string& error_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

// A path that stays inside the folder it is unpacked into.
bool PlainRelativePath(std::string_view path) {
    for (std::string_view part : SplitAt(path, '/'))
        if (part.empty() || part == "." || part == ".." || part.find('\0') != std::string_view::npos ||
            part.find('\\') != std::string_view::npos)
            return false;
    return true;
}

struct Entry {
    std::string path;
    uint8_t mode = kStoredAsIs;
    uint32_t count = 0;  // bytes or records
};

std::vector<Entry> ReadTable(Reader& in, uint32_t fileCount) {
    std::vector<Entry> entries;
    for (uint32_t i = 0; i < fileCount && in.Ok(); ++i) {
        const std::string which = "file " + std::to_string(i + 1) + " of " + std::to_string(fileCount);
        Entry entry;
        const uint32_t pathLength = in.Number(4, "the path length of " + which);
        entry.path = std::string(in.Bytes(pathLength, "the path of " + which));
        entry.mode = static_cast<uint8_t>(in.Number(1, "the mode of " + which));
        entry.count = in.Number(4, "the size of " + which);
        if (!in.Ok()) break;
        if (!PlainRelativePath(entry.path))
            in.Fail(which + ": path \"" + entry.path + "\" is not a plain relative path");
        else if (entry.mode != kStoredAsIs && entry.mode != kStoredAsRecords)
            in.Fail(which + " (" + entry.path + "): unknown mode " + std::to_string(entry.mode));
        else if (entry.mode == kStoredAsRecords && entry.count > kMaxRecords)
            in.Fail(which + " (" + entry.path + "): " + std::to_string(entry.count) + " records, at most " +
                    std::to_string(kMaxRecords));
        entries.push_back(std::move(entry));
    }
    return entries;
}

// Records [first, first + count) of the columns, which hold `total` records each.
std::optional<std::vector<CompactRecord>> ReadColumns(std::string_view columns, std::size_t total, std::size_t first,
                                                      uint32_t count, const std::string& path, std::string& error) {
    auto at = [&](std::size_t column, std::size_t record) {
        return static_cast<uint8_t>(columns[column * total + record]);
    };
    std::vector<CompactRecord> records;
    int z = 0;
    for (std::size_t i = first; i < first + count; ++i) {
        const int templateIndex = at(0, i), x = at(1, i) | at(2, i) << 8, turn = at(5, i);
        z += at(3, i) | at(4, i) << 8;
        std::string wrong;
        if (templateIndex >= static_cast<int>(kTemplates.size()))
            wrong = "template index " + std::to_string(templateIndex) + " of " + std::to_string(kTemplates.size());
        else if (x > kMaxTenths)
            wrong = "x " + std::to_string(x) + " tenths is over five digits";
        else if (z > kMaxTenths)
            wrong = "z " + std::to_string(z) + " tenths is over five digits";
        else if (turn > kMaxTurn)
            wrong = "turn " + std::to_string(turn) + " is over four digits";
        if (!wrong.empty()) {
            error = path + " record " + std::to_string(i - first + 1) + ": " + wrong;
            return std::nullopt;
        }
        records.push_back({static_cast<uint8_t>(templateIndex), static_cast<uint16_t>(x), static_cast<uint16_t>(z),
                           static_cast<uint8_t>(turn)});
    }
    return records;
}

}  // namespace

bool IsCompactLevel(std::string_view text) { return CompactForm(text).has_value(); }

std::string PackLevels(const std::vector<PackedFile>& files) {
    std::string table, raw;
    std::array<std::string, kColumns> columns;
    for (const PackedFile& file : files) {
        Put32(table, static_cast<uint32_t>(file.path.size()));
        table += file.path;
        if (std::optional<std::vector<CompactRecord>> records = CompactForm(file.bytes)) {
            Put8(table, kStoredAsRecords);
            Put32(table, static_cast<uint32_t>(records->size()));
            PutColumns(*records, columns);
        } else {
            Put8(table, kStoredAsIs);
            Put32(table, static_cast<uint32_t>(file.bytes.size()));
            raw += file.bytes;
        }
    }
    std::string pack(kMagic);
    Put16(pack, kVersion);
    Put32(pack, static_cast<uint32_t>(files.size()));
    pack += table;
    pack += raw;
    for (const std::string& column : columns) pack += column;
    return pack;
}

std::optional<std::vector<PackedFile>> UnpackLevels(std::string_view pack, std::string& error) {
    error.clear();
    Reader in(pack, error);
    if (in.Bytes(kMagic.size(), "the magic") != kMagic) {
        error = "not a level pack: it does not begin with \"GLPK\"";
        return std::nullopt;
    }
    const uint32_t version = in.Number(2, "the version");
    if (in.Ok() && version != kVersion)
        in.Fail("version " + std::to_string(version) + ", this build reads version " + std::to_string(kVersion));
    const uint32_t fileCount = in.Number(4, "the file count");
    if (in.Ok() && fileCount > in.Left() / kSmallestEntry)
        in.Fail("file count " + std::to_string(fileCount) + " cannot fit in the " + std::to_string(in.Left()) +
                " bytes after it");
    const std::vector<Entry> entries = in.Ok() ? ReadTable(in, fileCount) : std::vector<Entry>{};
    if (!in.Ok()) return std::nullopt;

    uint64_t rawBytes = 0, records = 0;
    for (const Entry& e : entries) (e.mode == kStoredAsIs ? rawBytes : records) += e.count;
    const uint64_t needed = rawBytes + records * kColumns;
    if (needed != in.Left()) {
        error = needed > in.Left() ? "truncated: the files need " + std::to_string(needed) +
                                         " bytes after the table, " + std::to_string(in.Left()) + " are left"
                                   : std::to_string(in.Left() - needed) + " bytes after the end of the last file";
        return std::nullopt;
    }
    const std::string_view columns = pack.substr(pack.size() - static_cast<std::size_t>(records * kColumns));
    std::vector<PackedFile> files;
    std::size_t firstRecord = 0;
    for (const Entry& e : entries) {
        PackedFile file{e.path, {}};
        if (e.mode == kStoredAsIs) {
            file.bytes = std::string(in.Bytes(e.count, e.path));
        } else {
            std::optional<std::vector<CompactRecord>> read =
                ReadColumns(columns, static_cast<std::size_t>(records), firstRecord, e.count, e.path, error);
            if (!read) return std::nullopt;
            file.bytes = WriteCompact(*read);
            firstRecord += e.count;
        }
        files.push_back(std::move(file));
    }
    return files;
}

}  // namespace levels

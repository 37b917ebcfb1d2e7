#include "levels/LevelPack.h"

// The layout, little-endian:
//   "GLPK", u16 version (2), u32 file count
//   per file: u32 path length, the path, u8 mode (0 as is, 1 records),
//             u32 byte count (mode 0) or record count (mode 1)
//   the bytes of every mode-0 file, in file order
//   u32 check: FNV-1a over every record's values, in file order
//   the records of every mode-1 file, in file order, range coded (RecordCoder) to the end.
// Each record is coded in the context of the one before: its template given the last template;
// its z step given both templates; its x as a step from the last x of its kind (collectible or
// hazard), given the templates, whether it shares the last record's row and the size of the
// kind's last step; its turn given whether the last piece of its template was turned. The
// shipped levels take about 168 KB (160 KB gzipped: the table's paths), against 189 KB gzipped
// as byte columns (the first version) and 680 KB as text.

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

#include "levels/LevelRecords.h"
#include "levels/RangeCoder.h"

namespace levels {
namespace {

constexpr std::string_view kMagic = "GLPK";
constexpr uint16_t kVersion = 2;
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
// A pack's records in all: a bound on what a damaged table can make the reader build (64 bytes
// of text a record), 13 times the shipped levels.
constexpr uint64_t kMaxPackRecords = 1u << 20;
constexpr std::size_t kCheckBytes = 4;
constexpr std::size_t kSmallestStream = 5;  // what the range coder writes for no records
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

// FNV-1a over the values of the records, so that a damaged stream that still decodes is caught.
class RecordCheck {
public:
    void Add(const CompactRecord& r) {
        for (uint32_t v : {uint32_t{r.templateIndex}, uint32_t{r.x}, uint32_t{r.z}, uint32_t{r.turn}})
            for (int i = 0; i < 2; ++i) hash_ = (hash_ ^ ((v >> (8 * i)) & 0xff)) * 16777619u;
    }
    uint32_t Value() const { return hash_; }

private:
    uint32_t hash_ = 2166136261u;
};

/// The models of the records: learnt across the whole pack, in file order.
class RecordCoder {
public:
    /// What the coder remembers within one file.
    struct FileState {
        int lastTemplate = kNone;
        int lastZ = 0;
        std::array<int, 2> lastX{kStartX, kStartX};  // by kind
        std::array<int, 2> lastStep{0, 0};
        std::array<int8_t, kTemplates.size()> lastTurn = Unturned();
    };

    void Encode(RangeEncoder& out, FileState& state, const CompactRecord& r) {
        templates_[state.lastTemplate].Encode(out, r.templateIndex);
        const int kind = Kind(r.templateIndex);
        zSteps_[state.lastTemplate][r.templateIndex].Encode(out, static_cast<uint32_t>(r.z - state.lastZ));
        XModel(state, r.templateIndex, r.z).Encode(out, r.x - state.lastX[kind]);
        TurnModel(state, r.templateIndex).Encode(out, std::min<uint32_t>(r.turn, kTurnEscape));
        if (r.turn >= kTurnEscape) out.EncodeDirect(r.turn - kTurnEscape, kTurnRestBits);
        Remember(state, r);
    }

    /// The next record, or none with `wrong` saying which value is out of range.
    std::optional<CompactRecord> Decode(RangeDecoder& in, FileState& state, std::string& wrong) {
        CompactRecord r;
        const uint32_t templateIndex = templates_[state.lastTemplate].Decode(in);
        if (templateIndex >= kTemplates.size()) {
            wrong = "template index " + std::to_string(templateIndex) + " of " + std::to_string(kTemplates.size());
            return std::nullopt;
        }
        r.templateIndex = static_cast<uint8_t>(templateIndex);
        const int kind = Kind(r.templateIndex);
        const uint32_t z = static_cast<uint32_t>(state.lastZ) + zSteps_[state.lastTemplate][templateIndex].Decode(in);
        if (z > kMaxTenths) {
            wrong = "z " + std::to_string(z) + " tenths is over five digits";
            return std::nullopt;
        }
        r.z = static_cast<uint16_t>(z);
        const int x = state.lastX[kind] + XModel(state, r.templateIndex, r.z).Decode(in);
        if (x < 0 || x > kMaxTenths) {
            wrong = "x " + std::to_string(x) + " tenths is not within five digits";
            return std::nullopt;
        }
        r.x = static_cast<uint16_t>(x);
        uint32_t turn = TurnModel(state, r.templateIndex).Decode(in);
        if (turn == kTurnEscape) turn += in.DecodeDirect(kTurnRestBits);
        if (turn > kMaxTurn) {
            wrong = "turn " + std::to_string(turn) + " is over four digits";
            return std::nullopt;
        }
        r.turn = static_cast<uint8_t>(turn);
        Remember(state, r);
        return r;
    }

private:
    static constexpr int kNone = static_cast<int>(kTemplates.size());  // before a file's first record
    static constexpr int kStartX = 170;                                 // the middle of the table
    static constexpr int kStepSizes = 7;                                 // bit lengths 0..5, and 6 above
    // Turns are whole steps of 15 degrees: under 31 in a tree, the rare larger ones after it.
    static constexpr uint32_t kTurnEscape = 31;
    static constexpr int kTurnRestBits = 6;
    static constexpr std::array<int8_t, kTemplates.size()> Unturned() {
        std::array<int8_t, kTemplates.size()> turns{};
        turns.fill(-1);
        return turns;
    }
    // Hazards, "B..", lie where the collectibles' line leaves room, so each kind steps from its own.
    static int Kind(uint8_t templateIndex) { return kTemplates[templateIndex][0] == 'B' ? 1 : 0; }
    static int StepSize(int step) {
        int size = 0;
        for (int v = step < 0 ? -step : step; v != 0 && size < kStepSizes - 1; v >>= 1) ++size;
        return size;
    }

    SignedModel& XModel(const FileState& state, uint8_t templateIndex, uint16_t z) {
        const int kind = Kind(templateIndex);
        const int by = kind == 1 ? templateIndex : state.lastTemplate;
        return xSteps_[kind][by][z == state.lastZ][StepSize(state.lastStep[kind])];
    }
    BitTree<5>& TurnModel(const FileState& state, uint8_t templateIndex) {
        const int last = state.lastTurn[templateIndex];
        return turns_[templateIndex][Kind(templateIndex) == 1 ? 3 : last < 0 ? 0 : last == 0 ? 1 : 2];
    }
    static void Remember(FileState& state, const CompactRecord& r) {
        const int kind = Kind(r.templateIndex);
        state.lastStep[kind] = r.x - state.lastX[kind];
        state.lastX[kind] = r.x;
        state.lastZ = r.z;
        state.lastTemplate = r.templateIndex;
        state.lastTurn[r.templateIndex] = static_cast<int8_t>(r.turn);
    }

    std::array<BitTree<5>, kTemplates.size() + 1> templates_{};
    std::array<std::array<NumberModel, kTemplates.size()>, kTemplates.size() + 1> zSteps_{};
    std::array<std::array<std::array<std::array<SignedModel, kStepSizes>, 2>, kTemplates.size() + 1>, 2> xSteps_{};
    std::array<std::array<BitTree<5>, 4>, kTemplates.size()> turns_{};
};

static_assert(kTemplates.size() <= 32 && kMaxTurn < 31 + 64 && kMaxTenths <= NumberModel::kMax,
              "the record coder's trees hold every value");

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

// The records of every mode-1 file, decoded from `stream` in file order into `files`.
bool DecodeRecords(std::string_view stream, uint32_t check, const std::vector<Entry>& entries,
                   std::vector<PackedFile>& files, std::string& error) {
    RangeDecoder in(stream);
    const auto coder = std::make_unique<RecordCoder>();
    RecordCheck sum;
    std::vector<CompactRecord> records;
    for (std::size_t f = 0; f < entries.size(); ++f) {
        if (entries[f].mode != kStoredAsRecords) continue;
        RecordCoder::FileState state;
        records.clear();
        for (uint32_t i = 0; i < entries[f].count; ++i) {
            std::string wrong;
            const std::optional<CompactRecord> r = coder->Decode(in, state, wrong);
            if (r && !in.Overran()) {
                records.push_back(*r);
                sum.Add(*r);
                continue;
            }
            const std::string where = entries[f].path + " record " + std::to_string(i + 1);
            error = in.Overran() ? "truncated: the coded records end before " + where : where + ": " + wrong;
            return false;
        }
        files[f].bytes = WriteCompact(records);
    }
    if (in.Read() != stream.size()) {
        error = std::to_string(stream.size() - in.Read()) + " bytes after the end of the coded records";
        return false;
    }
    if (sum.Value() != check) {
        error = "damaged: the records do not match the pack's check";
        return false;
    }
    return true;
}

}  // namespace

bool IsCompactLevel(std::string_view text) { return CompactForm(text).has_value(); }

std::string PackLevels(const std::vector<PackedFile>& files) {
    std::string table, raw;
    RangeEncoder coded;
    const auto coder = std::make_unique<RecordCoder>();
    RecordCheck sum;
    for (const PackedFile& file : files) {
        Put32(table, static_cast<uint32_t>(file.path.size()));
        table += file.path;
        if (std::optional<std::vector<CompactRecord>> records = CompactForm(file.bytes)) {
            Put8(table, kStoredAsRecords);
            Put32(table, static_cast<uint32_t>(records->size()));
            RecordCoder::FileState state;
            for (const CompactRecord& r : *records) {
                coder->Encode(coded, state, r);
                sum.Add(r);
            }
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
    Put32(pack, sum.Value());
    pack += coded.Finish();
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
        in.Fail("level pack version " + std::to_string(version) + ", this build reads version " +
                std::to_string(kVersion) + ": pack the levels again with this build's gleaner_levelpack");
    const uint32_t fileCount = in.Number(4, "the file count");
    if (in.Ok() && fileCount > in.Left() / kSmallestEntry)
        in.Fail("file count " + std::to_string(fileCount) + " cannot fit in the " + std::to_string(in.Left()) +
                " bytes after it");
    const std::vector<Entry> entries = in.Ok() ? ReadTable(in, fileCount) : std::vector<Entry>{};
    if (!in.Ok()) return std::nullopt;

    uint64_t rawBytes = 0, records = 0;
    for (const Entry& e : entries) (e.mode == kStoredAsIs ? rawBytes : records) += e.count;
    if (records > kMaxPackRecords) {
        error = std::to_string(records) + " records in all, at most " + std::to_string(kMaxPackRecords);
        return std::nullopt;
    }
    const uint64_t needed = rawBytes + kCheckBytes + kSmallestStream;
    if (needed > in.Left()) {
        error = "truncated: the files need at least " + std::to_string(needed) + " bytes after the table, " +
                std::to_string(in.Left()) + " are left";
        return std::nullopt;
    }
    std::vector<PackedFile> files;
    for (const Entry& e : entries)
        files.push_back({e.path, e.mode == kStoredAsIs ? std::string(in.Bytes(e.count, e.path)) : std::string()});
    const auto check = in.Number(kCheckBytes, "the check");
    if (!DecodeRecords(pack.substr(in.At()), check, entries, files, error)) return std::nullopt;
    return files;
}

}  // namespace levels

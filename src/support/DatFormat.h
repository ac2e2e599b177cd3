#pragma once
// The game data tables under Data\ (SceneData.Dat, Skill.Dat, Npc.Dat, Item.Dat, Talk.Dat,
// Compound2.Dat): files of fixed-size records, record 0 a header that carries the file's
// version. Every numeric field of records 1..N is stored scrambled, as (value + constant) XOR
// key with one key per field width, and every text keeps its length byte plain and its
// character bytes reversed. The keys and the constant of each file are this program's own;
// the readers (world/, items/, quests/) and the writers (tools/) take them, and the field
// layouts, from here.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

enum class TDatField : uint8_t { kPlain, kByte, kWord, kDword, kText };

// A run of fields of one kind from `Offset`: `Count` plain bytes, `Count` 8-, 16- or 32-bit
// numbers, or a text of a length byte and `Count` character bytes.
struct TDatSpan {
  uint16_t Offset;
  uint16_t Count;
  TDatField Kind;
};

struct TDatFormat {
  std::string_view Path;  // relative to the program folder
  uint16_t RecordSize;
  uint16_t Room;  // records the table can hold, the header included
  uint32_t Version;
  uint16_t VersionOffset;  // in the header record
  uint8_t VersionWidth;    // 1, 2 or 4 bytes
  uint8_t ByteKey;
  uint16_t WordKey;
  uint32_t DwordKey;
  uint8_t Subtract;
  std::span<const TDatSpan> Fields;  // in order, covering the whole record
};

namespace datformat_detail {
using F = TDatField;
inline constexpr TDatSpan kSceneFields[] = {
    {0, 1, F::kWord},  {2, 20, F::kText},  {23, 2, F::kByte},  {25, 7, F::kText},
    {33, 3, F::kByte}, {36, 11, F::kWord}, {58, 11, F::kWord}, {80, 4, F::kWord},
    {88, 4, F::kWord}, {96, 5, F::kByte},  {101, 5, F::kWord}, {111, 5, F::kDword},
};
inline constexpr TDatSpan kSkillFields[] = {
    {0, 20, F::kText},  {21, 1, F::kByte},  {22, 2, F::kWord},   {26, 1, F::kByte},
    {27, 1, F::kWord},  {29, 3, F::kByte},  {32, 16, F::kPlain}, {48, 1, F::kByte},
    {49, 1, F::kWord},  {51, 3, F::kByte},  {54, 6, F::kWord},   {66, 30, F::kText},
    {97, 1, F::kWord},  {99, 1, F::kByte},  {100, 2, F::kWord},  {104, 3, F::kByte},
    {107, 1, F::kWord}, {109, 9, F::kByte}, {118, 5, F::kWord},  {128, 5, F::kDword},
};
inline constexpr TDatSpan kNpcFields[] = {
    {0, 10, F::kText},  {11, 1, F::kByte},  {12, 3, F::kWord},  {18, 4, F::kDword},
    {34, 4, F::kByte},  {38, 2, F::kDword}, {46, 5, F::kWord},  {56, 2, F::kByte},
    {58, 8, F::kWord},  {74, 1, F::kByte},  {75, 4, F::kWord},  {83, 1, F::kByte},
    {84, 1, F::kWord},  {86, 2, F::kByte},  {88, 5, F::kWord},  {98, 3, F::kByte},
    {101, 1, F::kWord}, {103, 5, F::kByte}, {108, 5, F::kWord}, {118, 5, F::kDword},
};
inline constexpr TDatSpan kItemFields[] = {
    {0, 14, F::kText},   {15, 1, F::kByte},   {16, 9, F::kWord},   {34, 2, F::kByte},
    {36, 2, F::kDword},  {44, 4, F::kByte},   {48, 16, F::kDword}, {112, 2, F::kByte},
    {114, 2, F::kDword}, {122, 1, F::kByte},  {123, 1, F::kWord},  {125, 1, F::kDword},
    {129, 1, F::kByte},  {130, 1, F::kDword}, {134, 6, F::kWord},  {146, 254, F::kText},
    {401, 3, F::kByte},  {404, 1, F::kWord},  {406, 3, F::kByte},  {409, 3, F::kWord},
    {415, 6, F::kByte},  {421, 5, F::kWord},  {431, 5, F::kDword},
};
inline constexpr TDatSpan kTalkFields[] = {
    {0, 1, F::kWord},   {2, 254, F::kText},  {257, 5, F::kByte},
    {262, 5, F::kWord}, {272, 5, F::kDword},
};
}  // namespace datformat_detail

inline constexpr TDatFormat kSceneDat{.Path = "Data\\SceneData.Dat",
                                      .RecordSize = 131,
                                      .Room = 3501,
                                      .Version = 4,
                                      .VersionOffset = 0,
                                      .VersionWidth = 2,
                                      .ByteKey = 0x5B,
                                      .WordKey = 0xC3A5,
                                      .DwordKey = 0x6D2B79F5,
                                      .Subtract = 3,
                                      .Fields = datformat_detail::kSceneFields};
inline constexpr TDatFormat kSkillDat{.Path = "Data\\Skill.Dat",
                                      .RecordSize = 148,
                                      .Room = 2001,
                                      .Version = 11,
                                      .VersionOffset = 21,
                                      .VersionWidth = 1,
                                      .ByteKey = 0xA7,
                                      .WordKey = 0x5E93,
                                      .DwordKey = 0x1B873593,
                                      .Subtract = 5,
                                      .Fields = datformat_detail::kSkillFields};
inline constexpr TDatFormat kNpcDat{.Path = "Data\\Npc.Dat",
                                    .RecordSize = 138,
                                    .Room = 5501,
                                    .Version = 12,
                                    .VersionOffset = 38,
                                    .VersionWidth = 4,
                                    .ByteKey = 0x3C,
                                    .WordKey = 0x9D27,
                                    .DwordKey = 0xCC9E2D51,
                                    .Subtract = 7,
                                    .Fields = datformat_detail::kNpcFields};
inline constexpr TDatFormat kItemDat{.Path = "Data\\Item.Dat",
                                     .RecordSize = 451,
                                     .Room = 8001,
                                     .Version = 9,
                                     .VersionOffset = 114,
                                     .VersionWidth = 4,
                                     .ByteKey = 0xE1,
                                     .WordKey = 0x4B6F,
                                     .DwordKey = 0x85EBCA6B,
                                     .Subtract = 11,
                                     .Fields = datformat_detail::kItemFields};

// Data\Talk.Dat: the lines of events and menus by talk id; its header is stored plain.
inline constexpr TDatFormat kTalkDat{.Path = "Data\\Talk.Dat",
                                     .RecordSize = 292,
                                     .Room = 18001,
                                     .Version = 3,
                                     .VersionOffset = 0,
                                     .VersionWidth = 2,
                                     .ByteKey = 0x96,
                                     .WordKey = 0x3B4D,
                                     .DwordKey = 0x27D4EB2F,
                                     .Subtract = 9,
                                     .Fields = datformat_detail::kTalkFields};

// Data\Compound2.Dat: the item-making recipes; bytes 8..10 of a recipe are stored plain.
namespace datformat_detail {
inline constexpr TDatSpan kCompound2Fields[] = {
    {0, 2, F::kWord},  {4, 1, F::kByte},  {5, 1, F::kWord},  {7, 1, F::kByte},  {8, 3, F::kPlain},
    {11, 1, F::kWord}, {13, 1, F::kByte}, {14, 1, F::kWord}, {16, 1, F::kByte}, {17, 1, F::kWord},
    {19, 1, F::kByte}, {20, 1, F::kWord}, {22, 1, F::kByte}, {23, 1, F::kWord}, {25, 1, F::kByte},
    {26, 1, F::kByte}, {27, 1, F::kWord}, {29, 6, F::kByte}, {35, 5, F::kWord}, {45, 5, F::kDword},
};
}  // namespace datformat_detail
inline constexpr TDatFormat kCompound2Dat{.Path = "Data\\Compound2.Dat",
                                          .RecordSize = 65,
                                          .Room = 1001,
                                          .Version = 6,
                                          .VersionOffset = 0,
                                          .VersionWidth = 2,
                                          .ByteKey = 0xD3,
                                          .WordKey = 0x7A1F,
                                          .DwordKey = 0x9E3779B9,
                                          .Subtract = 13,
                                          .Fields = datformat_detail::kCompound2Fields};

// Data\Formula.Dat holds one plain record of stat formula coefficients (nothing scrambled);
// its version is its first byte.
inline constexpr TDatSpan kFormulaFields[] = {{0, 407, TDatField::kPlain}};
inline constexpr TDatFormat kFormulaDat{.Path = "Data\\Formula.Dat",
                                        .RecordSize = 407,
                                        .Room = 1,
                                        .Version = 2,
                                        .VersionOffset = 0,
                                        .VersionWidth = 1,
                                        .ByteKey = 0,
                                        .WordKey = 0,
                                        .DwordKey = 0,
                                        .Subtract = 0,
                                        .Fields = kFormulaFields};

// The record at byte `at` of `records` (which must hold it whole), restored in place from its
// stored form, or scrambled in place into it (the writers).
void RestoreDatRecord(const TDatFormat& format, std::string& records, size_t at);
void ScrambleDatRecord(const TDatFormat& format, std::string& records, size_t at);

// The header's version field; 0 when the header is cut short.
uint32_t DatVersion(const TDatFormat& format, std::string_view header);
void PutDatVersion(const TDatFormat& format, std::string& records, uint32_t version);

// Fields of one restored record; outside the record they read 0 or empty.
uint8_t RecordU8(std::string_view record, size_t offset);
uint16_t RecordU16(std::string_view record, size_t offset);
uint32_t RecordU32(std::string_view record, size_t offset);
// A short string field of `storage` character bytes after its length byte.
std::string RecordText(std::string_view record, size_t offset, size_t storage);

// Records in a file of these bytes (a cut last record is no record), the header included.
size_t DatRecordCount(const TDatFormat& format, std::string_view bytes);

// What the loaders report for a file that is too large or cannot be read.
inline constexpr std::string_view kTooManyRecords = "Too many records !";
inline constexpr std::string_view kReadFailed = "Read error !";

enum class TDatRead {
  kRead,
  kMissing,   // no such file
  kTooLarge,  // more records than the table's room
  kFailed,    // it exists but cannot be read
};
// Reads a table file, `path` below the program folder (the format's own path when empty).
// A file with more records than the table's room is not read.
TDatRead ReadDatFile(const TDatFormat& format, std::string_view path, std::string& bytes);

// Sets every entry of a table's id -> record index to 0 (no record). The indexes hold up to
// 65,536 entries and are cleared at every load: one memset, where an element loop in an
// unoptimised build checks each entry on its own.
void ClearRecordIndex(std::span<uint16_t> index);

// The records of a table kept as the file's bytes: record 0 the header, records 1..Count().
class TDatRecords {
 public:
  explicit TDatRecords(const TDatFormat& format) : format_(format) {}

  // Keeps the whole records of a file's bytes; false, keeping nothing, when they are more
  // than the table's room.
  bool Assign(std::string_view bytes);
  void Clear() { bytes_.clear(); }
  // Records after the header (0 for a file without one).
  int Count() const;
  // Record `index` (0..Count()); empty outside.
  std::string_view Record(int index) const;
  // Undoes the scrambling of record `index` (1..Count()) in place.
  void Restore(int index);
  // Adds a record of the format's size after the last one.
  void Append(std::string_view record);

  const TDatFormat& Format() const { return format_; }
  uint32_t Version() const { return DatVersion(format_, Record(0)); }
  void ClearVersion();
  // Overwrite fields of record `index`; nothing happens outside the records.
  void PutU8(int index, size_t offset, uint8_t value);
  void PutU16(int index, size_t offset, uint16_t value);
  void PutU32(int index, size_t offset, uint32_t value);
  // A short string field of `storage` character bytes; the text is cut to them.
  void PutText(int index, size_t offset, size_t storage, std::string_view text);

 private:
  // Byte position of a field of `size` bytes, or npos when it is outside the records.
  size_t At(int index, size_t offset, size_t size) const;

  const TDatFormat& format_;
  std::string bytes_;
};

// The steps the table loaders share, for a file named such as "Skill.Dat". Failures show a
// message box: "<file>檔不存在" for a missing file, otherwise what went wrong followed by
// " <讀<file>檔錯誤>".
//
// Reads the format's file whole; false when it cannot be used.
bool ReadDatTable(const TDatFormat& format, std::string_view file, std::string& bytes);
// Keeps a file's bytes as the records: false when they are more than the table holds (nothing
// is kept) or carry another version than the format's (`versionName` names the file in that
// message; the records stay as read).
bool AcceptDatRecords(TDatRecords& records, std::string_view bytes, std::string_view file,
                      std::string_view versionName);
// Enters `value` at `key` of an index table for record `record`. Key 0 enters nothing; a key
// beyond the table is left out with an error-log line; a key that holds a value already is a
// duplicate: its message is shown and the result is false.
bool EnterDatIndex(std::span<uint16_t> table, uint32_t key, uint16_t value, std::string_view file,
                   std::string_view what, int record);

// The loaders' texts:
// "讀<file>檔失敗，發現有重複的<what>，於<record>行，請立刻修正!!!"
std::string DatDuplicateText(std::string_view file, std::string_view what, int record);
// "<file> 版本不符, 請立刻更新" (the files name themselves ".dat" here)
std::string DatVersionText(std::string_view file);
// " <讀<file>檔錯誤>", after the text of what went wrong
std::string DatErrorSuffix(std::string_view file);

// Data\Mark.Dat: the tasks and task steps by id, each task with its mark number; the header is
// stored plain and carries the version in its mark-number word.
namespace datformat_detail {
inline constexpr TDatSpan kMarkFields[] = {
    {0, 254, F::kText},   {255, 1, F::kByte}, {256, 2, F::kWord}, {260, 1, F::kByte},
    {261, 254, F::kText}, {516, 7, F::kByte}, {523, 5, F::kWord}, {533, 5, F::kDword},
};
}  // namespace datformat_detail
inline constexpr TDatFormat kMarkDat{.Path = "Data\\Mark.Dat",
                                     .RecordSize = 553,
                                     .Room = 3001,
                                     .Version = 4,
                                     .VersionOffset = 258,
                                     .VersionWidth = 2,
                                     .ByteKey = 0x4E,
                                     .WordKey = 0xB5C1,
                                     .DwordKey = 0x7FEB352D,
                                     .Subtract = 17,
                                     .Fields = datformat_detail::kMarkFields};

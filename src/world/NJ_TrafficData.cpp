/*
 * Answers questions about vehicles by their one-byte kind: kinds up to 22 come from the built-in
 * tables, higher ones from records read out of a settings text. Loading empties the shared
 * rTrafficSettingData, then needs the record count before the value lists and the capacities
 * before the seat blocks. A bad value or pose word ends the load and keeps what was stored so far,
 * while a bad seat line costs only the rest of that line. The getters turn a kind into a record
 * number, and a kind without a record reads as a default record.
 */
#include "world/NJ_TrafficData.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <string>

#include "platform/files.h"
#include "platform/message_box.h"
#include "support/GameRules.h"
#include "support/UG_StaticErrorLogProcess.h"
#include "support/big5_literal.h"

TTrafficSettingData rTrafficSettingData;

namespace {

constexpr uint16_t kFirstVehicleItem = 48001;

// Kinds of the items 48001..48043: vehicle items and capsules of the built-in kinds.
constexpr uint8_t kKindOfItem[43] = {
    6,  8,  5,  9,  7,  10, 1,  2,  3,  4,  11, 12, 13, 14, 15,  // 48001..48015
    4,  16, 17, 6,  8,  5,  9,  7,  10, 1,  2,  3,  4,  11, 12,  // 48016..48030
    13, 14, 16, 17, 18, 18, 19, 19, 20, 20, 21, 21, 22,          // 48031..48043
};

// The built-in counterpart of the fields a file record holds; the getters choose between the two
// by the kind alone.
struct TBuiltInKind {
  uint8_t WayKind;
  uint8_t Seats;
  double SpeedAdd;
  uint8_t Adjust;
  uint8_t Shadow;
  uint8_t Pose;
};

// Indexed directly by kind, so the row order is the kind number and row 0 answers for kind 0 with
// zeros. The getters check only the upper bound, kind 22, before indexing.
constexpr TBuiltInKind kBuiltIn[23] = {
    {0, 0, 0, 0, 0, kTrafficSit},       //
    {1, 2, 0.03, 68, 0, kTrafficRide},  // 1
    {1, 1, 0.02, 68, 0, kTrafficSit},   // 2
    {1, 2, 0.04, 68, 1, kTrafficSit},   // 3
    {2, 2, 0.03, 68, 0, kTrafficSit},   // 4
    {2, 1, 0.02, 68, 0, kTrafficSit},   // 5
    {3, 1, 0.02, 0, 1, kTrafficSit},    // 6
    {2, 2, 0.03, 68, 0, kTrafficSit},   // 7
    {3, 2, 0.03, 0, 1, kTrafficSit},    // 8
    {3, 2, 0.04, 0, 0, kTrafficSit},    // 9
    {2, 4, 0.04, 68, 0, kTrafficSit},   // 10
    {1, 4, 0.04, 68, 1, kTrafficSit},   // 11
    {2, 4, 0.04, 68, 0, kTrafficSit},   // 12
    {3, 1, 0.06, 0, 1, kTrafficRide},   // 13
    {1, 1, 0.03, 0, 1, kTrafficRide},   // 14
    {2, 1, 0.0, 68, 0, kTrafficSit},    // 15
    {2, 4, 0.02, 0, 0, kTrafficSit},    // 16
    {3, 4, 0.04, 0, 1, kTrafficSit},    // 17
    {3, 1, 0.02, 0, 1, kTrafficSit},    // 18
    {3, 2, 0.03, 0, 1, kTrafficSit},    // 19
    {3, 2, 0.03, 0, 1, kTrafficSit},    // 20
    {3, 2, 0.03, 0, 1, kTrafficSit},    // 21
    {3, 1, 0.02, 0, 1, kTrafficSit},    // 22
};

// One axis of a built-in seat: [body type 0..4][direction index 0..8]; row 0 and column 0
// stay zero.
using TSeatAxis = std::array<std::array<int8_t, 9>, 5>;
struct TSeatPair {
  TSeatAxis X;
  TSeatAxis Y;
};

// Shifts the eight offsets of each body type by one in both dimensions, so that body types and
// directions count from 1: the third number of b2 lands in axis[2][3].
constexpr TSeatAxis Rows(std::array<int8_t, 8> b1, std::array<int8_t, 8> b2,
                         std::array<int8_t, 8> b3, std::array<int8_t, 8> b4) {
  TSeatAxis axis{};
  const std::array<int8_t, 8>* bodies[4] = {&b1, &b2, &b3, &b4};
  for (size_t b = 0; b < 4; ++b)
    for (size_t d = 0; d < 8; ++d) axis[b + 1][d + 1] = (*bodies[b])[d];
  return axis;
}

constexpr TSeatAxis Same(std::array<int8_t, 8> row) {
  return Rows(row, row, row, row);
}

constexpr TSeatPair kZeroPair{};

// Directions 6, 7 and 8 mirror 4, 3 and 2: x changes its sign and y stays. Body type 1 has x 5 and
// y -4 in direction 2, and x -5 and y -4 in direction 8.
constexpr TSeatPair kKind1Driver{
    Rows({0, 5, 7, 6, 0, -6, -7, -5}, {0, 5, 7, 7, 0, -7, -7, -5}, {0, 7, 5, 4, 0, -4, -5, -7},
         {0, 7, 9, 10, 0, -10, -9, -7}),
    Rows({5, -4, -5, -7, -5, -7, -5, -4}, {5, -2, -5, -8, -5, -8, -5, -2},
         {5, 3, 0, -1, 0, -1, 0, 3}, {5, 3, 0, -3, 0, -3, 0, 3})};
constexpr TSeatPair kKind1Passenger{
    Rows({0, 25, 29, 26, 0, -26, -29, -25}, {0, 25, 30, 27, 0, -27, -30, -25},
         {0, 22, 27, 26, 0, -26, -27, -22}, {0, 25, 30, 27, 0, -27, -30, -25}),
    Rows({5, 1, -5, -17, -8, -17, -5, 1}, {10, 3, -5, -18, -10, -18, -5, 3},
         {15, 6, 0, -11, 0, -11, 0, 6}, {15, 7, -5, -12, -3, -12, -5, 7})};
constexpr TSeatPair kKind11Driver{Same({-15, -15, -10, 0, 12, 30, 10, -5}),
                                  Same({15, 20, 20, 25, 25, 15, 10, 10})};

// Which pair serves a built-in kind and seat. Only the rows above are known; every other
// table holds zeros, so the kinds that share a table (2..9 for their driver, 13..17 for all
// seats, 18 of 6, 19..22 of 8) all read the zero pair.
const TSeatPair* BuiltInSeatPair(uint8_t kind, int seat) {
  // The two remappings come before the lookups, so a kind that borrows a table takes the same path
  // as the kind that lends it.
  if (kind == 18) kind = 6;
  if (kind >= 19 && kind <= 22) kind = 8;
  // Seats 2 and up of kind 1 all share the passenger pair.
  if (kind == 1) return seat == 1 ? &kKind1Driver : &kKind1Passenger;
  if (kind == 11 && seat == 1) return &kKind11Driver;
  // A null pair and the zero pair end alike for the rider: the base position comes back unmoved.
  if (kind == 10 || kind == 0 || kind > 22) return nullptr;
  return &kZeroPair;
}

// Pose and seat errors have fixed texts ending in 0; the other errors get their number from kKeys
// through FileErrorText.
constexpr auto kPoseErrorText = " <讀TrafficSetting.txt檔姿勢錯誤 0>"_b5;
constexpr auto kSeatErrorText = " <SetSitPosAdj乘員數錯誤 0>"_b5;

std::string FileErrorText(int number) {
  return std::string(" <讀TrafficSetting.txt檔錯誤 "_b5) + std::to_string(number) + ">";
}

// The cast keeps bytes from 0x80 up, such as those of Big5 text, from counting as negative and so
// as blanks. Tabs and other control characters are trimmed like spaces.
bool Blank(char c) {
  return static_cast<unsigned char>(c) <= ' ';
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && Blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && Blank(s.back())) s.remove_suffix(1);
  return s;
}

// Changes only A to Z and ignores the locale; other bytes pass through as they are.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// A whole signed 32-bit decimal number, as the settings write them.
bool ParseInteger(std::string_view s, int64_t& value) {
  if (s.empty()) return false;
  const char* first = s.data();
  const char* last = s.data() + s.size();
  // from_chars takes no plus sign, so one is skipped here. The check after it refuses "+-5", which
  // would otherwise be read as -5.
  if (*first == '+') {
    ++first;
    if (first != last && *first == '-') return false;
  }
  int32_t parsed = 0;
  const auto [end, ec] = std::from_chars(first, last, parsed);
  // Trailing characters, as in "12a", and numbers beyond 32 bits are refused, and value then keeps
  // what it held.
  if (ec != std::errc() || end != last || first == last) return false;
  value = parsed;
  return true;
}

bool ParseFraction(std::string_view s, double& value) {
  if (s.empty()) return false;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // from_chars also reads "inf" and "nan", which the finite check refuses. Unlike ParseInteger,
  // this takes no leading plus sign.
  return ec == std::errc() && end == s.data() + s.size() && std::isfinite(value);
}

// The three item id keys must stay next to each other and in this order: the loader subtracts
// kTrafficID from a key to index its three lists of taken ids.
enum class TKey {
  kNone,
  kMaxTrafficTool,
  kTrafficID,
  kTrafficCapsuleID,
  kTrafficExchangeItem,
  kTrafficWayKind,
  kFixTrafficCost,
  kTrafficCapacity,
  kTrafficSpeedAdd,
  kTrafficAdjust,
  kTrafficShadow,
  kMaskPic,
  kShowHum,
  kTrafficSpecialKind,
  kTrafficShowOrder,
  kSeatBlock,
};

// One heading of the settings text: the allowed range of its values, both ends included, and the
// numbers shown in the message when a value is out of range or repeated.
struct TKeyRule {
  const char* Name;
  TKey Key;
  int64_t Low;
  int64_t High;
  int RangeError;
  int DuplicateError;  // 0: values may repeat
};

// Names are in lower case because FindKey lowers the line before it compares. The zero range of
// trafficspeedadd is not consulted, since fractions have a check of their own; the High of each
// key also keeps its value within the field Store writes.
constexpr TKeyRule kKeys[] = {
    {"maxtraffictool", TKey::kMaxTrafficTool, 1, 65535, 2, 1},
    {"trafficid", TKey::kTrafficID, 1, 65535, 3, 4},
    {"trafficcapsuleid", TKey::kTrafficCapsuleID, 1, 65535, 5, 6},
    {"trafficexchangeitem", TKey::kTrafficExchangeItem, 1, 65535, 7, 8},
    {"trafficwaykind", TKey::kTrafficWayKind, 1, 255, 9, 0},
    {"fixtrafficcost", TKey::kFixTrafficCost, 1, 65535, 10, 0},
    {"trafficcapacity", TKey::kTrafficCapacity, 1, 255, 11, 0},
    {"trafficspeedadd", TKey::kTrafficSpeedAdd, 0, 0, 12, 0},
    {"trafficadjust", TKey::kTrafficAdjust, 1, 255, 13, 0},
    {"trafficshadow", TKey::kTrafficShadow, 0, 255, 14, 0},
    {"maskpic", TKey::kMaskPic, 0, 255, 15, 0},
    {"showhum", TKey::kShowHum, 0, 255, 16, 0},
    {"trafficspecialkind", TKey::kTrafficSpecialKind, 0, 255, 17, 0},
    {"trafficshoworder", TKey::kTrafficShowOrder, 0, 255, 18, 0},
};

// The whole line must equal the name, so a heading with a value behind it on the same line is not
// recognised as a heading.
const TKeyRule* FindKey(std::string_view line) {
  const std::string lower = Lower(line);
  for (const TKeyRule& rule : kKeys)
    if (lower == rule.Name) return &rule;
  return nullptr;
}

// Gives the field whose values must differ between records, or null for a key whose values may
// repeat.
uint16_t* UniqueField(rTrafficSetting& record, TKey key) {
  switch (key) {
    case TKey::kTrafficID:
      return &record.TrafficID;
    case TKey::kTrafficCapsuleID:
      return &record.TrafficCapsuleID;
    case TKey::kTrafficExchangeItem:
      return &record.TrafficExchangeItem;
    default:
      return nullptr;
  }
}

// The casts drop high bits silently, so the caller must have checked the value against the key's
// range. The speed fraction does not pass through here; the loader writes it itself.
void Store(rTrafficSetting& record, TKey key, int64_t value) {
  const auto byte = static_cast<uint8_t>(value);
  const auto word = static_cast<uint16_t>(value);
  switch (key) {
    case TKey::kTrafficID:
      record.TrafficID = word;
      break;
    case TKey::kTrafficCapsuleID:
      record.TrafficCapsuleID = word;
      break;
    case TKey::kTrafficExchangeItem:
      record.TrafficExchangeItem = word;
      break;
    case TKey::kTrafficWayKind:
      record.TrafficWayKind = byte;
      break;
    case TKey::kFixTrafficCost:
      record.FixTrafficCost = word;
      break;
    case TKey::kTrafficCapacity:
      record.TrafficCapacity = byte;
      break;
    case TKey::kTrafficAdjust:
      record.TrafficAdjust = byte;
      break;
    case TKey::kTrafficShadow:
      record.TrafficShadow = byte;
      break;
    case TKey::kMaskPic:
      record.MaskPic = byte;
      break;
    case TKey::kShowHum:
      record.ShowHum = byte;
      break;
    case TKey::kTrafficSpecialKind:
      record.TrafficSpecialKind = byte;
      break;
    case TKey::kTrafficShowOrder:
      record.TrafficShowOrder = byte;
      break;
    default:
      break;
  }
}

// Splits at CR, LF or the CR LF pair. The views point into text, which must outlive them.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  // Running one step past the last character closes a final line that has no line break; empty
  // text gives one empty line.
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    // Skips the LF of a pair, so that CR LF ends one line and not two.
    if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  return lines;
}

// Kind k's file record number, or 0 when k is built in or beyond the records read.
int RecordOfKind(uint8_t kind) {
  // Record 1 follows the last built-in kind: kind 25 is record 3, provided that at least three
  // records were read.
  const int n = kind - kBuiltInTrafficKinds;
  return n >= 1 && n <= rTrafficSettingData.Count ? n : 0;
}

}  // namespace

// Gives a copy, or a default record for any number outside 1..Count. The getters rely on this when
// RecordOfKind answers 0.
rTrafficSetting TTrafficSettingData::Record(int n) const {
  return n >= 1 && n <= Count && static_cast<size_t>(n) < Records.size() ? Records[n]
                                                                         : rTrafficSetting{};
}

// Both lists keep an entry 0 that stands for no record, so record n sits at index n without any
// shift.
void ClearTrafficSettingDatas() {
  rTrafficSettingData.Count = 0;
  rTrafficSettingData.Records.assign(1, rTrafficSetting{});
  rTrafficSettingData.SitPosAdj.assign(1, TSitPosAdj{});
}

void LoadTrafficSetting() {
  const platform::ResolvedPath path = platform::ResolvePath("Data\\TrafficSetting.txt");
  // With no file, or one that cannot be read, the data loaded earlier stays: clearing happens only
  // once the text is at hand.
  if (!path.found()) return;
  std::string bytes;
  std::string error;
  if (!platform::ReadWholeFile(path.path, bytes, &error)) {
    WriteErrorLog("LoadTrafficSetting: " + error);
    return;
  }
  LoadTrafficSettingText(bytes);
}

// Reads the text as a list per key: a heading line, then one value per line, the n-th going to
// record n. Three IDs under "TrafficID" thus fill records 1 to 3. Each heading starts again at
// record 1, and seat blocks are counted over the whole text, the r-th belonging to record r.
void LoadTrafficSettingText(std::string_view text) {
  ClearTrafficSettingDatas();
  TTrafficSettingData& data = rTrafficSettingData;
  TKey current = TKey::kNone;
  const TKeyRule* rule = nullptr;
  int n = 0;
  int r = 0;
  int m = 0;
  std::array<std::vector<bool>, 3> taken;  // item ids held by the three unique keys
  // Shows the message only; it is the return in front of each call that ends the load.
  const auto fail = [](int number) { platform::ShowPlainMessage(FileErrorText(number)); };
  for (std::string_view line : Lines(text)) {
    line = Trim(line);
    if (line.starts_with("//")) continue;
    // Cuts a comment off behind a value or heading, then trims again, so the blanks before it do
    // not spoil the number or the name.
    if (const size_t comment = line.find("//"); comment != std::string_view::npos)
      line = Trim(line.substr(0, comment));
    if (line.empty()) continue;

    if (const TKeyRule* key = FindKey(line)) {
      current = key->Key;
      rule = key;
      n = 0;
      continue;
    }
    const size_t space = line.find(' ');
    // Without a space the whole line is compared, so a bare heading still opens a block; its empty
    // pose word is then reported as a pose error.
    if (Lower(line.substr(0, space)) == "sitontraffic") {
      ++r;
      m = 0;
      current = TKey::kSeatBlock;
      rule = nullptr;
      // A block beyond the record count is skipped with its lines, and its pose word is not
      // examined.
      if (r > data.Count) continue;
      // Exactly one space: anything else is no pose word.
      const std::string pose =
          Lower(space == std::string_view::npos ? std::string_view() : line.substr(space + 1));
      if (pose == "ride") {
        data.Records[r].RiderPose = kTrafficRide;
      } else if (pose == "sit") {
        data.Records[r].RiderPose = kTrafficSit;
      } else {
        platform::ShowPlainMessage(kPoseErrorText);
        return;
      }
      // A vehicle without seats has no seat lines to take, and the load ends here. The capacity
      // list therefore has to stand before the seat blocks.
      if (data.Records[r].TrafficCapacity == 0) return;
      continue;
    }
    if (current == TKey::kSeatBlock) {
      // Lines count from 1 within each block, because the heading set m back to 0.
      if (r <= data.Count) SetSitPosAdj(line, r, ++m);
      continue;
    }

    double fraction = 0;
    int64_t value = 0;
    // The number is parsed before its use is decided, so a stray word ends the load even where a
    // number would be ignored.
    const bool isNumber = current == TKey::kTrafficSpeedAdd ? ParseFraction(line, fraction)
                                                            : ParseInteger(line, value);
    if (!isNumber) {
      WriteErrorLog("LoadTrafficSetting: '" + std::string(line) + "' is not a number");
      return;
    }
    // Numbers before the first heading, or after the one that gave the count, belong to no key and
    // are passed over.
    if (current == TKey::kNone) continue;
    if (current == TKey::kMaxTrafficTool) {
      // A count already stored means the heading came twice or has a second value; taking it would
      // throw away the records filled so far.
      if (data.Count != 0) return fail(rule->DuplicateError);
      // A count the 16-bit store cannot hold is refused like one below 1, not wrapped.
      if (value < rule->Low || value > rule->High) return fail(rule->RangeError);
      data.Count = static_cast<uint16_t>(value);
      data.Records.assign(data.Count + 1u, rTrafficSetting{});
      // Seat tables reach only as far as a one-byte kind can name a record, so a larger count does
      // not allocate tables that no kind could read.
      data.SitPosAdj.assign(std::min<size_t>(data.Count, kReachableTrafficRecords) + 1,
                            TSitPosAdj{});
      current = TKey::kNone;
      continue;
    }
    // Values beyond the last record are ignored. Before the count is known Count is 0, so lists
    // placed ahead of it are ignored as well.
    if (n >= data.Count) continue;
    ++n;
    if (current == TKey::kTrafficSpeedAdd) {
      if (!(fraction > 0)) return fail(rule->RangeError);
      data.Records[n].TrafficSpeedAdd = fraction;
      continue;
    }
    if (value < rule->Low || value > rule->High) return fail(rule->RangeError);
    if (uint16_t* field = UniqueField(data.Records[n], current)) {
      // The values every record holds, so a file of many vehicles is read in one pass.
      std::vector<bool>& held =
          taken[static_cast<size_t>(current) - static_cast<size_t>(TKey::kTrafficID)];
      // The list of a key is made at its first use, with one flag for each 16-bit id; a value
      // already checked against 65535 fits as an index.
      if (held.empty()) held.resize(65536);
      // Tested before the record's old value is released, so giving a record the id it already has
      // also counts as a duplicate.
      if (held[static_cast<size_t>(value)]) return fail(rule->DuplicateError);
      // When a key's list appears a second time, the id being replaced becomes free for other
      // records.
      held[*field] = false;
      held[static_cast<size_t>(value)] = true;
    }
    Store(data.Records[n], current, value);
  }
}

void SetSitPosAdj(std::string_view line, int record, int seatLine) {
  TTrafficSettingData& data = rTrafficSettingData;
  if (record < 1 || record > data.Count || seatLine < 1) return;
  const int seat = (seatLine - 1) / 8 + 1;
  const int body = ((seatLine - 1) / 2) % 4 + 1;
  const int axis = seatLine % 2 == 1 ? 0 : 1;
  // The record holds four seats whatever its capacity says: a later seat is refused like
  // one beyond the capacity, never written.
  if (seat > data.Records[record].TrafficCapacity || seat > kTrafficSeats) {
    platform::ShowPlainMessage(kSeatErrorText);
    return;
  }
  // Records past the seat tables still have their lines checked, but nothing is stored.
  TSitPosAdj* seats =
      static_cast<size_t>(record) < data.SitPosAdj.size() ? &data.SitPosAdj[record] : nullptr;
  std::string_view rest = line;
  for (int direction = 0; direction < 8; ++direction) {
    rest = Trim(rest);
    const size_t end = rest.find(' ');
    int64_t value = 0;
    // A line with fewer than eight numbers fails here on empty text. Offsets already written from
    // the line stay, and numbers after the eighth are not looked at.
    if (!ParseInteger(rest.substr(0, end), value)) {
      WriteErrorLog("TSerNet.SetSitPosAdj: seat line " + std::to_string(seatLine) + " of vehicle " +
                    std::to_string(record) + " lacks offset " + std::to_string(direction + 1));
      return;
    }
    if (seats) (*seats)[seat][axis][body][direction] = static_cast<int32_t>(value);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
  }
}

// Moves the base point by the offset of the rider's seat, body type and direction. Whatever has no
// offset, such as an unknown kind, seat or frame, gives the base point back.
TPoint GetTrafficRiderPos(int bodyType, int frameCode, int seat, uint8_t kind, int32_t baseX,
                          int32_t baseY) {
  const TPoint base{baseX, baseY};
  // Riding frames 18..25 and sitting frames 46..53 become directions 1..8. For kind 1, which
  // rides, frame 19 is direction 2, and the driver of body type 1 moves from (100, 100) to (105,
  // 96).
  const int index = frameCode - (GetTrafficRiderPose(kind) == kTrafficRide ? 17 : 45);
  if (seat < 1 || seat > kTrafficSeats || index < 1 || index > 8) return base;
  // Body types beyond the tables' rows give no offset for built-in kinds as for file ones.
  if (kind <= kBuiltInTrafficKinds) {
    const TSeatPair* pair = BuiltInSeatPair(kind, seat);
    if (!pair || bodyType < 0 || bodyType > 4) return base;
    return TPoint{baseX + pair->X[bodyType][index], baseY + pair->Y[bodyType][index]};
  }
  const int n = RecordOfKind(kind);
  if (n == 0 || bodyType < 1 || bodyType > 4 ||
      static_cast<size_t>(n) >= rTrafficSettingData.SitPosAdj.size())
    return base;
  const TSitPosAdj& adj = rTrafficSettingData.SitPosAdj[n];
  // File offsets are stored from direction 0, built-in ones from 1, hence the index less one here.
  return TPoint{baseX + adj[seat][0][bodyType][index - 1],
                baseY + adj[seat][1][bodyType][index - 1]};
}

uint8_t GetTrafficKindOfItem(uint16_t itemId) {
  // The built-in range is decided first, so a file record cannot change the kind of these items.
  // Item 48016 is entry 15, kind 4.
  if (itemId >= kFirstVehicleItem && itemId < kFirstVehicleItem + 43)
    return kKindOfItem[itemId - kFirstVehicleItem];
  // Kinds are one byte: records beyond 233 have none.
  for (int n = 1; n <= rTrafficSettingData.Count && n <= kReachableTrafficRecords; ++n) {
    const rTrafficSetting record = rTrafficSettingData.Record(n);
    // The vehicle item and its capsule lead to the same kind; the first matching record wins, and
    // record 1 gives kind 23.
    if (record.TrafficID == itemId || record.TrafficCapsuleID == itemId)
      return static_cast<uint8_t>(kBuiltInTrafficKinds + n);
  }
  return 0;
}

// Answers with a record number, not a kind, and so searches all records, including those no kind
// can name. 0 means that no record has this exchange item.
uint16_t GetTrafficOfExchangeItem(uint16_t itemId) {
  for (int n = 1; n <= rTrafficSettingData.Count; ++n)
    if (rTrafficSettingData.Record(n).TrafficExchangeItem == itemId)
      return static_cast<uint16_t>(n);
  return 0;
}

uint8_t GetTrafficWayKind(uint8_t kind) {
  if (kind <= kBuiltInTrafficKinds) return kBuiltIn[kind].WayKind;
  return rTrafficSettingData.Record(RecordOfKind(kind)).TrafficWayKind;
}

uint16_t GetFixTrafficCost(uint8_t kind) {
  // The built-in costs come from a table outside this unit, indexed by kind like kBuiltIn.
  if (kind <= kBuiltInTrafficKinds) return FixTrafficCostTable[kind];
  return rTrafficSettingData.Record(RecordOfKind(kind)).FixTrafficCost;
}

uint8_t GetTrafficCapacity(uint8_t kind) {
  if (kind <= kBuiltInTrafficKinds) return kBuiltIn[kind].Seats;
  return rTrafficSettingData.Record(RecordOfKind(kind)).TrafficCapacity;
}

double GetTrafficSpeedAdd(uint8_t kind) {
  if (kind <= kBuiltInTrafficKinds) return kBuiltIn[kind].SpeedAdd;
  return rTrafficSettingData.Record(RecordOfKind(kind)).TrafficSpeedAdd;
}

uint8_t GetTrafficShadow(uint8_t kind) {
  if (kind <= kBuiltInTrafficKinds) return kBuiltIn[kind].Shadow;
  return rTrafficSettingData.Record(RecordOfKind(kind)).TrafficShadow;
}

uint8_t GetTrafficAdjust(uint8_t kind) {
  if (kind <= kBuiltInTrafficKinds) return kBuiltIn[kind].Adjust;
  return rTrafficSettingData.Record(RecordOfKind(kind)).TrafficAdjust;
}

// GetTrafficRiderPos depends on this to tell which range of frames a rider uses, so pose and frame
// codes must change together.
uint8_t GetTrafficRiderPose(uint8_t kind) {
  if (kind <= kBuiltInTrafficKinds) return kBuiltIn[kind].Pose;
  return rTrafficSettingData.Record(RecordOfKind(kind)).RiderPose;
}

// Built-in kinds have no such value and answer 0, as GetTrafficSeatLayout does for its own.
uint8_t GetTrafficMaskPic(uint8_t kind) {
  return kind <= kBuiltInTrafficKinds ? 0 : rTrafficSettingData.Record(RecordOfKind(kind)).MaskPic;
}

uint8_t GetTrafficSeatLayout(uint8_t kind) {
  return kind <= kBuiltInTrafficKinds
             ? 0
             : rTrafficSettingData.Record(RecordOfKind(kind)).TrafficShowOrder;
}

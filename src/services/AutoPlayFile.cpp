/*
 * Turns a character's auto-play settings into length-prefixed, XORed lines and back. Reading takes
 * a file's bytes through AutoPlayFileLines, AutoPlayFileVersion and ReadAutoPlaySettings, a chain
 * left to the caller; writing runs whole inside WriteAutoPlaySettingsFile. Lines carry no tags and
 * a field is known only by its position, so ReadPlan must keep the order of PlanLines, and
 * ReadAutoPlaySettings that of AutoPlaySettingsLines. Range limits are applied while reading; the
 * writer stores what it is given.
 */
#include "services/AutoPlayFile.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <tuple>

#include "platform/files.h"
#include "support/UG_StaticErrorLogProcess.h"

namespace {

// Stands in for an empty line, so that the writer never puts out a length byte of 0.
constexpr char kEmptyLine = '\r';
constexpr int32_t kLargestItemId = 65535;
constexpr uint8_t kLargestByteField = 255;

// Low byte first, and only the low 16 bits survive: 3006 is 0x0BBE and becomes BE 0B.
std::string WordLine(int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}

// The unsigned copy keeps the bit pattern of a negative value: -1 becomes four FF bytes, which
// Int() turns back into -1.
std::string IntLine(int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
          static_cast<char>((v >> 16) & 0xFF), static_cast<char>((v >> 24) & 0xFF)};
}

// A reader of the lines in order; a missing or short line fails it for good.
class TLineReader {
 public:
  // Keeps a reference to the lines, so the vector must outlive the reader. A start of 1 steps over
  // the version line.
  TLineReader(const std::vector<std::string>& lines, size_t start) : lines_(lines), at_(start) {}

  bool Word(int32_t& out) { return Read(2, out); }
  bool Int(int32_t& out) { return Read(4, out); }
  size_t Position() const { return at_; }

 private:
  // On failure neither `out` nor the position changes, so Position() still tells how many lines
  // were taken. Bytes beyond `width` are ignored, so a longer line is accepted.
  bool Read(size_t width, int32_t& out) {
    if (at_ >= lines_.size() || lines_[at_].size() < width) return false;
    // Built from unsigned bytes: a plain char of 0x80 or more could be sign-extended and fill the
    // higher bits. BE 0B gives 0xBE + 0x0B00 = 3006.
    uint32_t v = 0;
    for (size_t k = 0; k < width; ++k)
      v |= static_cast<uint32_t>(static_cast<uint8_t>(lines_[at_][k])) << (8 * k);
    out = static_cast<int32_t>(v);
    ++at_;
    return true;
  }

  const std::vector<std::string>& lines_;
  size_t at_;
};

// A value that doesn't fit becomes 0 instead of being cut to its low byte: 300 gives 0, not 44.
uint8_t ByteField(int32_t value) {
  return value >= 0 && value <= kLargestByteField ? static_cast<uint8_t>(value) : 0;
}

// Only kinds 0, 1 and 2 are kept; anything else falls back to 0.
uint8_t KindField(int32_t value) {
  return value >= 0 && value <= 2 ? ByteField(value) : 0;
}

// One plan's 28 lines into `plan`; false at the first missing line.
bool ReadPlan(TLineReader& r, TAutoBattlePlan& plan) {
  // Holds the mask first, then each int whose field is only a byte wide, so that the range is
  // checked before the value is narrowed.
  int32_t v = 0;
  if (!r.Word(v)) return false;
  // The loop index is 0-based here, so a mask of 5 sets PlanOptions[0] and [2]. Bits past the last
  // option are ignored.
  for (size_t j = 0; j < plan.PlanOptions.size(); ++j)
    plan.PlanOptions[j] = (static_cast<uint32_t>(v) >> j & 1U) != 0 ? 1 : 0;
  // Skill and item ids, thresholds and heal targets are stored as read, with no range check; the
  // byte-sized fields go through KindField or ByteField.
  for (int32_t& id : plan.DefaultSkills)
    if (!r.Int(id)) return false;
  for (int32_t& id : plan.ProcIds)
    if (!r.Int(id)) return false;
  for (uint8_t& kind : plan.ProcKinds) {
    if (!r.Int(v)) return false;
    kind = KindField(v);
  }
  for (uint8_t& target : plan.ProcTargets) {
    if (!r.Int(v)) return false;
    target = ByteField(v);
  }
  for (int32_t& threshold : plan.Thresholds)
    if (!r.Int(threshold)) return false;
  for (uint8_t& kind : plan.HealKinds) {
    if (!r.Int(v)) return false;
    kind = KindField(v);
  }
  for (int32_t& id : plan.HealIds)
    if (!r.Int(id)) return false;
  for (int32_t& target : plan.HealTargets)
    if (!r.Int(target)) return false;
  if (!r.Int(v)) return false;
  plan.CompareMode = ByteField(v);
  if (!r.Int(plan.CompareValue)) return false;
  if (!r.Int(plan.EmergencySkill)) return false;
  if (!r.Int(v)) return false;
  plan.EmergencyTarget = ByteField(v);
  return true;
}

// Appends the lines in exactly the order ReadPlan takes them: 1 mask, 2 default skills, seven
// groups of 3 and 4 single values make 28. A field added on one side only would shift every line
// after it.
void PlanLines(const TAutoBattlePlan& plan, std::vector<std::string>& out) {
  int32_t mask = 0;
  for (size_t j = 0; j < plan.PlanOptions.size(); ++j)
    if (plan.PlanOptions[j] != 0) mask |= 1 << j;
  out.push_back(WordLine(mask));
  for (int32_t id : plan.DefaultSkills) out.push_back(IntLine(id));
  for (int32_t id : plan.ProcIds) out.push_back(IntLine(id));
  for (uint8_t kind : plan.ProcKinds) out.push_back(IntLine(kind));
  for (uint8_t target : plan.ProcTargets) out.push_back(IntLine(target));
  for (int32_t threshold : plan.Thresholds) out.push_back(IntLine(threshold));
  for (uint8_t kind : plan.HealKinds) out.push_back(IntLine(kind));
  for (int32_t id : plan.HealIds) out.push_back(IntLine(id));
  for (int32_t target : plan.HealTargets) out.push_back(IntLine(target));
  out.push_back(IntLine(plan.CompareMode));
  out.push_back(IntLine(plan.CompareValue));
  out.push_back(IntLine(plan.EmergencySkill));
  out.push_back(IntLine(plan.EmergencyTarget));
}

}  // namespace

// Takes 64 bits so that a large number is limited before it is narrowed. For k = 2, 150 becomes
// 100; for k = 6, 50000 becomes 40000.
int32_t ClampAutoPlayValue(int k, int64_t value) {
  value = std::max<int64_t>(value, 0);
  if (k >= 1 && k <= 4) value = std::min<int64_t>(value, kAutoPlayLargestPercent);
  return static_cast<int32_t>(std::min<int64_t>(value, kAutoPlayLargestValue));
}

// The first slot is settled before the last is compared with it: (10, 5) gives 10..10, and (60,
// 20) gives 50..50 because 60 is first brought down to 50.
std::pair<int32_t, int32_t> ClampPotionSlots(int64_t first, int64_t last) {
  const int32_t from =
      first <= 0 ? 1 : static_cast<int32_t>(std::min<int64_t>(first, kAutoPlayLastBagSlot));
  int32_t to = last <= 0 ? kAutoPlayLastBagSlot
                         : static_cast<int32_t>(std::min<int64_t>(last, kAutoPlayLastBagSlot));
  if (last < from) to = from;
  return {from, to};
}

// The test for a maximum of 0 or less comes first and keeps the division below from dividing by
// zero. Rounding up keeps a small amount from vanishing: 1 of 300 is (100 + 299) / 300 = 1.
int32_t AutoPlayPercentOf(int64_t stored, int64_t maximum) {
  if (maximum <= 0 || stored >= maximum) return kAutoPlayLargestPercent;
  if (stored <= 0) return 0;
  // Rounded up, in whole numbers: no floating point between the two.
  return static_cast<int32_t>((stored * 100 + maximum - 1) / maximum);
}

std::vector<std::string> AutoPlayFileLines(std::string_view bytes) {
  std::vector<std::string> lines;
  size_t at = 0;
  // Needs the length byte and at least one byte after it. This also keeps the subtraction in the
  // next check from wrapping below zero.
  while (at + 1 < bytes.size() && lines.size() < kAutoPlayFileLines) {
    // The length byte is stored plain; only the bytes of the line are XORed.
    const size_t length = static_cast<uint8_t>(bytes[at]);
    if (length > bytes.size() - at - 1) break;  // runs past the end: the file is cut here
    std::string line(bytes.substr(at + 1, length));
    for (char& c : line) c = static_cast<char>(c ^ static_cast<char>(kAutoPlayFileKey));
    lines.push_back(std::move(line));
    at += length + 1;
  }
  return lines;
}

std::string AutoPlayFileBytes(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& given : lines) {
    const std::string line =
        given.empty() ? std::string(1, kEmptyLine) : given.substr(0, kLargestByteField);
    out += static_cast<char>(line.size());
    for (const char c : line) out += static_cast<char>(c ^ static_cast<char>(kAutoPlayFileKey));
  }
  return out;
}

int32_t AutoPlayFileVersion(const std::vector<std::string>& lines) {
  int32_t version = -1;
  TLineReader r(lines, 0);
  return r.Word(version) ? version : -1;
}

size_t ReadAutoPlaySettings(const std::vector<std::string>& lines, int32_t version,
                            TAutoPlayFileSettings& into) {
  // Tells apart the version whose values 1..4 are amounts; the lines themselves are laid out alike
  // in both versions.
  const bool amounts = version == kAutoPlayAmountsVersion;
  TLineReader r(lines, 1);
  const auto done = [&r, &lines] { return std::min(r.Position(), lines.size()); };
  int32_t v = 0;
  // Bit i - 1 belongs to option i: a mask of 0x401 switches on options 1 and 11.
  if (!r.Word(v)) return done();
  for (int i = 1; i <= kAutoPlayOptions; ++i)
    into.Options[static_cast<size_t>(i)] = (static_cast<uint32_t>(v) >> (i - 1) & 1U) != 0 ? 1 : 0;
  // Runs after the mask loop, so it overrides whatever that file's own bit for option 11 says.
  if (amounts) into.Options[kAutoPlayOptions] = 1;
  // Amounts are only kept from going below 0. Turning them into percentages with AutoPlayPercentOf
  // needs the matching maximum, which isn't known here.
  for (int k = 1; k <= kAutoPlayValues; ++k) {
    if (!r.Int(v)) return done();
    into.Values[static_cast<size_t>(k)] =
        amounts && k <= 4 ? std::max(v, 0) : ClampAutoPlayValue(k, v);
  }
  int32_t first = 0;
  if (!r.Int(first)) return done();
  // Stored before the last slot is read, so a file cut between the two lines still leaves a first
  // slot in range. The raw `first` is used again once the last is known.
  into.FirstSlot = ClampPotionSlots(first, kAutoPlayLastBagSlot).first;
  if (!r.Int(v)) return done();
  std::tie(into.FirstSlot, into.LastSlot) = ClampPotionSlots(first, v);
  // An id outside 0..65535 empties its slot instead of being cut to 16 bits.
  for (int32_t& id : into.ThrowIds) {
    if (!r.Int(v)) return done();
    id = v >= 0 && v <= kLargestItemId ? v : 0;
  }
  for (TAutoBattlePlan& plan : into.Plans)
    if (!ReadPlan(r, plan)) return done();
  return done();
}

// The two head words, 7 values, 2 slots and 5 ids make 16 lines, and two plans of 28 bring the
// total to 72.
std::vector<std::string> AutoPlaySettingsLines(const TAutoPlayFileSettings& settings) {
  std::vector<std::string> lines;
  lines.reserve(kAutoPlayFileLines);
  lines.push_back(WordLine(kAutoPlayFileVersion));
  int32_t mask = 0;
  for (int i = 1; i <= kAutoPlayOptions; ++i)
    if (settings.Options[static_cast<size_t>(i)] != 0) mask |= 1 << (i - 1);
  lines.push_back(WordLine(mask));
  for (int k = 1; k <= kAutoPlayValues; ++k)
    lines.push_back(IntLine(settings.Values[static_cast<size_t>(k)]));
  lines.push_back(IntLine(settings.FirstSlot));
  lines.push_back(IntLine(settings.LastSlot));
  for (int32_t id : settings.ThrowIds) lines.push_back(IntLine(id));
  for (const TAutoBattlePlan& plan : settings.Plans) PlanLines(plan, lines);
  return lines;
}

// XOR with a fixed key maps different ids to different numbers, so no two characters share a file.
std::string AutoPlaySettingsFileNumber(int32_t id) {
  return std::to_string(id ^ kAutoPlayFileIdKey);
}

std::string AutoPlaySettingsFileName(int32_t id) {
  return "User\\sd" + AutoPlaySettingsFileNumber(id) + ".asd";
}

// Emptied first, so that a missing file doesn't leave the caller with the bytes of an earlier
// read.
bool ReadAutoPlaySettingsFile(int32_t id, std::string& bytes) {
  bytes.clear();
  const platform::ResolvedPath file = platform::ResolvePath(AutoPlaySettingsFileName(id));
  if (!file.found()) return false;
  uint64_t size = 0;
  return platform::ReadFileStart(file.path, kAutoPlayFileMostBytes, bytes, size);
}

bool WriteAutoPlaySettingsFile(int32_t id, const TAutoPlayFileSettings& settings) {
  const platform::ResolvedPath file =
      platform::ResolvePath(AutoPlaySettingsFileName(id), platform::PathAccess::kWrite);
  // Logged as it stands when the path is refused, since the write is then not tried; otherwise the
  // replacement can put its own reason here.
  std::string error = "the path is refused";
  if (file.status != platform::PathStatus::kRefused) {
    std::error_code ignored;
    // A failure to make the folder is not reported here: the replacement below then fails and its
    // reason is logged.
    std::filesystem::create_directories(file.path.parent_path(), ignored);
    if (platform::ReplaceFileAtomically(file.path,
                                        AutoPlayFileBytes(AutoPlaySettingsLines(settings)), &error))
      return true;
  }
  WriteErrorLog("AutoPlayFile: " + AutoPlaySettingsFileName(id) + ": " + error);
  return false;
}

// Does nothing when the file isn't found. An error while removing is dropped, so the caller never
// learns of it.
void DeleteAutoPlaySettingsFile(int32_t id) {
  const platform::ResolvedPath file =
      platform::ResolvePath(AutoPlaySettingsFileName(id), platform::PathAccess::kWrite);
  if (!file.found()) return;
  std::error_code ignored;
  std::filesystem::remove(file.path, ignored);
}

/*
 * Turns mail records into fixed-size bytes and back, and makes the texts and folder names that
 * belong to a mail. The readers check the total size once, then pick fields at fixed offsets
 * through small helpers that do no bounds check on the buffer themselves. The writers start from a
 * zero-filled buffer and use the same offsets, so a change to one side must be made to the other.
 * Both directions cut names and texts through `MailCut`.
 */
#include "social/MailRecord.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "support/big5_chars.h"
#include "support/big5_literal.h"

namespace {

// The days a mail time may hold: years 100..9999, as the date-time type does.
constexpr double kFirstMailDay = -657434.0;
// This bound is excluded: any moment within day 2958465 still passes.
constexpr double kLastMailDay = 2958466.0;

// Little-endian: the bytes 01 02 00 00 give 513. Each byte passes through `uint8_t` because a
// signed `char` of 0x80 or more would otherwise spread its sign over the higher bytes.
int32_t MailLong(std::string_view bytes, size_t at) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i)
    v |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
  return static_cast<int32_t>(v);
}

double MailDouble(std::string_view bytes, size_t at) {
  uint64_t v = 0;
  for (size_t i = 0; i < 8; ++i)
    v |= static_cast<uint64_t>(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
  double d = 0;
  std::memcpy(&d, &v, sizeof d);
  return d;
}

// A length-prefixed text of a field of 1 + `room` bytes at `at`.
std::string MailShortString(std::string_view bytes, size_t at, size_t room) {
  // A length byte of 200 in the 17-byte name field counts as 17, and `MailCut` then drops a half
  // character left at the end.
  const size_t n = std::min<size_t>(static_cast<uint8_t>(bytes[at]), room);
  return MailCut(bytes.substr(at + 1, n), room);
}

void PutLong(std::string& out, size_t at, int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  for (size_t i = 0; i < 4; ++i) out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

void PutDouble(std::string& out, size_t at, double value) {
  uint64_t v = 0;
  std::memcpy(&v, &value, sizeof v);
  for (size_t i = 0; i < 8; ++i) out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The bytes after the text keep the buffer's zeros. Both field sizes, 17 and 152, fit the single
// length byte.
void PutShortString(std::string& out, size_t at, std::string_view text, size_t room) {
  const std::string cut = MailCut(text, room);
  out[at] = static_cast<char>(cut.size());
  std::copy(cut.begin(), cut.end(), out.begin() + static_cast<std::ptrdiff_t>(at + 1));
}

// Comparing bits lets a NaN time equal itself, which `==` would deny; 0.0 and -0.0 count as
// different.
bool SameTime(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

// `Read` is left out, so a mail stays the same mail after it has been opened.
bool TMailRecord::SameMail(const TMailRecord& other) const {
  return SameTime(Time, other.Time) && Id == other.Id && Text == other.Text && Name == other.Name &&
         Kind == other.Kind;
}

std::string MailCut(std::string_view text, size_t limit) {
  return std::string(CutBig5(text, limit));
}

TMailRecord ReadMailRecord(std::string_view bytes) {
  TMailRecord r;
  // Short input gives an empty record with id 0. The layout is kind 0, read 1, id 2 to 5, name 6
  // to 23, text 24 to 176 and time 177 to 184, together 185 bytes.
  if (bytes.size() < kMailRecordSize) return r;
  r.Kind = static_cast<uint8_t>(bytes[0]);
  r.Read = static_cast<uint8_t>(bytes[1]);
  r.Id = MailLong(bytes, 2);
  r.Name = MailShortString(bytes, 6, kMailNameBytes);
  r.Text = MailShortString(bytes, 24, kMailTextBytes);
  r.Time = MailDouble(bytes, 177);
  return r;
}

std::string WriteMailRecord(const TMailRecord& record) {
  std::string out(kMailRecordSize, '\0');
  out[0] = static_cast<char>(record.Kind);
  out[1] = static_cast<char>(record.Read);
  PutLong(out, 2, record.Id);
  PutShortString(out, 6, record.Name, kMailNameBytes);
  PutShortString(out, 24, record.Text, kMailTextBytes);
  PutDouble(out, 177, record.Time);
  return out;
}

// `recordSize` must be one of the two log sizes: 4 + 153 + 8 = 165, or 183 with the 18-byte name
// field. `Kind` and `Read` are not in a log and stay 0.
TMailRecord ReadMailLogRecord(std::string_view bytes, size_t recordSize) {
  TMailRecord r;
  if (bytes.size() < recordSize) return r;
  r.Id = MailLong(bytes, 0);
  size_t at = 4;
  if (recordSize == kMailBoxLogRecordSize) {
    r.Name = MailShortString(bytes, at, kMailNameBytes);
    at += 1 + kMailNameBytes;
  }
  r.Text = MailShortString(bytes, at, kMailTextBytes);
  at += 1 + kMailTextBytes;
  r.Time = MailDouble(bytes, at);
  return r;
}

std::string WriteMailLogRecord(const TMailRecord& record, size_t recordSize) {
  std::string out(recordSize, '\0');
  PutLong(out, 0, record.Id);
  size_t at = 4;
  if (recordSize == kMailBoxLogRecordSize) {
    PutShortString(out, at, record.Name, kMailNameBytes);
    at += 1 + kMailNameBytes;
  }
  PutShortString(out, at, record.Text, kMailTextBytes);
  at += 1 + kMailTextBytes;
  PutDouble(out, at, record.Time);
  return out;
}

std::string MailTimeText(platform::TDateTime time) {
  // The finite test is needed because a NaN fails both range comparisons and would slip through.
  if (!std::isfinite(time) || time < kFirstMailDay || time >= kLastMailDay) return {};
  const platform::DateTimeParts p = platform::DecodeDateTime(time);
  char text[32];
  std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", p.year, p.month, p.day, p.hour,
                p.minute, p.second);
  return text;
}

std::string MailKindWord(uint8_t kind) {
  switch (kind) {
    case kMailFriend:
      return "好友"_b5;
    case kMailOrganisation:
      return "組織"_b5;
    case kMailSystem:
      return "系統"_b5;
    case kMailSpouse:
      return "伴侶"_b5;
    default:
      return "一般"_b5;
  }
}

std::string MailFirstLine(std::string_view text) {
  const size_t end = text.find_first_of("\r\n");
  const std::string_view line = end == std::string_view::npos ? text : text.substr(0, end);
  // A line of 20 bytes is shown whole; one of 21 becomes at most 16 bytes and the dots, 19 in all.
  // A text that starts with a line break gives an empty row.
  if (line.size() <= 20) return std::string(line);
  return std::string(CutBig5(line, 16)) + "...";
}

std::string MailBoxFolder(uint16_t server, bool serverFlag, int32_t playerId) {
  // Integer division does the rounding: server 1234 gives 1200 with the flag set. Player 1 gives
  // the folder number 226, since 1 XOR 227 is 226.
  const int n = serverFlag ? server / 100 * 100 : server;
  return "user\\Server" + std::to_string(n) + "\\MailBoxMsgLog" +
         std::to_string(playerId ^ kMailFolderKey);
}

std::string MailLogFolder(int log, uint16_t server, bool serverFlag, int32_t playerId) {
  // Here 1234 becomes 1230, so the logs and the box can lie under different server folders. Any
  // `log` other than 1 or 2 means the home mailbox log.
  const int n = serverFlag ? server / 10 * 10 : server;
  const char* name = log == 1 ? "\\MsgFriendLog" : log == 2 ? "\\MsgArmyLog" : "\\MsgMailBoxLog";
  return "user\\Server" + std::to_string(n) + name + std::to_string(playerId ^ kMailFolderKey);
}

#pragma once
// The mail record: one mail as the mail box, the composer, the readers and the home mailbox
// windows share it, 185 bytes in memory and in the store files. Every read of outside bytes
// (a store file, an old log, a server message) goes through the one bounded reader here: a
// length byte that runs past its field is cut to the field, and a text is cut on whole Big5
// characters, so no record holds more than its field and no half character.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/clock.h"

inline constexpr size_t kMailRecordSize = 185;
inline constexpr size_t kMailNameBytes = 17;
inline constexpr size_t kMailTextBytes = 152;
// The old logs of earlier clients: the friend and army logs (id, text, time) and the home
// mailbox log (id, name, text, time).
inline constexpr size_t kMailLogRecordSize = 165;
inline constexpr size_t kMailBoxLogRecordSize = 183;

// Kinds of a mail: what the box shows in its kind column and which window opens it.
inline constexpr uint8_t kMailGeneral = 0;
inline constexpr uint8_t kMailFriend = 1;
inline constexpr uint8_t kMailOrganisation = 2;
inline constexpr uint8_t kMailSystem = 3;
inline constexpr uint8_t kMailSpouse = 4;

// The player id in the mail folders' names is XORed with this one-byte constant.
inline constexpr int32_t kMailFolderKey = 0xE3;

struct TMailRecord {
  uint8_t Kind = 0;
  uint8_t Read = 0;  // 1 read, 0 unread
  int32_t Id = 0;    // the other party; 0 a free slot (or a group mail's copy)
  std::string Name;  // at most 17 bytes
  std::string Text;  // at most 152 bytes
  platform::TDateTime Time = 0;

  // The same mail: time (bit for bit), party, text, name and kind.
  bool SameMail(const TMailRecord& other) const;
};

// A text cut to `limit` bytes on a whole Big5 character.
std::string MailCut(std::string_view text, size_t limit);

// The record at the start of `bytes` (at least 185 bytes).
TMailRecord ReadMailRecord(std::string_view bytes);
// The 185 bytes of a record (name and text cut to their fields).
std::string WriteMailRecord(const TMailRecord& record);

// An old log record: the 165-byte form (no name) or the 183-byte form (with name); `bytes`
// holds at least that many bytes.
TMailRecord ReadMailLogRecord(std::string_view bytes, size_t recordSize);
// The bytes of a log record, for the tools and the tests that write old logs.
std::string WriteMailLogRecord(const TMailRecord& record, size_t recordSize);

// "2026/12/16 13:07:38"; empty for a value that is no date.
std::string MailTimeText(platform::TDateTime time);

// The kind word of the box's kind column.
std::string MailKindWord(uint8_t kind);

// What a row of the box shows of a text: the first line (up to the first carriage return or
// line feed); a line longer than 20 bytes is cut to the whole characters within its first 16
// bytes and "...".
std::string MailFirstLine(std::string_view text);

// The folders of the mail files, relative to the program folder. The box's own folder uses
// the server number rounded down to a hundred while the server's flag is set, the old logs
// to a ten.
std::string MailBoxFolder(uint16_t server, bool serverFlag, int32_t playerId);
// Log 1 the friend log, 2 the army log, 3 the home mailbox log.
std::string MailLogFolder(int log, uint16_t server, bool serverFlag, int32_t playerId);

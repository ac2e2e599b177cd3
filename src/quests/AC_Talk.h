#pragma once
// The talk table (Data\Talk.Dat): every line NPCs and the player speak in events, the texts
// of event menus and a few server notices, each under a 16-bit talk id. Read whole at
// start-up, its records unscrambled and indexed from talk id to record.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/DatFormat.h"

class TFTalk {
 public:
  static constexpr int kTextStorage = 254;

  TFTalk();

  // Reads Data\Talk.Dat from the program folder; failures are shown in message boxes and
  // leave the table empty.
  void Load();
  // The same from the bytes of such a file.
  void Load(std::string_view bytes);

  // Record number of a talk id; 0 when the id is unknown (record 0 is the header).
  uint16_t IndexOfId(uint16_t talkId) const { return index_[talkId]; }
  int Count() const { return records_.Count(); }
  // The text of record `index` (0..count); empty outside.
  std::string Text(int index) const;
  // The text of a talk id; empty for an unknown id.
  std::string TextOfId(uint16_t talkId) const;

  // The first "#P" .. "/#P" pair of a text becomes the number between them, trimmed and in
  // decimal ("0" for what is not a whole number, nothing for an empty pair); later pairs stay.
  static std::string NormalizeNumberTag(std::string_view text);

 private:
  void Clear();

  TDatRecords records_;
  std::vector<uint16_t> index_;  // 65,536 entries: talk id -> record
};

extern TFTalk* FTalk;

// Registers entry 2 of the main form's creation table: the talk table, loaded at once.
void InstallTalkTable();

#pragma once
// The task table (Data\Mark.Dat): every task and task step under a 16-bit id; a task carries
// the number of the player's mark that says it is passed, and its progress record (the id
// before it) the texts of its steps. Read whole at start-up, unscrambled and indexed by id and
// by mark number.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/DatFormat.h"

class TFMark {
 public:
  static constexpr int kTextStorage = 254;
  static constexpr uint16_t kVersion = 4;

  TFMark();

  // Reads Data\Mark.Dat from the program folder; failures are shown in message boxes and
  // leave the table empty.
  void Load();
  // The same from the bytes of such a file.
  void Load(std::string_view bytes);

  // Record number of a task id; 0 when the id is unknown (record 0 is the header).
  uint16_t IndexOfId(uint16_t id) const { return index_[id]; }
  // The first record carrying a mark number; 0 when none does. Built at load, so it answers
  // as a walk over the records from the first would, in constant time.
  uint16_t IndexOfMarkNo(uint16_t markNo) const { return markIndex_[markNo]; }
  int Count() const { return records_.Count(); }

  // Fields of record `index` (0..count); 0 or empty outside.
  std::string Name(int index) const;
  uint16_t Id(int index) const;
  uint16_t MarkNo(int index) const;
  std::string Text(int index) const;
  bool Hidden(int index) const;

 private:
  void Clear();

  TDatRecords records_;
  std::vector<uint16_t> index_;      // 65,536 entries: id -> record
  std::vector<uint16_t> markIndex_;  // 65,536 entries: mark number -> first record
};

extern TFMark* FMark;

// Registers entry 5 of the main form's creation table: the task table, loaded at once.
void InstallMarkTable();

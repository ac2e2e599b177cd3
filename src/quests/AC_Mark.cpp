/*
 * Loads the task records from a file into memory and answers lookups by id and by mark number.
 * Both indexes hold record numbers, with 0 for no match, and the field getters read straight from
 * the records. InstallMarkTable registers the table together with the call that loads it.
 */
#include "quests/AC_Mark.h"

#include "platform/message_box.h"
#include "shell/CreationTable.h"

TFMark* FMark = nullptr;

namespace {

constexpr const TDatFormat& kFormat = kMarkDat;
constexpr std::string_view kFile = "Mark.Dat";
// Byte offsets of the fields within a record.
constexpr size_t kName = 0;
constexpr size_t kId = 256;
constexpr size_t kMarkNo = 258;
constexpr size_t kText = 261;
constexpr size_t kHidden = 517;
constexpr int kCreationEntry = 5;

}  // namespace

// One slot for each 16-bit value, so the lookups need no range check.
TFMark::TFMark() : records_(kFormat), index_(65536, 0), markIndex_(65536, 0) {}

void TFMark::Clear() {
  records_.Clear();
  ClearRecordIndex(index_);
  ClearRecordIndex(markIndex_);
}

void TFMark::Load() {
  std::string bytes;
  if (ReadDatTable(kFormat, kFile, bytes)) {
    Load(bytes);
  } else {
    Clear();
  }
}

// Mark numbers are entered from the last record down, so the lowest record wins: if 3 and 9 share
// a number, 9 is written first and 3 replaces it.
void TFMark::Load(std::string_view bytes) {
  Clear();
  if (DatRecordCount(kFormat, bytes) < 1) {
    platform::ShowPlainMessage(std::string(kReadFailed) + DatErrorSuffix(kFile));
    return;
  }
  if (!AcceptDatRecords(records_, bytes, kFile, "Mark.dat")) {
    // Scrambled records would index garbage ids: the table stays empty.
    records_.Clear();
    return;
  }
  // Must precede both index passes, which read restored fields.
  for (int n = 1; n <= Count(); ++n) records_.Restore(n);
  // The header's mark-number word is its version, not a task's mark: the walk starts at
  // record 1, so the task of mark 4 is found too.
  for (int n = Count(); n >= 1; --n) markIndex_[MarkNo(n)] = static_cast<uint16_t>(n);
  for (int n = 1; n <= Count(); ++n) {
    if (!EnterDatIndex(index_, Id(n), static_cast<uint16_t>(n), kFile, "Id", n)) return;
  }
}

std::string TFMark::Name(int index) const {
  return RecordText(records_.Record(index), kName, kTextStorage);
}

uint16_t TFMark::Id(int index) const {
  return RecordU16(records_.Record(index), kId);
}

uint16_t TFMark::MarkNo(int index) const {
  return RecordU16(records_.Record(index), kMarkNo);
}

std::string TFMark::Text(int index) const {
  return RecordText(records_.Record(index), kText, kTextStorage);
}

bool TFMark::Hidden(int index) const {
  return RecordU8(records_.Record(index), kHidden) != 0;
}

void InstallMarkTable() {
  RegisterCreationInstance<TFMark>(kCreationEntry, "FMark", FMark,
                                   [](TFMark& table) { table.Load(); });
}

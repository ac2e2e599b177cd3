/*
 * Keeps the formula record as raw bytes and decodes numbers from it by offset on request. Load
 * hands the file's bytes to LoadBytes, which replaces the record and then rebuilds the running
 * totals; both steps belong together, because the totals are derived from the record.
 */
#include "characters/AC_Formula.h"

#include <bit>

#include "characters/DZ_Calculate.h"
#include "platform/message_box.h"
#include "support/DatFormat.h"
#include "support/big5_literal.h"

TFormula* g_Formula = nullptr;

namespace {

constexpr std::string_view kTextMissing = "Formula.Dat檔不存在"_b5;
constexpr std::string_view kTextReadError = "讀Formula.Dat檔錯誤"_b5;

}  // namespace

TFormula::TFormula() {
  TCalculator::MakeTotals(*this);
}

void TFormula::Load() {
  std::string bytes;
  switch (ReadDatFile(kFormulaDat, {}, bytes)) {
    case TDatRead::kRead:
      LoadBytes(bytes);
      return;
    case TDatRead::kMissing:
      platform::ShowPlainMessage(kTextMissing);
      return;
    case TDatRead::kTooLarge:  // more than the one record the area holds: nothing is read
    case TDatRead::kFailed:
      break;
  }
  platform::ShowPlainMessage(kTextReadError);
}

void TFormula::LoadBytes(std::string_view bytes) {
  const size_t records = DatRecordCount(kFormulaDat, bytes);
  Count = static_cast<uint16_t>(records - 1);
  // The area holds one record: a longer file is refused before anything is copied.
  if (records == 1) {
    Record.assign(bytes.substr(0, formula::kRecordSize));
    TCalculator::MakeTotals(*this);
  }
  // The version is tested after the copy, so a single record with another version stays loaded and
  // the message is the only consequence.
  if (records != 1 || RecordU8(Record, formula::kVersion) != kFormulaDat.Version)
    platform::ShowPlainMessage(kTextReadError);
}

double TFormula::Double(size_t offset) const {
  const uint64_t low = RecordU32(Record, offset);
  const uint64_t high = RecordU32(Record, offset + 4);
  // The low half comes first in the record: low 0 with high 0x3FF00000 gives 1.0.
  return std::bit_cast<double>(low | high << 32);
}

int32_t TFormula::Int32(size_t offset) const {
  return static_cast<int32_t>(RecordU32(Record, offset));
}

uint16_t TFormula::Word(size_t offset) const {
  return RecordU16(Record, offset);
}

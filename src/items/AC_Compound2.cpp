/*
 * Keeps the recipe table as raw record bytes and answers lookups by reading single fields at fixed
 * offsets. A load clears, checks, restores and then indexes, in that order, because ids can be
 * read only once a record is restored. Records count from 1, so 0 means no record, both in the
 * index and from FindByWorkbench.
 */
#include "items/AC_Compound2.h"

#include <algorithm>
#include <string>

#include "support/ByteStream.h"

TFCompound2* FCompound2 = nullptr;

namespace {

constexpr const TDatFormat& kFormat = kCompound2Dat;
constexpr std::string_view kFile = "Compound2.Dat";
constexpr std::string_view kVersionName = "Compound2.dat";
constexpr size_t kRequired = 2;
constexpr size_t kWorkbench = 5;
// The word at 9 is the last two of the three reserved bytes: Id, RequiredItem, Byte4, Workbench
// and BatchCount fill 0..7, so Reserved is 8..10.
constexpr size_t kServerProduct = 9;

}  // namespace

TCompoundRecord DecodeCompoundRecord(std::string_view record) {
  TCompoundRecord r;
  TByteReader in(record);
  r.Id = in.U16();
  r.RequiredItem = in.U16();
  r.Byte4 = in.U8();
  r.Workbench = in.U16();
  r.BatchCount = in.U8();
  for (uint8_t& b : r.Reserved) b = in.U8();
  for (TCompoundMaterial& m : r.Materials) {
    m.ItemId = in.U16();
    m.Count = in.U8();
  }
  r.MaterialCount = in.U8();
  r.Minutes = in.U16();
  for (uint8_t& b : r.Bytes) b = in.U8();
  for (uint16_t& w : r.Words) w = in.U16();
  for (uint32_t& v : r.Values) v = in.U32();
  return r;
}

TFCompound2::TFCompound2() : records_(kFormat), index_(65536, 0) {}

void TFCompound2::Clear() {
  records_.Clear();
  std::fill(index_.begin(), index_.end(), 0);
}

void TFCompound2::LoadFromFile() {
  std::string bytes;
  if (ReadDatTable(kFormat, kFile, bytes)) {
    Load(bytes);
  } else {
    Clear();
  }
}

void TFCompound2::Load(std::string_view bytes) {
  Clear();
  if (!AcceptDatRecords(records_, bytes, kFile, kVersionName)) {
    // Scrambled records would index garbage ids: the table stays empty.
    records_.Clear();
    return;
  }
  Restore();
  records_.ClearVersion();
  BuildIndex();
}

void TFCompound2::Restore() {
  for (int n = 1; n <= Count(); ++n) records_.Restore(n);
}

void TFCompound2::BuildIndex() {
  std::fill(index_.begin(), index_.end(), 0);
  for (int n = 1; n <= Count(); ++n) {
    if (!EnterDatIndex(index_, RecordU16(RecordBytes(n), 0), static_cast<uint16_t>(n), kFile, "Id",
                       n))
      return;
  }
}

int TFCompound2::FindByWorkbench(uint16_t workbenchId, int first) const {
  // Passing the last result plus one continues the search with the next recipe of the same
  // workbench.
  for (int n = std::max(first, 1); n <= Count(); ++n)
    if (RecordU16(RecordBytes(n), kWorkbench) == workbenchId) return n;
  return 0;
}

bool TFCompound2::SetServerProduct(uint16_t recipeId, uint16_t productId) {
  const uint16_t index = IndexOfId(recipeId);
  if (recipeId == 0 || index == 0) return false;
  records_.PutU16(index, kServerProduct, productId);
  return true;
}

uint16_t TFCompound2::IdOfKey(uint16_t requiredItemId) const {
  uint16_t id = 0;
  // Places past the last record are empty records: id 0, no required item.
  for (int n = 1; n <= kPlaces; ++n) {
    const std::string_view record = RecordBytes(n);
    // A later match overwrites an earlier one: if records 3 and 7 need the same item, the id of 7
    // is returned.
    if (RecordU16(record, kRequired) == requiredItemId) id = RecordU16(record, 0);
  }
  return id;
}

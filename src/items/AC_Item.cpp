/*
 * Loads the item table, restores and corrects each record in place, and builds two lookups from
 * the result: item id to record number, and a packed list of skill and item pairs. The questions
 * about an item then take its id and are answered from fields of its raw record, from id lists
 * written in the code, or from both. The rules near the end combine these small tests into codes,
 * where 255 usually stands for a refusal or an unknown item. Answers from record fields need a
 * finished load, while those from id lists alone do not. The figure code gets its item data
 * through a hook that InstallItemTable sets.
 */
#include "items/AC_Item.h"

#include <filesystem>
#include <initializer_list>
#include <string>
#include <system_error>

#include "characters/FigureNeighbours.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "shell/CreationTable.h"
#include "support/ByteStream.h"
#include "support/ItemPackages.h"
#include "support/big5_literal.h"
#include "world/NJ_TrafficData.h"

TFItem* FItem = nullptr;

namespace {

constexpr const TDatFormat& kItemFormat = kItemDat;
constexpr std::string_view kItemFile = "Item.Dat";

// Field offsets of a record.
constexpr size_t kName = 0;
constexpr size_t kCategory = 15;
constexpr size_t kId = 16;
constexpr size_t kIcon = 18;
constexpr size_t kValueWord = 20;
constexpr size_t kEffect1 = 30;
constexpr size_t kSubIndex = 45;
constexpr size_t kSlot = 46;
constexpr size_t kKind = 47;
constexpr size_t kNoCompound = 112;
constexpr size_t kValue118 = 118;
constexpr size_t kFlags = 123;
constexpr size_t kSkillId = 134;
constexpr size_t kCompoundValue = 136;
constexpr size_t kDescription = 146;
constexpr size_t kMakingClasses = 401;
constexpr size_t kWidth = 406;
constexpr size_t kHeight = 407;
constexpr size_t kTimeLimit = 421;
constexpr size_t kUseCount = 423;
constexpr size_t kLinkedItem = 425;
constexpr size_t kBodyLooks = 22;  // u16 for body types 1..4
constexpr size_t kLayerFlags = 408;
constexpr size_t kCostumeKind = 415;
// Text of 14 bytes takes 15 in the record, which puts the category at 15. In the same way the
// description's 254 take 255, from 146 to 400, and the making classes follow at 401.
constexpr size_t kNameSize = 14;
constexpr size_t kDescriptionSize = 254;

constexpr std::string_view kNoIcon = "1000";

// In an id list, kThrough between two ids makes them an inclusive range.
constexpr uint16_t kThrough = 0;

// Tells whether an id is in a list that may mix single ids with ranges. With {34445, kThrough,
// 34450}, id 34447 equals no entry, but at the marker it lies between both neighbours and is
// found. The ends of a range match as ordinary entries.
bool Listed(uint16_t id, std::initializer_list<uint16_t> ids) {
  // Id 0 has the same value as the range marker, so without this test it would be found in each
  // list that holds a range.
  if (id == 0) return false;
  const uint16_t* p = ids.begin();
  for (size_t i = 0; i < ids.size(); ++i) {
    if (p[i] == id) return true;
    // The position checks keep the reads of both neighbours inside the list, should a marker stand
    // first or last.
    if (p[i] == kThrough && i > 0 && i + 1 < ids.size() && id >= p[i - 1] && id <= p[i + 1])
      return true;
  }
  return false;
}

// One row of a table that CodeOf searches. A code of 0 would look the same as no match, so rows
// use other values.
struct TCodedIds {
  int Code;
  std::initializer_list<uint16_t> Ids;
};

// The code of the first row that lists the id; 0 when none does.
int CodeOf(uint16_t id, std::initializer_list<TCodedIds> rows) {
  // Rows are tried in the order written, so an id entered in two rows gets the code of the earlier
  // one.
  for (const TCodedIds& row : rows)
    if (Listed(id, row.Ids)) return row.Code;
  return 0;
}

// The position (from `first`) of an id in a run of consecutive ids; 0 outside it.
int PositionIn(uint16_t id, uint16_t low, uint16_t high, int first) {
  // The first position must be at least 1, or the lowest id would give the same 0 as an id outside
  // the run. For example, 34245 in 34243..34247 counted from 3 gives 3 + 2 = 5.
  return id >= low && id <= high ? first + (id - low) : 0;
}

}  // namespace

// Reads a record from front to back, so each read and skip moves all that follow. The skipped
// bytes must stay counted for the fields to agree with the offset constants above, which the
// single-field getters use on the same bytes.
TItemRecord DecodeItemRecord(std::string_view record) {
  TItemRecord r;
  TByteReader in(record);
  r.Name = std::string(in.ShortString(kNameSize));
  r.Category = in.U8();
  r.Id = in.U16();
  r.Icon = in.U16();
  r.ValueWord = in.U16();
  for (uint16_t& v : r.FigureWords) v = in.U16();
  r.Effect1 = in.U16();
  r.Effect2 = in.U16();
  // Effect1 is at 30 and Effect2 at 32, so this passes 34 and 35 and the first effect value starts
  // at 36. From there the two values and MixKind bring SubIndex to 45, as kSubIndex says.
  in.Skip(2);
  r.Effect1Value = in.U32();
  r.Effect2Value = in.U32();
  r.MixKind = in.U8();
  r.SubIndex = in.U8();
  r.EquipSlot = in.U8();
  r.Kind = in.U8();
  for (auto& looks : r.Looks)
    for (uint32_t& v : looks) v = in.U32();
  r.NoCompound = in.U8();
  r.Level = in.U8();
  r.Value114 = in.U32();
  r.Value118 = in.U32();
  r.UseTarget = in.U8();
  r.Flags = in.U16();
  in.Skip(4);
  r.TooltipByte = in.U8();
  in.Skip(4);
  r.SkillId = in.U16();
  r.CompoundValue = in.U16();
  for (uint16_t& v : r.SecondaryMaterials) v = in.U16();
  // An absolute position, so the description is read from 146 whatever number of secondary
  // materials came before it.
  in.Seek(kDescription);
  r.Description = std::string(in.ShortString(kDescriptionSize));
  for (uint8_t& v : r.MakingClasses) v = in.U8();
  in.Skip(2);
  r.Width = in.U8();
  r.Height = in.U8();
  // This is the byte at 408, which FigureItemOf reads as the layer flags. MakingByte further down
  // is likewise the byte at 415, read there as the costume kind.
  r.FigureByte = in.U8();
  r.UtensilWord1 = in.U16();
  r.UtensilWord2 = in.U16();
  r.Owner = in.U16();
  r.MakingByte = in.U8();
  in.Skip(5);
  r.TimeLimit = in.U16();
  r.UseCount = in.U16();
  r.LinkedItem = in.U16();
  in.Skip(2);
  r.VehicleWord = in.U16();
  return r;
}

TFItem::TFItem() : records_(kItemFormat), index_(65536, 0) {}

// Empties the records and both lookups together, so that no index entry or skill pair from an
// earlier load can point into a new table.
void TFItem::Clear() {
  records_.Clear();
  ClearRecordIndex(index_);
  skills_.fill(TItemSkill{});
}

void TFItem::LoadFromFile() {
  // The size is kept for the server, which asks for it; 0 when it cannot be measured.
  const platform::ResolvedPath file = platform::ResolvePath(kItemFormat.Path);
  std::error_code error;
  // A file that is not found leaves the error unset and gives 0 directly. A failed measurement
  // returns the largest unsigned value instead of 0, so the error has to be checked before the
  // size is kept.
  const std::uintmax_t size = file.found() ? std::filesystem::file_size(file.path, error) : 0;
  fileSize_ = error ? 0 : static_cast<int64_t>(size);

  std::string bytes;
  if (ReadDatTable(kItemFormat, kItemFile, bytes)) {
    Load(bytes);
  } else {
    Clear();
  }
}

// Leaves the table empty or unindexed when the bytes are refused. As the index was cleared first,
// lookups by id then find nothing even though records may be present.
void TFItem::Load(std::string_view bytes) {
  Clear();
  // A file of another version stays as read, with nothing indexed.
  if (!AcceptDatRecords(records_, bytes, kItemFile, "Item.dat")) return;
  BuildIndexes();
  records_.ClearVersion();
}

// Makes one pass that restores a record, corrects it and only then enters it. Ids and skill ids
// are read after both steps, because the stored bytes are scrambled and the corrections are chosen
// by the plain id.
void TFItem::BuildIndexes() {
  ClearRecordIndex(index_);
  skills_.fill(TItemSkill{});
  int skillCount = 0;
  for (int n = 1; n <= Count(); ++n) {
    records_.Restore(n);
    ApplyCorrections(n);
    const std::string_view record = RecordBytes(n);
    const uint16_t id = RecordU16(record, kId);
    // A refused id ends the whole pass, so the records after it are neither restored nor entered,
    // and a lookup of their ids finds nothing.
    if (!EnterDatIndex(index_, id, static_cast<uint16_t>(n), kItemFile, "Id", n)) return;
    if (const uint16_t skill = RecordU16(record, kSkillId); skill != 0) {
      // Places are filled from 1 without gaps, which ItemOfSkill relies on to stop at the first
      // empty one. When the array is full, the record at hand is already in the id index, but the
      // pass ends before the records that follow.
      if (++skillCount > kMaxSkillEntries) {
        platform::ShowPlainMessage(std::string("Item.Dat超過最大Item_To_Skill陣列大小: "_b5) +
                                   std::to_string(kMaxSkillEntries));
        return;
      }
      skills_[static_cast<size_t>(skillCount)] = TItemSkill{skill, id};
    }
  }
}

// Overwrites single fields of particular items after their record is restored. Each change writes
// plain values into the record, so getters and DecodeItemRecord both see the corrected data. Ids
// not named here stay as read.
void TFItem::ApplyCorrections(int n) {
  const std::string_view record = RecordBytes(n);
  const uint16_t id = RecordU16(record, kId);
  switch (id) {
    case 34132:
      records_.PutU16(n, kTimeLimit, 0);
      break;
    case 61039:
      // Category 52 is one of the two that IsInlayItem accepts.
      records_.PutU8(n, kCategory, 52);
      break;
    case 60009: {
      // Only the first occurrence, in the name and in the description.
      const auto boil = [&](size_t offset, size_t storage) {
        // The text is copied out, changed and written back, since the record itself is only a
        // view. Both words are two Big5 characters, four bytes each, so the replacement keeps the
        // length and cannot outgrow the field.
        std::string text = RecordText(record, offset, storage);
        const std::string_view from = "飲用"_b5;
        if (const size_t at = text.find(from); at != std::string::npos) {
          text.replace(at, from.size(), "煮沸"_b5);
          records_.PutText(n, offset, storage, text);
        }
      };
      boil(kName, kNameSize);
      boil(kDescription, kDescriptionSize);
      break;
    }
    case 47009:
      // The whole flag word is replaced, not only some bits added: 28 sets the bits 4, 8 and 16
      // and clears the others.
      records_.PutU16(n, kFlags, 28);
      break;
    case 37247:
      records_.PutU32(n, kValue118, 0);
      break;
    case 42074:
      records_.PutU16(n, kFlags, 8);
      break;
    case 22501:
      records_.PutText(n, kName, kNameSize, "鐵盔甲"_b5);
      break;
    case 22502:
      records_.PutText(n, kName, kNameSize, "鈴噹頭帶"_b5);
      break;
    case 21135:
    case 21203:
    case 21204:
    case 21205:
    case 21206:
      // With no flag set, the flag tests of the sale, stall and compound rules do not apply, and
      // the other fields of the item decide.
      records_.PutU16(n, kFlags, 0);
      break;
    case 30064:
    case 30065:
    case 30066:
    case 30067:
      // Slot 8 lies outside the 1..6 of IsEquipment and outside the slots for which GetTimeLimit
      // reads a limit. These four ids are also among the vehicle keys of IsVehicleKeyItem.
      records_.PutU8(n, kSlot, 8);
      break;
    default:
      break;
  }
}

// The common way from an id to its record. An empty view means the id is unknown, and callers that
// must tell this from a field holding 0 test for it.
std::string_view TFItem::Known(uint16_t itemId) const {
  const uint16_t n = IndexOfId(itemId);
  return n == 0 ? std::string_view() : RecordBytes(n);
}

std::string TFItem::GetRecord(uint16_t itemId) const {
  std::string record(RecordBytes(IndexOfId(itemId)));
  // The result always has the full record size, filled up with zero bytes if the record is
  // shorter, so a caller can read at any field offset.
  record.resize(kItemFormat.RecordSize, '\0');
  return record;
}

TFItem::TItemSkill TFItem::Item_To_Skill(int n) const {
  // Place 0 is never filled, because entries count from 1. Numbers outside the array give an empty
  // pair.
  return n >= 1 && n <= kMaxSkillEntries ? skills_[static_cast<size_t>(n)] : TItemSkill{};
}

std::string TFItem::GetName(uint16_t itemId) const {
  return RecordText(Known(itemId), kName, kNameSize);
}

// Pictures are looked up by the icon number written as text. An unknown item and an icon without a
// picture both fall back to the picture named 1000; -1 is returned at once while there is no
// picture cache.
int TFItem::GetIconIndex(uint16_t itemId) const {
  if (!CachePicDB) return -1;
  const std::string_view record = Known(itemId);
  if (!record.empty()) {
    const int index = CachePicDB->GetPicIndex(std::to_string(RecordU16(record, kIcon)));
    if (index >= 0) return index;
  }
  return CachePicDB->GetPicIndex(kNoIcon);
}

uint8_t TFItem::GetEquipSlot(uint16_t itemId) const {
  return RecordU8(Known(itemId), kSlot);
}

uint8_t TFItem::GetCategory(uint16_t itemId) const {
  return RecordU8(Known(itemId), kCategory);
}

uint8_t TFItem::GetKind(uint16_t itemId) const {
  return RecordU8(Known(itemId), kKind);
}

uint16_t TFItem::GetFlags(uint16_t itemId) const {
  return RecordU16(Known(itemId), kFlags);
}

uint16_t TFItem::ItemOfSkill(uint16_t skillId) const {
  // The entries are packed, so the first skill id of 0 ends the search. If several items carry the
  // same skill, the one with the lowest record number is returned.
  for (int n = 1; n <= kMaxSkillEntries && skills_[static_cast<size_t>(n)].SkillId != 0; ++n)
    if (skills_[static_cast<size_t>(n)].SkillId == skillId)
      return skills_[static_cast<size_t>(n)].ItemId;
  return 0;
}

std::string TFItem::ByteToBits(uint8_t value, bool lowFirst) {
  std::string bits(8, '0');
  for (int i = 0; i < 8; ++i) {
    // The value 5 gives "10100000" with the low bit first and "00000101" otherwise.
    if ((value >> i & 1) != 0) bits[static_cast<size_t>(lowFirst ? i : 7 - i)] = '1';
  }
  return bits;
}

int TFItem::CrystalIndex(uint16_t itemId) {
  // The leading colons are needed: without them the name would mean this method itself, and it
  // would call itself without end.
  return itemId == 0 ? 0 : ::CrystalIndex(itemId);
}

// Tests of one field.

bool TFItem::CategoryIs(uint16_t itemId, uint8_t category) const {
  const std::string_view record = Known(itemId);
  // The test for an unknown item comes first, so that asking for category 0 cannot match an id
  // that has no record.
  return !record.empty() && RecordU8(record, kCategory) == category;
}

bool TFItem::KindIs(uint16_t itemId, uint8_t kind) const {
  const std::string_view record = Known(itemId);
  return !record.empty() && RecordU8(record, kKind) == kind;
}

uint8_t TFItem::SubIndexOfKind(uint16_t itemId, uint8_t kind) const {
  // A result of 0 can mean another kind, an unknown item or a stored 0; callers cannot tell these
  // apart.
  return KindIs(itemId, kind) ? RecordU8(Known(itemId), kSubIndex) : 0;
}

bool TFItem::IsEquipment(uint16_t itemId) const {
  const uint8_t slot = GetEquipSlot(itemId);
  // Slots 7, 9 and 10 do not count as equipment here, though other rules treat them specially:
  // GetTimeLimit covers 7 and 10, and GetSlot9ItemKind covers 9.
  return slot >= 1 && slot <= 6;
}

bool TFItem::IsUtensilItem(uint16_t itemId) const {
  return CategoryIs(itemId, 29);
}

bool TFItem::IsFurnitureItem(uint16_t itemId) const {
  return CategoryIs(itemId, 30);
}

bool TFItem::IsHouseholdItem(uint16_t itemId) const {
  return IsUtensilItem(itemId) || IsFurnitureItem(itemId);
}

bool TFItem::IsPartItem(uint16_t itemId) const {
  return CategoryIs(itemId, 28);
}

bool TFItem::IsVehicleItem(uint16_t itemId) const {
  return CategoryIs(itemId, 39);
}

bool TFItem::IsCategory20Item(uint16_t itemId) const {
  return CategoryIs(itemId, 20);
}

bool TFItem::IsCategory24Item(uint16_t itemId) const {
  return CategoryIs(itemId, 24) && IndexOfId(itemId) <= Count();
}

bool TFItem::IsCategory26Item(uint16_t itemId) const {
  return CategoryIs(itemId, 26);
}

bool TFItem::IsCategory27Item(uint16_t itemId) const {
  return CategoryIs(itemId, 27);
}

bool TFItem::IsCategory40Item(uint16_t itemId) const {
  return CategoryIs(itemId, 40);
}

bool TFItem::IsCategory41Item(uint16_t itemId) const {
  return CategoryIs(itemId, 41);
}

bool TFItem::IsCategory42Item(uint16_t itemId) const {
  return CategoryIs(itemId, 42);
}

bool TFItem::IsCategory53Item(uint16_t itemId) const {
  return CategoryIs(itemId, 53);
}

bool TFItem::IsInlayItem(uint16_t itemId) const {
  return CategoryIs(itemId, 52) || CategoryIs(itemId, 54);
}

bool TFItem::IsKind100Item(uint16_t itemId) const {
  return KindIs(itemId, 100);
}

bool TFItem::IsKind101Item(uint16_t itemId) const {
  return KindIs(itemId, 101);
}

bool TFItem::IsBookItem(uint16_t itemId) const {
  return KindIs(itemId, 103);
}

bool TFItem::IsKind104Item(uint16_t itemId) const {
  return KindIs(itemId, 104);
}

bool TFItem::IsKind105Item(uint16_t itemId) const {
  return KindIs(itemId, 105);
}

bool TFItem::IsGatherTool(uint16_t itemId) const {
  return KindIs(itemId, 117);
}

bool TFItem::IsFuelItem(uint16_t itemId) const {
  return KindIs(itemId, 121);
}

bool TFItem::IsKind142Item(uint16_t itemId) const {
  return KindIs(itemId, 142);
}

bool TFItem::IsKind146Item(uint16_t itemId) const {
  return KindIs(itemId, 146);
}

bool TFItem::IsKind149Item(uint16_t itemId) const {
  return KindIs(itemId, 149);
}

bool TFItem::IsKind153Item(uint16_t itemId) const {
  return KindIs(itemId, 153);
}

bool TFItem::IsKind154Item(uint16_t itemId) const {
  return KindIs(itemId, 154);
}

uint8_t TFItem::GetKind107SubIndex(uint16_t itemId) const {
  return SubIndexOfKind(itemId, 107);
}

uint8_t TFItem::GetKind112SubIndex(uint16_t itemId) const {
  return SubIndexOfKind(itemId, 112);
}

uint8_t TFItem::GetKind115SubIndex(uint16_t itemId) const {
  return SubIndexOfKind(itemId, 115);
}

uint8_t TFItem::GetKind141SubIndex(uint16_t itemId) const {
  return SubIndexOfKind(itemId, 141);
}

uint8_t TFItem::GetUtensilGrade(uint16_t itemId) const {
  return itemId == kBlackBoardUtensil ? RecordU8(Known(itemId), kSubIndex) : 0;
}

bool TFItem::IsLargeItem(uint16_t itemId) const {
  const std::string_view record = Known(itemId);
  // Anything other than exactly 1 by 1 counts as large, so a 2 by 1 item does, and so does a
  // stored size of 0. An unknown item is not large.
  return !record.empty() && (RecordU8(record, kWidth) != 1 || RecordU8(record, kHeight) != 1);
}

uint16_t TFItem::GetTimeLimit(uint16_t itemId) const {
  const uint8_t slot = GetEquipSlot(itemId);
  // The stored limit is reported only for slots 1..7 and 10; for an item in another slot the field
  // is ignored and the answer is 0.
  return (slot >= 1 && slot <= 7) || slot == 10 ? RecordU16(Known(itemId), kTimeLimit) : 0;
}

uint16_t TFItem::GetUses(uint16_t itemId) const {
  return RecordU16(Known(itemId), kUseCount);
}

uint8_t TFItem::GetGrade(uint16_t itemId) const {
  // The same byte as in the sub-index getters above, but read whatever the kind of the item is.
  return RecordU8(Known(itemId), kSubIndex);
}

int TFItem::IsKind138Equipment(uint16_t itemId) const {
  return IsEquipment(itemId) && KindIs(itemId, 138) ? 4 : 0;
}

bool TFItem::IsShopEquipment(uint16_t itemId) const {
  const std::string_view record = Known(itemId);
  // All three conditions are needed, and the value must be above 1000, so exactly 1000 does not
  // pass.
  return RecordU16(record, kValueWord) > 1000 && (RecordU16(record, kFlags) & kItemShopFlag) != 0 &&
         IsEquipment(itemId);
}

// An item of category 26 stands for itself, one of category 17 names another item in its linked
// field, and all others give 0.
uint16_t TFItem::GetPackedItemId(uint16_t itemId) const {
  if (CategoryIs(itemId, 26)) return itemId;
  if (CategoryIs(itemId, 17)) return RecordU16(Known(itemId), kLinkedItem);
  return 0;
}

// Besides answering, this switches the dye window's mode through a hook. True means only that the
// kind has a mode: it is returned even when the hook is not set. For other kinds the hook is not
// called and the mode stays as it was.
bool TFItem::SelectUseMode(uint16_t itemId) const {
  int mode = 0;
  switch (GetKind(itemId)) {
    case 56:
      mode = 1;
      break;
    case 57:
      mode = 2;
      break;
    case 102:
      mode = 3;
      break;
    case 148:
      mode = 4;
      break;
    default:
      return false;
  }
  if (SetDyeWindowMode) SetDyeWindowMode(mode);
  return true;
}

// Single fixed ids.

bool TFItem::IsCapsuleMachineUtensil(uint16_t id) {
  return Listed(id, {39057, 39764});
}
bool TFItem::IsApronUtensil(uint16_t id) {
  return id == 39001;
}
bool TFItem::IsCarCaseUtensil(uint16_t id) {
  return id == 39069;
}
bool TFItem::IsFishBowlUtensil(uint16_t id) {
  return id == 39099;
}
bool TFItem::IsNearUseUtensilC(uint16_t id) {
  return id == 39060;
}
bool TFItem::IsSportsUtensil(uint16_t id) {
  return id == 39110;
}
bool TFItem::IsTrainingUtensilB(uint16_t id) {
  return id == 39218;
}
bool TFItem::IsPetTrainingUtensil(uint16_t id) {
  return id == 39105;
}
bool TFItem::IsPetTrainingUtensil2(uint16_t id) {
  return id == 39100;
}
bool TFItem::IsPairedUtensil(uint16_t id) {
  return id == 39094;
}
bool TFItem::IsCompositeUtensil(uint16_t id) {
  return id == 39085;
}
bool TFItem::IsSwitchUtensilA(uint16_t id) {
  return id == 39149;
}
bool TFItem::IsSwitchUtensilB(uint16_t id) {
  return id == 39152;
}
bool TFItem::IsCompassItem(uint16_t id) {
  return id == 34004;
}
bool TFItem::IsNoFightItem(uint16_t id) {
  return Listed(id, {34026, 34029});
}
bool TFItem::IsUtensil39050(uint16_t id) {
  return id == 39050;
}
bool TFItem::IsUtensil39051(uint16_t id) {
  return id == 39051;
}
bool TFItem::IsUtensil39054(uint16_t id) {
  return id == 39054;
}
bool TFItem::IsUtensil39020(uint16_t id) {
  return id == 39020;
}
bool TFItem::IsUtensil39056(uint16_t id) {
  return id == 39056;
}
bool TFItem::IsUtensil39071(uint16_t id) {
  return id == 39071;
}
bool TFItem::IsUtensil39113(uint16_t id) {
  return id == 39113;
}
bool TFItem::IsUtensil39115(uint16_t id) {
  return Listed(id, {39115, 39550});
}
bool TFItem::IsId39019(uint16_t id) {
  return id == 39019;
}
bool TFItem::IsId39072(uint16_t id) {
  return id == 39072;
}
bool TFItem::IsId39092(uint16_t id) {
  return id == 39092;
}
bool TFItem::IsId39114(uint16_t id) {
  return id == 39114;
}
bool TFItem::IsId39121(uint16_t id) {
  return id == 39121;
}
bool TFItem::IsId34006(uint16_t id) {
  return Listed(id, {34006, 34195, 34373});
}
bool TFItem::IsId34017(uint16_t id) {
  return id == 34017;
}
bool TFItem::IsId34018(uint16_t id) {
  return id == 34018;
}
bool TFItem::IsId34022(uint16_t id) {
  return id == 34022;
}
bool TFItem::IsId34106(uint16_t id) {
  return id == 34106;
}
bool TFItem::IsId34117(uint16_t id) {
  return id == 34117;
}
bool TFItem::IsId34152(uint16_t id) {
  return id == 34152;
}
bool TFItem::IsId34155(uint16_t id) {
  return id == 34155;
}
bool TFItem::IsId34157(uint16_t id) {
  return Listed(id, {34157, 34158});
}
bool TFItem::IsId34161(uint16_t id) {
  return id == 34161;
}
bool TFItem::IsId34163(uint16_t id) {
  return id == 34163;
}
bool TFItem::IsId34164(uint16_t id) {
  return id == 34164;
}
bool TFItem::IsId34165(uint16_t id) {
  return id == 34165;
}
bool TFItem::IsId34166(uint16_t id) {
  return id == 34166;
}
bool TFItem::IsId34168(uint16_t id) {
  return id == 34168;
}
bool TFItem::IsId34169(uint16_t id) {
  return Listed(id, {34169, 34332});
}
bool TFItem::IsId34180(uint16_t id) {
  return id == 34180;
}
bool TFItem::IsId34378(uint16_t id) {
  return id == 34378;
}
bool TFItem::IsId34445(uint16_t id) {
  // The six ids 34445..34450 are the same run that GetId34445Index numbers 1..6, so the two must
  // be changed together.
  return Listed(id, {34445, kThrough, 34450});
}
bool TFItem::IsId34517(uint16_t id) {
  return id == 34517;
}
bool TFItem::IsId25221(uint16_t id) {
  return Listed(id, {25221, 25620});
}
bool TFItem::IsId25604(uint16_t id) {
  return id == 25604;
}
bool TFItem::IsId20044(uint16_t id) {
  return Listed(id, {20044, 20045});
}
bool TFItem::IsId20048(uint16_t id) {
  return id == 20048;
}
bool TFItem::IsId48008(uint16_t id) {
  return id == 48008;
}
bool TFItem::IsId48014(uint16_t id) {
  return Listed(id, {48014, 48032});
}

bool TFItem::IsId21349(uint16_t id) {
  return Listed(id, {21349, 21352, 22580, 22582, 24244, 24246, 25661});
}

bool TFItem::IsSewingSpecialItem(uint16_t id) {
  return Listed(id, {18070, 21207, 21208, 22211, 24164, 24165, 25609, 25610});
}

bool TFItem::IsCrossServerBlockedId(uint16_t id) {
  return Listed(id, {34181, 34253, 34258});
}

bool TFItem::IsGridFreeFurniture(uint16_t id) {
  return Listed(id, {39052, 39083, 39260});
}

bool TFItem::IsActionUtensil(uint16_t id) {
  return Listed(id, {39014, 39031, 39482, 39631, 39762});
}

bool TFItem::HasFurnitureState(uint16_t id) {
  return Listed(id, {39074, 39097, 39548});
}

bool TFItem::IsShopGroupItem(uint16_t id) {
  // Two ranges are mixed with the single ids here: 34365..34367 and 34381..34388.
  return Listed(id, {34171, 34172, 34174, 34192, 34193, 34199, 34201, 34229, 34248, 34296, 34297,
                     34346, 34349, 34365, kThrough, 34367, 34381, kThrough, 34388});
}

bool TFItem::IsIceBoxItemA(uint16_t id) {
  return Listed(id, {32310, 33006,    33017, kThrough, 33019, 33022, 33023,    33046, 34040,
                     34107, kThrough, 34116, 34123,    34131, 34140, 34143,    34144, 34146,
                     34147, 34173,    34185, kThrough, 34190, 34457, kThrough, 34464});
}

bool TFItem::IsIceBoxItemB(uint16_t id) const {
  // Two kinds are accepted as a whole, and the listed ids are added whatever their kind, so this
  // test needs the table while IsIceBoxItemA does not.
  return KindIs(id, 113) || KindIs(id, 118) || Listed(id, {34026, 34029, 34269, 34289});
}

bool TFItem::IsSpecialFurnitureA(uint16_t id) {
  return Listed(
      id, {39033,    kThrough, 39036, 39062, 39067, 39068, 39131, 39133, 39151, 39177, 39178, 39189,
           kThrough, 39191,    39214, 39310, 39335, 39362, 39372, 39462, 39506, 39561, 39584});
}

bool TFItem::IsSpecialFurnitureB(uint16_t id) {
  return Listed(
      id, {39041, kThrough, 39044, 39064, 39128, 39130, 39136, 39138, 39140, 39142, 39144, 39169,
           39171, 39174,    39176, 39181, 39193, 39195, 39197, 39199, 39213, 39311, 39312, 39326,
           39327, 39336,    39361, 39370, 39441, 39451, 39484, 39486, 39507, 39562, 39595});
}

// Fixed ids mapped to codes.

int TFItem::GetBedCapacity(uint16_t id) const {
  // The kind must agree before the list is used: a listed id whose record has another kind gives
  // 0, and so does an item of kind 108 that is in no row.
  if (!KindIs(id, 108)) return 0;
  return CodeOf(id, {{1, {39009, 39271, 39315, 39351}},
                     {2, {39012, 39255}},
                     {4, {39124, 39279, 39467, 39498, 39601, 39749}}});
}

int TFItem::GetStorageUtensilKind(uint16_t id) const {
  if (!KindIs(id, 109)) return 0;
  return CodeOf(id, {{1, {39018}}, {2, {39019}}});
}

int TFItem::GetSellingUtensilKind(uint16_t id) {
  return CodeOf(id, {{1, {39059}}, {3, {39086}}});
}

bool TFItem::IsVendingMachineUtensil(uint16_t id) const {
  return KindIs(id, 111) && id == 39058;
}

int TFItem::GetWorkbenchBit(uint16_t id) {
  // Each code is a different single bit, so the results for several workbenches can be joined in
  // one mask: 37202 and 39007 together give 8 + 2 = 10.
  return CodeOf(id, {{8, {37202}}, {4, {39045}}, {2, {39007}}, {1, {39053}}});
}

int TFItem::GetFurnitureMoveKind(uint16_t id) {
  // The range in the last row also takes in 39147 and 39148. The rows are not sorted by code, and
  // the search goes through them as written.
  return CodeOf(
      id, {{3,
            {39003, 39055, 39088, 39089, 39152, 39153, 39182, 39183, 39185, 39186, 39216, 39220,
             39369, 39388, 39396, 39476, 39478}},
           {1, {39014, 39030, 39069, 39087, 39098, 39107, 39108, 39111, 39126, 39172, 39222,
                39290, 39293, 39297, 39321, 39337, 39350, 39384, 39440, 39447, 39455, 39461,
                39465, 39494, 39544, 39576, 39578, 39587, 39632, 39758, 39759}},
           {4, {39053}},
           {2, {39093, 39125, 39146, kThrough, 39149, 39221, 39257, 39267, 39314, 39342,
                39354, 39358, 39359, 39385,    39386, 39454, 39463, 39483, 39502, 39503,
                39541, 39552, 39572, 39574,    39575, 39586, 39588, 39690, 39741}}});
}

int TFItem::GetNearUseUtensilKind(uint16_t id) {
  return CodeOf(
      id, {{1, {39046, 39256, 39274, 39295, 39313, 39317, 39319, 39343, 39352, 39374, 39390, 39395,
                39401, 39403, 39439, 39453, 39460, 39481, 39496, 39543, 39589, 39590, 39760}},
           {2, {39156, 39258, 39338, 39345, 39493, 39500}},
           {3, {39219}}});
}

int TFItem::GetNearUseUtensilKind2(uint16_t id) {
  return CodeOf(id, {{1,
                      {39116, 39341, 39492, 39499, 39530, 39545, 39549, 39553, 39570, 39684, 39685,
                       39750, 39751}},
                     {2, {39155}},
                     {3, {39079, 39080, 39262, 39296, 39446, 39752}}});
}

int TFItem::GetToolKind(uint16_t id) {
  // HasUseCount depends on code 3, which is 34132 alone.
  return CodeOf(id, {{1, {39070}}, {2, {34076}}, {3, {34132}}});
}

int TFItem::GetRentedUtensilKind(uint16_t id) {
  return CodeOf(id, {{1, {39107, 39108}}, {2, {39111}}});
}

// Numbers the three ids one by one, which is not the numbering of GetRentedUtensilKind. There
// 39107 and 39108 share code 1 and 39111 has code 2; here 2 gives 39108 and 39111 needs 3.
uint16_t TFItem::RentedUtensilOfKind(int code) {
  switch (code) {
    case 1:
      return 39107;
    case 2:
      return 39108;
    case 3:
      return 39111;
    default:
      return 0;
  }
}

int TFItem::GetMaidLookCode(uint16_t id) {
  return CodeOf(id, {{1, {39066}},
                     {2, {39096}},
                     {3, {39117}},
                     {4, {39118}},
                     {5, {39119}},
                     {26, {39223}},
                     {27, {39224}},
                     {28, {39243}},
                     {29, {39263}},
                     {30, {39264}},
                     {31, {39277}},
                     {32, {39450}}});
}

int TFItem::GetSlot9ItemKind(uint16_t id) const {
  if (GetEquipSlot(id) != 9) return 0;
  const int code = CodeOf(id, {{1, {34059}}, {2, {34194}}, {3, {34515}}});
  // The value 255 marks an item in slot 9 that is in no row. It keeps the result nonzero for every
  // item of that slot, which IsStackable uses to refuse them all.
  return code != 0 ? code : 255;
}

int TFItem::GetShopSetIndex(uint16_t id) {
  return CodeOf(id, {{1, {34175}},
                     {2, {34176}},
                     {3, {34177}},
                     {4, {34411}},
                     {5, {34412}},
                     {6, {34417}},
                     {7, {34478}},
                     {8, {34479}},
                     {9, {34484}},
                     {10, {34550}}});
}

int TFItem::GetUseTargetCode(uint16_t id) {
  return CodeOf(id, {{301, {34236}},
                     {302, {34329}},
                     {401, {34264}},
                     {402, {34327}},
                     {501, {34249}},
                     {502, {34326}},
                     {601, {34265}},
                     {602, {34328}}});
}

// The pieces join into one run of 1..23 without gaps: 1 and 2 by row, 34243..34247 as 3..7, 34255
// as 8, 34465..34471 as 9..15 and 34506..34513 as 16..23. A new id needs a number that no piece
// already uses.
int TFItem::GetReinforceItemIndex(uint16_t id) {
  if (const int code = CodeOf(id, {{1, {34238}}, {2, {34239}}, {8, {34255}}})) return code;
  if (const int at = PositionIn(id, 34243, 34247, 3)) return at;
  if (const int at = PositionIn(id, 34465, 34471, 9)) return at;
  return PositionIn(id, 34506, 34513, 16);
}

int TFItem::GetSpecialUseKind(uint16_t id) {
  return CodeOf(id, {{1, {34251, 34261}}, {2, {34273, 34324, 34393}}, {3, {34291}}});
}

int TFItem::GetSpecialUseKindB(uint16_t id) {
  return CodeOf(id, {{1, {34089, 34122}}, {101, {34137, 34139, 34514}}});
}

int TFItem::GetId34157Kind(uint16_t id) {
  return CodeOf(id, {{1, {34157}}, {2, {34158}}});
}

int TFItem::GetId34445Index(uint16_t id) {
  return PositionIn(id, 34445, 34450, 1);
}

int TFItem::GetId34518Index(uint16_t id) {
  // The run gives 1..18, and the two single ids continue it with 19 and 20.
  if (const int at = PositionIn(id, 34518, 34535, 1)) return at;
  return CodeOf(id, {{19, {34547}}, {20, {34455}}});
}

int TFItem::GetVehicleWayKind(uint16_t id) {
  return CodeOf(id, {{1, {48013, 48031}},
                     {2, {48017, 48033}},
                     {3, {48018, 48034, 48058, 48066, 48089, 48090, 48100, 48101}}});
}

int TFItem::GetSaddleKind(uint16_t id) {
  return CodeOf(id, {{1, {25208}},
                     {2, {25214}},
                     {3, {25535}},
                     {4, {25536}},
                     {5, {25539}},
                     {6, {25625}},
                     {7, {25540}},
                     {8, {25641}}});
}

int TFItem::GetCrystalGrade(uint16_t id) {
  // Grade 1 has an id apart from the others; 61079..61083 then give the grades 2..6.
  if (id == 61062) return 1;
  return PositionIn(id, 61079, 61083, 2);
}

// Rules over several fields.

bool TFItem::IsVehicleCapsule(uint16_t id) {
  if (Listed(id, {48019, kThrough, 48034, 48036, 48038, 48040, 48042})) return true;
  // Kinds above the built-in ones are numbered after them, so the subtraction gives the record
  // number in the traffic settings. The range test has to come before the record is read, and the
  // record must name this very item as its capsule.
  const int k = GetTrafficKindOfItem(id) - kBuiltInTrafficKinds;
  return k >= 1 && k <= rTrafficSettingData.Count &&
         rTrafficSettingData.Record(k).TrafficCapsuleID == id;
}

bool TFItem::IsVehicleKeyItem(uint16_t id) {
  // These fixed keys are the ids that GetVehicleOfKey maps to vehicles, so a key added to one list
  // belongs in the other too.
  if (Listed(id, {30045, kThrough, 30052, 30064, kThrough, 30067, 30596, 30607, 30710, 34075}))
    return true;
  const int n = GetTrafficOfExchangeItem(id);
  return n >= 1 && n <= rTrafficSettingData.Count &&
         rTrafficSettingData.Record(n).TrafficExchangeItem == id;
}

uint16_t TFItem::GetVehicleOfKey(uint16_t id) {
  // Two keys can lead to one vehicle: 30050 and 30066 both give 48007. The fixed rows win over the
  // traffic settings, which are asked only when no row lists the id.
  const int vehicle = CodeOf(id, {{48003, {30045}},
                                  {48001, {30046}},
                                  {48002, {30047}},
                                  {48004, {30048}},
                                  {48006, {30049}},
                                  {48007, {30050, 30066}},
                                  {48009, {30051, 30065}},
                                  {48010, {30052, 34075}},
                                  {48013, {30064}},
                                  {48012, {30067}},
                                  {48011, {30596}},
                                  {48008, {30607}},
                                  {48037, {30710}}});
  if (vehicle != 0) return static_cast<uint16_t>(vehicle);
  const int n = GetTrafficOfExchangeItem(id);
  return n >= 1 && n <= rTrafficSettingData.Count ? rTrafficSettingData.Record(n).TrafficID : 0;
}

// An item stacks only if none of the exclusions applies, and an unknown item never does. Equipment
// and slot 10 are refused before the time limit is looked at, so that test matters only for slot
// 7, the one other slot for which GetTimeLimit reports a value.
bool TFItem::IsStackable(uint16_t id) const {
  if (Known(id).empty()) return false;
  return GetEquipSlot(id) != 10 && !IsEquipment(id) && !IsVehicleItem(id) && !IsLargeItem(id) &&
         GetSlot9ItemKind(id) == 0 && !HasFurnitureState(id) && id != 34106 &&
         GetTimeLimit(id) == 0 && !KindIs(id, 130) &&
         !Listed(id, {34152, 34155, 34022, 34017, 34160, 34163, 34164, 34168, 34180}) &&
         GetRefillBottleKind(id) == 0;
}

bool TFItem::HasUseCount(uint16_t id) const {
  // A stored count alone is not enough: the item must also belong to one of the groups below. With
  // a stored 0 the answer is false even for those groups.
  if (RecordU16(Known(id), kUseCount) == 0) return false;
  return KindIs(id, 130) || KindIs(id, 135) || KindIs(id, 140) ||
         Listed(id, {25221, 25620, 25604, 34152, 34163, 34164, 34168, 34180}) ||
         GetToolKind(id) == 3 || HasFurnitureState(id);
}

int TFItem::GetRefillBottleKind(uint16_t id) const {
  if (!KindIs(id, 151)) return 0;
  // These two ids are decided before the effect is read, so their first effect has no influence.
  // For the other items of kind 151, effects 25 and 26, labelled Hp and Sp in ItemEffectLabel,
  // give 1 and 2.
  if (id == 34298) return 3;
  if (id == 34299) return 4;
  switch (RecordU16(Known(id), kEffect1)) {
    case 25:
      return 1;
    case 26:
      return 2;
    default:
      return 0;
  }
}

bool TFItem::LargeHousehold(uint16_t id) const {
  return IsHouseholdItem(id) && IsLargeItem(id);
}

bool TFItem::LargePart(uint16_t id) const {
  return IsPartItem(id) && IsLargeItem(id);
}

// Sorts an item by how it is made. Anything but parts, utensils and furniture is 1, a 1 by 1
// utensil is 2 and a 1 by 1 part is 3. Large parts and utensils, and furniture of any size, give 0
// if their making classes are filled in. Unknown items and the special furniture give 255.
int TFItem::GetMakeBatchKind(uint16_t id) const {
  const std::string_view record = Known(id);
  if (record.empty()) return 255;
  const bool furniture = IsFurnitureItem(id) || IsCategory42Item(id);
  if (!IsPartItem(id) && !IsUtensilItem(id) && !furniture) return 1;
  if (furniture && (IsSpecialFurnitureA(id) || IsSpecialFurnitureB(id))) return 255;
  if (IsUtensilItem(id) && !IsLargeItem(id)) return 2;
  if (IsPartItem(id) && !IsLargeItem(id)) return 3;
  // One empty class among the three is enough to refuse.
  for (size_t i = 0; i < 3; ++i)
    if (RecordU8(record, kMakingClasses + i) == 0) return 255;
  return 0;
}

// Returns 0 when the item may be used and otherwise the first reason that applies, so the order of
// the tests decides which one is reported. A 2 by 1 item with the compound flag set gives 1, not
// 2.
int TFItem::CompoundRefusal(uint16_t id) const {
  const std::string_view record = Known(id);
  if (record.empty() || RecordU8(record, kNoCompound) != 0) return 255;
  if ((RecordU16(record, kFlags) & kItemCompoundFlag) != 0) return 1;
  if (RecordU8(record, kWidth) != 1 || RecordU8(record, kHeight) != 1) return 2;
  if (IsVehicleItem(id)) return 3;
  const uint8_t kind = RecordU8(record, kKind);
  // The kinds 142, 162 and 163 pass without a compound value; every other kind needs one above 0.
  if (RecordU16(record, kCompoundValue) == 0 && kind != 142 && kind != 162 && kind != 163) return 4;
  if (CrystalIndex(id) != 0) return 5;
  if (id == 61062) return 6;
  return 0;
}

int TFItem::DropRule(uint16_t id) const {
  const std::string_view record = Known(id);
  if (record.empty() || RecordU8(record, kNoCompound) != 0) return 255;
  const uint16_t flags = RecordU16(record, kFlags);
  // Put the other way round, 255 needs the compound flag together with at least one of the other
  // two flags. The compound flag alone still gives 0.
  if ((flags & kItemCompoundFlag) == 0 || (flags & (kItemFlag01 | kItemFlag80)) == 0) return 0;
  return 255;
}

int TFItem::SaleRuleA(uint16_t id) const {
  if (Known(id).empty()) return 255;
  // The flag is tested before the kind of item, so a flagged item gives 1 whether it is equipment
  // or not. SaleRuleB and StallRule follow the same order.
  if ((GetFlags(id) & kItemSaleFlag) != 0) return 1;
  return IsEquipment(id) ? 0 : 255;
}

int TFItem::SaleRuleB(uint16_t id) const {
  if (Known(id).empty()) return 255;
  if ((GetFlags(id) & kItemSaleFlag) != 0) return 1;
  // SaleRuleA accepts equipment and this rule accepts what is not: an unflagged item in slot 3
  // gets 0 there and 255 here. Large household goods, large parts and vehicles are left out as
  // well.
  const bool plain =
      !IsEquipment(id) && !LargeHousehold(id) && !IsVehicleItem(id) && !LargePart(id);
  return plain ? 0 : 255;
}

int TFItem::StallRule(uint16_t id) const {
  if (Known(id).empty()) return 255;
  if ((GetFlags(id) & kItemStallFlag) != 0) return 1;
  // Unlike in SaleRuleB, equipment is accepted here, while category 53 is refused in addition.
  const bool plain =
      !LargeHousehold(id) && !IsVehicleItem(id) && !IsCategory53Item(id) && !LargePart(id);
  return plain ? 0 : 255;
}

bool TFItem::IsBlockedOnCrossServer(uint16_t id) const {
  if (Known(id).empty()) return true;
  // The exemptions must come before the blocking tests: these ids stay allowed even if their
  // category or kind is blocked further down.
  if (Listed(id, {25617, kThrough, 25620, 32323, kThrough, 32327, 33056, kThrough, 33062, 34076}))
    return false;
  const uint8_t category = GetCategory(id);
  if (category == 17 || category == 20 || category == 24 || category == 25 || category == 26)
    return true;
  const uint8_t kind = GetKind(id);
  for (const uint8_t blocked : {104, 113, 114, 120, 121, 127, 128, 139, 146})
    if (kind == blocked) return true;
  return IsVehicleKeyItem(id) || GetPackedItemId(id) != 0 || IsCrossServerBlockedId(id) ||
         id == 34165 || id == 34166 || GetId34157Kind(id) != 0 || id == 34161 ||
         GetSpecialUseKindB(id) != 0;
}

TFigureItem FigureItemOf(uint16_t itemId) {
  // The hook may be called while the item table does not exist yet; that case and an unknown id
  // both return the default item, without Known being set here.
  const uint16_t index = FItem ? FItem->IndexOfId(itemId) : 0;
  if (index == 0) return {};
  const std::string_view record = FItem->RecordBytes(index);
  TFigureItem item;
  item.Known = true;
  item.Category = RecordU8(record, kCategory);
  for (size_t body = 0; body < item.Looks.size(); ++body)
    item.Looks[body] = RecordU16(record, kBodyLooks + 2 * body);
  item.LayerFlags = RecordU8(record, kLayerFlags);
  item.CostumeKind = RecordU8(record, kCostumeKind);
  return item;
}

// Hands the loader the way to fill the table and connects the figure code to it. The hook can be
// set before the table exists, because FigureItemOf tests the pointer on each call.
void InstallItemTable() {
  RegisterCreationInstance<TFItem>(3, "FItem", FItem, [](TFItem& table) { table.LoadFromFile(); });
  FigureNeighbours.ItemOf = FigureItemOf;
}

// Gives the short label of an effect code; a code without a label gives an empty text, which a
// caller can test for.
std::string_view ItemEffectLabel(uint16_t code) {
  switch (code) {
    case 25:
      return "Hp";
    case 26:
      return "Sp";
    case 36:
      return "經驗值"_b5;
    case 64:
      return "友好度"_b5;
    case 100:
      return "抗射擊力"_b5;
    case 207:
      return "MaxHp";
    case 208:
      return "MaxSp";
    case 210:
      return "ATK";
    case 211:
      return "DEF";
    case 214:
      return "SPD";
    case 215:
      return "MATK";
    case 216:
      return "MDEF";
    default:
      return {};
  }
}

// Accepts the codes labelled in ItemEffectLabel except 36, 64 and 100. The two lists are kept
// separately, so a new label does not make its effect count here.
bool IsRefineEffect(uint16_t code) {
  switch (code) {
    case 25:
    case 26:
    case 207:
    case 208:
    case 210:
    case 211:
    case 214:
    case 215:
    case 216:
      return true;
    default:
      return false;
  }
}

/*
 * Keeps the NPC records in memory and answers lookups by id, key and grow key. Load does the work
 * in passes: it restores and adjusts the raw records, decodes them into structs, then fills the
 * lookup tables from them. Small getters read single fields out of the raw bytes through Known,
 * while callers that need many fields take the decoded struct from Record. Index 0 is the file's
 * header, so in the tables a 0 means "no such NPC".
 */
#include "world/AC_Npc.h"

#include <string>

#include "support/ByteStream.h"
#include "support/ConstTable.h"
#include "support/GameRules.h"

TFNpc* FNpc = nullptr;

namespace {

constexpr const TDatFormat& kFormat = kNpcDat;
constexpr std::string_view kFile = "Npc.Dat";

// Byte offsets for the getters that skip the full decoding. They must agree with the positions
// DecodeNpcRecord reaches: the name takes a length byte and 10 characters, bytes 0 to 10, so the
// kind is at 11 and the id at 12.
constexpr size_t kKind = 11;
constexpr size_t kId = 12;
constexpr size_t kByte34 = 34;
constexpr size_t kSpeed = 37;
constexpr size_t kElement = 57;
constexpr size_t kSkills = 58;
constexpr size_t kShadowKind = 74;
constexpr size_t kKey = 90;
constexpr size_t kGrowKey = 99;
constexpr size_t kExtraLook = 108;
constexpr size_t kMercenary = 110;

}  // namespace

// Reads front to back, so the order of the statements is the record's layout; Seek and Skip pass
// over bytes that have no field here. A field added or resized shifts what follows it up to the
// next Seek.
TNpcRecord DecodeNpcRecord(std::string_view record) {
  TNpcRecord r;
  TByteReader in(record);
  r.Name = std::string(in.ShortString(10));
  r.Kind = in.U8();
  r.Id = in.U16();
  r.PictureNumber = in.U16();
  r.KindWord = in.U16();
  in.Seek(18);
  for (uint32_t& v : r.LookNumbers) v = in.U32();
  r.Byte34 = in.U8();
  r.BodyKind = in.U8();
  r.WeaponCode = in.U8();
  r.Speed = in.U8();
  r.HpBlock = in.U32();
  in.Seek(56);
  r.TallFlag = in.U8();
  r.Element = in.U8();
  for (uint16_t& v : r.Skills) v = in.U16();
  in.Seek(74);
  r.ShadowKind = in.U8();
  in.Seek(83);
  r.DirectionScheme = in.U8();
  r.WeaponLook = in.U16();
  r.AttackForm = in.U8();
  r.HeadKind = in.U8();
  r.PortraitNumber = in.U16();
  r.Key = in.U16();
  r.SoundNumber = in.U16();
  in.Seek(96);
  r.FixedAttack = in.U16();
  r.WeaponByte = in.U8();
  r.GrowKey = in.U8();
  r.NoChallenge = in.U8();
  in.Seek(103);
  r.CareerByte = in.U8();
  r.Voice = in.U8();
  in.Skip(2);
  r.MultiBarByte = in.U8();
  r.ExtraLook = in.U16();
  r.Mercenary = in.U16();
  return r;
}

// 65,536 entries cover each 16-bit id, which is why IndexOfId and GetOriginalId need no range
// check.
TFNpc::TFNpc() : records_(kFormat), index_(65536, 0), keys_(kMaxKey + 1, 0), baseForms_(65536, 0) {}

void TFNpc::Clear() {
  records_.Clear();
  decoded_.clear();
  ClearRecordIndex(index_);
  ClearRecordIndex(keys_);
  growKeys_.fill(0);
  ClearRecordIndex(baseForms_);
}

// A failed read empties the table rather than leaving records of an earlier load.
void TFNpc::ReadFile() {
  std::string bytes;
  if (ReadDatTable(kFormat, kFile, bytes)) {
    Load(bytes);
  } else {
    Clear();
  }
}

void TFNpc::Load(std::string_view bytes) {
  Clear();
  if (!AcceptDatRecords(records_, bytes, kFile, "Npc.dat")) {
    // Undecoded records would index garbage ids: the table stays empty.
    records_.Clear();
    return;
  }
  for (int n = 1; n <= Count(); ++n) {
    records_.Restore(n);
    const std::string_view record = RecordBytes(n);
    const uint16_t id = RecordU16(record, kId);
    // Changed in the raw bytes before the decoding pass, so that the record's bytes and its
    // decoded struct both show 0.
    if (id >= 17767 && id <= 17770) records_.PutU8(n, kByte34, 0);
    // The reversed reborn relation: the reborn form's id leads back to this base. Bases without a
    // grow key are left out, so GetOriginalId gives 0 for their reborn forms.
    if (RecordU8(record, kGrowKey) != 0) {
      const uint16_t reborn = RebornEntryOf(id).RebornNpcId;
      if (reborn != 0) baseForms_[reborn] = id;
    }
  }
  // Done before record 0 is decoded below, so the kept struct of the header matches its final
  // bytes.
  records_.ClearVersion();
  decoded_.reserve(static_cast<size_t>(Count()) + 1);
  // Starts at the header, so that a record's index is also its place in decoded_.
  for (int n = 0; n <= Count(); ++n) decoded_.push_back(DecodeNpcRecord(RecordBytes(n)));

  for (int n = 1; n <= Count(); ++n) {
    const std::string_view record = RecordBytes(n);
    const uint16_t id = RecordU16(record, kId);
    if (id == 0) continue;
    const auto index = static_cast<uint16_t>(n);
    // The first two tables hold the record index, the grow-key table the NPC id. A refused entry
    // ends the load: records after it stay reachable by index but not by id or key.
    if (!EnterDatIndex(index_, id, index, kFile, "Id", n) ||
        !EnterDatIndex(keys_, RecordU16(record, kKey), index, kFile, "Key", n) ||
        !EnterDatIndex(growKeys_, RecordU8(record, kGrowKey), id, kFile, "GrowKey", n))
      return;
  }
}

// The reference points into decoded_ and holds only until the next load; the stand-by for a bad
// index is static and stays valid.
const TNpcRecord& TFNpc::Record(int index) const {
  static const TNpcRecord none = DecodeNpcRecord({});
  return index >= 0 && static_cast<size_t>(index) < decoded_.size()
             ? decoded_[static_cast<size_t>(index)]
             : none;
}

// Gives an empty view for an unknown id, from which the field readers return 0; without this the
// header's bytes would pass for an NPC's fields.
std::string_view TFNpc::Known(uint16_t npcId) const {
  const uint16_t n = IndexOfId(npcId);
  return n == 0 ? std::string_view() : RecordBytes(n);
}

uint16_t TFNpc::IndexOfKey(int key) const {
  return key >= 0 && key <= kMaxKey ? keys_[static_cast<size_t>(key)] : 0;
}

// Goes past Known on purpose, so an unknown id yields the header. The resize keeps the full record
// length even when the table is empty.
std::string TFNpc::GetRecord(uint16_t npcId) const {
  std::string record(RecordBytes(IndexOfId(npcId)));
  record.resize(kFormat.RecordSize, '\0');
  return record;
}

uint8_t TFNpc::GetKind(uint16_t npcId) const {
  return RecordU8(Known(npcId), kKind);
}

uint8_t TFNpc::GetSpeedByte(uint16_t npcId) const {
  return RecordU8(Known(npcId), kSpeed);
}

uint8_t TFNpc::GetElement(uint16_t npcId) const {
  return RecordU8(Known(npcId), kElement);
}

bool TFNpc::IsSpecialKind(uint16_t npcId) const {
  const uint8_t kind = GetKind(npcId);
  return kind == 6 || kind == 9 || kind == 10;
}

// Slot 2, for example, is the word at 58 + 2 * (2 - 1) = 60. The lower bound also keeps an empty
// slot's 0 from matching a skill id of 0.
int TFNpc::GetSkillSlot(uint16_t npcId, int skillId) const {
  const std::string_view record = Known(npcId);
  if (record.empty() || skillId <= 10000) return 0;
  for (int slot = 1; slot <= 3; ++slot)
    if (RecordU16(record, kSkills + 2 * (slot - 1)) == skillId) return slot;
  return 0;
}

uint8_t TFNpc::GetShadowKind(uint16_t npcId) const {
  return RecordU8(Known(npcId), kShadowKind);
}

uint8_t TFNpc::GetGrowKey(uint16_t npcId) const {
  return RecordU8(Known(npcId), kGrowKey);
}

uint16_t TFNpc::GetMercenary(uint16_t npcId) const {
  return RecordU16(Known(npcId), kMercenary);
}

uint16_t TFNpc::GetExtraLook(uint16_t npcId) const {
  return RecordU16(Known(npcId), kExtraLook);
}

// Needs no record of the base, unlike GetOriginalId, whose table is filled by Load.
uint16_t TFNpc::GetRebornId(uint16_t baseId) const {
  return RebornEntryOf(baseId).RebornNpcId;
}

uint16_t TFNpc::GetRebornMarkId(uint16_t npcId) const {
  return static_cast<uint16_t>(RebornMarkOf(npcId));
}

uint16_t TFNpc::GetIdByGrowKey(int growKey) const {
  return TableEntry(growKeys_, growKey);
}

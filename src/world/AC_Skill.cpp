/*
 * Holds the skill records and answers questions about a skill by its id, or finds the id from a
 * skill key. Load restores all records first and then fills two tables in separate passes: ids
 * lead to record indexes, keys lead straight to skill ids. Most getters go through Known, which
 * turns an unknown id into an empty view, and read one field of the raw bytes; DecodeSkillRecord
 * unpacks a whole record instead.
 */
#include "world/AC_Skill.h"

#include <string>

#include "support/ByteStream.h"
#include "support/ConstTable.h"
#include "support/big5_literal.h"

TFSkill* FSkill = nullptr;

namespace {

constexpr const TDatFormat& kSkillFormat = kSkillDat;

// Offsets for the single-field getters, to be kept in step with DecodeSkillRecord. The name's
// length byte and 20 characters fill 0 to 20, which puts the type at 21.
constexpr size_t kSkillName = 0;
constexpr size_t kType = 21;
constexpr size_t kSkillId = 22;
constexpr size_t kSpCost = 24;
constexpr size_t kFightWord = 27;
constexpr size_t kEffectKind = 29;
constexpr size_t kSkillKey = 97;
constexpr size_t kTargetRule = 99;
constexpr size_t kMotionId = 102;
constexpr size_t kMotionFlag = 104;

constexpr std::string_view kSkillFile = "Skill.Dat";

}  // namespace

// Fields are read in file order and each Seek jumps over bytes without a field. The second text
// starts at 66 and takes 1 + 30 bytes, so the key follows at 97 without a Seek.
TSkillRecord DecodeSkillRecord(std::string_view record) {
  TSkillRecord r;
  TByteReader in(record);
  r.Name = std::string(in.ShortString(20));
  r.Type = in.U8();
  r.Id = in.U16();
  r.SpCost = in.U16();
  r.WindowByte = in.U8();
  r.FightWord = in.U16();
  r.EffectKind = in.U8();
  in.Seek(52);
  r.Byte52 = in.U8();
  r.Byte53 = in.U8();
  r.Word54 = in.U16();
  in.Seek(66);
  r.SecondText = std::string(in.ShortString(30));
  r.Key = in.U16();
  r.TargetRule = in.U8();
  r.Value100 = in.U16();
  r.MotionId = in.U16();
  r.MotionFlag = in.U8();
  r.Byte105 = in.U8();
  r.Byte106 = in.U8();
  in.Seek(118);
  r.Value118 = in.U16();
  return r;
}

// One entry for each 16-bit id, so any skill id can index the table directly.
TFSkill::TFSkill() : records_(kSkillFormat), index_(65536, 0) {}

void TFSkill::Clear() {
  records_.Clear();
  ClearRecordIndex(index_);
  keys_.fill(0);
}

// When the read fails, skills of an earlier load are dropped too.
void TFSkill::ReadFile() {
  std::string bytes;
  if (ReadDatTable(kSkillFormat, kSkillFile, bytes)) {
    Load(bytes);
  } else {
    Clear();
  }
}

void TFSkill::Load(std::string_view bytes) {
  Clear();
  if (!AcceptDatRecords(records_, bytes, kSkillFile, "Skill.dat")) {
    // Undecoded records would index garbage ids: the table stays empty.
    records_.Clear();
    return;
  }
  // Ids and keys are readable only after this, so both indexing passes depend on it.
  for (int n = 1; n <= Count(); ++n) records_.Restore(n);
  records_.ClearVersion();

  for (int n = 1; n <= Count(); ++n) {
    if (!EnterDatIndex(index_, RecordU16(RecordBytes(n), kSkillId), static_cast<uint16_t>(n),
                       kSkillFile, "Id", n))
      return;
  }
  // A pass of its own, so that the id table is complete before a key can be refused. A refused id,
  // on the other hand, returns earlier and leaves the key table empty.
  for (int n = 1; n <= Count(); ++n) {
    const std::string_view record = RecordBytes(n);
    if (!EnterDatIndex(keys_, RecordU16(record, kSkillKey), RecordU16(record, kSkillId), kSkillFile,
                       "Key", n))
      return;
  }
}

// Index 0 is the header record; the empty view stops its bytes from being taken for a skill's.
std::string_view TFSkill::Known(uint16_t skillId) const {
  const uint16_t n = IndexOfId(skillId);
  return n == 0 ? std::string_view() : RecordBytes(n);
}

// An unknown id yields the header record here, not an empty one, and the result is filled with
// zeros to the full record length if the table is empty.
std::string TFSkill::GetRecord(uint16_t skillId) const {
  std::string record(RecordBytes(IndexOfId(skillId)));
  record.resize(kSkillFormat.RecordSize, '\0');
  return record;
}

// Takes a record index, not a skill id, so it suits a walk over the table.
uint16_t TFSkill::FightWordAt(int index) const {
  return RecordU16(RecordBytes(index), kFightWord);
}

// Unknown skills cost the highest 16-bit value, since 0 would make them look free.
uint16_t TFSkill::GetSpCost(uint16_t skillId) const {
  const std::string_view record = Known(skillId);
  return record.empty() ? 65535 : RecordU16(record, kSpCost);
}

uint8_t TFSkill::GetEffectKind(uint16_t skillId) const {
  return RecordU8(Known(skillId), kEffectKind);
}

std::string TFSkill::GetName(uint16_t skillId) const {
  return RecordText(Known(skillId), kSkillName, 20);
}

uint8_t TFSkill::GetSkillType(uint16_t skillId) const {
  return RecordU8(Known(skillId), kType);
}

uint16_t TFSkill::GetKey(uint16_t skillId) const {
  return RecordU16(Known(skillId), kSkillKey);
}

uint8_t TFSkill::GetTargetRule(uint16_t skillId) const {
  return RecordU8(Known(skillId), kTargetRule);
}

uint8_t TFSkill::GetMotionFlag(uint16_t skillId) const {
  return RecordU8(Known(skillId), kMotionFlag);
}

uint16_t TFSkill::GetMotionId(uint16_t skillId) const {
  return RecordU16(Known(skillId), kMotionId);
}

bool TFSkill::IsSelfOnly(uint16_t skillId) const {
  return GetTargetRule(skillId) == kTargetSelf;
}

// An unknown skill reads as type 0 and so fails the range test.
bool TFSkill::IsKeyedBattleSkill(uint16_t skillId) const {
  const uint8_t type = GetSkillType(skillId);
  return type >= 1 && type <= 7 && GetKey(skillId) != 0;
}

// Returns the skill id itself, which can go straight into the getters above.
uint16_t TFSkill::GetIdByKey(int key) const {
  return TableEntry(keys_, key);
}

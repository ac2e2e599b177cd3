/*
 * Converts a stored pet between three forms: the live pet figure, the `TInnRecord` kept in memory
 * and the record's fixed byte layout. A deposit runs through `CopyPetToRecord`, a return through
 * `CopyRecordToPet`, and `ToBytes` and `FromBytes` carry the record to and from bytes. The two
 * directions of each pair must name the same fields, and the byte pair must also keep them in the
 * same order, since nothing in the bytes marks where a field starts.
 */
#include "characters/InnRecord.h"

#include "characters/DZ_Player.h"
#include "support/ByteStream.h"
#include "support/big5_chars.h"

namespace {

constexpr size_t kInnRecordPetNameBytes = 16;
constexpr size_t kUnusedAfterFriendliness = 5;
constexpr size_t kUnusedAfterSkills = 2;

}  // namespace

void TInnRecord::SetName(std::string_view text) {
  Name = std::string(CutBig5(text, kNameBytes));
}

// The widths add up to `kBytes`: 13 for id and name (a length byte and 10 characters), 16 for HP
// and the six words, 9 from level to friendliness, 5 unused, 15 for skills, 2 unused, 12 for
// items, 5 single bytes and 2 for the look id, 79 in all. A changed width moves all that follows
// it.
std::string TInnRecord::ToBytes() const {
  std::string out;
  TByteWriter w(out);
  w.PutU16(NpcId);
  w.PutShortString(CutBig5(Name, kNameBytes), kNameBytes);
  w.PutI32(HP);
  for (uint16_t v : {SP, Str, Con, Int, Wis, Agi}) w.PutU16(v);
  w.PutU8(Level);
  w.PutI32(Exp);
  w.PutU16(Value37);
  w.PutU8(PetByteA);
  w.PutU8(Friendliness);
  w.PutZeros(kUnusedAfterFriendliness);
  for (const TSkillEntry& skill : Skills) {
    w.PutU8(skill.Level);
    w.PutI32(skill.Exp);
  }
  w.PutZeros(kUnusedAfterSkills);
  for (uint16_t item : Items) w.PutU16(item);
  for (uint8_t v : {PetFlag, FigureByte, Rebirth, RebirthByte, CageState}) w.PutU8(v);
  w.PutU16(LookNpcId);
  return out;
}

TInnRecord TInnRecord::FromBytes(std::string_view bytes) {
  TByteReader r(bytes);
  TInnRecord rec;
  rec.NpcId = r.U16();
  rec.SetName(r.ShortString(kNameBytes));
  rec.HP = r.I32();
  rec.SP = r.U16();
  rec.Str = r.U16();
  rec.Con = r.U16();
  rec.Int = r.U16();
  rec.Wis = r.U16();
  rec.Agi = r.U16();
  rec.Level = r.U8();
  rec.Exp = r.I32();
  rec.Value37 = r.U16();
  rec.PetByteA = r.U8();
  rec.Friendliness = r.U8();
  // The unused bytes are stepped over, not kept, so a record read and written again has zeros
  // there.
  r.Skip(kUnusedAfterFriendliness);
  for (TSkillEntry& skill : rec.Skills) {
    skill.Level = r.U8();
    skill.Exp = r.I32();
  }
  r.Skip(kUnusedAfterSkills);
  for (uint16_t& item : rec.Items) item = r.U16();
  rec.PetFlag = r.U8();
  rec.FigureByte = r.U8();
  rec.Rebirth = r.U8();
  rec.RebirthByte = r.U8();
  rec.CageState = r.U8();
  rec.LookNpcId = r.U16();
  return rec;
}

void CopyPetToRecord(const TFollowNpc& pet, TInnRecord& record) {
  record.NpcId = static_cast<uint16_t>(pet.Id);
  record.SetName(pet.Name);
  record.HP = pet.HP;
  record.SP = pet.SP;
  record.Str = pet.Str;
  record.Con = pet.Con;
  record.Int = pet.Int;
  record.Wis = pet.Wis;
  record.Agi = pet.Agi;
  record.Level = pet.Level;
  record.Exp = pet.Exp;
  record.PetByteA = pet.PetByteA;
  record.Friendliness = pet.Friendliness;
  record.PetFlag = pet.PetFlag;
  record.Value37 = pet.Value37;
  record.FigureByte = pet.FigureByte;
  record.Rebirth = pet.Rebirth;
  record.RebirthByte = pet.RebirthByte;
  record.CageState = pet.CageState;
  record.LookNpcId = pet.LookNpcId;
  // The pet's skill and equipment arrays are used from index 1, the record's from 0, hence the
  // shift by one in both copy directions.
  for (size_t k = 0; k < record.Skills.size(); ++k) record.Skills[k] = pet.SkillEntries[k + 1];
  for (size_t k = 0; k < record.Items.size(); ++k) record.Items[k] = pet.Equip[k + 1].ItemId;
}

void CopyRecordToPet(const TInnRecord& record, TFollowNpc& pet, bool withFigureByte) {
  pet.Id = record.NpcId;
  pet.Name = std::string(CutBig5(record.Name, kInnRecordPetNameBytes));
  pet.HP = record.HP;
  pet.SP = record.SP;
  pet.Str = record.Str;
  pet.Con = record.Con;
  pet.Int = record.Int;
  pet.Wis = record.Wis;
  pet.Agi = record.Agi;
  pet.Level = record.Level;
  pet.Exp = record.Exp;
  pet.PetByteA = record.PetByteA;
  pet.Friendliness = record.Friendliness;
  pet.PetFlag = record.PetFlag;
  pet.Value37 = record.Value37;
  // Without the flag the pet keeps the figure byte it already had.
  if (withFigureByte) pet.FigureByte = record.FigureByte;
  pet.Rebirth = record.Rebirth;
  pet.RebirthByte = record.RebirthByte;
  pet.CageState = record.CageState;
  pet.LookNpcId = record.LookNpcId;
  for (size_t k = 0; k < record.Skills.size(); ++k) pet.SkillEntries[k + 1] = record.Skills[k];
  // Just the item id comes back; the other fields of the pet's equipment slot are left as they
  // were.
  for (size_t k = 0; k < record.Items.size(); ++k) pet.Equip[k + 1].ItemId = record.Items[k];
}

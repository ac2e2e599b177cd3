/*
 * Table files are built here in two layers. A function per record type writes the fields in file
 * order into a plain string, padding across the gaps, and MakeDatFile joins such strings behind a
 * header record and scrambles each in place. The typed Make functions link the two by pairing a
 * format with its record function through AllBytes. The plain layer knows nothing of scrambling,
 * so its offsets are those of a restored record.
 */
#include "datwriters/dat_writers.h"

#include "support/ByteStream.h"

namespace datwriters {
namespace {

// Zeros up to `offset`: the fields between that no reader takes by name.
void PadTo(std::string& out, size_t offset) {
  // It grows the string but never cuts it: once the fields have run past the offset this does
  // nothing, and every later field sits too far on. The fields before a pad must therefore fit
  // below its offset.
  if (out.size() < offset) out.resize(offset, '\0');
}

template <typename Record>
std::vector<std::string> AllBytes(const std::vector<Record>& records,
                                  std::string (*bytes)(const Record&)) {
  std::vector<std::string> out;
  out.reserve(records.size());
  for (const Record& record : records) out.push_back(bytes(record));
  return out;
}

}  // namespace

// The single zeros and short zero runs hold places between named fields; dropping one would move
// everything behind it. The last pad gives direct callers a full record as well.
std::string SceneRecordBytes(const TSceneRecord& r) {
  std::string out;
  TByteWriter w(out);
  w.PutU16(r.Id);
  w.PutShortString(r.Name, 20);
  w.PutU8(r.Kind);
  w.PutU8(0);
  w.PutShortString(r.MusicName, 7);
  w.PutU8(r.Flags);
  w.PutU8(0);
  w.PutU8(r.EffectKind);
  for (uint16_t v : r.FirstList) w.PutU16(v);
  for (uint16_t v : r.SecondList) w.PutU16(v);
  w.PutZeros(2);
  for (uint16_t v : r.BattleLayers) w.PutU16(v);
  w.PutU16(r.FightGroundValue);
  w.PutU16(r.MiniGameValue);
  w.PutU16(0);
  w.PutU16(r.HouseGroupValue);
  w.PutU8(r.TemplateFlag);
  w.PutU8(r.MissionByte);
  w.PutZeros(3);
  for (uint16_t v : r.MissionValues) w.PutU16(v);
  PadTo(out, kSceneDat.RecordSize);
  return out;
}

// Field names that end in a number give the byte offset. The text at 66 takes a length byte and 30
// characters, so Key falls on 97, TargetRule on 99 and Value100 on 100 as named.
std::string SkillRecordBytes(const TSkillRecord& r) {
  std::string out;
  TByteWriter w(out);
  w.PutShortString(r.Name, 20);
  w.PutU8(r.Type);
  w.PutU16(r.Id);
  w.PutU16(r.SpCost);
  w.PutU8(r.WindowByte);
  w.PutU16(r.FightWord);
  w.PutU8(r.EffectKind);
  PadTo(out, 52);
  w.PutU8(r.Byte52);
  w.PutU8(r.Byte53);
  w.PutU16(r.Word54);
  PadTo(out, 66);
  w.PutShortString(r.SecondText, 30);
  w.PutU16(r.Key);
  w.PutU8(r.TargetRule);
  w.PutU16(r.Value100);
  w.PutU16(r.MotionId);
  w.PutU8(r.MotionFlag);
  w.PutU8(r.Byte105);
  w.PutU8(r.Byte106);
  PadTo(out, 118);
  w.PutU16(r.Value118);
  PadTo(out, kSkillDat.RecordSize);
  return out;
}

// The pads to 56, 74, 83, 96 and 103 restart the count at known offsets, so a slip in one group
// stays there as long as it does not reach the next pad. The four look numbers fill bytes 18 to
// 33, just before Byte34.
std::string NpcRecordBytes(const TNpcRecord& r) {
  std::string out;
  TByteWriter w(out);
  w.PutShortString(r.Name, 10);
  w.PutU8(r.Kind);
  w.PutU16(r.Id);
  w.PutU16(r.PictureNumber);
  w.PutU16(r.KindWord);
  for (uint32_t v : r.LookNumbers) w.PutU32(v);
  w.PutU8(r.Byte34);
  w.PutU8(r.BodyKind);
  w.PutU8(r.WeaponCode);
  w.PutU8(r.Speed);
  w.PutU32(r.HpBlock);
  PadTo(out, 56);
  w.PutU8(r.TallFlag);
  w.PutU8(r.Element);
  for (uint16_t v : r.Skills) w.PutU16(v);
  PadTo(out, 74);
  w.PutU8(r.ShadowKind);
  PadTo(out, 83);
  w.PutU8(r.DirectionScheme);
  w.PutU16(r.WeaponLook);
  w.PutU8(r.AttackForm);
  w.PutU8(r.HeadKind);
  w.PutU16(r.PortraitNumber);
  w.PutU16(r.Key);
  w.PutU16(r.SoundNumber);
  PadTo(out, 96);
  w.PutU16(r.FixedAttack);
  w.PutU8(r.WeaponByte);
  w.PutU8(r.GrowKey);
  w.PutU8(r.NoChallenge);
  PadTo(out, 103);
  w.PutU8(r.CareerByte);
  w.PutU8(r.Voice);
  w.PutZeros(2);
  w.PutU8(r.MultiBarByte);
  w.PutU16(r.ExtraLook);
  w.PutU16(r.Mercenary);
  PadTo(out, kNpcDat.RecordSize);
  return out;
}

std::string ItemRecordBytes(const TItemRecord& r) {
  std::string out;
  TByteWriter w(out);
  w.PutShortString(r.Name, 14);
  w.PutU8(r.Category);
  w.PutU16(r.Id);
  w.PutU16(r.Icon);
  w.PutU16(r.ValueWord);
  for (uint16_t v : r.FigureWords) w.PutU16(v);
  w.PutU16(r.Effect1);
  w.PutU16(r.Effect2);
  w.PutZeros(2);
  w.PutU32(r.Effect1Value);
  w.PutU32(r.Effect2Value);
  w.PutU8(r.MixKind);
  w.PutU8(r.SubIndex);
  w.PutU8(r.EquipSlot);
  w.PutU8(r.Kind);
  for (const auto& looks : r.Looks)
    for (uint32_t v : looks) w.PutU32(v);
  w.PutU8(r.NoCompound);
  w.PutU8(r.Level);
  w.PutU32(r.Value114);
  w.PutU32(r.Value118);
  w.PutU8(r.UseTarget);
  w.PutU16(r.Flags);
  w.PutZeros(4);
  w.PutU8(r.TooltipByte);
  w.PutZeros(4);
  w.PutU16(r.SkillId);
  w.PutU16(r.CompoundValue);
  for (uint16_t v : r.SecondaryMaterials) w.PutU16(v);
  // The secondary materials must end by here, since the description has to start at 146. With its
  // length byte and 254 characters it fills 146 to 400, and the making classes follow at 401.
  PadTo(out, 146);
  w.PutShortString(r.Description, 254);
  for (uint8_t v : r.MakingClasses) w.PutU8(v);
  w.PutZeros(2);
  w.PutU8(r.Width);
  w.PutU8(r.Height);
  w.PutU8(r.FigureByte);
  w.PutU16(r.UtensilWord1);
  w.PutU16(r.UtensilWord2);
  w.PutU16(r.Owner);
  w.PutU8(r.MakingByte);
  w.PutZeros(5);
  w.PutU16(r.TimeLimit);
  w.PutU16(r.UseCount);
  w.PutU16(r.LinkedItem);
  w.PutU16(0);
  w.PutU16(r.VehicleWord);
  PadTo(out, kItemDat.RecordSize);
  return out;
}

std::string MakeDatFile(const TDatFormat& format, const std::vector<std::string>& records,
                        std::optional<uint32_t> version) {
  // The header is one zeroed record with the version put in, so record n, counted from 0, starts
  // at (n + 1) * RecordSize. An empty list still gives a file of one header.
  std::string out(format.RecordSize, '\0');
  PutDatVersion(format, out, version.value_or(format.Version));
  for (const std::string& record : records) {
    const size_t at = out.size();
    // Cutting and then resizing makes each record exactly RecordSize long, whatever the caller
    // passed. One odd length would shift all the records after it.
    out += record.substr(0, format.RecordSize);
    out.resize(at + format.RecordSize, '\0');
    // This runs after the resize because it works inside the output string, on the full record
    // that starts at `at`.
    ScrambleDatRecord(format, out, at);
  }
  return out;
}

std::string MakeSceneDat(const std::vector<TSceneRecord>& records,
                         std::optional<uint32_t> version) {
  return MakeDatFile(kSceneDat, AllBytes(records, &SceneRecordBytes), version);
}

std::string MakeSkillDat(const std::vector<TSkillRecord>& records,
                         std::optional<uint32_t> version) {
  return MakeDatFile(kSkillDat, AllBytes(records, &SkillRecordBytes), version);
}

std::string MakeNpcDat(const std::vector<TNpcRecord>& records, std::optional<uint32_t> version) {
  return MakeDatFile(kNpcDat, AllBytes(records, &NpcRecordBytes), version);
}

std::string MakeItemDat(const std::vector<TItemRecord>& records, std::optional<uint32_t> version) {
  return MakeDatFile(kItemDat, AllBytes(records, &ItemRecordBytes), version);
}

}  // namespace datwriters

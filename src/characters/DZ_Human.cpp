/*
 * Keeps the shared state of a scene figure and gives access to its attribute block by numeric
 * code. Values come in through SetAttr, which narrows or clamps them, stores them and then
 * recalculates the HP or SP maximum or calls the interface hooks that depend on the field. GetAttr
 * hands stored fields back, except that the five combat stats are worked out on demand from the
 * base stats, bonuses and the weights of g_Formula. Changes of friendliness and skills also branch
 * out to notices, sounds and voices. Two copy methods transfer different parts of one figure to
 * another.
 */
#include "characters/DZ_Human.h"

#include <cstdio>
#include <string_view>

#include "characters/AC_Formula.h"
#include "characters/DZ_Calculate.h"
#include "characters/DZ_Player.h"
#include "characters/FigureNeighbours.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "platform/clock.h"
#include "support/big5_chars.h"
#include "support/big5_literal.h"
#include "support/numeric_helpers.h"
#include "ui/Notices.h"
#include "world/AC_Npc.h"
#include "world/AC_Skill.h"
#include "world/GameFunctions.h"

namespace {

constexpr uint32_t kFriendlinessNoticeMs = 2000;
constexpr uint32_t kSkillNoticeMs = 3000;
// Notices are cut to this many bytes before their number.
constexpr size_t kNoticeCut = 30;
constexpr const char* kSkillSound = "sound\\wav0150.wav";

// Gives -1, the "no picture" index, while the picture cache does not exist yet.
int32_t HumanPicIndex(std::string_view name) {
  return CachePicDB ? CachePicDB->GetPicIndex(name) : -1;
}

// A derived stat: its base stat, equipment and riding bonuses, the element of its element
// term and the classes that get its class share.
struct TDerivedStat {
  // These are pointers to members, so one formula in DerivedStat can read a different field of the
  // figure for each stat.
  uint16_t THuman::*Base;
  int32_t THuman::*Equipment;
  int32_t THuman::*Riding;
  uint8_t Element;
  uint8_t Class1;
  uint8_t Class2;
};

// The row order is fixed by the attribute codes: DerivedStat takes row code - kAttrAttack, so 41
// reads the Str row and 45 the Agi row. A stat favoured by one class repeats it in both class
// columns; only the Agi row names two classes, 3 and 6.
constexpr TDerivedStat kDerivedStats[kFormulaStatGroups] = {
    {&THuman::Str, &THuman::AttackBonus, &THuman::RideAttack, kElementFire, 1, 1},
    {&THuman::Con, &THuman::DefenseBonus, &THuman::RideDefense, kElementEarth, 2, 2},
    {&THuman::Int, &THuman::MagicAttackBonus, &THuman::RideMagicAttack, kElementFire, 4, 4},
    {&THuman::Wis, &THuman::MagicDefenseBonus, &THuman::RideMagicDefense, kElementEarth, 5, 5},
    {&THuman::Agi, &THuman::DexterityBonus, &THuman::RideDexterity, kElementWind, 3, 6},
};

// Without a formula table each weight counts as 0, which leaves only the riding bonus in a derived
// stat.
double Weight(size_t offset) {
  return g_Formula ? g_Formula->Double(offset) : 0.0;
}

// Two decimal digits at least, as voice names number their clips.
std::string TwoDigits(int value) {
  // The precision pads with zeros but never cuts: 7 gives "07" and 123 gives "123".
  char text[16];
  std::snprintf(text, sizeof text, "%.2d", value);
  return text;
}

// The suffix of a level-up voice by a random number 1..100.
std::string LevelUpVoiceSuffix() {
  // The bounds split the roll unevenly: 1 to 20 gives _bt93, 21 to 50 gives _bt92 and 51 to 100
  // gives _bt91, so 20, 30 and 50 percent.
  const uint32_t r = platform::GetClock().Random(100) + 1;
  return r <= 20 ? "_bt93" : r <= 50 ? "_bt92" : "_bt91";
}

// Calling an empty std::function throws, so a hook that nobody has set is skipped here. Optional
// hooks without arguments go through this helper.
void HumanCall(const std::function<void()>& step) {
  if (step) step();
}

}  // namespace

THuman::THuman(int32_t objectNo) : ObjectNo(objectNo) {
  HpBarPic = HumanPicIndex("icon_HP2");
  RailPic = HumanPicIndex("icon_rail2");
  // The array's default constructor numbers all slots 0; this loop gives each slot its own index
  // as SlotNo.
  for (int slot = 0; slot < kEquipSlots; ++slot)
    Equip[static_cast<size_t>(slot)] = TEquip(static_cast<uint8_t>(slot));
  // LookBytes and LookPattern2 have no initialiser in the class, so these fills give them their
  // first defined values. LookPattern starts as zeros instead.
  LookBytes.fill(4);
  LookPattern2.fill(4);
  platform::Clock& clock = platform::GetClock();
  MoveTick = clock.GetTickCount();
  // The three timers start from the same tick as MoveTick, so time measured from them begins at
  // construction rather than at 0.
  Timers.fill(MoveTick);
  CreateTime = clock.Now();
  Light1 = std::make_unique<TLight>();
  Light2 = std::make_unique<TLight>();
}

// Horse, Vehicle and both lights are held by unique_ptr and go with the figure.
THuman::~THuman() = default;

// Update is virtual, so a derived figure's own movement runs first. ApplyStep has to come second
// because it applies the step that Update has just worked out.
void THuman::UpdateAndStep() {
  Update();
  ApplyStep();
}

// Copies identity, map position, look, worn slots, level, mount and transformation. The target
// keeps its own ObjectNo, screen position, equipment slot 0 and the HP, SP and ability values, so
// its derived stats can differ from the source's although the level is the same.
void THuman::Assign(const THuman& source) {
  Id = source.Id;
  Name = source.Name;
  BodyType = source.BodyType;
  Kind = source.Kind;
  Career = source.Career;
  OwnerId = source.OwnerId;
  PosX = source.PosX;
  PosY = source.PosY;
  FigureHeight = source.FigureHeight;
  Element = source.Element;
  Look2 = source.Look2;
  HeadLook = source.HeadLook;
  BodyLook = source.BodyLook;
  LookBytes = source.LookBytes;
  LookPattern = source.LookPattern;
  LookNpcId = source.LookNpcId;
  LookPattern2 = source.LookPattern2;
  // The icons are the same pictures as the source's.
  for (int slot = 1; slot < kEquipSlots; ++slot)
    Equip[static_cast<size_t>(slot)] = source.Equip[static_cast<size_t>(slot)];
  Level = source.Level;
  Rebirth = source.Rebirth;
  Class = source.Class;
  OnMount = source.OnMount;
  RidingPet = source.RidingPet;
  RiddenPetSlot = source.RiddenPetSlot;
  // The target gets a THorse of its own, since each figure owns its link and later changes must
  // not reach the other. When the source has none, the old link is dropped so that no former mount
  // stays behind.
  if (source.Horse) {
    Horse = std::make_unique<THorse>(*source.Horse);
  } else {
    Horse.reset();
  }
  // A transformed figure's copy is transformed too, and keeps the own look it hides.
  TransformNpcId = source.TransformNpcId;
  KeptBodyType = source.KeptBodyType;
  KeptBodyLook = source.KeptBodyLook;
  KeptFace = source.KeptFace;
  KeptLookBytes = source.KeptLookBytes;
}

// Compared with Assign, this leaves position, level, class, Horse, LookNpcId and the
// transformation fields of the target as they are, but takes over the vehicle state, the running
// action, the walk byte and the two bar pictures.
void THuman::AssignBasic(const THuman& source) {
  Id = source.Id;
  Name = source.Name;
  BodyType = source.BodyType;
  Element = source.Element;
  Kind = source.Kind;
  Career = source.Career;
  OwnerId = source.OwnerId;
  FigureHeight = source.FigureHeight;
  Look2 = source.Look2;
  HeadLook = source.HeadLook;
  BodyLook = source.BodyLook;
  LookBytes = source.LookBytes;
  OnMount = source.OnMount;
  RidingPet = source.RidingPet;
  RiddenPetSlot = source.RiddenPetSlot;
  VehicleState = source.VehicleState;
  ActionRunning = source.ActionRunning;
  ActionCode = source.ActionCode;
  CellAttr = source.CellAttr;
  HpBarPic = source.HpBarPic;
  RailPic = source.RailPic;
  for (int slot = 1; slot < kEquipSlots; ++slot)
    Equip[static_cast<size_t>(slot)] = source.Equip[static_cast<size_t>(slot)];
  // The pattern starts over; only the last six digits of group 1 are the source's.
  LookPattern.fill(4);
  // Copies digits 3 to 8. The source must be another figure: with the figure itself, the fill
  // above would already have replaced these digits by 4.
  for (size_t digit = 3; digit < 9; ++digit) LookPattern[digit] = source.LookPattern[digit];
}

// An unlisted code reads as 0, which a caller cannot tell from a stored 0. This includes the bonus
// and riding codes, which SetAttr accepts but which cannot be read back here.
int32_t THuman::GetAttr(uint8_t code) const {
  switch (code) {
    case kAttrElement:
      return Element;
    case kAttrHP:
      return HP;
    case kAttrSP:
      return SP;
    case kAttrInt:
      return Int;
    case kAttrStr:
      return Str;
    case kAttrCon:
      return Con;
    case kAttrAgi:
      return Agi;
    case kAttrClass:
      return Class;
    case kAttrWis:
      return Wis;
    case kAttrLevel:
      return Level;
    case kAttrExp:
      return Exp;
    case kAttrValue37:
      return Value37;
    case kAttrValue38:
      return Value38;
    case kAttrRebirth:
      return Rebirth;
    case kAttrTotalLevel:
      return TotalLevel(Level, Rebirth);
    // These come from the formula, not from the Server fields, so a value stored by SetAttr under
    // the same code is not what is returned here.
    case kAttrAttack:
    case kAttrDefense:
    case kAttrMagicAttack:
    case kAttrMagicDefense:
    case kAttrDexterity:
      return DerivedStat(code);
    case kAttrValue62:
      return Value62;
    case kAttrValue63:
      return Value63;
    case kAttrMaxHP:
      return MaxHP;
    case kAttrMaxSP:
      return MaxSP;
    default:
      return 0;
  }
}

// Adds two rounded parts: the weighted sum with equipment and riding, and a tenth of the figure's
// own sum for a favoured class. Suppose weights of 1 for level, 2 for stat, 0.5 for element and 1
// for equipment, with level 40, base 100, matching element and equipment 30. The own part is 40 +
// 200 + 20 = 260, the full part 290, the class share 26, and the result 316.
int32_t THuman::DerivedStat(uint8_t code) const {
  // The code must be 41 to 45, as the case labels in GetAttr ensure; the row index is not checked
  // here.
  const int group = code - kAttrAttack;
  const TDerivedStat& stat = kDerivedStats[group];
  const double level = TotalLevel(Level, Rebirth);
  const double base = this->*stat.Base;
  const double element = Element == stat.Element ? 1.0 : 0.0;
  const double own = level * Weight(formula::LevelWeight(group)) +
                     base * Weight(formula::StatWeight(group)) +
                     level * Weight(formula::ElementWeight(group)) * element;
  double part = level * Weight(formula::LevelWeight(group)) +
                base * Weight(formula::StatWeight(group)) +
                this->*stat.Equipment * Weight(formula::EquipWeight(group)) +
                level * (Weight(formula::ElementWeight(group)) * element);
  // The riding bonus is added as it stands, without a weight, and only while a pet slot is being
  // ridden.
  if (RiddenPetSlot != 0) part += this->*stat.Riding;
  // The class share leaves out equipment and riding.
  const double share = Class == stat.Class1 || Class == stat.Class2 ? 0.1 : 0.0;
  // The two rounded parts add up in 32 bits, as the stat is kept.
  const auto value = static_cast<int32_t>(static_cast<uint32_t>(RoundHalfUp(part)) +
                                          static_cast<uint32_t>(RoundHalfUp(own * share)));
  // A negative total reads as 0, and so does a sum that wrapped past the largest signed 32-bit
  // value.
  return value < 0 ? 0 : value;
}

// Reads Con and the three HP bonuses from the fields, so a caller stores the new value first and
// then calls this. The current HP is not touched here.
void THuman::RecomputeMaxHP(int32_t level) {
  MaxHP = TCalculator().MaxHp(level, Con, MaxHpBonus2, HpBonus, MaxHpBonus);
}

// Works like RecomputeMaxHP, with Wis and the SP bonuses as input; the current SP stays as it is.
void THuman::RecomputeMaxSP(int32_t level) {
  MaxSP = static_cast<uint16_t>(
      TCalculator().MaxSp(level, Wis, SpBonus, static_cast<int16_t>(MaxSpBonus)));
}

bool THuman::IsOwnPlayerOrPet() const {
  if (!g_Player) return false;
  if (this == g_Player) return true;
  for (int slot = 1; slot <= kPetSlots; ++slot) {
    const TFollowNpc* pet = g_Player->Pet(slot);
    // Comparing the pointers first also covers an empty slot: this is never null, so Present is
    // read only from an existing pet.
    if (pet == this && pet->Present != 0) return true;
  }
  return false;
}

// Stores one attribute and runs its follow-up steps. What second means depends on the code: the
// skill id for the two skill codes, the second bonus value for most equipment bonus codes, and
// nothing for the others. Codes without a case, such as kAttrTotalLevel, are ignored.
void THuman::SetAttr(uint8_t code, int32_t value, int32_t second) {
  // The effective level before the new value: the maximum HP and SP of a level change are
  // computed with it.
  const int32_t level = TotalLevel(Level, Rebirth);
  // Keeps the low 16 bits for the 16-bit fields, so 65541 becomes 5 and -1 becomes 65535.
  const auto low16 = static_cast<uint16_t>(value);
  switch (code) {
    case kAttrElement:
      Element = static_cast<uint8_t>(value);
      break;
    case kAttrHP:
      // The mark is kept on the player even when the HP belongs to one of its pets. The check also
      // guarantees that g_Player exists.
      if (IsOwnPlayerOrPet()) g_Player->PotionInFlight = 0;
      // The limit is the MaxHP held at this moment, so a new maximum has to be set before the HP.
      // If 500 arrives while MaxHP is 300, then 300 is stored, and a later rise of the maximum
      // does not bring the rest back.
      HP = value < 0 ? 0 : value > MaxHP ? MaxHP : value;
      break;
    case kAttrSP:
      if (IsOwnPlayerOrPet()) g_Player->PotionInFlight = 0;
      SP = value < 0        ? uint16_t{0}
           : value >= 65536 ? uint16_t{65535}
           : value > MaxSP  ? MaxSP
                            : low16;
      break;
    case kAttrInt:
      Int = low16;
      HumanCall(FigureNeighbours.RefreshAttrRegress);
      break;
    case kAttrStr:
      Str = low16;
      HumanCall(FigureNeighbours.RefreshAttrRegress);
      break;
    case kAttrCon:
      Con = low16;
      HumanCall(FigureNeighbours.RefreshAttrRegress);
      break;
    case kAttrAgi:
      Agi = low16;
      HumanCall(FigureNeighbours.RefreshAttrRegress);
      break;
    case kAttrClass:
      Class = static_cast<uint8_t>(value);
      break;
    case kAttrWis:
      Wis = low16;
      // Wis feeds the SP maximum, so it is recalculated as soon as the new value is stored.
      RecomputeMaxSP(level);
      break;
    case kAttrLevel:
      Level = static_cast<uint8_t>(value);
      // The level-up hooks are for the TPlayer class; pets and other figures only get their maxima
      // recalculated.
      if (dynamic_cast<TPlayer*>(this)) {
        HumanCall(FigureNeighbours.MarkLevelUp);
        HumanCall(FigureNeighbours.ClearEquipFormBlock);
      }
      RecomputeMaxHP(level);
      RecomputeMaxSP(level);
      break;
    case kAttrExp:
      Exp = value;
      break;
    case kAttrValue37:
      Value37 = low16;
      break;
    case kAttrValue38:
      // Compared before the field is overwritten, so the notice starts only on a rise and not when
      // the same value is sent again.
      if (low16 > Value38) HumanCall(FigureNeighbours.StartMainButtonNotice);
      Value38 = low16;
      break;
    case kAttrRebirth:
      Rebirth = static_cast<uint8_t>(value);
      break;
    case kAttrAttack:
      ServerAttack = low16;
      break;
    case kAttrDefense:
      ServerDefense = low16;
      break;
    case kAttrMagicAttack:
      ServerMagicAttack = low16;
      break;
    case kAttrMagicDefense:
      ServerMagicDefense = low16;
      break;
    case kAttrDexterity:
      ServerDexterity = low16;
      break;
    case kAttrHpBonus:
      HpBonus = static_cast<int16_t>(value);
      RecomputeMaxHP(level);
      break;
    case kAttrSpBonus:
      SpBonus = static_cast<int16_t>(value);
      RecomputeMaxSP(level);
      break;
    case kAttrRideDefense:
      RideDefense = value;
      break;
    case kAttrRideMagicAttack:
      RideMagicAttack = value;
      break;
    case kAttrRideMagicDefense:
      RideMagicDefense = value;
      break;
    case kAttrRideDexterity:
      RideDexterity = value;
      break;
    case kAttrMaxHpBonus2:
      MaxHpBonus2 = value;
      RecomputeMaxHP(level);
      break;
    case kAttrRideAttack:
      RideAttack = value;
      break;
    case kAttrValue62:
      Value62 = static_cast<uint8_t>(value);
      break;
    case kAttrValue63:
      Value63 = value;
      break;
    case kAttrFriendliness:
      ChangeFriendliness(value);
      break;
    case kAttrSkillLevel:
      ChangeSkillLevel(value, second);
      break;
    case kAttrSkillExp:
      ChangeSkillExp(value, second);
      break;
    case kAttrMaxHP:
      MaxHP = value;
      // A lowered maximum pulls the current HP down with it. The value set here lasts only until
      // something triggers RecomputeMaxHP, which overwrites it.
      if (HP > MaxHP) HP = MaxHP;
      break;
    case kAttrMaxSP:
      MaxSP = low16;
      if (SP > MaxSP) SP = MaxSP;
      break;
    case kAttrMaxHpBonus:
      MaxHpBonus = value;
      RecomputeMaxHP(level);
      break;
    case kAttrMaxSpBonus:
      MaxSpBonus = value;
      RecomputeMaxSP(level);
      break;
    case kAttrAttackBonus:
      AttackBonus = value;
      AttackBonus2 = second;
      break;
    case kAttrDefenseBonus:
      DefenseBonus = value;
      DefenseBonus2 = second;
      break;
    case kAttrDexterityBonus:
      DexterityBonus = value;
      DexterityBonus2 = second;
      break;
    case kAttrMagicAttackBonus:
      MagicAttackBonus = value;
      MagicAttackBonus2 = second;
      break;
    case kAttrMagicDefenseBonus:
      MagicDefenseBonus = value;
      break;
    default:
      break;
  }
}

// Applies only to a figure that is a pet both by Kind and by class. During a fight the value
// changes without a notice.
void THuman::ChangeFriendliness(int32_t value) {
  auto* pet = dynamic_cast<TFollowNpc*>(this);
  if (Kind != kKindPet || !pet) return;
  const auto now = static_cast<uint8_t>(value);
  if (!IsFighting(g_Player)) {
    // Worked out before the field is overwritten. Going from 60 to 57 is a drop with amount 3; an
    // unchanged value takes the rising text with amount 0.
    const bool drop = now < pet->Friendliness;
    const std::string text = Name + std::string(drop ? " 友好度 下降 "_b5 : " 友好度 上升 "_b5);
    const int amount = drop ? pet->Friendliness - now : now - pet->Friendliness;
    // Only the text is cut, and the number is appended afterwards, so a long pet name cannot push
    // the amount out of the notice.
    SystemNotice(std::string(CutBig5(text, kNoticeCut)) + std::to_string(amount),
                 kFriendlinessNoticeMs);
  }
  pet->Friendliness = now;
}

// The pointer leads into the figure's own array, so writing through it changes the figure, and it
// must not outlive it. Null means there is no entry, and both callers then do nothing.
TSkillEntry* THuman::SkillEntryOf(int32_t skillId) {
  const auto skill = static_cast<uint16_t>(skillId);
  if (auto* player = dynamic_cast<TPlayer*>(this)) {
    const int key = FSkill ? FSkill->GetKey(skill) : 0;
    // A missing skill table gives key 0, which the range check turns into null just like an
    // unknown key.
    return key >= 1 && key <= kSkillKeys ? &player->SkillLevels[static_cast<size_t>(key)] : nullptr;
  }
  auto* pet = dynamic_cast<TFollowNpc*>(this);
  if (Kind != kKindPet || !pet) return nullptr;
  // The table lookup takes a 16-bit id. Without this check an Id of 65537 would be shortened to 1
  // and find another NPC's skills.
  const bool npcId = Id >= 0 && Id <= 65535;
  const int slot = FNpc && npcId ? FNpc->GetSkillSlot(static_cast<uint16_t>(Id), skillId) : 0;
  return slot >= 1 && slot <= 3 ? &pet->SkillEntries[static_cast<size_t>(slot)] : nullptr;
}

// Stores the level in any case, but announces only a rise, with notice, sound and voice. The old
// level is saved first because entry refers to the live field.
void THuman::ChangeSkillLevel(int32_t level, int32_t skillId) {
  TSkillEntry* entry = SkillEntryOf(skillId);
  if (!entry) return;
  const uint8_t before = entry->Level;
  entry->Level = static_cast<uint8_t>(level);
  // Compares the stored 8-bit level, not the argument, so the decision matches what the figure now
  // holds.
  if (entry->Level <= before) return;

  const std::string name = FSkill ? FSkill->GetName(static_cast<uint16_t>(skillId)) : "";
  // A rise from 0 means the skill is newly learned and gets its own text; later rises show the new
  // level.
  if (before == 0) {
    SystemNotice(std::string(CutBig5(std::string("學會技能: "_b5) + name, kNoticeCut)),
                 kSkillNoticeMs);
  } else {
    SystemNotice(std::string("技能[ "_b5) + name + " ]" + std::string("等級上昇為"_b5) + ": " +
                     std::to_string(entry->Level),
                 kSkillNoticeMs);
  }
  // The sound needs both hooks and the option switched on, while the voice below asks only for its
  // own hook.
  if (FigureNeighbours.SoundOptionOn && FigureNeighbours.SoundOptionOn() &&
      FigureNeighbours.PlaySound) {
    FigureNeighbours.PlaySound(kSkillSound);
  }
  const bool local = dynamic_cast<TPlayer*>(this) != nullptr;
  std::string voice;
  if (local) {
    // With a role model index of 7 this gives "1007", and the suffix added below makes it for
    // example "1007_bt91".
    voice = "10" + TwoDigits(RoleModelIndex(BodyType, HeadLook));
  } else {
    // A pet speaks with the voice of the player's current pet.
    const uint16_t current = g_Player ? g_Player->CurPetId : 0;
    const int number = NpcVoiceNumber(current);
    // A voice number of 0 means the pet has none of its own, so the name falls back to prefix 30
    // with its voice set. Group 20 with number 5 would give "2005", and set 3 without a number
    // "3003".
    voice = number != 0 ? std::to_string(NpcVoiceGroup(current)) + TwoDigits(number)
                        : "30" + TwoDigits(NpcVoiceSet(current));
  }
  voice += LevelUpVoiceSuffix();
  if (FigureNeighbours.PlayVoice) FigureNeighbours.PlayVoice(voice);
  if (local) HumanCall(FigureNeighbours.RefreshSkillWindow);
}

// Experience is replaced, not added to, and nothing is announced. A skill without an entry is
// ignored.
void THuman::ChangeSkillExp(int32_t exp, int32_t skillId) {
  if (TSkillEntry* entry = SkillEntryOf(skillId)) entry->Exp = exp;
}

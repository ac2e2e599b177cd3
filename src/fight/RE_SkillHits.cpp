// The hit side of a cast: which fighters it strikes, the motion each plays, the moments the
// round's HP and SP changes become visible, misses, state marks, self results, cries and the
// equipment changes held back during the fight.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "characters/DZ_Player.h"
#include "characters/WornEquip.h"
#include "fight/CH_BattleGround.h"
#include "fight/CH_MotionSkill.h"
#include "fight/DZ_Attack.h"
#include "fight/DZ_Fight.h"
#include "fight/RE_Skill.h"
#include "fight/RE_SkillParts.h"
#include "platform/clock.h"
#include "sound/SoundManage.h"
#include "sound/wb_WaveStream.h"
#include "world/AC_Npc.h"
#include "world/AC_Skill.h"

using cast_parts::At;
using cast_parts::FollowMotion;
using cast_parts::Now;
using cast_parts::Present;
using cast_parts::RecordAt;

namespace {

// PrepareHits accepts motion indexes from 1 to this value; index 0 stands for no motion, so
// anything outside the range leaves the struck fighter without one.
constexpr int kLastRecord = 2000;
constexpr int kHits = 10;
// MarkStruck lets this skill reach its target even when the target is waiting or has no HP left.
constexpr uint16_t kDeadTargetSkill = 15244;
constexpr uint8_t kRaiseKind = 8;
constexpr uint16_t kSpecialMotionA = 60011;
constexpr uint16_t kSpecialMotionB = 65090;
constexpr uint16_t kGuardMotion = 60021;
constexpr uint16_t kSkillHitsGuardMotionB = 60031;
constexpr uint16_t kSwitchHitB = 15090;
constexpr uint16_t kSwitchHitA = 15996;
constexpr uint8_t kFlinchGroup = 30;
constexpr int32_t kMissRise = 200;
constexpr int32_t kSelfRise = 150;
constexpr uint8_t kHeldCondition = 250;

// Returns 0 when the motion table is not loaded or the id needs more than 16 bits. Without the
// range check, id 65541 would be cut to 5 and find a different motion.
int MotionIndexOf(uint32_t id) {
  return g_MotionSkill && id <= 0xFFFF ? g_MotionSkill->IndexOfId(static_cast<uint16_t>(id)) : 0;
}

// An unknown id gives a default-constructed record, so callers read its fields without checking
// whether the skill exists.
TSkillRecord SkillRecord(uint32_t id) {
  const uint16_t index = FSkill && id <= 0xFFFF ? FSkill->IndexOfId(static_cast<uint16_t>(id)) : 0;
  return index != 0 ? FSkill->Record(index) : TSkillRecord{};
}

uint8_t EffectKind(uint32_t id) {
  return FSkill && id <= 0xFFFF ? FSkill->GetEffectKind(static_cast<uint16_t>(id)) : 0;
}

int32_t SkillHitsCameraX() {
  return g_BattleGround ? g_BattleGround->CameraX : 0;
}

// Copies the fighter's current HP and SP into the values shown to the player. It has to run after
// ChangeAttr, since ShowResults reads LastShownHp back to decide whether the hit killed.
void SkillHitsNoteShown(const TFightHum& fighter) {
  if (fighter.Slot > kFightSlots || !g_FightField) return;
  g_FightField->LastShownHp[fighter.Slot] = fighter.HP;
  g_FightField->LastShownSp[fighter.Slot] = static_cast<uint16_t>(fighter.SP);
}

// A monster that stands in one pose when struck: not a player or pet, NPC byte 34 of 1 and a
// move style 2, 3, 5 or 6.
bool StandsStill(const TFightHum& fighter) {
  if (fighter.Kind == 1 || fighter.Kind == 2 || fighter.Kind == 4) return false;
  const uint16_t index = FNpc ? FNpc->IndexOfId(static_cast<uint16_t>(fighter.Id)) : 0;
  if (index == 0) return false;
  const TNpcRecord& npc = FNpc->Record(index);
  const uint8_t style = npc.DirectionScheme;
  return npc.Byte34 == 1 && (style == 2 || style == 3 || style == 5 || style == 6);
}

bool KnownNpc(const TFightHum& fighter) {
  return FNpc && FNpc->IndexOfId(static_cast<uint16_t>(fighter.Id)) != 0;
}

void PlayVoiceFile(TCastFolderFacts& facts, const std::string& name) {
  const std::string file = "voice\\" + name + ".ogg";
  if (facts.FileExists(file)) PlaySoundFile(file);
}

}  // namespace

// With rolls from 1 to 100 the split is 20, 40 and 40 percent, and a dodge always gets some
// suffix.
std::string DodgeCrySuffix(uint32_t roll) {
  if (roll <= 20) return "_bt23";
  if (roll <= 60) return "_bt22";
  return "_bt21";
}

// With rolls from 1 to 100 the split is 10, 15 and 15 percent. The other 60 percent return an
// empty string, which StepHits takes as no cry from the attacker.
std::string KillCrySuffix(uint32_t roll) {
  if (roll <= 10) return "_bt53";
  if (roll <= 25) return "_bt52";
  if (roll <= 40) return "_bt51";
  return {};
}

// A fighter at 0 HP can only be struck by effect kind 8; a waiting fighter is refused whatever the
// kind.
bool QualifiesForHit(const TFightHum* fighter, uint8_t effectKind) {
  return Present(fighter) && fighter->Waiting == 0 && (fighter->HP > 0 || effectKind == kRaiseKind);
}

// Falls back to the caster's own slot when there is no field or no leader, so StruckBy still names
// a slot in that case.
uint8_t TRE_Skill::LeaderSlot() const {
  const TFightHum* leader = g_FightField ? g_FightField->Leader() : nullptr;
  return leader ? leader->Slot : AttackerSlot;
}

// Having a motion id is not enough: HitLoaded must also be set, which PrepareHits does only for a
// leading caster and a valid motion index. Otherwise StepHitMotion shows the flinch pose and
// EndHit releases the fighter without a return walk.
bool TRE_Skill::PlaysHitMotion(int slot) const {
  const TFightHum* f = At(slot);
  return f && f->HitMotionId != 0 && slot >= 0 && slot <= kFightSlots &&
         HitLoaded[static_cast<size_t>(slot)] != 0;
}

// HitShown is what keeps a hit from being applied twice, so clearing it while results are still
// pending would let the same HitHP count again. The HitHP and HitSP amounts themselves are left
// alone.
void TFightHum::ClearHitDisplay() {
  HitMarked.fill(0);
  HitShown.fill(0);
  HpShownAt.fill({});
  SpShownAt.fill({});
  HpShownScroll.fill(0);
  SpShownScroll.fill(0);
  HpStyle.fill(0);
  SpStyle.fill(0);
  HpProgress.fill(0);
  HpLift.fill(0);
  HpDrawY.fill(0);
  SpProgress.fill(0);
  SpLift.fill(0);
  SpDrawY.fill(0);
  HpGrowth.fill(0);
}

// A cue has two meanings. From 1 to 100 it is a step of the caster's motion and the clock is
// ignored: cue 12 is reached once StepIndex is 12 or more. Any other value is a time since the
// given clock, so 250 waits 250 clock units and 0 is reached at once.
bool TRE_Skill::CueReached(int32_t value, double clock) const {
  if (value >= 1 && value <= 100) {
    const TFightHum* fighter = g_FightField ? g_FightField->Fighter(AttackerSlot) : nullptr;
    return fighter && fighter->MotionA.Motion.StepIndex >= value;
  }
  return Now() - clock >= value;
}

// Turns the caster's AreaRule into Struck flags around the target's cell on the 4 by 4 field.
// PrepareHits and StepHits then work from these flags alone, so this must run before them.
void TRE_Skill::MarkStruck() {
  const TFightHum* attacker = At(AttackerSlot);
  TFightHum* target = At(TargetSlot);
  if (!attacker || !Present(target) || !g_FightField) return;
  const uint8_t kind = EffectKind(SkillId);
  const int row = target->Row;
  const int col = target->Col;
  // Cells off the field are ignored, which lets the area rules pass col - 1 and col + 1 freely: a
  // target in column 1 asks for columns 0 to 2 and only 1 and 2 are tried. The result tells
  // whether a fighter was marked; with check false, HP and waiting are not looked at.
  const auto mark = [&](int r, int c, bool check) {
    if (r < 1 || r > 4 || c < 1 || c > 4) return false;
    TFightHum* f = g_FightField->FighterAt(r, c);
    if (!f || (check && !QualifiesForHit(f, kind))) return false;
    f->Struck = 1;
    return true;
  };
  const auto markRow = [&](int r, int from, int to) {
    for (int c = from; c <= to; ++c) mark(r, c, true);
  };
  // Rows pair up by side, 1 with 2 and 3 with 4. Rows 1 and 4 are the outer ones, so a target in
  // row 3 has row 4 as its other row and is not at the back.
  const int otherRow = row == 1 ? 2 : row == 2 ? 1 : row == 3 ? 4 : 3;
  const bool back = row == 1 || row == 4;
  switch (attacker->AreaRule) {
    case 1:
      // From the back row the second cell depends on the first: it is marked only if the target
      // itself could be struck. From the front row both cells are tested independently.
      if (back) {
        if (mark(row, col, true)) mark(otherRow, col, false);
      } else {
        mark(row, col, true);
        mark(otherRow, col, true);
      }
      break;
    case 2:
      markRow(row, col - 1, col + 1);
      break;
    case 3:
      markRow(row, col - 1, col + 1);
      mark(otherRow, col, true);
      break;
    case 4:
      markRow(row, 1, 4);
      break;
    case 5:
      // A back-row target is struck alone. A front-row target in row 2, column 3 also takes
      // columns 2 to 4 of row 1.
      mark(row, col, true);
      if (!back) markRow(otherRow, col - 1, col + 1);
      break;
    case 6:
      markRow(row, col - 1, col + 1);
      markRow(otherRow, col - 1, col + 1);
      break;
    case 7: {
      // The whole side is struck: rows 3 and 4 for side 1, rows 1 and 2 for the other.
      const int first = target->Side == 1 ? 3 : 1;
      markRow(first, 1, 4);
      markRow(first + 1, 1, 4);
      break;
    }
    default:
      if ((target->Waiting == 0 && target->HP > 0) || kind == kRaiseKind ||
          SkillId == kDeadTargetSkill) {
        target->Struck = 1;
      }
      break;
  }
}

// Gives each struck fighter its motion, its striker and the decision whether its results show.
// StartHitPhase relies on the HitMotionId set here, so it comes later in the cast.
void TRE_Skill::PrepareHits() {
  TFightHum* attacker = At(AttackerSlot);
  if (!attacker) return;
  const TSkillRecord skill = SkillRecord(SkillId);
  const uint8_t rule = skill.TargetRule;
  for (int slot = 1; slot <= kFightSlots; ++slot) {
    if (!Present(At(slot)) || At(slot)->Struck == 0 || At(slot)->Waiting != 0) continue;
    // While a switch motion is armed on the caster, the effects at the struck cells are not
    // applied here.
    if (attacker->SwitchMotionA == 0 && attacker->SwitchMotionB == 0) {
      attacker->ApplyEffectsAt(At(slot)->Row, At(slot)->Col);
    }
    // The entry may have laid the fighter down: look it up again.
    TFightHum* f = At(slot);
    if (!Present(f)) continue;
    int motionIndex = 0;
    // Within one side only target rules 1, 2, 3 and 5 give a hit motion; across sides only 0 and 2
    // do. A skipped fighter keeps its Struck flag but gets no new motion, striker or ShowsHit
    // value.
    if (AttackerSide == TargetSide) {
      if (rule != 1 && rule != 2 && rule != 3 && rule != 5) continue;
      f->HitMotionId = HitMotionIndex >= 1 && HitMotionIndex <= kLastRecord ? HitMotionId : 0;
      motionIndex = f->HitMotionId != 0 ? HitMotionIndex : 0;
      f->StruckBy = LeaderSlot();
    } else {
      if (rule != 0 && rule != 2) continue;
      const uint8_t state = f->States[1].Group;
      const uint16_t stateMotion = SkillRecord(f->States[1].SkillId).MotionId;
      // The order of these tests is the priority: guarding first, then a cast without a hit
      // motion, then a state in States[1], then an armed SwitchMotionA, and last the cast's own
      // hit motion. A state's motion comes from the skill that caused it.
      if (f->Guarding != 0) {
        if (state != 0) {
          f->HitMotionId = stateMotion;
          motionIndex = MotionIndexOf(stateMotion);
        } else {
          motionIndex = MotionIndexOf(kGuardMotion);
        }
      } else if (HitMotionId == 0) {
        f->HitMotionId = state != 0 ? stateMotion : 0;
        motionIndex = MotionIndexOf(f->HitMotionId);
      } else if (state != 0) {
        // An armed SwitchMotionB outranks the state's own motion. HasHitMotion is set here because
        // StepHits passes over fighters without it.
        if (attacker->SwitchMotionB != 0) {
          f->HitMotionId = kSwitchHitB;
          f->HasHitMotion = 1;
        } else {
          f->HitMotionId = stateMotion;
        }
        motionIndex = MotionIndexOf(f->HitMotionId);
      } else if (attacker->SwitchMotionA != 0) {
        f->HitMotionId = kSwitchHitA;
        f->HasHitMotion = 1;
        motionIndex = MotionIndexOf(kSwitchHitA);
      } else {
        f->HitMotionId = HitMotionId;
        motionIndex = HitMotionIndex;
      }
      f->StruckBy = LeaderSlot();
      // This comes after the choice above so that it overrides it: such a monster gets the one
      // fixed motion unless the effect kind is 11.
      if (StandsStill(*f) && skill.EffectKind != 11) {
        f->HitMotionId = kSpecialMotionA;
        motionIndex = MotionIndexOf(kSpecialMotionA);
      }
    }
    // Only the leading caster loads the pictures and sounds, so a fighter struck by several
    // casters is not loaded by each of them.
    if (attacker->Leads != 0) {
      LoadHitPresentation(slot, motionIndex);
      HitLoaded[static_cast<size_t>(slot)] = motionIndex >= 1 && motionIndex <= kLastRecord;
    }
    DecideShowsHit(slot);
  }
}

// Decides whether StepHits may show this fighter's results at their hit moments. The group in
// States[1] decides first: 101 and 103 hide, 104 shows, 0 looks at the effect kinds, and any other
// group leaves the flag as it was.
void TRE_Skill::DecideShowsHit(int slot) {
  const TFightHum* f = At(slot);
  if (!f || slot < 0 || slot > kFightSlots) return;
  uint8_t& shows = ShowsHit[static_cast<size_t>(slot)];
  const uint8_t group = f->States[1].Group;
  if (group == 101 || group == 103) {
    shows = 0;
  } else if (group == 104) {
    shows = 1;
  } else if (group == 0) {
    const uint8_t kind = EffectKind(SkillId);
    if (EffectKind(f->HitMotionId) == 10) {
      shows = 1;
    } else if (f->HitMotionId == kSkillHitsGuardMotionB) {
      shows = 0;
    } else {
      shows = kind == 1 || kind == 2 || kind == 6 || kind == 7 || kind == 13 || kind == 17;
    }
  }
  // These two tests come last because they overrule everything above: a dodge, or a striker whose
  // switch motion is still armed, hides the results. StruckBy holds the leader's slot, so the
  // leader's switch flags count here.
  if (AttackerSlot <= kFightSlots && f->DodgedBy[AttackerSlot] != 0) shows = 0;
  const TFightHum* striker = At(f->StruckBy);
  if (striker && (striker->SwitchMotionA != 0 || striker->SwitchMotionB != 0)) shows = 0;
}

// Called until the caster's motion reaches its HitStart cue; casterHome skips that wait, so the
// hits start even if the cue was never reached. The marks, cries and motion switch below belong to
// the leading caster, but the phase advances for every caster.
void TRE_Skill::StartHitPhase(bool casterHome) {
  const CH_TMotionInfo_RunTime* record = RecordAt(MotionIndex);
  if (!casterHome && (!record || !CueReached(record->HitStart, CastStart))) return;
  TFightHum* attacker = At(AttackerSlot);
  if (attacker && attacker->Leads != 0) {
    const TSkillRecord skill = SkillRecord(SkillId);
    // Read as signed, a byte above 127 becomes negative: 172 turns into -84. The range -85 to -16
    // below therefore covers bytes 171 to 240, which are matched against States[3] and States[4],
    // while 1 to 50 are matched against States[2].
    const auto code = static_cast<int8_t>(skill.Byte52);
    const CH_TMotionInfo_RunTime* hit = RecordAt(HitMotionIndex);
    const int hitLights = hit ? std::min<int>(hit->LightCount, kFighterLights) : 0;
    for (int slot = 1; slot <= kFightSlots; ++slot) {
      TFightHum* f = At(slot);
      if (!Present(f) || f->Struck == 0 || f->Waiting != 0) continue;
      f->MotionB.Motion.Reset();
      for (int l = 1; l <= hitLights; ++l) f->MotionB.Lights[static_cast<size_t>(l)].Reset();
      f->MotionB.Sound.Reset();
      const bool dodged = f->DodgedBy[AttackerSlot] != 0;
      if (dodged) {
        TFightField::AddNumber(*attacker, "Miss", 3, f->ScreenX, f->ScreenY, f->ScreenX,
                               f->ScreenY - kMissRise, 0.24, 8);
      }
      if ((f->Guarding == 0 || f->HitMotionId == kGuardMotion) && !dodged && skill.Byte106 != 0 &&
          ((code >= 1 && code <= 50 && code == f->States[2].Group) ||
           (code >= -85 && code <= -16 &&
            (code == static_cast<int8_t>(f->States[3].Group) ||
             code == static_cast<int8_t>(f->States[4].Group))))) {
        f->StateMark = skill.Byte106;
        f->StateMarkSkill = SkillId;
      }
      if (!dodged) {
        // The two values exclude each other: 172 sets flag 2 unless group 55 is already in
        // StatStates[7], and 55 sets flag 1 unless group 172 is in States[3]. In either conflict
        // the flag drops to 0.
        if (skill.Byte52 == 172) f->StateFlag = f->StatStates[7].Group == 55 ? 0 : 2;
        if (skill.Byte52 == 55) f->StateFlag = f->States[3].Group == 172 ? 0 : 1;
      }
      // Effect kinds 5 and 16 take marks away again. A mark goes only if the skill that left it
      // has the same Byte52 as this one, so marks of other skills stay.
      if (skill.EffectKind == 5 || skill.EffectKind == 16) {
        if (f->StateMarkSkill != 0 && SkillRecord(f->StateMarkSkill).Byte52 == skill.Byte52) {
          f->StateMark = 0;
          f->StateMarkSkill = 0;
        }
        if ((skill.Byte52 == f->States[3].Group || skill.Byte52 == 80) && f->StateFlag == 2) {
          f->StateFlag = 0;
        }
      }
      if (attacker->Fled == 0 && f->Side != attacker->Side && dodged &&
          FolderFacts.CriesAvailable()) {
        const std::string name =
            CryName(*f, DodgeCrySuffix(platform::GetClock().Random(100) + 1), true);
        if (!name.empty() && VoicePackHolds(name)) PlaySoundFile(name + ".ogg");
      }
    }
    // A switch motion replaces the caster's own motion in mid-cast. The flag is cleared first so
    // that the switch happens once, and the old sounds and lights are dropped before the new
    // motion is loaded.
    for (const uint8_t special : {uint8_t{1}, uint8_t{2}}) {
      uint8_t& armed = special == 1 ? attacker->SwitchMotionA : attacker->SwitchMotionB;
      if (armed == 0) continue;
      armed = 0;
      attacker->SpecialMotion = 1;
      const int index = MotionIndexOf(special == 1 ? kSpecialMotionA : kSpecialMotionB);
      attacker->MotionA.Sound.Clear();
      for (int l = 1; l <= kFighterLights; ++l)
        attacker->MotionA.Lights[static_cast<size_t>(l)].Reset();
      LoadSpecialMotion(index);
      attacker->MotionA.Motion.Reset();
      attacker->MotionA.Sound.Reset();
      // The HP the caster gives up is booked as its own hit 1 and applied at once. SacrificeHp
      // must reach ChangeAttr and HitHP before it is zeroed, and zeroing it keeps it from being
      // charged again.
      attacker->HitMarked[1] = 1;
      attacker->HpShownAt[1] = TPoint{attacker->ScreenX, attacker->ScreenY};
      attacker->HpShownScroll[1] = SkillHitsCameraX();
      attacker->ChangeAttr(kEffectHP, 1, attacker->SacrificeHp);
      SkillHitsNoteShown(*attacker);
      attacker->HpStyle[1] = 0;
      attacker->HitHP[1] = attacker->SacrificeHp;
      attacker->SacrificeHp = 0;
      MotionSwitched = 1;
      if (g_BattleGround) g_BattleGround->PanSet = false;
    }
  }
  HitPhase = 2;
  // Time cues in ShowResults count from this moment, not from the start of the cast.
  HitClock = Now();
}

// Runs once per frame and does nothing before StartHitPhase sets phase 2. Phase 2 plays the struck
// motions, phase 3 and above the returns; since the second test follows the first, the first
// return step can run on the same frame that ends phase 2.
void TRE_Skill::StepHits() {
  TFightHum* attacker = At(AttackerSlot);
  if (!attacker || HitPhase == 1 || HitPhase == 0) return;
  if (HitPhase == 2) {
    bool anyMotion = false;
    bool moved = false;
    for (int slot = 1; slot <= kFightSlots; ++slot) {
      TFightHum* f = At(slot);
      if (!f) continue;
      if (f->Kind == 1 || f->Kind == 4) {
        // Equipment slot 3 is left out here, so a change held for it stays pending as far as this
        // loop goes.
        for (int e = 1; e <= 6; ++e) {
          if (e != 3) ApplyEquipChange(e, slot);
        }
      }
      if (!Present(f) || f->Struck == 0 || f->HasHitMotion == 0) continue;
      StepHitMotion(slot);
      CH_TBattleMotion& motion = f->MotionB.Motion;
      if (!PlaysHitMotion(slot)) continue;
      anyMotion = true;
      // The outward part is over once a motion has finished both its steps and its path points.
      // The movement clock is restarted so that the return does not count the time already spent.
      if (!moved && motion.StepsDone != 0 && motion.PointsDone != 0) {
        moved = true;
        motion.MoveTickX = motion.MoveTickY = Now();
        motion.Arrived = 0;
        f->Lifted = 0;
      }
    }
    // With no struck motion to wait for the hits end at once.
    if (moved || !anyMotion) HitPhase = 3;
  }
  if (HitPhase >= 3) {
    // Every struck fighter's return is played out, not only the first one's.
    for (int slot = 1; slot <= kFightSlots; ++slot) {
      TFightHum* f = At(slot);
      if (!Present(f) || f->Struck == 0 || f->HasHitMotion == 0) continue;
      // The caster itself stays: taking it off would end the cast that is running.
      if (SkillId == kCaptureSkill && slot != AttackerSlot) {
        if (slot == TargetSlot) TargetTakenOff = 1;
        // The fighter is gone after this call, so the loop moves on without touching the pointer
        // again.
        g_FightField->LeaveField(slot);
        continue;
      }
      EndHit(slot);
      // EndHit may have cleared Struck, and the result loop further down skips such fighters. Hits
      // not shown by now are therefore applied here, or their HP change would be lost; HitShown
      // keeps the others from counting twice.
      f = At(slot);
      if (!f) continue;
      for (size_t j = 1; j <= kHits; ++j) {
        if (f->HitShown[j] != 0 || f->HitHP[j] == 0) continue;
        f->HitMarked[j] = 1;
        f->HpShownAt[j] = TPoint{f->ScreenX, f->ScreenY};
        f->HpShownScroll[j] = SkillHitsCameraX();
        f->HitShown[j] = 1;
        f->ChangeAttr(kEffectHP, f->ResultSigns[1], f->HitHP[j]);
        SkillHitsNoteShown(*f);
      }
    }
  }
  std::string killCry;
  std::string deathCry;
  for (int slot = 1; slot <= kFightSlots; ++slot) {
    TFightHum* f = At(slot);
    if (!Present(f) || f->Struck == 0 || f->HasHitMotion == 0) continue;
    StepHitLights(slot);
    f->MotionB.Sound.MarkDue(f->MotionB.Motion.StepIndex);
    if (ShowsHit[static_cast<size_t>(slot)] == 0 && f->ForceResults == 0) continue;
    // Only an HP change applied on this frame is checked: before a hit's moment the shown HP
    // is still the zero the round's start left, and that is no kill.
    if (ShowResults(slot)) {
      // Several fighters may fall on one frame, but at most one cry of each sort is kept. The
      // attacker's is rolled again for each kill until a roll gives one.
      if (killCry.empty()) {
        const std::string suffix = KillCrySuffix(platform::GetClock().Random(100) + 1);
        if (!suffix.empty()) killCry = CryName(*attacker, suffix, true);
      }
      if (deathCry.empty()) deathCry = CryName(*f, "_bt01", true);
    }
  }
  if (FolderFacts.CriesAvailable()) {
    if (!killCry.empty()) PlayVoiceFile(FolderFacts, killCry);
    if (!deathCry.empty()) PlayVoiceFile(FolderFacts, deathCry);
  }
}

void TRE_Skill::StepHitMotion(int slot) {
  TFightHum* f = At(slot);
  if (!f) return;
  // A caster that strikes itself is already posed and moved by its cast motion, so the flinch pose
  // and the walking are kept for the others.
  const bool other = slot != AttackerSlot;
  if (!PlaysHitMotion(slot)) {
    if (other) {
      f->PoseGroupCode = kFlinchGroup;
      f->FrameLock = kNoFrame;
    }
    return;
  }
  CH_TBattleMotion& motion = f->MotionB.Motion;
  motion.MoveAlongPoints();
  motion.TrackHeight();
  // Leg 0 is the way out and leg 1 the stay at the far point. Leg 2, the way back, is set and
  // stepped by EndHit.
  if (motion.Leg == 0) {
    motion.OutwardStep(*f, other);
  } else if (motion.Leg == 1) {
    motion.AdvanceStep();
    if (other) FollowMotion(*f, motion);
  }
  if (StandsStill(*f)) {
    f->Pose = f->Side == 1 ? 30 : 31;
    f->FrameLock = kNoFrame;
  } else if (KnownNpc(*f) || f->Kind == 1 || f->Kind == 2 || f->Kind == 4) {
    f->Pose = motion.StepPose(motion.StepIndex);
    f->FrameLock = motion.StepFrame(motion.StepIndex);
    f->Speed = motion.StepSpeed(motion.StepIndex);
  }
}

// Called every frame from phase 3 on. With a hit motion it takes one return step and leaves the
// fighter struck until it arrives; without one it releases the fighter at once.
void TRE_Skill::EndHit(int slot) {
  TFightHum* f = At(slot);
  if (!f) return;
  const bool other = slot != AttackerSlot;
  CH_TBattleMotion& motion = f->MotionB.Motion;
  if (PlaysHitMotion(slot)) {
    motion.Leg = 2;
    motion.ReturnStep(*f, other);
    if (motion.Arrived == 0) return;
    motion.Finished = 1;
    f->Struck = 0;
    f->HasHitMotion = 0;
    if (other) {
      f->Pose = f->Side == 1 ? 16 : 17;
      f->ScreenX = motion.ScreenX;
      f->ScreenY = motion.ScreenY;
      f->WaypointIndex = f->WaypointCount = 0;
      f->FrameLock = kNoFrame;
    }
    // Phase 4 does not stop the others: StepHits tests for 3 or more, so fighters still on their
    // way back continue.
    HitPhase = 4;
    return;
  }
  // The caster struck by another actor of the round is released too, or its own cast would
  // wait for that hit forever.
  if (other) {
    if (f->Side == 1 || f->Side == 2) f->PoseGroupCode = 16;
    f->FrameLock = kNoFrame;
  }
  f->Struck = 0;
  f->HasHitMotion = 0;
  motion.Finished = 1;
  HitPhase = 4;
}

// Applies the hits whose moment has come and returns true only if one of them brought the fighter
// down on this call.
bool TRE_Skill::ShowResults(int slot) {
  TFightHum* f = At(slot);
  const CH_TMotionInfo_RunTime* record = RecordAt(MotionIndex);
  if (!f || !record) return false;
  bool killed = false;
  const uint8_t kind = EffectKind(SkillId);
  const bool rises = kind == 6 || kind == 7 || kind == 13;
  // A hit without an entry gets moment 0, which CueReached treats as due immediately.
  const auto moment = [&](int j) {
    const auto at = static_cast<size_t>(j);
    return at < record->Hits.size() ? record->Hits[at].Moment : 0;
  };
  // One hit's values: HitHP and HitSP already hold the sum of every HP and SP entry, so each
  // kind is applied once with the sign of its first entry.
  const auto apply = [&](size_t j, bool single) {
    bool hp = false;
    bool sp = false;
    for (size_t k = 1; k <= kEffectValues; ++k) {
      const uint8_t sign = f->ResultSigns[k];
      if (f->ResultKinds[k] == kEffectHP && !hp) {
        hp = true;
        f->HpShownAt[j] = TPoint{f->ScreenX, f->ScreenY};
        f->HpShownScroll[j] = SkillHitsCameraX();
        f->HitShown[j] = 1;
        const int32_t before = f->HP;
        f->ChangeAttr(kEffectHP, sign, f->HitHP[j]);
        SkillHitsNoteShown(*f);
        const int32_t shown =
            g_FightField ? g_FightField->LastShownHp[static_cast<size_t>(slot)] : 0;
        // The HP must have changed and ended below 1. From 30 to 0 is a kill; a further hit on a
        // fighter already at 0 leaves 0 and is not reported again.
        killed = killed || (shown < 1 && shown != before);
        f->HpStyle[j] = single && rises ? 1 : sign == 2 ? 2 : 0;
      } else if (f->ResultKinds[k] == kEffectSP && !sp) {
        sp = true;
        f->SpShownAt[j] = TPoint{f->ScreenX, f->ScreenY};
        f->SpShownScroll[j] = SkillHitsCameraX();
        f->ChangeAttr(kEffectSP, sign, f->HitSP[j]);
        SkillHitsNoteShown(*f);
        f->SpStyle[j] = single && rises ? 1 : 0;
      }
    }
    f->HitShown[j] = 1;
  };
  // A record with hit count 0 still gives one hit, and more than 10 would run past the hit arrays.
  const int count = std::clamp<int>(record->HitCount, 1, kHits);
  // Mode 0 shows a single hit. Mode 1 shows all hits together at the moment of the first, and the
  // other modes show each hit at its own moment.
  switch (record->HitMode) {
    case 0:
      if (f->HitShown[1] == 0 && CueReached(moment(1), HitClock)) {
        f->HitMarked[1] = 1;
        apply(1, true);
      }
      break;
    case 1:
      if (!CueReached(moment(1), HitClock)) break;
      for (int j = 1; j <= count; ++j) {
        const auto at = static_cast<size_t>(j);
        f->HitMarked[at] = 1;
        if (f->HitShown[at] == 0) apply(at, false);
      }
      break;
    default:
      for (int j = 1; j <= count; ++j) {
        const auto at = static_cast<size_t>(j);
        if (f->HitShown[at] != 0 || !CueReached(moment(j), HitClock)) continue;
        f->HitMarked[at] = 1;
        apply(at, false);
      }
      break;
  }
  return killed;
}

void TRE_Skill::StepHitLights(int slot) {
  TFightHum* f = At(slot);
  const CH_TMotionInfo_RunTime* record = f ? RecordAt(MotionIndexOf(f->HitMotionId)) : nullptr;
  if (!record) return;
  const uint16_t id = record->MotionId;
  // For these three motions the cast's light of this slot is moved along with the fighter, 50 to
  // the left for side 1 and to the right otherwise. Light 2 of the fighter's own set is passed
  // over in the loop below.
  const bool skillLight = id == 61054 || id == 61056 || id == 61057;
  const int lights = std::min<int>(record->LightCount, kFighterLights);
  const uint8_t step = f->MotionB.Motion.StepIndex;
  if (skillLight) {
    TLight& light = Lights[static_cast<size_t>(slot)];
    light.X = f->Side == 1 ? f->ScreenX - 50 : f->ScreenX + 50;
    light.Y = f->ScreenY - 50;
    light.UpdateLight();
  }
  for (int l = 1; l <= lights; ++l) {
    if (skillLight && l == 2) continue;
    f->MotionB.Lights[static_cast<size_t>(l)].Update(step);
  }
}

// Carries out a change held back during the round. The old item and its skill are removed before
// the new one is put on, and item 0 only takes off. Clearing the pending mark makes the repeated
// calls from StepHits harmless.
void TRE_Skill::ApplyEquipChange(int equipSlot, int slot) {
  TFightHum* f = At(slot);
  if (!f || equipSlot < 1 || equipSlot > 6) return;
  const auto e = static_cast<size_t>(equipSlot);
  if (f->EquipPending[e] == 0) return;
  const uint16_t item = f->EquipPendingItem[e];
  THuman* wearer = nullptr;
  if (f->Kind == 1 && g_Player) {
    wearer = g_Player;
    g_Player->Equip[e].Clear();
    g_Player->RemoveSkill(static_cast<uint8_t>(equipSlot));
  } else if (f->Kind == 4 && g_Player) {
    if (TFollowNpc* pet = g_Player->Pet(g_Player->CurPetSlot)) {
      wearer = pet;
      pet->Equip[e].Clear();
      pet->RemoveSkill(equipSlot);
    }
  }
  if (wearer && item != 0) {
    TEquipFields fields;
    fields.Condition = kHeldCondition;
    wearer->SetEquipSlot(item, fields, nullptr);
  }
  f->EquipPending[e] = 0;
  f->EquipPendingItem[e] = 0;
}

// Every kind of self result is applied, but only HP and SP changes get a rising number. Resetting
// SelfResult clears Pending, so a second call does not apply it again.
void TRE_Skill::ShowSelfResults() {
  for (int slot = 1; slot <= kFightSlots; ++slot) {
    TFightHum* f = At(slot);
    if (!Present(f) || f->SelfResult.Pending == 0) continue;
    const TFightHum::TSelfResult result = f->SelfResult;
    f->ChangeAttr(result.Kind, result.Sign, result.Value);
    SkillHitsNoteShown(*f);
    if (result.Kind == kEffectHP || result.Kind == kEffectSP) {
      TFightField::AddNumber(*f, std::to_string(result.Value), 3, f->ScreenX, f->ScreenY,
                             f->ScreenX, f->ScreenY - kSelfRise, 0.24,
                             result.Kind == kEffectHP ? 8 : 9);
    }
    f->SelfResult = {};
  }
}

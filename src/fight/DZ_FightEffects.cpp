// The round's effects on the fighters: queued effect entries, their application at the hits,
// the split of HP and SP over the hit cues, and the per-round reset.
#include <algorithm>
#include <cmath>
#include <string>

#include "characters/DZ_Player.h"
#include "fight/CH_BattleGround.h"
#include "fight/CH_MotionSkill.h"
#include "fight/DZ_Fight.h"
#include "fight/FightNeighbours.h"
#include "shell/DZ_DebugMemo.h"
#include "shell/DZ_Game.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "world/AC_Skill.h"

namespace {

// Carries queued effect entries from the acting fighter to the fighters they strike.
// ApplyEffectsAt takes an entry for a cell off the queue, and ApplyEffect turns it into reactions,
// states, icons and amounts. With reaction 4 the amounts change the target at once; otherwise
// SplitOverCues spreads them over the hit cues and notes the HP and SP expected at the end.
// ResetRound compares that plan with the real values, makes up the difference and clears the
// round's fields, so it must run before the next round's entries are applied.
constexpr int kHitCues = 10;
constexpr uint8_t kFightEffectsLyingGroup = 26;
constexpr uint8_t kDyingMotion = 8;
constexpr int32_t kNumberRise = 200;
constexpr int32_t kFailAction = 60046;
constexpr uint32_t kGuardMotionA = 60021;
constexpr uint32_t kGuardMotionB = 60031;
constexpr uint8_t kPlayerFighter = 2;
constexpr uint8_t kPetFighter = 4;

// Answers 0 without a skill table; 0 is neither harm nor help, so SplitOverCues then leaves the
// planned values as they are.
uint8_t EffectKindOf(int32_t actionId) {
  return FSkill ? FSkill->GetEffectKind(static_cast<uint16_t>(actionId)) : 0;
}

// These kinds make SplitOverCues subtract the planned change; the kinds of IsHelp make it add.
bool IsHarm(uint8_t kind) {
  return kind == 1 || kind == 2;
}

bool IsHelp(uint8_t kind) {
  return kind == 6 || kind == 7 || kind == 13 || kind == 14;
}

// Copies the present values, so it has to be called after the change it is to record.
void NoteShown(const TFightHum& fighter) {
  if (fighter.Slot > kFightSlots || !g_FightField) return;
  g_FightField->LastShownHp[fighter.Slot] = fighter.HP;
  g_FightField->LastShownSp[fighter.Slot] = fighter.SP;
}

// Spreads `total` over the cues by their shares; rounding is mended on the last cue, never
// leaving a cue below 0.
void SplitAmount(std::array<int32_t, 11>& hits, int64_t total, const CH_TMotionInfo_RunTime& rec) {
  const int cues = std::clamp<int>(rec.HitCount, 0, kHitCues);
  if (cues == 0) {
    // A motion without cues still has to deliver its amount, so cue 1 takes all of it.
    hits[1] = static_cast<int32_t>(std::clamp<int64_t>(hits[1] + total, INT32_MIN, INT32_MAX));
    return;
  }
  int64_t sum = 0;
  for (int i = 1; i <= cues; ++i) {
    const size_t at = static_cast<size_t>(i);
    const uint8_t share = at < rec.Hits.size() ? rec.Hits[at].Share : 0;
    // Halves round away from zero: a total of 5 with shares 50 and 50 gives 3 and 3, one too many,
    // while 100 with shares 33, 33 and 33 gives 99, one too few.
    const auto w = static_cast<int64_t>(std::llround(static_cast<double>(total) * share / 100.0));
    // Adds to what the cue already holds, since several entries may strike one target in a round.
    hits[at] = static_cast<int32_t>(std::clamp<int64_t>(hits[at] + w, INT32_MIN, INT32_MAX));
    sum += w;
  }
  // Shares that total less than 100 are made up here too: if they come to 60, a total of 100
  // leaves 40 more for the last cue.
  if (sum < total) {
    const size_t last = static_cast<size_t>(cues);
    hits[last] =
        static_cast<int32_t>(std::clamp<int64_t>(hits[last] + (total - sum), INT32_MIN, INT32_MAX));
    return;
  }
  // Takes the surplus from the last cue backwards. A total of 1 with shares 50 and 50 rounds to 1
  // and 1, so the last cue drops to 0 and the first keeps its 1. A cue at 0 gives nothing and
  // passes the rest on to the one before.
  int64_t excess = sum - total;
  for (int i = cues; i >= 1 && excess > 0; --i) {
    const size_t at = static_cast<size_t>(i);
    const int64_t taken = std::min<int64_t>(excess, std::max(hits[at], 0));
    hits[at] = static_cast<int32_t>(hits[at] - taken);
    excess -= taken;
  }
}

// Index 0 is left out because cues count from 1. The 64-bit sum keeps large cues from overflowing
// before the clamp.
int32_t Sum(const std::array<int32_t, 11>& hits) {
  int64_t sum = 0;
  for (size_t i = 1; i <= kHitCues; ++i) sum += hits[i];
  return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

// Null means no motion table or no record for the id; indexes run from 1 to Count. The id is cut
// to 16 bits for the lookup.
const CH_TMotionInfo_RunTime* MotionOf(int32_t actionId) {
  if (!g_MotionSkill) return nullptr;
  const int index = g_MotionSkill->IndexOfId(static_cast<uint16_t>(actionId));
  if (index < 1 || index > g_MotionSkill->Count()) return nullptr;
  return &g_MotionSkill->Record(index);
}

// An id without a record gives a default record, so callers can read its fields without a test.
TSkillRecord FightEffectsSkillOf(int32_t id) {
  const uint16_t index = FSkill ? FSkill->IndexOfId(static_cast<uint16_t>(id)) : 0;
  return index != 0 ? FSkill->Record(index) : TSkillRecord{};
}

// The value state an effect kind sets: entries 1..8 for kinds 225..229, 232, 230 and 233.
size_t ValueStateOf(uint8_t kind) {
  switch (kind) {
    case 225:
    case 226:
    case 227:
    case 228:
    case 229:
      return static_cast<size_t>(kind - 224);
    case 232:
      return 6;
    case 230:
      return 7;
    case 233:
      return 8;
    default:
      // 0 tells ApplyEffect that the kind sets no value state; entry 0 is therefore not a usable
      // state.
      return 0;
  }
}

// The state slot a kind sets: 221 slot 2, 222 slot 1, 223 slot 3, 236 slot 4, 224 slot 5.
size_t StateSlotOf(uint8_t kind) {
  switch (kind) {
    case 221:
      return 2;
    case 222:
      return 1;
    case 223:
      return 3;
    case 236:
      return 4;
    case 224:
      return 5;
    default:
      return 0;
  }
}

// Groups 172 (state slot 3) and 55 (value state 7) cancel each other in ApplyEffect: the one that
// arrives second removes the first, clears StateFlag and is not set itself.
constexpr uint8_t kFlagGroup = 172;
constexpr uint8_t kFlagValueGroup = 55;
constexpr uint8_t kMarkGroup = 53;
constexpr uint8_t kCommonDispel = 80;

bool OwnedByPlayer(const TFightHum& fighter) {
  return g_Player && fighter.OwnerId == g_Player->Id;
}

}  // namespace

// On failure the error is noted in the memo, and whatever the parser has already put into Effects
// is not taken back here.
bool TFightHum::AddEffect(int32_t actionId, int count, std::string_view data, TDebugMemo& memo) {
  if (ParseEffects(actionId, count, data, Effects)) return true;
  memo.Add("Error: FightHum.AddEffect");
  return false;
}

// Uses up at most one entry per call, searching from the end, so of two entries for the same cell
// the later one in the queue goes first.
void TFightHum::ApplyEffectsAt(int row, int column) {
  for (size_t n = Effects.size(); n-- > 0;) {
    if (Effects[n].Row != row || Effects[n].Col != column) continue;
    // The copy is needed because the erase on the next line destroys or moves the element. The
    // entry is used up even if no present fighter stands on the cell.
    TFightEffect entry = Effects[n];
    Effects.erase(Effects.begin() + static_cast<std::ptrdiff_t>(n));
    TFightHum* target = g_FightField ? g_FightField->FighterAt(row, column) : nullptr;
    if (target && target->Present != 0) ApplyEffect(*target, entry);
    return;
  }
}

// Applies one entry of this fighter to the target. The reaction is set first, for hits and misses
// alike; result 0 then ends as a dodge, result 1 goes on to states and amounts, and other results
// stop there.
void TFightHum::ApplyEffect(TFightHum& target, TFightEffect& entry) {
  const bool aliveBefore = target.HP > 0;
  switch (entry.Reaction) {
    case 0:
      target.HasHitMotion = 1;
      break;
    case 1:
    case 2:
      target.HitMotionId = entry.Reaction == 1 ? kGuardMotionA : kGuardMotionB;
      target.HasHitMotion = 1;
      target.Guarding = 1;
      break;
    default:
      break;
  }
  ++entry.HitsApplied;
  if (entry.Result == 0) {
    // The word belongs to this fighter's numbers but rises from the target's place.
    if (entry.ActionId == kFailAction) {
      TFightField::AddNumber(*this, "Fail", 3, target.ScreenX, target.ScreenY, target.ScreenX,
                             target.ScreenY - kNumberRise, 0.24, 8);
    }
    // The dodge is noted on the target under the attacker's slot, so one target can dodge several
    // attackers in a round.
    if (Slot <= kFightSlots) target.DodgedBy[Slot] = 1;
    target.Guarding = 1;
    return;
  }
  if (entry.Result != 1) return;
  const TSkillRecord skill = FightEffectsSkillOf(entry.ActionId);
  // Skills of these two effect kinds dispel instead of striking: Byte52 names the group to remove,
  // and no amounts follow.
  if (skill.EffectKind == 5 || skill.EffectKind == 16) {
    target.Dispel(skill.Byte52);
    return;
  }
  // These two actions take the old state's icon down before they set the new state.
  const bool replaces = entry.ActionId == 17018 || entry.ActionId == 17013;
  const auto skillId = static_cast<uint16_t>(entry.ActionId);
  // Each kind goes one of three ways: into a state slot, into a value state, or on to the bottom
  // of the loop, where its amount is released for this hit.
  for (size_t k = 1; k <= entry.Count; ++k) {
    uint8_t kind = entry.Kinds[k];
    if (kind == 0) continue;
    if (const size_t slot = StateSlotOf(kind); slot != 0) {
      TFightState& state = target.States[slot];
      if (kind == 223 && skill.Byte52 == kFlagGroup &&
          target.StatStates[7].Group == kFlagValueGroup) {
        // The icon has to go first, because clearing the state below also wipes the skill id it is
        // found by.
        target.RemoveStateIcon(target.StatStates[7].SkillId, 0);
        target.StateFlag = 0;
        target.StatStates[7] = {};
        continue;
      }
      if (replaces) target.RemoveStateIcon(state.SkillId, 0);
      state = TFightState{skill.Byte52, skillId, 0};
      target.AddStateIcon(skillId, 0);
      continue;
    }
    // The mirror case: group 55 arrives while group 172 stands in state slot 3.
    if (kind == 230 && skill.Byte52 == kFlagValueGroup && target.States[3].Group == kFlagGroup) {
      target.StateFlag = 0;
      target.RemoveStateIcon(target.States[3].SkillId, 0);
      target.States[3] = {};
      continue;
    }
    if (const size_t value = ValueStateOf(kind); value != 0) {
      TValueState& state = target.StatStates[value];
      if (replaces) target.RemoveStateIcon(state.SkillId, 0);
      // Kind 232 replaces just the group and skill id and keeps the state's other fields; kind 230
      // stores a value of 0; the rest store the entry's first value, whatever the position of the
      // kind in the entry.
      if (kind == 232) {
        state.Group = skill.Byte52;
        state.SkillId = skillId;
      } else if (kind == 230) {
        state = TValueState{0, skill.Byte52, skillId, 0};
        if (skill.Byte52 == kMarkGroup) target.MarkState = 1;
      } else {
        state = TValueState{entry.Values[1], skill.Byte52, skillId, 0};
      }
      target.AddStateIcon(skillId, 0);
      // Kind 232 of group 58 also moves HP. Rewriting the kind inside the entry lets the results,
      // the split and the death test below count its amount; other value states are finished here.
      if (kind != 232 || skill.Byte52 != 58) continue;
      entry.Kinds[k] = kind = kEffectHP;
    }
    // These kinds have no state behind them, just a special icon in place 1 or 2.
    if (kind == 234 || kind == 235) {
      target.AddStateIcon(skillId, kind == 234 ? 1 : 2);
      continue;
    }
    // Moves the amount over rather than copying it, so the same entry cannot give it out twice.
    entry.HitValues[k] = entry.Remaining[k];
    entry.Remaining[k] = 0;
  }
  // Runs after the loop so that the results show the released amounts and rewritten kinds. Places
  // beyond Count are zeroed, or results of an earlier entry would remain.
  if (Leads != 0) {
    target.ResultCount = entry.Count;
    for (size_t k = 1; k <= kEffectValues; ++k) {
      target.ResultValues[k] = k <= entry.Count ? entry.HitValues[k] : 0;
      target.ResultKinds[k] = k <= entry.Count ? entry.Kinds[k] : 0;
      target.ResultSigns[k] = k <= entry.Count ? entry.Signs[k] : 0;
    }
  }
  if (entry.Reaction != 4) target.SplitOverCues(entry);
  // Death is judged on a projected value, as HP itself has not changed yet: HP 30 with a lowering
  // amount of 40 gives -10, below 1.
  int64_t after = target.HP;
  for (size_t k = 1; k <= entry.Count; ++k) {
    if (entry.Kinds[k] != kEffectHP) continue;
    after += SignLowers(entry.Signs[k]) ? -int64_t{entry.HitValues[k]} : entry.HitValues[k];
  }
  if (after < 1) {
    // Tells of a death once, for a target that still stood, and just for the local player or his
    // pet.
    if (aliveBefore && target.Dead == 0) {
      if ((target.Kind == 1 || target.Kind == kPlayerFighter) && g_Player &&
          target.Id == g_Player->Id) {
        Call(FightNeighbours.AddTalkMsg, "你被"_b5 + Name + "打死了"_b5, uint8_t{0});
      } else if (target.Kind == kPetFighter && OwnedByPlayer(target)) {
        Call(FightNeighbours.AddTalkMsg, target.Name + "被"_b5 + Name + "打死了"_b5, uint8_t{0});
      }
    }
    // HP may still be above 0 here; ResetRound turns this mark into HP 0.
    target.Dead = 1;
    target.SetMotion(kDyingMotion);
  }
  if (entry.Reaction != 4) return;
  // With reaction 4 nothing was planned for the cues, so the change and its floating number come
  // now; HP and SP differ by the colour number.
  for (size_t k = 1; k <= entry.Count; ++k) {
    target.ChangeAttr(entry.Kinds[k], entry.Signs[k], entry.HitValues[k]);
    NoteShown(target);
    if (entry.Kinds[k] != kEffectHP && entry.Kinds[k] != kEffectSP) continue;
    TFightField::AddNumber(target, std::to_string(entry.HitValues[k]), 3, target.ScreenX,
                           target.ScreenY, target.ScreenX, target.ScreenY - kNumberRise, 0.12,
                           entry.Kinds[k] == kEffectHP ? 8 : 9);
  }
}

// Called on the struck fighter, but the cues and the effect kind come from the action of the
// field's leader. Without a leader or a motion record nothing is planned.
void TFightHum::SplitOverCues(const TFightEffect& entry) {
  HPBefore = HP;
  SPBefore = SP;
  const TFightHum* leader = g_FightField ? g_FightField->Leader() : nullptr;
  if (!leader) return;
  const CH_TMotionInfo_RunTime* record = MotionOf(leader->ActionId);
  if (!record) return;
  // The signs of the entry play no part in these sums; the leader's effect kind below decides
  // whether they are taken off or added.
  int64_t hp = 0;
  int64_t sp = 0;
  for (size_t k = 1; k <= entry.Count; ++k) {
    if (entry.Kinds[k] == kEffectHP) hp += entry.HitValues[k];
    if (entry.Kinds[k] == kEffectSP) sp += entry.HitValues[k];
  }
  if (record->HitMode == 0) {
    HitHP[1] = static_cast<int32_t>(std::clamp<int64_t>(HitHP[1] + hp, INT32_MIN, INT32_MAX));
    HitSP[1] = static_cast<int32_t>(std::clamp<int64_t>(HitSP[1] + sp, INT32_MIN, INT32_MAX));
  } else {
    SplitAmount(HitHP, hp, *record);
    SplitAmount(HitSP, sp, *record);
  }
  // The cues hold the amounts of earlier entries too, so the plan is worked out afresh from all of
  // them: two harmful entries of 30 on a fighter with HP 100 give a change of 60 and a planned HP
  // of 40.
  PlannedHPChange = Sum(HitHP);
  PlannedSPChange = Sum(HitSP);
  const uint8_t kind = EffectKindOf(leader->ActionId);
  if (IsHarm(kind)) {
    HPAtCast = HP;
    SPAtCast = SP;
    PlannedHP = static_cast<int32_t>(std::max<int64_t>(int64_t{HP} - PlannedHPChange, 0));
    PlannedSP = static_cast<int32_t>(std::max<int64_t>(int64_t{SP} - PlannedSPChange, 0));
  } else if (IsHelp(kind)) {
    HPAtCast = HP;
    SPAtCast = SP;
    // Help stops at the maximum: HP 80 of 100 with a change of 50 plans 100.
    PlannedHP = static_cast<int32_t>(std::min<int64_t>(int64_t{HP} + PlannedHPChange, MaxHP));
    PlannedSP = static_cast<int32_t>(std::min<int64_t>(int64_t{SP} + PlannedSPChange, MaxSP));
  }
  // Without this mark ResetRound does not settle the plan.
  ForceResults = 1;
}

// The amount is a size without direction; the sign code gives the direction. The sum is made in 64
// bits and clamped so that extreme values cannot wrap.
void TFightHum::ChangeAttr(uint8_t code, uint8_t sign, int32_t amount) {
  const int64_t now = GetAttr(code);
  const int64_t value = SignLowers(sign) ? now - amount : now + amount;
  SetAttr(code, static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)), 0);
}

// Passing false does not raise the fighter: it leaves the pose group alone and flushes the hit
// lights if a frame lock is held.
void TFightHum::SetDeadPose(bool dead) {
  if (dead) {
    PoseGroupCode = kFightEffectsLyingGroup;
  } else if (FrameLock != kNoFrame) {
    FlushHitLights();
  }
}

void TFightHum::ReturnToRest() {
  if (g_FightField) {
    if (const TFightField::TCell* cell = g_FightField->Cell(Row, Col)) {
      ScreenX = cell->X;
      ScreenY = cell->Y;
      // Equal index and count tell Update that no way is left to walk.
      WaypointIndex = WaypointCount = 0;
    }
  }
  // A fallen fighter stays lying and keeps its present motion, since SetMotion is not reached.
  if (HP <= 0) {
    PoseGroupCode = kFightEffectsLyingGroup;
    return;
  }
  const TRest& rest = Rest[0];
  // A zero in the rest record means that the present value stays.
  PoseGroupCode = rest.PoseGroup != 0 ? rest.PoseGroup : PoseGroupCode;
  Speed = rest.Speed != 0 ? rest.Speed : Speed;
  Rest[1] = rest;
  SetMotion(0);
}

// The lowest slot wins if several fighters lead; fighters not present are passed over.
TFightHum* TFightField::Leader() const {
  for (int slot = 1; slot <= kFightSlots; ++slot) {
    TFightHum* fighter = Fighter(slot);
    if (fighter && fighter->Present != 0 && fighter->Leads != 0) return fighter;
  }
  return nullptr;
}

void TFightField::ResetRound() {
  if (g_BattleGround) g_BattleGround->ResetView();
  HasLeader = 0;
  Shaking = 0;
  FadeOn = 0;
  FadeLevel = 255;
  if (Form1) {
    Form1->ViewRect = TRect{0, 0, 800, 600};
    Form1->ZoomSteps = 0;
  }
  for (int slot = 1; slot <= kFightSlots; ++slot) {
    TFightHum* f = Fighter(slot);
    if (!f || f->Present == 0) continue;
    // Leaving fighters are passed over whole, so their plans and flags stay as they are.
    if (IsLeaving(slot)) continue;
    // Has to come before the plan is compared and before the standing pose is chosen, since both
    // read HP.
    if (f->Dead != 0) {
      f->HP = 0;
      f->Dead = 0;
    }
    if (f->SwitchPending == 1) f->SwitchMotionA = 1;
    if (f->SwitchPending == 2) f->SwitchMotionB = 1;
    f->SwitchPending = 0;
    f->SpecialMotion = 0;
    f->ActionId = 0;
    f->ItemId = 0;
    f->PicnicUse = 0;
    // Cells are kept in screen coordinates; adding the camera gives the home point that both
    // motion sets use.
    if (const TCell* cell = Cell(f->Row, f->Col)) {
      const int32_t cameraX = g_BattleGround ? g_BattleGround->CameraX : 0;
      const int32_t cameraY = g_BattleGround ? g_BattleGround->CameraY : 0;
      for (TFightMotionSet* set : {&f->MotionA, &f->MotionB}) {
        set->Motion.HomeX = cell->X + cameraX;
        set->Motion.HomeY = cell->Y + cameraY;
      }
    }
    f->Lifted = 0;
    f->LiftDistance = 0;
    f->Leads = f->Acting = f->Struck = f->HasHitMotion = f->Guarding = 0;
    f->DodgedBy.fill(0);
    f->HitMotionId = 0;
    f->ClearHitDisplay();
    // Makes up what the cues did not deliver: with HP at 55 and 40 planned, HP is lowered by 15. A
    // plan of -1 means none was made.
    if (f->PlannedHPChange != 0 && f->ForceResults != 0 && f->PlannedHP != -1 &&
        f->PlannedHP != f->HP) {
      const bool lower = f->HP >= f->PlannedHP;
      f->ChangeAttr(kEffectHP, lower ? 1 : 0,
                    static_cast<int32_t>(std::abs(int64_t{f->HP} - f->PlannedHP)));
      NoteShown(*f);
    }
    if (f->PlannedSPChange != 0 && f->ForceResults != 0 && f->PlannedSP != -1 &&
        f->PlannedSP != f->SP) {
      const bool lower = f->SP >= f->PlannedSP;
      f->ChangeAttr(kEffectSP, lower ? 1 : 0,
                    static_cast<int32_t>(std::abs(int64_t{f->SP} - f->PlannedSP)));
      NoteShown(*f);
    }
    // -1 marks "no plan" because 0 is a real planned value. Clearing has to follow the settling
    // above, which reads these fields.
    f->PlannedHP = f->PlannedSP = -1;
    f->ForceResults = 0;
    f->PlannedHPChange = f->PlannedSPChange = 0;
    f->HPBefore = f->SPBefore = 0;
    // SplitAmount adds to the cues, so amounts left here would count again in the next round.
    f->HitHP.fill(0);
    f->HitSP.fill(0);
    f->ResultCount = 0;
    f->ResultValues.fill(0);
    f->ResultKinds.fill(0);
    f->ResultSigns.fill(0);
    if (const TCell* cell = Cell(f->Row, f->Col)) {
      f->ScreenX = cell->X;
      f->ScreenY = cell->Y;
      f->WaypointIndex = f->WaypointCount = 0;
    }
    // Fallen fighters keep their pose group, so they go on lying.
    if (f->HP > 0) f->PoseGroupCode = f->Side == 1 ? 16 : 17;
    StopAction(slot);
  }
}

// The number of the group picks the place: 1 to 50 state slot 2, 101 to 170 slot 1, 171 to 240
// slot 3, 80 the common dispel, and a few single numbers a value state. Slots are cleared just
// when their group matches exactly; value states are cleared without that test.
void TFightHum::Dispel(uint8_t group) {
  // The icon is looked up by the skill id, so it must go before the state is wiped.
  const auto clearSlot = [this](size_t slot) {
    RemoveStateIcon(States[slot].SkillId, 0);
    States[slot] = {};
  };
  const auto clearValue = [this](size_t entry) {
    RemoveStateIcon(StatStates[entry].SkillId, 0);
    StatStates[entry] = {};
  };
  if (group >= 1 && group <= 50) {
    if (States[2].Group == group) clearSlot(2);
  } else if (group >= 101 && group <= 170) {
    if (States[1].Group == group) clearSlot(1);
  } else if (group >= 171 && group <= 240) {
    if (States[3].Group == group) {
      clearSlot(3);
      if (group == kFlagGroup) StateFlag = 0;
    }
  } else if (group == kCommonDispel) {
    // A state of skill type 1 withstands the common dispel.
    for (const size_t slot : {size_t{2}, size_t{1}, size_t{3}}) {
      if (States[slot].SkillId != 0 && FightEffectsSkillOf(States[slot].SkillId).Type != 1)
        clearSlot(slot);
    }
  } else {
    switch (group) {
      case 51:
        clearValue(5);
        break;
      case 52:
        clearValue(2);
        break;
      case 53:
      case 55:
        // Groups 53 and 55 share value state 7, and either dispel removes whichever stands there.
        // The stored group is read before clearValue wipes it, to know which flag goes with it.
        if (StatStates[7].Group == kFlagValueGroup) StateFlag = 0;
        if (StatStates[7].Group == kMarkGroup) MarkState = 0;
        clearValue(7);
        break;
      case 58:
        clearValue(6);
        break;
      case 59:
        clearValue(1);
        break;
      case 64:
        clearValue(8);
        break;
      default:
        break;
    }
  }
}

// Slot 0 is the list of five icons, 1 and 2 are the special places, and other slots are ignored.
// An icon already in the list is not added twice, and a sixth one is dropped.
void TFightHum::AddStateIcon(uint16_t skillId, int slot) {
  IconChanged = 0;
  if (skillId == 0 || Slot == 0) return;
  if (slot == 1 || slot == 2) {
    SpecialIcons[static_cast<size_t>(slot)] = skillId;
    return;
  }
  if (slot != 0) return;
  for (size_t n = 1; n <= 5; ++n) {
    if (StateIcons[n] == skillId) return;
  }
  for (size_t n = 1; n <= 5; ++n) {
    if (StateIcons[n] != 0) continue;
    StateIcons[n] = skillId;
    StateIconCount = static_cast<uint8_t>(std::min(StateIconCount + 1, 5));
    return;
  }
}

void TFightHum::RemoveStateIcon(uint16_t skillId, int slot) {
  if (skillId == 0 || Slot == 0) return;
  // If the mark came from this skill, it is dropped first, so that the loop below can find a
  // successor.
  if (StateMarkSkill == skillId) {
    StateMark = 0;
    StateMarkSkill = 0;
  }
  if (slot == 1 || slot == 2) {
    if (SpecialIcons[static_cast<size_t>(slot)] == skillId)
      SpecialIcons[static_cast<size_t>(slot)] = 0;
    return;
  }
  if (slot != 0) return;
  // Rebuilds the list without gaps: removing the first of three icons moves the other two to
  // places 1 and 2 and sets the count to 2.
  std::array<uint16_t, 6> kept{};
  uint8_t count = 0;
  for (size_t n = 1; n <= std::min<size_t>(StateIconCount, 5); ++n) {
    const uint16_t icon = StateIcons[n];
    if (icon == 0 || icon == skillId) continue;
    kept[++count] = icon;
    // The first remaining icon whose skill has a nonzero Byte106 takes over the mark.
    if (StateMark == 0) {
      const uint8_t mark = FightEffectsSkillOf(icon).Byte106;
      if (mark != 0) {
        StateMark = mark;
        StateMarkSkill = icon;
      }
    }
  }
  StateIcons = kept;
  StateIconCount = count;
}

// Clears icons just for fighters without an owner on the side of the fighter in slot 1. The states
// behind the icons stay in force.
void TFightHum::ClearStateIcons() {
  const TFightHum* first = g_FightField ? g_FightField->Fighter(1) : nullptr;
  if (!first || Side != first->Side || Slot == 0 || OwnerId != 0) return;
  StateIcons.fill(0);
  SpecialIcons.fill(0);
  StateIconCount = 0;
}

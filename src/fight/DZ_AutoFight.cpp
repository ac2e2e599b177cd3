// Auto-fight (the command bar's auto button: the plain attack, the best recent skill, or the
// rules of the auto-play settings) and the three-minute fight-end countdown.
#include <string>
#include <utility>

#include "characters/DZ_Player.h"
#include "fight/CommandNeighbours.h"
#include "fight/DZ_Fight.h"
#include "fight/FightNeighbours.h"
#include "fight/RE_BattleMainForm.h"
#include "fight/RE_BattleSkillForm.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/se_DrawNumber.h"
#include "items/AC_Item.h"
#include "items/DZ_ThingManage.h"
#include "platform/clock.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/Notices.h"
#include "world/AC_Npc.h"
#include "world/AC_Skill.h"
#include "world/GameFunctions.h"

namespace {

// The kind RememberLastCommand stores for a skill whose Type is 0.
constexpr uint8_t kUntypedAction = 6;
constexpr uint8_t kSealGroup = 178;

// Offsets of the auto-fight settings record.
namespace rec {
constexpr size_t kFixedOn = 1;
constexpr size_t kRotationOn = 2;
constexpr size_t kHealOn = 3;
constexpr size_t kSpOn = 4;
constexpr size_t kConditionOn = 5;
constexpr size_t kReviveOn = 6;
constexpr size_t kFixed[2] = {7, 11};
// The three rotation entries lie in parallel arrays. Entry 3 has its action at 15 + 4 * 2 = 23,
// its method at 27 + 2 = 29 and its target at 30 + 2 = 32, just before the heal threshold at 33.
constexpr size_t kRotationAction = 15;  // + 4 per entry
constexpr size_t kRotationMethod = 27;  // + 1 per entry
constexpr size_t kRotationTarget = 30;
constexpr size_t kHealThreshold = 33;
constexpr size_t kSpThreshold = 37;
constexpr size_t kHealMethod = 45;
constexpr size_t kSpMethod = 46;
constexpr size_t kReviveMethod = 47;
constexpr size_t kHealAction = 48;
constexpr size_t kSpAction = 52;
constexpr size_t kReviveAction = 56;
constexpr size_t kHealTarget = 60;
constexpr size_t kSpTarget = 64;
constexpr size_t kCondition = 72;
constexpr size_t kConditionValue = 73;
constexpr size_t kConditionSkill = 77;
constexpr size_t kConditionTarget = 81;
}  // namespace rec

uint32_t AutoFightNow() {
  return platform::GetClock().GetTickCount();
}

uint8_t OtherSide(uint8_t side) {
  return side == 1 ? 2 : 1;
}

// The known skill's record; none for 0 or an unknown id.
bool SkillOf(uint16_t id, TSkillRecord& out) {
  // Record indices start at 1, so 0 and anything above Count mean no record; `out` is then left
  // untouched.
  if (!FSkill || id == 0) return false;
  const int index = FSkill->IndexOfId(id);
  if (index < 1 || index > FSkill->Count()) return false;
  out = FSkill->Record(index);
  return true;
}

// The placeholder of the role-model skills becomes the player's own one.
void ResolveModelSkill(TFightHum& acting) {
  if (acting.ActionId == kRoleModelSkillStandIn) acting.ActionId = PlayerRoleModelSkill();
}

bool Sealed(const TFightHum& fighter) {
  return fighter.States[3].Group == kSealGroup || fighter.States[4].Group == kSealGroup;
}

// The skills a sealed fighter may still use: harm, the untyped helps and effect kind 20, but
// not the five named ones.
bool UsableWhileSealed(uint16_t id, uint8_t effect) {
  if (id == 15166 || id == 15222 || id == 15225 || id == 25067 || id == 25147) return false;
  return effect == 1 || effect == 2 || (effect >= 10 && effect <= 13) || effect == 20;
}

// The scan order of the automatic targets: side 1 rows 4 then 3, side 2 rows 1 then 2.
template <typename Visit>
void ScanSide(const TFightField& field, uint8_t side, Visit visit) {
  // Empty slots and absent fighters are passed over, but fallen ones do reach the visitor, which
  // must test HP itself. A visitor answering false ends the whole scan, not just the row; a side
  // other than 1 or 2 visits nobody.
  int rows[2] = {0, 0};
  if (side == 1) {
    rows[0] = 4;
    rows[1] = 3;
  } else if (side == 2) {
    rows[0] = 1;
    rows[1] = 2;
  } else {
    return;
  }
  for (int row : rows) {
    for (int column = 1; column <= 4; ++column) {
      const int slot = field.SlotAt(row, column);
      const TFightHum* fighter = slot != 0 ? field.Fighter(slot) : nullptr;
      if (fighter && fighter->Present != 0 && !visit(slot, *fighter)) return;
    }
  }
}

bool ShowsState(const TFightHum& fighter, uint16_t skillId) {
  // Skill 0 matches nothing, so an icon entry of 0 is not taken for a state.
  for (size_t k = 1; k < fighter.StateIcons.size(); ++k)
    if (fighter.StateIcons[k] == skillId && skillId != 0) return true;
  return false;
}

}  // namespace

// Answers the n-th living fighter in scan order, or the last living one when there are fewer: with
// two alive, n = 3 gives the second. 0 means that nobody on the side lives.
int TFightField::FindNthLiving(uint8_t side, int n) const {
  int seen = 0;
  int found = 0;
  ScanSide(*this, side, [&](int slot, const TFightHum& fighter) {
    if (fighter.HP == 0) return true;
    found = slot;
    return ++seen < n;
  });
  return found;
}

// Mode 0 looks for a living fighter, 1 for low HP, 2 for low SP and 3 for a fallen one; 0 is the
// answer when none fits. `noStateCheck` is set for items, whose ids must not be compared with the
// skill ids in the state icons.
int TFightField::FindTargetBy(uint8_t side, int count, int mode, uint16_t skillId,
                              bool noStateCheck) const {
  int seen = 0;
  int found = 0;
  int64_t best = 0;
  const TFightHum* acting = GetActingFighter();
  switch (mode) {
    case 0:
      return FindNthLiving(side, count);
    case 1:
    case 2:
      best = 65535;
      // Keeps the lowest value so far, and `count` limits how often it may improve. A side has
      // eight cells, so count 8 scans it to the end: HP 300, 500, 200 takes the first, passes the
      // second and ends on the third. Amounts are compared, not percentages, and on a tie the
      // earlier fighter stays.
      ScanSide(*this, side, [&](int slot, const TFightHum& f) {
        const bool sp = mode == 2;
        const int64_t value = sp ? f.SP : f.HP;
        const int64_t most = sp ? f.MaxSP : f.MaxHP;
        if (f.HP == 0 || (sp && f.HP <= 0) || value >= best || value >= most) return true;
        if (!noStateCheck && ShowsState(f, skillId)) return true;
        // With skill 15075 the caster does not pick itself as the one short of SP.
        if (sp && skillId == 15075 && !noStateCheck && &f == acting) return true;
        best = value;
        found = slot;
        return ++seen < count;
      });
      return found;
    case 3:
      ScanSide(*this, side, [&](int slot, const TFightHum& f) {
        if (f.HP != 0) return true;
        found = slot;
        return ++seen < count;
      });
      return found;
    default:
      return 0;
  }
}

// Tests a skill against the seal, the target rule and the target's state icons before auto-play
// chooses it. A skill whose icon the target already shows is refused, so it is not cast again
// while the state lasts. An empty target slot passes here; AutoBySettings looks the target up
// again before it clicks.
bool TFightField::CheckAutoSkill(uint16_t skillId, int actorSlot, int targetSlot) const {
  TSkillRecord skill;
  if (!SkillOf(skillId, skill)) return false;
  const TFightHum* actor = Fighter(actorSlot);
  if (!actor) return false;
  if (Sealed(*actor) && !UsableWhileSealed(skillId, skill.EffectKind)) return false;
  if (skill.TargetRule == kTargetSelf && targetSlot != actorSlot) return false;
  if (skill.TargetRule == kTargetRestricted && targetSlot == actorSlot) return false;
  const TFightHum* target = Fighter(targetSlot);
  return !(target && ShowsState(*target, skillId));
}

// Puts the first usable bag stack of the item on the acting fighter and leaves the target click to
// the caller. Stacks that are empty, locked or not free are skipped, so a later stack of the same
// item can still serve.
bool TFightField::UseAutoItem(uint16_t itemId) {
  TFightHum* acting = GetActingFighter();
  if (!acting || !PlayerStores || !FItem || itemId == 0) return false;
  const int index = FItem->IndexOfId(itemId);
  if (index < 1 || index > FItem->Count()) return false;
  for (int slot = 1; slot <= kBagSlots; ++slot) {
    const TThing& held = PlayerStores->Bag[slot];
    if (held.ItemId != itemId || held.Count == 0) continue;
    if (ThingManage &&
        (ThingManage->CheckSlotLocked(slot, false, 0) != 0 || !ThingManage->IsSlotFree(slot)))
      continue;
    acting->ItemId = itemId;
    acting->ItemSlot = static_cast<uint8_t>(slot);
    // A command carries either an item or an action, so setting one clears the other, as
    // ChooseSkill does the other way round.
    acting->ActionId = 0;
    return true;
  }
  return false;
}

// Type 1 makes a plain attack, type 5 follows the saved plan and type 3 uses the recent skills.
// When a plan yields no command, type 5 falls through to the recent skills as well.
void TFightField::AutoCommand(int type) {
  if (!IsFighting(g_Player)) return;
  TFightHum* own = Fighter(1);
  switch (type) {
    case 1: {
      if (!own) return;
      const int t = FindNthLiving(OtherSide(own->Side), 1);
      if (t == 0) return;
      ChooseSkill(kPlainAttackSkill, 1);
      TFightHum* acting = GetActingFighter();
      // The usability check inside ChooseSkill can reset the action to 0; then there is nothing to
      // click with.
      if (acting && acting->ActionId != 0) acting->TargetClick(*Fighter(t));
      return;
    }
    case 5: {
      const int k = CommandOwnerKind(ActingSlot);
      // The owner kind is 1 for the player and 2 for a pet, while the plans count from 0, hence k
      // - 1.
      if ((k == 1 || k == 2) && AutoBySettings(g_Player->AutoPlay.BattlePlans[k - 1])) return;
      break;
    }
    case 3:
      break;
    default:
      return;
  }
  TFightHum* acting = GetActingFighter();
  if (!acting) return;
  const int t = FindNthLiving(OtherSide(acting->Side), 1);
  if (t == 0) return;
  const bool pet = acting->Kind == kKindPet;
  const uint8_t lastKind =
      g_FightManage ? g_FightManage->LastCommandKind[pet ? 2 : 1] : static_cast<uint8_t>(0);
  acting->ActionId = 0;
  acting->ItemId = 0;
  // After a last command of kind 6 the plain attack is tried first, and the recent skills get
  // their turn just when it is refused.
  if ((acting->Kind == kKindPlayer || pet) && lastKind == kUntypedAction)
    ChooseSkill(kPlainAttackSkill, 0);
  // Entries 1 to 3 belong to the player and 5 to 7 to the pet, newest first. A choice that
  // ChooseSkill refuses leaves ActionId at 0, which lets the loop go on to the next entry.
  for (int i = 1; i <= 3 && acting->ActionId == 0 && g_FightManage; ++i) {
    uint16_t s = g_FightManage->RecentSkills[static_cast<size_t>((pet ? 4 : 0) + i)];
    if (s == kRoleModelSkillStandIn) s = PlayerRoleModelSkill();
    TSkillRecord skill;
    if (!SkillOf(s, skill) || skill.TargetRule != kTargetEnemies) continue;
    if ((skill.EffectKind == 1 || skill.EffectKind == 2) && s != 15026)
      ChooseSkill(IsRoleModelSkill(s) ? kRoleModelSkillStandIn : s, 0);
  }
  if (acting->ActionId == 0) ChooseSkill(kPlainAttackSkill, 0);
  ResolveModelSkill(*acting);
  if (acting->ActionId != 0) {
    acting->TargetClick(*Fighter(t));
  } else if (RE_BattleMainForm) {
    // Every choice refused: auto-fight stops for this owner.
    RE_BattleMainForm->CancelAuto(pet ? 2 : 1);
  }
}

// Tries the rules in fixed order: revive, conditional skill, HP, SP, rotation, fixed skills, plain
// attack. The first one that finds a target and gets its action accepted sets `done` and shuts out
// the rest, so one call gives one command at most. False tells AutoCommand to fall back on the
// recent skills.
bool TFightField::AutoBySettings(const TAutoFightSettings& r) {
  TFightHum* acting = GetActingFighter();
  TFightHum* own = Fighter(1);
  if (!acting || !own || !g_Player) return false;
  const int a0 = ActingSlot;
  const uint8_t ownSide = own->Side;
  const uint8_t enemies = OtherSide(ownSide);
  const int playerSlot = SlotOfPlayer(g_Player->Id);
  const int petSlot = SlotOfOwnersPet(g_Player->Id);
  // An empty slot reads as 0 HP, the same as a fallen fighter.
  const auto hp = [this](int slot) -> int64_t {
    const TFightHum* f = slot > 0 ? Fighter(slot) : nullptr;
    return f ? f->HP : 0;
  };
  // These three are shared with the lambdas below by reference: a rule must set action, target and
  // item flag before it calls tryAction, and a refused skill leaves action and target at 0.
  uint16_t a = 0;
  int t = 0;
  bool item = false;
  // The skill step: itself for the defend and escape skills when `selfFor`, the check, the
  // role-model skills as their placeholder, then the choice.
  const auto trySkill = [&](bool selfFor) {
    if (selfFor && (a == 60021 || a == 60041)) t = a0;
    if (!CheckAutoSkill(a, a0, t)) {
      a = 0;
      t = 0;
    }
    if (IsRoleModelSkill(a)) a = kRoleModelSkillStandIn;
    if (a != 0) ChooseSkill(a, 0);
    // Both are tested because ChooseSkill can accept the call and still reset the fighter's action
    // to 0.
    return a != 0 && acting->ActionId != 0;
  };
  const auto tryAction = [&](bool selfFor) {
    if (item) return UseAutoItem(a);
    return trySkill(selfFor);
  };
  // Corrects a configured ally by the skill's own target rule: an enemy skill goes to the first
  // living enemy, a self skill to the actor. Items keep the target they have.
  const auto ruleTarget = [&](uint16_t skill, int current) {
    TSkillRecord record;
    if (item || !SkillOf(skill, record)) return current;
    if (record.TargetRule == kTargetEnemies) return FindTargetBy(enemies, 1, 0, skill, false);
    if (record.TargetRule == kTargetSelf) return a0;
    return current;
  };
  bool done = false;
  acting->ActionId = 0;
  acting->ItemId = 0;
  // Revive.
  if (!done && r.Byte(rec::kReviveOn) != 0 && r.Byte(rec::kReviveMethod) != 0) {
    a = r.Id(rec::kReviveAction);
    item = r.Byte(rec::kReviveMethod) == 1;
    t = FindTargetBy(ownSide, 1, 3, a, item);
    TSkillRecord record;
    if (!item && SkillOf(a, record) && record.TargetRule == kTargetEnemies)
      t = FindTargetBy(enemies, 1, 0, a, false);
    done = t != 0 && tryAction(true);
  }
  // Conditional skill on the first living enemy's HP.
  if (!done && r.Byte(rec::kConditionOn) != 0) {
    const int enemy = FindTargetBy(enemies, 1, 0, 0, true);
    const int64_t value = r.Long(rec::kConditionValue);
    const uint8_t condition = r.Byte(rec::kCondition);
    // Both comparisons are strict: with a value of 500, an enemy at exactly 500 HP meets neither
    // condition.
    const bool holds = enemy != 0 && ((condition == 1 && hp(enemy) < value) ||
                                      (condition == 2 && hp(enemy) > value));
    if (holds) {
      a = r.Id(rec::kConditionSkill);
      item = false;
      const uint8_t target = r.Byte(rec::kConditionTarget);
      t = target == 2 ? playerSlot : target == 3 ? petSlot : enemy;
      done = t != 0 && trySkill(true);
    }
  }
  // Heal HP, then restore SP.
  for (int pass = 0; pass < 2 && !done; ++pass) {
    // HP comes first, and a successful HP pass ends the loop before SP is looked at.
    const bool sp = pass == 1;
    if (r.Byte(sp ? rec::kSpOn : rec::kHealOn) == 0) continue;
    const uint8_t method = r.Byte(sp ? rec::kSpMethod : rec::kHealMethod);
    if (method == 0) continue;
    a = r.Id(sp ? rec::kSpAction : rec::kHealAction);
    item = method == 1;
    const int32_t choice = r.Long(sp ? rec::kSpTarget : rec::kHealTarget);
    t = choice == 2   ? playerSlot
        : choice == 3 ? petSlot
        : choice == 4 ? FindTargetBy(ownSide, 8, sp ? 2 : 1, a, item)
                      : 0;
    if (const TFightHum* f = t > 0 ? Fighter(t) : nullptr) {
      const int64_t value = sp ? f->SP : f->HP;
      const int64_t most = sp ? f->MaxSP : f->MaxHP;
      const int64_t threshold = r.Long(sp ? rec::kSpThreshold : rec::kHealThreshold);
      // The threshold is an amount, not a percentage: with 300, a fighter at 299 qualifies and one
      // at 300 does not. For choice 4 the test of one fighter is enough, since the search already
      // answered the lowest value.
      if (value >= most || value == 0 || value >= threshold || (sp && f->HP <= 0)) t = 0;
    } else {
      t = 0;
    }
    if (t == 0) continue;
    t = ruleTarget(a, t);
    done = t != 0 && tryAction(false);
  }
  // Rotation: each entry tried once per fight, in order.
  if (!done && r.Byte(rec::kRotationOn) != 0) {
    // The counter lives in the player's data and so carries over from round to round; slot 1 and
    // the other slots count separately.
    int32_t& index = g_Player->AutoPlay.RotationIndex[a0 == 1 ? 1 : 2];
    for (int step = 0; step < 3 && !done; ++step) {
      // Advanced before the attempt, so a refused entry is used up too. From 0, a call tries entry
      // 1 and, if that fails, goes straight on to entry 2.
      ++index;
      if (index > 3) {
        index = 4;  // stays past the last entry until the next fight
        break;
      }
      const auto i = static_cast<size_t>(index - 1);
      a = r.Id(rec::kRotationAction + 4 * i);
      const uint8_t target = r.Byte(rec::kRotationTarget + i);
      // An unset entry ends the rotation for this command; the next call resumes behind it.
      if (a == 0 || target == 0) break;
      item = r.Byte(rec::kRotationMethod + i) == 1;
      t = target == 1   ? FindTargetBy(enemies, 1, 0, a, false)
          : target == 2 ? playerSlot
          : target == 3 ? petSlot
                        : 0;
      if (t != 0 && hp(t) <= 0) t = 0;
      if (t != 0) done = tryAction(true);
    }
  }
  // Fixed skills on the first living enemy.
  for (size_t k = 0; k < 2 && !done && r.Byte(rec::kFixedOn) != 0; ++k) {
    a = r.Id(rec::kFixed[k]);
    if (a == 0) continue;
    item = false;
    t = FindTargetBy(enemies, 1, 0, a, false);
    done = t != 0 && trySkill(true);
  }
  if (!done) {
    a = kPlainAttackSkill;
    item = false;
    t = FindTargetBy(enemies, 1, 0, a, false);
    // No living enemy is left, so not even the plain attack has a target.
    if (t == 0) return false;
    ChooseSkill(kPlainAttackSkill, 0);
  }
  if (t == 0) return false;
  TFightHum* target = Fighter(t);
  if (!target) return false;
  if (item) {
    if (acting->ItemId == 0) return false;
    acting->TargetClick(*target);
    return true;
  }
  // Must come before the click: the choice was stored as the placeholder, and the click needs the
  // actual skill.
  ResolveModelSkill(*acting);
  if (acting->ActionId == 0) return false;
  acting->TargetClick(*target);
  return true;
}

void TFightField::StartEndCountdown() {
  EndCountdownOn = 1;
  EndCountdownSeconds = 180;
  EndCountdownTick = AutoFightNow();
}

// Switches the countdown off but leaves the seconds as they are; StartEndCountdown sets them back
// to 180.
void TFightField::ResetEndCountdown() {
  EndCountdownTick = AutoFightNow();
  SystemNotice("戰鬥時間已重置"_b5, 3000);
  EndCountdownOn = 0;
}

void TFightField::InitEndCountdown() {
  EndCountdownOn = 0;
  EndCountdownSeconds = 180;
  // The mark that BeginCommandInput tests for the battle cry of the opening round.
  FirstRound = 0;
}

// Takes off one second per call at most, so a long pause between frames costs a single second. At
// 0 the counting stops, but the display stays until the countdown is switched off.
void TFightField::TickEndCountdown(const TDrawTarget& frame) {
  if (EndCountdownOn == 0) return;
  if (EndCountdownSeconds > 0 && AutoFightNow() - EndCountdownTick >= 1000) {
    if (EndCountdownSeconds == 180) SystemNotice("注意!!! 時間已剩下3分鐘了"_b5, 4000);
    --EndCountdownSeconds;
    EndCountdownTick = AutoFightNow();
    if (EndCountdownSeconds == 0) SystemNotice("倒數完畢, 戰鬥即將結束"_b5, 4000);
  }
  DrawEndCountdown(frame);
}

void TFightField::DrawEndCountdown(const TDrawTarget& frame) const {
  // 125 seconds are drawn as 2, 0 and 5: 125 / 60 = 2, and the remaining 5 split into 0 tens and 5
  // units.
  const int seconds = EndCountdownSeconds % 60;
  DrawNumberByName(frame, 370, 150, EndCountdownSeconds / 60, "Num_Blue10_2", 4, true, false);
  DrawNumberByName(frame, 420, 150, seconds / 10, "Num_Blue10_2", 4, true, false);
  DrawNumberByName(frame, 440, 150, seconds % 10, "Num_Blue10_2", 4, true, false);
  if (CachePicDB && ColonPic >= 0)
    CachePicDB->DrawPicRectToBuf(ColonPic, 380, 146, TRect{0, 0, 32, 32}, frame);
}

// Keeps the three latest skills of the player's own fighter and of the own pet; those of other
// fighters are ignored.
void TFightManage::RememberRecentSkill(uint16_t skillId, int actorSlot) {
  if (!g_FightField || !g_Player) return;
  const TFightHum* actor = g_FightField->Fighter(actorSlot);
  TSkillRecord skill;
  if (!actor || !SkillOf(skillId, skill)) return;
  const bool player = actor->Kind == kKindPlayer && actor->Id == g_Player->Id;
  const bool pet = actor->Kind == kKindPet && actor->OwnerId == g_Player->Id;
  if (!player && !pet) return;
  // Stored as the placeholder, so the entry follows whichever role-model skill the player has
  // later. The tests below still need the real id.
  const uint16_t id = IsRoleModelSkill(skillId) ? kRoleModelSkillStandIn : skillId;
  if (player && !FSkill->IsKeyedBattleSkill(skillId)) return;
  if (pet) {
    bool own = false;
    if (FNpc) {
      const uint16_t npc = FNpc->IndexOfId(static_cast<uint16_t>(actor->Id));
      if (npc != 0) {
        for (const uint16_t s : FNpc->Record(npc).Skills) own = own || s == skillId;
      }
    }
    // A pet's skill counts if its NPC record lists it or the current pet has learned it.
    if (!own && !Ask(FightCommandNeighbours.HasLearnedSkill, false, g_Player->CurPetSlot, skillId))
      return;
  }
  // Move to front: first stays, second swaps with the first, third or new shifts the others.
  const size_t base = pet ? 4 : 0;
  uint16_t* entries = &RecentSkills[base + 1];
  if (entries[0] == id) return;
  if (entries[1] == id) {
    std::swap(entries[0], entries[1]);
  } else {
    // Shift from the back, or the first entry would be copied over both others. From A, B, C,
    // using C gives C, A, B; using a new D gives D, A, B and C drops out.
    entries[2] = entries[1];
    entries[1] = entries[0];
    entries[0] = id;
  }
  if (Re_BattleSkillForm && Re_BattleSkillForm->Visible) Re_BattleSkillForm->ShowRecent();
}

// Fills just the player's entries; the clearing before it also empties the pet's list and both
// last command kinds.
void TFightManage::LoadRecentSkills(uint16_t first, uint16_t second, uint16_t third) {
  ClearRecentSkills();
  RecentSkills[1] = first;
  RecentSkills[2] = second;
  RecentSkills[3] = third;
}

void TFightManage::ClearRecentSkills() {
  RecentSkills.fill(0);
  LastCommandKind.fill(0);
  if (Re_BattleSkillForm) Re_BattleSkillForm->Clear();
}

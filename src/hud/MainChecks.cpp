/*
 * Answers the main screen's questions on whether an action may go ahead: skill use, teleporting,
 * trading under the safety lock, and whether a window is taking the presses. A skill id passes by
 * reference from CheckSkillUsable through Judge to the player or pet check, which may swap a plain
 * attack for that of the weapon or figure before the SP test. The checks read shared tables and
 * g_Player, and ask other windows through HudNeighbours and SystemFormNeighbours, with false
 * standing in for an unfilled entry. CanTeleportNow and the trade lock checks return true when the
 * action is refused.
 */
#include "hud/MainChecks.h"

#include <algorithm>
#include <string>

#include "characters/DZ_Player.h"
#include "fight/CH_MotionSkill.h"
#include "hud/HudNeighbours.h"
#include "hud/Se_SystemForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/AC_Item.h"
#include "support/GameRules.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/NoticeTexts.h"
#include "ui/Notices.h"
#include "world/AC_Npc.h"
#include "world/AC_SceneData.h"
#include "world/AC_Skill.h"
#include "world/GameFunctions.h"

THudNeighbours HudNeighbours;

namespace {

constexpr int kWeaponSlot = 3;
// A bit value, not a bit number: scene flags of 6 contain it, flags of 3 do not.
constexpr uint8_t kNoTeleportFlag = 4;

// The id answers of a figure's equipment slot; 0 when the figure has no such slot.
uint16_t WornItem(const THuman& human, int slot) {
  return human.Equip[static_cast<size_t>(slot)].ItemId;
}

struct TWeapon {
  bool Fits = true;  // no weapon, or a known item worn in the weapon slot
  uint16_t Id = 0;
  uint8_t Kind = 0;
};

// The weapon of an item id: a present one must be an item of the weapon slot.
TWeapon WeaponOf(uint16_t itemId) {
  TWeapon weapon;
  weapon.Id = itemId;
  // An empty slot still fits and keeps kind 0, so bare hands go through the same tables as a
  // weapon; DefaultAttackSkill gives 10001 for them.
  if (itemId == 0) return weapon;
  if (FItem == nullptr || FItem->IndexOfId(itemId) == 0 ||
      FItem->GetEquipSlot(itemId) != kWeaponSlot) {
    weapon.Fits = false;
    return weapon;
  }
  const TItemRecord record = FItem->Record(FItem->IndexOfId(itemId));
  // An item whose SubIndex is 0 keeps kind 0 and is then judged like bare hands.
  if (record.SubIndex != 0) weapon.Kind = WeaponKindOf(itemId, record.Category);
  return weapon;
}

// What an NPC record tells about a figure's attacks; none when the table lacks the NPC.
const TNpcRecord* NpcOf(uint16_t npcId, TNpcRecord& out) {
  if (FNpc == nullptr || npcId == 0 || FNpc->IndexOfId(npcId) == 0) return nullptr;
  out = FNpc->Record(FNpc->IndexOfId(npcId));
  return &out;
}

// A rule-1 figure's plain attack by its attack form; 0 keeps the skill.
uint16_t RuleOneAttack(const TNpcRecord& npc) {
  if (npc.AttackForm == 0) return 10023;
  if (npc.AttackForm == 1 || npc.AttackForm == 2) return 10010;
  return 0;
}

int8_t CheckPlayerFigure(const THuman& human, uint16_t& skillId, int motionIndex) {
  const TWeapon weapon = WeaponOf(WornItem(human, kWeaponSlot));
  if (!weapon.Fits) return kSkillNotAllowed;
  // Skill type 0 is the plain attack, which needs no learning and is replaced further down. Other
  // types must be learned and must suit the weapon, and a transformed figure cannot use them.
  if (FSkill->GetSkillType(skillId) != 0) {
    if (human.TransformNpcId != 0) return kSkillNotAllowed;
    // Either source is enough: the skill stands among the equipped ones, or its key has a level
    // above 0. Both are read from g_Player, not from the figure passed in. The key is
    // range-checked first because it indexes SkillLevels.
    if (!HasLearnedSkill(0, skillId)) {
      const uint16_t key = FSkill->GetKey(skillId);
      if (g_Player == nullptr || key == 0 || key > kSkillKeys ||
          g_Player->SkillLevels[key].Level == 0)
        return kSkillNotAllowed;
    }
    if (skillId == kRoleModelSkillStandIn) {
      const int model = RoleModelNumber(human.BodyType, human.HeadLook);
      // The model number indexes StarterEquipment, so it must be within 1 to 15 before the lookup.
      if (model < 1 || model > 15) return kSkillNotAllowed;
      const uint16_t needed = StarterEquipment[model][StarterWeaponSlot];
      if (needed == 0 || WornItem(human, 2) != needed) return kSkillNotAllowed;
      const int modelSkill = RoleModelSkillId(human.BodyType, human.HeadLook);
      motionIndex = g_MotionSkill->IndexOfId(static_cast<uint16_t>(modelSkill));
    }
    if (!WeaponFitsSkill(weapon.Kind, motionIndex)) return kSkillWeaponUnfit;
    return kSkillUsable;
  }
  if (human.TransformNpcId != 0) {
    TNpcRecord npc;
    if (NpcOf(human.TransformNpcId, npc) == nullptr) return kSkillNotAllowed;
    // The NPC's fixed attack comes first, then its direction scheme. Scheme 1 goes by attack form,
    // and schemes 0 and 2 by the weapon: kind 4 gives 10020 here, but 10019 for an untransformed
    // figure. Other schemes leave the id unchanged.
    if (npc.FixedAttack != 0) {
      skillId = npc.FixedAttack;
    } else if (npc.DirectionScheme == 1) {
      if (const uint16_t attack = RuleOneAttack(npc)) skillId = attack;
    } else if (npc.DirectionScheme == 0 || npc.DirectionScheme == 2) {
      skillId = DefaultAttackSkill(weapon.Kind, 1);
    }
  } else {
    skillId = DefaultAttackSkill(weapon.Kind, 0);
  }
  return kSkillUsable;
}

int8_t CheckFollowerPet(const THuman& human, uint16_t& skillId, int motionIndex) {
  TNpcRecord npc;
  if (NpcOf(static_cast<uint16_t>(human.Id), npc) == nullptr) return kSkillNotAllowed;
  const uint8_t slot = g_Player != nullptr ? g_Player->CurPetSlot : 0;
  const TFollowNpc* pet = g_Player != nullptr ? g_Player->Pet(slot) : nullptr;
  // Without a current pet the weapon id is 0, which counts as bare hands rather than as a refusal.
  const TWeapon weapon = WeaponOf(pet != nullptr ? WornItem(*pet, kWeaponSlot) : 0);
  if (!weapon.Fits) return kSkillNotAllowed;
  const bool plain = FSkill->GetSkillType(skillId) == 0;
  const uint8_t rule = npc.DirectionScheme;
  // Any other scheme is accepted here, before the learning and weapon tests; Judge still checks
  // SP.
  if (rule != 0 && rule != 1 && rule != 2) return kSkillUsable;
  if (plain) {
    if (npc.FixedAttack != 0) {
      skillId = npc.FixedAttack;
    } else if (rule == 1) {
      if (const uint16_t attack = RuleOneAttack(npc)) skillId = attack;
    } else {
      skillId = DefaultAttackSkill(weapon.Kind, 1);
    }
    return kSkillUsable;
  }
  // The NPC's skills count from 0 and the pet's entries from 1, so Skills[1] pairs with
  // SkillEntries[2], whose level must be above 0. A skill found by HasLearnedSkill skips the
  // weapon test, as does an own skill under scheme 1.
  for (size_t i = 1; i <= 3; ++i) {
    if (HasLearnedSkill(slot, skillId)) return kSkillUsable;
    const bool own =
        npc.Skills[i - 1] == skillId && pet != nullptr && pet->SkillEntries[i].Level > 0;
    if (!own) continue;
    if (rule == 1 || WeaponFitsSkill(weapon.Kind, motionIndex)) return kSkillUsable;
    return kSkillWeaponUnfit;
  }
  return kSkillNotAllowed;
}

int8_t Judge(const THuman& human, uint16_t& skillId) {
  if (skillId == 0) return kSkillNone;
  const int motionIndex = g_MotionSkill != nullptr ? g_MotionSkill->IndexOfId(skillId) : 0;
  // A null table gives index 0, so the first test ends the condition before Count() is called on
  // it.
  if (motionIndex < 1 || motionIndex > g_MotionSkill->Count()) return kSkillNoMotion;
  if (FSkill == nullptr || FSkill->IndexOfId(skillId) < 1 ||
      FSkill->IndexOfId(skillId) > FSkill->Count())
    return kSkillUnknown;
  const uint8_t effect = FSkill->GetEffectKind(skillId);
  // Effect kinds 10 to 12 skip the figure checks and the SP test as well.
  if (effect >= 10 && effect <= 12) return kSkillUsable;
  int8_t result = kSkillUsable;
  switch (human.Kind) {
    case kKindPlayer:
    case kKindOtherPlayer:
    case 9:
      result = CheckPlayerFigure(human, skillId, motionIndex);
      break;
    case kKindPet:
      result = CheckFollowerPet(human, skillId, motionIndex);
      break;
    default:
      break;
  }
  if (result != kSkillUsable) return result;
  // Read after the figure check, so a swapped plain attack is tested for its own SP cost, not that
  // of the id first passed in.
  const uint16_t spSkill =
      skillId == kRoleModelSkillStandIn
          ? static_cast<uint16_t>(RoleModelSkillId(human.BodyType, human.HeadLook))
          : skillId;
  return HasSpForSkill(human.SP, spSkill) ? kSkillUsable : kSkillNoSp;
}

std::string SkillRefusalText(int8_t result) {
  switch (result) {
    case kSkillWeaponUnfit:
      return "所持武器不適用此技能"_b5;
    case kSkillNoSp:
      return "SP不足無法使用"_b5;
    case kSkillNotAllowed:
      return "無法使用該技能"_b5;
    case kSkillNoMotion:
      return "該技能檔不存在無法使用"_b5;
    case kSkillUnknown:
      return "EXCEL表未定資料"_b5;
    default:
      return {};
  }
}

}  // namespace

// On success skillId may come back as a different attack, so callers must use the returned value.
// On refusal it becomes 0. An id that is already 0 gives kSkillNone without a notice.
int8_t CheckSkillUsable(const THuman& human, uint16_t& skillId, bool showMessage) {
  const int8_t result = Judge(human, skillId);
  if (result == kSkillUsable || result == kSkillNone) return result;
  skillId = 0;
  if (showMessage) ShowSystemNotice(SkillRefusalText(result), 1500);
  return result;
}

// Slot 0 means the player and 1 to kPetSlots his pets. Id 0 is turned away at once, as it would
// otherwise match an entry holding 0. The search starts at entry 1, so entry 0 is not looked at.
bool HasLearnedSkill(uint8_t slot, uint16_t skillId) {
  if (g_Player == nullptr || skillId == 0) return false;
  const THuman* owner = g_Player;
  if (slot != 0) {
    if (slot > kPetSlots) return false;
    const TFollowNpc* pet = g_Player->Pet(slot);
    if (pet == nullptr || pet->Present == 0) return false;
    owner = pet;
  }
  const auto& learned = owner->EquipSkills;
  return std::find(learned.begin() + 1, learned.end(), skillId) != learned.end();
}

// Each weapon kind picks one of five flags, numbered 305 to 309 and stored from index 0: kind 5
// takes 307, which is WeaponClassFlags[2]. A kind not listed, such as 250, fits every skill and
// returns before the motion index is checked.
bool WeaponFitsSkill(uint8_t weaponKind, int motionIndex) {
  int flagByte = 0;
  switch (weaponKind) {
    case 0:
    case 7:
    case 9:
      flagByte = 306;
      break;
    case 1:
    case 2:
    case 3:
    case 6:
    case 8:
      flagByte = 305;
      break;
    case 4:
      flagByte = 308;
      break;
    case 5:
    case 10:
      flagByte = 307;
      break;
    case 11:
      flagByte = 309;
      break;
    default:
      return true;
  }
  if (g_MotionSkill == nullptr || motionIndex < 1 || motionIndex > g_MotionSkill->Count())
    return false;
  return g_MotionSkill->Record(motionIndex).WeaponClassFlags[static_cast<size_t>(flagByte - 305)] ==
         1;
}

uint8_t WeaponKindOf(uint16_t itemId, uint8_t category) {
  // These two items get a kind of their own, which gives them separate attacks in
  // DefaultAttackSkill.
  if (itemId == 20037 || itemId == 20038) return 250;
  return category;
}

// Form 0 is passed for an untransformed figure, form 1 for a transformed one or a pet. It matters
// for kinds 4, 11 and 250 alone; an unlisted kind gives 0.
uint16_t DefaultAttackSkill(uint8_t weaponKind, uint8_t form) {
  switch (weaponKind) {
    case 0:
      return 10001;
    case 1:
    case 2:
    case 6:
    case 8:
      return 10002;
    case 3:
      return 10005;
    case 5:
    case 10:
      return 10004;
    case 7:
    case 9:
      return 10003;
    case 4:
      return form == 0 ? 10019 : form == 1 ? 10020 : 0;
    case 11:
      return form == 0 ? 10007 : form == 1 ? 10018 : 0;
    case 250:
      return form == 0 ? 10026 : form == 1 ? 10027 : 0;
    default:
      return 0;
  }
}

bool IsNoTeleportScene(uint16_t sceneId) {
  return IsRestrictedSceneD(sceneId) || IsHomeScene(sceneId) ||
         (FSceneData != nullptr && (FSceneData->GetSceneFlags(sceneId) & kNoTeleportFlag) != 0) ||
         IsRestrictedSceneB(sceneId) || IsRestrictedSceneA(sceneId) ||
         IsBattleRoyaleScene(sceneId) || IsSiegeArea(sceneId) || IsRestrictedSceneC(sceneId);
}

// Returns true when teleporting is refused, after showing the reason, and false when nothing
// stands in the way or there is no player.
bool CanTeleportNow() {
  if (g_Player == nullptr) return false;
  const TPlayer& p = *g_Player;
  struct TReason {
    bool Applies;
    std::string Text;
    int32_t Ms;
  };
  // In this order: the first that applies is the one shown.
  const std::array<TReason, 8> reasons = {{
      {IsFightingOrWatching(p.InFight), notice::kInFight, notice::kShortMs},
      {IsNoTeleportScene(p.SceneId), "此處無法傳送"_b5, 1500},
      {Ask(SystemFormNeighbours.EventRunning, false), "執行事件中，無法傳送"_b5, 1500},
      {p.RunsStall(), "擺攤中，無法傳送"_b5, 1500},
      {Ask(SystemFormNeighbours.VehicleInUse, false), "交通工具使用中，無法傳送"_b5, 1500},
      {p.Fishing != 0, "釣魚中，無法傳送"_b5, 2000},
      {Ask(SystemFormNeighbours.AutoGathering, false), "自動採集中，無法傳送"_b5, 2000},
      {Ask(SystemFormNeighbours.TradeWindowsOpen, false), "交易中，無法傳送"_b5, 2000},
  }};
  for (const TReason& r : reasons) {
    if (!r.Applies) continue;
    ShowSystemNotice(r.Text, r.Ms);
    return true;
  }
  return false;
}

// Returns true when the lock refuses the action. That takes a lock that is set, not open, and
// marked 1 for this action. The range 1 to 7 keeps the index valid for both TradeLockActions and
// the text table, whose entry 0 is an unused blank.
bool CheckTradeSafetyLock(uint8_t action, bool showMessage, uint8_t messageKind) {
  if (g_Player == nullptr || action < 1 || action > 7) return false;
  if (!Ask(HudNeighbours.TradeLockLoaded, false)) return false;
  const TPlayer& p = *g_Player;
  if (p.TradeLockSet != 1 || p.TradeLockOpen != 0 || p.TradeLockActions[action] != 1) return false;
  if (showMessage) {
    static const std::array<std::string, 8> kActions = {
        "", "購物"_b5, "交易"_b5, "擺攤"_b5, "快遞"_b5, "丟棄"_b5, "合成"_b5, "存放物品"_b5};
    std::string text;
    if (messageKind == 0)
      text = "請先解開安全鎖才可"_b5 + kActions[action];
    else if (messageKind == 2)
      text = "請先解開安全鎖才可下注"_b5;
    else
      text = "交易安全鎖上鎖中"_b5;
    ShowSystemNotice(text, 2000);
  }
  return true;
}

bool CheckMallTradeLock(bool showMessage) {
  // Message kind 1 selects the general text that the lock is on, without naming the action.
  return CheckTradeSafetyLock(kLockBuy, showMessage, 1);
}

// Gathers the learned skills that the given values no longer support, replacing any earlier count
// in out. A need of 0 asks for nothing, and a need is missed when it exceeds its value: 30 against
// 29 is lost, 30 against 30 is kept.
void CollectSkillsLost(const TCareerRows& rows,
                       const std::function<TChainEntry(uint16_t skillId)>& chainOf,
                       const std::array<uint16_t, 5>& values, TLostSkills& out) {
  out.Count = 0;
  const auto learned = [](uint16_t skillId) {
    if (FSkill == nullptr || skillId == 0 || FSkill->IndexOfId(skillId) == 0) return false;
    const uint16_t key = FSkill->GetKey(skillId);
    return key != 0 && key <= kSkillKeys && g_Player != nullptr &&
           g_Player->SkillLevels[key].Level > 0;
  };
  for (const TCareerSkillRow& row : rows) {
    if (!learned(row.SkillId)) continue;
    bool lost = false;
    for (size_t i = 0; i < row.Needs.size() && !lost; ++i)
      lost = row.Needs[i] != 0 && row.Needs[i] > values[i];
    if (!lost) continue;
    const TChainEntry entry = chainOf(row.SkillId);
    // Only the first skill of a chain counts here. When it is lost, every learned skill of that
    // chain is listed with it.
    if (entry[1] != row.SkillId) continue;
    for (size_t k = 1; k <= 5; ++k) {
      if (entry[k] == 0 || !learned(entry[k])) continue;
      // The list is a fixed array: what does not fit is left out rather than written past it.
      if (out.Count >= kLostSkillCap) return;
      // Ids are stored from index 1, so the last one used equals Count.
      out.Ids[static_cast<size_t>(++out.Count)] = entry[k];
    }
  }
}

TLostSkills CollectSkillsLostAtStats(uint8_t career, uint16_t v1, uint16_t v2, uint16_t v3,
                                     uint16_t v4, uint16_t v5) {
  TLostSkills lost;
  const TCareerRows* rows = CareerSkillRequirements(career);
  if (rows == nullptr) return lost;
  const auto chainOf = [career](uint16_t skillId) { return SkillTreeRowOf(career, skillId); };
  // The five values are matched with each row's needs by position, so their order must follow that
  // of Needs.
  CollectSkillsLost(*rows, chainOf, {v1, v2, v3, v4, v5}, lost);
  return lost;
}

bool IsBlockingWindowShown() {
  // The player's own busy mark settles the answer before any listener is asked.
  if (g_Player != nullptr && g_Player->PointsShopBusy != 0) return true;
  return HudNeighbours.BlockingWindowShown.Any();
}

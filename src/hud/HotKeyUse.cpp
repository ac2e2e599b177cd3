// Using a hot-key entry (F1..F8 or a click), the held entry's target clicks, and the
// messages of the bar: 40/1 both ways and 23/20 for a held entry aimed at a target.
#include <algorithm>
#include <string>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Human.h"
#include "characters/DZ_Player.h"
#include "characters/FigureNeighbours.h"
#include "characters/PlayerWorkMessages.h"
#include "characters/PoseNeighbours.h"
#include "characters/WornEquip.h"
#include "fight/DZ_Fight.h"
#include "hud/FightChecks.h"
#include "hud/HudNeighbours.h"
#include "hud/Se_HotKeyForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/AC_Item.h"
#include "items/DZ_Thing.h"
#include "items/DZ_ThingManage.h"
#include "items/ItemNeighbours.h"
#include "items/ItemRuleNeighbours.h"
#include "items/ItemWindowNeighbours.h"
#include "items/Se_EquipForm2.h"
#include "net/DZ_Connect.h"
#include "net/MessageMajors.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_FormInput.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_GameGlobals.h"
#include "shell/DZ_Loader.h"
#include "shell/FightState.h"
#include "support/GameRules.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/NoticeTexts.h"
#include "ui/Notices.h"
#include "ui/jo_Cursor.h"
#include "world/AC_SceneData.h"
#include "world/AC_Skill.h"
#include "world/GameFunctions.h"

namespace {

constexpr uint8_t kEntrySub = 1;
constexpr uint8_t kHeldUseRequest = 20;
constexpr uint8_t kFightItemRequest = 107;
constexpr uint8_t kCommandMajor = 50;
constexpr uint8_t kItemCommand = 2;
constexpr int kBagThings = 50;
constexpr uint8_t kSealGroup = 178;
// This number is both set as the cursor state and compared with MouseInfo->GameKind. A held use
// goes out only while this cursor is still showing, so both places have to agree.
constexpr int32_t kHeldCursor = 7;
constexpr uint16_t kVictoryMedal = 34165;
constexpr uint16_t kFightMedal = 34166;
constexpr uint16_t kOxChoice = 34378;
constexpr uint8_t kNoSummonSceneFlag = 0x04;
// A special-use item waits for its target in the target mouse mode and this cursor state.
constexpr int32_t kTargetCursor = 18;

void SetCursor(int32_t state) {
  if (MouseInfo != nullptr) MouseInfo->SetCursorState(state);
}

// The first bag slot 1..50 holding the item whose cell is not locked; 0 none.
int UnlockedBagSlotOf(uint16_t itemId) {
  // Item 0 is turned away before the search, so an empty hot-key entry cannot match an empty cell.
  if (PlayerStores == nullptr || ThingManage == nullptr || itemId == 0) return 0;
  for (int slot = 1; slot <= kBagThings; ++slot) {
    const TThing& thing = PlayerStores->Bag[slot];
    if (thing.ItemId == itemId && !thing.IsEmpty() && ThingManage->IsSlotFree(slot)) return slot;
  }
  return 0;
}

// Unlike UnlockedBagSlotOf this counts locked cells too; it answers whether the item is there, not
// whether it can be used.
bool InBag(uint16_t itemId) {
  if (PlayerStores == nullptr) return false;
  for (int slot = 1; slot <= kBagThings; ++slot) {
    if (PlayerStores->Bag[slot].ItemId == itemId && !PlayerStores->Bag[slot].IsEmpty()) return true;
  }
  return false;
}

void Use(int slot) {
  if (ThingManage != nullptr) ThingManage->UseItem(slot, 1, 0, 0, false);
}

// The medals' scene test: a restricted scene or a siege area.
bool MedalSceneRefused(const TPlayer& p) {
  return Yes(ItemRuleNeighbours.RestrictedScene) || IsSiegeArea(p.SceneId);
}

// The medals' fight test: watching, fight state 2, or a fight type they do not end.
bool MedalFightRefused(const TPlayer& p) {
  // A missing fight counts as refused. Code that runs after this test has passed may therefore use
  // g_FightField without testing it again.
  if (IsWatching(p.InFight) || p.InFight == TInFight::kNoMedals || !g_FightField) return true;
  const uint8_t type = g_FightField->FightType;
  return type == 3 || type == 4 || type == 5 || type == 8 || type == 9 || type == 11;
}

// A fighter that is a player of the scene list in fight state 2.
bool SceneFighterInState2() {
  return g_FightField && g_FightField->PlayerFighterInState2();
}

bool LeaderFallen(const TPlayer& p) {
  return g_FightField && g_FightField->LeaderFallen(p);
}

// The fuel fits the vehicle when it is one of the two effect values of its item record.
bool FuelFits(uint16_t vehicle, uint16_t fuel) {
  // IndexOfId gives 0 for an unknown item, so a vehicle without a record takes no fuel.
  if (FItem == nullptr || FItem->IndexOfId(vehicle) == 0) return false;
  const TItemRecord record = FItem->Record(FItem->IndexOfId(vehicle));
  return record.Effect1Value == fuel || record.Effect2Value == fuel;
}

// Whether an item's two effects let it be used on a being with these values.
bool EffectPasses(uint16_t code, const THuman& being, bool onPet, bool& refused) {
  // A plain false lets the caller try the item's other effect. Setting refused stops it at once
  // with a text of its own, which happens only for code 64 on a being that is not a pet.
  switch (code) {
    case 25:
      return being.HP < being.MaxHP;
    case 26:
      return being.SP < being.MaxSP;
    case 36:
      return true;
    case 64:
      if (!onPet) {
        refused = true;
        return false;
      }
      // The cast is unchecked, so a caller that passes onPet as true must really hand over a
      // TFollowNpc.
      return static_cast<const TFollowNpc&>(being).Friendliness < 100;
    default:
      return false;
  }
}

// Held item and skill rules for one target; true when the use goes out.
bool HeldUseFits(uint8_t heldKind, uint16_t heldId, const THuman& being, bool onPet,
                 bool casterIsTarget) {
  if (heldKind == 1) {
    // The bag is searched again, because the item may have been used up or moved since it was
    // picked for aiming.
    if (!InBag(heldId) || FItem == nullptr || FItem->IndexOfId(heldId) == 0) return false;
    const TItemRecord item = FItem->Record(FItem->IndexOfId(heldId));
    // One passing effect is enough. For an item with codes 25 and 26, a being at full HP with SP
    // 40 of 60 fails the first and passes the second, so the use goes out.
    for (const uint16_t code : {item.Effect1, item.Effect2}) {
      bool refused = false;
      if (EffectPasses(code, being, onPet, refused)) return true;
      if (refused) {
        ShowSystemNotice("此物品不得對玩家使用"_b5, 1500);
        return false;
      }
    }
    ShowSystemNotice("目前不需要使用"_b5, 1500);
    return false;
  }
  // Without skill data the effect is 0, which matches none of the rules below and counts as
  // fitting.
  const uint8_t effect = FSkill ? FSkill->GetEffectKind(heldId) : 0;
  // Effects 6 and 14 may not go to the one who casts them; effect 7 may, as long as HP is missing.
  if ((effect == 6 || effect == 14) && casterIsTarget) {
    ShowSystemNotice("該法術不能對自己使用"_b5, 1200);
    return false;
  }
  const bool needsSp = being.SP < being.MaxSP;
  const bool needsHp = being.HP < being.MaxHP;
  // Effect 6 looks at SP, 7 at HP, and 14 accepts either: a target with full HP and SP 30 of 50
  // fits 14 but not 7.
  const bool fits = effect == 6    ? needsSp
                    : effect == 7  ? needsHp
                    : effect == 14 ? (needsSp || needsHp)
                                   : true;
  if (!fits) ShowSystemNotice("目前不需要治療"_b5, 1200);
  return fits;
}

// The fight's targeted item use; true when the rule was applied.
void TargetedUse(THotKeyImage& image, uint16_t id, int s, const TItemRecord& item) {
  // The player is used without a null test, which holds because UseSlot has ruled that out before
  // an entry runs.
  const TPlayer& p = *g_Player;
  if (IsFightingOrWatching(p.InFight)) {
    // With no fighter waiting for a command the use ends without a notice.
    if (!g_FightField || g_FightField->GetActingFighter() == nullptr) return;
    const uint8_t type = g_FightField->FightType;
    if (type >= 14 && type <= 16) return ShowSystemNotice("協力戰不可使用道具"_b5, 2000);
    if (type == 12 || type == 13) return ShowSystemNotice("不可使用道具"_b5, 2000);
    image.FightUse = 1;
    g_FightField->UseItem(id, s);
    return;
  }
  if (item.Category == 24) {
    return ShowSystemNotice("[ "_b5 + item.Name + " ]" + "僅能在戰鬥中使用"_b5, 1500);
  }
  if (TFItem::IsVehicleKeyItem(id)) {
    // A key is exchanged for its vehicle, so room is looked for with the vehicle's item number and
    // not the key's.
    const uint16_t vehicle = TFItem::GetVehicleOfKey(id);
    if (vehicle == 0) return ShowSystemNotice("目前無法兌換交通工具"_b5, 2000);
    if (ThingManage == nullptr || ThingManage->FindFreeGridSlot(vehicle) == 0)
      return ShowSystemNotice("身上空間不足"_b5, 2000);
    if (id == kVictoryMedal || id == kFightMedal) {
      return ShowSystemNotice("[ "_b5 + item.Name + " ]" + "僅能在戰鬥中使用"_b5, 1500);
    }
    return Use(s);
  }
  // Nothing is sent yet. The item is kept as held, and the next click on a figure chooses the
  // target and sends it.
  SetCursor(kHeldCursor);
  if (Se_HotKeyForm != nullptr) {
    Se_HotKeyForm->HeldId = id;
    Se_HotKeyForm->HeldKind = 1;
  }
}

void UseItemEntry(THotKeyImage& image, uint16_t id) {
  TPlayer& p = *g_Player;
  // The slot may be 0 here. The refusals up to the test for 0 run first, so a player without the
  // item can still read why it would not work.
  const int s = UnlockedBagSlotOf(id);
  if (FItem == nullptr || FItem->IndexOfId(id) == 0) return;
  const TItemRecord item = FItem->Record(FItem->IndexOfId(id));
  if (item.Category >= 236 && item.Category <= 238)
    return ShowSystemNotice("此種類無法對自己使用"_b5, 2000);
  if (Yes(ItemWindowNeighbours.CrossServerLine) && FItem->IsBlockedOnCrossServer(id)) {
    return ShowSystemNotice("zu伺服器無法使用該物品"_b5, 3000);
  }
  const bool fighting = IsFightingOrWatching(p.InFight);
  if (TFItem::IsVehicleKeyItem(id) && fighting)
    return ShowSystemNotice("戰鬥中不能兌換交通工具"_b5, 2000);
  // The world map's compass use (its owner looks at the slot).
  if (id == kCompassItem && !fighting) {
    // This comes before the test for slot 0, so the window opens even when no unlocked compass was
    // found, with 0 as its slot.
    return OpenItemWindow(static_cast<uint8_t>(s), id);
  }
  if (s == 0) return;
  // A kind leaves this switch in one of three ways: it is finished by a return, it breaks out to
  // the general rules below, or, if it is not listed, it falls to the default and is used at once.
  switch (item.Kind) {
    case 113:
    case 114:
    case 118:
      return TargetedUse(image, id, s, item);
    case 58:
      return ShowSystemNotice("煙火效果"_b5, 1500);
    case 120:
      if (fighting) return ShowSystemNotice("無法使用"_b5, 1000);
      // The count has to be above 0, so one empty cell is enough. A missing ThingManage ends in
      // the same notice as a full bag.
      if (ThingManage != nullptr && ThingManage->CountFreeSlots() > 0) return Use(s);
      return ShowSystemNotice("最少要空出一格物品欄才可以使用"_b5, 2000);
    case 121: {
      if (fighting) return ShowSystemNotice(std::string(notice::kInFight), notice::kBriefMs);
      // The answer 0 stands for no vehicle and is tested first, so that a player on foot is not
      // told that the fuel does not fit.
      const uint16_t ridden = Ask(ItemRuleNeighbours.RiddenItemId, uint16_t{0});
      if (ridden == 0) return ShowSystemNotice("未搭乘交通工具，無法使用"_b5, 1000);
      if (!FuelFits(ridden, id)) return ShowSystemNotice("所搭乘的交通工具無法使用該燃料"_b5, 1400);
      return Use(s);
    }
    case 127:
    case 128:
      if (fighting) return ShowSystemNotice(std::string(notice::kInFight), notice::kBriefMs);
      return Use(s);
    case 130:
      return;
    // These kinds say too little by themselves; category, item number and effects decide below.
    case 0:
    case 25:
    case 54:
    case 123:
    case 124:
    case 125:
      break;
    default:
      // Kind 107 is split by its sub-index: a nonzero one opens a window for the item, and 0 is
      // used directly like the other unlisted kinds.
      if (item.Kind == 107 && FItem->GetKind107SubIndex(id) != 0) {
        OpenItemWindow(static_cast<uint8_t>(s), id);
        return;
      }
      return Use(s);
  }
  // The general rules, in order.
  if (item.Category == 24 && !fighting) return ShowSystemNotice("此物品只能在戰鬥中使用"_b5, 1500);
  if (TFItem::IsId34117(id) || TFItem::IsNoFightItem(id)) {
    if (fighting) return ShowSystemNotice(std::string(notice::kInFight), notice::kBriefMs);
    return Use(s);
  }
  if (id == 34164) {
    // Tests for fighting alone, so somebody who is only watching gets the notice below instead of
    // the question.
    if (IsFighting(p.InFight)) {
      // The slot is kept on the player before the question opens, because ConfirmFightItem is told
      // just yes or no.
      p.Work.FightItemSlot = static_cast<uint8_t>(s);
      if (Se_TalkMsgFormPlus != nullptr) {
        Se_TalkMsgFormPlus->ShowQuestion(
            "確定要使用#R"_b5 + item.Name + "/#R"_b5 + "離開戰鬥?"_b5, true, false,
            [] { ConfirmFightItem(true); }, [] { ConfirmFightItem(false); });
      }
      return;
    }
    return ShowSystemNotice("此物品只能在戰鬥中使用"_b5, 1000);
  }
  if (id == kVictoryMedal && fighting) {
    // The first test that fails picks the notice. The question is asked after all of them have
    // passed.
    if (MedalFightRefused(p)) return ShowSystemNotice("此戰鬥無法使用"_b5, 2000);
    if (Yes(ItemRuleNeighbours.SiegeOnlooker)) return ShowSystemNotice("觀戰者無法使用"_b5, 2000);
    if (MedalSceneRefused(p)) return ShowSystemNotice("此場景無法使用"_b5, 2000);
    if (SceneFighterInState2()) return ShowSystemNotice("此戰鬥無法使用"_b5, 2000);
    if (LeaderFallen(p)) return ShowSystemNotice("隊長已陣亡不可使用"_b5, 3000);
    return AskVictoryMedal(static_cast<uint8_t>(s));
  }
  if (id == kFightMedal && fighting) {
    // The scene is tested before the fight here, the other way round from the victory medal. Where
    // both refuse, this medal shows the scene text and the victory medal the fight text.
    if (MedalSceneRefused(p)) return ShowSystemNotice("此場景無法使用"_b5, 2000);
    if (MedalFightRefused(p)) return ShowSystemNotice("此戰鬥無法使用"_b5, 2000);
    if (Yes(ItemRuleNeighbours.SiegeOnlooker)) return ShowSystemNotice("觀戰者無法使用"_b5, 2000);
    const bool noSummons =
        FSceneData != nullptr && (FSceneData->GetSceneFlags(p.SceneId) & kNoSummonSceneFlag) != 0;
    // g_FightField needs no null test, since MedalFightRefused has already turned a missing fight
    // away. A fighter who has been given a command sends no second one.
    if (noSummons || g_FightField->ActingFighterCommanded()) return;
    if (SceneFighterInState2()) return ShowSystemNotice("此戰鬥無法使用"_b5, 2000);
    // The item request with its slot goes out first, then the command that takes up the turn, and
    // the local command input is closed last.
    if (FConnect != nullptr) FConnect->SedMessage(kItemMajor, kFightItemRequest, s);
    if (FConnect != nullptr) FConnect->SedMessage(kCommandMajor, kItemCommand, 0);
    g_FightField->FinishItemCommand();
    return;
  }
  if (const int useKind = TFItem::GetSpecialUseKind(id); useKind > 0) {
    if (fighting) return ShowSystemNotice(std::string(notice::kInFight), notice::kBriefMs);
    if (Yes(FigureNeighbours.PlayerBusy)) return ShowSystemNotice("無法使用"_b5, 1000);
    if (ThingManage != nullptr) {
      // Slot and kind are left in ThingManage before the mouse mode changes, because the use is
      // completed by a later click and not here.
      ThingManage->UseSlot = static_cast<uint8_t>(s);
      ThingManage->UseKind = static_cast<uint8_t>(useKind);
    }
    if (Form1 != nullptr) Form1->SetupMouse(TForm1::kTargetMouseMode);
    return SetCursor(kTargetCursor);
  }
  if (id == kBlessBalloonItem) {
    if (Yes(ItemRuleNeighbours.InHomeScene)) return ShowSystemNotice("在家不可使用"_b5, 2000);
    if (fighting) return ShowSystemNotice("戰鬥中不可使用"_b5, 2000);
    return OpenItemWindow(static_cast<uint8_t>(s), id);
  }
  // The picnic and experience boxes open their windows when a box can be taken; otherwise
  // the rules go on.
  if ((id == kPicnicBoxItem || id == kExpBoxItem) && Ask(HotKeyNeighbours.OpenFoodBox, false, id))
    return;
  if (id == kFuelTankItem) {
    return OpenItemWindow(static_cast<uint8_t>(s), id);
  }
  if (item.Category == 17 || item.Category == 26)
    return ShowSystemNotice("快捷列無法使用禮盒"_b5, 1500);
  if (id == 34018) return ShowSystemNotice("無法在快捷列使用該物品"_b5, 1500);
  if (id == kOxChoice) {
    // Handed to the equipment window, so the entry acts like a use of that bag cell.
    if (Se_EquipForm2 != nullptr) Se_EquipForm2->UseCellItem(s);
    return;
  }
  // An item with neither effect set has nothing to apply to a target and gets the notice below.
  if (TFItem::IsVehicleKeyItem(id) || item.Effect1 != 0 || item.Effect2 != 0)
    return TargetedUse(image, id, s, item);
  ShowSystemNotice("目前不需要使用"_b5, 1500);
}

void UseSkillEntry(uint16_t id) {
  TPlayer& p = *g_Player;
  // Caster 0 is the player. A pet slot left from an earlier hold would otherwise go out with this
  // skill and upset the test for casting on oneself.
  if (Se_HotKeyForm != nullptr) Se_HotKeyForm->CasterSlot = 0;
  const uint16_t mapped = IsRoleModelSkill(id) ? kRoleModelSkillStandIn : id;
  if (IsFightingOrWatching(p.InFight)) {
    if (!g_FightField) return;
    TFightHum* acting = g_FightField->GetActingFighter();
    if (acting == nullptr) return;
    // The seal may sit in either of two state places, so both are looked at.
    const bool sealed =
        acting->States[3].Group == kSealGroup || acting->States[4].Group == kSealGroup;
    if (sealed) {
      const uint8_t effect = FSkill ? FSkill->GetEffectKind(id) : 0;
      // Under a seal, effects 1, 2, 10 to 13 and 20 still work, apart from the five skills listed
      // below. A skill of effect 11 passes unless it is one of those, while effect 7 is refused.
      const bool kindAllowed =
          effect == 1 || effect == 2 || (effect >= 10 && effect <= 13) || effect == 20;
      const bool idRefused =
          id == 15166 || id == 15222 || id == 15225 || id == 25067 || id == 25147;
      if (!kindAllowed || idRefused) return ShowSystemNotice("該技能封印中,無法使用"_b5, 1200);
    }
    if (g_FightField->TakeElementCrystal(id)) return;
    g_FightField->ChooseSkill(mapped);
    if (acting->ActionId == kRoleModelSkillStandIn) {
      acting->ActionId = static_cast<uint16_t>(RoleModelSkillId(p.BodyType, p.HeadLook));
    }
    // A skill that works on its caster alone gets its target here, without waiting for the player
    // to click one.
    if (FSkill != nullptr && FSkill->IsSelfOnly(acting->ActionId)) acting->TargetClick(*acting);
    return;
  }
  const uint16_t o = mapped == kRoleModelSkillStandIn
                         ? static_cast<uint16_t>(RoleModelSkillId(p.BodyType, p.HeadLook))
                         : mapped;
  const uint8_t effect = FSkill ? FSkill->GetEffectKind(o) : 0;
  // Outside a fight only the effects that HeldUseFits can judge are let through, and skill 17011
  // is refused despite its effect.
  if ((effect != 6 && effect != 7 && effect != 14) || o == 17011)
    return ShowSystemNotice("該技能只能在戰鬥中使用"_b5, 1200);
  // The key is checked against its range before it is used as an index into SkillLevels. Level 0
  // means the skill has not been learned.
  const uint16_t key = FSkill ? FSkill->GetKey(o) : 0;
  if (key == 0 || key > kSkillKeys || p.SkillLevels[key].Level == 0)
    return ShowSystemNotice("無法使用該技能"_b5, 1500);
  // SP equal to the cost is enough: a skill costing 30 can be picked with 30 SP but not with 29.
  if (FSkill != nullptr && p.SP < FSkill->GetSpCost(o)) return ShowSystemNotice("SP不足"_b5, 1200);
  if (mapped == kRoleModelSkillStandIn) {
    const int model = RoleModelNumber(p.BodyType, p.HeadLook);
    // The range test guards the table lookup. A model outside 1 to 15 gives weapon 0, which the
    // next test refuses.
    const uint16_t weapon =
        model >= 1 && model <= 15 ? StarterEquipment[model][StarterWeaponSlot] : uint16_t{0};
    if (weapon == 0 || p.Equip[StarterWeaponSlot].ItemId != weapon) {
      const std::string skillName = FSkill != nullptr ? FSkill->GetName(o) : std::string();
      const std::string weaponName = FItem != nullptr ? FItem->GetName(weapon) : std::string();
      return ShowSystemNotice("使用["_b5 + skillName + "]" + "需裝備"_b5 + "[" + weaponName + "]",
                              1500);
    }
  }
  SetCursor(kHeldCursor);
  if (Se_HotKeyForm != nullptr) {
    Se_HotKeyForm->HeldId = o;
    Se_HotKeyForm->HeldKind = 2;
  }
}

}  // namespace

bool THotKeyImage::UseSlot() {
  if (Se_HotKeyForm == nullptr || g_Player == nullptr) return false;
  // An earlier hold is dropped before anything is tested, so pressing an entry that cannot be used
  // still cancels it.
  Se_HotKeyForm->HeldId = 0;
  Se_HotKeyForm->HeldKind = 0;
  if (SkillId == 0 || EntryKind == 0) return false;
  if (Ask(HotKeyNeighbours.MiniGameHoldsKeys, false)) return false;
  if (g_Player->SceneId == kClosedScene) {
    ShowSystemNotice(std::string(notice::kNotHere), notice::kQuickMs);
    return false;
  }
  // Mouse and cursor are reset before the entry runs, since the entry may then set a cursor of its
  // own. The Disabled test comes later, so a disabled entry also leaves the plain cursor behind.
  if (Form1 != nullptr) Form1->SetupMouse(0);
  SetCursor(0);
  if (Disabled != 0) return false;
  // SkillId holds an item number when EntryKind is 1 and a skill number when it is 2.
  if (EntryKind == 1) UseItemEntry(*this, SkillId);
  if (EntryKind == 2) UseSkillEntry(SkillId);
  // True means that the entry was tried; it may still have ended in a refusal notice.
  return true;
}

void TSe_HotKeyForm::EndHold() {
  HeldId = 0;
  HeldKind = 0;
  SetCursor(0);
}

void TSe_HotKeyForm::SendHeld() {
  // The request has no arguments of its own. Its builder reads the held and target fields of the
  // bar, so they must be set before this call.
  if (FConnect != nullptr) FConnect->SedMessage(kItemMajor, kHeldUseRequest, 0);
}

void TSe_HotKeyForm::UseHeldOnSelf() {
  if (g_Player == nullptr || IsFightingOrWatching(g_Player) || HeldId == 0 ||
      (HeldKind != 1 && HeldKind != 2) || MouseInfo == nullptr ||
      MouseInfo->GameKind != kHeldCursor) {
    return;
  }
  // Caster 0 aimed at the player is the player casting on himself; with a pet as caster the same
  // click counts as a cast on someone else.
  if (HeldUseFits(HeldKind, HeldId, *g_Player, false, CasterSlot == 0)) {
    TargetId = 0;
    TargetKind = 2;
    TargetIndex = 0;
    SendHeld();
  }
  // Comes after the send, because the builder writes nothing once HeldId is 0. The hold ends after
  // a refusal too, so the player has to pick the entry again.
  EndHold();
}

void TSe_HotKeyForm::UseHeldOnPet(uint8_t petSlot) {
  if (g_Player == nullptr || IsFightingOrWatching(g_Player) || HeldId == 0 ||
      (HeldKind != 1 && HeldKind != 2) || MouseInfo == nullptr ||
      MouseInfo->GameKind != kHeldCursor) {
    return;
  }
  // A pet slot outside 1..4 or an empty one drops the hold and sends nothing.
  const TFollowNpc* pet = petSlot >= 1 && petSlot <= 4 ? g_Player->Pet(petSlot) : nullptr;
  // The caster and target are the same when the slots match: pet 2 casting effect 6 on pet 2 is
  // refused, but on pet 3 it depends on that pet's SP.
  if (pet != nullptr && HeldUseFits(HeldKind, HeldId, *pet, true, CasterSlot == petSlot)) {
    TargetId = pet->Id;
    // A pet is named by kind 4 with its id and slot, while the player himself goes out as kind 2
    // with both at 0.
    TargetKind = 4;
    TargetIndex = petSlot;
    SendHeld();
  }
  EndHold();
}

void TSe_HotKeyForm::CancelHeld() {
  EndHold();
}

THotKeyNeighbours HotKeyNeighbours;

void InstallHotKeyMessages(TFConnect& connect) {
  connect.RegisterHandler(kHotKeyMajor, kEntrySub, [](const TMessageContext&, TMessageView& m) {
    if (Se_HotKeyForm) Se_HotKeyForm->LoadFromServer(m.bytes());
  });
  connect.RegisterBuilder(kHotKeyMajor, kEntrySub, [](TMessageWriter& m, uint8_t, int32_t) {
    // An entry message is exactly five bytes long; text of another length is not sent.
    if (Se_HotKeyForm == nullptr || Se_HotKeyForm->SendText.size() != 5) return false;
    m.Bytes(Se_HotKeyForm->SendText);
    return true;
  });
  connect.RegisterBuilder(kItemMajor, kHeldUseRequest, [](TMessageWriter& m, uint8_t, int32_t) {
    const TSe_HotKeyForm* bar = Se_HotKeyForm;
    if (bar == nullptr || bar->HeldId == 0) return false;
    // The order is held kind, held number, caster, target kind, target index, target id. Item 500
    // used on oneself goes out as 1, 500, 0, 2, 0, 0.
    m.Byte(bar->HeldKind).Word(bar->HeldId).Byte(bar->CasterSlot).Byte(bar->TargetKind);
    m.Byte(bar->TargetIndex).Long(bar->TargetId);
    return true;
  });
}

void InstallHotKeyForm() {
  SetWindowMaker("TSe_HotKeyForm", Se_HotKeyForm);
  // The pages are emptied on entering a scene, whereas the bar is shown by the separate step for
  // entering the game.
  FlowSteps.EnterScene.Add(TEnterSceneStep::kHudResets, [] {
    if (Se_HotKeyForm) Se_HotKeyForm->ClearAllPages();
  });
  FlowSteps.EnterGame.Add(TEnterGameStep::kMainBars, [] {
    if (Se_HotKeyForm) Se_HotKeyForm->Show();
  });
  ItemRuleNeighbours.HotKeySlotOf = [](const TSe_GrBasic* target) {
    // Without a bar the answer is 0.
    return Se_HotKeyForm ? Se_HotKeyForm->SlotOf(target) : 0;
  };
  ItemRuleNeighbours.HotKeyPutItem = [](int slot, uint16_t itemId) {
    if (Se_HotKeyForm) Se_HotKeyForm->PutItem(slot, itemId, TSe_HotKeyForm::kCurrentPage, true);
  };
  ItemNeighbours.HotKeyBagChanged = [] {
    if (Se_HotKeyForm) Se_HotKeyForm->BagChanged();
  };
  ItemWindowNeighbours.HotKeyHoldItem = [](uint16_t itemId) {
    if (Se_HotKeyForm == nullptr) return;
    // The bag's click holds the item as a slot's use does: the next click aims it.
    Se_HotKeyForm->HeldId = itemId;
    Se_HotKeyForm->HeldKind = 1;
    Se_HotKeyForm->CasterSlot = 0;
    SetCursor(kHeldCursor);
  };
  WornEquipNeighbours.ClearSkillHotKeys = [](uint16_t skillId) {
    if (Se_HotKeyForm) Se_HotKeyForm->ClearSkill(skillId);
  };
  PetNeighbours.ClearSkillHotKeys = [](int32_t skillId) {
    // The range is tested before the number is narrowed to 16 bits; 65537 would otherwise become 1
    // and clear the keys of another skill.
    if (Se_HotKeyForm && skillId > 0 && skillId <= 0xFFFF)
      Se_HotKeyForm->ClearSkill(static_cast<uint16_t>(skillId));
  };
}

void SetUpHotKeyInput(TForm1& form) {
  form.InputHooks.UseHotKey = [](int cell) {
    if (Se_HotKeyForm) Se_HotKeyForm->UseHotKey(cell);
  };
  // The figure click's hot-key tools.
  RegisterClickTool(
      TClickTool::kHotKey,
      [](THuman& figure) {
        if (Se_HotKeyForm == nullptr || g_Player == nullptr) return;
        if (&figure == g_Player) {
          Se_HotKeyForm->UseHeldOnSelf();
        } else {
          for (uint8_t slot = 1; slot <= 4; ++slot) {
            // A figure that is not one of the player's four pets matches no slot, so nothing is
            // sent and the hold stays.
            if (g_Player->Pet(slot) == &figure) Se_HotKeyForm->UseHeldOnPet(slot);
          }
        }
      },
      "hot keys");
  RegisterClickTool(
      TClickTool::kPlayerHotKey,
      [](THuman&) {
        // This tool sends nothing; a click through it just drops the held entry and restores the
        // cursor.
        if (Se_HotKeyForm != nullptr && g_Player != nullptr && Se_HotKeyForm->HeldId != 0)
          Se_HotKeyForm->CancelHeld();
      },
      "hot keys");
}

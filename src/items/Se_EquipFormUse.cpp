// The character window's double and right click on its bag cells: the fight's refusals, the
// special items this window handles itself, equipment put on, then the grid windows' use
// rules for everything else.
#include "characters/DZ_Human.h"
#include "characters/DZ_Player.h"
#include "items/AC_Item.h"
#include "items/DZ_EquipManage.h"
#include "items/DZ_ThingManage.h"
#include "items/ItemRuleNeighbours.h"
#include "items/ItemRules.h"
#include "items/ItemUseNeighbours.h"
#include "items/ItemWindowNeighbours.h"
#include "items/Se_EquipForm2.h"
#include "net/DZ_Connect.h"
#include "net/MessageMajors.h"
#include "shell/DZ_Game.h"
#include "shell/FightState.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "world/AC_Npc.h"
#include "world/AC_SceneData.h"
#include "world/CY_Map.h"

using namespace item_rules;

namespace {

// The three requests from here down to kSaddleRequest are sub numbers sent under kItemMajor;
// kFightInputDone goes out under kFightMajor.
constexpr uint8_t kFightUseRequest = 107;
constexpr uint8_t kMakingSpeedRequest = 108;
constexpr uint8_t kSaddleRequest = 136;
constexpr uint8_t kFightMajor = 50;
constexpr uint8_t kFightInputDone = 2;
constexpr uint8_t kVehicleCategory = 39;
// A saddle at level 79 may still be reinforced, one at 80 is refused.
constexpr uint8_t kSaddleLimit = 80;
constexpr size_t kSaddleSlot = 6;
constexpr uint8_t kPetWearByte = 41;  // the NPC record byte a pet must reach to wear 25540
// A bit in the scene flags, tested only for item 34166: flags of 0x06 contain it and refuse, flags
// of 0x03 do not.
constexpr uint8_t kSceneNoMedal = 0x04;

// With no connection the request is dropped silently, and the caller is not told.
void Send(uint8_t major, uint8_t sub, int32_t variant = 0) {
  if (FConnect != nullptr) FConnect->SedMessage(major, sub, variant);
}

// Fight kinds 3..5, 8, 9 and 11, and fight states 2 and 4, take no medals.
bool MedalFight() {
  // The fallback kind 0 lies outside the refused set, so on its own it does not bar a medal; the
  // player's state is still tested.
  const uint8_t kind = Ask(ItemRuleNeighbours.FightKind, uint8_t{0});
  const uint8_t state = g_Player != nullptr ? g_Player->InFight : 0;
  const bool kindRefused = (kind >= 3 && kind <= 5) || kind == 8 || kind == 9 || kind == 11;
  return !kindRefused && state != TInFight::kNoMedals && !IsWatching(state);
}

std::string NameOf(uint16_t id) {
  return FItem != nullptr ? FItem->GetName(id) : std::string();
}

// Only a yes does anything: the callback for a no is empty, so declining leaves the item as it
// was.
void Ask2(const std::string& text, std::function<void()> yes) {
  Call(ItemUseNeighbours.AskQuestion, text, std::move(yes), std::function<void()>{});
}

}  // namespace

// Page 0 is the player and higher pages are pets; ReinforceSaddle and the ride checks rely on
// this.
uint8_t TSe_EquipForm2::UsePage() const {
  return Page;
}

const THuman* TSe_EquipForm2::UseFigure() const {
  return Shown();
}

// Checks run from the broadest to the narrowest, and the first that applies ends the click. The
// range test must stay first, since Slot indexes both the bag and Cells below.
void TSe_EquipForm2::UseCellItem(int32_t Slot) {
  auto& n = ItemRuleNeighbours;
  if (PlayerStores == nullptr || !TThingStore<kBagSlots>::Holds(Slot)) return;
  const TThing& thing = PlayerStores->Bag[Slot];
  // A slot whose count is 0 is taken as empty even if an item id is still in it.
  const uint16_t id = thing.Count != 0 ? thing.ItemId : 0;
  const uint8_t slot = static_cast<uint8_t>(Slot);
  if (IsFighting(g_Player)) {
    const uint8_t kind = Ask(n.FightKind, uint8_t{0});
    if (kind >= 14 && kind <= 16) return Notice("協力戰不可使用道具"_b5, 2000);
    if (kind == 12 || kind == 13) return Notice("不可使用道具"_b5, 2000);
  }
  // This stands ahead of the automatic fight and page refusals, so foraging is not held up by
  // them. An id that the item table counts as equipment goes on as equipment instead.
  if (TFItem::IsId34017(id) && (FItem == nullptr || !FItem->IsEquipment(id))) {
    return Call(ItemUseNeighbours.StartForage, slot);
  }
  if (IsFighting(g_Player)) {
    if (Yes(n.AutoFightControlled)) return Notice("自動戰鬥控管中，無法執行操作"_b5, 2000);
    // In a fight the page on show must be the one being commanded, or the item would be used for
    // another character.
    if (BrowsePage != Page) {
      return Notice("請選擇目前操縱的角色"_b5, 2000);
    }
  }
  if (Form1 != nullptr) Form1->SetupMouse(0);
  const TCY_EquipImage& cell = *Cells[static_cast<size_t>(Slot)];
  // Cells of another role, empty slots and ids without a table entry (index 0) skip the lock and
  // server checks here and go straight to the grid's own handling.
  if (cell.Role != 1 || id == 0 || FItem == nullptr || FItem->IndexOfId(id) == 0) {
    return TRe_ItemGridForm::UseCellItem(Slot);
  }
  // A locked slot ends the click without a notice from this method.
  if (ThingManage != nullptr && ThingManage->CheckSlotLocked(Slot, true, 0) != 0) return;
  if (cell.HasDrawnMark()) return Notice(kNoticeLocked, 2000);
  if (Ask(ItemWindowNeighbours.CrossServerLine, false) && FItem->IsBlockedOnCrossServer(id)) {
    return Notice("zu伺服器無法使用該物品"_b5, 3000);
  }
  // True means the click is spent, even if it ended in a refusal; only false lets the grid's rules
  // have the item.
  if (UseSpecialItem(Slot, id)) return;
  TRe_ItemGridForm::UseCellItem(Slot);
}

// Returns true when the item was dealt with or refused, false to pass it on. The caller must have
// checked FItem, which is used below without a test. The form "return Notice(...), true" shows the
// notice and then yields true.
bool TSe_EquipForm2::UseSpecialItem(int32_t Slot, uint16_t Id) {
  auto& n = ItemRuleNeighbours;
  const uint8_t slot = static_cast<uint8_t>(Slot);
  const bool fight = IsFighting(g_Player);
  switch (Id) {
    case 34021:
      // The choice callback receives only the chosen line, so the slot is kept here for
      // AnswerMagnetChoice to pick up.
      if (ThingManage != nullptr) ThingManage->UseSlot = slot;
      Call(n.AskChoice, "請選擇功能:"_b5, "使用魅力吸鐵\r裝備魅力吸鐵"_b5,
           [this](int chosen) { AnswerMagnetChoice(chosen); });
      return true;
    case 34232:
      if (Yes(n.SubstitutionBusy)) return Notice(kNoticeNotUsable, 2000), true;
      OpenItemWindow(slot, Id);
      return true;
    case 34165:
    case 34166: {
      // Both medals share these refusals, and the order decides which notice the player sees when
      // several apply.
      if (!fight) return Notice("戰鬥中才可以使用"_b5, 2000), true;
      if (!MedalFight()) return Notice("此戰鬥無法使用"_b5, 2000), true;
      if (Yes(n.SiegeOnlooker)) return Notice("觀戰者無法使用"_b5, 2000), true;
      if (Yes(n.RestrictedScene)) return Notice("此場景無法使用"_b5, 2000), true;
      if (Yes(n.PlayerFighterInState2)) return Notice("此戰鬥無法使用"_b5, 2000), true;
      if (TFItem::IsId34165(Id)) {
        if (Yes(n.LeaderFallen)) return Notice("隊長已陣亡不可使用"_b5, 3000), true;
        // Nothing is sent yet: this medal's request is left to the neighbour that asks the
        // question.
        Call(n.AskVictoryMedal, slot);
        return true;
      }
      // Without scene data the medal is allowed. When the scene or an already commanded fighter
      // forbids it, nothing is sent or said, yet the click still counts as handled.
      const bool sceneAllows =
          FSceneData == nullptr || (FSceneData->GetSceneFlags(CurrentScene()) & kSceneNoMedal) == 0;
      if (sceneAllows && !Yes(n.ActingFighterCommanded)) {
        // The item request goes out ahead of the message that ends the fighter's input, and the
        // local input is closed last.
        Send(kItemMajor, kFightUseRequest, Slot);
        Send(kFightMajor, kFightInputDone);
        Call(n.FinishFighterInput);
      }
      return true;
    }
    case 34168:
      if (fight) return Notice(kNoticeFightNoUse, 1200), true;
      if (!Yes(n.InHomeScene)) return Notice("只限於家中使用"_b5, 2000), true;
      if (!Yes(n.MakingItem)) return Notice("無製作中的物品，無法使用"_b5, 2000), true;
      Send(kItemMajor, kMakingSpeedRequest, Slot);
      return true;
    case 25540:
    case 25604: {
      const THuman* pet = Shown();
      const uint16_t npcIndex =
          pet != nullptr && FNpc != nullptr ? FNpc->IndexOfId(static_cast<uint16_t>(pet->Id)) : 0;
      // Byte 41 of the NPC record must be at least 10: a 9 is refused, a 10 passes. A record too
      // short to hold the byte, or a figure with no NPC entry, is not refused here.
      if (Id == 25540 && pet != g_Player && npcIndex != 0) {
        const std::string_view record = FNpc->RecordBytes(npcIndex);
        if (record.size() > kPetWearByte && static_cast<uint8_t>(record[kPetWearByte]) < 10) {
          return Notice("此寵物不可配戴"_b5, 1000), true;
        }
      }
      // The player's own page skips this test; a pet's ride byte has to be exactly 1.
      if (TFItem::IsId25604(Id) && Page != 0 && Ask(n.PetRideByte, uint8_t{1}, Page) != 1) {
        return Notice("此寵物不可配戴"_b5, 1000), true;
      }
      return false;  // then as equipment
    }
    case 34180: {
      if (fight) return Notice(kNoticeFightNoUse, 1200), true;
      // 0 refuses, 2 asks whether to lift the pause, and other values ask whether to use the item.
      // A yes runs the same UseItem call in either case.
      const uint8_t doubling = Ask(n.ExpDoubling, uint8_t{0});
      if (doubling == 0) return Notice("未使用經驗加倍物品，無法使用"_b5, 1200), true;
      const std::string text = doubling == 2 ? "請問經驗加倍暫停狀態是否解除嗎?"_b5
                                             : "請問要使用"_b5 + NameOf(34180) + "嗎?"_b5;
      // The answer comes after this method has returned, so the slot is captured by value and
      // ThingManage is tested again then.
      Ask2(text, [slot] {
        if (ThingManage != nullptr) ThingManage->UseItem(slot, 1, 0, 0, false);
      });
      return true;
    }
    case 34196:
      // The refusal in a fight says what its neighbours' refusals say.
      if (fight) return Notice(kNoticeFightMayNot, 2000), true;
      if (!Yes(n.Married)) return Notice("未婚不可使用"_b5, 2000), true;
      Ask2("確定要使用#R"_b5 + NameOf(Id) + "/#R" + "強制離婚嗎?"_b5, [slot] {
        if (ThingManage != nullptr) ThingManage->UseItem(slot, 1, 0, 0, false);
      });
      return true;
    case 34233:
      if (fight) return Notice(kNoticeFightMayNot, 2000), true;
      OpenItemWindow(slot, Id);
      return true;
    case 34325:
      if (Yes(n.InHomeScene)) return Notice("在家不可使用"_b5, 2000), true;
      if (fight) return Notice(kNoticeFightMayNot, 2000), true;
      OpenItemWindow(slot, Id);
      return true;
    default:
      break;
  }
  // Anything with an equipment slot in range ends here. A pet whose ride byte is not 1 gets no
  // equipment and no notice, but true still keeps the item from the grid's rules.
  const uint8_t equipSlot = FItem->GetEquipSlot(Id);
  if (equipSlot >= 1 && equipSlot <= kEquipSlots) {
    const THuman* shown = Shown();
    if (shown == g_Player || Ask(ItemRuleNeighbours.PetRideByte, uint8_t{1}, Page) == 1) {
      if (EquipManage != nullptr) EquipManage->EquipFromBag(Slot);
    }
    return true;
  }
  // The reverse of most fight rules: this item asks its question in a fight and is refused outside
  // one.
  if (Id == 34164) {
    if (fight) {
      Ask2("確定要使用#R"_b5 + NameOf(Id) + "/#R" + "離開戰鬥?"_b5, [slot] {
        if (ThingManage != nullptr) ThingManage->UseItem(slot, 1, 0, 0, false);
      });
      return true;
    }
    return Notice("此物品只能在戰鬥中使用"_b5, 1000), true;
  }
  if (TFItem::GetCrystalGrade(Id) != 0) {
    OpenItemWindow(slot, Id);
    return true;
  }
  if (TFItem::GetId34157Kind(Id) == 1) return ReinforceSaddle(Slot), true;
  return false;
}

// Works on the saddle worn by the pet on show; Slot is the reinforcing item in the bag. The level
// is not changed here, only the request is sent.
void TSe_EquipForm2::ReinforceSaddle(int32_t Slot) {
  if (IsFighting(g_Player)) return Notice(kNoticeFightMayNot, 2000);
  if (Page == 0) return Notice("此道具只能對寵物使用"_b5, 2000);
  const THuman* pet = Shown();
  if (pet == nullptr || pet == g_Player) return;
  const TEquip& saddle = pet->Equip[kSaddleSlot];
  if (saddle.ItemId == 0) return Notice("身上沒有裝備任何馬鞍"_b5, 2000);
  const int kind = TFItem::GetSaddleKind(saddle.ItemId);
  if (kind == 2 || kind == 7) return Notice("此馬鞍無法進行強化"_b5, 2000);
  if (saddle.SaddleLevel >= kSaddleLimit) return Notice("此馬鞍已達強化上限"_b5, 2000);
  // One number carries both values, the bag slot in the low byte and the page above it: slot 5 on
  // page 2 gives 5 + 512 = 517.
  Send(kItemMajor, kSaddleRequest, (Slot & 0xFF) | (Page << 8));
}

// UseSlot is read when the answer arrives, so it must still hold what UseSpecialItem put there.
// Choice 0 opens the window, 1 equips the item, and any other answer forgets the slot.
void TSe_EquipForm2::AnswerMagnetChoice(int Chosen) {
  if (ThingManage == nullptr) return;
  const uint8_t slot = ThingManage->UseSlot;
  if (Chosen == 0) {
    OpenItemWindow(slot, kCharmMagnetItem);
    return;
  }
  if (Chosen == 1) {
    // Only the player can wear it, so a pet's page is refused.
    if (Shown() != g_Player) return Notice(kNoticeNotUsable, 1500);
    if (EquipManage != nullptr) EquipManage->EquipFromBag(slot);
    return;
  }
  ThingManage->UseSlot = 0;
}

// The grid's own right click runs first, even for a slot that the checks below then turn away.
void TSe_EquipForm2::CellRightClick(int32_t Slot) {
  TRe_ItemGridForm::CellRightClick(Slot);
  if (PlayerStores == nullptr || FItem == nullptr || !TThingStore<kBagSlots>::Holds(Slot)) return;
  auto& n = ItemRuleNeighbours;
  const TThing& thing = PlayerStores->Bag[Slot];
  const uint16_t id = thing.Count != 0 ? thing.ItemId : 0;
  if (id == 0) return;
  const uint8_t slot = static_cast<uint8_t>(Slot);
  const bool vehicle = FItem->GetCategory(id) == kVehicleCategory;
  // Clicking the vehicle already being ridden means getting off, which the ground must allow: cell
  // attributes 0 and 8 do, others refuse. Without a player or map the attribute counts as 0.
  if (vehicle && Ask(n.RiddenItemId, uint16_t{0}) == id) {
    const uint8_t attribute = g_Player != nullptr && Map != nullptr
                                  ? Map->GetCellAttr(g_Player->PosX, g_Player->PosY)
                                  : uint8_t{0};
    if (attribute != 0 && attribute != 8) return Notice("此地無法取消交通工具"_b5, 2000);
  }
  // Items other than vehicles have just two right click uses here, taking back the tent and
  // opening the refill window.
  if (!vehicle) {
    if (id == kTentItem) return Call(n.TakeTentBack, slot);
    const int refill = FItem->GetRefillBottleKind(id);
    if (refill == 3 || refill == 4 || id == kFuelTankItem) return Call(n.OpenRefill, slot);
    return;
  }
  if (Cells[static_cast<size_t>(Slot)]->Marks().VehicleCell != 0) UseVehicleItem(Slot);
}

// Repeats the range, category and mark tests, so it does not depend on CellRightClick having made
// them.
void TSe_EquipForm2::UseVehicleItem(int32_t Slot) {
  if (PlayerStores == nullptr || FItem == nullptr || !TThingStore<kBagSlots>::Holds(Slot)) return;
  const TThing& thing = PlayerStores->Bag[Slot];
  if (FItem->GetCategory(thing.ItemId) != kVehicleCategory) return;
  if (Cells[static_cast<size_t>(Slot)]->Marks().VehicleCell == 0) return;
  // Only the low byte counts: 0x0100 stops here, 0x0101 goes on.
  if ((thing.Attr7 & 0xFF) == 0) return;
  Call(ItemRuleNeighbours.UseVehicleItem, static_cast<uint8_t>(Slot), thing.ItemId);
}

// What the item windows, the equipment and the figures' messages ask of the running fight:
// the acting fighter's item and equipment commands, the medals' checks, and the fighters'
// copies of what their figures wear.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "characters/DZ_Human.h"
#include "characters/DZ_Player.h"
#include "characters/FigureDataNeighbours.h"
#include "characters/PetMessageNeighbours.h"
#include "characters/PoseNeighbours.h"
#include "characters/WorldPlayerNeighbours.h"
#include "characters/WornEquip.h"
#include "fight/DZ_Fight.h"
#include "items/AC_Item.h"
#include "items/EquipNeighbours.h"
#include "items/ItemRuleNeighbours.h"
#include "items/ItemWindowNeighbours.h"
#include "world/AC_Npc.h"
#include "world/MapNeighbours.h"

namespace {

constexpr uint8_t kCaptureItemKind = 140;
// A transformed player's fighter takes only the hand-held looks of the world entry's
// pattern (digits 27..32) unless its NPC record's byte 83 lets the whole look through.
constexpr size_t kTransformLookByte = 83;
constexpr size_t kHandLooksFirst = 27;
constexpr size_t kHandLooksLast = 32;

bool WornSlot(uint8_t slot) {
  return slot >= 1 && slot <= 6;
}

// The player's own fighter (ownerId 0) or the fighter of one of his pets; none out of a
// fight.
TFightHum* FighterOf(int32_t id, int32_t ownerId) {
  return g_FightField ? g_FightField->FighterById(id, ownerId) : nullptr;
}

TFightHum* ActingFighter() {
  return g_FightField ? g_FightField->GetActingFighter() : nullptr;
}

bool NpcLetsWholeLookThrough(uint16_t npcId) {
  const int index = FNpc ? FNpc->IndexOfId(npcId) : 0;
  if (index == 0) return false;
  const std::string_view record = FNpc->RecordBytes(index);
  return record.size() > kTransformLookByte && record[kTransformLookByte] != 0;
}

void JoinItemCommands() {
  auto& rules = ItemRuleNeighbours;
  ItemWindowNeighbours.FightUseItem = [](uint16_t itemId, int slot) {
    if (g_FightField) g_FightField->UseItem(itemId, slot);
  };
  rules.FightKind = [] { return g_FightField ? g_FightField->FightType : uint8_t{0}; };
  rules.AutoFightControlled = [] { return g_FightField && g_FightField->AutoFight != 0; };
  rules.ActingFighterCommanded = [] {
    return !g_FightField || g_FightField->ActingFighterCommanded();
  };
  rules.FinishFighterInput = [] {
    if (g_FightField) g_FightField->FinishItemCommand();
  };
  rules.PlayerFighterInState2 = [] {
    return g_FightField && g_FightField->PlayerFighterInState2();
  };
  rules.LeaderFallen = [] {
    return g_FightField && g_Player && g_FightField->LeaderFallen(*g_Player);
  };
  // The capture warnings look at the acting fighter's item and at the target's creature.
  PetNeighbours.CaptureItemChosen = [] {
    const TFightHum* acting = ActingFighter();
    return acting && acting->ItemId != 0 && FItem && FItem->IndexOfId(acting->ItemId) != 0 &&
           FItem->GetKind(acting->ItemId) == kCaptureItemKind;
  };
  PetNeighbours.FighterNpc = [](int32_t slot) -> uint16_t {
    const TFightHum* f = g_FightField && slot >= 1 && slot <= kFightSlots
                             ? g_FightField->Fighter(static_cast<int>(slot))
                             : nullptr;
    if (!f || f->Kind == kKindPlayer || f->Kind == kKindOtherPlayer) return 0;
    return f->Id > 0 && f->Id <= UINT16_MAX ? static_cast<uint16_t>(f->Id) : 0;
  };
}

void JoinEquipmentChanges() {
  // An equipment change is the acting fighter's command for the turn.
  EquipNeighbours.TakeFighterCommand = [] {
    TFightHum* acting = ActingFighter();
    if (!acting || acting->CommandSent != 0 || acting->CommandReady != 0) return false;
    acting->CommandSent = 1;
    g_FightField->NextCommandSlot();
    return true;
  };
  // A piece that broke in the fight changes on the fighter when its hit plays.
  EquipNeighbours.NoteBrokenEquipment = [](int32_t figureId, int32_t ownerId, uint8_t slot,
                                           uint16_t itemId) {
    TFightHum* f = FighterOf(figureId, ownerId);
    if (!f || !WornSlot(slot)) return;
    f->EquipPending[slot] = 1;
    f->EquipPendingItem[slot] = itemId;
  };
  WornEquipNeighbours.MirrorToFighter = [](const THuman& figure, uint8_t slot, bool withPattern) {
    const bool pet = figure.Kind == kKindPet;
    TFightHum* f = FighterOf(figure.Id, pet && g_Player ? g_Player->Id : 0);
    if (!f || !WornSlot(slot)) return;
    TEquip& equip = f->Equip[slot];
    equip.ItemId = figure.Equip[slot].ItemId;
    equip.LookItemId = figure.Equip[slot].LookItemId;
    if (!withPattern) return;
    equip.PicIndex = figure.Equip[slot].PicIndex;
    f->LookPattern = figure.LookPattern;
  };
}

void JoinOtherFighters() {
  WorldPlayerNeighbours.EquipFighter = [](int32_t playerId, uint8_t slot, const TEquip& equip,
                                          const std::array<uint8_t, 45>& pattern) {
    TFightHum* f = FighterOf(playerId, 0);
    if (!f || !WornSlot(slot)) return;
    f->Equip[slot] = equip;
    if (f->TransformNpcId == 0) {
      f->LookPattern = pattern;
    } else if (!NpcLetsWholeLookThrough(f->TransformNpcId)) {
      std::copy(pattern.begin() + kHandLooksFirst, pattern.begin() + kHandLooksLast + 1,
                f->LookPattern.begin() + kHandLooksFirst);
    }
  };
  WorldPlayerNeighbours.EquipPetFighter = [](int32_t ownerId, int32_t petId, uint8_t slot,
                                             uint16_t itemId, uint16_t lookItemId, int32_t icon,
                                             const std::array<uint8_t, 45>* pattern) {
    TFightHum* f = FighterOf(petId, ownerId);
    if (!f || !WornSlot(slot)) return;
    f->Equip[slot].ItemId = itemId;
    f->Equip[slot].LookItemId = lookItemId;
    f->Equip[slot].PicIndex = icon;
    if (pattern) f->LookPattern = *pattern;
  };
  PetMessageNeighbours.PetFighterEquipLight = [](int32_t ownerId, int32_t petId, uint8_t level) {
    if (TFightHum* f = FighterOf(petId, ownerId)) f->SetEquipLight(level);
  };
  // HP and SP of a player fighting on the local player's side follow the world list.
  FigureDataNeighbours.FightSideAttr = [](int32_t id, uint8_t code, int32_t value) {
    if (!g_Player) return;
    const TFightHum* own = FighterOf(g_Player->Id, 0);
    TFightHum* f = FighterOf(id, 0);
    if (own && f && f->Side == own->Side) f->SetAttr(code, value, 0);
  };
  MapNeighbours.ResetFightCount = [] {
    if (g_Player) g_Player->MapFightCount = 0;
  };
}

}  // namespace

void InstallFightItemLinks() {
  JoinItemCommands();
  JoinEquipmentChanges();
  JoinOtherFighters();
}

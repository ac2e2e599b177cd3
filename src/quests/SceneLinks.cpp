/*
 * Connects the scene messages, pose code and figure code to the event manager and the item table
 * through function slots, so those callers need neither type themselves. InstallSceneLinks fills
 * the slots once. The links that use EventManage or FItem look the global up when they are called,
 * so installing may come before either object exists, and with none there they do nothing or
 * answer with a neutral value.
 */
#include "quests/SceneLinks.h"

#include "characters/DZ_WHumManage.h"
#include "characters/FigureNeighbours.h"
#include "characters/PoseNeighbours.h"
#include "characters/SceneMessages.h"
#include "items/AC_Item.h"
#include "quests/BK_EventManage.h"
#include "quests/BK_EventNeighbours.h"

namespace {

// An item the table does not hold is worn nowhere.
constexpr uint8_t kNoSlot = 255;

}  // namespace

void InstallSceneLinks() {
  TSceneNeighbours& scene = SceneNeighbours;
  scene.EventHold = [] { return EventManage && EventManage->ArrivalPending != 0; };
  scene.SetEventHold = [](bool on) {
    if (EventManage) EventManage->ArrivalPending = on ? 1 : 0;
  };
  // The fourth argument is dropped. The call only stores the destination and starts nothing by
  // itself; EventEnterScene is a separate step.
  scene.SetEventDestination = [](uint16_t sceneId, int32_t x, int32_t y, int32_t,
                                 const std::string& name) {
    if (!EventManage) return;
    EventManage->ArrivalScene = sceneId;
    EventManage->ArrivalX = x;
    EventManage->ArrivalY = y;
    EventManage->ArrivalName = name;
  };
  scene.EventEnterScene = [] {
    if (EventManage) EventManage->EnterScene();
  };
  scene.EndRunningEvent = [] {
    if (EventManage) EventManage->EventBusy = 0;
  };
  scene.SetSceneFlags = [](const std::array<uint8_t, 5>& flags) {
    if (EventManage) EventManage->SceneFlags = flags;
  };

  PoseNeighbours.RemoveSceneNpc = [](int index) {
    if (EventManage) EventManage->RemoveSceneNpc(index);
  };
  EventNeighbours.DoAction = [](THuman& figure, uint8_t pose, uint8_t direction, uint8_t previous) {
    figure.DoAction(pose, direction, previous);
  };

  TWorldItemFacts& items = WorldItemFacts;
  items.EquipSlot = [](uint16_t itemId) {
    // IndexOfId answers 0 for an id the table lacks, so that case is caught before the slot is
    // asked for.
    return FItem && FItem->IndexOfId(itemId) != 0 ? FItem->GetEquipSlot(itemId) : kNoSlot;
  };
  items.IconIndex = [](uint16_t itemId) -> int32_t {
    return FItem ? FItem->GetIconIndex(itemId) : -1;
  };
  // Body types run 1..4 and the record's looks 0..3, so body type 3 reads Looks[2]. An unknown
  // item or a body type out of range gives four zeros.
  items.Looks = [](uint16_t itemId, uint8_t bodyType) {
    const uint16_t index = FItem ? FItem->IndexOfId(itemId) : 0;
    if (index == 0 || bodyType < 1 || bodyType > 4) return std::array<uint32_t, 4>{};
    return FItem->Record(index).Looks[static_cast<size_t>(bodyType - 1)];
  };
  items.CostumeKind = [](uint8_t, uint16_t itemId) -> uint8_t {
    return FigureNeighbours.ItemOf ? FigureNeighbours.ItemOf(itemId).CostumeKind : 0;
  };
}

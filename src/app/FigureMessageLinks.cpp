#include "app/FigureMessageLinks.h"

#include "characters/DZ_Player.h"
#include "characters/FigureFireworks.h"
#include "characters/FigureMessageNeighbours.h"
#include "items/DZ_ThingManage.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_FrameLoop.h"
#include "shell/DZ_Game.h"

void InstallFigureMessageLinks() {
  TFigureMessageNeighbours& n = FigureMessageNeighbours;
  n.SetItemStallPrice = [](uint8_t slot, int32_t price) {
    if (PlayerStores && slot >= 1 && slot <= kBagSlots)
      PlayerStores->Bag[slot].SetItemStallMark(price);
  };
  n.ClearItemStallMarks = [] {
    if (!PlayerStores) return;
    for (int slot = 1; slot <= kBagSlots; ++slot) PlayerStores->Bag[slot].ClearStallMark();
  };
  n.DropItemTarget = [] {
    if (!PlayerStores) return;
    constexpr uint8_t kTargetMark = 9;
    const int slot = PlayerStores->TargetItemSlot;
    if (slot >= 1 && slot <= kBagSlots) {
      TBagCellLock& lock = PlayerStores->BagLocks[static_cast<size_t>(slot)];
      if (lock.LockCode == kTargetMark) lock.LockCode = 0;
    }
    PlayerStores->TargetItemMode = 0;
    PlayerStores->TargetItemSlot = 0;
    PlayerStores->TargetItemPending = false;
  };
}

void SetUpFigureMessages(TForm1& form) {
  // The wander walk goes on once the figures have moved; the spring water is looked at with
  // the game's timers.
  form.Frame.Add(TFramePhase::kWorldUpdate, [] {
    if (g_Player) g_Player->AutoWalkStep();
  });
  form.Frame.Add(TFramePhase::kGameTimers, [] { CheckSpringWater(); });
  FlowSteps.EnterScene.Add(TEnterSceneStep::kPlayerSceneFields, [] {
    if (g_Player) UpdateSpringScene(g_Player->SceneId, false);
  });
}

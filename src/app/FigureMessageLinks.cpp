#include "app/FigureMessageLinks.h"

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/FightHpBar.h"
#include "characters/FigureFireworks.h"
#include "characters/FigureMessageNeighbours.h"
#include "characters/FigureNeighbours.h"
#include "characters/PoseNeighbours.h"
#include "characters/SceneMessages.h"
#include "characters/UtensilSeats.h"
#include "characters/WalkNeighbours.h"
#include "fight/FightNeighbours.h"
#include "hud/Se_SystemForm.h"
#include "items/AC_Item.h"
#include "items/DZ_ThingManage.h"
#include "items/ItemRuleNeighbours.h"
#include "items/ItemWindowNeighbours.h"
#include "items/PlayerGathering.h"
#include "net/DZ_Connect.h"
#include "services/PianoForm.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_FrameLoop.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_GameGlobals.h"
#include "world/GameFunctions.h"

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
  n.FoldStoredItemIds = [](uint16_t (*fold)(uint16_t)) {
    if (PlayerStores) FoldStoredItemIds(*PlayerStores, fold);
  };
  // The light the server sets off where its NPC 38010 hides (22/3) is the manager's one
  // point light.
  PoseNeighbours.StartNpcLight = [](int32_t x, int32_t y) {
    if (g_HumManage) g_HumManage->StartPointLight(x, y);
  };
  FightNeighbours.DrawFightHpBar = DrawFightHpBar;

  // Fishing and gathering: the bag's rod starts the cast; a rod held for its target or the
  // server's fishing flag counts as fishing, and a second use of the rod gives it back.
  const auto fishing = [] {
    return (PlayerStores && PlayerStores->TargetItemPending) || (g_Player && g_Player->Fishing);
  };
  const auto gathering = [] {
    return g_Player && (g_Player->Work.Gathering || g_Player->AutoGather != 0);
  };
  ItemRuleNeighbours.StartFishing = [](uint8_t slot) { StartFishing(slot); };
  ItemRuleNeighbours.Fishing = fishing;
  FigureNeighbours.TargetItemPending = [] {
    return PlayerStores && PlayerStores->TargetItemPending;
  };
  ItemRuleNeighbours.AutoGathering = gathering;
  SystemFormNeighbours.AutoGathering = gathering;
  // What an NPC yields is the server's answer to 23/73: every map NPC is offered to a player
  // with a gathering tool in hand (equipment slot 6).
  FigureNeighbours.CanGather = [](const THuman&) {
    return FItem && g_Player && FItem->IsGatherTool(g_Player->Equip[6].ItemId);
  };

  FigureNeighbours.IsSeatItem = [](uint16_t itemId) { return TFItem::IsNearUseUtensilC(itemId); };
  // A walk leaves the seat and closes the piano's window (the seat flag stays: a click on
  // the piano shows the window again).
  WalkNeighbours.LeaveUtensils = [] {
    LeaveUtensils();
    if (PianoForm != nullptr && PianoForm->Visible) PianoForm->CloseForm();
  };
}

void SetUpFigureMessages(TForm1& form) {
  // The wander walk goes on once the figures have moved; the spring water is looked at with
  // the game's timers.
  form.Frame.Add(TFramePhase::kWorldUpdate, [] {
    if (g_Player) g_Player->AutoWalkStep();
  });
  form.Frame.Add(TFramePhase::kGameTimers, [] {
    CheckSpringWater();
    RepeatGathering();
  });
  form.InputHooks.UseItemOfPendingKind = [](int32_t x, int32_t y) { LaunchArmedItem(x, y); };
  RegisterClickTool(
      TClickTool::kGather, [](THuman& figure) { StartGathering(figure); }, "gathering");
  FlowSteps.EnterScene.Add(TEnterSceneStep::kPlayerSceneFields, [] {
    if (!g_Player) return;
    const uint16_t scene = g_Player->SceneId;
    UpdateSpringScene(scene, IsHomeScene(scene) && HomeFloorSceneId(g_Player->HomeFloor) != 0);
  });
}

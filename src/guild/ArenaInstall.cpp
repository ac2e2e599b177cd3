/*
 * Plugs the arena and cooperative battle objects into the program through shared hook structs, so
 * the modules that own those hooks can ask for a search, a window or a list entry without knowing
 * the arena classes. InstallArena registers the two managers, installs the windows and then fills
 * the hooks; SetUpArena adds the arena manager's update to the frame. The hooks look up the global
 * pointers when they are called, not when they are installed, and answer with a neutral value or
 * do nothing while an object is absent. A reopen flag in the arena manager is shared by the fight
 * hooks, which read and set it, and the game-entry step, which uses it up.
 */
#include "guild/ArenaInstall.h"

#include "characters/DZ_HumManage.h"
#include "characters/DZ_WHumManage.h"
#include "characters/FigureNeighbours.h"
#include "characters/PoseNeighbours.h"
#include "characters/WorldPKManage.h"
#include "characters/WorldPlayerNeighbours.h"
#include "fight/FightNeighbours.h"
#include "guild/CooperateFightForms.h"
#include "guild/CooperateFightManager.h"
#include "guild/NJ_PKManager.h"
#include "guild/NJ_PkForm.h"
#include "hud/CY_FNpcTeamMenu.h"
#include "hud/HudNeighbours.h"
#include "platform/clock.h"
#include "quests/ActionListForm.h"
#include "shell/CreationTable.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_FrameLoop.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_Reset.h"

namespace {

constexpr int kPkCreationEntry = 47;
constexpr int kCoopCreationEntry = 48;

// The arena window shown again once, when the arena manager asks for it.
void ReopenArenaWindow() {
  if (!NJ_PKManager || !NJ_PKManager->GetReopenPkForm()) return;
  // The flag is cleared before the window is looked up, so one request opens the window at most
  // once, and a request made while the window does not exist is dropped rather than kept for the
  // next entry.
  NJ_PKManager->SetReopenPkForm(false);
  if (NJ_PkForm) NJ_PkForm->Show();
}

// 11/13's store step: the record fills the listed player's entry, or a new one in the next
// place of the world PK list.
void StoreWorldArenaPlayer(const TArenaPlayerRecord& r) {
  if (!WorldPKManage) return;
  TWorldPKPlayers& p = WorldPKManage->EntryToStore(r.Id);
  p.Level = r.Level;
  p.BodyType = r.BodyKind;
  // Stops at the shorter of the two arrays, so a difference in their sizes cannot write past
  // LookBytes.
  for (size_t i = 0; i < r.Looks.size() && i < p.LookBytes.size(); ++i) p.LookBytes[i] = r.Looks[i];
  // The two base look groups go into LookPattern before the equipment loop below, which hands the
  // same pattern to WriteItemLooks. BodyType must also be set by then, because the item looks are
  // chosen with it.
  THumManage::SeparatePatt(p.LookPattern, r.LookGroup1, 255, 1);
  THumManage::SeparatePatt(p.LookPattern, r.LookGroup5, 255, 5);
  p.Element = r.Element;
  p.Name = r.Name;
  for (size_t place = 0; place < r.Equip.size(); ++place) {
    TEquip& equip = p.Equip[place];
    equip.ItemId = r.Equip[place].ItemId;
    equip.Attr7 = r.Equip[place].Value;
    // Item id 0 marks an empty place: the entry still gets the zero id, which clears what an older
    // record left there, but no item looks are written.
    if (equip.ItemId != 0)
      WriteItemLooks(p.LookPattern, equip.ItemId, p.BodyType, static_cast<uint8_t>(place));
  }
}

// The arena window follows the manager's changes; the listener reads the window's global, so
// a window freed before the manager leaves nothing behind.
void WindowFollowsArena(TNJ_PKManager& pk) {
  pk.Changed.Add(
      [](TPkWindowAsk ask) {
        if (NJ_PkForm) NJ_PkForm->FollowManager(ask);
      },
      "NJ_PkForm");
}

void HideIfShown(TSe_GrBasic* window) {
  if (window && window->Visible) window->Hide();
}

}  // namespace

void InstallArena() {
  RegisterCreationInstance<TNJ_PKManager>(kPkCreationEntry, "NJ_PKManager", NJ_PKManager,
                                          WindowFollowsArena);
  RegisterCreationInstance<TCooperateFightManager>(kCoopCreationEntry, "CooperateFightManager",
                                                   CooperateFightManager);
  InstallPkForm();
  InstallCooperateFightForms();
  ResetSteps.Add(TResetStep::kManagers, [] {
    // The reset acts on the managers' contents and leaves the objects in place, so the hooks and
    // listeners stay valid. The three sign-up fields are zeroed before the cooperative manager's
    // Reset runs, which therefore already sees a player without a team.
    if (NJ_PKManager) NJ_PKManager->Reset();
    if (CooperateFightManager) {
      CooperateFightManager->SignedUp = 0;
      CooperateFightManager->TeamId = 0;
      CooperateFightManager->TeamByte = 0;
      CooperateFightManager->Reset();
    }
  });
  FlowSteps.EnterGame.Add(TEnterGameStep::kArenaWindow, ReopenArenaWindow);

  FigureNeighbours.PkMatching = [] { return NJ_PKManager && NJ_PKManager->GetSearching(); };
  WorldPlayerNeighbours.SetRankLevel = [](int32_t id, uint8_t level) {
    if (NJ_PKManager) NJ_PKManager->SetRankLevel(id, level);
  };
  FigureNeighbours.CoopMatching = [] {
    return CooperateFightManager && CooperateFightManager->Matching != 0;
  };
  FightNeighbours.HideFightSideWindows = [] {
    HideIfShown(NJ_PkForm);
    HideIfShown(IN_CooperateFightForm);
    HideIfShown(IN_CooperateTeamForm);
  };
  // This pair works on the flag that ReopenArenaWindow reads: a fight that sets it to true gets
  // the arena window shown at the next game entry.
  FightNeighbours.ReopenPkForm = [] { return NJ_PKManager && NJ_PKManager->GetReopenPkForm(); };
  FightNeighbours.SetReopenPkForm = [](bool on) {
    if (NJ_PKManager) NJ_PKManager->SetReopenPkForm(on);
  };
  FightNeighbours.StoreArenaPlayer = StoreWorldArenaPlayer;
  FightNeighbours.CopyArenaPlayer = [](int32_t id, THuman& figure) {
    // Index 0 counts as "not listed". The figure is touched only when true is returned, so the
    // caller can fall back to another source on false.
    if (!WorldPKManage || WorldPKManage->IndexOfId(id) == 0) return false;
    WorldPKManage->CopyToFigure(id, figure);
    return true;
  };
  PetNeighbours.PkListOwner = [](int32_t ownerIndex) -> THuman* {
    return WorldPKManage ? WorldPKManage->Entry(ownerIndex) : nullptr;
  };
  FightNeighbours.ShowPkForm = [] {
    if (NJ_PkForm) NJ_PkForm->Show();
  };
  HudNeighbours.TogglePkForm = [] {
    if (NJ_PkForm) NJ_PkForm->ToggleVisible();
  };
  ActivityNeighbours.CooperateRewardPending = [] {
    return CooperateFightManager && CooperateFightManager->ChestState == 1;
  };
  ActivityNeighbours.ShowCooperateChest = [] {
    if (IN_CooperateChestForm) IN_CooperateChestForm->Show();
  };
  ActivityNeighbours.ShowCooperateFight = [] {
    // Does both steps or neither: the refresh follows the show, so the window is brought up to
    // date each time it is opened this way.
    if (!IN_CooperateFightForm) return;
    IN_CooperateFightForm->Show();
    IN_CooperateFightForm->Refresh();
  };
  FNpcTeamMenuNeighbours.CheckNotSignedUp = [](bool show) {
    // Without a manager nobody can be signed up, so the answer is true and the menu is not held
    // back.
    return !CooperateFightManager || CooperateFightManager->CheckNotSignedUp(show);
  };
}

void SetUpArena(TForm1& form) {
  form.Frame.Add(TFramePhase::kWorldUpdate, [] {
    // The pointer is tested every frame because this step stays registered whether or not the
    // manager exists at that moment.
    if (NJ_PKManager) NJ_PKManager->UpdateFrame(platform::GetClock().GetTickCount());
  });
}

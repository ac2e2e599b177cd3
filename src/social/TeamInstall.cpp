/*
 * Connects the team manager and its boxes to the loader, the command menu, figure clicks, item and
 * vehicle rules and the reset steps. InstallTeams only registers callbacks; these look up the
 * shared globals when they run, so they may be installed before the manager or the player exists.
 * While a global they need is null, the callbacks do nothing or give a neutral answer. In the code
 * below, TeamRole 0 means no team, 1 the leader and 2 a member.
 */
#include <memory>
#include <string>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/FigureNeighbours.h"
#include "characters/WorldPlayerNeighbours.h"
#include "hud/DZ_WillCloseForm1.h"
#include "hud/RE_BtnForms.h"
#include "items/ItemRuleNeighbours.h"
#include "quests/BK_EventNeighbours.h"
#include "quests/TimeEffectStatusForm.h"
#include "shell/DZ_Loader.h"
#include "shell/DZ_Reset.h"
#include "social/CY_Team.h"
#include "social/CY_TeamMenu.h"
#include "social/Teams.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/Notices.h"

namespace {

constexpr uint32_t kVehicleRefusalMs = 2000;

void InstallMakers() {
  SetWindowMaker("TCY_AskTeamMenu", CY_AskTeamMenu);
  SetWindowMaker("TCY_RidingMenu", CY_RidingMenu);
  // The manager comes after the game windows; the invitation box is made with it and joins
  // the windows of the join-request box's registry.
  auto owned = std::make_shared<std::unique_ptr<TCY_TeamManage>>();
  // Keeps the invitation box when there is no registry to take it. Both loader callbacks capture
  // the same two holders, so the second can release what the first made.
  auto ownedBox = std::make_shared<TSe_Owned<>>();
  SetLoaderMaker("TCY_TeamManage",
                 TLoaderMaker{[owned, ownedBox](const TLoaderSlot&) -> TSe_Owned<> {
                                *owned = std::make_unique<TCY_TeamManage>();
                                CY_TeamManage = owned->get();
                                auto box = TSe_Owned<>(new TCY_InviteTeamMenu());
                                CY_InviteTeamMenu = static_cast<TCY_InviteTeamMenu*>(box.get());
                                // Ownership of the box goes to exactly one place: the handler's
                                // registry, or ownedBox when the join-request box or its handler
                                // is missing.
                                if (CY_AskTeamMenu && CY_AskTeamMenu->Handler) {
                                  CY_AskTeamMenu->Handler->AddForm(std::move(box));
                                } else {
                                  *ownedBox = std::move(box);
                                }
                                // The loader gets nothing to own, because the manager already
                                // lives in the shared holder.
                                return nullptr;
                              },
                              [owned, ownedBox] {
                                // The globals are cleared before the objects go, so code running
                                // during destruction finds null and not a dying object. If the
                                // registry took the box, ownedBox is empty and its reset does
                                // nothing.
                                CY_TeamManage = nullptr;
                                CY_InviteTeamMenu = nullptr;
                                owned->reset();
                                ownedBox->reset();
                              }});
}

TCY_TeamManage* InstalledManager() {
  return CY_TeamManage;
}

void FillSeams() {
  CommandMenuNeighbours.TeamRole = []() -> uint8_t { return g_Player ? g_Player->TeamRole : 0; };
  CommandMenuNeighbours.LeaderId = []() -> int32_t {
    return g_Player ? g_Player->TeamLeaderId : 0;
  };
  CommandMenuNeighbours.ClearTeam = [] {
    if (!g_Player || !InstalledManager()) return;
    const TPlayer& p = *g_Player;
    // Entries are read from 1, and the cap keeps a larger TeamCount from running past the last
    // member entry.
    for (int k = 1; k <= std::min<int>(p.TeamCount, TCY_TeamManage::kMaxMembers); ++k) {
      const TTeamMember& entry = p.TeamMembers[static_cast<size_t>(k)];
      // The player's own figure is passed over here and left to the call with 0 after the loop; p
      // is a reference, so the loop reads the player's live list.
      if (TBasePlayer* m = TeamFigureOfEntry(entry.Id, entry.Index); m && m != g_Player)
        InstalledManager()->ClearMemberTeam(TeamSceneIndexOf(*m));
    }
    InstalledManager()->ClearMemberTeam(0);
  };
  EventNeighbours.SetMapNpcState = [](uint16_t npc, uint8_t state) {
    if (InstalledManager()) InstalledManager()->SetMapNpcState(npc, state);
  };
  // A player gone off line leaves its team when its figure is in the scene.
  WorldPlayerNeighbours.TeamMemberLeft = [](int32_t id) {
    // Index 0 means the id has no figure in the scene.
    if (InstalledManager() && g_HumManage && g_HumManage->IndexOfId(id) != 0)
      InstalledManager()->RevLeaveTeam(id);
  };
  ItemRuleNeighbours.InTeam = [] { return g_Player && g_Player->TeamRole != 0; };
  StatusIconHooks.TeamMemberOnly = [] { return g_Player && g_Player->TeamRole == 2; };
  // A leader boards with its team: no member may ride a pet or be transformed.
  FigureNeighbours.TeamMayUseVehicle = [] {
    // Only a leader is held back by its team; anyone else passes at once.
    if (!g_Player || g_Player->TeamRole != 1) return true;
    const TPlayer& p = *g_Player;
    for (int k = 1; k <= std::min<int>(p.TeamCount, TCY_TeamManage::kMaxMembers); ++k) {
      const TTeamMember& entry = p.TeamMembers[static_cast<size_t>(k)];
      const TBasePlayer* m = TeamFigureOfEntry(entry.Id, entry.Index);
      // A member whose figure cannot be found does not stop the team from boarding.
      if (!m) continue;
      // The first member that fails ends the check, so the leader sees one notice even when
      // several members ride or are transformed.
      if (m->RidingPet != 0) {
        SystemNotice("隊員騎乘寵物不能使用交通工具"_b5, kVehicleRefusalMs);
        return false;
      }
      if (m->TransformNpcId != 0) {
        SystemNotice("隊員使用變身，不可乘坐"_b5, kVehicleRefusalMs);
        return false;
      }
    }
    return true;
  };
}

// A click on a player asks to join or invites, each in its own mouse mode; a click on the
// player's own pet asks whether to ride it.
void JoinTeamToFigureClicks() {
  RegisterClickTool(
      TClickTool::kTeamRequest,
      [](THuman& figure) {
        if (InstalledManager()) InstalledManager()->AskJoinTeam(figure);
      },
      "teams");
  RegisterClickTool(
      TClickTool::kTeamInvite,
      [](THuman& figure) {
        if (InstalledManager()) InstalledManager()->InviteToTeam(figure);
      },
      "teams");
  RegisterClickTool(
      TClickTool::kRideMenu,
      [](THuman& figure) {
        if (CY_RidingMenu) CY_RidingMenu->AskRide(figure);
      },
      "teams");
}

void AddResetSteps() {
  ResetSteps.Add(TResetStep::kBarsAndCells, [] {
    if (RE_FuncBtnForm) RE_FuncBtnForm->SetTeamButton(1);
  });
  ResetSteps.Add(TResetStep::kPicks, [] {
    if (!InstalledManager()) return;
    // Drops a leadership offer still under way: the candidate's id and the answer are the values
    // the leadership request would send.
    InstalledManager()->LeaderCandidateId = 0;
    InstalledManager()->LeaderAnswer = 0;
  });
}

}  // namespace

void InstallTeams() {
  InstallMakers();
  FillSeams();
  JoinTeamToFigureClicks();
  AddResetSteps();
}

// A click on a figure of the scene: by what the clicked object is, the features waiting for
// a target are told, an NPC in reach is talked to, and pets, vehicles and tents are taken
// into use, each with its refusals shown in the notice box.
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Human.h"
#include "characters/DZ_Player.h"
#include "characters/FigureNeighbours.h"
#include "shell/DZ_Game.h"
#include "shell/MiniGameNeighbours.h"
#include "support/AccountKinds.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/Notices.h"
#include "ui/jo_Cursor.h"
#include "world/GameFunctions.h"
#include "world/MapNeighbours.h"

namespace {

// Turns a click on a scene figure into calls on the features that may want it. THuman::Click
// filters out moments when clicks don't count, then branches on the kind of the selected object;
// the helpers below it check the local player's state and either tell a tool, call a hook or show
// a refusal. They use g_Player without a test of their own, so they rely on Click having checked
// it first.
constexpr int32_t kReach = 170;
constexpr int32_t kWideReach = 250;
constexpr uint32_t kRefusalMs = 2000;
constexpr uint8_t kRidablePetKind = 9;

void Tell(TClickTool tool, THuman& figure) {
  TellClickTool(tool, figure);
}

void Refuse(const std::string& text) {
  SystemNotice(text, kRefusalMs);
}

// The player can reach the NPC from where it stands.
bool InReach(const THuman& npc) {
  // A game master reaches any NPC, whatever the distance or scene.
  if (IsGameMasterKind(AccountKindOfId(g_Player->Id))) return true;
  // Each axis is measured by itself, so 170 across and 170 down is still in reach while 171 on one
  // axis is not. Widening to 64 bits first keeps the subtraction from overflowing.
  const int64_t dx = std::abs(int64_t{npc.PosX} - g_Player->PosX);
  const int64_t dy = std::abs(int64_t{npc.PosY} - g_Player->PosY);
  if (dx <= kReach && dy <= kReach) return true;
  const uint16_t scene = MapPlayer.SceneId();
  if (scene == kArenaScene && dx <= kWideReach && dy <= kWideReach) return true;
  // In these scenes and in the player's own house, distance doesn't matter.
  return scene == kContestHallScene || IsPkContestScene(scene) ||
         Ask(FigureNeighbours.InOwnHouse, false);
}

void ClickNpc(THuman& npc) {
  // Told before the reach test, so even a click on a distant NPC delivers it.
  Tell(TClickTool::kEndSkillTarget, npc);
  if (!InReach(npc)) {
    Refuse("距離太遠"_b5);
    return;
  }
  Tell(TClickTool::kFightManager, npc);
  if ((!Form1 || Form1->MouseMode == 0) && g_Player->Arrived != 0 &&
      !Ask(FigureNeighbours.PlayerBusy, false)) {
    Tell(TClickTool::kTalk, npc);
    // A running pose is ended only after the talk tool has been told, and only when talking was
    // allowed at all.
    if (g_Player->ActionRunning != 0) g_Player->EndAction();
  }
  // Gathering and the shop are judged apart from talking: one click can reach all three, and a
  // walking player can still reach these two.
  if (Ask(FigureNeighbours.CanGather, false, npc) && g_Player->AutoGather == 0 &&
      !Ask(FigureNeighbours.RemoteControlling, false) && g_Player->Fishing == 0 &&
      !Ask(FigureNeighbours.Stalling, false) && g_Player->RidingPet == 0) {
    Tell(TClickTool::kGather, npc);
  }
  if (Ask(FigureNeighbours.HasShop, false, npc)) Tell(TClickTool::kShop, npc);
}

void ClickPet(THuman& pet) {
  if (!IsFighting(g_Player)) {
    Tell(TClickTool::kHotKey, pet);
    Tell(TClickTool::kPicnic, pet);
  }
  Tell(TClickTool::kSkillTarget, pet);
  const auto* follower = dynamic_cast<const TFollowNpc*>(&pet);
  // A pet that can't be ridden, or already is, ends the click silently; the refusals below are for
  // pets that could otherwise be mounted. A figure that is not a TFollowNpc skips the ridden test.
  if (pet.NpcKind != kRidablePetKind || !Ask(FigureNeighbours.MayRide, false, pet) ||
      (follower && follower->Ridden != 0)) {
    return;
  }
  if (g_Player->RidingPet == 1) return Refuse("請先下馬!再騎乘!"_b5);
  if (Ask(FigureNeighbours.IsFightingPet, false, pet)) return Refuse("設出戰時不能騎乘!"_b5);
  if (g_Player->BodyType == 0) return Refuse("變身時不可騎乘!"_b5);
  if (Ask(FigureNeighbours.Stalling, false)) return Refuse("擺攤時不可騎乘!"_b5);
  Tell(TClickTool::kRideMenu, pet);
}

void ClickVehicle(THuman& vehicle) {
  if (Ask(FigureNeighbours.RemoteControlling, false))
    return Refuse("使用遙控器，不可使用交通工具中"_b5);
  if (g_Player->RidingPet == 1) return Refuse("騎乘寵物無法使用交通工具"_b5);
  if (!Ask(FigureNeighbours.TeamMayUseVehicle, true)) return;
  Call(FigureNeighbours.RideVehicle, vehicle);
}

void ClickTent(THuman& tent) {
  if (Form1 && Ask(Form1->InputHooks.EventRuns, false)) return;
  if (Ask(FigureNeighbours.Stalling, false)) return Refuse("擺攤中，無法使用帳篷"_b5);
  if (g_Player->Fishing != 0) return Refuse("釣魚中，無法使用帳篷"_b5);
  if (g_Player->AutoGather != 0) return Refuse("自動採集中，無法使用帳篷"_b5);
  // UpdateCell runs only when the stored attribute is already 0, and its fresh answer must be 0
  // too before the tent is entered.
  if (g_Player->CellAttr == 0 && g_Player->UpdateCell() == 0)
    return Tell(TClickTool::kEnterTent, tent);
  Refuse("不在平地上，無法使用帳篷"_b5);
}

}  // namespace

void THuman::Click() {
  if (RunningMiniGame() != 0 || Ask(FigureNeighbours.QuizShown, false)) return;
  // The highlight and the released button come before the null test, so they happen even when no
  // player or manager exists.
  Highlighted = 1;
  if (fMouse) fMouse->ButtonDown = false;
  if (!g_Player || !g_HumManage) return;
  // The branch follows what the manager recorded as selected, not this figure's own Kind.
  switch (g_HumManage->Selected.Kind) {
    case kObjectPlayer:
      if (!IsFighting(g_Player)) Tell(TClickTool::kSkillTarget, *this);
      if (VehicleState == 2) Tell(TClickTool::kTransmit, *this);
      Tell(TClickTool::kHotKey, *this);
      Tell(TClickTool::kPicnic, *this);
      break;
    case kObjectHuman:
      // The tools are told in the order listed; during a fight the player hot key is passed over
      // and the rest still hear of the click.
      for (const TClickTool tool :
           {TClickTool::kSkillTarget, TClickTool::kTrade, TClickTool::kPetTrade,
            TClickTool::kUtensilTrade, TClickTool::kAddFriend, TClickTool::kGmTool1,
            TClickTool::kGmTool2, TClickTool::kGmTool3, TClickTool::kOrganInvite,
            TClickTool::kPlayerHotKey, TClickTool::kTeamInvite, TClickTool::kTeamRequest,
            TClickTool::kFightRequest1, TClickTool::kFightRequest2, TClickTool::kFightRequest3}) {
        if (tool == TClickTool::kPlayerHotKey && IsFighting(g_Player)) continue;
        Tell(tool, *this);
      }
      break;
    case kObjectMapNpc:
      ClickNpc(*this);
      break;
    case kObjectPet:
      ClickPet(*this);
      break;
    case kObjectVehicle:
      ClickVehicle(*this);
      break;
    case kObjectTent:
      ClickTent(*this);
      break;
    default:
      break;
  }
}

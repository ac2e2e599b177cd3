/*
 * Checks and sends the player's requests to join or invite, and applies the server's team messages
 * to the figures in the scene. The leader's record holds the list of the others, and the members
 * carry copies of it, so a change is made on the leader first and then spread by
 * CopyTeamToMembers. The player stands outside the scene table and goes by index 0, which is why
 * figures are looked up through the helpers here. A request first walks to the target and notes
 * it, and the answer handlers read those notes. The last routine stands apart from teams: it sets
 * a map figure's state and plays its sound.
 */
#include "social/CY_Team.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/PetWindows.h"
#include "hud/CH_TrafficManage.h"
#include "hud/CY_FNpcTeamMenu.h"
#include "hud/ChatText.h"
#include "hud/RE_BtnForms.h"
#include "hud/Se_SystemForm.h"
#include "hud/Se_TalkMsgForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/RE_MakeThingForm.h"
#include "net/DZ_Connect.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_GameGlobals.h"
#include "social/Se_TeamForm.h"
#include "social/TeamMessages.h"
#include "sound/SoundManage.h"
#include "support/AccountKinds.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/Notices.h"
#include "world/AC_Npc.h"
#include "world/AC_SceneData.h"
#include "world/CY_Map.h"
#include "world/GameFunctions.h"
#include "world/NJ_TrafficData.h"

TCY_TeamManage* CY_TeamManage = nullptr;

namespace {

// A bit to test with &, not a value to compare: flags of 17 contain it, flags of 15 do not.
constexpr uint8_t kNoTeamsSceneFlag = 16;
constexpr int32_t kNoPathMs = 1500;
constexpr uint16_t kFirstTowerScene = 12921;
constexpr uint16_t kLastTowerScene = 12934;

// The figure states the team rules read.
bool Fishing(const TBasePlayer& f) {
  // The player keeps this state in a field of its own class and other figures in FishingFlag; the
  // cast picks the right one, so the rules can pass either.
  if (const auto* player = dynamic_cast<const TPlayer*>(&f)) return player->Fishing != 0;
  return f.FishingFlag != 0;
}
bool InVehicle(const THuman& f) {
  return f.VehicleState == 2;
}
bool Transformed(const THuman& f) {
  return f.TransformNpcId != 0;
}
bool NoCompanyAccount(const THuman& f) {
  return IsGameMasterKind(AccountKindOfId(f.Id));
}

// The team record's member entries 1..count, bounded by the record's room.
int CountOf(const TBasePlayer& f) {
  return std::clamp<int>(f.TeamCount, 0, TCY_TeamManage::kMaxMembers);
}

void SetTeamButton(uint8_t state) {
  if (RE_FuncBtnForm) RE_FuncBtnForm->SetTeamButton(state);
}

// The home's windows go away when the team moves on while the player is inside its home.
void HideHomeWindows() {
  // Both tests are needed: in the home scene but on a floor that is not indoors, the windows stay
  // open.
  if (!g_Player || !IsHomeScene(g_Player->SceneId) || !IsHomeIndoorFloor(g_Player->HomeFloor))
    return;
  Call(TeamPanelNeighbours.HideItemBankWindow);
  if (Re_InnForm) Re_InnForm->Hide();
  if (RE_MakeThingForm) RE_MakeThingForm->Hide();
  if (RE_MakeThingInfoForm) RE_MakeThingInfoForm->Hide();
}

// Null when the figure is not riding and also when its vehicle is of another class; callers take
// null as nothing to seat or dismount.
CH_TTrafficTool* VehicleOf(const THuman& f) {
  return InVehicle(f) ? dynamic_cast<CH_TTrafficTool*>(f.Vehicle.get()) : nullptr;
}

// A refusal: the notice, and the attempt ends.
bool Refused(const std::string& text, int32_t ms) {
  // The constant true lets a rule stand as one condition: the left side of && decides, and the
  // notice appears only when the rule is broken.
  SystemNotice(text, ms);
  return true;
}

// The name comes from the index noted by WalkToFigure, with 0 for the player. A figure that has
// left the scene gives an empty name, and the notice then shows its fixed text alone.
std::string NameOfAsked() {
  const int32_t index = CY_FNpcTeamMenu ? CY_FNpcTeamMenu->AskedIndex : 0;
  if (index == 0) return g_Player ? g_Player->Name : std::string();
  const TPlayers* figure = SceneHuman(index);
  return figure ? figure->Name : std::string();
}

}  // namespace

void TeamChatLine(int32_t speaker, const std::string& text) {
  if (TalkMsgForm) TalkMsgForm->AddTalkMsg(speaker, text, 10, 255);
}

// The player is matched before the scene table is searched, and id 0 means nobody.
TBasePlayer* TeamFigureById(int32_t id) {
  if (g_Player && id == g_Player->Id && id != 0) return g_Player;
  if (!g_HumManage || id == 0) return nullptr;
  return SceneHuman(g_HumManage->IndexOfId(id));
}

// An entry's index may by now belong to another figure, so the figure found there must still carry
// the entry's id. Index 0 with an id other than the player's means the member is not in the scene.
TBasePlayer* TeamFigureOfEntry(int32_t id, int32_t sceneIndex) {
  if (g_Player && id == g_Player->Id && id != 0) return g_Player;
  if (sceneIndex <= 0) return nullptr;
  TPlayers* figure = SceneHuman(sceneIndex);
  return figure && figure->Id == id ? figure : nullptr;
}

// Gives the index in the form that member entries and ClearMemberTeam expect.
int32_t TeamSceneIndexOf(const TBasePlayer& figure) {
  if (&figure == g_Player) return 0;
  return g_HumManage ? g_HumManage->IndexOfId(figure.Id) : 0;
}

// 0 without a vehicle. Callers check VehicleOf before comparing, since any team would reach a
// capacity of 0.
int TeamVehicleCapacity(const THuman& figure) {
  const CH_TTrafficTool* vehicle = VehicleOf(figure);
  return vehicle ? GetTrafficCapacity(vehicle->GetKind()) : 0;
}

// Notes the target only once a path is found: AskedIndex supplies the name for the answer notices,
// and TargetId lets RevJoinAnswer match the reply. Without a path both stay as they were. g_Player
// must have been checked by the caller.
bool TCY_TeamManage::WalkToFigure(TBasePlayer& goal) {
  const bool walked = WalkTo ? WalkTo(*g_Player, goal.TargetX, goal.TargetY)
                             : g_Player->WalkTo(goal.TargetX, goal.TargetY);
  if (!walked) {
    SystemNotice("無法組隊!!"_b5, kNoPathMs);
    return false;
  }
  if (CY_FNpcTeamMenu) CY_FNpcTeamMenu->AskedIndex = TeamSceneIndexOf(goal);
  TargetId = goal.Id;
  return true;
}

// Works in the join mouse mode for a player without a team. The rules run in order and the first
// broken one ends the attempt, so a click gives one notice at most from them, and their order
// decides which.
void TCY_TeamManage::AskJoinTeam(THuman& clicked) {
  if (!g_Player || !Form1 || Form1->MouseMode != TForm1::kJoinTeamMouseMode ||
      g_Player->TeamRole != 0)
    return;
  auto* target = dynamic_cast<TBasePlayer*>(&clicked);
  if (!target || target == g_Player) return;
  const TPlayer& p = *g_Player;
  const TBasePlayer& t = *target;
  const uint16_t scene = p.SceneId;
  if ((Se_SystemForm && Se_SystemForm->Switch(10) == 2) &&
      Refused("組隊開關關閉，無法組隊"_b5, 1200))
    return;
  if (FSceneData && (FSceneData->GetSceneFlags(scene) & kNoTeamsSceneFlag) != 0 &&
      Refused("此場景無法組隊"_b5, 1200))
    return;
  if (IsRestrictedSceneC(scene) && Refused("此場景無法組隊"_b5, 1200)) return;
  if (p.RunsStall() && Refused("擺攤中,不可組隊"_b5, 1500)) return;
  if (Fishing(p) && Refused("正在釣魚中，取消動作"_b5, 2000)) return;
  if (p.AutoGather != 0 && Refused("自動採集中，取消動作"_b5, 2000)) return;
  if (t.Bathing != 0 && Refused("對方洗澡中，取消動作"_b5, 2000)) return;
  if (p.Bathing != 0 && Refused("洗澡中，取消動作"_b5, 2000)) return;
  if (Fishing(t) && Refused("對方釣魚中"_b5, 2000)) return;
  if (t.AutoGather != 0 && Refused("對方自動採集中"_b5, 2000)) return;
  if (t.Busy != 0 && Refused("對方忙碌中，無法執行此項動作"_b5, 1500)) return;
  if (t.RunsStall() && Refused("擺攤中,不可組隊"_b5, 1500)) return;
  if (Transformed(p) && InVehicle(t) && Refused("變身不能搭乘交通工具"_b5, 2000)) return;
  if (Transformed(p) && (t.Soaking != 0 || t.Bathing != 0) && Refused("變身不能泡澡"_b5, 2000))
    return;
  if (InVehicle(t) && p.RidingPet != 0 && Refused("騎乘寵物無法使用交通工具"_b5, 1500)) return;
  // The driver is counted apart from the members. With a capacity of 5, three members give 3 + 1 =
  // 4 and one more fits; four give 5 and the request is refused. A member can be clicked too, as
  // it carries its leader's count.
  if (InVehicle(t) && VehicleOf(t) && CountOf(t) + 1 >= TeamVehicleCapacity(t) &&
      Refused("乘載人數已達上限"_b5, 1500))
    return;
  if (IsWatching(t.InFight) && Refused("對方在觀戰中,無法加入"_b5, 1500)) return;
  if (IsFighting(t.InFight) && Refused("對方在戰鬥中,無法加入"_b5, 1500)) return;
  if (p.Garrisoned != 0 && Refused("駐紮中不能加入他人隊伍"_b5, 1500)) return;
  if (NoCompanyAccount(t) && Refused("你不可以和祂組隊"_b5, 1500)) return;
  if (InVehicle(p) && Refused("請先取消交通工具"_b5, 1500)) return;

  // Cleared so that an earlier target cannot pass the test before the send.
  TargetId = 0;
  // Role 2 is a member. A leader (1) or a player without a team (0) is walked to directly.
  if (target->TeamRole != 2) {
    if (!WalkToFigure(*target)) return;
  } else {
    // A member's team is joined through its leader, who must be in the scene.
    TBasePlayer* leader = TeamFigureById(target->TeamLeaderId);
    if (!leader || leader == g_Player) return;
    if (!WalkToFigure(*leader)) return;
  }
  if (TargetId != 0 && FConnect) FConnect->SedMessage(kTeamMajor, kTeamJoin, 0);
}

// The counterpart of AskJoinTeam, open to a leader or a player without a team. The vehicle rules
// turn round: the player's vehicle would take the other in, so here it is the target who must not
// be transformed, mounted or already seated.
void TCY_TeamManage::InviteToTeam(THuman& clicked) {
  if (!g_Player || !Form1 || Form1->MouseMode != TForm1::kTeamInviteMouseMode ||
      g_Player->TeamRole == 2)
    return;
  auto* target = dynamic_cast<TBasePlayer*>(&clicked);
  if (!target || target == g_Player) return;
  const TPlayer& p = *g_Player;
  const TBasePlayer& t = *target;
  if ((Se_SystemForm && Se_SystemForm->Switch(10) == 2) &&
      Refused("組隊開關關閉，無法組隊"_b5, 1200))
    return;
  if (IsRestrictedSceneC(p.SceneId) && Refused("此場景無法組隊"_b5, 1200)) return;
  if (Fishing(p) && Refused("正在釣魚中，取消動作"_b5, 2000)) return;
  if (p.AutoGather != 0 && Refused("自動採集中，取消動作"_b5, 2000)) return;
  if (t.Bathing != 0 && Refused("對方洗澡中，取消動作"_b5, 2000)) return;
  if (p.Bathing != 0 && Refused("洗澡中，取消動作"_b5, 2000)) return;
  if (InVehicle(p) && Transformed(t) && Refused("對方變身,不可搭乘交通工具"_b5, 2000)) return;
  if (p.RunsStall() && Refused("擺攤中,不可組隊"_b5, 1500)) return;
  if (Fishing(t) && Refused("對方釣魚中"_b5, 2000)) return;
  if (t.AutoGather != 0 && Refused("對方自動採集中"_b5, 2000)) return;
  if (t.Busy != 0 && Refused("對方忙碌中，無法執行此項動作"_b5, 1500)) return;
  if (t.RunsStall() && Refused("擺攤中,不可組隊"_b5, 1500)) return;
  if (InVehicle(t) && Refused("該玩家已乘坐交通工具"_b5, 1500)) return;
  if (InVehicle(p) && t.RidingPet != 0 && Refused("該玩家已騎乘寵物"_b5, 1500)) return;
  if (IsWatching(t.InFight) && Refused("對方在觀戰中,無法加入"_b5, 1500)) return;
  if (IsFighting(t.InFight) && Refused("對方在戰鬥中,無法加入"_b5, 1500)) return;
  if (t.Garrisoned != 0 && Refused("不能邀請駐紮中的玩家"_b5, 1500)) return;
  if (NoCompanyAccount(t) && Refused("你不可以和祂組隊"_b5, 1500)) return;
  // Measured on the player's own vehicle and team: a driver alone in a vehicle for one is already
  // full, as 0 + 1 reaches 1.
  if (InVehicle(p) && VehicleOf(p) && CountOf(p) + 1 >= TeamVehicleCapacity(p) &&
      Refused("乘載人數已達上限"_b5, 1500))
    return;

  TargetId = 0;
  // A player already in a team gets no invitation, and no notice says so.
  if (target->TeamRole != 0) return;
  if (!WalkToFigure(*target)) return;
  if (FConnect) FConnect->SedMessage(kTeamMajor, kTeamInvite, 0);
}

// Takes one figure out of its team on this client, with index 0 for the player; a negative index
// or an empty place changes nothing. TeamMembers is left standing, but with TeamCount at 0 the
// loops bounded by CountOf no longer read it.
void TCY_TeamManage::ClearMemberTeam(int32_t index) {
  if (index < 0) return;
  TBasePlayer* f = index == 0 ? static_cast<TBasePlayer*>(g_Player) : SceneHuman(index);
  if (!f) return;
  // A pending offer of the leadership ends when the player leaves a team or when the figure it was
  // made to does.
  if (index == 0 || (LeaderCandidateId != 0 && f->Id == LeaderCandidateId)) {
    LeaderCandidateId = 0;
    LeaderAnswer = 0;
  }
  f->TeamRole = 0;
  f->TeamLeaderId = 0;
  f->TeamCount = 0;
  f->HideTeamBanner();
  f->UpdateFollowFlags();
  // RevTeamList hides the pets of members, so the one that is out is shown again here: the
  // player's in its current slot, another figure's in slot 1.
  if (f == g_Player) {
    if (g_Player->CurPetSlot != 0)
      if (TFollowNpc* pet = g_Player->Pet(g_Player->CurPetSlot)) pet->Shown = 1;
  } else if (TFollowNpc* pet = f->Pet(1); pet && pet->Present != 0) {
    pet->Shown = 1;
  }
  // Position and target are both set to the owner's spot, so the pets do not walk over from
  // wherever they were left.
  for (int key = 1; key <= kPetSlots; ++key) {
    const int slot = f->PetSlotByKey(key);
    if (slot == 0) continue;
    if (TFollowNpc* pet = f->Pet(slot)) {
      pet->PosX = pet->TargetX = f->PosX;
      pet->PosY = pet->TargetY = f->PosY;
    }
  }
}

// Must follow each change to the leader's list. Count and entries are copied together because the
// copies are read through CountOf too. A member not in the scene is passed over but keeps its
// entry, and skipping the leader preserves its role 1.
void TCY_TeamManage::CopyTeamToMembers(TBasePlayer& leader) {
  for (int k = 1; k <= CountOf(leader); ++k) {
    const TTeamMember& entry = leader.TeamMembers[static_cast<size_t>(k)];
    TBasePlayer* m = TeamFigureOfEntry(entry.Id, entry.Index);
    if (!m || m == &leader) continue;
    m->TeamLeaderId = leader.Id;
    m->TeamRole = 2;
    m->TeamCount = leader.TeamCount;
    m->TeamMembers = leader.TeamMembers;
  }
}

// Target and position are set together, so the figure stands still instead of walking on to an old
// goal.
void TCY_TeamManage::PlaceOnLeader(TBasePlayer& figure, const TBasePlayer& leader) {
  figure.StepX = 2;
  figure.StepY = 2;
  figure.PosX = figure.TargetX = leader.PosX;
  figure.PosY = figure.TargetY = leader.PosY;
  // Centring comes before the screen position is worked out, because it moves the view subtracted
  // below. With the leader at 1200 and ViewX at 800, ScreenX becomes 400.
  if (&figure == g_Player && Map) Map->CenterView(figure.PosX, figure.PosY);
  figure.ScreenX = leader.PosX - (Map ? Map->ViewX : 0);
  figure.ScreenY = leader.PosY - (Map ? Map->ViewY : 0);
}

// Finds the leader first, then takes one of two ways: the leader's own id breaks up the whole
// team, another id removes that member. When the figure or its leader cannot be found, no team
// record changes.
void TCY_TeamManage::RevLeaveTeam(int32_t id) {
  if (!g_Player) return;
  TBasePlayer* leader = nullptr;
  if (id == g_Player->Id) {
    if (CY_FNpcTeamMenu) CY_FNpcTeamMenu->MenuOpen = 0;
    leader = g_Player->TeamRole == 1 ? g_Player : TeamFigureById(g_Player->TeamLeaderId);
  } else {
    TBasePlayer* f = TeamFigureById(id);
    if (!f) return;
    if (f->TeamRole == 1)
      leader = f;
    else if (f->TeamLeaderId != 0 && f->TeamLeaderId == g_Player->Id)
      leader = g_Player;
    else
      leader = TeamFigureById(f->TeamLeaderId);
  }
  if (!leader) return;
  TBasePlayer& l = *leader;
  CH_TTrafficTool* vehicle = VehicleOf(l);

  if (id == l.Id) {
    // The team breaks up.
    if (l.Id == g_Player->TeamLeaderId) {
      // The player's own team alone is announced; others in the scene break up silently. This has
      // to come before the clearing, which zeroes the ids compared here.
      const std::string text = l.Name + "解散隊伍"_b5;
      SystemNotice(text, 1200);
      TeamChatLine(id, text);
    }
    // Passengers get off while the list still names them.
    if (vehicle) vehicle->DismountTeam(l);
    // ClearMemberTeam does not touch the leader's entries, so they can be read while the members
    // are cleared. The leader comes last, because clearing it sets the loop's bound to 0.
    for (int k = 1; k <= CountOf(l); ++k) {
      const TTeamMember& entry = l.TeamMembers[static_cast<size_t>(k)];
      if (TBasePlayer* m = TeamFigureOfEntry(entry.Id, entry.Index))
        ClearMemberTeam(TeamSceneIndexOf(*m));
    }
    ClearMemberTeam(TeamSceneIndexOf(l));
    l.TeamRole = 0;
    l.TeamLeaderId = 0;
    l.TeamMarkId = 0;
    l.TeamMembers = {};
    l.TeamCount = 0;
    return;
  }

  // A member leaves.
  if (vehicle) vehicle->DismountTeam(l);
  if (g_Player->TeamMarkId == id) g_Player->TeamMarkId = 0;
  // The text is made before any record is cleared, while the player still carries this leader's
  // id.
  if (g_Player->TeamLeaderId != 0 && g_Player->TeamLeaderId == l.Id) {
    std::string name;
    if (id == g_Player->Id) {
      name = g_Player->Name;
    } else if (const TBasePlayer* m = TeamFigureById(id)) {
      name = m->Name;
    }
    if (!name.empty()) {
      const std::string text = name + "離開隊伍"_b5;
      SystemNotice(text, 1200);
      TeamChatLine(id, text);
    }
  }
  const int count = CountOf(l);
  bool listed = false;
  for (int k = 1; k <= count && !listed; ++k) {
    if (l.TeamMembers[static_cast<size_t>(k)].Id != id) continue;
    listed = true;
    const TTeamMember entry = l.TeamMembers[static_cast<size_t>(k)];
    if (TBasePlayer* m = TeamFigureOfEntry(entry.Id, entry.Index))
      ClearMemberTeam(TeamSceneIndexOf(*m));
    // Closes the gap so that the entries run from 1 to the count without holes. With four members
    // and the second leaving, entries 3 and 4 move to 2 and 3, and 4 is emptied.
    for (int j = k; j < count; ++j)
      l.TeamMembers[static_cast<size_t>(j)] = l.TeamMembers[static_cast<size_t>(j + 1)];
    l.TeamMembers[static_cast<size_t>(count)] = {};
  }
  if (!listed) {
    // A player the leader's list does not hold leaves no one else's entry behind: only its
    // own record goes.
    if (TBasePlayer* f = TeamFigureById(id)) ClearMemberTeam(TeamSceneIndexOf(*f));
    // The list has not changed, so those who were let down above take their seats again.
    if (vehicle) vehicle->SeatTeam(l);
    return;
  }
  l.TeamCount = static_cast<uint8_t>(count - 1);
  if (l.TeamCount == 0) {
    // A leader alone is no team.
    ClearMemberTeam(TeamSceneIndexOf(l));
    l.TeamLeaderId = 0;
  }
  // Done before the copy, so the members receive no leftover entries past the new count.
  for (size_t k = static_cast<size_t>(l.TeamCount) + 1; k < l.TeamMembers.size(); ++k)
    l.TeamMembers[k] = {};
  if (l.TeamCount != 0) CopyTeamToMembers(l);
  if (vehicle && l.TeamCount != 0) vehicle->SeatTeam(l);
}

void TCY_TeamManage::RevJoinTeam(int32_t leaderId, int32_t joinerId) {
  TBasePlayer* leader = TeamFigureById(leaderId);
  TBasePlayer* joiner = TeamFigureById(joinerId);
  if (joiner && joiner != g_Player) {
    if (Fishing(*joiner)) return SystemNotice("對方釣魚中"_b5, 2000);
    if (joiner->AutoGather != 0) return SystemNotice("對方自動採集中"_b5, 2000);
  }
  // A full list ignores the join. This also bounds the write below, whose index is the count plus
  // one.
  if (!leader || !joiner || leader == joiner || leader->TeamCount >= kMaxMembers) return;
  TBasePlayer& l = *leader;
  TBasePlayer& j = *joiner;
  // The first join also makes the leader: its count goes from 0 to 1 and its role to 1.
  l.TeamCount = static_cast<uint8_t>(CountOf(l) + 1);
  l.TeamLeaderId = leaderId;
  l.TeamMembers[l.TeamCount] = {j.Id, TeamSceneIndexOf(j)};
  l.TeamRole = 1;
  l.UpdateFollowFlags();
  CopyTeamToMembers(l);
  // Comes after the copy, which is what gives the joiner its leader and role.
  j.UpdateFollowFlags();
  PlaceOnLeader(j, l);
  // Holds whether the player is the leader, an older member or the joiner, since the leader id has
  // just been written to all of them.
  if (g_Player && g_Player->TeamLeaderId == leaderId) {
    const std::string name = &j == g_Player ? g_Player->Name : GetPlayerDisplayName(j.Id);
    const std::string text = "歡迎 ["_b5 + name + "] 加入本隊伍中"_b5;
    TeamChatLine(j.Id, text);
    SystemNotice(text, 2000);
    HideHomeWindows();
  }
  if (&l == g_Player) SetTeamButton(2);
  if (CH_TTrafficTool* vehicle = VehicleOf(l)) vehicle->SeatTeam(l);
}

// Replaces whole records where RevJoinTeam appends, so a list that arrives twice doubles no
// member. A leader who is not in the scene is skipped with its record.
void TCY_TeamManage::RevTeamList(const std::vector<TListRecord>& records) {
  TBasePlayer* lastLeader = nullptr;
  for (const TListRecord& record : records) {
    lastLeader = TeamFigureById(record.LeaderId);
    // A record the team record has no room for changes nothing.
    if (!lastLeader || record.Members.size() > static_cast<size_t>(kMaxMembers)) continue;
    std::array<TTeamMember, kTeamMembers + 1> entries{};
    const int n = static_cast<int>(record.Members.size());
    for (int k = 1; k <= n; ++k) {
      const int32_t id = record.Members[static_cast<size_t>(k - 1)];
      // The player is stored with index 0, and so is a member who is not found; TeamFigureOfEntry
      // tells them apart by id.
      const int32_t index =
          (g_Player && id == g_Player->Id) ? 0 : (g_HumManage ? g_HumManage->IndexOfId(id) : 0);
      entries[static_cast<size_t>(k)] = {id, index};
    }
    TBasePlayer& l = *lastLeader;
    l.TeamRole = 1;
    l.TeamLeaderId = record.LeaderId;
    l.TeamCount = static_cast<uint8_t>(n);
    l.TeamMembers = entries;
    l.UpdateFollowFlags();
    for (int k = 1; k <= n; ++k) {
      const TTeamMember& entry = entries[static_cast<size_t>(k)];
      TBasePlayer* m = TeamFigureOfEntry(entry.Id, entry.Index);
      if (!m || m == &l) continue;
      m->TeamRole = 2;
      m->TeamLeaderId = record.LeaderId;
      m->TeamCount = static_cast<uint8_t>(n);
      m->TeamMembers = entries;
      // Members' pets are hidden while they follow; the leader's are left alone.
      for (int slot = 1; slot <= kPetSlots; ++slot)
        if (TFollowNpc* pet = m->Pet(slot)) pet->Shown = 0;
    }
  }
  if (lastLeader)
    if (CH_TTrafficTool* vehicle = VehicleOf(*lastLeader)) vehicle->SeatTeam(*lastLeader);
}

// A refusal and a timeout go out under the same message kind. LeaderAnswer holds the difference, 2
// or 3, and so is set before the send.
void TCY_TeamManage::SendLeaderAnswer(uint8_t answer) {
  LeaderAnswer = answer;
  if (FConnect) FConnect->SedMessage(kTeamMajor, kTeamLeadership, kLeaderDeclined);
}

// The question is put only to a player on the asking leader's list. In other cases, or without the
// question window, a refusal goes back at once, so the asker is not left waiting.
void TCY_TeamManage::RevAskLeader(int32_t leaderId) {
  const TBasePlayer* leader = TeamFigureById(leaderId);
  bool listed = false;
  if (leader && g_Player) {
    for (int k = 1; k <= CountOf(*leader); ++k)
      listed = listed || leader->TeamMembers[static_cast<size_t>(k)].Id == g_Player->Id;
  }
  if (!listed || !Se_TalkMsgFormPlus) return SendLeaderAnswer(2);
  Se_TalkMsgFormPlus->ShowTimedQuestion(
      "你願意擔任這個隊伍的隊長嗎？"_b5, kLeaderQuestionMs, false, false,
      [this] { AcceptLeader(); }, [this] { RefuseLeader(); }, [this] { LeaderTimeOut(); });
}

void TCY_TeamManage::AcceptLeader() {
  // Unhooked before the answer goes out, so that hiding the window afterwards sets off nothing
  // more.
  if (Se_TalkMsgFormPlus) Se_TalkMsgFormPlus->OnHide = nullptr;
  if (FConnect) FConnect->SedMessage(kTeamMajor, kTeamLeadership, kLeaderAccepted);
}

void TCY_TeamManage::RefuseLeader() {
  if (Se_TalkMsgFormPlus) Se_TalkMsgFormPlus->OnHide = nullptr;
  SendLeaderAnswer(2);
}

void TCY_TeamManage::LeaderTimeOut() {
  SendLeaderAnswer(3);
}

// Each result from 2 to 5 ends the pending offer, 4 without a notice; other values are ignored.
void TCY_TeamManage::RevLeaderAnswer(uint8_t result, int32_t askedId) {
  if (result < 2 || result > 5) return;
  LeaderCandidateId = 0;
  LeaderAnswer = 0;
  if (result == 2) SystemNotice(GetPlayerDisplayName(askedId) + "拒絕接任這個隊伍的隊長"_b5, 2000);
  if (result == 3) SystemNotice("對方無回應"_b5, 2000);
  if (result == 5) SystemNotice("對方忙碌中"_b5, 2000);
}

// Swaps the two leaders inside the new leader's own copy of the list, which it must already hold
// from CopyTeamToMembers. If B takes over from L with the members A, B, C, the list becomes A, L,
// C under B, and the count stays the same.
void TCY_TeamManage::RevChangeLeader(int32_t newLeaderId, int32_t oldLeaderId) {
  TBasePlayer* leader = TeamFigureById(newLeaderId);
  TBasePlayer* old = TeamFigureById(oldLeaderId);
  if (old && old != g_Player) {
    if (Fishing(*old)) return SystemNotice("對方釣魚中"_b5, 2000);
    if (old->AutoGather != 0) return SystemNotice("對方自動採集中"_b5, 2000);
  }
  if (!leader || !old || leader == old) return;
  TBasePlayer& l = *leader;
  l.TeamLeaderId = newLeaderId;
  for (int k = 1; k <= CountOf(l); ++k) {
    TTeamMember& entry = l.TeamMembers[static_cast<size_t>(k)];
    if (entry.Id == newLeaderId) {
      entry = {oldLeaderId, TeamSceneIndexOf(*old)};
      break;
    }
  }
  l.TeamRole = 1;
  // This also turns the old leader into a member, as it now stands in the list.
  CopyTeamToMembers(l);
  PlaceOnLeader(*old, l);
  if (&l == g_Player) {
    LeaderCandidateId = 0;
    LeaderAnswer = 0;
    const std::string text = GetPlayerDisplayName(oldLeaderId) + "指定你為新隊長"_b5;
    TeamChatLine(oldLeaderId, text);
    SystemNotice(text, 2000);
    SetTeamButton(2);
    return;
  }
  // Only a change in the player's own team is announced. A player who has just handed over the
  // lead is found as well, through the entry rewritten above.
  bool listed = false;
  for (int k = 1; k <= CountOf(l) && g_Player; ++k)
    listed = listed || l.TeamMembers[static_cast<size_t>(k)].Id == g_Player->Id;
  if (!listed) return;
  LeaderCandidateId = 0;
  LeaderAnswer = 0;
  HideHomeWindows();
  const std::string text = GetPlayerDisplayName(newLeaderId) + "接任為隊長"_b5;
  TeamChatLine(oldLeaderId, text);
  SystemNotice(text, 2000);
}

// An answer from someone other than the last player asked is dropped, as is one that comes when
// nobody is noted.
void TCY_TeamManage::RevJoinAnswer(uint8_t kind, int32_t askedId) {
  if (askedId != TargetId || TargetId == 0) return;
  const std::string name = NameOfAsked();
  if (kind == 1) SystemNotice(name + "同意你的加入"_b5, 1000);
  if (kind == 2) SystemNotice(name + "拒絕你的加入"_b5, 1000);
  if (kind == 3) SystemNotice(name + "無回應"_b5, 1000);
}

void TCY_TeamManage::RevInviteAnswer(uint8_t kind, int32_t invitedId) {
  // Index 0 means not found, so an answer from a player who has left the scene gives no notice.
  if (!g_HumManage || g_HumManage->IndexOfId(invitedId) == 0) return;
  const std::string name = NameOfAsked();
  if (kind == 1) SystemNotice(name + "同意你的邀請"_b5, 1000);
  if (kind == 2) SystemNotice(name + "拒絕你的邀請"_b5, 1000);
  if (kind == 3) SystemNotice(name + "無回應"_b5, 1000);
}

void TCY_TeamManage::RevShowBanner(const std::vector<int32_t>& ids) {
  for (const int32_t id : ids) {
    TBasePlayer* f = TeamFigureById(id);
    if (!f) continue;
    TBasePlayer* leader = (g_Player && f->TeamLeaderId == g_Player->Id && f->TeamLeaderId != 0)
                              ? g_Player
                              : TeamFigureById(f->TeamLeaderId);
    if (!leader) continue;
    // The banners of the listed members are taken down first, so a banner passes from one member
    // to another instead of standing twice. A figure without a team has leader id 0 and never gets
    // here.
    for (int k = 1; k <= CountOf(*leader); ++k) {
      const TTeamMember& entry = leader->TeamMembers[static_cast<size_t>(k)];
      if (TBasePlayer* m = TeamFigureOfEntry(entry.Id, entry.Index)) m->HideTeamBanner();
    }
    f->ShowBanner();
  }
}

void TCY_TeamManage::RevHideBanner(int32_t id) {
  if (TBasePlayer* f = TeamFigureById(id)) f->HideTeamBanner();
}

// Reasons 4 and 5 depend on the scene, with separate texts for the arena and the tower and none
// elsewhere. 4 addresses the player who wants to join, 5 the team that would take someone in.
void TCY_TeamManage::RevTeamRefuse(uint8_t reason) {
  const uint16_t scene = g_Player ? g_Player->SceneId : 0;
  const bool arena = scene == kArenaScene;
  const bool tower = scene >= kFirstTowerScene && scene <= kLastTowerScene;
  switch (reason) {
    case 1:
      return SystemNotice("對方對伍人數己滿"_b5, 1200);
    case 2:
      return SystemNotice("本隊人數己滿"_b5, 1200);
    case 3:
      return SystemNotice("該玩家忙碌中,暫無法組隊"_b5, 1200);
    case 4:
      if (arena) SystemNotice("不可與戰勝場次比自己多的玩家組隊喔!"_b5, 2000);
      if (tower) SystemNotice("你在試煉之塔挑戰的樓層低於此隊伍!無法與本隊伍組隊。"_b5, 2000);
      return;
    case 5:
      if (arena) SystemNotice("不可讓戰勝場次比自己低的人入隊喔!"_b5, 2000);
      if (tower) SystemNotice("對方在試煉之塔挑戰的樓層低於本隊伍，因此無法入隊。"_b5, 2000);
      return;
    default:
      return;
  }
}

// The state is stored for any figure that exists; the sound needs more. It plays on the step from
// 0 to 1 once the scene is ready, so setting 1 twice sounds once and states set before that stay
// silent. The old state must therefore be read before it is overwritten.
void TCY_TeamManage::SetMapNpcState(uint16_t index, uint8_t state) {
  if (index > kMapNpcs) return;
  TMapNpc* npc = g_MapNpcs[index].get();
  if (!npc) return;
  const uint8_t old = npc->VisState;
  npc->VisState = state;
  // Guards the cast to 16 bits: an id of 65537 would wrap to 1 and find another figure's record.
  if (!FNpc || npc->Id <= 0 || npc->Id > 0xFFFF) return;
  const uint16_t record = FNpc->IndexOfId(static_cast<uint16_t>(npc->Id));
  if (record == 0) return;
  const uint16_t sound = FNpc->Record(record).SoundNumber;
  if (!g_HumManage || g_HumManage->SceneReady == 0 || sound == 0 || old != 0 || state != 1) return;
  char file[32];
  // The number is padded to four digits, so sound 37 becomes wav0037.wav; a five-digit number
  // still fits the buffer.
  std::snprintf(file, sizeof file, "sound\\wav%04u.wav", static_cast<unsigned>(sound));
  if (PlaySound) {
    PlaySound(file);
  } else {
    PlaySoundFile(file);
  }
}

/*
 * Puts another player's join request or invitation to the player as a yes/no question and sends
 * the choice to the server. An incoming request stores who asked, opens the question and stamps
 * ShownTick; a click, or the time limit checked while drawing, ends in Answer, which hides the
 * box, keeps the reply in ReplyKind and sends. An accept must first pass local checks, and a
 * failed one asks again. The riding question borrows the shared speaker box and keeps just the pet
 * slot.
 */
#include "social/CY_TeamMenu.h"

#include <string>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/se_ItemObject.h"
#include "net/DZ_Connect.h"
#include "platform/clock.h"
#include "shell/DZ_GameGlobals.h"
#include "social/CY_Team.h"
#include "social/TeamMessages.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"

TCY_AskTeamMenu* CY_AskTeamMenu = nullptr;
TCY_InviteTeamMenu* CY_InviteTeamMenu = nullptr;
TCY_RidingMenu* CY_RidingMenu = nullptr;

namespace {

constexpr int32_t kScreenWidth = 800;
constexpr int32_t kScreenHeight = 600;
constexpr int32_t kEdge = 10;

uint32_t Tick() {
  return platform::GetClock().GetTickCount();
}

// A figure of the scene (not the player) by id; null when it is not there.
TPlayers* SceneFigure(int32_t id) {
  if (!g_HumManage || id == 0) return nullptr;
  return SceneHuman(g_HumManage->IndexOfId(id));
}

bool SitsInVehicle(const THuman& f) {
  return f.VehicleState == 2;
}

int TeamCountOf(const TBasePlayer& f) {
  return f.TeamCount;
}

void CancelDrag() {
  if (DragItem) DragItem->CancelDrag();
}

// Returns true every time, so it can close an && chain: the notice appears only when the
// conditions before it hold, and the caller then takes its refusal branch.
bool BoxRefused(const std::string& text, int32_t ms) {
  SystemNotice(text, ms);
  return true;
}

}  // namespace

// The boxes ask while the game goes on: they hold no modal mode.
TCY_AskTeamMenu::TCY_AskTeamMenu() {
  Name = "TCY_AskTeamMenu";
  FixedPosition = true;
  SetModal(false);
  SetVisible(false);
}

TCY_InviteTeamMenu::TCY_InviteTeamMenu() {
  Name = "TCY_InviteTeamMenu";
  SetModal(false);
  SetVisible(false);
}

TCY_RidingMenu::TCY_RidingMenu() {
  Name = "TCY_RidingMenu";
  SetVisible(false);
}

void TCY_AskTeamMenu::Show() {
  TSe_TalkMsgFormPlus::Show();
  ShownTick = Tick();
}

void TCY_AskTeamMenu::Ask() {
  TPlayers* requester = SceneFigure(CY_TeamManage ? CY_TeamManage->RequesterId : 0);
  if (!requester) return;
  SetSpeaker(requester, 0, 0);
  ShowQuestion(
      "請讓我加入你的隊伍吧!!"_b5, false, false, [this] { AcceptClick(); },
      [this] { RefuseClick(); });
  // A new request asked while the box was open has its own time.
  ShownTick = Tick();
}

void TCY_AskTeamMenu::RevJoinRequest(int32_t requesterId) {
  // Stored before the scene check because Ask reads the requester back from the team manager.
  if (CY_TeamManage) CY_TeamManage->RequesterId = requesterId;
  if (!SceneFigure(requesterId)) return;
  CancelDrag();
  Ask();
  // The box opens where the player stands.
  if (g_Player) {
    FullLeft = g_Player->ScreenX;
    FullTop = g_Player->ScreenY;
  }
}

void TCY_AskTeamMenu::Answer(uint8_t kind) {
  Hide();
  // The send call names the message but not the answer, so the reply has to be in its field first.
  ReplyKind = kind;
  if (FConnect) FConnect->SedMessage(kTeamMajor, kTeamJoinAnswer, 0);
}

void TCY_AskTeamMenu::RefuseClick() {
  Answer(2);
}

void TCY_AskTeamMenu::AcceptClick() {
  // A refused accept leaves the question open (its time keeps running).
  const auto stay = [this] {
    // Ask stamps the current time, so the old stamp is put back afterwards; otherwise each refused
    // accept would start another 5,000 ms.
    const uint32_t shown = ShownTick;
    Ask();
    ShownTick = shown;
  };
  if (!g_Player) return stay();
  const TPlayer& p = *g_Player;
  const TPlayers* requester = SceneFigure(CY_TeamManage ? CY_TeamManage->RequesterId : 0);
  const bool inVehicle = SitsInVehicle(p);
  if (TeamCountOf(p) >= TCY_TeamManage::kMaxMembers) return stay();
  // The leader and TeamCount members hold TeamCount + 1 seats. With one member, a vehicle of 2
  // seats is full (2 <= 2), while one of 3 still has room (3 <= 2 fails).
  if (inVehicle && p.Vehicle && TeamVehicleCapacity(p) <= TeamCountOf(p) + 1 &&
      BoxRefused("乘載人數已達上限"_b5, 1500))
    return stay();
  if (requester && SitsInVehicle(*requester) && BoxRefused("該玩家已乘坐交通工具"_b5, 1500))
    return stay();
  if (inVehicle && requester && requester->RidingPet != 0 &&
      BoxRefused("該玩家已騎乘寵物"_b5, 1500))
    return stay();
  if (p.UseUtensil != 0) return stay();
  const bool transformed = requester && requester->TransformNpcId != 0;
  if (transformed && inVehicle && BoxRefused("變身不能搭乘交通工具"_b5, 2000)) return stay();
  if (transformed && (p.Soaking != 0 || p.Bathing != 0) && BoxRefused("變身不能泡澡"_b5, 2000))
    return stay();
  Answer(1);
}

void TCY_AskTeamMenu::Render(TSe_HInputDevice& Input) {
  // The box stays on the screen wherever the player stood.
  const auto keep = [](int32_t& edge, int32_t size, int32_t screen) {
    size += size % 2;  // the panel shows an odd size one pixel larger
    // An edge closer than 10 pixels to the border snaps onto it: 5 becomes 0, and a box 300 wide
    // at 495 ends at 795, past 790, so it moves to 500.
    if (edge < kEdge) edge = 0;
    if (edge + size > screen - kEdge) edge = screen - size;
  };
  keep(FullLeft, FullWidth, kScreenWidth);
  keep(FullTop, FullHeight, kScreenHeight);
  TSe_TalkMsgFormPlus::Render(Input);
  // Answer hides the box, so the Visible test keeps the next frame from sending a second timeout.
  if (Visible && platform::TickElapsed(Tick(), ShownTick) >= kAnswerMs) {
    SystemNotice("你太久沒有回應組隊訊息,己關閉"_b5, 1000);
    Answer(3);
  }
}

void TCY_InviteTeamMenu::Show() {
  TSe_TalkMsgFormPlus::Show();
  ShownTick = Tick();
}

void TCY_InviteTeamMenu::Ask() {
  TPlayers* inviter = SceneFigure(InviterId);
  if (!inviter) return;
  SetSpeaker(inviter, 0, 0);
  ShowQuestion(
      "我有這個榮幸,請你加入我的隊伍嗎?"_b5, false, false, [this] { AcceptClick(); },
      [this] { RefuseClick(); });
  ShownTick = Tick();
}

void TCY_InviteTeamMenu::RevInvite(int32_t inviterId) {
  // The invitation ends here with a notice alone: no question opens and no answer goes to the
  // server.
  if (g_Player && SitsInVehicle(*g_Player)) {
    SystemNotice("請先取消交通工具"_b5, 1200);
    return;
  }
  // InviterId changes only for an inviter found in the scene, so a question already open keeps its
  // own inviter.
  if (!SceneFigure(inviterId)) return;
  InviterId = inviterId;
  CancelDrag();
  Ask();
}

void TCY_InviteTeamMenu::Answer(uint8_t kind) {
  Hide();
  ReplyKind = kind;
  if (FConnect) FConnect->SedMessage(kTeamMajor, kTeamInviteAnswer, 0);
}

void TCY_InviteTeamMenu::RefuseClick() {
  Answer(2);
}

void TCY_InviteTeamMenu::AcceptClick() {
  const auto stay = [this] {
    const uint32_t shown = ShownTick;
    Ask();
    ShownTick = shown;
  };
  if (!g_Player) return stay();
  const TPlayer& p = *g_Player;
  if (TeamCountOf(p) >= TCY_TeamManage::kMaxMembers) return stay();
  if (SitsInVehicle(p) && BoxRefused("請先取消交通工具"_b5, 1200)) return stay();
  const TPlayers* inviter = SceneFigure(InviterId);
  // From here on the inviter is not null, which the later checks rely on.
  if (!inviter) return stay();
  const bool inviterInVehicle = SitsInVehicle(*inviter);
  if (inviterInVehicle && inviter->Vehicle &&
      TeamVehicleCapacity(*inviter) <= TeamCountOf(*inviter) + 1 &&
      BoxRefused("乘載人數已達上限"_b5, 1500))
    return stay();
  if (inviterInVehicle && p.RidingPet != 0 && BoxRefused("邀請的玩家已乘坐交通工具"_b5, 1500))
    return stay();
  const bool transformed = p.TransformNpcId != 0;
  if (transformed && inviterInVehicle && BoxRefused("變身不能搭乘交通工具"_b5, 2000)) return stay();
  if (transformed && (inviter->Soaking != 0 || inviter->Bathing != 0) &&
      BoxRefused("變身不能泡澡"_b5, 2000))
    return stay();
  Answer(1);
}

void TCY_InviteTeamMenu::Render(TSe_HInputDevice& Input) {
  TSe_TalkMsgFormPlus::Render(Input);
  if (Visible && platform::TickElapsed(Tick(), ShownTick) >= kAnswerMs) {
    SystemNotice("你太久沒有回應組隊訊息,己關閉"_b5, 1000);
    Answer(3);
  }
}

void TCY_RidingMenu::AskRide(const THuman& pet) {
  if (!g_Player || !Se_TalkMsgFormPlus) return;
  Slot = 0;
  // The slot is found by the figure's address; a pet that is in none of the player's slots leaves
  // 0, and no question is asked.
  for (int slot = 1; slot <= kPetSlots; ++slot)
    if (g_Player->Pet(slot) == &pet) Slot = static_cast<uint8_t>(slot);
  if (Slot == 0) return;
  // The callbacks keep a pointer to this menu, so it has to outlive the question in the speaker
  // box.
  Se_TalkMsgFormPlus->ShowQuestion(
      "是否要騎乘？"_b5, false, false, [this] { RideClick(); }, [this] { Hide(); });
}

void TCY_RidingMenu::RideClick() {
  if (FConnect) FConnect->SedMessage(kPetMajor, kRideRequest, 0);
  Hide();
}

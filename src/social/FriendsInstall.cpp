/*
 * Connects the friends, block list, blacklist and magnet windows to the chat, figure, item and
 * organisation code through hooks and registered steps. The lambdas keep no window pointers: they
 * read the globals at call time, and a missing window gives a neutral answer such as false, 0 or
 * no contact. Most facts come from the one table FriendsWindow->Friends, which figure events
 * update and chat lookups read. Entering a scene loads the block list, and the reset steps save
 * and empty it and clear the friends table.
 */
#include <optional>
#include <string>

#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "characters/FigureDataNeighbours.h"
#include "characters/FigureMessageNeighbours.h"
#include "characters/FigureNeighbours.h"
#include "characters/PlayerStateNeighbours.h"
#include "characters/SceneMessages.h"
#include "characters/WorldPlayerNeighbours.h"
#include "guild/CY_Organ.h"
#include "guild/OrganNeighbours.h"
#include "hud/ChatNeighbours.h"
#include "hud/HudNeighbours.h"
#include "hud/Se_StatusInfoForm.h"
#include "hud/Se_SystemForm.h"
#include "items/AC_Item.h"
#include "items/ItemRuleNeighbours.h"
#include "items/ItemWindowNeighbours.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_GameStatus.h"
#include "shell/DZ_Loader.h"
#include "shell/DZ_Reset.h"
#include "social/AC_ICQList.h"
#include "social/EmotionForm.h"
#include "social/Friends.h"
#include "social/HL_BlackNameList.h"
#include "social/HL_MagnetForm.h"
#include "social/se_BlockMsg.h"
#include "support/seam_calls.h"
#include "ui/se_Editor.h"

namespace {

// Builds the chat's view of a friend, or none for a null record or id 0. Presence has two sources:
// the world player list gives 0 or 3 first, and the statuses kept by EmotionForm replace that
// while the server flag is set.
std::optional<TChatContact> FriendContact(const TFriendRecord* record) {
  if (!record || record->Id == 0) return std::nullopt;
  TChatContact contact;
  contact.Id = record->Id;
  contact.Name = record->Name;
  contact.BodyType = record->BodyType;
  contact.Look = record->Figure2;
  contact.VipLevel = record->VipLevel;
  // A friend the world list does not hold is off line: not reachable.
  contact.State = WHumManage && WHumManage->FindById(record->Id) ? 0 : 3;
  // While the server's flag is set, the statuses of 14/9 tell who is on line.
  if (FCtrl && FCtrl->ServerFlag != 0 && EmotionForm) {
    // FriendStatus is indexed by record number from 1, so 0 can mean not found and becomes off
    // line. With the flag set, a friend in record 4 whose FriendStatus[4] is 0 gets state 0 even
    // if the world list lacks him.
    const int k = EmotionForm->FriendIndexById(record->Id);
    contact.State = k == 0 ? kFriendOffline : EmotionForm->FriendStatus[static_cast<size_t>(k)];
  }
  return contact;
}

void InstallFriendMakers() {
  SetWindowMaker("TAC_ICQList", FriendsWindow);
  SetWindowMaker("TSe_BlockMsgList", BlockMsgList);
  SetWindowMaker("THL_BlackNameListForm", BlackNameListForm);
  SetWindowMaker("THL_MagnetForm", MagnetForm);
}

// The block list is asked by id alone, while the blacklist needs id and name together.
void FillFriendChatSeams() {
  ChatNeighbours.IsBlockedPlayer = [](int32_t id) {
    return BlockMsgList && BlockMsgList->IsBlocked(id);
  };
  ChatNeighbours.IsBlacklisted = [](int32_t id, const std::string& name) {
    return BlackNameListForm && BlackNameListForm->IsBlacklisted(id, name);
  };
  ChatNeighbours.FriendsLoaded = [] { return FriendsWindow && FriendsWindow->Friends.Loaded; };
  // The member list's presence choice is the friends window's own state too.
  OrganNeighbours.SetOwnPresence = [](uint8_t state) {
    // MyState is also what the 5/7 builder sends, so a choice made in the member list goes out
    // with the next own-state message.
    if (FriendsWindow) FriendsWindow->MyState = state;
  };
  ChatNeighbours.FriendById = [](int32_t id) -> std::optional<TChatContact> {
    if (!FriendsWindow) return std::nullopt;
    const TFriendTable& t = FriendsWindow->Friends;
    const int r = t.FindFriendById(id);
    // Record numbers start at 1 and 0 means no such friend, so it must be tested before Record is
    // called.
    return r == 0 ? std::nullopt : FriendContact(t.Record(r));
  };
  ChatNeighbours.FriendByName = [](const std::string& name) -> std::optional<TChatContact> {
    if (!FriendsWindow) return std::nullopt;
    const TFriendTable& t = FriendsWindow->Friends;
    const int r = t.FindFriendByName(name);
    return r == 0 ? std::nullopt : FriendContact(t.Record(r));
  };
  ChatNeighbours.SetBlackListName = [](const std::string& name) {
    // This only fills the name field; nothing is requested until the player presses the window's
    // add button.
    if (BlackNameListForm && BlackNameListForm->NameEdit)
      BlackNameListForm->NameEdit->SetText(name);
  };
}

void FillFriendFigureSeams() {
  HudNeighbours.FriendCount = [] { return FriendsWindow ? FriendsWindow->Friends.FriendCount : 0; };
  SystemFormNeighbours.ToggleBlackList = [] {
    if (BlackNameListForm) BlackNameListForm->ToggleShow();
  };
  ItemWindowNeighbours.StopMagnet = [] {
    // Only a marked slot means there is a summons to decline, so without one this does nothing.
    if (MagnetForm && MagnetForm->MarkedSlot != 0) MagnetForm->DeclineSummons();
  };
  // A friend who left or came is shown again when the window is up.
  const auto refreshFor = [](int32_t id) {
    // A hidden window is left alone, and an id that is not a friend costs no refresh.
    if (FriendsWindow && FriendsWindow->Visible && FriendsWindow->Friends.IsFriendId(id))
      FriendsWindow->Refresh();
  };
  WorldPlayerNeighbours.FriendLeft = refreshFor;
  SceneNeighbours.RefreshSocialLists = refreshFor;
  // The friends table is updated before the organisation is tested, so it gets the level even when
  // there is no organisation manager.
  PlayerStateNeighbours.AdventureLevelChanged = [](int32_t id, uint8_t level) {
    if (FriendsWindow) FriendsWindow->Friends.SetFriendVipLevel(id, level);
    if (!CY_OrganManage) return;
    // Id 0 is excluded because it would match member records without a player. The loop does not
    // stop at the first match.
    for (TOrgMemberRec& member : CY_OrganManage->OrgMemberList)
      if (member.PlayerId == id && id != 0) member.LastByte = level;
  };
  // Level and career changes reach the friends table only while the server flag is set, and both
  // are stored as one byte.
  FigureDataNeighbours.PlayerLevelChanged.Add(
      [](int32_t id, int32_t level) {
        if (FriendsWindow && FCtrl && FCtrl->ServerFlag != 0)
          FriendsWindow->Friends.SetFriendLevel(id, static_cast<uint8_t>(level));
      },
      "friends");
  FigureMessageNeighbours.CareerChanged.Add(
      [](int32_t id, uint16_t career) {
        if (FriendsWindow && FCtrl && FCtrl->ServerFlag != 0)
          FriendsWindow->Friends.SetFriendCareer(id, static_cast<uint8_t>(career));
      },
      "friends");
  // The organisation member table keeps its members' look numbers (groups 1 and 5).
  FigureMessageNeighbours.LookNumberChanged.Add(
      [](int32_t id, int32_t look, uint8_t group) {
        // Group 1 goes to LookCode1 and group 5 to LookCode2; other groups are not kept. The loop
        // ends at the first member with the id.
        if (!CY_OrganManage || (group != 1 && group != 5)) return;
        for (TOrgMemberRec& member : CY_OrganManage->OrgMemberList) {
          if (member.PlayerId != id) continue;
          (group == 1 ? member.LookCode1 : member.LookCode2) = look;
          return;
        }
      },
      "friends");
  // The partner id is never set in this client: no partner.
  StatusWindowNeighbours.HasPartner = [] { return false; };
}

void JoinFriendClicksAndItems() {
  RegisterClickTool(
      TClickTool::kAddFriend,
      [](THuman& figure) {
        // Every click on a player reaches every tool: this one acts only in the add-friend
        // mode the function bar's "結交好友" sets, not in the trade's or the team's.
        if (FriendsWindow && Form1 && Form1->MouseMode == TForm1::kAddFriendMouseMode)
          FriendsWindow->RequestFriend(figure);
      },
      "friends");
  RegisterItemWindow(
      kCharmMagnetItem,
      [](uint8_t slot, uint16_t) {
        if (!MagnetForm) return;
        // The slot is stored before Show because the magnet request of variant 1 sends BagSlot to
        // the server.
        MagnetForm->BagSlot = slot;
        MagnetForm->Show();
      },
      "friends");
}

void AddFriendSteps() {
  // The block list is stored per server number and player id, so it can be loaded only once
  // g_Player exists. Without FCtrl the server number is 0, here and in the save, so both use the
  // same key.
  FlowSteps.EnterScene.Add(TEnterSceneStep::kButtonsBlockListWizard, [] {
    if (BlockMsgList && g_Player) BlockMsgList->Load(FCtrl ? FCtrl->ServerNumber : 0, g_Player->Id);
  });
  ResetSteps.Add(TResetStep::kMailAndBlocks, [] {
    if (!BlockMsgList) return;
    // Saving has to come before the two clears, or an empty list would be written. It also needs
    // the player's id, so this step must run before the id is reset; with id 0 the lists are
    // cleared unsaved.
    if (g_Player && g_Player->Id != 0)
      BlockMsgList->Save(FCtrl ? FCtrl->ServerNumber : 0, g_Player->Id);
    BlockMsgList->Clear();
    BlockMsgList->ClearIds();
  });
  ResetSteps.Add(TResetStep::kFriendsAndLogin, [] {
    if (FriendsWindow) FriendsWindow->Friends.Clear();
  });
}

}  // namespace

void InstallFriends() {
  InstallFriendMakers();
  FillFriendChatSeams();
  FillFriendFigureSeams();
  JoinFriendClicksAndItems();
  AddFriendSteps();
}

#pragma once
// The team's question boxes: the join-request box `TCY_AskTeamMenu` (another player asks to
// join the player's team), the invitation box `TCY_InviteTeamMenu` (another player invites
// the player) and the riding menu `TCY_RidingMenu`, which keeps the pet slot the riding
// question is about (its own window is never shown). Both boxes answer "no answer" by
// themselves after 5,000 ms without a click.
#include <cstdint>

#include "hud/Se_TalkMsgFormPlus.h"
#include "ui/se_UI.h"

class THuman;

class TCY_AskTeamMenu : public TSe_TalkMsgFormPlus {
 public:
  static constexpr uint32_t kAnswerMs = 5000;

  TCY_AskTeamMenu();

  // Server 13/1: the requester asks; a requester outside the scene gets no question.
  void RevJoinRequest(int32_t requesterId);
  void AcceptClick();
  void RefuseClick();

  void Render(TSe_HInputDevice& Input) override;
  void Show() override;

  uint8_t ReplyKind = 0;  // 1 agreed, 2 refused, 3 no answer
  uint32_t ShownTick = 0;

 private:
  void Ask();
  void Answer(uint8_t kind);
};

class TCY_InviteTeamMenu : public TSe_TalkMsgFormPlus {
 public:
  static constexpr uint32_t kAnswerMs = 5000;

  TCY_InviteTeamMenu();

  // Server 13/9: the inviter asks; none while the player sits in a vehicle.
  void RevInvite(int32_t inviterId);
  void AcceptClick();
  void RefuseClick();

  void Render(TSe_HInputDevice& Input) override;
  void Show() override;

  uint32_t ShownTick = 0;
  int32_t InviterId = 0;
  uint8_t ReplyKind = 0;

 private:
  void Ask();
  void Answer(uint8_t kind);
};

class TCY_RidingMenu : public TSe_Form {
 public:
  TCY_RidingMenu();

  // Asks in the speaker box whether the player rides the pet of the slot.
  void AskRide(const THuman& pet);
  // Sends the riding request for the stored slot's pet.
  void RideClick();

  uint8_t Slot = 0;  // 1..4
};

extern TCY_AskTeamMenu* CY_AskTeamMenu;
extern TCY_InviteTeamMenu* CY_InviteTeamMenu;
extern TCY_RidingMenu* CY_RidingMenu;

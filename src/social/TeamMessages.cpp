/*
 * Translates between the team messages and the objects that act on them. For a request, the
 * builder registered here takes its values from the manager, a box or the player at the moment of
 * sending, so the sender must store them there first. For a server message, a field struct reads
 * the bytes in wire order and a handler passes the values to the manager, a box or the player. The
 * handlers keep no state of their own.
 */
#include "social/TeamMessages.h"

#include <cstdint>

#include "characters/DZ_Player.h"
#include "hud/RE_BtnForms.h"
#include "net/DZ_Connect.h"
#include "net/MessageFields.h"
#include "net/MessageMajors.h"
#include "shell/HandlerNeeds.h"
#include "social/CY_Team.h"
#include "social/CY_TeamMenu.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"

namespace {

// Bytes left from the cursor to the end of the message.
size_t Remaining(const TMessageView& m) {
  // The cursor counts from 1: in a 10-byte message, cursor 1 leaves 10 bytes and cursor 11 leaves
  // 0. The comparison comes first because the unsigned subtraction would wrap to a huge number
  // once the cursor is past the end.
  return m.size() + 1 > m.cursor() ? m.size() + 1 - m.cursor() : 0;
}

struct TKindAndId {
  uint8_t Kind = 0;
  int32_t Id = 0;
  // The order of the reads is the wire layout, here the kind byte and then the id; swapping them
  // would misread both.
  void Read(TMessageView& m) {
    Kind = m.ReadByte();
    Id = m.ReadLong();
  }
};

struct TTwoIds {
  int32_t First = 0;
  int32_t Second = 0;
  void Read(TMessageView& m) {
    First = m.ReadLong();
    Second = m.ReadLong();
  }
};

struct TMapNpcStateFields {
  uint16_t Index = 0;
  uint8_t State = 0;
  void Read(TMessageView& m) {
    Index = m.ReadWord();
    State = m.ReadByte();
  }
};

TCY_TeamManage* TeamManager() {
  return CY_TeamManage;
}

using TFields = const TMessageContext&;

void Send(TFConnect& connect, uint8_t major, uint8_t sub, TMessageBuilder builder) {
  connect.RegisterBuilder(major, sub, std::move(builder));
}

void InstallBuilders(TFConnect& connect) {
  // Every team request takes its fields from the manager or the box that sends it; without
  // them nothing is sent.
  Send(connect, kTeamMajor, kTeamJoin, [](TMessageWriter& m, uint8_t, int32_t) {
    if (!TeamManager()) return false;
    m.Long(TeamManager()->TargetId);
    return true;
  });
  Send(connect, kTeamMajor, kTeamJoinAnswer, [](TMessageWriter& m, uint8_t, int32_t) {
    if (!TeamManager() || !CY_AskTeamMenu) return false;
    // The answer joins two sources, the kind from the box and the id from the manager, so both
    // must exist.
    m.Byte(CY_AskTeamMenu->ReplyKind).Long(TeamManager()->RequesterId);
    return true;
  });
  // The leader's mark on a member, and the mark taken off (the member field is 0 after a
  // mark was put on).
  Send(connect, kTeamMajor, kTeamMarkOn, [](TMessageWriter& m, uint8_t, int32_t) {
    if (!TeamManager()) return false;
    // The id is written before it is cleared; the other way round the message would carry 0.
    m.Long(TeamManager()->MarkMemberId);
    TeamManager()->MarkMemberId = 0;
    return true;
  });
  Send(connect, kTeamMajor, kTeamMarkOff, [](TMessageWriter& m, uint8_t, int32_t) {
    if (!TeamManager()) return false;
    m.Long(TeamManager()->MarkMemberId);
    return true;
  });
  Send(connect, kTeamMajor, kTeamInvite, [](TMessageWriter& m, uint8_t, int32_t) {
    if (!TeamManager()) return false;
    m.Long(TeamManager()->TargetId);
    return true;
  });
  Send(connect, kTeamMajor, kTeamInviteAnswer, [](TMessageWriter& m, uint8_t, int32_t) {
    // The invitation box holds both the answer and the inviter, so this reply does not need the
    // manager.
    if (!CY_InviteTeamMenu) return false;
    m.Byte(CY_InviteTeamMenu->ReplyKind).Long(CY_InviteTeamMenu->InviterId);
    return true;
  });
  Send(connect, kTeamMajor, kTeamAskLeave, [](TMessageWriter& m, uint8_t, int32_t) {
    if (!TeamManager()) return false;
    m.Long(TeamManager()->KickTargetId);
    return true;
  });
  // The variant chooses the layout, and the first byte repeats it: an offer to id 500 is byte 1
  // and long 500, a refusal is byte 2 and the answer byte, an acceptance is byte 3 alone. Any
  // other variant sends nothing.
  Send(connect, kTeamMajor, kTeamLeadership, [](TMessageWriter& m, uint8_t, int32_t variant) {
    if (!TeamManager()) return false;
    switch (variant) {
      case kLeaderOffer:
        m.Byte(1).Long(TeamManager()->LeaderCandidateId);
        return true;
      case kLeaderDeclined:
        m.Byte(2).Byte(TeamManager()->LeaderAnswer);
        return true;
      case kLeaderAccepted:
        m.Byte(3);
        return true;
      default:
        return false;
    }
  });
  Send(connect, kPetMajor, kRideRequest, [](TMessageWriter& m, uint8_t, int32_t) {
    if (!CY_RidingMenu || !g_Player) return false;
    // The box keeps a slot, while the message needs the pet's id. The slot is looked up at sending
    // time, and if it holds no pet by then the request is dropped.
    const TFollowNpc* pet = g_Player->Pet(CY_RidingMenu->Slot);
    if (!pet) return false;
    m.Long(pet->Id);
    return true;
  });
}

void RevLeft(TFields context, const TLongField& f) {
  // The manager goes first, so the role tested below is the one left after it has handled the
  // departure. The button is then reset when the player is the one who left, or has no team any
  // more although another id was named.
  if (Need(context, TeamManager(), "team manager")) TeamManager()->RevLeaveTeam(f.Value);
  if (g_Player && (f.Value == g_Player->Id || g_Player->TeamRole == 0) && RE_FuncBtnForm)
    RE_FuncBtnForm->SetTeamButton(1);
}

void RevLeadership(TFields, const TLeadershipFields& f) {
  TCY_TeamManage* manager = TeamManager();
  if (!manager) return;
  // The steps exclude each other, and a step other than 1, 2 or 3 changes nothing. For step 2 the
  // second id is still 0 unless the result was 2.
  if (f.Step == 1) manager->RevAskLeader(f.FirstId);
  if (f.Step == 2) manager->RevLeaderAnswer(f.Result, f.SecondId);
  if (f.Step == 3) manager->RevChangeLeader(f.FirstId, f.SecondId);
}

}  // namespace

void TTeamListFields::Read(TMessageView& m) {
  // Each turn reads one record: a leader with two members takes 4 + 1 + 8 = 13 bytes. A read past
  // the end makes IsShort true, which stops both loops.
  while (Remaining(m) >= 2 && !m.IsShort()) {
    TCY_TeamManage::TListRecord record;
    record.LeaderId = m.ReadLong();
    const uint8_t count = m.ReadByte();
    // The count comes from the message and can be as high as 255, so the loop also watches
    // IsShort; a count of 200 with only two ids present ends when the bytes run out.
    for (int k = 0; k < count && !m.IsShort(); ++k) record.Members.push_back(m.ReadLong());
    Records.push_back(std::move(record));
  }
}

void TTeamBannerFields::Read(TMessageView& m) {
  // Only whole ids are read: 10 remaining bytes give two ids, and the last 2 bytes stay unread.
  const size_t count = Remaining(m) / 4;
  for (size_t k = 0; k < count; ++k) Ids.push_back(m.ReadLong());
}

// The length depends on the step: 5 bytes for step 1, 2 or 6 for step 2, and 9 for step 3. Fields
// a step does not carry keep their 0.
void TLeadershipFields::Read(TMessageView& m) {
  Step = m.ReadByte();
  if (Step == 1) FirstId = m.ReadLong();
  if (Step == 2) {
    Result = m.ReadByte();
    if (Result == 2) SecondId = m.ReadLong();
  }
  if (Step == 3) {
    FirstId = m.ReadLong();
    SecondId = m.ReadLong();
  }
}

// The numbers registered here are those of server messages and are separate from the request
// constants: 5 going out puts a mark on a member, while 5 coming in reports that someone joined.
void InstallTeamMessages(TFConnect& connect) {
  InstallBuilders(connect);
  connect.RegisterHandler(kTeamMajor, 1,
                          Decoded<TLongField>([](TFields context, const TLongField& f) {
                            if (Need(context, CY_AskTeamMenu, "team request window"))
                              CY_AskTeamMenu->RevJoinRequest(f.Value);
                          }));
  connect.RegisterHandler(kTeamMajor, 2, Decoded<TByteField>([](TFields, const TByteField& f) {
                            // The text says that the other player is busy; other values are
                            // ignored.
                            if (f.Value == 1) SystemNotice("對方忙碌中"_b5, 2000);
                          }));
  connect.RegisterHandler(kTeamMajor, 3,
                          Decoded<TKindAndId>([](TFields context, const TKindAndId& f) {
                            // The two targets are independent: the manager still receives the
                            // answer when the box is missing.
                            if (Need(context, CY_AskTeamMenu, "team request window"))
                              CY_AskTeamMenu->ReplyKind = f.Kind;
                            if (TeamManager()) TeamManager()->RevJoinAnswer(f.Kind, f.Id);
                          }));
  connect.RegisterHandler(kTeamMajor, 4, Decoded<TLongField>(RevLeft));
  connect.RegisterHandler(kTeamMajor, 5, Decoded<TTwoIds>([](TFields context, const TTwoIds& f) {
                            if (Need(context, TeamManager(), "team manager"))
                              TeamManager()->RevJoinTeam(f.First, f.Second);
                          }));
  connect.RegisterHandler(kTeamMajor, 6,
                          Decoded<TTeamListFields>([](TFields context, const TTeamListFields& f) {
                            if (Need(context, TeamManager(), "team manager"))
                              TeamManager()->RevTeamList(f.Records);
                          }));
  connect.RegisterHandler(kTeamMajor, 7,
                          Decoded<TLongField>([](TFields context, const TLongField& f) {
                            // A mark is just this id on the player; message 8 takes it off by
                            // storing 0.
                            if (Need(context, g_Player, "player")) g_Player->TeamMarkId = f.Value;
                          }));
  connect.RegisterHandler(kTeamMajor, 8, Decoded<TNoFields>([](TFields context, const TNoFields&) {
                            if (Need(context, g_Player, "player")) g_Player->TeamMarkId = 0;
                          }));
  connect.RegisterHandler(kTeamMajor, 9,
                          Decoded<TLongField>([](TFields context, const TLongField& f) {
                            if (Need(context, CY_InviteTeamMenu, "team invitation window"))
                              CY_InviteTeamMenu->RevInvite(f.Value);
                          }));
  connect.RegisterHandler(kTeamMajor, 10,
                          Decoded<TKindAndId>([](TFields context, const TKindAndId& f) {
                            if (Need(context, TeamManager(), "team manager"))
                              TeamManager()->RevInviteAnswer(f.Kind, f.Id);
                          }));
  connect.RegisterHandler(
      kTeamMajor, 11, Decoded<TTeamBannerFields>([](TFields context, const TTeamBannerFields& f) {
        if (Need(context, TeamManager(), "team manager")) TeamManager()->RevShowBanner(f.Ids);
      }));
  connect.RegisterHandler(kTeamMajor, 12,
                          Decoded<TLongField>([](TFields context, const TLongField& f) {
                            if (Need(context, TeamManager(), "team manager"))
                              TeamManager()->RevHideBanner(f.Value);
                          }));
  connect.RegisterHandler(kTeamMajor, 13,
                          Decoded<TByteField>([](TFields context, const TByteField& f) {
                            if (Need(context, TeamManager(), "team manager"))
                              TeamManager()->RevTeamRefuse(f.Value);
                          }));
  connect.RegisterHandler(kTeamMajor, 14, Decoded<TByteField>([](TFields, const TByteField& f) {
                            // Value 1 says that a transformed player cannot board a vehicle; 2 and
                            // 3 share the text that a transformed player cannot bathe.
                            if (f.Value == 1) SystemNotice("變身不能搭乘交通工具"_b5, 2000);
                            if (f.Value == 2 || f.Value == 3) SystemNotice("變身不能泡澡"_b5, 2000);
                          }));
  connect.RegisterHandler(kTeamMajor, 15, Decoded<TLeadershipFields>(RevLeadership));
  connect.RegisterHandler(
      kMapNpcMajor, kMapNpcState,
      Decoded<TMapNpcStateFields>([](TFields context, const TMapNpcStateFields& f) {
        // This is the same manager method that the SetMapNpcState hook in InstallTeams calls, so
        // both routes change the state in one place.
        if (Need(context, TeamManager(), "team manager"))
          TeamManager()->SetMapNpcState(f.Index, f.State);
      }));
}

/*
 * Joins the friend, blacklist, own-state and charm magnet messages to the windows that hold their
 * data. Going out, a builder writes values already set on FriendsWindow, BlackNameListForm or
 * MagnetForm, so these have to be set before the message is sent. Coming in, a field struct reads
 * the bytes in wire order and a handler passes the decoded values to the window. Where friend
 * records change as a whole, the handler also calls Refresh once the table has them. Messages
 * without fields only show a notice.
 */
#include "social/FriendMessages.h"

#include <string>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "net/DZ_Connect.h"
#include "net/MessageFields.h"
#include "shell/HandlerNeeds.h"
#include "social/AC_ICQList.h"
#include "social/HL_BlackNameList.h"
#include "social/HL_MagnetForm.h"
#include "social/MailForms.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"

namespace {

using TFriendContext = const TMessageContext&;

struct TFriendIdAndByte {
  int32_t Id = 0;
  uint8_t Value = 0;
  void Read(TMessageView& m) {
    Id = m.ReadLong();
    Value = m.ReadByte();
  }
};

// The text is cut while it is read, so the world player list and the friends table are both given
// the same cut text.
struct TFriendIdAndText {
  int32_t Id = 0;
  std::string Text;
  void Read(TMessageView& m) {
    Id = m.ReadLong();
    Text = CutFriendText(m.ReadString());
  }
};

// The three record messages share TFriendFields and differ in where reading stops: an added friend
// (14/11) ends at the nickname, an update (14/8) at the second text, and a record of the list
// (14/5) is read whole.
struct TFriendAddedFields {
  TFriendFields Friend;
  void Read(TMessageView& m) { Friend.Read(m, TFriendFields::TShape::kThroughNickname); }
};

struct TFriendUpdateFields {
  TFriendFields Friend;
  void Read(TMessageView& m) { Friend.Read(m, TFriendFields::TShape::kThroughSecondText); }
};

// 14/13: the result, then (results 0 and 3) the list to the end.
struct TBlacklistFields {
  uint8_t Result = 0;
  std::string Rest;
  void Read(TMessageView& m) {
    Result = m.ReadByte();
    // The list is copied as raw bytes; ParseBlacklist takes it apart later, and only for the
    // results that use it.
    Rest = std::string(m.ReadRest());
  }
};

// Each builder tests its window and fields before it writes, and returns false with nothing
// written when they do not allow the message. The lambdas read the window globals when they run,
// so registering them does not need the windows to exist.
void InstallFriendBuilders(TFConnect& connect) {
  connect.RegisterBuilder(kFriendMajor, kFriendAsk, [](TMessageWriter& m, uint8_t, int32_t) {
    if (!FriendsWindow || FriendsWindow->TargetId == 0) return false;
    m.Long(FriendsWindow->TargetId);
    return true;
  });
  // The answer goes to the same TargetId that the request builder uses, so both fields must belong
  // to the same player when this runs.
  connect.RegisterBuilder(kFriendMajor, kFriendAnswer, [](TMessageWriter& m, uint8_t, int32_t) {
    if (!FriendsWindow) return false;
    m.Long(FriendsWindow->TargetId).Byte(FriendsWindow->Answer);
    return true;
  });
  connect.RegisterBuilder(kFriendMajor, kFriendDelete, [](TMessageWriter& m, uint8_t, int32_t) {
    if (!FriendsWindow || FriendsWindow->DeleteId == 0) return false;
    m.Long(FriendsWindow->DeleteId);
    return true;
  });
  connect.RegisterBuilder(
      kFriendMajor, kBlacklistRequest, [](TMessageWriter& m, uint8_t, int32_t variant) {
        // Variant 3 is the bare byte and needs no window. Variants 1 (add) and 2 (remove) are
        // followed by the pending id and name, which AddClick and RemoveClick set before they call
        // Send.
        if (variant == 3) {
          m.Byte(3);
          return true;
        }
        if ((variant != 1 && variant != 2) || !BlackNameListForm) return false;
        const THL_BlackNameListForm& list = *BlackNameListForm;
        m.Byte(static_cast<uint8_t>(variant)).Long(list.PendingId).String(list.PendingName);
        return true;
      });
  connect.RegisterBuilder(kStateMajorOwn, kOwnStateSub, [](TMessageWriter& m, uint8_t, int32_t) {
    if (!FriendsWindow) return false;
    m.Byte(FriendsWindow->MyState);
    return true;
  });
  // The variant goes first and decides what follows: 1 adds the bag slot and target id, 4 adds the
  // reason, while 2 and 3 are the byte alone. Another variant is refused before the first write.
  connect.RegisterBuilder(kItemMajorMagnet, kMagnetRequest,
                          [](TMessageWriter& m, uint8_t, int32_t variant) {
                            if (!MagnetForm || variant < 1 || variant > 4) return false;
                            const THL_MagnetForm& magnet = *MagnetForm;
                            m.Byte(static_cast<uint8_t>(variant));
                            if (variant == 1)
                              m.Byte(static_cast<uint8_t>(magnet.BagSlot)).Long(magnet.TargetId);
                            if (variant == 4) m.Byte(magnet.Reason);
                            return true;
                          });
}

TFriendTable* FriendTable() {
  return FriendsWindow ? &FriendsWindow->Friends : nullptr;
}

// Two holders of the text are updated independently: the world player list, with the player's
// figure if it has a slot in the scene, and the friends table. The world entry is changed before
// the copy to the figure, and the friends table gets the text even when the world list does not
// know the id.
void RevFriendSecondTextMessage(TFriendContext context, const TFriendIdAndText& f) {
  if (Need(context, WHumManage, "world player list")) {
    if (TWorldPlayer* entry = WHumManage->FindById(f.Id)) {
      entry->DoorplateText = f.Text;
      if (g_HumManage) {
        if (const int slot = g_HumManage->IndexOfId(f.Id); slot != 0)
          WHumManage->CopyToHuman(f.Id, g_HumManage->FigureInSlot(slot));
      }
    }
  }
  if (FriendTable()) FriendTable()->RevFriendSecondText(f.Id, f.Text);
}

}  // namespace

void TFriendListFields::Read(TMessageView& m) {
  // The cursor counts from 1, so it equals size() on the last byte and passes it when everything
  // is read. A message without records leaves the list empty, and the handler still hands that to
  // the table. A cut record turns IsShort true, which ends the loop.
  while (m.cursor() <= m.size() && !m.IsShort()) {
    TFriendFields record;
    record.Read(m, TFriendFields::TShape::kWhole);
    Records.push_back(std::move(record));
  }
}

void TMagnetFields::Read(TMessageView& m) {
  Kind = m.ReadByte();
  // Kind 2 is the longest form: the kind byte, a four-byte id and a slot byte. Kind 1 stops after
  // the id, kind 3 has only a code, and another kind reads nothing more and is ignored by the
  // handler.
  if (Kind == 1 || Kind == 2) Id = m.ReadLong();
  if (Kind == 2) Slot = m.ReadByte();
  if (Kind == 3) Code = m.ReadByte();
}

// Sub-codes are numbered separately for each direction: 14/5 going out is a blacklist request, but
// coming in it is the friend list. Do not use the outgoing constants for the handler numbers here.
void InstallFriendMessages(TFConnect& connect) {
  InstallFriendBuilders(connect);
  connect.RegisterHandler(kFriendMajor, 2,
                          Decoded<TLongField>([](TFriendContext context, const TLongField& f) {
                            if (Need(context, FriendsWindow, "friends window"))
                              FriendsWindow->RevFriendRequest(f.Value);
                          }));
  connect.RegisterHandler(
      kFriendMajor, 3,
      Decoded<TFriendIdAndByte>([](TFriendContext context, const TFriendIdAndByte& f) {
        if (Need(context, FriendsWindow, "friends window"))
          FriendsWindow->RevRequestResult(f.Id, f.Value);
      }));
  connect.RegisterHandler(kFriendMajor, 4,
                          Decoded<TLongField>([](TFriendContext context, const TLongField& f) {
                            if (Need(context, FriendsWindow, "friends window"))
                              FriendsWindow->RevFriendRemoved(f.Value);
                          }));
  connect.RegisterHandler(
      kFriendMajor, 5,
      Decoded<TFriendListFields>([](TFriendContext context, const TFriendListFields& f) {
        if (!Need(context, FriendsWindow, "friends window")) return;
        // The table takes the records before Refresh, so that the window is rebuilt from the new
        // list.
        FriendsWindow->Friends.RevFriendList(f.Records);
        FriendsWindow->Refresh();
        // The friend list brings the old friend mail log into the mail box, once.
        if (FriendMailReader) FriendMailReader->ImportLog();
      }));
  connect.RegisterHandler(kFriendMajor, 6, Decoded<TNoFields>([](TFriendContext, const TNoFields&) {
                            SystemNotice("好友信箱已滿!!"_b5, notice::kPlainMs);
                          }));
  connect.RegisterHandler(kFriendMajor, 7, Decoded<TFriendIdAndText>(RevFriendSecondTextMessage));
  connect.RegisterHandler(
      kFriendMajor, 8,
      Decoded<TFriendUpdateFields>([](TFriendContext context, const TFriendUpdateFields& f) {
        if (!Need(context, FriendsWindow, "friends window")) return;
        FriendsWindow->Friends.RevFriendUpdate(f.Friend);
        FriendsWindow->Refresh();
      }));
  connect.RegisterHandler(kFriendMajor, 10,
                          Decoded<TNoFields>([](TFriendContext, const TNoFields&) {
                            SystemNotice("寄出的信件已經滿了"_b5, notice::kPlainMs);
                          }));
  connect.RegisterHandler(
      kFriendMajor, 11,
      Decoded<TFriendAddedFields>([](TFriendContext context, const TFriendAddedFields& f) {
        if (!Need(context, FriendsWindow, "friends window")) return;
        FriendsWindow->Friends.RevFriendAdded(f.Friend);
        FriendsWindow->Refresh();
      }));
  connect.RegisterHandler(kFriendMajor, 12,
                          Decoded<TNoFields>([](TFriendContext, const TNoFields&) {
                            SystemNotice("對方好友已經滿了"_b5, notice::kShortMs);
                          }));
  connect.RegisterHandler(
      kFriendMajor, 13,
      Decoded<TBlacklistFields>([](TFriendContext context, const TBlacklistFields& f) {
        if (Need(context, BlackNameListForm, "blacklist window"))
          BlackNameListForm->RevBlackList(f.Result, f.Rest);
      }));
  connect.RegisterHandler(kFriendMajor, 14,
                          Decoded<TByteField>([](TFriendContext context, const TByteField& f) {
                            if (Need(context, BlackNameListForm, "blacklist window"))
                              BlackNameListForm->RevRefused(f.Value);
                          }));
  connect.RegisterHandler(kFriendMajor, 15,
                          Decoded<TNoFields>([](TFriendContext, const TNoFields&) {
                            SystemNotice("對方在小遊戲中，無法與您結交好友"_b5, notice::kShortMs);
                          }));
  connect.RegisterHandler(
      kItemMajorMagnet, kMagnetEvent,
      Decoded<TMagnetFields>([](TFriendContext context, const TMagnetFields& f) {
        if (!Need(context, MagnetForm, "magnet window")) return;
        // Kind 1 has no slot on the wire, so RevMagnet receives the field's default 0 for it.
        if (f.Kind == 1 || f.Kind == 2) MagnetForm->RevMagnet(f.Kind, f.Id, f.Slot);
        if (f.Kind == 3) MagnetForm->RevMagnetResult(f.Code);
      }));
}

// 23/104, levelling for hire, both ways: the requests read their fields from the contract and
// memory-card windows; the server's actions go to the window whose side they concern. A field
// that names the player must name him, else the message is someone else's and changes nothing.
#include <string>

#include "characters/DZ_Player.h"
#include "net/DZ_Connect.h"
#include "net/MessageMajors.h"
#include "services/BlessBalloonForm.h"
#include "services/ExpressForm.h"
#include "services/InsteadEcisForm.h"
#include "services/MemCardForm.h"
#include "social/MailForms.h"

namespace {

bool HireIsMe(int32_t id) {
  return g_Player != nullptr && id == g_Player->Id;
}

bool HireBagSlot(uint8_t slot) {
  return slot >= 1 && slot <= 50;
}

bool HireRow(uint8_t row) {
  return row >= 1 && row <= kCardRows;
}

// One server action; positions count from 1 at the sub byte, the action at 2.
struct THireMessage {
  uint8_t Action = 0;
  int32_t Me = 0;
  int32_t Other = 0;
  int32_t Value = 0;
  uint8_t Slot = 0;
  uint8_t Byte2 = 0;
  uint16_t Minutes = 0;
  bool Whole = false;
  int32_t Look1 = 0;
  int32_t Look5 = 0;
  std::string Caption2;
  TLevellerData Leveller;
  TCardRowData RowData;

  void Read(TMessageView& m) {
    Action = m.Byte(2);
    switch (Action) {
      case 1:   // me, requester
      case 15:  // me, partner
        Me = m.Long(3);
        Other = m.Long(7);
        break;
      case 2:  // me, card slot, leveller, two look numbers
        Me = m.Long(3);
        Slot = m.Byte(7);
        Other = m.Long(8);
        Look1 = m.Long(12);
        Look5 = m.Long(16);
        break;
      case 3:   // result code
      case 20:  // card slot
        Slot = m.Byte(3);
        break;
      case 4:  // kind; slot or stored experience
        Byte2 = m.Byte(3);
        if (Byte2 == 1 || Byte2 == 2) Slot = m.Byte(4);
        if (Byte2 == 3) Value = m.Long(4);
        break;
      case 5:  // hirer, me
        Other = m.Long(3);
        Me = m.Long(7);
        break;
      case 6:  // me, card slot
      case 19:
        Me = m.Long(3);
        Slot = m.Byte(7);
        break;
      case 7:
        Me = m.Long(3);
        break;
      case 8:  // me, hirer, experience, row; the longer form the figure
        Me = m.Long(3);
        Other = m.Long(7);
        Value = m.Long(11);
        Slot = m.Byte(15);
        Whole = m.size() > 15;
        if (Whole) {
          Byte2 = m.Byte(16);
          Look1 = m.Long(17);
          Look5 = m.Long(21);
          const uint8_t length = m.Byte(25);
          Caption2 = std::string(m.Bytes(26, length));
        }
        break;
      case 9:  // me, row
        Me = m.Long(3);
        Slot = m.Byte(7);
        break;
      case 10:  // me, leveller
      case 12:  // me, stored experience
        Me = m.Long(3);
        Other = m.Long(7);
        break;
      case 13:
        ReadRow(m);
        break;
      case 14:
        ReadLeveller(m);
        break;
      case 16:  // me, partner, level
        Me = m.Long(3);
        Other = m.Long(7);
        Byte2 = m.Byte(11);
        break;
      case 17:  // me, hirer, row, experience, online, expansions
        Me = m.Long(3);
        Other = m.Long(7);
        Slot = m.Byte(11);
        Value = m.Long(12);
        Byte2 = m.Byte(16);
        Minutes = m.Byte(17);
        break;
      case 21:  // card index, minutes
        Slot = m.Byte(3);
        Minutes = m.Word(4);
        break;
      case 22:  // me, expansions, announce flag
        Me = m.Long(3);
        Slot = m.Byte(7);
        Byte2 = m.Byte(8);
        break;
      default:
        break;
    }
  }

  void ReadLeveller(TMessageView& m) {
    Me = m.Long(3);
    const size_t l = m.Byte(7);
    Leveller.Name = std::string(m.Bytes(8, l));
    Leveller.Look1 = m.Long(l + 8);
    Leveller.Look5 = m.Long(l + 12);
    Leveller.Id = m.Long(l + 16);
    Leveller.Online = m.Byte(l + 20);
    Leveller.LookByte = m.Byte(l + 21);
    Leveller.BodyType = m.Byte(l + 22);
    Leveller.Stored = static_cast<uint32_t>(m.Long(l + 23));
  }

  void ReadRow(TMessageView& m) {
    Me = m.Long(3);
    TCardRowData& r = RowData;
    r.Row = m.Byte(7);
    r.Exp = m.Long(8);
    r.Online = m.Byte(12);
    r.HirerId = m.Long(13);
    r.Level = m.Byte(17);
    r.Element = m.Byte(18);
    r.Class = m.Byte(19);
    r.LookByte = m.Byte(20);
    r.BodyType = m.Byte(21);
    r.Look1 = m.Long(22);
    r.Look5 = m.Long(26);
    const size_t l1 = m.Byte(30);
    r.Name = std::string(m.Bytes(31, l1));
    const size_t l2 = m.Byte(31 + l1);
    r.Caption1 = std::string(m.Bytes(32 + l1, l2));
    const size_t l3 = m.Byte(32 + l1 + l2);
    r.Caption2 = std::string(m.Bytes(33 + l1 + l2, l3));
    r.Expansions = m.Byte(33 + l1 + l2 + l3);
  }
};

// The actions whose first long names the receiver.
bool NamesMe(const THireMessage& f) {
  switch (f.Action) {
    case 1:
    case 2:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 12:
    case 13:
    case 14:
    case 15:
    case 16:
    case 17:
    case 19:
    case 22:
      return HireIsMe(f.Me);
    default:
      return true;
  }
}

void ApplyHire(const THireMessage& f) {
  TInsteadEcisForm* hire = InsteadEcisForm;
  TMemCardForm1* cards = MemCardForm;
  if (hire == nullptr || cards == nullptr || !NamesMe(f)) return;
  switch (f.Action) {
    case 1:
      return hire->RevRequest(f.Other);
    case 2:
      if (HireBagSlot(f.Slot)) hire->RevContractMade(f.Slot, f.Other, f.Look1, f.Look5);
      return;
    case 3:
      return hire->RevResult(f.Slot);
    case 4:
      if (f.Byte2 == 3) return hire->RevStored(static_cast<uint32_t>(f.Value), true);
      return hire->RevCardBound(f.Byte2, f.Slot);
    case 5:
      return cards->RevCancelAsked(f.Other);
    case 6:
      if (HireBagSlot(f.Slot)) hire->ContractEnded(f.Slot);
      return;
    case 7:
      return hire->Reset();
    case 8:
      if (HireRow(f.Slot))
        cards->RevRowExp(f.Other, f.Value, f.Slot, f.Whole, f.Byte2, f.Look1, f.Look5, f.Caption2);
      return;
    case 9:
      if (HireRow(f.Slot)) cards->RevRowEmptied(f.Slot);
      return;
    case 10:
      return cards->RevLevellerCancelAsked(f.Other);
    case 12:
      return hire->RevStored(static_cast<uint32_t>(f.Other), true);
    case 13:
      if (HireRow(f.RowData.Row)) cards->RevRow(f.RowData);
      return;
    case 14:
      return hire->RevLevellerData(f.Leveller);
    case 15:
      return cards->RevPartnerOffline(f.Other);
    case 16:
      return cards->RevPartnerOnline(f.Other, f.Byte2);
    case 17:
      if (HireRow(f.Slot))
        cards->RevRowFromLists(f.Other, f.Slot, f.Value, f.Byte2, static_cast<uint8_t>(f.Minutes));
      return;
    case 18:
      return hire->RevLevellerOnline();
    case 19:
      return hire->RevClearMarks(f.Slot);
    case 20:
      return hire->RevSetCardMark(f.Slot);
    case 21:
      if (HireRow(f.Slot)) hire->RevRemainingTime(f.Slot, f.Minutes);
      return;
    case 22:
      return hire->RevCapacity(f.Slot, f.Byte2);
    default:
      return;  // 0, 11 and above 22
  }
}

// The request of one action; false for an action this client does not send or whose window
// holds nothing to send.
bool BuildHire(TMessageWriter& m, int32_t action) {
  const TInsteadEcisForm* hire = InsteadEcisForm;
  const TMemCardForm1* cards = MemCardForm;
  if (hire == nullptr || action < 1 || action > 15) return false;
  m.Byte(static_cast<uint8_t>(action));
  switch (action) {
    case 1:
      if (hire->TargetId == 0 || !HireBagSlot(hire->CardSlot)) return false;
      m.Long(hire->TargetId).Byte(hire->CardSlot);
      return true;
    case 2:
      m.Long(hire->RequesterId);
      return true;
    case 3:
      m.Byte(hire->Reason).Long(hire->RequesterId);
      return true;
    case 4:
      m.Byte(hire->Reason);
      return true;
    case 6:
      if (cards == nullptr) return false;
      m.Long(cards->CancelHirerId);
      return true;
    case 8:
      if (cards == nullptr) return false;
      m.Long(cards->CancelTargetId);
      return true;
    case 10:
      if (cards == nullptr) return false;
      m.Byte(hire->Reason).Long(cards->CancelHirerId);
      return true;
    case 14:
      if (hire->QueryIndex == 0) return false;
      m.Byte(hire->QueryIndex);
      return true;
    case 5:
    case 7:
    case 9:
    case 12:
    case 15:
      return true;
    case 13:
      // The mail to the contract partner: the composer's name field and its text whole.
      if (MailComposer == nullptr || g_Player == nullptr) return false;
      m.Long(g_Player->Id).String(MailComposer->NameField).Bytes(MailComposer->Text());
      return true;
    default:
      // 11 has no sender here.
      return false;
  }
}

}  // namespace

void SendHireAction(uint8_t action) {
  if (FConnect != nullptr) FConnect->SedMessage(kItemMajor, kHireSub, action);
}

void InstallHireMessages(TFConnect& connect) {
  connect.RegisterBuilder(kItemMajor, kHireSub, [](TMessageWriter& m, uint8_t, int32_t action) {
    return BuildHire(m, action);
  });
  connect.RegisterHandler(
      kItemMajor, kHireSub,
      Decoded<THireMessage>([](const TMessageContext&, const THireMessage& f) { ApplyHire(f); }));
  InstallBalloonMessages(connect);
  InstallExpressDelivery(connect);
  InstallBouquetCourier(connect);
}

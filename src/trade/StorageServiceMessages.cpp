// The paid storage services' messages: the extra bag (68), lost property (86), the web sale's
// requests (23/40..23/44, 26/3, 26/4) and server messages (23/63..23/65, 23/67). A message cut
// short changes nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "characters/DZ_Player.h"
#include "hud/ChatText.h"
#include "hud/Se_TalkMsgForm.h"
#include "items/AC_Item.h"
#include "items/DZ_Thing.h"
#include "net/DZ_Connect.h"
#include "net/MessageFields.h"
#include "shell/HandlerNeeds.h"
#include "support/big5_literal.h"
#include "trade/MiniThingGridForm.h"
#include "trade/PropertyForm.h"
#include "trade/SaleMenus.h"
#include "trade/StorageServices.h"
#include "ui/Notices.h"

namespace {

// The windows own these majors, so their requests and the handlers below stay on the same number.
constexpr uint8_t kExtraBagMajor = TRe_MiniThingGridForm::kMajor;
constexpr uint8_t kLostMajor = TPropertyForm::kMajor;
constexpr uint8_t kStorageSaleItemMajor = 23;
constexpr uint8_t kStorageSaleMoneyMajor = 26;
// The step from one extra bag record to the next, slot byte included.
constexpr size_t kStorageContentStep = 30;

struct TStorageOneWord {
  uint16_t Value = 0;
  void Read(TMessageView& m) { Value = m.ReadWord(); }
};

// 68/1..68/3: source, target, quantity.
struct TStorageMoveRecord {
  uint8_t From = 0, To = 0, Count = 0;
  void Read(TMessageView& m) {
    From = m.ReadByte();
    To = m.ReadByte();
    Count = m.ReadByte();
  }
};

// 68/4: (length - 1) div 30 records of a slot and an item record with an 8-bit count; a
// record cut short is a cut message.
struct TStorageExtraBagContents {
  std::vector<TRe_MiniThingGridForm::TContentRecord> Records;
  void Read(TMessageView& m) {
    // The size counts one byte ahead of the records, and the test keeps the unsigned subtraction
    // from wrapping at 0. A size of 61 gives 60 / 30 = 2 records, a size of 60 gives 59 / 30 = 1.
    const size_t count = m.size() >= 1 ? (m.size() - 1) / kStorageContentStep : 0;
    for (size_t i = 0; i < count && !m.IsShort(); ++i) {
      TRe_MiniThingGridForm::TContentRecord r;
      r.Slot = m.ReadByte();
      r.Item = ReadItemRecord(m, TItemCount::k8);
      Records.push_back(r);
    }
  }
};

// 86/1: a count, then that many entries of 15 bytes; the window keeps the first 1,000.
struct TStorageLostList {
  std::vector<TPropertyEntry> Entries;
  void Read(TMessageView& m) {
    const uint16_t count = m.ReadWord();
    // The loop ends at the first short read, so a large count with little data behind it does not
    // run on.
    for (size_t i = 0; i < count && !m.IsShort(); ++i) {
      TPropertyEntry e;
      e.ItemId = m.ReadWord();
      e.Condition = m.ReadByte();
      e.InlayId = m.ReadWord();
      e.Level = m.ReadByte();
      e.State1 = m.ReadByte();
      e.LookId = m.ReadWord();
      e.State2 = m.ReadByte();
      e.State3 = m.ReadByte();
      // The key arrives in four bytes and its low 16 bits are kept: 0x00012345 becomes 0x2345.
      e.Key = static_cast<uint16_t>(static_cast<uint32_t>(m.ReadLong()) & 0xFFFF);
      // Entries past the limit are still read and then dropped, so a message cut short in its tail
      // still shows as short.
      if (Entries.size() < TPropertyForm::kMostEntries) Entries.push_back(e);
    }
  }
};

// 23/63: the site money, then whole records of 8 bytes.
struct TStorageWebList {
  int32_t SiteMoney = 0;
  std::vector<TCY_SaleNetMenu::TRecord> Records;
  void Read(TMessageView& m) {
    SiteMoney = m.ReadLong();
    // This return must come before the subtraction below, which is unsigned and would wrap for a
    // message of fewer than 5 bytes.
    if (m.IsShort()) return;
    // Five bytes come before the records: the one leading byte that the size counts and the four
    // of the site money.
    const size_t n = m.size() - 5;
    if (n <= 7) return;
    // Bytes left over after the last whole record are ignored: a size of 22 leaves n = 17, which
    // is two records and one spare byte.
    for (size_t i = 0; i < n / 8; ++i) {
      TCY_SaleNetMenu::TRecord r;
      r.Cell = m.ReadByte();
      r.ItemId = m.ReadWord();
      r.Count = m.ReadByte();
      for (uint8_t& a : r.Attributes) a = m.ReadByte();
      r.State = m.ReadByte();
      Records.push_back(r);
    }
  }
};

// The message carries just the item id, and the name comes from the item table, or stays empty
// without one. The 20 points in the line are fixed text, not a value from the server.
void StorageRevRetrieved(const TMessageContext& context, const TStorageOneWord& f) {
  if (!Need(context, TalkMsgForm, "talk window")) return;
  const std::string name = FItem != nullptr ? FItem->GetName(f.Value) : std::string();
  TalkMsgForm->AddTalkMsg(g_Player != nullptr ? g_Player->Id : 0,
                          "提領失物 "_b5 + name + " 成功，扣除點數:"_b5 + "20", kChatReminder,
                          kColourByKind);
}

// Value 1 means there is no room on the character, 2 that there is nothing to collect. Other
// values show nothing.
void StorageRevRetrieveRefused(const TMessageContext&, const TByteField& f) {
  if (f.Value == 1) SystemNotice("身上空間不足，無法提領失物"_b5, 1000);
  if (f.Value == 2) SystemNotice("目前沒有失蹤物品可領取"_b5, 1000);
}

void InstallExtraBagMessages(TFConnect& connect) {
  // The three moves share one body, and the sub alone tells them apart. The window must set
  // MoveFrom, MoveTo and MoveCount before it sends, because the builder reads them from there.
  for (const uint8_t sub : {uint8_t{1}, uint8_t{2}, uint8_t{3}}) {
    connect.RegisterBuilder(kExtraBagMajor, sub, [](TMessageWriter& m, uint8_t, int32_t) {
      if (Re_MiniThingGridForm == nullptr) return false;
      // The order source, target, quantity is the one TStorageMoveRecord reads back from the
      // server's messages with the same subs.
      m.Byte(Re_MiniThingGridForm->MoveFrom)
          .Byte(Re_MiniThingGridForm->MoveTo)
          .Byte(Re_MiniThingGridForm->MoveCount);
      return true;
    });
  }
  // The bag's contents change here, on the server's message: sub 1 takes out, 2 moves inside the
  // bag, 3 puts in. The slots and the count come from the message, not from the window's Move
  // fields.
  connect.RegisterHandler(
      kExtraBagMajor, 1,
      Decoded<TStorageMoveRecord>([](const TMessageContext& context, const TStorageMoveRecord& f) {
        if (Need(context, Re_MiniThingGridForm, "storage grid window"))
          Re_MiniThingGridForm->RevTakeOut(f.From, f.To, f.Count);
      }));
  connect.RegisterHandler(
      kExtraBagMajor, 2,
      Decoded<TStorageMoveRecord>([](const TMessageContext& context, const TStorageMoveRecord& f) {
        if (Need(context, Re_MiniThingGridForm, "storage grid window"))
          Re_MiniThingGridForm->RevMoveInside(f.From, f.To, f.Count);
      }));
  connect.RegisterHandler(
      kExtraBagMajor, 3,
      Decoded<TStorageMoveRecord>([](const TMessageContext& context, const TStorageMoveRecord& f) {
        if (Need(context, Re_MiniThingGridForm, "storage grid window"))
          Re_MiniThingGridForm->RevPutIn(f.From, f.To, f.Count);
      }));
  connect.RegisterHandler(kExtraBagMajor, 4,
                          Decoded<TStorageExtraBagContents>([](const TMessageContext& context,
                                                               const TStorageExtraBagContents& f) {
                            if (Need(context, Re_MiniThingGridForm, "storage grid window"))
                              Re_MiniThingGridForm->RevContents(f.Records);
                          }));
  // These four subs have a handler that reads no fields and does nothing.
  for (const uint8_t sub : {uint8_t{5}, uint8_t{6}, uint8_t{7}, uint8_t{8}})
    connect.RegisterHandler(kExtraBagMajor, sub,
                            Decoded<TNoFields>([](const TMessageContext&, const TNoFields&) {}));
  // 68/9 has no fields and just shows the window; the records it lists come separately with 68/4.
  connect.RegisterHandler(kExtraBagMajor, 9,
                          Decoded<TNoFields>([](const TMessageContext& context, const TNoFields&) {
                            if (Need(context, Re_MiniThingGridForm, "storage grid window"))
                              Re_MiniThingGridForm->Show();
                          }));
}

void InstallLostPropertyMessages(TFConnect& connect) {
  // The window leaves a ready-made body in Pending, and with an empty one the builder returns
  // false.
  connect.RegisterBuilder(kLostMajor, 2, [](TMessageWriter& m, uint8_t, int32_t) {
    if (PropertyForm == nullptr || PropertyForm->Pending.empty()) return false;
    m.Bytes(PropertyForm->Pending);
    return true;
  });
  connect.RegisterHandler(
      kLostMajor, 1,
      Decoded<TStorageLostList>([](const TMessageContext& context, const TStorageLostList& f) {
        if (Need(context, PropertyForm, "property window")) PropertyForm->LoadList(f.Entries);
      }));
  // Sub 2 is used both ways: the request above carries Pending, the server's message carries the
  // id of the item handed back. A refusal comes as sub 3 instead.
  connect.RegisterHandler(kLostMajor, 2, Decoded<TStorageOneWord>(StorageRevRetrieved));
  connect.RegisterHandler(kLostMajor, 3, Decoded<TByteField>(StorageRevRetrieveRefused));
}

void InstallWebSaleMessages(TFConnect& connect) {
  // Both money requests send the same four-byte amount, so the sale window must set PendingAmount
  // before it asks for either.
  for (const uint8_t sub : {uint8_t{3}, uint8_t{4}}) {
    connect.RegisterBuilder(kStorageSaleMoneyMajor, sub, [](TMessageWriter& m, uint8_t, int32_t) {
      if (CY_SaleMenu == nullptr) return false;
      m.Long(CY_SaleMenu->PendingAmount);
      return true;
    });
  }
  // Subs 40 and 41 share one Pending buffer. The window has to fill it for the sub it is about to
  // send, since the builder does not look at which one it serves.
  for (const uint8_t sub : {uint8_t{40}, uint8_t{41}}) {
    connect.RegisterBuilder(kStorageSaleItemMajor, sub, [](TMessageWriter& m, uint8_t, int32_t) {
      if (CY_SaleMenu == nullptr || CY_SaleMenu->Pending.empty()) return false;
      m.Bytes(CY_SaleMenu->Pending);
      return true;
    });
  }
  // These two requests are complete without a body, so their builder writes nothing and still
  // returns true.
  for (const uint8_t sub : {uint8_t{42}, uint8_t{44}})
    connect.RegisterBuilder(kStorageSaleItemMajor, sub,
                            [](TMessageWriter&, uint8_t, int32_t) { return true; });
  // This request takes its body from the web sale window, which has a Pending of its own, apart
  // from the sale window's used for 40 and 41.
  connect.RegisterBuilder(kStorageSaleItemMajor, 43, [](TMessageWriter& m, uint8_t, int32_t) {
    if (CY_SaleNetMenu == nullptr || CY_SaleNetMenu->Pending.empty()) return false;
    m.Bytes(CY_SaleNetMenu->Pending);
    return true;
  });

  connect.RegisterHandler(
      kStorageSaleItemMajor, 63,
      Decoded<TStorageWebList>([](const TMessageContext& context, const TStorageWebList& f) {
        if (Need(context, CY_SaleNetMenu, "web sale window"))
          CY_SaleNetMenu->RevWebList(f.SiteMoney, f.Records);
      }));
  // 23/64 opens the sale window, while 23/63 above fills the web sale window; they are two
  // different windows.
  connect.RegisterHandler(kStorageSaleItemMajor, 64,
                          Decoded<TNoFields>([](const TMessageContext& context, const TNoFields&) {
                            if (Need(context, CY_SaleMenu, "sale window")) CY_SaleMenu->Show();
                          }));
  // This ends the sale window's wait for a web action. The flag is also cleared when a session
  // ends, because no message would come then.
  connect.RegisterHandler(kStorageSaleItemMajor, 65,
                          Decoded<TNoFields>([](const TMessageContext& context, const TNoFields&) {
                            if (Need(context, CY_SaleMenu, "sale window"))
                              CY_SaleMenu->WebSaleBusy = 0;
                          }));
  // Value 1 reports that the web site could not be reached. Other values pass without a notice,
  // and WebSaleBusy is left as it is.
  connect.RegisterHandler(kStorageSaleItemMajor, 67,
                          Decoded<TByteField>([](const TMessageContext&, const TByteField& f) {
                            if (f.Value == 1) SystemNotice("無法和網站取得連繫"_b5, 2000);
                          }));
}

}  // namespace

void InstallStorageServiceMessages(TFConnect& connect) {
  InstallExtraBagMessages(connect);
  InstallLostPropertyMessages(connect);
  InstallWebSaleMessages(connect);
}

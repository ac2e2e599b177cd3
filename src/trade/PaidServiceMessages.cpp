// The paid services' messages: the point-refill account (21), the top-up and code answers of
// the account major (35), the internet-cafe number (55), the mobile shop (88, 87/2), the top-up
// page (104/2), the gift cards (23/108, 23/133, 90/1), the adventure rewards (23/183..23/185),
// the exchange code (191/4) and the login's adventure table (1/14). A message cut short
// changes nothing.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "hud/ChatText.h"
#include "hud/Se_TalkMsgForm.h"
#include "items/AC_Item.h"
#include "net/DZ_Connect.h"
#include "net/MessageFields.h"
#include "shell/HandlerNeeds.h"
#include "sound/SoundManage.h"
#include "support/big5_literal.h"
#include "trade/PaidServices.h"
#include "ui/Notices.h"

namespace {

constexpr uint8_t kPaidRefillMajor = 21;
constexpr uint8_t kPaidItemMajor = 23;
constexpr uint8_t kPaidCafeMajor = 55;
constexpr uint8_t kPaidMobileBuyMajor = 87;
constexpr uint8_t kPaidMobileMajor = 88;
constexpr uint8_t kPaidGiftFetchMajor = 90;
constexpr uint8_t kPaidPageMajor = 104;
constexpr uint8_t kPaidCodeMajor = 191;
constexpr uint8_t kPaidLoginMajor = 1;
constexpr uint8_t kPaidAdventureTableSub = 14;

// The bytes after the cursor.
size_t PaidLeft(const TMessageView& m) {
  // Positions count from 1, so a cursor at size + 1 has nothing left: size 10 with the cursor at 4
  // leaves 7 bytes. The comparison comes first because the unsigned subtraction would wrap for a
  // cursor further on.
  return m.size() + 1 >= m.cursor() ? m.size() + 1 - m.cursor() : 0;
}

// 104/2: the user, game type and server, then a hash of n bytes; a length past the message
// end (or below 0) is a cut message.
struct TTopUpPage {
  int32_t Uid = 0, GameType = 0, GameServer = 0;
  // A view owns no bytes, so code that needs the hash after the handler returns must copy it.
  std::string_view Hash;
  void Read(TMessageView& m) {
    Uid = m.ReadLong();
    GameType = m.ReadLong();
    GameServer = m.ReadLong();
    const int32_t n = m.ReadLong();
    // A negative length is caught before the cast below, which would turn -1 into a huge size.
    // Asking for more bytes than the whole message has makes the reader count it as short.
    if (n < 0) {
      m.ReadBytes(m.size() + 1);
      return;
    }
    Hash = m.ReadBytes(static_cast<size_t>(n));
  }
};

// 88/1, 88/2: a count (not needed), then whole entries of 7 bytes from offset 4 to the end;
// at most 21 products are kept.
struct TMobileList {
  std::vector<TMobileGoods> Goods;
  void Read(TMessageView& m) {
    const uint16_t count = m.ReadWord();
    (void)count;
    // Entries are read by position, and the loop condition asks for all 7 bytes of one. With size
    // 17 the entries at 4 and 11 fit; with size 16 only the first does, and the bytes after it are
    // left alone.
    for (size_t at = 4; at + 6 <= m.size(); at += 7) {
      if (Goods.size() >= kMobileMostGoods) break;
      TMobileGoods g;
      g.GoodsId = m.Word(at);
      g.Count = m.Byte(at + 2);
      // The word is a base price and the byte after it a percentage: 250 at 80 gives 200. The
      // division drops the fraction, so 99 at 50 gives 49. The largest product, 65535 * 255, still
      // fits in 32 bits.
      g.Price = static_cast<int32_t>(m.Word(at + 3)) * m.Byte(at + 5) / 100;
      Goods.push_back(g);
    }
  }
};

struct TMobileOpen {
  uint8_t Kind = 0;
  int32_t Currency = 0, EventCurrency = 0;
  void Read(TMessageView& m) {
    Kind = m.ReadByte();
    // The two balances follow only for kind 1; with any other kind the message may end after its
    // first byte, and both stay 0.
    if (Kind == 1) {
      Currency = m.ReadLong();
      EventCurrency = m.ReadLong();
    }
  }
};

struct TMobileResult {
  uint8_t Result = 0;
  int32_t Currency = 0, EventCurrency = 0;
  // Both balances come with every result, a refused purchase included, so the handler can refresh
  // them before it looks at the result.
  void Read(TMessageView& m) {
    Result = m.ReadByte();
    Currency = m.ReadLong();
    EventCurrency = m.ReadLong();
  }
};

struct TMobileCode {
  TMobileGoods Goods;
  void Read(TMessageView& m) {
    Goods.GoodsId = m.ReadWord();
    Goods.Count = m.ReadByte();
    // The price is a plain word here, with no percentage to apply as in the goods list.
    Goods.Price = m.ReadWord();
  }
};

// 23/108: the kind, then its fields; every list is read whole before anything changes.
struct TGiftCardMessage {
  uint8_t Kind = 0;
  std::vector<TGiftCardCache::TVersion> Versions;
  std::vector<GiftItemData> Lists;
  uint16_t CardId = 0, ItemId = 0;
  uint8_t Uses = 0, Quantity = 0, Slot = 0;
  void Read(TMessageView& m) {
    Kind = m.ReadByte();
    switch (Kind) {
      case 1: {
        const uint16_t count = m.ReadWord();
        // Each version takes 3 bytes, a word and a byte, so 100 of them need 300 bytes left.
        // Checking the total first means the loop cannot run past the end.
        if (PaidLeft(m) < count * 3u) return MarkCut(m);
        for (size_t i = 0; i < count; ++i) {
          TGiftCardCache::TVersion v;
          v.CardId = m.ReadWord();
          v.Version = m.ReadByte();
          Versions.push_back(v);
        }
        break;
      }
      case 2: {
        const uint16_t count = m.ReadWord();
        // The lists differ in length, so no total can be checked up front. The loop stops once the
        // reader is short; otherwise a count of up to 65535 would go on adding empty lists after
        // the end.
        for (size_t i = 0; i < count && !m.IsShort(); ++i) {
          GiftItemData list;
          list.CardId = m.ReadWord();
          list.Version = m.ReadByte();
          const uint8_t n = m.ReadByte();
          // The same check for one list's entries, again 3 bytes each: n = 4 needs 12 bytes after
          // the length byte.
          if (PaidLeft(m) < n * 3u) return MarkCut(m);
          for (size_t e = 0; e < n; ++e) {
            TGiftItemEntry entry;
            entry.ItemId = m.ReadWord();
            entry.Quantity = m.ReadByte();
            list.Entries.push_back(entry);
          }
          Lists.push_back(std::move(list));
        }
        break;
      }
      case 3:
        CardId = m.ReadWord();
        Uses = m.ReadByte();
        ItemId = m.ReadWord();
        Quantity = m.ReadByte();
        break;
      case 4:
        Slot = m.ReadByte();
        break;
      // An unknown kind reads no fields, and the handler ignores it as well.
      default:
        break;
    }
  }
  // Requests one byte more than the whole message holds, which fails wherever the cursor stands,
  // so the reader itself records the message as short.
  static void MarkCut(TMessageView& m) { m.ReadBytes(m.size() + 1); }
};

// 1/14: a count, then that many totals; a count past the message is a cut message.
struct TAdventureTable {
  std::vector<int32_t> Table;
  void Read(TMessageView& m) {
    const int32_t count = m.ReadLong();
    // Dividing the bytes left avoids an overflow that multiplying the count could bring: 41 bytes
    // left hold 10 totals, so a count of 11 is refused. The check also has to come before the
    // reserve, which would otherwise allocate for whatever count the message names.
    if (count < 0 || PaidLeft(m) / 4 < static_cast<size_t>(count)) {
      m.ReadBytes(m.size() + 1);
      return;
    }
    Table.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) Table.push_back(m.ReadLong());
  }
};

// The state may not exist yet or any more, so callers check the result for null before using it.
TPaidServices* PaidState() {
  return PaidServices;
}

void PaidTopUpResult(uint8_t code) {
  const std::string texts[] = {"儲值成功"_b5, "儲值失敗"_b5, "卡片帳號錯誤"_b5,
                               "密碼錯誤"_b5, "卡已用過"_b5, "已儲過開卡點數"_b5};
  // Codes 1 to 6 map to entries 0 to 5, and 1 is the success here. The range check guards the
  // array index, so 0 and anything above 6 show nothing.
  if (code < 1 || code > 6) return;
  SystemNotice(texts[code - 1], 2000);
}

void PaidCodeResult(uint8_t kind) {
  switch (kind) {
    case 1:
      return SystemNotice("無效的序號，請檢查輸入的序號是否正確"_b5, 2000);
    case 2:
      return SystemNotice("已領取過該序號獎勵"_b5, 2000);
    case 3:
      return SystemNotice("物品欄空間不足，請先確認物品欄空間再進行兌換"_b5, 2000);
    case 4:
      return SystemNotice("該序號已被使用"_b5, 2000);
    case 9:
      // This answer shows no notice and forgets the code, after which the 191/4 builder returns
      // false until a new one is entered. The answers above leave the code in place.
      if (PaidState()) PaidState()->ExchangeCode.clear();
      return;
    default:
      return;
  }
}

void PaidRevGiftCard(const TMessageContext&, const TGiftCardMessage& f) {
  TPaidServices* paid = PaidState();
  if (paid == nullptr) return;
  switch (f.Kind) {
    case 1:
      return paid->OnVersionList(f.Versions);
    case 2:
      return paid->OnFullLists(f.Lists);
    case 3: {
      // Without the item table both names stay empty, and the line is still shown with its counts.
      const std::string card = FItem ? FItem->GetName(f.CardId) : std::string();
      const std::string item = FItem ? FItem->GetName(f.ItemId) : std::string();
      // The total is the quantity per card times the cards used: 3 uses of a card that gives 5
      // show 15. The product is computed as int, so two byte values cannot overflow it.
      const std::string line = "成功兌換["_b5 + card + "]" + std::to_string(f.Uses) + "個"_b5 +
                               " 獲得 "_b5 + item + std::to_string(f.Quantity * f.Uses) + "個"_b5;
      if (TalkMsgForm)
        TalkMsgForm->AddTalkMsg(g_Player ? g_Player->Id : 0, line, kChatReminder, kColourByKind);
      return;
    }
    case 4:
      // A slot outside the bag is ignored.
      if (f.Slot >= 1 && f.Slot <= 50) paid->UseCard(f.Slot, true);
      return;
    default:
      return;
  }
}

}  // namespace

void InstallPaidServiceMessages(TFConnect& connect) {
  // ---- requests
  for (const uint8_t mode : {uint8_t{1}, uint8_t{2}}) {
    // Both refill modes send the same body, account before password; only the sub number tells the
    // server which one is meant.
    connect.RegisterBuilder(kPaidRefillMajor, mode, [](TMessageWriter& m, uint8_t, int32_t) {
      if (PaidState() == nullptr) return false;
      m.String(PaidState()->RefillAccount).String(PaidState()->RefillPassword);
      return true;
    });
  }
  connect.RegisterBuilder(kAccountMajor35, 3, [](TMessageWriter& m, uint8_t, int32_t) {
    if (PaidState() == nullptr) return false;
    m.String(PaidState()->CardNumber).String(PaidState()->CardPassword).Byte(PaidState()->Gift);
    return true;
  });
  // These two requests are a bare head with no fields, so they need no paid service state and
  // always return true.
  for (const uint8_t sub : {uint8_t{9}, uint8_t{10}})
    connect.RegisterBuilder(kAccountMajor35, sub,
                            [](TMessageWriter&, uint8_t, int32_t) { return true; });
  connect.RegisterBuilder(kPaidCafeMajor, 1, [](TMessageWriter& m, uint8_t, int32_t) {
    if (PaidState() == nullptr) return false;
    m.Bytes(PaidState()->CafeNumber);
    return true;
  });
  connect.RegisterBuilder(kPaidCodeMajor, 4, [](TMessageWriter& m, uint8_t, int32_t) {
    // An empty code is not sent. Unlike the card requests below, the code is kept after sending
    // and cleared by the answer 35/14 with value 9.
    if (PaidState() == nullptr || PaidState()->ExchangeCode.empty()) return false;
    m.Bytes(PaidState()->ExchangeCode);
    return true;
  });
  for (const uint8_t sub : {uint8_t{183}, uint8_t{184}, uint8_t{185}})
    connect.RegisterBuilder(kPaidItemMajor, sub,
                            [](TMessageWriter&, uint8_t, int32_t) { return true; });
  connect.RegisterBuilder(kPaidItemMajor, 133, [](TMessageWriter& m, uint8_t, int32_t) {
    if (PaidState() == nullptr || PaidState()->CardRequest.empty()) return false;
    m.Bytes(PaidState()->CardRequest);
    // Cleared once written, so one prepared request goes out once; another build returns false
    // until a new request is filled in.
    PaidState()->CardRequest.clear();
    return true;
  });
  connect.RegisterBuilder(kPaidGiftFetchMajor, 1, [](TMessageWriter& m, uint8_t, int32_t) {
    if (PaidState() == nullptr || PaidState()->FetchRequest.empty()) return false;
    m.Bytes(PaidState()->FetchRequest);
    // The same one-shot rule as for the card request: the body is used up by the build.
    PaidState()->FetchRequest.clear();
    return true;
  });
  connect.RegisterBuilder(kPaidMobileBuyMajor, 2, [](TMessageWriter& m, uint8_t, int32_t) {
    if (PaidState() == nullptr) return false;
    // Sends the goods held in Purchase with the code typed for them. The 88/6 handler also writes
    // Purchase, so a retry sends the goods that the server named there.
    const TMobileGoods& g = PaidState()->Purchase;
    m.Word(g.GoodsId).Byte(g.Count).Long(g.Price).String(PaidState()->PurchaseCode);
    return true;
  });

  // ---- point-refill account
  for (const uint8_t mode : {uint8_t{1}, uint8_t{2}}) {
    // One handler serves both modes; the mode is captured by value because the loop variable is
    // gone when a message arrives.
    connect.RegisterHandler(
        kPaidRefillMajor, mode,
        Decoded<TNoFields>([mode](const TMessageContext& context, const TNoFields&) {
          if (Need(context, PaidState(), "paid service state")) PaidState()->OpenRefill(mode);
        }));
  }
  connect.RegisterHandler(kPaidRefillMajor, 3,
                          Decoded<TNoFields>([](const TMessageContext&, const TNoFields&) {
                            SystemNotice("帳號或密碼錯誤"_b5, 1500);
                          }));

  // ---- account major: top-up, code, badges
  connect.RegisterHandler(kAccountMajor35, 3,
                          Decoded<TByteField>([](const TMessageContext&, const TByteField& f) {
                            PaidTopUpResult(f.Value);
                          }));
  connect.RegisterHandler(kAccountMajor35, 6,
                          Decoded<TNoFields>([](const TMessageContext& context, const TNoFields&) {
                            if (Need(context, PaidState(), "paid service state"))
                              PaidState()->ForceTopUp();
                          }));
  connect.RegisterHandler(kAccountMajor35, 11,
                          Decoded<TNoFields>([](const TMessageContext& context, const TNoFields&) {
                            if (Need(context, PaidState(), "paid service state"))
                              PaidState()->ReleaseTopUp();
                          }));
  connect.RegisterHandler(kAccountMajor35, 14,
                          Decoded<TByteField>([](const TMessageContext&, const TByteField& f) {
                            PaidCodeResult(f.Value);
                          }));
  connect.RegisterHandler(kAccountMajor35, 20,
                          Decoded<TNoFields>([](const TMessageContext&, const TNoFields&) {
                            SystemNotice("冒險者徽章不足，無法領取額外加碼獎勵"_b5, 2000);
                          }));

  // ---- internet-cafe number
  connect.RegisterHandler(kPaidCafeMajor, 1,
                          Decoded<TNoFields>([](const TMessageContext& context, const TNoFields&) {
                            if (Need(context, PaidState(), "paid service state"))
                              PaidState()->ShowCafe();
                          }));
  connect.RegisterHandler(kPaidCafeMajor, 2,
                          Decoded<TByteField>([](const TMessageContext&, const TByteField& f) {
                            // Value 1 closes the number window and value 2 brings it up again for
                            // another try. The notice does not depend on the state, and other
                            // values do nothing.
                            if (f.Value == 1) {
                              SystemNotice("輸入成功"_b5, 2000);
                              if (PaidState()) PaidState()->CafeShown = false;
                            } else if (f.Value == 2) {
                              SystemNotice("輸入失敗"_b5, 2000);
                              if (PaidState()) PaidState()->ShowCafe();
                            }
                          }));

  // ---- top-up page
  connect.RegisterHandler(kPaidPageMajor, 2,
                          Decoded<TTopUpPage>([](const TMessageContext&, const TTopUpPage& f) {
                            // The hash is still a view into what was read, so it is handed on
                            // within this call and not stored here.
                            TPaidServices::OpenWebTopUp(f.Uid, f.GameType, f.GameServer, f.Hash);
                          }));

  // ---- gift cards
  connect.RegisterHandler(kPaidItemMajor, 108, Decoded<TGiftCardMessage>(PaidRevGiftCard));

  // ---- adventure table
  connect.RegisterHandler(
      kPaidLoginMajor, kPaidAdventureTableSub,
      Decoded<TAdventureTable>([](const TMessageContext& context, const TAdventureTable& f) {
        // The whole table is replaced, so a shorter one leaves no old totals behind.
        if (Need(context, g_HumManage, "figure manager")) g_HumManage->AdventureTable = f.Table;
      }));

  // ---- mobile shop
  const auto list = [](bool update) {
    return Decoded<TMobileList>([update](const TMessageContext&, const TMobileList& f) {
      TPaidServices* paid = PaidState();
      if (paid == nullptr) return;
      paid->SetMobileGoods(f.Goods);
      if (!update) return;
      paid->MobileShown = false;
      paid->MobileSubShown = false;
      SystemNotice("拾珍閣商品清單更新"_b5, 2000);
    });
  };
  connect.RegisterHandler(kPaidMobileMajor, 1, list(false));
  connect.RegisterHandler(kPaidMobileMajor, 2, list(true));
  connect.RegisterHandler(kPaidMobileMajor, 3,
                          Decoded<TMobileOpen>([](const TMessageContext&, const TMobileOpen& f) {
                            TPaidServices* paid = PaidState();
                            // Kind 0 is answered before the state is checked, so its notice shows
                            // even without the state. Kinds other than 0 and 1 are ignored.
                            if (f.Kind == 0)
                              return SystemNotice("目前無酷幣，功能無法開啟"_b5, 2000);
                            if (f.Kind != 1 || paid == nullptr) return;
                            paid->Currency = f.Currency;
                            paid->EventCurrency = f.EventCurrency;
                            // The balances above are updated even while the shop is open;
                            // ShowMobile is skipped then, so the open window is not shown anew.
                            if (!paid->MobileShown) paid->ShowMobile();
                          }));
  connect.RegisterHandler(
      kPaidMobileMajor, 4,
      Decoded<TMobileResult>([](const TMessageContext&, const TMobileResult& f) {
        TPaidServices* paid = PaidState();
        if (paid == nullptr) return;
        // Set before the result is examined, because the returns below would skip it for a refused
        // purchase.
        paid->Currency = f.Currency;
        paid->EventCurrency = f.EventCurrency;
        if (f.Result == 0) return SystemNotice("酷幣不足，無法購買"_b5, 3000);
        if (f.Result != 1) return;
        // A completed purchase ends the run of wrong codes, so the next one starts with all its
        // tries. A refusal for lack of currency leaves the count as it is.
        paid->CodeTries = 0;
        SystemNotice("兌換成功"_b5, 3000);
      }));
  connect.RegisterHandler(
      kPaidMobileMajor, 5, Decoded<TLongField>([](const TMessageContext&, const TLongField& f) {
        TPaidServices* paid = PaidState();
        if (paid == nullptr) return;
        // The message carries an amount to add, whereas 88/3 and 88/4 carry the full balance. The
        // sum is made unsigned because signed overflow is undefined in C++; a sum past the int32
        // range wraps instead.
        paid->EventCurrency = static_cast<int32_t>(static_cast<uint32_t>(paid->EventCurrency) +
                                                   static_cast<uint32_t>(f.Value));
        SystemNotice("獲得活動酷幣"_b5 + std::to_string(f.Value), 3000);
        PlaySoundFile("sound\\wav0152.wav");
      }));
  connect.RegisterHandler(kPaidMobileMajor, 6,
                          Decoded<TMobileCode>([](const TMessageContext&, const TMobileCode& f) {
                            TPaidServices* paid = PaidState();
                            if (paid == nullptr) return;
                            // CodeTries holds the wrong codes so far: the first makes it 1 and the
                            // second 2. The third finds 2, resets it to 0 and returns before the
                            // purchase is stored or the sub window shown again.
                            if (paid->CodeTries >= 2) {
                              paid->CodeTries = 0;
                              return SystemNotice("驗證碼錯誤三次取消交易"_b5, 3000);
                            }
                            // The goods from the message become the current purchase, so the
                            // reopened sub window and the next 87/2 request work on what the
                            // server named. The main shop window gives way to the sub window.
                            paid->Purchase = f.Goods;
                            ++paid->CodeTries;
                            paid->MobileShown = false;
                            paid->ShowMobileSub();
                            SystemNotice("驗證碼錯誤!請至拾珍閣手機WAP網頁進行確認"_b5, 3000);
                          }));
  connect.RegisterHandler(kPaidMobileMajor, 7,
                          Decoded<TNoFields>([](const TMessageContext& context, const TNoFields&) {
                            if (Need(context, PaidState(), "paid service state")) {
                              PaidState()->MobileShown = false;
                              // The page goes back to the first, so the shop does not reopen in
                              // the middle of the list.
                              PaidState()->MobilePage = 0;
                            }
                          }));
  connect.RegisterHandler(kPaidMobileMajor, 8,
                          Decoded<TNoFields>([](const TMessageContext&, const TNoFields&) {
                            SystemNotice("身上物品空間已滿，請預留物品空間以利補發"_b5, 2000);
                          }));
  connect.RegisterHandler(kPaidMobileMajor, 9,
                          Decoded<TNoFields>([](const TMessageContext&, const TNoFields&) {
                            SystemNotice("無法獲得酷幣，詳見拾珍閣手機WAP網頁"_b5, 2000);
                          }));
}

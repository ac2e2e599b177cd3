/*
 * Connects NPC trading to the server: builders send the bytes that the store and sale windows
 * prepared, and handlers turn the answers into notices, an opened sale window or stored values.
 * The windows own the request bytes, so they must be filled before a message is built; a builder
 * that finds no window or no bytes returns false. The exchange table comes under a different major
 * and is kept in the figure manager, where the shop name lookup reads it.
 */
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/ExchangeActivities.h"
#include "items/AC_Item.h"
#include "net/DZ_Connect.h"
#include "net/MessageFields.h"
#include "shell/HandlerNeeds.h"
#include "support/big5_literal.h"
#include "trade/HL_Shop.h"
#include "ui/Notices.h"

namespace {

constexpr uint8_t kNpcShopMajor = 27;
constexpr uint8_t kNpcShopEntryMajor = 1;
constexpr uint8_t kNpcShopExchangeTable = 13;
constexpr int32_t kNpcShopResultMs = 2000;

// 27/7: a code, and for code 1 the item that was short.
struct TNpcExchangeResult {
  uint8_t Code = 0;
  uint16_t ItemId = 0;
  void Read(TMessageView& m) {
    Code = m.ReadByte();
    // The item word is read for code 1 alone; an answer with another code is complete after one
    // byte and leaves ItemId at 0.
    if (Code == 1) ItemId = m.ReadWord();
  }
};

// Result 0 is a success and shows nothing; a code past the table shows an empty line.
void ShowNpcShopResult(uint8_t code, std::initializer_list<std::string> texts) {
  if (code == 0) return;
  // Codes count from 1 and texts from 0, so code 2 shows the second text. Code 0 must have
  // returned already, or 0 - 1u would wrap to a huge index.
  const size_t n = code - 1u;
  SystemNotice(n < texts.size() ? *(texts.begin() + n) : std::string(), kNpcShopResultMs);
}

void OpenNpcSale(uint8_t kind) {
  if (Re_SaleToNpcForm == nullptr) return;
  // The kind is set first so that the window already has it when Show runs; 27/3 opens kind 1 and
  // 27/4 kind 0.
  Re_SaleToNpcForm->SetKind(kind);
  Re_SaleToNpcForm->Show();
}

}  // namespace

void InstallNpcShopMessages(TFConnect& connect) {
  connect.RegisterBuilder(kNpcShopMajor, 1, [](TMessageWriter& m, uint8_t, int32_t) {
    if (!Re_NpcStoreForm || Re_NpcStoreForm->RequestBody.empty()) return false;
    m.Bytes(Re_NpcStoreForm->RequestBody);
    return true;
  });
  // The sale window prepares the whole message, head included; the builder passes its body on.
  connect.RegisterBuilder(kNpcShopMajor, 2, [](TMessageWriter& m, uint8_t, int32_t) {
    // The head takes two bytes, so three is the least size with any body: a 5-byte message passes
    // on its last 3 bytes.
    if (!Re_SaleToNpcForm || Re_SaleToNpcForm->Message.size() < 3) return false;
    m.Bytes(std::string_view(Re_SaleToNpcForm->Message).substr(2));
    return true;
  });
  connect.RegisterBuilder(kNpcShopMajor, 4, [](TMessageWriter& m, uint8_t, int32_t) {
    if (!Re_NpcStoreForm || Re_NpcStoreForm->RequestBody.empty()) return false;
    m.Bytes(Re_NpcStoreForm->RequestBody);
    return true;
  });

  connect.RegisterHandler(
      kNpcShopMajor, 1, Decoded<TByteField>([](const TMessageContext&, const TByteField& r) {
        ShowNpcShopResult(r.Value, {"抱歉，你的金錢不夠喔！"_b5, "抱歉，你的物品欄已經滿了！"_b5,
                                    "抱歉，你買的數量物品欄放不下喔！"_b5, "抱歉，交易失敗"_b5});
      }));
  connect.RegisterHandler(
      kNpcShopMajor, 2, Decoded<TByteField>([](const TMessageContext&, const TByteField& r) {
        ShowNpcShopResult(r.Value,
                          {"抱歉，你的金錢已經滿了！"_b5, "抱歉，你的物品欄沒這物品喔！"_b5,
                           "抱歉，你所賣的物品沒有這麼多喔！"_b5, "抱歉，交易失敗"_b5});
      }));
  connect.RegisterHandler(
      kNpcShopMajor, 3,
      Decoded<TNoFields>([](const TMessageContext&, const TNoFields&) { OpenNpcSale(1); }));
  connect.RegisterHandler(
      kNpcShopMajor, 4,
      Decoded<TNoFields>([](const TMessageContext&, const TNoFields&) { OpenNpcSale(0); }));
  connect.RegisterHandler(
      kNpcShopMajor, 5,
      Decoded<TByteField>([](const TMessageContext& context, const TByteField& r) {
        if (Need(context, g_Player, "player")) g_Player->Lucky7Count = r.Value;
      }));
  connect.RegisterHandler(
      kNpcShopMajor, 7,
      Decoded<TNpcExchangeResult>([](const TMessageContext&, const TNpcExchangeResult& r) {
        // The texts below are all built whatever the code, so the name needs a value even when it
        // is not shown; it stays empty without code 1 or an item table.
        const std::string name =
            r.Code == 1 && FItem != nullptr ? FItem->GetName(r.ItemId) : std::string();
        ShowNpcShopResult(
            r.Code, {"抱歉，你的[#R"_b5 + name + "/#R]不夠喔！"_b5, "抱歉，你的物品欄已經滿了！"_b5,
                     "抱歉，你買的數量物品欄放不下喔！"_b5, "抱歉，兌換失敗"_b5,
                     "目前暫無兌換活動進行"_b5});
      }));
  // The table keeps the whole records of a cut message: they were announced in full.
  connect.RegisterHandler(kNpcShopEntryMajor, kNpcShopExchangeTable,
                          [](const TMessageContext&, TMessageView& m) {
                            if (m.size() < 2) {
                              m.ReadByte();  // no count: the message is short, nothing changes
                              return;
                            }
                            std::vector<TExchangeActivity> table = ReadExchangeActivities(m);
                            // The new table replaces the old one whole; nothing is merged.
                            if (g_HumManage) g_HumManage->ExchangeActivities = std::move(table);
                          });
}

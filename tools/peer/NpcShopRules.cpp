// The demo server's NPC shop: a walk report whose target lies near the shop spot starts a
// talk (20/7) whose question step is the item store (spoken by the game-corner keeper); a
// purchase (27/1) is answered by result 0, the goods (23/6 per bought line) and the price
// taken (26/2); the store's close (20/9 code 40) ends the talk (20/8). A walk near the buyer's
// spot opens the sale window for other items (27/3); a sale (27/2) is answered by result 0,
// the sold slots emptied (23/5) and the price paid (26/1). The store's prices are the item
// table's. A walk near the board's spot sends its notes (36/4, one of them the player's) and
// shows it (36/3), after the board's announcement (its text 36/2, then shown 36/1); a note
// written (36/1) comes back as the player's (36/5), a note cleared (36/2, the row + 1) is
// removed by its row counted from 0 (36/6). A walk near the equipment buyer's spot opens the
// sale window for equipment (27/4). At every entry to the town the exchange keeper's activity
// is announced (1/13: a red potion for two herbs); an exchange (27/4) is answered by result 0
// (27/7) and the goods (23/6 per row). DEV01's money box adds what it asks for (26/1 answered
// by 26/1); other accounts have no money box to use. A click on the equipment seller starts
// his talk (20/7) whose question step is the equipment store; its purchase is answered by
// result 0, the goods and the money left (26/4), which the rules here keep up to date with
// the other stores' prices. The town's item seller, buyer, board keeper and notice board
// answer their clicks as the walk spots do: the item seller's talk asks the item store's
// question; the others' talks end at once (20/8) and the buyer's opens the sale window
// (27/3), the board keeper's the board with its notes (36/4, 36/3) and the notice board's the
// announcement (36/2, 36/1).
#include <algorithm>
#include <string>
#include <vector>

#include "datwriters/sample_tables.h"
#include "eventwriters/sample_game_corner.h"
#include "eventwriters/sample_shops.h"
#include "net/DZ_BasicConnect.h"
#include "peer/DemoScript.h"
#include "peer/ItemMessageWriters.h"
#include "support/big5_literal.h"

namespace peer {

namespace {

constexpr uint8_t kShop = 27;
constexpr uint8_t kShopEvent = 20;
constexpr uint8_t kShopMoney = 26;
constexpr uint8_t kBoard = 36;
// 2026-01-01 09:30.
constexpr double kDemoBoardDate = 46023.395833333333;
constexpr size_t kShopWalkEnd = 7;
// The most the money box may ask for at once.
constexpr int32_t kMoneyBoxMost = 99999999;
constexpr uint8_t kExchangeTable = 1;
constexpr uint8_t kExchangeTableSub = 13;
// The exchange activity: its name over the keeper, its dates (from the epoch to the end of
// 2099, so that any clock lies within them), its one row and what it costs.
constexpr double kExchangeStart = 0;
constexpr double kExchangeEnd = 73050;
constexpr uint16_t kExchangeGoods = datwriters::kSampleHpPotion;
constexpr uint8_t kExchangeAmount = 1;
constexpr uint16_t kExchangeNeed = datwriters::kSampleHerb;
constexpr uint8_t kExchangeCost = 2;
// The goods of the store's rows and their buy and sell prices.
struct TShopGoods {
  uint16_t Id;
  int32_t Buy;
  int32_t Sell;
};
const TShopGoods kShopGoods[] = {{datwriters::kSampleHerb, 10, 4},
                                 {datwriters::kSampleHpPotion, 30, 10}};
// The equipment store's rows, in the order of its menu's goods lines.
const TShopGoods kEquipGoods[] = {{datwriters::kSampleHat, 120, 40},
                                  {datwriters::kSampleSword, 300, 100}};

// Whether a click (20/1) is on the town's event NPC `npc`.
bool Clicked(std::string_view request, uint16_t npc) {
  return request.size() >= 4 && static_cast<uint8_t>(request[2]) == (npc & 0xFF) &&
         static_cast<uint8_t>(request[3]) == (npc >> 8);
}

std::string ShopHead(uint8_t major, uint8_t sub) {
  return std::string{static_cast<char>(major), static_cast<char>(sub)};
}

int32_t ShopWordAt(std::string_view m, size_t at) {
  return static_cast<uint8_t>(m[at]) | static_cast<uint8_t>(m[at + 1]) << 8;
}

bool Near(int32_t x, int32_t y, int32_t spotX, int32_t spotY) {
  return x >= spotX - kDemoShopReach && x <= spotX + kDemoShopReach &&
         y >= spotY - kDemoShopReach && y <= spotY + kDemoShopReach;
}

// The board's notes (36/4): two of other writers and one of the player's.
std::string BoardNotes(TPeerConnection& c) {
  TMessageWriter m(ShopHead(kBoard, 4));
  const auto note = [&m](const std::string& writer, const std::string& text) {
    m.Long(0).String(writer).Byte(1).Byte(0).Long(111111111).Long(111111111);
    m.Double(kDemoBoardDate).String(text);
  };
  note("路人1"_b5, "今天天氣真好"_b5);
  note(c.Vars["own name"], "到此一遊"_b5);
  note("路人2"_b5, "收購藥草"_b5);
  return m.Take();
}

// The exchange table (1/13): one 65-byte record, the keeper's.
std::string ExchangeTable() {
  std::string record(65, '\0');
  const auto put = [&record](size_t at, const std::string& bytes) {
    record.replace(at, bytes.size(), bytes);
  };
  const std::string name = "兌換活動"_b5;
  put(0, TMessageWriter().Word(datwriters::kSampleExchangeKeeper).Take());
  put(2, std::string(1, static_cast<char>(name.size())) + name);
  put(13, TMessageWriter().Double(kExchangeStart).Double(kExchangeEnd).Take());
  put(31, TMessageWriter().Word(kExchangeGoods).Take());
  put(42, std::string(1, static_cast<char>(kExchangeAmount)));
  put(49, TMessageWriter().Word(kExchangeNeed).Take());
  put(60, std::string(1, static_cast<char>(kExchangeCost)));
  return ShopHead(kExchangeTable, kExchangeTableSub) + '\x01' + record;
}

// The price taken (26/2) or paid (26/1).
void SendShopMoney(TPeerConnection& c, uint8_t sub, int64_t amount) {
  c.Send(TMessageWriter(ShopHead(kShopMoney, sub)).Long(static_cast<int32_t>(amount)).Take());
}

// A talk (20/7) whose question step is a store's menu, spoken by `npc`; the store (`item` or
// `equipment`) is the one its purchase buys from.
void OpenStore(TPeerConnection& c, uint16_t npc, const char* store, uint16_t menu) {
  c.Vars["shop"] = "open";
  c.Vars["store"] = store;
  c.Send(ShopHead(kShopEvent, 7));
  c.Send(EventQuestionStep(npc, menu));
}

void OpenItemStore(TPeerConnection& c, uint16_t npc) {
  OpenStore(c, npc, "item", eventwriters::kSampleShopMenu);
}

// The board's notes (36/4), then the board shown (36/3).
void ShowBoard(TPeerConnection& c) {
  c.Send(BoardNotes(c));
  c.Send(ShopHead(kBoard, 3));
}

// The board's announcement: its text (36/2), then shown (36/1).
void ShowAnnouncement(TPeerConnection& c) {
  c.Send(ShopHead(kBoard, 2) + DemoBoardAnnouncement());
  c.Send(ShopHead(kBoard, 1));
}

}  // namespace

std::string DemoBoardAnnouncement() {
  return "本週六晚間八點舉行廣場市集"_b5;
}

void AddNpcShopRules(TDemoScript& script) {
  const TPeerRule* entered = script.Game.Find(std::string("\x5C\x00", 2));
  TPeerRule shown = entered ? *entered : TPeerRule{};
  script.Game.On(92, kAnySub, [shown](std::string_view request, TPeerConnection& c) {
    const bool entering = c.Vars["scene"] == "own";
    if (shown) shown(request, c);
    if (!entering || c.Vars["scene"] != "shown") return;
    ResetDemoCarried(c);
    c.Send(ExchangeTable());
  });
  // The sellers' clicks: their talks open their stores. The buyer's, the board keeper's and
  // the notice board's talks end at once and open the sale window, the board or the board's
  // announcement.
  const TPeerRule* clickFound = script.Game.Find(ShopHead(kShopEvent, 1));
  TPeerRule click = clickFound ? *clickFound : TPeerRule{};
  script.Game.On(kShopEvent, 1, [click](std::string_view request, TPeerConnection& c) {
    if (Clicked(request, eventwriters::kSampleEquipSellerNpc)) {
      OpenStore(c, eventwriters::kSampleEquipSellerNpc, "equipment",
                eventwriters::kSampleEquipShopMenu);
    } else if (Clicked(request, eventwriters::kSampleItemSeller.Npc)) {
      OpenItemStore(c, eventwriters::kSampleItemSeller.Npc);
    } else if (Clicked(request, eventwriters::kSampleBuyer.Npc)) {
      c.Send(ShopHead(kShopEvent, 8));
      c.Send(ShopHead(kShop, 3));
    } else if (Clicked(request, eventwriters::kSampleBoardKeeper.Npc)) {
      c.Send(ShopHead(kShopEvent, 8));
      ShowBoard(c);
    } else if (Clicked(request, eventwriters::kSampleNoticeBoard.Npc)) {
      c.Send(ShopHead(kShopEvent, 8));
      ShowAnnouncement(c);
    } else if (click) {
      click(request, c);
    }
  });
  // An exchange: the record and the rows chosen; each row gives its goods.
  script.Game.On(kShop, 4, [](std::string_view request, TPeerConnection& c) {
    if (request.size() < 4) return c.Fail("an exchange without its rows");
    const size_t rows = static_cast<uint8_t>(request[2]);
    if (request.size() < 4 + rows) return c.Fail("an exchange cut short");
    std::vector<TItemSpec> given;
    for (size_t n = 0; n < rows; ++n) {
      if (static_cast<uint8_t>(request[3]) != 1 || static_cast<uint8_t>(request[4 + n]) != 1)
        return c.Send(ShopHead(kShop, 7) + '\x04');
      TItemSpec goods;
      goods.Id = kExchangeGoods;
      goods.Count = kExchangeAmount;
      given.push_back(goods);
    }
    c.Send(ShopHead(kShop, 7) + '\x00');
    for (const TItemSpec& goods : given) c.Send(GainedItemMessage(goods));
  });
  const TPeerRule* walkFound = script.Game.Find(std::string("\x06\x01", 2));
  TPeerRule walk = walkFound ? *walkFound : TPeerRule{};
  script.Game.On(6, 1, [walk](std::string_view request, TPeerConnection& c) {
    if (walk) walk(request, c);
    if (request.size() < kShopWalkEnd) return;
    const int32_t x = ShopWordAt(request, 3);
    const int32_t y = ShopWordAt(request, 5);
    if (Near(x, y, kDemoShopX, kDemoShopY)) {
      OpenItemStore(c, eventwriters::kSampleGameKeeperNpc);
    } else if (Near(x, y, kDemoBuyerX, kDemoBuyerY)) {
      c.Send(ShopHead(kShop, 3));
    } else if (Near(x, y, kDemoEquipBuyerX, kDemoEquipBuyerY)) {
      c.Send(ShopHead(kShop, 4));
    } else if (Near(x, y, kDemoBoardX, kDemoBoardY)) {
      ShowAnnouncement(c);
      ShowBoard(c);
    }
  });
  // A note written is put on the board with the writer's id.
  script.Game.On(kBoard, 1, [](std::string_view request, TPeerConnection& c) {
    c.Send(TMessageWriter(ShopHead(kBoard, 5))
               .Long(std::stoi("0" + c.Vars["own id"]))
               .Double(kDemoBoardDate)
               .Bytes(request.substr(2))
               .Take());
  });
  // A note cleared: the request counts the rows from 1, the answer from 0.
  script.Game.On(kBoard, 2, [](std::string_view request, TPeerConnection& c) {
    if (request.size() < 4) return c.Fail("a note cleared without its row");
    const int32_t row = ShopWordAt(request, 2);
    if (row < 1) return c.Fail("a note cleared with row 0");
    c.Send(TMessageWriter(ShopHead(kBoard, 6)).Word(static_cast<uint16_t>(row - 1)).Take());
  });
  // The developer's money box: the amount asked for is paid.
  script.Game.On(kShopMoney, 1, [](std::string_view request, TPeerConnection& c) {
    if (c.Vars["account"] != kDemoDeveloperAccount) return;
    if (request.size() < 6) return c.Fail("a money box request without its amount");
    const int64_t amount = ShopWordAt(request, 2) | int64_t{ShopWordAt(request, 4)} << 16;
    if (amount < 1 || amount > kMoneyBoxMost) return c.Fail("a money box amount out of range");
    SendShopMoney(c, 1, amount);
  });
  const TPeerRule* answerFound = script.Game.Find(ShopHead(kShopEvent, 9));
  TPeerRule answer = answerFound ? *answerFound : TPeerRule{};
  script.Game.On(kShopEvent, 9, [answer](std::string_view request, TPeerConnection& c) {
    if (c.Vars["shop"] != "open") {
      if (answer) answer(request, c);
      return;
    }
    c.Vars["shop"].clear();
    c.Send(ShopHead(kShopEvent, 8));
  });
  // A purchase: each line's row of the store that was opened last, and its count.
  script.Game.On(kShop, 1, [](std::string_view request, TPeerConnection& c) {
    if (request.size() < 3) return c.Fail("a purchase without its lines");
    const size_t lines = static_cast<uint8_t>(request[2]);
    if (request.size() < 3 + 2 * lines) return c.Fail("a purchase cut short");
    const bool equipment = c.Vars["store"] == "equipment";
    const TShopGoods* goodsOf = equipment ? kEquipGoods : kShopGoods;
    const size_t rows = equipment ? std::size(kEquipGoods) : std::size(kShopGoods);
    int64_t total = 0;
    std::vector<TItemSpec> bought;
    for (size_t n = 0; n < lines; ++n) {
      const size_t row = static_cast<uint8_t>(request[3 + 2 * n]);
      const uint8_t count = static_cast<uint8_t>(request[4 + 2 * n]);
      if (row < 1 || row > rows) return c.Send(ShopHead(kShop, 1) + '\x04');
      TItemSpec goods;
      goods.Id = goodsOf[row - 1].Id;
      goods.Count = count;
      bought.push_back(goods);
      total += int64_t{goodsOf[row - 1].Buy} * count;
    }
    c.Send(ShopHead(kShop, 1) + '\x00');
    for (const TItemSpec& goods : bought) c.Send(GainedItemMessage(goods));
    AddDemoCarried(c, -total);
    if (equipment) {
      c.Send(TMessageWriter(ShopHead(kShopMoney, 4)).Long(std::max(DemoCarried(c), 0)).Take());
    } else {
      SendShopMoney(c, 2, total);
    }
  });
  script.Game.On(kShop, 2, [](std::string_view request, TPeerConnection& c) {
    if (request.size() < 4) return c.Fail("a sale without its slots");
    std::vector<TItemSpec> emptied;
    int64_t earned = 0;
    // The bag of the entry, with the entry's gift on the stack of its kind.
    const std::vector<TItemSpec> bag = BagOfConnection(c);
    const TItemSpec gift = DemoGift();
    for (const char slot : request.substr(2, request.size() - 3)) {
      TItemSpec none;
      none.Slot = static_cast<uint8_t>(slot);
      none.Count = 0;
      emptied.push_back(none);
      for (const TItemSpec& item : bag) {
        if (item.Slot != none.Slot) continue;
        const int64_t count = item.Count + (item.Id == gift.Id ? gift.Count : 0);
        for (const TShopGoods& goods : kShopGoods)
          if (goods.Id == item.Id) earned += goods.Sell * count;
      }
    }
    c.Send(ShopHead(kShop, 2) + '\x00');
    c.Send(BagListMessage(emptied));
    SendShopMoney(c, 1, earned);
    AddDemoCarried(c, earned);
  });
}

}  // namespace peer

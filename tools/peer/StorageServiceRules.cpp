// The demo server's paid storage services: a walk report near the lost-property clerk brings
// kDemoLostPoints points (35/4) and the list of three lost items (86/1; the second unknown to the
// item table), a retrieval (86/2) is answered per key by 86/2 and the item (23/6); near the
// extra-bag keeper the extra bag's time (23/136 kind 7), its contents (68/4) and the window (68/9),
// each move (68/1..68/3) answered by the same move; near the sale NPC the sale menu (23/64). 26/3
// is answered by the sale account (26/5) and the carried money (26/2); 23/40 by the sale slots
// (23/60) and the bag's counts (23/9); 23/42 by the web list (23/63) and the release (23/65); 23/43
// by the goods (23/6) and 23/65; 23/44 by 23/65.
#include <cstdint>
#include <string>
#include <string_view>

#include "datwriters/sample_tables.h"
#include "net/DZ_BasicConnect.h"
#include "peer/DemoScript.h"
#include "peer/ItemMessageWriters.h"

namespace peer {

namespace {

constexpr uint8_t kStorageItems = 23;
constexpr uint8_t kStorageMoney = 26;
constexpr uint8_t kStorageExtraBag = 68;
constexpr uint8_t kStorageLost = 86;
constexpr size_t kStorageWalkEnd = 7;
constexpr uint16_t kStorageUnknownItem = 65001;

std::string StorageHead(uint8_t major, uint8_t sub) {
  return std::string{static_cast<char>(major), static_cast<char>(sub)};
}

int32_t StorageWordAt(std::string_view m, size_t at) {
  return static_cast<uint8_t>(m[at]) | static_cast<uint8_t>(m[at + 1]) << 8;
}

bool StorageNear(int32_t x, int32_t y, int32_t spotX, int32_t spotY) {
  return x >= spotX - kDemoMoneyReach && x <= spotX + kDemoMoneyReach &&
         y >= spotY - kDemoMoneyReach && y <= spotY + kDemoMoneyReach;
}

// The lost items: (item id, key).
struct TLostItem {
  uint16_t Id;
  uint32_t Key;
};
constexpr TLostItem kLostItems[] = {{datwriters::kSampleHpPotion, 0x00010102},
                                    {kStorageUnknownItem, 0x0304},
                                    {datwriters::kSampleHerb, 0x0506}};

std::string LostList() {
  TMessageWriter m(StorageHead(kStorageLost, 1));
  m.Word(static_cast<uint16_t>(std::size(kLostItems)));
  for (const TLostItem& item : kLostItems)
    m.Word(item.Id).Byte(100).Word(0).Byte(0).Byte(0).Word(0).Byte(0).Byte(0).Long(
        static_cast<int32_t>(item.Key));
  return m.Take();
}

std::string WebList() {
  TMessageWriter m(StorageHead(kStorageItems, 63));
  m.Long(kDemoSiteMoney);
  m.Byte(1).Word(datwriters::kSampleHerb).Byte(2).Byte(0).Byte(0).Byte(0).Byte(2);
  m.Byte(2).Word(datwriters::kSampleHpPotion).Byte(1).Byte(0).Byte(0).Byte(0).Byte(0);
  return m.Take();
}

}  // namespace

void AddStorageServiceRules(TDemoScript& script) {
  const TPeerRule* walkFound = script.Game.Find(std::string("\x06\x01", 2));
  TPeerRule walk = walkFound ? *walkFound : TPeerRule{};
  script.Game.On(6, 1, [walk](std::string_view request, TPeerConnection& c) {
    if (walk) walk(request, c);
    if (request.size() < kStorageWalkEnd) return;
    const int32_t x = StorageWordAt(request, 3);
    const int32_t y = StorageWordAt(request, 5);
    if (StorageNear(x, y, kDemoLostClerkX, kDemoLostClerkY)) {
      // The points the retrieval is paid with (35/4: points and bonus points).
      c.Send(TMessageWriter(StorageHead(35, 4)).Long(kDemoLostPoints).Long(0).Take());
      c.Send(LostList());
    }
    if (StorageNear(x, y, kDemoExtraBagKeeperX, kDemoExtraBagKeeperY)) {
      c.Send(TMessageWriter(StorageHead(kStorageItems, 136)).Byte(7).Long(100).Take());
      c.Send(StorageHead(kStorageExtraBag, 4));
      c.Send(StorageHead(kStorageExtraBag, 9));
    }
    if (StorageNear(x, y, kDemoSaleNpcX, kDemoSaleNpcY)) c.Send(StorageHead(kStorageItems, 64));
  });
  script.Game.On(kStorageLost, 2, [](std::string_view request, TPeerConnection& c) {
    for (size_t at = 3; at + 1 < request.size(); at += 2) {
      const auto key = static_cast<uint16_t>(StorageWordAt(request, at));
      for (const TLostItem& item : kLostItems) {
        if ((item.Key & 0xFFFF) != key || item.Id == kStorageUnknownItem) continue;
        c.Send(TMessageWriter(StorageHead(kStorageLost, 2)).Word(item.Id).Take());
        TItemSpec goods;
        goods.Id = item.Id;
        goods.Count = 1;
        c.Send(GainedItemMessage(goods));
      }
    }
  });
  for (const uint8_t sub : {uint8_t{1}, uint8_t{2}, uint8_t{3}}) {
    script.Game.On(kStorageExtraBag, sub, [](std::string_view request, TPeerConnection& c) {
      c.Send(std::string(request));
    });
  }
  script.Game.On(kStorageMoney, 3, [](std::string_view request, TPeerConnection& c) {
    if (request.size() < 6) return;
    const std::string amount(request.substr(2, 4));
    c.Send(StorageHead(kStorageMoney, 5) + amount);
    c.Send(StorageHead(kStorageMoney, 2) + amount);
  });
  script.Game.On(kStorageItems, 40, [](std::string_view request, TPeerConnection& c) {
    for (size_t at = 2; at < request.size(); ++at) {
      const auto slot = static_cast<uint8_t>(request[at]);
      const uint16_t id = KeptBagItem(c, slot);
      if (id == 0) continue;
      c.Send(TMessageWriter(StorageHead(kStorageItems, 60))
                 .Word(id)
                 .Word(1)
                 .Byte(0)
                 .Byte(0)
                 .Byte(0)
                 .Take());
      TakeBagPieces(c, slot, 1);
    }
  });
  script.Game.On(kStorageItems, 42, [](std::string_view, TPeerConnection& c) {
    c.Send(WebList());
    c.Send(StorageHead(kStorageItems, 65));
  });
  script.Game.On(kStorageItems, 43, [](std::string_view request, TPeerConnection& c) {
    for (size_t at = 6; at < request.size(); ++at) {
      TItemSpec goods;
      goods.Id = request[at] == 1 ? datwriters::kSampleHerb : datwriters::kSampleHpPotion;
      goods.Count = 1;
      c.Send(GainedItemMessage(goods));
    }
    c.Send(StorageHead(kStorageItems, 65));
  });
  script.Game.On(kStorageItems, 44, [](std::string_view, TPeerConnection& c) {
    c.Send(StorageHead(kStorageItems, 65));
  });
}

}  // namespace peer

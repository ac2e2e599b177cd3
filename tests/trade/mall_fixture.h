#pragma once
// The item mall on a small item table: a stacking potion, a 1 x 2 block, a furnishing, an
// outfit, a sword, a box, an item the mall may not sell, and the shopping manager with its
// three windows on the game screen's stack.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/MessageFamilies.h"
#include "characters/DZ_Player.h"
#include "characters/PlayerStateNeighbours.h"
#include "characters/UtensilSeats.h"
#include "common/game_screen.h"
#include "common/scoped_global.h"
#include "datwriters/dat_writers.h"
#include "items/AC_Item.h"
#include "items/DZ_ThingManage.h"
#include "items/RE_ItemGrid.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Game.h"
#include "trade/HL_ShoppingCarForm.h"
#include "trade/HL_ShoppingForm.h"
#include "trade/HL_ShoppingManager.h"

namespace mall_testing {

using testing_support::ScopedGlobal;

inline constexpr uint16_t kPotion = 30001;  // 1 x 1, stacks
inline constexpr uint16_t kBlock = 30002;   // 1 x 2, does not stack
inline constexpr uint16_t kNoSale = 30003;  // byte 112 set: never listed
inline constexpr uint16_t kSofa = 40010;    // a furnishing: goes to the home's store
inline constexpr uint16_t kSword = 20002;   // worn in slot 3, ATK +5
inline constexpr uint16_t kHat = 20003;     // worn in slot 1, DEF -2
inline constexpr uint16_t kBox = 34171;
inline constexpr uint16_t kToken = 34536;
inline constexpr uint16_t kUnknown = 55555;

inline std::string Hex16(int v) {
  char out[8];
  std::snprintf(out, sizeof out, "%02X %02X", v & 0xFF, (v >> 8) & 0xFF);
  return out;
}
inline std::string Hex8(int v) {
  char out[4];
  std::snprintf(out, sizeof out, "%02X", v & 0xFF);
  return out;
}
inline std::string Hex32(int32_t v) {
  return Hex16(v & 0xFFFF) + " " + Hex16((static_cast<uint32_t>(v) >> 16) & 0xFFFF);
}

// One 10-byte goods entry of a list message.
struct TOffer {
  uint16_t ItemId = kPotion;
  uint8_t Quantity = 1;
  uint16_t Price = 10;
  uint8_t Discount = 100;
  uint8_t Mark = 0;
  uint8_t Category = 1;
  uint16_t GoodsNumber = 1;
};
inline std::string OfferHex(const TOffer& o) {
  return " " + Hex16(o.ItemId) + " " + Hex8(o.Quantity) + " " + Hex16(o.Price) + " " +
         Hex8(o.Discount) + " " + Hex8(o.Mark) + " " + Hex8(o.Category) + " " +
         Hex16(o.GoodsNumber);
}
// A whole goods list message of sub-code `sub`, the major first.
inline std::string ListHex(uint8_t sub, const std::vector<TOffer>& offers) {
  std::string hex = "4B " + Hex8(sub) + " " + Hex16(static_cast<int>(offers.size()));
  for (const TOffer& o : offers) hex += OfferHex(o);
  return hex;
}
// The same, from the sub-code on, as the manager's loaders take it.
inline std::string ListBytes(const std::vector<TOffer>& offers) {
  std::string bytes(1, '\x01');
  bytes += static_cast<char>(offers.size() & 0xFF);
  bytes += static_cast<char>(offers.size() >> 8);
  for (const TOffer& o : offers) {
    for (int v :
         {o.ItemId & 0xFF, o.ItemId >> 8, int{o.Quantity}, o.Price & 0xFF, o.Price >> 8,
          int{o.Discount}, int{o.Mark}, int{o.Category}, o.GoodsNumber & 0xFF, o.GoodsNumber >> 8})
      bytes += static_cast<char>(v);
  }
  return bytes;
}

inline TItemRecord Item(uint16_t id, const std::string& name, uint8_t category, uint8_t w,
                        uint8_t h) {
  TItemRecord r;
  r.Id = id;
  r.Name = name;
  r.Category = category;
  r.Width = w;
  r.Height = h;
  return r;
}

class MallTest : public testing_support::GameScreenTest {
 public:
  MallTest() {
    TItemRecord noSale = Item(kNoSale, "NoSale", 0, 1, 1);
    noSale.NoCompound = 1;
    TItemRecord sofa = Item(kSofa, "Sofa", 30, 2, 2);
    sofa.MakingClasses = {1, 1, 1};
    TItemRecord sword = Item(kSword, "Sword", 0, 1, 3);
    sword.EquipSlot = 3;
    sword.Effect1 = 210;
    sword.Effect1Value = 105;
    sword.Level = 50;
    TItemRecord hat = Item(kHat, "Hat", 0, 1, 1);
    hat.EquipSlot = 1;
    hat.Effect1 = 211;
    hat.Effect1Value = 98;
    TItemRecord potion = Item(kPotion, "Potion", 0, 1, 1);
    potion.Effect1 = 25;
    potion.Effect1Value = 150;
    potion.Description = "Heals";
    table.Load(
        datwriters::MakeItemDat({potion, Item(kBlock, "Block", 0, 1, 2), noSale, sofa, sword, hat,
                                 Item(kBox, "Box", 0, 1, 1), Item(kToken, "Token", 0, 1, 1)}));
    InstallMessageFamilies(connect);
    player.Id = 600001;
    player.Name = "Me";
    player.Level = 40;
    ctrl.InGame = 1;
    g_Player->UtensilSeatTable.Clear();
    PlayerStateNeighbours.MallTakesPoints = [this](int32_t points) {
      return mall.TakePoints(points, mallShown);
    };
  }
  ~MallTest() override {
    g_Player->UtensilSeatTable.Clear();
    PlayerStateNeighbours = {};
  }

  // 35/4 with the two amounts.
  void Points(int32_t first, int32_t second = 0) {
    Receive("23 04 " + Hex32(first) + " " + Hex32(second) + " 00 00 00 00 00 00 00 00");
  }

  void LoadPoints(const std::vector<TOffer>& offers) { Receive(ListHex(1, offers)); }
  void LoadBonus(const std::vector<TOffer>& offers) { Receive(ListHex(10, offers)); }
  size_t ChatLines() const { return chat.List->Items.size(); }
  // The chat's lines from `from` on.
  std::vector<std::string> ChatFrom(size_t from) const {
    const auto& items = chat.List->Items;
    return std::vector<std::string>(
        items.begin() + static_cast<ptrdiff_t>(std::min(from, items.size())), items.end());
  }
  // Fills every furniture record of the home.
  void FillHome() {
    for (int i = 1; i <= TUtensilSeatTable::kUtensils; ++i)
      g_Player->UtensilSeatTable.SetFurnitureItem(i, 1);
  }

  bool mallShown = false;
  TFItem table;
  TRE_ItemGrid bag{&table, 50, 50};
  TPlayerStores stores;
  TThingManage things;
  TFCtrl ctrl;
  THL_ShoppingManager mall;
  ScopedGlobal<TFItem*> g1{FItem, &table};
  ScopedGlobal<TRE_ItemGrid*> g2{ItemGrid, &bag};
  ScopedGlobal<TPlayerStores*> g3{PlayerStores, &stores};
  ScopedGlobal<TThingManage*> g4{ThingManage, &things};
  ScopedGlobal<TFCtrl*> g5{FCtrl, &ctrl};
  ScopedGlobal<THL_ShoppingManager*> g6{HL_ShoppingManager, &mall};
};

}  // namespace mall_testing

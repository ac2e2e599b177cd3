/*
 * Builds a complete trade setting in memory: item and NPC tables, the player's stores, the figure
 * manager, the trade managers and the options window, reached through the same globals the client
 * uses. The base fixture is enough for tests of the managers alone, and the derived one adds the
 * three trade windows and connects them. The order matters: the tables and windows exist before
 * the constructor body creates the managers, and the managers are freed before those members go.
 */
#pragma once
// A trade on a small item and NPC table, on the game screen's stack: a trader standing in the
// scene and the three trade managers (`TradeManagerTest`), then the three trade windows that
// follow them (`TradeTest`).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MessageFamilies.h"
#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "common/game_screen.h"
#include "common/scoped_global.h"
#include "common/ui_harness.h"
#include "datwriters/dat_writers.h"
#include "fight/FightNeighbours.h"
#include "hud/Se_SystemForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/AC_Item.h"
#include "items/DZ_ThingManage.h"
#include "items/ItemNeighbours.h"
#include "items/RE_ItemGrid.h"
#include "net/DZ_Connect.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_GameGlobals.h"
#include "shell/MiniGameNeighbours.h"
#include "trade/CY_Trade.h"
#include "trade/CY_TradeMenu.h"
#include "world/AC_Npc.h"

namespace trade_testing {

using testing_support::HexBytes;
using testing_support::ScopedGlobal;
using testing_support::ToHex;
using testing_support::UIHarness;

inline constexpr int32_t kOwnId = 600001;
inline constexpr int32_t kTraderId = 1000;
inline constexpr uint16_t kHerb = 30001;    // 1 x 1, stacks
inline constexpr uint16_t kPotion = 30002;  // 1 x 1, stacks
// Covers 20 cells, unlike the 2 x 2 chest of the storage tests that shares its name and id.
inline constexpr uint16_t kChest = 30003;   // 5 x 4
inline constexpr uint16_t kPole = 30004;    // 6 x 1
inline constexpr uint16_t kBound = 30005;   // not transferable
inline constexpr uint16_t kBlock = 30006;   // 1 x 2
inline constexpr uint16_t kSword = 20002;   // worn in slot 3
inline constexpr uint16_t kScreen = 40001;  // a utensil, 1 x 1
inline constexpr uint16_t kWall = 40002;    // a utensil, 5 x 10
inline constexpr uint16_t kCar = 48013;     // a vehicle
// This id has no record in the table loaded below, so looking it up there finds nothing.
inline constexpr uint16_t kCrystal = 61063;
inline constexpr uint16_t kFlagBExempt = 34515;  // goes on a stall with flag byte B 1
inline constexpr uint16_t kFox = 13001;          // pets
inline constexpr uint16_t kLook = 13002;

// Fills in the common fields only. Slot and flags keep the record's defaults, so an item that
// needs them, such as the sword or the bound item, is changed before the table is made.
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

using TNoticeSeen = testing_support::TNoticeShown;

class TradeManagerTest : public testing_support::GameScreenTest {
 public:
  // Declared first, so it is built before anything here can touch MiniGameNeighbours and destroyed
  // after the other members of this class.
  testing_support::ScopedGlobal<TMiniGameNeighbours> miniGameGlobal_{MiniGameNeighbours};
  TradeManagerTest() {
    TItemRecord sword = Item(kSword, "Sword", 0, 1, 1);
    sword.EquipSlot = 3;
    TItemRecord bound = Item(kBound, "Bound", 0, 1, 1);
    // Flag 0x02 is what makes the item not transferable; it is otherwise an ordinary 1 x 1 item.
    bound.Flags = 0x02;
    table.Load(datwriters::MakeItemDat(
        {Item(kHerb, "Herb", 0, 1, 1), Item(kPotion, "Potion", 0, 1, 1),
         Item(kChest, "Chest", 0, 5, 4), Item(kPole, "Pole", 0, 6, 1), bound,
         Item(kBlock, "Block", 0, 1, 2), sword, Item(kScreen, "Screen", 29, 1, 1),
         Item(kWall, "Wall", 29, 5, 10), Item(kCar, "Car", 39, 1, 1),
         Item(kFlagBExempt, "Exempt", 0, 1, 1)}));
    TNpcRecord fox;
    fox.Id = kFox;
    fox.Name = "Fox";
    TNpcRecord look;
    look.Id = kLook;
    look.Name = "Look";
    npcs.Load(datwriters::MakeNpcDat({fox, look}));
    InstallMessageFamilies(connect);
    // The figure manager comes first, since Trader() below reads g_HumManage to place the figure.
    // The destructor frees the two in the opposite order.
    CreateHumManage();
    CreateTradeManagers();
    player.Id = kOwnId;
    player.Name = "Me";
    player.Level = 40;
    player.Money = 100000;
    player.SceneId = 10501;
    // Turns on the trade switch in the options, so a test of refused trades has to turn it off
    // itself.
    system.SetSwitch(6, 1);
    TPlayers& trader = Trader();
    trader.Name = "Trader";
    trader.Level = 30;
  }
  ~TradeManagerTest() override {
    // A destructor body runs before the members are destroyed, so the managers are freed while the
    // tables, stores and window they may use still exist. The neighbour tables are emptied
    // afterwards so that the next test starts without these hooks.
    FreeTradeManagers();
    FreeHumManage();
    ItemNeighbours = {};
    FightNeighbours = {};
    SystemFormNeighbours = {};
    TradeNeighbours = {};
  }

  TPlayers& Trader() { return SceneFigure(kTraderId); }
  TPlayers& SceneFigure(int32_t id) {
    // Takes the slot the manager gives for this id and writes only the id and the kind, so name,
    // level and the rest are up to the caller.
    TPlayers& figure = g_HumManage->FigureInSlot(g_HumManage->SlotForId(id));
    figure.Id = id;
    figure.Kind = kKindOtherPlayer;
    return figure;
  }
  void ClearNotices() { notices.ClearLines(); }
  void PutInBag(int slot, uint16_t item, int count) {
    // Emptied first so that the slot ends with exactly this stack, whatever it held before.
    stores.Bag[slot].Clear();
    stores.Bag[slot].SetItem(item, count, TItemAttributes{});
  }

  TFItem table;
  TFNpc npcs;
  TPlayerStores stores;
  TThingManage manage;
  TForm1 form{nullptr};
  ScopedGlobal<TFItem*> g1{FItem, &table};
  ScopedGlobal<TFNpc*> g2{FNpc, &npcs};
  ScopedGlobal<TPlayerStores*> g3{PlayerStores, &stores};
  ScopedGlobal<TThingManage*> g4{ThingManage, &manage};
  ScopedGlobal<TForm1*> g8{Form1, &form};
  // The options window holds the trade switch.
  TSe_SystemForm& system = h.AddWindow<TSe_SystemForm>();
  ScopedGlobal<TSe_SystemForm*> w2{Se_SystemForm, &system};
};

class TradeTest : public TradeManagerTest {
 public:
  // The windows and their globals below are members, so they are ready by the time this body runs.
  // At the end they go before the base destructor frees the managers.
  TradeTest() { WindowsFollowTrades(); }

  TRe_TradeItemForm& items = h.AddWindow<TRe_TradeItemForm>();
  TCY_TradeFNpcMenu& pets = h.AddWindow<TCY_TradeFNpcMenu>();
  TRe_TradeUtensilForm& utensils = h.AddWindow<TRe_TradeUtensilForm>();
  ScopedGlobal<TRe_TradeItemForm*> w3{Re_TradeItemForm, &items};
  ScopedGlobal<TCY_TradeFNpcMenu*> w4{CY_TradeFNpcMenu, &pets};
  ScopedGlobal<TRe_TradeUtensilForm*> w5{Re_TradeUtensilForm, &utensils};
};

}  // namespace trade_testing

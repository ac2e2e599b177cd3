// The frame's automatic step while auto-play is on: potions for the player and the current
// pet, the stop when none is left or a count limit is reached, broken equipment taken off and
// listed items thrown away, on a small bag with the program's requests recorded.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/MessageFamilies.h"
#include "characters/DZ_Player.h"
#include "common/game_screen.h"
#include "common/scoped_global.h"
#include "common/temp_folder.h"
#include "common/ui_harness.h"
#include "datwriters/dat_writers.h"
#include "hud/AutoPotions.h"
#include "hud/Se_SystemForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/AC_Item.h"
#include "items/DZ_EquipManage.h"
#include "items/DZ_ThingManage.h"
#include "items/RE_ItemGrid.h"
#include "net/DZ_Connect.h"

namespace auto_potions_test {

namespace {

using testing_support::ScopedGlobal;
using testing_support::ToHex;

// Runs AutoUsePotions on a player and a pet that start with full values and on a bag filled by
// Put. A test lowers a value or turns on a switch of player.AutoPlay, calls Step and reads the
// requests recorded as hex text in sent. No server answers, so a test clears PotionInFlight or the
// exchange flags by hand where an answer would have done so. Time moves only when a test advances
// the harness clock, which matters for the three-second pauses.
enum : uint16_t {
  kHp500 = 600,
  kHp200 = 601,
  kHp200b = 602,
  kHp100 = 603,  // an effect of 100 changes nothing: no potion
  kHp101 = 604,
  kSp300 = 605,  // SP on its second effect
  kNeverUsed = 606,
  kJunk = 607,
  kHelmet = 700,  // worn in slot 1
  kHuge = 701,    // 5 x 10: fills the bag
  kPlainHpBottle = 702,
  kSpBottle = 703,
  kHpRefill = 34298,
};

// The second effect's value starts at 100, which changes nothing, so an item acts through its
// first effect unless Records says otherwise.
TItemRecord Item(uint16_t id, uint8_t category, uint16_t effect1, uint32_t value1) {
  TItemRecord r;
  r.Id = id;
  r.Name = "I" + std::to_string(id);
  r.Category = category;
  r.Effect1 = effect1;
  r.Effect1Value = value1;
  r.Effect2Value = 100;
  r.Width = 1;
  r.Height = 1;
  return r;
}

std::vector<TItemRecord> Records() {
  std::vector<TItemRecord> r = {
      Item(kHp500, 7, 25, 500),      Item(kHp200, 7, 25, 200),        Item(kHp200b, 7, 25, 200),
      Item(kHp100, 7, 25, 100),      Item(kHp101, 7, 25, 101),        Item(kSp300, 7, 0, 100),
      Item(kNeverUsed, 24, 25, 900), Item(kJunk, 7, 0, 100),          Item(kHelmet, 1, 0, 100),
      Item(kHuge, 8, 0, 100),        Item(kPlainHpBottle, 7, 25, 50), Item(kSpBottle, 7, 26, 60),
      Item(kHpRefill, 7, 0, 70)};
  // The changes below go by position in the list: 5 is kSp300, 8 the helmet, 9 the huge item, and
  // from 10 on the three bottles of kind 151. An item inserted earlier in the list would shift
  // them all.
  r[5].Effect2 = 26;
  r[5].Effect2Value = 300;
  r[8].EquipSlot = 1;
  r[9].Width = 5;
  r[9].Height = 10;
  for (size_t i = 10; i < r.size(); ++i) r[i].Kind = 151;
  return r;
}

class AutoPotionsTest : public testing_support::GameScreenTest {
 protected:
  AutoPotionsTest() {
    table.Load(datwriters::MakeItemDat(Records()));
    InstallMessageFamilies(connect);
    player.Id = 500001;
    player.HP = player.MaxHP = 1000;
    player.SP = player.MaxSP = 500;
    const int slot = player.PetJoins(3001);
    player.CurPetSlot = static_cast<uint8_t>(slot);
    // A plain pointer for the tests' use; player.Pets keeps the ownership.
    pet = player.Pets[static_cast<size_t>(slot)].get();
    pet->PetFlag = 1;
    pet->HP = pet->MaxHP = 800;
    pet->SP = pet->MaxSP = 100;
    TAutoPlayState& a = player.AutoPlay;
    a.On = 1;
    // Without this switch no potion is drunk, as the last test shows. Its percentages of 30 and
    // potion slots 1 to 10 are the settings a test starts from.
    a.Switches[3] = 1;
    a.PlayerHpPercent = 30;
    a.PlayerSpPercent = 30;
    a.PetHpPercent = 30;
    a.PetSpPercent = 30;
    a.FirstPotionSlot = 1;
    a.LastPotionSlot = 10;
  }
  // The bag and the grid must agree, so the item goes into both, and the grid gets the count that
  // SetItem reports as taken.
  void Put(int slot, uint16_t id, int count = 5) {
    const int taken = stores.Bag[slot].SetItem(id, count, {});
    grid.PlaceItem(id, taken, slot);
  }
  void Step() { AutoUsePotions(true); }
  // The automatic uses sent, as "slot target".
  std::vector<std::string> Uses() const {
    std::vector<std::string> uses;
    for (const std::string& m : sent)
      if (m.rfind("17 52 ", 0) == 0) uses.push_back(m.substr(6, 2) + " " + m.substr(12, 2));
    return uses;
  }

  TFItem table;
  TPlayerStores stores;
  TThingManage manage;
  TRE_ItemGrid grid{&table, 50, kBagSlots};
  TEquipManage equip;
  TFollowNpc* pet = nullptr;
  TSe_SystemForm& options = h.AddWindow<TSe_SystemForm>();
  ScopedGlobal<TFItem*> g1{FItem, &table};
  ScopedGlobal<TPlayerStores*> g2{PlayerStores, &stores};
  ScopedGlobal<TThingManage*> g3{ThingManage, &manage};
  ScopedGlobal<TRE_ItemGrid*> g4{ItemGrid, &grid};
  ScopedGlobal<TEquipManage*> g5{EquipManage, &equip};
  ScopedGlobal<TSe_SystemForm*> g9{Se_SystemForm, &options};
};

TEST_F(AutoPotionsTest, ThePercentageIsRoundedUpAndTheMaximumNeverDrinks) {
  Put(1, kHp500);
  // The rows fit a limit of maximum times percent, rounded up, with a drink strictly below it.
  // Half of 3 is 1.5 and becomes 2, so 1 drinks and 2 does not. At 100 percent 999 of 1000 drinks
  // but 1000 does not, and 0 of 0 has a limit of 0.
  struct Case {
    int32_t hp, maxHp, percent;
    bool drinks;
  } cases[] = {{299, 1000, 30, true},  {300, 1000, 30, false}, {1000, 1000, 100, false},
               {999, 1000, 100, true}, {0, 0, 100, false},     {1, 3, 50, true},
               {2, 3, 50, false}};
  for (const Case& c : cases) {
    sent.clear();
    // A drink in an earlier row leaves the flag set, and this would block the next row.
    player.PotionInFlight = 0;
    player.HP = c.hp;
    player.MaxHP = c.maxHp;
    player.AutoPlay.PlayerHpPercent = c.percent;
    Step();
    EXPECT_EQ(!Uses().empty(), c.drinks) << c.hp << " of " << c.maxHp << " at " << c.percent;
    EXPECT_EQ(player.PotionInFlight, c.drinks ? 1 : 0);
  }
}

TEST_F(AutoPotionsTest, ThePlayerBeforeThePetAndHpBeforeSp) {
  Put(1, kHp500);
  Put(2, kSp300);
  player.HP = 100;
  player.SP = 10;
  pet->HP = 10;
  Step();
  EXPECT_EQ(sent, std::vector<std::string>{"17 52 01 01 00 00"});
  Step();  // in flight: nothing until the new value arrives
  EXPECT_EQ(sent.size(), 1u);
  player.PotionInFlight = 0;
  player.HP = 1000;
  Step();
  // The player's SP is still 10 here, yet the pet's HP is served first: HP comes before SP across
  // both of them.
  EXPECT_EQ(Uses().back(), "01 " + ToHex(std::string(1, static_cast<char>(player.CurPetSlot))));
  player.PotionInFlight = 0;
  pet->HP = 800;
  Step();
  EXPECT_EQ(Uses().back(), "02 00");
  // A fight clears the flag and drinks nothing.
  player.InFight = 2;
  Step();
  EXPECT_EQ(player.PotionInFlight, 0);
  EXPECT_EQ(Uses().size(), 3u);
}

TEST_F(AutoPotionsTest, WhatCountsAsAPotionAndWhichIsChosen) {
  player.HP = 100;
  struct Case {
    std::vector<uint16_t> bag;  // slots 1..n
    bool weakestFirst;
    bool throwAway;
    // With Switches[7] on, the two potions of 200 tie for weakest and the lower slot wins.
    // kNeverUsed is passed over although its value, 900, is the highest, as its category is 24 and
    // not 7.
    const char* chosen;  // slot, or "" for none
  } cases[] = {
      {{kHp100}, false, false, ""},
      {{kHp100, kHp101}, false, false, "02"},
      {{kNeverUsed, kHp500}, false, false, "02"},
      {{kHp500, kHp200, kHp200b}, false, false, "01"},
      {{kHp500, kHp200, kHp200b}, true, false, "02"},
      {{kJunk, kHp500}, false, true, "02"},
  };
  for (const Case& c : cases) {
    // Bag and grid are emptied together, as Put fills both; otherwise old items would still take
    // up places.
    stores = TPlayerStores{};
    grid.Clear();
    sent.clear();
    player.PotionInFlight = 0;
    for (size_t i = 0; i < c.bag.size(); ++i) Put(static_cast<int>(i + 1), c.bag[i]);
    player.AutoPlay.Switches[7] = c.weakestFirst ? 1 : 0;
    player.AutoPlay.Switches[10] = c.throwAway ? 1 : 0;
    player.AutoPlay.ThrowIds = {c.throwAway ? int32_t{kJunk} : 0, kHp100, 0, 0, 0};
    Step();
    const std::vector<std::string> uses = Uses();
    EXPECT_EQ(uses.empty() ? "" : uses[0].substr(0, 2), c.chosen) << c.bag.size();
  }
  // A listed potion is never drunk while throwing away is on.
  stores = TPlayerStores{};
  grid.Clear();
  sent.clear();
  player.PotionInFlight = 0;
  Put(1, kHp500);
  // The bag holds nothing but this potion, which would be drunk at 100 HP if it were not listed.
  player.AutoPlay.ThrowIds = {kHp500, 0, 0, 0, 0};
  player.AutoPlay.Switches[10] = 1;
  Step();
  EXPECT_TRUE(Uses().empty());
}

TEST_F(AutoPotionsTest, BottlesCountByTheirKindAndTheRefillStore) {
  struct Case {
    uint16_t id;
    bool hp;
    int32_t store;
    std::optional<uint32_t> strength;
  } cases[] = {{kPlainHpBottle, true, 0, 50u},  {kPlainHpBottle, false, 0, std::nullopt},
               {kSpBottle, false, 0, 60u},      {kHpRefill, true, 0, std::nullopt},
               {kHpRefill, true, 1, 70u},       {kSp300, false, 0, 300u},
               {kSp300, true, 0, std::nullopt}, {9999, true, 0, std::nullopt}};
  // Kind 151 lets a bottle count with a value below 100, such as 50. The refill gives its 70 only
  // with a store of 1, and an id that the table lacks gives no strength at all.
  for (const Case& c : cases) EXPECT_EQ(PotionStrength(c.id, c.hp, c.store), c.strength) << c.id;
}

TEST_F(AutoPotionsTest, NoPotionLeftStopsOnceThenAgainAfterThreeSeconds) {
  // The bag is empty, so low HP finds no potion and leads to the stop: two requests, and Walking
  // goes back to 0.
  player.AutoPlay.Switches[4] = 1;
  player.AutoPlay.Walking = 1;
  player.HP = 100;
  Step();
  EXPECT_EQ(sent, (std::vector<std::string>{"17 51", "05 08"}));
  EXPECT_EQ(player.AutoPlay.Walking, 0);
  EXPECT_EQ(player.AutoPlay.Stopped, 1);
  h.clock.Advance(2900);
  Step();
  EXPECT_EQ(sent.size(), 2u);
  // 2900 + 200 = 3100 ms since the stop. The first step after that only clears it and the second
  // sends the two requests again, so a repeat takes two steps.
  h.clock.Advance(200);
  Step();  // the stop is cleared
  Step();
  EXPECT_EQ(sent, (std::vector<std::string>{"17 51", "05 08", "17 51", "05 08"}));
}

TEST_F(AutoPotionsTest, AReachedCountLimitStopsEveryThreeSeconds) {
  player.AutoPlay.Switches[5] = 1;
  player.AutoPlay.LimitA = 3;
  player.AutoPlay.CounterA = 2;
  Step();
  EXPECT_TRUE(sent.empty());
  // The limit counts as reached at equality, 3 of 3, and this stop sends 05 08 without the 17 51
  // of the missing potion.
  player.AutoPlay.CounterA = 3;
  Step();
  EXPECT_EQ(sent, std::vector<std::string>{"05 08"});
  for (int i = 0; i < 10; ++i) {
    h.clock.Advance(1000);
    Step();
  }
  EXPECT_EQ(sent.size(), 4u);  // at 0, 3, 6 and 9 seconds
  player.AutoPlay.Switches[5] = 0;
  player.AutoPlay.Switches[6] = 1;
  player.AutoPlay.LimitB = 1;
  // Three more seconds, so that the pause cannot be what keeps the second limit quiet; its counter
  // has not been raised yet.
  h.clock.Advance(3000);
  Step();
  EXPECT_EQ(sent.size(), 4u);
  player.AutoPlay.On = 0;
  // Now above its limit of 1, but with auto-play off nothing is sent.
  player.AutoPlay.CounterB = 5;
  Step();
  EXPECT_EQ(sent.size(), 4u);
}

TEST_F(AutoPotionsTest, BrokenEquipmentGoesToTheFirstFreePlaceOnce) {
  player.AutoPlay.Switches[9] = 1;
  player.Equip[1].ItemId = kHelmet;
  // 199 is not yet broken, while 200 is further down, so the first step passes over the player's
  // helmet and takes the pet's.
  player.Equip[1].Condition = 199;
  // The current pet's broken piece goes by the pet's own slot (23/18), though the character
  // window shows the player's page.
  pet->Equip[1].ItemId = kHelmet;
  pet->Equip[1].Condition = 250;
  // Fills the first bag place, which is why the requests below end in 02.
  Put(1, kHp100);
  Step();
  char petTakeOff[32];
  std::snprintf(petTakeOff, sizeof petTakeOff, "17 12 %02X 01 02", player.CurPetSlot);
  EXPECT_EQ(sent, std::vector<std::string>{petTakeOff});
  EXPECT_TRUE(equip.ExchangePending);
  // Set although there was room: it marks the pass as finished, whether or not a piece was taken
  // off.
  EXPECT_TRUE(equip.ExchangeBagFull);  // the pass ran: done
  equip.ExchangePending = equip.ExchangeBagFull = false;
  sent.clear();
  // The player's own broken piece of a slot comes before the pet's.
  player.Equip[1].Condition = 200;
  Step();
  EXPECT_EQ(sent, std::vector<std::string>{"17 0C 01 02"});
  EXPECT_TRUE(equip.ExchangePending);
  Step();  // once per change of the equipment
  EXPECT_EQ(sent.size(), 1u);

  // No room: the pass stops with the done flag.
  equip.ExchangePending = equip.ExchangeBagFull = false;
  stores = TPlayerStores{};
  grid.Clear();
  // With the bag full the broken helmet has nowhere to go, so no exchange becomes pending, but the
  // pass still ends.
  Put(1, kHuge, 1);
  sent.clear();
  Step();
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(equip.ExchangeBagFull);
  EXPECT_FALSE(equip.ExchangePending);
}

TEST_F(AutoPotionsTest, ListedItemsLeaveTwoStepsAfterItemsCameIn) {
  player.AutoPlay.Switches[10] = 1;
  player.AutoPlay.ThrowIds = {kJunk, 0, 0, 0, 0};
  Put(3, kJunk, 4);
  Put(5, kJunk, 2);
  Put(6, kHp500);
  stores.BagLocks[5].LockCode = 9;  // a locked slot stays
  // Starts the throwing: the first step sets ThrowState to 2 and sends nothing, and the second
  // sends the request and returns it to 0.
  stores.BagChanged = true;
  Step();
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(player.AutoPlay.ThrowState, 2);
  Step();
  // Slot 3 with its count of 4. Slot 5 holds the same item but is locked, and slot 6 holds one
  // that is not listed.
  EXPECT_EQ(sent, std::vector<std::string>{"17 03 03 04 01"});
  EXPECT_EQ(player.AutoPlay.ThrowState, 0);
  // The item is still in the test's bag, but without a new change of the bag it is not thrown
  // again.
  Step();
  EXPECT_EQ(sent.size(), 1u);
}

TEST_F(AutoPotionsTest, NothingOutsideTheGameOrWithAutoPlayOff) {
  // One HP and a potion at hand would lead to a drink, so each of the three steps is held back by
  // its own condition: the argument, On, and Switches[3].
  player.HP = 1;
  Put(1, kHp500);
  AutoUsePotions(false);
  player.AutoPlay.On = 0;
  Step();
  player.AutoPlay.On = 1;
  player.AutoPlay.Switches[3] = 0;
  Step();
  EXPECT_TRUE(sent.empty());
}

}  // namespace

}  // namespace auto_potions_test

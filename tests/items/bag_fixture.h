/*
 * Lets a test run the real item table, stores and bag grid while small lambdas stand in for the
 * notice, chat, sound and light hooks and append to vectors. A test fills slots through Put, acts,
 * and compares those vectors with what it expects. The global pointers lead to the fixture's
 * members during a test and are put back when it is destroyed.
 */
#pragma once
// A small item table, the player's stores, the bag manager and the bag grid, with what the
// bag says (notices of both boxes, chat lines, sounds, treasure lights) recorded.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/scoped_global.h"
#include "datwriters/dat_writers.h"
#include "items/AC_Item.h"
#include "items/DZ_ThingManage.h"
#include "items/ItemNeighbours.h"
#include "items/RE_ItemGrid.h"
#include "shell/MiniGameNeighbours.h"
#include "ui/Notices.h"

namespace bag_fixture {

// Items of the fixture table.
enum : uint16_t {
  kPotion = 100,      // stackable, 1 x 1
  kSpPotion = 101,    // stackable, 1 x 1
  kBlock2x2 = 200,    // 2 x 2
  kBlock2x3 = 201,    // 2 x 3
  kBlock1x2 = 202,    // 1 x 2
  kSword = 300,       // weapon: equipment slot 3
  kTimed = 301,       // special equipment with a time limit
  kRepairItem = 302,  // kind 130
  kRing = 303,        // equipment slot 6, 1 x 1
  kPetItem = 400,     // belongs to pet 77
  kUsedUp = 34163,    // used up after its uses
  kUnknownItem = 9999,
};
inline constexpr int32_t kPetId = 77;

// Fields not passed in keep the defaults of TItemRecord; Records sets the few others that matter.
inline TItemRecord Item(uint16_t id, uint8_t category, uint8_t kind, uint8_t slot, uint8_t width,
                        uint8_t height) {
  TItemRecord r;
  r.Id = id;
  r.Name = "I" + std::to_string(id);
  r.Category = category;
  r.Kind = kind;
  r.EquipSlot = slot;
  r.Width = width;
  r.Height = height;
  return r;
}

inline std::vector<TItemRecord> Records() {
  std::vector<TItemRecord> r = {
      Item(kPotion, 7, 25, 0, 1, 1),  Item(kSpPotion, 7, 25, 0, 1, 1),
      Item(kBlock2x2, 8, 0, 0, 2, 2), Item(kBlock2x3, 8, 0, 0, 2, 3),
      Item(kBlock1x2, 8, 0, 0, 1, 2), Item(kSword, 1, 0, 3, 1, 1),
      Item(kTimed, 6, 0, 6, 1, 1),    Item(kRepairItem, 9, 130, 0, 1, 1),
      Item(kRing, 6, 0, 6, 1, 1),     Item(kPetItem, 9, 0, 0, 1, 1),
      Item(kUsedUp, 9, 0, 0, 1, 1),
  };
  // By position in the list above: 6 is kTimed and 9 is kPetItem. Add new items at the end, or
  // these settings move to the wrong record.
  r[6].TimeLimit = 7;
  r[9].Owner = kPetId;
  return r;
}

struct TNotice {
  std::string Text;
  int32_t Ms = 0;
  // Lets a test compare a whole vector of notices with the expected one, text and duration
  // together.
  bool operator==(const TNotice&) const = default;
};
struct TChatLine {
  std::string Text;
  uint8_t Kind = 0;
  bool operator==(const TChatLine&) const = default;
};

class BagTest : public ::testing::Test {
 protected:
  testing_support::ScopedGlobal<TMiniGameNeighbours> miniGameGlobal_{MiniGameNeighbours};
  // Starts from empty hooks, so nothing set earlier is called; the constructor then fills the two
  // it records.
  testing_support::ScopedGlobal<TNoticeNeighbours> noticeGlobal_{NoticeNeighbours,
                                                                 TNoticeNeighbours{}};
  BagTest() : grid_(&table_, kStackLimit, kBagSlots) {
    table_.Load(datwriters::MakeItemDat(Records()));
    NoticeNeighbours.System = [this](const std::string& t, int32_t ms) {
      notices_.push_back({t, ms});
    };
    NoticeNeighbours.Mid = [this](const std::string& t, int32_t ms) {
      notices2_.push_back({t, ms});
    };
    ItemNeighbours.AddChatLine = [this](const std::string& t, uint8_t kind) {
      chat_.push_back({t, kind});
    };
    ItemNeighbours.PlaySound = [this](const std::string& file) { sounds_.push_back(file); };
    ItemNeighbours.AddTreasureLight = [this](int32_t, int32_t, uint8_t kind, uint16_t id) {
      lights_.push_back({kind, id});
    };
    // Reads the member at the time of the call, so a test can change miniGameOp_ midway.
    MiniGameNeighbours.RunningOp = [this] { return miniGameOp_; };
  }

  TThing& Bag(int slot) { return stores_.Bag[slot]; }
  // Puts pieces at a bag slot as the bag list does.
  void Put(int slot, uint16_t id, int count, TItemAttributes attributes = {}) {
    // The grid is given the count SetItem returned, not the one asked for, so the two agree when
    // the slot takes fewer.
    const int taken = stores_.Bag[slot].SetItem(id, count, attributes);
    grid_.PlaceItem(id, taken, slot);
  }

  // The table must stand before grid_, which gets its address, and the objects before the globals
  // that point at them.
  TFItem table_;
  TPlayerStores stores_;
  TThingManage manage_;
  TRE_ItemGrid grid_;
  testing_support::ScopedGlobal<TFItem*> itemTable_{FItem, &table_};
  testing_support::ScopedGlobal<TPlayerStores*> storesGlobal_{PlayerStores, &stores_};
  testing_support::ScopedGlobal<TThingManage*> manageGlobal_{ThingManage, &manage_};
  testing_support::ScopedGlobal<TRE_ItemGrid*> gridGlobal_{ItemGrid, &grid_};
  testing_support::ScopedGlobal<TItemNeighbours> neighbours_{ItemNeighbours};
  std::vector<TNotice> notices_;
  std::vector<TNotice> notices2_;
  std::vector<TChatLine> chat_;
  std::vector<std::string> sounds_;
  std::vector<std::pair<uint8_t, uint16_t>> lights_;
  uint8_t miniGameOp_ = 0;
};

}  // namespace bag_fixture

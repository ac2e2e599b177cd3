// The mixing rules over a fixture item table and mix table with scripted random values, and
// the lines the mixing test window writes.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/scoped_global.h"
#include "datwriters/dat_writers.h"
#include "items/AC_Item.h"
#include "items/MixItems.h"
#include "items/jo_MixItem.h"
#include "platform/clock.h"
#include "support/big5_literal.h"
#include "ui/se_Editor.h"
#include "ui/se_SelectText.h"

namespace mix_items_test {

namespace {

using testing_support::ScopedGlobal;

enum : uint16_t {
  kStoneA = 10001,  // mix kind 3, category 5, level 2
  kStoneB = 10002,  // mix kind 5, category 5, level 2
  kLeaf = 10003,    // mix kind 7, category 6, level 2
  kTen = 10010,     // mix kind 1, category 8, level 10
  kTwelve = 10012,  // mix kind 1, category 8, level 12
  kForbidden = 20001,
  kLevelOneFive = 10501,  // category 5, level 1
  kLevelOneSix = 10601,   // category 6, level 1
  kPowder = 30001,        // category 30, level 1
  kLadder = 40001,        // category 40, levels 1..13 from here
};

TItemRecord Item(uint16_t id, uint8_t category, uint8_t mixKind, uint8_t level) {
  TItemRecord r;
  r.Id = id;
  r.Name = "M" + std::to_string(id);
  r.Category = category;
  r.MixKind = mixKind;
  r.SubIndex = level;
  r.Width = 1;
  r.Height = 1;
  return r;
}

// The records stand grouped by category, as the walk of the result's category expects.
std::vector<TItemRecord> Records() {
  std::vector<TItemRecord> r = {
      Item(kStoneA, 5, 3, 2),  Item(kStoneB, 5, 5, 2),      Item(kLevelOneFive, 5, 0, 1),
      Item(kLeaf, 6, 7, 2),    Item(kLevelOneSix, 6, 0, 1), Item(kTen, 8, 1, 10),
      Item(kTwelve, 8, 1, 12), Item(kForbidden, 20, 2, 1),  Item(kPowder, 30, 0, 1),
  };
  for (uint8_t level = 1; level <= 13; ++level) {
    r.push_back(Item(static_cast<uint16_t>(kLadder + level - 1), 40, 0, level));
  }
  return r;
}

TMixTable Table() {
  TMixTable table;
  table.Rows = {
      {40, 11, {0, 1, 1}},   // two of kind 1
      {30, 357, {1, 2, 4}},  // kinds 3, 5 and 7 at ratios of at least 1, 2 and 4
      {31, 357, {1, 2, 5}}, {21, 500, {0, 0, 0}}, {50, 600, {0, 0, 0}},
  };
  return table;
}

class MixItemsTest : public ::testing::Test {
 protected:
  MixItemsTest() { items_.Load(datwriters::MakeItemDat(Records())); }

  int Mix(const TMixTable* table, const TMixInputs& inputs, std::initializer_list<uint32_t> draws) {
    clock_.ScriptRandom(draws);
    itemId_ = 0;
    count_ = 0;
    return MixItems(items_, table, inputs, clock_, itemId_, count_);
  }

  TFItem items_;
  platform::FakeClock clock_;
  uint16_t itemId_ = 0;
  int32_t count_ = 0;
};

TEST_F(MixItemsTest, CheckCodes) {
  struct Case {
    const char* name;
    TMixInputs inputs;
    int code;
  };
  const std::vector<Case> cases = {
      {"two inputs and no third", {{{kStoneA, 1}, {kStoneB, 2}, {0, 0}}}, 0},
      {"a negative id is no input", {{{-5, 1}, {kStoneA, 1}, {kLeaf, 1}}}, 0},
      {"one alone", {{{kStoneA, 1}, {0, 0}, {0, 0}}}, 1},
      {"a count of 0 is not enough", {{{kStoneA, 1}, {kStoneB, 0}, {0, 0}}}, 1},
      {"9999", {{{9999, 1}, {kStoneA, 1}, {0, 0}}}, 2},
      {"above 50000", {{{50001, 1}, {kStoneA, 1}, {0, 0}}}, 2},
      {"not in the table", {{{10500, 1}, {kStoneA, 1}, {0, 0}}}, 2},
      {"category 20", {{{kForbidden, 1}, {kStoneA, 1}, {0, 0}}}, 3},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckMixItems(items_, c.inputs), c.code) << c.name;
}

TEST_F(MixItemsTest, KeysAndPicks) {
  EXPECT_EQ(MixKey({0, 3, 12}), 312u);
  EXPECT_EQ(MixKey({0, 0, 5}), 5u);
  EXPECT_EQ(MixKey({3, 5, 7}), 357u);
  EXPECT_EQ(MixKey({1, 10, 200}), 110200u);
  struct Case {
    uint32_t r;
    int n;
    int index;
  };
  // n = 3: w = 33, so 99 would be index 3 and is capped.
  const std::vector<Case> cases = {{0, 3, 0},  {32, 3, 0}, {33, 3, 1}, {98, 3, 2},
                                   {99, 3, 2}, {99, 1, 0}, {49, 2, 0}, {50, 2, 1}};
  for (const Case& c : cases) EXPECT_EQ(MixPick(c.r, c.n), c.index) << c.r << " of " << c.n;
}

TEST_F(MixItemsTest, RatiosPickTheRowsThatMatch) {
  const TMixTable table = Table();
  // Counts 2, 4 and 9 make ratios 1, 2 and 4: the 1:2:4 row matches, the 1:2:5 one does not.
  EXPECT_EQ(Mix(&table, {{{kLeaf, 9}, {kStoneA, 2}, {kStoneB, 4}}}, {0, 99, 0}), 0);
  EXPECT_EQ(itemId_, kPowder);
  EXPECT_EQ(count_, 2);  // category 30 yields the smallest count
  // Counts 2, 4 and 8: ratio 4 again.
  EXPECT_EQ(Mix(&table, {{{kStoneA, 2}, {kStoneB, 4}, {kLeaf, 8}}}, {0, 0, 0}), 0);
  EXPECT_EQ(itemId_, kPowder);
  // Counts 2, 4 and 7 make a ratio of 3 in the last place: no row, the drawn input's own
  // category at level 1 (the second present input: the leaf, category 6, one piece).
  EXPECT_EQ(Mix(&table, {{{kStoneA, 2}, {kStoneB, 4}, {kLeaf, 7}}}, {0, 2, 0, 0}), 0);
  EXPECT_EQ(itemId_, kLevelOneSix);
  EXPECT_EQ(count_, 1);
}

TEST_F(MixItemsTest, WithoutATableTheDrawnInputDecides) {
  EXPECT_EQ(Mix(nullptr, {{{kStoneA, 3}, {0, 0}, {kLeaf, 5}}}, {2, 1, 0, 0}), 0);
  EXPECT_EQ(itemId_, kLevelOneSix);
  EXPECT_EQ(Mix(nullptr, {{{kStoneA, 3}, {0, 0}, {kLeaf, 5}}}, {2, 0, 0, 0}), 0);
  EXPECT_EQ(itemId_, kLevelOneFive);
}

TEST_F(MixItemsTest, TheDrawnLevel) {
  const TMixTable table = Table();
  struct Case {
    uint16_t input;
    uint32_t draw;
    uint16_t made;
  };
  // A mean of 10 draws 1..11, 11 becoming 10; a mean of 12 draws 1..13, 11 becoming 10.
  const std::vector<Case> cases = {
      {kTen, 0, kLadder},         {kTen, 9, kLadder + 9},      {kTen, 10, kLadder + 9},
      {kTwelve, 10, kLadder + 9}, {kTwelve, 11, kLadder + 11}, {kTwelve, 12, kLadder + 12},
      {kTwelve, 9, kLadder + 9},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Mix(&table, {{{c.input, 1}, {c.input, 1}, {0, 0}}}, {c.draw, 0, 0}), 0) << c.draw;
    EXPECT_EQ(itemId_, c.made) << c.input << " drew " << c.draw;
  }
}

TEST_F(MixItemsTest, ForbiddenAndMissingResults) {
  TMixTable table;
  table.Rows = {{21, 11, {0, 1, 1}}};
  EXPECT_EQ(Mix(&table, {{{kTen, 1}, {kTen, 1}, {0, 0}}}, {0, 0, 0}), 2);
  table.Rows = {{50, 11, {0, 1, 1}}};
  EXPECT_EQ(Mix(&table, {{{kTen, 1}, {kTen, 1}, {0, 0}}}, {0, 0, 0}), 3);
  EXPECT_EQ(itemId_, 0);
}

class MixWindowTest : public MixItemsTest {
 protected:
  void Type(const std::vector<std::string>& ids, const std::vector<std::string>& counts) {
    for (size_t i = 0; i < 3; ++i) {
      window_.IdEditors[i]->SetText(ids[i]);
      window_.CountEditors[i]->SetText(counts[i]);
    }
  }
  platform::ScopedClock scopedClock_{clock_};
  ScopedGlobal<TFItem*> itemsGlobal_{FItem, &items_};
  Tjo_MixItem window_;
};

TEST_F(MixWindowTest, TheWindowsLines) {
  EXPECT_EQ(window_.Left, 221);
  EXPECT_EQ(window_.Top, 130);
  EXPECT_EQ(window_.Width, 300);
  EXPECT_EQ(window_.Height, 370);
  EXPECT_EQ(window_.IdEditors[1]->Text, "17001");
  EXPECT_EQ(window_.CountEditors[2]->Text, "1");
  // The presets name an item the table lacks.
  window_.MixClick();
  EXPECT_EQ(window_.MessageList->Items,
            std::vector<std::string>{"檢查訊息2: 物品資料庫索引錯誤,不存在的物品"_b5});
  Type({"10001", "0", "0"}, {"1", "1", "1"});
  window_.MixClick();
  EXPECT_EQ(window_.MessageList->Items,
            std::vector<std::string>{"檢查訊息1: 物品數不足,最少二個"_b5});
  Type({"10001", "20001", "0"}, {"1", "1", "1"});
  window_.MixClick();
  EXPECT_EQ(window_.MessageList->Items,
            std::vector<std::string>{"檢查訊息3: 要合成的物品,類別錯誤"_b5});

  // Without a table: no rows, the drawn input decides.
  Type({"10001", "10003", "0"}, {"2", "4", "0"});
  clock_.ScriptRandom({0, 1, 0, 0});
  window_.MixClick();
  EXPECT_EQ(window_.MessageList->Items,
            (std::vector<std::string>{"Mate kind ratA ratB", "-------------------"}));
  EXPECT_EQ(window_.ResultList->Items, (std::vector<std::string>{"Item:10601", "Num:1"}));

  const TMixTable table = Table();
  window_.MixTable = &table;
  Type({"10001", "10002", "10003"}, {"2", "4", "9"});
  clock_.ScriptRandom({0, 0, 0});
  window_.MixClick();
  ASSERT_EQ(window_.MessageList->Items.size(), 7u);
  EXPECT_EQ(window_.MessageList->Items[2], "357->30 | 1:2:4");
  EXPECT_EQ(window_.ResultList->Items, (std::vector<std::string>{"Item:30001", "Num:2"}));

  TMixTable missing;
  missing.Rows = {{50, 11, {0, 1, 1}}};
  window_.MixTable = &missing;
  Type({"10010", "10010", "0"}, {"1", "1", "0"});
  window_.MixClick();
  EXPECT_EQ(window_.MessageList->Items.back(), "合成訊息3: 物品資料庫找不到合成後物品"_b5);
  EXPECT_TRUE(window_.ResultList->Items.empty());
}

}  // namespace

}  // namespace mix_items_test

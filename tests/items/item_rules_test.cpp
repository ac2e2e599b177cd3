// The rule family of the item table, on one fixture that holds a record for every category,
// kind and field the rules test, and on the fixed id lists.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/data_table_fixture.h"
#include "datwriters/dat_writers.h"
#include "items/AC_Item.h"
#include "world/NJ_TrafficData.h"

namespace item_rules_test {

namespace {

// An id without a record in Fixture(). Rules are asked about it to pin what they answer when the
// lookup finds nothing, and that differs: 0 for IsUtensilItem, 255 for DropRule, 1 for
// IsBlockedOnCrossServer. Keep it out of the rows below.
constexpr uint16_t kUnknown = 9999;

// One row of the fixture table. Rows are brace lists that fill the members by position: {2100, 1,
// 100} is category 1 with kind 100 and takes slot 0 and size 1 x 1 from the defaults. Reordering
// the members would change what existing rows mean, and the compiler may not notice because five
// neighbours share the type uint8_t.
struct Spec {
  uint16_t id;
  uint8_t category = 1;
  uint8_t kind = 0;
  uint8_t slot = 0;
  uint8_t width = 1;
  uint8_t height = 1;
  // Sets record fields that have no column of their own. A row that uses it has to spell out slot,
  // width and height first, since a positional list cannot skip members.
  std::function<void(TItemRecord&)> more = {};
};

// Turns a row into a record for the writer. Fields set neither here nor by the row's function keep
// the defaults of TItemRecord.
TItemRecord Make(const Spec& spec) {
  TItemRecord item;
  item.Id = spec.id;
  item.Name = "R" + std::to_string(spec.id);
  item.Category = spec.category;
  item.Kind = spec.kind;
  item.EquipSlot = spec.slot;
  item.Width = spec.width;
  item.Height = spec.height;
  // Runs after the plain columns, so a row's function has the last word on a field. The check is
  // needed because calling an empty std::function throws.
  if (spec.more) spec.more(item);
  return item;
}

// Built on the first call and shared by later ones. Ids have to be unique, because the loader
// stops indexing at a repeated id and the rows after it would look unknown. Some rows form pairs
// that differ in one field: 3002 and 3003 share slot 2 and flag 0x200 but have ValueWord 1500 and
// 1000, and only the first counts as shop equipment.
const std::vector<Spec>& Fixture() {
  static const std::vector<Spec> specs = {
      {1001, 29},  // utensil
      {1002, 30, 0, 0, 2, 2,
       [](TItemRecord& i) {
         // Three non-zero classes let GetMakeBatchKind answer 0 for this 2 x 2 item. 6030 has the
         // same category and size, but the zero in its list turns the answer into 255.
         i.MakingClasses = {1, 2, 3};
       }},
      {1003, 28},  // part
      {1004, 39},  // vehicle item
      {1017, 17, 0, 0, 1, 1, [](TItemRecord& i) { i.LinkedItem = 4242; }},
      {1020, 20},
      {1024, 24},
      {1026, 26},
      {1027, 27},
      {1040, 40},
      {1041, 41},
      {1042, 42},
      {1052, 52},
      {1053, 53},
      {1054, 54},
      {2100, 1, 100},
      {2101, 1, 101},
      {2103, 1, 103},
      {2104, 1, 104},
      {2105, 1, 105},
      {2117, 1, 117},
      {2121, 1, 121},
      {2142, 1, 142},
      {2146, 1, 146},
      {2149, 1, 149},
      {2153, 1, 153},
      {2154, 1, 154},
      {2107, 1, 107, 0, 1, 1, [](TItemRecord& i) { i.SubIndex = 5; }},
      {2112, 1, 112, 0, 1, 1, [](TItemRecord& i) { i.SubIndex = 6; }},
      {2115, 1, 115, 0, 1, 1, [](TItemRecord& i) { i.SubIndex = 7; }},
      {2141, 1, 141, 0, 1, 1, [](TItemRecord& i) { i.SubIndex = 8; }},
      {2108, 1, 0, 0, 1, 1, [](TItemRecord& i) { i.SubIndex = 9; }},
      {39073, 29, 0, 0, 1, 1, [](TItemRecord& i) { i.SubIndex = 4; }},
      {3001, 1, 138, 1, 1, 1, [](TItemRecord& i) { i.TimeLimit = 30; }},
      {3007, 1, 0, 7, 1, 1, [](TItemRecord& i) { i.TimeLimit = 20; }},
      {3008, 1, 0, 8, 1, 1, [](TItemRecord& i) { i.TimeLimit = 20; }},
      {3010, 1, 0, 10, 1, 1, [](TItemRecord& i) { i.TimeLimit = 20; }},
      {3002, 1, 0, 2, 1, 1, [](TItemRecord& i) { i.ValueWord = 1500, i.Flags = 0x200; }},
      {3003, 1, 0, 2, 1, 1, [](TItemRecord& i) { i.ValueWord = 1000, i.Flags = 0x200; }},
      {3004, 1, 0, 7, 1, 1, [](TItemRecord& i) { i.ValueWord = 1500, i.Flags = 0x200; }},
      {3005, 1, 138, 7},
      {4056, 1, 56},
      {4057, 1, 57},
      {4102, 1, 102},
      {4148, 1, 148},
      {4055, 1, 55},
      {34298, 1, 151},
      {34299, 1, 151},
      {4151, 1, 151, 0, 1, 1, [](TItemRecord& i) { i.Effect1 = 25; }},
      {4152, 1, 151, 0, 1, 1, [](TItemRecord& i) { i.Effect1 = 26; }},
      {4153, 1, 151, 0, 1, 1, [](TItemRecord& i) { i.Effect1 = 27; }},
      {4154, 1, 150, 0, 1, 1, [](TItemRecord& i) { i.Effect1 = 25; }},
      {39009, 30, 108},
      {39012, 30, 108},
      {39124, 30, 108},
      {39271, 30, 0},
      {39018, 29, 109},
      {39019, 29, 109},
      {39058, 29, 111},
      {39059, 29, 0},
      {34059, 1, 0, 9},
      {34194, 1, 0, 9},
      {34515, 1, 0, 9},
      {5009, 1, 0, 9},
      {5113, 1, 113},
      {5118, 1, 118},
      {34269, 1, 0},
      {5000, 1, 0},
      {34106, 1, 0},
      {5130, 1, 130},
      {34160, 1, 0},
      {39074, 30, 0},
      {5131, 1, 130, 0, 1, 1, [](TItemRecord& i) { i.UseCount = 3; }},
      {5132, 1, 135, 0, 1, 1, [](TItemRecord& i) { i.UseCount = 3; }},
      {5133, 1, 0, 0, 1, 1, [](TItemRecord& i) { i.UseCount = 3; }},
      {5134, 1, 140, 0, 1, 1, [](TItemRecord& i) { i.UseCount = 0; }},
      {34152, 1, 0, 0, 1, 1, [](TItemRecord& i) { i.UseCount = 3; }},
      {34132, 1, 0, 0, 1, 1, [](TItemRecord& i) { i.UseCount = 3; }},
      {39097, 30, 0, 0, 1, 1, [](TItemRecord& i) { i.UseCount = 2; }},
      {6000, 1, 0, 0, 1, 1, [](TItemRecord& i) { i.NoCompound = 1, i.CompoundValue = 5; }},
      {6001, 1, 0, 0, 1, 1, [](TItemRecord& i) { i.Flags = 0x04, i.CompoundValue = 5; }},
      {6002, 1, 0, 0, 2, 1, [](TItemRecord& i) { i.CompoundValue = 5; }},
      {6003, 1, 0},
      {6004, 1, 142},
      {6006, 1, 162},
      {6007, 1, 163},
      {61063, 1, 0, 0, 1, 1, [](TItemRecord& i) { i.CompoundValue = 5; }},
      {61062, 1, 0, 0, 1, 1, [](TItemRecord& i) { i.CompoundValue = 5; }},
      {6005, 1, 0, 0, 1, 1, [](TItemRecord& i) { i.CompoundValue = 5; }},
      {6010, 1, 0},
      {6011, 1, 0, 0, 1, 1, [](TItemRecord& i) { i.Flags = 0x04; }},
      {6012, 1, 0, 0, 1, 1, [](TItemRecord& i) { i.Flags = 0x05; }},
      {6013, 1, 0, 0, 1, 1, [](TItemRecord& i) { i.Flags = 0x84; }},
      {6020, 1, 0, 0, 1, 1, [](TItemRecord& i) { i.Flags = 0x10; }},
      {6021, 28, 0, 0, 2, 1},
      {6022, 1, 0, 0, 1, 1, [](TItemRecord& i) { i.Flags = 0x02; }},
      {39033, 30, 0},
      {39041, 42, 0},
      {6030, 30, 0, 0, 2, 2,
       [](TItemRecord& i) {
         i.MakingClasses = {1, 0, 3};
       }},
      {6031, 29, 0, 0, 2, 1,
       [](TItemRecord& i) {
         // Makes a 2 x 1 utensil that GetMakeBatchKind answers with 0, where the 1 x 1 utensil
         // 1001 gets 2: the size matters before the category code does.
         i.MakingClasses = {1, 1, 1};
       }},
      {6032, 28, 0, 0, 1, 2, [](TItemRecord& i) { i.MakingClasses = {1, 1, 0}; }},
      {25617, 17},
      {33060, 26},
      {7017, 17},
      {7104, 1, 104},
      {7128, 1, 128},
      {7025, 25},
      {30045, 1},
      {34181, 1},
      {34165, 1},
      {34157, 1},
      {34161, 1},
      {34089, 1},
      {7001, 26},
  };
  return specs;
}

// Gives each test a table_ freshly loaded from the rows. GoogleTest builds a new fixture object
// per test, so one test may change table_, as the SetDyeWindowMode test does, without touching the
// others.
class ItemRulesTest : public testing_support::DataTableTest {
 protected:
  // Sends the rows through file bytes and the loader, so the rules read what LoadFromFile decoded
  // and indexed, not the rows themselves. The base class and table_ are already constructed when
  // this body runs, which is why WriteData and boxes_ can be used here.
  ItemRulesTest() {
    std::vector<TItemRecord> items;
    for (const Spec& spec : Fixture()) items.push_back(Make(spec));
    WriteData("Item.Dat", datwriters::MakeItemDat(items));
    table_.LoadFromFile();
    // A box at this point means the load reported a problem, such as a repeated id, and wrong
    // answers further on may just follow from it. The ASSERT macros cannot be used in a
    // constructor, so the test body still runs after a failure here.
    EXPECT_TRUE(boxes_.texts.empty());
  }

  TFItem table_;
};

using IdRule = std::function<int(const TFItem&, uint16_t)>;

// A rule with the answers expected of it, as pairs of id and int. Yes-or-no rules give 1 or 0, so
// they can share a table with rules that give codes, grades or ids.
struct RuleCase {
  const char* name;
  IdRule rule;
  std::vector<std::pair<uint16_t, int>> answers;
};

// Expands to two initializers, the method's name as text and a lambda that calls it, which fill
// name and rule of a RuleCase; the answers follow in the same braces. The int cast brings bool and
// the integer return types to one type.
#define RULE(method) #method, [](const TFItem& t, uint16_t id) { return int(t.method(id)); }

// Every rule gets ids that should pass and ids that should give 0, often neighbouring values such
// as kind 100 against kind 101. Where a rule returns a number, the wrong kind has to hide it: 2108
// has SubIndex 9 but kind 0, so GetKind107SubIndex gives 0 and not 9.
TEST_F(ItemRulesTest, TestsOfOneField) {
  // GetTimeLimit depends on the slot: 3010 in slot 10 gives its 20, while 3008 in slot 8 gives 0
  // although its record holds 20 too. IsKind138Equipment answers 4 for 3001, not 1, and 0 for the
  // same kind in slot 7 (3005). GetPackedItemId gives the id itself for 1026 and the LinkedItem
  // for 1017; that 4242 has no record, so the linked id is returned without one.
  const RuleCase cases[] = {
      {RULE(IsEquipment), {{3001, 1}, {3002, 1}, {3007, 0}, {5000, 0}, {kUnknown, 0}}},
      {RULE(IsUtensilItem), {{1001, 1}, {1002, 0}, {kUnknown, 0}}},
      {RULE(IsFurnitureItem), {{1002, 1}, {1001, 0}}},
      {RULE(IsHouseholdItem), {{1001, 1}, {1002, 1}, {1003, 0}}},
      {RULE(IsPartItem), {{1003, 1}, {1004, 0}}},
      {RULE(IsVehicleItem), {{1004, 1}, {1003, 0}}},
      {RULE(IsCategory20Item), {{1020, 1}, {1024, 0}}},
      {RULE(IsCategory24Item), {{1024, 1}, {1020, 0}, {kUnknown, 0}}},
      {RULE(IsCategory26Item), {{1026, 1}, {1027, 0}}},
      {RULE(IsCategory27Item), {{1027, 1}, {1026, 0}}},
      {RULE(IsCategory40Item), {{1040, 1}, {1041, 0}}},
      {RULE(IsCategory41Item), {{1041, 1}, {1040, 0}}},
      {RULE(IsCategory42Item), {{1042, 1}, {1041, 0}}},
      {RULE(IsCategory53Item), {{1053, 1}, {1052, 0}}},
      {RULE(IsInlayItem), {{1052, 1}, {1054, 1}, {1053, 0}}},
      {RULE(IsKind100Item), {{2100, 1}, {2101, 0}}},
      {RULE(IsKind101Item), {{2101, 1}, {2100, 0}}},
      {RULE(IsBookItem), {{2103, 1}, {2104, 0}}},
      {RULE(IsKind104Item), {{2104, 1}, {2103, 0}}},
      {RULE(IsKind105Item), {{2105, 1}, {2104, 0}}},
      {RULE(IsGatherTool), {{2117, 1}, {2121, 0}}},
      {RULE(IsFuelItem), {{2121, 1}, {2117, 0}}},
      {RULE(IsKind142Item), {{2142, 1}, {2146, 0}}},
      {RULE(IsKind146Item), {{2146, 1}, {2142, 0}}},
      {RULE(IsKind149Item), {{2149, 1}, {2153, 0}}},
      {RULE(IsKind153Item), {{2153, 1}, {2154, 0}}},
      {RULE(IsKind154Item), {{2154, 1}, {2153, 0}}},
      {RULE(GetKind107SubIndex), {{2107, 5}, {2108, 0}, {2112, 0}}},
      {RULE(GetKind112SubIndex), {{2112, 6}, {2107, 0}}},
      {RULE(GetKind115SubIndex), {{2115, 7}, {2141, 0}}},
      {RULE(GetKind141SubIndex), {{2141, 8}, {2115, 0}}},
      {RULE(GetUtensilGrade), {{39073, 4}, {2108, 0}}},
      {RULE(IsLargeItem), {{1002, 1}, {6002, 1}, {6032, 1}, {5000, 0}, {kUnknown, 0}}},
      {RULE(GetTimeLimit), {{3001, 30}, {3007, 20}, {3010, 20}, {3008, 0}, {kUnknown, 0}}},
      {RULE(IsKind138Equipment), {{3001, 4}, {3005, 0}, {3002, 0}}},
      {RULE(IsShopEquipment), {{3002, 1}, {3003, 0}, {3004, 0}, {kUnknown, 0}}},
      {RULE(GetPackedItemId), {{1026, 1026}, {1017, 4242}, {1027, 0}, {kUnknown, 0}}},
  };
  // EXPECT lets the loop go on after a wrong answer, so one run reports every wrong pair. All
  // pairs fail on the same source line, and only the name and id in the message tell them apart.
  for (const RuleCase& c : cases)
    for (const auto& [id, answer] : c.answers)
      EXPECT_EQ(c.rule(table_, id), answer) << c.name << " " << id;
}

// SelectUseMode both answers and acts: for the kinds 56, 57, 102 and 148 it returns true and
// passes 1, 2, 3 and 4 to the callback.
TEST_F(ItemRulesTest, SelectUseModeSetsTheDyeWindowsMode) {
  std::vector<int> modes;
  // The lambda refers to the local modes, while table_ lives on after the test body ends. Clearing
  // the callback further down also drops that reference.
  table_.SetDyeWindowMode = [&](int mode) { modes.push_back(mode); };
  for (uint16_t id : {4056, 4057, 4102, 4148}) EXPECT_TRUE(table_.SelectUseMode(id)) << id;
  EXPECT_FALSE(table_.SelectUseMode(4055));
  EXPECT_FALSE(table_.SelectUseMode(kUnknown));
  // The refused ids 4055 and kUnknown were asked before this comparison, so a callback made for
  // either of them would show up as a fifth entry.
  EXPECT_EQ(modes, (std::vector<int>{1, 2, 3, 4}));
  table_.SetDyeWindowMode = nullptr;
  EXPECT_TRUE(table_.SelectUseMode(4056));  // no window yet: still the answer
}

// These rules join record fields with fixed ids. GetBedCapacity gives 1, 2 and 4 for 39009, 39012
// and 39124, which all have kind 108, so the id picks the number. IsIceBoxItemB accepts 5113 and
// 5118, of kinds 113 and 118, but also 34289, which has no record, so that answer must not depend
// on a successful lookup.
TEST_F(ItemRulesTest, CodesThatNeedTheRecord) {
  // GetRefillBottleKind reads Effect1 on kind 151: 25 gives 1, 26 gives 2 and 27 gives 0. The same
  // 25 on kind 150 (4154) gives 0, while 34298 and 34299 give 3 and 4 without an Effect1 in their
  // rows. GetSlot9ItemKind keeps two refusals apart: 255 for 5009, which is in slot 9 under an id
  // with no code, and 0 for an item in another slot or without a record.
  const RuleCase cases[] = {
      {RULE(GetBedCapacity), {{39009, 1}, {39012, 2}, {39124, 4}, {39271, 0}, {39315, 0}}},
      {RULE(GetStorageUtensilKind), {{39018, 1}, {39019, 2}, {39059, 0}}},
      {RULE(IsVendingMachineUtensil), {{39058, 1}, {39059, 0}}},
      {RULE(GetSlot9ItemKind),
       {{34059, 1}, {34194, 2}, {34515, 3}, {5009, 255}, {5000, 0}, {kUnknown, 0}}},
      {RULE(IsIceBoxItemB), {{5113, 1}, {5118, 1}, {34269, 1}, {34289, 1}, {5000, 0}}},
      {RULE(GetRefillBottleKind),
       {{34298, 3}, {34299, 4}, {4151, 1}, {4152, 2}, {4153, 0}, {4154, 0}, {kUnknown, 0}}},
  };
  for (const RuleCase& c : cases)
    for (const auto& [id, answer] : c.answers)
      EXPECT_EQ(c.rule(table_, id), answer) << c.name << " " << id;
}

// Several fields compete here, so the order of the checks shows in the result. In CompoundRefusal
// 6000 has the CompoundValue 5 just as 6005 does, but NoCompound turns the 0 into 255. 6003 gives
// 4 because its row sets no CompoundValue; 1004 sets none either, so its 3 shows that the vehicle
// check comes first. Kinds 142, 162 and 163 give 0 even without that value.
TEST_F(ItemRulesTest, RulesOverSeveralFields) {
  // DropRule reads flag bits: 0x04 alone gives 0, while 0x05 and 0x84, which add 0x01 and 0x80,
  // give 255. The two sale rules answer in opposite ways: 3001 gives 0 in SaleRuleA and 255 in
  // SaleRuleB, 5000 the reverse, and flag 0x10 on 6020 gives 1 in both.
  const RuleCase cases[] = {
      {RULE(IsStackable),
       {{5000, 1},
        {1001, 1},
        {kUnknown, 0},
        {3010, 0},
        {3001, 0},
        {1004, 0},
        {1002, 0},
        {5009, 0},
        {39074, 0},
        {34106, 0},
        {3007, 0},
        {5130, 0},
        {34160, 0},
        {34152, 0},
        {4151, 0}}},
      {RULE(HasUseCount),
       {{5131, 1},
        {5132, 1},
        {5133, 0},
        {5134, 0},
        {34152, 1},
        {34132, 1},
        {39097, 1},
        {kUnknown, 0}}},
      {RULE(GetMakeBatchKind),
       {{kUnknown, 255},
        {5000, 1},
        {1001, 2},
        {1003, 3},
        {39033, 255},
        {39041, 255},
        {1002, 0},
        {6030, 255},
        {6031, 0},
        {6032, 255},
        {1042, 255}}},
      {RULE(CompoundRefusal),
       {{kUnknown, 255},
        {6000, 255},
        {6001, 1},
        {6002, 2},
        {1004, 3},
        {6003, 4},
        {6004, 0},
        {6006, 0},
        {6007, 0},
        {61063, 5},
        {61062, 6},
        {6005, 0}}},
      {RULE(DropRule),
       {{kUnknown, 255}, {6000, 255}, {6010, 0}, {6011, 0}, {6012, 255}, {6013, 255}}},
      {RULE(SaleRuleA), {{kUnknown, 255}, {6020, 1}, {3001, 0}, {5000, 255}}},
      {RULE(SaleRuleB),
       {{kUnknown, 255},
        {6020, 1},
        {5000, 0},
        {1001, 0},
        {3001, 255},
        {1002, 255},
        {1004, 255},
        {6021, 255},
        {1003, 0}}},
      {RULE(StallRule),
       {{kUnknown, 255},
        {6022, 1},
        {5000, 0},
        {3001, 0},
        {1053, 255},
        {1004, 255},
        {1002, 255},
        {6021, 255}}},
      {RULE(IsBlockedOnCrossServer),
       {{0, 1},     {kUnknown, 1}, {25617, 0}, {33060, 0}, {7017, 1}, {7025, 1},  {7001, 1},
        {1020, 1},  {1024, 1},     {7104, 1},  {7128, 1},  {2146, 1}, {30045, 1}, {34181, 1},
        {34165, 1}, {34157, 1},    {34161, 1}, {34089, 1}, {5000, 0}, {1001, 0}}},
  };
  // Two of these rules are easy to misread when a pair fails. HasUseCount needs a fitting kind and
  // a count: 5131 has both, 5134 has count 0 and 5133 has kind 0, yet 34152, 34132 and 39097 pass
  // with kind 0. IsBlockedOnCrossServer answers 1 for id 0 and for an unknown id; 25617 and 33060
  // are let through although 7017 and 7001, of the same categories 17 and 26, are blocked.
  for (const RuleCase& c : cases)
    for (const auto& [id, answer] : c.answers)
      EXPECT_EQ(c.rule(table_, id), answer) << c.name << " " << id;
}

#undef RULE

// Answers by the id alone: each listed id, and ids around the lists, need no record.
using StaticRule = int (*)(uint16_t);

// The counterpart of RuleCase for static rules. They take nothing but the id, so a plain function
// pointer is enough and no table has to be loaded.
struct ListCase {
  const char* name;
  StaticRule rule;
  std::vector<std::pair<uint16_t, int>> answers;
};

// Works like RULE, but calls the method on the class. The lambda captures nothing, which is what
// lets it convert to a StaticRule pointer.
#define LIST(method) #method, [](uint16_t id) { return int(TFItem::method(id)); }

// Lists are probed at ids they hold and at ids beside them or in their gaps. IsVehicleCapsule
// accepts 48034 and 48036 but not 48035 between them, and 48042 but not 48043. An id newly added
// to a list may be one of the zeros here.
TEST(ItemListsTest, SingleFixedIds) {
  const ListCase cases[] = {
      {LIST(IsCapsuleMachineUtensil), {{39057, 1}, {39764, 1}, {39058, 0}}},
      {LIST(IsApronUtensil), {{39001, 1}, {39002, 0}}},
      {LIST(IsCarCaseUtensil), {{39069, 1}, {39070, 0}}},
      {LIST(IsFishBowlUtensil), {{39099, 1}, {39098, 0}}},
      {LIST(IsNearUseUtensilC), {{39060, 1}, {39061, 0}}},
      {LIST(IsSportsUtensil), {{39110, 1}, {39111, 0}}},
      {LIST(IsTrainingUtensilB), {{39218, 1}, {39219, 0}}},
      {LIST(IsPetTrainingUtensil), {{39105, 1}, {39100, 0}}},
      {LIST(IsPetTrainingUtensil2), {{39100, 1}, {39105, 0}}},
      {LIST(IsPairedUtensil), {{39094, 1}, {39095, 0}}},
      {LIST(IsCompositeUtensil), {{39085, 1}, {39086, 0}}},
      {LIST(IsSwitchUtensilA), {{39149, 1}, {39152, 0}}},
      {LIST(IsSwitchUtensilB), {{39152, 1}, {39149, 0}}},
      {LIST(IsCompassItem), {{34004, 1}, {34005, 0}}},
      {LIST(IsNoFightItem), {{34026, 1}, {34029, 1}, {34027, 0}}},
      {LIST(IsUtensil39050), {{39050, 1}, {39051, 0}}},
      {LIST(IsUtensil39051), {{39051, 1}, {39050, 0}}},
      {LIST(IsUtensil39054), {{39054, 1}, {39055, 0}}},
      {LIST(IsUtensil39020), {{39020, 1}, {39021, 0}}},
      {LIST(IsUtensil39056), {{39056, 1}, {39057, 0}}},
      {LIST(IsUtensil39071), {{39071, 1}, {39072, 0}}},
      {LIST(IsUtensil39113), {{39113, 1}, {39114, 0}}},
      {LIST(IsUtensil39115), {{39115, 1}, {39550, 1}, {39116, 0}}},
      {LIST(IsId39019), {{39019, 1}, {39018, 0}}},
      {LIST(IsId39072), {{39072, 1}, {39071, 0}}},
      {LIST(IsId39092), {{39092, 1}, {39093, 0}}},
      {LIST(IsId39114), {{39114, 1}, {39115, 0}}},
      {LIST(IsId39121), {{39121, 1}, {39120, 0}}},
      {LIST(IsId34006), {{34006, 1}, {34195, 1}, {34373, 1}, {34007, 0}}},
      {LIST(IsId34017), {{34017, 1}, {34018, 0}}},
      {LIST(IsId34018), {{34018, 1}, {34017, 0}}},
      {LIST(IsId34022), {{34022, 1}, {34023, 0}}},
      {LIST(IsId34106), {{34106, 1}, {34107, 0}}},
      {LIST(IsId34117), {{34117, 1}, {34118, 0}}},
      {LIST(IsId34152), {{34152, 1}, {34153, 0}}},
      {LIST(IsId34155), {{34155, 1}, {34156, 0}}},
      {LIST(IsId34157), {{34157, 1}, {34158, 1}, {34159, 0}}},
      {LIST(IsId34161), {{34161, 1}, {34162, 0}}},
      {LIST(IsId34163), {{34163, 1}, {34164, 0}}},
      {LIST(IsId34164), {{34164, 1}, {34163, 0}}},
      {LIST(IsId34165), {{34165, 1}, {34166, 0}}},
      {LIST(IsId34166), {{34166, 1}, {34165, 0}}},
      {LIST(IsId34168), {{34168, 1}, {34167, 0}}},
      {LIST(IsId34169), {{34169, 1}, {34332, 1}, {34170, 0}}},
      {LIST(IsId34180), {{34180, 1}, {34181, 0}}},
      {LIST(IsId34378), {{34378, 1}, {34379, 0}}},
      {LIST(IsId34445), {{34445, 1}, {34448, 1}, {34450, 1}, {34444, 0}, {34451, 0}}},
      {LIST(IsId34517), {{34517, 1}, {34518, 0}}},
      {LIST(IsId25221), {{25221, 1}, {25620, 1}, {25222, 0}}},
      {LIST(IsId25604), {{25604, 1}, {25605, 0}}},
      {LIST(IsId20044), {{20044, 1}, {20045, 1}, {20046, 0}}},
      {LIST(IsId20048), {{20048, 1}, {20049, 0}}},
      {LIST(IsId48008), {{48008, 1}, {48009, 0}}},
      {LIST(IsId48014), {{48014, 1}, {48032, 1}, {48015, 0}}},
      {LIST(IsId21349),
       {{21349, 1},
        {21352, 1},
        {22580, 1},
        {22582, 1},
        {24244, 1},
        {24246, 1},
        {25661, 1},
        {21350, 0},
        {22581, 0}}},
      {LIST(IsSewingSpecialItem),
       {{18070, 1},
        {21207, 1},
        {21208, 1},
        {22211, 1},
        {24164, 1},
        {24165, 1},
        {25609, 1},
        {25610, 1},
        {21209, 0}}},
      {LIST(IsCrossServerBlockedId), {{34181, 1}, {34253, 1}, {34258, 1}, {34182, 0}}},
      {LIST(IsGridFreeFurniture), {{39052, 1}, {39083, 1}, {39260, 1}, {39053, 0}}},
      {LIST(IsActionUtensil),
       {{39014, 1}, {39031, 1}, {39482, 1}, {39631, 1}, {39762, 1}, {39015, 0}}},
      {LIST(HasFurnitureState), {{39074, 1}, {39097, 1}, {39548, 1}, {39075, 0}}},
      {LIST(IsShopGroupItem),
       {{34171, 1},
        {34349, 1},
        {34365, 1},
        {34366, 1},
        {34367, 1},
        {34381, 1},
        {34385, 1},
        {34388, 1},
        {34368, 0},
        {34380, 0},
        {34389, 0}}},
      {LIST(IsIceBoxItemA),
       {{32310, 1},
        {33017, 1},
        {33019, 1},
        {34107, 1},
        {34116, 1},
        {34185, 1},
        {34190, 1},
        {34457, 1},
        {34464, 1},
        {33020, 0},
        {34117, 0},
        {34191, 0},
        {34465, 0}}},
      {LIST(IsSpecialFurnitureA),
       {{39033, 1}, {39036, 1}, {39189, 1}, {39191, 1}, {39584, 1}, {39037, 0}, {39192, 0}}},
      {LIST(IsSpecialFurnitureB),
       {{39041, 1}, {39044, 1}, {39064, 1}, {39595, 1}, {39045, 0}, {39129, 0}}},
      {LIST(IsVehicleCapsule),
       {{48019, 1}, {48034, 1}, {48036, 1}, {48042, 1}, {48035, 0}, {48043, 0}, {48018, 0}}},
      {LIST(IsVehicleKeyItem),
       {{30045, 1},
        {30052, 1},
        {30064, 1},
        {30067, 1},
        {30596, 1},
        {30607, 1},
        {30710, 1},
        {34075, 1},
        {30053, 0},
        {30063, 0}}},
  };
  for (const ListCase& c : cases) {
    for (const auto& [id, answer] : c.answers) EXPECT_EQ(c.rule(id), answer) << c.name << " " << id;
    // Id 0 is never indexed as an item, so no list may accept it. Asking once per rule covers this
    // without a pair in every row.
    EXPECT_EQ(c.rule(0), 0) << c.name;
  }
}

// The exact code matters here, and it follows the order of the list, not the distance between ids.
// In GetReinforceItemIndex 34243 gives 3 and 34247 gives 3 + 4 = 7; after the gap that starts at
// 34248, 34255 goes on with 8, and 34465 to 34471 run from 9 to 15.
TEST(ItemListsTest, FixedIdsMappedToCodes) {
  // RentedUtensilOfKind runs the other way: the first number of its pairs is a kind and the second
  // an id. It is no exact inverse of GetRentedUtensilKind, which gives 1 for both 39107 and 39108.
  // GetVehicleOfKey also answers with ids, and keys may share a vehicle: 30050 and 30066 both give
  // 48007.
  const ListCase cases[] = {
      {LIST(GetSellingUtensilKind), {{39059, 1}, {39086, 3}, {39060, 0}}},
      {LIST(GetWorkbenchBit), {{37202, 8}, {39045, 4}, {39007, 2}, {39053, 1}, {39046, 0}}},
      {LIST(GetFurnitureMoveKind),
       {{39003, 3},
        {39478, 3},
        {39014, 1},
        {39759, 1},
        {39053, 4},
        {39093, 2},
        {39146, 2},
        {39148, 2},
        {39149, 2},
        {39741, 2},
        {39004, 0},
        {39150, 0}}},
      {LIST(GetNearUseUtensilKind),
       {{39046, 1}, {39760, 1}, {39156, 2}, {39500, 2}, {39219, 3}, {39047, 0}}},
      {LIST(GetNearUseUtensilKind2),
       {{39116, 1}, {39751, 1}, {39155, 2}, {39079, 3}, {39752, 3}, {39117, 0}}},
      {LIST(GetToolKind), {{39070, 1}, {34076, 2}, {34132, 3}, {34133, 0}}},
      {LIST(GetRentedUtensilKind), {{39107, 1}, {39108, 1}, {39111, 2}, {39109, 0}}},
      {LIST(RentedUtensilOfKind), {{1, 39107}, {2, 39108}, {3, 39111}, {4, 0}}},
      {LIST(GetMaidLookCode), {{39066, 1}, {39119, 5}, {39223, 26}, {39450, 32}, {39067, 0}}},
      {LIST(GetShopSetIndex),
       {{34175, 1}, {34177, 3}, {34411, 4}, {34417, 6}, {34550, 10}, {34178, 0}}},
      {LIST(GetUseTargetCode),
       {{34236, 301}, {34329, 302}, {34264, 401}, {34328, 602}, {34237, 0}}},
      {LIST(GetReinforceItemIndex),
       {{34238, 1},
        {34239, 2},
        {34243, 3},
        {34247, 7},
        {34255, 8},
        {34465, 9},
        {34471, 15},
        {34506, 16},
        {34513, 23},
        {34240, 0},
        {34248, 0},
        {34472, 0},
        {34514, 0}}},
      {LIST(GetSpecialUseKind),
       {{34251, 1}, {34261, 1}, {34273, 2}, {34393, 2}, {34291, 3}, {34252, 0}}},
      {LIST(GetSpecialUseKindB), {{34089, 1}, {34122, 1}, {34137, 101}, {34514, 101}, {34090, 0}}},
      {LIST(GetId34157Kind), {{34157, 1}, {34158, 2}, {34159, 0}}},
      {LIST(GetId34445Index), {{34445, 1}, {34450, 6}, {34451, 0}}},
      {LIST(GetId34518Index), {{34518, 1}, {34535, 18}, {34547, 19}, {34455, 20}, {34536, 0}}},
      {LIST(GetVehicleWayKind),
       {{48013, 1}, {48031, 1}, {48017, 2}, {48033, 2}, {48018, 3}, {48101, 3}, {48014, 0}}},
      {LIST(GetSaddleKind),
       {{25208, 1},
        {25214, 2},
        {25535, 3},
        {25536, 4},
        {25539, 5},
        {25625, 6},
        {25540, 7},
        {25641, 8},
        {25209, 0}}},
      {LIST(GetCrystalGrade), {{61062, 1}, {61079, 2}, {61083, 6}, {61084, 0}, {61063, 0}}},
      {LIST(GetVehicleOfKey),
       {{30045, 48003},
        {30046, 48001},
        {30050, 48007},
        {30066, 48007},
        {30051, 48009},
        {30065, 48009},
        {30052, 48010},
        {34075, 48010},
        {30064, 48013},
        {30067, 48012},
        {30596, 48011},
        {30607, 48008},
        {30710, 48037},
        {30053, 0}}},
  };
  for (const ListCase& c : cases) {
    for (const auto& [id, answer] : c.answers) EXPECT_EQ(c.rule(id), answer) << c.name << " " << id;
    // For RentedUtensilOfKind this 0 is a kind that has no utensil; for the other rules it is the
    // id 0.
    EXPECT_EQ(c.rule(0), 0) << c.name;
  }
}

#undef LIST

// The three vehicle rules look in the global settings records as well as in their fixed ids. The
// records made here use ids from 50001 up, which the list tests above do not mention, so a yes can
// only come from the records.
TEST(ItemListsTest, VehicleRulesAskTheSettingsRecords) {
  // A full copy, because the list tests call the same rules and records left behind could change
  // their answers. The checks below are EXPECTs, so the body goes on to the restoring line; a
  // failed ASSERT would return before it.
  const TTrafficSettingData saved = rTrafficSettingData;
  rTrafficSettingData.Count = 2;
  // Records count from 1, so the first entry is an empty filler and Count is 2 for three entries.
  // The checks below fix the order inside a record: vehicle, capsule, key.
  rTrafficSettingData.Records = {{}, {50001, 50002, 50003}, {50004, 50005, 50006}};
  EXPECT_TRUE(TFItem::IsVehicleCapsule(50002));
  EXPECT_TRUE(TFItem::IsVehicleCapsule(50005));
  EXPECT_FALSE(TFItem::IsVehicleCapsule(50001));  // a vehicle item, not its capsule
  EXPECT_TRUE(TFItem::IsVehicleKeyItem(50006));
  EXPECT_FALSE(TFItem::IsVehicleKeyItem(50004));
  // The key, third in its record, leads back to the first id of the same record: 50006 to 50004,
  // and 50003 to 50001.
  EXPECT_EQ(TFItem::GetVehicleOfKey(50006), 50004);
  EXPECT_EQ(TFItem::GetVehicleOfKey(50003), 50001);
  rTrafficSettingData = saved;
}

}  // namespace

}  // namespace item_rules_test

// The item information pop-up: the lines of an item icon in their order with their bonuses,
// the condition colour, the time limit of both variants, the recipe lines, the place beside
// the icon inside the screen, and the text built once while the same icon stays hovered.
#include "hud/Se_PopInfoForm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "characters/DZ_Player.h"
#include "common/scoped_global.h"
#include "common/ui_harness.h"
#include "datwriters/dat_writers.h"
#include "hud/HudNeighbours.h"
#include "items/AC_Item.h"
#include "items/se_ItemObject.h"
#include "support/big5_literal.h"
#include "ui/se_TreeList.h"
#include "world/GameFunctions.h"

namespace item_popup_test {

namespace {

using testing_support::ScopedGlobal;

// TransferRules counts on 999 and 34515 having no record, so an id added here must avoid both.
constexpr uint16_t kSword = 30101;
constexpr uint16_t kPlain = 30102;
constexpr uint16_t kTimed = 30103;
constexpr uint16_t kStone = 30104;
constexpr uint16_t kTwoStats = 30105;
constexpr uint16_t kQuest = 30106;
constexpr uint16_t kGem = 30107;

TItemRecord Item(uint16_t id, const char* name) {
  TItemRecord r;
  r.Id = id;
  r.Name = name;
  r.Width = 1;
  r.Height = 1;
  r.Description = "desc";
  return r;
}

std::vector<TItemRecord> Records() {
  TItemRecord sword = Item(kSword, "Sword");
  sword.EquipSlot = 3;
  sword.Category = 3;
  sword.Effect1 = 210;
  // Effect values are stored as 100 plus the bonus: 110 reads as +10, 99 as -1, and 100 means no
  // change.
  sword.Effect1Value = 110;
  sword.SubIndex = 7;
  TItemRecord plain = Item(kPlain, "Plain");
  plain.Effect1 = 210;
  plain.Effect1Value = 100;
  plain.Effect2 = 211;
  plain.Effect2Value = 99;
  TItemRecord timed = sword;
  // A record copied from the sword needs its own id and name, otherwise the table would hold two
  // records with the sword's id.
  timed.Id = kTimed;
  timed.Name = "Timed";
  // The limit is counted in hours, so 48 is the two days that the TimeLimits cases work down from.
  timed.TimeLimit = 48;
  TItemRecord stone = Item(kStone, "Stone");
  stone.CompoundValue = 1;
  // The gap before the 5 matters: the pop-up still prints a bare line for an empty first secondary
  // material.
  stone.SecondaryMaterials = {0, 5, 0, 0};
  TItemRecord two = sword;
  two.Id = kTwoStats;
  two.Name = "Two";
  two.Effect2 = 211;
  two.Effect2Value = 105;
  TItemRecord quest = Item(kQuest, "Quest");
  quest.Category = 21;
  TItemRecord gem = Item(kGem, "Gem");
  gem.Category = 52;
  // Level 4 of the gem becomes +8 on the sword, which has a single attribute to carry it.
  gem.SubIndex = 4;
  return {sword, plain, timed, stone, two, quest, gem};
}

// Sets up the item table, the player and the form behind their globals. The members are destroyed
// in reverse order, so the ScopedGlobals go before the objects whose addresses they hold; keep
// them declared after those objects.
struct Popup {
  Popup() {
    items.Load(datwriters::MakeItemDat(Records()));
    HudNeighbours = {};
  }
  // Tests hang lambdas on HudNeighbours that capture their own locals by reference. Those locals
  // are gone by the time this runs, so the hooks are dropped here, before the members are torn
  // down and could call them.
  ~Popup() { HudNeighbours = {}; }
  TPopIcon Icon(uint16_t id) const {
    TPopIcon icon;
    icon.ItemId = id;
    icon.Screen = Bounds(100, 100, 32, 32);
    return icon;
  }
  std::vector<std::string> Lines(const TPopIcon& icon, TPopContext context = {}) const {
    return BuildItemText(items, icon, 0, context).Lines;
  }
  testing_support::UIHarness h;
  TFItem items;
  TPlayer player;
  ScopedGlobal<TFItem*> g1{FItem, &items};
  ScopedGlobal<TPlayer*> g2{g_Player, &player};
  TSe_PopInfoForm& form = h.AddWindow<TSe_PopInfoForm>();
  ScopedGlobal<TSe_PopInfoForm*> g3{Se_PopInfoForm, &form};
};

// Matches a whole line at any position, so a check through this says nothing about order.
bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(ItemPopup, SignedNibbles) {
  struct Case {
    uint8_t value;
    int32_t expected;
  };
  // The top bit of the high nibble is the sign and the other three bits are the size: 0xB0 is
  // 1011, so -3, while 0x30 is 0011, so 3. 0x80 is a minus sign on nothing and gives 0, and the
  // low nibble is ignored, as 0x0F shows.
  for (const Case& c : {Case{0x00, 0}, Case{0x30, 3}, Case{0x70, 7}, Case{0xB0, -3}, Case{0xF0, -7},
                        Case{0x80, 0}, Case{0x0F, 0}}) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(DecodeSignedNibble(c.value), c.expected);
  }
}

TEST(ItemPopup, TheLinesOfAPlainItemInTheirOrder) {
  Popup s;
  TPopIcon icon = s.Icon(kSword);
  icon.Bonus = 0x20;  // +2 on the first attribute
  // The whole list is compared, so an extra or a moved line fails too. 110 gives +10 and the bonus
  // nibble adds 2, hence +12; the trailing space is part of the line, since a refine bonus would
  // follow it.
  EXPECT_EQ(s.Lines(icon),
            (std::vector<std::string>{"[ Sword ]", "ATK: +12 ", "種類: "_b5 + EquipKindName(3),
                                      "物等: 7"_b5, "完好"_b5, "desc"}));
}

TEST(ItemPopup, AttributeValuesOfNoChangeShowNoLine) {
  Popup s;
  const auto lines = s.Lines(s.Icon(kPlain));
  // rfind with position 0 tests whether the line begins with ATK, whatever value might follow.
  EXPECT_FALSE(std::any_of(lines.begin(), lines.end(),
                           [](const std::string& l) { return l.rfind("ATK", 0) == 0; }));
  EXPECT_TRUE(Has(lines, "DEF: -1 "));
  EXPECT_EQ(lines.front(), "[ Plain ]");
}

// A lone qualifying attribute gets twice the refine level, 3 * 2 = 6, while two of them get the
// plain level of 3 each. The bonus stands apart from the attribute's own value and is not summed
// into it.
TEST(ItemPopup, RefineBonusesByTheNumberOfQualifyingAttributes) {
  Popup s;
  TPopIcon one = s.Icon(kSword);
  one.Refine = 3;
  auto lines = s.Lines(one);
  EXPECT_EQ(lines[0], "[ Sword+3 ]");
  EXPECT_EQ(lines[1], "ATK: +10 +6");
  TPopIcon two = s.Icon(kTwoStats);
  two.Refine = 3;
  lines = s.Lines(two);
  EXPECT_EQ(lines[1], "ATK: +10 +3");
  EXPECT_EQ(lines[2], "DEF: +5 +3");
}

TEST(ItemPopup, AnInlaidGemAddsItsLevel) {
  Popup s;
  TPopIcon icon = s.Icon(kSword);
  icon.Inlay = kGem;
  const auto lines = s.Lines(icon);
  EXPECT_EQ(lines[1], "ATK: +10 +8");
  EXPECT_TRUE(Has(lines, "鑲入: "_b5 + "Gem"));
}

TEST(ItemPopup, TimeLimits) {
  Popup s;
  TPopIcon icon = s.Icon(kTimed);
  // Acquired and Now are counted in days while the limit is in hours, hence the divisions by 24
  // below.
  icon.Acquired = 1000.0;
  struct Case {
    const char* name;
    double now;
    std::string icon;
    std::string placed;
  };
  // After 22.5 of the 48 hours 25.5 are left, shown as one day and one hour with the half dropped.
  // After 50 hours the two variants part: the icon text stays at the last hour while the placed
  // item reads as broken. The half hours keep the first two cases clear of an hour boundary, where
  // rounding of n/24 could tip the result.
  const Case cases[] = {
      {"a day and an hour left", 1000.0 + 22.5 / 24, "時效: 1天1小時"_b5, "時效: 1天1小時"_b5},
      {"the last hour has begun", 1000.0 + 47.5 / 24, "時效: 1小時內"_b5, "時效: 1小時內"_b5},
      {"run out", 1000.0 + 50.0 / 24, "時效: 1小時內"_b5, "時效: 已損壞"_b5},
      {"acquired in the future: the whole limit", 999.0, "時效: 2天"_b5, "時效: 2天"_b5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TPopContext context;
    context.Now = c.now;
    EXPECT_TRUE(Has(s.Lines(icon, context), c.icon));
    context.PlacedItem = true;
    EXPECT_TRUE(Has(s.Lines(icon, context), c.placed));
  }
}

TEST(ItemPopup, ConditionWordsAndColours) {
  Popup s;
  struct Case {
    uint8_t condition;
    std::string word;
    uint16_t colour;
  };
  // A higher byte means a worse item. The first two words share one colour and the last two the
  // other. Only these sample values are pinned, not the exact steps between the words.
  const Case cases[] = {{0, "完好"_b5, 0xFFE0},   {120, "完好"_b5, 0xFFE0},
                        {150, "堪用"_b5, 0xFFE0}, {200, "耗損"_b5, 0xF800},
                        {249, "耗損"_b5, 0xF800}, {255, "毀壞"_b5, 0xF800}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.condition);
    TPopIcon icon = s.Icon(kSword);
    icon.Condition = c.condition;
    const TPopText text = BuildItemText(s.items, icon, 0, {});
    // ConditionLine is -1 when there is no such line; cast to size_t below, that would index far
    // outside the vector, so the test has to stop here.
    ASSERT_GE(text.ConditionLine, 0);
    EXPECT_EQ(text.Lines[static_cast<size_t>(text.ConditionLine)], c.word);
    EXPECT_EQ(text.ConditionColour, c.colour);
    TPopContext placed;
    // A placed item has no separately coloured condition line: the word follows a label in an
    // ordinary line and ConditionLine stays -1.
    placed.PlacedItem = true;
    const TPopText stall = BuildItemText(s.items, icon, 0, placed);
    EXPECT_EQ(stall.ConditionLine, -1);
    EXPECT_TRUE(Has(stall.Lines, "狀況: "_b5 + c.word));
  }
}

TEST(ItemPopup, TransferRules) {
  Popup s;
  struct Case {
    const char* name;
    TPopIcon icon;
    bool transfer;
  };
  TPopIcon plain = s.Icon(kSword);
  TPopIcon unknown = s.Icon(999);
  // Each variant changes one field of the transferable plain icon, so that field alone causes the
  // refusal.
  TPopIcon looked = plain;
  looked.Look = kPlain;
  TPopIcon saddled = plain;
  saddled.Saddle = 1;
  TPopIcon bound = plain;
  bound.Bound = 1;
  TPopIcon boundBox = s.Icon(34515);
  boundBox.Bound = 1;
  const Case cases[] = {{"plain", plain, true},    {"unknown", unknown, false},
                        {"styled", looked, false}, {"saddled", saddled, false},
                        {"bound", bound, false},   {"34515 not in the table", boundBox, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CanTransfer(s.items, c.icon), c.transfer);
  }
  EXPECT_TRUE(Has(s.Lines(bound), "< 不可轉讓 >"_b5));
  // The quest mark comes from category 21 and stands directly under the name.
  EXPECT_EQ(s.Lines(s.Icon(kQuest))[1], "< 任務道具 >"_b5);
}

TEST(ItemPopup, CompoundLinesWithAnEmptyFirstSecondaryMaterial) {
  Popup s;
  TPopIcon icon = s.Icon(kStone);
  // The icon's name, not its item, selects the compound text, which also leaves the description
  // out.
  icon.Name = "CompoundItem_Main";
  const TPopText text = BuildItemText(s.items, icon, 0, {});
  const std::vector<std::string> expected{"合成特性: "_b5,
                                          "  可作為合成材料"_b5,
                                          "  可被合成產出"_b5,
                                          "合成材質: "_b5,
                                          "  (主)"_b5 + MaterialName(1),
                                          "  (副)"_b5,
                                          "  (副)"_b5 + MaterialName(5)};
  const auto& lines = text.Lines;
  // The label starts the compared stretch, so lines before it and after the last expected one are
  // not checked.
  const auto at = std::find(lines.begin(), lines.end(), expected.front());
  ASSERT_NE(at, lines.end());
  EXPECT_EQ(std::vector<std::string>(at, at + static_cast<long>(expected.size())), expected);
  EXPECT_EQ(text.DescriptionLength, -1) << "the compound icons show no description";
}

TEST(ItemPopup, BuiltOnceWhileTheSameIconStays) {
  Popup s;
  TSe_ItemImage& icon = s.h.AddWindow<TSe_ItemImage>();
  icon.ItemId = kSword;
  icon.SetPosition(100, 100);
  icon.SetSize(32, 32);
  s.form.Hover(&icon);
  ASSERT_TRUE(s.form.Visible);
  EXPECT_EQ(s.form.Text().Lines.front(), "[ Sword ]");
  // Hover compares the hovered object and not its contents, so a new item id on the same icon goes
  // unseen until the form has been hidden.
  icon.ItemId = kPlain;  // not looked at again while the icon stays
  s.form.Hover(&icon);
  EXPECT_EQ(s.form.Text().Lines.front(), "[ Sword ]");
  int hidden = 0;
  HudNeighbours.HideItemCompare = [&] { ++hidden; };
  s.form.Hover(nullptr);
  EXPECT_FALSE(s.form.Visible);
  EXPECT_EQ(hidden, 1);
  s.form.Hover(&icon);
  EXPECT_EQ(s.form.Text().Lines.front(), "[ Plain ]") << "hiding forgets the icon";
  // The form remembers the hovered object by pointer and must drop it when the icon is freed. The
  // icon reference is not used again after this.
  s.h.ui.FreeForm(&icon);
  EXPECT_EQ(s.form.ShownObject(), nullptr) << "a freed icon is let go of";
  TSe_ItemImage& empty = s.h.AddWindow<TSe_ItemImage>();
  // 65535 counts as no item, just as id 0 does in the placement test.
  empty.ItemId = 65535;
  s.form.Hide();
  s.form.Hover(&empty);
  EXPECT_FALSE(s.form.Visible) << "an icon without an item shows nothing";
}

// The comparison takes the icon's compare switch, whatever the item's bound byte says.
TEST(ItemPopup, TheComparisonTakesTheIconsCompareSwitch) {
  Popup s;
  std::vector<int> switches;
  // Stands in for the comparison window and records only the switch argument.
  HudNeighbours.ShowItemCompare = [&](int32_t, uint8_t, uint8_t compareSwitch, int32_t, int32_t) {
    switches.push_back(compareSwitch);
  };
  struct Case {
    uint8_t bound;
    uint8_t compareSwitch;
  };
  // The first two cases set one field without the other, so a mix-up of the two would swap their
  // results. A new icon per case is needed because hovering the same one again builds nothing.
  for (const Case c : {Case{1, 0}, Case{0, 1}, Case{1, 1}}) {
    TSe_ItemImage& icon = s.h.AddWindow<TSe_ItemImage>();
    icon.ItemId = kSword;
    icon.Attr14 = c.bound;
    icon.CompareSwitch = c.compareSwitch;
    icon.SetPosition(100, 100);
    icon.SetSize(32, 32);
    s.form.Hover(&icon);
  }
  EXPECT_EQ(switches, (std::vector<int>{0, 1, 1}));
}

TEST(ItemPopup, PlacedBesideTheIconInsideTheScreen) {
  Popup s;
  int32_t comparedLeft = -1;
  HudNeighbours.ShowItemCompare = [&](int32_t, uint8_t, uint8_t, int32_t left, int32_t) {
    comparedLeft = left;
  };
  TPopIcon icon = s.Icon(kSword);
  icon.Screen = Bounds(100, 100, 32, 32);
  s.form.ShowIconInfo(nullptr, icon);
  // The six lines run from the name to the description at 20 each, and 20 more are added: 140.
  const int32_t height = 6 * 20 + 20;  // six lines, a short description
  // The icon ends at 100 + 32 = 132 and a gap of 2 follows. The tops are level.
  EXPECT_EQ(s.form.Left, 134);
  EXPECT_EQ(s.form.Top, 100);
  EXPECT_EQ(s.form.Width, 196);
  EXPECT_EQ(s.form.Height, height);
  EXPECT_EQ(comparedLeft, 134);
  // On the right the form would start at 734, so it goes to the left with the same gap: 700 - 196
  // - 2 = 502. Its bottom would be at 590 + 140 = 730, so it is pushed up to end at 600, with its
  // top at 460.
  icon.Screen = Bounds(700, 590, 32, 32);
  s.form.ShowIconInfo(nullptr, icon);
  EXPECT_EQ(s.form.Left, 700 - 196 - 2) << "past the right edge: the left side";
  EXPECT_EQ(s.form.Top, 600 - height);
  s.form.ShowPlacedItemInfo(icon);
  EXPECT_EQ(s.form.Width, 164);
  icon.ItemId = 0;
  s.form.ShowIconInfo(nullptr, icon);
  EXPECT_FALSE(s.form.Visible);
}

TEST(ItemPopup, APlacedItemsSpriteKeepsThePopupWhileItIsUnderTheMouse) {
  Popup s;
  TPopIcon item = s.Icon(kSword);
  item.Screen = Bounds(100, 100, 32, 32);
  TSe_GrBasic sprite;
  TSe_GrBasic other;
  // The second argument names the object that holds the pop-up open; a hover over anything else
  // hides it.
  s.form.ShowPlacedItemInfo(item, &sprite);
  ASSERT_TRUE(s.form.Visible);
  s.form.Hover(&sprite);
  EXPECT_TRUE(s.form.Visible) << "the sprite's own drawing fills it";
  s.form.Hover(&other);
  EXPECT_FALSE(s.form.Visible);
  // Once hidden the sprite no longer holds it: the next hover over it alone shows nothing.
  s.form.ShowPlacedItemInfo(item, &sprite);
  s.form.Hover(nullptr);
  EXPECT_FALSE(s.form.Visible);
  // Show brings the form back without a holder. Without this step the form would already be hidden
  // and the last check would prove nothing.
  s.form.Show();
  s.form.Hover(&sprite);
  EXPECT_FALSE(s.form.Visible);
}

TEST(ItemPopup, RecipeLines) {
  Popup s;
  TItemRecord chair = Item(30201, "Chair");
  chair.Category = 30;
  chair.Width = 2;
  chair.Height = 3;
  chair.Effect1 = 211;
  chair.Effect1Value = 95;
  chair.Level = 12;
  // The recipe text differs from the icon text: it adds the category and size lines, has no
  // condition line, and prints the item level even at 0.
  s.items.Load(datwriters::MakeItemDat({chair}));
  const TPopText text = BuildRecipeText(s.items, 30201, {});
  EXPECT_EQ(text.Lines,
            (std::vector<std::string>{"[ Chair ]", "< 傢俱類 >"_b5, "物品欄寬高: 2x3"_b5,
                                      "DEF: -5 ", "種類: "_b5 + EquipKindName(30),
                                      "等級限制: 12"_b5, "物等: 0"_b5, "desc"}));
  // An id without a record gives no lines at all, not a half-filled text.
  EXPECT_TRUE(BuildRecipeText(s.items, 1, {}).Lines.empty());
}

TEST(ItemPopup, ARecipeListLineShowsItsProduct) {
  Popup s;
  TRe_TreeList& list = s.h.AddWindow<TRe_TreeList>();
  list.SetBounds(10, 10, 200, 100, 20, 2);
  TRe_RowRecord row;
  ClearRowRecord(row);
  // The product's id travels as decimal text in the first column of the row.
  row.Texts[0].EntryText = std::to_string(kSword);
  list.AddNode(row, 1, 0, 0, 0);
  // No render pass runs here, so both line fields are set by hand.
  list.HoveredLine = 1;  // what the list's render pass finds under the mouse
  list.LineUnderMouse = 1;
  s.form.Hover(&list);
  ASSERT_TRUE(s.form.Visible);
  EXPECT_EQ(s.form.Text().Lines.front(), "[ Sword ]");
  s.form.Hover(nullptr);
  EXPECT_FALSE(s.form.Visible);
  // Hiding must forget the list line as it forgets an icon, or the unchanged line would count as
  // already shown.
  s.form.Hover(&list);
  EXPECT_TRUE(s.form.Visible) << "back on the same line after hiding";
}

}  // namespace

}  // namespace item_popup_test

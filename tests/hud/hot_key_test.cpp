// The hot-key bar and the use of its entries: 40/1 from the server and back, placing items
// and skills with their refusals, drops and swaps, paging, docking, the slot's use by its
// rules and a held entry aimed at the player or a pet (23/20).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MessageFamilies.h"
#include "characters/DZ_Player.h"
#include "characters/FigureNeighbours.h"
#include "common/game_screen.h"
#include "common/scoped_global.h"
#include "common/temp_folder.h"
#include "common/ui_harness.h"
#include "datwriters/dat_writers.h"
#include "hud/Se_HotKeyForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/AC_Item.h"
#include "items/DZ_ThingManage.h"
#include "items/ItemRuleNeighbours.h"
#include "items/ItemWindowNeighbours.h"
#include "items/RE_ItemGrid.h"
#include "items/se_ItemObject.h"
#include "net/DZ_Connect.h"
#include "support/GameRules.h"
#include "support/big5_literal.h"
#include "support/utf8_bridge.h"
#include "world/AC_Skill.h"

namespace hot_key_test {

namespace {

using testing_support::HexBytes;
using testing_support::ScopedGlobal;
using testing_support::ToHex;
using testing_support::UIHarness;

// The values given here are the real ones; the item records hold them with 100 added, so the
// potion's 200 is stored as 300.
enum : uint16_t {
  kPotion = 700,      // HP 200
  kManaPotion = 701,  // SP 100
  kTreat = 702,       // friendliness, pets only
  kMedal = 703,       // kind 58
  kFightOnly = 704,   // category 24
  kGiftBox = 705,     // category 26: packed
  kSword = 706,       // equipment: not stackable
  kNothing = 707,     // no effect
  kLeaveFight = 34164,
  kSummonItem = 34166,
  kRefused = 34089,
  kHealSkill = 2001,   // effect 7, key 11, SP 10
  kManaSkill = 2002,   // effect 6, key 12
  kFightSkill = 2003,  // effect 1, key 13
  kUnknownSkill = 2004,
};

// Builds a one-cell item. Value is the stored form, 100 above the effect: 300 gives +200, 130
// gives +30.
TItemRecord Item(uint16_t id, uint8_t category, uint8_t kind, uint16_t effect, uint32_t value) {
  TItemRecord r;
  r.Id = id;
  r.Name = "I" + std::to_string(id);
  r.Category = category;
  r.Kind = kind;
  r.Icon = static_cast<uint16_t>(id + 1000);
  r.Effect1 = effect;
  r.Effect1Value = value;
  // Stored 100 stands for an effect of zero, so the second effect adds nothing.
  r.Effect2Value = 100;
  r.Width = 1;
  r.Height = 1;
  return r;
}

// Key is the index into the player's SkillLevels, not the id: skill 2001 has key 11 and is learned
// when SkillLevels[11] has a level.
TSkillRecord Skill(uint16_t id, uint16_t key, uint16_t sp, uint8_t effect) {
  TSkillRecord r;
  r.Id = id;
  r.Name = "S" + std::to_string(id);
  r.Type = 1;
  r.Key = key;
  r.SpCost = sp;
  r.EffectKind = effect;
  return r;
}

// Member order matters. Windows live in h, which is declared first and so destroyed last, and the
// ScopedGlobal members go before the objects they point to. The constructor body runs after the
// member initialisers, so the tables are filled with the globals already set.
class HotKeyTest : public testing::Test {
 protected:
  HotKeyTest() {
    std::vector<TItemRecord> items = {
        Item(kPotion, 7, 0, 25, 300),     Item(kManaPotion, 7, 0, 26, 200),
        Item(kTreat, 7, 0, 64, 110),      Item(kMedal, 7, 58, 0, 100),
        Item(kFightOnly, 24, 0, 25, 150), Item(kGiftBox, 26, 0, 0, 100),
        Item(kSword, 1, 0, 210, 130),     Item(kNothing, 7, 0, 0, 100),
        Item(kLeaveFight, 7, 0, 0, 100),  Item(kSummonItem, 7, 0, 0, 100),
        Item(kRefused, 7, 0, 0, 100)};
    // Index 6 is kSword in the list above; moving entries there means changing this index.
    items[6].EquipSlot = 3;
    table.Load(datwriters::MakeItemDat(items));
    skills.Load(
        datwriters::MakeSkillDat({Skill(kHealSkill, 11, 10, 7), Skill(kManaSkill, 12, 10, 6),
                                  Skill(kFightSkill, 13, 10, 1), Skill(kUnknownSkill, 14, 10, 7)}));
    // Outgoing messages are kept as hex text with the family number first, so family 40 appears as
    // 28.
    connect.SetSendSink([this](std::string m) { sent.push_back(ToHex(m)); });
    InstallMessageFamilies(connect);
    player.Id = 500001;
    // Half of the HP is missing, so a potion is useful, while SP is full. The refusals for lack of
    // need rest on these numbers.
    player.HP = 500;
    player.MaxHP = 1000;
    player.SP = player.MaxSP = 500;
    // Keys 11 to 13 are learned. Key 14 is left without a level, which is what makes kUnknownSkill
    // unusable.
    player.SkillLevels[11].Level = 1;
    player.SkillLevels[12].Level = 1;
    player.SkillLevels[13].Level = 1;
    // Two pets join with full HP and SP, and pets keeps plain pointers while the player owns them.
    // Pet slots count from 1, so slot 2 is pets[1] and slot 3 is empty.
    for (int n = 0; n < 2; ++n) {
      const int slot = player.PetJoins(3001 + n);
      TFollowNpc* p = player.Pets[static_cast<size_t>(slot)].get();
      p->PetFlag = 1;
      p->HP = p->MaxHP = 800;
      p->SP = p->MaxSP = 100;
      pets.push_back(p);
    }
    player.CurPetSlot = 1;
  }
  // The bag may take fewer than asked, so the grid gets the count SetItem returned; otherwise the
  // two would disagree.
  void Put(int slot, uint16_t id, int count = 5) {
    const int taken = stores.Bag[slot].SetItem(id, count, {});
    grid.PlaceItem(id, taken, slot);
  }
  std::vector<std::string> Notices() const { return testing_support::NoticeTexts(notices); }
  std::string LastNotice() const { return testing_support::LastNotice(notices).Text; }
  // The family number is passed separately, so the hex starts with the subtype, unlike the texts
  // in sent.
  void Server40(const std::string& hex) { connect.RevMessage(40, HexBytes(hex)); }
  // Slots and pages count from 1 here and in Entry, as they do in the messages.
  THotKeyImage& Slot(int n) { return *bar.HotKeySlots[static_cast<size_t>(n)]; }
  TSe_HotKeyForm::TEntry Entry(int page, int slot) const {
    return bar.PageTable[static_cast<size_t>(page)][static_cast<size_t>(slot)];
  }

  UIHarness h;
  TFItem table;
  TFSkill skills;
  TPlayerStores stores;
  TThingManage manage;
  TRE_ItemGrid grid{&table, 50, kBagSlots};
  TFConnect connect;
  std::vector<std::string> sent;
  TPlayer player;
  std::vector<TFollowNpc*> pets;
  TRe_TalkMsgFormPlus_1& notices = h.AddWindow<TRe_TalkMsgFormPlus_1>();
  TSe_TalkMsgFormPlus& question = h.AddWindow<TSe_TalkMsgFormPlus>();
  ScopedGlobal<TFItem*> g1{FItem, &table};
  ScopedGlobal<TFSkill*> g2{FSkill, &skills};
  ScopedGlobal<TPlayerStores*> g3{PlayerStores, &stores};
  ScopedGlobal<TThingManage*> g4{ThingManage, &manage};
  ScopedGlobal<TRE_ItemGrid*> g5{ItemGrid, &grid};
  ScopedGlobal<TFConnect*> g6{FConnect, &connect};
  ScopedGlobal<bool> g7{SessionOpen, true};
  ScopedGlobal<TPlayer*> g8{g_Player, &player};
  ScopedGlobal<TRe_TalkMsgFormPlus_1*> g9{Re_TalkMsgFormPlus_1, &notices};
  ScopedGlobal<TSe_TalkMsgFormPlus*> g10{Se_TalkMsgFormPlus, &question};
  // Created after the other globals are set, so its construction already finds them; its own
  // pointer follows in g11.
  TSe_HotKeyForm& bar = h.AddWindow<TSe_HotKeyForm>();
  ScopedGlobal<TSe_HotKeyForm*> g11{Se_HotKeyForm, &bar};
};

TEST_F(HotKeyTest, TheServersEntriesFillAllPagesAndBadRecordsAreSkipped) {
  Put(1, kPotion);
  // After subtype 01 comes a record of five bytes: kind, id with the low byte first, page and
  // slot. BC 02 is 0x02BC, which is 700, the potion.
  std::string body = "01";
  for (int page = 1; page <= 3; ++page)
    for (int slot = 1; slot <= 8; ++slot)
      body += " 01 BC 02 0" + std::to_string(page) + " 0" + std::to_string(slot);
  Server40(body + " 01 BC 02");  // a trailing partial record
  for (int page = 1; page <= 3; ++page)
    for (int slot = 1; slot <= 8; ++slot) EXPECT_EQ(Entry(page, slot).Id, kPotion);
  // SkillId holds the id of whatever the slot shows, here an item.
  EXPECT_EQ(Slot(8).SkillId, kPotion) << "page 1 is shown";
  // Starts from empty pages, so a bad record that was stored after all would be seen in the next
  // check.
  bar.ClearAllPages();
  // Pages outside 1..3 and slots outside 1..8 are skipped; kind 0 leaves the slot.
  Server40(
      "01 01 BC 02 04 01  01 BC 02 00 01  01 BC 02 01 09  01 BC 02 01 00  00 BC 02 01 02"
      "  02 D1 07 01 03");
  // Of the six records only the last is valid: kind 2, D1 07 which is 2001, page 1, slot 3. The
  // other 23 entries must stay empty.
  for (int page = 1; page <= 3; ++page)
    for (int slot = 1; slot <= 8; ++slot)
      EXPECT_EQ(Entry(page, slot).Id, slot == 3 && page == 1 ? kHealSkill : 0) << page << slot;
  EXPECT_TRUE(sent.empty()) << "nothing is sent back";
}

// An item must lie in the bag and be of a kind the bar takes. Refusing one that is in the bag
// gives a notice, while one that is not in the bag is refused silently.
TEST_F(HotKeyTest, PlacingItemsAndSkills) {
  for (int s = 1; s <= 6; ++s)
    Put(s, std::vector<uint16_t>{kPotion, kGiftBox, kSword, kRefused, kLeaveFight, kMedal}[s - 1]);
  struct Case {
    uint16_t id;
    bool placed;
  } cases[] = {{kPotion, true},   {kGiftBox, false},   {kSword, false},
               {kRefused, false}, {kLeaveFight, true}, {kManaPotion, false}};
  for (const Case& c : cases) {
    sent.clear();
    // Dropping the count empties the notice list, so LastNotice cannot return the text of the case
    // before.
    notices.LineCount = 0;
    // This comes after sent is emptied and before the count is checked, so clearing a slot this
    // way must not send anything itself.
    bar.ClearSlot(1, 1);
    bar.PutItem(1, c.id, TSe_HotKeyForm::kCurrentPage, true);
    EXPECT_EQ(Entry(1, 1).Id, c.placed ? c.id : 0) << c.id;
    EXPECT_EQ(sent.size(), c.placed ? 1u : 0u) << c.id;
    const bool inBag = c.id != kManaPotion;
    EXPECT_EQ(LastNotice(), !c.placed && inBag ? std::string("此物無法放置"_b5) : std::string())
        << c.id;
  }
  sent.clear();
  bar.PutSkill(2, kHealSkill, 2, true);
  // Reads as family 40, subtype 1, kind 2 for a skill, id 2001, page 2, slot 2.
  EXPECT_EQ(sent, std::vector<std::string>{"28 01 02 D1 07 02 02"});
  // The skill has a record, but the player has no level in it, so it is neither stored nor sent
  // and the count stays at 1.
  bar.PutSkill(3, kUnknownSkill, 1, true);
  EXPECT_EQ(Entry(1, 3).Id, 0) << "a skill nobody has";
  EXPECT_EQ(sent.size(), 1u);
}

TEST_F(HotKeyTest, HintsNameTheItemsEffectsAndTheSkillsCost) {
  // The stored 300 less 100 gives +200. An item whose effects are all zero shows just its name, as
  // kNothing does below.
  EXPECT_EQ(TSe_HotKeyForm::ItemHint(kPotion), "I700 Hp: +200");
  EXPECT_EQ(TSe_HotKeyForm::ItemHint(kSword), "I706 ATK: +30");
  EXPECT_EQ(TSe_HotKeyForm::ItemHint(kNothing), "I707");
  EXPECT_EQ(TSe_HotKeyForm::SkillHint(kHealSkill), "S2001 SP:10");
  // 10001 is not among the skills loaded here, so its hint cannot come from the table.
  EXPECT_EQ(TSe_HotKeyForm::SkillHint(10001), "普通攻擊"_b5);
}

TEST_F(HotKeyTest, DropsClearSwapOrGiveTheIconBack) {
  Put(1, kPotion);
  // With false as the last argument the entry is stored without telling the server, which keeps
  // sent empty for the first drop.
  bar.PutItem(1, kPotion, 1, false);
  bar.PutSkill(2, kHealSkill, 1, false);
  TSe_DragItem& drag = h.AddWindow<TSe_DragItem>();
  auto dropFrom = [&](int slot, TSe_GrBasic* target) {
    drag.Source = &Slot(slot);
    bar.DropIcon(drag, target);
  };
  dropFrom(1, &Slot(1));
  EXPECT_TRUE(sent.empty()) << "onto itself";
  EXPECT_EQ(Entry(1, 1).Id, kPotion);
  // A swap is two placements, one message for each slot: the skill goes to slot 1, then the potion
  // to slot 2.
  dropFrom(1, &Slot(2));
  EXPECT_EQ(sent, (std::vector<std::string>{"28 01 02 D1 07 01 01", "28 01 01 BC 02 01 02"}));
  EXPECT_EQ(Entry(1, 1).Id, kHealSkill);
  EXPECT_EQ(Entry(1, 2).Id, kPotion);
  sent.clear();
  // No target means the icon was dropped off the bar. The slot is cleared, and the server gets
  // kind 0 and id 0 for page 1, slot 2.
  dropFrom(2, nullptr);
  EXPECT_EQ(sent, std::vector<std::string>{"28 01 00 00 00 01 02"});
  EXPECT_EQ(Entry(1, 2).Id, 0);
}

TEST_F(HotKeyTest, PagingDockingAndTheLastPotion) {
  // Pages run in a ring of three: back from 1 gives 3, and forward from 3 gives 1.
  bar.PrevPage();
  EXPECT_EQ(bar.Page, 3);
  bar.NextPage();
  EXPECT_EQ(bar.Page, 1);
  bar.SetLayout(2);
  EXPECT_EQ(bar.Width, 274);
  bar.SetPosition(300, 300);
  bar.Dragging = true;
  // The grab point is the offset of the mouse inside the bar. With the mouse at 15 and a grab of
  // 30, the bar would start at -15, so it docks at the left edge and changes to the narrow layout.
  bar.GrabX = 30;
  bar.GrabY = 10;
  bar.MouseMove(0, 15, 310);
  EXPECT_EQ(bar.Layout, 1);
  EXPECT_EQ(bar.Left, 0);
  EXPECT_EQ(bar.Width, 56);
  bar.Dragging = false;
  // With a single potion, taking one empties the bag slot. The refresh then clears the hot key,
  // and does so without a message.
  Put(1, kPotion, 1);
  bar.PutItem(4, kPotion, 1, false);
  stores.Bag[1].TakeCount(1);
  bar.RefreshSlotStates();
  EXPECT_EQ(Entry(1, 4).Id, 0);
  EXPECT_TRUE(sent.empty());
}

// HeldKind tells the outcome: 1 for a held item, 2 for a held skill, 0 when nothing is held. Items
// that are refused must also end the hold left by the potion of the first case.
TEST_F(HotKeyTest, UsingASlotByItsRules) {
  Put(1, kPotion);
  Put(2, kMedal);
  Put(3, kFightOnly);
  Put(4, kGiftBox);
  Put(5, kNothing);
  struct Case {
    uint16_t id;
    uint8_t fight;
    const char* notice;
    uint8_t heldKind;
  } cases[] = {
      {kPotion, 0, "", 1},
      {kMedal, 0, "煙火效果", 0},
      {kFightOnly, 0, "此物品只能在戰鬥中使用", 0},
      {kGiftBox, 0, "快捷列無法使用禮盒", 0},
      {kNothing, 0, "目前不需要使用", 0},
  };
  for (const Case& c : cases) {
    notices.LineCount = 0;
    player.InFight = c.fight;
    bar.ClearSlot(1, 1);
    bar.StoreSlot(c.id, 1, 1, 1);
    // The entry was written to the page table; the buttons of page 1 are refreshed before one of
    // them is used.
    bar.RefreshButtons(1);
    Slot(1).UseSlot();
    EXPECT_EQ(LastNotice(), codepage::Utf8ToBig5(c.notice)) << c.id;
    EXPECT_EQ(bar.HeldKind, c.heldKind) << c.id;
  }
  // A skill out of a fight: held when it heals; refused when it only fights; SP short.
  struct SkillCase {
    uint16_t id;
    uint16_t sp;
    const char* notice;
    uint8_t heldKind;
  } skillCases[] = {{kHealSkill, 500, "", 2},
                    {kFightSkill, 500, "該技能只能在戰鬥中使用", 0},
                    {kHealSkill, 5, "SP不足", 0},
                    {kUnknownSkill, 500, "無法使用該技能", 0}};
  for (const SkillCase& c : skillCases) {
    notices.LineCount = 0;
    // Each skill costs 10 SP, so 500 is plenty and 5 is too little for the same heal skill.
    player.SP = c.sp;
    bar.SetAndStore(1, 1, 0, "", c.id, 2);
    Slot(1).UseSlot();
    EXPECT_EQ(LastNotice(), codepage::Utf8ToBig5(c.notice)) << c.id;
    EXPECT_EQ(bar.HeldKind, c.heldKind) << c.id;
  }
}

// The rules of items that leave the bar for other windows and owners: the cross-server
// block, vehicle fuel, vehicle exchange, the compass, the special-use items, the balloon,
// the food boxes and the storage tank.
TEST_F(HotKeyTest, ItemsThatGoToTheirOwners) {
  enum : uint16_t {
    kBlocked = 34181,
    kFuel = 708,
    kVehicle = 709,
    kExchange = 30045,
    kExchanged = 48003,
    kCompass = 34004,
    kSpecial = 34251,
    kBalloon = 34325,
    kPicnic = 34376,
    kTank = 34399,
  };
  std::vector<TItemRecord> items = {
      Item(kPotion, 7, 0, 25, 300), Item(kBlocked, 7, 0, 25, 300), Item(kFuel, 7, 121, 0, 100),
      Item(kVehicle, 39, 0, 0, 0),  Item(kExchange, 7, 0, 0, 100), Item(kExchanged, 39, 0, 0, 0),
      Item(kCompass, 7, 0, 0, 100), Item(kSpecial, 7, 0, 0, 100),  Item(kBalloon, 7, 0, 0, 100),
      Item(kPicnic, 7, 0, 0, 100),  Item(kTank, 7, 0, 0, 100)};
  // Index 3 is kVehicle, and its second effect value holds the id of the fuel it takes. kExchanged
  // keeps 100 there, so the same fuel does not fit it.
  items[3].Effect2Value = kFuel;
  table.Load(datwriters::MakeItemDat(items));
  const uint16_t bagItems[] = {kBlocked, kFuel,    kExchange, kCompass,
                               kSpecial, kBalloon, kPicnic,   kTank};
  // Bag slots follow the order of the list: the compass is in 4, the special-use item in 5, the
  // balloon in 6 and the tank in 8. The expected window texts and UseSlot depend on this.
  for (int i = 0; i < 8; ++i) Put(i + 1, bagItems[i], 1);
  // The hooks below capture these by reference, so a case changes the world just by assigning
  // them.
  bool crossServer = false;
  bool atHome = false;
  bool busy = false;
  bool boxOpens = false;
  uint16_t ridden = 0;
  std::vector<std::string> opened;
  // These are declared after the locals the hooks capture, so the old hooks are back before those
  // locals go away.
  ScopedGlobal<TItemWindowNeighbours> w{ItemWindowNeighbours};
  ScopedGlobal<TItemRuleNeighbours> r{ItemRuleNeighbours};
  ScopedGlobal<TFigureNeighbours> f{FigureNeighbours};
  ScopedGlobal<THotKeyNeighbours> k{HotKeyNeighbours};
  ItemWindowNeighbours.CrossServerLine = [&] { return crossServer; };
  ItemRuleNeighbours.InHomeScene = [&] { return atHome; };
  ItemRuleNeighbours.RiddenItemId = [&] { return ridden; };
  // Starts from an empty register, so the only windows found are those the test records itself.
  ItemRuleNeighbours.ItemWindows.Clear();
  const auto open = [&](uint8_t slot, uint16_t id) {
    opened.push_back(std::to_string(slot) + ":" + std::to_string(id));
  };
  FigureNeighbours.PlayerBusy = [&] { return busy; };
  // The answer steers the use: true ends it with the box, false lets the remaining item rules run,
  // which here end in a notice.
  HotKeyNeighbours.OpenFoodBox = [&](uint16_t id) {
    if (boxOpens) opened.push_back("box:" + std::to_string(id));
    return boxOpens;
  };
  // Fields are chosen so that one rule decides. Fuel in a fight, for example, has the right
  // vehicle under it, so only the fight can be the reason for the refusal.
  struct Case {
    const char* what;
    uint16_t id;
    uint8_t fight;
    bool crossServer;
    uint16_t ridden;
    bool atHome;
    bool busy;
    bool boxOpens;
    const char* notice;
    const char* opened;  // the window opened, or "" for none
    int32_t cursor;      // the cursor state after the use
  } cases[] = {
      {"blocked on the cross-server line", kBlocked, 0, true, 0, false, false, false,
       "zu伺服器無法使用該物品", "", 0},
      {"allowed off that line: held", kBlocked, 0, false, 0, false, false, false, "", "", 7},
      {"fuel in a fight", kFuel, 1, false, kVehicle, false, false, false, "戰鬥中無法使用", "", 0},
      {"fuel not riding", kFuel, 0, false, 0, false, false, false, "未搭乘交通工具，無法使用", "",
       0},
      {"fuel of another vehicle", kFuel, 0, false, kExchanged, false, false, false,
       "所搭乘的交通工具無法使用該燃料", "", 0},
      {"vehicle exchange in a fight", kExchange, 1, false, 0, false, false, false,
       "戰鬥中不能兌換交通工具", "", 0},
      {"the compass", kCompass, 0, false, 0, false, false, false, "", "4:34004", 0},
      {"special use in a fight", kSpecial, 1, false, 0, false, false, false, "戰鬥中無法使用", "",
       0},
      {"special use while blocked", kSpecial, 0, false, 0, false, true, false, "無法使用", "", 0},
      {"special use waits for its target", kSpecial, 0, false, 0, false, false, false, "", "", 18},
      {"the balloon at home", kBalloon, 0, false, 0, true, false, false, "在家不可使用", "", 0},
      {"the balloon in a fight", kBalloon, 1, false, 0, false, false, false, "戰鬥中不可使用", "",
       0},
      {"the balloon", kBalloon, 0, false, 0, false, false, false, "", "6:34325", 0},
      {"the picnic box opens", kPicnic, 0, false, 0, false, false, true, "", "box:34376", 0},
      {"no picnic box to take: the rules go on", kPicnic, 0, false, 0, false, false, false,
       "目前不需要使用", "", 0},
      {"the storage tank", kTank, 0, false, 0, false, false, false, "", "8:34399", 0},
  };
  // Every item of the table records the window it opens.
  for (const Case& c : cases) {
    // Several cases use the same item, such as the three for fuel, so an id is registered just the
    // first time it turns up.
    if (ItemRuleNeighbours.ItemWindows.OwnerOf(c.id).empty())
      RegisterItemWindow(c.id, open, "tests");
  }
  for (const Case& c : cases) {
    notices.LineCount = 0;
    opened.clear();
    player.InFight = c.fight;
    crossServer = c.crossServer;
    ridden = c.ridden;
    atHome = c.atHome;
    busy = c.busy;
    boxOpens = c.boxOpens;
    // Set back to 0 before the use, so the state found after it comes from this case: 7 for a held
    // item, 18 for one waiting for its target.
    h.mouseInfo.SetCursorState(0);
    bar.SetAndStore(1, 1, 0, "", c.id, 1);
    Slot(1).UseSlot();
    EXPECT_EQ(LastNotice(), codepage::Utf8ToBig5(c.notice)) << c.what;
    EXPECT_EQ(opened.empty() ? std::string() : opened.back(), c.opened) << c.what;
    EXPECT_EQ(h.mouseInfo.GameKind, c.cursor) << c.what;
  }
  // The slot was noted by the special-use case and has to survive the later cases, which open
  // windows or are refused.
  EXPECT_EQ(manage.UseSlot, 5) << "the special-use item's slot waits";
  EXPECT_EQ(manage.UseKind, 1);

  // Fuel of the ridden vehicle and a vehicle exchanged out of a fight are used.
  player.InFight = 0;
  // kVehicle names kFuel as its fuel, so the use passes and is sent at once, without a target
  // being chosen.
  ridden = kVehicle;
  sent.clear();
  bar.SetAndStore(1, 1, 0, "", kFuel, 1);
  Slot(1).UseSlot();
  EXPECT_EQ(LastNotice(), "");
  EXPECT_EQ(sent.size(), 1u) << "the fuel is used";
  sent.clear();
  bar.SetAndStore(1, 1, 0, "", kExchange, 1);
  Slot(1).UseSlot();
  EXPECT_EQ(sent.size(), 1u) << "the exchange is used";
  EXPECT_EQ(bar.HeldId, 0) << "an exchange is never held";
}

// A held role-model skill needs the role model's weapon in the weapon slot.
TEST_F(HotKeyTest, ARoleModelSkillNeedsTheModelsWeapon) {
  constexpr uint16_t kModelSkill = 11075;  // body kind 1, look 0: role model 3
  // The weapon is looked up rather than written as a number, so the test follows the starter table
  // for role model 3.
  const uint16_t weapon = StarterEquipment[3][StarterWeaponSlot];
  // An id of zero means no weapon, and the refusal checked below would then have nothing to ask
  // for.
  ASSERT_NE(weapon, 0);
  skills.Load(datwriters::MakeSkillDat({Skill(kModelSkill, 15, 10, 7)}));
  table.Load(datwriters::MakeItemDat({Item(weapon, 1, 0, 0, 100)}));
  player.BodyType = 1;
  player.HeadLook = 0;
  // The skill's key is 15, which the fixture leaves without a level; without this line the skill
  // would be refused as not learned.
  player.SkillLevels[15].Level = 1;
  bar.SetAndStore(1, 1, 0, "", kModelSkill, 2);
  Slot(1).UseSlot();
  EXPECT_EQ(LastNotice(), "使用[S11075]需裝備[I"_b5 + std::to_string(weapon) + "]");
  EXPECT_EQ(bar.HeldKind, 0);
  // Only the equipment changes between the two uses, so the weapon alone turns the refusal into a
  // hold.
  player.Equip[StarterWeaponSlot].ItemId = weapon;
  notices.LineCount = 0;
  Slot(1).UseSlot();
  EXPECT_EQ(LastNotice(), "");
  EXPECT_EQ(bar.HeldKind, 2);
  EXPECT_EQ(bar.HeldId, kModelSkill);
}

// The slot holds nothing, so pressing its key must leave the cursor state another action has set,
// here 15.
TEST_F(HotKeyTest, AnEmptySlotKeepsTheCursor) {
  h.mouseInfo.SetCursorState(15);
  bar.UseHotKey(1);
  EXPECT_EQ(h.mouseInfo.GameKind, 15);
}

TEST_F(HotKeyTest, AHeldEntryAimedAtThePlayerOrAPet) {
  Put(1, kPotion);
  Put(2, kTreat);
  // Puts an entry in slot 1 and uses it, which must end in a hold with cursor state 7. A failed
  // ASSERT leaves only this lambda, and the test goes on after it.
  auto hold = [&](uint16_t id, uint8_t kind) {
    bar.SetAndStore(1, 1, 0, "", id, kind);
    Slot(1).UseSlot();
    ASSERT_EQ(bar.HeldId, id);
    ASSERT_EQ(h.mouseInfo.GameKind, 7);
  };
  hold(kPotion, 1);
  bar.UseHeldOnSelf();
  // 17 14 is family 23, subtype 20, and BC 02 is the potion. The 02 after it marks the player as
  // the target, where the pet message below has 04 followed by the pet slot.
  EXPECT_EQ(sent, std::vector<std::string>{"17 14 01 BC 02 00 02 00 00 00 00 00"});
  EXPECT_EQ(bar.HeldId, 0);
  EXPECT_EQ(h.mouseInfo.GameKind, 0);
  sent.clear();
  // The pet starts with full HP, so it is lowered to 100 of 800 to give the potion something to
  // heal.
  pets[1]->HP = 100;
  hold(kPotion, 1);
  bar.UseHeldOnPet(2);
  // The message ends with the pet's id in four bytes, low byte first. The test fills the lower two
  // and leaves the upper two zero.
  EXPECT_EQ(sent, std::vector<std::string>{
                      "17 14 01 BC 02 00 04 02 " +
                      ToHex(std::string{static_cast<char>(pets[1]->Id & 0xFF),
                                        static_cast<char>((pets[1]->Id >> 8) & 0xFF), 0, 0})});
  sent.clear();
  // With full HP the potion can still be taken in hand; it is refused only when it is aimed at the
  // player.
  player.HP = player.MaxHP;
  hold(kPotion, 1);
  bar.UseHeldOnSelf();
  EXPECT_EQ(LastNotice(), "目前不需要使用"_b5);
  EXPECT_EQ(bar.HeldId, 0) << "the hold is dropped";
  hold(kTreat, 1);
  bar.UseHeldOnSelf();
  EXPECT_EQ(LastNotice(), "此物品不得對玩家使用"_b5);
  hold(kManaSkill, 2);
  bar.UseHeldOnSelf();
  EXPECT_EQ(LastNotice(), "該法術不能對自己使用"_b5);
  // Pet 1 still has its full 100 SP, so the skill is allowed on it but has nothing to restore.
  hold(kManaSkill, 2);
  bar.UseHeldOnPet(1);
  EXPECT_EQ(LastNotice(), "目前不需要治療"_b5);
  hold(kPotion, 1);
  bar.CancelHeld();
  EXPECT_EQ(bar.HeldId, 0);
  // An empty pet slot or one outside 1..4 drops the hold and sends nothing.
  for (uint8_t slot : {uint8_t{3}, uint8_t{0}, uint8_t{9}}) {
    // Holds again in each round, because a bad slot has already dropped the hold of the round
    // before.
    hold(kPotion, 1);
    bar.UseHeldOnPet(slot);
    EXPECT_EQ(bar.HeldId, 0);
  }
  // Nothing has been sent since the pet's potion: the refusals, the cancel and the bad pet slots
  // all stay on the client.
  EXPECT_TRUE(sent.empty());
  // An item that left the bag.
  hold(kPotion, 1);
  // The hold stores an id, not the item, so the bag can change under it. The use must then find no
  // potion and drop the hold.
  stores.Bag[1].Clear();
  bar.UseHeldOnSelf();
  EXPECT_EQ(bar.HeldId, 0);
  EXPECT_TRUE(sent.empty());
}

// The bag slot, 7, is noted in the player's Work while the question is open, because the message
// is sent later from the answer.
TEST_F(HotKeyTest, LeavingAFightAsksFirst) {
  Put(7, kLeaveFight);
  player.InFight = 1;
  bar.SetAndStore(1, 1, 0, "", kLeaveFight, 1);
  Slot(1).UseSlot();
  EXPECT_EQ(player.Work.FightItemSlot, 7);
  EXPECT_TRUE(sent.empty());
  question.OkClick();
  // 4D is family 77, and 07 is the bag slot noted above.
  EXPECT_EQ(sent, std::vector<std::string>{"4D 07"});
  // Outside a fight the same slot asks nothing and gives the notice that the item is for fights
  // only.
  player.InFight = 0;
  Slot(1).UseSlot();
  EXPECT_EQ(LastNotice(), "此物品只能在戰鬥中使用"_b5);
}

}  // namespace

}  // namespace hot_key_test

// The paid storage services: lost property (86), the paid extra bag (68) and the web sale
// (23/40..23/44, 23/63..23/67, 26/3, 26/4).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/MessageFamilies.h"
#include "characters/DZ_Player.h"
#include "common/game_screen.h"
#include "common/golden_frame.h"
#include "common/scoped_global.h"
#include "datwriters/dat_writers.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/AC_Item.h"
#include "items/CY_EquipImage.h"
#include "items/CY_ThrowThingNumMenu.h"
#include "items/DZ_ThingManage.h"
#include "items/ItemRuleNeighbours.h"
#include "items/RE_ItemGrid.h"
#include "items/se_ItemObject.h"
#include "net/DZ_Connect.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Reset.h"
#include "support/big5_literal.h"
#include "trade/MiniThingGridForm.h"
#include "trade/PropertyForm.h"
#include "trade/SaleMenus.h"
#include "trade/StorageServices.h"
#include "ui/se_Editor.h"

namespace storage_services_test {

namespace {

using testing_support::ScopedGlobal;
using testing_support::TNoticeShown;

// The herb is the workhorse of these tests. In messages its id 30001 is 0x7531, low byte first, so
// "31 75" in a hex string means a herb.
constexpr uint16_t kHerb = 30001;   // stackable
constexpr uint16_t kChest = 30003;  // 2 x 2
constexpr uint16_t kSword = 30010;  // equipment of slot 1
// Loaded with category 53 and no flag, so a refusal to sell it can come from the category alone.
constexpr uint16_t kNoSale = 30020;
// Shares category 7 with the herb and differs by flag 0x20, so a refusal to sell it comes from the
// flag and not from the category.
constexpr uint16_t kFlagged = 30021;
// Left out of the item table on purpose, to stand for an id the client has no record of.
constexpr uint16_t kUnknown = 39999;

TItemRecord Item(uint16_t id, const std::string& name, uint8_t category, uint8_t w = 1,
                 uint8_t h = 1) {
  TItemRecord r;
  r.Id = id;
  r.Name = name;
  r.Category = category;
  r.Width = w;
  r.Height = h;
  // The icon number doubles as the picture name: 30001 gives 1, 30003 gives 3 and 30010 gives 10,
  // the names given to the placeholder pictures in the fixture. An id below 30000 would wrap
  // around in the cast.
  r.Icon = static_cast<uint16_t>(id - 30000);
  // 100 is the neutral effect value, since the pop-up shows the difference from it: the sword's
  // 120 reads as +20 and its 85 as -15.
  r.Effect1Value = r.Effect2Value = 100;
  return r;
}

// An 86/1 entry of 15 bytes as hex.
std::string LostEntry(uint16_t id, uint8_t condition, uint8_t level, uint32_t key) {
  // Layout: id in 2 bytes, condition, 2 zeros, level, 5 zeros, key in 4 bytes, with id and key low
  // byte first. Each byte takes three characters including its leading space, so an entry is 45
  // characters and can be appended straight after a header or another entry.
  char buf[64];
  std::snprintf(buf, sizeof buf, " %02X %02X %02X 00 00 %02X 00 00 00 00 00 %02X %02X %02X %02X",
                id & 0xFF, id >> 8, condition, level, key & 0xFF, (key >> 8) & 0xFF,
                (key >> 16) & 0xFF, key >> 24);
  return buf;
}

// Sets up the item table, the player's stores and the windows of the three services on the game
// screen, then publishes them through the globals the code under test reads. Members are built in
// declaration order, so each object exists before the global that points to it, and is destroyed
// after that global's guard. Tests feed server messages in as hex through Receive and compare what
// the client sends in `sent`.
class StorageTest : public testing_support::GameScreenTest {
 public:
  StorageTest() {
    TItemRecord sword = Item(kSword, "Sword", 3);
    sword.EquipSlot = 1;
    sword.Effect1 = 210;
    sword.Effect1Value = 120;
    sword.Effect2 = 211;
    sword.Effect2Value = 85;
    TItemRecord flagged = Item(kFlagged, "Flagged", 7);
    flagged.Flags = 0x20;
    // The grid and the FItem global already hold the address of this table; members are built
    // before the constructor body runs, so the records are filled in place here.
    table.Load(datwriters::MakeItemDat({Item(kHerb, "Herb", 7), Item(kChest, "Chest", 30, 2, 2),
                                        sword, Item(kNoSale, "Card", 53), flagged}));
    InstallMessageFamilies(connect);
    player.Id = 600001;
    player.Level = 30;
    // The extra bag starts out paid for. With this off it only gives items out, which the tests of
    // limits and drops switch to midway.
    player.Effects.ExtraSpaceOn = true;
  }

  // AddItemToBag is handed no store, so it depends on the globals set by this fixture. The slot is
  // the 1-based bag slot that also appears in the messages.
  void PutInBag(int slot, uint16_t item, int count) {
    AddItemToBag(item, count, slot, TItemAttributes{});
  }

  // Copies the whole 800 x 600 screen of 16-bit pixels, so a later frame cannot change a shot
  // already taken.
  std::vector<uint16_t> Shot() const { return {h.back.Pixels, h.back.Pixels + 800 * 600}; }

  // The windows' pictures and the item icons ("1" the herb, "3" the chest, "10" the sword) as
  // solid placeholders, in the cache before the windows are made.
  bool pictures_ = [this] {
    // This runs as the initialiser of the first member, ahead of the windows declared further
    // down. Moving the member below them, or moving this work into the constructor body, would
    // make the windows before their pictures exist.
    h.AddSolidPicture("Form_Property", TPropertyForm::kWidth, TPropertyForm::kHeight, 0x203040);
    h.AddSolidPicture("Icon_BlueNet32x32_1", 32, 32, 0x2060C0);
    h.AddSolidPicture("Form_ThingGrid5x5_1", 209, 287, 0x302040);
    // The 2 x 2 frame: a yellow outline over a see-through middle.
    std::vector<uint32_t> frame(66 * 66, 0);
    // The outline is two pixels thick: columns and rows 0, 1, 64 and 65 of the 66 get the colour,
    // and the rest keep the zero they were filled with.
    for (int y = 0; y < 66; ++y)
      for (int x = 0; x < 66; ++x)
        if (x < 2 || y < 2 || x > 63 || y > 63) frame[static_cast<size_t>(y * 66 + x)] = 0xC0C000;
    h.AddPicture("2x2Grid", 66, 66, frame);
    h.AddSolidPicture("Form_Sale", TCY_SaleMenu::kWidth, TCY_SaleMenu::kHeight, 0x204030);
    h.AddSolidPicture("Form_SaleNet", TCY_SaleNetMenu::kWidth, TCY_SaleNetMenu::kHeight, 0x403020);
    h.AddSolidPicture("icon_Check", 16, 16, 0x00C000);
    h.AddSolidPicture("icon_unCheck", 16, 16, 0x808080);
    h.AddSolidPicture("icon_ForSale", 32, 32, 0xC00000);
    h.AddSolidPicture("icon_Compete", 32, 32, 0x0000C0);
    h.AddSolidPicture("1", 32, 32, 0x60A060);
    h.AddSolidPicture("3", 60, 60, 0xA06060);
    h.AddSolidPicture("10", 32, 32, 0x6060A0);
    return true;
  }();

  TFItem table;
  TPlayerStores stores;
  TThingManage manage;
  TRE_ItemGrid grid{&table, 50, 50};
  ScopedGlobal<TFItem*> g1{FItem, &table};
  ScopedGlobal<TPlayerStores*> g2{PlayerStores, &stores};
  ScopedGlobal<TThingManage*> g3{ThingManage, &manage};
  ScopedGlobal<TRE_ItemGrid*> g4{ItemGrid, &grid};
  // The question window that the retrieval opens. Tests answer it by calling its OnOk directly
  // instead of clicking.
  TSe_TalkMsgFormPlus& ask = h.AddWindow<TSe_TalkMsgFormPlus>();
  ScopedGlobal<TSe_TalkMsgFormPlus*> g5{AskTalkMsgForm, &ask};
  TPropertyForm& property = h.AddWindow<TPropertyForm>();
  ScopedGlobal<TPropertyForm*> g6{PropertyForm, &property};
  TRe_MiniThingGridForm& extra = h.AddWindow<TRe_MiniThingGridForm>();
  ScopedGlobal<TRe_MiniThingGridForm*> g7{Re_MiniThingGridForm, &extra};
  TCY_SaleMenu& sale = h.AddWindow<TCY_SaleMenu>();
  ScopedGlobal<TCY_SaleMenu*> g8{CY_SaleMenu, &sale};
  TCY_SaleNetMenu& net = h.AddWindow<TCY_SaleNetMenu>();
  ScopedGlobal<TCY_SaleNetMenu*> g9{CY_SaleNetMenu, &net};
};

// ---------------------------------------------------------------------------------------------
// Lost property

TEST_F(StorageTest, LostListKeepsARowForEveryEntry) {
  // Bytes 56 01 are message 86/1 and 03 00 is the entry count, low byte first. The header count
  // must match the entries that follow, or the list is refused as short.
  ASSERT_EQ(Receive("56 01 03 00" + LostEntry(kSword, 100, 3, 0x11110102) +
                    LostEntry(kUnknown, 0, 0, 0x0304) + LostEntry(kHerb, 0, 0, 0x0506)),
            TDispatch::kHandled);
  EXPECT_TRUE(property.Visible);
  ASSERT_EQ(property.Rows.size(), 3u) << "the unknown item keeps its place";
  EXPECT_EQ(property.Rows[0].Text, "Sword+3");
  EXPECT_EQ(property.Rows[0].Icon, "10");
  EXPECT_EQ(property.Rows[1].Text, "");
  // Entry numbers start at 1 while rows start at 0, so the third row points to entry 3 and
  // Entries[1] below is the first one.
  EXPECT_EQ(property.Rows[2].Entry, 3);
  // The entry was sent with key 0x11110102; the upper half is dropped when it is stored.
  EXPECT_EQ(property.Entries[1].Key, 0x0102) << "the low 16 bits of the key";

  // A cut list changes nothing.
  EXPECT_EQ(Receive("56 01 02 00" + LostEntry(kHerb, 0, 0, 7)), TDispatch::kShort);
  // The message announced two entries and carried one. The three old rows survive, so the length
  // must be checked before the old list is cleared.
  EXPECT_EQ(property.Rows.size(), 3u);

  // Hiding the window empties both the rows and the entry records behind them, so nothing from an
  // old list can be marked later.
  property.Hide();
  EXPECT_TRUE(property.Rows.empty());
  EXPECT_EQ(property.Entries[1].ItemId, 0);
}

TEST_F(StorageTest, LostListKeepsAtMostAThousandEntries) {
  // E9 03 is 1001, one more than the window can hold. The surplus entry is dropped and the message
  // still counts as handled.
  std::string hex = "56 01 E9 03";
  for (int i = 0; i < 1001; ++i) hex += LostEntry(kHerb, 0, 0, static_cast<uint32_t>(i));
  ASSERT_EQ(Receive(hex), TDispatch::kHandled);
  EXPECT_EQ(property.Rows.size(), 1000u);
  // 0 means that no record is free; it cannot be mistaken for a record because they are numbered
  // from 1.
  EXPECT_EQ(property.FindFreeRecord(), 0);
}

TEST_F(StorageTest, MarksAndRetrievalInMarkSlotOrder) {
  // 37 is 55 entries, five more than can be marked at once.
  std::string hex = "56 01 37 00";
  for (int i = 0; i < 55; ++i)
    hex += LostEntry(kHerb, 0, 0, static_cast<uint32_t>(0x0102 + i * 0x0202));
  Receive(hex);
  property.UnselectRow(4);
  EXPECT_EQ(property.SelectedCount(), 0) << "a right click on an unmarked row changes nothing";
  property.SelectRow(0);
  property.SelectRow(0);
  EXPECT_EQ(property.SelectedCount(), 1) << "marked twice keeps one mark";
  for (int row = 1; row < 55; ++row) property.SelectRow(row);
  EXPECT_EQ(property.SelectedCount(), 50);
  EXPECT_FALSE(property.IsRowSelected(50)) << "the 51st mark is ignored";
  // Each marked item costs 20 points, so 50 marks cost 1000.
  EXPECT_EQ(property.Cost(), 1000);

  // Keys go in mark-slot order: unmarking rows 0 and 1 and marking 1, then 0, sends row 1's
  // key first.
  for (int row = 0; row < 55; ++row) property.UnselectRow(row);
  for (int row = 0; row < 3; ++row) property.SelectRow(row);
  // Rows 0, 1 and 2 hold the first three mark slots. Freeing the first two and marking row 1 again
  // puts it in the first slot and row 0 in the second, while row 2 stays in the third.
  property.UnselectRow(0);
  property.UnselectRow(1);
  property.SelectRow(1);
  property.SelectRow(0);
  // Exactly the price of three items, 3 x 20, so the question is asked.
  player.PointBalance = 60;
  property.Confirm();
  ask.OnOk();
  // After the count 03 come the keys of rows 1, 0 and 2, low byte first: 0x0304, 0x0102 and
  // 0x0506.
  EXPECT_EQ(sent, (std::vector<std::string>{"56 02 03 04 03 02 01 06 05"}));
  EXPECT_FALSE(property.Visible);
}

TEST_F(StorageTest, RetrieveGoldenAndPointsShort) {
  Receive("56 01 02 00" + LostEntry(kHerb, 0, 0, 0x0102) + LostEntry(kSword, 0, 0, 0x0304));
  property.Confirm();
  EXPECT_TRUE(sent.empty()) << "nothing marked: nothing at all";
  property.SelectRow(0);
  property.SelectRow(1);
  // Two items cost 40. One point less is refused with a notice, and the exact price below is
  // enough.
  player.PointBalance = 39;
  property.Confirm();
  EXPECT_EQ(LastNotice(), (TNoticeShown{"擁有點數不足"_b5, 1000}));
  EXPECT_TRUE(sent.empty());
  player.PointBalance = 40;
  // The refusal left the marks alone, so the same selection can be confirmed again once the points
  // are there.
  property.Confirm();
  ask.OnOk();
  EXPECT_EQ(sent, (std::vector<std::string>{"56 02 02 02 01 04 03"}));
  // The text is built from the number of items and the total cost; the #R and #B codes around the
  // numbers are part of the expected string.
  EXPECT_EQ(TPropertyForm::QuestionText(2, 40),
            "提領失物 #R#B2/#R/#B件，共需要點數#R#B40/#R/#B點，請問確定碼?"_b5);
}

TEST_F(StorageTest, AListComingWhileTheQuestionIsOpenStays) {
  Receive("56 01 01 00" + LostEntry(kHerb, 0, 0, 0x0102));
  property.SelectRow(0);
  player.PointBalance = 20;
  property.Confirm();
  // The new list replaces the rows while the question about the old herb is still open. Its answer
  // must then send no key, neither the herb's nor that of the sword now in the same row, and the
  // window stays open with the new list.
  Receive("56 01 01 00" + LostEntry(kSword, 0, 0, 0x0304));
  ask.OnOk();
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(property.Visible);
  EXPECT_EQ(property.Rows.size(), 1u);
}

TEST_F(StorageTest, RetrievedLineAndRefusals) {
  // The message carries just the item id, 31 75 for the herb; the name is looked up in the item
  // table and the line states the 20 points of one item.
  Receive("56 02 31 75");
  EXPECT_EQ(LastChat(), "提領失物 Herb 成功，扣除點數:20"_b5);
  Receive("56 03 01");
  EXPECT_EQ(LastNotice(), (TNoticeShown{"身上空間不足，無法提領失物"_b5, 1000}));
  Receive("56 03 02");
  EXPECT_EQ(LastNotice(), (TNoticeShown{"目前沒有失蹤物品可領取"_b5, 1000}));
  // Clearing first makes sure that an empty list means the unlisted code 3 raised no notice,
  // rather than finding the one left by code 2.
  notices.ClearLines();
  Receive("56 03 03");
  EXPECT_TRUE(Notices().empty());
}

TEST_F(StorageTest, PopupConditionsAndBonuses) {
  const struct {
    uint8_t condition;
    std::string text;
  } cases[] = {
      {100, "狀況:完好"_b5}, {150, "狀況:堪用"_b5}, {200, "狀況:耗損"_b5}, {255, "狀況:毀壞"_b5}};
  for (const auto& c : cases) {
    TPropertyEntry e;
    e.ItemId = kHerb;
    e.Condition = c.condition;
    const TWaifInfo info = WaifInfoOf(table, e, 0);
    // The condition line is searched for instead of being read at a fixed index, as the item's
    // other lines may come before it.
    EXPECT_NE(std::find(info.Lines.begin(), info.Lines.end(), c.text), info.Lines.end())
        << int{c.condition};
  }
  TPropertyEntry sword;
  sword.ItemId = kSword;
  sword.Level = 3;
  const TWaifInfo info = WaifInfoOf(table, sword, 0);
  ASSERT_GE(info.Lines.size(), 3u);
  EXPECT_EQ(info.Lines[0], "[ Sword+3 ]");
  // Effect 210 shows as ATK, 120 - 100 = +20. Level 3 adds 2 x 3 = +6, and only to the attribute
  // that is raised; the lowered one on the next line, 85 - 100 = -15, gets no level bonus.
  EXPECT_EQ(info.Lines[1], "ATK: +20 +6") << "one boosted attribute: twice the level";
  EXPECT_EQ(info.Lines[2], "DEF: -15 ");
  EXPECT_TRUE(info.Shown);

  TPropertyEntry chest;
  chest.ItemId = kChest;
  const TWaifInfo large = WaifInfoOf(table, chest, 0);
  EXPECT_EQ(large.Lines, (std::vector<std::string>{"[ Chest ]", "< 傢俱類 >"_b5}));
  // The chest covers 2 x 2 cells. Its lines are still made, but Shown tells the pop-up not to take
  // them over.
  EXPECT_FALSE(large.Shown);

  // The usual place is 220 to the right of the window's left edge. Here that is 600 + 220 = 820,
  // beyond the 800 wide screen, so the pop-up goes to 600 - 150 = 450 instead.
  const TRect right = WaifInfoPlace(Bounds(600, 50, 255, 471), 0, 5, 0);
  EXPECT_EQ(right.Left, 450) << "past the screen's right edge: left of the window";
  EXPECT_EQ(right.Top, 50 + 34 + 30);
}

TEST_F(StorageTest, PopupFollowsTheHoveredRow) {
  TWaifInfoForm& popup = h.AddWindow<TWaifInfoForm>();
  ScopedGlobal<TWaifInfoForm*> global{WaifInfoForm, &popup};
  Receive("56 01 02 00" + LostEntry(kHerb, 160, 0, 1) + LostEntry(kChest, 0, 0, 2));
  // The hovered row is set by hand, as no mouse movement is simulated here. ShowInfo reads it from
  // the list it is given.
  property.List->HoverSlot = 0;
  popup.ShowInfo(property.List);
  ASSERT_TRUE(popup.Visible);
  EXPECT_EQ(popup.Lines.front(), "[ Herb ]");
  EXPECT_EQ(popup.Left, property.Left + 220);
  EXPECT_EQ(popup.Top, property.Top + 34 + 30);
  // The chest (larger than a cell) leaves the pop-up as it was.
  property.List->HoverSlot = 1;
  popup.ShowInfo(property.List);
  EXPECT_EQ(popup.Lines.front(), "[ Herb ]");
  // Given the window itself instead of its list, ShowInfo has no row to describe and hides the
  // pop-up.
  popup.ShowInfo(&property);
  EXPECT_FALSE(popup.Visible) << "no row under the mouse";
}

// ---------------------------------------------------------------------------------------------
// Extra bag

TEST_F(StorageTest, ExtraBagGoldenRequests) {
  stores.ValueAdded[3].SetItem(kHerb, 5, TItemAttributes{});
  // The arguments are source slot, target slot, whether to search for a neighbouring place, and
  // count. The request repeats them without the search flag: 03, 0C (12) and 01.
  EXPECT_TRUE(extra.TakeOut(3, 12, false, 1));
  PutInBag(15, kHerb, 3);
  EXPECT_TRUE(extra.StoreItem(15, 1, false, 1));
  // 44 is family 68; sub-code 1 takes an item out and 3 stores one. The calls only send requests,
  // and the stores change when the server answers.
  EXPECT_EQ(sent, (std::vector<std::string>{"44 01 03 0C 01", "44 03 0F 01 01"}));
}

TEST_F(StorageTest, ExtraBagLimits) {
  // A stack holds at most 50, so 45 leaves room for 5: ten pieces are refused as a whole, not cut
  // down to what fits.
  stores.ValueAdded[1].SetItem(kHerb, 45, TItemAttributes{});
  PutInBag(2, kHerb, 10);
  EXPECT_FALSE(extra.StoreItem(2, 1, false, 10)) << "45 + 10 is above 50";
  EXPECT_TRUE(extra.StoreItem(2, 1, false, 5));

  // A 2 x 2 chest dropped at the last column goes to a neighbour where it fits.
  sent.clear();
  stores.ValueAdded[6].SetItem(kChest, 1, TItemAttributes{});
  // Cells are numbered 1 to 25 in rows of five, so cell 5 is the last column and a chest two wide
  // would stick out. The search settles on cell 4, which covers 4, 5, 9 and 10.
  EXPECT_TRUE(extra.MoveInside(6, 5, true, 1));
  EXPECT_EQ(sent, (std::vector<std::string>{"44 02 06 04 01"}));
  sent.clear();
  EXPECT_FALSE(extra.MoveInside(6, 5, false, 1)) << "no search: nothing";
  EXPECT_TRUE(sent.empty());

  // With the paid space expired, storing and moving inside are refused even with the search on,
  // and only taking out remains, so items are not locked in.
  player.Effects.ExtraSpaceOn = false;
  EXPECT_FALSE(extra.StoreItem(2, 3, true, 1));
  EXPECT_FALSE(extra.MoveInside(6, 8, true, 1));
  EXPECT_TRUE(extra.TakeOut(1, 20, true, 1)) << "taking out still works";
  EXPECT_TRUE(TRe_MiniThingGridForm::TakeOutOnly());
}

TEST_F(StorageTest, DropsOutOfTheExtraBag) {
  stores.ValueAdded[3].SetItem(kHerb, 5, TItemAttributes{});
  // The cells copy their contents from the stores, so they need a refresh after the store is
  // filled directly, before one of them can be the source of a drag.
  extra.RefreshCells();
  TSe_DragItem& drag = h.AddWindow<TSe_DragItem>();
  TCY_EquipImage& bagCell = h.AddWindow<TCY_EquipImage>();
  bagCell.SetRole(1, 255);
  // The cell's tag is the slot number that goes into the request, 12 as 0C.
  bagCell.Tag = 12;
  const auto dropOn = [&](TSe_GrBasic* target) {
    // The drag is set up afresh for each drop, so no case depends on the state the one before it
    // left behind.
    drag.PicIndex = 1;
    drag.Visible = true;
    drag.Source = extra.Cells[3];
    extra.DropOnGrid(drag, target);
  };
  dropOn(&bagCell);
  EXPECT_EQ(sent, (std::vector<std::string>{"44 01 03 0C 01"})) << "one piece taken out";
  sent.clear();
  dropOn(extra.Cells[9]);
  // A drop on another cell of the same window is a move inside (sub-code 2), where a bag cell gave
  // sub-code 1.
  EXPECT_EQ(sent, (std::vector<std::string>{"44 02 03 09 01"}));
  sent.clear();
  dropOn(nullptr);
  EXPECT_TRUE(sent.empty()) << "over the world: nothing";
  player.Effects.ExtraSpaceOn = false;
  dropOn(extra.Cells[9]);
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(LastNotice(), (TNoticeShown{"此物品欄目前僅有取出的功能"_b5, 2000}));
  dropOn(&bagCell);
  EXPECT_EQ(sent, (std::vector<std::string>{"44 01 03 0C 01"})) << "taking out still works";
}

TEST_F(StorageTest, ExtraBagAnswers) {
  PutInBag(15, kHerb, 3);
  // An answer has the layout of its request. Here two of the three herbs in bag slot 15 go to
  // extra slot 1, and the next answers pass one of them on to extra slot 7 and from there to bag
  // slot 20 (hex 14).
  Receive("44 03 0F 01 02");
  EXPECT_EQ(stores.Bag[15].Count, 1);
  EXPECT_EQ(stores.ValueAdded[1].Count, 2);
  Receive("44 02 01 07 01");
  EXPECT_EQ(stores.ValueAdded[1].Count, 1);
  EXPECT_EQ(stores.ValueAdded[7].Count, 1);
  Receive("44 01 07 14 01");
  EXPECT_EQ(stores.ValueAdded[7].Count, 0);
  EXPECT_EQ(stores.Bag[20].ItemId, kHerb);

  // A failed removal adds nothing; slots outside the stores change nothing.
  Receive("44 01 07 15 01");
  EXPECT_EQ(stores.Bag[21].Count, 0);
  // 1A is 26, past the 25 extra slots; 33 is 51, past the 50 bag slots; and 00 lies below the
  // first slot. Each must be ignored without touching the valid slot named in the same message.
  Receive("44 02 01 1A 01");
  Receive("44 03 33 01 01");
  Receive("44 03 0F 00 01");
  EXPECT_EQ(stores.ValueAdded[1].Count, 1);
  EXPECT_EQ(stores.Bag[15].Count, 1);
  // The count byte is missing, which makes the message short.
  EXPECT_EQ(Receive("44 01 07 15"), TDispatch::kShort);

  Receive("44 09");
  EXPECT_TRUE(extra.Visible);
  for (const char* hex : {"44 05", "44 06", "44 07", "44 08"})
    EXPECT_EQ(Receive(hex), TDispatch::kHandled) << hex;
}

TEST_F(StorageTest, ExtraBagContents) {
  // 25 records of 31 bytes: 776 bytes with the sub-code.
  std::string hex = "44 04";
  for (int slot = 1; slot <= 25; ++slot) {
    char head[16];
    // The head is the slot, the herb's id and a count of 2, 4 bytes in all; the 27 zeros that
    // follow bring the record to 31.
    std::snprintf(head, sizeof head, " %02X 31 75 02", slot);
    hex += head;
    for (int i = 0; i < 27; ++i) hex += " 00";
  }
  ASSERT_EQ(Receive(hex), TDispatch::kHandled);
  for (int slot = 1; slot <= 25; ++slot) EXPECT_EQ(stores.ValueAdded[slot].Count, 2) << slot;
  // A message without records is valid and empties the bag: contents are replaced as a whole, not
  // merged.
  Receive("44 04");
  for (int slot = 1; slot <= 25; ++slot) EXPECT_EQ(stores.ValueAdded[slot].Count, 0) << slot;
}

// ---------------------------------------------------------------------------------------------
// Web sale

TEST_F(StorageTest, SaleGoldenRequests) {
  // 1000 is 0x3E8 and goes out as the four bytes E8 03 00 00. Sending sets the editor back to 0,
  // so a second press does not pay in the same sum again.
  sale.CashEditor->SetText("1000");
  sale.SendMoneyIn();
  EXPECT_EQ(sale.CashEditor->Text, "0");
  PutInBag(15, kHerb, 1);
  PutInBag(18, kHerb, 1);
  sale.MarkBagCell(15);
  sale.MarkBagCell(18);
  sale.SendItemsIn();
  sale.OpenManage();
  // 17 41 is 23/65, the answer that ends the busy state. Without it the following request could be
  // held back; paying in money and items above needs no such answer between the two.
  Receive("17 41");
  sale.SendSale();
  Receive("17 41");
  // Four bytes of site money, then records of 8 bytes: cell, id, count, three more bytes and the
  // state. Cells 2 and 5 arrive unchecked.
  Receive("17 3F 00 00 00 00 02 31 75 01 00 00 00 00 05 31 75 01 00 00 00 00");
  net.CheckCell(2);
  net.CheckCell(5);
  net.TakeFromWeb();
  EXPECT_EQ(sent, (std::vector<std::string>{"1A 03 E8 03 00 00", "17 28 0F 12", "17 2A", "17 2C",
                                            "17 2B 00 00 00 00 02 05"}));
}

TEST_F(StorageTest, SaleLevelAndBusyGates) {
  // One level below the limit of 20. The six actions of the sale menu are each refused with the
  // same notice, and the check at level 20 further down shows the limit itself is allowed.
  player.Level = 19;
  sale.CashEditor->SetText("5");
  sale.SendMoneyIn();
  EXPECT_EQ(LastNotice(), (TNoticeShown{"未滿二十級,不可使用該功能"_b5, 2000}));
  for (auto action :
       {&TCY_SaleMenu::SendMoneyOut, &TCY_SaleMenu::SendItemsIn, &TCY_SaleMenu::SendItemsOut,
        &TCY_SaleMenu::OpenManage, &TCY_SaleMenu::SendSale}) {
    notices.ClearLines();
    (sale.*action)();
    EXPECT_EQ(LastNotice().Text, "未滿二十級,不可使用該功能"_b5);
  }
  // Taking from the web list is not bound to the level. It also starts the busy state that holds
  // back SendSale below.
  net.TakeFromWeb();
  EXPECT_EQ(sent, (std::vector<std::string>{"17 2B 00 00 00 00"})) << "the take button works";

  player.Level = 20;
  sent.clear();
  sale.SendSale();
  EXPECT_TRUE(sent.empty()) << "busy until 23/65";
  Receive("17 41");
  sale.SendSale();
  // SendSale has just made the menu busy again, so this request is dropped and only 17 2C goes
  // out.
  sale.OpenManage();
  EXPECT_EQ(sent, (std::vector<std::string>{"17 2C"}));
}

TEST_F(StorageTest, SaleMarks) {
  PutInBag(1, kNoSale, 1);
  PutInBag(2, kFlagged, 1);
  PutInBag(3, kHerb, 2);
  sale.MarkBagCell(1);
  EXPECT_EQ(LastNotice(), (TNoticeShown{"該物品禁止販賣"_b5, 2000}));
  notices.ClearLines();
  sale.MarkBagCell(2);
  EXPECT_EQ(LastNotice().Text, "該物品禁止販賣"_b5);
  // The category of the first item and the flag of the second each suffice for a refusal, and
  // neither leaves a mark.
  EXPECT_FALSE(sale.BagMarks[1] || sale.BagMarks[2]);
  sale.MarkBagCell(3);
  sale.MarkBagCell(4);
  EXPECT_TRUE(sale.BagMarks[3]);
  EXPECT_FALSE(sale.BagMarks[4]) << "an empty cell is not marked";
  // The slot is emptied behind the window's back; the mark goes when RefreshMarks compares the
  // marks with the stores.
  stores.Bag[3].Clear();
  sale.RefreshMarks();
  EXPECT_FALSE(sale.BagMarks[3]) << "a used-up stack loses its mark";
}

// A mark belongs to the item it was given to: closing the window, a client reset or another
// item coming into the slot takes it away, so nothing the player did not choose is sent.
TEST_F(StorageTest, SaleMarksGoWithTheWindowTheSessionAndTheMarkedItem) {
  // Installing the services writes to global tables, so the step lists and neighbour tables are
  // guarded here to keep other tests from seeing the result.
  ScopedGlobal<TFlowSteps<TResetStep>> resets{ResetSteps};
  ScopedGlobal<TFlowStepTables> flow{FlowSteps};
  ScopedGlobal<TThrowThingNeighbours> throws{ThrowThingNeighbours};
  ScopedGlobal<TItemRuleNeighbours> rules{ItemRuleNeighbours};
  // Start from an empty list so that the reset below runs only the steps InstallStorageServices
  // adds.
  ResetSteps.Clear();
  InstallStorageServices();
  const auto resetWindows = [] {
    // The second function picks the steps to run: only those registered for the windows.
    ResetSteps.Run([](TResetStep) {}, [](TResetStep s) { return s == TResetStep::kWindows; });
  };
  struct Case {
    const char* what;
    std::function<void()> between;
  };
  const std::vector<Case> cases = {
      {"hidden and shown again",
       [&] {
         sale.CloseSale();
         sale.Show();
       }},
      {"the client reset", resetWindows},
      {"another item in the slots",
       [&] {
         // The slots are refilled with a different item, so they are never seen empty by the
         // window; the mark must remember which item it was given to, not just that the slot is
         // filled.
         stores.Bag[15].Clear();
         PutInBag(15, kSword, 1);
         stores.WebSale[4].Clear();
         stores.WebSale[4].SetItem(kSword, 1, TItemAttributes{});
       }},
  };
  for (const Case& c : cases) {
    // Assigned in place, so the PlayerStores global keeps pointing at the same object while each
    // case starts with empty stores.
    stores = TPlayerStores{};
    PutInBag(15, kHerb, 1);
    stores.WebSale[4].SetItem(kHerb, 1, TItemAttributes{});
    sale.Show();
    sale.MarkBagCell(15);
    sale.MarkSaleCell(4);
    ASSERT_TRUE(sale.BagMarks[15] && sale.SaleMarks[4]) << c.what;
    c.between();
    // Cleared after the event and before the sending, so only what the two calls below send is
    // judged.
    sent.clear();
    // No frame passes: the sending itself must not take a stale mark.
    sale.SendItemsIn();
    sale.SendItemsOut();
    EXPECT_TRUE(sent.empty()) << c.what;
    EXPECT_FALSE(sale.BagMarks[15] || sale.SaleMarks[4]) << c.what;
  }
  // The same item in the slot keeps its mark (a stack grown or shrunk is still the one chosen).
  stores = TPlayerStores{};
  sent.clear();
  PutInBag(15, kHerb, 1);
  sale.MarkBagCell(15);
  // The count goes from 1 to 3 without the item changing, so the comparison must be by item and
  // not by count.
  stores.Bag[15].Count = 3;
  sale.SendItemsIn();
  EXPECT_EQ(sent, (std::vector<std::string>{"17 28 0F"}));
}

TEST_F(StorageTest, WebListAndOpenAndSiteError) {
  std::string hex = "17 3F 10 27 00 00";
  for (int cell = 1; cell <= 10; ++cell) {
    char rec[32];
    // States as sent: 1 for most cells, 2 (for sale) for cell 4, which also has no item, and 3 (in
    // competition) for cell 6.
    const int state = cell == 4 ? 2 : cell == 6 ? 3 : 1;
    std::snprintf(rec, sizeof rec, " %02X %s 03 01 02 03 %02X", cell, cell == 4 ? "00 00" : "31 75",
                  state);
    hex += rec;
  }
  // The length is 1 + 4 + 10 x 8 = 85.
  ASSERT_EQ(Receive(hex), TDispatch::kHandled);  // 85 bytes with the sub-code
  EXPECT_TRUE(net.Visible);
  // 10 27 00 00 read low byte first is 0x2710, or 10000.
  EXPECT_EQ(net.SiteMoney, 10000);
  EXPECT_EQ(net.Cells[1].ItemId, kHerb);
  EXPECT_EQ(net.Cells[1].State, 0) << "a sent 1 becomes unchecked";
  EXPECT_EQ(net.Cells[4].ItemId, 0);
  EXPECT_EQ(net.Cells[4].State, 2) << "an empty record still sets its state";
  EXPECT_EQ(net.Cells[6].State, 3);
  net.CheckCell(6);
  // Checking turns state 3 into 1, the checked state, while state 2 of cell 4 below refuses the
  // check.
  EXPECT_EQ(net.Cells[6].State, 1) << "in competition can be checked";
  net.CheckCell(4);
  EXPECT_EQ(net.Cells[4].State, 2);
  // A cell number outside 1..10 is ignored.
  Receive("17 3F 00 00 00 00 0B 31 75 01 00 00 00 00");
  // Cell 0B (11) is dropped, yet the message still replaces the old list, so the herb that was in
  // cell 1 is gone.
  EXPECT_EQ(net.Cells[1].ItemId, 0);

  Receive("17 40");
  EXPECT_TRUE(sale.Visible);
  Receive("17 43 01");
  EXPECT_EQ(LastNotice(), (TNoticeShown{"無法和網站取得連繫"_b5, 2000}));
  // Closing the sale takes the web list down with it.
  sale.CloseSale();
  EXPECT_FALSE(sale.Visible);
  EXPECT_FALSE(net.Visible);
}

// The cells stand where the windows place them, and a click on a cell reaches the marking:
// bag cells (refused items included), sale cells and the web list's check cells.
TEST_F(StorageTest, SaleCellsTakeClicksAtTheirPlaces) {
  const struct {
    TPoint got, want;
  } places[] = {
      {TCY_SaleMenu::BagCellPlace(1), {16, 16}},
      {TCY_SaleMenu::BagCellPlace(5), {160, 16}},
      {TCY_SaleMenu::BagCellPlace(6), {16, 52}},
      {TCY_SaleMenu::BagCellPlace(50), {160, 340}},
      {TCY_SaleMenu::SaleCellPlace(1), {250, 60}},
      {TCY_SaleMenu::SaleCellPlace(10), {394, 96}},
      {TCY_SaleNetMenu::WebCellPlace(1), {30, 60}},
      {TCY_SaleNetMenu::WebCellPlace(6), {30, 119}},
      {TCY_SaleNetMenu::WebCellPlace(5), {170, 60}},
      {TCY_SaleNetMenu::CheckCellPlace(7), {73, 155}},
  };
  for (const auto& c : places) {
    EXPECT_EQ(c.got.X, c.want.X);
    EXPECT_EQ(c.got.Y, c.want.Y);
  }
  PutInBag(7, kHerb, 3);
  PutInBag(8, kNoSale, 1);
  stores.WebSale[2].SetItem(kHerb, 1, TItemAttributes{});
  sale.Show();
  // The cells take over the bag's contents when a frame is run, so the checks and clicks below
  // need one first.
  h.Frame();
  EXPECT_EQ(sale.BagCells[7]->ItemId, kHerb) << "the frame shows the bag in the cells";
  EXPECT_EQ(sale.BagCells[7]->Count, 3);
  EXPECT_EQ(sale.BagCells[7]->Hint, "Herb");
  EXPECT_EQ(sale.SaleCells[2]->ItemId, kHerb);
  ASSERT_TRUE(h.ClickOn(*sale.BagCells[7]));
  EXPECT_TRUE(sale.BagMarks[7]);
  ASSERT_TRUE(h.ClickOn(*sale.SaleCells[2]));
  EXPECT_TRUE(sale.SaleMarks[2]);
  ASSERT_TRUE(h.ClickOn(*sale.BagCells[7]));
  EXPECT_FALSE(sale.BagMarks[7]) << "a second click unmarks";
  h.ClickOn(*sale.BagCells[9]);
  EXPECT_FALSE(sale.BagMarks[9]) << "an empty cell";
  stores.WebSale[2].Clear();
  // Drawing the frame also refreshes the marks, so no explicit call is needed here, unlike in
  // SaleMarks.
  h.Frame();
  EXPECT_FALSE(sale.SaleMarks[2]) << "a used-up stack loses its mark at the next frame";
  EXPECT_EQ(sale.SaleCells[2]->ItemId, 0);
  EXPECT_EQ(sale.SaleCells[2]->PicIndex, -1);

  sale.Hide();
  // Cell 1 holds two herbs, unchecked; cell 2 holds one with state 2, for sale, which gets no
  // check picture.
  Receive("17 3F 00 00 00 00 01 31 75 02 00 00 00 00 02 31 75 01 00 00 00 02");
  EXPECT_EQ(net.WebImages[1]->ItemId, kHerb);
  EXPECT_EQ(net.WebImages[1]->Count, 2);
  const int32_t unchecked = CachePicIndex("icon_unCheck");
  EXPECT_EQ(net.CheckImages[1]->PicIndex, unchecked);
  EXPECT_EQ(net.CheckImages[2]->PicIndex, -1) << "for sale: no check picture";
  h.Frame();
  ASSERT_TRUE(h.ClickOn(*net.CheckImages[1]));
  EXPECT_EQ(net.Cells[1].State, TCY_SaleNetMenu::kChecked);
  EXPECT_EQ(net.CheckImages[1]->PicIndex, CachePicIndex("icon_Check"));
  net.TakeFromWeb();
  EXPECT_EQ(sent.back(), "17 2B 00 00 00 00 01");
  // The request has gone out with cell 1, and unchecking it keeps a second press from asking for
  // the same cell again.
  EXPECT_EQ(net.CheckImages[1]->PicIndex, unchecked) << "taking unchecks the cell";

  // Last, as its notice then lies over the windows: a refused item's cell.
  net.Hide();
  sale.Show();
  ASSERT_TRUE(h.ClickOn(*sale.BagCells[8]));
  EXPECT_FALSE(sale.BagMarks[8]);
  EXPECT_EQ(LastNotice().Text, "該物品禁止販賣"_b5);
}

// The sale menu with two marked bag cells and a marked sale cell, and the web list with an
// item for sale, one in competition and one checked.
TEST_F(StorageTest, SaleWindowsAsDrawn) {
  PutInBag(1, kHerb, 3);
  PutInBag(7, kSword, 1);
  PutInBag(12, kHerb, 1);
  stores.WebSale[3].SetItem(kHerb, 2, TItemAttributes{});
  sale.MarkBagCell(1);
  sale.MarkBagCell(12);
  sale.MarkSaleCell(3);
  sale.Show();
  h.Frame();
  // The constant is the expected hash of the frame. A deliberate change to the drawing, or to the
  // placeholder pictures, changes it.
  testing_support::ExpectGoldenFrame(Shot(), "sale_menu", 0x19ee06120a4ed015);
  sale.Hide();
  Receive(
      "17 3F 10 27 00 00 01 31 75 02 00 00 00 02 02 31 75 01 00 00 00 03 06 3A 75 01 00 00 00 "
      "01");
  net.CheckCell(6);
  // Wipes the sale menu's pixels, which would otherwise remain where the web list does not draw
  // over them.
  h.ClearScreen();
  h.Frame();
  testing_support::ExpectGoldenFrame(Shot(), "sale_web_list", 0x5119d869eb051a75);
}

// The lost-property window with the first and third rows marked, and the extra bag holding a
// 2 x 2 chest in its frame and a herb.
TEST_F(StorageTest, LostPropertyAndExtraBagAsDrawn) {
  // The fourth entry has an unknown id, so the picture also covers a row without text.
  Receive("56 01 04 00" + LostEntry(kSword, 100, 3, 0x0102) + LostEntry(kHerb, 0, 0, 0x0304) +
          LostEntry(kHerb, 0, 0, 0x0506) + LostEntry(kUnknown, 0, 0, 0x0708));
  property.SelectRow(0);
  property.SelectRow(2);
  h.Frame();
  testing_support::ExpectGoldenFrame(Shot(), "lost_property_marked", 0x40c7d41eb8e35c3a);
  property.Hide();

  // The table of frame pictures is copied and changed in one place, the entry for a 2 x 2 item,
  // then put in for the rest of this test by the guard.
  TGridPicIndex grids = CachePicDB->GridPicIndex;
  grids[1][2][2] = CachePicIndex("2x2Grid");
  ScopedGlobal<TGridPicIndex> frames{CachePicDB->GridPicIndex, grids};
  stores.ValueAdded[7].SetItem(kChest, 1, TItemAttributes{});
  stores.ValueAdded[1].SetItem(kHerb, 4, TItemAttributes{});
  extra.Show();
  // The stores were filled directly, so the cells must be brought up to date before the frame is
  // drawn.
  extra.RefreshCells();
  h.ClearScreen();
  h.Frame();
  testing_support::ExpectGoldenFrame(Shot(), "extra_bag_chest", 0x4f6e7ffe6454894a);
}

}  // namespace

}  // namespace storage_services_test

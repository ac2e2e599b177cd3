// The castle warehouse window: the cells the player chooses and the slot numbers the arrows
// send, the refused item, emptied slots, both close buttons and the choice overlay; the
// officer view's shell and its data file.
#include <string>
#include <vector>

#include "common/game_screen.h"
#include "common/golden_frame.h"
#include "common/scoped_global.h"
#include "datwriters/dat_writers.h"
#include "guild/CY_WareMenu.h"
#include "guild/FT_OfficerView.h"
#include "items/AC_Item.h"
#include "items/DZ_ThingManage.h"
#include "quests/BK_EventManage.h"
#include "shell/DZ_Ctrl.h"
#include "support/big5_literal.h"
#include "ui/se_Memo.h"
#include "ui/se_SelectText.h"

namespace castle_ware_test {

namespace {

using testing_support::ScopedGlobal;
using testing_support::TNoticeShown;

constexpr uint16_t kPlain = 1001;
constexpr uint16_t kBound = 1002;  // flag 0x20: kept out of the castle warehouse

TItemRecord Item(uint16_t id, uint16_t flags) {
  TItemRecord r;
  r.Name = "I" + std::to_string(id);
  r.Id = id;
  r.Category = 5;
  r.Flags = flags;
  return r;
}

class CastleWareTest : public testing_support::GameScreenTest {
 protected:
  CastleWareTest() {
    InstallCastleWareMessages(connect);
    items.Load(datwriters::MakeItemDat({Item(kPlain, 0), Item(kBound, 0x20)}));
  }
  // The window's pictures, before the window looks them up.
  int32_t AddPictures() {
    h.AddSolidPicture("Form_Warehouse", TCY_WareMenu::kWidth, TCY_WareMenu::kHeight, 0x303030);
    h.AddSolidPicture("Btn_Close_s_1", 18, 18, 0xC00000);
    h.AddSolidPicture("Btn_Close_1", 70, 25, 0xC00000);
    h.AddSolidPicture("btn_Bank_Gold_L", 27, 22, 0x00C000);
    h.AddSolidPicture("btn_Bank_Gold_R", 27, 22, 0x00C000);
    return h.AddSolidPicture("ware_icon", 32, 32, 0x2040C0);
  }
  void Put(TThing& slot, uint16_t id, uint8_t count) {
    slot.ItemId = id;
    slot.Count = count;
    slot.IconIndex = icon;
  }
  TThing& Bag(int slot) { return stores.Bag.Slots[static_cast<size_t>(slot)]; }
  TThing& Ware(int slot) { return stores.CastleWare.Slots[static_cast<size_t>(slot)]; }
  // The screen point of a cell's centre: grid 0 the warehouse, 1 the bag.
  TPoint CellPoint(int grid, int slot) const {
    const TPoint at = ware.GetScreenPos();
    const int index = slot - 1;
    return {at.X + (grid == 0 ? 22 : 242) + 36 * (index % 5) + 16,
            at.Y + 61 + 36 * (index / 5) + 16};
  }
  void Open() {
    ASSERT_EQ(Receive("17 2E"), TDispatch::kHandled);
    h.Frame();
  }

  TFItem items;
  TPlayerStores stores;
  TEventManage events;
  int32_t icon = AddPictures();
  ScopedGlobal<TFItem*> g1{FItem, &items};
  ScopedGlobal<TPlayerStores*> g2{PlayerStores, &stores};
  ScopedGlobal<TEventManage*> g3{EventManage, &events};
  TCY_WareMenu& ware = h.AddWindow<TCY_WareMenu>();
  ScopedGlobal<TCY_WareMenu*> g4{CY_WareMenu, &ware};
};

TEST_F(CastleWareTest, MadeHiddenWithTheWarehouseChosenUntilTheFirstShow) {
  EXPECT_FALSE(ware.Visible);
  EXPECT_TRUE(ware.WareCells[1]->Selected);
  EXPECT_FALSE(ware.BagCells[1]->Selected);
  EXPECT_FALSE(ware.WareCells[0]->Visible);
  Open();
  EXPECT_TRUE(ware.Visible);
  for (int slot = 0; slot <= TCY_WareMenu::kCells; ++slot)
    EXPECT_FALSE(ware.WareCells[static_cast<size_t>(slot)]->Selected) << slot;
}

TEST_F(CastleWareTest, ArrowsSendTheChosenSlotsAscending) {
  Put(Bag(9), kPlain, 1);
  Put(Bag(4), kPlain, 3);
  Put(Bag(5), kPlain, 1);
  Put(Ware(1), kPlain, 2);
  Open();
  // Nothing chosen: nothing sent.
  h.ClickOn(*ware.PutInButton);
  h.ClickOn(*ware.TakeOutButton);
  EXPECT_TRUE(sent.empty());
  h.ClickAt(CellPoint(1, 9));
  h.ClickAt(CellPoint(1, 4));
  h.ClickAt(CellPoint(1, 5));
  h.ClickAt(CellPoint(1, 5));   // chosen and unchosen
  h.ClickAt(CellPoint(1, 12));  // an empty cell toggles but sends nothing
  EXPECT_TRUE(ware.BagCells[4]->Selected);
  h.ClickOn(*ware.PutInButton);
  EXPECT_EQ(sent, std::vector<std::string>{"17 22 04 09"});
  EXPECT_FALSE(ware.BagCells[4]->Selected) << "every choice cleared after a send";
  sent.clear();
  h.ClickAt(CellPoint(0, 1));
  h.ClickAt(CellPoint(1, 4));
  h.ClickOn(*ware.TakeOutButton);
  EXPECT_EQ(sent, std::vector<std::string>{"17 23 01"});
  EXPECT_FALSE(ware.BagCells[4]->Selected) << "both grids cleared";
}

TEST_F(CastleWareTest, AnEmptiedSlotIsNeitherSentNorKept) {
  Put(Bag(2), kPlain, 1);
  Put(Bag(3), kPlain, 1);
  Open();
  h.ClickAt(CellPoint(1, 2));
  h.ClickAt(CellPoint(1, 3));
  // The server takes slot 3's item away before the arrow.
  Bag(3).Clear();
  h.Frame();
  EXPECT_FALSE(ware.BagCells[3]->Selected);
  EXPECT_EQ(ware.BagCells[3]->PicIndex, -1);
  Bag(2).Clear();
  h.ClickOn(*ware.PutInButton);
  EXPECT_TRUE(sent.empty()) << "a slot emptied in the same frame is not sent either";
}

TEST_F(CastleWareTest, ABoundItemCannotBeChosen) {
  Put(Bag(1), kBound, 1);
  Put(Ware(1), kBound, 1);
  Open();
  // Out of the warehouse it may go.
  h.ClickAt(CellPoint(0, 1));
  EXPECT_TRUE(ware.WareCells[1]->Selected);
  h.ClickAt(CellPoint(1, 1));
  EXPECT_EQ(LastNotice(), (TNoticeShown{"該物品不能放置在城池倉庫"_b5, 1200}));
  EXPECT_FALSE(ware.BagCells[1]->Selected);
  h.ClickOn(*ware.PutInButton);
  EXPECT_TRUE(sent.empty());
}

TEST_F(CastleWareTest, BothCloseButtonsAskForTheNextEventStep) {
  for (const bool small : {true, false}) {
    events.CheckRequested = 0;
    Open();
    h.ClickOn(small ? *ware.CloseSmall : *ware.CloseButton);
    EXPECT_FALSE(ware.Visible) << small;
    EXPECT_EQ(events.CheckRequested, 1) << small;
  }
  EXPECT_EQ(ware.CloseButton->Hint, "[ESC]");
}

TEST_F(CastleWareTest, ToggleAndTheRequestWithoutAWindow) {
  ware.Toggle();
  EXPECT_TRUE(ware.Visible);
  ware.Toggle();
  EXPECT_FALSE(ware.Visible);
  // Nothing prepared: the builder sends nothing.
  connect.SedMessage(23, 34, 0);
  EXPECT_TRUE(sent.empty());
}

TEST_F(CastleWareTest, TheSkinColourReachesEveryCell) {
  ware.SetTextColor(0x1234);
  EXPECT_EQ(ware.TextColor, 0x1234);
  for (int slot = 0; slot <= TCY_WareMenu::kCells; ++slot) {
    EXPECT_EQ(ware.WareCells[static_cast<size_t>(slot)]->TextColor, 0x1234) << slot;
    EXPECT_EQ(ware.BagCells[static_cast<size_t>(slot)]->TextColor, 0x1234) << slot;
  }
}

TEST_F(CastleWareTest, ChosenCellsShowTheOrangeOverlay) {
  Put(Bag(1), kPlain, 1);
  Put(Bag(7), kPlain, 5);
  Put(Ware(3), kPlain, 2);
  ware.PixelHit = false;
  // The white skin's colour, which the counts take.
  ware.SetTextColor(0xFFFF);
  Open();
  h.ClickAt(CellPoint(1, 7));
  h.ClickAt(CellPoint(0, 3));
  h.Frame();
  std::vector<uint16_t> frame(h.back.Pixels, h.back.Pixels + 800 * 600);
  testing_support::ExpectGoldenFrame(frame, "castle_warehouse", 0x3fdab239627878f7);
}

// The officer view: switched off, it keeps nothing.
class OfficerViewTest : public testing_support::GameScreenTest {
 protected:
  OfficerViewTest() { InstallOfficerMessages(connect); }
  TFT_OfficerView& view = h.AddWindow<TFT_OfficerView>();
  ScopedGlobal<TFT_OfficerView*> g1{FT_OfficerView, &view};
};

TEST_F(OfficerViewTest, EmptyAfterAnySceneEntry) {
  EXPECT_FALSE(view.Visible);
  view.ShowOfficer(12083, true);
  EXPECT_FALSE(view.Visible);
  EXPECT_TRUE(sent.empty()) << "showing an officer sends nothing";
  // Whatever was left in it, the scene entry's reset empties it.
  view.List->AddItem("x", "", "");
  view.NameBox->AddLine("n");
  view.Officers[3].Shown = 1;
  view.ShownBits[0] = 0x80;
  view.PreviewShown = true;
  view.Reset();
  EXPECT_EQ(view.List->GetCount(), 0);
  EXPECT_EQ(view.Officers[3].Shown, 0);
  EXPECT_EQ(view.ShownBits[0], 0);
  EXPECT_FALSE(view.PreviewShown);
  EXPECT_EQ(view.OfficerCount, 0);
}

// The same through the scene entry's own step, as the install puts it there.
TEST_F(OfficerViewTest, TheSceneEntryStepEmptiesIt) {
  ScopedGlobal<TFlowStepTables> steps(FlowSteps);
  FlowSteps.Clear();
  InstallOfficerView();
  view.List->AddItem("x", "", "");
  view.Officers[3].Shown = 1;
  view.ShownBits[0] = 0x80;
  view.PreviewShown = true;
  FlowSteps.EnterScene.Run(
      [](TEnterSceneStep) {},
      [](TEnterSceneStep step) { return step == TEnterSceneStep::kOfficerViewAndSlots; });
  EXPECT_EQ(view.List->GetCount(), 0);
  EXPECT_EQ(view.Officers[3].Shown, 0);
  EXPECT_EQ(view.ShownBits[0], 0);
  EXPECT_FALSE(view.PreviewShown);
}

TEST_F(OfficerViewTest, RequestCarriesTheBitSet) {
  std::string expected = "05 06";
  for (size_t i = 0; i < kOfficerBitBytes; ++i) expected += " 00";
  connect.SedMessage(5, 6, 0);
  EXPECT_EQ(sent, std::vector<std::string>{expected});
  sent.clear();
  view.ShownBits[0] = 0x80;  // officer 1, the highest bit first
  view.ShownBits[100] = 0x01;
  connect.SedMessage(5, 6, 0);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].substr(0, 8), "05 06 80");
  EXPECT_EQ(sent[0].substr(sent[0].size() - 2), "01");
}

TEST(OfficerFile, PairsOfLines) {
  const std::string name14 = "一二三四五六七"_b5;  // 14 bytes
  struct Case {
    std::string text;
    std::vector<TOfficerEntry> officers;
  };
  const std::vector<Case> cases = {
      {"12083.Statue\r\nThe castle's guard.\r\n20158.Tower\nLow\n",
       {{12083, "Statue", "The castle's guard.", 0}, {20158, "Tower", "Low", 0}}},
      // A name is cut to 14 bytes at a whole character.
      {"5." + name14 + "八"_b5 + "\nd\n", {{5, name14, "d", 0}}},
      {"6.a" + name14 + "\nd\n", {{6, "a" + std::string("一二三四五六"_b5), "d", 0}}},
      // Pairs without an id and its full stop are left out; the next pair is read.
      {"Statue\nno id\n7.Ok\nyes", {{7, "Ok", "yes", 0}}},
      {".x\nd\n-3.x\nd\n0.x\nd\n1234567890.x\nd\n", {}},
      {"8.\n", {{8, "", "", 0}}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseOfficerText(c.text), c.officers) << c.text;

  // At most 801 pairs; the rest of the file is not read.
  std::string many;
  for (int i = 1; i <= 900; ++i) many += std::to_string(i) + ".n\nd\n";
  const std::vector<TOfficerEntry> read = ParseOfficerText(many);
  ASSERT_EQ(read.size(), 801u);
  EXPECT_EQ(read.back().NpcId, 801);

  // A description is cut to 240 bytes.
  const std::vector<TOfficerEntry> longText = ParseOfficerText("9.n\n" + std::string(300, 'x'));
  ASSERT_EQ(longText.size(), 1u);
  EXPECT_EQ(longText[0].Description.size(), 240u);

  // The file is the text with every byte XOR the key.
  std::string scrambled = "12083.Statue\nGuard\n";
  for (char& ch : scrambled) ch = static_cast<char>(ch ^ kOfficerFileKey);
  EXPECT_EQ(ReadOfficerFile(scrambled),
            (std::vector<TOfficerEntry>{{12083, "Statue", "Guard", 0}}));
}

}  // namespace

}  // namespace castle_ware_test

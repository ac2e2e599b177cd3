// The drag-and-drop protocol of the item icons and the item-grid window base: pick-up, the
// release handler called once with the target (or none), the drag cancelled after it, the
// cells' layout, the bag's mirror and the frames of large items.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "characters/FigureNeighbours.h"
#include "common/scoped_global.h"
#include "common/ui_harness.h"
#include "datwriters/dat_writers.h"
#include "items/AC_Item.h"
#include "items/CY_EquipImage.h"
#include "items/DZ_ThingManage.h"
#include "items/ItemWindowNeighbours.h"
#include "items/RE_ItemGridForm.h"
#include "items/se_ItemObject.h"
#include "shell/DZ_Loader.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"

namespace item_drag_test {

namespace {

using testing_support::ScopedGlobal;
using testing_support::UIHarness;

// DragScreen's item table holds the first four ids. kTall and kSword are loaded by the cell tests
// further down, which build tables of their own.
enum : uint16_t {
  kPotion = 100,    // 1 x 1
  kBlock = 200,     // 2 x 2
  kWide = 201,      // 6 x 1: no frame
  kQuickUse = 300,  // category 17: the hot-key bar or the fight takes it
  kTall = 202,      // 1 x 3
  kSword = 301,
};

// The name comes from the id, so item 100 is "I100" and a test can work out a hint or tip from the
// id. Fields not set here keep the defaults of TItemRecord.
TItemRecord Item(uint16_t id, uint8_t category, uint8_t width, uint8_t height) {
  TItemRecord r;
  r.Id = id;
  r.Name = "I" + std::to_string(id);
  r.Category = category;
  r.Width = width;
  r.Height = height;
  return r;
}

// A grid window that records its drops.
class RecordingGrid : public TRe_ItemGridForm {
 public:
  struct Drop {
    TSe_GrBasic* source;
    TSe_GrBasic* target;
    uint16_t itemId;
    int32_t count;
  };
  // Copies the values before the base handler runs. The drag is cancelled after the release, so a
  // kept reference to Drag would later read item 0 and no source. The two pointers are kept for
  // comparison and are not followed.
  void DropOnGrid(TSe_DragItem& Drag, TSe_GrBasic* Target) override {
    drops.push_back({Drag.Source.get(), Target, Drag.ItemId, Drag.Count});
    TRe_ItemGridForm::DropOnGrid(Drag, Target);
  }
  std::vector<Drop> drops;
};

// Members are destroyed in reverse order. The scoped globals therefore go before the drag item,
// stores and table they point to, and the harness with its windows goes last. Keep that order when
// adding a member.
struct DragScreen {
  UIHarness h;
  TFItem table;
  TPlayerStores stores;
  TSe_DragItem drag;
  ScopedGlobal<TSe_DragItem*> dragGlobal{DragItem, &drag};
  ScopedGlobal<TFItem*> itemGlobal{FItem, &table};
  ScopedGlobal<TPlayerStores*> storesGlobal{PlayerStores, &stores};
  ScopedGlobal<TItemWindowNeighbours> seams{ItemWindowNeighbours, {}};
  RecordingGrid* grid = nullptr;
  int32_t icon = -1;

  DragScreen() {
    table.Load(datwriters::MakeItemDat({Item(kPotion, 7, 1, 1), Item(kBlock, 8, 2, 2),
                                        Item(kWide, 8, 6, 1), Item(kQuickUse, 17, 1, 1)}));
    icon = h.AddSolidPicture("icon", 32, 32, 0xFF0000);
    // The window is 200 by 360 so that the full 5 by 10 grid fits. With cells starting at 10 and a
    // pitch of 34, the last one ends at 10 + 136 + 32 = 178 across and 10 + 306 + 32 = 348 down.
    grid = &h.OpenWindow<RecordingGrid>(Bounds(100, 100, 200, 360));
    grid->LayoutCells(10, 10);
    Fill(1, kPotion, 3);
    Fill(2, kPotion, 1);
  }

  // Writes what the cell shows and touches neither the player's stores nor the occupancy grid. A
  // test that depends on the real bag has to set stores.Bag as well.
  void Fill(int slot, uint16_t itemId, int32_t count) {
    TCY_EquipImage& cell = *grid->Cells[static_cast<size_t>(slot)];
    cell.PicIndex = icon;
    cell.ItemId = itemId;
    cell.Count = count;
    cell.Hint = "I" + std::to_string(itemId);
  }

  TPoint CellCentre(int slot) const {
    const TPoint at = grid->Cells[static_cast<size_t>(slot)]->GetScreenPos();
    // Cells are 32 pixels square, so half a cell is 16.
    return {at.X + 16, at.Y + 16};
  }

  // The frame as the game draws it: the windows, then the drag item last.
  void Frame() {
    h.Frame();
    drag.Render(h.input);
  }
  void MoveTo(TPoint p) {
    h.Move(p.X, p.Y, 0);
    Frame();
  }
  void PressAt(TPoint p) {
    MoveTo(p);
    h.Press(kMouseLeft, p.X, p.Y, ssLeft);
  }
  // The move is sent with the left button still down, so it counts as part of the drag. A frame is
  // drawn at the new place before the button goes up there.
  void ReleaseAt(TPoint p) {
    h.Move(p.X, p.Y, ssLeft);
    Frame();
    h.Release(kMouseLeft, p.X, p.Y);
  }
  // A finished drag must keep no handler, source, item or picture, so that a later release has
  // nothing to act on.
  void ExpectCancelled() const {
    EXPECT_FALSE(drag.Held());
    EXPECT_FALSE(drag.Visible);
    EXPECT_EQ(drag.ItemId, 0);
    EXPECT_EQ(drag.Source.get(), nullptr);
    EXPECT_FALSE(drag.OnRelease);
    EXPECT_EQ(drag.PicIndex, -1);
  }
};

TEST(ItemDrag, PickUpFillsTheDragItemAndEmptiesTheIcon) {
  DragScreen s;
  TCY_EquipImage* cell = s.grid->Cells[1];
  // Non-zero values make both halves of the hand-over visible: the drag item must receive them and
  // the cell must lose them.
  s.grid->Cells[1]->Carry = {7, 8};
  s.PressAt({s.CellCentre(1).X + 3, s.CellCentre(1).Y - 2});
  EXPECT_TRUE(s.drag.Held());
  EXPECT_TRUE(s.drag.Visible);
  EXPECT_EQ(s.drag.Source.get(), cell);
  EXPECT_EQ(s.drag.ItemId, kPotion);
  EXPECT_EQ(s.drag.Count, 3);
  EXPECT_EQ(s.drag.PicIndex, s.icon);
  EXPECT_EQ(s.drag.Carry, (std::array<int32_t, 2>{7, 8}));
  // The press is 3 right of and 2 above the cell's centre, so the offset from its corner is 16 + 3
  // = 19 and 16 - 2 = 14.
  EXPECT_EQ(s.drag.GrabX, 19);
  EXPECT_EQ(s.drag.GrabY, 14);
  // The drag item takes the tag of its source cell, which is the slot number.
  EXPECT_EQ(s.drag.Tag, 1);
  // The icon shows nothing while its item is held.
  EXPECT_EQ(cell->PicIndex, -1);
  EXPECT_EQ(cell->Hint, "");
  EXPECT_EQ(cell->Carry, (std::array<int32_t, 2>{0, 0}));
  // The drag item follows the mouse by its grab offset.
  s.h.Move(400, 300, ssLeft);
  // With the mouse at 400, 300 the corner lies at 381, 286, so the item stays under the point
  // where it was grabbed.
  EXPECT_EQ(s.drag.Left, 400 - 19);
  EXPECT_EQ(s.drag.Top, 300 - 14);
}

TEST(ItemDrag, ReleaseCallsTheHandlerOnceWithTheTargetThenCancels) {
  struct Case {
    const char* name;
    bool overCell;
  };
  // Each case builds a new screen, so the recorded drops start empty. The point 700, 550 lies
  // outside the grid window, and there the handler must still run, with a null target.
  for (const Case c : {Case{"onto cell 2", true}, Case{"over the world", false}}) {
    DragScreen s;
    s.PressAt(s.CellCentre(1));
    const TPoint to = c.overCell ? s.CellCentre(2) : TPoint{700, 550};
    s.ReleaseAt(to);
    // This has to be an ASSERT because the lines below read the first drop.
    ASSERT_EQ(s.grid->drops.size(), 1u) << c.name;
    EXPECT_EQ(s.grid->drops[0].source, s.grid->Cells[1]) << c.name;
    EXPECT_EQ(s.grid->drops[0].target, c.overCell ? s.grid->Cells[2] : nullptr) << c.name;
    EXPECT_EQ(s.grid->drops[0].itemId, kPotion) << c.name;
    EXPECT_EQ(s.grid->drops[0].count, 3) << c.name;
    s.ExpectCancelled();
    // A second release with nothing held calls nothing.
    s.ReleaseAt(to);
    EXPECT_EQ(s.grid->drops.size(), 1u) << c.name;
  }
}

TEST(ItemDrag, HandlerThatDoesNothingStillLeavesTheDragCancelled) {
  DragScreen s;
  s.PressAt(s.CellCentre(1));
  // Picking up installs the grid's own handler, so the replacement has to come after the press.
  // The new one cancels nothing itself, which shows that the clean-up belongs to the release and
  // does not depend on the handler.
  s.drag.OnRelease = [](TSe_DragItem&, TSe_GrBasic*) {};
  s.ReleaseAt({700, 550});
  s.ExpectCancelled();
}

TEST(ItemDrag, DoubleClickNeverLeavesAnItemHeld) {
  DragScreen s;
  const TPoint at = s.CellCentre(1);
  s.PressAt(at);
  s.h.Release(kMouseLeft, at.X, at.Y);
  // The icon gets its picture back from the next refresh of its window.
  s.Fill(1, kPotion, 3);
  // The double click arrives before the second press of the pair. That press must then be
  // swallowed although the icon has its picture again, or the item would stay on the mouse after
  // the double click.
  s.h.form.DblClick();
  s.h.Press(kMouseLeft, at.X, at.Y, ssLeft);
  EXPECT_FALSE(s.drag.Held());
  EXPECT_EQ(s.grid->Cells[1]->PicIndex, s.icon);
  s.h.Release(kMouseLeft, at.X, at.Y);
  s.ExpectCancelled();
  // The next single press picks up again.
  s.PressAt(at);
  EXPECT_TRUE(s.drag.Held());
}

TEST(ItemDrag, RolesThreeAndFourStay) {
  for (const uint8_t role : {3, 4}) {
    DragScreen s;
    // The second argument is the value that laid-out cells already have as Role2, so the role is
    // what differs from an ordinary bag cell.
    s.grid->Cells[1]->SetRole(role, 255);
    s.PressAt(s.CellCentre(1));
    EXPECT_FALSE(s.drag.Held()) << int(role);
    EXPECT_EQ(s.grid->Cells[1]->PicIndex, s.icon) << int(role);
  }
}

TEST(ItemDrag, EmptyOrHiddenIconIsNotPickedUp) {
  DragScreen s;
  // A picture index of -1 means there is nothing to show, which is also the state of a cell whose
  // item is being held.
  s.grid->Cells[3]->PicIndex = -1;
  s.PressAt(s.CellCentre(3));
  EXPECT_FALSE(s.drag.Held());
}

TEST(ItemDrag, HidingTheSourceWindowLeavesNoSource) {
  DragScreen s;
  s.PressAt(s.CellCentre(1));
  s.grid->Hide();
  // The drag has to end at the moment of hiding, before any release. The release over cell 2
  // afterwards then finds no handler to call.
  s.ExpectCancelled();
  s.ReleaseAt(s.CellCentre(2));
  EXPECT_TRUE(s.grid->drops.empty());
}

TEST(ItemDrag, FreedSourceCellCallsNoHandler) {
  DragScreen s;
  s.PressAt(s.CellCentre(1));
  TCY_EquipImage* cell = s.grid->Cells[1];
  // The slot is pointed at cell 0 before its own cell is freed. ReleaseAt draws a frame, and the
  // grid would otherwise still hold a pointer to the deleted cell.
  s.grid->Cells[1] = s.grid->Cells[0];
  s.grid->FreeChild(cell);
  // The drag item's source reference empties itself when the cell is freed. The release sees the
  // null source, skips the handler and still cancels the drag.
  EXPECT_EQ(s.drag.Source.get(), nullptr);
  s.ReleaseAt({700, 550});
  EXPECT_TRUE(s.grid->drops.empty());
  s.ExpectCancelled();
}

TEST(ItemDrag, SceneWithoutItemUseOnlyTellsSo) {
  DragScreen s;
  std::vector<std::pair<std::string, uint32_t>> notices;
  // The scene number alone switches item use off here; the cell holds an ordinary item that other
  // tests pick up without trouble.
  s.h.ui.Neighbours.PlayerScene = [] { return uint16_t{10701}; };
  testing_support::ScopedGlobal<TNoticeNeighbours> noticeGlobal(NoticeNeighbours);
  NoticeNeighbours.System = [&](const std::string& t, uint32_t ms) { notices.emplace_back(t, ms); };
  int uses = 0;
  s.grid->Cells[1]->OnDblClickTag = [&](int32_t) { ++uses; };
  s.PressAt(s.CellCentre(1));
  s.h.form.DblClick();
  EXPECT_FALSE(s.drag.Held());
  EXPECT_EQ(uses, 0);
  // The press and the double click give two notices between them, while the item stays unheld and
  // the cell's double-click handler is not run.
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_EQ(notices[0].first, "在此地本功能暫時無法使用"_b5);
  EXPECT_EQ(notices[0].second, 1200u);
}

TEST(ItemGridForm, CellsLieOnA34PixelPitch) {
  DragScreen s;
  s.grid->LayoutCells(193, 74);
  struct Case {
    int slot;
    int32_t left, top;
  };
  // Slots count from 1 in rows of five: the column is (slot - 1) % 5 and the row is (slot - 1) /
  // 5. Slot 50 gives column 4 and row 9, so left is 193 + 136 = 329 and top is 74 + 306 = 380.
  for (const Case c : {Case{1, 193, 74}, Case{5, 193 + 4 * 34, 74}, Case{6, 193, 74 + 34},
                       Case{7, 193 + 34, 74 + 34}, Case{50, 193 + 4 * 34, 74 + 9 * 34}}) {
    const TCY_EquipImage& cell = *s.grid->Cells[static_cast<size_t>(c.slot)];
    EXPECT_EQ(cell.Left, c.left) << c.slot;
    EXPECT_EQ(cell.Top, c.top) << c.slot;
    EXPECT_EQ(cell.Width, 32);
    EXPECT_EQ(cell.Tag, c.slot);
    EXPECT_EQ(cell.Role, 1);
    EXPECT_EQ(cell.Role2, 255);
  }
  // Slot numbers start at 1. Cell 0 exists so that the array can be indexed by slot, and it must
  // stay hidden.
  EXPECT_FALSE(s.grid->Cells[0]->Visible);
}

TEST(ItemGridForm, LargeItemsOfTheBagGetOneFrame) {
  DragScreen s;
  // The picture must be registered before FillGridPicIndex runs, as the frame table is built from
  // the pictures known by then. Its side of 66 is two cells on the pitch: 34 + 32.
  const int32_t frame2x2 = s.h.AddSolidPicture("2x2Grid", 66, 66, 0x0000FF);
  ScopedGlobal<TGridPicIndex> frameTable(CachePicDB->GridPicIndex);
  FillGridPicIndex();
  TItemAttributes none;
  // Frames are worked out from the stored bag, not from what the cells show. Of the three items,
  // the 1 x 1 and the 6 x 1 have no frame, which leaves slot 7.
  s.stores.Bag[7].SetItem(kBlock, 1, none);
  s.stores.Bag[1].SetItem(kPotion, 5, none);
  s.stores.Bag[20].SetItem(kWide, 1, none);
  const std::vector<TRe_ItemGridForm::TFrame> frames = s.grid->BagFrames();
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].Slot, 7);
  EXPECT_EQ(frames[0].Picture, frame2x2);
  // Warehouse cells neither mirror the bag nor draw its frames.
  s.grid->Cells[1]->SetRole(11, 255);
  EXPECT_TRUE(s.grid->BagFrames().empty());
}

TEST(ItemGridForm, MirrorsTheBagWindowEveryFrame) {
  DragScreen s;
  RecordingGrid& mirror = s.h.OpenWindow<RecordingGrid>(Bounds(400, 100, 600, 460));
  // BagWindow names the grid to copy from. The second window picks up its contents when a frame is
  // drawn.
  ScopedGlobal<TRe_ItemGridForm*> bag(BagWindow, s.grid);
  s.grid->Cells[4]->Marks().Busy[2] = 1;
  s.grid->Cells[4]->ItemId = kBlock;
  s.grid->Cells[4]->StartTime = 123.5;
  int slot = 4;
  // PlaceItem takes the slot by reference, hence the variable. The occupancy grid is copied along
  // with the cells and compared as a whole below.
  s.grid->Grid.PlaceItem(kBlock, 1, slot);
  s.Frame();
  EXPECT_EQ(mirror.Cells[1]->PicIndex, s.icon);
  EXPECT_EQ(mirror.Cells[1]->Count, 3);
  EXPECT_EQ(mirror.Cells[1]->Hint, "I100");
  EXPECT_EQ(mirror.Cells[4]->Marks().Busy[2], 1);
  EXPECT_EQ(mirror.Cells[4]->StartTime, 123.5);
  EXPECT_EQ(mirror.Grid.Cells, s.grid->Grid.Cells);
  // A warehouse window keeps its own cells.
  mirror.Cells[1]->SetRole(11, 255);
  s.grid->Cells[1]->Count = 9;
  s.Frame();
  EXPECT_EQ(mirror.Cells[1]->Count, 3);
}

TEST(ItemGridForm, ClickHandsQuickUseItemsToTheHotKeyBarOrTheFight) {
  DragScreen s;
  std::vector<uint16_t> held;
  std::vector<std::pair<uint16_t, int>> fightUses;
  bool inFight = false;
  // The lambda reads inFight by reference, so the test can enter the fight midway without
  // installing it again.
  ScopedGlobal<decltype(FigureNeighbours.InBattle)> fight(FigureNeighbours.InBattle,
                                                          [&] { return inFight; });
  ItemWindowNeighbours.HotKeyHoldItem = [&](uint16_t id) { held.push_back(id); };
  ItemWindowNeighbours.FightUseItem = [&](uint16_t id, int slot) {
    fightUses.emplace_back(id, slot);
  };
  s.Fill(5, kQuickUse, 1);
  s.grid->CellClick(5);
  EXPECT_EQ(held, std::vector<uint16_t>{kQuickUse});
  // Other items do nothing.
  s.grid->CellClick(1);
  EXPECT_EQ(held.size(), 1u);
  // In a fight the item must be in the bag.
  inFight = true;
  // The icon in cell 5 still shows the item, but the stored bag is empty, so the click must not
  // use it.
  s.grid->CellClick(5);
  EXPECT_TRUE(fightUses.empty());
  TThingManage manage;
  ScopedGlobal<TThingManage*> manageGlobal(ThingManage, &manage);
  s.stores.Bag[9].SetItem(kQuickUse, 1, TItemAttributes{});
  s.grid->CellClick(5);
  // The slot handed to the fight is 9, where the bag holds the item, and not the clicked cell 5.
  EXPECT_EQ(fightUses, (std::vector<std::pair<uint16_t, int>>{{kQuickUse, 9}}));
  EXPECT_EQ(held.size(), 1u);
}

}  // namespace

namespace {

TEST(ItemCell, CountPlaces) {
  TFItem table;
  table.Load(datwriters::MakeItemDat(
      {Item(kPotion, 7, 1, 1), Item(kBlock, 8, 2, 2), Item(kTall, 8, 1, 3)}));
  ScopedGlobal<TFItem*> itemGlobal(FItem, &table);
  // An empty expected value means that no count is drawn. In a bag cell the text sits at 2, 20 and
  // moves down 34 for each further row of the item: 20 + 34 = 54 for two rows and 20 + 68 = 88 for
  // three. The side cell keeps its fixed place even for a 2 x 2 item.
  struct Case {
    const char* name;
    std::string cellName;
    uint8_t role;
    uint16_t itemId;
    int32_t count;
    std::optional<TPoint> expected;
  };
  const std::vector<Case> cases = {
      {"bag cell", "ItemImage", 1, kPotion, 5, TPoint{2, 20}},
      {"no count", "ItemImage", 1, kPotion, 0, TPoint{2, 20}},
      {"bottom-left cell of a 2 x 2", "ItemImage", 1, kBlock, 1, TPoint{2, 54}},
      {"bottom-left cell of a 1 x 3", "ItemImage", 1, kTall, 1, TPoint{2, 88}},
      {"compound side cell", "CompoundItem_Sub", 1, kBlock, 1, TPoint{44, 11}},
      {"express cell", "Express", 1, kPotion, 2, TPoint{44, 11}},
      {"compound main cell", "CompoundItem_Main", 1, kPotion, 2, TPoint{44, 17}},
      {"equipment cell", "ItemImage", 2, kPotion, 2, std::nullopt},
      {"vehicle case cell", "ItemImage", 16, kPotion, 2, std::nullopt},
      {"egg machine cell", "EggItem", 12, kPotion, 2, std::nullopt},
      {"no item", "ItemImage", 1, 65535, 2, std::nullopt},
      {"unknown item", "ItemImage", 1, 9999, 2, std::nullopt},
  };
  for (const Case& c : cases) {
    TCY_EquipImage cell;
    cell.Name = c.cellName;
    cell.SetRole(c.role, 255);
    cell.ItemId = c.itemId;
    cell.Count = c.count;
    EXPECT_EQ(cell.CountPlace(), c.expected) << c.name;
  }
}

TEST(ItemCell, TipSuffixExceptForSkillHotKeys) {
  TFItem table;
  TItemRecord sword = Item(kSword, 1, 1, 1);
  // The forging suffix needs a piece of equipment, so the sword gets an equipment slot. With level
  // 4 its tip reads "I301+4".
  sword.EquipSlot = 3;
  table.Load(datwriters::MakeItemDat({sword}));
  ScopedGlobal<TFItem*> itemGlobal(FItem, &table);
  TCY_EquipImage cell;
  cell.ItemId = kSword;
  cell.Hint = "I" + std::to_string(kSword);
  cell.ForgeLevel = 4;
  EXPECT_EQ(cell.TipText(), cell.Hint + "+4");
  cell.Name = "HotKey";
  // Kind 2 drops the suffix although item and level are unchanged. Kind 1 below, under the same
  // cell name, brings it back.
  cell.HotKeyKind = 2;
  EXPECT_EQ(cell.TipText(), cell.Hint);
  cell.HotKeyKind = 1;
  EXPECT_EQ(cell.TipText(), cell.Hint + "+4");
}

}  // namespace

namespace {

// A grid window with a 2 x 2 piece (its frame around the block), a marked cell (its selection
// frame) and a vehicle (its wear gauge cut to half, its fuel gauge full), as drawn.
TEST(ItemGridPicture, FrameMarkAndGauges) {
  UIHarness h;
  TFItem table;
  TPlayerStores stores;
  constexpr uint16_t kCar = 600;
  table.Load(datwriters::MakeItemDat(
      {Item(kPotion, 7, 1, 1), Item(kBlock, 8, 2, 2), Item(kCar, 39, 1, 1)}));
  ScopedGlobal<TFItem*> itemGlobal(FItem, &table);
  ScopedGlobal<TPlayerStores*> storesGlobal(PlayerStores, &stores);
  ScopedGlobal<TGridPicIndex> frameTable(CachePicDB->GridPicIndex);
  // Each picture has a colour of its own, so counting pixels of one colour tells which picture was
  // drawn and how much of it stayed visible.
  constexpr uint32_t kFrame = 0x0000FF, kMark = 0xFFFF00, kRail = 0x808080, kWear = 0xFF0000,
                     kFuel = 0x00FFFF;
  h.AddSolidPicture("2x2Grid", 66, 66, kFrame);
  h.AddSolidPicture("1x1Grid_2", 32, 32, kMark);
  h.AddSolidPicture("icon_rail2", 30, 3, kRail);
  h.AddSolidPicture("icon_HP2", 30, 3, kWear);
  h.AddSolidPicture("icon_SP2", 30, 3, kFuel);
  FillGridPicIndex();
  TRe_ItemGridForm& grid = h.OpenWindow<TRe_ItemGridForm>(Bounds(100, 100, 300, 460));
  grid.LayoutCells(10, 10);
  stores.Bag[7].SetItem(kBlock, 1, TItemAttributes{});
  grid.Cells[3]->ItemId = kPotion;
  grid.Cells[3]->Marks().Busy[1] = 1;
  grid.Cells[1]->ItemId = kCar;
  grid.Cells[1]->VehicleWear = 900;  // of 1,800 at grade 0
  grid.Cells[1]->VehicleFuel = 1800;
  // Parks the mouse outside the window so that no tip or hover effect covers the counted pixels.
  h.Move(700, 580);
  h.Frame();

  const TPoint block = grid.Cells[7]->GetScreenPos();
  // The frame starts at the item's own cell 7 and spans cells 7, 8, 12 and 13, including the gaps
  // between them.
  EXPECT_EQ(h.CountPixels(Bounds(block.X, block.Y, 66, 66), UIHarness::PixelOf(kFrame)), 66 * 66);
  const TPoint mark = grid.Cells[3]->GetScreenPos();
  EXPECT_EQ(h.CountPixels(Bounds(mark.X, mark.Y, 32, 32), UIHarness::PixelOf(kMark)), 32 * 32);
  const TPoint car = grid.Cells[1]->GetScreenPos();
  const TRect wearRow = Bounds(car.X, car.Y + 5, 30, 3);
  // Wear of 900 out of 1,800 is half, so 15 of the gauge's 30 columns are drawn and the rail shows
  // through in the other 15.
  EXPECT_EQ(h.CountPixels(wearRow, UIHarness::PixelOf(kWear)), 15 * 3);
  EXPECT_EQ(h.CountPixels(wearRow, UIHarness::PixelOf(kRail)), 15 * 3);
  const TRect fuelRow = Bounds(car.X, car.Y + 10, 30, 3);
  EXPECT_EQ(h.CountPixels(fuelRow, UIHarness::PixelOf(kFuel)), 30 * 3);
  // No other frame: the 1 x 1 items have none.
  EXPECT_EQ(h.CountPixels(Bounds(0, 0, 800, 600), UIHarness::PixelOf(kFrame)), 66 * 66);
}

}  // namespace

}  // namespace item_drag_test

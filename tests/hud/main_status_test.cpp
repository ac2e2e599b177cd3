// The main status bar: its gauges and their percent, the tips over them, the slide that
// hands the screen to the battle command bar and back, quick recovery with the bag's bottles,
// the VIP badge and the trade-lock icon; and the shared drawing services.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MessageFamilies.h"
#include "characters/DZ_Player.h"
#include "characters/MainStatusDraw.h"
#include "common/game_screen.h"
#include "common/scoped_global.h"
#include "common/temp_folder.h"
#include "common/ui_harness.h"
#include "datwriters/dat_writers.h"
#include "fight/RE_BattleMainForm.h"
#include "hud/HudNeighbours.h"
#include "hud/RE_BtnForms.h"
#include "hud/Re_MiniPetInfo.h"
#include "hud/Se_MainStatus.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "hud/TradeLockForms.h"
#include "items/AC_Item.h"
#include "items/DZ_ThingManage.h"
#include "items/RE_ItemGrid.h"
#include "net/DZ_Connect.h"
#include "shell/DZ_Game.h"
#include "support/big5_literal.h"

namespace main_status_test {

namespace {

using testing_support::Painting;
using testing_support::ScopedGlobal;
using testing_support::ToHex;
using testing_support::UIHarness;

enum : uint16_t {
  kHpBottle = 620,
  kSpBottle = 621,
  kEmptyHpBottle = 622,
  kHpReserve = 34298,
};

// Makes a one-cell item record. The tests pass effect 25 for HP bottles and 26 for SP bottles; the
// capacity goes into Effect1Value.
TItemRecord Bottle(uint16_t id, uint16_t effect, uint32_t capacity) {
  TItemRecord r;
  r.Id = id;
  r.Name = "B" + std::to_string(id);
  r.Category = 7;
  r.Kind = 151;
  r.Effect1 = effect;
  r.Effect1Value = capacity;
  r.Effect2Value = 100;
  r.Width = 1;
  r.Height = 1;
  return r;
}

class MainStatusTest : public testing::Test {
 protected:
  // The body runs after all the members below are built, so the globals already point at this
  // fixture's objects when the pet joins. The player and the pet start with full gauges, and a
  // test lowers just what it needs.
  MainStatusTest() {
    table.Load(
        datwriters::MakeItemDat({Bottle(kHpBottle, 25, 400), Bottle(kSpBottle, 26, 300),
                                 Bottle(kEmptyHpBottle, 25, 100), Bottle(kHpReserve, 0, 100)}));
    // Outgoing messages are kept as hex text, which Uses later filters by its first bytes.
    connect.SetSendSink([this](std::string m) { sent.push_back(ToHex(m)); });
    InstallMessageFamilies(connect);
    player.Id = 500001;
    player.HP = player.MaxHP = 1000;
    player.SP = player.MaxSP = 500;
    player.Level = 10;
    const int slot = player.PetJoins(3001);
    pet = player.Pets[static_cast<size_t>(slot)].get();
    player.CurPetSlot = static_cast<uint8_t>(slot);
    pet->PetFlag = 1;
    pet->HP = pet->MaxHP = 800;
    pet->SP = pet->MaxSP = 100;
  }
  // The hooks are global, and a test here sets one, so they are cleared for the next test.
  ~MainStatusTest() override { HudNeighbours = {}; }
  std::vector<std::string> Notices() const { return testing_support::NoticeTexts(notices); }
  // Fills a bag slot and its place in the grid together. The grid gets the count that SetItem
  // returns, so both hold the same amount.
  void Put(int slot, uint16_t id) {
    const int taken = stores.Bag[slot].SetItem(id, 1, {});
    grid.PlaceItem(id, taken, slot);
  }
  // The pet's slot as a hex byte, which is the target a bag use names when it is meant for the
  // pet.
  std::string PetSlot() const {
    return ToHex(std::string(1, static_cast<char>(player.CurPetSlot)));
  }
  // The bag uses sent (slot, count, target, extra).
  std::vector<std::string> Uses() const {
    std::vector<std::string> uses;
    // The prefix is two hex bytes with their spaces, six characters, so substr(6) leaves the four
    // bytes of the use.
    for (const std::string& m : sent)
      if (m.rfind("17 0F ", 0) == 0) uses.push_back(m.substr(6));
    return uses;
  }

  UIHarness h;
  int32_t panelPic = h.AddSolidPicture("Main_Status_1", 148, 190, 0x404040);
  TFItem table;
  TPlayerStores stores;
  TThingManage manage;
  TRE_ItemGrid grid{&table, 50, kBagSlots};
  TFConnect connect;
  std::vector<std::string> sent;
  TPlayer player;
  TFollowNpc* pet = nullptr;
  TRe_TalkMsgFormPlus_1& notices = h.AddWindow<TRe_TalkMsgFormPlus_1>();
  TRE_BattleMainForm& bar = h.AddWindow<TRE_BattleMainForm>();
  TRE_FuncBtnForm& functions = h.AddWindow<TRE_FuncBtnForm>();
  // g_Player is set before the status window in the next line is built. Members are destroyed in
  // reverse order, so the globals below get their former values back before the windows and stores
  // they point at go away.
  ScopedGlobal<TPlayer*> g1{g_Player, &player};
  TSe_MainStatus& status = h.AddWindow<TSe_MainStatus>();
  ScopedGlobal<TSe_MainStatus*> g2{Se_MainStatus, &status};
  ScopedGlobal<TRE_BattleMainForm*> g3{RE_BattleMainForm, &bar};
  ScopedGlobal<TRE_FuncBtnForm*> g4{RE_FuncBtnForm, &functions};
  ScopedGlobal<TRe_TalkMsgFormPlus_1*> g5{Re_TalkMsgFormPlus_1, &notices};
  ScopedGlobal<TFItem*> g6{FItem, &table};
  ScopedGlobal<TPlayerStores*> g7{PlayerStores, &stores};
  ScopedGlobal<TThingManage*> g8{ThingManage, &manage};
  ScopedGlobal<TRE_ItemGrid*> g9{ItemGrid, &grid};
  ScopedGlobal<TFConnect*> g10{FConnect, &connect};
  ScopedGlobal<bool> g11{SessionOpen, true};
};

// The percent is rounded up and capped at 100: 1 of 3 is 33.3 and gives 34, 9,999 of 10,000 gives
// 100. A value other than 0 shows at least 1, even -5, and a maximum of 0 counts as full.
TEST(MainStatusServices, TheGaugePercentIsRoundedUpAndNeverEmptyForAValue) {
  struct Case {
    int64_t current, max;
    int32_t percent;
  } cases[] = {{1, 10000, 1}, {0, 10000, 0},   {5000, 10000, 50}, {9999, 10000, 100},
               {0, 0, 100},   {150, 100, 100}, {1, 3, 34},        {-5, 100, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(main_status::GaugePercent(c.current, c.max), c.percent) << c.current << "/" << c.max;
  }
}

TEST(MainStatusServices, TheDigitsAndTheExperienceBarAreTheCurrentCachesPictures) {
  // What a window's frame of figures shows: its levels, HP line and experience bar.
  const auto draw = [] {
    main_status::DrawLevelNumber(7, TPoint{100, 100});
    main_status::DrawHpNumbersFor(12, 34, TPoint{100, 150});
    main_status::DrawExpPercentFor(10, 0, 0, TPoint{100, 200});
  };
  const TRect screen{0, 0, 800, 600};
  const char* names[] = {"Num_White3_1", "Num_MainInfo", "Panel37", "Panel38"};
  int64_t drawn = 0;
  {
    UIHarness h;
    // This early call also shows that a failed lookup is not remembered, since the same cache must
    // find the pictures once they are added.
    draw();  // nothing to draw yet: the pictures come later in the same cache
    EXPECT_EQ(h.CountPixels(screen, 0), 800 * 600);
    for (const char* name : names) h.AddSolidPicture(name, 9, 132, 0x00C000);
    draw();
    drawn = h.CountPixels(screen, UIHarness::PixelOf(0x00C000));
    EXPECT_GT(drawn, 0);
  }
  // Another cache, where other pictures hold the indices those had.
  UIHarness h;
  // The other pictures are added first and take the indices the wanted ones had in the former
  // cache. An index kept from there would draw in 0xC00000.
  for (const char* name : names) h.AddSolidPicture(std::string("Other") + name, 9, 132, 0xC00000);
  for (const char* name : names) h.AddSolidPicture(name, 9, 132, 0x0000C0);
  draw();
  // The pictures have the same sizes as before, so the same number of pixels must come out, now in
  // the new colour.
  EXPECT_EQ(h.CountPixels(screen, UIHarness::PixelOf(0x0000C0)), drawn);
  EXPECT_EQ(h.CountPixels(screen, UIHarness::PixelOf(0xC00000)), 0);
}

// The first harness records the result of a cache that never held the pictures; the second holds
// them, draws, releases them and must then match that record.
TEST(MainStatusServices, PicturesReleasedFromTheCacheAreLaidOutAsPicturesItDoesNotHold) {
  // Released between two frames, the experience bar's frame leaves its percent where it
  // stands without a frame, and the money's digits leave the money's end where a number
  // without digits ends, as in a cache that never held them.
  const auto percent = [] { main_status::DrawExpPercentFor(10, 0, 0, TPoint{100, 200}); };
  const auto moneyEnd = [] { return main_status::DrawNumber(1234, TPoint{100, 300}).X; };
  const auto screen = [](const UIHarness& h) {
    std::vector<uint16_t> pixels;
    for (int32_t y = 0; y < UIHarness::kHeight; ++y)
      for (int32_t x = 0; x < UIHarness::kWidth; ++x) pixels.push_back(h.Pixel(x, y));
    return pixels;
  };
  std::vector<uint16_t> expected;
  int32_t expectedEnd = 0;
  {
    UIHarness h;
    // Measured before Num_MainInfo is added, so this is where a number without digits ends. The
    // percent below is drawn with the digits present but without Panel37.
    expectedEnd = moneyEnd();
    h.AddSolidPicture("Panel38", 50, 6, 0x00C000);
    h.AddSolidPicture("Num_MainInfo", 9, 132, 0xC0C000);
    percent();
    expected = screen(h);
  }
  UIHarness h;
  const int32_t frame = h.AddSolidPicture("Panel37", 40, 10, 0x0000C0);
  h.AddSolidPicture("Panel38", 50, 6, 0x00C000);
  const int32_t digits = h.AddSolidPicture("Num_MainInfo", 9, 132, 0xC0C000);
  percent();
  // With digits the number ends elsewhere, which gives the comparison after the release its
  // meaning.
  EXPECT_NE(moneyEnd(), expectedEnd);
  // The first drawing left the frame and the money on the screen; they must go before the whole
  // screen is compared.
  h.ClearScreen();
  h.pictures.ReleasePic(frame);
  percent();
  EXPECT_TRUE(screen(h) == expected);
  // The digits are released last because the expected screen was drawn while they were held.
  h.pictures.ReleasePic(digits);
  EXPECT_EQ(moneyEnd(), expectedEnd);
}

TEST_F(MainStatusTest, TheGaugeTipsNeedAColouredPixelAndAPetForThePetFrames) {
  h.AddPicture("Main_Hp", 4, 2,
               {UIHarness::kTransparent, 0xFF0000, 0xFF0000, 0xFF0000,  //
                0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000});
  player.HP = 640;
  player.Level = 1;
  // The rectangles are rebuilt after the picture is added and before they are read. Entry 3 is the
  // player's HP gauge and entry 2 the pet's SP gauge.
  status.RebuildGaugeRects();
  const TRect hp = status.GaugeRects[3];
  EXPECT_FALSE(status.GaugeTipAt(hp.Left, hp.Top).Matched) << "a transparent corner";
  EXPECT_EQ(status.GaugeTipAt(hp.Left + 1, hp.Top).Text, "Hp:640/1000");
  const TRect petSp = status.GaugeRects[2];
  EXPECT_EQ(status.GaugeTipAt(petSp.Left, petSp.Top).Text, "Sp:100/100");
  // Slot 0 means no current pet. The tip still counts as matched but carries no text, so a caller
  // has to look at both fields.
  player.CurPetSlot = 0;
  const TSe_MainStatus::TTip none = status.GaugeTipAt(petSp.Left, petSp.Top);
  EXPECT_TRUE(none.Matched) << "the pet frame still ends the frame's tips";
  EXPECT_TRUE(none.Text.empty());
  // The experience tip starts at x 41: the same row at x 40 gives nothing.
  EXPECT_EQ(status.ExpTipAt(41, 168).rfind("Exp: ", 0), 0u);
  EXPECT_TRUE(status.ExpTipAt(40, 168).empty());
  player.InFight = 2;
  EXPECT_TRUE(status.ExpTipAt(41, 168).empty()) << "no experience tip in a fight";
}

// The HP gauge on the screen, cut to its percent along the slanted edge: a line through
// (46, 0) and (trunc(p x 82 / 100) + 9, 24 - trunc(p x 24 / 100)) for a picture up to 100
// pixels wide; above it (or below, for a falling line) the panel shows through.
TEST_F(MainStatusTest, TheHpGaugeIsCutOnTheScreen) {
  constexpr uint32_t kHp = 0xC00000;
  constexpr int32_t kW = 90;
  constexpr int32_t kH = 24;
  h.AddSolidPicture("Main_Hp", kW, kH, kHp);
  status.Show();
  // The cut works on the picture's drawing surface, which its first drawing makes.
  h.Frame();
  // The panel at rest stands at its rest offset inside the window.
  const TPoint origin = status.PanelOrigin();
  // The HP gauge's picture stands 32 pixels right of the panel's origin and 37 below it.
  const TPoint at{origin.X + 32, origin.Y + 37};
  struct Case {
    int32_t hp, maxHp, percent;
  } cases[] = {{1, 10000, 1}, {0, 10000, 0}, {5000, 10000, 50}, {10000, 10000, 100}};
  for (const Case& c : cases) {
    player.HP = c.hp;
    player.MaxHP = c.maxHp;
    h.Frame();
    // What the cut removes shows the panel's solid colour, so the expected area starts as that
    // colour and the kept gauge pixels are painted over it.
    Painting expected(Bounds(at.X, at.Y, kW, kH), UIHarness::PixelOf(0x404040));
    // Integer division cuts both terms. At 50 % the line ends at (50, 12); at 1 % both terms are
    // 0, so it ends at (9, 24), the same as for 0 %.
    const int32_t x1 = c.percent * 82 / 100 + 9;
    const int32_t y1 = 24 - c.percent * 24 / 100;
    // An end at x 46 would divide by zero, which 46 % would cause: 46 x 82 / 100 is cut to 37,
    // plus 9. A very steep slope stands in for the upright line.
    const double m = x1 == 46 ? 999.0 : static_cast<double>(y1) / (x1 - 46);
    for (int32_t r = 0; r < kH; ++r) {
      for (int32_t col = 0; col < kW; ++col) {
        const double line = m * (col - 46);
        // At 50 % the slope is 12 / 4 = 3: column 47 keeps the rows below 3, column 53 just rows
        // 22 and 23, and from column 54 on nothing is left. A falling line keeps the rows above it
        // instead.
        if (m >= 0 ? r > line : r < line)
          expected.Fill(Bounds(at.X + col, at.Y + r, 1, 1), UIHarness::PixelOf(kHp));
      }
    }
    EXPECT_EQ(h.Differences(expected), "") << c.hp << "/" << c.maxHp;
  }
  // 1 of 10,000 is drawn as 1 %, which keeps what 0 % keeps: the lower left corner only.
  player.HP = 1;
  player.MaxHP = 10000;
  h.Frame();
  EXPECT_EQ(h.Pixel(at.X, at.Y + kH - 1), UIHarness::PixelOf(kHp));
  EXPECT_EQ(h.Pixel(at.X + kW - 1, at.Y + kH - 1), UIHarness::PixelOf(0x404040));
  // Full: everything below the top row.
  player.HP = 10000;
  h.Frame();
  // At 100 % the line ends at (91, 0) and has slope 0. The comparison is strict, so row 0 itself
  // is cut even from a full gauge.
  EXPECT_EQ(h.CountPixels(Bounds(at.X, at.Y, kW, 1), UIHarness::PixelOf(kHp)), 0);
  EXPECT_EQ(h.CountPixels(Bounds(at.X, at.Y + 1, kW, kH - 1), UIHarness::PixelOf(kHp)),
            kW * (kH - 1));
}

// While the player rides: the vehicle's picture stretched to its cells, the wear gauge (what
// is left of the full scale) and, with fuel, the fuel gauge over their rails.
TEST_F(MainStatusTest, TheRiddenVehiclesGauges) {
  constexpr uint16_t kCart = 48001;
  constexpr uint32_t kCartColour = 0x8040C0;
  constexpr uint32_t kWearColour = 0x00C000;
  constexpr uint32_t kFuelColour = 0x0000C0;
  // The bottle helper gives a complete record; category, kind and size are then changed to make
  // the vehicle of 3 x 2 cells.
  TItemRecord cart = Bottle(kCart, 0, 100);
  cart.Category = 39;
  cart.Kind = 0;
  cart.Width = 3;
  cart.Height = 2;
  table.Load(datwriters::MakeItemDat({Bottle(kHpBottle, 25, 400), cart}));
  h.AddSolidPicture("icon_rail2", 40, 4, 0x808080);
  h.AddSolidPicture("icon_HP2", 40, 4, kWearColour);
  h.AddSolidPicture("icon_SP2", 40, 4, kFuelColour);
  status.VehiclePic = h.AddSolidPicture("CartPicture", 15, 10, kCartColour);
  status.Show();
  // The vehicle's picture is already set here, so its absence shows that drawing depends on the
  // riding state and not on the picture.
  h.Frame();
  EXPECT_EQ(h.CountPixels(Bounds(5, 200, 30, 20), UIHarness::PixelOf(kCartColour)), 0)
      << "not riding";

  Put(4, kCart);
  stores.Bag[4].Attr6 = 900;  // wear: half of the 1,800 of grade 0 left
  stores.Bag[4].Attr8 = 450;  // fuel: a quarter
  // Riding is set up in several places that must agree: the bag slot holding the vehicle, the
  // VehicleCell of that slot's lock, and the player's VehicleState and VehicleItem.
  stores.BagLocks[4].VehicleCell = 2;
  player.VehicleState = 2;
  player.VehicleItem = kCart;
  h.Frame();
  // 3 x 2 cells: the picture fills (5, 200) - (35, 220); the gauges stand at x 40.
  EXPECT_EQ(h.CountPixels(Bounds(5, 200, 30, 20), UIHarness::PixelOf(kCartColour)), 30 * 20);
  // Both gauges are measured against 1,800: 900 fills half of the 40 pixels, 20, and 450 fills a
  // quarter, 10.
  EXPECT_EQ(h.CountPixels(Bounds(40, 205, 40, 4), UIHarness::PixelOf(kWearColour)), 20 * 4);
  EXPECT_EQ(h.CountPixels(Bounds(40, 210, 40, 4), UIHarness::PixelOf(kFuelColour)), 10 * 4);
  EXPECT_EQ(h.CountPixels(Bounds(60, 205, 20, 4), UIHarness::PixelOf(0x808080)), 20 * 4)
      << "the rail past the wear";

  // A team member riding in the leader's vehicle shows none.
  player.TeamRole = 2;
  // Cleared so that pixels of the former frame cannot be counted as drawn by this one.
  h.ClearScreen();
  h.Frame();
  EXPECT_EQ(h.CountPixels(Bounds(40, 205, 40, 4), UIHarness::PixelOf(kWearColour)), 0);
}

TEST_F(MainStatusTest, AFightSlidesThePanelOutAndHandsOverToTheCommandBar) {
  // The whole way of the slide: the panel picture's width of 148 and 2 more pixels.
  const int32_t d = 148 + 2;
  status.SetFightMode(1);
  EXPECT_EQ(status.SlideState, 2);
  EXPECT_FALSE(functions.Visible);
  struct Case {
    uint32_t ms;
    int32_t x;
  } cases[] = {{0, 0}, {250, -75}};
  uint32_t at = 0;
  for (const Case& c : cases) {
    // The cases hold times since the start of the slide, so the clock moves on by the difference.
    // After 250 ms the panel has gone half of its 150 pixels.
    h.clock.Advance(c.ms - at);
    at = c.ms;
    status.SlideStep();
    EXPECT_EQ(status.SlideX, c.x) << c.ms;
    EXPECT_TRUE(status.PanelShown);
    if (c.ms == 250) {
      status.SetFightMode(1);
      status.SlideStep();
      EXPECT_EQ(status.SlideX, c.x) << "a second fight mode does not start the slide again";
    }
  }
  EXPECT_LT(-d, status.SlideX);
  // At 500 ms the slide is over: the panel is hidden, the state becomes 3 and the command bar is
  // shown and starts its own slide.
  h.clock.Advance(250);
  status.SlideStep();
  EXPECT_FALSE(status.PanelShown);
  EXPECT_EQ(status.SlideState, 3);
  EXPECT_TRUE(bar.Visible);
  EXPECT_EQ(bar.SlideState, 1) << "the bar slides in";
  // Leaving the fight shows the function buttons at once, while the command bar is still sliding
  // out.
  status.SetFightMode(0);
  EXPECT_EQ(bar.SlideState, 2) << "the bar slides out";
  EXPECT_TRUE(functions.Visible);
}

// The way back starts at -150, passes -75 at half time and ends at 2, the panel's rest offset, and
// not at 0.
TEST_F(MainStatusTest, SlidingBackInFromTheLeft) {
  status.StartSlide(1);
  struct Case {
    uint32_t ms;
    int32_t x;
  } cases[] = {{0, -150}, {250, -75}, {500, 2}};
  uint32_t at = 0;
  for (const Case& c : cases) {
    h.clock.Advance(c.ms - at);
    at = c.ms;
    status.SlideStep();
    EXPECT_EQ(status.SlideX, c.x) << c.ms;
  }
  // State 1 stays set after the slide has ended, so an ignored call leaves it at 1.
  status.StartSlide(4);
  EXPECT_EQ(status.SlideState, 1) << "a state above 3 is ignored";
}

// HP is handled before SP, and each gets its own notice, unless both are full and one notice
// covers them. Where one of them has no bottle, the other is still filled: without HP bottles the
// SP bottle in slot 1 is used on the player, target 0.
TEST_F(MainStatusTest, QuickRecoveryTellsWhatItCouldFillAndUsesTheBagInOrder) {
  struct Case {
    const char* name;
    std::vector<uint16_t> bag;  // slots 1..n
    int32_t playerHp, petHp, playerSp;
    std::vector<std::string> notices;
    // The third case passes over slot 1 and uses slot 2 twice, first for the player and then for
    // the pet. In the last case HP is full, so its bottle is not used although HP is reported as
    // recovered.
    std::vector<std::string> uses;
  } cases[] = {
      {"all full", {kHpBottle}, 1000, 800, 500, {"HP與SP已滿，不需使用"_b5}, {}},
      {"no HP bottles",
       {kSpBottle},
       900,
       800,
       400,
       {"身上沒有補血劑"_b5, "SP已全回復"_b5},
       {"01 01 00 00"}},
      {"an empty bottle and the pet after the player",
       {kEmptyHpBottle, kHpBottle},
       900,
       700,
       500,
       {"HP已全回復"_b5, "SP已全回復"_b5},
       {"02 01 00 00", "02 01 " + PetSlot() + " 00"}},
      {"no SP bottles", {kHpBottle}, 1000, 800, 400, {"HP已全回復"_b5, "身上沒有補魔劑"_b5}, {}},
  };
  for (const Case& c : cases) {
    // The stores are replaced in place, so the global pointer stays valid. The grid is cleared
    // too, as Put fills both, and the sent messages and notices of the former case must not be
    // counted again.
    stores = TPlayerStores{};
    grid.Clear();
    sent.clear();
    notices.LineCount = 0;
    for (size_t i = 0; i < c.bag.size(); ++i) Put(static_cast<int>(i + 1), c.bag[i]);
    player.HP = c.playerHp;
    pet->HP = c.petHp;
    player.SP = c.playerSp;
    status.QuickRecovery();
    EXPECT_EQ(Notices(), c.notices) << c.name;
    EXPECT_EQ(Uses(), c.uses) << c.name;
  }
}

// Two cells of 10 pixels make the icon 20 pixels wide, from x 5 to 24, and the gauges start 5
// pixels after it at x 30. Half of the 30-pixel wear gauge is 15, so x 44 is its last pixel and x
// 45 shows the rail.
TEST_F(MainStatusTest, TheRiddenVehiclesIconAndWearGauge) {
  TItemRecord cart;
  cart.Id = 48007;
  cart.Category = 39;
  cart.Width = 2;
  cart.Height = 2;
  table.Load(datwriters::MakeItemDat({cart}));
  const int32_t icon = h.AddSolidPicture("icon_cart", 8, 8, 0xFF0000);
  h.AddSolidPicture("icon_rail2", 30, 4, 0x0000FF);
  h.AddSolidPicture("icon_HP2", 30, 4, 0x00C000);
  h.AddSolidPicture("icon_SP2", 30, 4, 0xFFFF00);
  Put(3, 48007);
  stores.Bag[3].Attr6 = 900;  // half the grade-0 scale of 1,800 worn
  stores.BagLocks[3].VehicleCell = 2;
  player.VehicleState = 2;
  player.VehicleItem = 48007;
  status.VehiclePic = icon;
  status.Show();
  h.ClearScreen();
  h.Frame();
  // The icon stretched over 2 x 2 cells of 10 pixels from (5, 200); the gauges right of it.
  EXPECT_EQ(h.Pixel(5, 200), UIHarness::PixelOf(0xFF0000));
  EXPECT_EQ(h.Pixel(24, 219), UIHarness::PixelOf(0xFF0000));
  EXPECT_EQ(h.Pixel(30, 205), UIHarness::PixelOf(0x00C000));
  EXPECT_EQ(h.Pixel(44, 205), UIHarness::PixelOf(0x00C000));
  EXPECT_EQ(h.Pixel(45, 205), UIHarness::PixelOf(0x0000FF));
  // The fuel gauge's picture is loaded, so it is the unset Attr8 that keeps the gauge and its rail
  // away.
  EXPECT_EQ(h.Pixel(30, 210), 0) << "no second value, no second gauge";

  player.TeamRole = 2;  // a team member shows none
  h.ClearScreen();
  h.Frame();
  EXPECT_EQ(h.Pixel(5, 200), 0);
}

// Mode 0 draws the picture index the window holds. Modes 1 and 2 look the picture up by the item's
// icon number, 4321, and store the index found in VehiclePic.
TEST_F(MainStatusTest, TheVehicleIconIsLookedUpAgainInTheSmallerMemoryModes) {
  TItemRecord cart;
  cart.Id = 48007;
  cart.Category = 39;
  cart.Width = 2;
  cart.Height = 2;
  cart.Icon = 4321;
  table.Load(datwriters::MakeItemDat({cart}));
  const int32_t stale = h.AddSolidPicture("icon_cart", 8, 8, 0xFF0000);
  const int32_t icon = h.AddSolidPicture("4321", 8, 8, 0x00FFFF);
  Put(3, 48007);
  stores.BagLocks[3].VehicleCell = 2;
  player.VehicleState = 2;
  player.VehicleItem = 48007;
  status.Show();
  TForm1 form{nullptr};
  ScopedGlobal<TForm1*> mainForm(Form1, &form);
  for (const uint8_t mode : {0, 1, 2}) {
    SCOPED_TRACE(static_cast<int>(mode));
    form.MemoryMode = mode;
    // Put back in each round, since a frame in mode 1 or 2 replaces the index and the next round
    // could not tell a new lookup from a kept value.
    status.VehiclePic = stale;
    h.ClearScreen();
    h.Frame();
    EXPECT_EQ(status.VehiclePic, mode == 0 ? stale : icon);
    EXPECT_EQ(h.Pixel(5, 200), UIHarness::PixelOf(mode == 0 ? 0xFF0000 : 0x00FFFF));
  }
}

// Levels 1 and 30 share the first badge, 31 takes the second and 61 the third; level 0 has kind 0
// and an empty picture name.
TEST_F(MainStatusTest, TheVipBadgeAndTheLockIcon) {
  struct Case {
    uint8_t level, kind;
    const char* badge;
  } cases[] = {{0, 0, ""},
               {1, 1, "icon_vip_1"},
               {30, 1, "icon_vip_1"},
               {31, 2, "icon_svip_1"},
               {61, 3, "icon_vvip_1"}};
  for (const Case& c : cases) {
    EXPECT_EQ(TSe_MainStatus::VipKind(c.level), c.kind) << int{c.level};
    EXPECT_EQ(TSe_MainStatus::VipBadgePicture(c.kind), c.badge) << int{c.level};
  }
  // The lock icon asks this hook whether the lock's data is loaded; the fixture's destructor
  // clears it again.
  HudNeighbours.TradeLockLoaded = [] { return true; };
  player.TradeLockSet = 1;
  player.TradeLockOpen = 0;
  status.UpdateLockIcon();
  EXPECT_TRUE(status.LockIcon->Visible);
  EXPECT_EQ(status.LockIcon->Hint, "交易安全狀態: 上鎖中"_b5);
  // The two states use icons of different height, 16 locked and 18 unlocked, so the update has to
  // set the size along with the hint.
  EXPECT_EQ(status.LockIcon->Height, 16);
  player.TradeLockOpen = 1;
  status.UpdateLockIcon();
  EXPECT_EQ(status.LockIcon->Hint, "交易安全狀態: 已解鎖"_b5);
  EXPECT_EQ(status.LockIcon->Height, 18);
  // A click while unlocked adds a notice that the lock closes again by itself after the next
  // login.
  status.LockIconClick();
  EXPECT_EQ(Notices(), std::vector<std::string>{"交易安全鎖已經解鎖，將於下次登入後自動上鎖"_b5});
  // TradeLockOpen is still 1 here, so TradeLockSet alone decides whether the icon is shown.
  player.TradeLockSet = 0;
  status.UpdateLockIcon();
  EXPECT_FALSE(status.LockIcon->Visible) << "no lock, no icon";
}

}  // namespace

}  // namespace main_status_test

// The GPS and teleporter windows: their layouts, arrows and refusals, the requests they
// prepare and the player's effect step that sends them once the light has run.
#include "hud/GpsForms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MessageFamilies.h"
#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/FigureNeighbours.h"
#include "characters/SceneMessages.h"
#include "common/game_screen.h"
#include "common/scoped_global.h"
#include "common/temp_folder.h"
#include "common/ui_harness.h"
#include "datwriters/dat_writers.h"
#include "hud/Se_SystemForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/AC_Item.h"
#include "items/DZ_ThingManage.h"
#include "items/ItemUseNeighbours.h"
#include "items/RE_ItemGridForm.h"
#include "items/Se_EquipForm2.h"
#include "net/DZ_Connect.h"
#include "platform/clock.h"
#include "support/big5_literal.h"
#include "ui/se_SelectText.h"
#include "world/AC_SceneData.h"

namespace gps_forms_test {

namespace {

using testing_support::HexBytes;
using testing_support::ScopedGlobal;

// Drives the GPS and the vehicle teleporter from the click to the request. A click checks the
// player's state, then starts an effect on the player; the window keeps the request until the
// effect step sends it after 1,500 ms, and the light ends 6,000 ms later. Bag, item table, scenes,
// player and windows are shared through globals that the fixture sets. The clock moves only by
// Step or an explicit advance, so a test can stand one millisecond before a limit. Many tests
// change the state between click and sending to see that the request stays, changes or is dropped
// as it should.
constexpr uint16_t kTownCar = 48013;    // way kind 1
constexpr uint16_t kSubmarine = 48017;  // way kind 2
constexpr uint16_t kRocket = 48018;     // way kind 3
constexpr uint16_t kTown = 10501;
constexpr uint16_t kSeaBed = 10502;

// Makes a record of one bag cell. The grade goes into SubIndex, which the fuel of a vehicle is
// worked out from.
TItemRecord Item(uint16_t id, const std::string& name, uint8_t category, uint8_t grade) {
  TItemRecord r;
  r.Id = id;
  r.Name = name;
  r.Category = category;
  r.SubIndex = grade;
  r.Width = 1;
  r.Height = 1;
  return r;
}

// Adds the bag, the item and scene tables and the windows to the game screen, with the player
// standing in the town and the character window at 300, 100.
class GpsFormsTest : public testing_support::GameScreenTest {
 protected:
  GpsFormsTest() {
    table.Load(
        datwriters::MakeItemDat({Item(kGpsItemOne, "GPS1", 7, 0), Item(kGpsItemTwo, "GPS2", 7, 0),
                                 Item(kGpsItemThree, "GPS3", 7, 0),
                                 Item(kGpsUpgradeItem, "UP", 7, 0), Item(kTownCar, "car", 39, 2),
                                 Item(kSubmarine, "sub", 39, 2), Item(kRocket, "rocket", 39, 2)}));
    TSceneRecord houses;
    houses.Id = 10000;
    houses.Name = "houses";
    TSceneRecord town;
    town.Id = kTown;
    town.Name = "town";
    TSceneRecord seaBed;
    seaBed.Id = kSeaBed;
    seaBed.Name = "seabed";
    // This kind marks the scene as sea bed for the submarine's two destinations; the town keeps
    // the default kind.
    seaBed.Kind = 14;
    EXPECT_TRUE(scenes.Load(datwriters::MakeSceneDat({houses, town, seaBed})));
    // The message families bring the layouts for sending and the handlers for receiving that the
    // tests compare byte by byte.
    InstallMessageFamilies(connect);
    InstallGpsWindows();
    player.Id = 500001;
    player.SceneId = kTown;
    equip.SetPosition(300, 100);
  }
  // The neighbours are global hooks that tests replace with lambdas, some of them capturing the
  // test, so they are cleared for the next one.
  ~GpsFormsTest() override {
    FigureNeighbours = {};
    ItemUseNeighbours = {};
    SceneNeighbours = {};
    SystemFormNeighbours = {};
  }
  // Puts one item into a bag slot and into the grid, which have to agree. The slot is cleared
  // first so that nothing of its former item, such as used fuel, stays behind.
  void Put(int slot, uint16_t id) {
    stores.Bag[slot].Clear();
    const int taken = stores.Bag[slot].SetItem(id, 1, {});
    grid.PlaceItem(id, taken, slot);
  }
  // Seats the player in the vehicle of that slot. The bag lock, the player's state and the vehicle
  // item have to tell the same story; the test of leaving the vehicle takes these three back.
  void Drive(uint16_t vehicle, uint8_t slot) {
    Put(slot, vehicle);
    stores.BagLocks[slot].VehicleCell = 2;
    player.VehicleState = 2;
    player.VehicleItem = vehicle;
  }
  // The player free of every state that refuses a teleport.
  void Calm() {
    player.SceneId = kTown;
    player.InFight = 0;
    player.PetStall = 0;
    player.Fishing = 0;
    player.TeamRole = 0;
  }
  // Advances the clock and runs one effect step, however long the time. A phase that ends needs a
  // call of its own, so tests pass the light with separate steps.
  void Step(uint32_t ms) {
    h.clock.Advance(ms);
    player.TravelEffectStep();
  }

  TFItem table;
  TFSceneData scenes;
  TPlayerStores stores;
  TThingManage manage;
  // Takes the address of the item table, which is declared before it.
  TRE_ItemGrid grid{&table, 50, kBagSlots};
  TSe_TalkMsgFormPlus& speaker = h.AddWindow<TSe_TalkMsgFormPlus>();
  TSe_TalkMsgFormPlus& game = h.AddWindow<TSe_TalkMsgFormPlus>();
  TSe_TalkMsgFormPlus& service = h.AddWindow<TSe_TalkMsgFormPlus>();
  TSe_EquipForm2& equip = h.AddWindow<TSe_EquipForm2>();
  TGPSForm& gps = h.AddWindow<TGPSForm>();
  TWS_TransmiForm& transmi = h.AddWindow<TWS_TransmiForm>();
  ScopedGlobal<TSe_TalkMsgFormPlus*> g3{Se_TalkMsgFormPlus, &speaker};
  ScopedGlobal<TSe_TalkMsgFormPlus*> g4{GameTalkMsgForm, &game};
  ScopedGlobal<TSe_TalkMsgFormPlus*> g5{ServiceTalkMsgForm, &service};
  ScopedGlobal<TSe_EquipForm2*> g6{Se_EquipForm2, &equip};
  ScopedGlobal<TGPSForm*> g7{GPSForm, &gps};
  ScopedGlobal<TWS_TransmiForm*> g8{WS_TransmiForm, &transmi};
  ScopedGlobal<TFItem*> g9{FItem, &table};
  ScopedGlobal<TFSceneData*> g10{FSceneData, &scenes};
  ScopedGlobal<TPlayerStores*> g11{PlayerStores, &stores};
  ScopedGlobal<TThingManage*> g12{ThingManage, &manage};
  ScopedGlobal<TRE_ItemGrid*> g13{ItemGrid, &grid};
};

TEST_F(GpsFormsTest, TheWindowsLayout) {
  EXPECT_EQ(gps.Left, 290);
  EXPECT_EQ(gps.Top, 200);
  EXPECT_EQ(gps.Width, 223);
  EXPECT_EQ(gps.Height, 223);
  struct Case {
    TSe_FixedButton* button;
    int32_t x, y, w, h;
  } cases[] = {{gps.CornerClose, 173, 25, 17, 17},     {gps.CloseButton, 82, 170, 56, 20},
               {gps.SetPointButton, 82, 120, 56, 20},  {gps.TeleportButton, 82, 145, 56, 20},
               {gps.LeftArrow, 22, 80, 14, 13},        {gps.RightArrow, 188, 80, 14, 13},
               {transmi.CornerClose, 215, 24, 18, 18}, {transmi.CloseButton, 105, 380, 56, 20},
               {transmi.UpArrow, 217, 61, 17, 17},     {transmi.DownArrow, 217, 349, 17, 17}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.button->Left, c.x);
    EXPECT_EQ(c.button->Top, c.y);
    EXPECT_EQ(c.button->Width, c.w);
    EXPECT_EQ(c.button->Height, c.h);
  }
  // No item has been shown yet, so there is no second point to go to.
  EXPECT_FALSE(gps.LeftArrow->Visible);
  EXPECT_FALSE(gps.RightArrow->Visible);
  EXPECT_EQ(transmi.Left, 500);
  EXPECT_EQ(transmi.Top, 30);
  EXPECT_EQ(transmi.Width, 290);
  EXPECT_EQ(transmi.Height, 459);

  // Beside the character window: left of it when there is room, else right of it.
  Put(4, kGpsItemOne);
  ItemUseNeighbours.OpenGpsForItem(4);
  EXPECT_TRUE(gps.Visible);
  EXPECT_EQ(gps.GpsSlot, 4);
  // 300 - 223 = 77 still lies on the screen, so the window goes to the left.
  EXPECT_EQ(gps.Left, 300 - 223);
  EXPECT_EQ(gps.Top, 100);
  // Now 100 - 223 would be negative, which leaves the right side.
  equip.SetPosition(100, 50);
  gps.ShowForItem(4);
  EXPECT_EQ(gps.Left, 100 + equip.Width);
  EXPECT_EQ(gps.Top, 50);
}

TEST_F(GpsFormsTest, ArrowsAndPointsByItem) {
  struct Case {
    uint16_t item;
    // The three items keep one, two and three points, so the index stops at 1, 2 and 3.
    std::vector<int> nextPoints;  // after each NextPoint
    bool leftAtLast, rightAtLast;
  } cases[] = {
      {kGpsItemOne, {1, 1}, false, false},
      {kGpsItemTwo, {2, 2}, true, false},  // 2 + 1 clamps back to 2
      {kGpsItemThree, {2, 3, 3}, true, false},
  };
  for (const Case& c : cases) {
    Put(7, c.item);
    // The window keeps its point from one item to the next, so each case starts from the first.
    gps.PointIndex = 1;
    gps.ShowForItem(7);
    EXPECT_FALSE(gps.LeftArrow->Visible) << c.item;  // point 1 hides the left arrow
    EXPECT_EQ(gps.RightArrow->Visible, c.item != kGpsItemOne) << c.item;
    for (int expected : c.nextPoints) {
      gps.NextPoint();
      EXPECT_EQ(gps.PointIndex, expected) << c.item;
    }
    EXPECT_EQ(gps.LeftArrow->Visible, c.leftAtLast) << c.item;
    EXPECT_EQ(gps.RightArrow->Visible, c.rightAtLast) << c.item;
    // Three steps back are one more than the longest way, from 3 to 1, so the lower end is tested
    // as well.
    gps.PrevPoint();
    gps.PrevPoint();
    gps.PrevPoint();
    EXPECT_EQ(gps.PointIndex, 1) << c.item;
  }
  // An item that keeps fewer points than the one shown before pulls the point back.
  Put(8, kGpsItemTwo);
  gps.PointIndex = 3;
  gps.ShowForItem(8);
  EXPECT_EQ(gps.PointIndex, 2);
}

TEST_F(GpsFormsTest, TheShownPointsText) {
  h.UseRenderedFont();
  Put(4, kGpsItemThree);
  gps.ShowForItem(4);
  // The strip from 65 to 110 pixels below the window's top, where the point's text is drawn.
  const TRect line{gps.Left, gps.Top + 65, gps.Left + gps.Width, gps.Top + 110};
  const uint16_t yellow = 0xFFE0;
  struct Case {
    uint16_t scene;
    bool drawn;
  } cases[] = {{0, true}, {kTown, true}, {12345, false}};  // "無紀錄場景"; name and X, Y; unknown
  for (const Case& c : cases) {
    // Points count from 1, so index 1 is the one on show.
    player.GpsPoints[1] = {c.scene, 1800, 1300};
    h.ClearScreen();
    h.Frame();
    // A scene number of 0 has a text of its own, but a number missing from the scene table draws
    // nothing.
    EXPECT_EQ(h.CountPixels(line, yellow) > 0, c.drawn) << c.scene;
  }
}

TEST_F(GpsFormsTest, ASceneNameCutInTheMiddleOfACharacterIsDrawnUpToIt) {
  h.UseRenderedFont();
  TSceneRecord cut;
  cut.Id = 10503;
  // The Big5 character takes two bytes and just the first is kept, which leaves a half character
  // at the end of the name.
  cut.Name = "ab" + std::string("城"_b5).substr(0, 1);  // the name ends on a lead byte
  TSceneRecord houses;
  houses.Id = 10000;
  ASSERT_TRUE(scenes.Load(datwriters::MakeSceneDat({houses, cut})));
  Put(4, kGpsItemOne);
  gps.ShowForItem(4);
  // 65535 is the largest value of the two coordinates and gives their longest text.
  player.GpsPoints[1] = {10503, 65535, 65535};
  h.ClearScreen();
  h.Frame();
  const TRect line{gps.Left, gps.Top + 65, gps.Left + gps.Width, gps.Top + 110};
  EXPECT_GT(h.CountPixels(line, 0xFFE0), 0);
}

TEST_F(GpsFormsTest, RecordingAPointAsksThenSends74_1) {
  Put(3, kGpsItemThree);
  gps.ShowForItem(3);
  gps.NextPoint();
  gps.SetPointClick();
  // The click only opens the question; the request goes out on its OK.
  EXPECT_TRUE(sent.empty());
  ASSERT_TRUE(speaker.Visible);
  speaker.OkClick();
  // 74 and 1, then bag slot 3 and point 2.
  EXPECT_EQ(sent, (std::vector<std::string>{"4A 01 03 02"}));

  // The server's answer overwrites that point only.
  player.GpsPoints[1] = {10001, 5, 6};
  // After the type come point 2 and three numbers with the low byte first: 0x2905 is 10501, 0x0708
  // is 1800 and 0x0514 is 1300.
  connect.RevMessage(74, HexBytes("01 02 05 29 08 07 14 05"));
  EXPECT_EQ(player.GpsPoints[2].SceneId, 10501);
  EXPECT_EQ(player.GpsPoints[2].X, 1800);
  EXPECT_EQ(player.GpsPoints[2].Y, 1300);
  EXPECT_EQ(player.GpsPoints[1].SceneId, 10001);
}

TEST_F(GpsFormsTest, RecordingRefusals) {
  struct Case {
    const char* name;
    std::function<void()> set;
    std::string notice;
    // A fight closes the window, while the other refusals leave it open.
    bool hides;
  } cases[] = {
      {"fight", [&] { player.InFight = 1; }, "戰鬥中無法使用"_b5, true},
      {"closed scene", [&] { player.SceneId = 10004; }, "此處無法定位"_b5, false},
      {"restricted", [&] { player.SceneId = 13224; }, "此處無法定位"_b5, false},
      {"vehicle", [&] { SystemFormNeighbours.VehicleInUse = [] { return true; }; },
       "交通工具使用中，無法定位"_b5, false},
  };
  for (const Case& c : cases) {
    // Each case sets one reason, so the reasons of the case before are taken back first.
    player.InFight = 0;
    player.SceneId = kTown;
    SystemFormNeighbours = {};
    notices.ClearLines();
    speaker.Hide();
    Put(3, kGpsItemOne);
    // The first case hid the window, so it is shown again before the refusal is set.
    gps.ShowForItem(3);
    c.set();
    gps.SetPointClick();
    EXPECT_EQ(Notices(), (std::vector<std::string>{c.notice})) << c.name;
    EXPECT_FALSE(speaker.Visible) << c.name;
    EXPECT_EQ(gps.Visible, !c.hides) << c.name;
  }
  EXPECT_TRUE(sent.empty());
}

TEST_F(GpsFormsTest, TeleportRefusalsInOrder) {
  struct Case {
    const char* name;
    std::function<void()> set;
    std::string notice;
  } cases[] = {
      {"closed scene", [&] { player.SceneId = 10004; }, "此處無法傳送"_b5},
      {"restricted", [&] { player.SceneId = 13224; }, "此處無法傳送"_b5},
      {"event", [] { SystemFormNeighbours.EventRunning = [] { return true; }; },
       "執行事件中，無法傳送"_b5},
      {"stall", [&] { player.PetStall = 1; }, "擺攤中，無法傳送"_b5},
      {"vehicle", [] { SystemFormNeighbours.VehicleInUse = [] { return true; }; },
       "交通工具使用中，無法傳送"_b5},
      {"fishing", [&] { player.Fishing = 1; }, "釣魚中，無法傳送"_b5},
      {"gathering", [] { SystemFormNeighbours.AutoGathering = [] { return true; }; },
       "自動採集中，無法傳送"_b5},
      {"trade", [] { SystemFormNeighbours.TradeWindowsOpen = [] { return true; }; },
       "交易中，無法傳送"_b5},
      {"team", [&] { player.TeamRole = 2; }, "組隊中，無法傳送"_b5},
  };
  Put(3, kGpsItemOne);
  for (const Case& c : cases) {
    Calm();
    SystemFormNeighbours = {};
    notices.ClearLines();
    gps.ShowForItem(3);
    c.set();
    gps.TeleportClick();
    // One notice and no more: a refusal ends the click, so no second reason is reported.
    EXPECT_EQ(Notices(), (std::vector<std::string>{c.notice})) << c.name;
    EXPECT_EQ(player.GpsEffectOn, 0) << c.name;
    EXPECT_TRUE(gps.Visible) << c.name;
  }
  // A fight also hides the window.
  Calm();
  SystemFormNeighbours = {};
  player.InFight = 1;
  gps.TeleportClick();
  EXPECT_FALSE(gps.Visible);
  // The time for the light passes without a message, as a refused click started no effect.
  Step(5000);
  EXPECT_TRUE(sent.empty());
}

TEST_F(GpsFormsTest, TheTeleportGoesOutOnceAfterTheLight) {
  Put(6, kGpsItemTwo);
  gps.ShowForItem(6);
  gps.NextPoint();
  equip.Show();
  gps.TeleportClick();
  EXPECT_FALSE(gps.Visible);
  // The character window closes together with the GPS, leaving the light in view.
  EXPECT_FALSE(equip.Visible);
  EXPECT_EQ(player.GpsEffectOn, 1);
  EXPECT_EQ(gps.EffectPhase, 0);
  // One millisecond short of the 1,500 ms after which the request goes.
  Step(1499);
  EXPECT_TRUE(sent.empty());
  Step(1);
  // 74 and 2, then the slot 6 of the item and the point 2 chosen at the click.
  EXPECT_EQ(sent, (std::vector<std::string>{"4A 02 06 02"}));
  EXPECT_EQ(gps.EffectPhase, 1);
  // The second phase runs for 6,000 ms from the sending, not from the click.
  Step(5999);
  EXPECT_EQ(player.GpsEffectOn, 1);
  Step(1);
  EXPECT_EQ(player.GpsEffectOn, 0);
  EXPECT_EQ(gps.EffectPhase, 0);
  EXPECT_FALSE(player.EffectLight);
  Step(10000);
  EXPECT_EQ(sent.size(), 1u);
}

TEST_F(GpsFormsTest, ReopeningTheWindowOrRecordingAPointKeepsTheRunningTeleport) {
  Put(6, kGpsItemTwo);
  gps.ShowForItem(6);
  gps.NextPoint();
  gps.TeleportClick();
  Step(500);
  // The window opened again over the light, then a point recorded on the first point.
  gps.ShowForItem(6);
  // The window now shows another point than the running teleport was started with.
  gps.PointIndex = 1;
  gps.SetPointConfirmed();
  ASSERT_EQ(sent, (std::vector<std::string>{"4A 01 06 01"}));
  // 500 + 1,000 ms reach the limit of 1,500, so neither the reopening nor the recording restarted
  // the light.
  Step(1000);
  // Slot and point were fixed at the click; taken from the window now, the second message would
  // end in 01.
  EXPECT_EQ(sent, (std::vector<std::string>{"4A 01 06 01", "4A 02 06 02"}));
}

TEST_F(GpsFormsTest, ASceneChangeBeforeTheLightEndsSendsNothing) {
  Put(6, kGpsItemOne);
  gps.ShowForItem(6);
  gps.TeleportClick();
  Step(800);
  // Starts in phase 1, the part after the sending, so the light runs out without a request.
  player.StartGpsEffect(1, 0);  // what the scene change does
  Step(5999);
  Step(1);
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(player.GpsEffectOn, 0);
  // The castle teleport's kind asks for the siege family's request, which it owns.
  player.StartGpsEffect(0, 1);
  Step(1500);
  EXPECT_EQ(gps.EffectPhase, 1);
  EXPECT_EQ(gps.EffectKind, 1);
  for (const std::string& m : sent) EXPECT_NE(m.substr(0, 2), "4A");
}

TEST_F(GpsFormsTest, UpgradeQuestionsAndRefusals) {
  Put(5, kGpsUpgradeItem);
  Put(9, kGpsItemOne);
  ItemUseNeighbours.UseGpsItem(5);
  // The request grows with the answers: first the slot of the upgrade item, later the slot of the
  // item to upgrade.
  EXPECT_EQ(gps.UpgradeRequest, std::string(1, '\x05'));
  ASSERT_TRUE(game.Visible);
  // Choice 1 wants a two-point item, which the bag lacks.
  game.OnSelect(1);
  EXPECT_EQ(Notices(), (std::vector<std::string>{"身上沒有可供升級的"_b5 + "GPS2"}));
  // The failed choice empties the request, so the confirmation that follows has nothing to send.
  EXPECT_TRUE(gps.UpgradeRequest.empty());
  gps.ConfirmUpgrade();
  EXPECT_TRUE(sent.empty());

  ItemUseNeighbours.UseGpsItem(5);
  game.OnSelect(0);
  // Choice 0 looks for a one-point item and finds it in slot 9.
  EXPECT_EQ(gps.UpgradeRequest, std::string("\x05\x09", 2));
  ASSERT_TRUE(service.Visible);
  service.OkClick();
  EXPECT_EQ(sent, (std::vector<std::string>{"4A 04 05 09"}));
  EXPECT_TRUE(gps.UpgradeRequest.empty());

  // Refusals: a slot that does not hold the upgrade item, a busy slot, a fight, a choice
  // out of the list, a bag without room for the upgraded item.
  sent.clear();
  notices.ClearLines();
  ItemUseNeighbours.UseGpsItem(9);
  EXPECT_TRUE(gps.UpgradeRequest.empty());
  // Neither slot 0 nor slot 51 gives a notice: the single one expected below comes from the busy
  // slot.
  ItemUseNeighbours.UseGpsItem(0);
  ItemUseNeighbours.UseGpsItem(51);
  // One busy mark on the slot is enough to refuse the item.
  stores.BagLocks[5].Busy[2] = 1;
  ItemUseNeighbours.UseGpsItem(5);
  EXPECT_EQ(Notices(), (std::vector<std::string>{"物品鎖定中,無法執行操作"_b5}));
  stores.BagLocks[5].Busy[2] = 0;
  // Set by hand to stand right before the choice, without going through the first question.
  gps.UpgradeRequest = "\x05";
  // The choices are 0 and 1, so 2 drops the request.
  gps.ChooseUpgrade(2);
  EXPECT_TRUE(gps.UpgradeRequest.empty());
  player.InFight = 1;
  ItemUseNeighbours.UseGpsItem(5);
  EXPECT_TRUE(gps.UpgradeRequest.empty());
  player.InFight = 0;
  // Fills the empty slots and leaves the two GPS items where they are, so that the upgrade fails
  // for want of room and not for want of the item.
  for (int slot = 1; slot <= kBagSlots; ++slot)
    if (stores.Bag[slot].Count == 0) Put(slot, kTownCar);
  notices.ClearLines();
  gps.UpgradeRequest = "\x05";
  gps.ChooseUpgrade(0);
  EXPECT_EQ(Notices(), (std::vector<std::string>{"身上欄位空間不足"_b5}));
  EXPECT_TRUE(sent.empty());
}

TEST_F(GpsFormsTest, TheDriversSelfClickOpensTheDestinationsOfItsWayKind) {
  struct Case {
    uint16_t vehicle;
    int rows;
  } cases[] = {{kTownCar, 19}, {kSubmarine, 2}, {kRocket, 3}, {kGpsItemOne, 0}};
  for (const Case& c : cases) {
    transmi.Hide();
    // Cleared so that the mode comes from the vehicle of this case and not from the one before.
    transmi.Mode = 0;
    Drive(c.vehicle, 2);
    TellClickTool(TClickTool::kTransmit, player);
    // The last item is no vehicle: it has no way kind, hence no rows and no window.
    EXPECT_EQ(transmi.Visible, c.rows != 0) << c.vehicle;
    if (c.rows != 0) EXPECT_EQ(transmi.List->GetCount(), c.rows) << c.vehicle;
    if (c.rows == 19) EXPECT_EQ(transmi.List->GetItem(0), "克蘭村"_b5);
  }
  // On foot the click opens nothing.
  transmi.Hide();
  Drive(kTownCar, 2);
  // Only the state changes; the car still lies in its slot and its lock still names the vehicle
  // cell.
  player.VehicleState = 0;
  TellClickTool(TClickTool::kTransmit, player);
  EXPECT_FALSE(transmi.Visible);
}

TEST_F(GpsFormsTest, TheFuelDecides) {
  Drive(kTownCar, 4);
  // Grade 2: ceil(2 ^ 1.3) = 3 tanks of 1,800.
  EXPECT_EQ(VehicleFuelLeft(kTownCar, 4), 5400);
  // Attr6 counts the fuel used, so 5,400 - 4,950 leaves 450.
  stores.Bag[4].Attr6 = 4950;
  EXPECT_EQ(VehicleFuelLeft(kTownCar, 4), 450);
  transmi.Mode = 1;
  transmi.Show();
  transmi.DestinationClick(4);
  EXPECT_EQ(Notices(), (std::vector<std::string>{"燃料不足以傳送"_b5}));
  EXPECT_EQ(player.TeleportEffectOn, 0);
  EXPECT_FALSE(transmi.Visible);
  // The reserve counts too.
  stores.Bag[4].Attr8 = 51;
  EXPECT_EQ(VehicleFuelLeft(kTownCar, 4), 501);
  transmi.Show();
  transmi.DestinationClick(4);
  // Rows count from 0 and destinations from 1, so row 4 asks for destination 5.
  EXPECT_EQ(transmi.Destination, 5);
  EXPECT_EQ(player.TeleportEffectOn, 1);
  EXPECT_FALSE(transmi.Visible);
  Step(1499);
  EXPECT_TRUE(sent.empty());
  Step(1);
  // 69 and the destination, with no slot or vehicle in the message.
  EXPECT_EQ(sent, (std::vector<std::string>{"45 05"}));
  EXPECT_EQ(transmi.RequestSent, 1);
  ASSERT_TRUE(player.EffectLight);
  Step(6000);
  EXPECT_EQ(player.TeleportEffectOn, 0);
  // The mark that the request has gone is cleared with the light, which makes the window ready for
  // the next trip.
  EXPECT_EQ(transmi.RequestSent, 0);
  EXPECT_EQ(sent.size(), 1u);
}

TEST_F(GpsFormsTest, TheSeaLayersFollowTheSurface) {
  Drive(kSubmarine, 4);
  transmi.Mode = 2;
  struct Case {
    uint16_t scene;
    int row;
    // Row 0 leads to the surface and row 1 to the sea bed. The layer the player is already on is
    // refused.
    bool starts;
  } cases[] = {{kTown, 0, false}, {kTown, 1, true}, {kSeaBed, 1, false}, {kSeaBed, 0, true}};
  for (const Case& c : cases) {
    // A trip started by the case before would otherwise still be running.
    player.TeleportEffectOn = 0;
    player.SceneId = c.scene;
    transmi.Show();
    transmi.DestinationClick(c.row);
    EXPECT_EQ(player.TeleportEffectOn, c.starts ? 1 : 0) << c.scene << " " << c.row;
    // Here a refusal keeps the list open for another choice, unlike the refusal for lack of fuel.
    EXPECT_EQ(transmi.Visible, !c.starts) << c.scene << " " << c.row;
  }
  // Another way kind than the list's: nothing, the window stays.
  player.TeleportEffectOn = 0;
  // The list is now that of way kind 1 while the player still sits in the submarine, kind 2.
  transmi.Mode = 1;
  transmi.Show();
  transmi.DestinationClick(0);
  EXPECT_EQ(player.TeleportEffectOn, 0);
  EXPECT_TRUE(transmi.Visible);
}

TEST_F(GpsFormsTest, TheTransmitRequestNeedsTheSameWayKind) {
  Drive(kRocket, 4);
  transmi.Mode = 3;
  connect.SedMessage(69, 2, 0);
  transmi.Mode = 1;
  // The mode no longer fits the rocket, so the same call builds no message and the list of sent
  // ones stays at one entry.
  connect.SedMessage(69, 2, 0);
  EXPECT_EQ(sent, (std::vector<std::string>{"45 02"}));
  // A scene change while the light waits counts as the request gone.
  transmi.Mode = 3;
  transmi.Show();
  transmi.DestinationClick(1);
  Step(700);
  // Called 700 ms into the light, before the request was due. The light then runs out and the
  // single message remains the earlier one.
  SceneNeighbours.TeleportEffect();
  Step(6000);
  EXPECT_EQ(sent.size(), 1u);
  EXPECT_EQ(player.TeleportEffectOn, 0);
}

TEST_F(GpsFormsTest, AReusedUpgradeItemLeavesTheOldQuestionNothingToSend) {
  Put(5, kGpsUpgradeItem);
  Put(9, kGpsItemOne);
  ItemUseNeighbours.UseGpsItem(5);
  game.OnSelect(0);
  ASSERT_TRUE(service.Visible);
  // The item used again while the question waits: its OK has no upgrade left to ask for.
  ItemUseNeighbours.UseGpsItem(5);
  service.OkClick();
  EXPECT_TRUE(sent.empty());
  // The new choice goes on as usual.
  game.OnSelect(0);
  ASSERT_TRUE(service.Visible);
  service.OkClick();
  EXPECT_EQ(sent, (std::vector<std::string>{"4A 04 05 09"}));
}

TEST_F(GpsFormsTest, LeavingTheVehicleEndsTheTeleportersWay) {
  Drive(kTownCar, 4);
  transmi.Mode = 1;
  transmi.Show();
  // Takes back what Drive set on the player and the lock, but leaves the car in the bag.
  const auto leave = [this] {
    player.VehicleState = 0;
    player.VehicleItem = 0;
    stores.BagLocks[4].VehicleCell = 0;
  };
  // Out of the vehicle with the list open: a click starts nothing.
  leave();
  transmi.DestinationClick(2);
  EXPECT_EQ(player.TeleportEffectOn, 0);
  // Out of it while the light runs: no request goes, and the light ends.
  Drive(kTownCar, 4);
  transmi.DestinationClick(2);
  ASSERT_EQ(player.TeleportEffectOn, 1);
  leave();
  // The vehicle is looked at again when the request is due, so this step sends nothing and the
  // next one ends the light.
  Step(1500);
  Step(6000);
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(player.TeleportEffectOn, 0);
}

TEST_F(GpsFormsTest, AClientResetDuringTheLightSendsNothingLater) {
  Put(6, kGpsItemOne);
  gps.ShowForItem(6);
  gps.TeleportClick();
  Step(1500);
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_EQ(gps.EffectPhase, 1);
  // The reset makes a new player; the window keeps the phase the old one's light left.
  TPlayer fresh;
  fresh.Id = player.Id;
  fresh.SceneId = kTown;
  ScopedGlobal<TPlayer*> now{g_Player, &fresh};
  // Ten steps of 1,500 ms outlast both phases, 7,500 ms together, so a request left over would
  // have gone out by now.
  for (int i = 0; i < 10; ++i) {
    h.clock.Advance(1500);
    fresh.TravelEffectStep();
  }
  EXPECT_EQ(sent.size(), 1u);
  // The next teleport starts from its first phase and goes out once.
  gps.ShowForItem(6);
  gps.TeleportClick();
  // The click sets the phase back to 0. If the old 1 stayed, the window would take the request for
  // sent.
  EXPECT_EQ(gps.EffectPhase, 0);
  h.clock.Advance(1500);
  fresh.TravelEffectStep();
  EXPECT_EQ(sent.size(), 2u);
  h.clock.Advance(1500);
  fresh.TravelEffectStep();
  // The second step falls into the phase after the sending and repeats nothing.
  EXPECT_EQ(sent.size(), 2u);
}

TEST_F(GpsFormsTest, ARefusedDestinationLeavesARunningTeleportAsItWas) {
  Drive(kSubmarine, 4);
  player.SceneId = kSeaBed;
  transmi.Mode = 2;
  transmi.Show();
  transmi.DestinationClick(0);  // up to the surface
  ASSERT_EQ(player.TeleportEffectOn, 1);
  // Refused while the light waits (the sea bed from the sea bed), then, after the request
  // went out, refused for want of fuel: neither changes the request or sends one.
  transmi.Show();
  transmi.DestinationClick(1);
  Step(1500);
  // Destination 1 from the first click; the refused row 1 would have made it 2.
  EXPECT_EQ(sent, (std::vector<std::string>{"45 01"}));
  // The submarine has grade 2 as well, 5,400 in its tanks, so this uses up the whole.
  stores.Bag[4].Attr6 = 5400;
  transmi.Show();
  transmi.DestinationClick(0);
  EXPECT_EQ(Notices(), (std::vector<std::string>{"燃料不足以傳送"_b5}));
  // Four steps of 1,500 ms make up the 6,000 ms that the light lasts after the sending.
  for (int i = 0; i < 4; ++i) Step(1500);
  EXPECT_EQ(sent.size(), 1u);
  EXPECT_EQ(player.TeleportEffectOn, 0);
}

TEST_F(GpsFormsTest, AnotherPlayerLeavingByGpsLeavesTheView) {
  THumManage scene;
  ScopedGlobal<THumManage*> g{g_HumManage, &scene};
  const int slot = scene.SlotForId(700);
  ASSERT_NE(slot, 0);
  TPlayers& other = scene.FigureInSlot(slot);
  other.Id = 700;
  other.Present = 1;
  player.Present = 1;
  // 0x02BC is 700, but the id takes four bytes and one is lacking, so the message is reported as
  // short and the figure stays.
  EXPECT_EQ(connect.RevMessage(74, HexBytes("02 BC 02 00")), TDispatch::kShort);
  EXPECT_EQ(other.Present, 1);
  // 0x07A121 is 500001, and for that id the player's presence is left alone.
  connect.RevMessage(74, HexBytes("02 21 A1 07 00"));  // the player's own id
  EXPECT_EQ(player.Present, 1);
  // With the fourth byte the id is complete and the other figure goes out of view.
  connect.RevMessage(74, HexBytes("02 BC 02 00 00"));
  EXPECT_EQ(other.Present, 0);
}

}  // namespace

}  // namespace gps_forms_test

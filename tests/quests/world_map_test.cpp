// The compass window on the sailing maps, the global-map teleport window with its refusals,
// its bag cell lock and 23/89, 23/168 and 23/169, and the home's globe.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/DZ_Player.h"
#include "characters/DZ_RoleShow.h"
#include "characters/DZ_RoleShows.h"
#include "common/game_screen.h"
#include "common/scoped_global.h"
#include "common/temp_folder.h"
#include "common/ui_harness.h"
#include "datwriters/dat_writers.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/AC_Item.h"
#include "items/DZ_ThingManage.h"
#include "items/ItemRuleNeighbours.h"
#include "items/ItemUseNeighbours.h"
#include "items/LookPreviews.h"
#include "net/DZ_Connect.h"
#include "quests/BK_EventManage.h"
#include "quests/HL_WorldMapForm.h"
#include "shell/DZ_Loader.h"
#include "shell/MiniGameNeighbours.h"
#include "support/big5_literal.h"
#include "world/CY_Map.h"
#include "world/MapNeighbours.h"

namespace world_map_test {

namespace {

using testing_support::HexBytes;
using testing_support::ScopedGlobal;

// Three ids for three roles: the teleport item, and a plain item that is neither compass nor
// teleport, used to stand in the compass's slot. The slot numbers also appear as raw bytes in the
// messages below, so slot 7 is the 07 in "A9 07" and "17 59 02 07 02".
constexpr uint16_t kTeleportItem = 34163;
constexpr uint16_t kPlain = 700;
constexpr uint8_t kCompassSlot = 3;
constexpr uint8_t kTeleportSlot = 7;

// Builds a one-cell record whose name follows from its id, so 700 becomes "I700".
TItemRecord Item(uint16_t id) {
  TItemRecord r;
  r.Id = id;
  r.Name = "I" + std::to_string(id);
  r.Category = 7;
  r.Width = 1;
  r.Height = 1;
  return r;
}

// Puts a small item table, bag, bag manager and map behind the program's globals, and opens the
// windows in the harness. Members are built in declaration order, so each object exists before the
// ScopedGlobal that points at it and is destroyed after it. The constructor body runs last, with
// the globals already in place.
class WorldMapTest : public testing_support::GameScreenTest {
 protected:
  WorldMapTest() {
    table.Load(datwriters::MakeItemDat({Item(kCompassItem), Item(kTeleportItem), Item(kPlain)}));
    stores.Bag[kCompassSlot].SetItem(kCompassItem, 1, {});
    stores.Bag[kTeleportSlot].SetItem(kTeleportItem, 1, {});
    // With the 154-pixel picture this gives a scale of exactly 4: 600 / (154 - 4). The expected
    // mark positions depend on it.
    map.Width = 600;
    map.Height = 600;
    // The scene number is part of the picture name "58002_Mini_Form" added below. The body and
    // head values give a look that has a role model, which the mark tests see as "004f 4603".
    player.SceneId = 58002;
    player.BodyType = 3;
    player.HeadLook = 2;
    InstallWorldMapMessages(connect);
    // The sizes feed the expected layouts: 154 sets the compass's Left, 667 the globe's width, 18
    // x 17 each place button. The 54-pixel button pictures give a button 18 high, a third of the
    // strip.
    h.AddSolidPicture("58002_Mini_Form", 154, 154, 0x204060);
    h.AddSolidPicture("GlobaMap", 667, 538, 0x406080);
    h.AddSolidPicture("GlobaBtn", 18, 17, 0xC0C000);
    h.AddSolidPicture("Form_HotKey_Mini", 39, 38, 0x808080);
    h.AddSolidPicture("Btn_Window_1", 19, 54, 0x8080F0);
    h.AddSolidPicture("Btn_Minimize_1", 19, 54, 0x80F080);
    CreateRoleShows(0, 0);
    // Replaces the drawing of a figure with a line of text, so a test can compare what would be
    // drawn and where. An entry reads set name, picture, code/fixedFrame/surface, then the screen
    // point, as in "004f 4603 4/0/0 at 687,122". Entries pile up with each frame until a test
    // clears them.
    LookDrawer = [this](Trole_show& set, int32_t picture, uint8_t code, uint8_t fixedFrame,
                        uint8_t surface, THuman& figure) {
      marks.push_back(set.Name() + " " + std::to_string(picture) + " " + std::to_string(code) +
                      "/" + std::to_string(fixedFrame) + "/" + std::to_string(surface) + " at " +
                      std::to_string(figure.ScreenX) + "," + std::to_string(figure.ScreenY));
      return false;
    };
  }
  // The recorder holds this fixture's address, so the normal drawer must be back before the
  // fixture is gone; otherwise a later draw would write into a destroyed vector.
  ~WorldMapTest() override {
    LookDrawer = DrawWithRoleShow;
    FreeRoleShows();
  }

  // Gives an empty string when no notice was shown, which is how the tests check for a silent
  // refusal.
  std::string LastNotice() const { return testing_support::LastNotice(notices).Text; }
  uint8_t LockOf(int slot) const { return stores.BagLocks[size_t(slot)].LockCode; }

  TFItem table;
  TPlayerStores stores;
  TThingManage manage;
  TMap map;
  std::vector<std::string> marks;
  // The harness makes the windows and the fixture keeps references to them. They are built before
  // the constructor body adds the pictures.
  TSe_TalkMsgFormPlus& question = h.AddWindow<TSe_TalkMsgFormPlus>();
  THL_WorldMapForm& compass = h.AddWindow<THL_WorldMapForm>();
  TMagicMap& teleport = h.AddWindow<TMagicMap>();
  ScopedGlobal<TFItem*> g1{FItem, &table};
  ScopedGlobal<TPlayerStores*> g2{PlayerStores, &stores};
  ScopedGlobal<TThingManage*> g3{ThingManage, &manage};
  ScopedGlobal<TMap*> g4{Map, &map};
  // The box shows the compass's own notices only, not the bag manager's refusals.
  ScopedGlobal<TNoticeNeighbours> g5{NoticeNeighbours, TNoticeNeighbours{}};
  ScopedGlobal<TSe_TalkMsgFormPlus*> g9{Se_TalkMsgFormPlus, &question};
  ScopedGlobal<THL_WorldMapForm*> g10{HL_WorldMapForm, &compass};
  ScopedGlobal<TMagicMap*> g11{MagicMap, &teleport};
  // Points at the figure inside the compass window, so the compass has to be declared above this
  // line.
  ScopedGlobal<THuman*> g12{CompassFigure, compass.Figure.get()};
};

// --- the compass ---------------------------------------------------------------------------

TEST_F(WorldMapTest, TheCompassOpensItsSailingMapAndIsRefusedElsewhere) {
  // Scene 58002 comes from the fixture. The opening records the slot and the scene, and both are
  // checked again on later frames.
  compass.UseCompass(kCompassSlot);
  EXPECT_TRUE(compass.Visible);
  EXPECT_EQ(compass.State, 1);
  EXPECT_EQ(compass.MapScene, 58002);
  EXPECT_EQ(compass.Slot, kCompassSlot);
  EXPECT_EQ(h.pictures.GetPicName(compass.PicIndex), "58002_Mini_Form");
  // Left = 800 - 154 - 11, top 45 on the first opening; the button at the right edge.
  EXPECT_EQ(compass.Left, 635);
  EXPECT_EQ(compass.Top, 45);
  EXPECT_EQ(compass.MinButton->Left, 154 - 19);
  EXPECT_EQ(compass.MinButton->Width, 19);
  EXPECT_EQ(compass.MinButton->Height, 18);
  EXPECT_DOUBLE_EQ(compass.ScaleY, 4.0);  // 600 / (154 - 4)

  // The window is closed first, so that the hidden window after the next use shows a refusal and
  // not a leftover of this opening.
  compass.Hide();
  EXPECT_EQ(compass.State, 0);
  player.SceneId = 12100;
  compass.UseCompass(kCompassSlot);
  EXPECT_FALSE(compass.Visible);
  EXPECT_EQ(LastNotice(), "指南針只能在航海大地圖中使用"_b5);
  EXPECT_EQ(notices.NoticeLines[notices.LineCount].Text.empty(), false);
}

TEST_F(WorldMapTest, TheCompassRefusesALockedSlotABusySlotAndAnotherItem) {
  stores.BagLocks[kCompassSlot].LockCode = 5;
  compass.UseCompass(kCompassSlot);
  EXPECT_FALSE(compass.Visible);
  EXPECT_EQ(LastNotice(), "");  // the bag manager's own refusal
  // Each obstacle is removed before the next one is set, so each refusal has a single cause. A
  // busy mark alone is enough, even with LockCode at 0.
  stores.BagLocks[kCompassSlot].LockCode = 0;
  stores.BagLocks[kCompassSlot].Busy[1] = 1;
  compass.UseCompass(kCompassSlot);
  EXPECT_EQ(LastNotice(), "物品鎖定中,無法執行操作"_b5);
  EXPECT_FALSE(compass.Visible);
  stores.BagLocks[kCompassSlot].Busy[1] = 0;
  // Drops the busy slot's notice; without this the empty notice expected below would be compared
  // with the old text.
  notices.LineCount = 0;
  compass.UseCompass(kTeleportSlot);
  EXPECT_FALSE(compass.Visible);
  EXPECT_EQ(LastNotice(), "");
}

TEST_F(WorldMapTest, MinimisedTheCompassIsASmallButtonAndRestoresTenPixelsLower) {
  compass.UseCompass(kCompassSlot);
  // The same button both minimises and restores: State goes from 1 to 2 here and back to 1 on the
  // next click.
  compass.MinButton->ClickFromCode();
  EXPECT_EQ(compass.State, 2);
  EXPECT_EQ(h.pictures.GetPicName(compass.PicIndex), "Form_HotKey_Mini");
  // Centred on the button: 635 + 135 - (39 - 19) div 2, 45 + 0 - (38 - 18) div 2.
  EXPECT_EQ(compass.Left, 760);
  EXPECT_EQ(compass.Top, 35);
  EXPECT_EQ(compass.Width, 39);
  EXPECT_EQ(compass.Height, 38);
  // (39 - 19) div 2 = 10 and (38 - 18) div 2 = 10, so the button keeps its place on the screen:
  // 760 + 10 = 635 + 135 across, and 35 + 10 = 45 down.
  EXPECT_EQ(compass.MinButton->Left, 10);
  EXPECT_EQ(compass.MinButton->Top, 10);
  h.Frame();
  EXPECT_TRUE(marks.empty());  // no mark while minimised

  compass.MinButton->ClickFromCode();
  EXPECT_EQ(compass.State, 1);
  // Left returns to its first value but Top does not: it was 45 on opening and is 55 now.
  EXPECT_EQ(compass.Top, 55);
  EXPECT_EQ(compass.Left, 635);
}

TEST_F(WorldMapTest, TheMarkIsThePlayerOnFootAtHisScaledPoint) {
  player.PosX = 200;
  player.PosY = 300;
  // The player rides, yet the figure drawn for the mark must have RidingPet at 0, as checked
  // below.
  player.RidingPet = 1;
  compass.UseCompass(kCompassSlot);
  h.Frame();
  // x: 200 / 4 + 635 + 2; y: 300 / 4 + 45 + 2 (ScaleY 4: 600 / 150).
  ASSERT_EQ(marks, std::vector<std::string>{"004f 4603 4/0/0 at 687,122"});
  EXPECT_EQ(CompassFigure->RidingPet, 0);

  // Removes the mark of the previous frame, so the empty list below speaks for the new look alone.
  marks.clear();
  player.BodyType = 1;  // a look without a role model: no mark
  player.HeadLook = 3;
  h.Frame();
  EXPECT_TRUE(marks.empty());
  EXPECT_TRUE(compass.Visible);
}

TEST_F(WorldMapTest, AFarPointOnATinyMapPutsTheMarkFarOffTheScreenNotBackOnIt) {
  // A map of 5 x 5 pixels under a picture of 154: 30 picture pixels to the map's pixel.
  map.Width = 5;
  map.Height = 5;
  compass.UseCompass(kCompassSlot);
  // Scaled points are held near 2^30 (1073741824) so that adding the window's offset cannot
  // overflow. 71582788 x 30 = 2147483640 still fits in 32 bits, but adding 637 would not. At the
  // low end the offset still shows: -1073741824 + 637 = -1073741187 and -1073741824 + 47 =
  // -1073741777. The last case shows that one axis is held without touching the other.
  const struct {
    int32_t x, y;
    const char* at;
  } cases[] = {
      {100, 200, "3637,6047"},  // 100 x 30 + 635 + 2, 200 x 30 + 45 + 2
      {71582788, 71582788, "1073741824,1073741824"},
      {INT32_MAX, INT32_MAX, "1073741824,1073741824"},
      {INT32_MIN, INT32_MIN, "-1073741187,-1073741777"},
      {-71582788, 0, "-1073741187,47"},
  };
  for (const auto& c : cases) {
    player.PosX = c.x;
    player.PosY = c.y;
    marks.clear();
    h.Frame();
    EXPECT_EQ(marks, std::vector<std::string>{std::string("004f 4603 4/0/0 at ") + c.at})
        << c.x << "," << c.y;
  }
}

TEST_F(WorldMapTest, TheCompassClosesOnTheFrameItsItemOrItsSceneIsGone) {
  // Each change is made while the window is open, and the window notices it on the next frame.
  const struct {
    const char* what;
    void (*change)(TPlayerStores&, TPlayer&);
  } cases[] = {
      {"scene left", [](TPlayerStores&, TPlayer& p) { p.SceneId = 58001; }},
      {"compass moved away", [](TPlayerStores& s, TPlayer&) { s.Bag[kCompassSlot].Clear(); }},
      {"another item there",
       [](TPlayerStores& s, TPlayer&) {
         s.Bag[kCompassSlot].Clear();
         s.Bag[kCompassSlot].SetItem(kPlain, 1, {});
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Earlier cases empty the slot, fill it with another item or move the player, so all of that
    // is put back before the compass is used again.
    stores.Bag[kCompassSlot].Clear();
    stores.Bag[kCompassSlot].SetItem(kCompassItem, 1, {});
    player.SceneId = 58002;
    compass.UseCompass(kCompassSlot);
    ASSERT_TRUE(compass.Visible);
    c.change(stores, player);
    h.Frame();
    EXPECT_FALSE(compass.Visible);
    EXPECT_EQ(compass.State, 0);
    // Closing also forgets the slot and the scene, not only the visible state.
    EXPECT_EQ(compass.Slot, 0u);
    EXPECT_EQ(compass.MapScene, 0);
  }
}

TEST_F(WorldMapTest, AMissingSailingPictureClosesTheWindowSilently) {
  // No picture was added for scene 58001. The scene itself is accepted, since the notice about
  // sailing maps does not appear; only the missing picture stops the opening.
  player.SceneId = 58001;
  compass.UseCompass(kCompassSlot);
  EXPECT_FALSE(compass.Visible);
  EXPECT_EQ(compass.State, 0);
  EXPECT_EQ(LastNotice(), "");
}

// --- the teleport window ----------------------------------------------------------------

TEST_F(WorldMapTest, TheGlobesPlacesStandAtTheirScaledPointsWithTheirHints) {
  EXPECT_DOUBLE_EQ(teleport.ScaleX, 24.0);
  EXPECT_DOUBLE_EQ(teleport.ScaleY, 24.0);
  EXPECT_EQ(teleport.Left, 30);
  EXPECT_EQ(teleport.Width, 667);
  EXPECT_EQ(teleport.CloseButton->Left, 647);
  EXPECT_EQ(teleport.CloseButton->Top, 3);
  // Places are counted from 1; entry 0 exists but stays hidden. For place 1, 3050 / 24 = 127.08
  // gives 127, and the offsets 146 and 17 are then added to the two coordinates.
  const TSe_FixedButton& first = *teleport.PlaceButtons[1];
  EXPECT_EQ(first.Left, 288 + 146);  // 6900 / 24 = 287.5 rounds up
  EXPECT_EQ(first.Top, 127 + 17);
  EXPECT_EQ(first.Width, 18);
  EXPECT_EQ(first.Height, 17);
  EXPECT_EQ(first.Hint, "中國漁村 (6900,3050)"_b5);
  EXPECT_EQ(first.Tag, 1);
  EXPECT_EQ(teleport.PlaceButtons[31]->Hint, "雅典 (地中海,3057,2573)"_b5);
  // -100 / 24 = -4.17 goes down to -5.
  EXPECT_EQ(teleport.PlaceButtons[37]->Left, 141);
  EXPECT_EQ(teleport.PlaceButtons[37]->Top, 71 + 17);
  EXPECT_FALSE(teleport.PlaceButtons[0]->Visible);
  for (int row = 1; row <= 40; ++row) EXPECT_TRUE(teleport.PlaceButtons[size_t(row)]->Visible);

  // The home's globe has its own numbering: its row 34 carries the hint of teleport place 33, and
  // row 41 that of place 40. An index from one window therefore cannot be used in the other. Row
  // 41 has no click handler.
  TGlobaForm globe;
  EXPECT_EQ(globe.PlaceButtons[16]->Hint, "岑望舒船隊 (8869,10580)"_b5);
  EXPECT_EQ(globe.PlaceButtons[34]->Hint, teleport.PlaceButtons[33]->Hint);
  EXPECT_EQ(globe.PlaceButtons[39]->Hint, "阿維儂森林 (地中海,2207,1952)"_b5);
  EXPECT_EQ(globe.PlaceButtons[39]->Left, 141);
  EXPECT_EQ(globe.PlaceButtons[41]->Hint, teleport.PlaceButtons[40]->Hint);
  EXPECT_FALSE(globe.PlaceButtons[41]->OnMouseUpTag);
}

TEST_F(WorldMapTest, TheTeleportItemIsRefusedInTheOrderOfItsChecks) {
  // The event check needs a manager to ask, so a local one stands behind the global for this test.
  TEventManage events;
  ScopedGlobal<TEventManage*> ge{EventManage, &events};
  player.SceneId = 12300;
  // Each case from team to making also sets the condition of the case after it, so the notice
  // proves which check comes first. For example, "event" sets EventBusy and CurrentMaking and must
  // report the event. The last three cases reach the same scene notice by three different ways.
  const struct {
    const char* what;
    void (*set)(TPlayer&, TPlayerStores&, TEventManage&);
    std::string notice;
  } cases[] = {
      // A team comes before a busy slot.
      {"team",
       [](TPlayer& p, TPlayerStores& s, TEventManage&) {
         p.TeamRole = 2;
         s.BagLocks[kTeleportSlot].Busy[0] = 1;
       },
       "組隊中不可使用"_b5},
      {"busy slot",
       [](TPlayer& p, TPlayerStores& s, TEventManage&) {
         s.BagLocks[kTeleportSlot].Busy[0] = 1;
         p.ItemStall = 1;
       },
       "物品鎖定中,無法執行操作"_b5},
      {"stall",
       [](TPlayer& p, TPlayerStores&, TEventManage& e) {
         p.UtensilStall = 1;
         e.EventBusy = 1;
       },
       "擺攤中不可使用"_b5},
      {"event",
       [](TPlayer& p, TPlayerStores&, TEventManage& e) {
         e.EventBusy = 1;
         p.Work.CurrentMaking = 1;
       },
       "事件中不可使用"_b5},
      {"making",
       [](TPlayer& p, TPlayerStores&, TEventManage&) {
         p.Work.CurrentMaking = 1;
         p.InFight = 1;
       },
       "製作中不可使用"_b5},
      {"fight", [](TPlayer& p, TPlayerStores&, TEventManage&) { p.InFight = 1; },
       "戰鬥中不可使用"_b5},
      {"home", [](TPlayer& p, TPlayerStores&, TEventManage&) { p.SceneId = 63600; },
       "此場景不可使用"_b5},
      {"home's own floor", [](TPlayer& p, TPlayerStores&, TEventManage&) { p.HomeFloor = 2; },
       "此場景不可使用"_b5},
      {"no teleport", [](TPlayer& p, TPlayerStores&, TEventManage&) { p.SceneId = 10004; },
       "此場景不可使用"_b5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Only its scene is used, as the neutral place where none of the refusals apply. The lines
    // below undo every field the cases set; a new case that sets another field needs its reset
    // here too.
    TPlayer fresh;
    fresh.SceneId = 12300;
    player.TeamRole = 0;
    player.ItemStall = player.UtensilStall = 0;
    player.Work.CurrentMaking = 0;
    player.InFight = 0;
    player.HomeFloor = 0;
    player.SceneId = fresh.SceneId;
    stores.BagLocks[kTeleportSlot] = {};
    events.EventBusy = 0;
    notices.LineCount = 0;
    c.set(player, stores, events);
    teleport.UseItem(kTeleportSlot, 1);
    EXPECT_EQ(LastNotice(), c.notice);
    EXPECT_FALSE(teleport.Visible);
    // A refused use must leave no trace: no slot remembered and no lock on the cell.
    EXPECT_EQ(teleport.ItemSlot, 0);
    EXPECT_EQ(LockOf(kTeleportSlot), 0);
  }
}

TEST_F(WorldMapTest, AMiniGameRefusesTheTeleport) {
  testing_support::ScopedGlobal<TMiniGameNeighbours> miniGame(MiniGameNeighbours);
  // Reports a running mini game with the value 3; the hook is emptied again right after the use.
  MiniGameNeighbours.RunningOp = [] { return uint8_t{3}; };
  player.SceneId = 12300;
  teleport.UseItem(kTeleportSlot, 1);
  MiniGameNeighbours.RunningOp = nullptr;
  EXPECT_EQ(LastNotice(), "小遊戲中不可使用"_b5);
  EXPECT_FALSE(teleport.Visible);
}

TEST_F(WorldMapTest, AConfirmedPlaceSendsTheRequestAndReleasesTheCell) {
  player.SceneId = 12100;
  teleport.UseItem(kTeleportSlot, 2);
  ASSERT_TRUE(teleport.Visible);
  // The cell stays locked for as long as the window is open, and UseItem's second argument is kept
  // as Variant.
  EXPECT_EQ(LockOf(kTeleportSlot), kTeleportLock);
  EXPECT_EQ(teleport.Variant, 2);

  // Place 1 is the player's own scene.
  teleport.PlaceButtons[1]->ClickFromCode();
  EXPECT_EQ(LastNotice(), "同場景不可使用"_b5);
  EXPECT_FALSE(question.Visible);

  teleport.PlaceButtons[2]->ClickFromCode();
  EXPECT_EQ(teleport.ChosenPlace, 2);
  ASSERT_TRUE(question.Visible);
  std::string shown;
  // The question's text may be spread over several lines, so they are joined before the place name
  // is searched.
  for (const std::string& line : question.Lines) shown += line;
  EXPECT_NE(shown.find("加爾喀達"_b5), std::string::npos);
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(teleport.Visible);  // the window waits for the answer

  question.OkClick();
  // 17 59 is 23/89 in hex, and 07 is the bag slot. The variant and the place are both 2 here, one
  // on each side of the slot.
  EXPECT_EQ(sent, std::vector<std::string>{"17 59 02 07 02"});
  EXPECT_FALSE(teleport.Visible);
  EXPECT_EQ(teleport.ChosenPlace, 0);
  EXPECT_EQ(teleport.ItemSlot, 0);
  EXPECT_EQ(LockOf(kTeleportSlot), 0);
}

TEST_F(WorldMapTest, ClosingTheWindowReleasesTheCellAndTheItemWorksAgainAtOnce) {
  player.SceneId = 12100;
  teleport.UseItem(kTeleportSlot, 1);
  ASSERT_EQ(LockOf(kTeleportSlot), kTeleportLock);
  teleport.CloseButton->ClickFromCode();
  EXPECT_FALSE(teleport.Visible);
  EXPECT_EQ(LockOf(kTeleportSlot), 0);
  // The second use takes the same cell again, which shows that closing left nothing behind that
  // would refuse it.
  teleport.UseItem(kTeleportSlot, 1);
  EXPECT_TRUE(teleport.Visible);
  EXPECT_EQ(LockOf(kTeleportSlot), kTeleportLock);
  // A question left open over a closed window sends nothing.
  teleport.PlaceButtons[2]->ClickFromCode();
  teleport.CloseButton->ClickFromCode();
  question.OkClick();
  EXPECT_TRUE(sent.empty());
}

TEST_F(WorldMapTest, AnOpenQuestionSendsThePlaceItAskedAbout) {
  player.SceneId = 12100;
  teleport.UseItem(kTeleportSlot, 2);
  teleport.PlaceButtons[2]->ClickFromCode();
  ASSERT_TRUE(question.Visible);
  // Clicks on the globe while the question waits: the player's own place (refused), a place
  // in a team (refused), then the question's OK.
  teleport.PlaceButtons[1]->ClickFromCode();
  EXPECT_EQ(LastNotice(), "同場景不可使用"_b5);
  // The refused click on place 5 must not replace the place being asked about. The team is left
  // again before OK, and the message still carries place 2.
  player.TeamRole = 1;
  teleport.PlaceButtons[5]->ClickFromCode();
  EXPECT_EQ(LastNotice(), "組隊中不可使用"_b5);
  player.TeamRole = 0;
  ASSERT_TRUE(question.Visible);
  question.OkClick();
  EXPECT_EQ(sent, std::vector<std::string>{"17 59 02 07 02"});
  EXPECT_EQ(LockOf(kTeleportSlot), 0);
}

TEST_F(WorldMapTest, ASecondTeleportItemReleasesTheFirstOnesCell) {
  stores.Bag[8].SetItem(kTeleportItem, 1, {});
  player.SceneId = 12300;
  teleport.UseItem(kTeleportSlot, 1);
  // Used while the window is already open from slot 7: the lock moves to slot 8, so no more than
  // one of the two cells is held.
  teleport.UseItem(8, 2);
  EXPECT_EQ(teleport.ItemSlot, 8);
  EXPECT_EQ(LockOf(kTeleportSlot), 0);
  EXPECT_EQ(LockOf(8), kTeleportLock);
  // Hiding from code releases the cell just as the close button does.
  teleport.Hide();
  EXPECT_EQ(LockOf(8), 0);
}

TEST_F(WorldMapTest, TheServerReleasesOnlyItsOwnLockOnASlotInRange) {
  // A9 is 169 and the next byte is the slot; 33 in hex is 51. The bad messages are checked against
  // slot 7, which must keep its lock. A lock with another code, such as 5, belongs to someone else
  // and stays.
  const struct {
    const char* message;
    int slot;
    uint8_t lock;
    uint8_t after;
  } cases[] = {
      {"A9 07", 7, kTeleportLock, 0},
      {"A9 07", 7, 5, 5},                          // another window's lock
      {"A9 00", 7, kTeleportLock, kTeleportLock},  // slot 0
      {"A9 33", 7, kTeleportLock, kTeleportLock},  // slot 51
      {"A9", 7, kTeleportLock, kTeleportLock},     // cut
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    stores.BagLocks[size_t(c.slot)].LockCode = c.lock;
    connect.RevMessage(23, HexBytes(c.message));
    EXPECT_EQ(LockOf(c.slot), c.after);
  }
}

TEST_F(WorldMapTest, TheTeleportsConditionReportReachesTheBag) {
  // A8 is 168, 07 the slot, and the last four bytes are the value with the lowest byte first: 2A
  // 00 00 00 = 42. The two messages below carry 5, so the value staying at 42 shows that neither
  // was applied.
  connect.RevMessage(23, HexBytes("A8 01 07 2A 00 00 00"));
  EXPECT_EQ(stores.Bag[kTeleportSlot].Condition, 42);
  connect.RevMessage(23, HexBytes("A8 01 07 05 00 00"));  // cut
  EXPECT_EQ(stores.Bag[kTeleportSlot].Condition, 42);
  connect.RevMessage(23, HexBytes("A8 01 37 05 00 00 00"));  // slot 55: nothing
  EXPECT_EQ(stores.Bag[kTeleportSlot].Condition, 42);
}

TEST_F(WorldMapTest, TheBagsUsesOpenTheCompassAndTheTeleportWindow) {
  // Both hook tables are changed in this test, so they are held in scopes of their own.
  ScopedGlobal<TItemUseNeighbours> n1{ItemUseNeighbours};
  ScopedGlobal<TItemRuleNeighbours> n2{ItemRuleNeighbours};
  std::vector<uint16_t> others;
  ItemRuleNeighbours.ItemWindows.Clear();
  // Registered before InstallWorldMaps, and still the one called for item 34179 afterwards.
  RegisterItemWindow(
      34179, [&others](uint8_t, uint16_t id) { others.push_back(id); }, "tests");
  InstallWorldMaps();
  OpenItemWindow(kCompassSlot, kCompassItem);
  EXPECT_TRUE(compass.Visible);
  OpenItemWindow(kTeleportSlot, 34179);
  EXPECT_EQ(others, std::vector<uint16_t>{34179});
  player.SceneId = 12300;
  // The teleport window is reached through its own hook with slot and variant, while the compass
  // above opens through the table of item windows.
  ItemUseNeighbours.UseMagicMap(kTeleportSlot, 1);
  EXPECT_TRUE(teleport.Visible);
  // The loader's makers are not held by any ScopedGlobal here, so they are emptied by hand to keep
  // them from reaching later tests.
  for (const char* name : {"THL_WorldMapForm", "TMagicMap", "TGlobaForm"}) SetLoaderMaker(name, {});
}

}  // namespace

}  // namespace world_map_test

// The event manager's scene entry, loading and freeing: which file a scene loads, the event
// NPC figures, the zones and door lights, and the runtime objects.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/scoped_global.h"
#include "common/ui_harness.h"
#include "event_fixture.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/RE_CompoundForm.h"
#include "items/RE_GarageForm.h"
#include "platform/sdl/sdl_audio.h"
#include "shell/DZ_Game.h"
#include "sound/SoundManage.h"
#include "sound/wb_WaveStream.h"
#include "soundwriters/sound_writers.h"
#include "support/big5_literal.h"
#include "world/GameFunctions.h"

namespace event_manage_test {

namespace {

using testing_support::AddDoor;
using testing_support::AddEvent;
using testing_support::AddNpc;
using testing_support::EventTest;
using testing_support::kKindNineNpc;
using testing_support::kKindTenNpc;
using testing_support::kPlainNpc;
using testing_support::NewScene;

// Loads whole scenes through the real archive reader and checks the runtime objects that come out:
// figures, zones, lights, menus, fights and events. Scene records count their entries from 1,
// which is why the tests fill index 1 first.
class EventManageTest : public EventTest {
 protected:
  // An archive whose members each hold NPCs in the number of their index, so the loaded
  // file can be told by the role count.
  void MakeNumberedArchive(const std::vector<uint16_t>& numbers) {
    std::vector<eventwriters::TEveMember> members;
    int n = 0;
    for (const uint16_t number : numbers) {
      TRE_Scene scene = NewScene();
      ++n;
      // The first number given gets one NPC, the second two, and so on, set 40 pixels apart.
      for (int k = 0; k < n; ++k) AddNpc(scene, kPlainNpc, 1, 100 + 40 * k, 100);
      members.push_back(Member(number, scene));
    }
    MakeManager(members);
  }
};

TEST_F(EventManageTest, WhichFileASceneLoads) {
  // The order of adding matters: the first template serves scenes 61501 to 61510, the second 61511
  // to 61520. So 61505 leads to 20001 and 61515 to 20002.
  dupMis_.AddTemplate(20001, 3);
  dupMis_.AddTemplate(20002, 4);
  // The place in this list is the expected role count: 10001 gives 1, 12003 gives 2, 10000 gives
  // 3, up to 20002 with 7.
  MakeNumberedArchive({10001, 12003, 10000, 10083, 20001, 63600, 20002});
  struct Case {
    uint16_t scene;
    uint8_t floorState;
    int roles;  // which member was loaded
    uint16_t fileNumber;
  } cases[] = {
      {10001, 0, 1, 10001}, {63600, 0, 3, 10000},  // a home on its indoor floor
      {63600, 1, 3, 10000}, {63600, 3, 4, 10083},  // a special floor
      {63600, 5, 6, 63600},                        // no special floor: the home's own number
      {61505, 0, 5, 20001},                        // a copy scene: its template's
      {61515, 0, 7, 20002}, {61521, 0, 2, 61521},  // beyond the copies in use: unknown, 12003
      {10002, 0, 2, 10002},
  };
  // All cases run on one manager, so each load must also clear away the scene before it.
  for (const Case& c : cases) {
    MapPlayer.SetScene(c.scene);
    MapPlayer.SetHomeFloor(c.floorState);
    manage_->FloorStates[c.floorState % 5] = 1;  // the size kind does not choose the file
    // SceneFileNumber gives the number that is looked for first. For 10002 it stays 10002 although
    // the archive has no such member; the step to 12003 shows only in the role count of 2.
    EXPECT_EQ(manage_->SceneFileNumber(), c.fileNumber) << c.scene;
    manage_->LoadSceneEvents();
    EXPECT_EQ(manage_->RoleCount, c.roles) << c.scene << " " << int(c.floorState);
    EXPECT_EQ(g_MapNpcs.Count, c.roles) << c.scene;
    // The slot after the last figure must be empty. Scene 61515 leaves seven figures and 61521
    // then loads two, so a leftover would show in slot 3.
    EXPECT_EQ(g_MapNpcs[static_cast<size_t>(c.roles) + 1], nullptr) << c.scene;
  }
  // Falling back to 12003 is normal and shows no message.
  EXPECT_TRUE(boxes_.texts.empty());
}

TEST_F(EventManageTest, BothMissingShowsTheBox) {
  MakeNumberedArchive({10001});
  // Neither 10050 nor the fallback 12003 is in the archive.
  MapPlayer.SetScene(10050);
  manage_->LoadSceneEvents();
  EXPECT_EQ(boxes_.texts, std::vector<std::string>{
                              "erg中找不到10050.eveIn <procedure TEventManage.LoadEventFile>"_b5});
  EXPECT_EQ(manage_->RoleCount, 0);
  // Slot 0 holds a figure even when no role was loaded; the scene's NPCs start at slot 1.
  EXPECT_NE(g_MapNpcs[0], nullptr);
}

TEST_F(EventManageTest, ABrokenFileLoadsNothing) {
  TRE_Scene scene = NewScene();
  // A linked count of 11 makes the reader refuse the scene file, though the member itself is
  // found.
  AddNpc(scene, kPlainNpc, 1, 100, 100).LinkedCount = 11;
  MakeManager({Member(10001, scene)});
  MapPlayer.SetScene(10001);
  manage_->LoadSceneEvents();
  // Stops the test here if there are fewer boxes, because the next line reads the fourth.
  ASSERT_EQ(boxes_.texts.size(), 4u);
  EXPECT_EQ(boxes_.texts[3], "Open EveMrg Error!!");
  EXPECT_EQ(manage_->RoleCount, 0);
}

TEST_F(EventManageTest, EnterSceneBelow10000StopsAfterTheResets) {
  std::vector<std::string> calls;
  // Only mark 53 is set, and that is enough for the task check to be sent.
  EventNeighbours.TaskMark = [](int mark) -> uint8_t { return mark == 53 ? 1 : 0; };
  EventNeighbours.SendTaskCheck = [&] { calls.push_back("24/5"); };
  EventNeighbours.ClearCamps = [&] { calls.push_back("camps"); };
  TRe_GarageForm garage;
  testing_support::ScopedGlobal<TRe_GarageForm*> garageGlobal(Re_GarageForm, &garage);
  garage.Show();
  // The fallback holds one NPC, so a role count of 0 at the end proves that no load was tried, not
  // that one came up empty.
  MakeNumberedArchive({12003});
  g_HumManage->SetPointedObject(1501);
  g_HumManage->SetSelectedObject(1501);
  MapPlayer.SetScene(10001);
  // The last value below the limit. Pointed and selected figures are dropped and the garage is
  // closed, but the scene number, the camps and the events are left alone.
  manage_->ArrivalScene = 9999;
  manage_->EnterScene();
  EXPECT_EQ(calls, (std::vector<std::string>{"24/5"}));
  EXPECT_FALSE(garage.Visible);
  EXPECT_EQ(g_HumManage->Pointed.Flag, 0);
  EXPECT_EQ(g_HumManage->Selected.Flag, 0);
  EXPECT_EQ(MapPlayer.SceneId(), 10001);
  EXPECT_EQ(manage_->RoleCount, 0);
}

TEST_F(EventManageTest, EnterScenePutsThePlayerThereAndLoadsTheEvents) {
  std::vector<std::string> calls;
  EventNeighbours.ClearCamps = [&] { calls.push_back("camps"); };
  testing_support::UIHarness h;
  TSe_TalkMsgFormPlus& askBox = h.AddWindow<TSe_TalkMsgFormPlus>();
  // Declared after the window it points to, so the global is restored before the window is
  // destroyed.
  testing_support::ScopedGlobal<TSe_TalkMsgFormPlus*> askGlobal(AskTalkMsgForm, &askBox);
  askBox.Show();
  ASSERT_TRUE(g_Player->AddPet(2, kPlainNpc));
  MakeNumberedArchive({12003, 10001});
  manage_->LastZone = 3;
  // State left from the scene before. If any of these flags outlived the arrival, the new scene
  // would begin inside an event that is no longer loaded.
  manage_->EventBusy = manage_->AwaitingReply = manage_->InEvent = 1;
  manage_->ZoneTrigger = {2, 10001, 8};
  // Speeds unlike the defaults, so the reset on arrival can be seen.
  g_Player->MoveSpeed = 0.5;
  g_Player->DefaultSpeed = 0;
  manage_->ArrivalScene = 10001;
  manage_->ArrivalX = 410;
  manage_->ArrivalY = 230;
  manage_->EnterScene();
  EXPECT_EQ(MapPlayer.SceneId(), 10001);
  EXPECT_EQ(g_Player->PosX, 410);
  // The player's cell drops the fraction: 410 / 20 = 20.5 gives 20, and 230 / 20 = 11.5 gives 11.
  EXPECT_EQ(g_Player->CellX, 20);
  EXPECT_EQ(g_Player->CellY, 11);
  EXPECT_EQ(g_Player->TargetY, 230);
  EXPECT_EQ(g_Player->MoveSpeed, kDefaultMoveSpeed);
  EXPECT_EQ(g_Player->DefaultSpeed, 1);
  EXPECT_EQ(manage_->LastZone, 0);
  EXPECT_EQ(manage_->EventBusy, 0);
  EXPECT_EQ(manage_->AwaitingReply, 0);
  EXPECT_EQ(manage_->InEvent, 0);
  EXPECT_EQ(manage_->ZoneTrigger.Kind, 0);
  // 10001 is the second member of the archive, hence two NPCs.
  EXPECT_EQ(manage_->RoleCount, 2);
  // The screen position has to be taken from the view as it stands after the arrival, not from the
  // old one.
  EXPECT_EQ(g_Player->ScreenX, 410 - Map->ViewX);
  EXPECT_EQ(calls, (std::vector<std::string>{"camps"}));
  EXPECT_FALSE(askBox.Visible) << "the shared question box is put away";
  // The pet comes along, on the trail around the arrival point.
  const TFollowNpc& pet = *g_Player->Pet(2);
  EXPECT_GE(pet.PosX, 410);
  EXPECT_LT(pet.PosX, 410 + 30);
  EXPECT_GE(pet.PosY, 230);
  EXPECT_LT(pet.PosY, 230 + 30);
}

TEST_F(EventManageTest, NpcFigures) {
  TRE_Scene scene = NewScene();
  TRe_Npc& standing = AddNpc(scene, kPlainNpc, 1, 200, 300);
  standing.Facing = 3;
  standing.Speed = 4;
  standing.SignNumber = 7;
  AddNpc(scene, kPlainNpc, 1, 240, 300).Flags = 4;           // hidden
  AddNpc(scene, 38021, 1, 280, 300);                         // sprite marker
  AddNpc(scene, kKindTenNpc, 1, 320, 300);                   // kind 10
  TRe_Npc& clicked = AddNpc(scene, kPlainNpc, 4, 360, 300);  // a click area
  clicked.ClickHalfWidth = 20;
  clicked.ClickHalfHeight = 30;
  AddNpc(scene, kKindTenNpc, 1, 400, 300);
  LoadScene(scene);
  ASSERT_EQ(g_MapNpcs.Count, 6);
  // Object numbers are 1500 plus the slot, so slot 0 has 1500 and the first NPC of the scene 1501.
  // PointAt in the fixture counts on this.
  EXPECT_EQ(g_MapNpcs[0]->ObjectNo, 1500);
  const TMapNpc& npc = *MapNpc(1);
  EXPECT_EQ(npc.ObjectNo, 1501);
  EXPECT_EQ(npc.Id, kPlainNpc);
  EXPECT_EQ(npc.Name, "npc10001");
  EXPECT_EQ(npc.PosX, 200);
  EXPECT_EQ(npc.TargetY, 300);
  EXPECT_EQ(npc.SignNumber, 7);
  EXPECT_EQ(npc.Frame, 8 + 6);  // facing code 3 is direction 6, standing
  // Speed 4 in the scene record becomes 0.08, which is 0.02 for each step of speed.
  EXPECT_DOUBLE_EQ(npc.MoveSpeed, 0.08);
  EXPECT_EQ(npc.WalkMode, 1);
  EXPECT_EQ(npc.VisState, 1);
  // 2 is the hidden state and comes from flag 4; the figure is still made and keeps its slot, so
  // the numbers of the NPCs after it do not shift.
  EXPECT_EQ(MapNpc(2)->VisState, 2);
  // Id 38021 alone gets the marker, and with it half the usual scale of 10.
  EXPECT_EQ(MapNpc(3)->SpriteMarker, 172);
  EXPECT_EQ(MapNpc(3)->ScaleX, 5);
  EXPECT_EQ(MapNpc(1)->SpriteMarker, 0);
  EXPECT_EQ(MapNpc(1)->ScaleX, 10);
  EXPECT_EQ(MapNpc(5)->Frame, 8 + 4);  // a click area faces 4
  // For a click area these two fields carry the half width and half height of the area.
  EXPECT_EQ(MapNpc(5)->NoWaitA, 20);
  EXPECT_EQ(MapNpc(5)->NoWaitB, 30);
  // The list of kind 10 figures holds their slots, starts at index 1 and ends with a 0. The fourth
  // and sixth NPCs are of that kind.
  EXPECT_EQ(g_KindTenMapNpcs[1], 4);
  EXPECT_EQ(g_KindTenMapNpcs[2], 6);
  EXPECT_EQ(g_KindTenMapNpcs[3], 0);

  // Shown whatever the flags while the developer switch is on.
  manage_->ShowAllEventNpcs = true;
  // The scene is loaded again so that the figures are made with the switch on.
  manage_->LoadSceneEvents();
  EXPECT_EQ(MapNpc(2)->VisState, 1);
}

TEST_F(EventManageTest, TheSwitchedNpcKeepsItsStateWhileTheServerSwitchIsSet) {
  TRE_Scene scene = NewScene();
  AddNpc(scene, 38010, 1, 200, 300).Flags = 4;
  // Set before the load, which decides the figure's state. With the flag at 1 the NPC is shown in
  // spite of its hidden flag 4; at 0 the flag counts again and the state is 2.
  g_Player->NpcRuleFlag = 1;
  LoadScene(scene);
  EXPECT_EQ(MapNpc(1)->VisState, 1);
  g_Player->NpcRuleFlag = 0;
  manage_->LoadSceneEvents();
  EXPECT_EQ(MapNpc(1)->VisState, 2);
}

TEST_F(EventManageTest, AStandingNpcBlocksTwoCells) {
  TRE_Scene scene = NewScene();
  AddNpc(scene, kPlainNpc, 1, 210, 300);            // cell (11, 15): cells (11, 14) and (11, 15)
  AddNpc(scene, kPlainNpc, 1, 400, 400).Flags = 4;  // hidden: nothing
  AddNpc(scene, kKindNineNpc, 1, 600, 600);         // kind 9: nothing
  TRe_Npc& area = AddNpc(scene, kPlainNpc, 5, 800, 800);  // a click area: nothing
  area.ClickHalfWidth = 10;
  LoadScene(scene);
  // Counts the blocked bit over the whole grid, which the fixture has set to 0. A total of 2 shows
  // that the hidden NPC, the kind 9 one and the click area marked nothing anywhere.
  int marked = 0;
  for (const auto& column : Map->WalkGrid)
    for (const uint8_t cell : column) marked += (cell & 4) != 0;
  EXPECT_EQ(marked, 2);
  // The grid is indexed by column first, then row.
  EXPECT_EQ(Map->WalkGrid[11][14], 4);
  EXPECT_EQ(Map->WalkGrid[11][15], 4);
  // Takes the mark back, so the cell can be walked again once the NPC leaves it.
  MapNpc(1)->UnblockCell();
  EXPECT_EQ(Map->WalkGrid[11][15], 0);
}

TEST_F(EventManageTest, TheWideNpcBlocksItsBlock) {
  TRE_Scene scene = NewScene();
  AddNpc(scene, 15166, 1, 200, 200);
  LoadScene(scene);
  int marked = 0;
  for (const auto& column : Map->WalkGrid)
    for (const uint8_t cell : column) marked += (cell & 4) != 0;
  // Id 15166 marks ten cells where a plain NPC marks two.
  EXPECT_EQ(marked, 10);
  EXPECT_EQ(Map->WalkGrid[10][12], 4);
}

TEST_F(EventManageTest, PatrolsKeepThirtyPoints) {
  TRE_Scene scene = NewScene();
  TRe_Npc& guard = AddNpc(scene, kPlainNpc, 2, 100, 100);
  // Each point can be told by its number: point 30 is (130, 230) with a wait of 300.
  for (int k = 1; k <= 50; ++k) guard.Points[static_cast<size_t>(k)] = {100 + k, 200 + k, 10 * k};
  guard.PointCount = 50;
  LoadScene(scene);
  const TMapNpc& npc = *MapNpc(1);
  EXPECT_EQ(npc.WalkMode, 4);
  // Fifty points are in the record but the figure keeps 30; the rest are dropped without failing
  // the load.
  EXPECT_EQ(npc.PathCount, 30);
  // Index 0 is the NPC's own place, and the points of the record follow from 1.
  EXPECT_EQ(npc.PathPoints[0], (TPoint{100, 100}));
  EXPECT_EQ(npc.PathPoints[30], (TPoint{130, 230}));
  EXPECT_EQ(npc.PointWaits[30], 300);
  // Slot 31 stays empty, which shows that the cut comes before the copying and not only in the
  // count.
  EXPECT_EQ(npc.PathPoints[31], (TPoint{}));
}

TEST_F(EventManageTest, WanderersDrawTheirPoints) {
  TRE_Scene scene = NewScene();
  TRe_Npc& dragon = AddNpc(scene, kPlainNpc, 3, 1000, 500);
  dragon.PointCount = 2;
  // Both points are offsets from the NPC's place (1000, 500). The first gives the area's corner,
  // (1020, 510), and the wait; the second gives the opposite corner, so the area is 120 - 20 = 100
  // wide and 60 - 10 = 50 high.
  dragon.Points[1] = {20, 10, 1500};
  dragon.Points[2] = {120, 60, 0};
  // Must come before the load, because the points are drawn while the figure is made.
  clock_.ScriptRandom({7, 3});
  LoadScene(scene);
  const TMapNpc& npc = *MapNpc(1);
  EXPECT_EQ(npc.WalkMode, 3);
  EXPECT_EQ(npc.WaitMs, 1500);
  EXPECT_EQ(npc.AreaX, 1020);
  EXPECT_EQ(npc.AreaW, 100);
  EXPECT_EQ(npc.AreaH, 50);
  EXPECT_EQ(npc.PathPoints[1], (TPoint{1020, 510}));
  // The first two draws, x before y: 1020 + 7 and 510 + 3.
  EXPECT_EQ(npc.PathPoints[2], (TPoint{1027, 513}));
  EXPECT_EQ(npc.PathCount, 30);
  // The index begins at the last point, not at the first.
  EXPECT_EQ(npc.PathIndex, 30);
  // Only two draws are scripted, so the later points are checked by range alone: from 1020 up to
  // but not including 1020 + 100.
  for (int k = 2; k <= 30; ++k) {
    EXPECT_GE(npc.PathPoints[static_cast<size_t>(k)].X, 1020);
    EXPECT_LT(npc.PathPoints[static_cast<size_t>(k)].X, 1120);
  }
}

TEST_F(EventManageTest, ZonesAndLights) {
  TRE_Scene scene = NewScene();
  // From its first corner (3, 4), as wide and high as the corners are apart.
  TRE_Door& large = AddDoor(scene, 3, 4, 1, 5, 0, 3);
  // The light point is an offset from the door's upper left corner in pixels, not a place on the
  // map.
  large.LightX = 10;
  large.LightY = 6;
  TRE_Door& small = AddDoor(scene, 10, 10, 10, 10, 0, 2);
  small.LightX = 5;
  TRE_Door& none = AddDoor(scene, 20, 20, 20, 20, 0, 1);
  none.LightX = 5;
  AddDoor(scene, 1, 1, 1, 1, 0, 3);  // the light point (0, 0): no light
  // The count is raised first, so the new entry gets number 1 and is included in the count.
  TRE_Mine& mine = scene.Mines.Make(++scene.Mines.Count);
  mine.Id = 1;
  mine.X = 2;
  mine.Y = 2;
  mine.Column2 = 3;
  mine.Row2 = 2;
  MakeManager({Member(10001, scene)});
  // Set before the load, which adds the offset to the zones and the lights.
  Map->ScreenOffsetX = 16;
  Map->ScreenOffsetY = 8;
  MapPlayer.SetScene(10001);
  manage_->LoadSceneEvents();
  const TDoor& door = *manage_->Door(1);
  // Cells + map offset, once.
  EXPECT_EQ(door.Left, 40 + 16);
  EXPECT_EQ(door.Top, 60 + 8);
  // Columns 3 and 1 take in 3 cells, so 60 pixels, and rows 4 and 5 take in 2, so 40. The second
  // corner lies to the left of the first, yet the width stays positive.
  EXPECT_EQ(door.Width, 60);
  EXPECT_EQ(door.Height, 40);
  // Light code 3 gives kind 1, code 2 gives kind 2 and code 1 gives kind 0, which has no light.
  EXPECT_EQ(door.LightKind, 1);
  EXPECT_EQ(manage_->Door(2)->LightKind, 2);
  EXPECT_EQ(manage_->Door(3)->LightKind, 0);
  const TMine& area = *manage_->Mine(1);
  EXPECT_EQ(area.Left, 20 + 16);
  // Both end columns belong to the area: 2 to 3 is two cells, 40 pixels.
  EXPECT_EQ(area.Width, 40);
  EXPECT_EQ(area.Height, 20);
  // Four doors leave two lights. The third door has no light kind and the fourth has its light
  // point at (0, 0).
  ASSERT_EQ(CY_Door->Count, 2);
  EXPECT_EQ(CY_Door->Lights[1]->FrameCount, 13);
  EXPECT_EQ(CY_Door->Lights[1]->X, 40 + 10 + 16);
  EXPECT_EQ(CY_Door->Lights[1]->Y, 60 + 6 + 8);
  EXPECT_EQ(CY_Door->Lights[1]->FrameTime, 300);
  EXPECT_EQ(CY_Door->Lights[1]->AlphaLevel, 24);
  EXPECT_EQ(CY_Door->Lights[2]->FrameCount, 4);
  // Loading again places the lights anew.
  manage_->LoadSceneEvents();
  EXPECT_EQ(CY_Door->Count, 2);
  // Still 40 + 16: a second load must not add the map offset to a zone that already has it.
  EXPECT_EQ(manage_->Door(1)->Left, 56);
}

TEST_F(EventManageTest, MenusFightsAndEvents) {
  TRE_Scene scene = NewScene();
  TInteract& menu = scene.Interacts.Make(++scene.Interacts.Count);
  menu.Id = 1;
  menu.MenuKind = 2;
  menu.EntryCount = 4;
  menu.Entries[1] = {0, 5, 1, 1};
  // Entries 2 and 3 carry the same last two values and form the list, so the menu's list starts at
  // entry 2 and has 2 entries.
  menu.Entries[2] = {0, 6, 2, 3};
  menu.Entries[3] = {0, 7, 2, 3};
  menu.Entries[4] = {0, 8, 0, 2};
  TBattle& battle = scene.Battles.Make(++scene.Battles.Count);
  battle.Id = 1;
  battle.MusicCode = 3;
  battle.ValueByte = 9;
  // More fighters than a side can hold: the runtime fight keeps 20 of the 25.
  battle.LeftCount = 25;
  for (int k = 1; k <= 25; ++k) battle.Left[static_cast<size_t>(k)] = {static_cast<uint16_t>(k), 1};
  battle.RightCount = 1;
  battle.Right[1] = {12001, 2};
  AddEvent(scene, 1);
  TEveData& fight = AddEvent(scene, 2);
  fight.ConditionCount = 1;
  // Conditions and results count from 1 here but from 0 in the runtime event, so
  // Conditions[1].Results[1] is read back below as Conditions[0].Results[0].
  fight.Conditions[1].ResultCount = 1;
  fight.Conditions[1].Results[1].Category = 4;
  fight.Conditions[1].Results[1].SubType = 1;
  fight.Conditions[1].Results[1].Detail = 1;
  LoadScene(scene);
  const TSurface& surface = *manage_->Surface(1);
  EXPECT_EQ(surface.MenuKind, 1);
  EXPECT_EQ(surface.FirstListEntry, 2);
  EXPECT_EQ(surface.ListCount, 2);
  EXPECT_TRUE(surface.Entries[4].Present);
  EXPECT_FALSE(surface.Entries[5].Present);
  const TFight& event = *manage_->Fight(1);
  EXPECT_EQ(event.MusicCode, 3);
  EXPECT_EQ(event.Value, 9);
  EXPECT_EQ(event.Left.size(), 20u);
  EXPECT_EQ(event.Right[0].Id, 12001);
  EXPECT_EQ(manage_->EventCount, 2);
  // The second argument of AddEvent decides the flag: 1 gives an event with the click flag, 2 one
  // with the open flag.
  EXPECT_TRUE(manage_->EventById(1)->ClickFlag);
  EXPECT_TRUE(manage_->EventById(2)->OpenFlag);
  // The fight result names its battle.
  EXPECT_EQ(manage_->EventById(2)->Conditions[0].Results[0].Code, 3);
  EXPECT_EQ(manage_->EventById(2)->Conditions[0].Results[0].E, 1);
  // Numbers outside the loaded events give null instead of a neighbouring entry: one past the
  // count of 2, zero, and 101.
  EXPECT_EQ(manage_->EventById(3), nullptr);
  EXPECT_EQ(manage_->EventById(0), nullptr);
  EXPECT_EQ(manage_->EventById(101), nullptr);
}

TEST_F(EventManageTest, AnEventLinkedTwiceIsFreedOnce) {
  TRE_Scene scene = NewScene();
  AddEvent(scene, 2);
  TRe_Npc& a = AddNpc(scene, kPlainNpc, 1, 100, 100);
  // With the two links here, the one of the second NPC and the one of the door, four links lead to
  // the same event. They share one object, so freeing must not go by the links.
  a.LinkedCount = 2;
  a.LinkedEvents[1] = 1;
  a.LinkedEvents[2] = 1;
  TRe_Npc& b = AddNpc(scene, kPlainNpc, 1, 200, 100);
  b.LinkedCount = 1;
  b.LinkedEvents[1] = 1;
  AddDoor(scene, 5, 5, 5, 5, 1);
  LoadScene(scene);
  manage_->FreeSceneEvents();
  EXPECT_TRUE(boxes_.texts.empty());
  EXPECT_EQ(manage_->EventCount, 0);
  EXPECT_EQ(g_MapNpcs.Count, 0);
  // Freeing empties slot 0 as well, unlike a load that finds no roles.
  EXPECT_EQ(g_MapNpcs[0], nullptr);
  EXPECT_EQ(manage_->Role(1), nullptr);
}

// The arrival stops the centre effect, the ambient loops, the effects and the music, one
// after the other, with no pause between them.
TEST_F(EventManageTest, SoundStopsWithoutPauses) {
  testing_support::UIHarness h;
  h.AddSolidPicture("T5", 8, 56, 0x00FF00);
  // The display factory returns null because no display is needed; the form is here for its audio
  // factory.
  TForm1 form{[](const TDisplayRequest&) { return std::unique_ptr<platform::Display>(); }};
  form.AudioFactory = [] { return platform::MakeNullAudioDevice(); };
  InitSound();
  ASSERT_NE(Sound, nullptr);
  folder_.Write("Sound/a.wav", soundwriters::MakePcmWave(2, 44100, 16, std::vector<int16_t>(8000)));
  ShowCenterEffect("T5", 50);
  PlayAmbientSound("Sound\\a.wav", 0, 0, 10, 10, 100);
  PlaySoundFile("Sound\\a.wav");
  Sound->Streams[kMusicSlot]->SetFileName("Sound\\a.wav");
  Sound->Streams[kMusicSlot]->Play();
  // Lists the slots that are playing, lowest first.
  const auto playing = [] {
    std::vector<int> slots;
    for (int i = 0; i < kSoundSlots; ++i) {
      if (Sound->Streams[static_cast<size_t>(i)]->Playing()) slots.push_back(i);
    }
    return slots;
  };
  ASSERT_TRUE(CenterEffectOn());
  // Without this check the empty list after the load would prove nothing, since the sounds might
  // never have started.
  ASSERT_EQ(playing(), (std::vector<int>{kMusicSlot, kFirstAmbientSlot, kFirstEffectSlot}));

  MakeNumberedArchive({12003});
  // The fake clock does not move by itself, so an equal tick after the load means that no step of
  // the stopping waited.
  const uint32_t tick = clock_.GetTickCount();
  MapPlayer.SetScene(10001);
  manage_->LoadSceneEvents();
  EXPECT_FALSE(CenterEffectOn());
  EXPECT_TRUE(playing().empty());
  EXPECT_EQ(clock_.GetTickCount(), tick);
  FreeSound();
  // The ready flag is a global and would otherwise carry over into the next test.
  SoundReady = 0;
}

TEST_F(EventManageTest, TheWayMarkFollowsTheDoorsInAHome) {
  TRE_Scene scene = NewScene();
  AddDoor(scene, 2, 3, 2, 3, 0);
  AddDoor(scene, 5, 6, 5, 6, 0);
  std::vector<std::string> calls;
  EventNeighbours.PlaceWayMark = [&](int32_t x, int32_t y) {
    calls.push_back(std::to_string(x) + "," + std::to_string(y));
  };
  EventNeighbours.HideWayMark = [&] { calls.push_back("hide"); };
  MakeManager({Member(10000, scene), Member(10001, scene)});
  // 63501 is a home and loads file 10000, which holds the same doors as 10001. Only the kind of
  // scene differs between the two halves of the test.
  MapPlayer.SetScene(63501);
  manage_->LoadSceneEvents();
  // The mark is placed once for each door, at the corner of its cell: (2 - 1) * 20 = 20 and (3 -
  // 1) * 20 = 40 for the first. The last door's place is the one that stays.
  EXPECT_EQ(calls, (std::vector<std::string>{"20,40", "80,100"}));
  calls.clear();
  MapPlayer.SetScene(10001);
  manage_->LoadSceneEvents();
  // Outside a home each door hides the mark instead, hence two calls.
  EXPECT_EQ(calls, (std::vector<std::string>{"hide", "hide"}));
}

TEST(DupMisManageTest, CopyScenes) {
  TDupMisManage manage;
  // With no templates added, a number inside the copy range is still not a copy scene.
  EXPECT_FALSE(manage.IsDupScene(61501));
  EXPECT_EQ(manage.GetTemplateScene(61501), 0);
  for (const uint16_t scene : {20001, 20002, 20003}) manage.AddTemplate(scene, 1);
  struct Case {
    uint16_t scene;
    uint16_t templateScene;
  } cases[] = {{61500, 0},     {61501, 20001}, {61510, 20001}, {61511, 20002},
               {61530, 20003}, {61531, 0},     {1000, 0},      {65535, 0}};
  // Each template has ten copies from 61501 on: 61510 is 9 past the start, so 9 / 10 = 0 picks the
  // first, 61511 gives 10 / 10 = 1 and the second. 61531 gives 3, one more than the last index of
  // three templates, and so is no copy scene.
  for (const Case& c : cases) {
    EXPECT_EQ(manage.IsDupScene(c.scene), c.templateScene != 0) << c.scene;
    EXPECT_EQ(manage.GetTemplateScene(c.scene), c.templateScene) << c.scene;
  }
  // Forty templates are more than the copy range serves. It ends at 61850, which is 349 / 10 = 34
  // and so the 35th template, 20035; 61851 is refused although a 36th template exists.
  for (int n = 4; n <= 40; ++n) manage.AddTemplate(static_cast<uint16_t>(20000 + n), 1);
  EXPECT_TRUE(manage.IsDupScene(61850));
  EXPECT_EQ(manage.GetTemplateScene(61850), 20035);
  EXPECT_FALSE(manage.IsDupScene(61851));
}

}  // namespace

}  // namespace event_manage_test

// The ways an event starts, on the fake clock: walking onto a zone, walking up to an event
// NPC, clicking one or a zone; the requests they send; the chaser, the NPC slots and the
// developer view.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "characters/FigureNeighbours.h"
#include "common/scoped_global.h"
#include "common/temp_folder.h"
#include "event_fixture.h"
#include "shell/DZ_GameGlobals.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"
#include "ui/jo_Cursor.h"

namespace triggers_test {

namespace {

using testing_support::AddDoor;
using testing_support::AddEvent;
using testing_support::AddNpc;
using testing_support::EventTest;
using testing_support::HexBytes;
using testing_support::kPlainNpc;
using testing_support::NewScene;
using testing_support::ToHex;

// Drives the event manager by placing the player, pointing at an NPC or clicking a zone, then
// compares the requests it sends. A started event raises EventBusy and AwaitingReply, which hold
// back further starts until EndEvent clears them in place of the server's answer. Check lets
// enough time pass on the fake clock for the paced trigger check to run, while direct calls to
// CheckTriggers leave the timing to the test. LastZone also carries over between checks, so some
// tests reset it by hand.
class TriggersTest : public EventTest {
 protected:
  // Reading empties the record, so each expectation sees only the requests made since the previous
  // call.
  std::vector<std::string> Sent() {
    std::vector<std::string> hex;
    for (const std::string& message : sent) hex.push_back(ToHex(message));
    sent.clear();
    return hex;
  }
  // After a request the server's answer ends the event.
  void EndEvent() {
    manage_->EventBusy = 0;
    manage_->AwaitingReply = 0;
    manage_->CheckRequested = 0;
  }
};

// Major 20 is 0x14, followed by the trigger kind 8 for walking on and zone 2 with its low byte
// first.
const std::string kZoneWalk2 = "14 08 02 00";

// Two adjacent zones linking events without flags (2 and 3 link event 9, which is missing).
TRE_Scene TwoZones() {
  TRE_Scene scene = NewScene();
  AddEvent(scene, 0);
  // Corners are cells of 20 pixels counted from 1, with both ends included: columns 1 to 2 cover x
  // 0 to 39.
  AddDoor(scene, 1, 1, 2, 2, 1);      // x 0..39, y 0..39
  AddDoor(scene, 3, 1, 4, 2, 9);      // x 40..79: its event is missing
  AddDoor(scene, 10, 10, 10, 10, 0);  // no linked events
  return scene;
}

// A check runs after more than 200 ms or more than 20 pixels of movement; exactly 200 or 20 is not
// enough. The two do not add up, so 100 ms with 15 pixels is still too early.
TEST_F(TriggersTest, PacedBy200MsAnd20Pixels) {
  LoadScene(TwoZones());
  PlacePlayer(500, 500);
  manage_->CheckTriggers();  // the first check runs
  PlacePlayer(10, 10);       // into zone 1, 490 + 490 pixels away: checked at once
  manage_->CheckTriggers();
  ASSERT_EQ(Sent().size(), 1u);
  EndEvent();
  manage_->LastZone = 0;
  struct Case {
    uint32_t ms;
    int32_t dx;
    bool checks;
  } cases[] = {{200, 0, false}, {0, 20, false}, {201, 0, true}, {0, 21, true}, {100, 15, false}};
  for (const Case& c : cases) {
    // The last check is set by hand: its time is taken before the clock advances, and its place
    // lies dx pixels left of the player. LastZone is cleared so that zone 1 can start again.
    manage_->CheckTime = platform::GetClock().Now();
    manage_->CheckX = 10 - c.dx;
    manage_->CheckY = 10;
    manage_->LastZone = 0;
    clock_.Advance(c.ms);
    manage_->CheckTriggers();
    EXPECT_EQ(Sent().size(), c.checks ? 1u : 0u) << c.ms << " ms, " << c.dx << " px";
    EndEvent();
  }
}

TEST_F(TriggersTest, WalkingOntoZones) {
  std::vector<std::string> calls;
  EventNeighbours.HideMallForms = [&] { calls.push_back("mall"); };
  LoadScene(TwoZones());
  HeldWalk = 1;
  // Any nonzero value will do here; starting the zone has to bring it back to 0.
  g_Player->ZoneSceneId = 5;
  // The left edge is in, the right one out.
  PlacePlayer(39, 0);
  Check();
  EXPECT_EQ(Sent(), std::vector<std::string>{"14 08 01 00"});
  EXPECT_EQ(manage_->ZoneTrigger.Kind, 8);
  EXPECT_EQ(manage_->ZoneTrigger.Index, 1);
  EXPECT_EQ(manage_->EventBusy, 1);
  EXPECT_EQ(manage_->AwaitingReply, 1);
  EXPECT_EQ(manage_->LastZone, 1);
  // The current object is the manager's own door, compared by address and not by content.
  EXPECT_EQ(manage_->CurrentObject, manage_->Door(1));
  EXPECT_EQ(g_Player->ZoneSceneId, 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"mall"}));
  EXPECT_EQ(HeldWalk, 0) << "the player no longer follows the mouse";
  EndEvent();
  // Standing on inside: once only.
  Check();
  // LastZone still names zone 1, and this alone holds the start back, since EndEvent has cleared
  // the busy flags.
  EXPECT_TRUE(Sent().empty());
  // Zone to zone: the second starts, though its event is missing.
  PlacePlayer(40, 39);
  Check();
  EXPECT_EQ(Sent(), std::vector<std::string>{kZoneWalk2});
  EndEvent();
  // Out of every zone and back: it starts again.
  PlacePlayer(80, 40);
  Check();
  // A check outside every zone forgets the last one, which is what lets zone 2 start a second time
  // below.
  EXPECT_EQ(manage_->LastZone, 0);
  PlacePlayer(79, 39);
  Check();
  EXPECT_EQ(Sent(), std::vector<std::string>{kZoneWalk2});
  EndEvent();
  // A zone without linked events starts nothing.
  manage_->LastZone = 0;
  // Cell 10 covers 180 to 199, so this point lies inside the third zone.
  PlacePlayer(185, 185);
  Check();
  EXPECT_TRUE(Sent().empty());
}

// A blocked check must leave LastZone at 0. If it recorded the zone, a player standing there would
// not start it once the block ended.
TEST_F(TriggersTest, NothingWhileRunningWaitingFightingOrBeforeSceneReady) {
  LoadScene(TwoZones());
  PlacePlayer(10, 10);
  struct Case {
    const char* name;
    std::function<void()> set;
  } cases[] = {
      {"running", [&] { manage_->EventBusy = 1; }},
      {"waiting", [&] { manage_->AwaitingReply = 1; }},
      {"started by the server", [&] { manage_->InEvent = 1; }},
      {"fighting", [&] { g_Player->InFight = 1; }},
      {"scene not ready", [&] { g_HumManage->SceneReady = 0; }},
  };
  for (const Case& c : cases) {
    c.set();
    Check();
    EXPECT_TRUE(Sent().empty()) << c.name;
    EXPECT_EQ(manage_->LastZone, 0) << c.name;
    manage_->EventBusy = manage_->AwaitingReply = manage_->InEvent = 0;
    g_Player->InFight = 0;
    g_HumManage->SceneReady = 1;
  }
  // InFight is not a plain flag: 1 blocks the triggers, but 4 does not.
  g_Player->InFight = 4;  // out of the fight
  Check();
  EXPECT_EQ(Sent().size(), 1u);
}

TEST_F(TriggersTest, ZoneCursorForALight) {
  TRE_Scene scene = NewScene();
  AddEvent(scene, 0);
  AddDoor(scene, 1, 1, 1, 1, 1, 3).LightX = 5;
  LoadScene(scene);
  TMouseInfo mouse(nullptr);
  // The global points at a local object here, so it is set back to null before that object goes
  // out of scope.
  MouseInfo = &mouse;
  PlacePlayer(5, 5);
  Check();
  MouseInfo = nullptr;
  EXPECT_EQ(mouse.GameKind, 10);
}

// NPCs for the proximity tests: 1 plain at (500, 500) linking an open event; 2 linking a
// closed one; 3 with a click area.
TRE_Scene ProximityScene() {
  TRE_Scene scene = NewScene();
  AddEvent(scene, 2);  // 1: open
  AddEvent(scene, 1);  // 2: click only
  TRe_Npc& open = AddNpc(scene, kPlainNpc, 1, 500, 500);
  // Links count from 1. The first names a missing event, so the search has to go on to the second,
  // event 1, for this NPC to start.
  open.LinkedCount = 2;
  open.LinkedEvents[1] = 7;  // missing
  open.LinkedEvents[2] = 1;
  TRe_Npc& closed = AddNpc(scene, kPlainNpc, 1, 1500, 500);
  closed.LinkedCount = 1;
  closed.LinkedEvents[1] = 2;
  TRe_Npc& area = AddNpc(scene, kPlainNpc, 4, 2500, 500);
  area.LinkedCount = 1;
  area.LinkedEvents[1] = 1;
  // An NPC with a click area is left out of the walking check, even when the player stands on it.
  area.ClickHalfWidth = 30;
  area.ClickHalfHeight = 30;
  return scene;
}

// The reach is a square with its edge included, 40 pixels on each axis, or 20 when DefaultSpeed is
// 0: (540, 540) starts and (541, 500) does not.
TEST_F(TriggersTest, WalkingUpToAnNpc) {
  LoadScene(ProximityScene());
  struct Case {
    int32_t x, y;
    uint8_t defaultSpeed;
    bool starts;
  } cases[] = {
      {540, 540, 1, true},   {541, 500, 1, false}, {460, 460, 1, true},
      {520, 520, 0, true},   {521, 500, 0, false}, {1500, 500, 1, false},  // a closed event
      {2500, 500, 1, false},                                               // a click area
  };
  for (const Case& c : cases) {
    g_Player->DefaultSpeed = c.defaultSpeed;
    PlacePlayer(c.x, c.y);
    Check();
    EXPECT_EQ(Sent(),
              c.starts ? std::vector<std::string>{"14 02 01 00"} : std::vector<std::string>{})
        << c.x << "," << c.y;
    if (c.starts) {
      EXPECT_EQ(manage_->NpcTrigger.Kind, 2);
      EXPECT_EQ(manage_->CurrentEventNpc, 1);
      EXPECT_EQ(manage_->CurrentObject, manage_->Role(1));
    }
    EndEvent();
  }
}

TEST_F(TriggersTest, ProximityPausesAndHiddenNpcs) {
  LoadScene(ProximityScene());
  PlacePlayer(500, 500);
  // An NPC rests for 6,000 ms after its last trigger. The loop reaches 5,000 and then 5,799 ms,
  // and Check adds the last 201.
  MapNpc(1)->LastTriggerTime = clock_.Now();
  for (const uint32_t ms : {5000u, 799u}) {
    clock_.Advance(ms);
    manage_->CheckTriggers();
    EXPECT_TRUE(Sent().empty()) << ms;
  }
  Check();  // 6,000 ms after
  EXPECT_EQ(Sent().size(), 1u);
  EndEvent();
  // A zero time ends the pause, so the hidden states alone hold the NPC back in the loop below.
  MapNpc(1)->LastTriggerTime = 0;
  // States 2 and 4 keep the NPC from starting, while state 3 lets it start again.
  for (const uint8_t state : {2, 4}) {
    MapNpc(1)->VisState = state;
    Check();
    EXPECT_TRUE(Sent().empty()) << int(state);
  }
  MapNpc(1)->VisState = 3;
  Check();
  EXPECT_EQ(Sent().size(), 1u);
}

TEST_F(TriggersTest, ClickingAnNpc) {
  std::vector<std::string> calls;
  EventNeighbours.HideMallForms = [&] { calls.push_back("mall"); };
  LoadScene(ProximityScene());
  PlacePlayer(4000, 4000);  // any distance without a click area
  // NPC 2's event does not start by walking up, as the test above shows, but a click starts it.
  PointAt(2);
  manage_->ClickEventNpc();
  EXPECT_EQ(Sent(), std::vector<std::string>{"14 01 02 00"});
  EXPECT_EQ(manage_->NpcTrigger.Kind, 1);
  EXPECT_EQ(manage_->CurrentEventNpc, 2);
  EXPECT_EQ(calls, std::vector<std::string>{"mall"});
  // A click while the event runs and the reply came continues the talk line.
  manage_->AwaitingReply = 0;
  // With the event running and no reply awaited, the click sends nothing and only raises
  // CheckRequested.
  manage_->ClickEventNpc();
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(manage_->CheckRequested, 1);
  // Once the step is done, clicks do nothing more.
  manage_->ClickEventNpc();
  EXPECT_TRUE(Sent().empty());
  EndEvent();
  // Nothing while awaiting a reply or fighting.
  manage_->AwaitingReply = 1;
  manage_->ClickEventNpc();
  manage_->AwaitingReply = 0;
  g_Player->InFight = 2;
  manage_->ClickEventNpc();
  g_Player->InFight = 0;
  EXPECT_TRUE(Sent().empty());
  // An index outside the scene's NPCs is no NPC.
  g_HumManage->SetPointedObject(1500 + 50);
  manage_->ClickEventNpc();
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(manage_->EventBusy, 0);
}

// The same click sends a request in the test above; here the Resting hook alone stops it.
TEST_F(TriggersTest, NoNpcTalksToAPlayerAsleepAtTheInn) {
  testing_support::ScopedGlobal<TSeam<bool()>> resting{FigureNeighbours.Resting,
                                                       [] { return true; }};
  LoadScene(ProximityScene());
  PlacePlayer(4000, 4000);
  PointAt(2);
  manage_->ClickEventNpc();
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(manage_->EventBusy, 0);
}

// The player may stand up to 169 pixels away on each axis, whatever the size of the click area,
// which is 30 by 30 here. The NPC must also have arrived and the player must have no action
// pending.
TEST_F(TriggersTest, ClickAreasReach169Pixels) {
  LoadScene(ProximityScene());
  PointAt(3);
  struct Case {
    int32_t x, y;
    uint8_t arrived;
    uint8_t pending;
    bool starts;
  } cases[] = {
      {2500 + 169, 500 - 169, 1, 0, true},
      {2500 + 170, 500, 1, 0, false},
      {2500, 500 + 170, 1, 0, false},
      {2500, 500, 0, 0, false},  // walking
      {2500, 500, 1, 1, false},  // an action pending
  };
  for (const Case& c : cases) {
    PlacePlayer(c.x, c.y);
    MapNpc(3)->Arrived = c.arrived;
    g_Player->PendingActions = c.pending;
    manage_->ClickEventNpc();
    EXPECT_EQ(Sent().size(), c.starts ? 1u : 0u) << c.x << "," << c.y;
    EndEvent();
  }
}

// Fishing refuses the click with a notice, and so does gathering from another target. Gathering
// from the pointed NPC is let through, but the star map then holds the click without a notice.
TEST_F(TriggersTest, ClickRefusals) {
  std::vector<std::string> notices;
  testing_support::ScopedGlobal<TNoticeNeighbours> noticeGlobal(NoticeNeighbours);
  NoticeNeighbours.System = [&](const std::string& text, uint32_t ms) {
    notices.push_back(text + " " + std::to_string(ms));
  };
  LoadScene(ProximityScene());
  PointAt(1);
  g_Player->Fishing = 1;
  manage_->ClickEventNpc();
  g_Player->Fishing = 0;
  g_Player->AutoGather = 1;
  g_Player->GatherTarget = 1700;
  manage_->ClickEventNpc();
  g_Player->GatherTarget = 1501;  // the pointed NPC is the gathering target
  bool blocked = true;
  EventNeighbours.StarMapBusy = [&] { return blocked; };  // the star map holds the click
  // TalkText shows how far a click got: a refused one keeps it, and an accepted one clears it.
  manage_->TalkText = "kept";
  manage_->ClickEventNpc();
  EXPECT_EQ(manage_->TalkText, "kept");
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(notices, (std::vector<std::string>{"正在釣魚中，取消動作 2000"_b5,
                                               "自動採集中，取消動作 2000"_b5}));
  blocked = false;
  manage_->ClickEventNpc();
  EXPECT_EQ(manage_->TalkText, "");
  EXPECT_EQ(Sent().size(), 1u);
}

TEST_F(TriggersTest, TheSwitchedNpcStopsWhenClicked) {
  TRE_Scene scene = NewScene();
  AddEvent(scene, 1);
  AddNpc(scene, 38010, 1, 100, 100).LinkedCount = 1;
  scene.Npcs.At(1)->LinkedEvents[1] = 1;
  LoadScene(scene);
  PointAt(1);
  manage_->ClickEventNpc();
  // The click changes the NPC on the map, which stops walking while its event runs.
  EXPECT_EQ(MapNpc(1)->WalkStopped, 1);
}

TEST_F(TriggersTest, ClickingAZone) {
  TRE_Scene scene = NewScene();
  AddEvent(scene, 0);
  AddEvent(scene, 1);
  AddDoor(scene, 1, 1, 2, 2, 1);  // its event has no click flag
  AddDoor(scene, 3, 1, 4, 2, 2);
  AddDoor(scene, 5, 1, 5, 1, 9);  // missing
  LoadScene(scene);
  // A click is in screen pixels and the view offset is added to it, so 5 becomes map x 25 in zone
  // 1, whose event has no click flag, and 30 becomes 50 in zone 2.
  Map->ViewX = 20;
  EXPECT_FALSE(manage_->ClickZone(5, 5));
  EXPECT_FALSE(manage_->ClickZone(80, 5));
  EXPECT_TRUE(manage_->ClickZone(30, 5));  // map point (50, 5)
  EXPECT_EQ(Sent(), std::vector<std::string>{"14 04 02 00"});
  EXPECT_EQ(manage_->ZoneTrigger.Kind, 4);
  // A clicked zone sends kind 4 where walking on sends 8, and it is marked as started by a click.
  EXPECT_EQ(manage_->StartedByClick, 1);
  EXPECT_EQ(manage_->EventBusy, 1);
}

TEST_F(TriggersTest, GoldenBytesAndGameMasters) {
  LoadScene(NewScene());
  // The first value is the index and the last the kind, so this sends sub 1 for NPC 3.
  manage_->NpcTrigger = {3, 0, 1};
  FConnect->SedMessage(20, 1, 0);
  manage_->NpcTrigger = {5, 0, 2};
  FConnect->SedMessage(20, 2, 0);
  manage_->NpcTrigger = {5, 0, 3};
  FConnect->SedMessage(20, 3, 0);
  manage_->ZoneTrigger = {2, 0, 4};
  FConnect->SedMessage(20, 4, 0);
  // Both zone requests are asked for as sub 4, but the trigger's kind becomes the byte sent, so
  // this one leaves as 08.
  manage_->ZoneTrigger = {2, 0, 8};
  FConnect->SedMessage(20, 4, 0);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"14 01 03 00", "14 02 05 00", "14 03 05 00",
                                              "14 04 02 00", "14 08 02 00"}));
  EXPECT_EQ(manage_->AwaitingReply, 1);
  // For these character ids the three NPC requests are dropped and AwaitingReply stays 0, while
  // the zone request still goes out.
  for (const int32_t id : {100, 150, 151, 400}) {
    PlayerLogin().CharacterId = id;
    manage_->AwaitingReply = 0;
    FConnect->SedMessage(20, 1, 0);
    FConnect->SedMessage(20, 2, 0);
    FConnect->SedMessage(20, 3, 0);
    EXPECT_TRUE(Sent().empty()) << id;
    EXPECT_EQ(manage_->AwaitingReply, 0) << id;
    FConnect->SedMessage(20, 4, 0);
    EXPECT_EQ(Sent(), std::vector<std::string>{"14 08 02 00"}) << id;
  }
  // A game master's click still marks the event as running.
  PlayerLogin().CharacterId = 100;
  // With the session closed nothing is sent, and AwaitingReply must stay 0, or the triggers would
  // wait for an answer that cannot come.
  SessionOpen = false;
  manage_->AwaitingReply = 0;
  FConnect->SedMessage(20, 4, 0);
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(manage_->AwaitingReply, 0);
}

TEST_F(TriggersTest, TheChaserWalksHome) {
  TRE_Scene scene = NewScene();
  AddNpc(scene, kPlainNpc, 1, 300, 200).Facing = 5;
  LoadScene(scene);
  PlacePlayer(1000, 1000);
  manage_->ChaseActive = 1;
  manage_->Chaser = 1;
  // The NPC stands 200 pixels right of its place in the scene, so the check only sends it back to
  // x 300 and the chase goes on.
  MapNpc(1)->PosX = 500;
  Check();
  EXPECT_EQ(manage_->ChaseActive, 1);
  EXPECT_EQ(MapNpc(1)->TargetX, 300);
  // Once it is home, the next check ends the chase, clears Caught and puts the NPC in its standing
  // frame.
  MapNpc(1)->PosX = 300;
  manage_->Caught = 1;
  Check();
  EXPECT_EQ(manage_->ChaseActive, 0);
  EXPECT_EQ(manage_->Caught, 0);
  EXPECT_EQ(MapNpc(1)->Frame, 8 + 4);
  EXPECT_TRUE(Sent().empty());
  // An empty chaser slot ends the chase.
  manage_->ChaseActive = 1;
  // The scene has one NPC, so number 9 finds nothing to walk home.
  manage_->Chaser = 9;
  Check();
  EXPECT_EQ(manage_->ChaseActive, 0);
  // Nothing while a reply is awaited.
  manage_->ChaseActive = 1;
  // An awaited reply stops the check before it reaches the chaser, so even the empty slot is not
  // noticed.
  manage_->AwaitingReply = 1;
  Check();
  EXPECT_EQ(manage_->ChaseActive, 1);
}

// There are ten slots counted from 1. TakeNpcSlot returns the first free one, or 0 when the NPC
// already holds a slot or none is free.
TEST_F(TriggersTest, NpcSlots) {
  TRE_Scene scene = NewScene();
  for (int k = 0; k < 3; ++k) AddNpc(scene, kPlainNpc, 1, 100 + 40 * k, 100);
  LoadScene(scene);
  EXPECT_EQ(manage_->TakeNpcSlot(2), 1);
  manage_->NpcSlots[1] = {2, 33};
  EXPECT_EQ(manage_->TakeNpcSlot(2), 0);  // holds one already
  EXPECT_EQ(manage_->TakeNpcSlot(3), 2);
  // Slot 2 gets NPC 3 and slots 3 to 10 get numbers 43 to 50. The scene has no such NPCs, so
  // restoring the poses has to pass over them.
  for (int s = 2; s <= 10; ++s)
    manage_->NpcSlots[static_cast<size_t>(s)] = {static_cast<uint16_t>(s == 2 ? 3 : 40 + s), 0};
  EXPECT_EQ(manage_->TakeNpcSlot(1), 0);  // full
  MapNpc(2)->InEvent = 1;
  MapNpc(2)->StopWalk();
  MapNpc(2)->Frame = 1;
  // Restoring gives NPC 2 the frame 33 kept in its slot and releases it from the event, but the
  // slot stays taken.
  manage_->RestoreNpcPoses();
  EXPECT_EQ(MapNpc(2)->Frame, 33);
  EXPECT_EQ(MapNpc(2)->InEvent, 0);
  EXPECT_EQ(MapNpc(2)->WalkStopped, 0);
  EXPECT_EQ(manage_->NpcSlots[1].Npc, 2);
  MapNpc(3)->InEvent = 1;
  // Removing an NPC releases it and frees its slot; a second removal, or number 0, returns false.
  EXPECT_TRUE(manage_->RemoveSceneNpc(3));
  EXPECT_EQ(MapNpc(3)->InEvent, 0);
  EXPECT_EQ(manage_->NpcSlots[2].Npc, 0);
  EXPECT_FALSE(manage_->RemoveSceneNpc(3));
  EXPECT_FALSE(manage_->RemoveSceneNpc(0));
  manage_->ClearSlots();
  EXPECT_EQ(manage_->NpcSlots[1].Npc, 0);
}

TEST_F(TriggersTest, TheDeveloperViewDrawsZonesAreasAndClickAreas) {
  TRE_Scene scene = NewScene();
  AddDoor(scene, 2, 2, 3, 3, 0);  // x 20..59
  TRE_Mine& mine = scene.Mines.Make(++scene.Mines.Count);
  mine.Id = 1;
  mine.X = 6;
  mine.Y = 1;
  mine.Column2 = 6;
  mine.Row2 = 1;
  TRe_Npc& npc = AddNpc(scene, kPlainNpc, 4, 200, 100);
  npc.ClickHalfWidth = 20;
  npc.ClickHalfHeight = 20;
  TRe_Npc& huge = AddNpc(scene, kPlainNpc, 4, 200, 100);
  // Twice this half width is 4,000,000,000, more than a signed 32-bit number holds, so the area's
  // full width cannot be worked out in one.
  huge.ClickHalfWidth = 2000000000;
  huge.ClickHalfHeight = 2000000000;
  LoadScene(scene);
  std::vector<uint16_t> pixels(300 * 200, 0);
  // The pitch is in bytes: 300 pixels of two bytes make 600.
  const TDrawTarget target{pixels.data(), 300, 200, 600};
  // With the player's map and screen positions both at zero, map coordinates equal pixel
  // coordinates, so the zone from cell 2 begins at pixel 20.
  g_Player->PosX = g_Player->ScreenX = 0;
  g_Player->PosY = g_Player->ScreenY = 0;
  manage_->DrawEventAreas(target, false);
  const auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * 300 + x]; };
  EXPECT_NE(at(20, 30), 0);   // the zone's left edge
  // The zone is drawn as an outline, and this pixel also falls in a gap of the huge area's
  // hatching.
  EXPECT_EQ(at(35, 30), 0);   // its inside
  EXPECT_NE(at(100, 10), 0);  // the area's left edge
  EXPECT_NE(at(0, 0), 0);     // the huge click area's hatching reaches everywhere
}

}  // namespace

}  // namespace triggers_test

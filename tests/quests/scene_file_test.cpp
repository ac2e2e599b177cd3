// The scene event file: writer round trips, hand-made records, the reader's messages and the
// records it refuses.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/message_box_recorder.h"
#include "common/temp_folder.h"
#include "eventwriters/event_writers.h"
#include "quests/RE_SceneFile.h"
#include "support/ByteStream.h"
#include "support/big5_literal.h"

namespace scene_file_test {

namespace {

using testing_support::HexBytes;
using testing_support::MessageBoxRecorder;

// Sets nothing but the version, because the reader refuses a file whose version differs from the
// one it expects. The counts stay at 0 and the tables hold only their default slot 0, so a test
// adds just the records it is about.
TRE_Scene EmptyScene() {
  TRE_Scene scene;
  scene.Version = kSceneFileVersion;
  return scene;
}

// Raises the table's count to cover id but does not lower it: adding 1 and then 3 leaves a count
// of 3 with slot 2 unmade. Tests that want a count at odds with the ids therefore set it after
// their last call. Ids begin at 1, since slot 0 holds the model's defaults. The explicit int in
// std::max is needed because a 16-bit count and an int would not deduce one type.
TRe_Npc& AddNpc(TRE_Scene& scene, int id) {
  scene.Npcs.Count = static_cast<uint16_t>(std::max<int>(scene.Npcs.Count, id));
  TRe_Npc& npc = scene.Npcs.Make(id);
  SetNpcDefaults(npc);
  npc.Id = static_cast<uint16_t>(id);
  return npc;
}

// Works as AddNpc does, with the count raised to at least id, but sets no defaults beyond those
// the slot is made with.
TEveData& AddEvent(TRE_Scene& scene, int id) {
  scene.Events.Count = static_cast<uint16_t>(std::max<int>(scene.Events.Count, id));
  TEveData& event = scene.Events.Make(id);
  event.EventId = static_cast<uint16_t>(id);
  return event;
}

// Fills the caller's scene in place, so after a false return a test can still look at what was
// read before the reader stopped.
bool Read(const std::string& bytes, TRE_Scene& scene) {
  TByteReader in(bytes);
  return ReadSceneFile(in, scene, false);
}

// A scene with something in every table.
TRE_Scene FullScene() {
  TRE_Scene scene = EmptyScene();
  scene.FirstWord = 0x1234;
  TRe_Npc& npc = AddNpc(scene, 1);
  npc.Name = "guard";
  npc.Flags = 4;
  npc.X = -5;
  npc.Y = 700;
  npc.LinkedCount = 2;
  // The lists inside a record are filled from index 1, like the tables, so a count of 2 covers
  // entries 1 and 2.
  npc.LinkedEvents[1] = 1;
  npc.LinkedEvents[2] = 2;
  npc.SecondCount = 1;
  npc.SecondList[1] = 9;
  npc.SignNumber = 3;
  npc.NpcId = 38021;
  npc.Facing = 7;
  npc.MoveCode = 2;
  npc.MotionCode = 2;
  npc.PointCount = 2;
  npc.Points[1] = {1, 2, 3};
  // 60000 does not fit a signed 16-bit number, so a point's third value would come back negative
  // if it were read as one, while the two before it must keep their sign.
  npc.Points[2] = {-4, -5, 60000};
  npc.Speed = 9;
  npc.ClickHalfWidth = 11;
  npc.ClickHalfHeight = 12;
  npc.Options = 3;
  npc.NodeCount = 1;
  // The first byte of a node names the slot the reader puts it in. It has to equal the index here,
  // or the node would come back in another slot and the round trip would differ.
  npc.Nodes[1][0] = 1;
  npc.Nodes[1][1] = 1;
  npc.Nodes[1][91] = 0x77;
  npc.Value1 = 5;
  npc.Value2 = 6;
  npc.TailValue = -7;

  // The increment runs before the call, so one expression both raises the count and gives the new
  // record its slot: 0 becomes 1, and Make gets 1. The tables below are filled the same way.
  TRE_Door& door = scene.Doors.Make(++scene.Doors.Count);
  door.Id = 1;
  door.X = 3;
  door.Y = 4;
  door.Column2 = 5;
  door.Row2 = 6;
  door.LightCode = 2;
  door.LightX = 7;
  door.LightY = -8;
  TRE_Mine& mine = scene.Mines.Make(++scene.Mines.Count);
  mine.Id = 1;
  mine.Column2 = 9;
  TRE_Goods& goods = scene.Goods.Make(++scene.Goods.Count);
  goods.Id = 1;
  goods.Field4 = 99;

  TEveData& event = AddEvent(scene, 1);
  event.Flags = 3;
  event.Label = "talk";
  event.ConditionCount = 1;
  TCdnData& c = event.Conditions[1];
  c.Group = 2;
  c.Category = 5;
  // 300 needs more than one byte, so a subtype cut to a byte would come back as 44.
  c.SubType = 300;
  c.Detail = 1;
  c.Value = 2;
  c.Operator = 4;
  // The top bit is set and all four bytes differ, so a lost byte, a wrong order or a signed read
  // would change the value.
  c.Operand = 0xDEADBEEF;
  c.NewGroup = 1;
  // 513 is 0x0201: its two bytes differ and neither is zero, so swapping or dropping one shows.
  c.Extra = 513;
  c.ResultCount = 2;
  // The initialisers follow the order of the struct's members. The second is Category (4), the
  // sixth Amount (-9) and the eighth Extra (11), as the round trip checks.
  c.Results[1] = TResultData{1, 4, 1, 7, 8, -9, 10, 11};
  c.Results[2] = TResultData{2, 13, 0, 0, 5, 0, 0, 0};

  TGroup& group = scene.Groups.Make(++scene.Groups.Count);
  group.Id = 1;
  group.ItemCount = 1;
  group.Items[1] = TGroupItem{100, 2};
  TConvey& convey = scene.Conveys.Make(++scene.Conveys.Count);
  convey.Id = 1;
  convey.X = 44;
  TInteract& menu = scene.Interacts.Make(++scene.Interacts.Count);
  menu.Id = 1;
  menu.MenuKind = 2;
  menu.EntryCount = 1;
  menu.Entries[1] = TInteractEntry{0, 600, 2, 3};
  TBattle& battle = scene.Battles.Make(++scene.Battles.Count);
  battle.Id = 1;
  battle.MusicCode = 3;
  battle.ValueByte = 8;
  battle.LeftCount = 1;
  battle.Left[1] = TBattleMember{12001, 4};
  battle.RightCount = 1;
  battle.Right[1] = TBattleMember{10002, 1};
  // Lead events and lead groups reuse the types of the ordinary events and groups but live in
  // tables of their own with their own counts.
  TEveData& lead = scene.LeadEvents.Make(++scene.LeadEvents.Count);
  lead.EventId = 1;
  TGroup& leadGroup = scene.LeadGroups.Make(++scene.LeadGroups.Count);
  leadGroup.Id = 1;
  return scene;
}

// Writes the full scene, reads it back and compares fields one by one, which names the field that
// went wrong. The comparison of bytes at the end also covers written fields that have no line of
// their own here. Writer and reader could still agree on a wrong layout, which is why the next
// test spells its bytes out by hand.
TEST(SceneFileTest, WriterRoundTrip) {
  const std::string bytes = eventwriters::MakeSceneFile(FullScene());
  MessageBoxRecorder boxes;
  TRE_Scene scene;
  ASSERT_TRUE(Read(bytes, scene));
  EXPECT_TRUE(boxes.texts.empty());
  EXPECT_EQ(scene.FirstWord, 0x1234);
  EXPECT_EQ(scene.Version, 112);
  const TRe_Npc& npc = *scene.Npcs.At(1);
  EXPECT_EQ(npc.Name, "guard");
  EXPECT_EQ(npc.Flags, 4);
  EXPECT_EQ(npc.X, -5);
  EXPECT_EQ(npc.LinkedEvents[2], 2);
  EXPECT_EQ(npc.SecondList[1], 9);
  EXPECT_EQ(npc.SignNumber, 3);
  EXPECT_EQ(npc.NpcId, 38021);
  EXPECT_EQ(npc.Facing, 7);
  EXPECT_EQ(npc.MoveCode, 2);
  EXPECT_EQ(npc.Points[2].Value, 60000);
  EXPECT_EQ(npc.Speed, 9);
  EXPECT_EQ(npc.ClickHalfHeight, 12);
  EXPECT_EQ(npc.Options, 3);
  EXPECT_EQ(npc.Nodes[1][91], 0x77);
  EXPECT_EQ(npc.Value2, 6);
  EXPECT_EQ(npc.TailValue, -7);
  const TRE_Door& door = *scene.Doors.At(1);
  EXPECT_EQ(door.Row2, 6);
  EXPECT_EQ(door.LightCode, 2);
  EXPECT_EQ(door.LightY, -8);
  EXPECT_EQ(scene.Mines.At(1)->Column2, 9);
  EXPECT_EQ(scene.Goods.At(1)->Field4, 99);
  const TEveData& event = *scene.Events.At(1);
  EXPECT_EQ(event.EventId, 1);
  EXPECT_EQ(event.Flags, 3);
  EXPECT_EQ(event.Label, "talk");
  const TCdnData& c = event.Conditions[1];
  EXPECT_EQ(c.SubType, 300);
  EXPECT_EQ(c.Operator, 4);
  EXPECT_EQ(c.Operand, 0xDEADBEEF);
  EXPECT_EQ(c.NewGroup, 1);
  EXPECT_EQ(c.Extra, 513);
  // FullScene does not set Stored. The 5 expected here equals the Category it gives the condition.
  EXPECT_EQ(c.Stored[1], 5);
  EXPECT_EQ(c.ResultCount, 2);
  EXPECT_EQ(c.Results[1].Amount, -9);
  EXPECT_EQ(c.Results[1].Extra, 11);
  EXPECT_EQ(c.Results[2].Category, 13);
  EXPECT_EQ(scene.Groups.At(1)->Items[1].ItemId, 100);
  EXPECT_EQ(scene.Conveys.At(1)->X, 44);
  EXPECT_EQ(scene.Interacts.At(1)->Entries[1].Value, 600);
  EXPECT_EQ(scene.Battles.At(1)->MusicCode, 3);
  EXPECT_EQ(scene.Battles.At(1)->Right[1].Id, 10002);
  EXPECT_EQ(scene.LeadEvents.Count, 1);
  EXPECT_EQ(scene.LeadGroups.Count, 1);
  // Written again, the same bytes.
  EXPECT_EQ(eventwriters::MakeSceneFile(scene), bytes);
}

// Pins the layout without the writer's help. Numbers are stored low byte first: 70 00 is 0x0070,
// which is 112, and 24 27 00 00 is 0x2724, which is 10020.
TEST(SceneFileTest, HandMadeNpcAndDoorRecords) {
  std::string file = HexBytes("00 00 70 00");            // first word, version 112
  file += HexBytes("01 00  01 00");                      // one NPC, id 1
  // A label takes 20 bytes whatever its length: five letters and fifteen zeros here.
  file += std::string("board") + std::string(15, '\0');  // label
  file += HexBytes("01  64 00 00 00  C8 00 00 00");      // shown, at (100, 200)
  file += HexBytes("01 05  00  02");                     // event 5; no second list; sign 2
  file += HexBytes("24 27 00 00  03 01 02  00");         // NPC 10020, facing 3, standing
  file += HexBytes("04 01  00 00 00 00  00 00 00 00  0A 00  00  00");
  // The second word, FF 00, is Value2, 255.
  file += HexBytes("00 00 FF 00  00 00 00 00");
  file += HexBytes("01 00  01 00");  // one door, id 1
  file += std::string(20, '\0');
  file += HexBytes("05  02 00 00 00  03 00 00 00  00 00  00");
  // Column2 is 4 and the light code 3. The light's place is signed: 0A 00 00 00 is 10, and F6 FF
  // FF FF is -10 in two's complement.
  file += HexBytes("04 00 00 00  03 00 00 00  03  0A 00 00 00  F6 FF FF FF");
  // Every section must be present even when it has no records, as a two-byte count of 0. Eleven
  // tables less the NPCs and the doors leaves nine.
  file += std::string(2 * 9, '\0');  // nine empty sections
  MessageBoxRecorder boxes;
  TRE_Scene scene;
  ASSERT_TRUE(Read(file, scene));
  const TRe_Npc& npc = *scene.Npcs.At(1);
  EXPECT_EQ(npc.Name, "board");
  EXPECT_EQ(npc.X, 100);
  EXPECT_EQ(npc.Y, 200);
  EXPECT_EQ(npc.LinkedCount, 1);
  EXPECT_EQ(npc.LinkedEvents[1], 5);
  EXPECT_EQ(npc.SignNumber, 2);
  EXPECT_EQ(npc.NpcId, 10020);
  EXPECT_EQ(npc.Facing, 3);
  EXPECT_EQ(npc.MoveCode, 1);
  EXPECT_EQ(npc.MotionCode, 2);
  EXPECT_EQ(npc.Speed, 4);
  EXPECT_EQ(npc.Value2, 255);
  const TRE_Door& door = *scene.Doors.At(1);
  EXPECT_EQ(door.X, 2);
  EXPECT_EQ(door.Column2, 4);
  EXPECT_EQ(door.LightCode, 3);
  EXPECT_EQ(door.LightX, 10);
  EXPECT_EQ(door.LightY, -10);
}

// A new scene has slot 0 in its tables before anything is made or read, and that slot carries the
// default values. Editing a default in the model has to be matched here.
TEST(SceneFileTest, ModelDefaults) {
  const TRE_Scene scene;
  const TRe_Npc& npc = *scene.Npcs.At(0);
  EXPECT_EQ(npc.Flags, 5);
  EXPECT_EQ(npc.Facing, 5);
  EXPECT_EQ(npc.MoveCode, 1);
  EXPECT_EQ(npc.Speed, 2);
  EXPECT_EQ(npc.MotionCode, 1);
  EXPECT_EQ(npc.SpareByte, 1);
  EXPECT_EQ(npc.SpareWord, 10);
  EXPECT_EQ(npc.Value1, 0);
  EXPECT_EQ(npc.Value2, 255);
  EXPECT_EQ(scene.Doors.At(0)->LightCode, 3);
  EXPECT_EQ(scene.Doors.At(0)->Flags, 5);
  EXPECT_EQ(scene.Mines.At(0)->Spare2, 33);
  EXPECT_EQ(scene.Goods.At(0)->Field2, 10);
  EXPECT_EQ(scene.Battles.At(0)->MusicCode, 1);
  EXPECT_EQ(scene.Conveys.At(0)->Facing, 5);
  EXPECT_EQ(scene.Interacts.At(0)->MenuKind, 1);
  EXPECT_EQ(scene.Groups.At(0)->First, 1);
  // Capacities include slot 0, so the highest usable id is one less: 100 NPCs, 300 doors, 255
  // goods and 50 lead events.
  EXPECT_EQ(scene.Npcs.Capacity(), 101);
  EXPECT_EQ(scene.Doors.Capacity(), 301);
  EXPECT_EQ(scene.Goods.Capacity(), 256);
  EXPECT_EQ(scene.LeadEvents.Capacity(), 51);
}

// At gives null for a slot that has not been made, so code that walks a table by number has to
// expect it. Slot 0 survives the read with its defaults.
TEST(SceneFileTest, CountZeroLeavesOnlySlotZero) {
  MessageBoxRecorder boxes;
  TRE_Scene scene;
  ASSERT_TRUE(Read(eventwriters::MakeSceneFile(EmptyScene()), scene));
  EXPECT_EQ(scene.Npcs.Count, 0);
  EXPECT_NE(scene.Npcs.At(0), nullptr);
  EXPECT_EQ(scene.Npcs.At(1), nullptr);
  EXPECT_EQ(scene.Npcs.At(0)->Speed, 2);
}

// Tries the versions on both sides of 112, so the check is for equality and not for a minimum. The
// written scene is a full one: had the reader gone on past the header, the NPC count would be 1
// and not 0.
TEST(SceneFileTest, WrongVersionShowsItsTwoBoxesAndReadsNothing) {
  for (const uint16_t version : {111, 113}) {
    TRE_Scene written = FullScene();
    written.Version = version;
    MessageBoxRecorder boxes;
    TRE_Scene scene;
    EXPECT_FALSE(Read(eventwriters::MakeSceneFile(written), scene));
    // The order counts: the version box comes first, then the one for the failed header.
    EXPECT_EQ(boxes.texts,
              (std::vector<std::string>{"所要開啟的事件檔版本: "_b5 + std::to_string(version) +
                                            " 與編輯器事件版本: 112不符!!"_b5,
                                        "讀檔失敗!!!\rRead SceneHead."_b5}));
    EXPECT_EQ(scene.Npcs.Count, 0);
  }
}

// Three of the header's four bytes. The version word is incomplete, so there is no version to
// complain about and only the read failure is shown.
TEST(SceneFileTest, CutHeader) {
  MessageBoxRecorder boxes;
  TRE_Scene scene;
  EXPECT_FALSE(Read(HexBytes("00 00 70"), scene));
  EXPECT_EQ(boxes.texts, std::vector<std::string>{"讀檔失敗!!!\rRead SceneHead."_b5});
}

// The file ends in the middle of the third result of the second condition, to show how the
// ordinals follow the nesting and that earlier records are kept.
TEST(SceneFileTest, CutInsideAResult) {
  TRE_Scene written = EmptyScene();
  TEveData& event = AddEvent(written, 1);
  event.ConditionCount = 2;
  event.Conditions[1].ResultCount = 1;
  event.Conditions[2].ResultCount = 3;
  const std::string bytes = eventwriters::MakeSceneFile(written);
  // Sections before the events: four counts; the event: id, flags, label, count; condition
  // 1 with its result; condition 2, its count and two results and a half.
  const size_t cut = 4 + 8 + 2 + 2 + 1 + 20 + 1 + (22 + 1 + 22) + (22 + 1 + 22 * 2 + 10);
  // The sum is 160: 38 bytes up to the first condition, 45 for condition 1 and 77 of condition 2,
  // which ends 10 bytes into a 22-byte result. If the file were no longer than that, substr would
  // return it whole and nothing would be cut.
  ASSERT_LT(cut, bytes.size());
  MessageBoxRecorder boxes;
  TRE_Scene scene;
  EXPECT_FALSE(Read(bytes.substr(0, cut), scene));
  // The messages go from the inside out: the step with its ordinals (event 1, condition 2, result
  // 3), then the section, then the file.
  EXPECT_EQ(
      boxes.texts,
      (std::vector<std::string>{
          "發生錯誤!! TMainForm.ReadClsFmt()\rRead Eve->Cdn->Result.; ErrNo1: 1; ErrNo2: 2; ErrNo3: 3"_b5,
          "Fail!! When Read Eve.", "讀檔失敗!!!\rRead Eve."_b5}));
  // What was read before stays.
  EXPECT_EQ(scene.Events.At(1)->Conditions[1].ResultCount, 1);
}

// The node is first in the file but names slot 3, so it is found there and slot 1 stays empty. A
// node's slot can thus lie above NodeCount, which is 1 here, and a loop from 1 to the count would
// miss it.
TEST(SceneFileTest, ParameterNodeLandsInTheSlotItNames) {
  TRE_Scene written = EmptyScene();
  TRe_Npc& npc = AddNpc(written, 1);
  npc.NodeCount = 1;
  npc.Nodes[1][0] = 3;
  npc.Nodes[1][1] = 1;
  npc.Nodes[1][4] = 0x42;
  MessageBoxRecorder boxes;
  TRE_Scene scene;
  ASSERT_TRUE(Read(eventwriters::MakeSceneFile(written), scene));
  EXPECT_EQ(scene.Npcs.At(1)->Nodes[3][4], 0x42);
  EXPECT_EQ(scene.Npcs.At(1)->Nodes[1][0], 0);
}

// Each refusal fails its section with the reader's messages.
TEST(SceneFileTest, RefusedRecords) {
  // One bad file: spoil damages an otherwise empty scene, the writer stores it as it stands, and
  // step and section say which boxes the reader must show.
  struct Case {
    const char* name;
    std::function<void(TRE_Scene&)> spoil;
    std::string step;  // the first box's step text and ordinals
    // Used twice, as the end of both the second and the third box.
    std::string section;
  };
  const std::string npcSection = "Read Npc.";
  const Case cases[] = {
      {"id 0", [](TRE_Scene& s) { AddNpc(s, 1).Id = 0; }, "Read Npc.; ErrNo1: 1; ErrNo2: 0",
       npcSection},
      {"id beyond the count",
       [](TRE_Scene& s) {
         // AddNpc has put the count at 2, so it is lowered afterwards to leave id 2 above it.
         AddNpc(s, 2);
         s.Npcs.Count = 1;
       },
       "Read Npc.; ErrNo1: 1; ErrNo2: 0", npcSection},
      {"id beyond the table",
       [](TRE_Scene& s) {
         // A count of 400 keeps id 301 below the count, so it is the table's own limit of 300 that
         // refuses it.
         s.Doors.Count = 400;
         TRE_Door& door = s.Doors.Make(1);
         door.Id = 301;
       },
       "Read Door.; ErrNo1: 1; ErrNo2: 0", "Read Door."},
      {"repeated id",
       [](TRE_Scene& s) {
         // Both ids are within the count of 2. The first ordinal is 2 because it gives the
         // record's position in the section and not its id, which is 1.
         AddNpc(s, 1);
         AddNpc(s, 2).Id = 1;
       },
       "Read Npc.; ErrNo1: 2; ErrNo2: 0", npcSection},
      {"a gap in the ids",
       [](TRE_Scene& s) {
         // Ids 1 and 3 under a count of 2: the second record's id is above the count. As repeats
         // are refused too, the ids of an accepted section are exactly 1 to the count, in whatever
         // order.
         AddNpc(s, 1);
         AddNpc(s, 3);
         s.Npcs.Count = 2;
       },
       "Read Npc.; ErrNo1: 2; ErrNo2: 0", npcSection},
      {"eleven linked events", [](TRE_Scene& s) { AddNpc(s, 1).LinkedCount = 11; },
       "Read Npc.; ErrNo1: 1; ErrNo2: 0", npcSection},
      {"51 path points", [](TRE_Scene& s) { AddNpc(s, 1).PointCount = 51; },
       "Read Npc.; ErrNo1: 1; ErrNo2: 0", npcSection},
      {"eleven nodes", [](TRE_Scene& s) { AddNpc(s, 1).NodeCount = 11; },
       "Read Npc.; ErrNo1: 1; ErrNo2: 0", npcSection},
      {"node slot 0",
       [](TRE_Scene& s) {
         // The node's first byte is left at 0, and slot 0 is not one a node may name.
         TRe_Npc& npc = AddNpc(s, 1);
         npc.NodeCount = 1;
       },
       "Read Npc:: ParaNode; ErrNo1: 1; ErrNo2: 1", npcSection},
      {"node slot 11",
       [](TRE_Scene& s) {
         // The first node is good, so the second ordinal shows that it counts nodes: the failure
         // is at node 2 of NPC 1.
         TRe_Npc& npc = AddNpc(s, 1);
         npc.NodeCount = 2;
         npc.Nodes[1][0] = 1;
         npc.Nodes[2][0] = 11;
       },
       "Read Npc:: ParaNode; ErrNo1: 1; ErrNo2: 2", npcSection},
      {"31 conditions", [](TRE_Scene& s) { AddEvent(s, 1).ConditionCount = 31; },
       "Read Eve.; ErrNo1: 1; ErrNo2: 0", "Read Eve."},
      {"31 results",
       [](TRE_Scene& s) {
         // The second ordinal is the condition's number, and the step names the condition level,
         // while the section is still that of the events.
         TEveData& event = AddEvent(s, 1);
         event.ConditionCount = 1;
         event.Conditions[1].ResultCount = 31;
       },
       "Read Eve->Cdn.; ErrNo1: 1; ErrNo2: 1", "Read Eve."},
      {"26 left members",
       [](TRE_Scene& s) {
         // The two sides are tried with different counts, 26 here and 25 on the right, and the
         // step text tells which side was refused.
         TBattle& battle = s.Battles.Make(++s.Battles.Count);
         battle.Id = 1;
         battle.LeftCount = 26;
       },
       "Read Battle.MemberAry[Left]; ErrNo1: 1; ErrNo2: 0", "Read Battle."},
      {"25 right members",
       [](TRE_Scene& s) {
         TBattle& battle = s.Battles.Make(++s.Battles.Count);
         battle.Id = 1;
         battle.RightCount = 25;
       },
       "Read Battle.MemberAry[Right]; ErrNo1: 1; ErrNo2: 0", "Read Battle."},
      {"31 group items",
       [](TRE_Scene& s) {
         TGroup& group = s.Groups.Make(++s.Groups.Count);
         group.Id = 1;
         group.ItemCount = 31;
       },
       "Read Group.; ErrNo1: 1; ErrNo2: 0", "Read Group."},
      {"eleven menu entries",
       [](TRE_Scene& s) {
         TInteract& menu = s.Interacts.Make(++s.Interacts.Count);
         menu.Id = 1;
         menu.EntryCount = 11;
       },
       "Read Interact.; ErrNo1: 1; ErrNo2: 0", "Read Interact."},
  };
  for (const Case& c : cases) {
    TRE_Scene written = EmptyScene();
    c.spoil(written);
    MessageBoxRecorder boxes;
    TRE_Scene scene;
    EXPECT_FALSE(Read(eventwriters::MakeSceneFile(written), scene)) << c.name;
    // One box each for the step, the section and the file. The assertion stops the test before the
    // lines below index a list that is too short.
    ASSERT_EQ(boxes.texts.size(), 3u) << c.name;
    const std::string head = "發生錯誤!! TMainForm.ReadClsFmt()\r"_b5;
    // A search from the end that may match only at position 0 is a test for a beginning. What
    // follows the step's text, such as a third ordinal, is not compared.
    EXPECT_EQ(boxes.texts[0].rfind(head + c.step, 0), 0u) << c.name << ": " << boxes.texts[0];
    EXPECT_EQ(boxes.texts[1], "Fail!! When " + c.section) << c.name;
    EXPECT_EQ(boxes.texts[2], "讀檔失敗!!!\r"_b5 + c.section) << c.name;
  }
}

// The record that fails is the 256th, and 256 cut to a byte is 0, so the box shows ErrNo1: 0 and
// not 256.
TEST(SceneFileTest, OrdinalsAreShownAsTheirLowByte) {
  TRE_Scene written = EmptyScene();
  for (int id = 1; id <= 255; ++id) {
    // Make does not touch the count, which is set by hand after the loop. Ids 1 to 255 fill each
    // slot the table has above 0.
    TRE_Goods& goods = written.Goods.Make(id);
    goods.Id = static_cast<uint16_t>(id);
  }
  written.Goods.Count = 256;  // one more than the file holds
  MessageBoxRecorder boxes;
  TRE_Scene scene;
  EXPECT_FALSE(Read(eventwriters::MakeSceneFile(written), scene));
  ASSERT_FALSE(boxes.texts.empty());
  EXPECT_NE(boxes.texts[0].find("Read Goods.; ErrNo1: 0; ErrNo2: 0; ErrNo3: 0"), std::string::npos)
      << boxes.texts[0];
}

// A section can be read without the file's header or the sections before it. The number passed in
// chooses how the bytes are taken.
TEST(SceneFileTest, SectionsByNumber) {
  // The interacts' section alone.
  const std::string section =
      HexBytes("01 00 01 00") + std::string(20, '\0') + HexBytes("01 4D 00 00");
  TRE_Scene scene;
  TByteReader in(section);
  EXPECT_TRUE(ReadSceneSection(in, kSectionInteracts, scene, false));
  // The byte 4D after the menu kind is 0x4D, which is 77.
  EXPECT_EQ(scene.Interacts.At(1)->Value, 77);
  MessageBoxRecorder boxes;
  TByteReader none(section);
  // The same good bytes are refused under 12, a number that stands for no section.
  EXPECT_FALSE(ReadSceneSection(none, 12, scene, false));
}

}  // namespace

}  // namespace scene_file_test

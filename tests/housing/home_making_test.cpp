// Making at home: the five making jobs driven by major 64, the pause, resume and abandon
// questions with their requests, the making computer's queue and its drawing rules, and the
// house's small services (65/7, 65/12, 62/59, the hourglass, the television, the door).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "characters/PoseMessages.h"
#include "common/scoped_global.h"
#include "datwriters/compound_writer.h"
#include "housing/ComputerForm.h"
#include "housing/HomeMaking.h"
#include "housing/housing_fixture.h"
#include "items/AC_Compound2.h"
#include "items/RE_MakeThingForm.h"
#include "quests/BK_EventManage.h"
#include "sound/MusicCenter.h"
#include "support/big5_literal.h"
#include "ui/se_Editor.h"

namespace housing_testing {
namespace {

using testing_support::HexBytes;

constexpr uint16_t kWorkbench = 39075;
constexpr uint16_t kPlank = 5101;      // 30 minutes, batch 2
constexpr uint16_t kBlueprint = 5102;  // needed for the board
constexpr uint16_t kBoard = 5103;      // 10 minutes, needs the blueprint
constexpr uint16_t kNail = 5104;       // made at once

// Defaults to a recipe that needs no extra item: RequiredItem 0 stands for none, and only the
// board passes one.
TCompoundRecord Recipe(uint16_t product, uint8_t batch, uint16_t minutes, uint16_t required = 0) {
  TCompoundRecord r;
  r.Id = product;
  r.Workbench = kWorkbench;
  r.BatchCount = batch;
  r.Minutes = minutes;
  r.RequiredItem = required;
  return r;
}

TItemRecord Thing(uint16_t id, const std::string& name) {
  TItemRecord r;
  r.Id = id;
  r.Name = name;
  r.Category = 1;
  return r;
}

// Fixture for the making tests. It loads a workbench, four items and three recipes, installs the
// message handlers on the test connection and opens a making computer. Server messages are played
// in by hand through Making and Order, so a request in `sent` gets no answer until the test
// supplies one.
class MakingTest : public HomeTest {
 protected:
  MakingTest() {
    // The items are loaded before the grid is set up, because the grid is handed this table.
    items.Load(FurnitureTable({Furniture(kWorkbench, 1, 1, 1, 0, 9010, 9011),
                               Thing(kPlank, "Plank"), Thing(kBlueprint, "Blueprint"),
                               Thing(kBoard, "Board"), Thing(kNail, "Nail")}));
    grid.StandardSetup(&items);
    recipes.Load(datwriters::MakeCompound2Dat(
        {Recipe(kPlank, 2, 30), Recipe(kBoard, 1, 10, kBlueprint), Recipe(kNail, 1, 0)}));
    UtensilManage.OwnerId = kOwner;
    InstallHomeMakingMessages(connect);
    InstallPoseMessages(connect);
    computer = &h.AddWindow<TH_ComputerForm>();
    computerGlobal = std::make_unique<ScopedGlobal<TH_ComputerForm*>>(H_ComputerForm, computer);
    player.WorkbenchBitsDone = true;
  }

  // Returns a reference into UtensilManage's own slots. The slot index from AddUtensil is not the
  // piece number: requests carry the number, while SelectedSlot takes the index.
  TGdUtensil& Place(uint16_t number, const FurnitureRecord& r) {
    const uint16_t slot = UtensilManage.AddUtensil(r, number, 0);
    return UtensilManage.Utensils[slot];
  }
  // Plays a server message of major 64. The hex starts at the minor number, so "02 02" is minor 2
  // for record 2.
  void Making(const std::string& hex) { connect.RevMessage(64, HexBytes(hex)); }
  // Record r holds `product` x `count` with `progress` ms made.
  void Order(int r, uint16_t product, uint8_t count = 1, int32_t progress = 0) {
    // Minor 1 followed by one eight-byte entry: record, product word, four bytes of progress,
    // count. The braces make a string of the two characters 1 and r; the parentheses at the end
    // make one character, the count. Swapping the two forms would change the message length.
    connect.RevMessage(64, std::string{1, static_cast<char>(r)} + Word(product) + Long(progress) +
                               std::string(1, static_cast<char>(count)));
  }
  THomeMakingRecord& Rec(int r) { return UtensilManage.MakingRecords[static_cast<size_t>(r)]; }
  // Writes the text straight into a row of the computer form. Rows share their numbers with the
  // making records.
  void SetField(int row, const std::string& text) {
    computer->OrderFields[static_cast<size_t>(row)]->SetText(text);
  }
  std::string Field(int row) const { return computer->OrderFields[static_cast<size_t>(row)]->Text; }

  TFCompound2 recipes;
  // Declared after `recipes`, so it is built once the table exists and destroyed before the table
  // goes.
  ScopedGlobal<TFCompound2*> recipesGlobal{FCompound2, &recipes};
  ScopedGlobal<THomeMakingNeighbours> seams{HomeMakingNeighbours, {}};
  TH_ComputerForm* computer = nullptr;
  // Held by pointer because the window it refers to is only created in the constructor's body, too
  // late for a member initialiser.
  std::unique_ptr<ScopedGlobal<TH_ComputerForm*>> computerGlobal;
};

TEST_F(MakingTest, TheRecordsTakeWholeEntriesAndOnlyNumbersOneToFive) {
  // Two entries stand back to back in one message. Numbers are little-endian: ED13 is 0x13ED,
  // 5101, and 10270000 is 0x2710, 10000 ms.
  Making("01 01 ED13 10270000 02  02 EF13 00000000 01");
  EXPECT_EQ(Rec(1).Product, kPlank);
  EXPECT_EQ(Rec(1).Progress, 10000);
  EXPECT_EQ(Rec(1).Count, 2);
  EXPECT_EQ(Rec(2).Product, kBoard);
  // Seven bytes make no entry; record numbers 0 and 6 change nothing.
  Making("01 03 ED13 00000000");
  Making("01 00 ED13 00000000 01  06 ED13 00000000 01");
  EXPECT_EQ(Rec(3).Product, 0);
  EXPECT_EQ(UtensilManage.MakingRecords[0].Product, 0);
  // Records 1 and 2 hold products, so 3 is the lowest free one; the cut entry did not take it.
  EXPECT_EQ(UtensilManage.GetFreeMakingSlot(), 3);
}

TEST_F(MakingTest, FinishedTextsCountTheBatchesAndTheVoiceFollowsTheRandomNumber) {
  // Nine fits 3 * (2 + 1): the count times the batch with its extra piece.
  EXPECT_EQ(MakingFinishedText("Plank", 3, 2, 1), "製作Plank9個完成"_b5);
  // For a count of one the text leaves the number out, though the batch still yields several
  // pieces.
  EXPECT_EQ(MakingFinishedText("Plank", 1, 2, 1), "製作Plank完成"_b5);
  struct Case {
    int r;
    const char* suffix;
  };
  // The cases sit on both sides of each border: 1 to 10, 11 to 55 and 56 to 100.
  for (const Case& c : {Case{1, "_nm23"}, Case{10, "_nm23"}, Case{11, "_nm22"}, Case{55, "_nm22"},
                        Case{56, "_nm21"}, Case{100, "_nm21"}})
    EXPECT_EQ(MakingVoiceSuffix(c.r), c.suffix) << c.r;
}

TEST_F(MakingTest, AJobStartsFinishesAndFreesItsRecord) {
  Place(4, Piece(kWorkbench, 38, 30));
  Order(2, kPlank, 3);
  Making("02 02");
  EXPECT_EQ(Rec(2).Active, 1);
  EXPECT_EQ(player.MakingSlot, 2);
  EXPECT_EQ(LastNotice().Text, "開始製作Plank"_b5);
  EXPECT_EQ(UtensilManage.FindMaking(0), 2);
  // Fixes the random number before the finish message, so the outcome does not depend on chance.
  h.clock.ScriptRandom({9});
  Making("04 02");
  // Count 3 times the plank's batch of 2 gives 6.
  EXPECT_EQ(LastNotice().Text, "製作Plank6個完成"_b5);
  EXPECT_EQ(Rec(2).Product, 0);
  EXPECT_EQ(player.MakingSlot, 0);
  EXPECT_EQ(UtensilManage.FindMaking(0), 0);
}

TEST_F(MakingTest, NotDeliveredJobsCountAsFullyMade) {
  Order(1, kPlank);
  Making("02 01");
  Making("06 01");
  // The plank's 30 minutes in milliseconds: 30 * 60 * 1000. Unlike a finished job, an undelivered
  // one keeps its record, which is why the later messages can still name the plank.
  EXPECT_EQ(Rec(1).Progress, 1800000);
  EXPECT_EQ(Rec(1).Active, 0);
  EXPECT_EQ(player.MakingSlot, 0);
  EXPECT_EQ(LastNotice(),
            (testing_support::TNoticeShown{"身上空間不足, 製作Plank無法完成"_b5, 2500}));
  Making("07 01");
  EXPECT_EQ(LastNotice().Text, "住宅空間不足, 製作Plank無法完成"_b5);
  Making("08 01");
  EXPECT_EQ(LastNotice().Text, "已達器具上限, 製作Plank無法完成"_b5);
}

TEST_F(MakingTest, CutMessagesAndStrangeNumbersChangeNothing) {
  Order(1, kPlank);
  // Covers a missing record number, records outside 1 to 5, a partner slot outside 1 to 4, a
  // partner id cut to two bytes, and the two gas messages each one byte shorter than the whole
  // ones below.
  for (const char* hex : {"02", "02 00", "02 06", "03 FF", "0A 05 01000000", "0A 01 0100",
                          "0C 0A00 01", "0E 0A00", "10 01", "00 01"}) {
    Making(hex);
    EXPECT_EQ(Rec(1).Active, 0) << hex;
    EXPECT_EQ(player.MakingSlot, 0) << hex;
    EXPECT_EQ(player.MakerPetSlot, 0) << hex;
    EXPECT_EQ(player.GasAmount, 0) << hex;
    EXPECT_EQ(player.SmallGasAmount, 0) << hex;
  }
  // The same message at full length is accepted: 2C01 is 0x012C, 300.
  Making("0C 2C01 01 02");
  EXPECT_EQ(player.SmallGasAmount, 300);
  EXPECT_EQ(LastNotice().Text, "儲存完成"_b5);
  Making("0E 6400 00");
  // The amount is replaced, not added to or subtracted from: 300 becomes 100.
  EXPECT_EQ(player.SmallGasAmount, 100);
}

TEST_F(MakingTest, TheQuestionsSendTheirRequests) {
  TGdUtensil& bench = Place(4, Piece(kWorkbench, 38, 30));
  UtensilManage.SelectedSlot = static_cast<uint16_t>(bench.SlotIndex);
  TRe_MakeThingForm tree;
  ScopedGlobal<TRe_MakeThingForm*> treeGlobal{RE_MakeThingForm, &tree};
  tree.NeedFoundIn = 1;
  tree.NeedFoundSlot = 12;
  // The record the questions are about; it comes back as the 02 in the start, pause and abandon
  // requests.
  UtensilManage.PendingSecond = 2;
  UtensilManage.StartMaking();
  ASSERT_FALSE(sent.empty());
  // Major 64, minor 2, piece number 4, record 2, then where the needed item was found: place 1,
  // slot 12 (0C).
  EXPECT_EQ(sent.back(), HexBytes("40 02 04 00 02 01 0C 00 00 00 00 00"));
  EXPECT_EQ(UtensilManage.MakingUtensil, 0);
  UtensilManage.PauseMaking();
  EXPECT_EQ(sent.back(), HexBytes("40 03 02"));
  UtensilManage.ConfirmAbandonMaking();
  EXPECT_EQ(sent.back(), HexBytes("40 04 02"));
  UtensilManage.ConfirmOpenHouse();
  // The house questions go out under major 65 and name the selected piece, number 4, rather than a
  // making record.
  EXPECT_EQ(sent.back(), HexBytes("41 03 04 00"));
  UtensilManage.ConfirmCloseHouse();
  EXPECT_EQ(sent.back(), HexBytes("41 04 04 00"));
  // A job runs: one at a time, nothing sent.
  player.MakingSlot = 3;
  // Earlier requests are still in `sent`, so silence is shown by an unchanged size.
  const size_t before = sent.size();
  UtensilManage.StartMaking();
  EXPECT_EQ(sent.size(), before);
  EXPECT_EQ(LastNotice(), (testing_support::TNoticeShown{"一次只能做一個物品"_b5, 2000}));
}

TEST_F(MakingTest, PauseWithoutARecordTakesTheLowestQueueOrder) {
  UtensilManage.PendingSecond = 0;
  // The index is the record and the value its place in the queue; 0 means not queued. Record 3 has
  // place 1, so it is the one paused, ahead of record 5 with 2 and record 2 with 3.
  player.QueueOrder = {0, 0, 3, 1, 0, 2};
  player.QueueState = 2;
  UtensilManage.PauseMaking();
  EXPECT_EQ(sent.back(), HexBytes("40 03 03"));
  EXPECT_EQ(player.QueueState, 0);
  EXPECT_EQ(player.QueueOrder[3], 0);
}

TEST_F(MakingTest, APauseWhileQueuedEndsTheQueue) {
  Order(1, kPlank);
  Order(2, kNail);
  SetField(1, "1");
  SetField(2, "2");
  // Record 1 runs first and record 2 waits. Pausing record 1 must also drop record 2 and reset
  // both fields, or the queue would go on by itself.
  player.QueueOrder = {0, 1, 2, 0, 0, 0};
  player.QueueState = 2;
  Making("02 01");
  Making("03 01");
  EXPECT_EQ(player.QueueState, 0);
  EXPECT_EQ(player.QueueOrder[2], 0);
  EXPECT_EQ(Field(1), "0");
  EXPECT_EQ(Field(2), "0");
  EXPECT_EQ(LastNotice().Text, "暫停製作Plank"_b5);
}

TEST_F(MakingTest, ThePartnerMessagesSetAndReleaseTheMaker) {
  ASSERT_TRUE(player.AddPet(2, 3001));
  TFollowNpc* pet = player.Pet(2);
  ASSERT_NE(pet, nullptr);
  pet->Id = 77;
  // Slot 2 and partner id 0x4D, 77, the id just given to the pet.
  Making("0A 02 4D000000");
  EXPECT_EQ(player.MakerPetSlot, 2);
  EXPECT_EQ(player.MakerPartnerId, 77);
  EXPECT_EQ(pet->MakingFlag, 1);
  Making("0A 05 4D000000");  // slot outside 1..4
  EXPECT_EQ(player.MakerPetSlot, 2);
  player.QueueState = 2;
  // Carries no data: it releases whichever partner is set, and ends a running queue too.
  Making("09");
  EXPECT_EQ(pet->MakingFlag, 0);
  EXPECT_EQ(player.MakerPartnerId, 0);
  EXPECT_EQ(player.QueueState, 0);
}

TEST(ComputerRules, MinutesAndBars) {
  EXPECT_EQ(ComputerJobMinutes(8, 1, true, 0), 1);
  EXPECT_EQ(ComputerJobMinutes(100, 1, false, 0b101), 82);
  // A recipe of zero minutes still counts as one minute.
  EXPECT_EQ(ComputerJobMinutes(0, 3, false, 0), 1);
  // The total is in minutes, the other value in seconds. The full bar is 47 wide, so 1800 of 3600
  // seconds give 23.5, cut to 23; at 61 minutes the width stays at 47.
  EXPECT_EQ(ComputerBarWidth(60, 30 * 60), 23);
  EXPECT_EQ(ComputerBarWidth(60, 61 * 60), 47);
  EXPECT_EQ(ComputerBarWidth(60, 0), 0);
}

TEST(WorkbenchProgress, IconsByTheShareDone) {
  struct Case {
    int32_t total, left;
    int icons;
  };
  // The share done is total minus left. Nine of 100 give no icon, 10 to 40 one, 41 to 70 two, from
  // 71 three. A total of 0 gives none, and time overrun (-5 left) stays at three.
  for (const Case& c : {Case{0, 0, 0}, Case{100, 91, 0}, Case{100, 90, 1}, Case{100, 60, 1},
                        Case{100, 59, 2}, Case{100, 30, 2}, Case{100, 29, 3}, Case{100, -5, 3}})
    EXPECT_EQ(MakingProgressIcons(c.total, c.left), c.icons) << c.total << " " << c.left;
}

TEST_F(MakingTest, TheComputerRunsTheQueueInOrder) {
  Place(4, Piece(kWorkbench, 38, 30));
  Order(1, kPlank);
  Order(3, kNail);
  // The typed number is the place in the queue, so record 3 goes before record 1.
  SetField(1, "2");
  SetField(3, "1");
  computer->Show();
  h.ClickOn(*computer->OkButton);
  EXPECT_FALSE(computer->Visible);
  EXPECT_EQ(player.QueueState, 2);
  ASSERT_FALSE(sent.empty());
  // Only the first job is requested. The zeros after record 3 stand where a needed item's place
  // and slot would go; the nail needs none.
  EXPECT_EQ(sent.back(), HexBytes("40 02 04 00 03 00 00 00 00 00 00 00"));
  Making("02 03");
  // The finish message is what moves the queue on: it sends the request for record 1.
  Making("04 03");
  EXPECT_EQ(sent.back(), HexBytes("40 02 04 00 01 00 00 00 00 00 00 00"));
  Making("02 01");
  Making("04 01");
  // With no queued record left, the last finish ends the queue.
  EXPECT_EQ(player.QueueState, 0);
}

TEST_F(MakingTest, TheComputerFieldsFollowTheJobsAndAMissingBlueprintStopsSilently) {
  Place(4, Piece(kWorkbench, 38, 30));
  Order(1, kPlank);
  Order(2, kBoard);
  // Five is beyond the two records that hold jobs, and CheckFields brings it down to 2.
  SetField(1, "5");
  SetField(3, "4");
  computer->CheckFields();
  EXPECT_EQ(Field(1), "2");
  EXPECT_EQ(Field(2), "0");  // its blueprint is nowhere
  EXPECT_EQ(Field(3), "0");  // no job
  player.QueueOrder = {0, 0, 1, 0, 0, 0};
  player.QueueState = 2;
  const size_t before = sent.size();
  // The board is next but its blueprint is missing: no request goes out, and the queue state and
  // order stay as they were.
  StartNextQueued(0, 0);
  EXPECT_EQ(sent.size(), before);
  EXPECT_EQ(player.QueueState, 2);
  EXPECT_EQ(player.QueueOrder[2], 1);
}

TEST_F(MakingTest, HouseStateAndSizeMessages) {
  testing_support::DispatchHex(connect, "41 07 01 00");
  EXPECT_EQ(player.HouseOpenState, 1);
  EXPECT_TRUE(LastNotice().Text.empty());
  testing_support::DispatchHex(connect, "41 07 00 01");
  EXPECT_EQ(LastNotice().Text, "更新住宅狀態為#R#B開放參觀/#R/#B"_b5);
  // Put in place before the size message, whose handler also writes the floor's size kind here.
  TEventManage events;
  testing_support::ScopedGlobal<TEventManage*> eventsOn{EventManage, &events};
  // Size kind 2 comes first, then floor index 1; floor 0 keeps its value.
  testing_support::DispatchHex(connect, "41 0C 02 01");
  EXPECT_EQ(UtensilManage.HouseSizeKinds[1], 2);
  // The home map's pieces follow the size kind that the event manager keeps per floor.
  EXPECT_EQ(events.FloorStates[1], 2);
  EXPECT_EQ(events.FloorStates[0], 0);
  const TRect expected = TRE_FurnitureMng::GetHouseFloorRect(2);
  EXPECT_EQ(grid.FloorRect[1].Left, expected.Left);
  EXPECT_EQ(grid.FloorRect[1].Bottom, expected.Bottom);
}

TEST_F(MakingTest, HourglassAndTelevisionRefusals) {
  TGdUtensil& tv = Place(5, Piece(kWorkbench, 40, 30));
  UtensilManage.SelectedSlot = static_cast<uint16_t>(tv.SlotIndex);
  UtensilManage.PendingByte = 7;
  // This bit marks an effect still unused and blocks the hourglass; once it is cleared, the same
  // call sends PendingByte, 7, as its last byte.
  player.WorkFlags = 0x20;
  UtensilManage.UseHourglass();
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(LastNotice().Text, "還有效果沒有使用，不可重復使用"_b5);
  player.WorkFlags = 0;
  UtensilManage.UseHourglass();
  EXPECT_EQ(sent.back(), HexBytes("3E 35 01 07"));
  player.Level = 9;
  // Emptied so that the next check sees only what the television sends.
  sent.clear();
  UtensilManage.ChooseTvGame(0);
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(LastNotice().Text, "等級未滿十級，無法使用該功能"_b5);
  player.Level = 20;
  player.PlayTimeEnough = 1;
  UtensilManage.CompositeLinkA = 9;
  // With the level and play time now sufficient, game 1 still sends nothing, while game 0 does.
  UtensilManage.ChooseTvGame(1);
  EXPECT_TRUE(sent.empty());
  UtensilManage.ChooseTvGame(0);
  EXPECT_EQ(sent.back(), HexBytes("3E 36 05 8B 98 09 12"));
}

TEST_F(MakingTest, MusicStartsASecondApartAndTrackZeroStops) {
  TMusicCenter& centre = h.AddWindow<TMusicCenter>();
  ScopedGlobal<TMusicCenter*> centreGlobal{MusicCenter, &centre};
  // A name the centre does not list plays the default track.
  testing_support::DispatchHex(connect, "3E 3B 01 05000000 41");
  EXPECT_EQ(player.HouseTrack, 1);
  EXPECT_EQ(centre.CurrentTrack, 1);
  // Half a second later: the track is noted, no music starts.
  h.clock.Advance(500);
  // A marker set by hand: it would not stay 1 if the message touched the music.
  centre.Waiting = 1;
  testing_support::DispatchHex(connect, "3E 3B 01 07000000 41");
  EXPECT_EQ(player.HouseTrack, 7);
  EXPECT_EQ(centre.Waiting, 1);
  // Now 1.5 seconds after the first start, past the one-second gap.
  h.clock.Advance(1000);
  testing_support::DispatchHex(connect, "3E 3B 01 00000000");
  EXPECT_EQ(centre.CurrentTrack, 0);
  EXPECT_EQ(centre.Waiting, 0);
  // Outside a house floor kind 1 changes nothing.
  player.SceneId = 1;
  testing_support::DispatchHex(connect, "3E 3B 01 03000000 41");
  // Still 0 from the stop before, not the 3 just sent.
  EXPECT_EQ(player.HouseTrack, 0);
}

TEST(HouseTrackFile, AnythingWrongGivesTrackOne) {
  struct Case {
    std::string bytes;
    int32_t track;
  };
  // The second argument, 12, is the highest valid track, so 12 passes and 13 falls back to 1. Only
  // the first line counts and blanks around the number are ignored, but a trailing letter, as in
  // "3x", or a number too large to hold spoils it.
  for (const Case& c :
       {Case{"", 1}, Case{"3\r\n", 3}, Case{"12", 12}, Case{"abc", 1}, Case{"3x", 1}, Case{"0", 1},
        Case{"-2", 1}, Case{"13", 1}, Case{"99999999999999999999", 1}, Case{" 4 \r\nrest", 4}})
    EXPECT_EQ(HouseTrackFromFile(c.bytes, 12), c.track) << c.bytes;
}

}  // namespace
}  // namespace housing_testing

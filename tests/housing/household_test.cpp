// The household utensils' windows: the doorplate, the blackboard and the fish bowl with its
// little world; their requests' bytes, the server's messages (a cut one changes nothing) and
// the windows' rules and refusals.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/golden_frame.h"
#include "common/temp_folder.h"
#include "housing/BlackBoardForm.h"
#include "housing/FishBowl.h"
#include "housing/FishBoxForms.h"
#include "housing/FurMailBox.h"
#include "housing/Household.h"
#include "housing/PortraitForm.h"
#include "housing/UtensilManage.h"
#include "housing/housing_fixture.h"
#include "support/big5_literal.h"
#include "ui/se_Editor.h"

namespace housing_testing {
namespace {

using testing_support::HexBytes;

// Any id other than kOwner will do: putting it into player.Id turns the player into a guest of the
// house.
constexpr int32_t kVisitor = 700001;

// Copies the eight bytes as they lie in memory, the form in which a board entry carries its
// date-time; one whole unit is a day.
std::string Double(double value) {
  std::string bytes(8, '\0');
  std::memcpy(bytes.data(), &value, 8);
  return bytes;
}

// One 72/1 entry: slot, name, date-time and text.
std::string BoardEntry(uint8_t slot, const std::string& name, double time,
                       const std::string& text) {
  // Both lengths count bytes, not characters, so a Big5 text of two characters is announced as 4.
  // The lengths come from the strings themselves; a test that needs a false length has to build
  // the entry by hand.
  return std::string(1, static_cast<char>(slot)) + Long(static_cast<int32_t>(name.size())) + name +
         Double(time) + Long(static_cast<int32_t>(text.size())) + text;
}

// The base class and the members are built before the constructor's body runs, so the message
// handlers are installed when the windows and the global pointers to them are already in place.
// The player starts as the owner of the house; tests for a visitor change player.Id and, where
// authorship matters, player.Name.
class HouseholdTest : public HomeTest {
 protected:
  HouseholdTest() {
    InstallHouseholdMessages(connect);
    UtensilManage.OwnerId = kOwner;
    player.Name = "Owner";
  }
  // Every fish kind has a preview picture: the buy window stays up (and takes clicks).
  void FishPreviews() {
    buy.Pictures.Index = [](const std::string&) { return 1; };
    buy.Pictures.Size = [](int32_t) { return std::pair<int32_t, int32_t>{80, 40}; };
  }

  // Puts operation 1, the full list, in front of the entries. Zero bytes inside the entries
  // survive because they are already in a std::string.
  void Board(const std::string& entries) { connect.RevMessage(72, "\x01" + entries); }
  // A plain literal given here ends at its first zero byte. Fields that contain zeros must be
  // passed as a std::string with an explicit length, as the fish list below does.
  void Tank(const std::string& fields) { connect.RevMessage(23, "\xA0" + fields); }

  TH_doorplateInPutForm& doorplate = h.AddWindow<TH_doorplateInPutForm>();
  TH_BlackBoardForm& board = h.AddWindow<TH_BlackBoardForm>();
  TFishBoxForm& bowl = h.AddWindow<TFishBoxForm>();
  TFishBuyForm& buy = h.AddWindow<TFishBuyForm>();
  // These must stay below the window references, since members are initialised in the order they
  // are declared and each pointer here takes the address of a window made above.
  ScopedGlobal<TH_doorplateInPutForm*> g10{H_doorplateInPutForm, &doorplate};
  ScopedGlobal<TH_BlackBoardForm*> g11{H_BlackBoardForm, &board};
  ScopedGlobal<TFishBoxForm*> g12{FishBoxForm, &bowl};
  ScopedGlobal<TFishBuyForm*> g13{FishBuyForm, &buy};
};

TEST_F(HouseholdTest, RequestsCarryTheWindowsFields) {
  FishPreviews();
  // The doorplate: empty clears it, a text sets it.
  doorplate.Show();
  // The two cases give different requests: empty text sends just 3E 2D, while 小屋 sends 3E 2E
  // followed by its four Big5 bytes, with no length in front.
  doorplate.Editor->SetText("");
  h.ClickOn(*doorplate.OkButton);
  doorplate.Show();
  doorplate.Editor->SetText("小屋"_b5);
  h.ClickOn(*doorplate.OkButton);
  // The board: read, a message written into slot 2 and deleted.
  connect.SedMessage(72, 1, 0);
  board.Show();
  board.SelectSlot(2);
  board.Editor->SetText("你好"_b5);
  h.ClickOn(*board.OkButton);
  // Plays the server's answer. It makes the player the author of slot 2, which is what lets the
  // next SelectSlot(2) offer the delete button.
  Board(BoardEntry(2, "Owner", 46000.0, "你好"_b5));
  board.SelectSlot(2);
  h.ClickOn(*board.DeleteButton);
  // The bowl: a feeding click, a fish that ate, a fish bought.
  bowl.FeedMode = 1;
  bowl.MouseDown({}, bowl.Left + 40, bowl.Top + 40);
  // The two arguments become the last two bytes of the request, here 17 62 01 03.
  bowl.Report(1, 3);
  bowl.Left = 300;
  buy.Open(TFishBuyForm::kBuy);
  // The buy window opens on kind 3, so two clicks to the right lead to kind 5, the last byte of
  // the final expected request.
  h.ClickOn(*buy.RightButton);
  h.ClickOn(*buy.RightButton);
  h.ClickOn(*buy.OkButton);
  const std::vector<std::string> expected = {
      "3E 2D",
      "3E 2E A4 70 AB CE",
      "48 01 21 A1 07 00",
      "48 02 21 A1 07 00 02 A7 41 A6 6E",
      "48 03 21 A1 07 00 02",
      "17 61 02",
      "17 62 01 03",
      "17 62 02 05",
  };
  // This has to be an ASSERT: with fewer requests than expected the loop below would read past the
  // end of sent.
  ASSERT_EQ(sent.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(sent[i], HexBytes(expected[i])) << i;
  EXPECT_FALSE(doorplate.Visible);
}

TEST_F(HouseholdTest, TheDoorplateEditorStartsWithThePlayersText) {
  // Must be set before Show, which is where the editor takes over the player's text.
  player.DoorplateText = "小屋"_b5;
  doorplate.Show();
  EXPECT_EQ(doorplate.Editor->Text, "小屋"_b5);
}

TEST_F(HouseholdTest, BoardListFillsSlotsAndSkipsFillers) {
  // Planted so that a list without slot 4 can be seen to clear it, not just to leave it alone.
  board.Slots[4].Author = "Old";
  // The lone zero byte between the entries is a filler: it takes one byte, has no name, time or
  // text behind it, and reading goes on with Bob's entry.
  Board(BoardEntry(1, "Ann", 46000.25, "hi") + std::string(1, '\0') +
        BoardEntry(3, "Bob", 45999.0, "yo"));
  EXPECT_EQ(board.Slots[1].Author, "Ann");
  EXPECT_EQ(board.Slots[1].Text, "hi");
  EXPECT_DOUBLE_EQ(board.Slots[1].Time, 46000.25);
  EXPECT_EQ(board.Slots[3].Author, "Bob");
  EXPECT_EQ(board.Slots[3].Text, "yo");
  EXPECT_TRUE(board.Slots[4].Author.empty()) << "every list replaces the whole board";
}

TEST_F(HouseholdTest, BoardListLengthsOutOfRangeAndBadEntries) {
  // A name over 14 bytes and a text over 20 are left out, and the next entry still read.
  Board(BoardEntry(1, std::string(15, 'n'), 46000.0, std::string(21, 't')) +
        BoardEntry(2, "Cat", 46000.0, "ok"));
  // The lengths 15 and 21 are one above their limits. The bytes are still stepped over, so the
  // time between them and Cat's entry after them are read from the right places.
  EXPECT_TRUE(board.Slots[1].Author.empty());
  EXPECT_TRUE(board.Slots[1].Text.empty());
  EXPECT_DOUBLE_EQ(board.Slots[1].Time, 46000.0);
  EXPECT_EQ(board.Slots[2].Author, "Cat");
  // Each tail is put between a good entry for slot 1 and a good one for slot 3. Slot 1 must
  // survive, and slot 3 must stay empty because reading stops at the bad entry.
  struct Case {
    const char* what;
    std::string tail;
  };
  // A length is checked against all that is left of the message, not just its own entry. The text
  // length of 30 is therefore larger than the three letters and the whole entry for slot 3
  // together.
  const std::vector<Case> cases = {
      {"a slot outside the board", BoardEntry(6, "Eve", 46000.0, "x")},
      {"a negative name length", std::string("\x02") + Long(-1) + Double(46000.0) + Long(0)},
      {"a name running past the end", std::string("\x02") + Long(1000) + "abc"},
      {"a text running past the end",
       std::string("\x02") + Long(3) + "Eve" + Double(46000.0) + Long(30) + "abc"},
      {"a cut date-time", std::string("\x02") + Long(3) + "Eve" + "\x01\x02"},
  };
  for (const Case& c : cases) {
    Board(BoardEntry(1, "Ann", 46000.0, "hi") + c.tail + BoardEntry(3, "Bob", 46000.0, "yo"));
    EXPECT_EQ(board.Slots[1].Author, "Ann") << c.what;
    // Some tails give the name Eve before they fail; the name must not reach the board from an
    // entry that was not read to its end.
    EXPECT_TRUE(board.Slots[2].Author.empty()) << c.what;
    EXPECT_TRUE(board.Slots[3].Author.empty()) << c.what << ": the list ends there";
  }
}

TEST_F(HouseholdTest, BoardRightsOfVisitorsAndTheOwner) {
  // One author's name is the beginning of the other's, so the rights checked below need a
  // comparison of whole names.
  Board(BoardEntry(1, "Visitor2", 46000.0, "hi") + BoardEntry(2, "Visitor", 46000.0, "me"));
  // A visitor on another visitor's message.
  player.Id = kVisitor;
  player.Name = "Visitor";
  board.Show();
  board.SelectSlot(1);
  EXPECT_EQ(LastNotice().Text, "你並不是原留言者"_b5);
  // Slot 0 means that nothing is chosen; the board's real slots start at 1.
  EXPECT_EQ(board.PickedSlot, 0);
  // His own message: rewrite and delete.
  board.SelectSlot(2);
  // EditSlot is the slot being written and PickedSlot the one merely chosen. A player's own
  // message goes straight into editing, with OK and Delete both on offer.
  EXPECT_EQ(board.EditSlot, 2);
  EXPECT_TRUE(board.OkButton->Visible);
  EXPECT_TRUE(board.DeleteButton->Visible);
  // A second slot while writing.
  board.SelectSlot(3);
  // Slot 3 is empty and would normally be free to write in. The refusal comes from the edit still
  // open on slot 2, which stays as it was.
  EXPECT_EQ(LastNotice().Text, "目前尚有留言在編輯中"_b5);
  EXPECT_EQ(board.EditSlot, 2);
  // Ends the edit; without this the owner's choice of slot 1 below would meet the same refusal.
  h.ClickOn(*board.CancelButton);
  // The owner on a visitor's message gets only Delete.
  player.Id = kOwner;
  player.Name = "Owner";
  board.SelectSlot(1);
  // The owner may remove a stranger's message but not rewrite it, so the slot is picked while
  // EditSlot stays 0.
  EXPECT_EQ(board.PickedSlot, 1);
  EXPECT_EQ(board.EditSlot, 0);
  EXPECT_TRUE(board.DeleteButton->Visible);
  EXPECT_FALSE(board.OkButton->Visible);
  EXPECT_FALSE(board.CancelButton->Visible);
}

TEST_F(HouseholdTest, BoardRefusals) {
  board.Show();
  // The delete button shows only with a slot chosen: its own guard, called directly.
  board.DeleteClick();
  EXPECT_EQ(LastNotice().Text, "請先選擇一筆留言"_b5);
  // An empty slot opens for writing at once, so OK is there to click; with no text in the editor
  // it gives a notice and sends nothing.
  board.SelectSlot(4);
  h.ClickOn(*board.OkButton);
  EXPECT_EQ(LastNotice().Text, "請輸入留言內容"_b5);
  EXPECT_TRUE(sent.empty());
  // Operation 2 is the server's refusal of a message, here because the slot has been taken.
  connect.RevMessage(72, std::string("\x02\x01", 2));
  EXPECT_EQ(LastNotice().Text, "此格已有留言了"_b5);
  board.Hide();
  // Hiding the window drops the unfinished edit, so the next opening does not start with a slot
  // locked.
  EXPECT_EQ(board.EditSlot, 0);
}

TEST_F(HouseholdTest, MessagesFiveDaysOldAreRed) {
  // The arguments are the message's time and the present time, in days. An age of exactly 5 is
  // already red (0xF800 in 5-6-5 colour), 4.99 is still yellow (0xFFE0), and a time that is not a
  // number counts as young.
  EXPECT_EQ(TH_BlackBoardForm::SlotColour(46000.0, 46005.0), 0xF800);
  EXPECT_EQ(TH_BlackBoardForm::SlotColour(46000.0, 46004.99), 0xFFE0);
  EXPECT_EQ(TH_BlackBoardForm::SlotColour(std::nan(""), 46005.0), 0xFFE0);
}

// The world on pictures of its own: kind k's strip is 160 x 40 (frames 40 x 20).
class FishWorldTest : public testing::Test {
 protected:
  // The three managers share one fake clock, so a test controls both time and random numbers. Fish
  // and food report into the same list, which keeps the order in which things happened.
  FishWorldTest() {
    // The digit after fish_0 picks the number, so fish_03 gives 13; a name with another beginning
    // gives -1, no picture.
    pictures.Index = [](const std::string& name) {
      return name.rfind("fish_0", 0) == 0 ? 10 + (name[6] - '0') : -1;
    };
    pictures.Size = [](int32_t) { return std::pair<int32_t, int32_t>{160, 40}; };
    fish.Pictures = pictures;
    fish.Clock = &clock;
    food.Clock = &clock;
    bubbles.Clock = &clock;
    fish.Report = [this](uint8_t a, uint8_t v) { reports.push_back({a, v}); };
    food.Report = [this](uint8_t a, uint8_t v) { reports.push_back({a, v}); };
  }
  // Puts a fish at an exact spot without the random draws of a fish list. The limits are for the
  // frame's top left corner, so they leave room for its 40 x 20 pixels. Row, Depth, Diver and
  // SwimDistance are not touched: a fish placed again keeps their old values.
  TFish& Placed(int n, int32_t x, int32_t y, int32_t tx, int32_t ty) {
    TFish& f = fish.Fish[static_cast<size_t>(n)];
    f.Picture = 11;
    f.Shown = true;
    f.FrameWidth = 40;
    f.FrameHeight = 20;
    f.LimitX = TFish::kRight - 40;
    f.LimitY = TFish::kBottom - 20;
    f.X = x;
    f.Y = y;
    f.TargetX = tx;
    f.TargetY = ty;
    return f;
  }
  platform::FakeClock clock;
  TFishPictures pictures;
  TFishManage fish;
  TFoodManage food;
  TBubbleManage bubbles;
  std::vector<std::pair<uint8_t, uint8_t>> reports;
};

TEST_F(FishWorldTest, StepsTowardsTheTarget) {
  struct Case {
    int32_t dx, dy, stepX, stepY;
  };
  // The top speed is 3 pixels across and 2 down. The longer way gets its top speed and the shorter
  // one a smaller step, but at least 1 unless there is no way to go: 40 by 10 gives 3 and 1, 0 by
  // 7 gives 0 and 2.
  const std::vector<Case> cases = {{40, 10, 3, 1}, {6, 30, 1, 2}, {10, 10, 3, 2}, {0, 7, 0, 2}};
  for (const Case& c : cases) {
    TFish& f = Placed(3, 100, 100, 100 + c.dx, 100 + c.dy);
    f.ComputeSteps();
    EXPECT_EQ(f.StepX, c.stepX) << c.dx << "," << c.dy;
    EXPECT_EQ(f.StepY, c.stepY) << c.dx << "," << c.dy;
  }
  TFish& f = Placed(3, 100, 100, 140, 110);
  // The loop above left steps of 0 and 2 in this fish. Moving by 3 and 1 shows that Step works
  // them out anew from the target. SwimDistance grows by the 3 pixels across, not by the one down.
  f.Step(clock);
  EXPECT_EQ(f.X, 103);
  EXPECT_EQ(f.Y, 101);
  EXPECT_EQ(f.Row, 1);
  EXPECT_EQ(f.SwimDistance, 3);
  // Never past the target.
  Placed(3, 100, 100, 102, 100).Step(clock);
  // Two pixels were left, so the usual step of 3 is shortened to 2.
  EXPECT_EQ(fish.Fish[3].X, 102);
}

TEST_F(FishWorldTest, ANewTargetIsDrawnAtTheTarget) {
  // X is already at the target while Y is 50 away: arriving across is enough to draw a new one.
  TFish& f = Placed(1, 100, 100, 100, 50);
  f.Depth = 100;
  // The numbers are taken as X, then Y. The drawn 60 lies above this fish's depth of 100, so the
  // target is lowered to 100.
  clock.ScriptRandom({300, 60});
  f.Step(clock);
  EXPECT_EQ(f.TargetX, 300);
  EXPECT_EQ(f.TargetY, 100) << "a resident fish keeps to its depth";
  TFish& g = Placed(3, 100, 100, 100, 50);
  clock.ScriptRandom({5, 280});
  g.Step(clock);
  // Draws outside the water are pulled to its edges: 5 becomes 10, and 280 becomes 250.
  EXPECT_EQ(g.TargetX, 10);
  EXPECT_EQ(g.TargetY, 250);
}

TEST_F(FishWorldTest, FoodIsHuntedEatenAndLost) {
  // Row starts at 1 so that the turn to 0 during the hunt can be seen.
  Placed(3, 50, 150, 300, 200).Row = 1;
  food.Foods[0] = {true, 50, 120, 1, {}};
  fish.SeekFood(food.Foods);
  EXPECT_EQ(fish.Fish[3].TargetX, 50);
  EXPECT_EQ(fish.Fish[3].TargetY, 120);
  EXPECT_EQ(fish.Fish[3].Row, 0);
  EXPECT_EQ(fish.Fish[3].BonusX, 2);
  // A resident ignores food above its depth; a listed fish chases it.
  food.ClearFood();
  Placed(1, 200, 60, 400, 200).Depth = 100;
  Placed(3, 210, 60, 400, 200);
  // Entry 5 is used with the ones before it empty, so the search must not stop at the first
  // inactive food. It lies at height 60, above the depth of 100 of fish 1.
  food.Foods[5] = {true, 205, 60, 1, {}};
  fish.SeekFood(food.Foods);
  EXPECT_EQ(fish.Fish[1].TargetX, 400);
  EXPECT_EQ(fish.Fish[3].TargetX, 205);
  // Food 150 pixels away or more is not seen.
  food.ClearFood();
  // Fish 3 is at 210, so this food is exactly 150 away, the first distance that is too far; the
  // target remains the 205 of the earlier hunt.
  food.Foods[0] = {true, 360, 60, 1, {}};
  fish.SeekFood(food.Foods);
  EXPECT_EQ(fish.Fish[3].TargetX, 205);
  // Eaten inside the fish's frame, edges included.
  food.Foods[0] = {true, 250, 80, 1, {}};
  // The food at 250, 80 is exactly the lower right corner of fish 3, whose frame starts at 210,
  // 60. Fish 1 reaches only to 240, so the report names fish 3.
  fish.EatCheck(food.Foods);
  EXPECT_FALSE(food.Foods[0].Active);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], (std::pair<uint8_t, uint8_t>{1, 3}));
  // Lost at the bottom.
  food.AddFood(320, 300);
  // AddFood takes a screen position and the bowl's left edge: 320 - 300 = 20. It also uses entry 0
  // again, freed when the food was eaten.
  EXPECT_EQ(food.Foods[0].X, 20);
  food.Foods[0].Y = 250;
  food.Fall();
  EXPECT_FALSE(food.Foods[0].Active);
  EXPECT_EQ(reports.back(), (std::pair<uint8_t, uint8_t>{6, 0}));
  // No more than 51 foods.
  for (int i = 0; i < 60; ++i) food.AddFood(100, 0);
  // The table is full after 51 of the 60 calls; the others add nothing.
  EXPECT_EQ(food.ActiveCount(), 51);
}

TEST_F(FishWorldTest, TheDiverSinksAfterAHundredPixels) {
  TFish& f = Placed(4, 100, 100, 400, 100);
  f.Diver = 1;
  // Each step covers 3 pixels, so 33 steps make 99, just short of the hundred. The next one makes
  // 102, and the dive begins with the step after that, which does not move the fish across.
  for (int i = 0; i < 33; ++i) f.Step(clock);
  EXPECT_EQ(f.X, 199);
  EXPECT_EQ(f.Diving, 0);
  f.Step(clock);
  EXPECT_EQ(f.X, 202);
  f.Step(clock);
  EXPECT_EQ(f.Diving, 1);
  EXPECT_EQ(f.X, 202);
  // While diving the fish sinks one pixel a step and stays at the same X.
  for (int i = 0; i < 10; ++i) f.Step(clock);
  EXPECT_EQ(f.Y, 110);
  EXPECT_EQ(f.X, 202);
  // The dive is ended by the clock, not by a number of steps. The step that finds the time over
  // still sinks one pixel, from 110 to 111; swimming resumes with the following one.
  clock.Advance(1000);
  f.Step(clock);
  EXPECT_EQ(f.Diving, 0);
  EXPECT_EQ(f.Y, 111);
  f.Step(clock);
  EXPECT_EQ(f.X, 205);
}

TEST_F(FishWorldTest, BubblesRiseFromTheirStart) {
  // Each resting bubble draws a number and starts on 0, so the first rises and the second stays.
  clock.ScriptRandom({0, 1});
  bubbles.Step();
  EXPECT_TRUE(bubbles.Bubbles[1].Rising);
  EXPECT_FALSE(bubbles.Bubbles[2].Rising);
  EXPECT_EQ(bubbles.Bubbles[1].Y, 210);
  for (int i = 0; i < 100; ++i) {
    // One number a step is enough here, for the bubble still at rest. The rising one goes up 2
    // pixels each time: 210 - 100 * 2 = 10.
    clock.ScriptRandom({1});
    bubbles.Step();
  }
  EXPECT_EQ(bubbles.Bubbles[1].Y, 10);
  EXPECT_EQ(bubbles.Bubbles[1].X, 100);
  clock.ScriptRandom({1});
  bubbles.Step();
  EXPECT_FALSE(bubbles.Bubbles[1].Rising);
}

TEST_F(FishWorldTest, TheFishListReplacesFishThreeToTen) {
  // Zeros, the unknown kind 9 and the second 3 do not get into Kinds. The place in the list
  // decides the fish: the first entry belongs to Fish[3], and the zero in third place leaves
  // Fish[5] hidden, not filled by the 7 further on.
  fish.SetFishList({3, 6, 0, 9, 3, 7, 0, 0});
  EXPECT_EQ(fish.Kinds, (std::vector<uint8_t>{3, 6, 7}));
  EXPECT_TRUE(fish.Fish[3].Shown);
  EXPECT_EQ(fish.Fish[4].Diver, 1);
  EXPECT_FALSE(fish.Fish[5].Shown);
  EXPECT_FALSE(fish.Fish[6].Shown);
  EXPECT_EQ(fish.Fish[3].FrameWidth, 40);
  EXPECT_EQ(fish.Fish[3].LimitX, 510);
  EXPECT_LT(fish.Fish[3].X, 510);
  // An empty list must also reset Diver, or a later fish in the same place would inherit the
  // diving.
  fish.SetFishList({});
  EXPECT_TRUE(fish.Kinds.empty());
  EXPECT_FALSE(fish.Fish[3].Shown);
  EXPECT_EQ(fish.Fish[4].Diver, 0);
}

TEST_F(HouseholdTest, TheFishTankMessages) {
  bowl.Left = 100;
  Tank("\x0B\x2A\x05");
  EXPECT_TRUE(bowl.Visible);
  EXPECT_EQ(bowl.MoneyCount, 0x2A);
  EXPECT_EQ(bowl.FoodCount, 5);
  Tank("\x05\x04");
  EXPECT_EQ(bowl.FeedMode, 1);
  EXPECT_EQ(bowl.FoodCount, 4);
  EXPECT_EQ(LastNotice().Text, "魚飼料已放置於魚缸"_b5);
  // Stands in for a feeding click. Operation 2 drops the food at FeedX less the bowl's left edge,
  // 160 - 100 = 60.
  bowl.FeedX = 160;
  Tank("\x02\x03");
  EXPECT_EQ(bowl.FoodCount, 3);
  EXPECT_TRUE(bowl.FoodManage->Foods[0].Active);
  EXPECT_EQ(bowl.FoodManage->Foods[0].X, 60);
  Tank("\x03");
  EXPECT_EQ(bowl.FeedMode, 0);
  Tank("\x07\x09");
  EXPECT_EQ(bowl.MoneyCount, 9);
  // The money is the second field, 8; taking the 5 by mistake would show in the next check.
  Tank(std::string("\x06\x05\x08"));
  EXPECT_EQ(bowl.MoneyCount, 8);
  // The explicit length of 9, one operation byte and eight kinds, keeps the zeros that a plain
  // literal would lose.
  Tank(std::string("\x09\x03\x05\x00\x00\x00\x00\x00\x00", 9));
  EXPECT_EQ(bowl.FishManage->Kinds, (std::vector<uint8_t>{3, 5}));
  Tank("\x0C");
  EXPECT_EQ(LastNotice().Text, "魚缸空間已滿"_b5);
  Tank("\x04");
  EXPECT_EQ(LastNotice().Text, "無法使用魚飼料"_b5);
  Tank("\x0D");
  Tank("\xFF");
  // Cut messages change nothing.
  Tank("\x0B\x01");
  // Lacks the amount, as the message before it lacks the food count. Had that one been applied
  // field by field, MoneyCount would now be 1 instead of 8.
  Tank("\x07");
  Tank(std::string("\x09\x01\x01", 3));
  EXPECT_EQ(bowl.MoneyCount, 8);
  EXPECT_EQ(bowl.FoodCount, 3);
  EXPECT_EQ(bowl.FishManage->Kinds, (std::vector<uint8_t>{3, 5}));
}

TEST_F(HouseholdTest, TheBuyWindowBesideTheBowlAndItsArrows) {
  FishPreviews();
  bowl.Left = 300;
  bowl.Width = 500;
  Tank("\x08");
  EXPECT_TRUE(buy.Visible);
  // There is room on the left, so the window ends where the bowl begins, 243 pixels before 300.
  EXPECT_EQ(buy.Left, 57);
  EXPECT_EQ(buy.Mode, TFishBuyForm::kBuy);
  bowl.Left = 100;
  buy.Open(TFishBuyForm::kBuy);
  // With the bowl at 100 the left side is too narrow. The bowl is moved to 37 and the window goes
  // to its right edge, 37 + 500 = 537.
  EXPECT_EQ(buy.Left, 537);
  EXPECT_EQ(bowl.Left, 37);
  std::vector<int> shown;
  for (int i = 0; i < 6; ++i) {
    shown.push_back(buy.ShownKind);
    h.ClickOn(*buy.RightButton);
  }
  EXPECT_EQ(shown, (std::vector<int>{3, 4, 5, 6, 7, 3}));
  // The sixth click above went from 3 to 4, so two clicks back pass 3 and wrap round to 7.
  h.ClickOn(*buy.LeftButton);
  h.ClickOn(*buy.LeftButton);
  EXPECT_EQ(buy.ShownKind, 7);
  // Discard: the arrows walk the kinds in the bowl, OK sends the kind and takes it out.
  bowl.FishManage->Kinds = {4, 6};
  Tank("\x0A");
  EXPECT_EQ(buy.Mode, TFishBuyForm::kDiscard);
  EXPECT_EQ(buy.ShownKind, 4);
  h.ClickOn(*buy.LeftButton);
  EXPECT_EQ(buy.ShownKind, 6);
  sent.clear();
  h.ClickOn(*buy.OkButton);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], HexBytes("17 62 05 06"));
  // The fish leaves the list as soon as the request is sent, without waiting for an answer.
  EXPECT_EQ(bowl.FishManage->Kinds, (std::vector<uint8_t>{4}));
  EXPECT_FALSE(buy.Visible);
  // With no fish the arrows do nothing.
  bowl.FishManage->Kinds.clear();
  buy.Open(TFishBuyForm::kDiscard);
  h.ClickOn(*buy.RightButton);
  EXPECT_EQ(buy.ShownKind, 0);
}

TEST_F(HouseholdTest, TheBowlsOwnerPartsAndButtons) {
  EXPECT_TRUE(bowl.ShowsOwnerParts());
  player.Id = kVisitor;
  EXPECT_FALSE(bowl.ShowsOwnerParts());
  player.Id = kOwner;
  bowl.Show();
  // The buttons just send a request with a zero value; operations 8 and 10 from the server are
  // what open the buy window in its two modes.
  h.ClickOn(*bowl.AddFishButton);
  h.ClickOn(*bowl.DelFishButton);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0], HexBytes("17 62 03 00"));
  EXPECT_EQ(sent[1], HexBytes("17 62 04 00"));
  // No feeding without food in the bowl.
  sent.clear();
  bowl.MouseDown({}, bowl.Left + 5, bowl.Top + 5);
  EXPECT_TRUE(sent.empty());
}

// Adds a portrait utensil, number 5, and a look for the owner. The portrait opens in two stages:
// UsePortraitFrame prepares the owner's figure and asks the server, then the answer adds the
// second figure or none and shows the window.
class PortraitTest : public HouseholdTest {
 protected:
  PortraitTest() {
    UtensilManage.Utensils[1].Number = 5;
    UtensilManage.Utensils[1].ItemId = TPortraitForm::kFirstFrameItem;
    player.BodyType = 2;
    player.HeadLook = 1;
  }
  // A 62/62 operation 1 for a figure of `body`.
  void SecondFigure(uint8_t body) {
    // The braces build exactly three bytes: the operation, the body type and the head look.
    connect.RevMessage(62, Sub(62, std::string{'\x01', static_cast<char>(body), '\x02'} +
                                       Long(111222333) + Long(555666777)));
  }
  TPortraitForm& portrait = h.AddWindow<TPortraitForm>();
  ScopedGlobal<TPortraitForm*> g20{PortraitForm, &portrait};
};

TEST_F(PortraitTest, TheOwnerAndTheSecondFigure) {
  UsePortraitFrame(5, TPortraitForm::kFirstFrameItem);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], HexBytes("3E 42 05"));
  EXPECT_FALSE(portrait.Visible) << "the server's answer shows it";
  // The frame depends on the item and on the company: 3 and 4 are the owner alone in the first and
  // second item, 1 and 2 the same items with a second figure.
  EXPECT_EQ(portrait.Frame, 3);
  EXPECT_TRUE(portrait.RightDrawn);
  EXPECT_FALSE(portrait.LeftDrawn);
  EXPECT_EQ(portrait.RightFigure.Id, kOwner);
  SecondFigure(1);
  EXPECT_TRUE(portrait.Visible);
  EXPECT_EQ(portrait.Frame, 1);
  EXPECT_TRUE(portrait.LeftDrawn);
  EXPECT_EQ(portrait.LeftFigure.Id, 1);
  EXPECT_EQ(portrait.LeftFigure.BodyType, 1);
  EXPECT_EQ(portrait.LeftFigure.HeadLook, 2);
  EXPECT_EQ(portrait.RightFigure.Id, kOwner);
  EXPECT_EQ(portrait.LeftPos.Y, 104);
  // A second click on a frame of the same item while shown asks nothing.
  UsePortraitFrame(5, TPortraitForm::kFirstFrameItem);
  EXPECT_EQ(sent.size(), 1u);
  // The other frame item.
  UtensilManage.Utensils[2].Number = 6;
  UtensilManage.Utensils[2].ItemId = TPortraitForm::kSecondFrameItem;
  UsePortraitFrame(6, TPortraitForm::kSecondFrameItem);
  // The window is still shown, but the item differs, so the server is asked again.
  EXPECT_EQ(sent.back(), HexBytes("3E 42 06"));
  SecondFigure(3);
  EXPECT_EQ(portrait.Frame, 2);
}

TEST_F(PortraitTest, KindFiveChangesTheFrameWithoutShowing) {
  UsePortraitFrame(5, TPortraitForm::kFirstFrameItem);
  SecondFigure(5);
  EXPECT_EQ(portrait.Frame, 1);
  EXPECT_FALSE(portrait.Visible);
  EXPECT_FALSE(portrait.LeftDrawn);
  // A cut answer changes nothing.
  connect.RevMessage(62, Sub(62, std::string("\x01\x01\x02", 3) + Long(1)));
  // The answer stopped after the first of its two numbers; its body type 1 would otherwise have
  // drawn the figure and shown the window.
  EXPECT_FALSE(portrait.LeftDrawn);
  EXPECT_FALSE(portrait.Visible);
}

TEST_F(PortraitTest, OperationZeroShowsTheOwnerAlone) {
  UtensilManage.Utensils[1].ItemId = TPortraitForm::kSecondFrameItem;
  UsePortraitFrame(5, TPortraitForm::kSecondFrameItem);
  connect.RevMessage(62, Sub(62, std::string(1, '\0')));
  EXPECT_TRUE(portrait.Visible);
  EXPECT_EQ(portrait.Frame, 4);
  EXPECT_TRUE(portrait.RightDrawn);
  EXPECT_FALSE(portrait.LeftDrawn);
  // The work windows' reset empties the figures.
  portrait.ResetFigures();
  EXPECT_EQ(portrait.RightFigure.Id, 0);
  EXPECT_FALSE(portrait.RightDrawn);
}

TEST_F(PortraitTest, AVisitorSeesTheOwnerFromTheWorldList) {
  player.Id = kVisitor;
  UsePortraitFrame(5, TPortraitForm::kFirstFrameItem);
  // The owner's own figure comes from player, but a visitor needs the owner's entry in the world
  // list, and this test puts none there.
  EXPECT_FALSE(portrait.RightDrawn) << "an owner missing from the list shows nobody";
  EXPECT_FALSE(portrait.LeftDrawn);
}

TEST(PortraitOffsets, RoleModelsMoveTheFigures) {
  // 83 is the figure's usual place, so model 1 is moved by -6. Models without a rule of their own,
  // such as 2 on the left and 9 on the right, give 0.
  EXPECT_EQ(83 + TPortraitForm::LeftModelOffset(1), 77);
  EXPECT_EQ(TPortraitForm::LeftModelOffset(4), -2);
  EXPECT_EQ(TPortraitForm::LeftModelOffset(14), 2);
  EXPECT_EQ(TPortraitForm::LeftModelOffset(2), 0);
  EXPECT_EQ(TPortraitForm::RightModelOffset(7), 2);
  EXPECT_EQ(TPortraitForm::RightModelOffset(12), 4);
  EXPECT_EQ(TPortraitForm::RightModelOffset(15), 8);
  EXPECT_EQ(TPortraitForm::RightModelOffset(9), 0);
}

}  // namespace
}  // namespace housing_testing

namespace housing_testing {
namespace {

// The eight household windows as drawn, each alone on a cleared screen, over solid skins put
// into the cache before the windows are made.
TEST_F(HouseholdTest, TheHouseholdWindowsAsDrawn) {
  // The window is made by a function, not stored ready, because its skin has to be in the cache
  // first. The reference it returns stays valid after the call, as the windows belong to the
  // harness.
  struct TCase {
    const char* golden;
    const char* skin;
    int32_t width, height;
    uint32_t colour;
    std::function<TSe_GrBasic&()> open;
    uint64_t digest;
  };
  const std::vector<TCase> cases = {
      {"household_doorplate", "Form1_doorplate_1", TH_doorplateInPutForm::kWidth,
       TH_doorplateInPutForm::kHeight, 0x203040,
       [&]() -> TSe_GrBasic& {
         auto& w = h.AddWindow<TH_doorplateInPutForm>();
         w.Show();
         return w;
       },
       0xa15aec2b89a31cfa},
      {"household_blackboard", "Form_BlackBoard_1", TH_BlackBoardForm::kWidth,
       TH_BlackBoardForm::kHeight, 0x204020,
       [&]() -> TSe_GrBasic& {
         auto& w = h.AddWindow<TH_BlackBoardForm>();
         w.Show();
         return w;
       },
       0x71fdd7e2b91cb805},
      {"household_portrait", "Portrait3a", TPortraitForm::kWidth, TPortraitForm::kHeight, 0x402020,
       [&]() -> TSe_GrBasic& {
         auto& w = h.AddWindow<TPortraitForm>();
         w.Show();
         return w;
       },
       0x68ad3cce271f41ed},
      {"household_fish_bowl", "fishbow", 550, 370, 0x102060,
       [&]() -> TSe_GrBasic& {
         auto& w = h.AddWindow<TFishBoxForm>();
         w.Show();
         return w;
       },
       0xa8c7965f1ed524f5},
      {"household_fish_buy", "FormBuyFish", TFishBuyForm::kWidth, TFishBuyForm::kHeight, 0x406040,
       [&]() -> TSe_GrBasic& {
         // The window the bowl knows, placed beside it (its skin is taken at the opening).
         bowl.Show();
         h.AddSolidPicture("fish_03", 160, 60, 0xE08020);  // four frames by two
         buy.Open(TFishBuyForm::kBuy);
         return buy;
       },
       0x834624a942af439d},
      {"household_fish_annotate", "Fishbowl_Explan_Form", TFishAnnotate::kWidth,
       TFishAnnotate::kHeight, 0x604020,
       [&]() -> TSe_GrBasic& {
         auto& w = h.AddWindow<TFishAnnotate>();
         w.Show();
         return w;
       },
       0x5729badf31c7127b},
      {"household_mailbox_writer", "Form_MailBox", TFurMailBoxForm::kWidth,
       TFurMailBoxForm::kHeight, 0x303060,
       [&]() -> TSe_GrBasic& {
         auto& w = h.AddWindow<TFurMailBoxForm>();
         w.Show();
         return w;
       },
       0xbf4da9e2fbbabe83},
      {"household_mailbox_reader", "form_MailReceive_1", TReadFurMailBoxForm::kWidth,
       TReadFurMailBoxForm::kHeight, 0x603030,
       [&]() -> TSe_GrBasic& {
         auto& w = h.AddWindow<TReadFurMailBoxForm>();
         w.Show();
         return w;
       },
       0x674a7323b6cee08f},
  };
  // The buttons' pictures go in ahead of the loop, since the windows are made inside it.
  for (const char* button : {"Btn_Close_S_1", "Btn_Close_s_1", "Btn_Close_1", "Btn_OK_1"})
    h.AddSolidPicture(button, 18, 18, 0xC0C0C0);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.golden);
    h.AddSolidPicture(c.skin, c.width, c.height, c.colour);
    TSe_GrBasic& window = c.open();
    // Clearing comes after opening and just before the single drawn frame, so nothing from the
    // previous case gets into the picture.
    h.ClearScreen();
    h.Frame();
    EXPECT_TRUE(window.Visible);
    testing_support::ExpectGoldenFrame({h.back.Pixels, h.back.Pixels + 800 * 600}, c.golden,
                                       c.digest);
    // The windows stay in the harness until the test ends and would be drawn in later cases if
    // left visible. The bowl is hidden as well because the buy case shows it.
    window.Hide();
    bowl.Hide();
  }
}

}  // namespace
}  // namespace housing_testing

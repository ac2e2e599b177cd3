// Figure, stall and player-work messages, their requests, the wander walk, the sale counter,
// the work bar, fireworks and hot-spring water, through the connection.
#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "characters/DZ_Calculate.h"
#include "characters/DZ_WHumManage.h"
#include "characters/FigureFireworks.h"
#include "characters/FigureMessageNeighbours.h"
#include "characters/FigureStallMessages.h"
#include "characters/PlayerWork.h"
#include "characters/PlayerWorkMessages.h"
#include "characters/SceneLights.h"
#include "characters/UtensilSeats.h"
#include "characters/WalkNeighbours.h"
#include "characters/WorldPlayerNeighbours.h"
#include "characters/pose_fixture.h"
#include "common/ui_harness.h"
#include "graphics/DZ_Light.h"
#include "shell/DZ_GameGlobals.h"
#include "support/big5_literal.h"
#include "world/CY_Map.h"
#include "world/HL_Fireworks.h"

namespace figure_messages_test {

namespace {

using testing_support::HexBytes;
using testing_support::HexOf;
using testing_support::PoseActionTest;
using testing_support::ScopedGlobal;

constexpr int32_t kOther = 77;   // 4D000000
constexpr int32_t kSecond = 78;  // 4E000000

// Shared ground for the message tests. The handlers are installed on the test connection, and each
// hook to the windows writes a line into calls, so a test checks both which hooks ran and in what
// order. Chat lines go to a list of their own as speaker, kind and text.
class FigureMessagesTest : public PoseActionTest {
 protected:
  FigureMessagesTest() {
    InstallFigureStallMessages(connect_);
    InstallPlayerWorkMessages(connect_);
    InstallFigureFireworks(connect_);
    player_->Name = "Ann";
    // Starting from an empty set drops hooks that an earlier test may have left, so hooks not
    // assigned here stay unset.
    FigureMessageNeighbours = {};
    FigureMessageNeighbours.SetItemStallPrice = [this](uint8_t slot, int32_t price) {
      calls.push_back("price " + std::to_string(slot) + " " + std::to_string(price));
    };
    FigureMessageNeighbours.ClearItemStallMarks = [this] { calls.push_back("clear marks"); };
    FigureMessageNeighbours.ItemStallPricesUnlocked = [this] { calls.push_back("unlock"); };
    FigureMessageNeighbours.ItemStallOpened = [this] { calls.push_back("item stall"); };
    FigureMessageNeighbours.PetStallOpened = [this] { calls.push_back("pet stall"); };
    // The seller is read when the hook is called, so a test can change buyingFrom between two
    // messages.
    FigureMessageNeighbours.ItemBuyWindowSeller = [this] { return buyingFrom; };
    FigureMessageNeighbours.CloseItemBuyWindow = [this] { calls.push_back("close buy"); };
    FigureMessageNeighbours.CareerChanged.Add(
        [this](int32_t id, uint16_t career) {
          calls.push_back("career " + std::to_string(id) + " " + std::to_string(career));
        },
        "tests");
    FigureMessageNeighbours.ShowCareerWindow = [this](uint8_t side, uint8_t mode) {
      calls.push_back("career window " + std::to_string(side) + " " + std::to_string(mode));
    };
    FigureMessageNeighbours.ShowBeforeCareerWindow = [this](uint8_t mode) {
      calls.push_back("before career " + std::to_string(mode));
    };
    WorldPlayerNeighbours.AddTalkMsg = [this](int32_t speaker, const std::string& text,
                                              uint8_t kind) {
      chat.push_back(std::to_string(speaker) + " " + std::to_string(kind) + " " + text);
    };
  }
  // The hooks capture this fixture, so they must be gone before its members are destroyed.
  ~FigureMessagesTest() override { FigureMessageNeighbours = {}; }

  std::vector<std::string> calls;
  std::vector<std::string> chat;
  int32_t buyingFrom = 0;

 private:
  // Members are built before the constructor body runs, so this guard is in place before
  // AddTalkMsg is replaced there.
  ScopedGlobal<TWorldPlayerNeighbours> world_{WorldPlayerNeighbours};
};

// Major and sub number open most requests, as 39/50 gives 27 32. Request 77/0 is different: after
// 4D comes the fight item slot, here 5. For 23/110 and 23/113 the variant is the slot byte, and
// the firework request takes slot and target from the work record, low byte first, so 0x0102
// becomes 02 01.
TEST_F(FigureMessagesTest, RequestsGoldenBytes) {
  TPlayerWork& work = player_->Work;
  work.FightItemSlot = 5;
  work.LaunchSlot = 9;
  work.LaunchX = 0x0102;
  work.LaunchY = 0x0304;
  struct Row {
    uint8_t major, sub;
    int32_t variant;
    std::string bytes;
  };
  for (const Row& row : std::vector<Row>{{39, 50, 0, "27 32"},
                                         {39, 51, 0, "27 33"},
                                         {77, 0, 0, "4D 05"},
                                         {23, 110, 7, "17 6E 07"},
                                         {23, 113, 12, "17 71 0C"},
                                         {23, 51, 0, "17 33"},
                                         {23, 117, 0, "17 75 09 0201 0403"}}) {
    sent.clear();
    connect_.SedMessage(row.major, row.sub, row.variant);
    EXPECT_EQ(sent, std::vector<std::string>{HexBytes(row.bytes)})
        << int(row.major) << "/" << int(row.sub);
  }
}

// The life-skill line: the level in two places, and the share of the way from the level's
// total to the next one's, with two decimals; the top level has no next.
TEST(LifeSkillLineTest, TheLevelAndTheShareOfTheWayToTheNext) {
  TCalculator calculator;
  ScopedGlobal<TCalculator*> useCalculator(g_Calculator, &calculator);
  struct Case {
    uint8_t level;
    int64_t past;  // experience past the level's total
    std::string text, progress;
  };
  // The experience that leads from level 1 to level 2 is the whole of the share at level 1, so
  // half of it past the level's total must read 50.00%.
  const int32_t toTwo = calculator.WorkExp(2);
  const std::string hoe = "鋤頭"_b5;
  // Experience below the level's total reads as 0% and three times the needed amount as 100%, so
  // the share is held at both ends. The level is padded to two places, which puts a space before 1
  // but none before 45 or 200.
  const Case cases[] = {
      {1, 0, hoe + "Lv 1", "Exp: 0.00%"},
      {1, toTwo / 2, hoe + "Lv 1", "Exp: 50.00%"},
      {1, toTwo / 4, hoe + "Lv 1", "Exp: 25.00%"},
      {1, -5, hoe + "Lv 1", "Exp: 0.00%"},
      {1, int64_t{toTwo} * 3, hoe + "Lv 1", "Exp: 100.00%"},
      {45, 0, hoe + "Lv45", "Exp: 0.00%"},
      {200, 0, hoe + "Lv200", "達上限"_b5},
  };
  for (const Case& c : cases) {
    // The sum is made in 64 bits and then held between 0 and INT32_MAX, because total plus three
    // times the step need not fit the 32-bit parameter and the row with -5 could fall below zero.
    const int64_t exp = int64_t{calculator.TotalWorkExp(c.level)} + c.past;
    const TLifeSkillLine line =
        LifeSkillLine(hoe, c.level, static_cast<int32_t>(std::clamp<int64_t>(exp, 0, INT32_MAX)));
    EXPECT_EQ(line.Level, c.text) << int(c.level) << " " << c.past;
    EXPECT_EQ(line.Progress, c.progress) << int(c.level) << " " << c.past;
  }
  // This second guard sets the same global to null for the rest of the test. The line must then
  // leave the share empty and not reach through the pointer.
  ScopedGlobal<TCalculator*> noCalculator(g_Calculator, nullptr);
  EXPECT_EQ(LifeSkillLine(hoe, 1, 30).Progress, "") << "no formulas, no share";
}

TEST_F(FigureMessagesTest, TheConfirmationsSendOnlyForTheirSlots) {
  TPlayerWork& work = player_->Work;
  // A fight item with slot 0 or above 50 sends nothing; no forgets the slot.
  for (uint8_t slot : {0, 51}) {
    work.FightItemSlot = slot;
    ConfirmFightItem(true);
  }
  EXPECT_TRUE(sent.empty());
  work.FightItemSlot = 3;
  ConfirmFightItem(false);
  EXPECT_EQ(work.FightItemSlot, 0);
  // The purchase takes slot 0 too (an event window's), not 51; both forget their slot.
  work.StallBuySlot = 51;
  ConfirmStallPurchase(true);
  work.StallBuySlot = 0;
  ConfirmStallPurchase(true);
  work.StallPetSlot = 0;
  ConfirmStallPet(true);
  // Declining forgets slot 4 without a request, so the slot has to be set again before the
  // confirmation that does send. That is why the list below holds one purchase and one pet
  // request.
  work.StallPetSlot = 4;
  ConfirmStallPet(false);
  work.StallPetSlot = 4;
  ConfirmStallPet(true);
  EXPECT_EQ(sent, (std::vector<std::string>{HexBytes("17 6E 00"), HexBytes("17 71 04")}));
  EXPECT_EQ(work.StallBuySlot, 0);
  EXPECT_EQ(work.StallPetSlot, 0);
}

// A list record is an id, a title length, the title and the sign kind, with no count in front. A
// record of an unknown id still has to be read through by its own title length, or the next one
// would start at the wrong byte. Here id 99 with the title Z lies between the two figures that
// open.
TEST_F(FigureMessagesTest, OtherStallsOfTitleLengthsThreeAndFiveOpen) {
  TPlayers& first = SceneFigure(4, kOther);
  TPlayers& second = SceneFigure(5, kSecond);
  // An id not in the scene is skipped; the others open their stalls.
  EXPECT_EQ(Receive(23, "1F 4D000000 03 414243 02 63000000 01 5A 01 4E000000 05 4142434445 03"),
            TDispatch::kHandled);
  EXPECT_EQ(first.ItemStall, 1);
  EXPECT_EQ(first.StallTitle, "ABC");
  EXPECT_EQ(first.StallSignKind, 2);
  EXPECT_EQ(second.StallTitle, "ABCDE");
  EXPECT_EQ(second.StallSignKind, 3);
  // Pet stalls likewise; a cut last record changes nothing at all.
  EXPECT_EQ(Receive(23, "6F 4D000000 02 5859 01 4E000000 05 41"), TDispatch::kShort);
  EXPECT_EQ(first.PetStall, 0);
  EXPECT_EQ(Receive(23, "6F 4D000000 02 5859 01"), TDispatch::kHandled);
  EXPECT_EQ(first.PetStall, 1);
  EXPECT_EQ(first.StallTitle, "XY");
}

TEST_F(FigureMessagesTest, TheOwnStallMarksOnlyBagSlotsOneToFiftyAndCutsItsTitle) {
  // A title of 16 bytes: seven ASCII letters and then double-byte characters; the cut at 14
  // bytes would split the fourth, so 13 are kept.
  const std::string title = "ABCDEFG" + "攤攤攤攤"_b5 + "H";
  // Sub byte 1E and the title length 16: seven letters, four characters of two bytes each, and the
  // final H.
  std::string hex = "1E 10";
  for (const char c : title) {
    static const char kDigits[] = "0123456789ABCDEF";
    hex += ' ';
    hex += kDigits[(static_cast<uint8_t>(c) >> 4) & 0xF];
    // The cast keeps bytes above 0x7F, which occur in the double-byte characters, from being taken
    // as negative numbers.
    hex += kDigits[static_cast<uint8_t>(c) & 0xF];
  }
  // After the sign kind 1 come pairs of slot and 32-bit price: slot 0 at 16, slot 1 at 32, slot 50
  // at 48 and slot 51 at 64. Only slots 1 and 50 reach the price hook, and the window hook follows
  // after them.
  hex += " 01 00 10000000 01 20000000 32 30000000 33 40000000";
  EXPECT_EQ(Receive(23, hex), TDispatch::kHandled);
  EXPECT_EQ(calls, (std::vector<std::string>{"price 1 32", "price 50 48", "item stall"}));
  EXPECT_EQ(player_->ItemStall, 1);
  EXPECT_EQ(player_->StallTitle, "ABCDEFG" + "攤攤攤"_b5);
  // Closing it clears the marks and opens the price boxes before the stall ends.
  calls.clear();
  EXPECT_EQ(Receive(23, "20 " + HexOf(1001)), TDispatch::kHandled);
  EXPECT_EQ(calls, (std::vector<std::string>{"clear marks", "unlock"}));
  EXPECT_EQ(player_->ItemStall, 0);
  EXPECT_TRUE(player_->StallTitle.empty());
}

TEST_F(FigureMessagesTest, TheOwnPetStallPricesOnlyPetsOneToFour) {
  OwnPet(2, testing_support::kVoicedPet);
  // The title is one byte and the sign kind is 1, then slots 0, 2 and 5 follow with prices 16, 32
  // and 48. The pairs for slots 0 and 5 are passed over without stopping the message, so the stall
  // still opens.
  EXPECT_EQ(Receive(23, "6E 01 50 01 00 10000000 02 20000000 05 30000000"), TDispatch::kHandled);
  EXPECT_EQ(player_->Pet(2)->StallPrice, 0x20);
  EXPECT_EQ(player_->PetStall, 1);
  EXPECT_EQ(calls, std::vector<std::string>{"pet stall"});
  EXPECT_EQ(Receive(23, "70 " + HexOf(1001)), TDispatch::kHandled);
  EXPECT_EQ(player_->PetStall, 0);
  // The own stall's end takes the pets' prices with it.
  EXPECT_EQ(player_->Pet(2)->StallPrice, 0);
}

TEST_F(FigureMessagesTest, AClosedStallClosesTheBuyWindowOnIt) {
  TPlayers& seller = SceneFigure(4, kOther);
  seller.StartItemStall("A", 1);
  buyingFrom = kSecond;
  Receive(23, "20 4D000000");
  EXPECT_EQ(seller.ItemStall, 0);
  EXPECT_TRUE(notices.empty()) << "the window shows another seller";
  // The first closing message ended the stall, so it is opened again before the case where the buy
  // window does show this seller.
  seller.StartItemStall("A", 1);
  buyingFrom = kOther;
  Receive(23, "20 4D000000");
  EXPECT_EQ(calls, std::vector<std::string>{"close buy"});
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].Text, "對方已經收攤"_b5);
  EXPECT_EQ(notices[0].Ms, 2000u);
}

TEST_F(FigureMessagesTest, LevelUpsLevelBytesAndCareers) {
  TPlayers& figure = SceneFigure(4, kOther);
  TJoinRecord record{};
  record.Id = kOther;
  record.Name = "B";
  // The career lives in two places, the scene figure and this record by id. Both must follow the
  // message, so the record has to exist before it arrives.
  WHumManage->AddFromRecord(record);
  Receive(5, "0A " + HexOf(1001));
  Receive(5, "0A 4D000000");
  // Two level-ups came in, for the player and for another figure, but only one sound was played.
  EXPECT_EQ(sounds, std::vector<std::string>{"Sound\\Wav0153.wav"});
  Receive(5, "12 4D000000 07");
  EXPECT_EQ(figure.LevelDisplay, 7);
  Receive(5, "17 4D000000 03");
  Receive(5, "17 " + HexOf(1001) + " 04");
  EXPECT_EQ(figure.Career, 3);
  EXPECT_EQ(WHumManage->FindById(kOther)->Career, 3);
  EXPECT_EQ(player_->Career, 4);
  EXPECT_EQ(calls, (std::vector<std::string>{"career 77 3", "career 1001 4"}));
  // The records are held by a global manager that outlives the fixture, so they are removed for
  // the tests that follow.
  WHumManage->ClearAll();
}

TEST_F(FigureMessagesTest, RecoveryLinesOnlyForAmountsGiven) {
  OwnPet(1, testing_support::kVoicedPet).Name = "Rex";
  // The message holds a slot, 32-bit HP and 16-bit SP, with slot 0 for the player and the others
  // for pets. An amount of zero gives no line, so this one reports only SP 5. A pet's line carries
  // the pet's name but the player's id as speaker.
  Receive(23, "28 00 00000000 0500");
  Receive(23, "28 01 0C000000 0000");
  Receive(23, "28 05 0C000000 0100");  // no such pet slot
  EXPECT_EQ(chat, (std::vector<std::string>{"1001 10 Ann" + "回復SP:5"_b5,
                                            "1001 10 Rex" + "回復HP:12"_b5}));
}

TEST_F(FigureMessagesTest, LightSequencesTakeAtMostThreeBytes) {
  TPlayers& figure = SceneFigure(4, kOther);
  // A list that is too long is dropped as a whole and not trimmed to three, yet the message still
  // counts as handled.
  EXPECT_EQ(Receive(23, "37 4D000000 01 02 03 04"), TDispatch::kHandled);
  EXPECT_EQ(figure.SequenceSteps[1], 0) << "four bytes after the id are ignored";
  Receive(23, "37 4D000000 02 F9 03");
  EXPECT_EQ(figure.SequenceKinds[1], 2);
  EXPECT_EQ(figure.SequenceSteps[2], 0) << "249 ends the list";
}

// The counter stays between 0 and 2,000,000,000, both included. From 1,999,999,999 adding 2 is
// refused and leaves the value alone, adding 1 reaches the limit, and taking 2,000,000,001 would
// go below zero. The messages keep to the same rule: after 1,000,000,000 is taken away, the amount
// -1 changes nothing.
TEST_F(FigureMessagesTest, TheSaleCounterStaysWithinItsBounds) {
  TPlayerWork& work = player_->Work;
  EXPECT_TRUE(work.AddSaleCounter(1'999'999'999));
  EXPECT_FALSE(work.AddSaleCounter(2));
  EXPECT_EQ(work.SaleCounter, 1'999'999'999);
  EXPECT_TRUE(work.AddSaleCounter(1));
  EXPECT_FALSE(work.SubSaleCounter(2'000'000'001));
  Receive(26, "06 00CA9A3B");  // 1,000,000,000
  EXPECT_EQ(work.SaleCounter, 1'000'000'000);
  Receive(26, "05 FFFFFFFF");  // a negative amount
  EXPECT_EQ(work.SaleCounter, 1'000'000'000);
  Receive(26, "07 01");
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].Text, "擺攤交易失敗"_b5);
}

TEST_F(FigureMessagesTest, WorkerFiguresStandInTwoRowsShowTheWorkDoneAndGoWhenTheWorkEnds) {
  using testing_support::kVoicedPet;
  TPlayerWork& work = player_->Work;
  struct Row {
    uint32_t before, duration;
    uint8_t shown;
  };
  // The number shown is held at ten, also for 4,000,000,000 against a duration of 1. A duration of
  // 0 gives ten as well, so it must be handled without dividing by it.
  for (const Row& row : std::vector<Row>{{0, 3'600'000, 0},
                                         {6, 3'600'000, 2},
                                         {31, 3'600'000, 10},
                                         {4'000'000'000u, 1, 10},
                                         {5, 0, 10}}) {
    work.ElapsedBeforeMs = row.before;
    work.DurationMs = row.duration;
    player_->MakeWorkFigures(kVoicedPet);
    EXPECT_EQ(player_->WorkFiguresShown, row.shown) << row.before << " of " << row.duration;
  }
  struct Place {
    int i;
    int32_t x, y;
  };
  // Within a row each figure stands 60 to the left of and 40 below the one before: four steps lead
  // from 442, 1375 to 202, 1535. The second row starts at index 5, shifted by 80 and 30 from the
  // first.
  for (const Place& p :
       std::vector<Place>{{0, 442, 1375}, {4, 202, 1535}, {5, 522, 1405}, {9, 282, 1565}}) {
    const TBaseNpc* figure = player_->WorkFigures[static_cast<size_t>(p.i)].get();
    ASSERT_NE(figure, nullptr) << p.i;
    EXPECT_EQ(figure->Id, kVoicedPet);
    EXPECT_EQ(figure->PosX, p.x) << p.i;
    EXPECT_EQ(figure->PosY, p.y) << p.i;
    EXPECT_EQ(figure->Frame, 9);
  }
  // Both work ends free them; an NPC the table does not know makes none.
  for (const char* end : {"35", "38"}) {
    player_->MakeWorkFigures(kVoicedPet);
    Receive(39, end);
    EXPECT_EQ(player_->WorkFiguresShown, 0) << end;
    for (const auto& figure : player_->WorkFigures) EXPECT_EQ(figure, nullptr) << end;
  }
  // The figures made here must be gone after the call with an unknown id, so old figures are
  // dropped even when no new ones can be made.
  player_->MakeWorkFigures(kVoicedPet);
  player_->MakeWorkFigures(9999);
  for (const auto& figure : player_->WorkFigures) EXPECT_EQ(figure, nullptr);
  EXPECT_EQ(player_->WorkFiguresShown, 0);
}

TEST_F(FigureMessagesTest, WorkEndsStandAndCareerChangesPickTheirWindow) {
  // Skill and making are both set so that each end can be seen to clear its own: 35 clears the
  // skill and leaves the making, which 38 clears afterwards.
  player_->Work.CurrentSkill = 3;
  player_->Work.CurrentMaking = 1;
  Receive(39, "35");
  EXPECT_EQ(player_->Work.CurrentSkill, 0);
  EXPECT_EQ(player_->Work.CurrentMaking, 1);
  EXPECT_EQ(PoseGroup(player_->Frame), 8);
  Receive(39, "38");
  EXPECT_EQ(player_->Work.CurrentMaking, 0);
  // Stopping by hand tells the server once.
  player_->Work.CurrentSkill = 2;
  player_->StopWorkSkill();
  // The second call finds no work under way and must not send the request again.
  player_->StopWorkSkill();
  EXPECT_EQ(sent, std::vector<std::string>{HexBytes("27 32")});
  Receive(79, "01 02");
  EXPECT_EQ(calls, std::vector<std::string>{"before career 2"});
}

TEST_F(FigureMessagesTest, PetStatusHoldAndPlacement) {
  OwnPet(4, testing_support::kVoicedPet);
  Receive(23, "42 04 09");
  // Slot 5 lies beyond the last pet and must not be used as an index; the status of pet 4 stays as
  // the message before set it.
  Receive(23, "42 05 09");
  EXPECT_EQ(player_->Pets[4]->StatusByte, 9);
  TPlayers& figure = SceneFigure(4, kOther);
  Receive(45, "0E 4D000000");
  EXPECT_EQ(figure.CoupleState, 1);
  Receive(45, "0F 4D000000");
  EXPECT_EQ(figure.CoupleState, 0);
  // The id is followed by a 16-bit value and then x and y in 16 bits each, low byte first: 6400 is
  // 100 and C800 is 200.
  Receive(45, "0D 4D000000 0000 6400 C800");
  EXPECT_EQ(figure.PosX, 100);
  EXPECT_EQ(figure.PosY, 200);
}

TEST(WorkBarTest, StepsFollowTheWorkedTimeAndFillNearTheEnd) {
  struct Case {
    uint32_t elapsed, duration, now;
    int want;
  };
  // The bar has 22 steps, so with a duration of 22000 one step takes 1000. At 18000 it still shows
  // 18, while at 19000 it jumps to the full 22. A duration of 0 also shows a full bar, which keeps
  // it out of the division.
  for (const Case& c : std::vector<Case>{{0, 22000, 5000, 0},
                                         {1000, 22000, 5000, 1},
                                         {18000, 22000, 1'000'000, 18},
                                         {19000, 22000, 1'000'000, 22},
                                         {0, 0, 0, 22}}) {
    EXPECT_EQ(WorkBarSteps(c.elapsed, c.duration, c.now), c.want) << c.elapsed;
  }
  EXPECT_EQ(MakingBarSteps(11000, 0, 22000), 11);
  // The 2,640,000 is 22 times 120,000, so a second argument of 1 adds 120,000 to the elapsed time.
  // In the case below that addition would carry the bar past its end, and it is held at 22.
  EXPECT_EQ(MakingBarSteps(0, 1, 220000), 12);  // 2,640,000 / 220,000 = 12
  EXPECT_EQ(MakingBarSteps(22000, 1, 22000), 22);
}

TEST_F(FigureMessagesTest, AFullBarAtLevelZeroStartsAgain) {
  std::vector<uint16_t> pixels(200 * 200);
  const TDrawTarget target{pixels.data(), 200, 200, 200};
  // The clock is moved on first so that a start 21000 ms in the past does not wrap below zero in
  // the unsigned tick count.
  clock.Advance(1'000'000);
  TPlayerWork& work = player_->Work;
  work.CurrentSkill = 1;
  work.DurationMs = 22000;
  // With 21000 of 22000 gone the bar counts as full, which is the condition for a restart. The two
  // draws then differ only in the skill's level.
  work.StartTick = clock.GetTickCount() - 21000;
  work.Skills[1].Level = 1;
  player_->DrawWorkDisplays(target);
  EXPECT_NE(work.StartTick, clock.GetTickCount()) << "a skill above level 0 keeps its start";
  work.Skills[1].Level = 0;
  player_->DrawWorkDisplays(target);
  EXPECT_EQ(work.StartTick, clock.GetTickCount());
}

// Adds a mouse and a map to the message fixture. The walk borrows the mouse to click its target,
// so the position is caught in a hook that runs during the walk and is turned into map coordinates
// by adding the view origin 1000, 2000.
class WanderWalkTest : public FigureMessagesTest {
 protected:
  WanderWalkTest() {
    InputDevice = &h.input;
    map_->SetViewOrigin(1000, 2000);
    Map = map_.get();
    // Where the mouse stands while the click-to-move walk runs.
    WalkNeighbours.CancelPendingItemUses = [this] {
      const TPoint mouse = h.input.GetMousePos();
      walks.push_back({mouse.X + 1000, mouse.Y + 2000});
    };
  }
  ~WanderWalkTest() override {
    // The global points into the harness, a member of this fixture, so it is cleared here before
    // that member is destroyed.
    InputDevice = nullptr;
    Map = nullptr;
  }
  testing_support::UIHarness h;
  std::unique_ptr<TMap> map_ = std::make_unique<TMap>(800, 600);
  std::vector<TPoint> walks;

 private:
  ScopedGlobal<TWalkNeighbours> walk_{WalkNeighbours};
};

TEST_F(WanderWalkTest, TheWalkGoesRoundItsEightPointsFromTheSecond) {
  player_->PosX = 1400;
  player_->PosY = 2300;
  // Screen and map position have to agree with the view origin: 1400 - 1000 = 400 and 2300 - 2000
  // = 300.
  player_->ScreenX = 400;
  player_->ScreenY = 300;
  player_->AutoPlay.On = 1;
  h.input.SetMousePos(7, 8);
  Receive(23, "27");
  EXPECT_EQ(player_->AutoPlay.Walking, 1);
  EXPECT_EQ(player_->Work.NextWalkTick, 60000u);
  for (int k = 0; k < 8; ++k) {
    // A step goes on only from a figure that has arrived, so arrival is set by hand before each.
    // The message itself starts the first walk, so eight more make the nine targets expected
    // below.
    player_->Arrived = 1;
    player_->AutoWalkStep();
  }
  // Offset 2 first, then 3, 4, 5, 6, 7, 8, 1, 2 round the home point.
  const std::vector<TPoint> offsets = {{-200, -100}, {-200, 0},   {-100, 200},
                                       {-150, 150},  {100, -100}, {200, 50},
                                       {150, 150},   {0, 0},      {-200, -100}};
  std::vector<TPoint> want;
  for (const TPoint& o : offsets) want.push_back({1400 + o.X, 2300 + o.Y});
  EXPECT_EQ(walks, want);
  EXPECT_EQ(h.input.GetMousePos(), (TPoint{7, 8})) << "the mouse is given back";
  // A walk still under way, or a stopped wander mode, goes nowhere.
  walks.clear();
  player_->Arrived = 0;
  player_->AutoWalkStep();
  player_->StopAutoWalk();
  player_->Arrived = 1;
  player_->AutoWalkStep();
  EXPECT_TRUE(walks.empty());
  // The ninth walk went to point 2, and neither of the two refused steps moved the counter on.
  EXPECT_EQ(player_->Work.Step, 2);
}

// Adds a map and a firework manager. The globals point to members of this fixture, so the
// destructor clears them before those members go.
class FireworkTest : public FigureMessagesTest {
 protected:
  FireworkTest() {
    Map = map_.get();
    FireworksManage = &fireworks_;
    // The options window's leave step owns the request 23/52, without fields.
    connect_.RegisterBuilder(23, 52, [](TMessageWriter&, uint8_t, int32_t) { return true; });
  }
  ~FireworkTest() override {
    FireworksManage = nullptr;
    Map = nullptr;
  }
  std::unique_ptr<TMap> map_ = std::make_unique<TMap>(800, 600);
  THL_EffectManage fireworks_;
};

TEST_F(FireworkTest, ALaunchToTheRightReturnsToFacingRightAfterTheThrow) {
  TPlayers& figure = SceneFigure(4, kOther);
  figure.SetPose(8);
  // Position and target are equal so that the figure counts as standing and no walk is under way
  // when the throw begins.
  figure.PosX = figure.TargetX = 300;
  figure.PosY = figure.TargetY = 300;
  figure.ScreenX = 300;
  figure.ScreenY = 300;
  // 200 px right and level with the figure: frame 35, six throw frames, back to 14.
  EXPECT_EQ(Receive(23, "75 02 4D000000 F401 2C01"), TDispatch::kHandled);
  EXPECT_EQ(figure.Frame, 35);
  EXPECT_EQ(figure.FrameCount, 6);
  EXPECT_EQ(figure.ReturnMode, 2);
  EXPECT_EQ(figure.ReturnFrame, 14);
  EXPECT_EQ(fireworks_.Busy(), 1);
  ApplyGroundEffect(figure, false);
  EXPECT_EQ(figure.Frame, 35) << "the throw runs until its frame limit";
  // Putting the frame index on its limit stands in for the whole throw animation. Only then does
  // the next update take the stored return frame and clear the return mode.
  figure.FrameIndex = figure.FrameLimit;
  ApplyGroundEffect(figure, false);
  EXPECT_EQ(figure.Frame, 14);
  EXPECT_EQ(figure.ReturnMode, 0);
}

TEST_F(FireworkTest, KindsOutsideOneToThreeStartNoFireworkAndBurstsStartleFreeFigures) {
  TPlayers& figure = SceneFigure(4, kOther);
  figure.PosX = figure.TargetX = 500;
  figure.PosY = figure.TargetY = 400;
  for (const std::string kind : {"00", "04", "FF"})
    Receive(23, "75 " + kind + " 4D000000 0000 0000");
  EXPECT_EQ(fireworks_.Busy(), 0);
  clock.ScriptRandom({3});
  // A hit area is placed by hand on the figure's own position, since the refused launches above
  // left no firework to burst.
  fireworks_.AddHitRect(500, 400, 2, 20, 20);
  ApplyGroundEffect(figure, false);
  EXPECT_EQ(PoseGroup(figure.Frame), 30);
  EXPECT_EQ(figure.FireworkHit[0], 1);
  EXPECT_EQ(figure.FireworkHit[1], 3);
  // The field is one byte, so of 500, which is 0x01F4, it holds the low byte F4.
  EXPECT_EQ(figure.FireworkHit[2], 0xF4);  // 500
  // A seated figure keeps its pose.
  TPlayers& seated = SceneFigure(5, kSecond);
  seated.PosX = seated.TargetX = 500;
  seated.PosY = seated.TargetY = 400;
  seated.UseUtensil = 3;
  seated.SetPose(8);
  // This figure stands on the same hit area, so the utensil in use is what keeps it from being
  // startled.
  ApplyGroundEffect(seated, false);
  EXPECT_EQ(PoseGroup(seated.Frame), 8);
}

// Water is reported on a change only: two checks in the water send 17 33 once, and two after
// leaving it send 17 34 once. Outside a spring scene the same grid value sends nothing.
TEST_F(FireworkTest, SpringWaterIsReportedOnceEachWay) {
  player_->PosX = 100;
  player_->PosY = 100;
  UpdateSpringScene(12000, false);
  // The whole grid gets one value, so the result does not depend on which cell the player's
  // position falls in.
  for (auto& column : map_->WalkGrid) column.fill(8);
  CheckSpringWater();
  EXPECT_TRUE(sent.empty()) << "not a spring scene";
  UpdateSpringScene(11045, false);
  CheckSpringWater();
  CheckSpringWater();
  for (auto& column : map_->WalkGrid) column.fill(0);
  CheckSpringWater();
  CheckSpringWater();
  EXPECT_EQ(sent, (std::vector<std::string>{HexBytes("17 33"), HexBytes("17 34")}));
  EXPECT_TRUE(IsSpringScene(12556));
}

}  // namespace

namespace {

TEST_F(FigureMessagesTest, FishingAndGatheringOfThePlayerAndOthers) {
  TPlayers& figure = SceneFigure(4, kOther);
  int dropped = 0;
  FigureMessageNeighbours.DropItemTarget = [&dropped] { ++dropped; };
  Receive(23, "7B " + HexOf(1001) + " 03");
  EXPECT_EQ(player_->Fishing, 1);
  EXPECT_EQ(player_->Work.FishState, 3);
  EXPECT_EQ(player_->ActionCode, 46);
  Receive(23, "7B 4D000000 02");
  EXPECT_EQ(figure.FishingFlag, 1);
  EXPECT_EQ(figure.FishState, 2);
  Receive(23, "7A " + HexOf(1001));
  Receive(23, "7A 4D000000");
  EXPECT_EQ(player_->Fishing, 0);
  // Fishing ended for the player and for another figure, but the item target was dropped once
  // only.
  EXPECT_EQ(dropped, 1);
  EXPECT_EQ(figure.FishingFlag, 0);
  // Gathering: the player is never marked by the list of others; a cut last id is no id.
  Receive(23, "8A 4D000000 " + HexOf(1001) + " 4E00");
  EXPECT_EQ(figure.AutoGather, 1);
  EXPECT_EQ(player_->AutoGather, 0);
  // The list of starts passes the player by, so the flag is set by hand here to show that the list
  // of ends does clear it, together with the kind of gathering.
  player_->AutoGather = 1;
  player_->Work.GatherKind = 5;
  Receive(23, "89 4D000000 " + HexOf(1001));
  EXPECT_EQ(figure.AutoGather, 0);
  EXPECT_EQ(player_->AutoGather, 0);
  EXPECT_EQ(player_->Work.GatherKind, 0);
  EXPECT_EQ(Receive(23, "89"), TDispatch::kHandled) << "an empty list changes nothing";
}

}  // namespace

namespace {

// A 5/3 rest (sub byte first) with HP 900, level 12, experience 5000, maximum HP 1200, the
// organisation number 31, the given skill entries, rebirth 1 and career 3.
std::string StatusRest(const std::vector<std::pair<uint16_t, uint8_t>>& skills) {
  TMessageWriter m;
  m.Byte(3).Byte(2).Long(900);
  // The first of these words is the SP, 40, and the last is read as Wis, 15. Different values in
  // neighbouring fields make a reader that is off by one field fail.
  for (uint16_t w : {40, 11, 12, 13, 14, 15}) m.Word(w);
  m.Byte(12).Long(5000).Word(37).Word(38).Long(0).Word(0);
  for (int32_t v : {101, 102, 103, 104, 1200, 300, 31}) m.Long(v);
  m.Word(static_cast<uint16_t>(skills.size()));
  // An entry takes seven bytes: a 16-bit key, a level byte and 32-bit experience. The experience
  // is ten times the level, so level 3 must come with 30.
  for (const auto& [key, level] : skills) m.Word(key).Byte(level).Long(level * 10);
  m.Word(0).Word(0).Byte(1).Byte(3).Byte(0);
  return m.Take();
}

TEST_F(FigureMessagesTest, TheStatusRecordKeepsSkillsInsideTheTableOnly) {
  int32_t shownLevel = -1;
  FigureMessageNeighbours.OrganIndexOf = [](int32_t number) { return number == 31 ? 4 : -1; };
  FigureMessageNeighbours.ShowStatusLevel = [&shownLevel](int32_t level) { shownLevel = level; };
  // Keys 1 to 500 are kept. Keys 0 and 501 are passed over without stopping the list, which the
  // last entry shows: it comes after both and is still stored at 500.
  EXPECT_EQ(connect_.RevMessage(5, StatusRest({{7, 3}, {0, 9}, {501, 9}, {500, 2}})),
            TDispatch::kHandled);
  EXPECT_EQ(player_->Element, 2);
  EXPECT_EQ(player_->HP, 900);
  EXPECT_EQ(player_->SP, 40);
  EXPECT_EQ(player_->Wis, 15);
  EXPECT_EQ(player_->Level, 12);
  EXPECT_EQ(player_->Exp, 5000);
  EXPECT_EQ(player_->ServerAttack, 101);
  EXPECT_EQ(player_->ServerDexterity, 104);
  EXPECT_EQ(player_->MaxHP, 1200);
  EXPECT_EQ(player_->MaxSP, 300);
  EXPECT_EQ(player_->OrganIndex, 4);
  EXPECT_EQ(player_->SkillLevels[7].Level, 3);
  EXPECT_EQ(player_->SkillLevels[7].Exp, 30);
  EXPECT_EQ(player_->SkillLevels[500].Level, 2);
  EXPECT_EQ(player_->SkillLevels[0].Level, 0) << "key 0 names no skill";
  EXPECT_EQ(player_->Rebirth, 1);
  EXPECT_EQ(player_->Career, 3);
  EXPECT_EQ(shownLevel, 12) << "without a calculator the record's level shows";

  // A cut record, and one whose count the bytes cannot hold, change nothing.
  player_->HP = 1;
  std::string cut = StatusRest({{8, 1}});
  cut.pop_back();
  EXPECT_EQ(connect_.RevMessage(5, cut), TDispatch::kShort);
  std::string huge = StatusRest({});
  // The skill count is the 62nd and 63rd byte: 33 bytes up to the seven long values, 28 for those,
  // then the count. Set to 65535 it promises 458,745 bytes of entries that are not there, so the
  // record must be refused before anything is stored.
  huge[62 - 1] = '\xFF';
  huge[63 - 1] = '\xFF';
  EXPECT_EQ(connect_.RevMessage(5, huge), TDispatch::kShort);
  EXPECT_EQ(player_->HP, 1);
  EXPECT_EQ(player_->SkillLevels[8].Level, 0);
}

TEST_F(FigureMessagesTest, RetiredItemIdsFoldIntoTheKeptOne) {
  std::vector<uint16_t> stored{20748, 20750, 20751};
  // The stored ids are reached through a hook that is handed the folding function, while worn
  // items and inn records are folded on the player. Ids 20748 to 20750 become 20747; the
  // neighbours 20746 and 20751 stay, which fixes both ends of the range.
  FigureMessageNeighbours.FoldStoredItemIds = [&stored](uint16_t (*fold)(uint16_t)) {
    for (uint16_t& id : stored) id = fold(id);
  };
  player_->Equip[1].ItemId = 20749;
  player_->Equip[6].ItemId = 20746;
  player_->InnRecords[10].Items[1] = 20750;
  Receive(23, "2A");
  EXPECT_EQ(stored, (std::vector<uint16_t>{20747, 20747, 20751}));
  EXPECT_EQ(player_->Equip[1].ItemId, 20747);
  EXPECT_EQ(player_->Equip[6].ItemId, 20746);
  EXPECT_EQ(player_->InnRecords[10].Items[1], 20747);
}

TEST_F(FigureMessagesTest, SceneLightsComeInPairsAndGoOnArrival) {
  // The list is global and keeps lights from earlier use, so it is emptied before they are
  // counted.
  ClearSceneLights();
  // Each coordinate pair gives two lights, so two whole pairs make four. For 100, 200 the first
  // light stands 6 to the right at 106, 200 and the second 87 lower at 100, 287.
  Receive(23, "36 6400 C800 0A00 1400 0100");
  ASSERT_EQ(SceneLights().size(), 4u) << "a cut last pair is no pair";
  EXPECT_EQ(SceneLights()[0].Number, 10248);
  EXPECT_EQ(SceneLights()[0].MapX, 106);
  EXPECT_EQ(SceneLights()[0].MapY, 200);
  EXPECT_EQ(SceneLights()[1].Number, 10001);
  EXPECT_EQ(SceneLights()[1].MapX, 100);
  EXPECT_EQ(SceneLights()[1].MapY, 287);
  // A message with no whole pair adds nothing and also leaves the earlier lights in place; they go
  // only through the clearing call.
  EXPECT_EQ(Receive(23, "36 0100"), TDispatch::kHandled);
  EXPECT_EQ(SceneLights().size(), 4u);
  ClearSceneLights();
  EXPECT_TRUE(SceneLights().empty());
}

TEST_F(FigureMessagesTest, TheBusyFlagFollowsItsByteAndTheLightFollowsThePlayer) {
  struct Row {
    uint8_t before;
    std::string hex;
    uint8_t after;
  };
  // A value other than 0 sets the flag to 1, as 07 does, so the byte itself is not stored. Without
  // the byte the flag keeps its state, which is tried from both sides.
  for (const Row& row : std::vector<Row>{
           {0, "29 01", 1}, {1, "29 00", 0}, {0, "29 07", 1}, {1, "29", 1}, {0, "29", 0}}) {
    player_->BusyLightOn = row.before;
    Receive(23, row.hex);
    EXPECT_EQ(player_->BusyLightOn, row.after) << row.hex;
  }

  std::vector<uint16_t> pixels(200 * 200);
  const TDrawTarget target{pixels.data(), 200, 200, 200};
  TLight& light = *g_HumManage->CampLight;
  // The shared light is moved to -1 first, so a position written while the flag is clear would be
  // noticed.
  light.X = -1;
  light.Y = -1;
  player_->ScreenX = 120;
  player_->ScreenY = 90;
  player_->BusyLightOn = 0;
  g_HumManage->DrawStateLight(target);
  EXPECT_EQ(light.X, -1) << "no light while the flag is clear";
  player_->BusyLightOn = 1;
  g_HumManage->DrawStateLight(target);
  EXPECT_EQ(light.X, 120);
  EXPECT_EQ(light.Y, 90);
}

}  // namespace

namespace {

// Fills the player's seat table with two utensils that differ in item and in the last digit of
// their picture, since an odd picture means the first facing and an even one the second. The table
// belongs to the global player, so it is cleared again at the end.
class UtensilSeatTest : public FigureMessagesTest {
 protected:
  UtensilSeatTest() {
    InstallUtensilSeats(connect_);
    g_Player->UtensilSeatTable.Clear();
    g_Player->UtensilSeatTable.HomeId = 0x01020304;
    g_Player->UtensilSeatTable.Set(7, {39024, 400, 300, 1001, false});
    g_Player->UtensilSeatTable.Set(8, {39005, 500, 300, 1002, false});
  }
  ~UtensilSeatTest() override { g_Player->UtensilSeatTable.Clear(); }
};

TEST_F(UtensilSeatTest, RequestsGoldenBytes) {
  // The home id and the utensil number go out low byte first, so 0x0506 is sent as 06 05. Taking a
  // seat sends the variant as utensil, leaving sends this field, and 23/72 has no fields.
  player_->OwnSeatUtensil = 0x0506;
  connect_.SedMessage(23, 55, 7);
  connect_.SedMessage(23, 56, 0);
  connect_.SedMessage(23, 72, 0);
  EXPECT_EQ(sent, (std::vector<std::string>{HexBytes("17 37 04030201 0700"),
                                            HexBytes("17 38 04030201 0605"), HexBytes("17 48")}));
}

TEST(SeatTableTest, RowsByItemFacingAndSeatKind) {
  struct Row {
    uint16_t item;
    bool first;
    uint8_t kind;
    TSeatPlace place;
  };
  // A place is an offset from the utensil and a frame, chosen by item, facing and seat kind
  // together. Item 39025 shows the facing at work with {12, 13, 11} for the second and {0, 13, 9}
  // for the first.
  for (const Row& row : std::vector<Row>{{39005, true, 1, {22, -16, 69}},
                                         {39689, false, 3, {14, -2, 67}},
                                         {39024, true, 0, {17, 20, 71}},
                                         {39024, false, 4, {-37, 26, 73}},
                                         {39761, false, 1, {-12, -1, 71}},
                                         {39504, true, 9, {25, 35, 71}},
                                         {39025, false, 2, {12, 13, 11}},
                                         {39025, true, 5, {0, 13, 9}}}) {
    TSeatPlace place;
    ASSERT_TRUE(SeatPlaceOf(row.item, row.first, row.kind, place)) << row.item;
    EXPECT_EQ(place.Dx, row.place.Dx) << row.item << " " << int(row.kind);
    EXPECT_EQ(place.Dy, row.place.Dy) << row.item << " " << int(row.kind);
    EXPECT_EQ(place.Frame, row.place.Frame) << row.item << " " << int(row.kind);
  }
  TSeatPlace place;
  EXPECT_FALSE(SeatPlaceOf(39006, true, 1, place));
}

TEST_F(UtensilSeatTest, AFigureSitsAndThePartnerSeatIsAskedFor) {
  TPlayers& figure = SceneFigure(4, kOther);
  player_->PartnerId = kOther;
  // Utensil 7 (odd picture, first facing), seat kind 2, partner 0 in an 8-byte message.
  Receive(23, "49 4D000000 0700 02");
  EXPECT_TRUE(figure.Seated);
  EXPECT_EQ(figure.SeatUtensil, 7);
  EXPECT_EQ(figure.PosX, 437);
  EXPECT_EQ(figure.PosY, 326);
  EXPECT_EQ(figure.Frame, 67);
  EXPECT_EQ(sent, std::vector<std::string>{HexBytes("17 37 04030201 0700")});
  // A partner value equal to the player's partner asks nothing; an unknown utensil stops.
  sent.clear();
  Receive(23, "49 4D000000 0800 01 4D000000");
  // Number 9 has no entry in the table, so the figure keeps utensil 8 from the message before.
  Receive(23, "49 4D000000 0900 01");
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(figure.SeatUtensil, 8);
  EXPECT_EQ(Receive(23, "49 4D000000 07"), TDispatch::kShort);
}

TEST_F(UtensilSeatTest, ThePlayerSitsOnItsFurnitureAndLeaves) {
  g_Player->UtensilSeatTable.SetFurnitureItem(8, 39005);
  Receive(23, "49 " + HexOf(1001) + " 0800 01");
  EXPECT_EQ(player_->OwnSeatUtensil, 8);
  // The second facing puts the seat to the left of the utensil: 500 - 22 = 478.
  EXPECT_EQ(player_->PosX, 478) << "even picture: the second facing";
  EXPECT_EQ(player_->Frame, 71);
  sent.clear();
  // The request sent here still names utensil 8 although the field ends at 0, so the message has
  // to be built before the number is cleared.
  LeaveSeat(*player_, true);
  EXPECT_EQ(player_->OwnSeatUtensil, 0);
  EXPECT_FALSE(player_->Seated);
  EXPECT_EQ(sent, std::vector<std::string>{HexBytes("17 38 04030201 0800")});
  // Leaving a utensil frees its held seat.
  sent.clear();
  player_->UseUtensil = 7;
  player_->SeatHeld = 1;
  // The mark in the table and the player's SeatHeld belong together: leaving gives back the seat
  // the player holds, and another figure could not take it if the mark stayed.
  g_Player->UtensilSeatTable.Find(7)->SeatTaken = true;
  LeaveUtensil(*player_);
  EXPECT_FALSE(g_Player->UtensilSeatTable.Find(7)->SeatTaken);
  EXPECT_EQ(player_->UseUtensil, 0);
  EXPECT_EQ(sent, std::vector<std::string>{HexBytes("17 48")});
}

TEST_F(UtensilSeatTest, FiguresStandUpAndTrainingsEnd) {
  TPlayers& figure = SceneFigure(4, kOther);
  figure.UseUtensil = 7;
  figure.UtensilSeat = 2;
  figure.SeatHeld = 1;
  figure.Seated = true;
  g_Player->UtensilSeatTable.Find(7)->SeatTaken = true;
  // The message may end after the id. It is still carried out in full: the utensil, the seat, the
  // seated flag and the table's mark are all cleared.
  Receive(23, "4A 4D000000");  // without the pets' byte
  EXPECT_EQ(figure.UseUtensil, 0);
  EXPECT_EQ(figure.UtensilSeat, 0);
  EXPECT_FALSE(figure.Seated);
  EXPECT_FALSE(g_Player->UtensilSeatTable.Find(7)->SeatTaken);
  EXPECT_EQ(figure.ActionCode, 12);
  figure.UseUtensil = 8;
  g_Player->UtensilSeatTable.Find(8)->SeatTaken = true;
  Receive(23, "4C 4D000000");
  EXPECT_EQ(figure.UseUtensil, 0);
  EXPECT_FALSE(g_Player->UtensilSeatTable.Find(8)->SeatTaken);
  EXPECT_EQ(Receive(23, "4C 4D00"), TDispatch::kShort);
}

TEST_F(UtensilSeatTest, SeatsOfUtensilsThatAreGoneOrFiguresThatLeftChangeNothing) {
  TPlayers& figure = SceneFigure(4, kOther);
  player_->PartnerId = kOther;
  const int32_t playerX = player_->PosX;
  // Utensil numbers outside the table, an empty record, and a figure no longer in the scene.
  for (const std::string utensil : {"0000", "8300", "FFFF", "0900"}) {
    Receive(23, "49 4D000000 " + utensil + " 02");
    Receive(23, "49 " + HexOf(1001) + " " + utensil + " 01");
    EXPECT_FALSE(figure.Seated) << utensil;
    EXPECT_EQ(figure.SeatUtensil, 0) << utensil;
    EXPECT_EQ(player_->PosX, playerX) << utensil;
  }
  Receive(23, "49 4E000000 0700 02");
  Receive(23, "4A 4E000000 00");
  Receive(23, "4C 4E000000");
  EXPECT_TRUE(sent.empty());
  EXPECT_FALSE(g_Player->UtensilSeatTable.Find(7)->SeatTaken);
  // A figure whose utensil was cleared away stands up without touching another's seat.
  figure.UseUtensil = 200;
  figure.SeatHeld = 1;
  g_Player->UtensilSeatTable.Find(7)->SeatTaken = true;
  Receive(23, "4A 4D000000 00");
  EXPECT_EQ(figure.UseUtensil, 0);
  EXPECT_TRUE(g_Player->UtensilSeatTable.Find(7)->SeatTaken);
}

}  // namespace

}  // namespace figure_messages_test

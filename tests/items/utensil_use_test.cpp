// Using the household utensils: the place table, the refusals, seats freed by a second use,
// the two training utensils and their limit, the sports utensils' message, the walk's way
// out of a utensil and the special floor.
#include <string>
#include <vector>

#include "characters/DZ_Player.h"
#include "characters/UtensilSeats.h"
#include "characters/pose_fixture.h"
#include "datwriters/dat_writers.h"
#include "items/AC_Item.h"
#include "items/UtensilUse.h"
#include "items/bag_fixture.h"
#include "support/big5_literal.h"

namespace utensil_use_test {

namespace {

using testing_support::HexBytes;
using testing_support::HexOf;
using testing_support::NpcRecord;
using testing_support::ScopedGlobal;
using testing_support::TRecordedNotice;

constexpr uint16_t kSofa = 39338;           // near-use kind 2: two seats
constexpr uint16_t kPetTrainer = 39105;     // trains the current pet
constexpr uint16_t kPlayerTrainer = 39100;  // trains the player
constexpr uint16_t kSports = 39110;
constexpr uint16_t kTrainerB = 39218;
constexpr uint16_t kLinkedSofa = 5001;  // category 42, standing for the sofa
constexpr uint16_t kTrainablePet = 9001;
constexpr uint16_t kMercenary = 9002;
constexpr int32_t kOther = 77;  // 4D000000

// Offsets are relative to the utensil's own position, and the parity of its picture chooses
// between mirrored rows, so both the odd flag and the seat belong to the key.
TEST(UtensilPlaceTest, RowsByKindItemFacingAndSeat) {
  struct Row {
    uint16_t item;
    bool odd;
    uint8_t seat;
    TUtensilPlace place;
  };
  const std::vector<Row> rows = {
      {39274, true, 0, {30, 15, 49, 46, true, false}},
      {39046, false, 1, {0, 0, 51, 46, true, false}},
      {kSofa, false, 2, {-25, 18, 51, 46, true, false}},
      {39500, true, 1, {-5, 3, 49, 46, true, false}},
      {39493, false, 1, {-2, 22, 51, 46, true, false}},
      {39156, false, 2, {-38, 19, 51, 46, true, false}},
      {39156, true, 3, {0, 0, 0, 46, false, false}},
      {39219, true, 0, {8, 8, 23, 18, true, true}},
      {39545, false, 0, {-19, 12, 51, 46, true, false}},
      {39751, true, 0, {0, 18, 49, 46, true, false}},
      {39116, false, 0, {0, 10, 51, 46, true, false}},
      {39155, true, 0, {0, 0, 49, 46, true, false}},
      {39079, false, 0, {0, 38, 51, 46, true, false}},
      {39060, true, 0, {0, 0, 51, 46, true, false}},
      {kSports, false, 0, {-45, 20, 21, 46, true, false}},
      {kTrainerB, true, 0, {0, 0, 51, 46, true, false}},
  };
  for (const Row& row : rows) {
    TUtensilPlace place;
    ASSERT_TRUE(UtensilPlaceOf(row.item, row.odd, row.seat, place)) << row.item;
    const std::string where = std::to_string(row.item) + " seat " + std::to_string(row.seat);
    EXPECT_EQ(place.Dx, row.place.Dx) << where;
    EXPECT_EQ(place.Dy, row.place.Dy) << where;
    EXPECT_EQ(place.Placed, row.place.Placed) << where;
    // Item 39156 at seat 3 has a row but places nobody, so its frame has no meaning and is left
    // out of the comparison.
    if (place.Placed) EXPECT_EQ(place.Frame, row.place.Frame) << where;
    EXPECT_EQ(place.Action, row.place.Action) << where;
    EXPECT_EQ(place.FirstPoseAfter, row.place.FirstPoseAfter) << where;
  }
  // A false return means that no row applies, which differs from a row that is found with Placed
  // unset.
  TUtensilPlace place;
  EXPECT_FALSE(UtensilPlaceOf(kPetTrainer, true, 1, place)) << "the training rules place it";
  EXPECT_FALSE(UtensilPlaceOf(1234, true, 1, place));
}

class UtensilUseTest : public testing_support::PoseActionTest {
 protected:
  UtensilUseTest() {
    TNpcRecord trainable = NpcRecord(kTrainablePet, 0, 0);
    trainable.BodyKind = 1;
    TNpcRecord mercenary = NpcRecord(kMercenary, 0, 0);
    mercenary.BodyKind = 1;
    // Both creatures share the same body kind, so this field alone decides which of them the pet
    // trainer refuses.
    mercenary.Mercenary = 3;
    npcs_.Load(datwriters::MakeNpcDat({trainable, mercenary}));
    InstallUtensilSeats(connect_);
    InstallUtensilUse(connect_);
    // The seat table belongs to the global player and outlives each test, so it is emptied here
    // and again in the destructor.
    g_Player->UtensilSeatTable.Clear();
    // The four bytes differ so that byte order shows: messages carry this id as 04030201, lowest
    // byte first.
    g_Player->UtensilSeatTable.HomeId = 0x01020304;
    // Each row holds item, x, y, picture and the taken flag. Picture 1001 is odd and 1002 even, so
    // utensils 7 and 8 are the same sofa seen in its two facings.
    g_Player->UtensilSeatTable.Set(7, {kSofa, 400, 300, 1001, false});
    g_Player->UtensilSeatTable.Set(8, {kSofa, 500, 300, 1002, false});
    g_Player->UtensilSeatTable.Set(9, {kPetTrainer, 600, 300, 1001, false});
    g_Player->UtensilSeatTable.Set(10, {kPlayerTrainer, 700, 300, 1002, false});
    g_Player->UtensilSeatTable.Set(11, {kSports, 800, 300, 1001, false});
    g_Player->UtensilSeatTable.Set(12, {kTrainerB, 900, 300, 1001, false});
    player_->PosX = 100;
    player_->PosY = 100;
    TItemRecord linked = bag_fixture::Item(kLinkedSofa, 42, 0, 0, 1, 1);
    linked.LinkedItem = kSofa;
    items_.Load(datwriters::MakeItemDat({linked, bag_fixture::Item(kSofa, 30, 0, 0, 1, 1)}));
  }
  ~UtensilUseTest() override { g_Player->UtensilSeatTable.Clear(); }

  // Declared before the scoped global, because members are destroyed in reverse order: FItem is
  // restored before the table it points to goes away.
  TFItem items_;
  ScopedGlobal<TFItem*> itemsGlobal_{FItem, &items_};

  // What was sent of one major (the player's own actions also report their poses).
  std::vector<std::string> SentOf(uint8_t major) const {
    std::vector<std::string> of;
    // The cast to unsigned matters for majors of 128 and more, which a signed char would turn
    // negative and never match.
    for (const std::string& m : sent)
      if (!m.empty() && static_cast<uint8_t>(m[0]) == major) of.push_back(m);
    return of;
  }
};

TEST_F(UtensilUseTest, ATeamMemberOrATransformedPlayerUsesNothing) {
  player_->TeamRole = 2;
  EXPECT_FALSE(UseUtensil(*player_, 7, 1));
  EXPECT_EQ(player_->UseUtensil, 0);
  EXPECT_EQ(player_->UtensilSeat, 0);
  EXPECT_EQ(player_->PosX, 100);
  // Each condition is undone before the next is set, so every refusal has one possible cause.
  player_->TeamRole = 0;
  player_->TransformNpcId = 5;
  EXPECT_FALSE(UseUtensil(*player_, 7, 1));
  player_->TransformNpcId = 0;
  // A leader whose member is transformed is refused too.
  TPlayers& member = SceneFigure(4, kOther);
  member.TransformNpcId = 5;
  player_->TeamRole = 1;
  player_->TeamCount = 1;
  // The team list is filled from index 1, and the id must match the figure placed in the scene,
  // because the transformation is read from that figure.
  player_->TeamMembers[1].Id = kOther;
  EXPECT_FALSE(UseUtensil(*player_, 7, 1));
  EXPECT_EQ(player_->PosX, 100);
  // Numbers no utensil has hold nothing.
  player_->TeamRole = 0;
  // Number 14 is merely unset in this table, while 70000 does not fit in 16 bits and would wrap to
  // 4464 if it were narrowed before the lookup.
  for (const int number : {0, 14, 131, 70000}) {
    EXPECT_FALSE(UseUtensil(*player_, number, 1)) << number;
    EXPECT_EQ(player_->UseUtensil, 0) << number;
  }
  EXPECT_TRUE(sent.empty());
}

TEST_F(UtensilUseTest, ASecondUseFreesTheSeatOfTheFirst) {
  // Utensil 7 has an odd picture, so seat 2 mirrors the table's even row: 400 + 25 and 300 + 18,
  // with frame 49 instead of 51.
  ASSERT_TRUE(UseUtensil(*player_, 7, 2));
  EXPECT_EQ(player_->PosX, 425);
  EXPECT_EQ(player_->PosY, 318);
  EXPECT_EQ(player_->Frame, 49);
  // SeatHeld on the player and SeatTaken on the utensil are two sides of one claim. Both are set
  // by hand here, and the second use has to clear both, or the first sofa would stay blocked.
  player_->SeatHeld = 1;
  g_Player->UtensilSeatTable.Find(7)->SeatTaken = true;
  // Seated on a seat utensil as well: that seat is left first.
  player_->OwnSeatUtensil = 3;
  ASSERT_TRUE(UseUtensil(*player_, 8, 1));
  EXPECT_FALSE(g_Player->UtensilSeatTable.Find(7)->SeatTaken);
  EXPECT_EQ(player_->SeatHeld, 0);
  EXPECT_EQ(player_->OwnSeatUtensil, 0);
  EXPECT_EQ(player_->UseUtensil, 8);
  EXPECT_EQ(player_->UtensilSeat, 1);
  // Seat 1 of the even sofa adds 7 and 5 to 500 and 300.
  EXPECT_EQ(player_->PosX, 507) << "even picture";
  EXPECT_EQ(player_->PosY, 305);
  EXPECT_EQ(player_->Frame, 51);
  // Only leaving the seat utensil is reported: 17 38, the home id, then number 3 in two bytes.
  // Moving from one sofa to the other sends nothing of this major.
  EXPECT_EQ(SentOf(23), std::vector<std::string>{HexBytes("17 38 04030201 0300")});
}

TEST_F(UtensilUseTest, ALinkedPieceIsUsedAsTheItemItStandsFor) {
  EXPECT_EQ(UtensilItemOf(kLinkedSofa), kSofa);
  EXPECT_EQ(UtensilItemOf(kSofa), kSofa);
  // Position, picture and seat equal those of utensil 7, so reaching the same 425, 318 shows that
  // the place was looked up under the linked item.
  g_Player->UtensilSeatTable.Set(13, {kLinkedSofa, 400, 300, 1001, false});
  ASSERT_TRUE(UseUtensil(*player_, 13, 2));
  EXPECT_EQ(player_->PosX, 425);
  EXPECT_EQ(player_->PosY, 318);
}

TEST_F(UtensilUseTest, TheTrainingLimitHoldsOnlyInTheOwnHome) {
  struct Row {
    int32_t owner;
    uint8_t count;
    bool refused;
  };
  // Owner 1001 counts as the player's own home and 5 as somebody else's. A count of 100 is refused
  // only in the former, and 99 is the last count admitted there.
  for (const Row& row : std::vector<Row>{{1001, 100, true}, {1001, 99, false}, {5, 100, false}}) {
    SCOPED_TRACE(std::to_string(row.owner) + " " + std::to_string(row.count));
    g_Player->UtensilSeatTable.OwnerId = row.owner;
    notices.clear();
    // The player's own trainer.
    player_->TrainCount = row.count;
    // Cleared before each call so that the number checked afterwards comes from that call and not
    // from an earlier row.
    player_->UseUtensil = 0;
    // A training refusal still returns true, unlike the team and transformation refusals. Callers
    // can tell it apart only by UseUtensil staying 0.
    EXPECT_TRUE(UseUtensil(*player_, 10, 1));
    EXPECT_EQ(player_->UseUtensil, row.refused ? 0 : 10);
    if (!row.refused) {
      // The even picture of the player's trainer shifts by -20 and +30 from 700, 300.
      EXPECT_EQ(player_->PosX, 680);
      EXPECT_EQ(player_->PosY, 330);
      EXPECT_EQ(player_->Frame, 25);
    }
    // The pet's trainer.
    TFollowNpc& pet = OwnPet(2, kTrainablePet);
    player_->CurPetSlot = 2;
    // The pet keeps its own count, separate from the player's, and is held to the same limit of
    // 100.
    pet.TrainCount = row.count;
    player_->UseUtensil = 0;
    EXPECT_TRUE(UseUtensil(*player_, 9, 1));
    EXPECT_EQ(player_->UseUtensil, row.refused ? 0 : 9);
    // Notices are cleared once per row, so a refused row collects both, the player's first and the
    // pet's second.
    const std::vector<TRecordedNotice> expected =
        row.refused
            ? std::vector<TRecordedNotice>{{"已達訓練上限，待升級後才可以再行訓練"_b5, 1000},
                                           {"出戰對象已達訓練上限，待升級後才可以再行訓練"_b5,
                                            1000}}
            : std::vector<TRecordedNotice>{};
    EXPECT_EQ(notices, expected);
  }
}

TEST_F(UtensilUseTest, ThePetTrainerNeedsATrainablePetAndStandsItsCopyThere) {
  // With no current pet the call returns true but takes nothing.
  EXPECT_TRUE(UseUtensil(*player_, 9, 1));
  EXPECT_EQ(player_->UseUtensil, 0);
  OwnPet(1, kMercenary);
  player_->CurPetSlot = 1;
  EXPECT_TRUE(UseUtensil(*player_, 9, 1));
  EXPECT_EQ(player_->UseUtensil, 0);
  // Each refusal sends 17 48, the same message that walking away from a utensil sends.
  EXPECT_EQ(sent, (std::vector<std::string>{HexBytes("17 48"), HexBytes("17 48")}));
  EXPECT_EQ(notices,
            (std::vector<TRecordedNotice>{{"無出戰寵物可以訓練"_b5, 1000},
                                          {"無可以訓練的對象，不可使用運動器材"_b5, 1000}}));
  sent.clear();
  OwnPet(3, kTrainablePet).Name = "Rex";
  player_->CurPetSlot = 3;
  // The pet to be trained is also the one being ridden, so the use has to end the ride first. That
  // is the 0F 0C message, which names slot 3 and the pet's record id.
  player_->RidingPet = 1;
  player_->RiddenPetSlot = 3;
  EXPECT_TRUE(UseUtensil(*player_, 9, 1));
  EXPECT_EQ(player_->UseUtensil, 9);
  EXPECT_EQ(player_->RidingPet, 0);
  EXPECT_EQ(SentOf(15), std::vector<std::string>{HexBytes("0F 0C 03 " + HexOf(kTrainablePet))});
  EXPECT_TRUE(SentOf(23).empty());
  // Slot 0 serves as the spare that shows the pet at the trainer: a copy with its name stands at
  // 600 + 16, 300 + 8.
  const TFollowNpc& spare = *player_->Pets[0];
  EXPECT_EQ(spare.Name, "Rex");
  EXPECT_EQ(spare.PosX, 616);
  EXPECT_EQ(spare.PosY, 308);
  EXPECT_EQ(player_->PosX, 100) << "the player stays where it stands";
}

TEST_F(UtensilUseTest, SportsUtensilsTrainFiguresUntilTheTrainingEnds) {
  TPlayers& figure = SceneFigure(4, kOther);
  // The message holds the figure's id in four bytes (4D is 77), the utensil number in two and one
  // last byte, with the low byte first.
  EXPECT_EQ(Receive(23, "4B 4D000000 0B00 02"), TDispatch::kHandled);
  EXPECT_EQ(figure.UseUtensil, 11);
  // The last byte of the message was 02, yet a sports utensil records seat 1.
  EXPECT_EQ(figure.UtensilSeat, 1);
  EXPECT_EQ(figure.SportsFlag, 1);
  // The table's even row has -45, so the odd picture of utensil 11 gives 800 + 45.
  EXPECT_EQ(figure.PosX, 845);
  // The figure goes straight from utensil 11 to 12 without an end message in between. Utensil 12
  // is the kind that also claims its seat and sets TrainingOn.
  Receive(23, "4B 4D000000 0C00 01");
  EXPECT_EQ(figure.UseUtensil, 12);
  EXPECT_EQ(figure.TrainingOn, 1);
  EXPECT_TRUE(g_Player->UtensilSeatTable.Find(12)->SeatTaken);
  // The end message carries only the figure's id, so what must be freed is found through the
  // figure's own UseUtensil.
  Receive(23, "4C 4D000000");
  EXPECT_EQ(figure.UseUtensil, 0);
  EXPECT_EQ(figure.TrainingOn, 0);
  EXPECT_EQ(figure.SportsFlag, 0);
  EXPECT_FALSE(g_Player->UtensilSeatTable.Find(12)->SeatTaken);
  // Cut, of an unknown utensil, or for a figure not in the scene: nothing.
  EXPECT_EQ(Receive(23, "4B 4D000000 0C00"), TDispatch::kShort);
  Receive(23, "4B 4D000000 8300 01");
  // 4E is 78, an id that no figure in the scene has.
  Receive(23, "4B 4E000000 0C00 01");
  EXPECT_EQ(figure.UseUtensil, 0);
  EXPECT_FALSE(g_Player->UtensilSeatTable.Find(12)->SeatTaken);
  // Training messages are reports about figures and are not answered.
  EXPECT_TRUE(sent.empty());
}

TEST_F(UtensilUseTest, AUtensilTakenAwayMidTrainingLeavesNothingBehind) {
  TPlayers& figure = SceneFigure(4, kOther);
  Receive(23, "4B 4D000000 0C00 01");
  ASSERT_EQ(figure.TrainingOn, 1);
  // Storing an empty record removes the utensil: Find then returns nullptr, as checked at the end.
  g_Player->UtensilSeatTable.Set(12, {});
  // The utensil is gone: a use of it changes nothing, its end frees what the figure held.
  Receive(23, "4B 4D000000 0C00 01");
  Receive(23, "4B 4D000000 FFFF FF");
  EXPECT_EQ(figure.UseUtensil, 12);
  // The figure still names utensil 12, whose row no longer exists. Its own fields must be cleared
  // without relying on that row and without creating it again.
  Receive(23, "4C 4D000000");
  EXPECT_EQ(figure.UseUtensil, 0);
  EXPECT_EQ(figure.TrainingOn, 0);
  EXPECT_EQ(g_Player->UtensilSeatTable.Find(12), nullptr);
  EXPECT_TRUE(sent.empty());
}

TEST_F(UtensilUseTest, WalkingAwayLeavesTheSeatThenTheUtensil) {
  LeaveUtensils();
  EXPECT_TRUE(sent.empty()) << "nothing held, nothing sent";
  player_->OwnSeatUtensil = 6;
  player_->UseUtensil = 7;
  player_->SeatHeld = 1;
  g_Player->UtensilSeatTable.Find(7)->SeatTaken = true;
  LeaveUtensils();
  // The seat is left first, with home id and number 6, and the utensil second. 17 48 carries no
  // number, since only one utensil can be in use.
  EXPECT_EQ(sent, (std::vector<std::string>{HexBytes("17 38 04030201 0600"), HexBytes("17 48")}));
  EXPECT_EQ(player_->OwnSeatUtensil, 0);
  EXPECT_EQ(player_->UseUtensil, 0);
  EXPECT_FALSE(g_Player->UtensilSeatTable.Find(7)->SeatTaken);
}

TEST_F(UtensilUseTest, TheSpecialFloorIsTakenOnlyOnItsFloor) {
  struct Row {
    uint8_t homeFloor, floor, kind;
    uint16_t value;
    uint8_t flag;
    TSpecialFloor expected;
  };
  // A floor is accepted when it is one below HomeFloor and the flag is set. Kind 0, and floor 3,
  // are accepted but leave the value at 0.
  const std::vector<Row> rows = {
      {2, 1, 3, 40, 1, {true, 40, 0, 0, 10081}}, {3, 2, 1, 41, 1, {true, 41, 0, 0, 10083}},
      {3, 2, 0, 41, 1, {true, 0, 0, 0, 0}},      {3, 2, 1, 41, 0, {false, 0, 0, 0, 0}},
      {4, 3, 1, 41, 1, {true, 0, 0, 0, 0}},      {2, 2, 1, 41, 1, {false, 0, 0, 0, 0}},
      {0, 255, 1, 41, 1, {false, 0, 0, 0, 0}},
  };
  for (const Row& row : rows) {
    const std::string where = std::to_string(row.homeFloor) + " " + std::to_string(row.floor);
    // Reset for each row, so a refused call is seen to leave the record empty instead of showing
    // the previous row's floor.
    g_Player->UtensilSeatTable.SpecialFloor = {};
    player_->HomeFloor = row.homeFloor;
    // The row with floor 255 guards the comparison: 255 + 1 must count as 256, because wrapping to
    // 0 in eight bits would match HomeFloor 0.
    SetSpecialFloor(row.floor, row.kind, row.value, row.flag);
    const TSpecialFloor& got = g_Player->UtensilSeatTable.SpecialFloor;
    EXPECT_EQ(got.Shown, row.expected.Shown) << where;
    EXPECT_EQ(got.Value, row.expected.Value) << where;
    EXPECT_EQ(got.PictureSet, row.expected.PictureSet) << where;
  }
}

}  // namespace

}  // namespace utensil_use_test

// The grid of a fight and the placing of fighters: cell points and sides, shared cells,
// the sixteen slots, a fighter replaced.
#include <gtest/gtest.h>

#include "characters/FigureNeighbours.h"
#include "fight_fixture.h"

namespace testing_support {
namespace fight_field_test {
namespace {

// The points follow a fixed step: a column further moves 63 down, and 25 left on rows 1 and 2 or
// 25 right on rows 3 and 4. Cell (2, 3) is 255 - 2*25 = 205 and 329 + 2*63 = 455.
TEST_F(FightTest, CellsStandOnTheirPointsAndRowsGiveTheSides) {
  struct TCellCase {
    int row, column;
    int32_t x, y;
    uint8_t side;
  };
  const TCellCase cases[] = {
      {1, 1, 185, 329, 2}, {1, 4, 110, 518, 2}, {2, 1, 255, 329, 2}, {2, 3, 205, 455, 2},
      {3, 1, 565, 329, 1}, {3, 4, 640, 518, 1}, {4, 1, 635, 329, 1}, {4, 4, 710, 518, 1},
  };
  TFightField field(0);
  for (const TCellCase& c : cases) {
    const TFightField::TCell* cell = field.Cell(c.row, c.column);
    ASSERT_NE(cell, nullptr) << c.row << "," << c.column;
    EXPECT_EQ(cell->X, c.x) << c.row << "," << c.column;
    EXPECT_EQ(cell->Y, c.y) << c.row << "," << c.column;
    EXPECT_EQ(TFightHum::SideOfRow(c.row), c.side) << c.row;
  }
  // Rows and columns count from 1 to 4, so 0, 5 and 255 fall outside. Such a cell gives null and
  // slot 0, which stands for no slot. A spectator is sent with 255, 255 as his place.
  for (const auto& [row, column] : {std::pair{0, 1}, {5, 1}, {1, 0}, {1, 5}, {255, 255}}) {
    EXPECT_EQ(field.Cell(row, column), nullptr) << row << "," << column;
    EXPECT_EQ(field.SlotAt(row, column), 0) << row << "," << column;
  }
  for (const int row : {0, 5, 255}) EXPECT_EQ(TFightHum::SideOfRow(row), 0) << row;
}

TEST_F(FightTest, MonsterIdsMapToTheirDrawnForms) {
  // The last pair checks that an id without a drawn form of its own comes back unchanged.
  const std::pair<uint16_t, uint16_t> cases[] = {{37006, 21001}, {37010, 37008}, {37011, 37009},
                                                 {37012, 37013}, {37014, 37015}, {12001, 12001}};
  for (const auto& [id, drawn] : cases) EXPECT_EQ(MapFightNpcId(id), drawn) << id;
}

TEST_F(FightTest, NameHeightFollowsTheTwoRecordBytesAndTheFrame) {
  struct TOffsetCase {
    uint8_t a, b;
    int32_t height, offset;
  };
  // The offsets fit a fixed height less the frame's height, held at zero: 106 for bytes 0, 0 (106
  // - 80 = 26), 166 for 0, 1, 132 for 1, 0 and 232 for 1, 1. A frame of 170 against 166 gives 0,
  // not -4. A byte of 2 gives 0, and so does an empty frame, where the subtraction would give 106.
  const TOffsetCase cases[] = {{0, 0, 80, 26}, {0, 0, 106, 0}, {0, 1, 100, 66},
                               {0, 1, 170, 0}, {1, 0, 80, 52}, {1, 1, 100, 132},
                               {2, 0, 80, 0},  {0, 2, 80, 0},  {0, 0, 0, 0}};
  // The unary plus turns the bytes into int, so that a failure prints them as numbers and not as
  // characters.
  for (const TOffsetCase& c : cases)
    EXPECT_EQ(NameHeightOffset(c.a, c.b, c.height), c.offset)
        << +c.a << " " << +c.b << " " << c.height;
}

TEST_F(FightTest, BattleMusicFollowsTheEventFightAndTheScene) {
  // A first argument of 1, 2 or 3 names the music whatever the scene: 1 gives BGM0014 even on
  // scene 10991. With 0 the scene decides, and 7 ends up with the same music as 0 on scene 10001.
  EXPECT_EQ(BattleMusicName(1, 10991), "Sound\\BGM0014.wav");
  EXPECT_EQ(BattleMusicName(2, 10001), "Sound\\BGM0003.wav");
  EXPECT_EQ(BattleMusicName(3, 10001), "Sound\\BGM0003.wav");
  EXPECT_EQ(BattleMusicName(0, 10001), "Sound\\BGM0014.wav");
  EXPECT_EQ(BattleMusicName(7, 10001), "Sound\\BGM0014.wav");
  EXPECT_EQ(BattleMusicName(0, 10991), "Sound\\BGM0003.wav");
}

TEST_F(FightTest, TheFieldAsksTheEventFightsForItsMusic) {
  ScopedGlobal<uint8_t> ready(SoundReady, 1);
  // The field's number goes through two lookups: 9 gives slot 4, slot 4 gives music 2, and 2 is
  // BGM0003. Number 8 gives slot 0 and music 0, which leaves the choice to the scene.
  FightNeighbours.EventFightSlot = [](uint8_t number) { return number == 9 ? 4 : 0; };
  FightNeighbours.EventFightMusic = [](int slot) -> uint8_t { return slot == 4 ? 2 : 0; };
  EXPECT_EQ(TFightField(9).Music, "Sound\\BGM0003.wav");
  EXPECT_EQ(TFightField(8).Music, "Sound\\BGM0014.wav");
  player.SceneId = 10991;
  EXPECT_EQ(TFightField(0).Music, "Sound\\BGM0003.wav");
}

TEST_F(FightTest, ASecondFighterOnACellSharesItAndTheCellKeepsTheLaterOne) {
  // The first two fighters name the same cell, with the pet second; the wolf on (2, 2) is there to
  // show that a cell with one fighter is not marked as shared.
  Receive(peer::FightStartMessage(
      1, 0, {Fighter(6, kWolf, 2, 1), Fighter(6, kPetNpc, 2, 1), Fighter(6, kWolf, 2, 2)}));
  ASSERT_TRUE(g_FightField);
  const TFightField::TCell& cell = *g_FightField->Cell(2, 1);
  EXPECT_EQ(cell.Shared, 1);
  EXPECT_EQ(cell.OccupantId, kPetNpc);
  const int later = cell.Slot;
  // Taking out the later fighter clears its Present, lowers PlacedCount from 3 to 2 and notes its
  // slot in ReplacedSlot.
  g_FightField->ReplaceFighter(later);
  EXPECT_EQ(cell.OccupantId, kPetNpc) << "a shared cell keeps its id";
  EXPECT_EQ(g_FightField->ReplacedSlot, later);
  EXPECT_EQ(g_FightField->PlacedCount, 2);
  EXPECT_EQ(g_FightField->Fighter(later)->Present, 0);
  EXPECT_EQ(g_FightField->Cell(2, 2)->Shared, 0);
}

TEST_F(FightTest, ASeventeenthFighterWaitsForAFallingOneToLeave) {
  std::vector<peer::TFighterSpec> sixteen;
  for (int row = 1; row <= 4; ++row)
    for (int column = 1; column <= 4; ++column)
      sixteen.push_back(Fighter(6, kWolf, static_cast<uint8_t>(row), static_cast<uint8_t>(column)));
  Receive(peer::FightStartMessage(1, 0, sixteen));
  ASSERT_EQ(Placed(), 16);
  // No slot is free and no fighter is falling, so the newcomer finds no place and the wolf on its
  // cell stays.
  Receive(peer::SupportFightersMessage(0, {Fighter(6, kPetNpc, 1, 1)}));
  EXPECT_EQ(Placed(), 16);
  EXPECT_EQ(g_FightField->Cell(1, 1)->OccupantId, kWolf) << "dropped while all slots are taken";

  TFightHum* falling = At(3, 2);
  ASSERT_NE(falling, nullptr);
  // The number is copied before the message arrives, because afterwards the slot holds another
  // fighter.
  const int slot = falling->Slot;
  // Motion 7 marks the fighter as falling, which lets a newcomer take over its slot even with all
  // sixteen taken. One leaves and one comes, so PlacedCount stays at 16.
  falling->FightMotion = 7;
  Receive(peer::SupportFightersMessage(0, {Fighter(6, kPetNpc, 3, 2)}));
  EXPECT_EQ(Placed(), 16);
  ASSERT_NE(At(3, 2), nullptr);
  EXPECT_EQ(At(3, 2)->Id, kPetNpc);
  EXPECT_EQ(At(3, 2)->Slot, slot);
  EXPECT_EQ(g_FightField->PlacedCount, 16);
}

TEST_F(FightTest, TargetsTakeTheKindOfTheFighterInTheSlot) {
  Receive(peer::FightStartMessage(1, 0, {Fighter(6, kWolf, 2, 1)}));
  const int slot = g_FightField->SlotAt(2, 1);
  // The caller passes just the slot; the kind 6 is read from the fighter standing there, as the
  // start message gave it.
  manage.SetTarget(slot);
  EXPECT_EQ(manage.HasTarget, 1);
  EXPECT_EQ(manage.TargetSlot, slot);
  EXPECT_EQ(manage.TargetKind, 6);
  manage.SetTarget(0);
  EXPECT_EQ(manage.HasTarget, 0);
  EXPECT_EQ(manage.TargetKind, 0);
  manage.SetLastTarget(slot);
  EXPECT_EQ(manage.LastTargetKind, 6);
  // Slot 17 is one past the last. It clears the last target set just before instead of leaving it
  // in place.
  manage.SetLastTarget(17);
  EXPECT_EQ(manage.HasLastTarget, 0);
}

TEST_F(FightTest, FiguresAskWhetherThePlayerFightsAndPointAtTheirTarget) {
  ScopedGlobal<TFigureNeighbours> figures(FigureNeighbours);
  InstallFightFigureLinks();
  EXPECT_FALSE(FigureNeighbours.InBattle());
  // State 4 puts the player into the fight as a spectator, so a fight is open while InBattle still
  // answers no.
  Receive(peer::FightStartMessage(1, 0, {Fighter(2, kOwnId, 3, 2, 4), Fighter(6, kWolf, 2, 1)}));
  EXPECT_FALSE(FigureNeighbours.InBattle()) << "watching is no battle";
  // The state is changed by hand, without a message, to show that InBattle looks at the player's
  // state at the moment it is asked.
  player.InFight = 3;
  EXPECT_TRUE(FigureNeighbours.InBattle());
  FigureNeighbours.SetFightTarget(g_FightField->SlotAt(2, 1));
  EXPECT_EQ(manage.TargetKind, 6);
}

}  // namespace
}  // namespace fight_field_test
}  // namespace testing_support

// The fight start (11/250) and support fighters (11/5) through the dispatch step: which
// record places which fighter, the local player's state and hold, and what is skipped.
#include <gtest/gtest.h>

#include "characters/DZ_HumManage.h"
#include "fight_fixture.h"
#include "support/big5_literal.h"
#include "ui/jo_Cursor.h"

namespace testing_support {
namespace fight_start_test {
namespace {

// Adds a mouse to the fight fixture, because a start also switches the cursor. The tests feed
// whole messages to Receive and read the outcome from the field, the player and the dispatch hold.
class FightStartTest : public FightTest {
 protected:
  TMouseInfo mouse;
  // Declared after mouse, so it is destroyed first and the global does not outlive the object it
  // points to.
  ScopedGlobal<TMouseInfo*> mouse_{MouseInfo, &mouse};
};

TEST_F(FightStartTest, TheOwnRecordPlacesThePlayerOnSlotOneAndHoldsTheQueue) {
  // A record gives kind, id, row, column and, where needed, a state: the player stands at row 3,
  // column 2 with state 3, the wolf at row 2, column 1.
  Receive(peer::FightStartMessage(3, 0, {Fighter(2, kOwnId, 3, 2, 3), Fighter(6, kWolf, 2, 1)}));
  ASSERT_TRUE(g_FightField);
  const TFightHum* own = At(3, 2);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->Slot, 1);
  EXPECT_EQ(own->Kind, kKindPlayer);
  EXPECT_EQ(own->Side, 1);
  EXPECT_EQ(own->Pose, 16);
  EXPECT_EQ(own->ScreenX, 590);
  EXPECT_EQ(own->ScreenY, 392);
  EXPECT_EQ(own->Waiting, 0);
  EXPECT_EQ(At(2, 1)->Side, 2);
  EXPECT_EQ(At(2, 1)->Pose, 17);
  EXPECT_EQ(g_FightField->FirstRound, 1);
  EXPECT_EQ(player.InFight, 3);
  EXPECT_EQ(ctrl.HoldDispatch, 2);
  EXPECT_EQ(ctrl.BattleScreen, 1);
  EXPECT_EQ(mouse.GameKind, 6) << "the battle cursor";
  EXPECT_EQ(steps, (std::vector<std::string>{"side windows", "fight mode 1"}));

  // Held: the next message stays queued until the fight screen is ready.
  Receive(peer::FightTypeMessage(8));
  EXPECT_EQ(g_FightField->FightType, 0);
  // Must come before the queue is run again: it ends the hold, and the waiting message is then
  // handled, which turns the type from 0 to 8.
  manage.BattleModeReady();
  transport.CY_DelRevQueue();
  EXPECT_EQ(g_FightField->FightType, 8);
  EXPECT_EQ(g_FightField->CommandTime, 30);
}

TEST_F(FightStartTest, RecordStatesAndPlacesAsTheStartSaysThem) {
  // The player's own record alone, and what the start makes of it. States 5 and 100 both leave him
  // in state 5, but only 5 makes his fighter wait and shows the notice.
  struct TStartCase {
    const char* name;
    peer::TFighterSpec own;
    uint8_t state;    // the player's state afterwards
    bool fighter;     // he has a fighter
    uint8_t waiting;  // its waiting mark
    bool notice;      // "請等待回合開始"
    uint8_t spectating;
    int32_t cursor;
  };
  const TStartCase cases[] = {
      {"spectator", Fighter(2, kOwnId, 255, 255, 4), 4, false, 0, false, 1, 3},
      {"unplaced fighter", Fighter(2, kOwnId, 3, 255, 3), 3, false, 0, false, 0, 6},
      {"joined without waiting", Fighter(2, kOwnId, 3, 1, 100), 5, true, 0, false, 0, 6},
      {"joined during a round", Fighter(2, kOwnId, 3, 1, 5), 5, true, 1, true, 0, 6},
      {"outside the grid", Fighter(2, kOwnId, 5, 1, 3), 3, false, 0, false, 0, 6},
  };
  for (const TStartCase& c : cases) {
    // Field, lines and state are cleared so that no result can be left over from the case before.
    g_FightField.reset();
    lines.clear();
    player.InFight = 0;
    Receive(peer::FightStartMessage(1, 0, {c.own}));
    ASSERT_TRUE(g_FightField) << c.name;
    EXPECT_EQ(player.InFight, c.state) << c.name;
    // 255 and row 5 are no cells of the grid: no fighter is placed, yet the state, the cursor and
    // the hold are still set.
    EXPECT_EQ(Placed(), c.fighter ? 1 : 0) << c.name;
    if (c.fighter) EXPECT_EQ(g_FightField->Fighter(1)->Waiting, c.waiting) << c.name;
    EXPECT_EQ(!lines.empty() && lines[0].Text == "請等待回合開始"_b5, c.notice) << c.name;
    EXPECT_EQ(manage.Spectating, c.spectating) << c.name;
    EXPECT_EQ(mouse.GameKind, c.cursor) << c.name;
    EXPECT_EQ(ctrl.HoldDispatch, 2) << c.name;
    // Nothing here reports the screen ready, so the hold is lifted by hand; otherwise the next
    // start would stay in the queue.
    ctrl.HoldDispatch = 0;
  }
}

TEST_F(FightStartTest, UnknownIdsAreSkipped) {
  // No scene figure was made for kOtherId. The wolf's id is a known one, placed elsewhere as kind
  // 6, so here it is kind 8 that drops it.
  Receive(peer::FightStartMessage(
      1, 0,
      {Fighter(2, kOtherId, 1, 1), Fighter(6, 29999, 1, 2), Fighter(3, 0, 1, 3),
       Fighter(8, kWolf, 1, 4), Fighter(4, 29998, 2, 1)}));
  ASSERT_TRUE(g_FightField);
  EXPECT_EQ(Placed(), 0);
  EXPECT_EQ(g_FightField->PlacedCount, 0);
  EXPECT_EQ(ctrl.HoldDispatch, 0) << "other players' records hold nothing";
}

TEST_F(FightStartTest, SceneFiguresMapNpcsAndMonstersTakeTheirCells) {
  ScenePlayer(kOtherId).Name = "Other";
  g_MapNpcs[4] = std::make_unique<TMapNpc>(1504);
  g_MapNpcs[4]->Id = 38001;
  // Slot 4 is filled directly, so the count is set to match; the record's index 4 equals it and
  // must still be accepted.
  g_MapNpcs.Count = 4;
  peer::TFighterSpec npc = Fighter(3, 38001, 1, 3);
  npc.SceneIndex = 4;
  Receive(
      peer::FightStartMessage(1, 0, {Fighter(2, kOtherId, 4, 4), npc, Fighter(7, 37006, 2, 2)}));
  ASSERT_NE(At(4, 4), nullptr);
  EXPECT_EQ(At(4, 4)->Name, "Other");
  ASSERT_NE(At(1, 3), nullptr);
  EXPECT_EQ(At(1, 3)->Id, 38001);
  ASSERT_NE(At(2, 2), nullptr);
  EXPECT_EQ(At(2, 2)->Id, 21001) << "37006 is drawn as 21001";
  EXPECT_EQ(At(2, 2)->Kind, 7);
}

TEST_F(FightStartTest, APetTakesItsOwnersPetAndItsLookNpc) {
  TFollowNpc& pet = *player.Pets[2];
  pet.Id = kPetNpc;
  pet.Present = 1;
  pet.Name = "Fang";
  pet.Equip[3].ItemId = kWeapon;
  peer::TFighterSpec record = Fighter(4, kPetNpc, 3, 3);
  // Owner and id together lead to the pet in slot 2, from which the fighter takes its name and
  // equipment.
  record.Owner = kOwnId;
  record.LookNpc = kLookNpc;
  Receive(peer::FightStartMessage(1, 0, {record}));
  const TFightHum* fighter = At(3, 3);
  ASSERT_NE(fighter, nullptr);
  EXPECT_EQ(fighter->Name, "Fang");
  EXPECT_EQ(fighter->Equip[3].ItemId, kWeapon);
  EXPECT_EQ(fighter->OwnerId, kOwnId);
  EXPECT_EQ(fighter->LookNpcId, kLookNpc);
  // A copy of the pet's pattern, painted over with the look NPC's four values. Value 333333333,
  // for instance, is at index 2 and goes to group 3.
  std::array<uint8_t, 45> expected = pet.LookPattern;
  const uint32_t looks[] = {111111111, 222222222, 333333333, 444444444};
  for (int group = 1; group <= 4; ++group)
    THumManage::SeparatePatt(expected, static_cast<int32_t>(looks[group - 1]), 255, group);
  EXPECT_EQ(fighter->LookPattern, expected);
}

TEST_F(FightStartTest, AShortStartOpensTheScreenWithoutFighters) {
  const std::string start = peer::FightStartMessage(1, 0, {Fighter(6, kWolf, 2, 1)});
  // One byte too short for the record: the field opens, but nobody is placed. With 36 bytes the
  // same record is read.
  Receive(start.substr(0, 35));
  ASSERT_TRUE(g_FightField);
  EXPECT_EQ(Placed(), 0);
  g_FightField.reset();
  Receive(start.substr(0, 36));
  EXPECT_EQ(Placed(), 1);
}

TEST_F(FightStartTest, ASecondStartFreesTheFirstField) {
  Receive(peer::FightStartMessage(1, 0, {Fighter(6, kWolf, 2, 1), Fighter(6, kWolf, 2, 2)}));
  const TFightField* first = g_FightField.get();
  ASSERT_NE(first, nullptr);
  Receive(peer::FightStartMessage(1, 0, {Fighter(6, kPetNpc, 1, 4)}));
  ASSERT_TRUE(g_FightField);
  EXPECT_EQ(Placed(), 1);
  // The count starts again with the new field: 1, not 3.
  EXPECT_EQ(g_FightField->PlacedCount, 1);
  EXPECT_EQ(At(2, 1), nullptr);
  EXPECT_EQ(At(1, 4)->Id, kPetNpc);
}

TEST_F(FightStartTest, SupportFightersJoinARunningFieldOnly) {
  Receive(peer::SupportFightersMessage(5, {Fighter(6, kWolf, 2, 1)}));
  EXPECT_FALSE(g_FightField);
  EXPECT_TRUE(MemoHas("Error: FightManage.SupportRoleInfo"));
  // A start without records opens an empty field and, lacking the player's own record, sets no
  // hold, so the support message is handled at once.
  Receive(peer::FightStartMessage(1, 0, {}));
  // The wolf comes first and takes slot 1, which the player gets in an ordinary start.
  Receive(peer::SupportFightersMessage(5, {Fighter(6, kWolf, 2, 1), Fighter(2, kOwnId, 4, 1)}));
  ASSERT_NE(At(2, 1), nullptr);
  EXPECT_EQ(At(2, 1)->Waiting, 1);
  ASSERT_NE(At(4, 1), nullptr);
  EXPECT_EQ(At(4, 1)->Kind, kKindPlayer) << "slot 1 was taken: the player takes a free one";
  EXPECT_EQ(player.InFight, 5);
  EXPECT_EQ(ctrl.HoldDispatch, 0) << "the screen is up: nothing would end a hold";
}

}  // namespace
}  // namespace fight_start_test
}  // namespace testing_support

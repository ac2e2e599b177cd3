// The fight's server messages other than the start: their edge cases, checked rows and
// columns, and cut messages, which change nothing and leave a `short:` line.
#include <gtest/gtest.h>

#include "characters/DZ_WHumManage.h"
#include "characters/SceneMessages.h"
#include "fight_fixture.h"
#include "support/big5_literal.h"

namespace testing_support {
namespace fight_messages_test {
namespace {

// Hands byte messages built by the peer helpers to Receive and reads back what the fight made of
// them: fighters on the grid, fields of the player and of scene figures, and the texts recorded in
// `lines` and `steps`. Fighting() gives the common start, and tests that need another fighter add
// him afterwards with a support message. Where a message names another player, his scene figure is
// made first with ScenePlayer. The last test sends messages one byte short and checks such fields
// for no change.
class FightMessagesTest : public FightTest {
 protected:
  // The player fighting on (3, 2) with a wolf on (2, 1), the fight screen up.
  void Fighting() {
    Receive(peer::FightStartMessage(1, 0, {Fighter(2, kOwnId, 3, 2, 3), Fighter(6, kWolf, 2, 1)}));
    manage.BattleModeReady();
    // Whatever the start recorded must go, since later checks compare the whole vectors.
    steps.clear();
    lines.clear();
  }
};

TEST_F(FightMessagesTest, AnotherPlayersLeaveClearsHisStateAndTakesHisFighterOff) {
  TPlayers& other = ScenePlayer(kOtherId);
  other.InFight = 3;
  Fighting();
  // The ally joins the running fight, so three fighters stand before he goes and PlacedCount must
  // come back to 2.
  Receive(peer::SupportFightersMessage(3, {Fighter(2, kOtherId, 3, 3)}));
  ASSERT_NE(At(3, 3), nullptr);
  Receive(peer::FighterGoneMessage(kOtherId, 7));
  EXPECT_EQ(other.InFight, 3) << "only a value of 0 acts";
  Receive(peer::FighterGoneMessage(kOtherId));
  EXPECT_EQ(other.InFight, 0);
  EXPECT_EQ(At(3, 3), nullptr);
  EXPECT_EQ(g_FightField->PlacedCount, 2);
  Receive(peer::FighterGoneMessage(4242));
  EXPECT_EQ(Placed(), 2);
}

TEST_F(FightMessagesTest, ACellLeaveTakesTheFighterOffAndChecksTheCell) {
  Fighting();
  // Set beforehand to tell a refused message from an accepted one: the four bad cells must leave
  // it at 1, the wolf's leave must put it back to 0.
  player.PotionInFlight = 1;
  // Row 0, column 5 and 255 lie outside the grid; (1, 1) is inside it but empty.
  for (const auto& [row, column] : {std::pair{0, 1}, {2, 5}, {255, 255}, {1, 1}}) {
    Receive(peer::CellLeaveMessage(static_cast<uint8_t>(row), static_cast<uint8_t>(column)));
    EXPECT_EQ(Placed(), 2) << row << "," << column;
  }
  EXPECT_EQ(player.PotionInFlight, 1);
  Receive(peer::CellLeaveMessage(2, 1));
  // Gone without a tick of the clock. In fight_overlays_test, where LeaveTables() loads the
  // leave's skill and motions, the same message lets the wolf walk off and keep its slot
  // meanwhile.
  EXPECT_EQ(Placed(), 1);
  EXPECT_EQ(g_FightField->Cell(2, 1)->OccupantId, 0);
  EXPECT_EQ(player.PotionInFlight, 0);
}

TEST_F(FightMessagesTest, RefusalsShowTheirNotice) {
  // Reasons 1 to 4 have a notice; 0 and 5 are the values just outside that range and must stay
  // silent.
  const std::pair<uint8_t, std::string> cases[] = {{1, "人數己滿無法參戰"_b5},
                                                   {2, "沒有寵物位置,寵物暫時無法出戰"_b5},
                                                   {3, "觀戰人數已滿"_b5},
                                                   {4, "戰鬥己經結束"_b5},
                                                   {0, ""},
                                                   {5, ""}};
  for (const auto& [reason, text] : cases) {
    lines.clear();
    Receive(peer::JoinRefusedMessage(reason));
    if (text.empty()) {
      // The unary plus turns the uint8_t into an int, so a failure prints a number and not a
      // control character.
      EXPECT_TRUE(lines.empty()) << +reason;
    } else {
      EXPECT_EQ(lines, (std::vector<TFightLine>{{"system", text, 1000}})) << +reason;
    }
  }
}

TEST_F(FightMessagesTest, FightStatesSetScenePlayersOnly) {
  TPlayers& other = ScenePlayer(kOtherId);
  // The second record names the same player with 9 but begins with 3 instead of 2. It follows the
  // first, so a reader that ignored this leading number would end at 9, not 3. The third names an
  // id without a scene figure.
  const std::string states =
      peer::FightStatesMessage({{2, kOtherId, 0, 3}, {3, kOtherId, 0, 9}, {2, 4242, 0, 4}});
  // These nine bytes include the major, which leaves eight, one below the limit.
  Receive(states.substr(0, 9));
  EXPECT_EQ(other.InFight, 0) << "shorter than 9 bytes after the major changes nothing";
  Receive(states);
  EXPECT_EQ(other.InFight, 3);
}

TEST_F(FightMessagesTest, PillsAndPotionsCountAndTell) {
  Receive(peer::AutoPillsMessage(1, 3));
  EXPECT_EQ(player.AutoFightCharges, 3);
  EXPECT_EQ(player.AutoFightPillKind, 1);
  EXPECT_TRUE(steps.empty()) << "without a field only the counts change";
  EXPECT_EQ(lines,
            (std::vector<TFightLine>{{"system", "使用自動攻擊丸"_b5 + "3" + "次"_b5, 1500}}));
  Receive(peer::AutoPillsMessage(2, 255));
  EXPECT_EQ(player.AutoFightCharges, 255);
  EXPECT_EQ(lines.back().Text, "使用自動F1丸"_b5 + "255" + "次"_b5);
  Fighting();
  // With a field up, the message also switches AutoFight on and updates the buttons. Kind 9 shows
  // that this does not hang on the kind having a text.
  Receive(peer::AutoPillsMessage(9, 1));
  EXPECT_EQ(g_FightField->AutoFight, 1);
  EXPECT_EQ(steps, (std::vector<std::string>{"buttons 1"}));
  EXPECT_TRUE(lines.empty()) << "kinds other than 1 and 2 say nothing";

  lines.clear();
  // The second number decides whether the player is told: 0 stores the count silently, 1 also
  // writes the line.
  Receive(peer::AutoPotionsMessage(7, 0));
  EXPECT_EQ(player.AutoPotionCount, 7);
  EXPECT_TRUE(lines.empty());
  Receive(peer::AutoPotionsMessage(8, 1));
  EXPECT_EQ(lines,
            (std::vector<TFightLine>{{"system", "使用自動補血丸"_b5 + "8" + "次"_b5, 2000}}));
}

TEST_F(FightMessagesTest, FightTypesGiveTheCommandTime) {
  Receive(peer::FightTypeMessage(8));
  EXPECT_FALSE(g_FightField);
  Fighting();
  // Types 2, 4, 7, 8 and 9 give 30 seconds, the other tried values 20. Type 1 comes after type 9,
  // so the time is also seen to fall again.
  for (const auto& [type, seconds] :
       {std::pair{2, 30}, {4, 30}, {7, 30}, {8, 30}, {9, 30}, {1, 20}, {5, 20}, {255, 20}}) {
    Receive(peer::FightTypeMessage(static_cast<uint8_t>(type)));
    EXPECT_EQ(g_FightField->FightType, type);
    EXPECT_EQ(g_FightField->CommandTime, seconds) << type;
  }
}

TEST_F(FightMessagesTest, TheFledNoticeNamesThePlayer) {
  ScenePlayer(kOtherId).Name = "Other";
  Receive(peer::FighterFledMessage(kOwnId));
  Receive(peer::FighterFledMessage(kOtherId));
  Receive(peer::FighterFledMessage(4242));
  // From here on the server number goes in front of the name. The earlier message for the same
  // player shows the bare name, and the one for 4242 writes nothing, so four messages give three
  // lines.
  FightNeighbours.CrossServerMode = [] { return true; };
  g_HumManage->FigureInSlot(g_HumManage->SlotForId(kOtherId)).ServerNo = 12;
  Receive(peer::FighterFledMessage(kOtherId));
  EXPECT_EQ(lines, (std::vector<TFightLine>{{"mid", "Me" + "逃離棄權"_b5, 2000},
                                            {"mid", "Other" + "逃離棄權"_b5, 2000},
                                            {"mid", "12-Other" + "逃離棄權"_b5, 2000}}));
}

TEST_F(FightMessagesTest, TheOutcomeSetsTheEventDelayOfACooperativeEventFight) {
  struct TOutcomeCase {
    uint8_t state, coop, side;
    uint8_t delay, coopAfter;
  };
  // A delay of 1 is left for state 1, coop 1 and side 1; changing the state to 3, coop to 0 or the
  // side to 2 or 3 gives 0. The coop flag is dropped for side 2 but stays for side 3 and in state
  // 3.
  const TOutcomeCase cases[] = {
      {1, 1, 1, 1, 1}, {1, 1, 2, 0, 0}, {1, 0, 1, 0, 0}, {3, 1, 1, 0, 1}, {1, 1, 3, 0, 1}};
  for (const TOutcomeCase& c : cases) {
    player.InFight = c.state;
    player.CoopBattle = c.coop;
    // Starts at 1 so that the zeros in the table prove a write; a handler that did nothing would
    // fail those four cases.
    player.EventDelay = 1;
    Receive(peer::FightOutcomeMessage(c.side));
    EXPECT_EQ(manage.GetOutcome(), c.side);
    EXPECT_EQ(player.EventDelay, c.delay) << +c.state << " " << +c.coop << " " << +c.side;
    EXPECT_EQ(player.CoopBattle, c.coopAfter) << +c.state << " " << +c.coop << " " << +c.side;
  }
}

TEST_F(FightMessagesTest, AnArenaPlayerKeepsSevenOfEveryPairAndHisPet) {
  std::vector<TArenaPlayerRecord> stored;
  FightNeighbours.StoreArenaPlayer = [&](const TArenaPlayerRecord& r) { stored.push_back(r); };
  peer::TArenaPlayerSpec spec;
  spec.Id = 700001;
  spec.Name = "Arena";
  // Nine pairs, (101, 1) to (109, 9), two more than the record keeps. Index 6 is the seventh pair
  // and must hold 107.
  for (uint16_t k = 1; k <= 9; ++k) spec.Equip.push_back({static_cast<uint16_t>(100 + k), k});
  spec.Pet = true;
  spec.PetWeapon = kWeapon;
  spec.PetNpc = kPetNpc;
  spec.PetName = "Pup";
  Receive(peer::ArenaPlayerMessage(spec));
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].Name, "Arena");
  EXPECT_EQ(stored[0].Equip[6].ItemId, 107);
  EXPECT_EQ(stored[0].Equip[0].Value, 1);
  EXPECT_EQ(stored[0].PetWeapon, kWeapon);
  EXPECT_EQ(stored[0].PetNpcId, kPetNpc);
  EXPECT_EQ(stored[0].PetName, "Pup");

  // With neither equipment nor a pet in the second message, the zero item shows that nothing is
  // carried over from the first.
  spec.Equip.clear();
  spec.Pet = false;
  Receive(peer::ArenaPlayerMessage(spec));
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[1].Equip[0].ItemId, 0);

  ScenePlayer(spec.Id);
  Receive(peer::ArenaPlayerMessage(spec));
  EXPECT_EQ(stored.size(), 2u) << "a figure of the scene is not an arena player";
}

TEST_F(FightMessagesTest, WeaponsDressOnlyTheMatchingFighterOfAKnownLookColumn) {
  Fighting();
  peer::TFighterSpec ally = Fighter(11, kColumnNpc, 4, 4);
  ally.Owner = kOwnId;
  peer::TFighterSpec wide = Fighter(11, 13004, 4, 3);
  wide.Owner = kOwnId;
  Receive(peer::SupportFightersMessage(3, {ally, wide}));
  ASSERT_NE(At(4, 4), nullptr);
  ASSERT_NE(At(4, 3), nullptr);
  const auto before = At(4, 4)->LookPattern;
  // The first record has item 30001, the second and fifth name another owner, the third a row off
  // the grid, and the fourth is the fighter with look column 9. If one got through, it would fill
  // Equip[3] or change the look.
  Receive(peer::FighterWeaponsMessage({{kColumnNpc, kOwnId, 4, 4, 30001},
                                       {kColumnNpc, 1, 4, 4, kWeapon},
                                       {kColumnNpc, kOwnId, 255, 4, kWeapon},
                                       {13004, kOwnId, 4, 3, kWeapon},
                                       {kColumnNpc, 0, 4, 4, kWeapon}}));
  EXPECT_EQ(At(4, 4)->Equip[3].ItemId, 0);
  EXPECT_EQ(At(4, 3)->Equip[3].ItemId, 0) << "a look column of 9 would read past the looks";
  EXPECT_EQ(At(4, 4)->LookPattern, before);
  Receive(peer::FighterWeaponsMessage({{kColumnNpc, kOwnId, 4, 4, kWeapon}}));
  EXPECT_EQ(At(4, 4)->Equip[3].ItemId, kWeapon);
  // Worked out from the copy taken before the messages, so the parts of the look that SeparatePatt
  // does not touch are checked to be unchanged too.
  auto expected = before;
  THumManage::SeparatePatt(expected, 502002002, 3, 4);
  EXPECT_EQ(At(4, 4)->LookPattern, expected);
}

TEST_F(FightMessagesTest, AttributesAndCommandMarksGoToTheFighterOnTheCell) {
  Fighting();
  // A record is row, column, attribute and value; attribute 25 lands in HP. The two cells outside
  // the grid must be skipped.
  Receive(peer::FighterAttrsMessage({{2, 1, 25, 77}, {0, 1, 25, 5}, {9, 9, 25, 5}}));
  EXPECT_EQ(At(2, 1)->HP, 77);
  At(2, 1)->CommandReady = 0;
  Receive(peer::CommandReadyMessage(2, 1));
  Receive(peer::CommandReadyMessage(5, 1));
  EXPECT_EQ(At(2, 1)->CommandReady, 1);
}

TEST_F(FightMessagesTest, AllySpeechNamesTheSpeaker) {
  ScenePlayer(kOtherId).Name = "Other";
  struct TSpeechCase {
    uint8_t mode;
    int32_t speaker;
    uint8_t kind;
    std::string text;
  };
  // With mode 1 the name depends on the kind: 2 looks the speaker up as a player, 6 names the NPC
  // 12001. With mode 2 the player's name is used even for kind 6, and an id nobody has, 4242,
  // falls back to the own name. Speaker 0 gets a text without a name.
  const TSpeechCase cases[] = {
      {1, 0, 2, "想嬴,沒那麼容易"_b5},       {1, kOwnId, 2, "Me,我來幫你"_b5},
      {1, kOtherId, 2, "Other,我來幫你"_b5}, {1, kOtherId, 6, "N12001,我來幫你"_b5},
      {2, kOtherId, 6, "Other,我來幫你"_b5}, {2, 4242, 6, "Me,我來幫你"_b5},
  };
  for (const TSpeechCase& c : cases) {
    lines.clear();
    Receive(peer::AllySpeechMessage(c.mode, c.speaker, kWolf, c.kind));
    EXPECT_EQ(lines, (std::vector<TFightLine>{{"speaker 12001", c.text, 2000}}))
        << +c.mode << " " << c.speaker;
  }
}

TEST_F(FightMessagesTest, AMoveTakesTheSlotToTheNewCell) {
  Fighting();
  const int wolf = g_FightField->SlotAt(2, 1);
  Receive(peer::MoveFighterMessage(1, 1, 2, 2));
  EXPECT_EQ(g_FightField->SlotAt(2, 1), wolf) << "from an empty cell nothing moves";
  EXPECT_EQ(Placed(), 2);
  Receive(peer::MoveFighterMessage(2, 1, 0, 0));
  EXPECT_EQ(g_FightField->SlotAt(2, 1), wolf);
  Receive(peer::MoveFighterMessage(2, 1, 1, 4));
  EXPECT_EQ(g_FightField->SlotAt(2, 1), 0);
  EXPECT_EQ(g_FightField->SlotAt(1, 4), wolf);
  // The fighter holds its place as well as the cell does, so row, column and screen point must
  // change along with the slot table, or it would be drawn where it no longer stands.
  EXPECT_EQ(At(1, 4)->Row, 1);
  EXPECT_EQ(At(1, 4)->Col, 4);
  EXPECT_EQ(At(1, 4)->ScreenX, 110);
  EXPECT_EQ(At(1, 4)->ScreenY, 518);

  Receive(peer::SupportFightersMessage(3, {Fighter(6, kPetNpc, 1, 1)}));
  // Motion 7 is the flight off the field. It lets the wolf take a cell that is still occupied:
  // three fighters are placed, the flying one is removed, two are left.
  At(1, 1)->FightMotion = 7;
  Receive(peer::MoveFighterMessage(1, 4, 1, 1));
  EXPECT_EQ(Placed(), 2) << "the falling fighter on the target cell left first";
  EXPECT_EQ(At(1, 1)->Id, kWolf);
}

TEST_F(FightMessagesTest, ValuesAndCollectionFlagsStayInTheirTables) {
  Receive(peer::FightValueMessage(4321));
  EXPECT_EQ(player.FightValue, 4321);
  Receive(peer::CollectedNpcMessage(kLookNpc));
  Receive(peer::CollectedNpcMessage(29999));
  Receive(peer::CollectedNpcMessage(-5));
  Receive(peer::CollectedNpcMessage(70000));
  EXPECT_EQ(player.CollectionFlags[77], 1);
  EXPECT_EQ(std::count(player.CollectionFlags.begin(), player.CollectionFlags.end(), 1), 1);
  // Group g's bit j is key 8 (g - 1) + j: group 0 names nothing, group 255 bit 8 is 2,040.
  Receive(peer::CollectionBitsMessage({{1, 0x81}, {0, 0xFF}, {255, 0x80}, {3, 0}}));
  // 0x81 has bits 1 and 8 set, so group 1 gives 8 × 0 + 1 = 1 and 8 × 0 + 8 = 8; 0x80 in group 255
  // gives 8 × 254 + 8 = 2040. With flag 77 from before, that makes four.
  EXPECT_EQ(player.CollectionFlags[1], 1);
  EXPECT_EQ(player.CollectionFlags[8], 1);
  EXPECT_EQ(player.CollectionFlags[2040], 1);
  EXPECT_EQ(std::count(player.CollectionFlags.begin(), player.CollectionFlags.end(), 1), 4);
  Receive(peer::StakeNoticeMessage());
  EXPECT_EQ(lines,
            (std::vector<TFightLine>{{"system", "樁腳的效用使打飛的身體穩住了！"_b5, 3000}}));
  Receive(peer::FightEmotionMessage(kOtherId));
  EXPECT_EQ(steps.back(), "emotion 600002 118");
}

TEST_F(FightMessagesTest, MapNpcStatesPlaceHideAndActTheirNpcs) {
  std::vector<std::string> actions;
  ScopedGlobal<TSceneNeighbours> scene(SceneNeighbours);
  // Notes the action instead of playing it. The lambda refers to the local `actions`, so it must
  // not stay in SceneNeighbours after the test.
  SceneNeighbours.DoAction = [&](THuman& figure, uint8_t pose, uint8_t direction, uint8_t) {
    actions.push_back(std::to_string(figure.ObjectNo) + " " + std::to_string(pose) + " " +
                      std::to_string(direction));
  };
  for (int i : {1, 2}) {
    g_MapNpcs[static_cast<size_t>(i)] = std::make_unique<TMapNpc>(1500 + i);
    g_MapNpcs[static_cast<size_t>(i)]->Id = kWolf;
  }
  // Entries count from 1. With Count at 2, the records for NPC 9 and NPC 0 name nobody and have to
  // be skipped.
  g_MapNpcs.Count = 2;
  Receive(peer::MapNpcStatesMessage({{1, 3, 100, 120, 2, 4000, 21},
                                     {2, 5, 300, 320, 7, 0, 0},
                                     {9, 1, 1, 1, 1, 1, 1},
                                     {0, 1, 1, 1, 1, 1, 1}}) +
          std::string(13, '\0'));
  EXPECT_EQ(actions, (std::vector<std::string>{"1501 21 3"}));
  EXPECT_EQ(g_MapNpcs[1]->PosX, 100);
  EXPECT_EQ(g_MapNpcs[1]->PosY, 120);
  EXPECT_EQ(g_MapNpcs[1]->VisState, 4) << "hidden for its time";
  EXPECT_EQ(g_MapNpcs[2]->PosX, 300);
  EXPECT_EQ(g_MapNpcs[2]->VisState, 1) << "a facing other than 1 or 2 is not stored";
}

TEST_F(FightMessagesTest, CutMessagesChangeNothingAndLeaveAShortLine) {
  Fighting();
  ScenePlayer(kOtherId).InFight = 3;
  // The values are chosen so that a cut message handled after all would show below: the move would
  // fill (1, 1), type 8 would replace 0, and the outcome would become 1.
  const std::string cases[] = {
      peer::FighterGoneMessage(kOwnId),     peer::CellLeaveMessage(3, 2),
      peer::JoinRefusedMessage(1),          peer::SupportFightersMessage(3, {}),
      peer::FightEmotionMessage(kOtherId),  peer::AutoPillsMessage(1, 3),
      peer::AutoPotionsMessage(3, 1),       peer::FightTypeMessage(8),
      peer::FighterFledMessage(kOwnId),     peer::FightOutcomeMessage(1),
      peer::ArenaPlayerMessage({}),         peer::FightStartMessage(1, 0, {}),
      peer::CommandReadyMessage(2, 1),      peer::AllySpeechMessage(1, kOwnId, kWolf, 2),
      peer::MoveFighterMessage(2, 1, 1, 1), peer::FightValueMessage(9),
      peer::CollectedNpcMessage(kLookNpc),
  };
  std::vector<TArenaPlayerRecord> stored;
  FightNeighbours.StoreArenaPlayer = [&](const TArenaPlayerRecord& r) { stored.push_back(r); };
  At(2, 1)->CommandReady = 0;
  const TFightField* field = g_FightField.get();
  for (const std::string& whole : cases) {
    const std::string cut = whole.substr(0, whole.size() - 1);
    // Cleared for each message, or the `short:` line of an earlier one would satisfy the check.
    memo.Clear();
    Receive(cut);
    EXPECT_TRUE(MemoHas("short: "))
        << static_cast<int>(whole[0]) << "/" << static_cast<int>(whole[1]);
    EXPECT_EQ(g_FightField.get(), field);
    EXPECT_EQ(Placed(), 2);
    EXPECT_EQ(player.InFight, 3);
    EXPECT_EQ(ScenePlayer(kOtherId).InFight, 3);
    EXPECT_EQ(player.AutoFightCharges, 0);
    EXPECT_EQ(player.AutoPotionCount, 0);
    EXPECT_EQ(player.FightValue, 0);
    EXPECT_EQ(g_FightField->FightType, 0);
    EXPECT_EQ(g_FightField->SlotAt(1, 1), 0);
    EXPECT_EQ(At(2, 1)->CommandReady, 0);
    EXPECT_EQ(manage.GetOutcome(), 0);
    EXPECT_EQ(std::count(player.CollectionFlags.begin(), player.CollectionFlags.end(), 1), 0);
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(steps.empty());
    EXPECT_TRUE(stored.empty());
  }
}

}  // namespace
}  // namespace fight_messages_test
}  // namespace testing_support

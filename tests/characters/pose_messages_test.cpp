// Requests 32/2, 32/3, 19/1, 19/4, 15/5, 15/11, 15/12 and the server's poses (32/2), fighting
// pets (major 19) and map NPC moves (major 22), through the connection.
#include <memory>
#include <string>
#include <vector>

#include "characters/pose_fixture.h"

namespace pose_messages_test {

namespace {

using testing_support::HexBytes;
using testing_support::HexOf;
using testing_support::kGroupPet;
using testing_support::kRidePet;
using testing_support::kVoicedPet;
using testing_support::PoseActionTest;

// Drives the pose, pet and map NPC messages through the connection in both directions. Outgoing
// requests go through SedMessage and are compared byte for byte in sent; incoming ones go through
// Receive, which takes a major number and the payload in hex, starting with the sub-code, and
// returns how the dispatch ended. The tests then read the changed player, figures, pets and NPCs
// directly. The constructor points neighbour callbacks at recorders that append to calls, so the
// order of outside effects can be checked; actingPet is read when its callback runs, so a test may
// set it late.
class PoseMessagesTest : public PoseActionTest {
 protected:
  PoseMessagesTest() {
    PetNeighbours.ShowStatusPet = [this](uint8_t slot) {
      calls.push_back("status " + std::to_string(slot));
    };
    PetNeighbours.ActingFighterIsPet = [this] { return actingPet; };
    PetNeighbours.EndCommandInput = [this] { calls.push_back("end input"); };
    PoseNeighbours.StartNpcLight = [this](int32_t x, int32_t y) {
      calls.push_back("light " + std::to_string(x) + "," + std::to_string(y));
    };
  }
  std::vector<std::string> calls;
  bool actingPet = false;
};

TEST_F(PoseMessagesTest, RequestsGoldenBytes) {
  player_->Frame = 0x2F;
  // Four different id bytes make the byte order visible: 0x0A0B0C0D goes out low byte first, as 0D
  // 0C 0B 0A.
  OwnPet(2, kRidePet).Id = 0x0A0B0C0D;
  player_->RiddenPetSlot = 2;
  // The fighting-pet requests carry the chosen pet's id and slot in their variant.
  struct Row {
    uint8_t major, sub;
    std::string bytes;
    int32_t variant = 0;
  };
  for (const Row& row : std::vector<Row>{{32, 2, "20 02 2F"},
                                         {32, 3, "20 03"},
                                         {19, 1, "13 01 04030201", 0x01020304},
                                         {19, 4, "13 04 03", 3},
                                         {15, 5, "0F 05"},
                                         {15, 11, "0F 0B 02 0D0C0B0A"},
                                         {15, 12, "0F 0C 02 0D0C0B0A"}}) {
    sent.clear();
    connect_.SedMessage(row.major, row.sub, row.variant);
    EXPECT_EQ(sent, std::vector<std::string>{HexBytes(row.bytes)})
        << int(row.major) << "/" << int(row.sub);
  }
}

TEST_F(PoseMessagesTest, PetSlotRequestsOutsideOneToFourSendNothing) {
  OwnPet(1, kVoicedPet);
  for (uint8_t slot : {0, 5, 255}) {
    player_->RiddenPetSlot = slot;
    // 19/4 takes its slot from the variant, while 15/11 and 15/12 take it from RiddenPetSlot, so
    // the bad slot is fed in both ways.
    connect_.SedMessage(19, 4, slot);
    connect_.SedMessage(15, 11, 0);
    connect_.SedMessage(15, 12, 0);
  }
  // A variant beyond a byte is no slot, rather than the slot its low byte names.
  for (int32_t variant : {259, -1, 0x7FFFFFFF}) connect_.SedMessage(19, 4, variant);
  // A ridden slot without a pet out sends nothing either.
  player_->RiddenPetSlot = 3;
  connect_.SedMessage(15, 11, 0);
  EXPECT_TRUE(sent.empty());
}

TEST_F(PoseMessagesTest, ServerPosesStartTheActionOfTheCodesGroup) {
  TPlayers& figure = SceneFigure(4, 77);
  figure.ActionCode = 8;
  // 77 sits facing right; 99 is no figure of the scene: the player takes its pose.
  EXPECT_EQ(Receive(32, "02 4D000000 35 63000000 1B"), TDispatch::kHandled);
  // 0x35 is 53, the group base 46 plus direction 7: the base becomes ActionCode and the whole
  // value Frame. 0x1B, 27, likewise splits into 26 and 1.
  EXPECT_EQ(figure.ActionCode, 46);
  EXPECT_EQ(figure.Frame, 53);
  EXPECT_EQ(figure.ActionRunning, 1);
  EXPECT_EQ(player_->ActionCode, 26);
  EXPECT_EQ(player_->Frame, 27);
  // The player reports the pose it took.
  EXPECT_EQ(sent, std::vector<std::string>{HexBytes("20 02 1B")});
}

TEST_F(PoseMessagesTest, ARecordCutShortEndsTheList) {
  TPlayers& figure = SceneFigure(4, 77);
  TPlayers& second = SceneFigure(5, 78);
  // The list carries no count: records of a four-byte id and a pose byte are applied one after
  // another until the bytes end. Here the first is complete and takes effect, and the second stops
  // inside its id.
  EXPECT_EQ(Receive(32, "02 4D000000 08 4E0000"), TDispatch::kShort);
  EXPECT_EQ(figure.ActionRunning, 1);
  EXPECT_EQ(second.ActionRunning, 0);
  EXPECT_EQ(Receive(32, "02"), TDispatch::kHandled);
  EXPECT_EQ(Receive(32, "04 4D000000 08"), TDispatch::kIgnored);
}

TEST_F(PoseMessagesTest, TheFightingPetComesOutAndIsRecalled) {
  OwnPet(1, kVoicedPet);
  OwnPet(2, kGroupPet);
  EXPECT_EQ(Receive(19, "01 " + HexOf(kGroupPet)), TDispatch::kHandled);
  EXPECT_EQ(player_->FightPetSlot, 2);
  EXPECT_EQ(player_->FightPetId, kGroupPet);
  EXPECT_EQ(player_->CurPetSlot, 2);
  EXPECT_EQ(player_->Pet(2)->Shown, 1);
  // An id none of the pets has: no fighting pet, the former one follows again from here.
  player_->PosX = 500;
  player_->PosY = 600;
  // The pet stays the current one although it no longer fights, so CurPetSlot remains 2 while both
  // fight fields go to 0.
  Receive(19, "01 " + HexOf(4242));
  EXPECT_EQ(player_->FightPetSlot, 0);
  EXPECT_EQ(player_->FightPetId, 0);
  EXPECT_EQ(player_->Pet(2)->PosX, 500);
  EXPECT_EQ(player_->Pet(2)->HomeStop, 0);
  EXPECT_EQ(player_->CurPetSlot, 2);
  EXPECT_EQ(calls, (std::vector<std::string>{"status 2", "status 0"}));
  // Out of a fight no command input is ended.
  EXPECT_EQ(Receive(19, "01 0000"), TDispatch::kShort);
}

TEST_F(PoseMessagesTest, ARecallInABattleMovesNoPet) {
  OwnPet(1, kVoicedPet);
  Receive(19, "01 " + HexOf(kVoicedPet));
  TFollowNpc& pet = *player_->Pet(1);
  // Pet and player stand apart so that a recall which moved the pet to its owner, as happens out
  // of battle, would show.
  pet.PosX = 40;
  player_->PosX = 700;
  player_->InFight = 2;
  actingPet = true;
  calls.clear();
  EXPECT_EQ(Receive(19, "02"), TDispatch::kHandled);
  EXPECT_EQ(pet.PosX, 40);
  EXPECT_EQ(player_->FightPetSlot, 0);
  // The command input of the acting pet fighter ends first.
  EXPECT_EQ(calls, (std::vector<std::string>{"end input", "status 0"}));
}

TEST_F(PoseMessagesTest, SiegeFallenPetsBySlotAndUnknownSubCodes) {
  EXPECT_EQ(Receive(19, "06 04 01"), TDispatch::kHandled);
  EXPECT_EQ(player_->SiegeFallenPet[4], 1);
  Receive(19, "06 04 02");
  EXPECT_EQ(player_->SiegeFallenPet[4], 0);
  // Slots 0, 5 and 255 lie outside 1 to 4; comparing the whole container also catches a write to a
  // neighbouring slot.
  const auto before = player_->SiegeFallenPet;
  for (const char* hex : {"06 00 01", "06 05 01", "06 FF 01"}) {
    EXPECT_EQ(Receive(19, hex), TDispatch::kHandled);
    EXPECT_EQ(player_->SiegeFallenPet, before) << hex;
  }
  EXPECT_EQ(Receive(19, "08"), TDispatch::kIgnored);
  EXPECT_EQ(Receive(19, "03 01"), TDispatch::kIgnored);
  EXPECT_EQ(Receive(19, "06 04"), TDispatch::kShort);
}

TEST_F(PoseMessagesTest, TheSwitchedFightingPetFollowsAndOthersDropTheirs) {
  OwnPet(3, kGroupPet);
  Receive(19, "04 " + HexOf(kGroupPet));
  EXPECT_EQ(player_->FightPetId, kGroupPet);
  EXPECT_EQ(player_->FightPetSlot, 3);
  EXPECT_EQ(player_->Pet(3)->Shown, 1);
  // An unknown id keeps the slot.
  Receive(19, "04 " + HexOf(1));
  EXPECT_EQ(player_->FightPetSlot, 3);

  TPlayers& figure = SceneFigure(4, 77);
  figure.PetJoins(kVoicedPet);
  figure.SetCurrentPet(kVoicedPet);
  // Without a pet shown first, the hidden state checked below would prove nothing.
  ASSERT_EQ(figure.Pet(1)->Shown, 1);
  Receive(19, "07 4D000000");
  EXPECT_EQ(figure.Pet(1)->Shown, 0);
  EXPECT_EQ(figure.CurPetSlot, 0);
  EXPECT_EQ(Receive(19, "07 4E000000"), TDispatch::kHandled);
}

TEST_F(PoseMessagesTest, MapNpcsWalkPlaceHideAndShow) {
  TMapNpc& npc = SceneNpc(2, 14002);
  // The payload is index 2, target 100 and 200, and a speed byte; 16 comes out as twice the
  // default speed.
  EXPECT_EQ(Receive(22, "02 0200 6400 C800 10"), TDispatch::kHandled);
  EXPECT_EQ(npc.PathPoints[1], (TPoint{100, 200}));
  EXPECT_DOUBLE_EQ(npc.MoveSpeed, 2 * kDefaultMoveSpeed);
  Receive(22, "05 0200 1E00 2800");
  EXPECT_EQ(npc.PosX, 30);
  EXPECT_EQ(npc.PosY, 40);
  Receive(22, "06 0200 04");
  EXPECT_EQ(npc.VisState, 4);
  Receive(22, "0B 0200 0500");
  EXPECT_EQ(npc.VisState, 3);
  EXPECT_EQ(npc.VisDuration, 5000u);
  // The seconds are stored as milliseconds: 0x000A is 10, giving 10000. The message before left
  // state 3, so the 4 comes from this one.
  Receive(22, "0A 0200 0A00");
  EXPECT_EQ(npc.VisState, 4);
  EXPECT_EQ(npc.VisDuration, 10000u);
  // Seconds 65535 hide it for good.
  Receive(22, "0A 0200 FFFF");
  EXPECT_EQ(npc.VisState, 2);
  // Puts the state back, since the previous message already left 2 and would mask the result of
  // the next.
  npc.VisState = 1;
  Receive(22, "03 0200 FFFF 07");
  EXPECT_EQ(npc.VisState, 2);
  EXPECT_TRUE(calls.empty());
}

TEST_F(PoseMessagesTest, TheLightNpcLightsItsPlaceWhenHidden) {
  // Hiding this NPC id starts a light at its position; hiding 14002 in the test above starts none.
  TMapNpc& npc = SceneNpc(1, 38010);
  npc.PosX = 120;
  npc.PosY = 140;
  Receive(22, "03 0100 0300");
  EXPECT_EQ(calls, std::vector<std::string>{"light 120,140"});
}

TEST_F(PoseMessagesTest, IndexesOutsideTheScenesNpcsChangeNothing) {
  TMapNpc& npc = SceneNpc(1, 14002);
  // Empties entry 2, so that a null entry is tried besides the indexes 0, 101 and 65535.
  g_MapNpcs[2] = nullptr;
  const auto unchanged = [&] {
    return npc.VisState == 1 && npc.PosX == 0 && npc.PathCount == 0 && npc.ActionRunning == 0;
  };
  for (const char* index : {"0000", "0200", "6500", "FFFF"}) {
    const std::string i = index;
    for (const std::string& hex :
         {"02 " + i + " 6400 C800 10", "03 " + i + " 0500", "05 " + i + " 1E00 2800",
          "06 " + i + " 04", "08 " + i + " 1A", "09 " + i + " 1A 02", "0A " + i + " 0500",
          "0B " + i + " 0500"}) {
      EXPECT_EQ(Receive(22, hex), TDispatch::kHandled) << hex;
      EXPECT_TRUE(unchanged()) << hex;
    }
  }
}

TEST_F(PoseMessagesTest, CutMapNpcMessagesChangeNothing) {
  TMapNpc& npc = SceneNpc(1, 14002);
  // Index 1 is a real NPC, so it is the missing bytes that stop these. 05 even has its X complete,
  // yet PosX stays 0: the position is not applied before the message has been read whole.
  for (const char* hex : {"02 0100 6400 C800", "05 0100 1E00", "06 0100", "0A 0100 05", "0B 01"}) {
    EXPECT_EQ(Receive(22, hex), TDispatch::kShort) << hex;
  }
  EXPECT_EQ(npc.VisState, 1);
  EXPECT_EQ(npc.PosX, 0);
  EXPECT_EQ(npc.PathCount, 0);
}

}  // namespace

}  // namespace pose_messages_test

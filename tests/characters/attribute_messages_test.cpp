// Server messages 8/1 and 8/2 through the dispatcher.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/AttributeMessages.h"
#include "common/temp_folder.h"
#include "figure_fixture.h"
#include "net/DZ_Connect.h"

namespace attribute_messages_test {

namespace {

using testing_support::FigureTest;
using testing_support::HexBytes;
using testing_support::TRecordedFollow;

// Each test feeds a message in hex through the dispatcher, then checks the stored attributes and
// what the fixture recorded: steps for the input bar, follows for the fighter. A player message is
// sub-code 1, attribute, sign and two four-byte little-endian values, 11 bytes; a pet message puts
// a mark of 4 and a two-byte slot before the attribute, 14 bytes.
class AttributeMessagesTest : public FigureTest {
 protected:
  AttributeMessagesTest() {
    InstallAttributeMessages(connect_);
    player_->MaxHP = 1000;
    player_->HP = 500;
    // Slots count from 1, so Pets[0] keeps HP 0. Half-full HP makes a wrongly applied message
    // show.
    for (int slot = 1; slot <= kPetSlots; ++slot) {
      TFollowNpc& pet = OwnPet(slot, testing_support::kVoicedPet);
      pet.MaxHP = 100;
      pet.HP = 50;
    }
  }
  // The message after its major byte, from the sub-code on.
  TDispatch Receive(const std::string& hex) { return connect_.RevMessage(8, HexBytes(hex)); }

  TFConnect connect_;
};

TEST_F(AttributeMessagesTest, OwnAttributeWithItsSign) {
  EXPECT_EQ(Receive("01 24 02 1E000000 00000000"), TDispatch::kHandled);  // experience, -30
  EXPECT_EQ(player_->Exp, -30);
  EXPECT_EQ(Receive("01 24 01 1E000000 00000000"), TDispatch::kHandled);  // any other sign: +
  EXPECT_EQ(player_->Exp, 30);
  // The value replaces the old HP instead of being added: 500 - 30 would leave 470, but -30 is
  // stored as 0.
  EXPECT_EQ(Receive("01 19 02 1E000000 00000000"), TDispatch::kHandled);  // HP, stored at 0
  EXPECT_EQ(player_->HP, 0);
  EXPECT_EQ(Receive("01 D2 00 05000000 06000000"), TDispatch::kHandled);  // 210 with its second
  EXPECT_EQ(player_->AttackBonus, 5);
  EXPECT_EQ(player_->AttackBonus2, 6);
  EXPECT_EQ(steps, (std::vector<std::string>{"sixth 1", "sixth 1", "sixth 1", "sixth 1"}));
  EXPECT_TRUE(follows.empty()) << "no fight";
}

// Bytes 00 00 00 80 are 0x80000000, whose negative does not fit in 32 bits, so it must come out as
// itself.
TEST_F(AttributeMessagesTest, TheSmallestValueNegatesWithoutOverflow) {
  EXPECT_EQ(Receive("01 24 02 00000080 00000000"), TDispatch::kHandled);
  EXPECT_EQ(player_->Exp, INT32_MIN);
}

TEST_F(AttributeMessagesTest, PetAttribute) {
  EXPECT_EQ(Receive("02 04 0300 19 00 28000000 00000000"), TDispatch::kHandled);
  EXPECT_EQ(player_->Pets[3]->HP, 40);
  // Bytes 04 01 read as a whole would be slot 260; the low byte alone picks pet 4.
  EXPECT_EQ(Receive("02 04 0401 19 00 01000000 00000000"), TDispatch::kHandled);  // low byte 4
  EXPECT_EQ(player_->Pets[4]->HP, 1);
  EXPECT_TRUE(steps.empty()) << "the input bar is told of the player's own attributes only";
}

TEST_F(AttributeMessagesTest, APetMessageWithoutItsMarkOrWithAnotherSlotChangesNothing) {
  // First a mark of 5, then slots 5, 0 and 255. All are complete, so they count as handled even
  // though nothing is stored.
  for (const char* hex :
       {"02 05 0100 19 00 01000000 00000000", "02 04 0500 19 00 01000000 00000000",
        "02 04 0000 19 00 01000000 00000000", "02 04 FF00 19 00 01000000 00000000"}) {
    EXPECT_EQ(Receive(hex), TDispatch::kHandled) << hex;
  }
  for (int slot = 0; slot <= kPetSlots; ++slot)
    EXPECT_EQ(player_->Pets[static_cast<size_t>(slot)]->HP, slot == 0 ? 0 : 50) << slot;
  EXPECT_EQ(player_->HP, 500);
}

// The long messages lack just their last byte. Had the first been applied, HP would be 0 instead
// of 500.
TEST_F(AttributeMessagesTest, ACutMessageAppliesNothing) {
  EXPECT_EQ(Receive("01 19 02 1E000000 000000"), TDispatch::kShort);
  EXPECT_EQ(Receive("01 19"), TDispatch::kShort);
  EXPECT_EQ(Receive("02 04 0100 19 00 01000000 000000"), TDispatch::kShort);
  EXPECT_EQ(Receive("02"), TDispatch::kShort);
  EXPECT_EQ(player_->HP, 500);
  EXPECT_EQ(player_->Pets[1]->HP, 50);
  EXPECT_TRUE(steps.empty());
}

TEST_F(AttributeMessagesTest, TheFighterFollowsOnlyInAFight) {
  Receive("01 19 00 64000000 00000000");
  Receive("02 04 0200 1A 00 07000000 00000000");
  EXPECT_TRUE(follows.empty());

  player_->InFight = 1;
  Receive("01 19 00 64000000 00000000");          // HP
  Receive("01 37 00 02000000 00000000");          // 55: the player's only
  Receive("01 CF 00 03000000 00000000");          // 207
  Receive("01 D0 00 04000000 00000000");          // 208
  Receive("01 1B 00 05000000 00000000");          // 27 does not follow
  Receive("02 04 0200 1A 02 07000000 00000000");  // a pet's SP
  Receive("02 04 0200 37 00 08000000 00000000");  // 55 of a pet does not follow
  // Each record holds 0 for the player or the pet's slot, the attribute, and the value with its
  // sign applied, hence -7 for the pet.
  EXPECT_EQ(follows, (std::vector<TRecordedFollow>{
                         {0, 25, 100}, {0, 55, 2}, {0, 207, 3}, {0, 208, 4}, {2, 26, -7}}));

  // Records pile up across messages, so the earlier five must go before InFight 4 is shown to add
  // none.
  follows.clear();
  player_->InFight = 4;
  Receive("01 19 00 64000000 00000000");
  EXPECT_TRUE(follows.empty());
}

TEST_F(AttributeMessagesTest, WithoutThePlayerNothingHappens) {
  // Only the global is cleared; player_ still reaches the figure, so its HP can be checked below.
  g_Player = nullptr;
  EXPECT_EQ(Receive("01 19 02 1E000000 00000000"), TDispatch::kHandled);
  EXPECT_EQ(Receive("02 04 0100 19 00 01000000 00000000"), TDispatch::kHandled);
  EXPECT_TRUE(steps.empty());
  EXPECT_EQ(player_->HP, 500);
  EXPECT_EQ(Receive("03 01 02"), TDispatch::kIgnored) << "8/3 has no handler";
}

}  // namespace

}  // namespace attribute_messages_test

// The follower-pet messages of major 15 and the pet item notices of major 83.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "characters/pet_fixture.h"
#include "support/big5_literal.h"

namespace follower_pets_test {

namespace {

using namespace std::string_literals;
using testing_support::HexBytes;
using testing_support::HexOf;
using testing_support::kGrowingPet;
using testing_support::kInnPet;
using testing_support::kLookNpc;
using testing_support::kOtherPet;
using testing_support::kOwnerId;
using testing_support::kPetPlayerId;
using testing_support::kUnknownPet;
using testing_support::ScopedGlobal;
using testing_support::TRecordedNotice;

// Each test builds one raw message, sends it through the connection and then looks at the pet
// records, chat lines and notices it left behind. Player_ is the local player, addressed in
// messages by kPetPlayerId; Owner() is another player, addressed by kOwnerId.
class FollowerPetsTest : public testing_support::PetTest {
 protected:
  // The major is fixed at 15, so the bytes start with the sub-message number. The result tells a
  // whole message (kHandled) from a cut one (kShort).
  TDispatch Pets(const std::string& bytes) { return connect_.RevMessage(15, bytes); }
};

// One record of the player's pet list (15/8), with a name, a skill, an equipped item and the
// trailing bytes all distinct.
std::string PetListRecord(uint8_t slot, uint16_t npc, const std::string& name) {
  // The sub-message byte is left out, so that several records can be joined behind a single 08.
  TMessageWriter m;
  m.Byte(slot).Word(npc).Long(12345).Byte(7).Long(321).Word(54);
  m.Word(11).Word(12).Word(13).Word(14).Word(15);  // Int, Str, Con, Agi, Wis
  m.Byte(3).Byte(88).Byte(1).Word(777).String(name);
  // Three skills, each a level byte and a four-byte experience. The second is empty, so a reader
  // that loses its place between entries fails on the third.
  m.Byte(2).Long(900).Byte(0).Long(0).Byte(5).Long(50);
  // Six zeroed blocks of 21 bytes, 126 in all. They must be there in full, or the bytes after them
  // are read from the wrong place.
  for (int k = 0; k < 6; ++k) m.Word(0).Bytes(std::string(19, '\0'));
  // In order: PetByteB, FigureByte, Rebirth, RebirthByte, CageState, two zero bytes the list test
  // does not check, and the look's NPC.
  m.Byte(9).Byte(8).Byte(1).Byte(6).Byte(1).Byte(0).Byte(0).Word(kLookNpc);
  return m.Take();
}

TEST_F(FollowerPetsTest, PetListTakesEveryFieldOfAHandMadeRecord) {
  ASSERT_EQ(Pets("\x08" + PetListRecord(2, kInnPet, "Rex")), TDispatch::kHandled);
  const TFollowNpc& pet = *player_->Pet(2);
  EXPECT_EQ(pet.Id, kInnPet);
  EXPECT_EQ(pet.Present, 1);
  EXPECT_EQ(pet.Exp, 12345);
  EXPECT_EQ(pet.Level, 7);
  EXPECT_EQ(pet.HP, 321);
  EXPECT_EQ(pet.SP, 54);
  EXPECT_EQ(pet.Int, 11);
  EXPECT_EQ(pet.Str, 12);
  EXPECT_EQ(pet.Con, 13);
  EXPECT_EQ(pet.Agi, 14);
  EXPECT_EQ(pet.Wis, 15);
  EXPECT_EQ(pet.PetByteA, 3);
  EXPECT_EQ(pet.Friendliness, 88);
  EXPECT_EQ(pet.PetFlag, 1);
  EXPECT_EQ(pet.Value37, 777);
  EXPECT_EQ(pet.Name, "Rex");
  // Skills count from 1: the first pair sent lands in entry 1 and the third in entry 3.
  EXPECT_EQ(pet.SkillEntries[1].Level, 2);
  EXPECT_EQ(pet.SkillEntries[1].Exp, 900);
  EXPECT_EQ(pet.SkillEntries[3].Level, 5);
  EXPECT_EQ(pet.PetByteB, 9);
  EXPECT_EQ(pet.FigureByte, 8);
  EXPECT_EQ(pet.Rebirth, 1);
  EXPECT_EQ(pet.RebirthByte, 6);
  EXPECT_EQ(pet.CageState, 1);
  EXPECT_EQ(pet.LookNpcId, kLookNpc);
  EXPECT_EQ(pet.Element, 2);  // from its NPC record
  EXPECT_EQ(pet.LookPattern[0], 1);
  EXPECT_EQ(bedRefreshes, 1);
}

TEST_F(FollowerPetsTest, PetListCutShortKeepsTheRecordsBeforeIt) {
  const std::string second = PetListRecord(3, kOtherPet, "Bo");
  // Twenty bytes end inside the five stats: slot, NPC, experience, level, HP and SP take 14, and
  // three stats take the other 6.
  EXPECT_EQ(Pets("\x08" + PetListRecord(1, kInnPet, "Rex") + second.substr(0, 20)),
            TDispatch::kShort);
  EXPECT_EQ(player_->Pet(1)->Id, kInnPet);
  // The slot and NPC of the cut record did arrive, yet the slot must not be marked present from
  // them.
  EXPECT_EQ(player_->Pet(3)->Present, 0);
}

TEST_F(FollowerPetsTest, PetListIgnoresSlotsOutsideOneToFour) {
  // A record with a bad slot is still read to its end, since the next one starts right behind it;
  // the message therefore counts as handled.
  EXPECT_EQ(Pets("\x08" + PetListRecord(5, kInnPet, "Rex") + PetListRecord(0, kOtherPet, "Bo")),
            TDispatch::kHandled);
  // Goes through the array itself, so that entry 0 is checked along with the four slots.
  for (int slot = 0; slot <= 4; ++slot) EXPECT_EQ(player_->Pets[slot]->Present, 0) << slot;
}

TEST_F(FollowerPetsTest, NameOfSeventeenBytesIsCutOnACharacterBoundary) {
  // Fifteen letters and one two-byte Big5 character make 17 bytes. A cut after byte 16 would leave
  // half a character, so the whole character goes and 15 bytes remain.
  Pets("\x08" + PetListRecord(1, kInnPet, "abcdefghijklmno" + std::string("寵"_b5)));
  EXPECT_EQ(player_->Pet(1)->Name, "abcdefghijklmno");
}

// 15/1 for the local player: flag, five stats, level, experience, three skills,
// friendliness, item, figure byte, rebirth, byte after, cage, two lights, look.
std::string OwnNewPet(uint16_t npc) {
  TMessageWriter m(std::string("\x01", 1));
  // Here the NPC is a four-byte value, unlike the two-byte one of the list record, and no slot is
  // sent.
  m.Long(kPetPlayerId).Long(npc).Byte(1);
  // The stat order differs from the list record: the second word, 21, is the one the test below
  // expects in Con.
  m.Word(20).Word(21).Word(22).Word(23).Word(24).Byte(1).Long(0);
  for (int k = 0; k < 3; ++k) m.Byte(1).Long(0);
  m.Byte(60).Word(0).Byte(0).Byte(0).Byte(0).Byte(1).Byte(0).Byte(0).Word(0);
  return m.Take();
}

TEST_F(FollowerPetsTest, NewOwnPetStartsAtLevelOneWithFullRecomputedHpAndSp) {
  ASSERT_EQ(Pets(OwnNewPet(kInnPet)), TDispatch::kHandled);
  // With no slot in the message, the pet is expected in slot 1, and the inn's LastPetSlot must
  // name the same slot.
  const TFollowNpc& pet = *player_->Pet(1);
  EXPECT_EQ(pet.Id, kInnPet);
  EXPECT_EQ(pet.Level, 1);
  EXPECT_EQ(pet.Friendliness, 60);
  EXPECT_EQ(pet.Con, 21);
  // Worked out with the same calculator from level 1 and Con 21 without bonuses, so the test holds
  // whatever the formula table contains.
  EXPECT_EQ(pet.MaxHP, calculator_.MaxHp(1, 21, 0, 0, 0));
  // The message carries neither HP nor SP; both have to be filled up from the recomputed maximums.
  EXPECT_EQ(pet.HP, pet.MaxHP);
  EXPECT_EQ(pet.SP, pet.MaxSP);
  EXPECT_EQ(inn_.LastPetSlot, 1);
}

TEST_F(FollowerPetsTest, InitPetStatsSetsANewPetUp) {
  TFollowNpc& pet = ListPet(2, kInnPet);
  // Values a new pet would not have, so that the reset to level 1, friendliness 60 and no item can
  // be seen.
  pet.Level = 40;
  pet.Friendliness = 3;
  pet.Equip[2].ItemId = 77;
  TFNpcManage::InitPetStats(2);
  EXPECT_EQ(pet.Level, 1);
  EXPECT_EQ(pet.Friendliness, 60);
  EXPECT_EQ(pet.Equip[2].ItemId, 0);
  EXPECT_EQ(pet.SkillEntries[1].Level, 1);  // the record has its own skills
}

TEST_F(FollowerPetsTest, CutNewPetChangesNothing) {
  const std::string whole = OwnNewPet(kInnPet);
  // One byte less cuts the closing look word. Everything before it is readable, but nothing may be
  // stored until the whole message is in.
  EXPECT_EQ(Pets(whole.substr(0, whole.size() - 1)), TDispatch::kShort);
  EXPECT_EQ(player_->Pet(1)->Present, 0);
}

TEST_F(FollowerPetsTest, AnotherPlayersSecondPetLeavesSilently) {
  // The other player's pet is set up by hand, because ListPet fills the local player's slots.
  Owner().Pets[2]->Id = kOtherPet;
  Owner().Pets[2]->Present = 1;
  // Sub-message 02 is the owner's id followed by one slot byte.
  Pets(HexBytes("02" + HexOf(kOwnerId) + "02"));
  EXPECT_EQ(Owner().Pet(2)->Present, 0);
  EXPECT_TRUE(chatLines.empty());
  EXPECT_TRUE(notices.empty());
}

TEST_F(FollowerPetsTest, OwnPetLeavingInAFightSaysWhy) {
  struct Case {
    uint16_t npc;
    std::string line;
  };
  // The NPC decides the wording: kGrowingPet is said to have betrayed the player and fled, kInnPet
  // just to have left.
  const std::vector<Case> cases = {{kGrowingPet, "Pet"s + "已經背叛逃走了"_b5},
                                   {kInnPet, "Pet"s + "離開你了"_b5}};
  for (const Case& c : cases) {
    chatLines.clear();
    // Listed anew in each round, since the message before removed the pet.
    ListPet(1, c.npc);
    // InFight is set around the message alone, so that the next round's setup runs outside a
    // fight.
    player_->InFight = 2;
    Pets(HexBytes("02" + HexOf(kPetPlayerId) + "01"));
    player_->InFight = 0;
    EXPECT_EQ(player_->Pet(1)->Present, 0);
    EXPECT_EQ(chatLines, std::vector<std::string>{c.line});
  }
}

TEST_F(FollowerPetsTest, PetSlotsOutsideOneToFourChangeNothing) {
  // Caged on purpose: were slot 9 taken for this pet, the 1C message with state 1 would be a
  // release and leave a notice.
  ListPet(1, kInnPet).CageState = 2;
  for (const std::string& hex :
       {"02" + HexOf(kPetPlayerId) + "05", "02" + HexOf(kPetPlayerId) + "00",
        "1B" + HexOf(kPetPlayerId) + "0903", "1C" + HexOf(kPetPlayerId) + "0901"}) {
    Pets(HexBytes(hex));
    EXPECT_EQ(player_->Pet(1)->Present, 1) << hex;
  }
  EXPECT_TRUE(petNotices.empty());
}

std::string ShownPet(int32_t owner, uint16_t npc, uint8_t ride, const std::string& name) {
  TMessageWriter m;
  // Like the list record, this has no sub-message byte, so records can follow each other behind
  // one 04.
  m.Long(owner).Long(npc).Byte(ride).Byte(1).String(name).Word(0).Word(0).Byte(0).Byte(0).Word(0);
  return m.Take();
}

TEST_F(FollowerPetsTest, ShownPetReplacesTheOwnersPetAndTakesItsObjectNumber) {
  Owner().ObjectNo = 3;
  Pets("\x04" + ShownPet(kOwnerId, kInnPet, 0, "A"));
  // The second message names the same owner and must overwrite slot 1 instead of filling another.
  Pets("\x04" + ShownPet(kOwnerId, kOtherPet, 1, "B"));
  const TFollowNpc& pet = *Owner().Pet(1);
  EXPECT_EQ(pet.Id, kOtherPet);
  EXPECT_EQ(pet.Name, "B");
  // A pet's object number is its owner's plus 3503, here 3506.
  EXPECT_EQ(pet.ObjectNo, 3 + 3503);
  EXPECT_EQ(Owner().CurPetId, kOtherPet);
  EXPECT_EQ(pet.Ridden, 1);
}

TEST_F(FollowerPetsTest, ShownPetsCutShortKeepOnlyWholeRecords) {
  const std::string second = ShownPet(kOwnerId, kOtherPet, 0, "B");
  // Nine bytes are the owner, the NPC and the ride byte. The new NPC is already known at the cut,
  // but the old pet must keep its id and name.
  Pets("\x04" + ShownPet(kOwnerId, kInnPet, 0, "A") + second.substr(0, 9));
  EXPECT_EQ(Owner().Pet(1)->Id, kInnPet);
  EXPECT_EQ(Owner().Pet(1)->Name, "A");
}

TEST_F(FollowerPetsTest, EquipLightForAnOwnerNotInTheSceneChangesNothing) {
  ListPet(1, kInnPet);
  Owner().Pets[1]->Id = kOtherPet;
  Owner().Pets[1]->Present = 1;
  Owner().CurPetSlot = 1;
  // An id that belongs to neither player; slot 1 holds a pet for both, so a light given to the
  // wrong one would show.
  Pets(HexBytes("1B" + HexOf(0x0A0B0C0D) + "0103"));
  EXPECT_EQ(player_->Pet(1)->EquipLightLevel, 0);
  EXPECT_EQ(Owner().Pet(1)->EquipLightLevel, 0);
  Pets(HexBytes("1B" + HexOf(kOwnerId) + "0403"));
  EXPECT_EQ(Owner().Pet(1)->EquipLightLevel, 3);  // the current pet, whatever the slot
}

TEST_F(FollowerPetsTest, CageStateNoticesOnlyARelease) {
  struct Case {
    uint8_t from;
    uint8_t to;
    std::vector<TRecordedNotice> expected;
  };
  // State 2 is caged. Going from 2 to 1 is a release and is announced for 2000 ms, while 0 to 1
  // stores the state silently.
  const std::vector<Case> cases = {
      {2, 1, {{"Pet"s + "已從寵物籠中放出"_b5, 2000}}},
      {0, 1, {}},
  };
  for (const Case& c : cases) {
    petNotices.clear();
    ListPet(1, kInnPet).CageState = c.from;
    // The state becomes the last hex digit: slot 01 and state 1 give "0101".
    Pets(HexBytes("1C" + HexOf(kPetPlayerId) + "010" + std::to_string(c.to)));
    EXPECT_EQ(petNotices, c.expected) << int{c.from};
    EXPECT_EQ(player_->Pet(1)->CageState, c.to);
  }
}

TEST_F(FollowerPetsTest, CagedPetIsNamedByTheCageWindowUnlessItsNpcIsUnknown) {
  TNJ_PetCage cage;
  // Declared after the cage, so its destructor runs while the window still exists.
  ScopedGlobal<TNJ_PetCage*> global(NJ_PetCage, &cage);
  ListPet(1, kInnPet, "Rex");
  ListPet(2, kUnknownPet, "Ghost");
  Pets(HexBytes("1C" + HexOf(kPetPlayerId) + "0102"));
  Pets(HexBytes("1C" + HexOf(kPetPlayerId) + "0202"));
  // Both pets were sent state 2, but the one with the unknown NPC adds no notice, so Rex's stands
  // alone.
  EXPECT_EQ(petNotices, (std::vector<TRecordedNotice>{{"Rex"s + "已放入寵物籠"_b5, 2000}}));
}

TEST_F(FollowerPetsTest, MercenaryTimeNamesDaysHoursAndMinutes) {
  struct Case {
    uint16_t minutes;
    std::string text;
  };
  // 1500 minutes are 1440 + 60, one day and one hour with no minutes left to name; 61 are one hour
  // and one minute. Parts that are zero are left out.
  const std::vector<Case> cases = {
      {1500, "1天1小時"_b5},
      {61, "1小時又1分"_b5},
      {5, "5分"_b5},
      {0, ""},
  };
  for (const Case& c : cases) {
    petNotices.clear();
    // Starts at 1 so that the zero case can be seen to clear it; with time left it must be 1
    // afterwards, not the number of minutes.
    player_->MercenaryTime = 1;
    TMessageWriter m(std::string("\x18", 1));
    m.Word(c.minutes);
    Pets(m.Take());
    if (c.text.empty()) {
      EXPECT_TRUE(petNotices.empty());
      EXPECT_EQ(player_->MercenaryTime, 0);
    } else {
      EXPECT_EQ(petNotices, (std::vector<TRecordedNotice>{{"傭兵有效時間: "_b5 + c.text, 2000}}))
          << c.minutes;
      EXPECT_EQ(player_->MercenaryTime, 1);
    }
  }
}

TEST_F(FollowerPetsTest, EquipmentHomeLineOnlyForAPetThePlayerHas) {
  ListPet(2, kInnPet, "Rex");
  TMessageWriter unknown(std::string("\x15", 1));
  // The message identifies the pet by its NPC, not by slot. None of the player's pets has this
  // one, so no line may appear.
  unknown.Word(kOtherPet);
  Pets(unknown.Take());
  EXPECT_TRUE(chatLines.empty());
  TMessageWriter own(std::string("\x15", 1));
  own.Word(kInnPet);
  Pets(own.Take());
  EXPECT_EQ(chatLines, std::vector<std::string>{"Rex"s + "的裝備已經收回到家中倉庫"_b5});
}

TEST_F(FollowerPetsTest, RenameLookAndVipLight) {
  ListPet(1, kInnPet);
  // The 1A message below names no slot, so the level goes to the current pet.
  player_->CurPetSlot = 1;
  // 4E6577 is "New" in ASCII. The name has no length byte and runs to the end of the message.
  Pets(HexBytes("09" + HexOf(kPetPlayerId) + "01" + "4E6577"));
  EXPECT_EQ(player_->Pet(1)->Name, "New");
  Pets(HexBytes("1A" + HexOf(kPetPlayerId) + "02"));
  EXPECT_EQ(player_->Pet(1)->VipLevel, 2);
  Owner().Pets[1]->Id = kInnPet;
  Owner().Pets[1]->Present = 1;
  TMessageWriter look(std::string("\x19", 1));
  // The old NPC picks the pet and the new one replaces its Id.
  look.Long(kOwnerId).Word(kInnPet).Word(kOtherPet);
  Pets(look.Take());
  EXPECT_EQ(Owner().Pet(1)->Id, kOtherPet);
}

TEST_F(FollowerPetsTest, EveryPetMessageRefreshesTheBedWindow) {
  // No pet is listed here, yet the refresh is still due.
  Pets(HexBytes("02" + HexOf(kPetPlayerId) + "01"));
  Pets(HexBytes("1A" + HexOf(kPetPlayerId) + "02"));
  Pets(HexBytes("1C"));  // cut: still the bed window's step
  EXPECT_EQ(bedRefreshes, 3);
}

TEST_F(FollowerPetsTest, PetItemNotices) {
  struct Case {
    uint8_t sub;
    std::string text;
  };
  const std::vector<Case> cases = {
      {1, "身上寵物欄位不足，無法開啟寵物蛋"_b5},
      {2, "身上已有相同的寵物"_b5},
      {3, "帳棚已有相同寵物"_b5},
      {4, "寵物寄存員已有相同寵物"_b5},
      {5, "身上寵物欄位不足，無法使用寵物兌換卷"_b5},
  };
  for (const Case& c : cases) {
    petNotices.clear();
    connect_.RevMessage(83, std::string(1, static_cast<char>(c.sub)));
    EXPECT_EQ(petNotices, (std::vector<TRecordedNotice>{{c.text, 1500}})) << int{c.sub};
  }
  // Sub-message 6 needs a two-byte item after it; without one it is short and shows nothing.
  EXPECT_EQ(connect_.RevMessage(83, HexBytes("06")), TDispatch::kShort);
  EXPECT_TRUE(midNotices.empty());
  connect_.RevMessage(83, HexBytes("063412"));
  ASSERT_EQ(midNotices.size(), 1u);
  // The prefix is 8 bytes in Big5: three characters of two bytes, the digit and the space. The
  // text after it is left unchecked.
  EXPECT_EQ(midNotices[0].Text.substr(0, 8), "得到1個 "_b5);
  EXPECT_EQ(midNotices[0].Ms, 1500u);
}

}  // namespace

}  // namespace follower_pets_test

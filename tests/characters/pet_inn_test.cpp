// The pet inn: its record, the server's moves of major 31, the inn window's requests and
// refusals, and the pet cage and pet status windows.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "characters/pet_fixture.h"
#include "support/big5_literal.h"

namespace pet_inn_test {

namespace {

using namespace std::string_literals;
using testing_support::HexBytes;
using testing_support::kGrowingPet;
using testing_support::kInnPet;
using testing_support::kLookNpc;
using testing_support::kMercenaryPet;
using testing_support::kOtherPet;
using testing_support::kUnknownPet;
using testing_support::ScopedGlobal;
using testing_support::TRecordedNotice;

// Adds an open inn window to the pet fixture and publishes it as Re_InnForm. Tests fill the
// player's pets and inn places, drive the window or feed it server messages through Inn, and
// compare the requests it sent through SentHex.
class PetInnTest : public testing_support::PetTest {
 protected:
  PetInnTest() { form_.Show(); }

  // The first byte of the hex is the minor number and the rest its fields, so "030301" is 31/3
  // with place 3 and pet slot 1.
  TDispatch Inn(const std::string& hex) { return connect_.RevMessage(31, HexBytes(hex)); }
  // Each message ends with a space, the last one too, which is why the expected strings have a
  // trailing blank.
  std::string SentHex() const {
    std::string hex;
    for (const std::string& m : sent) {
      static const char kDigits[] = "0123456789ABCDEF";
      // The unsigned type matters: as a negative char, a byte such as 0xB6 would index before the
      // start of kDigits.
      for (unsigned char c : m) {
        hex += kDigits[c >> 4];
        hex += kDigits[c & 0xF];
      }
      hex += ' ';
    }
    return hex;
  }
  // SelectBody takes a row of BodyList, not a pet slot, so the list must have been refreshed
  // first.
  void SelectAllBody() {
    for (size_t i = 0; i < form_.BodyList.size(); ++i) form_.SelectBody(static_cast<int>(i));
  }

  TRe_InnForm form_;
  // Declared after form_ and therefore destroyed before it, so this holder is gone while the
  // window still exists.
  ScopedGlobal<TRe_InnForm*> formGlobal_{Re_InnForm, &form_};
};

TEST(InnRecordTest, BytesRoundTripInSeventyNineBytes) {
  TInnRecord record;
  record.NpcId = 0x1234;
  record.SetName("abcdefghijklmn");  // 14 characters
  record.HP = -5;
  record.SP = 7;
  record.Str = 1;
  record.Con = 2;
  record.Int = 3;
  record.Wis = 4;
  record.Agi = 5;
  record.Level = 99;
  record.Exp = 123456;
  record.Value37 = 37;
  record.PetByteA = 8;
  record.Friendliness = 200;
  // 70000 does not fit in 16 bits, so the round trip also shows that a skill's Exp is stored wider
  // than a word.
  record.Skills[2] = {3, 70000};
  record.Items = {1, 2, 3, 4, 5, 6};
  record.PetFlag = 1;
  record.FigureByte = 9;
  record.Rebirth = 1;
  record.RebirthByte = 2;
  record.CageState = 2;
  record.LookNpcId = 0xABCD;
  const std::string bytes = record.ToBytes();
  ASSERT_EQ(bytes.size(), TInnRecord::kBytes);
  EXPECT_EQ(record.Name, "abcdefghij");
  // The name field is a length byte, here 10, followed by the ten characters that SetName kept of
  // the fourteen.
  EXPECT_EQ(bytes.substr(2, 11), "\x0A"s + "abcdefghij");
  EXPECT_EQ(static_cast<uint8_t>(bytes[29]), 99);
  EXPECT_EQ(static_cast<uint8_t>(bytes[72]), 1);
  EXPECT_EQ(static_cast<uint8_t>(bytes[77]), 0xCD);
  const TInnRecord back = TInnRecord::FromBytes(bytes);
  EXPECT_EQ(back.ToBytes(), bytes);
  EXPECT_EQ(back.Skills[2].Exp, 70000);
  EXPECT_EQ(back.HP, -5);
  EXPECT_EQ(back.LookNpcId, 0xABCD);
  // Thirty bytes are the indexes 0 to 29, so the level at 29 is the last field still present.
  EXPECT_EQ(TInnRecord::FromBytes(bytes.substr(0, 30)).Level, 99);  // the rest reads as zeros
}

TEST(InnRecordTest, NameIsCutOnACharacterBoundary) {
  TInnRecord record;
  // The Big5 character takes two bytes: nine letters and it make 11, one over the limit of 10, so
  // it is dropped whole instead of being split.
  record.SetName("abcdefghi" + std::string("寵"_b5));
  EXPECT_EQ(record.Name, "abcdefghi");
}

// One entry of 31/6.
std::string InnEntry(uint8_t place, uint16_t npc, const std::string& name) {
  TMessageWriter m;
  m.Byte(place).Word(npc).Long(500).Byte(12).Long(300).Word(40);
  // The stats do not come in the order of the record's fields: the list test reads the first word,
  // 1, as Int and the last, 5, as Wis.
  m.Word(1).Word(2).Word(3).Word(4).Word(5).Byte(6).Byte(70).Byte(1).Word(37).String(name);
  for (int k = 0; k < 3; ++k) m.Byte(1).Long(k);
  for (int k = 0; k < 6; ++k) m.Word(static_cast<uint16_t>(100 + k));
  m.Byte(1).Byte(2).Byte(1).Word(kLookNpc);
  return m.Take();
}

TEST_F(PetInnTest, InnListFillsThePlacesAndKeepsTheFigureByte) {
  // None of the entry's single bytes is 33, so finding it afterwards shows that the old figure
  // byte survived the refill.
  Place(4, kOtherPet).FigureByte = 33;
  const std::string bytes = "\x06" + InnEntry(4, kInnPet, "abcdefghijklmn") +
                            InnEntry(11, kOtherPet, "Far") + InnEntry(0, kOtherPet, "Zero");
  // Places run from 1 to 10. The entries for 11 and 0 are read and dropped, and the message still
  // counts as handled.
  ASSERT_EQ(connect_.RevMessage(31, bytes), TDispatch::kHandled);
  const TInnRecord& r = player_->InnRecords[4];
  EXPECT_EQ(r.NpcId, kInnPet);
  EXPECT_EQ(r.Name, "abcdefghij");
  EXPECT_EQ(r.Level, 12);
  EXPECT_EQ(r.Int, 1);
  EXPECT_EQ(r.Wis, 5);
  EXPECT_EQ(r.Friendliness, 70);
  EXPECT_EQ(r.Items[5], 105);
  EXPECT_EQ(r.LookNpcId, kLookNpc);
  EXPECT_EQ(r.FigureByte, 33);
  EXPECT_TRUE(player_->InnRecords[0].Empty());
}

TEST_F(PetInnTest, InnListCutShortKeepsTheEntriesBeforeIt) {
  const std::string second = InnEntry(5, kOtherPet, "B");
  // The second entry is cut after 30 bytes. The first is already stored by then, and place 5 stays
  // wholly empty instead of being half filled.
  EXPECT_EQ(connect_.RevMessage(31, "\x06" + InnEntry(2, kInnPet, "A") + second.substr(0, 30)),
            TDispatch::kShort);
  EXPECT_EQ(player_->InnRecords[2].NpcId, kInnPet);
  EXPECT_TRUE(player_->InnRecords[5].Empty());
}

TEST_F(PetInnTest, StoreClearAndRestoreMoveAPet) {
  TFollowNpc& pet = ListPet(1, kInnPet, "abcdefghijklmn");
  pet.Level = 30;
  pet.Equip[4].ItemId = 44;
  pet.FigureByte = 5;
  Inn("030301");
  EXPECT_EQ(player_->InnRecords[3].NpcId, kInnPet);
  EXPECT_EQ(player_->InnRecords[3].Name, "abcdefghij");
  // Equip slots count from 1 and the record's Items from 0, so slot 4 lands in index 3.
  EXPECT_EQ(player_->InnRecords[3].Items[3], 44);
  EXPECT_EQ(player_->InnRecords[3].FigureByte, 5);
  TFollowNpc& other = ListPet(2, kOtherPet);
  // 31/5 names the place first and then the pet slot: the record of place 3 overwrites the pet
  // standing in slot 2, with the name as shortened by the store.
  Inn("050302");
  EXPECT_EQ(other.Id, kInnPet);
  EXPECT_EQ(other.Level, 30);
  EXPECT_EQ(other.Name, "abcdefghij");
  Inn("0403");
  EXPECT_TRUE(player_->InnRecords[3].Empty());
}

// The picked pet's preview: a body pet as it is; an inn pet with the maxima it will have when
// taken back (the record keeps HP and SP only). The element icons follow the lists.
TEST_F(PetInnTest, PreviewAndElementIconsFollowThePickedPet) {
  TFollowNpc& pet = ListPet(1, kInnPet, "Rex");
  pet.PetKey = 1;
  // Differs on purpose from element 2 in the NPC table: the body icon must follow the pet itself,
  // while the inn icon, for the same NPC, follows the table.
  pet.Element = 3;
  pet.Level = 12;
  pet.HP = 40;
  pet.MaxHP = 90;
  pet.SP = 7;
  pet.MaxSP = 20;
  TInnRecord& record = Place(4, kInnPet, "Bo");
  record.Level = 30;
  record.Con = 25;
  record.Wis = 14;
  record.HP = 33;
  record.SP = 5;
  Place(6, kUnknownPet, "Ghost");
  form_.Refresh();
  ASSERT_EQ(form_.BodyList.size(), 1u);
  ASSERT_EQ(form_.InnList.size(), 2u);
  EXPECT_TRUE(form_.PreviewLines().empty()) << "nothing picked yet";
  EXPECT_TRUE(form_.BodyIcons[0]->Visible);
  EXPECT_EQ(form_.BodyIcons[0]->Hint, "火"_b5);
  EXPECT_FALSE(form_.BodyIcons[1]->Visible);
  EXPECT_TRUE(form_.InnIcons[0]->Visible);
  EXPECT_EQ(form_.InnIcons[0]->Hint, "水"_b5) << "the inn pet's NPC's element";
  EXPECT_FALSE(form_.InnIcons[1]->Visible) << "an NPC the table does not know has no icon";

  form_.SelectBody(0);
  EXPECT_EQ(form_.PreviewLines(), (std::vector<std::string>{"Rex", "12", "40/90", "7/20"}));

  form_.SelectInn(0);
  const TRe_InnForm::TPreview inn = form_.PreviewValues();
  EXPECT_EQ(inn.Name, "Bo");
  EXPECT_EQ(inn.Level, 30);
  EXPECT_EQ(inn.HP, 33);
  EXPECT_EQ(inn.SP, 5);
  // The expected maxima are not written out: the same record is really taken back into slot 2, and
  // the preview values read earlier must equal what that pet gets.
  TFollowNpc& other = ListPet(2, kOtherPet);
  Inn("050402");
  EXPECT_EQ(inn.MaxHP, other.MaxHP);
  EXPECT_EQ(inn.MaxSP, other.MaxSP);
  // The place emptied: the preview shows nothing rather than another pet.
  Inn("0404");
  form_.Refresh();
  EXPECT_TRUE(form_.PreviewLines().empty());
}

TEST_F(PetInnTest, PlacesAndSlotsOutOfRangeChangeNothing) {
  ListPet(1, kInnPet);
  Place(1, kOtherPet);
  // Places 0, 11 and 255 and pet slot 5 are tried. 31/15 names the pet slot before the place,
  // unlike 31/3, 31/5 and 31/11, so "0F0501" is slot 5 with place 1.
  for (const char* hex : {"030B01", "030001", "030105", "04FF", "050105", "050B01", "0B0B01",
                          "0B0105", "0F0501", "0F010B"}) {
    Inn(hex);
    EXPECT_EQ(player_->Pet(1)->Id, kInnPet) << hex;
    EXPECT_EQ(player_->InnRecords[1].NpcId, kOtherPet) << hex;
  }
}

TEST_F(PetInnTest, SwapWithAnEmptyPlaceChangesNothing) {
  ListPet(1, kInnPet, "Rex");
  // Pet slot 1 with place 2. While the place is empty the pet must not be lost; once it is filled
  // the same message exchanges the two.
  Inn("0F0102");
  EXPECT_EQ(player_->Pet(1)->Id, kInnPet);
  EXPECT_TRUE(player_->InnRecords[2].Empty());
  Place(2, kOtherPet, "Bo");
  Inn("0F0102");
  EXPECT_EQ(player_->Pet(1)->Id, kOtherPet);
  EXPECT_EQ(player_->InnRecords[2].NpcId, kInnPet);
}

TEST_F(PetInnTest, UnknownNpcsAreIgnored) {
  ListPet(1, kUnknownPet);
  Inn("030201");
  EXPECT_TRUE(player_->InnRecords[2].Empty());
  Place(3, kUnknownPet);
  ListPet(2, kInnPet);
  Inn("050302");
  EXPECT_EQ(player_->Pet(2)->Id, kInnPet);
}

TEST_F(PetInnTest, ExchangeTakesTheLeavingRecordFromTheSnapshot) {
  ListPet(1, kInnPet, "Rex");
  Place(1, kOtherPet, "Bo").Level = 17;
  form_.Refresh();
  form_.SelectBody(0);
  form_.SelectInn(0);
  form_.Deposit();
  // With a pick on both sides the request is 31/4: a count and the pet slots, then a count and the
  // places, here one of each.
  ASSERT_EQ(SentHex(), "1F0401010101 ");
  // The server stores the body pet over the place, then returns the place's old pet.
  Inn("030101");
  EXPECT_EQ(player_->InnRecords[1].NpcId, kInnPet);
  Inn("0B0101");
  EXPECT_EQ(player_->Pet(1)->Id, kOtherPet);
  EXPECT_EQ(player_->Pet(1)->Level, 17);
}

TEST_F(PetInnTest, RequestBytes) {
  ListPet(1, kInnPet, "A");
  ListPet(2, kOtherPet, "B");
  // Places 2, 7 and 9 become rows 0, 1 and 2 of the inn list, so SelectInn(2) below picks place 9.
  Place(2, kOtherPet);
  Place(7, kGrowingPet);
  Place(9, kInnPet);
  form_.Refresh();
  SelectAllBody();
  form_.Deposit();
  EXPECT_EQ(SentHex(), "1F030102 ");  // 31/3 with pet slots 1 and 2
  sent.clear();
  // 31/12 ends the wait for the answer to the deposit; without it TakeBack would send nothing.
  Inn("0C");
  form_.SelectInn(0);
  form_.SelectInn(2);
  form_.TakeBack();
  EXPECT_EQ(SentHex(), "1F020209 ");  // 31/2 with places 2 and 9
  sent.clear();
  Inn("0C");
  SelectAllBody();
  form_.SelectInn(1);
  form_.TakeBack();
  EXPECT_EQ(SentHex(), "1F040201020107 ");  // two pets for one place
}

TEST_F(PetInnTest, CageRequestCarriesTheItemsBagSlot) {
  TNJ_PetCage cage;
  ScopedGlobal<TNJ_PetCage*> global(NJ_PetCage, &cage);
  PetMessageNeighbours.ItemInUseSlot = [] { return uint8_t{17}; };
  ListPet(2, kInnPet).PetKey = 1;
  player_->Pet(2)->CageState = 1;
  // PickPet takes a row of the window: the pet with key 1 is on row 1 but in slot 2, so the
  // request ends in 02. The byte before it, 0x11, is bag slot 17.
  cage.PickPet(1);
  EXPECT_EQ(SentHex(), "17B61102 ");
}

TEST_F(PetInnTest, DepositAndTakeBackRefuseWhenASideIsFull) {
  for (int place = 1; place <= 8; ++place) Place(place, kOtherPet);
  ListPet(1, kInnPet);
  ListPet(2, kOtherPet);
  ListPet(3, kLookNpc);
  ListPet(4, kGrowingPet);
  form_.Refresh();
  // Three pets with eight places used.
  form_.SelectBody(0);
  form_.SelectBody(1);
  form_.SelectBody(2);
  // Eight places are used and three pets are picked, which would make 11 of 10.
  form_.Deposit();
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(petNotices.back(), (TRecordedNotice{"存放空間不夠"_b5, 1500}));
  // One body pet for two inn pets, with four on the body.
  for (auto& entry : form_.BodyList) entry.Selected = false;
  form_.SelectBody(0);
  form_.SelectInn(0);
  form_.SelectInn(1);
  // Four pets less one plus two would make five, and the body holds four.
  form_.TakeBack();
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(petNotices.back(), (TRecordedNotice{"身上空間不夠"_b5, 1500}));
}

TEST_F(PetInnTest, ArrowsIdleWhileBusyUntilTheServerAnswers) {
  ListPet(1, kInnPet);
  ListPet(2, kOtherPet);
  form_.Refresh();
  form_.SelectBody(0);
  form_.Deposit();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_TRUE(form_.Busy);
  form_.SelectBody(1);
  form_.Deposit();
  form_.TakeBack();
  EXPECT_EQ(sent.size(), 1u);
  Inn("0C");
  EXPECT_FALSE(form_.Busy);
  form_.SelectBody(1);
  form_.Deposit();
  EXPECT_EQ(sent.size(), 2u);
}

TEST_F(PetInnTest, BodyPetsThatMayNotStayAreRefusedWhenSelected) {
  struct Case {
    uint16_t npc;
    uint8_t flag;
    bool ridden;
    std::string text;
  };
  const std::vector<Case> cases = {
      {kInnPet, 1, true, "騎乘中的寵物不得存放"_b5},
      {kMercenaryPet, 1, false, "傭兵無法儲存"_b5},
      {kInnPet, 0, false, "該Npc不得寄放"_b5},
  };
  for (const Case& c : cases) {
    TFollowNpc& pet = ListPet(1, c.npc);
    pet.PetFlag = c.flag;
    pet.Ridden = c.ridden ? 1 : 0;
    // Rebuilds the list so that row 0 is the pet of this case. The refusal comes at the selection,
    // before any arrow is pressed.
    form_.Refresh();
    form_.SelectBody(0);
    EXPECT_FALSE(form_.BodyList[0].Selected) << c.npc;
    EXPECT_EQ(petNotices.back().Text, c.text);
    // Empties the slot so that the next case starts from a freshly added pet without the ridden
    // mark.
    player_->PetLeaves(1);
  }
}

TEST_F(PetInnTest, KeeperAndBusyMarksAndNotices) {
  int keeper = 0;
  PetMessageNeighbours.ClearKeeperMark = [&] { ++keeper; };
  inn_.LastPetSlot = 3;
  Inn("08");
  EXPECT_EQ(keeper, 1);
  EXPECT_EQ(inn_.LastPetSlot, 0);
  Inn("0D");
  Inn("0E");
  // The whole notice list is compared, so this also shows that 31/8 gave no notice.
  EXPECT_EQ(petNotices,
            (std::vector<TRecordedNotice>{{"在寵物寄存員裡已經有一位相同的寵物"_b5, 2000},
                                          {"帳篷中的床上已有相同的寵物了"_b5, 2000}}));
}

TEST_F(PetInnTest, HidingEndsTheNpcEventOrTellsTheMaid) {
  int events = 0;
  PetMessageNeighbours.EndNpcEvent = [&] { ++events; };
  form_.Hide();
  EXPECT_EQ(events, 1);
  form_.Hide();
  EXPECT_EQ(events, 1);  // already hidden
  Inn("07");
  EXPECT_TRUE(form_.Visible);
  // With the robot maid's dialogue open the window tells her it closed (76/250); her builder
  // belongs to the home's features, so this test stands in for it.
  PetMessageNeighbours.MaidFlag = [] { return true; };
  // The builder writes nothing and returns true, so the message is just its two numbers, 76 and
  // 250, or 4C FA.
  connect_.RegisterBuilder(76, 250, [](TMessageWriter&, uint8_t, int32_t) { return true; });
  sent.clear();
  form_.Hide();
  // Still 1 from the first Hide: with the maid's dialogue open, the message to her replaces the
  // end of the NPC event.
  EXPECT_EQ(events, 1);
  EXPECT_EQ(SentHex(), "4CFA ");
}

class PetCageTest : public testing_support::PetTest {
 protected:
  TNJ_PetCage cage_;
  CH_PetStatusForm status_;
};

TEST_F(PetCageTest, PickRefusalsInOrder) {
  struct Case {
    uint16_t npc;
    uint8_t flag;
    uint8_t cage;
    bool current;
    bool ridden;
    std::string text;
  };
  // Each case breaks a single condition: pet flag, cage state, an NPC with a grow key, the pet in
  // battle, the ridden pet.
  const std::vector<Case> cases = {
      {kInnPet, 0, 1, false, false, "該寵物不適用此道具"_b5},
      {kInnPet, 1, 2, false, false, "該寵物不適用此道具"_b5},
      {kGrowingPet, 1, 1, false, false, "該寵物不適用此道具"_b5},
      {kInnPet, 1, 1, true, false, "寵物出戰中不能使用此道具"_b5},
      {kInnPet, 1, 1, false, true, "寵物騎乘中不能使用此道具"_b5},
  };
  for (const Case& c : cases) {
    TFollowNpc& pet = ListPet(1, c.npc);
    pet.PetFlag = c.flag;
    pet.CageState = c.cage;
    pet.Ridden = c.ridden ? 1 : 0;
    player_->CurPetSlot = c.current ? 1 : 0;
    cage_.PickPet(1);
    EXPECT_EQ(petNotices.back().Text, c.text) << c.npc;
    player_->CurPetSlot = 0;
    player_->PetLeaves(1);
  }
  EXPECT_TRUE(sent.empty());
}

TEST_F(PetCageTest, UntradeableItemIsNamed) {
  PetMessageNeighbours.ItemUntradeable = [](uint16_t id) { return id == 42; };
  TFollowNpc& pet = ListPet(1, kInnPet);
  // Item 41 may be traded and comes first, so the check has to pass over it and name the item in
  // slot 5.
  pet.Equip[2].ItemId = 41;
  pet.Equip[5].ItemId = 42;
  cage_.PickPet(1);
  ASSERT_FALSE(petNotices.empty());
  EXPECT_EQ(petNotices.back().Text,
            "裝備欄中["_b5 + pet.Equip[5].GetName() + "]為不可轉讓的物品，無法使用此道具"_b5);
  EXPECT_TRUE(sent.empty());
}

TEST_F(PetCageTest, StatusButtonsNeedTheTeamPanelAndRideIsRefusedInScene10085) {
  std::vector<std::string> assigned;
  PetMessageNeighbours.AssignTeamPetState = [&](uint8_t row, uint8_t state) {
    assigned.push_back(std::to_string(row) + ":" + std::to_string(state));
  };
  status_.Row = 2;
  status_.AssignPet(2);
  EXPECT_TRUE(assigned.empty());  // no team panel
  PetMessageNeighbours.TeamPanelExists = [] { return true; };
  player_->SceneId = 10085;
  status_.AssignPet(3);
  EXPECT_EQ(petNotices.back(), (TRecordedNotice{"此場景不可騎乘"_b5, 1000}));
  status_.AssignPet(1);
  status_.AssignPet(2);
  // The state sent is one less than the button number: buttons 1 and 2 on row 2 give 2:0 and 2:1.
  // Button 3 is the ride, which this scene refuses while the other two still work.
  EXPECT_EQ(assigned, (std::vector<std::string>{"2:0", "2:1"}));
  // Training blocks even a button that worked a moment ago, so the count of assignments stays at
  // two.
  PetMessageNeighbours.TrainingAtHome = [] { return true; };
  status_.AssignPet(1);
  EXPECT_EQ(petNotices.back(), (TRecordedNotice{"目前正在訓練中，不可置換寵物"_b5, 1000}));
  EXPECT_EQ(assigned.size(), 2u);
}

}  // namespace

}  // namespace pet_inn_test

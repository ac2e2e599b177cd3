// The server-fed figure data: transformations and event flags, ridden pets, the listed
// players' values, the name and number tables, listed players' attributes, utensil stalls,
// pet training, the client's own films, the voting page, the recipes' products, the vehicle
// seats and the countdowns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "characters/FigureDataMessages.h"
#include "characters/FigureDataNeighbours.h"
#include "characters/FigureNeighbours.h"
#include "characters/MakingTimer.h"
#include "characters/WorldPKManage.h"
#include "characters/WorldPlayerNeighbours.h"
#include "characters/figure_fixture.h"
#include "common/game_screen.h"
#include "common/scoped_env.h"
#include "common/scoped_global.h"
#include "common/temp_folder.h"
#include "common/web_page_recorder.h"
#include "net/DZ_Connect.h"
#include "shell/DZ_Ctrl.h"
#include "support/big5_literal.h"
#include "world/AC_Skill.h"
#include "world/GameFunctions.h"
#include "world/MapNeighbours.h"
#include "world/NJ_TrafficData.h"

namespace figure_data_messages_test {

namespace {

using testing_support::FigureTest;
using testing_support::HexBytes;
using testing_support::ScopedGlobal;

// Feeds hex messages through a connection to the figure-data handlers and checks what they leave
// in the local player, the scene's figures and the list of world players. Calls to the rest of the
// client go through hook tables, which the tests fill with lambdas that record what they were
// told. Other tests call the figure code directly, with a tick or test clock that they move by
// hand, for the countdowns, the making timer, the vehicle seats and the home's utensils.
constexpr int32_t kOwnId = 500;              // F4010000
// Numbers travel low byte first, which is why 0x01020304 is written 04030201 in the messages.
constexpr int32_t kListedId = 0x01020304;    // listed and in the scene: 04030201
constexpr int32_t kFarId = 0x0A0B0C0D;       // listed elsewhere: 0D0C0B0A
constexpr uint16_t kLookNpc = 20500;         // 1450
constexpr uint16_t kSecondLookNpc = 20501;   // 1550
constexpr uint16_t kFixedFacingNpc = 20502;  // its own weapons: byte 83 set
constexpr uint16_t kWeapon = 30001;

std::string S(std::string_view text) {
  return std::string(text);
}

// Sets up three kinds of receiver: the player, who is not in the world list; kListedId, who is in
// the list and has a figure in the scene; and kFarId, who is in the list alone. A message about
// any other id is about a stranger and must change nothing.
class FigureDataTest : public FigureTest {
 protected:
  FigureDataTest() {
    TNpcRecord look = testing_support::NpcRecord(kLookNpc, 0, 0);
    look.PictureNumber = 1042;
    // Four groups of nine digits, which fill LookPattern from index 0; the fourth group starts at
    // index 27.
    look.LookNumbers = {111222333, 444555666, 777888999, 123456789};
    TNpcRecord second = testing_support::NpcRecord(kSecondLookNpc, 0, 0);
    second.PictureNumber = 1043;
    TNpcRecord fixed = testing_support::NpcRecord(kFixedFacingNpc, 0, 0);
    fixed.DirectionScheme = 1;
    npcTable_.Load(datwriters::MakeNpcDat({look, second, fixed}));
    FNpc = &npcTable_;
    CreateHumManage();
    player_->Id = kOwnId;
    player_->Name = "Ann";
    List(kListedId);
    List(kFarId);
    // Only one of the two listed players gets a figure, so kFarId can show what a value does when
    // there is an entry but nobody to draw.
    figure_ = SceneHuman(g_HumManage->AddWorldFigure(kListedId));
    figure_->Name = "Bob";
    WorldItemFacts.EquipSlot = [](uint16_t item) -> uint8_t { return item == kWeapon ? 3 : 2; };
    // The fourth number starts with 9 and ends with the body type, so a weapon's digits can be
    // told from the NPC's 123456789 in the same group.
    WorldItemFacts.Looks = [](uint16_t item, uint8_t body) {
      return std::array<uint32_t, 4>{item, item, item, 900000000u + body};
    };
    // Lines are kept as the kind, a space and the text, so a chat line of kind 255 reads "255
    // ...".
    WorldPlayerNeighbours.AddTalkMsg = [this](int32_t, const std::string& text, uint8_t kind) {
      chat_.push_back(std::to_string(int{kind}) + " " + text);
    };
    FigureDataNeighbours.PlayCutScene = [this](int32_t film) { films_.push_back(film); };
    InstallFigureDataMessages(connect_);
  }
  // The world list is global, so its entries are removed here before the scene's manager is freed.
  ~FigureDataTest() override {
    WHumManage->ClearAll();
    FreeHumManage();
  }
  // Puts a player in the world list directly, without a join message; it does not give it a
  // figure.
  static void List(int32_t id) {
    TJoinRecord record{};
    record.Id = id;
    record.Name = "L";
    WHumManage->AddFromRecord(record);
  }
  // The first bytes choose the handler, in hex: "19 22" is message 25/34. Spaces only separate the
  // fields for the reader.
  void Dispatch(const std::string& hex) { testing_support::DispatchHex(connect_, hex); }
  TPlayer& Player() { return *player_; }

  TFNpc npcTable_;
  TFConnect connect_;
  TPlayers* figure_ = nullptr;
  std::vector<std::string> chat_;
  std::vector<int32_t> films_;
  // These save the hook tables before the constructor's body changes them. Being declared last
  // they are destroyed first, so the hooks are put back while the vectors their lambdas write to
  // still exist.
  ScopedGlobal<TWorldItemFacts> facts_{WorldItemFacts};
  ScopedGlobal<TWorldPlayerNeighbours> world_{WorldPlayerNeighbours};
  ScopedGlobal<TFigureDataNeighbours> data_{FigureDataNeighbours};
  ScopedGlobal<TFCtrl*> ctrlGlobal_{FCtrl, nullptr};
};

TEST_F(FigureDataTest, ATransformKeepsTheOwnLookOnceAndGivesItBack) {
  THuman& f = *figure_;
  f.BodyType = 2;
  f.BodyLook = 7;
  f.LookPattern.fill(3);
  f.Equip[3].ItemId = kWeapon;
  Dispatch("05 05 04030201 1450");
  EXPECT_EQ(f.TransformNpcId, kLookNpc);
  EXPECT_EQ(f.BodyType, 0);
  // Picture number 1042 comes out as body type 0 with look 42.
  EXPECT_EQ(f.BodyLook, 42);
  EXPECT_EQ(f.KeptBodyType, 2);
  EXPECT_EQ(f.KeptBodyLook, 7);
  EXPECT_EQ(f.LookPattern2[0], 3);
  EXPECT_EQ(PoseGroup(f.Frame), 8);
  // The NPC's looks, with the weapon's fourth group for the kept body in group 4.
  EXPECT_EQ(f.LookPattern[0], 1);
  // For body 2 the weapon's fourth number is 900000002 and the NPC's is 123456789. The 9 at index
  // 27 can come only from the weapon, while the 9 at index 35 is the NPC's last digit.
  EXPECT_EQ(f.LookPattern[27], 9);
  EXPECT_EQ(f.LookPattern[35], 9);
  const std::array<uint8_t, 45> npcLook = f.LookPattern;
  // A second transform keeps what the first saved.
  Dispatch("05 05 04030201 1550");
  EXPECT_EQ(f.TransformNpcId, kSecondLookNpc);
  // If the second transform saved again, it would keep the first NPC's body 0 and the player's own
  // look would be lost.
  EXPECT_EQ(f.KeptBodyType, 2);
  EXPECT_EQ(f.LookPattern2[0], 3);
  EXPECT_NE(f.LookPattern, npcLook);
  // Back: the own look, the saved block reset.
  Dispatch("05 05 04030201 0000");
  EXPECT_EQ(f.TransformNpcId, 0);
  EXPECT_EQ(f.BodyType, 2);
  EXPECT_EQ(f.BodyLook, 7);
  EXPECT_EQ(f.KeptBodyType, 0);
  EXPECT_EQ(f.KeptBodyLook, 0);
  // The saved digits go back to 4, not to 0.
  for (uint8_t digit : f.LookPattern2) EXPECT_EQ(digit, 4);
}

// Calls ApplyTransform itself, so the rule is shown to sit there and not in the message handler.
TEST_F(FigureDataTest, OnlyTheLocalPlayersTransformTellsItsWindows) {
  int told = 0;
  FigureDataNeighbours.OwnLookChanged = [&told] { ++told; };
  ApplyTransform(*figure_, kLookNpc);
  EXPECT_EQ(told, 0);
  ApplyTransform(Player(), kLookNpc);
  EXPECT_EQ(told, 1);
  ApplyTransform(Player(), 0);
  EXPECT_EQ(told, 2) << "and when it turns back";
}

// 25/34: each record's figure of the scene, or the player, takes its look value; a figure
// not in the scene and a cut last record change nothing, and only the player's own record
// has its windows redraw the player.
TEST_F(FigureDataTest, LookValuesReachTheirFiguresAndTheOwnOneRedrawsThePlayer) {
  int told = 0;
  FigureDataNeighbours.OwnLookChanged = [&told] { ++told; };
  // 0x1234 goes to the figure in the scene; the second record's player has no figure. The message
  // then ends after F401, the first half of the player's id, so Look2 of the player must stay 0.
  Dispatch("19 22 04030201 3412 0D0C0B0A 0500 F401");
  EXPECT_EQ(figure_->Look2, 0x1234);
  EXPECT_EQ(Player().Look2, 0);
  EXPECT_EQ(told, 0);
  Dispatch("19 22 F4010000 FFFF 04030201 0700");
  // FFFF is read as a signed word, so it arrives as -1.
  EXPECT_EQ(Player().Look2, -1) << "the word as it came";
  EXPECT_EQ(figure_->Look2, 7);
  EXPECT_EQ(told, 1);
  Dispatch("19 22");
  EXPECT_EQ(told, 1);
}

// 10/1: the player's title, at most 14 bytes and never half a character.
TEST_F(FigureDataTest, TheTitleRequestCarriesThePlayersTitle) {
  std::vector<std::string> sent;
  connect_.SetSendSink([&sent](std::string m) { sent.push_back(testing_support::ToHex(m)); });
  // The request is sent with the session marked open; the flag goes back when the test ends.
  ScopedGlobal<bool> open{SessionOpen, true};
  // The last title is 13 letters and one two-byte character, 15 bytes in all. A cut at 14 would
  // split that character, so the whole of it is dropped and the length byte is 0D, 13.
  const struct {
    std::string title;
    const char* bytes;
  } cases[] = {
      {"", "0A 01 00"},
      {"Hero", "0A 01 04 48 65 72 6F"},
      {"abcdefghijklm" + S("勇"_b5), "0A 01 0D 61 62 63 64 65 66 67 68 69 6A 6B 6C 6D"},
  };
  for (const auto& c : cases) {
    sent.clear();
    Player().Title = c.title;
    connect_.SedMessage(10, 1, 0);
    EXPECT_EQ(sent, std::vector<std::string>{c.bytes}) << c.title;
  }
}

TEST_F(FigureDataTest, ALearnedSkillGroupIsTheSkillsKeyOnceLearned) {
  TSkillRecord learned;
  learned.Id = 11075;
  learned.Key = 12;
  TSkillRecord unkeyed = learned;
  unkeyed.Id = 11076;
  unkeyed.Key = 0;
  TSkillRecord other = learned;
  other.Id = 11077;
  other.Key = 13;
  TFSkill skills;
  skills.Load(datwriters::MakeSkillDat({learned, unkeyed, other}));
  ScopedGlobal<TFSkill*> table(FSkill, &skills);
  TPlayer& p = Player();
  // Levels are stored by key, not by skill id: 11075 has key 12 and so reads this level.
  p.SkillLevels[12].Level = 3;
  struct TCase {
    uint16_t skill;
    uint16_t group;
  };
  // Only the first gives its key. Skill 11077 has key 13 with no level, 11076 has key 0, and
  // neither 9999 nor 0 has a record.
  for (const TCase c :
       {TCase{11075, 12}, TCase{11077, 0}, TCase{11076, 0}, TCase{9999, 0}, TCase{0, 0}}) {
    EXPECT_EQ(p.LearnedSkillGroup(c.skill), c.group) << c.skill;
  }
}

// The saved body type 3 must be thrown away, not put on: with no transform to undo, BodyType stays
// 1.
TEST_F(FigureDataTest, AnNpcIdZeroForAnUntransformedFigureStillResetsTheSavedLook) {
  TPlayer& p = Player();
  p.BodyType = 1;
  p.KeptBodyType = 3;
  p.KeptBodyLook = 9;
  p.LookPattern2.fill(7);
  Dispatch("05 05 F4010000 0000");
  EXPECT_EQ(p.BodyType, 1);
  EXPECT_EQ(p.KeptBodyType, 0);
  EXPECT_EQ(p.KeptBodyLook, 0);
  for (uint8_t digit : p.LookPattern2) EXPECT_EQ(digit, 4);
}

TEST_F(FigureDataTest, AnNpcThatKeepsItsOwnWeaponsTakesNoWeaponLook) {
  THuman& f = *figure_;
  f.BodyType = 2;
  f.Equip[3].ItemId = kWeapon;
  Dispatch("05 05 04030201 1650");
  // A figure that loads the NPC's look and carries nothing serves as the pattern to match.
  THuman plain(-2);
  plain.LoadNpcLook(kFixedFacingNpc);
  EXPECT_EQ(f.LookPattern, plain.LookPattern);
  // Guards the comparison above: a 9 at index 27 would mean that the weapon's group had got into
  // both.
  EXPECT_NE(f.LookPattern[27], 9);
}

TEST_F(FigureDataTest, ListsSkipStrangersAndStopAtACutRecord) {
  // A stranger, the figure, the player, then a cut record.
  Dispatch("05 05 11111111 1450 04030201 1450 F4010000 1550 0D0C0B");
  EXPECT_EQ(figure_->TransformNpcId, kLookNpc);
  EXPECT_EQ(Player().TransformNpcId, kSecondLookNpc);
  // The rows build on one another, since the flags stay between messages. Sub-message 13 sets flag
  // A and 14 sets flag B; a value that is not zero is stored as 1, as with 07. The cut fourth row
  // must leave the third row's result.
  const struct {
    std::string message;
    uint8_t a, b;  // the figure's flags after it
  } cases[] = {
      {"05 13 04030201 07", 1, 0},
      {"05 14 04030201 01", 1, 1},
      {"05 13 04030201 00 F4010000 02", 0, 1},
      {"05 14 04030201", 0, 1},  // cut: nothing
  };
  for (const auto& c : cases) {
    Dispatch(c.message);
    EXPECT_EQ(figure_->EventFlagA, c.a) << c.message;
    EXPECT_EQ(figure_->EventFlagB, c.b) << c.message;
  }
  // The 02 in the third row was the player's, so one message served both receivers.
  EXPECT_EQ(Player().EventFlagA, 1);
}

TEST_F(FigureDataTest, RiddenPetsTakeTheirRiderAndSlotFiveEndsTheList) {
  // Slot 2 under the figure, then slot 5 ends the list before the player's record.
  std::string record = "02 04030201 1450";
  // Six pairs of item and attribute: item s with attribute 9 for slot s. That makes 24 bytes, the
  // 48 zeros of the later records.
  for (int s = 1; s <= 6; ++s) record += " 0" + std::to_string(s) + "00 0900";
  Dispatch("17 74 " + record + " 05 F4010000 1450" + std::string(48, '0') + " 01 F4010000 1450" +
           std::string(48, '0'));
  EXPECT_EQ(figure_->RidingPet, 1);
  EXPECT_EQ(figure_->RiddenPetSlot, 2);
  const TFollowNpc* pet = figure_->Pet(2);
  ASSERT_NE(pet, nullptr);
  EXPECT_EQ(pet->Id, kLookNpc);
  EXPECT_EQ(pet->OwnerId, kListedId);
  EXPECT_EQ(pet->Equip[6].ItemId, 6);
  EXPECT_EQ(pet->Equip[6].Attr7, 9);
  // The player's record behind slot 5 is well formed, so this shows that reading stopped and not
  // that the record was refused.
  EXPECT_EQ(Player().RidingPet, 0);
}

// A value is written to the list entry and to the figure where they exist. kFarId has just the
// entry, and the player has no entry and takes the value itself.
TEST_F(FigureDataTest, ListedValuesReachTheEntryAndTheFigureOrThePlayer) {
  Dispatch("5C 04030201 01");
  EXPECT_EQ(WHumManage->FindById(kListedId)->DisplayByte, 1);
  EXPECT_EQ(figure_->DisplayByte, 1);
  Dispatch("25 07 04030201 3412");
  Dispatch("25 08 0D0C0B0A 09");
  Dispatch("25 07 F4010000 0200");
  Dispatch("25 08 11111111 05");  // nobody: nothing
  EXPECT_EQ(WHumManage->FindById(kListedId)->ArenaValueA, 0x1234);
  EXPECT_EQ(figure_->ArenaValueA, 0x1234);
  EXPECT_EQ(WHumManage->FindById(kFarId)->ArenaValueB, 9);
  EXPECT_EQ(Player().ArenaValueA, 2);
  // A value for the player must not create a list entry for it.
  EXPECT_EQ(WHumManage->FindById(kOwnId), nullptr);
}

TEST_F(FigureDataTest, NameAndNumberTablesReadOnlyWholeRecords) {
  // Key 7, a length of 3, the letters ABC and 59 bytes of padding.
  std::string named = "0700 03 414243" + std::string(2 * 59, '0');
  Dispatch("01 1F 05 " + named);  // five named, one there
  ASSERT_EQ(g_HumManage->NameTable.size(), 1u);
  EXPECT_EQ(g_HumManage->NameOfKey(7), "ABC");
  EXPECT_EQ(g_HumManage->NameOfKey(8), "");
  // The count says three but two numbers follow; the two are kept.
  Dispatch("01 20 03000000 01000000 02000000");
  EXPECT_EQ(g_HumManage->IntTable, (std::vector<int32_t>{1, 2}));
  // A count of -1 is a complete message and empties the table, although a number follows it. A
  // count that is itself cut leaves the table alone, as CutMessagesChangeNothing shows.
  Dispatch("01 20 FFFFFFFF 01000000");
  EXPECT_TRUE(g_HumManage->IntTable.empty());
}

TEST_F(FigureDataTest, ListedAttributesTakeTheirSignAndTellTheFightAndTheFriends) {
  std::vector<std::string> told;
  FigureDataNeighbours.FightSideAttr = [&told](int32_t, uint8_t code, int32_t value) {
    told.push_back("fight " + std::to_string(code) + " " + std::to_string(value));
  };
  FigureDataNeighbours.PlayerLevelChanged.Add(
      [&told](int32_t, int32_t level) { told.push_back("level " + std::to_string(level)); },
      "tests");
  // After the id come the attribute's code and a sign byte, 02 for minus and 01 for plus, then the
  // amount: 5 becomes -5.
  Dispatch("08 03 04030201 30 02 05000000 00000000");
  EXPECT_EQ(WHumManage->FindById(kListedId)->HpBonus, -5);
  Dispatch("08 03 04030201 23 01 0C000000 00000000");
  // Set between the messages: the hit points that follow, 2C010000 or 300, arrive during a fight
  // and are passed on to it under code 0x19, which is 25.
  Player().InFight = 2;
  Dispatch("08 03 04030201 19 01 2C010000 00000000");
  Dispatch("08 03 11111111 19 01 2C010000 00000000");  // not listed
  EXPECT_EQ(WHumManage->FindById(kListedId)->Hp, 300);
  EXPECT_EQ(told, (std::vector<std::string>{"level 12", "fight 25 300"}));
}

TEST_F(FigureDataTest, UtensilStallsOpenShowAndClose) {
  std::vector<std::string> steps;
  FigureDataNeighbours.SetUtensilStallPrice = [&steps](uint8_t slot, int32_t price) {
    steps.push_back("price " + std::to_string(slot) + " " + std::to_string(price));
  };
  FigureDataNeighbours.UtensilStallOpened = [&steps] { steps.push_back("opened"); };
  FigureDataNeighbours.UtensilStallEmptied = [&steps] { steps.push_back("emptied"); };
  FigureDataNeighbours.ClearUtensilStallMarks = [&steps] { steps.push_back("marks"); };
  FigureDataNeighbours.CloseUtensilBuyWindow = [&steps] { steps.push_back("buy closed"); };
  // The seller whose wares the buy window shows, 0 for none. The hook holds a reference, so a
  // later change to this variable is what the handler sees.
  int32_t viewed = 0;
  FigureDataNeighbours.UtensilBuyWindowSeller = [&viewed] { return viewed; };
  // Slot 0 and 51 are no bag slots; the cut last record is no record.
  Dispatch("17 82 03 414243 02 05 64000000 00 01000000 33 01000000 06 0200");
  // Slot 5 alone gets a price, 0x64 or 100, and the window is told once, after the prices.
  EXPECT_EQ(steps, (std::vector<std::string>{"price 5 100", "opened"}));
  EXPECT_EQ(Player().UtensilStall, 1);
  EXPECT_EQ(Player().StallTitle, "ABC");
  // The stranger's record has a title of its own length, which must still be stepped over to find
  // the next record. The message then ends inside an id.
  Dispatch("17 83 04030201 02 5859 01 11111111 01 5A 01 0D0C");
  EXPECT_EQ(figure_->UtensilStall, 1);
  EXPECT_EQ(figure_->StallTitle, "XY");
  // Closed with no buy window on that seller: only the figure changes.
  steps.clear();
  notices.clear();
  Dispatch("17 84 04030201");
  EXPECT_EQ(figure_->UtensilStall, 0);
  EXPECT_TRUE(steps.empty());
  EXPECT_TRUE(notices.empty());
  // The stall has to be open again, because the first close already ended it.
  figure_->StartUtensilStall("XY", 1);
  viewed = kListedId;
  Dispatch("17 84 04030201");
  EXPECT_EQ(steps, std::vector<std::string>{"buy closed"});
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].Text, S("對方已經收攤"_b5));
  steps.clear();
  // The player's own stall takes another path: its bag is emptied and its marks cleared, with no
  // buy window to close.
  Dispatch("17 84 F4010000");
  EXPECT_EQ(steps, (std::vector<std::string>{"emptied", "marks"}));
  EXPECT_EQ(Player().UtensilStall, 0);
}

TEST_F(FigureDataTest, TrainingKinds) {
  TFollowNpc& pet = OwnPet(2, kLookNpc);
  // The end of a training acts on the current pet, so the slot must name the pet made above.
  Player().CurPetSlot = 2;
  // The messages run in this order on the same player and pet, and the checks after the loop see
  // their sum. The third names a slot without a pet and is ignored; the fifth and sixth are the
  // two that show a notice.
  const struct {
    std::string message;
    std::string notice;
  } cases[] = {
      {"17 A2 02 05 01", ""},
      {"17 A2 03 02 06 00", ""},
      {"17 A2 03 09 06 01", ""},  // no pet slot 9
      {"17 A2 07 10 2A", ""},
      {"17 A2 08", S("寵物訓練中，不可執行此功能"_b5)},
      {"17 A2 01 F4010000 02", S("訓練已結束"_b5)},
      {"17 A2 0A", ""},
  };
  for (const auto& c : cases) {
    notices.clear();
    Dispatch(c.message);
    EXPECT_EQ(notices.empty() ? "" : notices[0].Text, c.notice) << c.message;
  }
  // The end of the training leaves the player's own state at 5; sub-message 04 below is what
  // clears it.
  EXPECT_EQ(Player().TrainState, 5);
  EXPECT_EQ(pet.TrainState, 0) << "the training's end resets the current pet";
  EXPECT_EQ(Player().TrainBytes[0x10], 0x2A);
  Dispatch("17 A2 04");
  EXPECT_EQ(Player().TrainState, 0);
  // The sub-message number 06 is kept as the table's kind, and the 51 bytes after it fill the
  // table.
  std::string table = "17 A2 06";
  for (int i = 0; i < 51; ++i) table += " 0B";
  Dispatch(table);
  EXPECT_EQ(Player().Table51[50], 11);
  EXPECT_EQ(Player().Table51Kind, 6);
  Dispatch("17 A2 09 02 1450");
  EXPECT_EQ(pet.TrainLookNpc, kLookNpc);
  // The 1 is the first digit of the NPC's look, so the pet wears the look and does not just
  // remember its id.
  EXPECT_EQ(pet.LookPattern[0], 1);
}

TEST_F(FigureDataTest, OwnFilmsPlayOnlyForOneToEightAndWhenNothingHoldsThemBack) {
  TFCtrl ctrl;
  FCtrl = &ctrl;
  // 0, 9 and 255 lie outside the eight films and must play nothing.
  for (const char* n : {"00", "09", "FF"}) Dispatch(std::string("17 97 ") + n);
  EXPECT_TRUE(films_.empty());
  Dispatch("17 97 01");
  Dispatch("17 97 08");
  EXPECT_EQ(films_, (std::vector<int32_t>{15010, 25143}));
  films_.clear();
  // A film is refused in each of these movie modes; mode 2 is not tried here.
  for (const uint8_t mode : {1, 3, 4}) {
    ctrl.MovieMode = mode;
    Dispatch("17 97 02");
  }
  ctrl.MovieMode = 0;
  // With the mode back at 0, the fight alone must hold the film back.
  Player().InFight = 2;
  Dispatch("17 97 02");
  EXPECT_TRUE(films_.empty());
  // A refused film must not leave the client in a movie mode.
  EXPECT_EQ(ctrl.MovieMode, 0);
}

TEST_F(FigureDataTest, TheVotingPageOpensOnlyFromItsSetting) {
  // Takes the pages to be opened, so the test starts no browser.
  testing_support::WebPageRecorder pages;
  {
    testing_support::ScopedEnv unset("CLIENT_VOTE_HOST", std::optional<std::string>());
    Dispatch("17 91");
  }
  EXPECT_TRUE(pages.urls.empty());
  {
    // A value that is more than a plain host opens nothing; it is not shortened to its usable
    // part.
    testing_support::ScopedEnv hostile("CLIENT_VOTE_HOST", "x.example;rm -rf /");
    Dispatch("17 91");
  }
  EXPECT_TRUE(pages.urls.empty());
  testing_support::ScopedEnv set("CLIENT_VOTE_HOST", "https://vote.example");
  Dispatch("17 91");
  // The address opened is the setting with a slash after it.
  EXPECT_EQ(pages.urls, std::vector<std::string>{"https://vote.example/"});
}

TEST_F(FigureDataTest, RecipeProductsGoPairByPairWhileRecordsRemain) {
  std::vector<std::string> set;
  FigureDataNeighbours.SetRecipeProduct = [&set](uint16_t recipe, uint16_t product) {
    set.push_back(std::to_string(recipe) + ">" + std::to_string(product));
    return true;
  };
  // Mode 1 reads pairs, recipe then product. The lone 0500 at the end is half a pair and is
  // dropped, whatever the count says.
  Dispatch("29 01 01 05 0100 0200 0300 0400 0500");  // five named, two whole
  // Mode 2 reads recipes alone and sets their product to 0. The count is 1, so 8 is left unread.
  Dispatch("29 01 02 01 0700 0800");                 // mode 2: one of two named
  Dispatch("29 01 03 01 0900");                      // no such mode
  EXPECT_EQ(set, (std::vector<std::string>{"1>2", "3>4", "7>0"}));
}

TEST_F(FigureDataTest, RoleModelAndBooks) {
  std::vector<bool> changed;
  FigureDataNeighbours.IsBookItem = [](uint16_t item) { return item == 0x4E20; };
  // The flag tells which place changed: true for BookDesk, which 05 18 fills, and false for
  // Bookcase, which 05 0D fills.
  FigureDataNeighbours.BooksChanged = [&changed](bool desk) { changed.push_back(desk); };
  Dispatch("05 0D 03 204E");
  Dispatch("05 18 0A 204E");
  Dispatch("05 0D 0B 204E");  // no slot 11
  Dispatch("05 0D 04 214E");  // no book
  Dispatch("05 0D 03 0000");  // taken off
  EXPECT_EQ(Player().BookDesk[10], 0x4E20);
  EXPECT_EQ(Player().Bookcase[3], 0);
  EXPECT_EQ(Player().Bookcase[4], 0);
  // Three changes for five messages: the bad slot and the item that is no book report nothing,
  // while taking a book off does.
  EXPECT_EQ(changed, (std::vector<bool>{false, true, false}));
  int body = 0;
  int look = 0;
  // A return of 0 means the model was found and body and look were filled; without them the checks
  // below would compare nothing useful.
  ASSERT_EQ(RoleModelLook(3, body, look), 0);
  Dispatch("05 0C 04030201 03");
  EXPECT_EQ(figure_->BodyType, body);
  EXPECT_EQ(figure_->BodyLook, look);
  EXPECT_EQ(WHumManage->FindById(kListedId)->BodyType, body);
  // 0x63 is model 99, which must leave the body set by the message before.
  Dispatch("05 0C 04030201 63");  // no such model
  EXPECT_EQ(figure_->BodyType, body);
}

TEST(VehicleSeats, SeatOfPassengerByKindLayoutAndFrame) {
  // One row per frame from 46 and one column per drawing step from 1. Every row holds each seat
  // once, so nobody is drawn twice or left out: in frame 47 the steps draw seats 1, 3, 0 and 2.
  const uint8_t four[8][4] = {{0, 1, 2, 3}, {1, 3, 0, 2}, {1, 3, 0, 2}, {3, 1, 2, 0},
                              {3, 2, 1, 0}, {2, 3, 0, 1}, {2, 0, 3, 1}, {0, 2, 1, 3}};
  for (int f = 46; f <= 53; ++f)
    for (int step = 1; step <= 4; ++step)
      EXPECT_EQ(SeatOfPassenger(static_cast<uint8_t>(f), 0, 11, step, 0), four[f - 46][step - 1])
          << f << " " << step;
  // One past the last frame of the table gives seat 0 instead of reading on.
  EXPECT_EQ(SeatOfPassenger(54, 0, 11, 1, 0), 0);
  // Kind 1 has two seats, whose order turns between frames 22 and 24. Kind 7 goes by the second
  // argument and not by the frame. Kind 30 follows the layout it is given: 2 seats two, 5 seats
  // four, 0 seats nobody apart. Kind 15 ignores the layout.
  const struct {
    uint8_t frame, own, kind;
    int step;
    uint8_t layout, seat;
  } cases[] = {
      {22, 0, 1, 1, 0, 1},  {22, 0, 1, 2, 0, 0},  {24, 0, 1, 1, 0, 0},  {24, 0, 1, 2, 0, 1},
      {47, 0, 3, 1, 0, 1},  {51, 0, 3, 2, 0, 1},  {0, 50, 7, 1, 0, 1},  {0, 48, 7, 1, 0, 0},
      {0, 48, 7, 3, 0, 0},  {22, 0, 2, 1, 0, 0},  {22, 0, 30, 1, 2, 1}, {22, 0, 30, 1, 0, 0},
      {46, 0, 30, 4, 5, 3}, {22, 0, 15, 1, 2, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SeatOfPassenger(c.frame, c.own, c.kind, c.step, c.layout), c.seat)
        << int{c.kind} << " " << int{c.frame} << " " << c.step;
  EXPECT_FALSE(IsSeatVehicle(48006));
  EXPECT_FALSE(IsSeatVehicle(48034));
  EXPECT_TRUE(IsSeatVehicle(48007));
}

// Records which figure each layer is drawn for, once per run of layers, and through which
// sink ("d" the figure's own strength, "m" a member's full strength).
class SeatSink final : public TLayerSink {
 public:
  // Both sinks of a test write to the same log, which is how the order between the leader and its
  // member can be seen. The log must outlive them.
  SeatSink(std::vector<std::string>& log, std::string tag) : log_(log), tag_(std::move(tag)) {}
  bool DrawLayer(std::string_view, int32_t, THuman& figure, uint8_t, int32_t) override {
    const std::string line = tag_ + std::to_string(figure.Id);
    // A figure is drawn in many layers; a line is added when the figure or the sink changes. The
    // same figure shows up again if another was drawn in between.
    if (log_.empty() || log_.back() != line) log_.push_back(line);
    return false;
  }

 private:
  std::vector<std::string>& log_;
  std::string tag_;
};

TEST_F(FigureDataTest, VehicleSeatsDrawTheLeaderAndItsSeatedMembersInTheFacingsOrder) {
  const std::string self = "d" + std::to_string(kOwnId);
  const std::string member = "m" + std::to_string(kListedId);
  // The order follows SeatOfPassenger. For kind 11 in frame 47 the steps give seats 1, 3, 0 and 2,
  // so the member in seat 1 comes before the driver in seat 0, and the two empty seats draw
  // nothing. In frame 46 seat 0 comes first.
  const struct {
    uint8_t vehicleState, team;
    uint16_t item;
    uint8_t kind, frame, memberSeat;
    std::vector<std::string> drawn;
  } cases[] = {
      {2, 0, 48007, 11, 46, 2, {self}},          // alone on a seat vehicle
      {2, 0, 48006, 11, 46, 2, {}},              // alone on one without seats
      {2, 2, 48006, 11, 46, 2, {self}},          // a member draws itself
      {2, 1, 48007, 11, 46, 2, {self, member}},  // four seats facing down: driver first
      {2, 1, 48007, 11, 47, 2, {member, self}},  // turned: the member before the driver
      {2, 1, 48007, 11, 47, 0, {self}},          // a member not seated is not drawn
      {2, 1, 48007, 1, 22, 2, {member, self}},   // two seats, leaning frames
      {2, 1, 48007, 1, 24, 3, {self, member}},
      {2, 1, 48006, 11, 46, 2, {}},  // a leader without seats
      {0, 1, 48007, 11, 46, 2, {}},  // not in a vehicle
  };
  player_->BodyType = 1;
  figure_->BodyType = 1;
  for (const auto& c : cases) {
    // Replaced for every row, so that the kind under test is the one the drawing asks for.
    FigureNeighbours.VehicleKind = [&c](const THuman&) { return c.kind; };
    player_->VehicleState = c.vehicleState;
    player_->VehicleItem = c.item;
    player_->TeamRole = c.team;
    player_->TeamCount = 1;
    // Team members count from 1, so a count of 1 goes with index 1.
    player_->TeamMembers[1].Id = kListedId;
    player_->Frame = c.frame;
    figure_->SeatKind = c.memberSeat;
    // A value that stepping would change, for the check at the end of the loop.
    figure_->FrameIndex = 3;
    std::vector<std::string> log;
    SeatSink sink(log, "d");
    SeatSink memberSink(log, "m");
    player_->DrawVehicleSeats(sink, memberSink);
    EXPECT_EQ(log, c.drawn) << int{c.team} << " " << c.item << " " << int{c.frame};
    EXPECT_EQ(figure_->FrameIndex, 3) << "the member's own animation is not stepped";
  }
}

TEST(VehicleSeats, AFileVehicleSeatsByItsRecordsLayout) {
  // Kinds 23..25 are file records 1..3; kind 26 has no record. Kind 23 is among the kinds
  // that seat nobody apart, whatever its record says.
  rTrafficSettingData.Count = 3;
  // Records count from 1, so three records need four places and the first is unused.
  rTrafficSettingData.Records.assign(4, rTrafficSetting{});
  rTrafficSettingData.Records[1].TrafficShowOrder = 5;
  rTrafficSettingData.Records[2].TrafficShowOrder = 5;
  rTrafficSettingData.Records[3].TrafficShowOrder = 2;
  // With no layout argument the function looks the layout up by kind. Kind 24 is record 2 with
  // layout 5, so in frame 49 step 1 draws seat 3; kind 25 is record 3 with layout 2 and behaves as
  // kind 1 does. Kinds 11 and 1 need no record.
  const struct {
    uint8_t frame, kind;
    int step;
    uint8_t seat;
  } cases[] = {{46, 24, 4, 3}, {49, 24, 1, 3}, {22, 25, 1, 1}, {22, 25, 2, 0}, {46, 23, 4, 0},
               {46, 26, 4, 0}, {22, 26, 1, 0}, {49, 11, 1, 3}, {22, 1, 1, 1}};
  for (const auto& c : cases)
    EXPECT_EQ(SeatOfPassenger(c.frame, 0, c.kind, c.step), c.seat)
        << int{c.kind} << " " << int{c.frame} << " " << c.step;
  EXPECT_EQ(GetTrafficSeatLayout(11), 0);
  // Empties the global table again; kind 24, which gave seat 3 for this frame and step above, then
  // has no layout and gives 0.
  ClearTrafficSettingDatas();
  EXPECT_EQ(SeatOfPassenger(46, 0, 24, 4), 0);
}

TEST(MakingTimer, TotalsAndBarWidths) {
  // The total is minutes times 60 times count, then reduced: 1200 seconds become 924 at 77 % and
  // 120 with quick making. Time done is cut to whole seconds, so 600999 ms count as 600, and the
  // bar is 47 * 600 / 1200 = 23.5, cut to 23.
  const struct {
    int32_t minutes, count;
    bool quick;
    int32_t bits;
    int64_t doneMs;
    int32_t total, left, bar;
  } cases[] = {
      {10, 2, false, 0, 0, 1200, 1200, 0},         // 20 minutes, nothing done
      {10, 2, false, 0, 600999, 1200, 600, 23},    // half: 47 x 600 / 1200
      {10, 2, false, 15, 0, 924, 924, 0},          // all four bits: 77 %
      {10, 2, false, 1, 1020000, 1020, 0, 47},     // 85 %, done
      {10, 2, true, 15, 60000, 120, 60, 23},       // quick making ignores the bits
      {10, 2, false, 0, 2000000, 1200, -800, 47},  // late: the bar stays full
      {0, 3, false, 0, 5000, 0, -4, 47},           // no time counts as one second
      {10, -1, false, 0, -5, -600, 1, 0},  // below one second counts as one; no time before 0
  };
  for (const auto& c : cases) {
    const TMakingProgress p = MakingProgress(c.minutes, c.count, c.quick, c.bits, c.doneMs);
    // The total is given as worked out, even 0 or -600. Only the time left and the bar take it as
    // one second: 1 - 5 gives -4.
    EXPECT_EQ(p.Total, c.total) << c.minutes << " " << c.doneMs;
    EXPECT_EQ(p.Left, c.left) << c.minutes << " " << c.doneMs;
    EXPECT_EQ(p.BarWidth, c.bar) << c.minutes << " " << c.doneMs;
  }
}

TEST_F(FigureDataTest, TheMakingTimerWorksOutThePlayersRunningJob) {
  std::vector<int> asked;
  FigureDataNeighbours.MakingRecord = [&asked](int slot) {
    asked.push_back(slot);
    // Slot 2 has recipe 5000, three pieces and 30000 ms already done; other slots have recipe 0,
    // which means no product.
    return TMakingRecord{slot == 2 ? uint16_t{5000} : uint16_t{0}, true, 3, 30000};
  };
  FigureDataNeighbours.RecipeMinutes = [](uint16_t recipe) -> uint16_t {
    return recipe == 5000 ? 1 : 0;
  };
  const TDrawTarget target{};
  TFollowNpc& pet = OwnPet(1, kLookNpc);
  player_->DrawMakingTimer(pet, target);  // no job: nothing asked
  EXPECT_TRUE(asked.empty());
  player_->MakingSlot = 2;
  player_->MakingStart = clock.GetTickCount();
  clock.Advance(60000);
  player_->DrawMakingTimer(pet, target);
  // One minute for each of three pieces.
  EXPECT_EQ(player_->MakingTimeTotal, 180);
  EXPECT_EQ(player_->MakingTimeLeft, 90);   // a minute now and half a minute before
  player_->Effects.TimedEffectBits = 0x02;  // quick making for slot 2
  player_->DrawMakingTimer(pet, target);
  EXPECT_EQ(player_->MakingTimeTotal, 18);
  // The 90 seconds done now stand against a total of 18.
  EXPECT_EQ(player_->MakingTimeLeft, -72);
  player_->MakingSlot = 1;  // a slot without a product changes nothing
  player_->DrawMakingTimer(pet, target);
  EXPECT_EQ(player_->MakingTimeTotal, 18);
  // One question per draw with a job. The draw without a job asked nothing, and slot 1 was asked
  // about before it was found empty.
  EXPECT_EQ(asked, (std::vector<int>{2, 2, 1}));
  // The first hook holds a reference to the local vector above, so it is dropped before that goes.
  FigureDataNeighbours.MakingRecord = nullptr;
  FigureDataNeighbours.RecipeMinutes = nullptr;
}

TEST_F(FigureDataTest, TheMakingTimerStandsOverWhoeverMakesTheJob) {
  std::vector<const THuman*> drawnOver;
  FigureNeighbours.DrawMakeThingTimer = [&drawnOver](THuman& figure, const TDrawTarget&) {
    drawnOver.push_back(&figure);
  };
  const TDrawTarget target{};
  TFollowNpc& pet = OwnPet(1, kLookNpc);
  pet.Shown = 1;
  player_->Shown = 1;
  struct Row {
    const char* what;
    int32_t makerPet;
    int32_t makerId;
    std::vector<const THuman*> drawn;
  };
  // Slot 0 means the player works alone. Otherwise the partner's id decides: the last row names
  // another partner, so the timer appears over neither figure, not even over the player.
  const std::vector<Row> rows = {
      {"the player makes it himself", 0, 0, {player_.get()}},
      {"the pet is the partner that makes it", 1, pet.Id, {&pet}},
      {"another partner makes it", 2, pet.Id + 1, {}},
  };
  for (const Row& r : rows) {
    drawnOver.clear();
    player_->MakerPetSlot = r.makerPet;
    player_->MakerPartnerId = r.makerId;
    // Both figures are drawn for every row, so a timer over the wrong one, or over both, would
    // show.
    player_->DrawInScene(target);
    pet.DrawInScene(target);
    EXPECT_EQ(drawnOver, r.drawn) << r.what;
  }
  player_->MakerPetSlot = 0;
  player_->MakerPartnerId = 0;
  FigureNeighbours.DrawMakeThingTimer = nullptr;
}

TEST_F(FigureDataTest, PetValuesGoToThePetOfTheirSlot) {
  TFollowNpc& pet = OwnPet(3, kLookNpc);
  player_->SetPetValueA(3, 7);
  player_->SetPetValueB(3, -2);
  // Must be ignored without harm to the pet in slot 3, whose value is still 7 below.
  player_->SetPetValueA(5, 9);  // no such slot
  EXPECT_EQ(pet.ValueA, 7);
  EXPECT_EQ(pet.ValueB, -2);
}

TEST_F(FigureDataTest, TheWorldPkListFindsAndCopiesItsPlayers) {
  TWorldPKManage list;
  // 0 means not found, which works because the entries count from 1 to 100.
  EXPECT_EQ(list.IndexOfId(kListedId), 0);
  EXPECT_EQ(list.Entry(0), nullptr);
  EXPECT_EQ(list.Entry(101), nullptr);
  // The last entry, so the search has to run through the whole list to find it.
  TWorldPKPlayers& listed = *list.Entry(100);
  // Entries are other players from the start; the copy below is turned into kKindPlayer, so the
  // kind is not carried over.
  EXPECT_EQ(listed.Kind, kKindOtherPlayer);
  EXPECT_EQ(listed.Pet(1)->Shown, 0);
  listed.Id = kListedId;
  listed.Name = "Rival";
  listed.BodyType = 3;
  listed.BodyLook = 2;
  listed.Equip[2].ItemId = 77;
  listed.LookPattern.fill(6);
  EXPECT_EQ(list.IndexOfId(kListedId), 100);
  THuman fighter(-2);
  list.CopyToFigure(kFarId, fighter);
  // A failed search leaves the fighter as it was instead of copying an empty entry.
  EXPECT_EQ(fighter.Id, 0) << "not listed: nothing";
  list.CopyToFigure(kListedId, fighter);
  EXPECT_EQ(fighter.Id, kListedId);
  EXPECT_EQ(fighter.Kind, kKindPlayer);
  EXPECT_EQ(fighter.BodyType, 3);
  EXPECT_EQ(fighter.Name, "Rival");
  EXPECT_EQ(fighter.Equip[2].ItemId, 77);
  EXPECT_EQ(fighter.LookPattern[44], 6);
  EXPECT_EQ(fighter.FigureHeight, 90);
  // A transformed fighter keeps its body and wears its NPC's groups.
  THuman transformed(-2);
  // Set before the copy, because the copy looks at it to choose between the listed look and the
  // NPC's.
  transformed.TransformNpcId = kLookNpc;
  list.CopyToFigure(kListedId, transformed);
  EXPECT_EQ(transformed.BodyType, 0);
  EXPECT_EQ(transformed.LookPattern[0], 1);
  EXPECT_EQ(transformed.LookPattern[27], 6) << "group 4 only for NPCs that keep their weapons";
}

TEST_F(FigureDataTest, HomeUtensilTestsReadTheFurnitureOnce) {
  // Records 1..4 hold a tool bench (tool kind 1, bit 1), a bench of bit 2 twice and a
  // maid's cupboard; record 131 lies outside the home's list.
  std::array<uint16_t, 132> furniture{};
  furniture[1] = 100;
  furniture[2] = 101;
  furniture[3] = 102;
  furniture[4] = 101;
  furniture[131] = 103;
  bool home = false;
  // The index is used as it comes, so the array reaches to 131 and would give the tool bench there
  // to code that read too far.
  FigureDataNeighbours.HomeFurnitureItem = [&furniture](int index) {
    return furniture[static_cast<size_t>(index)];
  };
  FigureDataNeighbours.InOwnHome = [&home] { return home; };
  FigureDataNeighbours.ToolKind = [](uint16_t item) { return item == 100 || item == 103 ? 1 : 0; };
  FigureDataNeighbours.WorkbenchBit = [](uint16_t item) {
    return item == 100 ? 1 : item == 101 ? 2 : item == 103 ? 8 : 0;
  };
  FigureDataNeighbours.MaidLookCode = [](uint16_t item) { return item == 102 ? 4 : 0; };
  TPlayer& p = Player();
  EXPECT_FALSE(p.HasToolUtensil()) << "not at home";
  home = true;
  EXPECT_TRUE(p.HasToolUtensil());
  EXPECT_TRUE(p.HasHomeUtensilOfKind());
  p.Equip[3].ItemId = 100;
  EXPECT_EQ(p.HandToolKind(), 1);
  p.CollectHomeUtensilFlags();
  // Bits 1, 2 and 2 again are joined, not added: the result is 3 and not 5. The 8 of record 131
  // must not be in it.
  EXPECT_EQ(p.WorkbenchBits, 3);
  furniture[2] = 103;
  p.CollectHomeUtensilFlags();
  EXPECT_EQ(p.WorkbenchBits, 3) << "once per home load";
  // Clears the mark that the furniture has been read, so the next call reads it afresh: 1, 8 and 2
  // make 11.
  p.ResetForScene();
  p.CollectHomeUtensilFlags();
  EXPECT_EQ(p.WorkbenchBits, 11);
  furniture.fill(0);
  // No reset comes before this, so these two tests look at the furniture itself and not at the
  // collected bits.
  EXPECT_FALSE(p.HasToolUtensil());
  EXPECT_FALSE(p.HasHomeUtensilOfKind());
}

// The groups are lists of ids with gaps, not ranges: 19053 lies between 19052 and 19058 but is not
// in the first.
TEST(FigureIds, Groups) {
  for (int32_t id : {19052, 19058, 19061, 19069, 19071}) EXPECT_TRUE(IsNpcGroupA(id)) << id;
  for (int32_t id : {19053, 19062, 19072}) EXPECT_FALSE(IsNpcGroupA(id)) << id;
  for (int32_t id : {18061, 18063, 18068, 18072}) EXPECT_TRUE(IsNpcGroupB(id)) << id;
  for (int32_t id : {18062, 18067, 18073}) EXPECT_FALSE(IsNpcGroupB(id)) << id;
}

TEST_F(FigureDataTest, TheNewYearCountdownSaysEachSecondAndEndsWithItsFilm) {
  TFCtrl ctrl;
  FCtrl = &ctrl;
  TPlayer& p = Player();
  p.CountdownRunning = 1;
  p.CountdownValue = 2;
  uint32_t now = 10000;
  // The first call only notes the time, 10000. One second counts from there, so 10999 changes
  // nothing and 11000 takes the value from 2 to 1.
  TickNewYear(now);  // taken up
  TickNewYear(now += 999);
  EXPECT_EQ(p.CountdownValue, 2);
  TickNewYear(now += 1);
  TickNewYear(now += 1000);
  EXPECT_EQ(chat_, (std::vector<std::string>{"255 " + S("倒數1秒"_b5),
                                             "255 " + S("恭祝各位玩家2018年新年快樂！！"_b5)}));
  // The greeting comes at 12000, when the value reaches 0, and the film one second later.
  EXPECT_TRUE(films_.empty());
  TickNewYear(now += 1000);
  EXPECT_EQ(p.CountdownRunning, 0);
  EXPECT_EQ(films_, std::vector<int32_t>{25143});
}

TEST_F(FigureDataTest, TheCastleCountdownRunsOutOfFightsInSiegeScenes) {
  TPlayer& p = Player();
  // Keeps the map's view of the player, whose scene is changed below, and puts it back at the end.
  ScopedGlobal<TMapPlayerView> scene(MapPlayer);
  MapPlayer.SetScene(10501);  // no castle's
  p.CastleCounter = 3;
  TickCastleCountdown(p, 1000);
  EXPECT_EQ(p.CastleCounting, 0) << "outside a siege scene";
  MapPlayer.SetScene(10065);  // the first castle's siege scene
  // The first call in a siege scene starts the count and takes nothing off; the second at 2000
  // makes it 2, and the half second up to 2500 is too short.
  TickCastleCountdown(p, 1000);
  EXPECT_EQ(p.CastleCounting, 1);
  TickCastleCountdown(p, 2000);
  TickCastleCountdown(p, 2500);
  EXPECT_EQ(p.CastleCounter, 2);
  p.InFight = 2;
  // A fight stops the count at once: the 1.5 seconds since 2500 are not taken off, and the counter
  // keeps its 2.
  TickCastleCountdown(p, 4000);
  EXPECT_EQ(p.CastleCounting, 0);
  EXPECT_EQ(p.CastleCounter, 2);
}

TEST_F(FigureDataTest, AutoFightChargesSkipOnceAndForgetTheirKindAtZero) {
  TPlayer& p = Player();
  p.AddAutoFightCharges(1, 250);
  p.AddAutoFightCharges(1, 250);
  // 500 charges stop at 255.
  EXPECT_EQ(p.AutoFightCharges, 255);
  p.AutoFightCharges = 1;
  p.AutoFightSkip = 1;
  // The skip is used up in place of a charge; the next use takes the last charge and with it the
  // pill's kind.
  p.UseAutoFightCharge();
  EXPECT_EQ(p.AutoFightSkip, 0);
  EXPECT_EQ(p.AutoFightCharges, 1);
  p.UseAutoFightCharge();
  EXPECT_EQ(p.AutoFightCharges, 0);
  EXPECT_EQ(p.AutoFightPillKind, 0);
}

TEST_F(FigureDataTest, CutMessagesChangeNothing) {
  figure_->BodyType = 2;
  g_HumManage->IntTable = {5};
  // Each ends inside a field or before its last one: no model, half an id, no value, one byte of a
  // word, two of a number's four, half an NPC id and half a count.
  for (const char* cut : {"05 0C 04030201", "17 84 0403", "5C 04030201", "25 07 04030201 34",
                          "08 03 04030201 30 02 0500", "17 A2 09 02 14", "01 20 0200"}) {
    Dispatch(cut);
  }
  EXPECT_EQ(figure_->BodyType, 2);
  EXPECT_EQ(WHumManage->FindById(kListedId)->DisplayByte, 0);
  EXPECT_EQ(figure_->ArenaValueA, 0);
  EXPECT_EQ(WHumManage->FindById(kListedId)->HpBonus, 0);
  // The count was not whole, so the table was not emptied first.
  EXPECT_EQ(g_HumManage->IntTable, std::vector<int32_t>{5});
}

}  // namespace

}  // namespace figure_data_messages_test

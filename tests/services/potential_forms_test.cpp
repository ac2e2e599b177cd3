// The potential windows: the rows, the refusals of the stones, the untradeable question, the
// skills a failed raise would cost, the requests' bytes and the results.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/DZ_Player.h"
#include "characters/PetMessageNeighbours.h"
#include "graphics/wb_tpu_chin.h"
#include "items/ItemRuleNeighbours.h"
#include "items/RE_ItemGrid.h"
#include "services/PotentialForms.h"
#include "services/services_fixture.h"
#include "support/GameRules.h"
#include "world/AC_Npc.h"
#include "world/AC_Skill.h"

namespace potential_forms_test {

namespace {

using namespace services_fixture;

constexpr int32_t kPetNpc = 4201;        // no grow key, no reborn origin
constexpr int32_t kGrowingPet = 4202;    // grow key 3
constexpr int32_t kMercenaryPet = 4203;  // a mercenary: never listed
constexpr uint8_t kStoneSlot = 17;
constexpr uint8_t kResetSlot = 18;

class PotentialTest : public ServicesTest {
 protected:
  PotentialTest() {
    std::vector<TItemRecord> records = Records();
    for (uint16_t id : {34269, 34289, 34350, 34351})
      records.push_back(Record(id, "S" + std::to_string(id)));
    items.Load(datwriters::MakeItemDat(records));
    TNpcRecord pet;
    pet.Id = kPetNpc;
    pet.Name = "Pet";
    TNpcRecord growing = pet;
    growing.Id = kGrowingPet;
    growing.GrowKey = 3;
    TNpcRecord mercenary = pet;
    mercenary.Id = kMercenaryPet;
    mercenary.Mercenary = 1;
    npcs.Load(datwriters::MakeNpcDat({pet, growing, mercenary}));
    player.Kind = kKindPlayer;
    raise = &h.AddWindow<TPotentialForm>();
    PotentialForm = raise;
    reset = &h.AddWindow<TPotentialReturnForm>();
    PotentialReturnForm = reset;
    InstallPotentialForms();
  }
  TFollowNpc& AddPet(int32_t npc) {
    const int slot = player.PetJoins(npc);
    EXPECT_NE(slot, 0);
    TFollowNpc& pet = *player.Pet(slot);
    pet.Present = 1;
    return pet;
  }
  std::string Said() const {
    if (stateNotices.empty()) return {};
    const std::string& last = stateNotices.back();
    return last.substr(0, last.rfind(' '));
  }
  // Opens the raise window as the stone of `kind` in a bag slot of its own (17 for 34269).
  void OpenRaise(uint8_t kind) {
    const auto slot = static_cast<uint8_t>(kind == 0 ? kStoneSlot : kStoneSlot + 2 + kind);
    PutInBag(slot, kPotentialStones[kind], 3);
    OpenItemWindow(slot, kPotentialStones[kind]);
  }
  void AnswerOk() {
    ASSERT_TRUE(speaker->Visible);
    for (int i = 0; i < 50 && !speaker->TextShown; ++i) h.Frame();
    h.ClickOn(*speaker->OkButton);
  }

  TFNpc npcs;
  TPotentialForm* raise = nullptr;
  TPotentialReturnForm* reset = nullptr;

 private:
  ScopedGlobal<TFNpc*> g0_{FNpc, &npcs};
  ScopedGlobal<TPotentialForm*> g1_{PotentialForm};
  ScopedGlobal<TPotentialReturnForm*> g2_{PotentialReturnForm};
  ScopedGlobal<TItemRuleNeighbours> g3_{ItemRuleNeighbours};
  ScopedGlobal<TPetMessageNeighbours> g4_{PetMessageNeighbours};
};

TEST_F(PotentialTest, TheRowsAreThePlayerAndThePetsButMercenaries) {
  AddPet(kPetNpc);
  AddPet(kMercenaryPet);
  AddPet(kGrowingPet);
  OpenRaise(0);
  ASSERT_TRUE(raise->Visible);
  EXPECT_EQ(raise->StoneKind, 0);
  ASSERT_EQ(raise->Rows(), 3);
  EXPECT_EQ(raise->RowSlot(0), 0);
  EXPECT_EQ(raise->RowSlot(1), player.PetSlotById(kPetNpc));
  EXPECT_EQ(raise->RowSlot(2), player.PetSlotById(kGrowingPet));
  PutInBag(kResetSlot, kPotentialResetItem);
  OpenItemWindow(kResetSlot, kPotentialResetItem);
  ASSERT_TRUE(reset->Visible);
  EXPECT_EQ(reset->Rows(), 2) << "no player row";
  EXPECT_EQ(reset->RowSlot(0), player.PetSlotById(kPetNpc));
  // The shown attributes are without the bonus.
  player.PotentialLevel = 5;
  player.Str = 100;
  raise->SelectRow(0);
  EXPECT_EQ(raise->ShownPotential, 5);
  EXPECT_EQ(raise->ShownAttributes[0], 100 - PotentialLevelBonus[5]);
}

TEST_F(PotentialTest, RaiseGoldenBytesAndTheStonesRefusals) {
  OpenRaise(0);
  raise->Confirm();
  AnswerOk();
  EXPECT_EQ(sent, (std::vector<std::string>{"17 7E 11 00"}));
  EXPECT_TRUE(raise->ConfirmedOnce);
  // Potential 12 refuses every stone.
  player.PotentialLevel = 12;
  for (uint8_t kind = 0; kind < 3; ++kind) {
    raise->Hide();
    OpenRaise(kind);
    raise->Confirm();
    EXPECT_EQ(Said(), "角色潛能已激發至上限"_b5) << int{kind};
  }
  // 34289 at 9 is refused, at 10 sent.
  player.PotentialLevel = 9;
  raise->Hide();
  OpenRaise(1);
  raise->Confirm();
  EXPECT_EQ(Said(), "角色潛能值未滿10，無法使用"_b5);
  EXPECT_EQ(sent.size(), 1u);
  player.PotentialLevel = 10;
  raise->Confirm();
  AnswerOk();
  EXPECT_EQ(sent.size(), 2u);
}

// A pet at potential 0 without a grow key asks the untradeable question every time.
TEST_F(PotentialTest, TheUntradeableQuestionIsAskedOnTheSecondUseToo) {
  const TFollowNpc& pet = AddPet(kPetNpc);
  const int slot = player.PetSlotById(kPetNpc);
  OpenRaise(0);
  raise->SelectRow(1);
  for (int use = 0; use < 2; ++use) {
    speaker->Hide();
    raise->Confirm();
    ASSERT_TRUE(speaker->Visible) << use;
    std::string text;
    for (const std::string& line : speaker->Lines) text += line;
    EXPECT_NE(text.find("該寵物將"_b5), std::string::npos) << use;
    AnswerOk();
  }
  EXPECT_EQ(sent.back(), "17 7E 11 0" + std::to_string(slot));
  EXPECT_EQ(pet.PotentialLevel, 0);
  // A pet with a grow key asks only the first time.
  AddPet(kGrowingPet);
  raise->FillTargetList();
  raise->SelectRow(2);
  speaker->Hide();
  sent.clear();
  raise->Confirm();
  EXPECT_FALSE(speaker->Visible);
  EXPECT_EQ(sent.size(), 1u);
}

// A failed raise from potential 3 costs table[3] - table[2] = 1 of each attribute: the skills
// whose requirements then fail are named in the question.
TEST_F(PotentialTest, ThePlayerIsToldTheSkillsAFailedRaiseWouldCost) {
  ASSERT_EQ(PotentialLevelBonus[3] - PotentialLevelBonus[2], 1);
  std::vector<TSkillRecord> records;
  for (uint16_t id : {15085, 11085, 15074}) {
    TSkillRecord r;
    r.Id = id;
    r.Name = "K" + std::to_string(id);
    r.Type = 1;
    r.Key = static_cast<uint16_t>(id == 15085 ? 20 : id == 11085 ? 21 : 22);
    records.push_back(r);
  }
  TFSkill skills;
  skills.Load(datwriters::MakeSkillDat(records));
  ScopedGlobal<TFSkill*> g{FSkill, &skills};
  player.Career = 1;
  player.SkillLevels[20].Level = 1;
  player.SkillLevels[21].Level = 1;
  player.PotentialLevel = 3;
  player.Str = 20;  // the first skill asks for 20
  player.Con = player.Int = player.Wis = player.Agi = 100;
  OpenRaise(0);
  raise->Confirm();
  ASSERT_TRUE(speaker->Visible);
  std::string text;
  for (const std::string& line : speaker->Lines) text += line;
  EXPECT_NE(text.find("K15085"), std::string::npos) << text;
  EXPECT_NE(text.find("K11085"), std::string::npos) << text;
  EXPECT_EQ(text.find("K15074"), std::string::npos) << "not learned";
  // One point more and nothing is lost: the plain question.
  speaker->Hide();
  player.Str = 21;
  raise->Confirm();
  text.clear();
  for (const std::string& line : speaker->Lines) text += line;
  EXPECT_EQ(text.find("K15085"), std::string::npos) << text;
}

TEST_F(PotentialTest, ResultsRaiseAndResetAndBadOnesChangeNothing) {
  TFollowNpc& pet = AddPet(kGrowingPet);
  const int slot = player.PetSlotById(kGrowingPet);
  OpenRaise(1);
  raise->FrameCounters[3] = 7;
  Rev(23, "D5 01 00 04");
  EXPECT_EQ(player.PotentialLevel, 4);
  EXPECT_EQ(raise->ShownPotential, 4);
  EXPECT_EQ(raise->FrameCounters[3], 0) << "the newly lit mark starts its flame";
  for (const char* hex : {"D5 02 00 07", "D5 01 05 07", "D5 01 00 0D", "D5 01 00"}) Rev(23, hex);
  EXPECT_EQ(player.PotentialLevel, 4);
  Rev(23, "D5 01 0" + std::to_string(slot) + " 03");
  EXPECT_EQ(pet.PotentialLevel, 3);
  for (const char* hex : {"D8 02 01", "D8 01 00", "D8 01 05", "D8 01"}) Rev(23, hex);
  EXPECT_EQ(pet.PotentialLevel, 3);
  Rev(23, "D8 01 0" + std::to_string(slot));
  EXPECT_EQ(pet.PotentialLevel, 0);
}

TEST_F(PotentialTest, ResetGoldenBytesAndItsRefusals) {
  AddPet(kPetNpc);
  TFollowNpc& second = AddPet(kGrowingPet);
  ASSERT_EQ(player.PetSlotById(kGrowingPet), 2);
  PutInBag(kResetSlot, kPotentialResetItem);
  OpenItemWindow(kResetSlot, kPotentialResetItem);
  reset->SelectRow(1);
  reset->Confirm();
  EXPECT_EQ(Said(), "潛能為零，無法使用"_b5);
  second.PotentialLevel = 4;
  reset->Confirm();
  AnswerOk();
  EXPECT_EQ(sent, (std::vector<std::string>{"17 82 12 02"}));
  // A full bag refuses.
  for (int slot = 1; slot <= kBagSlots; ++slot)
    if (stores.Bag[slot].Count == 0) PutInBag(slot, kGem);
  reset->Confirm();
  EXPECT_EQ(Said(), "最少要空出一格物品欄才可以使用"_b5);
  EXPECT_EQ(sent.size(), 1u);
}

// The dial: the lit marks with the large flame, the raise window's next mark with the small
// one; each drawn flame a frame on per drawing.
TEST_F(PotentialTest, TheDialLightsAsManyMarksAsThePotential) {
  OpenRaise(0);
  raise->ShownPotential = 2;
  raise->FrameCounters = {0, 5, 11};
  const std::vector<TDialPiece> dial = raise->Dial();
  EXPECT_EQ(dial, (std::vector<TDialPiece>{
                      {"Icon_PotentialMark_1", {201, 259}, {}},
                      {"PotentialFire1", {203, 248}, Bounds(0, 0, 16, 26)},
                      {"Icon_PotentialMark_1", {230, 277}, {}},
                      {"PotentialFire1", {232, 266}, Bounds(16, 0, 16, 26)},
                      {"Icon_PotentialMark_1", {245, 305}, {}},
                      {"PotentialFire2", {252, 306}, Bounds(24, 0, 8, 14)},
                  }));
  raise->Draw();
  EXPECT_EQ(raise->FrameCounters[0], 1);
  EXPECT_EQ(raise->FrameCounters[2], 0) << "11 wraps to 0";
  EXPECT_EQ(raise->FrameCounters[3], 0) << "an unlit mark waits";
  raise->ShownPotential = 12;
  EXPECT_EQ(raise->Dial().size(), 24u) << "no next mark at the top";
  // The reset window shows no next mark.
  reset->ShownPotential = 1;
  EXPECT_EQ(reset->Dial().size(), 2u);
  EXPECT_EQ(reset->Dial()[0].At, (TPoint{207, 221}));
}

// The rows' texts: name, level right-aligned at 165, the potential in red just before "/12"
// (right-aligned at 228); the selected character's attributes without the bonus and the bonus
// itself: "+" in red on the raise window, "-" in blue on the reset window and only above 0.
TEST_F(PotentialTest, TheRowsTextsAndTheAttributesWithTheirBonus) {
  TFollowNpc& pet = AddPet(kPetNpc);
  pet.Name = "Wolfy";
  pet.Level = 7;
  pet.PotentialLevel = 4;
  pet.Str = 50;
  player.Name = "Hero";
  player.Level = 30;
  player.PotentialLevel = 3;
  player.Str = 80;
  OpenRaise(0);
  ASSERT_EQ(raise->Rows(), 2);
  const std::vector<TPotentialText> texts = raise->Texts();
  ASSERT_GE(texts.size(), 8u);
  EXPECT_EQ(texts[0], (TPotentialText{{70, 86}, "Hero", kPotentialTextColour}));
  EXPECT_EQ(texts[1].Text, "30");
  EXPECT_EQ(texts[1].At.X + TextWidth("30", TTextStyle{}), 32 + 165);
  EXPECT_EQ(texts[2].Text, "3");
  EXPECT_EQ(texts[2].Colour, kPotentialRed);
  EXPECT_EQ(texts[3].Text, "/12");
  EXPECT_EQ(texts[3].At.X + TextWidth("/12", TTextStyle{}), 32 + 228);
  EXPECT_EQ(texts[2].At.X + TextWidth("3", TTextStyle{}), texts[3].At.X) << "just before it";
  EXPECT_EQ(texts[4], (TPotentialText{{70, 120}, "Wolfy", kPotentialTextColour}));
  EXPECT_EQ(texts[6].Text, "4");
  // Row 0 selected: five attributes from (60, 274), each with "+3" (the bonus of potential 3).
  ASSERT_EQ(texts.size(), 18u);
  EXPECT_EQ(texts[8],
            (TPotentialText{
                {60, 274}, std::to_string(80 - PotentialLevelBonus[3]), kPotentialTextColour}));
  EXPECT_EQ(texts[9], (TPotentialText{{86, 274}, "+3", kPotentialRed}));
  EXPECT_EQ(texts[17].At, (TPoint{86, 338}));

  PutInBag(kResetSlot, kPotentialResetItem);
  OpenItemWindow(kResetSlot, kPotentialResetItem);
  ASSERT_TRUE(reset->Visible);
  std::vector<TPotentialText> shown = reset->Texts();
  ASSERT_EQ(shown.size(), 4u + 10u);
  EXPECT_EQ(shown[4],
            (TPotentialText{
                {66, 236}, std::to_string(50 - PotentialLevelBonus[4]), kPotentialTextColour}));
  EXPECT_EQ(shown[5], (TPotentialText{{92, 236}, "-4", kPotentialBlue}));
  pet.PotentialLevel = 0;
  reset->SelectRow(0);
  shown = reset->Texts();
  EXPECT_EQ(shown.size(), 4u + 5u) << "no bonus at potential 0";
}

// The preview takes the selected character: the player's look, or the pet.
TEST_F(PotentialTest, ThePreviewFollowsTheSelectedRow) {
  AddPet(kPetNpc);
  player.Name = "Hero";
  OpenRaise(0);
  EXPECT_EQ(raise->Preview->Name, "Hero");
  raise->SelectRow(1);
  EXPECT_EQ(raise->Preview->Id, kPetNpc);
  raise->Draw();  // the figure, the texts and the stone's cell drawn without a display
}

TEST(PotentialPreview, ATallFigureIsMovedByItsRecordsBytes) {
  struct TCase {
    uint8_t Size, Kind;
    int32_t Height, Offset;
  };
  for (const TCase c :
       {TCase{0, 0, 90, 0}, TCase{0, 0, 130, 40}, TCase{0, 1, 120, 0}, TCase{0, 1, 150, 22},
        TCase{1, 0, 100, -20}, TCase{1, 1, 83, -17}, TCase{2, 0, 200, 0}})
    EXPECT_EQ(PotentialPreviewOffset(c.Size, c.Kind, c.Height), c.Offset)
        << int{c.Size} << " " << int{c.Kind} << " " << c.Height;
}

}  // namespace

}  // namespace potential_forms_test

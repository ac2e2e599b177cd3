// The comparison beside the item pop-up: who wears the hovered item's slot, the worn piece's
// lines with their bonuses, and where the two windows stand on the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/DZ_Player.h"
#include "hud/HudNeighbours.h"
#include "hud/Se_PopInfoForm.h"
#include "items/Se_EquipForm2.h"
#include "services/EquipCompareForm.h"
#include "services/services_fixture.h"
#include "world/AC_Npc.h"

namespace equip_compare_form_test {

namespace {

using namespace services_fixture;

// The fixture's constructor gives each of these ids an item record. 9999 must stay out of the
// list, because one test asks for it as an unknown item.
enum : uint16_t {
  kVest = 7001,      // worn in slot 2
  kCoat = 7002,      // wearer code 1, slot 2
  kWindCoat = 7003,  // wearer code 12
  kPetCoat = 7004,   // wearer code 0, pets too
  kSaddle = 25208,   // slot 2, wearer code 9 (pets of form 0 only)
  kPetVest = 7005,
  kTimedVest = 7006,
  kToolVest = 7007,  // kind 135 with uses
  kHugeUses = 7008,
  kLongName = 7009,
};
constexpr uint16_t kPetNpc = 5001;
constexpr uint16_t kRidingPetNpc = 5002;

// The third argument, 2, puts the piece in the slot that the tests compare, so only the wearer
// code and the fields a caller adds afterwards set the records apart.
TItemRecord Wearable(uint16_t id, uint8_t code, const std::string& name = "Piece") {
  TItemRecord r = Record(id, name, 2);
  r.UseTarget = code;
  r.Description = "D";
  return r;
}

// Each test starts with a vest in the player's slot 2, two pet records that differ in form, and
// both windows reachable through their globals. Tests then ask about the wearer, the text lines or
// the placement.
class EquipCompareTest : public ServicesTest {
 protected:
  EquipCompareTest() {
    std::vector<TItemRecord> records = Records();
    TItemRecord vest = Wearable(kVest, 0, "Vest");
    vest.Effect1 = 25;
    // Effect values are stored around 100, so 95 reads as a bonus of -5.
    vest.Effect1Value = 95;
    records.push_back(vest);
    records.push_back(Wearable(kCoat, 1, "Coat"));
    records.push_back(Wearable(kWindCoat, 12));
    records.push_back(Wearable(kPetCoat, 0));
    records.push_back(Wearable(kSaddle, 9));
    records.push_back(Wearable(kPetVest, 0));
    TItemRecord timed = Wearable(kTimedVest, 0);
    timed.TimeLimit = 48;
    records.push_back(timed);
    TItemRecord tool = Wearable(kToolVest, 0);
    tool.Kind = 135;
    tool.UseCount = 10;
    records.push_back(tool);
    TItemRecord huge = Wearable(kHugeUses, 0);
    huge.Kind = 135;
    huge.UseCount = 300;
    records.push_back(huge);
    // A name of the record's full 14 bytes, all double-byte characters.
    records.push_back(Wearable(kLongName, 0, "長長長長長長長"_b5));
    items.Load(datwriters::MakeItemDat(records));
    TNpcRecord pet;
    pet.Id = kPetNpc;
    TNpcRecord riding;
    riding.Id = kRidingPetNpc;
    // This sets the riding pet apart from kPetNpc, whose record leaves the field at its default.
    riding.DirectionScheme = 1;
    npcs.Load(datwriters::MakeNpcDat({pet, riding}));
    player.Equip[2].ItemId = kVest;
    popup = &h.AddWindow<TSe_PopInfoForm>();
    Se_PopInfoForm = popup;
    form = &h.AddWindow<TEquipCompareForm>();
    EquipCompareForm = form;
    InstallEquipCompareForm();
  }
  // The defaults describe a hovered cell that may be compared: kind 1 with the switch on. A null
  // pet asks about the player alone.
  bool Compared(uint16_t itemId, const THuman* pet = nullptr, uint8_t kind = 1,
                uint8_t compareSwitch = 1) const {
    return CompareWearer(items, &npcs, itemId, kind, compareSwitch, player, pet).Wearer != nullptr;
  }
  // The piece stays in the player's slot 2 after the call. Set context.Now beforehand when the
  // piece has a time limit.
  std::vector<std::string> Lines(const TEquip& worn) {
    player.Equip[2] = worn;
    return CompareLines(items, player, 2, context);
  }
  // The flag makes the follower count as a pet rather than a partner, and the vest fills the slot
  // to compare. The reference points at the player's own follower, so a test can change it later.
  TFollowNpc& Pet(uint16_t npcId) {
    player.AddPet(1, npcId);
    TFollowNpc& pet = *player.Pet(1);
    pet.PetFlag = 1;
    pet.Equip[2].ItemId = kPetVest;
    return pet;
  }

  TFNpc npcs;
  TSe_PopInfoForm* popup = nullptr;
  TEquipCompareForm* form = nullptr;
  TCompareContext context;

 private:
  // Members are initialised before the constructor's body runs, so these guards are in place when
  // the body assigns the window globals and installs the form. Being declared after npcs, they are
  // also destroyed before it, while the table FNpc points to still exists.
  ScopedGlobal<TFNpc*> g0_{FNpc, &npcs};
  ScopedGlobal<TSe_PopInfoForm*> g1_{Se_PopInfoForm, nullptr};
  ScopedGlobal<TEquipCompareForm*> g2_{EquipCompareForm, nullptr};
  ScopedGlobal<THudNeighbours> g3_{HudNeighbours};
};

TEST_F(EquipCompareTest, WhoWearsTheSlot) {
  TFollowNpc& pet = Pet(kPetNpc);
  struct Case {
    const char* name;
    std::function<void()> set;
    uint16_t item;
    const THuman* wearer;
    uint8_t kind;
    uint8_t compareSwitch;
    bool compared;
  };
  // The first three rows each differ in one value from the accepted "code 1 on body 1" row, so
  // each refusal comes from the condition it names.
  const std::vector<Case> cases = {
      {"an equipment cell", [] {}, kCoat, nullptr, 2, 1, false},
      {"the switch off", [] {}, kCoat, nullptr, 1, 0, false},
      {"an unknown item", [] {}, 9999, nullptr, 1, 1, false},
      {"code 1 on body 1", [&] { player.BodyType = 1; }, kCoat, nullptr, 1, 1, true},
      {"code 1 on body 3", [&] { player.BodyType = 3; }, kCoat, nullptr, 1, 1, true},
      {"code 1 on body 2", [&] { player.BodyType = 2; }, kCoat, nullptr, 1, 1, false},
      {"code 1 on body 2 transformed from body 1",
       [&] {
         player.TransformNpcId = 12001;
         player.KeptBodyType = 1;
       },
       kCoat, nullptr, 1, 1, true},
      {"code 12 on element 4", [&] { player.Element = 4; }, kWindCoat, nullptr, 1, 1, true},
      {"code 12 on element 3", [&] { player.Element = 3; }, kWindCoat, nullptr, 1, 1, false},
      {"a player item on the pet page", [] {}, kCoat, &pet, 1, 1, false},
      {"a pet item on the pet page", [] {}, kPetCoat, &pet, 1, 1, true},
      {"a partner is no pet", [&] { pet.PetFlag = 0; }, kPetCoat, &pet, 1, 1, false},
      {"a saddle for a pet of form 0", [] {}, kSaddle, &pet, 1, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows share one player, so the values an earlier row set are put back before set()
    // applies the next row's own.
    player.BodyType = 1;
    player.Element = 0;
    player.TransformNpcId = 0;
    // The partner row clears this flag, and the saddle row after it would fail without the reset.
    pet.PetFlag = 1;
    c.set();
    EXPECT_EQ(Compared(c.item, c.wearer, c.kind, c.compareSwitch), c.compared);
  }
}

TEST_F(EquipCompareTest, ASaddleFitsAPetOfTheRidingFormWhateverItsCode) {
  player.AddPet(2, kRidingPetNpc);
  TFollowNpc& riding = *player.Pet(2);
  riding.PetFlag = 1;
  riding.Equip[2].ItemId = kPetVest;
  // Code 9 alone asks for form 0; the saddle rule clears that refusal.
  EXPECT_TRUE(Compared(kSaddle, &riding));
}

TEST_F(EquipCompareTest, EffectLinesWithAdjustmentsAndBonuses) {
  struct Case {
    const char* name;
    uint16_t code1;
    uint32_t value1;
    uint16_t code2;
    uint32_t value2;
    uint8_t refine;
    uint8_t adjust;
    std::vector<std::string> effects;
    std::string title;
  };
  // An adjustment's high nibble belongs to the first effect and its low nibble to the second. In
  // these rows a nibble takes off what it holds above 8: A turns 103 into 3 - 2 = +1, and B turns
  // 104 into 4 - 3 = +1. Refine level 3 is worth 6 points, split as 3 and 3 over two effects or
  // given whole to a single one.
  const std::vector<Case> cases = {
      {"no change", 25, 100, 26, 0, 0, 0, {}, "[ Piece ]"},
      {"minus five", 25, 95, 0, 0, 0, 0, {"Hp: -5 "}, "[ Piece ]"},
      {"plus three less two", 25, 103, 0, 0, 0, 0xA0, {"Hp: +1 "}, "[ Piece ]"},
      {"the low nibble", 210, 100, 211, 104, 0, 0x0B, {"DEF: +1 "}, "[ Piece ]"},
      {"refine 3 on two", 210, 110, 211, 105, 3, 0, {"ATK: +10 +3", "DEF: +5 +3"}, "[ Piece+3 ]"},
      {"refine 3 on one", 210, 110, 0, 0, 3, 0, {"ATK: +10 +6"}, "[ Piece+3 ]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<TItemRecord> records = Records();
    TItemRecord piece = Wearable(kVest, 0);
    piece.Effect1 = c.code1;
    piece.Effect1Value = c.value1;
    piece.Effect2 = c.code2;
    piece.Effect2Value = c.value2;
    records.push_back(piece);
    // The table is rebuilt for each row because the effects live in the item record, while refine
    // level and adjustment belong to the worn piece.
    items.Load(datwriters::MakeItemDat(records));
    TEquip worn;
    worn.ItemId = kVest;
    worn.ForgeLevel = c.refine;
    worn.Attr11 = c.adjust;
    const std::vector<std::string> lines = Lines(worn);
    // The longest row needs a title and two effects, so three lines keep the iterator range below
    // inside the vector.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], c.title);
    const std::vector<std::string> effects(lines.begin() + 1,
                                           lines.begin() + 1 + static_cast<long>(c.effects.size()));
    EXPECT_EQ(effects, c.effects);
  }
}

TEST_F(EquipCompareTest, TimeUsesAndCondition) {
  // Times are counted in days, which is why the rows divide hours by 24: 18 hours is 0.75.
  context.Now = 45000.0;
  struct Case {
    const char* name;
    uint16_t item;
    double start;
    uint8_t condition;
    std::string line;
    std::string absent;
  };
  // Condition rises with wear, from 0 when new to 250 when broken. A tool shares those 250 steps
  // among its uses: 250 / 10 gives 25 a use, but 250 / 300 in whole numbers gives 0. The expired
  // piece started 10 days ago, far beyond its 48 hours, and reads the same as one with minutes
  // left.
  const std::vector<Case> cases = {
      // 48 hours from 18 hours ago: 30 left.
      {"30 hours", kTimedVest, 45000.0 - 18.0 / 24, 0, "時效: 1天6小時"_b5, ""},
      {"20 minutes", kTimedVest, 45000.0 - (48.0 - 1.0 / 3) / 24, 0, "時效: 1小時內"_b5, ""},
      {"expired", kTimedVest, 44990.0, 0, "時效: 1小時內"_b5, ""},
      {"new", kVest, 0, 0, "狀況: 完好"_b5, ""},
      {"used", kVest, 0, 120, "狀況: 完好"_b5, ""},
      {"worn", kVest, 0, 160, "狀況: 堪用"_b5, ""},
      {"broken", kVest, 0, 250, "狀況: 毀壞"_b5, ""},
      // 10 uses of 25 condition each: condition 120 leaves ceil(130 / 25) = 6.
      {"uses left", kToolVest, 0, 120, "次數: 6次"_b5, "狀況:"_b5},
      {"uses all left", kToolVest, 0, 0, "次數: 10次"_b5, "狀況:"_b5},
      // More uses than condition steps: no line rather than a division by zero.
      {"too many uses", kHugeUses, 0, 0, "", "次數:"_b5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TEquip worn;
    worn.ItemId = c.item;
    worn.StartTime = c.start;
    worn.Condition = c.condition;
    const std::vector<std::string> lines = Lines(worn);
    // Only the start of a line has to match, so a line may carry more text after the expected
    // part.
    auto has = [&](const std::string& text) {
      for (const std::string& l : lines)
        if (l.rfind(text, 0) == 0) return true;
      return false;
    };
    // An empty text means the row skips that check; has() would find it at the start of any line.
    if (!c.line.empty()) EXPECT_TRUE(has(c.line));
    if (!c.absent.empty()) EXPECT_FALSE(has(c.absent));
    // The row's one absent text is already used for the uses line, so the missing condition line
    // is checked here.
    if (c.item == kHugeUses) EXPECT_FALSE(has("狀況:"_b5));
  }
}

TEST_F(EquipCompareTest, TheTitleKeepsWholeCharacters) {
  TEquip worn;
  worn.ItemId = kLongName;
  worn.ForgeLevel = 2;
  const std::vector<std::string> lines = Lines(worn);
  ASSERT_FALSE(lines.empty());
  // The whole title takes 2 + 14 + 4 = 20 bytes, so neither the last double-byte character nor the
  // refine suffix may be cut.
  EXPECT_EQ(lines[0], std::string("[ ") + "長長長長長長長"_b5 + "+2 ]");
}

TEST_F(EquipCompareTest, PlacedBesideThePopupAndKeptOnTheScreen) {
  // The coat has wearer code 1, so the player needs a matching body for the comparison to show at
  // all.
  player.BodyType = 1;
  struct Case {
    const char* name;
    int32_t anchorX;
    int32_t popupTop;
    int32_t popupLeft;
    int32_t left;
    int32_t top;
  };
  const int32_t popupWidth = 196;
  // The screen is 800 wide and a cell 32. With the cell at 100, the pop-up spans 132 to 328 and
  // the comparison ends at 492. With the cell at 600 the pair would reach 992, so the pop-up goes
  // to 404 and the comparison to 240.
  const std::vector<Case> cases = {
      {"room on the right", 100, 100, 132, 328, 100},
      // Past the right edge: both go left of the cell, the comparison outermost.
      {"the right edge", 600, 100, 600 - popupWidth, 600 - popupWidth - 164, 100},
      // Within 10 pixels of it: the pop-up moves so that the comparison ends at the edge.
      {"near the right edge", 400, 100, 800 - 164 - popupWidth, 400 + 32 + popupWidth, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // ShowItemCompare may move the pop-up, so each row places it afresh before the call.
    popup->SetPosition(c.anchorX + 32, c.popupTop);
    popup->SetSize(popupWidth, 100);
    HudNeighbours.ShowItemCompare(kCoat, 1, 1, c.anchorX + 32, c.anchorX);
    ASSERT_TRUE(form->Visible);
    EXPECT_EQ(popup->Left, c.popupLeft);
    EXPECT_EQ(form->Left, c.left);
    EXPECT_EQ(form->Top, c.top);
    EXPECT_EQ(form->Width, 164);
  }
  // Near the bottom both are lifted to end 25 pixels above it.
  popup->SetPosition(132, 540);
  HudNeighbours.ShowItemCompare(kCoat, 1, 1, 132, 100);
  // The screen is 600 high, which leaves 575. The pop-up, 100 high from 540, would otherwise have
  // reached 640.
  EXPECT_EQ(form->Top + form->Height, 575);
  EXPECT_EQ(popup->Top, form->Top);
  // Nothing to compare hides it, and so does the pop-up's hiding.
  HudNeighbours.ShowItemCompare(kCoat, 2, 1, 132, 100);
  EXPECT_FALSE(form->Visible);
  EXPECT_TRUE(form->Lines.empty());
  // Shown again first, so that the hiding below has a visible window to act on.
  HudNeighbours.ShowItemCompare(kCoat, 1, 1, 132, 100);
  HudNeighbours.HideItemCompare();
  EXPECT_FALSE(form->Visible);
}

TEST_F(EquipCompareTest, ThePopupEntriesReadThePlayer) {
  // The two stores hold different amounts, so an entry that read the wrong one would show.
  player.HpStore = 1234;
  player.SpStore = 99;
  EXPECT_EQ(HudNeighbours.RefillStore(1), 1234);
  EXPECT_EQ(HudNeighbours.RefillStore(2), 99);
  EXPECT_EQ(HudNeighbours.Item34649Count(), 0);
}

}  // namespace

}  // namespace equip_compare_form_test

// The dye window: the digits read at opening (the own look of a transformed player), the
// arrows' limits, the restore, the clothing's figure without equipment and the request.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/DZ_Human.h"
#include "items/ItemUseNeighbours.h"
#include "services/DyeForm.h"
#include "services/services_fixture.h"

namespace dye_form_test {

namespace {

using namespace services_fixture;

constexpr uint16_t kHairDye = 6601;
constexpr uint16_t kClothDye = 6602;

// The player's digits all start at 4 and the two dyes lie in slots 12 and 13. Each test opens the
// window with UseDye on a slot, then compares the channels with the two preview figures, Portrait
// and Standing, and with the request.
class DyeFormTest : public ServicesTest {
 protected:
  DyeFormTest() {
    std::vector<TItemRecord> records = Records();
    records.push_back(Record(kHairDye, "HairDye", 0, 56));
    records.push_back(Record(kClothDye, "ClothDye", 0, 148));
    items.Load(datwriters::MakeItemDat(records));
    form = &h.AddWindow<TTH_ChangeColorForm>();
    TH_ChangeColorForm = form;
    InstallDyeForm();
    player.LookPattern.fill(4);
    PutInBag(12, kHairDye);
    PutInBag(13, kClothDye);
  }

  TTH_ChangeColorForm* form = nullptr;

 private:
  ScopedGlobal<TTH_ChangeColorForm*> g0_{TH_ChangeColorForm};
  ScopedGlobal<TItemUseNeighbours> g1_{ItemUseNeighbours};
};

TEST_F(DyeFormTest, HairOpensAtFourAndStepsStopAtNine) {
  ItemUseNeighbours.UseDye(12);
  ASSERT_TRUE(form->Visible);
  EXPECT_EQ(form->DyeKind, 1);
  // A bar is 12 wide for each step, so 4 gives 48 and 0 gives 0.
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(form->BarWidth(i), 48) << i;
  // Six steps up from 4 would reach 10 and five down would reach -1; the channel stops at 9 and at
  // 0. Channel 1 of the hair is digit 3 of the look.
  for (int n = 0; n < 6; ++n) form->ChannelUp(1);
  EXPECT_EQ(form->CurrentChannels[1], 9);
  EXPECT_EQ(form->Portrait->LookPattern[3], 9);
  EXPECT_EQ(form->Standing->LookPattern[3], 9);
  for (int n = 0; n < 5; ++n) form->ChannelDown(3);
  EXPECT_EQ(form->CurrentChannels[3], 0);
  EXPECT_EQ(form->BarWidth(3), 0);
  // The player's own look is untouched until the server answers.
  EXPECT_EQ(player.LookPattern[3], 4);
  form->ConfirmClick();
  // After 23/38 come the dye's slot 12 and the three channels 9, 4 and 0.
  EXPECT_EQ(sent, (std::vector<std::string>{"17 26 0C 09 04 00"}));
  EXPECT_FALSE(form->Visible);
}

TEST_F(DyeFormTest, RestorePutsBothPreviewsBack) {
  ItemUseNeighbours.UseDye(12);
  form->ChannelUp(1);
  form->ChannelDown(2);
  form->RestoreOriginal();
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(form->CurrentChannels[static_cast<size_t>(i)], 4);
  for (size_t d : {3u, 4u, 5u}) {
    EXPECT_EQ(form->Portrait->LookPattern[d], 4);
    EXPECT_EQ(form->Standing->LookPattern[d], 4);
  }
}

TEST_F(DyeFormTest, ClothingShowsTheStandingFigureWithoutEquipment) {
  player.Equip[3].ItemId = 21075;
  // For clothing the first channel is read from digit 9; the 7 sets it apart from the 4 of the
  // other digits.
  player.LookPattern[9] = 7;
  ItemUseNeighbours.UseDye(13);
  EXPECT_EQ(form->DyeKind, 4);
  EXPECT_EQ(form->CurrentChannels[1], 7);
  // Worn equipment is taken off the standing figure alone; the portrait keeps it.
  EXPECT_EQ(form->Standing->Equip[3].ItemId, 0);
  EXPECT_EQ(form->Portrait->Equip[3].ItemId, 21075);
}

TEST_F(DyeFormTest, ATransformedPlayerDyesTheOwnLook) {
  player.TransformNpcId = 900;
  // While the player is transformed, the own look is in LookPattern2. Digit 3 is 2 there and 8 in
  // LookPattern, so the channel shows which one was read.
  player.LookPattern2.fill(4);
  player.LookPattern2[3] = 2;
  player.LookPattern[3] = 8;
  ItemUseNeighbours.UseDye(12);
  EXPECT_EQ(form->CurrentChannels[1], 2);
  EXPECT_EQ(form->Portrait->TransformNpcId, 0);
}

TEST_F(DyeFormTest, UsingTheDyeAgainClosesTheWindow) {
  ItemUseNeighbours.UseDye(12);
  // The second use acts as a cancel: the window closes and no request goes out.
  ItemUseNeighbours.UseDye(12);
  EXPECT_FALSE(form->Visible);
  EXPECT_TRUE(sent.empty());
}

}  // namespace

}  // namespace dye_form_test

// The small pet panel: what it draws for a pet's values (gauge fills, the level's digits, the
// experience on the status bar), where its pets come from, and where drawing stops.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/DZ_Player.h"
#include "common/scoped_global.h"
#include "common/ui_harness.h"
#include "hud/Re_MiniPetInfo.h"
#include "hud/Se_MainStatus.h"

namespace mini_pet_test {

namespace {

using testing_support::ScopedGlobal;
using testing_support::UIHarness;

// Each test gets a new harness and panel. The pictures are solid strips of known size, so an
// expected fill or digit cell can be worked out from width and height alone: the gauges are 40
// wide, and the level strip holds ten digits in 60 rows, 6 rows to a digit.
class MiniPetTest : public testing::Test {
 protected:
  MiniPetTest() {
    h.AddSolidPicture("Pet_Bmp_Hp", 40, 3, 0xFF0000);
    h.AddSolidPicture("Pet_Bmp_Sp", 40, 3, 0x0000FF);
    h.AddSolidPicture("Pet_Num_Lv_White_1", 5, 60, 0xFFFFFF);
  }
  // MiniPetNeighbours is a global, so a StoredPet answer set by one test would otherwise still be
  // there for the next.
  ~MiniPetTest() override { MiniPetNeighbours = {}; }
  // The pieces of one picture in the plan.
  static std::vector<TRe_MiniPetInfo::TPiece> Of(const std::vector<TRe_MiniPetInfo::TPiece>& plan,
                                                 const std::string& picture) {
    // The pieces keep the plan's order, which the digit test relies on to read a number from left
    // to right.
    std::vector<TRe_MiniPetInfo::TPiece> found;
    for (const auto& p : plan)
      if (p.Picture == picture) found.push_back(p);
    return found;
  }
  static TMiniPetValues Pet(int32_t hp, int32_t maxHp) {
    TMiniPetValues v;
    v.NpcId = 3001;
    v.HP = hp;
    v.MaxHP = maxHp;
    v.SP = 50;
    v.MaxSP = 100;
    v.Level = 7;
    return v;
  }

  UIHarness h;
  TRe_MiniPetInfo panel;
};

TEST_F(MiniPetTest, TheGaugeFillsAndWhereDrawingStops) {
  // The width is 40 x HP / MaxHP, cut to a whole pixel and held at 40: 3 of 100 gives 1.2 and so
  // 1, 1 of 100 gives 0.4 and so 0, and 150 of 100 stays at 40. An HP of 0 still plans a piece, of
  // no width. A maximum of 0 plans no fill and ends the plan there, so the SP word is missing too.
  struct Case {
    int32_t hp, maxHp;
    int32_t fill;  // the HP fill's width, -1 none
    bool spDrawn;
  } cases[] = {{0, 100, 0, true}, {150, 100, 40, true}, {1, 100, 0, true},
               {3, 100, 1, true}, {50, 100, 20, true},  {10, 0, -1, false}};
  for (const Case& c : cases) {
    const auto plan = panel.Plan(Pet(c.hp, c.maxHp), 100, 100);
    const auto fill = Of(plan, "Pet_Bmp_Hp");
    if (c.fill < 0) {
      EXPECT_TRUE(fill.empty()) << c.hp << "/" << c.maxHp;
    } else {
      ASSERT_EQ(fill.size(), 1u) << c.hp;
      EXPECT_EQ(fill[0].Source.Right - fill[0].Source.Left, c.fill) << c.hp << "/" << c.maxHp;
      EXPECT_EQ(fill[0].At.X, 100 + 25 + 14);
    }
    EXPECT_EQ(!Of(plan, "Word_Sp_1").empty(), c.spDrawn) << c.hp << "/" << c.maxHp;
  }
}

TEST_F(MiniPetTest, LevelDigitsStandFivePixelsApart) {
  TMiniPetValues v = Pet(10, 10);
  v.Level = 105;
  const auto digits = Of(panel.Plan(v, 0, 0), "Pet_Num_Lv_White_1");
  ASSERT_EQ(digits.size(), 3u);
  for (size_t k = 0; k < 3; ++k) EXPECT_EQ(digits[k].At.X, 25 + 17 + 5 * static_cast<int>(k));
  // A digit's cell starts at 6 x its value, so level 105 reads 1 at 6, 0 at 0 and 5 at 30.
  EXPECT_EQ(digits[0].Source.Top, 6);
  EXPECT_EQ(digits[1].Source.Top, 0);
  EXPECT_EQ(digits[2].Source.Top, 30);
}

// The command bar's member pet panels have the part base (19, 0): their frames stand where
// the frame pictures are drawn in them, and the bar's pet gauge tips take those points.
TEST_F(MiniPetTest, TheCommandBarsPetFramesAreThePanelsOwn) {
  // The flag picks the gauge: false for HP, true for SP, 8 pixels lower.
  EXPECT_EQ(MemberPetFramePos(false), (TPoint{19 + 13, 11}));
  EXPECT_EQ(MemberPetFramePos(true), (TPoint{19 + 13, 19}));
  panel.PartBase = {19, 0};
  const TMiniPetValues v = Pet(10, 10);
  const auto plan = panel.Plan(v, 0, 0);
  ASSERT_EQ(Of(plan, "Pet_Frame_Hp").size(), 1u);
  ASSERT_EQ(Of(plan, "Pet_Frame_Sp").size(), 1u);
  EXPECT_EQ(Of(plan, "Pet_Frame_Hp")[0].At, MemberPetFramePos(false));
  EXPECT_EQ(Of(plan, "Pet_Frame_Sp")[0].At, MemberPetFramePos(true));
}

// The pieces carry the cache index of their picture: a picture the cache lacks at first is
// found once it comes, and the level digits follow a new strip name.
TEST_F(MiniPetTest, PiecesCarryTheirPicturesIndexAsTheCacheAndTheStripNameChange) {
  const TMiniPetValues v = Pet(10, 10);
  ASSERT_EQ(Of(panel.Plan(v, 0, 0), "Pet_Frame_Hp").size(), 1u);
  // A piece is planned even while its picture is absent, with -1 as its index, so the layout does
  // not depend on what is loaded.
  EXPECT_EQ(Of(panel.Plan(v, 0, 0), "Pet_Frame_Hp")[0].Pic, -1);
  const int32_t frame = h.AddSolidPicture("Pet_Frame_Hp", 30, 5, 0x808080);
  // The miss must not be remembered: the same panel has to find the picture at the next Plan.
  EXPECT_EQ(Of(panel.Plan(v, 0, 0), "Pet_Frame_Hp")[0].Pic, frame);
  EXPECT_EQ(Of(panel.Plan(v, 0, 0), "Pet_Bmp_Hp")[0].Pic, h.pictures.GetPicIndex("Pet_Bmp_Hp"));
  const int32_t strip = h.AddSolidPicture("Pet_Num_Lv_Gold_1", 7, 80, 0xFFD000);
  panel.LevelStrip = "Pet_Num_Lv_Gold_1";
  const auto digits = Of(panel.Plan(v, 0, 0), "Pet_Num_Lv_Gold_1");
  ASSERT_EQ(digits.size(), 1u);
  EXPECT_EQ(digits[0].Pic, strip);
  EXPECT_EQ(digits[0].Source, Bounds(0, 6 * 7, 7, 8)) << "the new strip's cells";
}

TEST_F(MiniPetTest, ItsOwnSkinIsDrawnWhenItHasOne) {
  h.ClearScreen(0);
  panel.SetPosition(10, 10);
  panel.Draw();
  EXPECT_EQ(h.CountPixels({0, 0, UIHarness::kWidth, UIHarness::kHeight}, 0),
            int64_t{UIHarness::kWidth} * UIHarness::kHeight);
  h.AddSolidPicture("Pet_Skin", 80, 40, 0x4060A0);
  panel.SetPicture("Pet_Skin", 10, 10, 80, 40, false, 0, 0, 0, 0);
  panel.Draw();
  // The rectangle is left, top, right, bottom: (10, 10) plus 80 x 40 ends at (90, 50). Counting
  // all 3200 pixels also shows that nothing was drawn over the skin.
  EXPECT_EQ(h.CountPixels({10, 10, 90, 50}, UIHarness::PixelOf(0x4060A0)), 80 * 40);
}

TEST_F(MiniPetTest, StoredPetsAndNoPet) {
  EXPECT_TRUE(panel.Plan(TMiniPetValues{}, 0, 0).empty()) << "NPC id 0 draws nothing of its own";
  panel.Source = 4;
  panel.Index = 2;
  EXPECT_EQ(panel.Values().NpcId, 0) << "no revival window: no pet";
  // Answering only for source 4 and index 2 shows that Values hands on both of the panel's fields.
  MiniPetNeighbours.StoredPet = [](uint8_t source, uint8_t index) -> std::optional<TMiniPetValues> {
    if (source != 4 || index != 2) return std::nullopt;
    TMiniPetValues v;
    v.NpcId = 3005;
    v.HP = v.MaxHP = 70;
    v.SP = v.MaxSP = 30;
    v.Level = 3;
    return v;
  };
  const auto plan = panel.Plan(panel.Values(), 0, 0);
  ASSERT_EQ(Of(plan, "Pet_Bmp_Hp").size(), 1u);
  EXPECT_EQ(Of(plan, "Pet_Bmp_Hp")[0].Source.Right, 40) << "a revival entry is full";
  EXPECT_EQ(Of(plan, "Pet_Bmp_Sp")[0].Source.Right, 40);
}

TEST_F(MiniPetTest, ThePlayersPetOnTheStatusBarShowsItsExperience) {
  TPlayer player;
  const int slot = player.PetJoins(3001);
  TFollowNpc* pet = player.Pet(slot);
  pet->HP = pet->MaxHP = 100;
  pet->SP = pet->MaxSP = 100;
  pet->Level = 5;
  pet->CageState = 2;
  // Declared after the player, so g_Player is put back before the player it points to is
  // destroyed.
  ScopedGlobal<TPlayer*> g{g_Player, &player};
  panel.Source = 0;
  panel.Index = static_cast<uint8_t>(slot);
  EXPECT_FALSE(panel.Values().HasExp) << "only the status bar's panel";
  panel.StatusBarPanel = true;
  const TMiniPetValues v = panel.Values();
  EXPECT_TRUE(v.HasExp);
  EXPECT_TRUE(v.Caged);
  const auto plan = panel.Plan(v, 150, 50);
  EXPECT_EQ(Of(plan, "Icon_PetInCage").size(), 1u);
  // Plan was given (150, 50), yet this is 25 + 13 = 38: the frame positions are counted from the
  // panel's own corner, not from the screen's.
  EXPECT_EQ(panel.GetHpFramePos().X, 38);
  EXPECT_EQ(panel.GetSpFramePos().Y, 19);
}

}  // namespace

}  // namespace mini_pet_test

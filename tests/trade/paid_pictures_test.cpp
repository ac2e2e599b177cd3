// The adventure level window as the player sees it, against a committed golden frame, over
// the sample folder's labelled placeholder art and portrait sets: the player's figure, the
// rank picture with the level's digits, the badges held and the progress bar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_RoleShows.h"
#include "characters/PlayerStateMessages.h"
#include "common/game_screen.h"
#include "common/golden_frame.h"
#include "common/scoped_global.h"
#include "datwriters/dat_writers.h"
#include "items/AC_Item.h"
#include "items/LookPreviews.h"
#include "samplefolder/sample_folder.h"
#include "shell/DZ_GameGlobals.h"
#include "trade/ExchangeForms.h"
#include "trade/PaidServices.h"

namespace paid_pictures_test {

namespace {

using testing_support::ScopedGlobal;

class PaidPicturesTest : public testing_support::GameScreenTest {
 protected:
  PaidPicturesTest() {
    const samplefolder::TSampleContext context{folder.path(), {}, {}};
    std::string error;
    EXPECT_TRUE(samplefolder::WritePaidFiles(context, &error)) << error;
    EXPECT_TRUE(samplefolder::WriteStatusBarFiles(context, &error)) << error;
    EXPECT_TRUE(samplefolder::WriteRoleScreenFiles(context, &error)) << error;
    h.pictures.LoadBmpFolder("menu\\skins\\default\\", 0, false);
    FreeHumManage();
    CreateHumManage();
    CreateRoleShows(0, 0);
    TItemRecord badge;
    badge.Id = kAdventureItem;
    badge.Name = "Badge";
    badge.Width = badge.Height = 1;
    table.Load(datwriters::MakeItemDat({badge}));
    player.Name = "Hero";
    player.BodyType = 1;
    player.BodyLook = 1;
    player.LookPattern.fill(4);
    h.UseRenderedFont();
    vip = &h.AddWindow<TNJ_VIPForm>();
    NJ_VIPForm = vip;
  }
  ~PaidPicturesTest() override {
    FreeRoleShows();
    FreeHumManage();
  }
  std::vector<uint16_t> Shot() const { return {h.back.Pixels, h.back.Pixels + 800 * 600}; }

  TFItem table;
  TPlayerStores stores;
  TNJ_VIPForm* vip = nullptr;

 private:
  ScopedGlobal<TFItem*> g0_{FItem, &table};
  ScopedGlobal<TPlayerStores*> g1_{PlayerStores, &stores};
  ScopedGlobal<TNJ_VIPForm*> g2_{NJ_VIPForm};
  ScopedGlobal<uint16_t> g3_{ScreenWidth, 800};
  ScopedGlobal<uint16_t> g4_{ScreenHeight, 600};
};

// Level 12 of the first rank with 3 badges in the bag and 15 of the 20 the next level needs
// used: the player standing at the window's left, "icon_vip_1" with the digits 1 and 2 of
// "Num_VVip_1", the bar 160 of 213 pixels wide and "15/20".
TEST_F(PaidPicturesTest, TheAdventureWindowWithThePlayersFigure) {
  g_HumManage->AdventureTable = {0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 60, 70, 90};
  player.Effects.AdventureLevel = 12;
  player.Effects.AdventureExp = 85;
  stores.Bag[4].SetItem(kAdventureItem, 3, TItemAttributes{});
  std::vector<int32_t> figures;
  ScopedGlobal<TLookDrawer> recorder{
      LookDrawer, [&figures](Trole_show& set, int32_t picture, uint8_t code, uint8_t fixedFrame,
                             uint8_t surfaceMode, THuman& figure) {
        figures.push_back(picture);
        return DrawWithRoleShow(set, picture, code, fixedFrame, surfaceMode, figure);
      }};
  vip->Show();
  h.ClearScreen();
  h.Frame();
  EXPECT_EQ(vip->Progress.Progress, 15);
  EXPECT_EQ(vip->Progress.Goal, 20);
  EXPECT_EQ(vip->Progress.BarWidth, 160);
  EXPECT_EQ(vip->Badges, 3);
  // The portrait set of body 1 with the player's head look.
  EXPECT_EQ(figures, std::vector<int32_t>{2601});
  testing_support::ExpectGoldenFrame(Shot(), "adventure_window", 0x646bcfd80b79c68d);
}

// A look the player changes while the window is open shows on the next frame; a body no
// portrait set draws leaves the figure's place empty.
TEST_F(PaidPicturesTest, ThePreviewFollowsThePlayersLook) {
  std::vector<int32_t> figures;
  ScopedGlobal<TLookDrawer> recorder{
      LookDrawer, [&figures](Trole_show&, int32_t picture, uint8_t, uint8_t, uint8_t, THuman&) {
        figures.push_back(picture);
        return true;
      }};
  vip->Show();
  h.Frame();
  player.BodyType = 3;
  player.HeadLook = 1;
  h.Frame();
  EXPECT_EQ(vip->Preview->ObjectNo, -2);
  player.BodyType = 9;
  h.Frame();
  EXPECT_EQ(figures, (std::vector<int32_t>{2601, 4602}));
}

}  // namespace

}  // namespace paid_pictures_test

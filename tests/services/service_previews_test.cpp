// The rename and dye windows as the player sees them, against committed golden frames, over
// the sample folder's labelled placeholder art and figure sets: the rename window's standing
// figure and portrait with a name typed, and the dye window's two previews, the hair icon and
// the bars after the steps; and the crystal window's ring of fires at counts 5 and 20.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_RoleShows.h"
#include "common/golden_frame.h"
#include "items/ItemUseNeighbours.h"
#include "items/LookPreviews.h"
#include "samplefolder/sample_folder.h"
#include "services/ConfuseStoneForm.h"
#include "services/DyeForm.h"
#include "services/LD_BodyOffForm.h"
#include "services/RenameForm.h"
#include "services/services_fixture.h"
#include "shell/DZ_GameGlobals.h"
#include "spritewriters/sprite_writers.h"
#include "world/AC_Npc.h"

namespace service_previews_test {

namespace {

using namespace services_fixture;

constexpr uint16_t kHairDye = 6601;

class ServicePreviews : public ServicesTest {
 protected:
  ServicePreviews() {
    const samplefolder::TSampleContext context{folder.path(), {}, {}};
    std::string error;
    EXPECT_TRUE(samplefolder::WriteBoxFiles(context, &error)) << error;
    EXPECT_TRUE(samplefolder::WriteServiceFiles(context, &error)) << error;
    EXPECT_TRUE(samplefolder::WriteRoleScreenFiles(context, &error)) << error;
    h.pictures.LoadBmpFolder("menu\\skins\\default\\", 0, false);
    EXPECT_TRUE(spritewriters::WriteSampleSets(folder.path()));
    FreeHumManage();
    CreateHumManage();
    CreateRoleShows(0, 0);
    std::vector<TItemRecord> records = Records();
    records.push_back(Record(kHairDye, "HairDye", 0, 56));
    items.Load(datwriters::MakeItemDat(records));
    player.BodyType = 1;
    player.BodyLook = 1;
    player.LookPattern.fill(4);
    player.AreaKind = 1;  // a scene that draws figures at their full size
    h.UseRenderedFont();
    PutInBag(12, kHairDye);
    // Built after the folder is written: the dye window loads its kind icons when built.
    dye = &h.AddWindow<TTH_ChangeColorForm>();
    TH_ChangeColorForm = dye;
    InstallDyeForm();
    rename = &h.AddWindow<TChangeRoleName>();
    ChangeRoleName = rename;
    InstallRenameForm();
    stone = &h.AddWindow<TConfuseStoneForm>();
    ConfuseStoneForm = stone;
    InstallConfuseStoneForm();
  }
  ~ServicePreviews() override {
    FreeRoleShows();
    FreeHumManage();
  }
  std::vector<uint16_t> Shot() const { return {h.back.Pixels, h.back.Pixels + 800 * 600}; }

  TTH_ChangeColorForm* dye = nullptr;
  TChangeRoleName* rename = nullptr;
  TConfuseStoneForm* stone = nullptr;

 private:
  ScopedGlobal<TConfuseStoneForm*> g5_{ConfuseStoneForm};
  ScopedGlobal<TTH_ChangeColorForm*> g0_{TH_ChangeColorForm};
  ScopedGlobal<TChangeRoleName*> g1_{ChangeRoleName};
  ScopedGlobal<TItemUseNeighbours> g2_{ItemUseNeighbours};
  // The standing figures are culled against the screen's size.
  ScopedGlobal<uint16_t> g3_{ScreenWidth, 800};
  ScopedGlobal<uint16_t> g4_{ScreenHeight, 600};
};

TEST_F(ServicePreviews, TheDyeAndRenameWindowsPreviews) {
  ItemUseNeighbours.UseDye(12);
  ASSERT_TRUE(dye->Visible);
  EXPECT_GE(dye->KindIcon, 0) << "the hair icon from the default skin's folder";
  dye->ChannelUp(1);
  dye->ChannelUp(1);
  dye->ChannelDown(3);
  // The standing figure's hair shows red 6, green 4, blue 3; the bars 72, 48 and 36 wide.
  h.ClearScreen();
  h.Frame();
  testing_support::ExpectGoldenFrame(Shot(), "dye_window", 0x6647ad9c515ecea9);
  dye->Hide();
  // The rename window, over the same folder (its writing is the test's slow part).
  thingManage.UseSlot = 16;
  Rev(23, "B3 01");
  ASSERT_TRUE(rename->Visible);
  rename->NameEditor->SetText("AB");
  h.ClearScreen();
  h.Frame();
  testing_support::ExpectGoldenFrame(Shot(), "rename_window", 0x8fd2fc6918dc81ad);
}

// The crystal ring with a piece of 5 crystals (first-tier fires at places 1 to 5 and the
// next-place marker at 6) and of 20 (second-tier fires at 1 to 4, first-tier at 5 to 16, no
// marker), each on the first frame of its fires.
TEST_F(ServicePreviews, TheCrystalRingAtFiveAndTwenty) {
  stone->Show();
  ASSERT_TRUE(stone->Visible);
  stone->EquipImage->ItemId = 22061;
  stone->CrystalCount = 5;
  h.ClearScreen();
  h.Frame();
  testing_support::ExpectGoldenFrame(Shot(), "crystal_ring_5", 0xfecb0cbabaa6f544);
  stone->FirePhases.fill(0);
  stone->CrystalCount = 20;
  h.ClearScreen();
  h.Frame();
  testing_support::ExpectGoldenFrame(Shot(), "crystal_ring_20", 0xca799c500c3c4840);
}

// The look window with a fox on the right in its own look, and on the left an elder wearing
// the fox king's borrowed look (with the red mark): each stands as its picture of the "001"
// set in pose 11, the fox by its look number past the thousand, the borrowed look by the
// look NPC's picture number as its record gives it.
TEST_F(ServicePreviews, TheLookWindowsPetsStandInTheirLooks) {
  constexpr uint16_t kFox = 3101, kElder = 3102, kFoxKing = 3105;
  auto npc = [](uint16_t id, uint16_t picture) {
    TNpcRecord r;
    r.Id = id;
    r.Name = "N" + std::to_string(id);
    r.PictureNumber = picture;
    r.DirectionScheme = 1;  // may give or take a look
    r.LookNumbers.fill(444444444);
    return r;
  };
  TFNpc npcs;
  constexpr uint16_t kFarLook = 3106;  // a picture past every part of the set
  npcs.Load(datwriters::MakeNpcDat(
      {npc(kFox, 1004), npc(kElder, 1001), npc(kFoxKing, 1005), npc(kFarLook, 65535)}));
  ScopedGlobal<TFNpc*> table{FNpc, &npcs};
  TLD_BodyOffForm& look = h.AddWindow<TLD_BodyOffForm>();
  ScopedGlobal<TLD_BodyOffForm*> global{LD_BodyOffForm, &look};
  ASSERT_TRUE(player.AddPet(1, kFox));
  ASSERT_TRUE(player.AddPet(2, kElder));
  player.Pet(1)->Name = "Fox";
  player.Pet(1)->Level = 12;
  player.Pet(2)->Name = "Elder";
  player.Pet(2)->Level = 7;
  player.Pet(2)->LookNpcId = kFoxKing;
  look.Show();
  look.NextTarget();
  look.NextSource();
  ASSERT_EQ(look.TargetPetSlot, 1);
  ASSERT_EQ(look.SourcePetSlot, 2);
  std::vector<std::pair<int32_t, uint8_t>> drawn;
  ScopedGlobal<TLookDrawer> recorder{
      LookDrawer, [&drawn](Trole_show& set, int32_t picture, uint8_t code, uint8_t fixedFrame,
                           uint8_t surfaceMode, THuman& figure) {
        drawn.emplace_back(picture, code);
        return DrawWithRoleShow(set, picture, code, fixedFrame, surfaceMode, figure);
      }};
  h.ClearScreen();
  h.Frame();
  EXPECT_EQ(drawn, (std::vector<std::pair<int32_t, uint8_t>>{{1004, 11}, {1005, 11}}));
  testing_support::ExpectGoldenFrame(Shot(), "look_window_pets", 0x5f3b7464f7f1499f);
  // A look the server names with a picture no part holds is asked for and draws nothing.
  player.Pet(2)->LookNpcId = kFarLook;
  drawn.clear();
  h.Frame();
  EXPECT_EQ(drawn, (std::vector<std::pair<int32_t, uint8_t>>{{1004, 11}, {65535, 11}}));
}

}  // namespace
}  // namespace service_previews_test

// The home service windows on the demo road, as the services role (account SVC01): a note
// played at the piano with a letter key goes to the server and comes back as a visitor's
// note; the two gas items of the bag are marked in the large gas tank's window and stored,
// and the server's amount and refresh reach the window. The piano's seat and the tank's use
// are the home utensils' (their rules are tested with the housing); here the windows are
// opened as those rules open them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "characters/DZ_Player.h"
#include "datwriters/sample_career_items.h"
#include "housing/HomeMaking.h"
#include "items/DZ_ThingManage.h"
#include "peer/DemoScript.h"
#include "road_input.h"
#include "road_program.h"
#include "roles/SE_SelectCharacter.h"
#include "services/GasCanForms.h"
#include "services/PianoForm.h"
#include "shell/Se_IDPassored.h"
#include "support/seam_calls.h"

namespace home_services_road_test {

namespace {

constexpr uint8_t kLoginKey = 0x5A;

class HomeServicesRoadTest : public road_test::TDemoRoad {
 protected:
  void EnterAsServices() {
    ReachAccountWindow();
    TAccountList& account = *Se_IDPassored->AccountField;
    Click(&account);
    for (int i = 0; i < 20 && !account.Text.empty(); ++i) Press(SDL_SCANCODE_BACKSPACE, 0x08);
    Type(peer::kDemoServicesAccount);
    Click(Se_IDPassored->PasswordField);
    Type("any");
    clock.ScriptRandom({kLoginKey});
    Enter();
    ASSERT_TRUE(RunUntil([] { return Se_SelectCharacter && Se_SelectCharacter->Visible; }));
    EnterTown(1);
    ASSERT_TRUE(RunUntil([] {
      return g_Player->Level == peer::kDemoServicesLevel &&
             PlayerStores->Bag[datwriters::kSampleGasSlotB].ItemId == datwriters::kSampleGasItem;
    })) << ::testing::PrintToString(game.Failures());
  }
  bool Wrote(const std::string& hex) const {
    return std::find(written.begin(), written.end(), hex) != written.end();
  }
};

TEST_F(HomeServicesRoadTest, ANoteAtThePianoAndGasStoredInTheLargeTank) {
  ASSERT_NO_FATAL_FAILURE(EnterAsServices());
  // Seated at the piano: S plays re.
  g_Player->PlayingPiano = 1;
  ASSERT_TRUE(PianoForm != nullptr);
  PianoForm->Show();
  Press(SDL_SCANCODE_S, 'S', SDLK_s);
  ASSERT_TRUE(RunUntil([this] { return Wrote("3E 39 02"); })) << ::testing::PrintToString(written);
  EXPECT_FALSE(PianoForm->Playing);
  PianoForm->CloseForm();
  EXPECT_FALSE(PianoForm->Visible);

  // The large tank: both gas items marked, stored, the amount and the refresh back.
  Call(HomeMakingNeighbours.ShowGasWindow, uint8_t{1});
  ASSERT_TRUE(GasCanForm != nullptr && GasCanForm->Visible);
  Click(GasCanForm->Cells[datwriters::kSampleGasSlotA]);
  Click(GasCanForm->Cells[datwriters::kSampleGasSlotB]);
  EXPECT_EQ(GasCanForm->Marked[datwriters::kSampleGasSlotA], 1);
  Click(GasCanForm->StoreButton);
  ASSERT_TRUE(RunUntil([] { return g_Player->GasAmount == 200; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_TRUE(Wrote("3E 3E 31 32"));
  ASSERT_TRUE(RunUntil([] { return GasCanForm->Marked[datwriters::kSampleGasSlotB] == 0; }));
  EXPECT_EQ(PlayerStores->BagLocks[datwriters::kSampleGasSlotA].LockCode, 0);
}

}  // namespace

}  // namespace home_services_road_test

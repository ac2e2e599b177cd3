// The end of the player's command input in a fight round puts away the work windows that are
// up (repair, plier, GPS, picnic box, experience box), found by the class the loader made
// them as; other windows stay.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "characters/DZ_Player.h"
#include "common/scoped_global.h"
#include "common/ui_harness.h"
#include "fight/CommandNeighbours.h"
#include "fight/DZ_Fight.h"
#include "hud/FightChecks.h"
#include "items/ItemRuleNeighbours.h"

namespace work_windows_test {

namespace {

using testing_support::ScopedGlobal;

TEST(WorkWindows, TheEndOfCommandInputHidesThemWithTheRepairWindowOpen) {
  testing_support::UIHarness h;
  ScopedGlobal<TSe_UIHandler*> ui{UIHandler, &h.ui};
  ScopedGlobal<TFightCommandNeighbours> seams{FightCommandNeighbours, {}};
  ScopedGlobal<TItemRuleNeighbours> rules{ItemRuleNeighbours, {}};
  InstallFightChecks();
  TPlayer player;
  player.InFight = 3;
  ScopedGlobal<TPlayer*> p{g_Player, &player};
  const struct {
    std::string_view className;
    bool hidden;
  } cases[] = {{"TMZ_RepairForm", true},
               {"TPicnicForm", true},
               {"TExpBoxForm", true},
               {"TGPSForm", true},
               {"TMK_plierForm", true},
               {"TRe_CompoundForm", false}};  // a service window, not a work window
  std::vector<TSe_Form*> windows;
  for (const auto& c : cases) {
    TSe_Form& window = h.AddWindow<TSe_Form>();
    window.Name = "Form_Own_Name";  // the class decides, not the name
    window.ClassName = c.className;
    window.Show();
    windows.push_back(&window);
  }
  TFightField field(0);
  field.ActingSlot = 1;
  field.EndCommandInput();
  for (size_t i = 0; i < windows.size(); ++i)
    EXPECT_EQ(windows[i]->Visible, !cases[i].hidden) << cases[i].className;
  EXPECT_EQ(field.ActingSlot, 0);
}

}  // namespace

}  // namespace work_windows_test

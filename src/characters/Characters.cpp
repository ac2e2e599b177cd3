/*
 * Hooks the characters into the creation table, the scene-entry steps, the resource loader and the
 * frame, mostly by storing callbacks that run later. The scene list's entry 0, the scratch figure
 * and the figure manager are made inside such callbacks, not at install time. Because a callback
 * can run before its object exists or after it is gone, those that read g_Player or g_HumManage
 * test it for null on each call.
 */
#include "characters/Characters.h"

#include <memory>

#include "characters/AC_Formula.h"
#include "characters/CH_RidePet.h"
#include "characters/DZ_Calculate.h"
#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_RoleShows.h"
#include "characters/FigureFrame.h"
#include "characters/PlayerAttachments.h"
#include "characters/PlayerInput.h"
#include "shell/CreationTable.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_FormServices.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_Loader.h"
#include "sound/SoundManage.h"
#include "ui/se_UI.h"

void InstallCharacters() {
  // The load also fills the running level sums. MakeTotals is static, so this works before entry
  // 14 has made the calculator.
  RegisterCreationInstance<TFormula>(6, "g_Formula", g_Formula,
                                     [](TFormula& formula) { formula.Load(); });
  RegisterCreationInstance<TCalculator>(14, "g_Calculator", g_Calculator);
  InstallRidePet();
  auto player = RegisterCreationInstance<TPlayer>(27, "g_Player", g_Player);
  InstallCharacterReset(player);
  InstallPlayerAttachments();
  SoundNeighbours.PlayerMusic = []() -> TMusicMemory* {
    return g_Player ? &g_Player->Music : nullptr;
  };
  // The figures' missing-pack warning may come again in the new scene.
  FlowSteps.EnterScene.Add(TEnterSceneStep::kExpansionWarnings, [] {
    if (g_Player) g_Player->PackWarningShown = 0;
  });
  FlowSteps.EnterScene.Add(TEnterSceneStep::kPlayerSceneFields, [] {
    if (g_Player) g_Player->ResetForScene();
  });
  // The scene list's entry 0; freeing it frees every figure the list still holds.
  RegisterCreationEntry(TCreationEntry{28, "g_Humans",
                                       [] { g_Humans[0] = std::make_unique<TPlayers>(0); },
                                       [] {
                                         // Resets every slot, not just the entry 0 made above.
                                         for (auto& figure : g_Humans) figure.reset();
                                       }});
  // Both callbacks share this holder; a closure owning the unique_ptr directly could not be
  // copied.
  auto spare = std::make_shared<std::unique_ptr<THuman>>();
  RegisterCreationEntry(TCreationEntry{30, "g_SpareHuman",
                                       [spare] {
                                         *spare = std::make_unique<THuman>(0);
                                         g_SpareHuman = spare->get();
                                       },
                                       [spare] {
                                         // Cleared before the figure is freed, so nothing run by
                                         // its destructor reaches it through g_SpareHuman.
                                         g_SpareHuman = nullptr;
                                         spare->reset();
                                       }});
}

void InstallRoleShows(TForm1& form) {
  // MemoryMode and ExpansionLevel are read when the loader runs this step, so they hold the values
  // of that moment.
  form.Loader.CreateRoleShows = [&form] {
    CreateRoleShows(form.MemoryMode, ExpansionLevel, [&form] { form.DrawLoadingAnim(0); });
  };
  form.Loader.FreeRoleShows.Add(TFreeFiguresStep::kRoleShows, [] { FreeRoleShows(); });
  form.Loader.FreeRoleShows.Add(TFreeFiguresStep::kFigureManagers, [] { FreeHumManage(); });
}

void InstallFigureManagers(TForm1& form) {
  form.Loader.FigureManagers = [&form] {
    CreateHumManage();
    // The loader runs once for the form, so its frame gets the figures' calls once.
    AddFigureFramePhases(form.Frame);
    // In the game the cursor waits for the scene's figures before it follows the mouse.
    if (UIHandler) {
      // Without a manager the scene counts as not ready.
      UIHandler->Neighbours.SceneReady = [] { return g_HumManage && g_HumManage->SceneReady != 0; };
    }
  };
}

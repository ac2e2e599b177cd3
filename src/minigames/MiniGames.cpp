/*
 * Joins the mini-games to the rest of the program. One creation entry builds the TSportManage,
 * publishes it through the global SportManage and has the games registered in it; the entry's
 * second half destroys it and sets the global back to null. Mouse, key and frame calls test that
 * global each time they run and do nothing while it is null, so they can be installed before the
 * manager exists. Windows and message families are registered apart from the manager and do not
 * depend on its lifetime.
 */
#include "minigames/MiniGames.h"

#include <memory>

#include "characters/FigureNeighbours.h"
#include "characters/PlayerStateNeighbours.h"
#include "fight/FightNeighbours.h"
#include "hud/Se_HotKeyForm.h"
#include "minigames/Boxing.h"
#include "minigames/Brawl.h"
#include "minigames/Capsule.h"
#include "minigames/CatchDoll.h"
#include "minigames/Conundrum.h"
#include "minigames/DigHole.h"
#include "minigames/GameStartForm.h"
#include "minigames/Gobang.h"
#include "minigames/HitMouse.h"
#include "minigames/Hunter.h"
#include "minigames/LuckyCatch.h"
#include "minigames/MemoryGame.h"
#include "minigames/Poke.h"
#include "minigames/Pumpkin.h"
#include "minigames/SheepDream.h"
#include "minigames/Slots.h"
#include "minigames/Spinners.h"
#include "minigames/SportManage.h"
#include "minigames/TableGames.h"
#include "minigames/ThrowGame.h"
#include "minigames/TurnWheel.h"
#include "minigames/WaterMelon.h"
#include "quests/CH_StarSystem.h"
#include "quests/TimeEffectStatusForm.h"
#include "shell/CreationTable.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_FrameLoop.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_Reset.h"
#include "shell/MiniGameNeighbours.h"
#include "sound/SoundManage.h"
#include "world/MapNeighbours.h"

namespace {

constexpr int kCreationEntry = 20;
constexpr uint8_t kFiveInARowOp = 18;
// PuzzleActive looks only at these ops, and reports one only while its machine has a play under
// way.
constexpr uint8_t kSpinnerOps[] = {11, 12, 14};

// 0 stands for "no game", also while there is no manager: OverlaysHidden compares with it, and no
// op listed above may therefore be 0.
uint8_t RunningOp() {
  return SportManage ? SportManage->Op() : 0;
}

// A picture spinner with a paid play.
bool PuzzleActive() {
  const uint8_t op = RunningOp();
  for (const uint8_t spinner : kSpinnerOps) {
    if (op != spinner) continue;
    TBaseSport* game = SportManage->Running();
    // The cast gives null for a null game as well as for a game of another type, so the one test
    // below covers both.
    auto* machine = dynamic_cast<TPrizeMachine*>(game);
    return machine != nullptr && machine->Playing;
  }
  return false;
}

// Serves the battle's hook and the scene reset alike, so it must stay callable when no manager
// exists.
void EndRunningGame() {
  if (SportManage) SportManage->EndGame();
}

}  // namespace

// Without a manager the answer is false, which tells the caller that no game took the points.
bool MiniGameTakesPoints(int points) {
  return SportManage && SportManage->TakePoints(points);
}

void InstallMiniGames() {
  // Both lambdas need the same owner. The shared_ptr lets each hold a copy while the unique_ptr
  // inside keeps a single manager; a unique_ptr captured directly would make its lambda uncopyable
  // and leave the other nothing to reset.
  auto owned = std::make_shared<std::unique_ptr<TSportManage>>();
  RegisterCreationEntry(TCreationEntry{kCreationEntry, "SportManage",
                                       [owned] {
                                         *owned = std::make_unique<TSportManage>();
                                         SportManage = owned->get();
                                         // An installer such as InstallPoke writes its hooks into
                                         // the rows of this manager. They go when it goes, so
                                         // these calls belong inside the entry and run again
                                         // whenever it makes a new one.
                                         InstallCatchDoll(*SportManage);
                                         InstallBoxing(*SportManage);
                                         InstallSpinners(*SportManage);
                                         InstallPoke(*SportManage);
                                         InstallDigHole(*SportManage);
                                         InstallHitMouse(*SportManage);
                                         InstallThrowGame(*SportManage);
                                         InstallLuckyCatch(*SportManage);
                                         InstallPumpkin(*SportManage);
                                         InstallSheepDream(*SportManage);
                                         InstallMemoryGame(*SportManage);
                                         InstallBrawl(*SportManage);
                                         InstallHunter(*SportManage);
                                         InstallCapsuleMachines(*SportManage);
                                         InstallSlots(*SportManage);
                                         InstallTurnWheel(*SportManage);
                                         InstallGobang(*SportManage);
                                       },
                                       [owned] {
                                         owned->reset();
                                         // From here on the null tests in the hooks and frame
                                         // steps turn their calls into nothing.
                                         SportManage = nullptr;
                                       }});
  InstallGameStartWindows();
  InstallCatchDollWindow();
  InstallBoxingWindow();
  InstallSpinnerWindows();
  InstallPokeWindow();
  InstallDigHoleWindow();
  InstallLuckyCatchWindow();
  InstallPumpkinWindow();
  InstallMemoryGameWindow();
  InstallCapsuleMachineWindow();
  InstallTurnWheelWindow();
  InstallGobangWindow();
  InstallConundrumWindow();
  InstallWaterMelonWindow();
  // Reads ConundrumGame at each call and captures nothing, because the window may not be made yet
  // when this is installed.
  FigureNeighbours.QuizShown = [] { return ConundrumGame != nullptr && ConundrumGame->Visible; };
  InstallTableGames();

  // These hooks receive functions, not values, so each question is answered from the game running
  // at that moment.
  MiniGameNeighbours.RunningOp = RunningOp;
  MapNeighbours.PuzzleActive = PuzzleActive;
  FightNeighbours.EndMiniGame = EndRunningGame;
  HotKeyNeighbours.MiniGameHoldsKeys = [] { return RunningOp() == kFiveInARowOp; };
  // The pause marks of the status row give way to a game, the star sky and a film.
  StatusIconHooks.OverlaysHidden = [] {
    // A missing StarSystem or FCtrl counts as not showing. With no game and an idle sky, a
    // MovieMode of 1 alone still hides the marks.
    const bool sky = StarSystem != nullptr && StarSystem->Phase != CH_StarSystem::kIdle;
    return RunningOp() != 0 || sky || (FCtrl != nullptr && FCtrl->MovieMode != 0);
  };
  PlayerStateNeighbours.MiniGameTakesPoints = [](int32_t points) {
    return MiniGameTakesPoints(points);
  };
  ResetSteps.Add(TResetStep::kSceneContent, EndRunningGame);
}

void InstallMiniGameInput(TFormInputHooks& h) {
  h.MiniGameMouseDown = [](int button, TShiftState shift, int32_t x, int32_t y) {
    if (SportManage) SportManage->MouseDown(static_cast<uint8_t>(button), shift, x, y);
  };
  h.MiniGameMouseUp = [](int button, TShiftState shift, int32_t x, int32_t y) {
    if (SportManage) SportManage->MouseUp(static_cast<uint8_t>(button), shift, x, y);
  };
  h.MiniGameMouseMove = [](int, TShiftState shift, int32_t x, int32_t y) {
    if (SportManage) SportManage->MouseMove(shift, x, y);
  };
  h.MiniGameClick = [] {
    if (SportManage) SportManage->Click();
  };
  h.MiniGameDblClick = [] {
    if (SportManage) SportManage->DblClick();
  };
  // The shift state is dropped, as the manager's KeyDown takes the key alone.
  h.MiniGameKey = [](uint16_t key, TShiftState) {
    if (SportManage) SportManage->KeyDown(key);
  };
}

// The three frame steps go into different phases: movement, drawing over the world, drawing over
// the figures. The middle one uses AddFirst to come ahead of the steps already in its phase.
void SetUpMiniGames(TForm1& form) {
  TFormInputHooks& h = form.InputHooks;
  InstallMiniGameInput(h);
  h.QuizVisible = [] { return ConundrumGame != nullptr && ConundrumGame->Visible; };
  h.QuizMouseUp = [](int32_t x, int32_t y) {
    if (ConundrumGame) ConundrumGame->Answer(x, y);
  };
  h.AreaAnswerVisible = [] { return WaterMelonGame != nullptr && WaterMelonGame->Visible; };
  // After the figures and the ground items have moved.
  form.Frame.Add(TFramePhase::kWorldUpdate, [] {
    if (SportManage) SportManage->UpdateFrame();
  });
  // Over the world and its lights, under the click marker.
  form.Frame.AddFirst(TFramePhase::kWorldMarks, [] {
    if (SportManage) SportManage->DrawFrame();
  });
  // After the figures' overlays, before the battle.
  form.Frame.Add(TFramePhase::kOverlays, [] {
    if (SportManage) SportManage->DrawOverlay();
  });
}

// Handlers outlive any single game. As in InstallPokeMessages, they must look up the running game
// when a message arrives and drop the message if there is none.
void InstallMiniGameFamilies(TFConnect& connect) {
  InstallMiniGameMessages(connect);
  InstallCatchDollMessages(connect);
  InstallBoxingMessages(connect);
  InstallSpinnerMessages(connect);
  InstallPokeMessages(connect);
  InstallDigHoleMessages(connect);
  InstallCapsuleMachineMessages(connect);
  InstallSlotMessages(connect);
  InstallTurnWheelMessages(connect);
  InstallGobangMessages(connect);
  InstallConundrumMessages(connect);
  InstallWaterMelonMessages(connect);
  InstallTableGameMessages(connect);
}

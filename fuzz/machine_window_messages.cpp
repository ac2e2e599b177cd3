// The capsule and slot machines' and the turn wheel's messages as the program installs them: 57
// (start, end), 71 (the machines' replies) and the balance reply 35/4, with frames of the running
// machine between them. Input: repeated [selector][length][bytes]: the bytes follow the major
// (sub-code first); selector % 3 picks 57, 71 or 35, and (selector / 3) % 4 frames run after the
// message. After each record the handle and capsule frames stay within their pictures, the
// reels on symbols 1..16, a blinking prize on the board's places, and the wheel's light on a
// cell of the ring with at most 70 steps to go. A selector that is a
// multiple of 7 confirms the price and presses the machine button; one that is a multiple of
// 11 presses the lucky star; on the wheel, a multiple of 7 pays and presses Start, one of 11
// presses Double, one of 13 Refresh, and the mouse moves over the board.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "characters/DZ_Player.h"
#include "characters/PlayerStateNeighbours.h"
#include "dispatch_rig.h"
#include "minigames/Capsule.h"
#include "minigames/GameStartForm.h"
#include "minigames/MiniGames.h"
#include "minigames/Slots.h"
#include "minigames/SportManage.h"
#include "minigames/TurnWheel.h"
#include "platform/clock.h"
#include "screen_rig.h"
#include "shell/DZ_GameGlobals.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::FakeClock clock;
  platform::ScopedClock scoped{clock};
  TDispatchRig rig(AllFamilies());
  rig.ctrl.InGame = 1;
  SessionOpen = true;
  TPlayer player;
  g_Player = &player;
  FrameBuffer = fuzz_screen::ClearedScreen().Pixels;
  auto manage = std::make_unique<TSportManage>();
  SportManage = manage.get();
  InstallCapsuleMachines(*manage);
  InstallSlots(*manage);
  InstallTurnWheel(*manage);
  auto wheel = std::make_unique<TTurnGameForm>();
  TurnGameForm = wheel.get();
  player.PointBalance = 1000;
  auto eggForm = std::make_unique<TTrunEggForm>();
  TrunEggForm = eggForm.get();
  auto startForm = std::make_unique<TCH_GameStartForm>();
  CH_GameStartForm = startForm.get();
  PlayerStateNeighbours.MiniGameTakesPoints = [](int32_t points) {
    return MiniGameTakesPoints(points);
  };

  static constexpr uint8_t kMajors[] = {57, 71, 35};
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  ForEachSelectedRecord(input, [&](uint8_t selector, std::string_view bytes) {
    rig.connect.RevMessage(kMajors[selector % 3], std::string(bytes));
    for (int i = 0; i < (selector / 3) % 4; ++i) {
      clock.Advance(30);
      manage->UpdateFrame();
      manage->DrawFrame();
      manage->DrawOverlay();
    }
    if (auto* capsule = dynamic_cast<TTrunEggGame*>(manage->Running())) {
      if (capsule->HandleFrame < 0 || capsule->HandleFrame >= TTrunEggGame::kHandleFrames ||
          capsule->CapsuleFrame < 0 || capsule->CapsuleFrame > TTrunEggGame::kCapsuleFrames)
        __builtin_trap();
    }
    if (auto* slot = dynamic_cast<TSlotmachGame*>(manage->Running())) {
      for (size_t r = 0; r < kReels; ++r)
        if (slot->ReelPos[r] < 1 || slot->ReelPos[r] > kReelSymbols || slot->ReelStop[r] < 1 ||
            slot->ReelStop[r] > kReelSymbols)
          __builtin_trap();
      if (slot->PrizeIndex < 0 || slot->PrizeIndex > kMachinePrizes) __builtin_trap();
    }
    if (auto* machine = RunningEggMachine()) {
      if (selector % 7 == 0) {
        machine->Points = 1000;
        machine->PlayConfirmed = true;
        eggForm->MachineButtonClick();
      }
      if (selector % 11 == 0) eggForm->ToggleLuckyStar(1);
    }
    if (manage->Op() == kTurnWheelOp) {
      if (wheel->LightCell < 1 || wheel->LightCell > kWheelCells || wheel->StepsLeft > 70 ||
          wheel->HighlightRow > kWheelRows)
        __builtin_trap();
      if (selector % 7 == 0) {
        if (!wheel->Visible) wheel->Show();
        if (!wheel->Paid) wheel->PayWithPoints();
        wheel->StartClick();
      }
      if (selector % 11 == 0) wheel->DoubleClick();
      if (selector % 13 == 0) wheel->RefreshClick();
      manage->MouseMove(0, selector * 3, selector * 2);
    }
  });

  manage.reset();
  TurnGameForm = nullptr;
  wheel.reset();
  TrunEggForm = nullptr;
  eggForm.reset();
  CH_GameStartForm = nullptr;
  startForm.reset();
  SportManage = nullptr;
  PlayerStateNeighbours = {};
  FrameBuffer = nullptr;
  g_Player = nullptr;
  SessionOpen = false;
  return 0;
}

// The capsule and slot machines' messages as the program installs them: 57 (start, end), 71
// (the machines' replies) and the balance reply 35/4, with frames of the running machine
// between them. Input: repeated [selector][length][bytes]: the bytes follow the major
// (sub-code first); selector % 3 picks 57, 71 or 35, and (selector / 3) % 4 frames run after the
// message. After each record the handle and capsule frames stay within their pictures, the
// reels on symbols 1..16 and a blinking prize on the board's places. A selector that is a
// multiple of 7 confirms the price and presses the machine button; one that is a multiple of
// 11 presses the lucky star.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "characters/DZ_Player.h"
#include "characters/PlayerStateNeighbours.h"
#include "dispatch_rig.h"
#include "minigames/Capsule.h"
#include "minigames/GameStartForm.h"
#include "minigames/MiniGames.h"
#include "minigames/Slots.h"
#include "minigames/SportManage.h"
#include "platform/clock.h"
#include "shell/DZ_GameGlobals.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::FakeClock clock;
  platform::ScopedClock scoped{clock};
  TDispatchRig rig(AllFamilies());
  rig.ctrl.InGame = 1;
  SessionOpen = true;
  TPlayer player;
  g_Player = &player;
  std::vector<uint16_t> frame(800 * 600);
  FrameBuffer = frame.data();
  auto manage = std::make_unique<TSportManage>();
  SportManage = manage.get();
  InstallCapsule(*manage);
  InstallSlots(*manage);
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
  });

  manage.reset();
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

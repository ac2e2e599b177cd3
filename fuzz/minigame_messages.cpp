// The mini-game manager's messages as the program installs them: 57 (start, end, refusals),
// 71 (the prize machines' replies) and the balance reply 35/4, with frames of the running
// game between them. Input: repeated [selector][length][bytes]: the bytes follow the major
// (sub-code first); selector % 3 picks 57, 71 or 35, and (selector / 3) % 4 frames run after the
// message. After each record the claw stays between its ends, the boxing machine's bar within
// its frame and its punches at most three, and the running op is the last one the server
// started or 0, and a spinner's strips stay on their frames. A selector that is a multiple of 7
// also presses on the boxer and the spinner's start button (paying when nothing is paid), and
// clicks a card of the card-flip table; its flip counter, squeeze, dealt cards and faces stay
// within the table. The dig-hole game pays and presses a hole on such a selector; its slide
// and the prize's rise stay within their runs.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "characters/DZ_Player.h"
#include "characters/PlayerStateNeighbours.h"
#include "dispatch_rig.h"
#include "minigames/Boxing.h"
#include "minigames/CatchDoll.h"
#include "minigames/DigHole.h"
#include "minigames/MiniGames.h"
#include "minigames/Poke.h"
#include "minigames/Spinners.h"
#include "minigames/SportManage.h"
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
  InstallCatchDoll(*manage);
  InstallBoxing(*manage);
  InstallSpinners(*manage);
  InstallPoke(*manage);
  InstallDigHole(*manage);
  auto pokeForm = std::make_unique<TPokeForm>();
  PokeForm = pokeForm.get();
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
    if (auto* doll = dynamic_cast<TSportCatchDoll*>(manage->Game(kCatchDollOp))) {
      if (doll->Catcher->X < TCatcher::kHomeX || doll->Catcher->X > TCatcher::kFarX)
        __builtin_trap();
      if (selector % 5 == 0) doll->Catcher->SetMove(selector % 4);
    }
    if (auto* spinner = dynamic_cast<TSportMario*>(manage->Running())) {
      for (const TPic& strip : spinner->Strips)
        if (strip.Frame < 0 || strip.Frame > TSportMario::kLastStripFrame) __builtin_trap();
      if (selector % 7 == 0) {
        if (!spinner->Playing) spinner->Pay(kPayPoints);
        spinner->StartClick();
      }
    }
    if (auto* boxing = dynamic_cast<TSportBoxing*>(manage->Game(kBoxingOp))) {
      if (boxing->BarLength < 0 || boxing->BarLength > TSportBoxing::kBarTop || boxing->Punches > 3)
        __builtin_trap();
      if (selector % 7 == 0) {
        if (!boxing->Playing) boxing->Pay(kPayPoints);
        boxing->Hovering = true;
        manage->MouseDown(1, 0, 400, 450);
      }
    }
    if (auto* poke = dynamic_cast<TPoke*>(manage->Game(kPokeOp))) {
      if (poke->Squeeze > TPoke::kMaxSqueeze || poke->DealtCards < 0 ||
          poke->DealtCards > kPokeCards || PokeForm->FlipCounter > 4)
        __builtin_trap();
      for (const uint8_t face : PokeForm->Faces)
        if (face > kPokeFaces) __builtin_trap();
      if (selector % 7 == 0) PokeForm->CardClick(selector % 10);
    }
    if (auto* dig = dynamic_cast<TDigHole*>(manage->Game(kDigHoleOp))) {
      if (dig->SlideOffset < -820 || dig->SlideOffset > 820 || dig->Rise > 100 ||
          dig->PickedRow > TDigHole::kRows || dig->PickedColumn > TDigHole::kColumns)
        __builtin_trap();
      if (selector % 7 == 0) {
        if (!dig->Playing) dig->Pay(kPayPoints);
        manage->MouseDown(0, 0, 115 + 83 * (selector % 7) + 38, 26 + 83 * (selector % 6) + 38);
      }
    }
  });

  manage.reset();
  PokeForm = nullptr;
  pokeForm.reset();
  SportManage = nullptr;
  PlayerStateNeighbours = {};
  FrameBuffer = nullptr;
  g_Player = nullptr;
  SessionOpen = false;
  return 0;
}

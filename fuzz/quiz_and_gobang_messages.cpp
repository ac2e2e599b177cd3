// The quiz event (57/8), the area-answer event (57/10) and five in a row (57/11) as the program
// installs them, with both event windows open and a gobang game running, and frames between
// the messages. Input: repeated [selector][length][bytes]: the bytes follow the major (sub-code
// first); selector % 3 picks 57/8, 57/10 or 57/11 (the sub-code byte is put in front), and
// (selector / 3) % 4 frames run after the message. A selector that is a multiple of 5 also
// clicks: an answer box of the quiz and a board cell. After every record the board holds only
// 0..4, the names stay within 20 and the lives figures within their bytes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "characters/DZ_Player.h"
#include "dispatch_rig.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "minigames/Conundrum.h"
#include "minigames/Gobang.h"
#include "minigames/SportManage.h"
#include "minigames/WaterMelon.h"
#include "platform/clock.h"
#include "screen_rig.h"
#include "shell/DZ_GameGlobals.h"
#include "world/GameFunctions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TDispatchRig rig(AllFamilies());
  rig.ctrl.InGame = 1;
  SessionOpen = true;
  TPlayer player;
  player.Id = 7;
  player.SceneId = kQuizScene;
  g_Player = &player;
  FrameBuffer = fuzz_screen::ClearedScreen().Pixels;
  auto manage = std::make_unique<TSportManage>();
  SportManage = manage.get();
  InstallGobang(*manage);
  auto hall = std::make_unique<TGobangForm>();
  GobangForm = hall.get();
  auto quiz = std::make_unique<TConundrumGame>();
  ConundrumGame = quiz.get();
  auto area = std::make_unique<TWaterMelonGame>();
  WaterMelonGame = area.get();
  auto prompt = std::make_unique<THL_TalkMsgFormPlus_2>();
  HL_TalkMsgFormPlus_2 = prompt.get();
  rig.connect.RevMessage(57, std::string("\x01\x12\x00\x00\x00", 5));
  rig.connect.RevMessage(57, std::string("\x08\x03", 2));
  rig.connect.RevMessage(57, std::string("\x0A\x01", 2));

  static constexpr uint8_t kSubs[] = {kQuizSub, kAreaAnswerSub, kGobangSub};
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  ForEachSelectedRecord(input, [&](uint8_t selector, std::string_view bytes) {
    rig.connect.RevMessage(
        57, std::string(1, static_cast<char>(kSubs[selector % 3])) + std::string(bytes));
    for (int i = 0; i < (selector / 3) % 4; ++i) {
      rig.clock.Advance(700);
      manage->UpdateFrame();
      manage->DrawFrame();
      quiz->Draw();
      area->Draw();
      hall->Draw();
    }
    if (selector % 5 == 0) {
      quiz->Answer(260, TConundrumGame::AnswerTop(1 + selector % 4) + 5);
      manage->MouseDown(0, 0, 134 + 24 * (selector % 16), 121 + 24 * (selector % 15));
      if (selector % 2 == 0) hall->TableClick(selector % 18);
    }
    if (auto* game = dynamic_cast<TGobang*>(manage->Game(kGobangOp))) {
      for (const auto& column : game->Board)
        for (const uint8_t cell : column)
          if (cell > 4) __builtin_trap();
    }
    if (quiz->NameCount > TConundrumGame::kNames || area->NameCount > TWaterMelonGame::kNames)
      __builtin_trap();
  });

  manage.reset();
  SportManage = nullptr;
  HL_TalkMsgFormPlus_2 = nullptr;
  prompt.reset();
  WaterMelonGame = nullptr;
  area.reset();
  ConundrumGame = nullptr;
  quiz.reset();
  GobangForm = nullptr;
  hall.reset();
  FrameBuffer = nullptr;
  g_Player = nullptr;
  SessionOpen = false;
  return 0;
}

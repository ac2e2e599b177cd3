// The GM messages through the program's own family list: the GM command results and the
// fight question (major 16) and the GM centre (199), with the GM form's model, the reply
// table, the question windows, the chat window and a program folder holding a server list.
// Input: repeated [selector][length][bytes]; bit 0 of the selector picks the major (0: 16,
// 1: 199), the first byte is the sub-code and the rest its fields; bit 1 answers the
// question that is up (bit 2: give it up), bit 7 opens the session.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "dispatch_rig.h"
#include "gm/AC_Question.h"
#include "gm/GmForm.h"
#include "gm/GmManage.h"
#include "hud/Se_TalkMsgForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "platform/files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool listWritten = [] {
    std::ofstream(platform::ProgramFolder() / "SERVER.INI")
        << "[A]1\r\nOne*x 1(\r\n[B]12\r\nTwo 11(\r\n";
    return true;
  }();
  (void)listWritten;
  TDispatchRig rig(AllFamilies());
  FConnect = &rig.connect;
  TPlayer player;
  player.Id = 120;
  g_Player = &player;
  TWHumManage humans;
  WHumManage = &humans;
  TGmManage manage;
  TGmForm form;
  TAC_GMForm commands;
  TAC_Question question;
  TTalkMsgForm chat;
  TSe_TalkMsgFormPlus quitBox;
  GmManage = &manage;
  GmForm = &form;
  AC_GMForm = &commands;
  AC_Question = &question;
  TalkMsgForm = &chat;
  QuitTalkMsgForm = &quitBox;
  rig.ctrl.InGame = 1;
  manage.QueueReply(7, "r", 1);
  manage.QueueReply(7, "s", 2);

  const std::string_view input(reinterpret_cast<const char*>(data), size);
  ForEachSelectedRecord(input, [&](uint8_t selector, std::string_view bytes) {
    SessionOpen = (selector & 0x80) != 0;
    rig.connect.RevMessage((selector & 1) ? kGmToolMajor : kGmMajor, bytes);
    question.Draw();
    if ((selector & 2) != 0 && question.Visible) {
      if ((selector & 4) != 0) {
        question.GiveUp();
      } else {
        question.Answer(static_cast<int32_t>(question.Choices.size()) - 1);
      }
    }
    if (form.StringGrid3().cells.empty() || form.StringGrid4().cells.empty()) __builtin_trap();
    for (const auto& line : form.Memo5().lines) {
      if (line.find("\xA6\xB9\xAA\xB1\xAE\x61\xB1\x4B\xBD\x58\xAC\xB0") == 0 && line.size() > 18) {
        __builtin_trap();  // the password line: three characters and "XXX" at most
      }
    }
  });
  TalkMsgForm = nullptr;
  QuitTalkMsgForm = nullptr;
  AC_Question = nullptr;
  AC_GMForm = nullptr;
  GmForm = nullptr;
  GmManage = nullptr;
  WHumManage = nullptr;
  g_Player = nullptr;
  FConnect = nullptr;
  SessionOpen = false;
  return 0;
}

#pragma once
// What most feature tests stand on, written once: a server message given as hex, what the
// notice box and the chat window show last, and the window-and-global stack of the game
// screen (a headless toolkit on the fake clock, a program folder of its own, the local
// player, the notice box, the chat window and a connection that records each request it
// sends as hex).
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "characters/DZ_Player.h"
#include "common/scoped_global.h"
#include "common/temp_folder.h"
#include "common/ui_harness.h"
#include "hud/Se_TalkMsgForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "net/DZ_Connect.h"
#include "ui/Notices.h"

namespace testing_support {

// A whole server message in hex, the major byte first ("17 02 0A00" or "17020A00"), handed
// to the connection's dispatcher.
TDispatch DispatchHex(TFConnect& connect, std::string_view hex);
// The fields after the major, in hex, for the major given apart.
TDispatch DispatchHex(TFConnect& connect, uint8_t major, std::string_view hex);

// A line of the notice box: its text and how long it stays.
struct TNoticeShown {
  std::string Text;
  int32_t Ms = 0;
  bool operator==(const TNoticeShown&) const = default;
};
void PrintTo(const TNoticeShown& notice, std::ostream* os);

// The lines the notice box holds, oldest first.
std::vector<TNoticeShown> NoticesShown(const TRe_TalkMsgFormPlus_1& box);
std::vector<std::string> NoticeTexts(const TRe_TalkMsgFormPlus_1& box);
// The newest line of the notice box; empty when it holds none.
TNoticeShown LastNotice(const TRe_TalkMsgFormPlus_1& box);
// The newest line of the chat window; empty when it shows none.
std::string LastChatLine(const TTalkMsgForm& chat);

// The game screen's stack on a headless toolkit. A fixture adds the windows and globals of
// its own feature, and installs the message families it reads.
class GameScreenTest : public ::testing::Test {
 public:
  GameScreenTest();

  TDispatch Receive(std::string_view hex) { return DispatchHex(connect, hex); }
  std::vector<std::string> Notices() const { return NoticeTexts(notices); }
  TNoticeShown LastNotice() const { return testing_support::LastNotice(notices); }
  std::string LastChat() const { return LastChatLine(chat); }

  // The error log and the settings write below the program folder.
  TempFolder folder{true};
  UIHarness h;
  TFConnect connect;
  // The requests sent, in hex.
  std::vector<std::string> sent;
  TPlayer player;
  TTalkMsgForm& chat = h.AddWindow<TTalkMsgForm>();
  TRe_TalkMsgFormPlus_1& notices = h.AddWindow<TRe_TalkMsgFormPlus_1>();

 private:
  // As the program makes its notice box: not modal, so a notice keeps no window from a click.
  bool noticesNotModal_ = [this] {
    notices.SetModal(false);
    return true;
  }();

 private:
  ScopedGlobal<TFConnect*> connectGlobal_{FConnect, &connect};
  ScopedGlobal<bool> sessionGlobal_{SessionOpen, true};
  ScopedGlobal<TPlayer*> playerGlobal_{g_Player, &player};
  ScopedGlobal<TTalkMsgForm*> chatGlobal_{TalkMsgForm, &chat};
  ScopedGlobal<TRe_TalkMsgFormPlus_1*> noticesGlobal_{Re_TalkMsgFormPlus_1, &notices};
  // Every folder's system notices reach this screen's notice box, as the HUD's install makes
  // them reach the game's.
  ScopedGlobal<TNoticeNeighbours> noticeEntries_{NoticeNeighbours, SystemNoticesToTheBox()};

  static TNoticeNeighbours SystemNoticesToTheBox();
};

}  // namespace testing_support

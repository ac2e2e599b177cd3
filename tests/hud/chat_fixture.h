/*
 * Puts a chat window, its input bar and the option and channel windows on one test screen, with
 * the player and a listed "Bob" already known. A test feeds server messages in through Dispatch or
 * typed text through Say, then reads the result back from the window's list. Each ScopedGlobal is
 * declared after the object it points at, so it is built later and destroyed earlier; keep that
 * order when adding members.
 */
#pragma once
// The chat window on the game screen's stack, its input bar and the windows they read
// (options, channel switches), and a listed player.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/MessageFamilies.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "common/game_screen.h"
#include "common/scoped_global.h"
#include "hud/ChatMessages.h"
#include "hud/ChatNeighbours.h"
#include "hud/ChatText.h"
#include "hud/Se_InputBar.h"
#include "hud/Se_SystemForm.h"
#include "hud/Se_TalkMsgForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "net/DZ_Connect.h"
#include "shell/DZ_Ctrl.h"
#include "shell/PlayerLogin.h"
#include "support/big5_literal.h"

namespace chat_testing {

using testing_support::ScopedGlobal;

inline constexpr int32_t kOwnId = 500001;
inline constexpr int32_t kOtherId = 600001;
inline constexpr int32_t kGmId = 123;

class ChatTest : public testing_support::GameScreenTest {
 protected:
  ChatTest() {
    ChatNeighbours = {};
    InstallMessageFamilies(connect);
    player.Id = kOwnId;
    player.Name = "Me";
    player.SceneId = 100;
    player.SP = 100;
    PlayerLogin().CharacterId = kOwnId;
    ctrl.InGame = 1;
    List(kOtherId, "Bob");
    window.Show();
    bar.Show();
  }
  // Tests put lambdas into ChatNeighbours that capture their own locals by reference, so these
  // must be dropped before the next test. The body runs while the members still exist, so
  // WHumManage can still be reached.
  ~ChatTest() override {
    ChatNeighbours = {};
    if (WHumManage) WHumManage->ClearAll();
    PlayerLogin() = TPlayerLogin{};
  }

  // Puts a player in the world list.
  void List(int32_t id, const std::string& name) {
    TJoinRecord record{};
    record.Id = id;
    record.Name = name;
    humans.AddFromRecord(record);
  }
  // The text after the major code starts with the sub-code byte.
  void Dispatch(uint8_t major, const std::string& rest) { connect.RevMessage(major, rest); }
  std::string LastLine() const { return LastChat(); }
  // Gives the line's index into LineColours, not a colour, or 255 when the list is empty.
  uint8_t LastColour() const {
    return window.List->Lines.empty() ? 255 : window.List->Lines.back().ColourByte;
  }
  // Types a text into the bar and presses Enter.
  void Say(const std::string& text) {
    bar.Editor->SetText(text);
    bar.SendChat();
  }

  TFCtrl ctrl;
  TWHumManage humans;
  ScopedGlobal<TWHumManage*> g0{WHumManage, &humans};
  TTalkMsgForm& window = chat;
  TSe_InputBar& bar = h.AddWindow<TSe_InputBar>();
  TSe_SystemForm& options = h.AddWindow<TSe_SystemForm>();
  TTH_channelForm& channels = h.AddWindow<TTH_channelForm>();
  ScopedGlobal<TSe_InputBar*> g2{Se_InputBar, &bar};
  ScopedGlobal<TSe_SystemForm*> g3{Se_SystemForm, &options};
  ScopedGlobal<TTH_channelForm*> g4{TH_channelForm, &channels};
  ScopedGlobal<TFCtrl*> g9{FCtrl, &ctrl};
};

}  // namespace chat_testing

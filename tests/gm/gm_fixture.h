#pragma once
// The GM tools on the game screen's stack: a listed player and the reply manager alone
// (`GmManageTest`, no GM window), then with the quit-question box, the GM form following the
// manager and the question windows (`GmTest`).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MessageFamilies.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "common/game_screen.h"
#include "common/scoped_global.h"
#include "gm/AC_Question.h"
#include "gm/GmForm.h"
#include "gm/GmManage.h"
#include "gm/GmNeighbours.h"
#include "hud/Se_TalkMsgForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "net/DZ_Connect.h"
#include "shell/DZ_Ctrl.h"
#include "support/big5_literal.h"

namespace gm_testing {

using testing_support::ScopedGlobal;

inline constexpr int32_t kOwnId = 120;  // a game master
inline constexpr int32_t kOtherId = 600001;

// A message body after the major: the sub-code, then the fields.
class Body {
 public:
  explicit Body(uint8_t sub) { w_.Byte(sub); }
  Body& Byte(uint8_t v) { return w_.Byte(v), *this; }
  Body& Word(uint16_t v) { return w_.Word(v), *this; }
  Body& Long(int32_t v) { return w_.Long(v), *this; }
  Body& Double(double v) { return w_.Double(v), *this; }
  Body& Text(std::string_view v) { return w_.String(v), *this; }
  Body& Rest(std::string_view v) { return w_.Bytes(v), *this; }
  std::string Bytes() const { return w_.bytes(); }
  operator std::string() const { return w_.bytes(); }

 private:
  TMessageWriter w_;
};

class GmManageTest : public testing_support::GameScreenTest {
 protected:
  GmManageTest() {
    GmNeighbours = {};
    InstallMessageFamilies(connect);
    player.Id = kOwnId;
    player.Name = "Me";
    ctrl.InGame = 1;
    TJoinRecord record{};
    record.Id = kOtherId;
    record.Name = "Bob";
    humans.AddFromRecord(record);
    window.Show();
  }
  ~GmManageTest() override {
    GmNeighbours = {};
    humans.ClearAll();
  }

  void Dispatch(uint8_t major, const std::string& rest) { connect.RevMessage(major, rest); }
  std::vector<std::string>& Log() { return manage.LogLines; }
  std::string LastLog() { return Log().empty() ? std::string() : Log().back(); }

  TFCtrl ctrl;
  TWHumManage humans;
  TGmManage manage;
  TAC_GMForm commands;
  TTalkMsgForm& window = chat;
  ScopedGlobal<TWHumManage*> g0{WHumManage, &humans};
  ScopedGlobal<TFCtrl*> g7{FCtrl, &ctrl};
  ScopedGlobal<TGmManage*> g8{GmManage, &manage};
  ScopedGlobal<TAC_GMForm*> g10{AC_GMForm, &commands};
};

class GmTest : public GmManageTest {
 protected:
  // The form follows the manager, as the GM tools' install makes it.
  GmTest() {
    manage.Changed.Add([this](TGmPart part) { form.FollowManage(part); }, "GmForm");
  }

  TGmForm form;
  TSe_TalkMsgFormPlus& quitBox = h.AddWindow<TSe_TalkMsgFormPlus>();
  TAC_Question& question = h.AddWindow<TAC_Question>();
  ScopedGlobal<TSe_TalkMsgFormPlus*> g3{QuitTalkMsgForm, &quitBox};
  ScopedGlobal<TGmForm*> g9{GmForm, &form};
  ScopedGlobal<TAC_Question*> g11{AC_Question, &question};
};

}  // namespace gm_testing

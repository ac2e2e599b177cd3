#pragma once
// The friends-and-emote window with its emotion and set-up pages on the game screen: the
// emote, action and bar pictures in the cache (vertical strips of square frames), the chat
// bar, the mail composer's muted flag, the name checks of the control object, and the
// requests the pages send (32/1 and the poses, 10/1..10/3, 5/7, 15/15).
#include <gtest/gtest.h>

#include <string>

#include "characters/FigureDataMessages.h"
#include "characters/PoseMessages.h"
#include "common/scoped_global.h"
#include "friends_fixture.h"
#include "hud/ChatNeighbours.h"
#include "hud/Se_InputBar.h"
#include "quests/CH_StarSystem.h"
#include "shell/DZ_Ctrl.h"
#include "social/Emotes.h"
#include "social/EmotionForm.h"
#include "social/MailForms.h"
#include "social/ProfileMessages.h"
#include "ui/Se_HInput.h"
#include "ui/se_Editor.h"

namespace friends_test {

class EmoteScene : public FriendsScene {
 public:
  EmoteScene() {
    InstallProfileMessages(connect);
    InstallPoseMessages(connect);
    InstallFigureDataMessages(connect);
    InstallStarSystemMessages(connect);
    ChatNeighbours.Muted = [this] { return composer.Muted; };
    ChatNeighbours.QuickPhrase = [this](int k) { return emotion.TakeQuickPhrase(k); };
  }

  // The window's top-left corner on the screen.
  TPoint Corner() const { return emotion.GetScreenPos(); }
  // A window point on the screen.
  TPoint OnWindow(int32_t x, int32_t y) const { return {Corner().X + x, Corner().Y + y}; }
  // The middles of the n-th emote and action cells and of the i-th bar slot.
  TPoint EmoteCell(int n) const {
    return OnWindow(37 + 34 * ((n - 1) % 4) + 16, 180 + 34 * ((n - 1) / 4) + 16);
  }
  TPoint ActionCell(int n) const {
    return OnWindow(180 + 34 * ((n - 1) % 4) + 16, 180 + 34 * ((n - 1) / 4) + 16);
  }
  TPoint SlotCell(int i) const {
    return OnWindow(TSe_EmotiomForm::kBarX[static_cast<size_t>(i)] + 16,
                    TSe_EmotiomForm::kBarY + 16);
  }
  int32_t Picture(const std::string& name) { return h.pictures.GetPicIndex(name); }

  bool pictures_ = [this] {
    for (int n = 1; n <= 24; ++n) {
      h.AddSolidPicture("E" + std::to_string(100 + n), 32, 4 * 32, 0x804000 + n);
      h.AddSolidPicture("btn_Action_" + std::to_string(n), 32, 2 * 32, 0x008040 + n);
    }
    h.AddSolidPicture("btn_blank4", 32, 32, 0x202020);
    for (int k = 1; k <= 5; ++k)
      h.AddSolidPicture("Btn_ctrl" + std::to_string(k) + "_1", 42, 16, 0x606060);
    h.AddSolidPicture("icon_Jumpheart_1", 20, 40, 0xFF0000);
    return true;
  }();
  TSe_InputBar& bar = h.AddWindow<TSe_InputBar>();
  TSe_SendMailForm& composer = h.AddWindow<TSe_SendMailForm>();
  // The question box the program makes without dialogue mode: the windows under it go on
  // being drawn while it asks and while it closes.
  TSe_TalkMsgFormPlus& ask = [this]() -> TSe_TalkMsgFormPlus& {
    TSe_TalkMsgFormPlus& box = h.AddWindow<TSe_TalkMsgFormPlus>();
    box.SetModal(false);
    return box;
  }();
  TSe_EmotiomForm& emotion = h.AddWindow<TSe_EmotiomForm>();
  CH_StarSystem stars;
  TFCtrl ctrl;
  ScopedGlobal<TSe_InputBar*> e1{Se_InputBar, &bar};
  ScopedGlobal<TSe_SendMailForm*> e2{MailComposer, &composer};
  ScopedGlobal<TSe_EmotiomForm*> e3{EmotionForm, &emotion};
  ScopedGlobal<TChatNeighbours> e4{ChatNeighbours, TChatNeighbours{}};
  ScopedGlobal<TFCtrl*> e5{FCtrl, &ctrl};
  ScopedGlobal<TSe_TalkMsgFormPlus*> e6{AskTalkMsgForm, &ask};
  ScopedGlobal<CH_StarSystem*> e7{StarSystem, &stars};
  ScopedGlobal<TSe_HInputDevice*> e8{InputDevice, &h.input};
};

}  // namespace friends_test

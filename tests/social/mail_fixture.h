/*
 * Sets up what the mail tests derive from: windows are added to the harness, the program's global
 * pointers are aimed at them, and the constructor body then hooks up messages and callbacks. Tests
 * drive the windows and read results back from the box and the sounds list. Helpers build mails
 * and owners in one form.
 */
#pragma once
// The mail feature on the friends scene: the mail box, the composer, both readers, the
// friends-and-emote window, the chat input bar and the organisation manager, with the mail
// messages on the connection.
#include <string>

#include "common/scoped_global.h"
#include "friends_fixture.h"
#include "guild/CY_Organ.h"
#include "hud/Se_InputBar.h"
#include "platform/clock.h"
#include "social/EmotionForm.h"
#include "social/MailBox.h"
#include "social/MailForms.h"
#include "support/big5_literal.h"

namespace friends_test {

inline constexpr int32_t kDan = 600007;  // C7 27 09 00

class MailScene : public FriendsScene {
 public:
  MailScene() {
    InstallMailMessages(connect);
    // Reads the flag at each call, so a test can change inGame after construction and the next
    // send sees it.
    composer.InGame = [this] { return inGame; };
    composer.PlaySound = [this](const std::string& file) { sounds.push_back(file); };
    friendReader.PlaySound = [this](const std::string& file) { sounds.push_back(file); };
    orgReader.PlaySound = [this](const std::string& file) { sounds.push_back(file); };
    window.Friends.ResetServiceRow();
  }

  // A received mail of a friend at `time` (days).
  static TMailRecord Mail(int32_t id, double time, const std::string& text = "hi",
                          uint8_t kind = kMailFriend) {
    TMailRecord r;
    r.Kind = kind;
    r.Id = id;
    r.Text = text;
    r.Time = time;
    return r;
  }
  std::vector<double> ReceivedTimes() const {
    std::vector<double> times;
    // Positions are 1-based and LastIndex is inclusive; an empty box, with LastIndex 0, gives an
    // empty list.
    for (int p = 1; p <= box.LastIndex(); ++p) times.push_back(box.Received.At(p)->Time);
    return times;
  }
  // The 3 matches the Server3 folder in the paths the tests write.
  TMailOwner Owner(int32_t id = kPlayerId) const { return TMailOwner{3, false, id}; }

  TMailSaveBoxForm& box = h.AddWindow<TMailSaveBoxForm>();
  TSe_SendMailForm& composer = h.AddWindow<TSe_SendMailForm>();
  TSe_ReadMailForm& friendReader = h.AddWindow<TSe_ReadMailForm>(uint8_t{0});
  TSe_ReadMailForm& orgReader = h.AddWindow<TSe_ReadMailForm>(uint8_t{1});
  TSe_EmotiomForm& emotion = h.AddWindow<TSe_EmotiomForm>();
  TSe_InputBar& bar = h.AddWindow<TSe_InputBar>();
  TCY_OrganManage organ;
  // Members initialise in declaration order, so these stay below the windows and organ whose
  // addresses they take; destruction runs in reverse, ending them before organ.
  testing_support::ScopedGlobal<TMailSaveBoxForm*> m1{MailBox, &box};
  testing_support::ScopedGlobal<TSe_SendMailForm*> m2{MailComposer, &composer};
  testing_support::ScopedGlobal<TSe_ReadMailForm*> m3{FriendMailReader, &friendReader};
  testing_support::ScopedGlobal<TSe_ReadMailForm*> m4{OrgMailReader, &orgReader};
  testing_support::ScopedGlobal<TSe_EmotiomForm*> m5{EmotionForm, &emotion};
  testing_support::ScopedGlobal<TSe_InputBar*> m6{Se_InputBar, &bar};
  testing_support::ScopedGlobal<TCY_OrganManage*> m7{CY_OrganManage, &organ};
};

}  // namespace friends_test

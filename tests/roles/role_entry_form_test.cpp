// The delayed entry after a role's voice, run by the main form's frames.
#include <gtest/gtest.h>

#include <string>

#include "app/MessageFamilies.h"
#include "net/DZ_BasicConnect.h"
#include "roles/RE_CreateCharacter.h"
#include "roles/RoleMessages.h"
#include "roles/RoleScreens.h"
#include "roles/SE_SelectCharacter.h"
#include "shell/DZ_Loader.h"
#include "shell/DZ_Transport.h"
#include "shell/form_fixture.h"
#include "ui/se_UI.h"

namespace role_entry_form_test {

using testing_support::FormTest;
using testing_support::HexBytes;

namespace {

// Runs the selection window inside the main form, because the delayed entry is counted down by the
// form's frames. One voice file exists, the one ending in _nm03, so the scripted random number
// decides whether a test has a voice to wait for.
class RoleEntryFormTest : public FormTest {
 protected:
  RoleEntryFormTest() : FormTest({{"voice/1003_nm03.ogg", "OggS"}}, InstallMessageFamilies) {
    SetUpRoleScreens(form);
    auto window = std::make_unique<TSe_SelectCharacter>();
    Se_SelectCharacter = window.get();
    UIHandler->AddForm(std::move(window));
    SessionOpen = true;
    TMessageWriter entry(std::string("\x01", 1));
    entry.Byte(1).String("hero").Byte(3).Byte(1).Bytes(std::string(24, '\0'));
    entry.Byte(2).Byte(0).Byte(1).Byte(0).Bytes(std::string(22, '\0'));
    list = entry.Take();
    TMessageView view(list);
    view.Seek(2);
    Se_SelectCharacter->RevRoleList(view);
  }
  // The window belongs to UIHandler; only the global that points to it is cleared here.
  ~RoleEntryFormTest() override {
    SessionOpen = false;
    Se_SelectCharacter = nullptr;
  }
  // The socket holds the enciphered stream, so it is decoded with the controller's key first. The
  // framed 3F 02 01 is then looked for anywhere in it, as other messages may be there too.
  bool EntrySent() const {
    const std::string wire = TFCtrl::DecodeStream(socket.wire, FCtrl->CipherKey);
    return wire.find(FrameMessage(HexBytes("3F 02 01"))) != std::string::npos;
  }

  std::string list;
};

TEST_F(RoleEntryFormTest, WithTheVoiceFileTheEntryComes3100MsLaterWhileFramesRun) {
  clock.ScriptRandom({9});  // r = 10: "_nm03"
  Se_SelectCharacter->ButtonClick(1);
  // The switch is held back while the voice plays and returns to 0 once the entry has gone out.
  EXPECT_EQ(form.PendingSwitch, 3);
  EXPECT_FALSE(Se_SelectCharacter->Visible);
  const uint32_t start = clock.GetTickCount();
  while (!EntrySent() && clock.GetTickCount() - start < 5000) Frame();
  EXPECT_TRUE(EntrySent());
  const uint32_t waited = clock.GetTickCount() - start;
  EXPECT_GE(waited, TSe_SelectCharacter::kRoleVoiceDelayMs);
  // Time is looked at only between frames, so the entry may come a little after the delay: up to
  // 200 ms is allowed.
  EXPECT_LT(waited, TSe_SelectCharacter::kRoleVoiceDelayMs + 200);
  EXPECT_EQ(form.PendingSwitch, 0);
}

TEST_F(RoleEntryFormTest, WithoutTheVoiceFileTheEntryIsAtOnce) {
  clock.ScriptRandom({10});  // r = 11: "_nm02", which is not there
  Se_SelectCharacter->ButtonClick(1);
  // With no file to play, no switch is left pending. The frames that follow only let the request
  // reach the socket.
  EXPECT_EQ(form.PendingSwitch, 0);
  Frame();
  Frame();
  EXPECT_TRUE(EntrySent());
}

// The loader's maker joins the selection's windows to the transport's login-window hooks,
// beside the account window's.
class RoleScreensLoaderTest : public FormTest {};

TEST_F(RoleScreensLoaderTest, TheMakersSetTheGlobalsAndJoinTheTransportHooks) {
  InstallRoleScreens();
  bool accountShown = true;
  int accountHidden = 0;
  TTransportHooks& hooks = form.Transport()->Hooks;
  // Emptied before the makers run, so the hooks hold just the account functions added here and
  // whatever the makers join.
  hooks.LoginWindowsVisible.Clear();
  hooks.HideLoginWindows.Clear();
  hooks.LoginWindowsVisible.Add([&] { return accountShown; }, "tests");
  hooks.HideLoginWindows.Add([&] { ++accountHidden; }, "tests");
  // One loader record serves all three windows; its class name is changed before each maker is
  // called.
  TLoaderWindow entry{"TSe_SelectCharacter", 3, 1, 0};
  UIHandler->AddForm(FindLoaderMaker("TSe_SelectCharacter")->Make({&entry, 0, 0}));
  entry.ClassName = "TRE_CreateCharacter";
  UIHandler->AddForm(FindLoaderMaker("TRE_CreateCharacter")->Make({&entry, 0, 0}));
  entry.ClassName = "TRe_InputPwAndDarkPw";
  UIHandler->AddForm(FindLoaderMaker("TRe_InputPwAndDarkPw")->Make({&entry, 0, 0}));
  ASSERT_NE(Se_SelectCharacter, nullptr);
  ASSERT_NE(Re_CreateCharacter, nullptr);
  ASSERT_NE(Re_InputPwAndDarkPw, nullptr);
  EXPECT_TRUE(hooks.LoginWindowsVisible.Any());
  // With the account window off, Any turns false, so the new role windows start hidden. Opening
  // the creation must make it true again.
  accountShown = false;
  EXPECT_FALSE(hooks.LoginWindowsVisible.Any());
  Re_CreateCharacter->Open(1);
  EXPECT_TRUE(hooks.LoginWindowsVisible.Any());
  // One call reaches both listeners: the creation hides and the account's counter goes to 1.
  hooks.HideLoginWindows();
  EXPECT_FALSE(Re_CreateCharacter->Visible);
  EXPECT_EQ(accountHidden, 1);
  EXPECT_FALSE(hooks.LoginWindowsVisible.Any());
  // The makers, request sources and neighbours are global and would reach later tests, so they are
  // reset by hand.
  ClearLoaderMakers();
  RoleRequestSources = TRoleRequestSources{};
  RoleNeighbours = TRoleNeighbours{};
  UIHandler->FreeAll();
  // Nothing here sets the globals to null, so freeing the windows must do it.
  EXPECT_EQ(Se_SelectCharacter, nullptr);
  EXPECT_EQ(Re_CreateCharacter, nullptr);
}

}  // namespace

}  // namespace role_entry_form_test

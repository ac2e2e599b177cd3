// The character screens end to end against the demo server's rules, driven by clicks and
// typing as a new player would: the role list, a new role in the empty slot (name, points,
// element, colours, passwords), its deletion, the entry with slot 1 and the way back; with
// golden frames of the filled selection and of the creation's first page. The account
// side's role-list handler is stood in for by the call it makes.
#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "characters/DZ_RoleShows.h"
#include "common/golden_frame.h"
#include "common/scoped_global.h"
#include "common/temp_folder.h"
#include "common/transport_run.h"
#include "common/ui_harness.h"
#include "net/DZ_Connect.h"
#include "peer/DemoScript.h"
#include "peer/ScriptedPeer.h"
#include "role_fixture.h"
#include "roles/RE_CreateCharacter.h"
#include "roles/RoleMessages.h"
#include "roles/RoleScreens.h"
#include "roles/SE_SelectCharacter.h"
#include "samplefolder/sample_folder.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_DebugMemo.h"
#include "shell/DZ_Loader.h"
#include "shell/DZ_Transport.h"
#include "shell/PlayerLogin.h"
#include "shell/Se_IDPassored.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"
#include "ui/se_Editor.h"

namespace role_screens_peer_test {

using testing_support::ExpectGoldenFrame;
using testing_support::HexBytes;

namespace {

bool WriteFiles(const testing_support::TempFolder& folder) {
  std::string error;
  // Without a label font the placeholders carry no text, so the frames do not depend on one.
  const bool written = samplefolder::WriteRoleScreenFiles({folder.path(), {}, {}}, &error);
  EXPECT_TRUE(written) << error;
  return written;
}

class RoleScreensPeerTest : public ::testing::Test {
 protected:
  testing_support::ScopedGlobal<TNoticeNeighbours> noticeGlobal_{NoticeNeighbours,
                                                                 TNoticeNeighbours{}};
  RoleScreensPeerTest() {
    ui.pictures.LoadBmpFolder("menu\\skins\\default\\", 0, false);
    CreateRoleShows(0, 0);
    memo.SetEcho(false);
    FConnect = &connect;
    FCtrl = &ctrl;
    SessionOpen = true;
    connect.SetSendSink([this](std::string m) { transport.CY_AddSedQueue(m); });
    connect.SetContext(TMessageContext().SetCtrl(&ctrl).SetTransport(&transport).SetMemo(&memo));
    InstallRoleMessages(connect);
    // What the account side's handler does with the role list.
    connect.RegisterHandler(63, 1, [](const TMessageContext&, TMessageView& list) {
      if (Se_SelectCharacter) Se_SelectCharacter->RevRoleList(list);
    });
    windows.emplace(ui);
    selection = windows->selection;
    creation = windows->creation;
    passwords = windows->passwords;
    // The account window, hidden until the selection's back button brings it again.
    account = &ui.AddWindow<TSe_IDPassored>();
    Se_IDPassored = account;
    NoticeNeighbours.System = [this](const std::string& text, uint32_t) {
      notices.push_back(text);
    };
    peer.SetLog([this](const std::string& line) {
      std::lock_guard<std::mutex> lock(logMutex);
      log.push_back(line);
    });
    peer.Serve(peer::MakeDemoScript().Game);
    std::string error;
    EXPECT_TRUE(peer.Listen(&error)) << error;
    peer.Start();
    EXPECT_TRUE(transport.Open(peer.address(), peer.port(), &error)) << error;
  }
  ~RoleScreensPeerTest() override {
    peer.Stop();
    peer.Finish();
    windows.reset();
    Se_IDPassored = nullptr;
    FreeRoleShows();
    FConnect = nullptr;
    FCtrl = nullptr;
    SessionOpen = false;
  }

  bool RunUntil(const std::function<bool()>& done, int turns = 3000) {
    return testing_support::RunTransportUntil(
        transport, [this] { ui.Frame(); }, done, turns);
  }
  void TypeInto(TSe_GrBasic* editor, const std::string& text) {
    ui.ClickOn(*editor);
    ui.Type(text);
  }
  // The four editors of the password window, then its OK.
  void TypePasswords(const std::string& password, const std::string& second) {
    TypeInto(passwords->Editor(1), password);
    TypeInto(passwords->Editor(2), password);
    TypeInto(passwords->Editor(3), second);
    TypeInto(passwords->Editor(4), second);
    ui.ClickOn(*passwords->OkButton());
  }
  // Lets the last request reach the server.
  void Settle() {
    RunUntil([] { return false; }, 30);
  }
  bool Logged(const std::string& part) {
    std::lock_guard<std::mutex> lock(logMutex);
    for (const std::string& line : log)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
  std::vector<uint16_t> Frame() {
    ui.ClearScreen(0);
    ui.Frame();
    return std::vector<uint16_t>(ui.back.Pixels, ui.back.Pixels + 800 * 600);
  }

  testing_support::TempFolder folder{true};
  bool written = WriteFiles(folder);
  testing_support::UIHarness ui;
  TFCtrl ctrl;
  TFConnect connect;
  TDebugMemo memo;
  TTransport transport{ctrl, connect, memo};
  peer::ScriptedPeer peer;
  std::mutex logMutex;
  std::vector<std::string> log;
  TSe_IDPassored* account = nullptr;
  std::vector<std::string> notices;
  std::optional<testing_support::RoleWindows> windows;
  TSe_SelectCharacter* selection = nullptr;
  TRE_CreateCharacter* creation = nullptr;
  TRe_InputPwAndDarkPw* passwords = nullptr;
};

TEST_F(RoleScreensPeerTest, ANewPlayerMakesARoleDeletesItEntersAndGoesBack) {
  // The login request the account window sends; the server answers with the role list.
  connect.SedWholeMessage(HexBytes("3F 04 9F 04 03 57 52 31 02 70 77 00 00"));
  ASSERT_TRUE(RunUntil([&] { return selection->Visible; }));
  EXPECT_EQ(selection->Slot(1).Name, peer::DemoRoleName());
  EXPECT_EQ(selection->SecondButtonPicture(2), "Btn_CreateCharacter");
  ExpectGoldenFrame(Frame(), "selection", 0x31bf882644cb049a);

  // The empty slot: the server opens the creation.
  ui.ClickOn(*selection->SecondButton(2));
  ASSERT_TRUE(RunUntil([&] { return creation->Visible; }));
  EXPECT_FALSE(selection->Visible);
  EXPECT_EQ(creation->Page, 1);
  ExpectGoldenFrame(Frame(), "creation_page1", 0xcb58053901e72876);

  // A name the server says is taken keeps the first page.
  TypeInto(creation->NameEditor(), peer::kDemoTakenName);
  ui.ClickOn(*creation->NextButton());
  ASSERT_TRUE(RunUntil([&] { return !notices.empty(); }));
  EXPECT_EQ(notices.front(), std::string("名字重複使用，請重新取名！"_b5));
  EXPECT_EQ(creation->Page, 1);
  creation->NameEditor()->Clear();
  TypeInto(creation->NameEditor(), "hero");
  ui.ClickOn(*creation->NextButton());
  ASSERT_TRUE(RunUntil([&] { return creation->Page == 2; }));
  for (int i = 0; i < 5; ++i) creation->PointClick(1, true);
  ui.ClickOn(*creation->NextButton());
  ASSERT_EQ(creation->Page, 3);
  creation->ChooseElement(2);
  ui.ClickOn(*creation->NextButton());
  ASSERT_EQ(creation->Page, 4);
  creation->ChoosePart(1);
  creation->ColourClick(0, true);
  ui.ClickOn(*creation->NextButton());
  ASSERT_TRUE(passwords->Visible);
  TypePasswords("abc123", "xyz789");
  // The new role list shows the new role in slot 2.
  ASSERT_TRUE(RunUntil([&] { return selection->Visible && selection->Slot(2).Level != 0; }));
  EXPECT_EQ(selection->Slot(2).Name, "hero");
  EXPECT_EQ(selection->Slot(2).Element, 2);
  EXPECT_FALSE(creation->Visible);
  EXPECT_FALSE(passwords->Visible);
  // Nothing typed stays in the hidden password window.
  for (int n = 1; n <= 4; ++n) {
    EXPECT_TRUE(passwords->Editor(n)->Text.empty()) << n;
    EXPECT_TRUE(passwords->Editor(n)->PendingChar.empty()) << n;
  }

  // Deleting it brings the create button back.
  ui.ClickOn(*selection->SecondButton(2));
  ASSERT_TRUE(passwords->Visible);
  TypePasswords("abc123", "xyz789");
  ASSERT_TRUE(RunUntil([&] { return selection->Slot(2).Level == 0; }));
  EXPECT_EQ(selection->SecondButtonPicture(2), "Btn_CreateCharacter");

  // Slot 1's entry and, on another visit, the way back.
  ui.ClickOn(*selection->LoginButton(1));
  Settle();
  EXPECT_TRUE(Logged("63/2"));
  selection->Show();
  ui.ClickOn(*selection->BackButton());
  Settle();
  EXPECT_TRUE(Logged("63/0"));
  EXPECT_TRUE(account->Visible);
  EXPECT_TRUE(peer.Failures().empty()) << ::testing::PrintToString(peer.Failures());
}

}  // namespace

}  // namespace role_screens_peer_test

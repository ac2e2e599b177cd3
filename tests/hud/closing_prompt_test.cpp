// The closing prompt on the transport's hooks, headless against the scripted peer: a dropped
// connection, a socket error, the server's disconnect notice; Back, Leave and Update. And
// the command menus: the platform column's slide and the refusals of team members.
#include "hud/DZ_WillCloseForm1.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/temp_folder.h"
#include "common/transport_run.h"
#include "common/ui_harness.h"
#include "hud/Se_SystemForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "net/DZ_Connect.h"
#include "peer/ScriptedPeer.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_DebugMemo.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_SessionMessages.h"
#include "support/big5_literal.h"
#include "ui/se_Editor.h"

namespace closing_prompt_test {

namespace {

using testing_support::HexBytes;
using testing_support::UIHarness;

// The prompt registered on a harness, wired to a transport that talks to the scripted peer.
class ClosingPromptTest : public ::testing::Test {
 protected:
  // Puts the prompt on the transport's hooks and turns its outward calls into entries of the calls
  // list. The windows' pictures are added before the prompt is created.
  ClosingPromptTest() : transport(ctrl, connect, memo) {
    memo.SetEcho(false);
    FCtrl = &ctrl;
    h.AddSolidPicture("panel15", 50, 50, 0x303030);
    h.AddSolidPicture("btn_module_1", 30, 30, 0x808080);
    prompt = &h.AddWindow<TDZ_WillCloseForm1>();
    DZ_WillCloseForm1 = prompt;
    ConnectClosingPrompt(transport.Hooks);
    // Other answers are removed first, so that loginUp alone decides whether a login window counts
    // as shown.
    transport.Hooks.LoginWindowsVisible.Clear();
    transport.Hooks.LoginWindowsVisible.Add([this] { return loginUp; }, "tests");
    transport.SetSocket(nullptr);
    // Messages built by the connection go into the transport's queue, from where they can reach
    // the peer.
    connect.SetSendSink([this](std::string m) { transport.CY_AddSedQueue(m); });
    ClosingPromptNeighbours.ResetSession = [this] { calls.push_back("reset"); };
    ClosingPromptNeighbours.CloseMainForm = [this] { calls.push_back("close"); };
    FlowNeighbours.ClearPendingRequest = [this] { calls.push_back("clear pending"); };
  }
  // The globals outlive the fixture and the neighbours hold lambdas that capture it, so they are
  // cleared here, before the members are destroyed.
  ~ClosingPromptTest() override {
    DZ_WillCloseForm1 = nullptr;
    FCtrl = nullptr;
    ClosingPromptNeighbours = {};
    FlowNeighbours = {};
    SessionOpen = false;
  }

  // The peer listens before the transport opens, because its address and port are needed for that.
  // A failed ASSERT leaves this helper but not the test that called it.
  void Connect() {
    std::string error;
    ASSERT_TRUE(peer.Listen(&error)) << error;
    peer.Start();
    ASSERT_TRUE(transport.Open(peer.address(), peer.port(), &error)) << error;
  }
  // Frames of the harness with the socket's events and the two queue steps between them.
  bool RunUntil(const std::function<bool()>& done) {
    return testing_support::RunTransportUntil(
        transport, [this] { h.Frame(); }, done);
  }
  std::vector<bool> Buttons() const {
    // The order Back, Update, Leave, End is what the expected lists in the tests rely on.
    return {prompt->BackButton->Visible, prompt->UpdateButton->Visible,
            prompt->LeaveButton->Visible, prompt->EndButton->Visible};
  }

  testing_support::TempFolder folder{true};
  UIHarness h;
  TFCtrl ctrl;
  TFConnect connect;
  TDebugMemo memo;
  // Built from ctrl, connect and memo, so it has to be declared after them; members are
  // constructed in the order of declaration.
  TTransport transport;
  peer::ScriptedPeer peer;
  TDZ_WillCloseForm1* prompt = nullptr;
  bool loginUp = false;
  // Holds the names of the neighbour calls in the order they came, so a test can check both which
  // ones ran and their sequence.
  std::vector<std::string> calls;
};

const std::vector<bool> kBackAndLeave = {true, false, true, false};

TEST_F(ClosingPromptTest, ADroppedConnectionUnderALoginWindowOffersBackAndLeave) {
  loginUp = true;
  // The peer's script is filled before Connect starts it; here it consists of closing the
  // connection.
  peer.Close();
  Connect();
  EXPECT_TRUE(RunUntil([&] { return prompt->Visible; }));
  EXPECT_TRUE(peer.Finish());
  EXPECT_EQ(prompt->ReasonEditor->Text, "與Server連線中斷"_b5);
  EXPECT_EQ(Buttons(), kBackAndLeave);

  // A socket error meanwhile replaces the text and keeps the buttons.
  transport.ClientSocket1Error();
  // The prompt is already visible, so this error changes the text without a new choice of buttons.
  EXPECT_EQ(prompt->ReasonEditor->Text, "無法與Server取得連繫"_b5);
  EXPECT_EQ(Buttons(), kBackAndLeave);
}

// The reason is drawn in white over the editor's skin, with the real glyphs.
TEST_F(ClosingPromptTest, TheReasonShowsInWhiteOverItsEditor) {
  h.UseRenderedFont();
  h.AddSolidPicture("editorBG", 50, 20, 0x203040);
  prompt->ReasonEditor->SetPicture("editorBG", 10, 25, 180, 22, true, 0, 0, 50, 20);
  const TRect place = prompt->ReasonEditor->GetScreenRect();
  constexpr uint16_t kWhite = 0xFFFF;
  // An empty reason gives the baseline: no white pixels in the editor's place, so those counted
  // later come from the text.
  transport.Hooks.ShowClosingPrompt("", true);
  h.Frame();
  EXPECT_EQ(h.CountPixels(place, kWhite), 0);
  transport.Hooks.ShowClosingPrompt("與Server連線中斷"_b5, true);
  h.Frame();
  EXPECT_GT(h.CountPixels(place, kWhite), 60);
  EXPECT_GT(h.CountPixels(place, UIHarness::PixelOf(0x203040)), 0) << "the skin lies under it";
}

TEST_F(ClosingPromptTest, TheVersionNoticeOffersUpdateAndLeaveOnly) {
  // The received 00 11 needs its handler and a context with the control and the transport before
  // it can bring up the prompt.
  InstallSessionMessages(connect);
  connect.SetContext(TMessageContext().SetCtrl(&ctrl).SetTransport(&transport).SetMemo(&memo));
  // Shown beforehand so that the check of the buttons proves the notice hides it.
  prompt->EndButton->SetVisible(true);
  peer.Send(HexBytes("00 11"));
  Connect();
  EXPECT_TRUE(RunUntil([&] { return prompt->Visible; }));
  EXPECT_EQ(Buttons(), (std::vector<bool>{false, true, true, false}));
  EXPECT_EQ(prompt->ReasonEditor->Text, ctrl.DisconnectText);
  EXPECT_FALSE(ctrl.DisconnectText.empty());
  transport.TcpSocket()->Close();
  peer.Finish();
  // The notice clears the pending request but neither resets the session nor closes the program.
  EXPECT_EQ(calls, std::vector<std::string>{"clear pending"});
  calls.clear();

  // Update: the client closes at once, without the closing question.
  prompt->UpdateClick();
  EXPECT_EQ(calls, std::vector<std::string>{"close"});
}

TEST_F(ClosingPromptTest, BackHidesTheVisiblePromptAndResetsTheClient) {
  // The global points at a local object here, so it is set back to null further down, before the
  // test ends.
  TSe_SystemForm options;
  Se_SystemForm = &options;
  // A server change left waiting has to be dropped by Back, or it would outlast the reset.
  options.PendingServerName = "other";
  options.PendingServerSwitch = 1;
  ctrl.DisconnectText = "gone";
  transport.Hooks.ShowClosingPrompt("gone", true);
  h.Frame();
  const TRect back = prompt->BackButton->GetScreenRect();
  // The pointer is moved and a frame run before the click, as with a real mouse coming to rest on
  // the button.
  h.Move(back.Left + 5, back.Top + 5);
  h.Frame();
  h.LeftClick(back.Left + 5, back.Top + 5);
  EXPECT_FALSE(prompt->Visible);
  // The session is reset first and the pending request cleared after it.
  EXPECT_EQ(calls, (std::vector<std::string>{"reset", "clear pending"}));
  EXPECT_TRUE(prompt->ReasonEditor->Text.empty());
  EXPECT_TRUE(ctrl.DisconnectText.empty());
  EXPECT_TRUE(options.PendingServerName.empty());
  EXPECT_EQ(options.PendingServerSwitch, 0);
  Se_SystemForm = nullptr;

  // Back on a hidden prompt shows it with Back and Leave, and still resets.
  calls.clear();
  prompt->BackClick();
  EXPECT_TRUE(prompt->Visible);
  EXPECT_EQ(Buttons(), kBackAndLeave);
  EXPECT_EQ(calls.front(), "reset");
}

TEST_F(ClosingPromptTest, LeaveAndEndCloseOneHundredMillisecondsLater) {
  for (const bool leave : {true, false}) {
    calls.clear();
    // Both buttons hide the prompt, so the second pass has to show it again.
    transport.Hooks.ShowClosingPrompt("bye", true);
    if (leave) {
      prompt->LeaveClick();
    } else {
      prompt->EndClick();
    }
    EXPECT_FALSE(prompt->Visible);
    h.Frame();
    h.Frame();
    h.Frame();
    // Three frames do not use up the 100 ms; the fourth one closes the program.
    EXPECT_TRUE(calls.empty());
    h.Frame();
    EXPECT_EQ(calls, std::vector<std::string>{"close"});
    h.Frame();
    // One more frame adds no second call, so the delayed close runs once.
    EXPECT_EQ(calls.size(), 1u);
  }
}

TEST(CommandMenus, ThePlatformColumnSlidesInAndOut) {
  UIHarness h;
  auto& platformMenu = h.AddWindow<TBK_GamePlatform>();
  // Collects the left edges so that one comparison covers the six buttons, which have to move
  // together.
  const auto lefts = [&] {
    std::vector<int32_t> out;
    for (TSe_Button* b : platformMenu.Buttons) out.push_back(b->Left);
    return out;
  };
  // At 800 the buttons lie just beyond the right edge of the screen.
  EXPECT_EQ(lefts(), std::vector<int32_t>(6, 800));
  platformMenu.TrackMouse(785, 300);
  h.Frame();
  // The column moves 5 pixels a frame, from 800 to 795.
  EXPECT_EQ(lefts(), std::vector<int32_t>(6, 795));
  // Five of these frames bring it from 795 to 770; the other five show that it stops there.
  for (int i = 0; i < 10; ++i) h.Frame();
  EXPECT_EQ(lefts(), std::vector<int32_t>(6, 770));
  EXPECT_FALSE(platformMenu.Sliding);
  // Staying in the band changes nothing; leaving it slides the column out.
  platformMenu.TrackMouse(790, 200);
  EXPECT_FALSE(platformMenu.Sliding);
  platformMenu.TrackMouse(400, 300);
  h.Frame();
  EXPECT_EQ(lefts(), std::vector<int32_t>(6, 775));
  for (int i = 0; i < 10; ++i) h.Frame();
  EXPECT_EQ(lefts(), std::vector<int32_t>(6, 800));
}

TEST(CommandMenus, ATeamMemberIsRefusedAndOthersGetTheCursor) {
  UIHarness h;
  auto& notices = h.AddWindow<TRe_TalkMsgFormPlus_1>();
  Re_TalkMsgFormPlus_1 = &notices;
  auto& fight = h.AddWindow<TBK_GameFight>();
  auto& team = h.AddWindow<TCY_SystemTeam>();
  // The main form's mouse mode and the connection's requests take the menus' choices.
  TForm1 form{[](const TDisplayRequest&) { return std::unique_ptr<platform::Display>(); }};
  TFConnect connect;
  std::vector<std::string> sent;
  connect.SetSendSink(
      [&](std::string message) { sent.push_back(testing_support::ToHex(message)); });
  // The builder writes the leader's id as the message body, so the text sent shows which id the
  // menu passed on.
  connect.RegisterBuilder(13, 4, [](TMessageWriter& m, uint8_t, int32_t leader) {
    m.Long(leader);
    return true;
  });
  FConnect = &connect;
  SessionOpen = true;
  uint8_t role = 2;
  CommandMenuNeighbours.TeamRole = [&] { return role; };
  CommandMenuNeighbours.LeaderId = [] { return 4321; };
  fight.WatchClick();
  EXPECT_EQ(notices.Lines, std::vector<std::string>{"隊員不可以觀戰"_b5});
  // The refused click leaves the mouse mode as it was, so no cursor for choosing a fight appears.
  EXPECT_EQ(form.MouseMode, 0);
  team.LeaveTeamClick();
  // 13 and 4 are the first two bytes, then 4321, which is 0x10E1, in four bytes with the lowest
  // first.
  EXPECT_EQ(sent, std::vector<std::string>{"0D 04 E1 10 00 00"});
  role = 0;
  std::vector<int> modes;
  fight.JoinClick();
  // Read after each click because the next one overwrites the mode.
  modes.push_back(form.MouseMode);
  fight.PkClick();
  modes.push_back(form.MouseMode);
  team.JoinClick();
  modes.push_back(form.MouseMode);
  EXPECT_EQ(modes, (std::vector<int>{4, 1, 2}));
  team.DisbandClick();
  // With role 0 disbanding sends nothing; the one message is still the member's leaving.
  EXPECT_EQ(sent.size(), 1u);
  // The connection and the role are locals that these globals refer to, so the references go
  // before the test returns.
  FConnect = nullptr;
  SessionOpen = false;
  CommandMenuNeighbours = {};
}

TEST(CommandMenus, AShownSubMenuStaysOnTheScreen) {
  UIHarness h;
  auto& system = h.AddWindow<TBK_GameSystem>();
  system.SetPosition(760, 580);
  system.Show();
  // The menu is 177 by 160 pixels. At 760, 580 it would pass both edges, so Show pulls it back to
  // 623, 440.
  EXPECT_EQ(system.Left, 800 - 177);
  EXPECT_EQ(system.Top, 600 - 160);
}

}  // namespace

}  // namespace closing_prompt_test

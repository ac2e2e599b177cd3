// The session's messages through the transport and the dispatcher, without a main form: the
// session-open request, the disconnect notice, the server's answer, the game entry, the
// account-prefix ranges and the server-status records.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/transport_run.h"
#include "shell/DZ_GameStatus.h"
#include "shell/DZ_SessionMessages.h"
#include "shell/PlayerLogin.h"
#include "support/big5_literal.h"
#include "transport_fixture.h"

namespace session_messages_test {

using testing_support::HexBytes;
using testing_support::ToHex;
using testing_support::TransportTest;

namespace {

using Trace = std::vector<std::string>;
using B = TButtonShow;

// Fixture that turns the hooks' calls into text entries in one list, so a test compares their
// order as well as their presence. The trace notes only that buttons were set; their states are
// kept apart in `buttons`, where the last call wins.
class SessionMessagesTest : public TransportTest {
 protected:
  SessionMessagesTest() {
    InstallSessionMessages(connect);
    connect.SetContext(TMessageContext().SetCtrl(&ctrl).SetTransport(&transport).SetMemo(&memo));
    TTransportHooks& hooks = transport.Hooks;
    hooks.SetClosingButtons = [this](const TClosingButtons& b) {
      buttons = b;
      trace.push_back("buttons");
    };
    hooks.ShowClosingPrompt = [this](const std::string& text, bool backAndLeave) {
      trace.push_back("prompt " + text + (backAndLeave ? " +back" : ""));
    };
    hooks.StartTransition = [this](int kind) {
      trace.push_back("transition " + std::to_string(kind));
    };
    FlowNeighbours.ClearPendingRequest = [this] { trace.push_back("clear pending"); };
    ServerListHooks.HideServerSelection = [this] { trace.push_back("hide server list"); };
    ServerListHooks.ShowAccountWindow = [this] { trace.push_back("show account window"); };
    ServerListHooks.AdvanceBackgroundPicture = [this] { trace.push_back("background"); };
  }
  // The state reset here is global and the installed lambdas capture this fixture. Left in place,
  // they would be called on a destroyed object by a later test, and an open session or a filled
  // status table would change that test's result.
  ~SessionMessagesTest() override {
    SessionOpen = false;
    FlowNeighbours = TFlowNeighbours{};
    FlowSteps.Clear();
    ServerListHooks = TServerListHooks{};
    PlayerLogin() = TPlayerLogin{};
    ServerStatus.fill(0);
  }

  // One message as the server sends it, dispatched by the next frame.
  void Receive(const std::string& message) {
    testing_support::ReadFromWire(transport, ctrl.CipherKey, message);
    Frame();
  }

  Trace trace;
  TClosingButtons buttons;
};

// Both calls queue the same five bytes although their other arguments differ: F4 44, the length 1
// as a little-endian word, and the body 00. On the wire each byte is XORed with 9E, so F4 becomes
// 6A and 00 becomes 9E.
TEST_F(SessionMessagesTest, TheSessionOpenRequestIsTheSingleByteZero) {
  SessionOpen = true;
  connect.SedMessage(0, 0, 0);
  connect.SedMessage(0, 9, 3);
  ASSERT_EQ(transport.SedQueue.size(), 2u);
  EXPECT_EQ(ToHex(transport.SedQueue.back()), "F4 44 01 00 00");
  // One send interval lets one of the two queued packets out. The count of 1 at the end therefore
  // also shows that the call made with the session closed queued nothing.
  clock.Advance(TTransport::kSendIntervalMs);
  Frame();
  EXPECT_EQ(ToHex(socket.wire), "6A DA 9F 9E 9E");
  SessionOpen = false;
  connect.SedMessage(0, 0, 0);
  EXPECT_EQ(transport.SedQueue.size(), 1u);
}

// The table pairs a reason with a player number because the wording depends on both. Reason 1 is
// short for player 4 and full for player 5; reason 20 is full for player 16 and short for player
// 17. Reasons 0, 39, 83 and 200 are shown under number 255, while 60 has the same wording under
// its own number.
TEST(DisconnectNotice, TextsNumbersAndButtons) {
  struct Case {
    uint8_t reason;
    int32_t player;
    std::string text;
    TClosingButtons buttons;
  } cases[] = {
      {3, 0, "3:密碼錯誤"_b5, {B::kShow, B::kHide, B::kShow, B::kKeep}},
      {7, 0, "斷線:7"_b5, {B::kShow, B::kHide, B::kShow, B::kKeep}},
      {20, 0, "斷線:20"_b5, {B::kHide, B::kHide, B::kHide, B::kShow}},
      {0, 0, "255:與Server連線中斷"_b5, {B::kHide, B::kHide, B::kHide, B::kShow}},
      {39, 0, "255:與Server連線中斷"_b5, {B::kHide, B::kHide, B::kHide, B::kShow}},
      {200, 0, "255:與Server連線中斷"_b5, {B::kHide, B::kHide, B::kHide, B::kShow}},
      {83, 0, "255:與Server連線中斷"_b5, {B::kHide, B::kHide, B::kHide, B::kShow}},
      {60, 0, "60:與Server連線中斷"_b5, {B::kShow, B::kHide, B::kShow, B::kKeep}},
      {17, 0, "17:版本不符,請更新檔案"_b5, {B::kHide, B::kShow, B::kShow, B::kHide}},
      {82, 4, "82:登入錯誤斷線"_b5, {B::kShow, B::kHide, B::kShow, B::kKeep}},
      {1, 4, "斷線:1"_b5, {B::kHide, B::kHide, B::kHide, B::kShow}},
      {1, 5, "1:封包資料太多斷線"_b5, {B::kHide, B::kHide, B::kHide, B::kShow}},
      {20, 16, "20:伺服器異常斷線"_b5, {B::kHide, B::kHide, B::kHide, B::kShow}},
      {20, 17, "斷線:20"_b5, {B::kHide, B::kHide, B::kHide, B::kShow}},
  };
  for (const Case& c : cases) {
    const TDisconnectNotice notice = DisconnectNotice(c.reason, c.player);
    // A uint8_t would be streamed as a character, so the failure message widens the reason to int.
    EXPECT_EQ(notice.Text, c.text) << int{c.reason};
    EXPECT_TRUE(notice.Buttons == c.buttons) << int{c.reason};
  }
  // Player 10 sees every reason in full.
  for (int reason = 0; reason <= 255; ++reason) {
    // The counter is an int because a uint8_t can't exceed 255 and the loop would never end; only
    // the argument is narrowed.
    const TDisconnectNotice notice = DisconnectNotice(static_cast<uint8_t>(reason), 10);
    // rfind with position 0 is a prefix test. The prefix is built from the notice's own number,
    // not from the reason, since the two can differ, as with 200 and 255 in the table above.
    EXPECT_EQ(notice.Text.rfind(std::to_string(notice.Number) + ":", 0), 0u) << reason;
    // The 1 stands for the colon, so a notice of just "3:" would fail.
    EXPECT_GT(notice.Text.size(), std::to_string(notice.Number).size() + 1) << reason;
  }
}

TEST_F(SessionMessagesTest, TheDisconnectNoticeShowsThePromptSendsZeroAgainAndFadesOut) {
  SessionOpen = true;
  Receive(HexBytes("00 03"));
  // The prompt entry has no " +back", which shows that the hook was given false for backAndLeave.
  EXPECT_EQ(trace,
            (Trace{"buttons", "clear pending", "prompt " + "3:密碼錯誤"_b5, "transition 1"}));
  EXPECT_EQ(ctrl.DisconnectText, "3:密碼錯誤"_b5);
  EXPECT_TRUE((buttons == TClosingButtons{B::kShow, B::kHide, B::kShow, B::kKeep}));
  ASSERT_EQ(transport.SedQueue.size(), 1u);
  EXPECT_EQ(ToHex(transport.SedQueue.front()), "F4 44 01 00 00");
  // Without the session nothing is sent again; the prompt comes all the same.
  SessionOpen = false;
  // The request queued by the first notice has to go, or the check for an empty queue below could
  // find it instead of a new one.
  transport.SedQueue.clear();
  trace.clear();
  Receive(HexBytes("00 14"));
  EXPECT_EQ(trace, (Trace{"buttons", "clear pending", "prompt " + "斷線:20"_b5, "transition 1"}));
  EXPECT_TRUE(transport.SedQueue.empty());
  // A notice without its reason changes nothing.
  trace.clear();
  Receive(HexBytes("00"));
  EXPECT_TRUE(trace.empty());
  EXPECT_EQ(ctrl.DisconnectText, "斷線:20"_b5);
  EXPECT_EQ(memo.Lines().back().rfind("short: 0", 0), 0u) << memo.Lines().back();
}

// Reason 17, sent as hex 11, compares the size of Talk.Dat with 830500 bytes. One byte less
// removes both update files; the exact size or a missing table keeps them.
TEST_F(SessionMessagesTest, AVersionMismatchDropsTheUpdateFilesOfAnOldDialogueTable) {
  struct Case {
    const char* name;
    long talkSize;  // -1: no Data\Talk.Dat
    bool deleted;
  } cases[] = {{"current", 830500, false}, {"old", 830499, true}, {"absent", -1, false}};
  for (const Case& c : cases) {
    const auto talk = folder.path() / "Data" / "Talk.Dat";
    // Clears the table of the previous round, which the "absent" case would otherwise still find.
    std::filesystem::remove(talk);
    if (c.talkSize >= 0) {
      folder.Write("Data/Talk.Dat", "");
      // Stretching an empty file gives the exact size without building the content, as only the
      // size matters here.
      std::filesystem::resize_file(talk, static_cast<uintmax_t>(c.talkSize));
    }
    // Written anew each round because the "old" case deletes both files.
    folder.Write("update2.dat", "2");
    folder.Write("update3.dat", "3");
    Receive(HexBytes("00 11"));
    EXPECT_EQ(std::filesystem::exists(folder.path() / "update2.dat"), !c.deleted) << c.name;
    EXPECT_EQ(std::filesystem::exists(folder.path() / "update3.dat"), !c.deleted) << c.name;
    EXPECT_TRUE((buttons == TClosingButtons{B::kHide, B::kShow, B::kShow, B::kHide})) << c.name;
    EXPECT_TRUE(std::filesystem::exists(talk) == (c.talkSize >= 0)) << c.name;
  }
  // A folder of that name is no update file.
  folder.Write("Data/Talk.Dat", "old");
  // The last round leaves update2.dat as a plain file, and a directory can't be created under a
  // name that is taken.
  std::filesystem::remove(folder.path() / "update2.dat");
  std::filesystem::create_directory(folder.path() / "update2.dat");
  Receive(HexBytes("00 11"));
  EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "update2.dat"));
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "update3.dat"));
}

// After 01 09 come the server number as a little-endian word, a flag byte and the name up to the
// end: 39 30 is hex 3039, or 12345.
TEST_F(SessionMessagesTest, TheServersAnswerMovesOnToTheAccountWindow) {
  Receive(HexBytes("01 09 39 30 01") + "天空"_b5);
  EXPECT_EQ(ctrl.ServerNumber, 12345);
  EXPECT_EQ(ctrl.ServerFlag, 1);
  EXPECT_EQ(ctrl.ServerName, "天空"_b5);
  EXPECT_EQ(PlayerLogin().WelcomeFlag, 1);
  EXPECT_EQ(trace, (Trace{"hide server list", "show account window", "background"}));
  // The flag byte 2 is stored as 0, so it isn't copied as it stands. The missing name is valid and
  // empties the earlier one.
  Receive(HexBytes("01 09 02 00 02"));
  EXPECT_EQ(ctrl.ServerNumber, 2);
  EXPECT_EQ(ctrl.ServerFlag, 0);
  EXPECT_EQ(ctrl.ServerName, "");
  // A cut answer changes nothing.
  Receive(HexBytes("01 09 07 00"));
  EXPECT_EQ(ctrl.ServerNumber, 2);
  // Two complete answers left three entries each; the one cut before its flag byte added none.
  EXPECT_EQ(trace.size(), 6u);
}

TEST_F(SessionMessagesTest, TheGameEntryAndTheRangeTable) {
  Receive(HexBytes("01 0B"));
  EXPECT_EQ(ctrl.InGame, 1);
  // The count 2 is followed by entries of ten bytes: a two-letter prefix, then the first and last
  // number as little-endian 32-bit values. 2C 01 00 00 is 300.
  Receive(HexBytes("01 0C 02 41 42 64 00 00 00 C8 00 00 00 57 52 64 00 00 00 2C 01 00 00"));
  EXPECT_EQ(ctrl.AccountRanges, (std::vector<TAccountRange>{{"AB", 100, 200}, {"WR", 100, 300}}));
  // Shorter than its count: the entries read stay, and the cut is noted.
  Receive(HexBytes("01 0C 03 43 44 01 00 00 00 02 00 00 00 45 46 03"));
  // The count says three, but the second entry stops after three of its ten bytes. The new table
  // replaces the old one, so AB and WR are gone too.
  EXPECT_EQ(ctrl.AccountRanges, (std::vector<TAccountRange>{{"CD", 1, 2}}));
  EXPECT_EQ(memo.Lines().back().rfind("short: 1/12", 0), 0u) << memo.Lines().back();
}

TEST_F(SessionMessagesTest, StatusRecordsOnTheGameConnection) {
  // The status channel holds a part record of its own.
  TStatusSocket channel;
  // One byte is left waiting for the rest of its record. If the game connection shared this
  // buffer, the byte would shift the records received below.
  channel.ClientSocket3Read("\x01");
  int refreshed = 0;
  ServerListHooks.ShownGroup = [] { return 1; };
  ServerListHooks.GroupRowCount = [](int) { return 1; };
  ServerListHooks.SetRowStatus = [&](int, uint8_t) { ++refreshed; };
  // After 36 come three-byte records, number first in little-endian order. 10 27 is 10000, one
  // past the table, and is dropped; 0F 27 is 9999, the last entry. The closing 07 00 has no status
  // byte, so server 7 stays at 0.
  Receive(HexBytes("36 05 00 02 10 27 03 0F 27 01 07 00"));
  EXPECT_EQ(ServerStatus[5], 2);
  EXPECT_EQ(ServerStatus[9999], 1);
  EXPECT_EQ(ServerStatus[7], 0);
  // No remainder and no refresh.
  EXPECT_EQ(channel.Remainder(), "\x01");
  EXPECT_EQ(refreshed, 0);
}

}  // namespace

}  // namespace session_messages_test

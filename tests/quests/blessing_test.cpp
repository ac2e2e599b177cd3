// The blessing message entry: request 23/129's bytes and the refusals that keep the window
// open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/game_screen.h"
#include "common/scoped_global.h"
#include "common/temp_folder.h"
#include "common/ui_harness.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "net/DZ_Connect.h"
#include "quests/EnterMsgForm2.h"
#include "quests/TaskMessages.h"
#include "support/big5_literal.h"

namespace blessing_test {

namespace {

using testing_support::HexBytes;
using testing_support::ScopedGlobal;
using testing_support::ToHex;

// The fixture makes the window but leaves the globals to the tests, which set them first. g1 is
// given no value and merely guards EnterMsgForm2.
class BlessingTest : public testing_support::GameScreenTest {
 protected:
  BlessingTest() {
    h.AddSolidPicture("panel22", 332, 168, 0x404040);
    form = &h.AddWindow<TEnterMsgForm2>();
    InstallTaskMessages(connect);
  }

  TRe_TalkMsgFormPlus_1* box = &notices;
  TEnterMsgForm2* form = nullptr;
  ScopedGlobal<TEnterMsgForm2*> g1{EnterMsgForm2};
};

// The bytes are 23, 129, the balloon slot, the receiver (500001 is 0x0007A121, low byte first), a
// length, the text and 0D 0A. The length leaves out the line end and trailing blanks: "ab " counts
// 2 although three bytes follow. 25 bytes are cut to 20 (0x14). An empty text has length 0 and no
// line end.
TEST_F(BlessingTest, RequestBytes) {
  Re_TalkMsgFormPlus_1 = box;
  EnterMsgForm2 = form;
  struct Case {
    const char* what;
    std::string text;
    std::string hex;
  } cases[] = {
      {"two characters", "你好"_b5, "17 81 04 21A10700 04 A741A66E 0D0A"},
      {"a trailing blank", "ab ", "17 81 04 21A10700 02 616220 0D0A"},
      {"twenty bytes", std::string(25, 'x'),
       "17 81 04 21A10700 14" + ToHex(std::string(20, 'x')) + "0D0A"},
      {"empty", "", "17 81 04 21A10700 00"},
  };
  for (const Case& c : cases) {
    sent.clear();
    form->Show();
    form->ReceiverId = 500001;
    form->BalloonSlot = 4;
    // A send takes the permission away, so each case has to grant it anew.
    form->MaySend = true;
    form->SetText(c.text);
    form->Send();
    EXPECT_EQ(sent, std::vector<std::string>{ToHex(HexBytes(c.hex))}) << c.what;
    EXPECT_FALSE(form->Visible) << c.what;
    EXPECT_FALSE(form->MaySend) << c.what;
  }
}

TEST_F(BlessingTest, Refusals) {
  Re_TalkMsgFormPlus_1 = box;
  EnterMsgForm2 = form;
  form->Show();
  form->SetText("hi");
  form->Send();  // no receiver: nothing at all
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(Notices().empty());
  form->ReceiverId = 7;
  form->Send();
  EXPECT_EQ(sent.size(), 1u);
  // Showing the window again does not bring the permission back: the second Send gives a notice
  // and leaves the window open with its text.
  form->Show();
  form->SetText("hi");
  form->Send();  // a second press before the server allows it
  EXPECT_EQ(sent.size(), 1u);
  EXPECT_EQ(Notices(), std::vector<std::string>{"不可連續發送"_b5});
  EXPECT_TRUE(form->Visible);
  EXPECT_EQ(form->Text(), "hi");
}

}  // namespace

}  // namespace blessing_test

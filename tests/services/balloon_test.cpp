// The blessing balloon: choosing the receiver, handing over to the message entry window, the
// server's answers releasing the balloon, and the announcement's chat line.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "characters/DZ_WHumManage.h"
#include "items/WindowMarks.h"
#include "quests/EnterMsgForm2.h"
#include "services/BlessBalloonForm.h"
#include "services/services_fixture.h"
#include "ui/se_Editor.h"
#include "ui/virtual_keys.h"

namespace balloon_test {

namespace {

using namespace services_fixture;

std::string B5(std::string_view text) {
  return std::string(text);
}

class BalloonTest : public ServicesTest {
 protected:
  BalloonTest() {
    // The windows' skins and buttons, so that the mouse finds them where they are drawn.
    h.AddSolidPicture("Form_DupEnterMsg", 265, 170, 0x808080);
    h.AddSolidPicture("Form_Magnet_1", TBlessBalloonForm::kWidth, TBlessBalloonForm::kHeight,
                      0x808080);
    for (const char* button : {"Btn_OK_1", "Btn_Cancel_1"})
      h.AddSolidPicture(button, 60, 22, 0x4040);
    h.AddSolidPicture("Btn_OK_2", 39, 20, 0x4040);
    h.AddSolidPicture("Btn_Close_s_1", 18, 18, 0x4040);
    h.AddSolidPicture("Icon_beatify", 76, 34, 0xC00000);
    FillBalloonNeighbours();
    entry = &h.AddWindow<TEnterMsgForm2>();
    EnterMsgForm2 = entry;
    form = &h.AddWindow<TBlessBalloonForm>();
    BlessBalloonForm = form;
    TJoinRecord record{};
    record.Id = 500002;
    record.Name = "Ann";
    world->AddFromRecord(record);
    PutInBag(6, kBlessBalloonItem);
  }
  ~BalloonTest() override { world->ClearAll(); }
  std::string LastNotice() const {
    if (stateNotices.empty()) return {};
    const std::string& last = stateNotices.back();
    return last.substr(0, last.rfind(' '));
  }
  // The chat shows a system line behind its own label.
  std::string LastLine() const {
    const std::string line = LastChat();
    const size_t label = line.find("):");
    return label == std::string::npos ? line : line.substr(label + 2);
  }
  uint8_t Mark(int slot) const { return stores.BagLocks[static_cast<size_t>(slot)].LockCode; }

  TEnterMsgForm2* entry = nullptr;
  TBlessBalloonForm* form = nullptr;
  std::unique_ptr<TWHumManage> world = std::make_unique<TWHumManage>();

 private:
  ScopedGlobal<TEnterMsgForm2*> g0_{EnterMsgForm2};
  ScopedGlobal<TBlessBalloonForm*> g1_{BlessBalloonForm};
  ScopedGlobal<TWHumManage*> g2_{WHumManage, world.get()};
};

TEST_F(BalloonTest, SendingToOneselfAndTheAnnouncement) {
  form->OpenForSlot(6);
  EXPECT_EQ(Mark(6), kBalloonMark);
  form->SetName("Hero");
  form->Send();
  EXPECT_EQ(form->TargetId, kPlayerId);
  EXPECT_TRUE(entry->Visible);
  EXPECT_FALSE(form->Visible);
  EXPECT_EQ(entry->ReceiverId, kPlayerId);
  EXPECT_EQ(entry->BalloonSlot, 6);
  EXPECT_EQ(Mark(6), kBalloonMark);  // still held while the text is typed
  // The announcement of one's own balloon releases it and lights the player's figure.
  EXPECT_EQ(player.RisingLight, nullptr);
  Rev(23, "D7 04 92100000 92100000 6869");
  EXPECT_EQ(LastLine(), "Hero" + B5("說"_b5) + "hi");
  EXPECT_NE(player.RisingLight, nullptr);
  EXPECT_EQ(Mark(6), 0);
  EXPECT_EQ(form->BagSlot, 0);
}

// The receiver's name is typed into the window's editor (at most 14 bytes) and Enter sends;
// a picked list row fills the editor and hands it the keyboard.
TEST_F(BalloonTest, TheNameIsTypedOrPickedAndEnterSends) {
  form->OpenForSlot(6);
  form->PickName("Ann");
  EXPECT_EQ(h.input.FFocusedObject, form->NameEditor);
  EXPECT_EQ(form->NameEditor->Text, "Ann");
  form->NameEditor->Clear();
  h.Type("ABCDEFGHIJKLMNOPQ");
  EXPECT_EQ(form->NameEditor->Text, "ABCDEFGHIJKLMN");
  form->NameEditor->Clear();
  h.Type("Ann");
  h.Key(vk::Return);
  EXPECT_TRUE(entry->Visible);
  EXPECT_EQ(entry->ReceiverId, 500002);
  // Shown again for the next balloon, the editor starts empty.
  entry->Hide();
  form->Hide();
  form->OpenForSlot(6);
  EXPECT_TRUE(form->NameEditor->Text.empty());
}

// The player names the receiver, then types the message in the entry window's own box, and
// the request carries that text; sending puts both windows away and lets the balloon go.
TEST_F(BalloonTest, TheTypedMessageIsSent) {
  form->OpenForSlot(6);
  form->SetName("Ann");
  const TPoint balloon = form->GetScreenPos();
  h.ClickAt(balloon.X + 68 + 5, balloon.Y + 366 + 5);  // OK
  ASSERT_TRUE(entry->Visible);
  EXPECT_EQ(h.input.FFocusedObject, entry->TextBox) << "the box takes the typing at once";
  h.Type("hi");
  EXPECT_EQ(entry->Text(), "hi");
  sent.clear();
  const TPoint at = entry->GetScreenPos();
  h.ClickAt(at.X + 40 + 5, at.Y + 132 + 5);  // OK
  EXPECT_EQ(sent, std::vector<std::string>{ToHex(HexBytes("17 81 06 22A10700 02 6869 0D0A"))});
  EXPECT_FALSE(entry->Visible);
  EXPECT_FALSE(form->Visible);
  EXPECT_EQ(Mark(6), 0);
}

// Cancel and the close button of the entry window put the balloon away with it: its bag cell
// is free again and the balloon can be used anew.
TEST_F(BalloonTest, CancelAndCloseLetTheBalloonGo) {
  struct Case {
    const char* what;
    int32_t x, y;
  };
  for (const Case& c : {Case{"cancel", 160, 132}, Case{"close", 265 - 23, 5}}) {
    SCOPED_TRACE(c.what);
    form->OpenForSlot(6);
    form->SetName("Ann");
    form->Send();
    ASSERT_TRUE(entry->Visible);
    ASSERT_EQ(Mark(6), kBalloonMark);
    const TPoint at = entry->GetScreenPos();
    h.ClickAt(at.X + c.x + 5, at.Y + c.y + 5);
    EXPECT_FALSE(entry->Visible);
    EXPECT_FALSE(form->Visible);
    EXPECT_EQ(Mark(6), 0);
    EXPECT_EQ(form->BagSlot, 0);
    form->OpenForSlot(6);
    EXPECT_TRUE(form->Visible) << "the balloon is taken again";
    EXPECT_EQ(Mark(6), kBalloonMark);
    form->Hide();
  }
}

// The window shows the balloon's picture at its top.
TEST_F(BalloonTest, TheWindowDrawsTheBalloonPicture) {
  form->OpenForSlot(6);
  h.Frame();
  const TPoint at = form->GetScreenPos();
  EXPECT_EQ(h.CountPixels(TRect{at.X + 74, at.Y + 11, at.X + 74 + 76, at.Y + 11 + 34},
                          testing_support::UIHarness::PixelOf(0xC00000)),
            76 * 34);
}

TEST_F(BalloonTest, RefusalsBeforeTheEntryWindow) {
  form->OpenForSlot(6);
  form->Send();
  EXPECT_EQ(LastNotice(), B5("請輸入對象名字"_b5));
  form->SetName("Nobody");
  form->Send();
  EXPECT_EQ(LastNotice(), B5("目前線上找不到符合名字的玩家"_b5));
  EXPECT_FALSE(entry->Visible);
  form->SetName("Ann");
  form->Send();
  EXPECT_EQ(entry->ReceiverId, 500002);
}

TEST_F(BalloonTest, AnswersReleaseAndAllowTheNextSend) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"00", ""},
      {"01", B5("請勿使用不合法的字眼"_b5)},
      {"02", B5("您已被列入黑名單不可以使用"_b5)},
      {"03", B5("對象戰鬥中不可以使用"_b5)},
  };
  for (const auto& [kind, notice] : cases) {
    SCOPED_TRACE(kind);
    stateNotices.clear();
    form->OpenForSlot(6);
    entry->MaySend = false;
    Rev(23, "D7 " + kind);
    EXPECT_EQ(LastNotice(), notice);
    EXPECT_TRUE(entry->MaySend);
    EXPECT_EQ(Mark(6), 0);
  }
  // The entry window refuses a second send before the answer.
  entry->ReceiverId = 500002;
  entry->MaySend = false;
  entry->Send();
  EXPECT_EQ(GameScreenTest::LastNotice().Text, B5("不可連續發送"_b5));
}

TEST_F(BalloonTest, UnknownSenderHasAnEmptyName) {
  Rev(23, "D7 04 63000000 92100000 6869");
  EXPECT_EQ(LastLine(), B5("對"_b5) + "Hero" + B5("說"_b5) + "hi");
  EXPECT_EQ(player.RisingLight, nullptr);  // a sender out of the scene lights nobody
  Rev(23, "D7 04 22A10700 22A10700 6869");
  EXPECT_EQ(LastLine(), "Ann" + B5("說"_b5) + "hi");
}

TEST_F(BalloonTest, CutAnnouncementChangesNothing) {
  form->OpenForSlot(6);
  Rev(23, "D7 04 92100000 9210");
  Rev(23, "D7");
  EXPECT_EQ(LastChat(), "");
  EXPECT_EQ(Mark(6), kBalloonMark);
  Rev(23, "D7 05");
  EXPECT_EQ(Mark(6), kBalloonMark);
}

}  // namespace

}  // namespace balloon_test

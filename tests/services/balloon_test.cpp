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

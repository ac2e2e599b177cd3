// The furniture mailbox's windows: the refusals of the writing window in their order, the
// letter to a stranger once the server reports his mailbox, to the spouse without a report
// (its copy marked 4), a missing receiver's text given back; the letters that arrive, the
// invitation card, browsing and deleting in the reading window; a role's mailbox log folder
// removed by the mail system's own name.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "characters/DZ_RoleShows.h"
#include "common/temp_folder.h"
#include "housing/FurMailBox.h"
#include "housing/Household.h"
#include "housing/housing_fixture.h"
#include "hud/ChatNeighbours.h"
#include "hud/Se_InputBar.h"
#include "items/LookPreviews.h"
#include "platform/files.h"
#include "roles/RoleMessages.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_GameGlobals.h"
#include "social/AC_ICQList.h"
#include "social/MailBox.h"
#include "social/MailBoxNeighbours.h"
#include "social/MailForms.h"
#include "social/Marriage.h"
#include "support/big5_literal.h"
#include "ui/se_Editor.h"
#include "ui/se_Memo.h"

namespace housing_testing {
namespace {

using testing_support::HexBytes;

std::string LetterTimeBytes(double value) {
  std::string bytes(8, '\0');
  std::memcpy(bytes.data(), &value, 8);
  return bytes;
}

class FurMailBoxTest : public HomeTest {
 protected:
  FurMailBoxTest() {
    InstallHouseholdMessages(connect);
    ctrl.InGame = 1;
    composer.InGame = [] { return true; };
    composer.PlaySound = [](const std::string&) {};
    FillHomeMailSeams();
  }
  void Write(const std::string& receiver, const std::string& text) {
    writer.Open(0);
    writer.ReceiverEditor->SetText(receiver);
    writer.SetLetterText(text);
  }
  // A 14/16 letter.
  void Letter(const std::string& sender, const std::string& text, double time = 46000.25) {
    connect.RevMessage(14, std::string("\x10\x02", 2) + Long(0) +
                               std::string(1, static_cast<char>(sender.size())) + sender +
                               LetterTimeBytes(time) + text);
  }
  void Result(uint8_t result) {
    connect.RevMessage(14, std::string{'\x10', '\x01', static_cast<char>(result)});
  }

  TFCtrl ctrl;
  ScopedGlobal<TFCtrl*> k1{FCtrl, &ctrl};
  TMailSaveBoxForm& box = h.AddWindow<TMailSaveBoxForm>();
  TSe_SendMailForm& composer = h.AddWindow<TSe_SendMailForm>();
  TFurMailBoxForm& writer = h.AddWindow<TFurMailBoxForm>();
  TReadFurMailBoxForm& reader = h.AddWindow<TReadFurMailBoxForm>();
  ScopedGlobal<TMailSaveBoxForm*> k2{MailBox, &box};
  ScopedGlobal<TSe_SendMailForm*> k3{MailComposer, &composer};
  ScopedGlobal<TFurMailBoxForm*> k4{FurMailBoxForm, &writer};
  ScopedGlobal<TReadFurMailBoxForm*> k5{ReadFurMailBoxForm, &reader};
  ScopedGlobal<TMailBoxNeighbours> k7{MailBoxNeighbours, TMailBoxNeighbours{}};
  ScopedGlobal<TRoleNeighbours> k8{RoleNeighbours, TRoleNeighbours{}};
  ScopedGlobal<TChatNeighbours> k9{ChatNeighbours, TChatNeighbours{}};
};

TEST_F(FurMailBoxTest, AStrangerIsRefusedUntilTheServerReportsHisMailbox) {
  Write("你好"_b5, "留言"_b5);
  h.ClickOn(*writer.SendButton);
  EXPECT_EQ(LastNotice().Text, "該對象需要郵筒才可以寄信"_b5);
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(writer.Visible);
  Result(3);
  EXPECT_EQ(writer.ReceiverHasMailbox, 1);
  h.ClickOn(*writer.SendButton);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], HexBytes("0E 06 21 A1 07 00 04 A7 41 A6 6E AF 64 A8 A5"));
  EXPECT_FALSE(writer.Visible);
  EXPECT_TRUE(writer.LetterText().empty());
  EXPECT_EQ(writer.LastSentText, "留言"_b5);
  ASSERT_EQ(box.SentCount(), 1);
  EXPECT_EQ(box.Sent.At(1)->Kind, kMailGeneral);
  EXPECT_EQ(box.Sent.At(1)->Read, 1);
  EXPECT_EQ(box.Sent.At(1)->Name, "你好"_b5);
  // No such player: the text comes back.
  Result(1);
  EXPECT_EQ(LastNotice().Text, "沒有此玩家"_b5);
  EXPECT_EQ(writer.LetterText(), "留言"_b5);
  Result(2);
  EXPECT_EQ(writer.ReceiverHasMailbox, 0);
}

TEST_F(FurMailBoxTest, RefusalsInTheirOrder) {
  writer.ReceiverHasMailbox = 1;
  struct Case {
    std::string receiver, text, notice;
  };
  const std::vector<Case> cases = {
      {"", "hi", "未輸入對象玩家"_b5},
      {"Bob", "", "未輸入信件內容"_b5},
      {"GM中心"_b5, "hi", "該功能無法寄給GM"_b5},
      {" GM中心 "_b5, "hi", "該功能無法寄給GM"_b5},
  };
  for (const Case& c : cases) {
    Write(c.receiver, c.text);
    h.ClickOn(*writer.SendButton);
    EXPECT_EQ(LastNotice().Text, c.notice) << c.receiver;
    EXPECT_TRUE(writer.Visible);
  }
  EXPECT_TRUE(sent.empty());
}

TEST_F(FurMailBoxTest, TheSpouseNeedsNoReportAndTheCopyIsMarkedFour) {
  TMarryCard& card = h.AddWindow<TMarryCard>();
  card.Spouse.Name = "Amy";
  ScopedGlobal<TMarryCard*> k6{MarryCard, &card};
  player.SpouseId = 600001;
  Write("Amy", "hi");
  h.ClickOn(*writer.SendButton);
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_EQ(box.SentCount(), 1);
  EXPECT_EQ(box.Sent.At(1)->Kind, kMailSpouse);
}

// With the spouse as the other party both windows draw her portrait look (206 above her body's
// thousand) at (193, 249); with anyone else they draw the mailbox's icon instead.
TEST_F(FurMailBoxTest, TheSpousesFigureStandsInPlaceOfTheMailbox) {
  TMarryCard& card = h.AddWindow<TMarryCard>();
  card.Spouse.Name = "Amy";
  card.Spouse.BodyType = 2;
  card.Spouse.HeadLook = 1;
  ScopedGlobal<TMarryCard*> k6{MarryCard, &card};
  player.SpouseId = 600001;
  CreateRoleShows(0, 0);
  std::vector<std::string> drawn;
  LookDrawer = [&drawn](Trole_show&, int32_t picture, uint8_t, uint8_t, uint8_t, THuman& f) {
    drawn.push_back(std::to_string(picture) + " " + std::to_string(f.ScreenX) + "," +
                    std::to_string(f.ScreenY));
    return true;
  };
  Letter("Amy", "hi");
  Letter("Bob", "yo");
  reader.ShowLetter(2, *box.Received.At(2));
  ASSERT_EQ(reader.SenderText, "Amy");
  h.Frame();
  const std::string place =
      std::to_string(reader.Left + 193) + "," + std::to_string(reader.Top + 249);
  EXPECT_EQ(drawn, (std::vector<std::string>{"3207 " + place}));
  EXPECT_EQ(reader.SpouseFigure->PosX, reader.Left + 193);
  drawn.clear();
  reader.ShowLetter(1, *box.Received.At(1));
  h.Frame();
  EXPECT_TRUE(drawn.empty()) << "a stranger's letter shows the mailbox";
  reader.Hide();

  Write("Amy", "hi");
  h.Frame();
  EXPECT_EQ(drawn.size(), 1u) << "the writer to the spouse";
  writer.ReceiverEditor->SetText("Bob");
  drawn.clear();
  h.Frame();
  EXPECT_TRUE(drawn.empty());
  LookDrawer = DrawWithRoleShow;
  FreeRoleShows();
}

// The reader shows the invitation card of an invitation, and an arrow with no letter behind it
// greyed in its place.
TEST_F(FurMailBoxTest, TheReaderDrawsTheInvitationCardAndTheGreyArrows) {
  const uint16_t card = testing_support::UIHarness::PixelOf(0x00F800);
  const uint16_t prev = testing_support::UIHarness::PixelOf(0x0000F8);
  const uint16_t next = testing_support::UIHarness::PixelOf(0xF80000);
  h.AddSolidPicture("form_invitation2", 20, 20, 0x00F800);
  h.AddSolidPicture("icon_PrevMail_1", 56, 20, 0x0000F8);
  h.AddSolidPicture("icon_NextMail_1", 56, 20, 0xF80000);
  Letter("Ann", "one");
  Letter("Bob", std::string(kInvitationMarker) + "party");
  const auto at = [this](int32_t x, int32_t y) {
    return h.Pixel(reader.Left + x + 5, reader.Top + y + 5);
  };
  box.OpenStoredMail(1);  // the invitation, newest first
  h.Frame();
  EXPECT_EQ(at(19, 56), card);
  EXPECT_EQ(at(36, 285), prev) << "no letter before the first";
  EXPECT_NE(at(36, 310), next) << "a letter after it";
  h.ClickOn(*reader.NextButton);
  h.Frame();
  ASSERT_TRUE(reader.Visible);
  ASSERT_EQ(reader.CurrentIndex, 2);
  EXPECT_NE(at(19, 56), card) << "a plain letter";
  EXPECT_NE(at(36, 285), prev);
  EXPECT_EQ(at(36, 310), next) << "no letter after the last";
}

// While the letter is written, the chat bar's emoticons go into it, not into the chat line.
TEST_F(FurMailBoxTest, TheChatBarsEmoticonsGoIntoTheLetter) {
  TSe_InputBar& bar = h.AddWindow<TSe_InputBar>();
  ScopedGlobal<TSe_InputBar*> g0{Se_InputBar, &bar};
  ScopedGlobal<TSe_HInputDevice*> g1{InputDevice, &h.input};
  bar.Show();
  bar.Editor->SetText("a");
  Write("Amy", "hi");
  EXPECT_EQ(bar.EmoticonTarget, 1);
  h.ClickOn(*bar.EmoticonButton);
  ASSERT_TRUE(bar.EmoticonPanel->Visible);
  // The main form's world click hands the point to the chat bar's emoticon picker.
  const TRect first = bar.Emoticons[0]->GetScreenRect();
  bar.EmoticonClick(first.Left + 3, first.Top + 3);
  EXPECT_EQ(writer.LetterText(), "hi@|");
  EXPECT_EQ(bar.Editor->Text, "a");
}

TEST_F(FurMailBoxTest, LettersArriveAndAreReadBrowsedAndDeleted) {
  Letter("Ann", "one");
  Letter("Bob", std::string(kInvitationMarker) + "party");
  Letter("Cat", std::string(200, 'x'));
  ASSERT_EQ(box.LastIndex(), 3);
  // The box lists the newest first.
  const TMailRecord* newest = box.Received.At(1);
  EXPECT_EQ(newest->Name, "Cat");
  EXPECT_EQ(newest->Text.size(), kMailTextBytes);
  EXPECT_EQ(newest->Kind, kMailGeneral);
  reader.ShowLetter(2, *box.Received.At(2));
  EXPECT_TRUE(reader.Visible);
  EXPECT_EQ(reader.IsInvitation, 1);
  EXPECT_EQ(reader.LetterMemo->Data, "party");
  EXPECT_EQ(reader.SenderText, "Bob");
  EXPECT_EQ(reader.DateText, MailTimeText(46000.25));
  // Deleting letter 3 of 3 opens letter 2.
  box.OpenStoredMail(3);
  ASSERT_EQ(reader.CurrentIndex, 3);
  h.ClickOn(*reader.DeleteButton);
  EXPECT_EQ(box.LastIndex(), 2);
  EXPECT_TRUE(reader.Visible);
  EXPECT_EQ(reader.CurrentIndex, 2);
  h.ClickOn(*reader.PrevButton);
  EXPECT_EQ(reader.CurrentIndex, 1);
  h.ClickOn(*reader.NextButton);
  EXPECT_EQ(reader.CurrentIndex, 2);
  // A stranger's letter cannot be answered without his mailbox.
  h.ClickOn(*reader.ReplyButton);
  EXPECT_EQ(LastNotice().Text, "該對象需要郵筒才可以回信"_b5);
  // Operation 3 opens the writer to answer.
  connect.RevMessage(14, std::string("\x10\x03", 2));
  EXPECT_TRUE(writer.Visible);
  EXPECT_EQ(writer.ReplyMode, 1);
}

TEST_F(FurMailBoxTest, ACutLetterChangesNothing) {
  connect.RevMessage(14, std::string("\x10\x02\x00\x00\x00\x00\x05"
                                     "Ann",
                                     9));
  connect.RevMessage(14, std::string("\x10\x01", 2));
  EXPECT_EQ(box.LastIndex(), 0);
  EXPECT_EQ(writer.ReceiverHasMailbox, 0);
}

TEST_F(FurMailBoxTest, ADeletedRolesMailboxLogGoesByTheMailSystemsName) {
  ctrl.ServerNumber = 3;
  const int32_t role = 500002;
  const auto made = [](int32_t id) {
    const platform::ResolvedPath p =
        platform::ResolvePath(MailLogFolder(3, 3, false, id), platform::PathAccess::kWrite);
    std::filesystem::create_directories(p.path);
    std::ofstream(p.path / "1.dat") << "x";
    std::ofstream(p.path / "keep.txt") << "x";
    return p.path;
  };
  const std::filesystem::path gone = made(role);
  // The player's own log stays.
  const std::filesystem::path own = made(player.Id);
  ASSERT_TRUE(RoleNeighbours.DeleteHomeMailLog);
  RoleNeighbours.DeleteHomeMailLog(role);
  EXPECT_FALSE(std::filesystem::exists(gone / "1.dat"));
  EXPECT_TRUE(std::filesystem::exists(own / "1.dat"));
  // A folder that does not exist is no error.
  DeleteHomeMailLog(900001);
}

}  // namespace
}  // namespace housing_testing

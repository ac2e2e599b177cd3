// The rename window: the server opens it, the name checks at OK and again at the question's
// yes, the request's bytes, the server's results and the text kept or emptied.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "items/Se_EquipForm2.h"
#include "services/RenameForm.h"
#include "services/services_fixture.h"
#include "shell/DZ_Ctrl.h"

namespace rename_form_test {

namespace {

using namespace services_fixture;

// Takes a rename from the server's opening message to its result. Open stores the used bag slot
// and feeds message 23/179, the typed name goes through ConfirmClick to the speaker's question,
// and its OkClick sends the request. The window stays open after sending, until a result fed
// through Rev(10, ...) accepts the name.
class RenameFormTest : public ServicesTest {
 protected:
  RenameFormTest() {
    form = &h.AddWindow<TChangeRoleName>();
    ChangeRoleName = form;
    InstallRenameForm();
  }
  // UseSlot has to be set before the message, which carries no slot: the form takes its RenameSlot
  // from there.
  void Open(uint8_t useSlot = 16) {
    thingManage.UseSlot = useSlot;
    Rev(23, "B3 01");
  }

  TFCtrl ctrl;
  TChangeRoleName* form = nullptr;

 private:
  ScopedGlobal<TChangeRoleName*> g0_{ChangeRoleName};
  ScopedGlobal<TFCtrl*> g1_{FCtrl, &ctrl};
};

TEST_F(RenameFormTest, TheServerOpensItAndTheAnsweredQuestionSendsSlotAndName) {
  Open(16);
  ASSERT_TRUE(form->Visible);
  EXPECT_EQ(form->RenameSlot, 16);
  form->NameEditor->SetText("AB");
  form->ConfirmClick();
  ASSERT_TRUE(speaker->Visible);
  EXPECT_TRUE(sent.empty());
  speaker->OkClick();
  // 10 hex is slot 16, followed by three zero bytes, and 41 42 is "AB" without a length or an end
  // byte.
  EXPECT_EQ(sent, (std::vector<std::string>{"0A 04 10 00 00 00 41 42"}));
  EXPECT_TRUE(form->Visible);
}

TEST_F(RenameFormTest, NameChecksAtOk) {
  struct Case {
    std::string name;
    std::string notice;  // empty: the question is asked
  };
  // Length counts bytes, not characters: in Big5 five characters make 10 bytes and pass, six make
  // 12 and are too long.
  const std::vector<Case> cases = {
      {"", "沒有名字"_b5},
      {"小明小明小"_b5, ""},  // ten bytes
      {"小明小明小明"_b5, "名字長度過長"_b5},
      {"混蛋"_b5, "請勿使用不合法的字眼"_b5},
  };
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notice);
    // Closes the question and empties the notices of the case before, or the accepted name would
    // be compared with the notice of the empty one.
    speaker->CancelClick();
    speaker->SetVisible(false);
    notices.LineCount = 0;
    form->NameEditor->Text = c.name;
    form->ConfirmClick();
    EXPECT_EQ(LastNotice(), c.notice);
    if (!c.notice.empty()) EXPECT_EQ(LastNoticeMs(), 2000);
    EXPECT_EQ(speaker->Visible, c.notice.empty());
  }
  EXPECT_TRUE(sent.empty());
}

TEST_F(RenameFormTest, AReservedWordTypedUnderTheQuestionIsRefusedAtYes) {
  Open();
  form->NameEditor->SetText("AB");
  form->ConfirmClick();
  // The text changes while the question is open, so the check at OK never saw it. The name must be
  // read and checked again at yes.
  form->NameEditor->Text = "混蛋"_b5;
  speaker->OkClick();
  EXPECT_EQ(LastNotice(), "請勿使用不合法的字眼"_b5);
  EXPECT_TRUE(sent.empty());
}

TEST_F(RenameFormTest, CancelKeepsTheTextAnAcceptedNameEmptiesIt) {
  Open();
  form->NameEditor->SetText("AB");
  form->CloseClick();
  EXPECT_FALSE(form->Visible);
  Open();
  EXPECT_EQ(form->NameEditor->Text, "AB");
  // Result 0 of message 10/4 accepts the name.
  Rev(10, "04 00");
  EXPECT_EQ(LastNotice(), "名稱變更成功"_b5);
  EXPECT_FALSE(form->Visible);
  Open();
  EXPECT_EQ(form->NameEditor->Text, "");
}

TEST_F(RenameFormTest, ServerResults) {
  struct Case {
    const char* hex;
    std::string notice;
    bool open;
  };
  const std::vector<Case> cases = {
      {"04 01", "名字重複使用，請重新取名！"_b5, true},
      {"04 02", "名字不合法，請重新取名！"_b5, true},
      {"04 03", "", true},
      {"04", "", true},  // cut: nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hex);
    Open();
    notices.LineCount = 0;
    Rev(10, c.hex);
    EXPECT_EQ(LastNotice(), c.notice);
    EXPECT_EQ(form->Visible, c.open);
  }
  // 23/179 value 2 is the done notice; other values and a cut message do nothing.
  form->Hide();
  notices.LineCount = 0;
  // The window is hidden first, so that an opening by one of these messages would show.
  for (const char* hex : {"B3", "B3 03", "B3 00"}) Rev(23, hex);
  EXPECT_FALSE(form->Visible);
  EXPECT_EQ(LastNotice(), "");
  Rev(23, "B3 02");
  EXPECT_EQ(LastNotice(), "名稱變更成功"_b5);
  EXPECT_FALSE(form->Visible);
}

}  // namespace

}  // namespace rename_form_test

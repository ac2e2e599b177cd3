// The GM form: its pages and captions, the mute-channel key, the letters page's id list,
// reply sending and player queries, the scene tree and closing.
#include <gtest/gtest.h>

#include <string>

#include "gm_fixture.h"

namespace gm_form_test {
namespace {

using namespace gm_testing;
using platform::ControlKind;

std::vector<std::string> PageCaptions(platform::ModelessForm& form, const char* pageControl) {
  std::vector<std::string> captions;
  const auto& controls = form.Controls();
  const int index = static_cast<int>(form.Find(pageControl) - controls.data());
  for (int page : form.PagesOf(index)) captions.push_back(form.At(page).caption);
  return captions;
}

TEST_F(GmTest, FormPagesStandInTheirOrder) {
  EXPECT_EQ(form.Form.caption, "GmForm");
  EXPECT_EQ(PageCaptions(form.Form, "PageControl1"),
            (std::vector<std::string>{"TabSheet1", "留言板"_b5, "線上玩家"_b5, "組織"_b5,
                                      "Function", "瞬移"_b5, "GM中心"_b5}));
  EXPECT_EQ(PageCaptions(form.Form, "PageControl2"),
            (std::vector<std::string>{"在線名單"_b5, "所有頻道"_b5, "信件"_b5}));
  EXPECT_EQ(form.Label26().caption, "3");
  EXPECT_FALSE(form.Form.Find("盟(32)"_b5)->visible);
  EXPECT_EQ(form.Form.Find("ComboBox1")->lines, (std::vector<std::string>{"1", "3", "5"}));
  EXPECT_EQ(form.Form.Find("查分流"_b5)->hint, "此功能會查在線上的那隻角色"_b5);
  TForm5 monitor;
  EXPECT_EQ(PageCaptions(monitor.Form, "PageControl1"),
            (std::vector<std::string>{"伺服器監控"_b5, "玩家監控"_b5, "支援工具"_b5}));
  EXPECT_FALSE(monitor.Form.Visible());
}

TEST_F(GmTest, TheMuteKeyIsTheSumOfTheTickedBoxes) {
  struct Case {
    std::vector<std::string> ticked;
    std::string key;
  } cases[] = {
      {{"GM(64)"_b5, "密(4)"_b5}, "68"},
      {{}, "0"},
      {{"全(1)"_b5, "輕(2)"_b5, "隊(8)"_b5, "組(16)"_b5, "盟(32)"_b5}, "59"},
  };
  const std::string all[] = {"全(1)"_b5,  "輕(2)"_b5,  "密(4)"_b5, "隊(8)"_b5,
                             "組(16)"_b5, "盟(32)"_b5, "GM(64)"_b5};
  for (const Case& c : cases) {
    for (const auto& box : all) {
      const bool on = std::find(c.ticked.begin(), c.ticked.end(), box) != c.ticked.end();
      ASSERT_TRUE(form.Form.SetChecked(box, on));
    }
    // The key follows each click; one more click on a box already as wanted changes nothing.
    form.Form.SetChecked(all[0], form.Form.Find(all[0])->checked);
    EXPECT_EQ(form.Label26().caption, c.key);
  }
}

TEST_F(GmTest, LetterRowsPickTheIdsThatRepliesGoTo) {
  auto& grid = form.StringGrid5();
  grid.cells.push_back({"600001", "d", "a"});
  grid.cells.push_back({"12", "d", "b"});
  form.IdList = {"1", "2", "3"};
  // A click replaces a list of three ids.
  ASSERT_TRUE(form.Form.ClickRow("StringGrid5", 1));
  EXPECT_EQ(form.IdList, (std::vector<std::string>{"600001"}));
  EXPECT_EQ(form.Memo8().lines, (std::vector<std::string>{"傳送玩家"_b5, "玩家ID: 600001"_b5}));
  // Ctrl with the left button held appends; the key going up ends it. Row 0 does nothing.
  grid.onKeyDown(kShiftCtrl | kShiftLeftButton);
  form.Form.ClickRow("StringGrid5", 2);
  form.Form.ClickRow("StringGrid5", 0);
  EXPECT_EQ(form.IdList, (std::vector<std::string>{"600001", "12"}));
  grid.onKeyUp(0);
  EXPECT_FALSE(form.AppendFlag);
  grid.onKeyDown(kShiftCtrl);
  EXPECT_FALSE(form.AppendFlag);

  // "傳送" with an empty text sends nothing; with a text one entry and one 199/1 per id.
  form.Form.Click("傳送"_b5);
  EXPECT_TRUE(sent.empty());
  form.Edit4().text = "ok";
  form.Form.Click("傳送"_b5);
  EXPECT_EQ(sent, (std::vector<std::string>{"C7 01 C1 27 09 00 78 00 00 00",
                                            "C7 01 0C 00 00 00 78 00 00 00"}));
  EXPECT_EQ(manage.Replies[1].PlayerId, 600001);
  EXPECT_EQ(manage.Replies[2].PlayerId, 12);
  EXPECT_EQ(manage.Replies[2].Text, "ok");
  EXPECT_EQ(manage.Replies[2].Time, h.clock.Now());

  // "清除" then "查玩家" sends nothing.
  sent.clear();
  form.Form.Click("清除"_b5);
  EXPECT_EQ(form.Memo8().lines, (std::vector<std::string>{"傳送玩家"_b5}));
  form.Form.Click("信件查玩家"_b5);
  EXPECT_TRUE(sent.empty());
}

TEST_F(GmTest, AnIdThatIsNoNumberIsSkippedAndTheRestGoOut) {
  form.IdList = {"12", "abc", "", "7x", "600001"};
  form.Form.Click("信件查玩家"_b5);
  EXPECT_EQ(sent, (std::vector<std::string>{"C7 01 0C 00 00 00 78 00 00 00",
                                            "C7 01 C1 27 09 00 78 00 00 00"}));
  sent.clear();
  form.Edit4().text = "r";
  form.Form.Click("傳送"_b5);
  EXPECT_EQ(sent.size(), 2u);
  EXPECT_EQ(manage.FindFreeReplySlot(), 3);
}

TEST_F(GmTest, ClearsTreeNoticeBoardAndClosing) {
  manage.Log("x");
  form.Form.Find("Memo10")->lines = {"y"};
  form.Form.Click("Button37");
  EXPECT_TRUE(form.Memo5().lines.empty());
  EXPECT_EQ(form.Form.Find("Memo10")->lines.size(), 1u);
  form.Form.Click("Button53");
  EXPECT_TRUE(form.Form.Find("Memo10")->lines.empty());

  form.TreeNodes = {{"a", 100, 5, 6}, {"b", 200, 7, 8}};
  form.Form.Click("TreeView1");  // nothing selected
  EXPECT_TRUE(form.Form.Find("Edit6")->text.empty());
  form.Form.Find("TreeView1")->itemIndex = 1;
  form.Form.Click("TreeView1");
  EXPECT_EQ(form.Form.Find("Edit6")->text + "," + form.Form.Find("Edit7")->text + "," +
                form.Form.Find("Edit8")->text,
            "200,7,8");

  int boards = 0;
  GmNeighbours.ShowNoticeBoard = [&] { ++boards; };
  form.Form.Click("公共留言版"_b5);
  EXPECT_EQ(boards, 1);

  form.ShowFirstPage();
  EXPECT_TRUE(form.Form.Visible());
  form.Form.Click("Close Form");
  EXPECT_FALSE(form.Form.Visible());
  // The form is one of the forms the windowed program draws.
  const auto& forms = platform::ModelessForms();
  EXPECT_NE(std::find(forms.begin(), forms.end(), &form.Form), forms.end());
}

TEST_F(GmTest, AFullReplyTableQueuesNothingAndSaysSo) {
  for (int n = 1; n <= TGmManage::kReplySlots; ++n) ASSERT_TRUE(manage.QueueReply(n, "t", 1));
  EXPECT_EQ(manage.FindFreeReplySlot(), 0);
  form.IdList = {"600001"};
  form.Edit4().text = "late";
  form.Form.Click("傳送"_b5);
  EXPECT_EQ(manage.Replies[0].Slot, 0);
  EXPECT_TRUE(manage.Replies[0].Text.empty());
  EXPECT_EQ(LastLog(), "回信表已滿,此回信未排入"_b5);
  EXPECT_EQ(sent, (std::vector<std::string>{"C7 01 C1 27 09 00 78 00 00 00"}));
}

// The form's pages show the manager's lists, taken anew at each change; a name list shows the
// form on its first page once.
TEST_F(GmTest, ThePagesShowTheManagersListsAndANameListShowsTheFirstPage) {
  Dispatch(kGmToolMajor, Body(10).Long(1).Text("Ann").Long(7).Word(100));
  EXPECT_EQ(form.StringGrid3().cells, manage.OnlineRows);
  Dispatch(kGmToolMajor, Body(12).Byte(7).Long(9).Rest("yo"));
  EXPECT_EQ(form.StringGrid4().cells, manage.ChannelRows);
  EXPECT_EQ(form.Memo7().lines, (std::vector<std::string>{"盟頻：9  yo"_b5}));
  Dispatch(kGmToolMajor, Body(3).Long(kOtherId).Double(46000.5).Rest("help"));
  EXPECT_EQ(form.StringGrid5().cells, manage.LetterRows);
  EXPECT_FALSE(form.Form.Visible());
  Dispatch(kGmMajor, Body(14).Word(1).Long(7).Text("Ann"));
  EXPECT_EQ(form.Memo1().lines, (std::vector<std::string>{"ID:7 姓名:Ann"_b5}));
  EXPECT_TRUE(form.Form.Visible());
  form.Form.Close();
  Dispatch(kGmMajor, Body(6).Text("Ann").Long(4500007).Text("Ann"));
  EXPECT_EQ(form.Memo5().lines, manage.LogLines);
  EXPECT_FALSE(form.Form.Visible()) << "a log line does not show the form";
}

// A monitored channel sends every line of the world: a new line adds its row to the pages and
// leaves the rows already shown as they are, so that a line costs the same however long the
// session's list has grown. A log cleared and an announcement over the last row still show.
TEST_F(GmTest, ANewLineAddsItsRowWithoutCopyingTheRowsShown) {
  Dispatch(kGmToolMajor, Body(12).Byte(7).Long(9).Rest("first"));
  Dispatch(kGmMajor, Body(6).Text("Ann").Long(4500007).Text("Ann"));
  ASSERT_EQ(form.StringGrid4().cells.size(), 2u);
  const std::string* firstRow = form.StringGrid4().cells[1].data();
  for (int n = 0; n < 200; ++n) {
    Dispatch(kGmToolMajor, Body(12).Byte(6).Long(n).Rest("line"));
    Dispatch(kGmMajor, Body(6).Text("Ann").Long(4500007).Text("Ann"));
  }
  EXPECT_EQ(form.StringGrid4().cells, manage.ChannelRows);
  EXPECT_EQ(form.Memo7().lines, manage.ChannelLines);
  EXPECT_EQ(form.Memo5().lines, manage.LogLines);
  EXPECT_EQ(form.StringGrid4().cells[1].data(), firstRow) << "the first row was copied anew";
  Dispatch(kGmToolMajor, Body(14).Rest("notice"));
  EXPECT_EQ(form.StringGrid4().cells, manage.ChannelRows);
  manage.ClearLog();
  EXPECT_TRUE(form.Memo5().lines.empty());
  Dispatch(kGmMajor, Body(6).Text("Ann").Long(4500007).Text("Ann"));
  EXPECT_EQ(form.Memo5().lines, manage.LogLines);
}

}  // namespace
}  // namespace gm_form_test

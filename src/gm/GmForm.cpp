/*
 * Builds the game masters' window and the server-monitor form as trees of named controls, and
 * gives the first of them its behaviour. The constructor keeps the indexes of the controls that
 * change later, and the handlers reach the others by name. Data comes in through FollowManage,
 * which copies the manager's lists into memos and grids. It goes out from the letters page: clicks
 * on rows gather player ids in IdList, and SendReplies and QueryPlayers walk that list, setting
 * the target id before each message to the server.
 */
#include "gm/GmForm.h"

#include <charconv>
#include <cstddef>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "gm/AC_Question.h"
#include "gm/GmManage.h"
#include "gm/GmNeighbours.h"
#include "net/DZ_Connect.h"
#include "platform/clock.h"
#include "support/big5_literal.h"

TGmForm* GmForm = nullptr;
TForm5* Form5 = nullptr;
// Holds hooks that may be unset, so a caller tests one before calling it, as the notice board
// button does.
TGmNeighbours GmNeighbours;

namespace {

using platform::ControlKind;
using platform::FormControl;

// A control of the layout: its kind, its name (empty: the caption names it) and caption.
struct TItem {
  ControlKind Kind;
  std::string Name;
  std::string Caption;
};

// Returns the new control's index, which serves as the parent of later controls and as the key for
// At; a parent of -1 puts the control at the top level. Since an empty name falls back to the
// caption, two controls with the same caption share a name unless one is named explicitly, and
// Find could not tell them apart.
int AddControl(platform::ModelessForm& form, int parent, const TItem& item) {
  FormControl control;
  control.kind = item.Kind;
  control.name = item.Name.empty() ? item.Caption : item.Name;
  control.caption = item.Caption;
  control.parent = parent;
  return form.Add(std::move(control));
}

// The indexes are dropped here, so a control that must be reached later is either found by name or
// added through AddControl with its index kept.
void AddAll(platform::ModelessForm& form, int parent, std::initializer_list<TItem> items) {
  for (const auto& item : items) AddControl(form, parent, item);
}

// The result is the parent for whatever goes on the page; passing the page control's own index
// instead would put the controls beside the pages.
int Page(platform::ModelessForm& form, int pageControl, const std::string& caption) {
  return AddControl(form, pageControl, {ControlKind::kPage, "", caption});
}

TItem Button(std::string caption, std::string name = {}) {
  return {ControlKind::kButton, std::move(name), std::move(caption)};
}
TItem Label(std::string caption, std::string name = {}) {
  return {ControlKind::kLabel, std::move(name), std::move(caption)};
}
TItem Named(ControlKind kind, std::string name) {
  return {kind, std::move(name), {}};
}

// An id of the list as the platform's conversion reads it: decimal digits with an
// optional sign, nothing else.
bool IdOfText(const std::string& text, int32_t& id) {
  const char* first = text.data();
  const char* last = first + text.size();
  // std::from_chars takes a leading minus but not a plus, so the plus is stepped over: "+12" is
  // read as 12.
  if (first != last && *first == '+') ++first;
  const auto [end, error] = std::from_chars(first, last, id);
  // The whole text has to be used up. Empty text, a lone "+" and a number beyond 32 bits are
  // refused, and so is "12a", though id already holds 12 by then; callers may use id only after a
  // true result.
  return error == std::errc() && end == last && first != last;
}

}  // namespace

// Parents are added before their children, because a child needs its parent's index. The handlers
// capture this and the platform is given the address of Form, so the object must stay where it was
// made until it is destroyed.
TGmForm::TGmForm() {
  Form.caption = "GmForm";
  Form.bounds = {0, 0, 578, 470};
  auto& f = Form;
  pages_ = AddControl(f, -1, Named(ControlKind::kPageControl, "PageControl1"));
  f.At(pages_).itemIndex = 0;

  const int tab1 = Page(f, pages_, "TabSheet1");
  const int pages3 = AddControl(f, tab1, Named(ControlKind::kPageControl, "PageControl3"));
  f.At(pages3).itemIndex = 0;
  memo1_ = AddControl(f, Page(f, pages3, "角色1"_b5), Named(ControlKind::kMemo, "Memo1"));
  AddControl(f, Page(f, pages3, "角色2"_b5), Named(ControlKind::kMemo, "Memo9"));

  const int board = Page(f, pages_, "留言板"_b5);
  const int grid1 = AddControl(f, board, Named(ControlKind::kGrid, "StringGrid1"));
  f.At(grid1).columns = 4;
  platform::ModelessForm::SetRowCount(f.At(grid1), 4);
  AddAll(f, board,
         {Named(ControlKind::kMemo, "Memo2"), Button("Refresh"), Button("Delete"),
          Named(ControlKind::kEdit, "Edit1"), Button("禁水桶"_b5), Button("解禁水桶"_b5),
          Button("Filter ID"), Button("KeyWord"), Button("公共留言版"_b5)});
  f.Find("Edit1")->text = "0";
  f.Find("公共留言版"_b5)->onClick = [] {
    if (GmNeighbours.ShowNoticeBoard) GmNeighbours.ShowNoticeBoard();
  };

  const int online = Page(f, pages_, "線上玩家"_b5);
  AddAll(f, online,
         {Label("ID:", "Label_Online_Id"),
          Label("Lock ID: "),
          Label("0", "Label_LockId"),
          Label("Action: "),
          Label("", "Label_Status"),
          Label("0", "Label_Action"),
          Named(ControlKind::kEdit, "Edit2"),
          Button("連續觀戰"_b5),
          Button("連續跟蹤"_b5),
          {ControlKind::kCheckBox, "", "Photo"},
          Button("拍照目錄"_b5)});

  const int org = Page(f, pages_, "組織"_b5);
  AddAll(f, org,
         {Label("ID:", "Label_Org_Id"), Label("None", "Label_Org_Name"), Label("Title:"),
          Label("BirthDay:"), Label("None", "Label_Birthday"), Label("DismissDate:"),
          Label("None", "Label_Dismiss"), Named(ControlKind::kEdit, "Edit3"),
          Named(ControlKind::kGrid, "StringGrid2"), Button("Search"),
          Named(ControlKind::kMemo, "Memo3"), Named(ControlKind::kMemo, "Memo4")});

  const int function = Page(f, pages_, "Function");
  AddAll(
      f, function,
      {Label("ID:", "Label_Function_Id"), Label("String:"), Label("Site:"), Label("答1:"_b5),
       Label("答2:"_b5), Label("答3:"_b5), Label("答4:"_b5), Named(ControlKind::kEdit, "IDEdit")});
  f.Find("IDEdit")->text = "0";
  // Added on its own, between two AddAll calls, so that its index is kept while the controls stay
  // in layout order.
  memo5_ = AddControl(f, function, Named(ControlKind::kMemo, "Memo5"));
  AddAll(f, function, {Button("出生地"_b5), Button("查玩家"_b5), Button("改名"_b5)});
  const int combo1 = AddControl(f, function, Named(ControlKind::kComboBox, "ComboBox1"));
  f.At(combo1).lines = {"1", "3", "5"};
  AddControl(f, function, Named(ControlKind::kMemo, "Memo6"));
  // These buttons get no click handler here. Their captions are also their names, so changing a
  // caption changes what Find has to be given.
  for (std::string_view caption : std::initializer_list<std::string_view>{
           "全頻"_b5,   "關人"_b5,   "抓玩家"_b5,     "斷線"_b5,       "查位置"_b5, "依名字查ID"_b5,
           "放人"_b5,   "密頻"_b5,   "鎖單一角色"_b5, "關名單"_b5,     "觀戰"_b5,   "列玩家"_b5,
           "姓名"_b5,   "姓名數"_b5, "解單一角色"_b5, "鎖單一名單"_b5, "外掛場"_b5, "黑名單"_b5,
           "列留言"_b5, "強斷線"_b5, "廣播"_b5}) {
    AddControl(f, function, Button(std::string(caption)));
  }
  AddControl(f, function, {ControlKind::kCheckBox, "", "戴耳機"_b5});
  AddControl(f, function, Button("Clear", "Button37"));
  f.Find("Button37")->onClick = [] {
    if (GmManage) GmManage->ClearLog();
  };
  AddAll(f, function,
         {Button("更換團徽"_b5), Button("解禁團徽"_b5), Named(ControlKind::kComboBox, "StrEdit")});
  const int roles = AddControl(f, function, {ControlKind::kRadioGroup, "", "選擇角色"_b5});
  f.At(roles).lines = {"角色1"_b5, "角色2"_b5};
  for (std::string_view caption : std::initializer_list<std::string_view>{
           "鎖帳號"_b5, "解帳號"_b5, "鎖名單"_b5, "查分流"_b5, "禁言"_b5, "解禁言"_b5, "禁名單"_b5,
           "問問題"_b5, "到玩家"_b5}) {
    AddControl(f, function, Button(std::string(caption)));
  }
  f.Find("查分流"_b5)->hint = "此功能會查在線上的那隻角色"_b5;
  // Two buttons of this page are captioned "Clear", so they carry the names Button37 and Button53;
  // the first empties the manager's log, the second Memo10.
  AddAll(f, function,
         {Named(ControlKind::kEdit, "Ans1"), Named(ControlKind::kEdit, "Ans2"),
          Named(ControlKind::kEdit, "Ans3"), Named(ControlKind::kEdit, "Ans4"),
          Named(ControlKind::kMemo, "Memo10"), Button("Clear", "Button53")});
  f.Find("Button53")->onClick = [this] { Form.Find("Memo10")->lines.clear(); };
  const int key = AddControl(f, function, {ControlKind::kGroup, "", "禁言頻道"_b5});
  // The starting text has to agree with the boxes ticked below, 1 + 2 = 3, since the sum is worked
  // out anew only in ChannelKeyClick.
  label26_ = AddControl(f, key, Label("3", "Label26"));
  AddControl(f, key, Label("Key:"));
  for (std::string_view caption : std::initializer_list<std::string_view>{
           "全(1)"_b5, "輕(2)"_b5, "密(4)"_b5, "隊(8)"_b5, "組(16)"_b5, "盟(32)"_b5, "GM(64)"_b5}) {
    const int box = AddControl(f, key, {ControlKind::kCheckBox, "", std::string(caption)});
    f.At(box).onClick = [this] { ChannelKeyClick(); };
  }
  f.Find("全(1)"_b5)->checked = true;
  f.Find("輕(2)"_b5)->checked = true;
  // Hidden, but still in ChannelKeyClick's caption list, where it holds the place of 32 so that
  // the GM box counts 64.
  f.Find("盟(32)"_b5)->visible = false;
  // The button without a caption needs an explicit name, as the fallback to the caption would
  // leave it with none.
  AddAll(f, function,
         {Button("查玩家IP"_b5), Button("改組織名"_b5), Button("", "Button_NoHandler"),
          Button("查交易鎖密碼"_b5)});

  const int warp = Page(f, pages_, "瞬移"_b5);
  AddAll(f, warp,
         {Label("SceneNum:"), Label("X:"), Label("Y:"), Named(ControlKind::kTree, "TreeView1"),
          Named(ControlKind::kEdit, "Edit6"), Named(ControlKind::kEdit, "Edit7"),
          Named(ControlKind::kEdit, "Edit8"), Button("OK"), Button("Close Form")});
  f.Find("TreeView1")->onClick = [this] { TreeClick(); };
  f.Find("Close Form")->onClick = [this] { Form.Close(); };

  const int centre = Page(f, pages_, "GM中心"_b5);
  const int pages2 = AddControl(f, centre, Named(ControlKind::kPageControl, "PageControl2"));
  f.At(pages2).itemIndex = 0;
  grid3_ = AddControl(f, Page(f, pages2, "在線名單"_b5), Named(ControlKind::kGrid, "StringGrid3"));
  const int channels = Page(f, pages2, "所有頻道"_b5);
  memo7_ = AddControl(f, channels, Named(ControlKind::kMemo, "Memo7"));
  grid4_ = AddControl(f, channels, Named(ControlKind::kGrid, "StringGrid4"));
  const int letters = Page(f, pages2, "信件"_b5);
  AddControl(f, letters, Label("回信內容"_b5));
  grid5_ = AddControl(f, letters, Named(ControlKind::kGrid, "StringGrid5"));
  AddAll(f, letters, {Button("傳送"_b5), Button("清除"_b5)});
  edit4_ = AddControl(f, letters, Named(ControlKind::kEdit, "Edit4"));
  memo8_ = AddControl(f, letters, Named(ControlKind::kMemo, "Memo8"));
  // Named apart from the Function page's button of the same caption, so that the handler set below
  // lands on this one.
  AddControl(f, letters, Button("查玩家"_b5, "信件查玩家"_b5));
  // The grids start with one row; in the letters grid MailRowClick does not take row 0 for a
  // letter.
  for (int grid : {grid3_, grid4_, grid5_}) {
    f.At(grid).columns = 3;
    platform::ModelessForm::SetRowCount(f.At(grid), 1);
  }
  // Key and click events work together: key-down decides whether the next row click adds to IdList
  // or replaces it, and the release of any key goes back to replacing.
  StringGrid5().onKeyDown = [this](int shift) { MailKeyDown(shift); };
  StringGrid5().onKeyUp = [this](int) { AppendFlag = false; };
  StringGrid5().onRowClick = [this](int row) { MailRowClick(row); };
  f.Find("傳送"_b5)->onClick = [this] { SendReplies(); };
  f.Find("清除"_b5)->onClick = [this] { ClearIdList(); };
  f.Find("信件查玩家"_b5)->onClick = [this] { QueryPlayers(); };

  // Done last, when the controls and their handlers are complete; the destructor undoes it.
  platform::RegisterModelessForm(&Form);
}

TGmForm::~TGmForm() {
  // The platform holds the address of Form, so it has to let go before the member is destroyed
  // after this body.
  platform::UnregisterModelessForm(&Form);
  // The manager's listener reads the global: a freed form is no longer followed.
  if (GmForm == this) GmForm = nullptr;
}

void TGmForm::ShowFirstPage() {
  Form.At(pages_).itemIndex = 0;
  Form.Show();
}

namespace {

// A list that grows by rows at its end takes only the rows past those shown: a busy channel
// adds a line at a time to a list as long as the session, and copying it whole for each line
// would cost the session's length for each.
template <typename T>
void FollowRows(std::vector<T>& shown, const std::vector<T>& source, bool rewritten) {
  // A list rewritten in place can be as long as before or longer, so its size alone does not show
  // the change; the flag forces a whole copy. A source shorter than what is shown is copied whole
  // too.
  if (rewritten || shown.size() > source.size()) {
    shown = source;
    return;
  }
  // With 3 rows shown and 5 in the source, rows 3 and 4 are added; with equal sizes nothing is. A
  // change to a row already shown is not noticed here, so it has to be counted as a rewrite.
  shown.insert(shown.end(), source.begin() + static_cast<std::ptrdiff_t>(shown.size()),
               source.end());
}

}  // namespace

// Takes over the lists of the given part and does nothing without a manager. One rewrite count
// serves the log, channel and letter lists, and a call for any part marks it as seen, so a rewrite
// has to be followed by the call for its own part before a call for another.
void TGmForm::FollowManage(TGmPart part) {
  if (!GmManage) return;
  const TGmManage& m = *GmManage;
  const bool rewritten = m.Rewrites != RewritesSeen;
  RewritesSeen = m.Rewrites;
  switch (part) {
    case TGmPart::kNames:
      Memo1().lines = m.NameList;
      // The counter is compared with the last value seen, so an ordinary change of names leaves
      // the window and its current page alone, and several asks between two calls show the page
      // once.
      if (m.FirstPageAsks != FirstPageAsksSeen) {
        FirstPageAsksSeen = m.FirstPageAsks;
        ShowFirstPage();
      }
      break;
    case TGmPart::kLog:
      FollowRows(Memo5().lines, m.LogLines, rewritten);
      break;
    case TGmPart::kOnline:
      // Copied whole, so rows that changed or vanished come out right without the rewrite count.
      StringGrid3().cells = m.OnlineRows;
      break;
    case TGmPart::kChannels:
      // Both lists are followed in the same call, because the rewrite flag is used up by it.
      FollowRows(StringGrid4().cells, m.ChannelRows, rewritten);
      FollowRows(Memo7().lines, m.ChannelLines, rewritten);
      break;
    case TGmPart::kLetters:
      FollowRows(StringGrid5().cells, m.LetterRows, rewritten);
      break;
  }
}

// Works the key out anew from all the boxes instead of adjusting the old sum, so it cannot drift.
// With 全, 密 and GM ticked the label shows 1 + 4 + 64 = 69.
void TGmForm::ChannelKeyClick() {
  int sum = 0;
  int value = 1;
  for (std::string_view caption : std::initializer_list<std::string_view>{
           "全(1)"_b5, "輕(2)"_b5, "密(4)"_b5, "隊(8)"_b5, "組(16)"_b5, "盟(32)"_b5, "GM(64)"_b5}) {
    const platform::FormControl* box = Form.Find(caption);
    if (box && box->checked) sum += value;
    // Doubled for each caption, ticked or not: the place in the list gives the bit, so the order
    // must match the numbers in the captions.
    value *= 2;
  }
  Label26().caption = std::to_string(sum);
}

void TGmForm::TreeClick() {
  const platform::FormControl* tree = Form.Find("TreeView1");
  // The tree's item index is used directly as an index into TreeNodes, so both must keep the same
  // order. No selection, or an empty TreeNodes, ends the step here.
  if (!tree || tree->itemIndex < 0 || static_cast<size_t>(tree->itemIndex) >= TreeNodes.size()) {
    return;
  }
  const TTreeNode& node = TreeNodes[static_cast<size_t>(tree->itemIndex)];
  // The node's numbers are just put in the edit fields; nothing is sent from here.
  Form.Find("Edit6")->text = std::to_string(node.Scene);
  Form.Find("Edit7")->text = std::to_string(node.X);
  Form.Find("Edit8")->text = std::to_string(node.Y);
}

void TGmForm::MailKeyDown(int shiftState) {
  // An exact comparison, 4 + 8 = 12: Ctrl alone, or a state with any further bit set, switches
  // adding off.
  AppendFlag = shiftState == (kShiftCtrl | kShiftLeftButton);
}

void TGmForm::MailRowClick(int row) {
  auto& grid = StringGrid5();
  // Row 0 and rows past the end are not letters, and the selection stays as it was.
  if (row <= 0 || static_cast<size_t>(row) >= grid.cells.size()) return;
  // The player id is the row's first cell. A row without cells gives an empty id, which is listed
  // but later refused by IdOfText.
  const std::string id = grid.cells[static_cast<size_t>(row)].empty()
                             ? std::string()
                             : grid.cells[static_cast<size_t>(row)][0];
  if (AppendFlag) {
    // Repeats are not filtered: a player clicked twice is listed twice, and the loops over IdList
    // then handle that id twice.
    IdList.push_back(id);
    platform::ModelessForm::AddLine(Memo8(), "玩家ID: "_b5 + id);
    return;
  }
  // The list and the memo are replaced together, so that Memo8 keeps showing what IdList holds
  // below its heading line.
  IdList.assign(1, id);
  Memo8().lines = {"傳送玩家"_b5, "玩家ID: "_b5 + id};
}

// Queues the same text for each selected player and sends one message per id. Empty text sends
// nothing, entries that are not numbers are skipped, and both the text and the selection remain
// afterwards.
void TGmForm::SendReplies() {
  const std::string text = Edit4().text;
  if (text.empty()) return;
  for (const std::string& entry : IdList) {
    int32_t id = 0;
    if (!IdOfText(entry, id)) continue;
    // There is a single target field, so it is set anew before each message; after the loop it
    // holds the last valid id.
    if (AC_GMForm) AC_GMForm->ReplyTargetId = id;
    // The text goes to the manager, not into the message. A refused reply is logged, and the
    // message for that id is still sent.
    if (GmManage && !GmManage->QueueReply(id, text, platform::GetClock().Now())) {
      GmManage->Log("回信表已滿,此回信未排入"_b5);
    }
    if (FConnect) FConnect->SedMessage(kGmToolMajor, 1, 0);
  }
}

void TGmForm::ClearIdList() {
  IdList.clear();
  // Back to the heading line that MailRowClick also writes first; the reply text in Edit4 is kept.
  Memo8().lines = {"傳送玩家"_b5};
}

// Sends the same message per id as SendReplies but queues no text, so it also works with an empty
// reply field.
void TGmForm::QueryPlayers() {
  for (const std::string& entry : IdList) {
    int32_t id = 0;
    if (!IdOfText(entry, id)) continue;
    if (AC_GMForm) AC_GMForm->ReplyTargetId = id;
    if (FConnect) FConnect->SedMessage(kGmToolMajor, 1, 0);
  }
}

// Unlike TGmForm, this form is not registered with the platform and its controls get no handlers;
// it is a layout with starting values.
TForm5::TForm5() {
  Form.caption = "Form5";
  Form.bounds = {114, 63, 794, 615};
  auto& f = Form;
  AddAll(f, -1, {Label("命令下達使用:　"_b5), Label("持續監控用:　"_b5)});
  const int pages = AddControl(f, -1, Named(ControlKind::kPageControl, "PageControl1"));
  f.At(pages).itemIndex = 0;
  const int server = Page(f, pages, "伺服器監控"_b5);
  AddAll(f, server,
         {Button("查連線狀態"_b5), Button("查上/連線數"_b5), Button("查戰場數"_b5),
          Button("查場景人數"_b5), Button("IP統計清單"_b5), Named(ControlKind::kMemo, "Memo1"),
          Named(ControlKind::kMemo, "Memo2")});
  const int watch = AddControl(f, server, {ControlKind::kGroup, "", "持續監控項目"_b5});
  // The prefix in the names keeps these two buttons apart from those of the same captions on the
  // player pages.
  AddAll(f, watch,
         {{ControlKind::kCheckBox, "", "伺服器連線狀態"_b5},
          Button("設定監控"_b5, "Server設定監控"),
          Button("取消監控"_b5, "Server取消監控")});
  const int players = Page(f, pages, "玩家監控"_b5);
  AddAll(f, players,
         {Label("ID:"), Label("Str:"), Named(ControlKind::kMemo, "Memo3"),
          Named(ControlKind::kEdit, "Edit1"), Named(ControlKind::kEdit, "Edit2"),
          Button("查所在分流"_b5), Button("查同IP角色"_b5)});
  f.Find("Edit1")->text = "0";
  const int pages2 = AddControl(f, players, Named(ControlKind::kPageControl, "PageControl2"));
  f.At(pages2).itemIndex = 0;
  // Makes three pages with the same controls. The number is appended to the names, as in Protocol1
  // and Talk2, because the captions repeat from page to page.
  for (int n = 1; n <= 3; ++n) {
    const std::string tag = std::to_string(n);
    const int page = Page(f, pages2, "監控"_b5 + tag);
    AddAll(
        f, page,
        {Named(ControlKind::kMemo, "Protocol" + tag), Named(ControlKind::kMemo, "Talk" + tag),
         Button("協定存檔"_b5, "協定存檔"_b5 + tag), Button("對話存檔"_b5, "對話存檔"_b5 + tag),
         Button("設定監控"_b5, "設定監控"_b5 + tag), Button("取消監控"_b5, "取消監控"_b5 + tag)});
    // The group has no name of its own, so its caption becomes the name; the number inside the
    // caption keeps the three groups distinct.
    const int group =
        AddControl(f, page, {ControlKind::kGroup, "", "監控設定(對象"_b5 + tag + ": xxxxx)"});
    AddAll(f, group,
           {{ControlKind::kCheckBox, "協定追蹤"_b5 + tag, "協定追蹤"_b5},
            {ControlKind::kCheckBox, "對話內容"_b5 + tag, "對話內容"_b5}});
  }
  const int tools = Page(f, pages, "支援工具"_b5);
  AddAll(f, tools,
         {Button("金錢增幅"_b5), Button("經驗值增幅"_b5), Button("IV增幅"_b5),
          Named(ControlKind::kMemo, "Memo4")});
}

/*
 * Builds the six board and box windows and joins five of them to the connection. A click checks
 * its input, stores what the request needs in a public field of the window and calls SedMessage.
 * The builder registered in InstallBoardMessages reads that field through the window's global
 * pointer and returns false when it is empty or zero, so the field must be set before the send.
 * Server messages go the other way: a handler decodes the fields and calls a method of the window.
 * The leave-word board also keeps a Pending state that blocks further requests until an answer or
 * a new Show resets it.
 */
#include "trade/BK_Menu.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>

#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "graphics/wb_tpu_chin.h"
#include "hud/DZ_WillCloseForm1.h"
#include "hud/Se_InputBar.h"
#include "net/DZ_Connect.h"
#include "net/MessageFields.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "quests/BK_EventManage.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_DebugMemo.h"
#include "shell/HandlerNeeds.h"
#include "support/big5_chars.h"
#include "support/big5_literal.h"
#include "trade/HL_ShopLists.h"
#include "ui/Notices.h"
#include "ui/picture_button.h"
#include "ui/se_Editor.h"
#include "ui/se_Memo.h"
#include "ui/ui_display.h"

// The builders and handlers below reach the windows through these pointers and test them for null
// first. A destructor clears its pointer only while it still names the dying object, so destroying
// an old window leaves the pointer to a newer one in place.
TBK_LeaveWordForm* BK_LeaveWordForm = nullptr;
TBK_AnnounceForm* BK_AnnounceForm = nullptr;
TBK_ChartOrderForm* BK_ChartOrderForm = nullptr;
TGoldForm* GoldForm = nullptr;
TBK_AttrRegressForm* BK_AttrRegressForm = nullptr;
TBK_SendLoverForm* BK_SendLoverForm = nullptr;

namespace {

constexpr int32_t kBoardNoticeMs = 2000;
constexpr int32_t kBoardLongNoticeMs = 3000;
constexpr uint16_t kBoardDateColor = 1344;
constexpr uint16_t kBoardWriterColor = 0xFC00;
// Nine digits, the same length as the numbers BoardLookOf builds; it stands in for both look
// numbers when the writer of a new note cannot be found.
constexpr int32_t kBoardUnknownLook = 444444444;
constexpr uint8_t kGoldMajor = 26;
constexpr uint8_t kLoverBoxMajor = 25;
constexpr uint8_t kLoverBoxSub = 31;

// The window starts hidden, so building it at start-up shows nothing until Show is called.
void BoardSkinCentred(TSe_Form& form, int32_t width, int32_t height) {
  form.SetPicture("form_module", (platform::kFrameWidth - width) / 2,
                  (platform::kFrameHeight - height) / 2, width, height, true, 0, 0, 200, 180);
  form.SetVisible(false);
}

TSe_Editor* BoardEditor(TSe_GrBasic& owner, int32_t x, int32_t y, int32_t w, int32_t h,
                        int32_t maxLength) {
  auto* editor = TSe_GrBasic::Create<TSe_Editor>(owner);
  editor->SetPicture("editorBG", x, y, w, h, true, 0, 0, 50, 20);
  editor->SetMaxLength(maxLength);
  return editor;
}

// The leave-word board and the announcement call this from CloseClick, not from Hide, so hiding
// either of them directly in code asks for no event check.
void BoardLetsEventsGoOn() {
  if (EventManage != nullptr) EventManage->RequestEventCheck();
}

// A whole number typed in a field; none for anything else.
bool BoardTypedInteger(const std::string& text, int64_t& value) {
  const char* first = text.data();
  const char* last = first + text.size();
  while (first < last && *first == ' ') ++first;
  while (last > first && last[-1] == ' ') --last;
  if (first == last) return false;
  // from_chars takes a minus sign but no plus sign, and reports a number too long for 64 bits as
  // an error. The test on `end` refuses a tail: "12a" stores 12 in `value` yet returns false, so a
  // caller must not use `value` after a false result.
  const auto [end, error] = std::from_chars(first, last, value);
  return error == std::errc{} && end == last;
}

// A look number made of look digits: digits first..last of the pattern, then `again` more
// from `from`, read as one decimal number.
int32_t BoardDigitsNumber(const std::array<uint8_t, kPatternDigits>& digits, size_t first,
                          size_t last, size_t from, size_t again) {
  // Positions count from 1, hence digits[k - 1], and % 10 keeps a pattern byte above 9 from
  // spilling into the next decimal place. Callers must ask for nine digits at most: 999,999,999
  // fits the int32_t result, while ten digits may not.
  int64_t n = 0;
  for (size_t k = first; k <= last; ++k) n = n * 10 + digits[k - 1] % 10;
  for (size_t k = from; k < from + again; ++k) n = n * 10 + digits[k - 1] % 10;
  return static_cast<int32_t>(n);
}

// LookA is digits 1 to 9 as they stand. LookB has only digits 10 to 15 to draw on, so the first
// three of them are repeated to fill nine places: 1,2,3,4,5,6 becomes 123456123.
TLookRecord BoardLookOf(uint8_t body, uint8_t offset,
                        const std::array<uint8_t, kPatternDigits>& d) {
  return TLookRecord{body, offset, BoardDigitsNumber(d, 1, 9, 1, 0),
                     BoardDigitsNumber(d, 10, 15, 10, 3)};
}

}  // namespace

// ---- reading ----

std::vector<TBoardNote> ReadBoardNotes(TMessageView& m, bool& cut) {
  // Reads entries until the cursor passes the message size; the `<=` fits a cursor that counts
  // bytes from 1. An empty message gives an empty list with `cut` false.
  std::vector<TBoardNote> notes;
  cut = false;
  while (m.cursor() <= m.size()) {
    TBoardNote note;
    // The leading number of an entry is not kept, but it must still be read or the fields after it
    // would be taken from the wrong bytes.
    m.ReadLong();
    note.Writer = std::string(m.ReadString());
    note.Look.BodyType = m.ReadByte();
    note.Look.LookOffset = m.ReadByte();
    note.Look.LookA = m.ReadLong();
    note.Look.LookB = m.ReadLong();
    note.Date = m.ReadDouble();
    note.Text = std::string(CutBig5(m.ReadString(), TBK_LeaveWordForm::kTextLimit));
    // Shortness is tested once, after the last field and before the push, so a half-read note
    // never reaches the list. Breaking here also ends the loop on a message that stops inside an
    // entry.
    if (m.IsShort()) {
      cut = true;
      break;
    }
    notes.push_back(std::move(note));
  }
  return notes;
}

// Works as ReadBoardNotes does, with the same skipped leading number and the same drop of a cut
// last entry. The order of the entries matters, because the chart takes the rank from it.
std::vector<TChartPlace> ReadChartPlaces(TMessageView& m, bool& cut) {
  std::vector<TChartPlace> places;
  cut = false;
  while (m.cursor() <= m.size()) {
    TChartPlace place;
    m.ReadLong();
    place.Name = std::string(m.ReadString());
    place.Level = m.ReadByte();
    place.Look.BodyType = m.ReadByte();
    place.Look.LookOffset = m.ReadByte();
    place.Look.LookA = m.ReadLong();
    place.Look.LookB = m.ReadLong();
    if (m.IsShort()) {
      cut = true;
      break;
    }
    places.push_back(std::move(place));
  }
  return places;
}

std::string BoardDateText(double dateTime) {
  const platform::DateTimeParts p = platform::DecodeDateTime(dateTime);
  // Hours 0 and 12 both show as 12, and the word before them tells them apart: 0:05 gives the
  // morning word and "12:05", 13:05 the afternoon word and "01:05".
  const int hour12 = p.hour % 12 == 0 ? 12 : p.hour % 12;
  char time[8];
  // The % 100 holds both numbers to two digits, so the text is five characters and its terminator
  // and fits the eight-byte buffer.
  std::snprintf(time, sizeof time, "%02d:%02d", hour12 % 100, p.minute % 100);
  return std::to_string(p.year) + "/" + std::to_string(p.month) + "/" + std::to_string(p.day) +
         " " + (p.hour < 12 ? "上午"_b5 : "下午"_b5) + time;
}

// ---- the leave-word board ----

TBK_LeaveWordForm::TBK_LeaveWordForm() {
  Name = "TBK_LeaveWordForm";
  BoardSkinCentred(*this, kWidth, kHeight);
  List = TSe_GrBasic::Create<TBK_RoleImgList>(*this);
  List->ImgRowHeight = 60;
  List->Indent = 52;
  List->TextAlign = 2;
  // Exactly the page's rows: any more and the list, on top of its later siblings, lies over
  // the note editor and the send button below it and takes their clicks.
  List->SetBounds(18, 42, 300, kPageRows * List->ImgRowHeight);
  List->ColumnOffset = 125;
  List->ColumnColor = kBoardDateColor;
  List->ThirdColor = kBoardWriterColor;
  List->OnSelect = [this](int32_t row) { RowSelect(row); };
  List->OnDblClick = [this](int32_t row) { RowDblClick(row); };
  NoteEditor = BoardEditor(*this, 27, 343, 260, 22, static_cast<int32_t>(kTextLimit));
  NoteEditor->SetText("到此一遊"_b5);
  // Enter in the note field takes the same path as the button, so the pending, word and three-note
  // checks hold for both.
  NoteEditor->OnEnter = [this](uint16_t&, TShiftState) { SendClick(); };
  NameEditor = BoardEditor(*this, 132, 375, 120, 22, 14);
  SendButton = MakePictureButton(*this, "btn_ok_1", 292, 343, 56, 20, [this] { SendClick(); });
  ClearButton = MakePictureButton(*this, "btn_clear", 292, 368, 56, 20, [this] { ClearClick(); });
  MakePictureButton(*this, "btn_SeekName", 70, 375, 56, 20, [this] { DoForwardFind(); });
  // The page arrows are placed from the close button: it lies at 166, 439, so they come to 136,
  // 409 and 232, 409. Draw writes the page figures between them at fixed offsets, which must be
  // moved along if these change.
  const int32_t closeLeft = (kWidth - 56) / 2;
  const int32_t closeTop = kHeight - 12 - 20;
  MakePictureButton(*this, "Arrow_L2", closeLeft - 30, closeTop - 30, 20, 20,
                    [this] { PreviousPage(); });
  MakePictureButton(*this, "Arrow_R2", closeLeft + 56 + 10, closeTop - 30, 20, 20,
                    [this] { NextPage(); });
  MakePictureButton(
      *this, "Btn_Close_1", closeLeft, closeTop, 56, 20, [this] { CloseClick(); }, "[ESC]");
  MakePictureButton(*this, "Btn_Close_s_1", kWidth - 30, 12, 18, 18, [this] { CloseClick(); });
}

TBK_LeaveWordForm::~TBK_LeaveWordForm() {
  if (BK_LeaveWordForm == this) BK_LeaveWordForm = nullptr;
}

// Ownership goes by the writer's name in ThirdColumn, since a row keeps no player id. A row of -1,
// which an empty selection gives, is refused here, so callers may pass SelectedRow unchecked.
bool TBK_LeaveWordForm::OwnRow(int32_t row) const {
  return g_Player != nullptr && row >= 0 && static_cast<size_t>(row) < List->ThirdColumn.size() &&
         List->ThirdColumn[static_cast<size_t>(row)] == g_Player->Name;
}

// Puts the last row at the bottom of the page: 12 rows give top row 7, and five rows or fewer give
// 0.
void TBK_LeaveWordForm::ScrollToEnd() {
  List->SetTopIndex(std::max(0, RowCount() - kPageRows));
}

// Derives both page figures from the row count and the top row, so it has to run after any change
// to either. The paging buttons instead step CurrentPage themselves.
void TBK_LeaveWordForm::CountPages() {
  const int32_t rows = RowCount();
  const int32_t top = List->TopIndex;
  // Rounds up, so 12 rows make 3 pages. The 255 limit is for the uint8_t field; with kMaxRows at
  // 500 the count reaches 100.
  PageCount = static_cast<uint8_t>(std::min(255, (rows + kPageRows - 1) / kPageRows));
  if (top < rows - kPageRows) {
    // Counts the pages still below the visible rows, rounded up, and takes them from the total.
    // With 12 rows and top row 0 that is 11 / 5 = 2, so page 3 - 2 = 1; with top row 3 it is 8 / 5
    // = 1, so page 2.
    const int32_t below = (rows - top - kPageRows + kPageRows - 1) / kPageRows;
    CurrentPage = static_cast<uint8_t>(std::max(0, PageCount - below));
  } else {
    CurrentPage = PageCount;
  }
}

// Opens at the end of the list. CountPages comes last because it reads the top row that
// ScrollToEnd sets, and a request left pending from an earlier showing is forgotten.
void TBK_LeaveWordForm::Show() {
  TSe_Form::Show();
  ScrollToEnd();
  Pending = kNotPending;
  CountPages();
}

// The close buttons do nothing while a send or a clear awaits its answer; the Rev methods lift
// that by resetting Pending.
void TBK_LeaveWordForm::CloseClick() {
  if (Pending != kNotPending) return;
  BoardLetsEventsGoOn();
  Hide();
}

void TBK_LeaveWordForm::SendClick() {
  if (Pending != kNotPending || NoteEditor->Text.empty()) return;
  if (FCtrl != nullptr && !FCtrl->CheckNameWords(NoteEditor->Text))
    return SystemNotice("留言有不合法的字出現"_b5, kBoardNoticeMs);
  // The limit of three is counted over the rows now in the list, so it depends on the notes the
  // server has sent.
  int own = 0;
  for (int32_t row = 0; row < RowCount(); ++row) own += OwnRow(row) ? 1 : 0;
  if (own >= kOwnNotes) return SystemNotice("留言最多不可超過3筆"_b5, kBoardLongNoticeMs);
  // SendText is a copy of the field and is what the 36/1 builder sends. It must be filled before
  // SedMessage, since the builder refuses an empty one.
  Pending = kWriting;
  SendText = NoteEditor->Text;
  if (FConnect) FConnect->SedMessage(36, 1, 0);
}

void TBK_LeaveWordForm::ClearClick() {
  const int32_t row = List->SelectedRow;
  // The selection may be another writer's row, because DoForwardFind selects any match. The
  // ownership test here is therefore needed even though RowSelect keeps clicks to own rows.
  if (Pending != kNotPending || !OwnRow(row)) return;
  Pending = kClearing;
  // One above the list row, which leaves 0 free to mean "no row" for the 36/2 builder: the first
  // row goes out as 1.
  ClearRow = static_cast<uint16_t>(row + 1);
  if (FConnect) FConnect->SedMessage(36, 2, 0);
}

// Searches downward from the row after the selection for a writer whose name contains the typed
// text, so repeated clicks walk through the matches. A miss clears the selection, and the next
// click starts again from row 0.
void TBK_LeaveWordForm::DoForwardFind() {
  if (Pending != kNotPending || NameEditor->Text.empty()) return;
  if (List->SelectedRow < 0) List->SetTopIndex(0);
  int32_t found = -1;
  for (int32_t row = List->SelectedRow + 1; row < RowCount() && found < 0; ++row) {
    if (static_cast<size_t>(row) < List->ThirdColumn.size() &&
        List->ThirdColumn[static_cast<size_t>(row)].find(NameEditor->Text) != std::string::npos)
      found = row;
  }
  if (found < 0) {
    List->ClearSelection();
    SystemNotice("往下已找不到符合的留言"_b5, kBoardLongNoticeMs);
  } else {
    // Scrolls by whole pages while at least six rows lie below the view and by single rows after
    // that, so the view never passes the end. With 12 rows and a match in row 11, the top row goes
    // 0, 5, 6, 7.
    while (found >= List->TopIndex + kPageRows) {
      const int32_t left = RowCount() - (List->TopIndex + kPageRows);
      List->SetTopIndex(List->TopIndex + (left < 6 ? 1 : kPageRows));
    }
    List->SetSelectedIndex(found);
  }
  CountPages();
}

// CurrentPage is stepped here and not recomputed, so a short last page still counts as a page of
// its own.
void TBK_LeaveWordForm::NextPage() {
  if (CurrentPage >= PageCount) return;
  ++CurrentPage;
  // The last step is cut so that the page stays full: with 12 rows the top row goes 0, 5, 7 and
  // not 10.
  if (List->TopIndex < RowCount() - kPageRows)
    List->SetTopIndex(std::min(List->TopIndex + kPageRows, RowCount() - kPageRows));
}

// Going back from the end keeps steps of five, so with 12 rows the top row goes 7, 2, 0 while the
// page goes 3, 2, 1.
void TBK_LeaveWordForm::PreviousPage() {
  if (CurrentPage < 2) return;
  --CurrentPage;
  List->SetTopIndex(std::max(0, List->TopIndex - kPageRows));
}

// A click keeps a selection only on the player's own note, the one kind ClearClick can remove; a
// click on another's note drops the selection.
void TBK_LeaveWordForm::RowSelect(int32_t row) {
  if (OwnRow(row))
    List->SetSelectedIndex(row);
  else
    List->ClearSelection();
}

void TBK_LeaveWordForm::RowDblClick(int32_t row) {
  if (row < 0 || static_cast<size_t>(row) >= List->ThirdColumn.size()) return;
  if (OwnRow(row)) return SystemNotice("無法與自己密談"_b5, kBoardNoticeMs);
  // Index 0 stands for "not found" and also covers a missing WHumManage. Any other value proves
  // the manager exists, which is why it is used below without a second test.
  const int index = WHumManage != nullptr ? WHumManage->IndexOfName(
                                                List->ThirdColumn[static_cast<size_t>(row)], false)
                                          : 0;
  if (index == 0) return SystemNotice("該玩家不在線上,無法與他交談"_b5, kBoardNoticeMs);
  if (Se_InputBar != nullptr)
    Se_InputBar->SetWhisperTarget(WHumManage->WorldPlayers[static_cast<size_t>(index)]->Id);
}

// Each row needs exactly one entry in both columns, because OwnRow, the search and the whisper
// look up ThirdColumn by list row. An empty text is replaced by a blank.
void TBK_LeaveWordForm::AddNote(const TBoardNote& note) {
  List->AddRole(note.Text.empty() ? " " : note.Text, "", note.Look);
  List->SecondColumn.push_back(BoardDateText(note.Date));
  List->ThirdColumn.push_back(note.Writer);
}

// Replaces the whole board. The two columns are emptied along with the list to keep them in step,
// and notes past the first 500 are left out.
void TBK_LeaveWordForm::RevAllLeaveWord(const std::vector<TBoardNote>& notes) {
  List->Clear();
  List->SecondColumn.clear();
  List->ThirdColumn.clear();
  for (const TBoardNote& note : notes) {
    if (RowCount() >= kMaxRows) break;
    AddNote(note);
  }
  CountPages();
}

// Adds one new note from anyone, the player included. The message carries only the writer's id, so
// name and figure are looked up: first the player, then the world list, then a nameless writer
// with a fixed look.
void TBK_LeaveWordForm::RevLeaveWord(int32_t writerId, double date, std::string_view text) {
  TBoardNote note;
  note.Date = date;
  note.Text = std::string(CutBig5(text, kTextLimit));
  const bool own = g_Player != nullptr && writerId == g_Player->Id;
  const TWorldPlayer* other =
      own || WHumManage == nullptr ? nullptr : WHumManage->FindById(writerId);
  if (own) {
    note.Writer = g_Player->Name;
    note.Look = BoardLookOf(g_Player->BodyType, g_Player->HeadLook, g_Player->LookPattern);
  } else if (other != nullptr) {
    note.Writer = other->Name;
    note.Look = BoardLookOf(other->BodyType, other->Look1, other->LookPattern);
  } else {
    note.Writer = "佚名"_b5;
    note.Look = TLookRecord{0, 0, kBoardUnknownLook, kBoardUnknownLook};
  }
  // A full board gives up its first row before the new one is added, so the count stays at 500.
  if (RowCount() >= kMaxRows) List->DeleteItem(0);
  AddNote(note);
  // Only the player's own note moves the view; a note from someone else leaves the reader where
  // they were.
  if (own) ScrollToEnd();
  Pending = kNotPending;
  CountPages();
}

// Here the row is used as a list index from 0, unlike ClearRow, which is one higher. A row outside
// the list changes nothing but still ends the wait.
void TBK_LeaveWordForm::RevClearLeaveWord(uint16_t row) {
  Pending = kNotPending;
  if (row >= RowCount()) return;
  // Must be taken before the delete, while the old count holds. If the view was at the end it is
  // pulled up to stay full: 12 rows with top row 7 become 11 rows with top row 6.
  const bool nearEnd = RowCount() - List->TopIndex <= kPageRows;
  List->DeleteItem(row);
  if (nearEnd) ScrollToEnd();
  CountPages();
}

// Any refusal frees the window for the next request, but only reason 7 to a write (sub 1) tells
// the player why.
void TBK_LeaveWordForm::RevRefusal(uint8_t sub, uint8_t reason) {
  Pending = kNotPending;
  if (sub == 1 && reason == 7) SystemNotice("被禁止留言中"_b5, kBoardNoticeMs);
}

// Changes the stored look in place, so text, date and scroll position stay as they are. Looks has
// its own size test because OwnRow checks only ThirdColumn.
void TBK_LeaveWordForm::SetOwnLookA(int32_t look) {
  for (int32_t row = 0; row < RowCount(); ++row)
    if (OwnRow(row) && static_cast<size_t>(row) < List->Looks.size())
      List->Looks[static_cast<size_t>(row)].LookA = look;
}

void TBK_LeaveWordForm::SetOwnLookB(int32_t look) {
  for (int32_t row = 0; row < RowCount(); ++row)
    if (OwnRow(row) && static_cast<size_t>(row) < List->Looks.size())
      List->Looks[static_cast<size_t>(row)].LookB = look;
}

void TBK_LeaveWordForm::Draw() {
  TSe_Form::Draw();
  if (UIDisplay.BackSurface == nullptr) return;
  const TPoint at = GetScreenPos();
  TTextStyle style;
  style.Foreground = 0xFFFF;
  const std::string current = std::to_string(CurrentPage);
  DrawText(*UIDisplay.BackSurface, at.X + 190, at.Y + 408, "/", style);
  // The current page grows to the left from the slash, 12 pixels a digit, so its last digit stays
  // put: page 7 starts at 176 and page 12 at 164.
  DrawText(*UIDisplay.BackSurface, at.X + 188 - 12 * static_cast<int32_t>(current.size()),
           at.Y + 408, current, style);
  DrawText(*UIDisplay.BackSurface, at.X + 202, at.Y + 408, std::to_string(PageCount), style);
}

// ---- the announcement ----

TBK_AnnounceForm::TBK_AnnounceForm() {
  Name = "TBK_AnnounceForm";
  BoardSkinCentred(*this, 294, 303);
  auto* panel = TSe_GrBasic::Create<TSe_panel>(*this);
  panel->SetPicture("panel10", 22, 42, 244, 217, true, 0, 0, 50, 50);
  Memo = TSe_GrBasic::Create<TSe_Memo>(*panel);
  Memo->SetBounds(4, 4, 236, 209);
  MakePictureButton(*this, "Btn_Close_s_1", 294 - 30, 12, 18, 18, [this] { CloseClick(); });
  MakePictureButton(
      *this, "Btn_Close_1", (294 - 56) / 2, 303 - 32, 56, 20, [this] { CloseClick(); }, "[ESC]");
}

TBK_AnnounceForm::~TBK_AnnounceForm() {
  if (BK_AnnounceForm == this) BK_AnnounceForm = nullptr;
}

// Keeps the text as well as filling the memo, so that it can be filled again on Show. Show passes
// the Text member itself, which makes the first line a harmless self-assignment.
void TBK_AnnounceForm::ShowText(const std::string& text) {
  Text = text;
  Memo->Clear(false);
  Memo->AddLine(Text);
}

// Fills the memo again from Text, so the announcement appears whether 36/2 came before or after
// the 36/1 that opens the window.
void TBK_AnnounceForm::Show() {
  TSe_Form::Show();
  ShowText(Text);
}

void TBK_AnnounceForm::CloseClick() {
  BoardLetsEventsGoOn();
  Hide();
}

// ---- the chart ----

TBK_ChartOrderForm::TBK_ChartOrderForm() {
  Name = "TBK_ChartOrderForm";
  BoardSkinCentred(*this, 389, 400);
  List = TSe_GrBasic::Create<TBK_RoleImgList>(*this);
  List->ImgRowHeight = 60;
  List->Indent = 105;
  List->TextAlign = 2;
  List->SetBounds(18, 42, 300, 337);
  List->ColumnOffset = 23;
  List->ColumnColor = kBoardDateColor;
  List->SetTextColor(50712);
  MakePictureButton(*this, "Btn_Close_s_1", 389 - 30, 12, 18, 18, [this] { Hide(); });
  MakePictureButton(
      *this, "Btn_Close_1", (389 - 56) / 2, 400 - 32, 56, 20, [this] { Hide(); }, "[ESC]");
}

TBK_ChartOrderForm::~TBK_ChartOrderForm() {
  if (BK_ChartOrderForm == this) BK_ChartOrderForm = nullptr;
}

void TBK_ChartOrderForm::Show() {
  TSe_Form::Show();
  List->SetTopIndex(0);
}

// Rows keep the order of the message, and Draw numbers them by position, so no rank is stored. As
// on the board, both columns get one entry per row.
void TBK_ChartOrderForm::RevAllChartOrder(const std::vector<TChartPlace>& places) {
  List->Clear();
  List->SecondColumn.clear();
  List->ThirdColumn.clear();
  for (const TChartPlace& place : places) {
    List->AddRole(place.Name.empty() ? " " : place.Name, "", place.Look);
    List->SecondColumn.push_back(std::to_string(place.Level));
    List->ThirdColumn.push_back("Lv.");
  }
}

void TBK_ChartOrderForm::Draw() {
  TSe_Form::Draw();
  if (UIDisplay.BackSurface == nullptr) return;
  const TPoint at = GetScreenPos();
  TTextStyle style;
  style.Foreground = 0xFFE0;
  // Numbers only the visible rows: with top row 5 the first figure is 6. The step of 60 must equal
  // ImgRowHeight, or the figures drift away from their rows.
  for (int32_t s = 0; s < List->VisibleRows; ++s) {
    const int32_t row = List->TopIndex + s;
    if (row >= List->GetCount()) break;
    DrawText(*UIDisplay.BackSurface, at.X + 25, at.Y + (s + 1) * 60, std::to_string(row + 1),
             style);
  }
}

// ---- the money box ----

TGoldForm::TGoldForm() {
  Name = "TGoldForm";
  SetVisible(false);
  SetPicture("panel15", 300, 80, 200, 100, true, 0, 0, 50, 50);
  SetBorders(15, 15, 15, 15);
  // The field takes nine characters while the cap has eight digits, so a number such as 100000000
  // can be typed; TypedAmount turns it into 0.
  AmountEditor = BoardEditor(*this, 10, 35, 80, 20, 9);
  AmountEditor->CharFilter = TSe_Editor::kDigitsOnly;
  MakeModuleButton(*this, "減少金錢"_b5, 100, 30, 71, 20, [this] {
    TakeClick();
  })->SetPicture("btn_module_2", 100, 30, 71, 20, false, 0, 0, 0, 0);
  MakeModuleButton(*this, "增加金錢"_b5, 100, 60, 71, 20, [this] {
    AddClick();
  })->SetPicture("btn_module_2", 100, 60, 71, 20, false, 0, 0, 0, 0);
}

TGoldForm::~TGoldForm() {
  if (GoldForm == this) GoldForm = nullptr;
}

int32_t TGoldForm::TypedAmount() const {
  int64_t value = 0;
  if (!BoardTypedInteger(AmountEditor->Text, value) || value < 1 || value > kMoneyCap) return 0;
  return static_cast<int32_t>(value);
}

// Differs from TakeClick only in the sub-code, 1 against 2. Amount is stored first because the
// shared builder sends that field and not the text; an amount of 0 sends nothing.
void TGoldForm::AddClick() {
  const int32_t amount = TypedAmount();
  if (amount <= 0) return;
  Amount = amount;
  if (FConnect) FConnect->SedMessage(kGoldMajor, 1, 0);
}

void TGoldForm::TakeClick() {
  const int32_t amount = TypedAmount();
  if (amount <= 0) return;
  Amount = amount;
  if (FConnect) FConnect->SedMessage(kGoldMajor, 2, 0);
}

// ---- the attribute-regress box ----

TBK_AttrRegressForm::TBK_AttrRegressForm() {
  Name = "TBK_AttrRegressForm";
  BoardSkinCentred(*this, 209, 310);
  List = TSe_GrBasic::Create<TBK_BiImgList>(*this);
  List->ImgRowHeight = 36;
  List->Indent = 25;
  List->TextAlign = 3;
  List->SetBounds(18, 91, 180, 162);
  List->ColumnOffset = 25;
  List->VerticalAlign = 3;
  List->SetTextColor(50712);
  MakePictureButton(*this, "Btn_Close_s_1", 209 - 30, 12, 18, 18, [this] { Hide(); });
  MakePictureButton(
      *this, "Btn_Close_1", (209 - 56) / 2, 310 - 32, 56, 20, [this] { Hide(); }, "[ESC]");
}

TBK_AttrRegressForm::~TBK_AttrRegressForm() {
  if (BK_AttrRegressForm == this) BK_AttrRegressForm = nullptr;
}

// Result has to go too, since Draw writes it every time and would otherwise show the text of an
// earlier choice.
void TBK_AttrRegressForm::ClearChoice() {
  Selected = 0;
  Result.clear();
  List->Clear();
  List->SecondColumn.clear();
  List->SetTopIndex(0);
}

void TBK_AttrRegressForm::Show() {
  TSe_Form::Show();
  ClearChoice();
}

// Overridden so that Flag is lowered however the window closes, by either button or by code.
void TBK_AttrRegressForm::Hide() {
  Flag = false;
  TSe_Form::Hide();
}

void TBK_AttrRegressForm::Draw() {
  TSe_Form::Draw();
  if (UIDisplay.BackSurface == nullptr) return;
  const TPoint at = GetScreenPos();
  DrawCachePicture(CachePicIndex("icon_Ability"), at.X + 10, at.Y + 7);
  TTextStyle style;
  style.Foreground = 0xFFFF;
  style.WrapWidth = 210;
  DrawText(*UIDisplay.BackSurface, at.X + 14, at.Y + 130, Result, style);
  style.WrapWidth = 185;
  DrawText(*UIDisplay.BackSurface, at.X + 13, at.Y + 40,
           "請選擇任一能力,雙按滑鼠左鍵後即可恢復點數"_b5, style);
}

// ---- the lover box ----

TBK_SendLoverForm::TBK_SendLoverForm() {
  Name = "TBK_SendLoverForm";
  SetVisible(false);
  SetPicture("form_module", (platform::kFrameWidth - 200) / 2, (platform::kFrameHeight - 130) / 2,
             240, 130, true, 0, 0, 200, 180);
  NameEditor = BoardEditor(*this, 60, 60, 120, 22, 14);
  // The two buttons are centred 45 pixels to each side of 120, half the window's width; 28 is half
  // a button, so they start at 47 and 137.
  OkButton =
      MakePictureButton(*this, "btn_ok_1", 120 - 45 - 28, 130 - 32, 56, 20, [this] { OkClick(); });
  MakePictureButton(
      *this, "btn_cancel", 120 + 45 - 28, 130 - 32, 56, 20, [this] { Hide(); }, "[ESC]");
  MakePictureButton(*this, "Btn_Close_s_1", 240 - 30, 12, 18, 18, [this] { Hide(); });
}

void TBK_SendLoverForm::Draw() {
  TSe_Form::Draw();
  const TPoint at = GetScreenPos();
  DrawCachePicture(CachePicIndex("icon_LoverName"), at.X + 30, at.Y + 40);
}

TBK_SendLoverForm::~TBK_SendLoverForm() {
  if (BK_SendLoverForm == this) BK_SendLoverForm = nullptr;
}

void TBK_SendLoverForm::OkClick() {
  if (InterForm == nullptr || !InterForm->ShopMode || g_Player == nullptr) return;
  // Cleared before the lookup, so a name that is not found leaves 0 and the 25/31 builder refuses
  // it instead of sending the recipient of an earlier click.
  RecipientId = 0;
  // The player's own name is answered from g_Player and needs no entry in the world list.
  if (NameEditor->Text == g_Player->Name) {
    RecipientId = g_Player->Id;
  } else {
    const TWorldPlayer* found =
        WHumManage != nullptr ? WHumManage->FindByName(NameEditor->Text, false) : nullptr;
    if (found == nullptr) return SystemNotice("對方不在線上"_b5, kBoardNoticeMs);
    RecipientId = found->Id;
  }
  if (RecipientId == 0) return;
  if (FConnect) FConnect->SedMessage(kLoverBoxMajor, kLoverBoxSub, 0);
  // The recipient goes out first, then the purchase, and only with a quantity above 0. Otherwise
  // the window stays open with the name still in it.
  if (BuyQuantity(InterForm->Quantity->Text) > 0) {
    if (FConnect) FConnect->SedMessage(27, 1, 0);
    Hide();
  }
}

// ---- messages ----

void InstallBoardMessages(TFConnect& connect) {
  connect.RegisterBuilder(36, 1, [](TMessageWriter& m, uint8_t, int32_t) {
    if (!BK_LeaveWordForm || BK_LeaveWordForm->SendText.empty()) return false;
    m.Bytes(BK_LeaveWordForm->SendText);
    return true;
  });
  connect.RegisterBuilder(36, 2, [](TMessageWriter& m, uint8_t, int32_t) {
    if (!BK_LeaveWordForm || BK_LeaveWordForm->ClearRow == 0) return false;
    m.Word(BK_LeaveWordForm->ClearRow);
    return true;
  });
  // One builder serves both sub-codes: the amount is sent as a positive number, and the sub-code
  // alone tells adding from taking.
  for (uint8_t sub : {uint8_t{1}, uint8_t{2}}) {
    connect.RegisterBuilder(kGoldMajor, sub, [](TMessageWriter& m, uint8_t, int32_t) {
      if (!GoldForm || GoldForm->Amount <= 0) return false;
      m.Long(GoldForm->Amount);
      return true;
    });
  }
  connect.RegisterBuilder(kLoverBoxMajor, kLoverBoxSub, [](TMessageWriter& m, uint8_t, int32_t) {
    if (!BK_SendLoverForm || BK_SendLoverForm->RecipientId == 0) return false;
    m.Long(BK_SendLoverForm->RecipientId);
    return true;
  });

  struct TText {
    std::string Text;
    void Read(TMessageView& m) { Text = std::string(m.ReadRest()); }
  };
  struct TNewNote {
    int32_t Writer = 0;
    double Date = 0;
    std::string Text;
    void Read(TMessageView& m) {
      Writer = m.ReadLong();
      Date = m.ReadDouble();
      Text = std::string(m.ReadRest());
    }
  };
  struct TRow {
    uint16_t Row = 0;
    void Read(TMessageView& m) { Row = m.ReadWord(); }
  };
  struct TRefusal {
    uint8_t Sub = 0;
    uint8_t Reason = 0;
    void Read(TMessageView& m) {
      Sub = m.ReadByte();
      Reason = m.ReadByte();
    }
  };
  connect.RegisterHandler(36, 1,
                          Decoded<TNoFields>([](const TMessageContext& context, const TNoFields&) {
                            if (Need(context, BK_AnnounceForm, "stall announcement window"))
                              BK_AnnounceForm->Show();
                          }));
  connect.RegisterHandler(36, 2, Decoded<TText>([](const TMessageContext& context, const TText& t) {
                            if (Need(context, BK_AnnounceForm, "stall announcement window"))
                              BK_AnnounceForm->ShowText(t.Text);
                          }));
  connect.RegisterHandler(36, 3,
                          Decoded<TNoFields>([](const TMessageContext& context, const TNoFields&) {
                            if (Need(context, BK_LeaveWordForm, "stall message window"))
                              BK_LeaveWordForm->Show();
                          }));
  // The whole notes of a cut message stay; the cut one is noted.
  connect.RegisterHandler(36, 4, [](const TMessageContext& context, TMessageView& m) {
    // A cut message still replaces the board with the notes that were read whole. Without the
    // window the message is still read, and a cut is still put in the memo.
    bool cut = false;
    const std::vector<TBoardNote> notes = ReadBoardNotes(m, cut);
    if (BK_LeaveWordForm) BK_LeaveWordForm->RevAllLeaveWord(notes);
    if (cut && context.HasMemo())
      context.Memo().Add("a note cut short In <procedure TBK_LeaveWordForm.RevAllLeaveWord>");
  });
  connect.RegisterHandler(36, 5, [](const TMessageContext& context, TMessageView& m) {
    TNewNote note;
    note.Read(m);
    if (m.IsShort()) {
      // The unreadable note may be the answer to the player's own send, so the wait is ended here;
      // otherwise the send, clear, find and close buttons would stay blocked.
      if (BK_LeaveWordForm) BK_LeaveWordForm->Pending = TBK_LeaveWordForm::kNotPending;
      if (context.HasMemo())
        context.Memo().Add("a note cut short In <procedure TBK_LeaveWordForm.RevLeaveWord>");
      return;
    }
    if (BK_LeaveWordForm) BK_LeaveWordForm->RevLeaveWord(note.Writer, note.Date, note.Text);
  });
  connect.RegisterHandler(36, 6, Decoded<TRow>([](const TMessageContext& context, const TRow& r) {
                            if (Need(context, BK_LeaveWordForm, "stall message window"))
                              BK_LeaveWordForm->RevClearLeaveWord(r.Row);
                          }));
  connect.RegisterHandler(36, 7,
                          Decoded<TRefusal>([](const TMessageContext& context, const TRefusal& r) {
                            if (Need(context, BK_LeaveWordForm, "stall message window"))
                              BK_LeaveWordForm->RevRefusal(r.Sub, r.Reason);
                          }));
  connect.RegisterHandler(36, 8, [](const TMessageContext& context, TMessageView& m) {
    bool cut = false;
    const std::vector<TChartPlace> places = ReadChartPlaces(m, cut);
    if (BK_ChartOrderForm) BK_ChartOrderForm->RevAllChartOrder(places);
    if (cut && context.HasMemo())
      context.Memo().Add("a place cut short In <procedure TBK_ChartOrderForm.RevAllChartOrder>");
  });
}

/*
 * Runs the public and the organisation's notice boards over pages held by the server, and decodes
 * the messages that fill them. A click stores its choice in public members and sends a bare
 * sub-code; the builders registered for major 82 read those members, so they must be set before
 * BoardSend. Answers come back through FillRows, SetPaging and ShowNoticeText. A reader is filled
 * before it is shown, because it picks its buttons on showing. The organisation's classes reuse
 * this path and override the sub-codes, page size, page limit and reader.
 */
#include "social/NoticeBoards.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "characters/DZ_Human.h"
#include "characters/DZ_Player.h"
#include "graphics/wb_tpu_chin.h"
#include "guild/CY_Organ.h"
#include "net/DZ_BasicConnect.h"
#include "net/DZ_Connect.h"
#include "shell/DZ_Ctrl.h"
#include "social/MailForms.h"
#include "support/AccountKinds.h"
#include "support/big5_chars.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"
#include "ui/Se_HInput.h"
#include "ui/picture_button.h"
#include "ui/se_Editor.h"
#include "ui/se_Memo.h"
#include "ui/ui_display.h"

// These stay null until the windows are made, so the message handlers and builders test them
// before each use.
TSendNoticeForm* SendNoticeForm = nullptr;
TReadNoticeForm* ReadNoticeForm = nullptr;
TNoticeBoardForm* NoticeBoardForm = nullptr;
TOrgNoticeForm* OrgNoticeForm = nullptr;
TOrgSendNoticeForm* OrgSendNoticeForm = nullptr;
TOrgReadNoticeForm* OrgReadNoticeForm = nullptr;

namespace {

constexpr int32_t kBoardScreenWidth = 800;
constexpr int32_t kBoardScreenHeight = 600;
constexpr int32_t kBoardFilterNoticeMs = 2000;
constexpr uint16_t kBoardRowColour = 0xFFE0;
constexpr uint16_t kBoardPageColour = 31;
constexpr uint32_t kBoardHoverColour = 0xFEFA9E;  // red 158, green 250, blue 254 as 0x00BBGGRR
constexpr uint8_t kBoardHoverAlpha = 80;

// Sends no fields of its own: the builder registered for the same sub-code writes them. Without a
// connection the request is dropped.
void BoardSend(uint8_t sub) {
  if (FConnect) FConnect->SedMessage(kBoardMajor, sub, 0);
}

std::string BoardCut(std::string_view text, size_t limit) {
  return std::string(CutBig5(text, limit));
}

// The text without the control characters and blanks around it.
std::string_view BoardTrimmed(std::string_view text) {
  while (!text.empty() && static_cast<uint8_t>(text.front()) <= 0x20) text.remove_prefix(1);
  while (!text.empty() && static_cast<uint8_t>(text.back()) <= 0x20) text.remove_suffix(1);
  return text;
}

// A length field and its bytes at `at`; false when the message cannot hold them.
bool BoardReadCounted(std::string_view bytes, size_t& at, std::string& out) {
  if (at + 4 > bytes.size()) return false;
  const int32_t n = TBasicConnect::BinToLong(bytes.substr(at, 4));
  at += 4;
  // The length is compared with the bytes left, not added to `at`, so a huge value cannot overflow
  // the test. With 6 bytes left, a length of 6 passes and 7 fails. On failure `at` may already
  // stand past the length field, so callers drop it.
  if (n < 0 || static_cast<size_t>(n) > bytes.size() - at) return false;
  out.assign(bytes.substr(at, static_cast<size_t>(n)));
  at += static_cast<size_t>(n);
  return true;
}

bool BoardReadLong(std::string_view bytes, size_t& at, int32_t& out) {
  if (at + 4 > bytes.size()) return false;
  out = TBasicConnect::BinToLong(bytes.substr(at, 4));
  at += 4;
  return true;
}

bool BoardReadDate(std::string_view bytes, size_t& at, platform::TDateTime& out) {
  if (at + 8 > bytes.size()) return false;
  out = TBasicConnect::BinToDouble(bytes.substr(at, 8));
  at += 8;
  return true;
}

int32_t BoardOwnId() {
  // An id of 0 stands for no player, and TReadNoticeForm::Show tests for it so that a poster id of
  // 0 never counts as the player's own.
  return g_Player ? g_Player->Id : 0;
}

bool BoardIsStaff(int32_t id) {
  return IsGameMasterKind(AccountKindOfId(id));
}

void BoardCentre(TSe_GrBasic& w, int32_t width, int32_t height) {
  // A 654 by 365 board lands at (73, 117): 146 / 2 and 235 / 2, rounded down.
  w.SetPosition((kBoardScreenWidth - width) / 2, (kBoardScreenHeight - height) / 2);
}

// The panel has the size of the button it stands in for, so the two can share one place while Show
// makes just one of them visible.
TSe_panel* BoardGreyCopy(TSe_GrBasic& owner, const std::string& picture, int32_t left,
                         int32_t top) {
  auto* panel = TSe_GrBasic::Create<TSe_panel>(owner);
  panel->SetPicture(picture, left, top, 56, 20, true, 0, 0, 56, 20);
  return panel;
}

std::string BoardPageText(int32_t current, int32_t count) {
  return std::to_string(current) + " / " + std::to_string(count);
}

// The date as "yyyy/mm/dd", and with the time as "yyyy/mm/dd hh:mm:ss".
std::string BoardShortDate(platform::TDateTime date) {
  const platform::DateTimeParts p = platform::DecodeDateTime(date);
  char text[32];
  std::snprintf(text, sizeof text, "%04d/%02d/%02d", p.year, p.month, p.day);
  return text;
}

std::string BoardLongDate(platform::TDateTime date) {
  const platform::DateTimeParts p = platform::DecodeDateTime(date);
  char text[48];
  std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", p.year, p.month, p.day, p.hour,
                p.minute, p.second);
  return text;
}

}  // namespace

// --- Decoding -------------------------------------------------------------------------------

std::vector<TNoticeRowRecord> DecodeNoticeRows(std::string_view rows) {
  std::vector<TNoticeRowRecord> records;
  size_t at = 0;
  while (records.size() < static_cast<size_t>(kBoardRows) && at + 4 <= rows.size()) {
    // A name length of 0 ends the list, so a record without a poster name cannot be sent and an
    // empty name can mark an empty row.
    if (TBasicConnect::BinToLong(rows.substr(at, 4)) == 0) break;
    TNoticeRowRecord r;
    // The record is read through a copy of the position, and a record that breaks off is dropped
    // whole while those before it are kept. A record takes 24 bytes besides its name and title, so
    // a 6-byte name and a 10-byte title put the next record 40 bytes on.
    size_t next = at;
    if (!BoardReadCounted(rows, next, r.PosterName) || !BoardReadCounted(rows, next, r.Title) ||
        !BoardReadDate(rows, next, r.Date) || !BoardReadLong(rows, next, r.PosterId) ||
        !BoardReadLong(rows, next, r.NoticeId))
      break;
    r.PosterName = BoardCut(r.PosterName, kBoardNameBytes);
    r.Title = BoardCut(r.Title, kBoardTitleBytes);
    records.push_back(std::move(r));
    at = next;
  }
  return records;
}

bool DecodeNoticeText(std::string_view fields, TBoardNoticeText& notice) {
  size_t at = 0;
  std::string name;
  std::string title;
  platform::TDateTime date = 0;
  int32_t textLength = 0;
  int32_t poster = 0;
  // The poster's id stands between the text's length and the text, so the text cannot be read as a
  // counted field. With a 4-byte name, a 6-byte title and a 20-byte text, the text begins at byte
  // 34. The name and date are read only to step over them.
  if (!BoardReadCounted(fields, at, name) || !BoardReadCounted(fields, at, title) ||
      !BoardReadDate(fields, at, date) || !BoardReadLong(fields, at, textLength) ||
      !BoardReadLong(fields, at, poster))
    return false;
  if (textLength < 0 || static_cast<size_t>(textLength) > fields.size() - at) return false;
  // `notice` is written only after all checks have passed, so a failed decode leaves it untouched.
  notice.Title = BoardCut(title, kBoardTitleBytes);
  notice.Text = BoardCut(fields.substr(at, static_cast<size_t>(textLength)), kBoardTextBytes);
  notice.PosterId = poster;
  return true;
}

std::string RemovedNoticeLine(std::string_view name, std::string_view title) {
  return "已刪除"_b5 + BoardCut(name, kBoardNameBytes) + "[" + BoardCut(title, kBoardTitleBytes) +
         "]" + "的留言"_b5;
}

// --- The post and reader windows ------------------------------------------------------------

TNoticeForm::TNoticeForm() {
  Name = "TNoticeForm";
  SetVisible(false);
  TitleLine = TSe_GrBasic::Create<TSe_Editor>(*this);
  TitleLine->SetPosition(76, 60);
  TitleLine->Width = 250;
  TitleLine->Height = 20;
  TitleLine->SetMaxLength(static_cast<int32_t>(kBoardTitleBytes));
  TextMemo = TSe_GrBasic::Create<TSe_Memo>(*this);
  TextMemo->SetBounds(25, 105, 380, 100);
  TextMemo->MaxLength = static_cast<int32_t>(kBoardTextBytes);
  // The base skin is a default; the post and reader constructors call Skin again with their own
  // picture and size, which also centres the window anew.
  Skin("Form_BlackBoard_2", kWidth, kHeight);
}

void TNoticeForm::Skin(const std::string& picture, int32_t width, int32_t height) {
  SetPicture(picture, 0, 0, width, height, true, 0, 0, width, height);
  BoardCentre(*this, width, height);
}

TSendNoticeForm::TSendNoticeForm() {
  Name = "TSendNoticeForm";
  Skin("notice1", 417, 251);
  // One byte short of the field, as the post windows have always kept it.
  TextMemo->MaxLength = static_cast<int32_t>(kBoardTextBytes) - 1;
  MakePictureButton(*this, "Btn_Close_S_1", 368, 24, 18, 18, [this] { Hide(); });
  MakePictureButton(*this, "Btn_Close_1", 220, 220, 56, 20, [this] { Hide(); });
  MakePictureButton(*this, "Btn_confirm_1", 130, 220, 56, 20, [this] { Submit(); });
}

void TSendNoticeForm::Show() {
  // A window already open keeps what the player has typed, even if the server sends the permission
  // to post once more.
  if (Visible) return;
  TNoticeForm::Show();
  if (Handler) Handler->InputDevice.SetFocusObject(TextMemo);
  TitleLine->ReadOnly = false;
  TextMemo->ReadOnly = false;
  TitleLine->Clear();
  TextMemo->SetTextEx({}, 0);
}

void TSendNoticeForm::Submit() {
  const std::string title = BoardCut(TitleLine->Text, kBoardTitleBytes);
  const std::string text = BoardCut(TextMemo->Data, kBoardTextBytes);
  // The check runs on the cut texts, which are what can be sent. A refusal here or below returns
  // with the window open and the typed text kept.
  if (!TFCtrl::CheckFilterWords(title) || !TFCtrl::CheckFilterWords(text)) {
    SystemNotice("請勿使用不合法的字眼"_b5, kBoardFilterNoticeMs);
    return;
  }
  // These views point into `title` and `text`, which must outlive them.
  const std::string_view t = BoardTrimmed(title);
  const std::string_view x = BoardTrimmed(text);
  if (t.empty()) {
    SystemNotice("標題不可空白"_b5, kBoardNoticeMs);
    return;
  }
  if (x.empty()) {
    SystemNotice("內文不可空白"_b5, kBoardNoticeMs);
    return;
  }
  // The lengths are those of the trimmed texts: a title typed as " Hi " goes out with length 2.
  // RequestText has to be complete before BoardSend, since the post builder copies it and refuses
  // an empty one.
  RequestText = TBasicConnect::LongToBin(static_cast<uint32_t>(t.size())) + std::string(t) +
                TBasicConnect::LongToBin(static_cast<uint32_t>(x.size())) + std::string(x);
  BoardSend(PostSub());
  TitleLine->Clear();
  TextMemo->SetTextEx({}, 0);
  Hide();
}

TOrgSendNoticeForm::TOrgSendNoticeForm() {
  Name = "TOrgSendNoticeForm";
  BoardKind = kOrgBoard;
}

TReadNoticeForm::TReadNoticeForm() {
  Name = "TReadNoticeForm";
  Skin("notice2", 417, 275);
  MakePictureButton(*this, "Btn_Close_S_1", 368, 24, 18, 18, [this] { Hide(); });
  MakePictureButton(*this, "Btn_Close_1", 270, 228, 56, 20, [this] { Hide(); });
  // Each grey panel lies at the same place as its button; Show decides which of the two is seen.
  greyDelete_ = BoardGreyCopy(*this, "Btn_Del_B", 90, 228);
  delete_ =
      MakePictureButton(*this, "Btn_deleteMail_1", 90, 228, 56, 20, [this] { DeleteNotice(); });
  greyReply_ = BoardGreyCopy(*this, "btn_Send_B", 180, 228);
  reply_ = MakePictureButton(*this, "Btn_sendMail_2", 180, 228, 56, 20, [this] { ReplyByMail(); });
}

TNoticeBoardForm* TReadNoticeForm::Board() const {
  return NoticeBoardForm;
}

void TReadNoticeForm::Show() {
  // The buttons are chosen only when the window goes from hidden to shown, which is why OpenNotice
  // hides the reader before it asks for another notice.
  if (Visible) return;
  TNoticeForm::Show();
  TitleLine->ReadOnly = true;
  TextMemo->ReadOnly = true;
  const int32_t own = BoardOwnId();
  // For player 500, a notice by 500 can be deleted but not answered, and a notice by 501 can be
  // answered but not deleted.
  const bool ownNotice = own != 0 && own == PosterId;
  bool mayDelete = ownNotice;
  bool mayReply = !ownNotice;
  // Staff may delete any notice but answer none, whoever wrote it.
  if (BoardIsStaff(own)) {
    mayDelete = true;
    mayReply = false;
  }
  // This right only adds deleting; whether the player may reply stays as decided above.
  if (MayDeleteAny()) mayDelete = true;
  delete_->SetVisible(mayDelete);
  greyDelete_->SetVisible(!mayDelete);
  reply_->SetVisible(mayReply);
  greyReply_->SetVisible(!mayReply);
}

bool TReadNoticeForm::DeleteShown() const {
  return delete_->Visible;
}

bool TReadNoticeForm::ReplyShown() const {
  return reply_->Visible;
}

void TReadNoticeForm::DeleteNotice() {
  // Only the request goes out here; the board's rows stay as they are until the server sends a new
  // page.
  BoardSend(DeleteSub());
  Hide();
}

void TReadNoticeForm::ReplyByMail() {
  if (!MailComposer) return;
  // The name is copied because opening another row overwrites PosterName, while the reply builder
  // reads ReplyName later. The addressee's id is the one from the row, not the one that came with
  // the text.
  ReplyName = PosterName;
  MailComposer->Open(ReplyMode(), RowPosterId);
}

TOrgReadNoticeForm::TOrgReadNoticeForm() {
  Name = "TOrgReadNoticeForm";
  BoardKind = kOrgBoard;
}

TNoticeBoardForm* TOrgReadNoticeForm::Board() const {
  return OrgNoticeForm;
}

bool TOrgReadNoticeForm::MayDeleteAny() const {
  // The organisation's leader and deputies keep their board tidy.
  return CY_OrganManage && CY_OrganManage->IsOwnPost(1, kOrgPosts);
}

// --- The public board -----------------------------------------------------------------------

TNoticeBoardForm::TNoticeBoardForm() {
  Name = "TNoticeBoardForm";
  SetVisible(false);
  SetPicture("Notice", 0, 0, kWidth, kHeight, true, 0, 0, kWidth, kHeight);
  BoardCentre(*this, kWidth, kHeight);
  MakePictureButton(*this, "Btn_Close_S_1", 603, 24, 18, 18, [this] { Hide(); });
  MakePictureButton(*this, "Btn_Close_1", 380, 320, 56, 20, [this] { Hide(); });
  add_ = MakePictureButton(*this, "Btn_AddNew_1", 200, 320, 56, 20, [this] { AddNewClick(); });
  MakePictureButton(*this, "Btn_PrePage_1", 200, 290, 56, 20, [this] { PrevPage(); });
  MakePictureButton(*this, "Btn_NextPage_1", 380, 290, 56, 20, [this] { NextPage(); });
  MakePictureButton(*this, "Btn_UPdata_1", 290, 320, 56, 20, [this] { Refresh(); });
}

TReadNoticeForm* TNoticeBoardForm::Reader() const {
  return ReadNoticeForm;
}

void TNoticeBoardForm::ClearRows() {
  // Resets every row, so each PosterName becomes empty, which is how OpenNotice knows a row holds
  // no notice.
  Rows = {};
}

void TNoticeBoardForm::FillRows(const std::vector<TNoticeRowRecord>& records) {
  // A short page leaves its remaining rows empty instead of showing those of the page before.
  ClearRows();
  int row = 1;
  for (const TNoticeRowRecord& r : records) {
    // Row numbers start at 1, so ten records fill entries 1 to 10 of the eleven; the test keeps a
    // longer list inside the array.
    if (row > kBoardRows) break;
    Rows[static_cast<size_t>(row)] = {r.PosterId, BoardCut(r.PosterName, kBoardNameBytes),
                                      BoardCut(r.Title, kBoardTitleBytes), r.Date};
    NoticeIds[static_cast<size_t>(row)] = r.NoticeId;
    ++row;
  }
}

void TNoticeBoardForm::SetPaging(int32_t total, uint8_t page) {
  const int k = RowsPerPage();
  // Rounds up: 23 notices make 3 pages of ten, or 5 pages of the organisation's five. No notices
  // still count as one page.
  int32_t count = total / k + (total % k != 0 ? 1 : 0);
  if (count <= 0) count = 1;
  PageCount = count;
  CurrentPage = page;
  // The request follows the page the server reports, so the next step forward or back starts from
  // there.
  RequestedPage = page;
}

void TNoticeBoardForm::ReturnToPreviousPage() {
  // Undoes the step of PrevPage or NextPage, which store the old page before moving. If page 3 is
  // refused after page 2, both fields go back to 2.
  RequestedPage = PreviousPage;
  CurrentPage = PreviousPage;
}

void TNoticeBoardForm::RequestPage() {
  BoardSend(PageSub());
}

void TNoticeBoardForm::PrevPage() {
  PreviousPage = RequestedPage;
  // On page 1 the number stays, but the request still goes out and so reloads the page.
  if (RequestedPage > 1) --RequestedPage;
  RequestPage();
}

void TNoticeBoardForm::NextPage() {
  // PageCount is 0 until the first paging message, so until then this also answers with the
  // last-page notice.
  if (RequestedPage >= PageCount) {
    SystemNotice("已經到最後一頁"_b5, kBoardNoticeMs);
    return;
  }
  PreviousPage = RequestedPage;
  // LastPage caps the number whatever the count says: on page 25 of 30 the public board asks for
  // page 25 again.
  if (RequestedPage < LastPage()) ++RequestedPage;
  RequestPage();
}

void TNoticeBoardForm::Refresh() {
  ClearRows();
  RequestedPage = 1;
  CurrentPage = 1;
  RequestPage();
}

void TNoticeBoardForm::AddNewClick() {
  // Level 9 is refused here and level 10 goes on to the server. The click opens no window; the
  // post window opens when message 82/8 arrives.
  if (!g_Player || g_Player->GetAttr(kAttrTotalLevel) < kMinPostLevel) {
    SystemNotice("等級未滿十級不可留言"_b5, kBoardNoticeMs);
    return;
  }
  BoardSend(5);
}

void TNoticeBoardForm::OpenNotice(int row) {
  if (row < 1 || row > kBoardRows || Rows[static_cast<size_t>(row)].PosterName.empty()) return;
  SelectedRow = row;
  TReadNoticeForm* reader = Reader();
  if (reader) {
    // The poster's id and name are taken from the row, because the decoded text message carries no
    // name.
    reader->RowPosterId = Rows[static_cast<size_t>(row)].PosterId;
    reader->PosterName = Rows[static_cast<size_t>(row)].PosterName;
    // A reader left open would return early from Show when the new text arrives and keep the
    // buttons of the old notice.
    reader->Hide();
  }
  BoardSend(OpenSub());
}

void TNoticeBoardForm::SelectAndOpen(int row) {
  if (row < 1 || row > kBoardRows) return;
  // The id and date are stored before OpenNotice sends, since the open builder writes them into
  // the request.
  SelectedNoticeId = NoticeIds[static_cast<size_t>(row)];
  SelectedDate = Rows[static_cast<size_t>(row)].Date;
  OpenNotice(row);
}

void TNoticeBoardForm::ShowNoticeText(const TBoardNoticeText& notice) {
  TReadNoticeForm* reader = Reader();
  if (!reader) return;
  reader->TextMemo->SetTextEx({}, 0);
  // The reader's Show compares this id with the player's, so this method has to run before it.
  reader->PosterId = notice.PosterId;
  reader->TitleLine->SetText(notice.Title);
  reader->TextMemo->SetTextEx(notice.Text, 0);
}

void TNoticeBoardForm::Show() {
  TSe_FixedForm::Show();
  ClearRows();
  // The page request sends RequestedPage, so the board opens on page 1 whatever page it was closed
  // on.
  RequestedPage = 1;
  add_->SetVisible(!BoardIsStaff(BoardOwnId()));
  RequestPage();
}

void TNoticeBoardForm::Hide() {
  TSe_FixedForm::Hide();
  // The windows opened from the board close with it, the mail composer included.
  if (SendNoticeForm && SendNoticeForm->Visible) SendNoticeForm->Hide();
  if (ReadNoticeForm && ReadNoticeForm->Visible) ReadNoticeForm->Hide();
  if (MailComposer && MailComposer->Visible) MailComposer->Hide();
}

int TNoticeBoardForm::RowAt(int32_t X, int32_t Y) const {
  const TPoint at = GetScreenPos();
  for (int row = 1; row <= kBoardRows; ++row) {
    // With the board at (73, 117), row 1 covers y 194 to 213 and row 2 begins at 214. The lower
    // and right edges are left out, so a point falls in one row at most. Empty rows are hit as
    // well.
    const int32_t top = at.Y + 57 + 20 * row;
    if (X >= at.X + 15 && X < at.X + 15 + 620 && Y >= top && Y < top + 20) return row;
  }
  return 0;
}

void TNoticeBoardForm::MouseUp(TShiftState Shift, int32_t X, int32_t Y) {
  TSe_FixedForm::MouseUp(Shift, X, Y);
  const int row = RowAt(X, Y);
  if (row == 0) return;
  // The reader closes even when the row clicked is empty, in which case OpenNotice sends nothing.
  if (ReadNoticeForm) ReadNoticeForm->Hide();
  SelectAndOpen(row);
}

void TNoticeBoardForm::Draw() {
  TSe_FixedForm::Draw();
  Twb_MemSur* surface = DrawableBackSurface();
  if (!surface) return;
  const TPoint at = GetScreenPos();
  // The hover band is filled before the texts, so they are drawn over it. It uses the same offsets
  // as RowAt, and the two must change together.
  if (Handler) {
    const TPoint mouse = Handler->InputDevice.GetMousePos();
    const int hover = RowAt(mouse.X, mouse.Y);
    if (hover != 0)
      AlphaFillRect(*surface,
                    {at.X + 15, at.Y + 57 + 20 * hover, at.X + 635, at.Y + 77 + 20 * hover},
                    kBoardHoverColour, kBoardHoverAlpha);
  }
  TTextStyle style;
  style.Foreground = kBoardRowColour;
  for (int row = 1; row <= kBoardRows; ++row) {
    const TNoticeRow& r = Rows[static_cast<size_t>(row)];
    // Texts begin 5 pixels below the top of the row as RowAt measures it.
    const int32_t y = at.Y + 62 + 20 * row;
    DrawText(*surface, at.X + 21, y, r.Title, style);
    DrawText(*surface, at.X + 270, y, r.PosterName, style);
    if (r.Date != 0) DrawText(*surface, at.X + 390, y, BoardLongDate(r.Date), style);
  }
  // No page text is drawn before the first paging message sets a count.
  if (PageCount != 0) {
    style.Foreground = kBoardPageColour;
    DrawText(*surface, at.X + 295, at.Y + 295, BoardPageText(CurrentPage, PageCount), style);
  }
}

// --- The organisation's board ---------------------------------------------------------------

TOrgNoticeForm::TOrgNoticeForm() {
  Name = "TOrgNoticeForm";
  BoardKind = kOrgBoard;
}

TReadNoticeForm* TOrgNoticeForm::Reader() const {
  return OrgReadNoticeForm;
}

void TOrgNoticeForm::Show() {
  // Drawn by the team panel; it never shows as a window of its own.
}

void TOrgNoticeForm::AddNewClick() {
  // Has no level test, unlike the public board; the builder for 82/11 sends just the board kind
  // and the server decides.
  BoardSend(11);
}

void TOrgNoticeForm::MapRowsToMembers() {
  for (int row = 0; row <= kOrgBoardRows; ++row) {
    const int32_t poster = Rows[static_cast<size_t>(row)].PosterId;
    // Empty rows and row 0 have poster 0 and map to entry 0, as does every row while there is no
    // organisation manager.
    const int index = CY_OrganManage && poster != 0 ? CY_OrganManage->IndexOfMember(poster) : 0;
    RowMember[static_cast<size_t>(row)] = static_cast<uint8_t>(index);
  }
}

void TOrgNoticeForm::ResetPaging() {
  RequestedPage = 1;
  PageCount = 1;
  // Until a paging message comes the page text reads "0 / 1".
  CurrentPage = 0;
  PreviousPage = 1;
}

void TOrgNoticeForm::DrawRows(int32_t left, int32_t top) {
  // The mapping is renewed at every draw, so a change in the member list shows without a new page
  // of rows. It comes before the surface test, so RowMember is current even when nothing can be
  // drawn.
  MapRowsToMembers();
  Twb_MemSur* surface = DrawableBackSurface();
  if (!surface) return;
  TTextStyle style;
  style.Foreground = kBoardRowColour;
  for (int row = 1; row <= kOrgBoardRows; ++row) {
    const TNoticeRow& r = Rows[static_cast<size_t>(row)];
    // Rows are 65 pixels apart, with the name and date 37 pixels above the title: in row 1 the
    // name is at top + 95 and the title at top + 132, in row 5 at top + 355 and top + 392.
    DrawText(*surface, left + 95, top + 67 + 65 * row, r.Title, style);
    DrawText(*surface, left + 155, top + 30 + 65 * row, r.PosterName, style);
    if (r.Date != 0)
      DrawText(*surface, left + 245, top + 30 + 65 * row, BoardShortDate(r.Date), style);
  }
  if (PageCount != 0) {
    style.Foreground = kBoardPageColour;
    // This comes to top + 427, 35 pixels below the title of row 5.
    DrawText(*surface, left + 160, top + 67 + 65 * (kOrgBoardRows + 1) - 30,
             BoardPageText(CurrentPage, PageCount), style);
  }
}

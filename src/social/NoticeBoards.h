#pragma once
// The two notice boards the server keeps: the public board (`TNoticeBoardForm`, with its post
// window `TSendNoticeForm` and reader `TReadNoticeForm`) and the organisation's board
// (`TOrgNoticeForm`, drawn inside the team panel's notice page, with `TOrgSendNoticeForm` and
// `TOrgReadNoticeForm`). Nothing of a board is kept here beyond the page on show: every page,
// notice text and permission comes from the server (major 82), and every action is a request.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "ui/se_UI.h"

class TSe_Editor;
class TSe_FixedButton;
class TSe_Memo;
class TSe_panel;

inline constexpr uint8_t kBoardMajor = 82;
inline constexpr uint8_t kPublicBoard = 1;
inline constexpr uint8_t kOrgBoard = 2;
inline constexpr size_t kBoardNameBytes = 14;
inline constexpr size_t kBoardTitleBytes = 30;
inline constexpr size_t kBoardTextBytes = 152;
inline constexpr int kBoardRows = 10;
inline constexpr int kOrgBoardRows = 5;
inline constexpr int32_t kBoardNoticeMs = 1300;

// One row of a board page.
struct TNoticeRow {
  int32_t PosterId = 0;
  std::string PosterName;  // empty: the row is empty
  std::string Title;
  platform::TDateTime Date = 0;
};

// One row record of 82/1 and 82/11 as it came.
struct TNoticeRowRecord {
  std::string PosterName;
  std::string Title;
  platform::TDateTime Date = 0;
  int32_t PosterId = 0;
  int32_t NoticeId = 0;
};

// A notice's text (82/2, 82/12).
struct TBoardNoticeText {
  std::string Title;
  std::string Text;
  int32_t PosterId = 0;
};

// The rows of a page message: the records up to the end of the message, a record with a
// name length of 0, a length the message cannot hold, or the tenth record.
std::vector<TNoticeRowRecord> DecodeNoticeRows(std::string_view rows);
// A notice message's fields after the sub-code; false when the message is cut short or a
// length is out of its bounds.
bool DecodeNoticeText(std::string_view fields, TBoardNoticeText& notice);
// A removed notice's line (82/15): the poster's name cut to 14 bytes on a whole character.
std::string RemovedNoticeLine(std::string_view name, std::string_view title);

// The common base of the post and reader windows: a title line and a text memo.
class TNoticeForm : public TSe_FixedForm {
 public:
  static constexpr int32_t kWidth = 418;
  static constexpr int32_t kHeight = 252;
  TNoticeForm();

  TSe_Editor* TitleLine = nullptr;
  TSe_Memo* TextMemo = nullptr;

 protected:
  // The window's skin and size; the title line and the memo are placed the same in all.
  void Skin(const std::string& picture, int32_t width, int32_t height);
};

// Posts a notice on the public board (the organisation's twin sets its board kind to 2).
class TSendNoticeForm : public TNoticeForm {
 public:
  TSendNoticeForm();
  void Show() override;
  virtual void Submit();

  // The fields of the post request: length-prefixed title and text.
  std::string RequestText;
  uint8_t BoardKind = kPublicBoard;

 protected:
  virtual uint8_t PostSub() const { return 1; }
};

class TOrgSendNoticeForm : public TSendNoticeForm {
 public:
  TOrgSendNoticeForm();

 protected:
  uint8_t PostSub() const override { return 7; }
};

class TNoticeBoardForm;

// Reads a notice of the public board; deletes an own notice or answers one by mail.
class TReadNoticeForm : public TNoticeForm {
 public:
  TReadNoticeForm();
  void Show() override;
  virtual void DeleteNotice();
  virtual void ReplyByMail();

  bool DeleteShown() const;
  bool ReplyShown() const;

  int32_t PosterId = 0;
  uint8_t BoardKind = kPublicBoard;
  int32_t RowPosterId = 0;
  std::string PosterName;
  std::string ReplyName;

 protected:
  virtual TNoticeBoardForm* Board() const;
  virtual uint8_t DeleteSub() const { return 4; }
  virtual uint8_t ReplyMode() const { return 4; }
  // Whether the organisation lets the player delete any notice (the organisation reader).
  virtual bool MayDeleteAny() const { return false; }

  TSe_FixedButton* delete_ = nullptr;
  TSe_panel* greyDelete_ = nullptr;
  TSe_FixedButton* reply_ = nullptr;
  TSe_panel* greyReply_ = nullptr;
};

class TOrgReadNoticeForm : public TReadNoticeForm {
 public:
  TOrgReadNoticeForm();

 protected:
  TNoticeBoardForm* Board() const override;
  uint8_t DeleteSub() const override { return 10; }
  uint8_t ReplyMode() const override { return 1; }
  bool MayDeleteAny() const override;
};

// The public board: ten rows a page, paging, refresh and the add button.
class TNoticeBoardForm : public TSe_FixedForm {
 public:
  static constexpr int32_t kWidth = 654;
  static constexpr int32_t kHeight = 365;
  static constexpr uint8_t kLastPage = 25;
  static constexpr int32_t kMinPostLevel = 10;

  TNoticeBoardForm();

  void Show() override;
  void Hide() override;
  void Draw() override;
  void MouseUp(TShiftState Shift, int32_t X, int32_t Y) override;

  void ClearRows();
  void FillRows(const std::vector<TNoticeRowRecord>& records);
  // The page count of `total` notices and the page shown.
  void SetPaging(int32_t total, uint8_t page);
  // 82/3 and 82/13: the server refused the page asked; the board stays on the one it had.
  void ReturnToPreviousPage();
  virtual void PrevPage();
  virtual void NextPage();
  virtual void Refresh();
  virtual void AddNewClick();
  virtual void OpenNotice(int row);
  virtual void ShowNoticeText(const TBoardNoticeText& notice);
  // The row (1..10) under a screen point; 0 when none.
  int RowAt(int32_t X, int32_t Y) const;
  // Selects a row's notice (its id and date) and opens it.
  void SelectAndOpen(int row);

  std::array<TNoticeRow, kBoardRows + 1> Rows{};    // [1..10]; row 0 stays empty
  std::array<int32_t, kBoardRows + 1> NoticeIds{};  // [1..10]
  int32_t SelectedRow = 0;
  int32_t SelectedNoticeId = 0;
  platform::TDateTime SelectedDate = 0;
  uint8_t RequestedPage = 1;
  int32_t PageCount = 0;
  int32_t CurrentPage = 0;
  uint8_t PreviousPage = 1;
  uint8_t BoardKind = kPublicBoard;

 protected:
  virtual int RowsPerPage() const { return kBoardRows; }
  virtual uint8_t LastPage() const { return kLastPage; }
  virtual uint8_t PageSub() const { return 2; }
  virtual uint8_t OpenSub() const { return 3; }
  virtual TReadNoticeForm* Reader() const;
  void RequestPage();

  TSe_FixedButton* add_ = nullptr;
};

// The organisation's board: five rows a page, drawn by the team panel's notice page.
class TOrgNoticeForm : public TNoticeBoardForm {
 public:
  static constexpr uint8_t kLastOrgPage = 20;
  TOrgNoticeForm();

  void Show() override;
  void Draw() override {}
  void MouseUp(TShiftState, int32_t, int32_t) override {}

  void AddNewClick() override;
  // The rows' posters among the organisation's members.
  void MapRowsToMembers();
  void ResetPaging();
  // Draws the rows and the page text with the notice page's corner at (left, top).
  void DrawRows(int32_t left, int32_t top);

  // [0..5]: the member entry (0..100) of each row's poster; 0 for a row without one.
  std::array<uint8_t, kOrgBoardRows + 1> RowMember{};

 protected:
  int RowsPerPage() const override { return kOrgBoardRows; }
  uint8_t LastPage() const override { return kLastOrgPage; }
  uint8_t PageSub() const override { return 8; }
  uint8_t OpenSub() const override { return 9; }
  TReadNoticeForm* Reader() const override;
};

extern TSendNoticeForm* SendNoticeForm;
extern TReadNoticeForm* ReadNoticeForm;
extern TNoticeBoardForm* NoticeBoardForm;
extern TOrgNoticeForm* OrgNoticeForm;
extern TOrgSendNoticeForm* OrgSendNoticeForm;
extern TOrgReadNoticeForm* OrgReadNoticeForm;

class TFConnect;

// The organisation pages' and the boards' windows, seams and reset steps.
void InstallOrgPages();
// The notice board family (major 82) and the members' on-line states (39/61).
void InstallNoticeBoardMessages(TFConnect& connect);

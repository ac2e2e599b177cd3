#pragma once
// The NPC boards and boxes: the leave-word board (`TBK_LeaveWordForm`: notes with their
// writers' figures, three own notes at most, find, pages, a whisper to a writer), the
// announcement (`TBK_AnnounceForm`), the chart (`TBK_ChartOrderForm`), the staff money box
// (`TGoldForm`, 26/1 and 26/2), the attribute-regress box (`TBK_AttrRegressForm`, empty) and
// the lover box (`TBK_SendLoverForm`, 25/31, sent only while the earlier shop list is in its shop
// mode).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "hud/BK_ImgLists.h"
#include "ui/se_UI.h"

class TFConnect;
class TSe_Editor;
class TSe_Memo;
class TMessageView;

// A note of the board as 36/4 carries it.
struct TBoardNote {
  std::string Writer;
  TLookRecord Look;
  double Date = 0;
  std::string Text;
};
// A place of the chart as 36/8 carries it.
struct TChartPlace {
  std::string Name;
  uint8_t Level = 0;
  TLookRecord Look;
};

// The entries of 36/4 and 36/8 after the sub-code; only whole entries. `cut` tells whether
// the message ended inside an entry.
std::vector<TBoardNote> ReadBoardNotes(TMessageView& message, bool& cut);
std::vector<TChartPlace> ReadChartPlaces(TMessageView& message, bool& cut);
// "yyyy/m/d" and the morning or afternoon word before the 12-hour "hh:mm".
std::string BoardDateText(double dateTime);

class TBK_LeaveWordForm : public TSe_Form {
 public:
  static constexpr int32_t kWidth = 389;
  static constexpr int32_t kHeight = 471;
  static constexpr int kMaxRows = 500;
  static constexpr int kPageRows = 5;
  static constexpr int kOwnNotes = 3;
  static constexpr size_t kTextLimit = 60;

  enum : uint8_t { kNotPending = 0, kClearing = 1, kWriting = 2 };

  TBK_LeaveWordForm();
  ~TBK_LeaveWordForm() override;

  void Show() override;
  void Draw() override;

  void CloseClick();
  void SendClick();
  void ClearClick();
  void DoForwardFind();
  void NextPage();
  void PreviousPage();
  void RowSelect(int32_t row);
  void RowDblClick(int32_t row);

  void RevAllLeaveWord(const std::vector<TBoardNote>& notes);
  void RevLeaveWord(int32_t writerId, double date, std::string_view text);
  void RevClearLeaveWord(uint16_t row);
  void RevRefusal(uint8_t sub, uint8_t reason);
  // The player's look changed: the player's own rows follow.
  void SetOwnLookA(int32_t look);
  void SetOwnLookB(int32_t look);

  int32_t RowCount() const { return List->GetCount(); }
  void CountPages();

  uint8_t Pending = kNotPending;
  uint8_t PageCount = 0;
  uint8_t CurrentPage = 0;
  // What the last request carries: the note text (36/1), the row + 1 (36/2).
  std::string SendText;
  uint16_t ClearRow = 0;

  TBK_RoleImgList* List = nullptr;
  TSe_Editor* NoteEditor = nullptr;
  TSe_Editor* NameEditor = nullptr;
  TSe_FixedButton* SendButton = nullptr;
  TSe_FixedButton* ClearButton = nullptr;

 private:
  void AddNote(const TBoardNote& note);
  void ScrollToEnd();
  bool OwnRow(int32_t row) const;
};

class TBK_AnnounceForm : public TSe_Form {
 public:
  TBK_AnnounceForm();
  ~TBK_AnnounceForm() override;
  void Show() override;
  // 36/2: the text, put into the memo without showing the window.
  void ShowText(const std::string& text);
  void CloseClick();

  std::string Text;
  TSe_Memo* Memo = nullptr;
};

class TBK_ChartOrderForm : public TSe_Form {
 public:
  TBK_ChartOrderForm();
  ~TBK_ChartOrderForm() override;
  void Show() override;
  void Draw() override;
  void RevAllChartOrder(const std::vector<TChartPlace>& places);

  TBK_RoleImgList* List = nullptr;
};

class TGoldForm : public TSe_Form {
 public:
  static constexpr int32_t kMoneyCap = 99999999;
  TGoldForm();
  ~TGoldForm() override;
  void AddClick();
  void TakeClick();
  // The field's amount: 1..99,999,999, else 0.
  int32_t TypedAmount() const;

  TSe_Editor* AmountEditor = nullptr;
  int32_t Amount = 0;
};

class TBK_AttrRegressForm : public TSe_Form {
 public:
  TBK_AttrRegressForm();
  ~TBK_AttrRegressForm() override;
  void Show() override;
  void Hide() override;
  void Draw() override;
  // Empties the choice, the result, the scroll and the list.
  void ClearChoice();

  TBK_BiImgList* List = nullptr;
  uint8_t Selected = 0;
  std::string Result;
  bool Flag = false;
};

class TBK_SendLoverForm : public TSe_Form {
 public:
  TBK_SendLoverForm();
  ~TBK_SendLoverForm() override;
  void Draw() override;
  void OkClick();

  TSe_Editor* NameEditor = nullptr;
  TSe_FixedButton* OkButton = nullptr;
  int32_t RecipientId = 0;
};

extern TBK_LeaveWordForm* BK_LeaveWordForm;
extern TBK_AnnounceForm* BK_AnnounceForm;
extern TBK_ChartOrderForm* BK_ChartOrderForm;
extern TGoldForm* GoldForm;
extern TBK_AttrRegressForm* BK_AttrRegressForm;
extern TBK_SendLoverForm* BK_SendLoverForm;

// Requests 36/1, 36/2, 26/1, 26/2, 25/31 and the server's 36/1..36/8.
void InstallBoardMessages(TFConnect& connect);
// The boards' and boxes' makers and the seams they fill.
void InstallBoards();

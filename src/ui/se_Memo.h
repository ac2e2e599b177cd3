#pragma once
// The multi-line text box `TSe_Memo`: mail, notice boards, organisation notices, stall texts.
// The whole text is one Big5 string `Data` with carriage returns between paragraphs; the
// display lines are cut from it at `CharsPerLine` bytes (never inside a double-byte
// character) and at the returns. Emoticon codes are drawn as their pictures. A scroll bar,
// when attached, is the master of the first visible line.
//
// Typed text reaches the memo as Big5, as it reaches the single-line editor (see
// ui/se_Editor.h).
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/se_ScrollButton.h"
#include "ui/se_UI.h"
#include "ui/se_procedures.h"

class TSe_Memo : public TSe_Component {
 public:
  // Draws between two emoticon frames.
  static constexpr int32_t kEmoticonDraws = 7;

  TSe_Memo();

  // The rectangle, the wrap width in bytes and the rows that fit.
  void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight);
  // 0: 8 x 18, 1: 10 x 22, 2: 12 x 27; other sizes keep the cell.
  void SetFontSize(uint8_t S);
  // Appends a paragraph and shows the memo from its first line.
  void AddLine(const std::string& AText);
  // Empties the text; unless KeepScroll, the view and the caret go back to the start.
  void Clear(bool KeepScroll);
  void ResetText();
  // The caret's line from code (the End key puts the caret at its end); `Data` stays.
  void SetEditLine(const std::string& AText);
  // No limit when `MaxLength` is 1; otherwise the text, returns counted, holds at least
  // `MaxLength` bytes.
  bool IsFull() const;
  void ScrollDown();
  void ScrollUp();
  void SetScrollBar(TSe_ScrollButton* Bar);
  // Mode 0 replaces the text and shows it from the start, mode 2 re-wraps after an edit.
  void SetTextEx(const std::string& AText, int32_t Mode);
  // Where the caret stands in `Data`: the bytes of the lines above it, their returns, and
  // its column.
  size_t CaretOffset() const;

  // One typed byte; a double-byte character arrives lead byte first.
  virtual void CharInput(char Ch);

  void Draw() override;
  // Draw, then the hit by the rectangle alone and the focus flag; the bar's position is the
  // first visible line. The memo has no children to render.
  void Render(TSe_HInputDevice& Input) override;
  // The component's press; a click does not move the caret.
  void MouseDown(TShiftState Shift, int32_t X, int32_t Y) override;
  void WheelDown(TShiftState Shift, TPoint MousePos, bool& Handled) override;
  void WheelUp(TShiftState Shift, TPoint MousePos, bool& Handled) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;

  uint32_t CaretTime = 0;  // frame time stamp of the last blink toggle
  bool CaretOn = false;
  bool InsertMode = true;
  uint8_t FontSize = 0;
  std::string CurLine;
  int32_t CurLineLen = 0;
  int32_t MaxLength = 1;
  int32_t LineCount = 1;
  int32_t CaretX = 0;
  int32_t CaretLine = 0;
  int32_t VisibleLines = 0;
  int32_t CharsPerLine = 0;
  bool WrapOn = false;
  bool LeadPending = false;
  std::string PendingChar;
  uint8_t DigitsOnly = 0;
  std::function<void(uint16_t Key)> OnKey;
  TNotifyEvent OnEndOfText;
  int32_t CharWidth = 8;
  int32_t CharHeight = 18;
  TSe_WidgetRef<TSe_ScrollButton> ScrollBar;
  std::vector<std::string> Lines{std::string()};
  bool ReadOnly = false;
  bool HitEnabled = true;
  int32_t TopLine = 0;
  std::string Data;
  uint8_t TextStyle = 2;
  int32_t EmoTick = 0;
  int32_t EmoFrame = 0;
  std::string StyleName = "NormalMemo";

 private:
  // Where each display line starts in `Data`, and whether a return ended it there.
  struct TLineSpan {
    size_t Start = 0;
    bool Return = false;
  };

  int32_t CaretIndex() const { return TopLine + CaretLine; }
  // The line at Index, empty when there is none.
  std::string LineAt(int64_t Index) const;
  void SetCurLine(std::string Line);
  // Whether the text may grow by Bytes: returns count, and `MaxLength` 1 has no limit.
  bool Fits(int64_t Bytes) const;
  // Inserts or overwrites the assembled character at the caret and moves the caret on.
  void PutPending();
  // The caret to byte Offset of `Data`, the view following it up or down.
  void PlaceCaret(size_t Offset);
  void KeyBack();
  // False when the key is refused (it then reports nothing).
  bool KeyEnter();
  void KeyUpDown(bool Up);
  void SetBarPosition();
  // The picture of emoticon code Code (1..31), resolved once it is known.
  int32_t EmoticonPicture(int32_t Code);

  // What one row of the view shows, kept while its line's text stays the same: the line
  // with its emoticon codes blanked, and each emoticon's byte offset and code.
  struct TShownRow {
    std::string Source;
    std::string Text;
    std::vector<std::pair<int32_t, int32_t>> Emoticons;
    bool Known = false;
  };
  // The row for Line, worked out again when the text differs from the one it was made of.
  const TShownRow& ShownRow(size_t Row, const std::string& Line);

  std::vector<TLineSpan> spans_{TLineSpan{}};
  std::vector<TShownRow> shownRows_;
  std::array<int32_t, kEmoticonCodes.size()> emoticonPictures_ = MissingPictures();

  static std::array<int32_t, kEmoticonCodes.size()> MissingPictures() {
    std::array<int32_t, kEmoticonCodes.size()> pictures;
    pictures.fill(-1);
    return pictures;
  }
};

#pragma once
// The single-line editor `TSe_Editor`: account, password, name and number fields, search
// boxes and the chat bar's input line. The text is Big5 bytes; the caret steps over whole
// units (a double-byte character, in the chat editor also an emoticon code, else a byte),
// and a window of `VisibleChars` cells scrolls over the text, anchored at the left or at
// the right edge.
//
// Typed and pasted text reaches the editor as Big5: the platform layer converts what a
// Simplified-Chinese system hands over (codepage::TypedTextToBig5 in the input adapter and
// the clipboard), so the editor takes the bytes as they come and never converts twice.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/se_UI.h"

// A key event: the key (the handler may change it) and the shift state.
using TKeyEvent = std::function<void(uint16_t& Key, TShiftState Shift)>;

class TSe_Editor : public TSe_panel {
 public:
  static constexpr uint8_t kAlignLeft = 0;
  static constexpr uint8_t kAlignRight = 2;
  // What the editor lets be typed (`CharFilter`).
  static constexpr uint8_t kAnyChars = 0;
  static constexpr uint8_t kDigitsOnly = 1;
  static constexpr uint8_t kLettersAndDigits = 2;  // ASCII letters and digits only
  // Single bytes must be letters or digits; double-byte characters pass.
  static constexpr uint8_t kSingleLettersOrDigits = 3;
  // Links the chat editor recognises in its text; further ones are plain text.
  static constexpr size_t kMaxLinks = 11;

  TSe_Editor();

  // The text, then the End key (on a read-only editor the caret stays where it was).
  void SetText(const std::string& AText);
  // Empties the text and lays the window out afresh.
  void Clear();
  // N bytes at most; a positive N switches the limit on, 0 off; a negative N keeps the
  // switch.
  void SetMaxLength(int32_t N);
  void SetCharFilter(uint8_t F) { CharFilter = F; }
  void SetAlignment(uint8_t A);
  // 0: 8 x 15, 1: 10 x 19, 2: 12 x 24; other sizes keep the cell.
  void SetFontSize(uint8_t S);
  // Caption, text window and caret from the widget's place and size; left alignment puts
  // the caret at the start, right alignment at the end.
  void Layout();

  // Units, by 1-based byte position P.
  bool IsUnitStart(int32_t P) const;
  bool EndsUnit(int32_t P) const;
  // Bytes of the unit before or after caret position P (0..TextLen): 0, 1 or 2.
  int32_t CharLenBefore(int32_t P) const;
  int32_t CharLenAfter(int32_t P) const;
  // The caret column after the window scrolls left, or right after a step of A bytes
  // (A <= 0: after typing or deleting).
  int32_t ScrollLeftCol() const;
  int32_t ScrollRightCol(int32_t A) const;
  // The part of the text the window shows (before the chat editor blanks its codes).
  std::string VisibleText() const;
  // The text as the chat editor draws it: emoticon codes outside links as spaces.
  std::string ChatDrawText() const;
  // The chat editor's links, as 0-based byte ranges [first, second) of `Text`.
  std::vector<std::pair<size_t, size_t>> FindLinks() const;

  // One typed byte; a double-byte character arrives lead byte first.
  virtual void CharInput(char Ch);

  void SetPicture(const std::string& PicName, int32_t ALeft, int32_t ATop, int32_t AWidth,
                  int32_t AHeight, bool UseSrc, int32_t ASrcX, int32_t ASrcY, int32_t ASrcW,
                  int32_t ASrcH) override;
  void Draw() override;
  // The component's render; the focus flag is left alone while a modal panel blocks the
  // editor or it is read-only.
  void Render(TSe_HInputDevice& Input) override;
  // The component's press, and the caret shows at once.
  void MouseDown(TShiftState Shift, int32_t X, int32_t Y) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  // Tab: `OnTab`, while the editor and its window are visible.
  void KeyUp(uint16_t& Key, TShiftState Shift) override;

  uint32_t CaretTime = 0;  // frame time stamp of the last blink toggle
  bool CaretOn = false;
  uint8_t Alignment = kAlignLeft;
  uint8_t FontSize = 0;
  std::string Text;
  std::string MaskText;
  int32_t TextLen = 0;
  int32_t CaretBaseX = 0;
  int32_t TextY = 0;
  int32_t MaxLength = 0;
  bool LimitOn = false;
  int32_t VisibleChars = 0;
  bool LeadPending = false;
  std::string PendingChar;
  uint8_t CharFilter = kAnyChars;
  int32_t CaretPicIndex = -1;
  TKeyEvent OnEnter;
  TNotifyEvent OnTab;
  TNotifyEvent OnChange;
  TKeyEvent OnUp;
  TKeyEvent OnDown;
  bool Masked = false;
  int32_t CharWidth = 8;
  int32_t CharHeight = 15;
  bool SkipChar = false;
  bool AllowPaste = false;
  int32_t CaretPos = 0;
  int32_t CaretCol = 0;
  bool InsertMode = true;
  bool ReadOnly = false;
  uint8_t TextStyle = 0;
  // The chat rules (emoticon codes as units and drawn blank, links): the chat bar sets
  // them on its editor.
  bool ChatRules = false;

 private:
  bool RightAligned() const { return Alignment == kAlignRight; }
  // Bytes of the unit at the 0-based byte I: 2 for a double-byte character or (chat) an
  // emoticon code, 1 for any other byte, 0 at or past the end.
  int32_t UnitLength(size_t I) const;
  // Whether an emoticon code starts at 1-based P, under the chat rules.
  bool CodeAt(int32_t P) const;
  void SyncLength();
  void Paste();
  // Inserts or overwrites the assembled character and lets the window follow; false when
  // the limit refuses it.
  bool PutPending();
  // The caret column after N bytes went in at the caret, left alignment.
  void FollowLeft(int32_t N);
  // The visible part of Shown, a text as long as `Text`.
  std::string VisibleSlice(std::string_view Shown) const;
  // One line in the editor's glyphs and colours at (X, Y) of the screen.
  void DrawLine(int64_t X, int64_t Y, std::string_view Line) const;
};

// The chat bar's editor: a right-button release over it does nothing at all.
class TEditor : public TSe_Editor {
 public:
  void RightMouseUp(TShiftState Shift, int32_t X, int32_t Y) override;
};

#pragma once
// The chat line's copy pop-up `TTalkForm` (one instance, `TalkForm`): a right click on a chat
// line puts two buttons beside it; "copy" puts the line's message, without its channel tag
// and speaker, on the clipboard, "cancel" closes the pop-up.
#include <cstdint>
#include <string>

#include "ui/se_UI.h"

class TTalkForm : public TSe_FixedForm {
 public:
  static constexpr int32_t kButtonWidth = 43;
  static constexpr int32_t kButtonHeight = 20;

  TTalkForm();

  // The line's whole text: a text that begins with "(" loses everything up to its first ":".
  void SelectLine(const std::string& text);
  // The buttons beside the point: copy at (x + 10, y - 40), cancel under it.
  void Place(int32_t x, int32_t y);
  void SetText(const std::string& text) { LineText = text; }
  void CopyClick();
  void CancelClick();

  std::string LineText;
  std::string WholeText;  // the line as the chat window gave it

 private:
  TSe_FixedButton* copy_ = nullptr;
  TSe_FixedButton* cancel_ = nullptr;
};

extern TTalkForm* TalkForm;

/*
 * Holds one chat line in two forms and offers it for copying; SelectLine must run before a copy
 * click, which reads the strings it stored.
 */
#include "social/TalkForm.h"

#include "platform/clipboard.h"
#include "ui/picture_button.h"

TTalkForm* TalkForm = nullptr;

TTalkForm::TTalkForm() {
  Name = "TTalkForm";
  SetPosition(110, 460);
  SetSize(kButtonWidth, 2 * kButtonHeight);
  SetVisible(false);
  copy_ = MakePictureButton(*this, "Btn_Copy", 0, 0, kButtonWidth, kButtonHeight,
                            [this] { CopyClick(); });
  cancel_ = MakePictureButton(*this, "Btn_Cancel_4", 0, kButtonHeight, kButtonWidth, kButtonHeight,
                              [this] { CancelClick(); });
}

void TTalkForm::SelectLine(const std::string& text) {
  WholeText = text;
  std::string t = text;
  if (!t.empty() && t[0] == '(') {
    // "(A)Bob:hi" becomes "hi"; without a colon the line stays whole.
    if (const size_t colon = t.find(':'); colon != std::string::npos) t.erase(0, colon + 1);
  }
  SetText(t);
}

void TTalkForm::Place(int32_t x, int32_t y) {
  SetPosition(x + 10, y - 2 * kButtonHeight);
}

void TTalkForm::CopyClick() {
  platform::Clipboard& clipboard = platform::GetClipboard();
  clipboard.Clear();
  // LineText is empty after a line such as "(A)Bob:", so the whole line is copied instead.
  clipboard.SetText(!LineText.empty() ? LineText : WholeText);
  Hide();
}

void TTalkForm::CancelClick() {
  Hide();
}

/*
 * Gives a GM tool window its captioned buttons and its close button. AddButton keeps each button
 * in a list, through which Button finds it by name and Press runs its click handler without a
 * mouse.
 */
#include "gm/GmToolWindow.h"
#include "ui/picture_button.h"

#include <utility>

namespace {
constexpr uint16_t kGmToolWindowCaptionColour = 2113;
constexpr int32_t kCloseSize = 17;
}  // namespace

TSe_Button* TGmToolWindow::AddButton(const std::string& caption, int32_t x, int32_t y,
                                     int32_t width, int32_t height, TNotifyEvent click,
                                     const std::string& name) {
  auto* button = Create<TSe_Button>(*this);
  button->SetPicture("btn_module_1", x, y, width, height, true, 0, 0, 30, 30);
  button->SetBorders(6, 6, 6, 6);
  button->Name = name.empty() ? caption : name;
  button->SetTextColor(kGmToolWindowCaptionColour);
  button->SetCaption(caption);
  button->OnMouseUp = std::move(click);
  buttons_.push_back(button);
  return button;
}

TSe_Button* TGmToolWindow::Button(const std::string& name) const {
  // When two buttons share a name, the one added first is found.
  for (TSe_Button* button : buttons_) {
    if (button->Name == name) return button;
  }
  return nullptr;
}

bool TGmToolWindow::Press(const std::string& name) const {
  const TSe_Button* button = Button(name);
  if (!button) return false;
  // A copy: the handler may hide or rebuild the window.
  const TNotifyEvent click = button->OnMouseUp;
  // A button without a handler still counts as pressed; false means only that no button has the
  // name.
  if (click) click();
  return true;
}

void TGmToolWindow::AddCloseButton(int32_t right, int32_t top) {
  // `right` is measured from the window's right edge with the width at this moment.
  auto* close = MakePictureButton(*this, "Btn_Close_s_1", Width - right, top, kCloseSize,
                                  kCloseSize, [this] { Hide(); });
  close->Name = "Btn_Close";
}

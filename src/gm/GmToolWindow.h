#pragma once
// The developer windows of the game's own toolkit share one shape: a skinned window with
// captioned buttons at fixed places; a button is found again by its name (its caption,
// unless two buttons of a window share one).
#include <cstdint>
#include <string>
#include <vector>

#include "ui/se_UI.h"

class TGmToolWindow : public TSe_Form {
 public:
  TSe_Button* AddButton(const std::string& caption, int32_t x, int32_t y, int32_t width,
                        int32_t height, TNotifyEvent click, const std::string& name = {});
  // The button of that name; null when the window has none.
  TSe_Button* Button(const std::string& name) const;
  // What a click on the button does; false when there is no such button.
  bool Press(const std::string& name) const;

 protected:
  // The close button at `right` pixels left of the right edge, `top` below the top.
  void AddCloseButton(int32_t right, int32_t top);

  std::vector<TSe_Button*> buttons_;
};

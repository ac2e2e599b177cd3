#pragma once
// A small pop-up panel listing text lines about a figure. It is made hidden at start-up and
// registered with the window handler; nothing fills or shows it.
#include <cstdint>
#include <string>
#include <vector>

#include "ui/se_UI.h"

class TFT_PopHumanInfoForm : public TSe_Form {
 public:
  TFT_PopHumanInfoForm();

  // The form's hide, then the lines are dropped.
  void Hide() override;
  // The skin, then each line at (10, 10 + 20 i) of the panel, 130 pixels wide.
  void Draw() override;

  std::vector<std::string> Lines;
  uint8_t Highlight = 0;
};

extern TFT_PopHumanInfoForm* FT_PopHumanInfoForm;

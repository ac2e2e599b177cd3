/*
 * Draws a panel of text lines from Lines, all in the one colour that Highlight selects. The
 * constructor fixes skin and size, and Hide empties the list so that old text cannot show up
 * again.
 */
#include "items/FT_PopHumanInfoForm.h"

#include "graphics/wb_tpu_chin.h"
#include "support/big5_literal.h"
#include "ui/ui_display.h"

TFT_PopHumanInfoForm* FT_PopHumanInfoForm = nullptr;

namespace {

constexpr uint16_t kHighlightColor = 0xFC00;
constexpr uint16_t kPlainColor = 0xFFE0;

}  // namespace

TFT_PopHumanInfoForm::TFT_PopHumanInfoForm() {
  SetPicture("panel4", 0, 0, 200, 150, false, 0, 0, 0, 0);
  Width = 200;
  Height = 150;
  SetBorders(15, 15, 15, 15);
  Draggable = false;
  SetHint("角色訊息"_b5);
}

void TFT_PopHumanInfoForm::Hide() {
  TSe_Form::Hide();
  Lines.clear();
}

void TFT_PopHumanInfoForm::Draw() {
  TSe_Form::Draw();
  // Without a surface to draw on, the text is skipped.
  Twb_MemSur* surface = DrawableBackSurface();
  if (surface == nullptr) return;
  const TPoint at = GetScreenPos();
  TTextStyle style;
  style.Foreground = Highlight != 0 ? kHighlightColor : kPlainColor;
  style.Background = ShadowColor;
  style.Effect = kFontShadowed;
  style.WrapWidth = 130;
  for (size_t i = 0; i < Lines.size(); ++i) {
    DrawText(*surface, at.X + 10, at.Y + 10 + 20 * static_cast<int>(i), Lines[i], style);
  }
}

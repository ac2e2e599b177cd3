/*
 * Creates the button through its owner, gives it the top Width x Height piece of the picture as
 * source, then attaches handler and hint.
 */
#include "ui/picture_button.h"

#include <utility>

TSe_FixedButton* MakePictureButton(TSe_GrBasic& Owner, const std::string& Picture, int32_t Left,
                                   int32_t Top, int32_t Width, int32_t Height, TNotifyEvent Click,
                                   const std::string& Hint) {
  auto* button = TSe_GrBasic::Create<TSe_FixedButton>(Owner);
  button->SetPicture(Picture, Left, Top, Width, Height, true, 0, 0, Width, Height);
  button->OnMouseUp = std::move(Click);
  button->SetHint(Hint);
  return button;
}

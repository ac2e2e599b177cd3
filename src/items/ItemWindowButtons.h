#pragma once
// A button of an item window: its picture's first state cut to the button's size, placed in
// its owner, running `action` on the release.
#include <cstdint>
#include <functional>
#include <string>

#include "ui/se_UI.h"

inline TSe_FixedButton* MakeItemButton(TSe_GrBasic& owner, const std::string& picture, int32_t x,
                                       int32_t y, int32_t w, int32_t h,
                                       std::function<void()> action) {
  auto* button = TSe_GrBasic::Create<TSe_FixedButton>(owner);
  button->SetPicture(picture, x, y, w, h, true, 0, 0, w, h);
  button->SetPosition(x, y);
  button->Width = w;
  button->Height = h;
  button->OnMouseUp = std::move(action);
  return button;
}

#pragma once
// The icons of the emote window's emotion page: item images that animate a vertical strip of
// square frames while the mouse is over them (`TAnimateImage`), as emotes, actions, emote bar
// slots (`TEmotionImage`, `TActionImage`) and the hidden shortcut images (`TShortCutImage`).
// A release of the left button over one of them runs the window's assign-and-move rule first
// (TSe_EmotiomForm::ImageReleased), then the image's own click. A press picks the icon up into
// the drag item; the drop gives it back to its cell.
#include <array>
#include <cstdint>
#include <functional>

#include "items/se_ItemObject.h"

class TAnimateImage : public TSe_ItemImage {
 public:
  TAnimateImage();

  void Render(TSe_HInputDevice& Input) override;
  void Draw() override;
  void MouseDown(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(TShiftState Shift, int32_t X, int32_t Y) override;

  // Frames of the strip: its height div its width (1 without a picture).
  int32_t FrameCount() const;

  uint8_t Frame = 1;
  uint8_t State = 0;  // 0 normal, 1 under the mouse, 2 pressed
  double LastFrameTime = 0;
  double FrameInterval = 200;
  bool Pressed = false;
  // The window's release rule, run with the screen point before the click; false ends the
  // release there.
  std::function<bool(int32_t X, int32_t Y)> OnRelease;
  // The drag item took this icon (its picture and background): the window arms the drop.
  std::function<void(TAnimateImage& image)> OnPickedUp;
};

class TEmotionImage : public TAnimateImage {
 public:
  int32_t Code = 0;  // the emote or action number 1..24
};

class TActionImage : public TAnimateImage {
 public:
  int32_t Code = 0;
};

class TShortCutImage : public TAnimateImage {};

// The pose code of action 1..24; 0 outside.
uint8_t ActionPose(int action);

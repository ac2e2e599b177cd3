/*
 * Gives a login window its common starting state and keeps one decoded JPEG to blit behind it.
 * Load has to succeed before Draw shows anything: a failed Load leaves the pixel pointer null,
 * which Draw takes as nothing to do.
 */
#include "shell/LoginBackdrop.h"

#include <algorithm>
#include <string>

#include "graphics/kx_draw.h"
#include "graphics/wb_jil.h"
#include "platform/display.h"
#include "support/UG_StaticErrorLogProcess.h"
#include "ui/se_UI.h"
#include "ui/ui_display.h"

void SetUpLoginScreen(TSe_Form& window, int32_t x, int32_t y, int32_t w, int32_t h) {
  window.SetPosition(x, y);
  window.SetSize(w, h);
  window.PixelHit = false;
  window.Draggable = false;
  window.Collapsible = false;
  window.EscClosable = false;
  window.SetVisible(false);
}

void TLoginBackdrop::Load(std::string_view path) {
  // Dropped before the file is opened, so a failed second load leaves the backdrop empty instead
  // of keeping the old picture with it.
  pixels_.reset();
  TIJL_JpgToBmp jpeg;
  if (!jpeg.OpenFile(std::string(path))) {
    WriteErrorLog(std::string(path) + ": the window background cannot be read");
    return;
  }
  // Never more than a screen, whatever size the file declares.
  width_ = std::min(jpeg.Width(), platform::kFrameWidth);
  height_ = std::min(jpeg.Height(), platform::kFrameHeight);
  pixels_ = jpeg.DecodeBanded(TRect{0, 0, width_, height_}, 0);
  if (!pixels_) WriteErrorLog(std::string(path) + ": the window background cannot be decoded");
}

void TLoginBackdrop::Draw(int32_t x, int32_t y) const {
  Twb_MemSur* back = DrawableBackSurface();
  if (!back || !pixels_) return;
  kx_Normal_Blt(*back, PackedSource(pixels_.get(), width_, height_), x, y,
                TRect{0, 0, width_, height_});
}

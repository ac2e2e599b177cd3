/*
 * Keeps one decoded JPEG as 16-bit pixels for drawing on the back surface, and draws numbers from
 * a strip of ten digit cells. Load must succeed before Draw shows anything.
 */
#include "roles/LoginPictures.h"

#include <algorithm>
#include <string>

#include "graphics/kx_draw.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_jil.h"
#include "platform/display.h"
#include "ui/ui_display.h"

void TLoginPicture::Load(const std::string& path) {
  // The old picture goes first, so a failed load leaves nothing rather than the former page.
  Free();
  TIJL_JpgToBmp jpeg;
  if (!jpeg.OpenFile(path)) return;
  // Only what a screen can show is decoded, whatever size the file declares.
  const int32_t width = std::min(jpeg.Width(), platform::kFrameWidth);
  const int32_t height = std::min(jpeg.Height(), platform::kFrameHeight);
  if (width <= 0 || height <= 0) return;
  pixels_ = jpeg.DecodeBanded(TRect{0, 0, width, height}, 0);
  if (pixels_) {
    width_ = width;
    height_ = height;
  }
}

void TLoginPicture::Free() {
  pixels_.reset();
  width_ = 0;
  height_ = 0;
}

void TLoginPicture::Draw(int32_t x, int32_t y) const {
  Twb_MemSur* back = DrawableBackSurface();
  if (back == nullptr || !pixels_) return;
  kx_Normal_Blt(*back, PackedSource(pixels_.get(), width_, height_), x, y,
                TRect{0, 0, width_, height_});
}

void DrawNumberStrip(int32_t index, int32_t x, int32_t y, int32_t value) {
  if (index < 0 || CachePicDB == nullptr) return;
  const int32_t cell = CachePicDB->GetPicWidth(index) / 10;
  const int32_t height = CachePicDB->GetPicHeight(index);
  if (cell <= 0) return;
  const std::string digits = std::to_string(value);
  // The position follows the character index, so a skipped minus sign still leaves one empty cell:
  // with 10-pixel cells, -5 puts its 5 at x + 10.
  for (size_t i = 0; i < digits.size(); ++i) {
    if (digits[i] < '0' || digits[i] > '9') continue;
    DrawPicPiece(index, Bounds((digits[i] - '0') * cell, 0, cell, height),
                 x + static_cast<int32_t>(i) * cell, y);
  }
}

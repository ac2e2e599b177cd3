#include "platform/display.h"

#include <algorithm>
#include <cstring>

#include "platform/files.h"

namespace platform {

Display::Display() : back_(static_cast<size_t>(kFrameWidth) * kFrameHeight, 0) {}

void Display::FillBack(uint16_t colour) {
  // Every frame starts here. A row filled, then copied in doubling runs: the copies are
  // checked once each under the sanitizers, where a plain fill checks every pixel.
  uint16_t* pixels = back_.data();
  const size_t total = back_.size();
  size_t filled = std::min(total, static_cast<size_t>(kFrameWidth));
  std::fill(pixels, pixels + filled, colour);
  while (filled < total) {
    const size_t run = std::min(filled, total - filled);
    std::memcpy(pixels + filled, pixels, run * sizeof(uint16_t));
    filled += run;
  }
}

void Display::Flip() {
  Present(BackSurface());
  ++flips_;
}

HeadlessDisplay::HeadlessDisplay() : shown_(static_cast<size_t>(kFrameWidth) * kFrameHeight, 0) {}

void HeadlessDisplay::Present(const uint16_t* pixels) {
  // The frame is never the shown copy itself, so a plain copy: in the sanitized builds a
  // memmove (what std::copy becomes) goes byte by byte, and every test frame comes here.
  std::memcpy(shown_.data(), pixels, shown_.size() * sizeof(uint16_t));
}

bool HeadlessDisplay::SaveFrame(const std::filesystem::path& file, std::string* error) const {
  return ReplaceFileAtomically(
      file, EncodeBmp565(shown_.data(), kFrameWidth, kFrameHeight, kFramePitch), error);
}

namespace {

void PutLe(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

std::string EncodeBmp565(const uint16_t* pixels, int width, int height, int pitch) {
  const uint32_t rowBytes = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
  const uint32_t dataBytes = rowBytes * static_cast<uint32_t>(height);
  std::string out;
  out.reserve(54 + dataBytes);
  out += "BM";
  PutLe(out, 54 + dataBytes, 4);
  PutLe(out, 0, 4);
  PutLe(out, 54, 4);  // pixel data offset
  PutLe(out, 40, 4);  // info header size
  PutLe(out, static_cast<uint32_t>(width), 4);
  PutLe(out, static_cast<uint32_t>(height), 4);
  PutLe(out, 1, 2);   // planes
  PutLe(out, 24, 2);  // bits per pixel
  PutLe(out, 0, 4);   // no compression
  PutLe(out, dataBytes, 4);
  PutLe(out, 2835, 4);  // 72 dots per inch
  PutLe(out, 2835, 4);
  PutLe(out, 0, 4);
  PutLe(out, 0, 4);
  for (int y = height - 1; y >= 0; --y) {
    const auto* row = reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(pixels) +
                                                        static_cast<size_t>(y) * pitch);
    for (int x = 0; x < width; ++x) {
      const uint16_t p = row[x];
      const uint32_t r = (p >> 11) & 0x1F, g = (p >> 5) & 0x3F, b = p & 0x1F;
      out += static_cast<char>((b << 3) | (b >> 2));
      out += static_cast<char>((g << 2) | (g >> 4));
      out += static_cast<char>((r << 3) | (r >> 2));
    }
    out.append(rowBytes - static_cast<uint32_t>(width) * 3, '\0');
  }
  return out;
}

FrameRect FitFrame(int width, int height) {
  FrameRect fit;
  if (width <= 0 || height <= 0) return fit;
  // Integer cross-multiplication keeps the choice exact: the frame fills the width when the
  // output is relatively taller than 4:3, else the height.
  if (static_cast<int64_t>(width) * kFrameHeight <= static_cast<int64_t>(height) * kFrameWidth) {
    fit.w = width;
    fit.h = static_cast<int>(static_cast<int64_t>(width) * kFrameHeight / kFrameWidth);
  } else {
    fit.h = height;
    fit.w = static_cast<int>(static_cast<int64_t>(height) * kFrameWidth / kFrameHeight);
  }
  fit.w = std::max(fit.w, 1);
  fit.h = std::max(fit.h, 1);
  fit.x = (width - fit.w) / 2;
  fit.y = (height - fit.h) / 2;
  return fit;
}

namespace {

// Division rounding towards minus infinity, so the pixels left of the frame map below 0.
int64_t FloorDiv(int64_t a, int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

}  // namespace

void OutputToFrame(const FrameRect& fit, int x, int y, int& frameX, int& frameY) {
  frameX =
      static_cast<int>(FloorDiv(static_cast<int64_t>(x - fit.x) * kFrameWidth, std::max(fit.w, 1)));
  frameY = static_cast<int>(
      FloorDiv(static_cast<int64_t>(y - fit.y) * kFrameHeight, std::max(fit.h, 1)));
}

}  // namespace platform

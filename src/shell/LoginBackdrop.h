#pragma once
// A login window's JPEG background, decoded once and drawn straight onto the back surface.
#include <cstdint>
#include <memory>
#include <string_view>

class TSe_Form;

// A login screen's window: placed over its background picture at (x, y), w x h, hit by its
// rectangle, neither dragged nor docked nor closed by Esc, hidden until shown.
void SetUpLoginScreen(TSe_Form& window, int32_t x, int32_t y, int32_t w, int32_t h);

class TLoginBackdrop {
 public:
  // Reads the JPEG file (a program-folder path); a missing or bad file is logged and
  // leaves the backdrop empty.
  void Load(std::string_view path);
  // Draws at (x, y) of the back surface when the display can draw.
  void Draw(int32_t x, int32_t y) const;
  bool Loaded() const { return pixels_ != nullptr; }

 private:
  std::unique_ptr<uint16_t[]> pixels_;
  int32_t width_ = 0;
  int32_t height_ = 0;
};

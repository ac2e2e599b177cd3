#pragma once
// Placeholder art for the sample folder's pictures: flat colours, ellipses, diamonds and
// labels in 5 x 7 letters, on a picture of 0xRRGGBB values (or of any other 32-bit values,
// such as palette indexes).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace picwriters {

class PlaceholderArt {
 public:
  PlaceholderArt(int width, int height, uint32_t rgb)
      : width_(width), height_(height), pixels_(size_t(width) * height, rgb) {}

  void Fill(int x, int y, int w, int h, uint32_t rgb);
  // The ellipse inscribed in the rectangle.
  void Ellipse(int x, int y, int w, int h, uint32_t rgb);
  // A diamond touching the picture's four edge midpoints.
  void Diamond(uint32_t rgb);
  // Text in 5 x 7 letters (digits, capitals, '_' and '-') whose dots are `scale` pixels
  // square, 6 dots a letter.
  void Label(int x, int y, std::string_view text, uint32_t rgb, int scale = 1);

  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::vector<uint32_t>& Pixels() const { return pixels_; }
  std::string Bmp() const;
  std::string Jpeg() const;

 private:
  int width_, height_;
  std::vector<uint32_t> pixels_;
};

}  // namespace picwriters

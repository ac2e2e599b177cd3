#pragma once
// Screenshots (Alt+P): the back surface saved as a 24-bit bitmap `photo\<mmddhhnnss>.bmp` with
// the date and the computer's address written on it, and beside it the side file
// `photo\<stem>.bft`: who took the picture, where, the scene's figures and check sums of the
// picture's colours, every byte XOR 71, so that a picture sent in can be checked later.
//
// A picture never replaces another: the first free stem from the current second on is taken.
// The two files are written whole or not at all: when either write fails neither is kept,
// no path is shown and one error-log line says why.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/clock.h"

class TForm1;

inline constexpr size_t kCheckBmpBytes = 18'096;
inline constexpr int kCheckFigures = 1'500;
inline constexpr uint8_t kCheckBmpKey = 71;

struct TCheckFigure {
  int32_t Id = 0;
  int32_t X = 0;
  int32_t Y = 0;
};

// The sums over the picture's 24-bit bytes, rows from the top, pixels from the left.
struct TColourSums {
  uint32_t Red = 0;
  uint32_t Green = 0;
  uint32_t Blue = 0;
  uint32_t MarkedGreen = 0;
  uint32_t MarkedBlue = 0;
  bool operator==(const TColourSums&) const = default;
};

// The side file's record. Figure entries above the count keep what an earlier screenshot of
// the same run left there.
struct Tft_CheckBmp {
  int32_t PlayerId = 0;
  uint16_t SceneId = 0;
  int32_t X = 0;
  int32_t Y = 0;
  std::string Ip;    // at most 20 bytes are kept
  std::string Stem;  // at most 15 bytes are kept
  TColourSums Sums;
  int32_t Count = 0;
  std::array<TCheckFigure, kCheckFigures + 1> Figures{};  // 1..1500; entry 0 reserved

  // Entries 1..n become the figures (at most 1500), the count n.
  void SetFigures(const std::vector<TCheckFigure>& figures);
  // The 18,096 record bytes, little-endian.
  std::string Bytes() const;
};

// Every byte XOR the key: scrambles a record and unscrambles a side file.
std::string ScrambleCheckFile(std::string bytes);

// The widened 24-bit channels of RGB565 pixels (as the bitmap writer stores them) summed;
// the marked sums take green in rows 1, 13, 23, .., 163 and blue in rows 6, 16, .., 166 with
// the lowest bit set on even pixels and cleared on odd ones (green the other way round).
TColourSums SumColours(const uint16_t* pixels, int width, int height, int pitchBytes);

// "mmddhhnnss" of a date-time.
std::string ScreenshotStem(platform::TDateTime now);
// "dddd, mmmm d日, yyyy, hh:mm:ss AM/PM" with the variant's day and month names (Big5, or GBK
// for the Simplified variant).
std::string ScreenshotDateLine(platform::TDateTime now, bool simplified);
// The first stem from `now` on, a second at a time, whose picture and side file are both
// absent in `folder`; empty when a whole day of stems is taken.
std::string FreeScreenshotStem(const std::filesystem::path& folder, platform::TDateTime now);

// What the side file records of the player and the scene.
struct TScreenshotScene {
  int32_t PlayerId = 0;
  uint16_t SceneId = 0;
  int32_t X = 0;
  int32_t Y = 0;
  std::vector<TCheckFigure> Figures;  // in scene slot order
};

// The screenshot of a `width` x `height` surface into `photoFolder` (made when missing): the
// two lines drawn, the sums, `record` filled, both files written. Answers the bitmap's
// path, or empty on failure (nothing kept, one error-log line).
std::filesystem::path SaveScreenshot(const uint16_t* pixels, int width, int height, int pitchBytes,
                                     const std::filesystem::path& photoFolder,
                                     const TScreenshotScene& scene, const std::string& ip,
                                     platform::TDateTime now, bool simplified,
                                     Tft_CheckBmp& record);

// `TForm1.GetPicAndSave2`: the main form's back surface, the player and the scene's figures,
// then the notice "已存檔到" and the path.
void GetPicAndSave2(TForm1& form);
// The input hook of Alt+P.
void SetUpScreenshots(TForm1& form);

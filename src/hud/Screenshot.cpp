/*
 * Saves the main form's back surface as a bitmap with two text lines on it, and beside it a
 * scrambled record of the player, the scene's figures and the picture's colour sums. The hook set
 * by SetUpScreenshots runs GetPicAndSave2, which gathers the scene and hands it to SaveScreenshot.
 * That one picks a free stem under a folder lock, draws the lines into a copy, sums the copy and
 * writes the side file before the bitmap. The sums have to follow the drawing, because they
 * describe the pixels that are saved. One record serves the whole run and is refilled by each
 * picture.
 */
#include "hud/Screenshot.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "graphics/draw_target.h"
#include "graphics/wb_tpu_chin.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/host_address.h"
#include "shell/DZ_Game.h"
#include "support/ByteStream.h"
#include "support/UG_StaticErrorLogProcess.h"
#include "support/big5_literal.h"
#include "support/gbk_literal.h"

namespace {

constexpr size_t kIpBytes = 20;
constexpr size_t kStemBytes = 15;
// One try for each second of a day, 86,400 in all.
constexpr int kStemTries = 24 * 60 * 60;
// A date-time counts in days, so one second is this fraction of 1.0.
constexpr double kSecond = 1.0 / 86'400.0;
constexpr int32_t kScreenshotNoticeMs = 2000;
constexpr int kIpLineY = 15;
constexpr int kMarkedGreenRows[] = {1, 13, 23, 33, 43, 53, 63, 73, 83, 93, 113, 163};
constexpr int kMarkedBlueRows[] = {6, 16, 26, 36, 46, 56, 66, 76, 86, 96, 116, 166};

// The single record of the run: entries of an earlier screenshot stay above a smaller count.
Tft_CheckBmp& CheckBmp() {
  static Tft_CheckBmp record;
  return record;
}

// Keeps the last two decimal digits and pads with a zero: 7 gives "07", 123 gives "23".
std::string TwoDigits(int value) {
  return std::string(1, static_cast<char>('0' + value / 10 % 10)) +
         static_cast<char>('0' + value % 10);
}

// A widened channel, as the bitmap writer stores it.
uint32_t Widen5(uint32_t v) {
  // The top bits are repeated at the bottom so that the full range is reached: 31 gives 248 | 7 =
  // 255, and 16 gives 128 | 4 = 132.
  return (v << 3) | (v >> 2);
}
uint32_t Widen6(uint32_t v) {
  // Six bits need only two more: 63 gives 252 | 3 = 255, and 32 gives 128 | 2 = 130.
  return (v << 2) | (v >> 4);
}

bool Exists(const std::filesystem::path& file) {
  std::error_code ec;
  // The link itself is looked at, not its target, so a dangling link counts as taken. A status
  // that cannot be read is not `not_found` either, so such a name is passed over rather than
  // written to.
  return std::filesystem::symlink_status(file, ec).type() != std::filesystem::file_type::not_found;
}

void RemoveQuietly(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::remove(file, ec);
}

// The day's and the month's names of the text variant.
std::string DayName(int weekday, bool simplified) {
  static constexpr std::string_view kBig5[] = {"星期日"_b5, "星期一"_b5, "星期二"_b5, "星期三"_b5,
                                               "星期四"_b5, "星期五"_b5, "星期六"_b5};
  static constexpr std::string_view kGbk[] = {"星期日"_gbk, "星期一"_gbk, "星期二"_gbk,
                                              "星期三"_gbk, "星期四"_gbk, "星期五"_gbk,
                                              "星期六"_gbk};
  // No range check here: the weekday has to be 0 (Sunday) to 6, which ScreenshotDateLine ensures
  // by its modulo.
  return std::string(simplified ? kGbk[weekday] : kBig5[weekday]);
}

std::string MonthName(int month, bool simplified) {
  static constexpr std::string_view kBig5[] = {"一月"_b5, "二月"_b5, "三月"_b5,   "四月"_b5,
                                               "五月"_b5, "六月"_b5, "七月"_b5,   "八月"_b5,
                                               "九月"_b5, "十月"_b5, "十一月"_b5, "十二月"_b5};
  static constexpr std::string_view kGbk[] = {"一月"_gbk, "二月"_gbk, "三月"_gbk,   "四月"_gbk,
                                              "五月"_gbk, "六月"_gbk, "七月"_gbk,   "八月"_gbk,
                                              "九月"_gbk, "十月"_gbk, "十一月"_gbk, "十二月"_gbk};
  // A month outside 1..12 takes the nearest name instead of reading past the table.
  const int at = std::clamp(month, 1, 12) - 1;
  return std::string(simplified ? kGbk[at] : kBig5[at]);
}

std::vector<TCheckFigure> SceneFigures() {
  std::vector<TCheckFigure> figures;
  // Scene slots count from 1, and empty ones are skipped, so a figure's place in the result is not
  // its slot number.
  for (int slot = 1; slot <= kSceneHumans; ++slot) {
    const TPlayers* figure = SceneHuman(slot);
    if (figure != nullptr) figures.push_back({figure->Id, figure->PosX, figure->PosY});
  }
  return figures;
}

}  // namespace

void Tft_CheckBmp::SetFigures(const std::vector<TCheckFigure>& figures) {
  // Figures beyond the array's 1,500 usable entries are dropped, and Count tells how many were
  // taken.
  Count = static_cast<int32_t>(std::min<size_t>(figures.size(), kCheckFigures));
  for (int32_t i = 0; i < Count; ++i)
    Figures[static_cast<size_t>(i + 1)] = figures[static_cast<size_t>(i)];
}

// The field order and the zero padding make up a fixed layout: 8 bytes up to the scene's padding,
// 8 for X and Y, 21 and 16 for the two length-prefixed strings, 3 zeros to reach offset 56, 24 of
// sums, 4 of count and 1,501 entries of 12, together 18,096. A changed field has to keep this
// total equal to kCheckBmpBytes.
std::string Tft_CheckBmp::Bytes() const {
  std::string out;
  out.reserve(kCheckBmpBytes);
  TByteWriter w(out);
  w.PutI32(PlayerId);
  w.PutU16(SceneId);
  w.PutZeros(2);
  w.PutI32(X);
  w.PutI32(Y);
  w.PutShortString(Ip.substr(0, kIpBytes), kIpBytes);
  w.PutShortString(Stem.substr(0, kStemBytes), kStemBytes);
  w.PutZeros(3);
  w.PutU32(Sums.Red);
  w.PutU32(Sums.Green);
  w.PutU32(Sums.Blue);
  w.PutU32(Sums.MarkedGreen);
  w.PutU32(Sums.MarkedBlue);
  w.PutU32(Sums.MarkedBlue);
  w.PutI32(Count);
  // The whole array is written, entry 0 and the entries above Count included, so the size does not
  // depend on the number of figures.
  for (const TCheckFigure& f : Figures) {
    w.PutI32(f.Id);
    w.PutI32(f.X);
    w.PutI32(f.Y);
  }
  return out;
}

std::string ScrambleCheckFile(std::string bytes) {
  // XOR with one key is its own inverse, which is why the same function also restores a side file.
  for (char& b : bytes) b = static_cast<char>(static_cast<uint8_t>(b) ^ kCheckBmpKey);
  return bytes;
}

TColourSums SumColours(const uint16_t* pixels, int width, int height, int pitchBytes) {
  TColourSums sums;
  // Counts pixels across the whole picture, not within a row, so with an odd width the even and
  // odd places swap from one row to the next.
  uint64_t p = 0;
  for (int y = 0; y < height; ++y) {
    // The pitch is in bytes and may exceed the row's pixels, so the step is made on a byte
    // pointer.
    const auto* row = reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(pixels) +
                                                        static_cast<size_t>(y) * pitchBytes);
    const bool greenRow = std::ranges::find(kMarkedGreenRows, y) != std::end(kMarkedGreenRows);
    const bool blueRow = std::ranges::find(kMarkedBlueRows, y) != std::end(kMarkedBlueRows);
    for (int x = 0; x < width; ++x, ++p) {
      const uint16_t pixel = row[x];
      const uint32_t r = Widen5((pixel >> 11) & 0x1F);
      const uint32_t g = Widen6((pixel >> 5) & 0x3F);
      const uint32_t b = Widen5(pixel & 0x1F);
      sums.Red += r;
      sums.Green += g;
      sums.Blue += b;
      const bool even = p % 2 == 0;
      // Only the lowest bit is forced: a green of 130 adds 130 on an even pixel and 131 on an odd
      // one, while a blue of 132 adds 133 and 132.
      if (greenRow) sums.MarkedGreen += even ? (g & ~1u) : (g | 1u);
      if (blueRow) sums.MarkedBlue += even ? (b | 1u) : (b & ~1u);
    }
  }
  return sums;
}

std::string ScreenshotStem(platform::TDateTime now) {
  const platform::DateTimeParts t = platform::DecodeDateTime(now);
  return TwoDigits(t.month) + TwoDigits(t.day) + TwoDigits(t.hour) + TwoDigits(t.minute) +
         TwoDigits(t.second);
}

std::string ScreenshotDateLine(platform::TDateTime now, bool simplified) {
  const platform::DateTimeParts t = platform::DecodeDateTime(now);
  // Day 0 of the date-time, 1899-12-30, was a Saturday.
  const auto days = static_cast<int64_t>(std::floor(now));
  // Day 0 gives 6, Saturday, and day 1 gives 0, Sunday. The added 7 keeps days before the epoch in
  // range: day -8 gives -2, then 5, Friday.
  const int weekday = static_cast<int>(((days + 6) % 7 + 7) % 7);
  // Hours 0 and 12 both show as 12; the AM or PM at the end tells them apart.
  const int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
  return DayName(weekday, simplified) + ", " + MonthName(t.month, simplified) + " " +
         std::to_string(t.day) + (simplified ? std::string("日"_gbk) : std::string("日"_b5)) +
         ", " + std::to_string(t.year) + ", " + TwoDigits(hour12) + ":" + TwoDigits(t.minute) +
         ":" + TwoDigits(t.second) + (t.hour < 12 ? " AM" : " PM");
}

// The stem has no year, so a picture from the same second of another year also takes a name. With
// "0303140509" taken, the next one tried is "0303140510".
std::string FreeScreenshotStem(const std::filesystem::path& folder, platform::TDateTime now) {
  for (int i = 0; i < kStemTries; ++i) {
    const std::string stem = ScreenshotStem(now + i * kSecond);
    if (!Exists(folder / (stem + ".bmp")) && !Exists(folder / (stem + ".bft"))) return stem;
  }
  return {};
}

std::filesystem::path SaveScreenshot(const uint16_t* pixels, int width, int height, int pitchBytes,
                                     const std::filesystem::path& photoFolder,
                                     const TScreenshotScene& scene, const std::string& ip,
                                     platform::TDateTime now, bool simplified,
                                     Tft_CheckBmp& record) {
  // Gives each failure its log line and the empty path that callers test for.
  const auto fail = [](const std::string& why) {
    WriteErrorLog("screenshot: " + why);
    return std::filesystem::path();
  };
  if (pixels == nullptr || width <= 0 || height <= 0 || pitchBytes < width * 2)
    return fail("no surface to save");
  std::error_code ec;
  std::filesystem::create_directories(photoFolder, ec);
  if (ec || !std::filesystem::is_directory(photoFolder, ec))
    return fail("the folder " + photoFolder.string() + " cannot be made");
  // A second client in the same folder picks its stem and writes after this one is done.
  const platform::FolderLock hold(photoFolder);
  const std::string stem = FreeScreenshotStem(photoFolder, now);
  if (stem.empty()) return fail("no free file name");

  // The picture with its two lines, in a copy: the back surface stays as the frame drew it.
  std::vector<uint16_t> picture(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(pixels) +
                                                        static_cast<size_t>(y) * pitchBytes);
    std::copy_n(row, width, picture.begin() + static_cast<ptrdiff_t>(y) * width);
  }
  // The copy is packed, without row padding, so from here on its pitch is width * 2 and no longer
  // pitchBytes.
  const TDrawTarget target = PackedTarget(picture.data(), width, height);
  TTextStyle style;
  style.Foreground = 0x0000;
  style.Background = 0xFFFF;
  // Black text on a filled white ground stays readable whatever the scene shows behind it.
  style.Transparent = false;
  // Uses `now` itself, so when earlier stems were taken the printed time can lie before the one in
  // the file name.
  DrawText(target, 0, 0, ScreenshotDateLine(now, simplified), style);
  DrawText(target, 0, kIpLineY, ip, style);

  // The record is filled before anything is written, so a failed save changes it too.
  record.PlayerId = scene.PlayerId;
  record.SceneId = scene.SceneId;
  record.X = scene.X;
  record.Y = scene.Y;
  record.Ip = ip.substr(0, kIpBytes);
  record.Stem = stem.substr(0, kStemBytes);
  record.Sums = SumColours(picture.data(), width, height, width * 2);
  record.SetFigures(scene.Figures);

  const std::filesystem::path sideFile = photoFolder / (stem + ".bft");
  const std::filesystem::path bitmap = photoFolder / (stem + ".bmp");
  std::string error;
  // The side file goes first: if it fails, no bitmap has been made and there is nothing to undo.
  if (!platform::ReplaceFileAtomically(sideFile, ScrambleCheckFile(record.Bytes()), &error))
    return fail(sideFile.string() + ": " + error);
  if (!platform::ReplaceFileAtomically(
          bitmap, platform::EncodeBmp565(picture.data(), width, height, width * 2), &error)) {
    // The side file is already in place by now and has to go, or it would stay without its picture
    // and keep the stem taken.
    RemoveQuietly(sideFile);
    return fail(bitmap.string() + ": " + error);
  }
  return bitmap;
}

void GetPicAndSave2(TForm1& form) {
  platform::Display* display = form.Display();
  if (display == nullptr) return;
  TScreenshotScene scene;
  // Without a player the picture is still taken, and the record's id, scene and position stay 0.
  if (g_Player != nullptr) {
    scene.PlayerId = g_Player->Id;
    scene.SceneId = g_Player->SceneId;
    scene.X = g_Player->PosX;
    scene.Y = g_Player->PosY;
  }
  scene.Figures = SceneFigures();
  const std::filesystem::path photo =
      platform::ResolvePath("photo", platform::PathAccess::kWrite).path;
  if (photo.empty()) {
    WriteErrorLog("screenshot: the photo folder lies outside the program folder");
    return;
  }
  const std::filesystem::path saved =
      SaveScreenshot(display->BackSurface(), platform::kFrameWidth, platform::kFrameHeight,
                     platform::kFramePitch, photo, scene, platform::HostAddressText(),
                     platform::GetClock().Now(), FontVariant == kFontSimplified, CheckBmp());
  if (!saved.empty()) ShowSystemNotice("已存檔到"_b5 + saved.string(), kScreenshotNoticeMs);
}

void SetUpScreenshots(TForm1& form) {
  // The address lookup starts now, so that it has answered by the first picture.
  platform::HostAddressText();
  // The hook keeps a reference to the form, so the form has to outlive it.
  form.InputHooks.Screenshot = [&form] { GetPicAndSave2(form); };
}

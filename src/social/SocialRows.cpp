/*
 * Turns player data into the small pictures of a social row. The drawing functions look their
 * pictures up by name in the shared CachePicDB on each call and skip what it lacks, so no picture
 * index is kept between calls. DressFromFriend draws nothing itself: it only fills in the caller's
 * figure.
 */
#include "social/SocialRows.h"

#include <algorithm>
#include <string>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Human.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "quests/DupMisForm.h"
#include "social/AC_ICQ.h"
#include "support/big5_chars.h"
#include "support/big5_literal.h"

namespace social_rows {

namespace {

// The order is the career number less one, so moving an entry changes the icon and hint of a
// career.
const TCareerIcon kCareers[] = {{"Icon_Asn", "殺手"_b5},       {"Icon_Samurai", "武士"_b5},
                                {"Icon_Knight", "騎士"_b5},    {"Icon_Sage", "智者"_b5},
                                {"Icon_Clergyman", "牧師"_b5}, {"Icon_Prophet", "先知"_b5}};

constexpr size_t kFigureNameBytes = 17;
constexpr int32_t kVipCell = 7, kVipCellHeight = 8;
constexpr uint8_t kKindOtherPlayer = 2;
// The strip holds the ten digits, the percent sign and, below the eleventh cell, the separator.
constexpr int kSeparatorCell = 11;

}  // namespace

// The result points into the static table: callers must not free it and must test it for null.
const TCareerIcon* CareerIcon(int career) {
  return career >= 1 && career <= 6 ? &kCareers[career - 1] : nullptr;
}

void DrawPicture(std::string_view name, int32_t x, int32_t y) {
  if (CachePicDB == nullptr) return;
  const int index = CachePicDB->GetPicIndex(name);
  if (index >= 0) CachePicDB->DrawPic(index, x, y, true);
}

void DrawVipMark(uint8_t vipLevel, TPoint figure, int32_t badgeLeft) {
  const std::string badge = VipBadgePicture(vipLevel);
  if (badge.empty() || CachePicDB == nullptr) return;
  const int index = CachePicDB->GetPicIndex(badge);
  if (index < 0) return;
  const int32_t x = figure.X - badgeLeft;
  const int32_t y = figure.Y + 32 - CachePicDB->GetPicHeight(index);
  CachePicDB->DrawPic(index, x, y, true);
  const int strip = CachePicDB->GetPicIndex(VipDigitStrip(vipLevel));
  // The badge is already drawn by now, so a missing digit strip leaves it without its number.
  if (strip < 0) return;
  int32_t at = x + CachePicDB->GetPicWidth(index);
  for (const char c : std::to_string(vipLevel)) {
    // Level 10 takes "1" from cell 0 (strip x 0 to 7) and "0" from cell 9 (63 to 70).
    const int32_t cell = VipDigitCell(c - '0') * kVipCell;
    CachePicDB->DrawPicRect(strip, at, y + 3, TRect{cell, 0, cell + kVipCell, kVipCellHeight},
                            true);
    at += kVipCell;
  }
}

void DressFromFriend(THuman& figure, const TFriendRecord& record) {
  figure.Id = record.Id;
  figure.Career = record.Career;
  figure.Rebirth = record.Rebirth;
  figure.BodyLook = record.Figure1;
  figure.BodyType = record.BodyType;
  figure.HeadLook = record.Figure2;
  figure.Name = std::string(CutBig5(record.Name, kFigureNameBytes));
  figure.Level = record.Level;
  // The fill must come first, or it would wipe the groups the two calls below write.
  figure.LookPattern.fill(4);
  THumManage::SeparatePatt(figure.LookPattern, record.Look1, 255, 1);
  THumManage::SeparatePatt(figure.LookPattern, record.Look2, 255, 5);
  figure.Element = record.Element;
  figure.VipLevel = record.VipLevel;
  figure.Kind = kKindOtherPlayer;
}

void DrawPageDigits(int32_t page, int32_t pages, int32_t left, int32_t y, bool wideLayout) {
  if (CachePicDB == nullptr) return;
  const int strip = CachePicDB->GetPicIndex("Num_MainInfo");
  if (strip < 0) return;
  const int32_t w = CachePicDB->GetPicWidth(strip);
  const int32_t h = CachePicDB->GetPicHeight(strip) / 11;
  // A strip under 11 pixels high gives h = 0, and nothing is drawn.
  if (w <= 0 || h <= 0) return;
  const auto cell = [&](int n, int32_t x) {
    CachePicDB->DrawPicRect(strip, x, y, TRect{0, h * n, w, h * (n + 1)}, true);
  };
  // Clamped at zero so that no minus sign reaches the digit arithmetic below.
  const std::string first = std::to_string(std::max(page, 0));
  const std::string second = std::to_string(std::max(pages, 0));
  const auto digits = static_cast<int32_t>(first.size());
  int32_t x = left;
  // Wide layout right-aligns the page: with left 100, w 8 and page 12, digits stand at 94 and 102,
  // the separator at 111 and the count from 119.
  if (wideLayout)
    x = left + 10 - w * digits;
  else if (digits == 2)
    x = left + 10 - w;
  for (const char c : first) {
    cell(c - '0', x);
    x += w;
  }
  cell(kSeparatorCell, wideLayout ? left + 11 : x);
  x = wideLayout ? left + 11 + w : left + w * (digits + 1);
  for (const char c : second) {
    cell(c - '0', x);
    x += w;
  }
}

}  // namespace social_rows

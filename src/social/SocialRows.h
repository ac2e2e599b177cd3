#pragma once
// The row drawing the social windows share: the team panel's team and member rows, the
// friends-and-emote window's friend page, the friends window and the couple card all show a
// player as a small figure with a career icon, an element icon, level digits and a VIP
// badge. The pieces live here once so that every window draws them alike.
#include <cstdint>
#include <string>
#include <string_view>

#include "support/geometry.h"

class THuman;
struct TFriendRecord;

namespace social_rows {

// A career's icon and its name as the icon's hint: careers 1..6.
struct TCareerIcon {
  const char* Picture;
  std::string_view Name;
};
// Null for any career outside 1..6 (no icon then).
const TCareerIcon* CareerIcon(int career);

// The picture of that name at the screen point; nothing when the cache does not hold it.
void DrawPicture(std::string_view name, int32_t x, int32_t y);

// The VIP badge of a row: the badge of the level's rank with its left `badgeLeft` pixels left
// of the figure's point and its bottom 32 pixels below it, then the level's decimal digits
// from the digit strip named like the badge (7 x 8 cells, 0 in cell 9, d in cell d - 1).
// Nothing for a level without a rank.
void DrawVipMark(uint8_t vipLevel, TPoint figure, int32_t badgeLeft);

// A figure dressed as a friend record shows him: id, career, rebirth, figure bytes, body
// type, name (17 bytes at most), level, element, VIP level and the look pattern (digit 4,
// then Look1 into group 1 and Look2 into group 5); drawn as another player.
void DressFromFriend(THuman& figure, const TFriendRecord& record);

// "page/pages" in the digits of "Num_MainInfo" (cell width the picture's width w, cell
// height its height div 11, the separator in the cell below the eleventh) with its top at `y`. The
// page's digits start at `left` (left + 10 - w when the page has two digits; left + 10 - w x digits
// in the wide layout), the separator follows them (at left + 11 in the wide layout) and the page
// count starts at left + w x (page digits + 1) (left + 11 + w in the wide layout).
void DrawPageDigits(int32_t page, int32_t pages, int32_t left, int32_t y, bool wideLayout);

}  // namespace social_rows

/*
 * Draws vertical picture strips from one table and hands each out as a bitmap member. For each
 * table entry a canvas as tall as all its frames is made on the key colour, DrawRow paints the
 * frames from top to bottom, and the bitmap is named after the entry. The list of names is read
 * from the same table, so the two results agree in content and order.
 */
#include "effectwriters/effect_pictures.h"

#include <string_view>

#include "picwriters/placeholder_art.h"

namespace effectwriters {

namespace {

constexpr uint32_t kKey = 0x00FF00;

enum class Shape { Round, Leaf, Streak, Star, Puff };

// RowHeight is the height of one frame, so the picture is RowHeight times Rows high: icon_Rains is
// 20 by 160. A Puff strip needs at least two rows, because its growth is divided by Rows - 1.
struct Strip {
  std::string_view Name;
  int Width;
  int RowHeight;
  int Rows;
  uint32_t Colour;
  Shape Look;
};

constexpr Strip kStrips[] = {
    {"icon_leaves", 24, 24, 5, 0xC08030, Shape::Leaf},
    {"icon_leaves_2", 24, 24, 5, 0xD04828, Shape::Leaf},
    {"icon_Snow1", 12, 12, 4, 0xF8F8F8, Shape::Round},
    {"icon_Snow2", 10, 12, 4, 0xE0E8F8, Shape::Round},
    {"icon_Snow3", 16, 16, 4, 0xF0F0F0, Shape::Round},
    {"icon_Rains", 20, 40, 4, 0xA0C8F0, Shape::Streak},
    {"icon_Star1", 48, 48, 11, 0xF8F0A0, Shape::Star},
    {"icon_steam_1", 64, 64, 10, 0xD8D8D8, Shape::Puff},
    {"icon_steam_2", 64, 64, 10, 0xC8C8D0, Shape::Puff},
    {"icon_steam_3", 64, 64, 10, 0xE0D8D0, Shape::Puff},
    {"icon_steam_4", 64, 64, 10, 0xB8C0C8, Shape::Puff},
    {"Icon_Bubble_1", 24, 24, 4, 0x80C0F8, Shape::Round},
    {"Icon_Bubble_2", 16, 16, 4, 0xA0D8F8, Shape::Round},
    {"Icon_Ribbon1", 24, 24, 6, 0xF05080, Shape::Leaf},
    {"Icon_Ribbon2", 24, 24, 6, 0xF0A030, Shape::Leaf},
    {"Icon_Ribbon3", 24, 24, 6, 0x60B0F0, Shape::Leaf},
    {"Icon_Ribbon4", 24, 24, 6, 0xB070E0, Shape::Leaf},
    {"Icon_Ribbon5", 24, 24, 6, 0x60D060, Shape::Leaf},
    {"Icon_Ribbon6", 24, 24, 6, 0xF0F060, Shape::Leaf},
    {"Icon_Candy_1", 24, 24, 5, 0xF070B0, Shape::Round},
    {"Icon_Pouch_1", 32, 32, 4, 0xC09050, Shape::Round},
};

// One frame: the shape turning (or a drop falling and splashing) a little from row to row,
// and the row's number in its corner.
void DrawRow(picwriters::PlaceholderArt& art, const Strip& s, int row) {
  const int top = row * s.RowHeight;
  const int w = s.Width;
  const int h = s.RowHeight;
  switch (s.Look) {
    case Shape::Round:
      art.Ellipse(1, top + 1, w - 2, h - 2, s.Colour);
      break;
    case Shape::Leaf: {
      // For a width of 24 the narrow side runs 2, 7, 12 and then starts again. It is the width of
      // one ellipse and the height of the other, so the two make a cross that thickens.
      const int narrow = 2 + (w / 2 - 2) * (row % 3) / 2;
      art.Ellipse((w - narrow) / 2, top + 1, narrow, h - 2, s.Colour);
      art.Ellipse(1, top + (h - narrow) / 2, w - 2, narrow, s.Colour);
      break;
    }
    case Shape::Streak:
      if (row == 0) {
        // Slanting down to the left, as the drops fall.
        for (int y = 0; y < h; ++y) art.Fill(w - 3 - y * (w - 4) / h, top + y, 3, 1, s.Colour);
      } else {
        // In the 20-wide strip the splash is 6, 13 and 20 wide in rows 1 to 3. The divisor 3 suits
        // four rows; a fifth would be wider than the picture.
        const int spread = w * row / 3;
        art.Ellipse((w - spread) / 2, top + h - 8, spread, 6, s.Colour);
      }
      break;
    case Shape::Star:
      // The mask clears the top bit of each colour channel for a darker bar: 0xF8F0A0 becomes
      // 0x787020. The bar keeps its place in the frame while the disc moves one pixel right and
      // down each row.
      art.Fill(w / 2, top + h / 2 - 1, w / 2 - 2, 2, s.Colour & 0x7F7F7F);
      art.Ellipse(w / 4 - 4 + row, top + h / 4 - 4 + row, 10, 10, s.Colour);
      break;
    case Shape::Puff: {
      // At width 64 the puff grows from 21 in row 0 to 53 in row 9, so the last frame still fits.
      const int grow = w / 3 + (w / 2) * row / (s.Rows - 1);
      art.Ellipse((w - grow) / 2, top + (h - grow) / 2, grow, grow, s.Colour);
      break;
    }
  }
  // Drawn last so that the shape cannot cover the number.
  art.Label(1, top + 1, std::to_string(row), 0x202020);
}

}  // namespace

std::vector<picwriters::Member> SampleEffectPictures() {
  std::vector<picwriters::Member> members;
  for (const Strip& s : kStrips) {
    picwriters::PlaceholderArt art(s.Width, s.RowHeight * s.Rows, kKey);
    for (int row = 0; row < s.Rows; ++row) DrawRow(art, s, row);
    members.push_back({std::string(s.Name) + ".bmp", art.Bmp()});
  }
  return members;
}

std::vector<std::string> SampleEffectPictureNames() {
  std::vector<std::string> names;
  for (const Strip& s : kStrips) names.emplace_back(s.Name);
  return names;
}

}  // namespace effectwriters

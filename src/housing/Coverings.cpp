/*
 * Keeps the floor and wall coverings of a home and turns them into a list of pictures to draw. The
 * setters look up an item's pictures once, when the covering changes. For a frame, DrawCoverings
 * asks CoveringsOfFrame for the list, which gathers the pictures, the dragged item and the cell
 * conversion and leaves the layout to CoveringDraws. The list is in painting order: floor, back
 * wall, side wall, with a lit copy straight after a wall piece the dragged item would cover.
 */
#include "housing/Coverings.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "characters/DZ_Player.h"
#include "characters/FigureNeighbours.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "housing/HomeState.h"
#include "housing/PillarManage.h"
#include "housing/RE_Furniture.h"
#include "housing/UtensilManage.h"
#include "items/se_ItemObject.h"
#include "shell/MiniGameNeighbours.h"
#include "support/seam_calls.h"

namespace {

// Wall covering items and the corner pieces that go with them.
constexpr std::array<std::pair<uint16_t, uint16_t>, 36> kWallCorners{{
    {39041, 39037}, {39042, 39038}, {39043, 39039}, {39044, 39040}, {39064, 39063}, {39128, 39127},
    {39130, 39129}, {39136, 39135}, {39138, 39137}, {39140, 39139}, {39142, 39141}, {39144, 39143},
    {39169, 39168}, {39171, 39170}, {39174, 39173}, {39176, 39175}, {39181, 39180}, {39193, 39192},
    {39195, 39194}, {39197, 39196}, {39199, 39198}, {39213, 39212}, {39311, 39324}, {39312, 39323},
    {39326, 39330}, {39327, 39331}, {39336, 39339}, {39361, 39363}, {39370, 39371}, {39441, 39442},
    {39451, 39452}, {39484, 39485}, {39486, 39487}, {39507, 39508}, {39562, 39563}, {39595, 39596},
}};

// This floor item is stored like the others but gets no picture, so no floor pieces are drawn for
// it.
constexpr uint16_t kBareFloor = 39062;
// The corner piece that goes with having no wall covering.
constexpr uint16_t kBareCorner = 39063;
// The light value that marks a lit copy; 0 marks a normal piece.
constexpr int kDropLight = 20;
constexpr int kPillarCells = TPillarManage::kColumns * TPillarManage::kRows;
// The back wall's pillar row lies this far above the floor's top row in scene cells.
constexpr int32_t kWallRowShift = 27;

// The drawing of a picture of size `size` at the anchor of pillar index `index`; nothing for
// an index outside the pillar grid.
void AddAt(std::vector<TCoveringDraw>& draws, int index, int32_t picture, TPoint size, TPoint view,
           const TAnchorOf& anchor, int light = 0) {
  // Skipping such an index lets the loops below run over the whole floor without checking the
  // edges of the grid themselves.
  if (index < 1 || index > kPillarCells) return;
  const auto [column, row] = TPillarManage::PillarIndexToCell(index);
  const TPoint at = anchor(column, row);
  // Centres the picture on the anchor and lowers it by 15 pixels. A 64 x 48 picture at anchor
  // (400, 300) with the view at (100, 50) goes to x = 400 - 100 - 32 = 268 and y = 300 - 50 - 24 +
  // 15 = 241.
  draws.push_back({picture, at.X - view.X - size.X / 2, at.Y - view.Y - size.Y / 2 + 15, light});
}

}  // namespace

// 0 means that the wall has no corner piece listed; SetWallCovering then keeps the corner it has.
uint16_t WallCornerOf(uint16_t wallItem) {
  for (const auto& [wall, corner] : kWallCorners)
    if (wall == wallItem) return corner;
  return 0;
}

// Works on its arguments alone. Indexes count 16 cells to a row from 1, and floor row `top` is
// pillar row top - 26: for top 30 the first index is 16 * 30 - 431 = 49, which is column 1 of row
// 4.
std::vector<TCoveringDraw> CoveringDraws(const TRect& floor, const TCoveringPictures& pictures,
                                         const TCoveringDrop& drop, TPoint view,
                                         const TAnchorOf& anchor) {
  std::vector<TCoveringDraw> draws;
  const int32_t top = floor.Top;
  // Both edges of the rectangle belong to the floor, hence the + 1.
  const int32_t width = floor.Right - floor.Left + 1;
  const int32_t height = floor.Bottom - floor.Top + 1;
  if (width <= 0 || height <= 0) return draws;
  if (pictures.Floor != -1) {
    // Floor pieces are placed 4 columns and 3 rows apart, so h moves the index by 48 and i by 4.
    for (int32_t h = 1; h <= height / 3; ++h)
      for (int32_t i = 0; i < width / 4; ++i)
        AddAt(draws, 48 * h + 16 * top + 4 * i - 479, pictures.Floor, pictures.FloorSize, view,
              anchor);
    // Leftover rows get one more strip, set back to end at the bottom edge and overlapping the
    // strip before it. With rows 30..36 the strips start at pillar rows 4 and 7, and this one at
    // 16 * 36 - 463 = 113, which is row 8.
    if (height % 3 != 0)
      for (int32_t i = 0; i < width / 4; ++i)
        AddAt(draws, 16 * floor.Bottom + 4 * i - 463, pictures.Floor, pictures.FloorSize, view,
              anchor);
  }
  // The walls need both pictures; without either one the list ends with the floor.
  if (pictures.Wall == -1 || pictures.WallTurned == -1) return draws;
  // Each wall lights only a spot pointed at on it: read as one test for both walls, a piece
  // on one wall would light cells of the other at their corner too.
  const int32_t wallRow = top - kWallRowShift;
  // A spot in column 0 belongs to the side wall and a spot in the row just above the floor to the
  // back wall, so at most one of the two is lit.
  const bool sideLit = drop.Shown && drop.Column == 0 && drop.Row > wallRow;
  const bool backLit = drop.Shown && drop.Column > 0 && drop.Row == wallRow;
  for (int32_t i = 0; i < width; ++i) {
    const int index = 16 * top + i - 431;
    AddAt(draws, index, pictures.Wall, pictures.WallSize, view, anchor);
    // The loop counts from 0 and the spot's columns from 1. A drop at column 3 with width 2 lights
    // i = 2 and i = 3.
    if (backLit && i + 1 >= drop.Column && i + 1 <= drop.Column + drop.Width - 1)
      AddAt(draws, index, pictures.Wall, pictures.WallSize, view, anchor, kDropLight);
  }
  for (int32_t j = 0; j < height; ++j) {
    const int32_t row = top + j - 26;
    const int index = (row - 1) * 16 + 1;
    AddAt(draws, index, pictures.WallTurned, pictures.WallSize, view, anchor);
    // Rows are compared directly here: a drop at row 5 with depth 2 lights rows 5 and 6. The copy
    // follows its normal piece and so lies on top of it.
    if (sideLit && row >= drop.Row && row <= drop.Row + drop.Depth - 1)
      AddAt(draws, index, pictures.WallTurned, pictures.WallSize, view, anchor, kDropLight);
  }
  return draws;
}

namespace {

// The picture of an item's floor (409) or turned (411) picture word; -1 when there is none.
int32_t FurniturePicture(const TUtensilManage& m, uint16_t item, bool turned) {
  const TFurnitureItem f = FurnitureItemOf(m.Items, item);
  const uint16_t number = turned ? f.TurnedPicture : f.FloorPicture;
  // Picture word 0 means that the item has no such picture, and a missing lookup function gives
  // the same -1.
  if (!m.PictureIndex || number == 0) return -1;
  return m.PictureIndex(std::to_string(number));
}

TPoint SizeOf(const TUtensilManage& m, int32_t picture) {
  return picture >= 0 && m.PictureSize ? m.PictureSize(picture) : TPoint{};
}

}  // namespace

void TUtensilManage::SetFloorCovering(uint16_t item) {
  FloorCoveringItem = item;
  FloorCoveringPicture =
      item == 0 || item == kBareFloor ? -1 : FurniturePicture(*this, item, false);
}

void TUtensilManage::SetWallCovering(uint16_t item) {
  WallCoveringItem = item;
  if (item != 0) {
    WallCoveringPicture = FurniturePicture(*this, item, false);
    WallCoveringTurnedPicture = FurniturePicture(*this, item, true);
    // A wall without a listed corner leaves the former corner item in place. Wall 39041, for
    // example, brings corner 39037.
    if (const uint16_t corner = WallCornerOf(item); corner != 0) WallCornerItem = corner;
  } else {
    WallCoveringPicture = WallCoveringTurnedPicture = -1;
    WallCornerItem = kBareCorner;
  }
  // Comes after both branches because each may have changed the corner item.
  WallCornerPicture = FurniturePicture(*this, WallCornerItem, false);
}

std::vector<TCoveringDraw> TUtensilManage::CoveringsOfFrame(int32_t viewX, int32_t viewY) const {
  // Coverings are drawn on home floors 0 and 1, and not during a mini game. This test also guards
  // the pointers and the FloorRect index used below.
  if (RunningMiniGame() != 0 || !Grid || !g_Player || g_Player->HomeFloor > 1) return {};
  TCoveringPictures pictures;
  if (FloorCoveringItem != 0 && FloorCoveringPicture != -1) {
    pictures.Floor = FloorCoveringPicture;
    pictures.FloorSize = SizeOf(*this, FloorCoveringPicture);
  }
  if (WallCoveringItem != 0) {
    pictures.Wall = WallCoveringPicture;
    pictures.WallTurned = WallCoveringTurnedPicture;
    // The size of the unturned picture serves both walls.
    pictures.WallSize = SizeOf(*this, WallCoveringPicture);
  }
  TCoveringDrop drop;
  if (DragItem && DragItem->Visible) {
    const TFurnitureItem item =
        FurnitureItemOf(Items, EffectiveFurnitureId(Items, DragItem->ItemId));
    const bool turned = DragItem->WallSide != 0;
    // On the side wall the item stands turned, so its width and depth change places: a 3 x 1 item
    // covers 1 column and 3 rows.
    drop = {true, DragItem->WallSpot[0], DragItem->WallSpot[1],
            turned ? item.FootDepth : item.FootWidth, turned ? item.FootWidth : item.FootDepth};
  }
  const TRE_FurnitureMng& grid = *Grid;
  const auto anchor = [&grid](int column, int row) {
    // Pillar cells are shifted by 28 columns and 26 rows to reach scene cells, so pillar cell (1,
    // 4) is scene cell (29, 30).
    const Point3 at = grid.CellToScreen({column + 28, row + 26, 1});
    return TPoint{at.x, at.y};
  };
  return CoveringDraws(grid.FloorRect[g_Player->HomeFloor], pictures, drop, {viewX, viewY}, anchor);
}

void TUtensilManage::DrawCoverings(int32_t viewX, int32_t viewY, const TDrawTarget& target) {
  if (!CachePicDB) return;
  // Drawn in list order, since later pictures must cover earlier ones.
  for (const TCoveringDraw& d : CoveringsOfFrame(viewX, viewY)) {
    if (d.Light == 0) {
      CachePicDB->DrawPicToBuf(d.Picture, d.X, d.Y, target);
    } else {
      const TRect whole =
          Bounds(0, 0, CachePicDB->GetPicWidth(d.Picture), CachePicDB->GetPicHeight(d.Picture));
      CachePicDB->DrawPicRectAlpha(d.Picture, d.X, d.Y, whole, d.Light, target);
    }
  }
}

namespace {

void Preload(TUtensilManage& m, size_t entry, uint16_t item, bool turned) {
  m.PreloadPictures[entry] = FurniturePicture(m, item, turned);
}

}  // namespace

void TUtensilManage::PreloadFloorPictures() {
  // The first entry tells whether the group was looked up before. If its picture was not found it
  // stays -1, and the next call looks the group up again.
  if (PreloadPictures[1] != -1) return;
  for (uint16_t i = 0; i < 4; ++i) Preload(*this, 1u + i, static_cast<uint16_t>(39033 + i), false);
}

void TUtensilManage::PreloadCornerPictures() {
  if (PreloadPictures[37] != -1) return;
  constexpr std::array<uint16_t, 9> kCorners{39037, 39038, 39039, 39040, 39063,
                                             39127, 39129, 39135, 39137};
  // The nine corners fill entries 37..45, in the order of the array.
  for (size_t i = 0; i < kCorners.size(); ++i) Preload(*this, 37 + i, kCorners[i], false);
}

void TUtensilManage::PreloadWallPictures() {
  if (PreloadPictures[11] != -1) return;
  // Fills two groups from the same four items, 39041..39044: the turned pictures in entries 11..14
  // and the unturned ones in 24..27.
  for (uint16_t i = 0; i < 4; ++i) {
    Preload(*this, 11u + i, static_cast<uint16_t>(39041 + i), true);
    Preload(*this, 24u + i, static_cast<uint16_t>(39041 + i), false);
  }
}

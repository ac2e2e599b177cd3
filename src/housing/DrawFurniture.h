#pragma once
// The furniture painter the game flow keeps beside the player's home grid: it holds the grid
// picture `Pic\Grid.bmp` (its transparent colour the colour of its pixel (0, 0)), the
// player's current grid and the view position of each frame on a house floor. It draws
// nothing itself: the scene draws the furniture.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class TFItem;
class TRE_FurnitureMng;

class TRE_DrawFurniture {
 public:
  explicit TRE_DrawFurniture(const TFItem* itemTable) : ItemTable(itemTable) {}

  // Reads the picture (a game path through the path resolver); false when the file is
  // missing or no bitmap this reader takes, and the painter then keeps no picture.
  bool LoadPicture(std::string_view fileName);
  // Keeps the frame's view position; nothing without a grid or a picture.
  void Show(int32_t viewX, int32_t viewY);

  bool HasPicture() const { return !Pixels.empty(); }

  const TFItem* ItemTable = nullptr;
  TRE_FurnitureMng* Grid = nullptr;
  int32_t ViewX = 0;
  int32_t ViewY = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  uint16_t KeyColour = 0;
  std::vector<uint16_t> Pixels;  // top row first
};

// The painter, made on the first map load; null before.
TRE_DrawFurniture* FurniturePainter();
// The first map load makes the painter and loads its picture; every map load hands it the
// player's new grid.
void PointPainterAtGrid(TRE_FurnitureMng* grid, const TFItem* items);

/*
 * Keeps one furniture painter for the whole program, made on the first call of PointPainterAtGrid
 * and pointed at the current grid on that and each later call. The grid is borrowed, so it must be
 * handed over again whenever it is made anew.
 */
#include "housing/DrawFurniture.h"

#include <string>

#include "graphics/se_BmpDecode.h"
#include "platform/files.h"

namespace {

constexpr std::string_view kGridPicture = "Pic\\Grid.bmp";

std::unique_ptr<TRE_DrawFurniture>& Painter() {
  static std::unique_ptr<TRE_DrawFurniture> painter;
  return painter;
}

}  // namespace

bool TRE_DrawFurniture::LoadPicture(std::string_view fileName) {
  const platform::ResolvedPath path = platform::ResolvePath(fileName);
  std::string bytes;
  TBmpInfo info;
  if (!path.found() || !platform::ReadWholeFile(path.path, bytes) || !ReadBmpInfo(bytes, info))
    return false;
  // Decoding goes into a local buffer and the members change only after it succeeds, so a failed
  // load leaves the painter as it was.
  std::vector<uint16_t> pixels(static_cast<size_t>(info.width) * static_cast<size_t>(info.height));
  if (!DecodeBmp565(bytes, 0, pixels.data(), info.width, info.height)) return false;
  Pixels = std::move(pixels);
  Width = info.width;
  Height = info.height;
  KeyColour = Pixels[0];
  return true;
}

void TRE_DrawFurniture::Show(int32_t viewX, int32_t viewY) {
  if (!Grid || !HasPicture()) return;
  ViewX = viewX;
  ViewY = viewY;
}

TRE_DrawFurniture* FurniturePainter() {
  return Painter().get();
}

void PointPainterAtGrid(TRE_FurnitureMng* grid, const TFItem* items) {
  std::unique_ptr<TRE_DrawFurniture>& painter = Painter();
  if (!painter) {
    painter = std::make_unique<TRE_DrawFurniture>(items);
    painter->LoadPicture(kGridPicture);
  }
  painter->Grid = grid;
}

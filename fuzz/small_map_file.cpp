// The explored small map's user\Map\<n>.MapData read against a map of three pieces (one of
// them without cells, one partly outside the buffer): whatever the bytes, a file that is read
// writes back the same explored state, and one that is not leaves nothing explored.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "world/Se_SmallMap.h"

namespace {

TMapInfo Piece(int32_t x, int32_t y, int16_t columns, int16_t rows) {
  TMapInfo piece;
  piece.PicName = "501";
  piece.X = x;
  piece.Y = y;
  piece.Columns = columns;
  piece.Rows = rows;
  piece.Seen.assign(size_t(columns) * size_t(rows), 0);
  return piece;
}

TSe_SmallMap FreshMap() {
  TSe_SmallMap small(154, 115);
  small.MakeBuffer(2000, 1600);
  small.Pieces = {Piece(0, 0, 3, 2), Piece(8, 0, 0, 0), Piece(120, 96, 4, 3)};
  return small;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  TSe_SmallMap small = FreshMap();
  if (!small.ReadFileBytes(bytes)) {
    for (const TMapInfo& piece : small.Pieces) {
      if (piece.AllSeen) __builtin_trap();
      for (uint8_t seen : piece.Seen) {
        if (seen) __builtin_trap();
      }
    }
    for (uint16_t pixel : small.Buffer) {
      if (pixel) __builtin_trap();
    }
    return 0;
  }
  const std::string saved = small.FileBytes();
  TSe_SmallMap again = FreshMap();
  if (!again.ReadFileBytes(saved) || again.FileBytes() != saved) __builtin_trap();
  return 0;
}

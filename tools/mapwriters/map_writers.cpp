/*
 * Turns specs into the bytes of a map entry or a ground-object description, field by field through
 * a writer that appends to the returned string. The order of the calls is the format, since no
 * section carries a tag. Each list's count is capped to its field first, and that capped count
 * also bounds the loop, so count and records agree.
 */
#include "mapwriters/map_writers.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "support/ByteStream.h"

namespace mapwriters {
namespace {

// Clamps because a bare cast would wrap: 300 items in a uint8_t field give 255, not 44.
template <typename Field, typename Container>
Field CountOf(const Container& items) {
  return static_cast<Field>(std::min<size_t>(items.size(), std::numeric_limits<Field>::max()));
}

}  // namespace

uint8_t WalkValue(char cell) {
  switch (cell) {
    case '.':
      return 0;
    case '#':
      return 1;
    case 'w':
      return 2;
    case 'N':
      return 4;
    case '~':
      return 8;
    case 'x':
      return 16;
    default:
      // A space throws too, so gaps inside a line must be drawn with a listed character.
      throw std::invalid_argument(std::string("walk grid character ") + cell);
  }
}

std::string MakeMapEntry(const MapEntrySpec& spec) {
  std::string out;
  TByteWriter w(out);
  w.PutI32(spec.Width);
  w.PutI32(spec.Height);
  const uint8_t pieces = CountOf<uint8_t>(spec.Pieces);
  w.PutU8(pieces);
  for (size_t i = 0; i < pieces; ++i) {
    w.PutU16(spec.Pieces[i].PicId);
    w.PutU16(spec.Pieces[i].X);
    w.PutU16(spec.Pieces[i].Y);
  }

  size_t columns = 0;
  for (const std::string& line : spec.Walk) columns = std::max(columns, line.size());
  columns = std::min<size_t>(columns, 0xFFFF);
  const uint16_t rows = CountOf<uint16_t>(spec.Walk);
  w.PutU16(static_cast<uint16_t>(columns));
  w.PutU16(rows);
  // Cells go out column by column although Walk holds rows: the lines ".#" and "w" give 0, 2, 1,
  // 1, the last being the short line's filler.
  for (size_t c = 0; c < columns; ++c) {
    for (size_t r = 0; r < rows; ++r) {
      const std::string& line = spec.Walk[r];
      w.PutU8(c < line.size() ? WalkValue(line[c]) : 1);
    }
  }

  const uint16_t points = CountOf<uint16_t>(spec.SoundPoints);
  w.PutU16(points);
  for (size_t i = 0; i < points; ++i) {
    const SoundPointSpec& p = spec.SoundPoints[i];
    w.PutU16(p.X);
    w.PutU16(p.Y);
    w.PutU8(p.Sound);
    w.PutU8(p.Radius);
  }

  const uint16_t objects = CountOf<uint16_t>(spec.Objects);
  w.PutU16(objects);
  for (size_t i = 0; i < objects; ++i) {
    w.PutI32(spec.Objects[i].Id);
    w.PutI16(spec.Objects[i].X);
    w.PutI16(spec.Objects[i].Y);
  }

  w.PutU8(spec.Unused1);
  w.PutU8(spec.Unused2);
  const uint8_t regions = CountOf<uint8_t>(spec.Regions);
  w.PutU8(regions);
  for (size_t i = 0; i < regions; ++i) {
    const RegionSpec& r = spec.Regions[i];
    w.PutU8(r.Number);
    w.PutU16(r.Left);
    w.PutU16(r.Top);
    w.PutU16(r.Right);
    w.PutU16(r.Bottom);
  }

  w.PutShortString(spec.Name, 9);
  w.PutI32(spec.Unused3);
  w.PutI32(spec.Unused4);
  w.PutU8(spec.Red);
  w.PutU8(spec.Green);
  w.PutU8(spec.Blue);

  // No presence byte is written: without a layer the entry ends after the blue byte.
  if (spec.TileLayer) {
    const TileLayerSpec& layer = *spec.TileLayer;
    w.PutU8(layer.Mode);
    w.PutU8(layer.Rows);
    w.PutU8(layer.Columns);
    // Rows and Columns decide the count, so surplus tiles are dropped: 2 x 3 with 8 tiles writes
    // 6.
    const size_t count = size_t{layer.Rows} * layer.Columns;
    for (size_t i = 0; i < count; ++i) {
      const TileSpec tile = i < layer.Tiles.size() ? layer.Tiles[i] : TileSpec{};
      w.PutU16(tile.BaseNumber);
      w.PutU16(tile.OverlayNumber);
      w.PutU8(tile.BaseLetter);
      w.PutU8(tile.OverlayAddend);
      w.PutU8(tile.OverlayLetter);
      w.PutI32(tile.OverlayDepth);
    }
  }
  return out;
}

std::string MakeWem(const WemSpec& spec) {
  std::string out;
  TByteWriter w(out);
  w.PutI32(spec.PicId);
  w.PutI32(spec.Kept);
  w.PutI32(spec.AnchorCells);
  w.PutU8(spec.FrameCount);
  w.PutU16(spec.FrameTime);
  w.PutU16(spec.Width);
  w.PutU16(spec.Height);
  w.PutU8(spec.Alpha);
  w.PutU8(spec.Level);
  // The fields above take 21 bytes, so only the length shows whether this last byte exists.
  if (spec.StartFrame) w.PutU8(*spec.StartFrame);
  return out;
}

}  // namespace mapwriters

// One ground-object description (a member of Data\Wem.MMG) from arbitrary bytes, then the
// object's drawing, frames and tests.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/se_BmpCacheAndDraw.h"
#include "shell/DZ_GameGlobals.h"
#include "support/ByteStream.h"
#include "world/CY_Map.h"
#include "world/MapNeighbours.h"
#include "world/se_GroundObj.h"

namespace {

// A 24-bit bitmap of width x height in one colour, its top-left pixel near black (the
// half-transparent mark), so that the corpus's pictures exist.
std::string Bitmap(int width, int height) {
  const int stride = (width * 3 + 3) & ~3;
  std::string out;
  TByteWriter w(out);
  w.PutBytes("BM");
  w.PutU32(static_cast<uint32_t>(54 + stride * height));
  w.PutU32(0);
  w.PutU32(54);
  w.PutU32(40);
  w.PutI32(width);
  w.PutI32(height);
  w.PutU16(1);
  w.PutU16(24);
  w.PutZeros(24);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x)
      w.PutBytes(y == height - 1 && x == 0 ? "\0\0\0" : "\x60\x80\xA0");
    w.PutZeros(size_t(stride - width * 3));
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TSe_CachePicDB cache;
  static TMap* map = [] {
    for (const char* name : {"11501", "11013", "11502"})
      cache.RegisterBmpStream(Bitmap(16, 64), name, true, 0);
    return new TMap();
  }();
  static std::vector<uint16_t> pixels(size_t{800} * 600);
  CachePicDB = &cache;
  ScreenWidth = 800;
  ScreenHeight = 600;
  const TDrawTarget frame = PackedTarget(pixels.data(), 800, 600);

  TGroundObj& object = map->GroundObject(1);
  map->GroundObjectCount = 1;
  object.Clear();
  object.X = 100;
  object.Y = 100;
  object.ReadWem(std::string_view(reinterpret_cast<const char*>(data), size));
  if (object.Framed == 1 && (object.FrameCount == 0 || object.SrcH > object.Height))
    __builtin_trap();
  for (uint32_t stamp = 0; stamp < 2000; stamp += 250) {
    FrameStamp = stamp;
    object.DrawTo(frame);
    object.DrawInMovie(frame);
  }
  object.DrawTestBox(frame);
  object.IsNearPlayer();
  object.IsInView();
  map->LoadGroundObjectPicture(1);
  map->DrawGroundObjectsByDepth(frame);
  return 0;
}

/*
 * Keeps one atomic byte count for decoded pictures and, once it passes a threshold, releases the
 * named pictures a cache holds.
 */
#include "graphics/pic_cache_bytes.h"

#include <atomic>

#include "graphics/se_BmpCacheAndDraw.h"

namespace {

std::atomic<int64_t> g_bytes{0};

}  // namespace

void AdjustPicCacheBytes(int kind, int64_t bytes) {
  int64_t current = g_bytes.load();
  int64_t next;
  // A failed exchange reloads current, so the clamped sum is worked out afresh.
  do {
    next = kind == 0 ? current + bytes : current - bytes;
    if (next < 0) next = 0;
  } while (!g_bytes.compare_exchange_weak(current, next));
}

int64_t GetPicCacheBytes() {
  return g_bytes.load();
}

int TrimPicCache(TSe_CachePicDB& cache, int64_t threshold, const std::vector<std::string>& names) {
  // Tested once, before the loop: the rest of the list is released even after the total has
  // dropped below the threshold.
  if (GetPicCacheBytes() <= threshold) return 0;
  int released = 0;
  for (const std::string& name : names) {
    int index = cache.FindPicIndex(name);
    if (index < 0) continue;
    cache.ReleasePic(index);
    ++released;
  }
  return released;
}

#pragma once
// A picture's index in the picture cache, loaded from the picture archives first where the
// cache lacks it: -1 without a cache, or where no archive holds the picture.
#include <string_view>

#include "graphics/se_BmpCacheAndDraw.h"

inline int LoadedPicIndex(std::string_view name) {
  if (!CachePicDB) return -1;
  int index = CachePicDB->GetPicIndex(name);
  if (index == -1) {
    CachePicDB->LoadFromMrg(name, 0, false, 0);
    index = CachePicDB->GetPicIndex(name);
  }
  return index;
}

#include "ui/kept_picture.h"

#include "graphics/se_BmpCacheAndDraw.h"

int32_t TKeptPicture::Index() {
  if (CachePicDB == nullptr) return -1;
  // A picture released from the cache keeps its index but is no longer held under its name;
  // its pixels' stamp changes as it goes, so a changed stamp has the name looked up again.
  if (index_ < 0 || generation_ != CachePicDB->Generation() ||
      stamp_ != CachePicDB->PicPixelsStamp(index_)) {
    generation_ = CachePicDB->Generation();
    index_ = CachePicDB->GetPicIndex(name_);
    stamp_ = CachePicDB->PicPixelsStamp(index_);
  }
  return index_;
}

int32_t TKeptPicture::Index(std::string_view name) {
  if (name != name_) {
    name_ = name;
    index_ = -1;
  }
  return Index();
}

void TKeptPicture::Draw(int32_t x, int32_t y) {
  const int32_t index = Index();
  if (index >= 0) CachePicDB->DrawPic(index, x, y, true);
}

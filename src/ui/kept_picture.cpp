#include "ui/kept_picture.h"

#include "graphics/se_BmpCacheAndDraw.h"

int32_t TKeptPicture::Index() {
  if (CachePicDB == nullptr) return -1;
  if (index_ < 0 || generation_ != CachePicDB->Generation()) {
    generation_ = CachePicDB->Generation();
    index_ = CachePicDB->GetPicIndex(name_);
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

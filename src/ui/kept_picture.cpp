#include "ui/kept_picture.h"

#include "graphics/se_BmpCacheAndDraw.h"

int32_t TKeptPicture::Index() {
  if (CachePicDB == nullptr) return -1;
  const uint64_t generation = CachePicDB->Generation();
  if (generation_ == generation) {
    // A name the cache did not hold can only be found once something was registered since.
    if (index_ < 0 && registrations_ == CachePicDB->Registrations()) return -1;
    // A picture released from the cache keeps its index but is no longer held under its
    // name; its pixels' stamp changes as it goes, so a changed stamp has the name looked up
    // again.
    if (index_ >= 0 && stamp_ == CachePicDB->PicPixelsStamp(index_)) return index_;
  }
  generation_ = generation;
  registrations_ = CachePicDB->Registrations();
  index_ = CachePicDB->GetPicIndex(name_);
  stamp_ = CachePicDB->PicPixelsStamp(index_);
  return index_;
}

int32_t TKeptPicture::Index(std::string_view name) {
  if (name != name_) {
    name_ = name;
    index_ = -1;
    generation_ = 0;  // looked up at once
  }
  return Index();
}

void TKeptPicture::Draw(int32_t x, int32_t y) {
  const int32_t index = Index();
  if (index >= 0) CachePicDB->DrawPic(index, x, y, true);
}

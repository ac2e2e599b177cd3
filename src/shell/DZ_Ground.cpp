/*
 * Loads the login background once, at construction, and draws it with the logo at every frame. The
 * constructor keeps only pictures that decode, so Draw works with whatever is left, even nothing.
 * The logo comes from the shared picture cache instead, and its index is remembered after the
 * first successful lookup.
 */
#include "shell/DZ_Ground.h"

#include <algorithm>
#include <string>

#include "graphics/kx_draw.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_jil.h"
#include "platform/display.h"
#include "support/UG_StaticErrorLogProcess.h"

TGround* Ground = nullptr;

namespace {

constexpr int kPictureCount = 1;
constexpr const char* kLogoName = "Icon_LoginLogo_1";

}  // namespace

TGround::TGround() {
  for (int n = 1; n <= kPictureCount; ++n) {
    const std::string path = "pic\\LogPic" + std::to_string(n) + ".jpg";
    TIJL_JpgToBmp jpeg;
    if (!jpeg.OpenFile(path)) {
      WriteErrorLog(path + ": the login background cannot be read");
      // A skipped file leaves no gap, so positions in pictures_ need not match the file numbers.
      continue;
    }
    // Only what the screen can show is decoded, whatever size the file declares.
    TPicture picture;
    picture.width = std::min(jpeg.Width(), platform::kFrameWidth);
    picture.height = std::min(jpeg.Height(), platform::kFrameHeight);
    picture.pixels = jpeg.DecodeBanded(TRect{0, 0, picture.width, picture.height}, 0);
    if (!picture.pixels) {
      WriteErrorLog(path + ": the login background cannot be decoded");
      continue;
    }
    pictures_.push_back(std::move(picture));
  }
  // The number is drawn modulo the count, so any start works; the first is as good as any.
  PictureNumber = 0;
}

void TGround::Draw(const TDrawTarget& back, bool canDraw) {
  if (canDraw && !pictures_.empty()) {
    // The modulo is safe only behind the empty test above.
    const TPicture& picture = pictures_[static_cast<size_t>(PictureNumber) % pictures_.size()];
    kx_Normal_Blt(back, PackedSource(picture.pixels.get(), picture.width, picture.height), X, Y,
                  TRect{0, 0, picture.width, picture.height});
  }
  if (!CachePicDB) return;
  if (LogoIndex == -1) LogoIndex = CachePicDB->GetPicIndex(kLogoName);
  if (LogoIndex != -1) {
    // Placed by its own width, so the logo ends exactly at the right edge.
    CachePicDB->DrawPic(LogoIndex, platform::kFrameWidth - CachePicDB->GetPicWidth(LogoIndex), 0,
                        true, 0);
  }
}

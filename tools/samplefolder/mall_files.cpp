#include "samplefolder/sample_folder.h"
#include "uipics/mall_pictures.h"

namespace samplefolder {

// The item mall's pictures under the sample skins (the mall reads the white one).
bool WriteMallFiles(const TSampleContext& context, std::string* error) {
  return WriteSkinnedPictures(context, uipics::MallPictures(), error);
}

}  // namespace samplefolder

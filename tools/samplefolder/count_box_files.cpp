#include "samplefolder/sample_folder.h"
#include "uipics/item_pictures.h"

namespace samplefolder {

// The count box's pictures under the three sample skins, as the boxes' are.
bool WriteCountBoxFiles(const TSampleContext& context, std::string* error) {
  return WriteSkinnedPictures(context, uipics::CountBoxPictures(), error);
}

}  // namespace samplefolder

#include "samplefolder/sample_folder.h"
#include "uipics/service_pictures.h"

namespace samplefolder {

// The character service windows' pictures under the three sample skins, as the boxes' are.
bool WriteServiceFiles(const TSampleContext& context, std::string* error) {
  return WriteSkinnedPictures(context, uipics::ServicePictures(), error);
}

}  // namespace samplefolder

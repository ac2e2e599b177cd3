#include "samplefolder/sample_folder.h"
#include "uipics/pet_pictures.h"

namespace samplefolder {

// The pet windows' pictures under the three sample skins, as the boxes' are.
bool WritePetFiles(const TSampleContext& context, std::string* error) {
  return WriteSkinnedPictures(context, uipics::PetWindowPictures(), error);
}

}  // namespace samplefolder

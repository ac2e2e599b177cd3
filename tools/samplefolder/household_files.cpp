#include "samplefolder/sample_folder.h"
#include "uipics/household_pictures.h"

namespace samplefolder {

// The household windows' pictures under the three sample skins.
bool WriteHouseholdFiles(const TSampleContext& context, std::string* error) {
  return WriteSkinnedPictures(context, uipics::HouseholdPictures(), error);
}

}  // namespace samplefolder

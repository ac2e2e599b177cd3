#include <string>

#include "samplefolder/sample_folder.h"
#include "uipics/arena_pictures.h"

namespace samplefolder {

// The PK arena window's and the cooperative battle windows' pictures under the sample skins.
bool WriteArenaFiles(const TSampleContext& context, std::string* error) {
  return WriteSkinnedPictures(context, uipics::ArenaPictures(), error);
}

}  // namespace samplefolder

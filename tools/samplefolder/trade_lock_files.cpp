#include "samplefolder/sample_folder.h"
#include "uipics/trade_lock_pictures.h"

namespace samplefolder {

// The trade safety lock windows' pictures under the three sample skins, as the boxes' are.
bool WriteTradeLockFiles(const TSampleContext& context, std::string* error) {
  return WriteSkinnedPictures(context, uipics::TradeLockPictures(), error);
}

}  // namespace samplefolder

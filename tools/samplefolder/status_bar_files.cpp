#include "samplefolder/sample_folder.h"
#include "uipics/status_bar_pictures.h"

namespace samplefolder {

// The status bar's, small pet panel's and hot-key bar's pictures under the sample skins.
bool WriteStatusBarFiles(const TSampleContext& context, std::string* error) {
  return WriteSkinnedPictures(context, uipics::StatusBarPictures(), error);
}

}  // namespace samplefolder

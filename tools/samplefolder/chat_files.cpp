// The chat window's and the input bar's pictures under the default skin.
#include "samplefolder/sample_folder.h"
#include "uipics/chat_pictures.h"

namespace samplefolder {

bool WriteChatFiles(const TSampleContext& context, std::string* error) {
  for (const uipics::TNamedPicture& p : uipics::ChatPictures()) {
    if (!WriteSampleFile(context, "menu/skins/default/" + p.Name + ".bmp",
                         uipics::MakeChatPictureBmp(p), error))
      return false;
  }
  return true;
}

}  // namespace samplefolder

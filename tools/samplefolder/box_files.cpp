#include "samplefolder/sample_folder.h"
#include "uipics/box_pictures.h"

namespace samplefolder {

// The pictures under the default skin, the white skin lighter and the blue one with other
// colours; the list names a third skin whose folder is not written.
bool WriteSkinnedPictures(const TSampleContext& context,
                          const std::vector<uipics::TNamedPicture>& pictures, std::string* error) {
  for (const uipics::TNamedPicture& p : pictures) {
    const std::string file = p.Name + ".bmp";
    if (!WriteSampleFile(context, "menu/skins/default/" + file, uipics::MakePlaceholderBmp(p),
                         error) ||
        !WriteSampleFile(context, "menu/skins/white/" + file,
                         uipics::MakeTintedPlaceholderBmp(p, true), error) ||
        !WriteSampleFile(context, "menu/skins/blue/" + file,
                         uipics::MakeTintedPlaceholderBmp(p, false), error)) {
      return false;
    }
  }
  return true;
}

bool WriteBoxFiles(const TSampleContext& context, std::string* error) {
  if (!WriteSkinnedPictures(context, uipics::BoxPictures(), error)) return false;
  for (const uipics::TNamedPicture& p : uipics::BoxPicFolderPictures()) {
    if (!WriteSampleFile(context, "pic/" + p.Name + ".bmp", uipics::MakePlaceholderBmp(p), error))
      return false;
  }
  return WriteSampleFile(context, "menu/skins/Skins.Flst",
                         uipics::MakeSkinList(uipics::SampleSkinList()), error);
}

}  // namespace samplefolder

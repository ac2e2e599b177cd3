// The GPS window's skin and its set-point button (the teleport button and the arrows are
// the mission and compound windows' pictures), and the vehicle teleporter's own window
// picture (read from pic\, not from a skin) with its two way-kind icons.
#include <string>
#include <vector>

#include "sample_folder.h"
#include "uipics/toolkit_pictures.h"

namespace samplefolder {

namespace {

using uipics::TCut;
using uipics::TNamedPicture;

std::vector<TNamedPicture> GpsPictures() {
  return {
      {"Form_GPS", 223, 223, TCut::Plain, 1, 0},
      {"Btn_SetPoint", 56, 60, TCut::StateRows, 3, 0},
      {"Icon_Submarine", 24, 24, TCut::Plain, 1, 0},
      {"Icon_LandingCraft", 24, 24, TCut::Plain, 1, 0},
  };
}

}  // namespace

bool WriteGpsFiles(const TSampleContext& context, std::string* error) {
  if (!WriteSkinnedPictures(context, GpsPictures(), error)) return false;
  const TNamedPicture window{"From_Transmi", 290, 459, TCut::Plain, 1, 0};
  return WriteSampleFile(context, "pic/From_Transmi.bmp", uipics::MakePlaceholderBmp(window),
                         error);
}

}  // namespace samplefolder

// The emote window's emotion and set-up pages and the chat line's copy pop-up: the action
// strips (square frames), the bar's blank slot, the phrase buttons, the twelve star signs,
// the heart (two frames) and the pop-up's two buttons; the window's page frames and tabs. The
// emotes E101..E124 are the figure effects' own, the check box the boxes' own.
#include <string>
#include <vector>

#include "samplefolder/sample_folder.h"
#include "uipics/emote_window_pictures.h"
#include "uipics/toolkit_pictures.h"

namespace samplefolder {
namespace {

using uipics::TCut;

std::vector<uipics::TNamedPicture> EmotePictures() {
  std::vector<uipics::TNamedPicture> pictures;
  for (int n = 1; n <= 24; ++n)
    pictures.push_back({"btn_Action_" + std::to_string(n), 32, 32 * 3, TCut::Frames, 3, 0});
  pictures.push_back({"btn_blank4", 32, 32, TCut::Plain, 1, 0});
  for (int k = 1; k <= 5; ++k)
    pictures.push_back({"Btn_ctrl" + std::to_string(k) + "_1", 42, 48, TCut::StateRows, 3, 0});
  for (int n = 1; n <= 12; ++n)
    pictures.push_back({"SunSign_" + std::to_string(n) + "_1", 174, 143, TCut::Plain, 1, 0});
  pictures.push_back({"icon_Jumpheart_1", 24, 48, TCut::Frames, 2, 0});
  pictures.push_back({"Btn_Copy", 43, 60, TCut::StateRows, 3, 0});
  pictures.push_back({"Btn_Cancel_4", 43, 60, TCut::StateRows, 3, 0});
  return pictures;
}

}  // namespace

bool WriteEmoteFiles(const TSampleContext& context, std::string* error) {
  return WriteSkinnedPictures(context, EmotePictures(), error) &&
         WriteSkinnedPictures(context, uipics::EmoteWindowPictures(), error);
}

}  // namespace samplefolder

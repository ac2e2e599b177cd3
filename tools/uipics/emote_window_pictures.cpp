#include "uipics/emote_window_pictures.h"

namespace uipics {

const std::vector<TNamedPicture>& EmoteWindowPictures() {
  static const std::vector<TNamedPicture> pictures = {
      // The window's frame of each page, 356 x 493.
      {"Form_Emotion_1", 356, 493, TCut::Plain, 1, 0},
      {"Form_Friend_2", 356, 493, TCut::Plain, 1, 0},
      {"Form_setup_1", 356, 493, TCut::Plain, 1, 0},
      // The page tabs (66 x 21), then the friend page's buttons (61 x 20).
      {"Btn_FriendIcon_1", 66, 63, TCut::StateRows, 3, 0},
      {"Btn_EmuationalIcon_1", 66, 63, TCut::StateRows, 3, 0},
      {"Btn_setup_2", 66, 63, TCut::StateRows, 3, 0},
      {"btn_sendmail_3", 61, 60, TCut::StateRows, 3, 0},
      {"btn_delFriend_1", 61, 60, TCut::StateRows, 3, 0},
      // The set-up page's hidden state buttons (43 x 20) and the heart switch (39 x 20).
      {"Btn_onstate1_1", 43, 60, TCut::StateRows, 3, 0},
      {"Btn_onstate2_1", 43, 60, TCut::StateRows, 3, 0},
      {"Btn_onstate3_1", 43, 60, TCut::StateRows, 3, 0},
      {"Btn_onstate4_1", 43, 60, TCut::StateRows, 3, 0},
  };
  return pictures;
}

}  // namespace uipics

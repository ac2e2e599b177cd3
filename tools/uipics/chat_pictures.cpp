#include "uipics/chat_pictures.h"

#include <algorithm>

#include "picwriters/pic_writers.h"

namespace uipics {

namespace {

// The colour the picture cache reads as its transparent 0.
constexpr uint32_t kTransparentGreen = 0x00FF00;

}  // namespace

const std::vector<TNamedPicture>& ChatPictures() {
  static const std::vector<TNamedPicture> pictures = [] {
    std::vector<TNamedPicture> table = {
        // The chat window: the three modes' backgrounds (the third is the shared "panel10"
        // skin), the tiled grid of the first mode, its buttons with three state rows.
        {"panel_TalkForm", 520, 100, TCut::Plain, 1, 0},
        {"panel_TalkForm2_1", 520, 100, TCut::Plain, 1, 0},
        {"32X32Grid", 32, 32, TCut::Plain, 1, 0},
        {"Btn_ArrowUp_1", 17, 51, TCut::StateRows, 3, 0},
        {"Btn_ArrowDn_1", 17, 51, TCut::StateRows, 3, 0},
        {"Btn_Transition_1", 22, 63, TCut::StateRows, 3, 0},
        {"Btn_MsgLock_1", 20, 60, TCut::StateRows, 3, 0},
        {"Btn_MsgLock_2", 20, 60, TCut::StateRows, 3, 0},
        {"Btn_Resize_1", 20, 60, TCut::StateRows, 3, 0},
        // The input bar, its channel pop-up and emoticon panel, the spectators' exit, the
        // auto-play remote, the mail indicator's two frames and the fight counters.
        {"main_input_1", 521, 25, TCut::Plain, 1, 0},
        {"icon_Channelframe_1", 46, 87, TCut::Plain, 1, 0},
        {"Btn_expression_1", 25, 78, TCut::StateRows, 3, 0},
        {"panel_expression_1", 263, 69, TCut::Plain, 1, 0},
        {"Btn_ExitGuest_1", 28, 84, TCut::StateRows, 3, 0},
        {"AutoplayTool_1", 49, 147, TCut::StateRows, 3, 0},
        {"Anim_GotMailS_1", 23, 42, TCut::Frames, 2, 0},
        {"6008", 60, 30, TCut::Plain, 1, 0},
        {"6081", 60, 30, TCut::Plain, 1, 0},
        {"6009", 60, 30, TCut::Plain, 1, 0},
    };
    for (int n = 1; n <= 5; ++n) {
      const std::string channel = "btn_channel_" + std::to_string(n);
      table.push_back({channel + "_1", 40, 63, TCut::StateRows, 3, 0});
      table.push_back({channel, 21, 19, TCut::Plain, 1, 0});
    }
    // The VIP badges of the three grades and their digit strips (ten 5 x 7 cells, the
    // digits 1..9 then 0).
    for (const char* grade : {"vip", "svip", "vvip"}) {
      table.push_back({std::string("icon_") + grade + "_2", 20, 20, TCut::Plain, 1, 0});
    }
    for (const char* digits : {"Num_Vip_2", "Num_SVip_2", "Num_VVip_2"}) {
      table.push_back({digits, 5, 70, TCut::Frames, 10, 0});
    }
    return table;
  }();
  return pictures;
}

std::string MakeChatPictureBmp(const TNamedPicture& p) {
  std::vector<uint32_t> pixels = PaintPlaceholder(p);
  if (p.Name == "panel_TalkForm2_1") std::fill(pixels.begin(), pixels.end(), kTransparentGreen);
  return picwriters::MakeBmp24(p.Width, p.Height, pixels);
}

}  // namespace uipics

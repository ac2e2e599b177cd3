// The chat's placeholder pictures: each name the chat window and its bar ask for is there at
// its size, and the middle mode's background lets map clicks through while its buttons
// still take theirs.
#include <gtest/gtest.h>

#include <algorithm>

#include "chat_fixture.h"
#include "uipics/chat_pictures.h"

namespace chat_pictures_test {
namespace {

using namespace chat_testing;
using uipics::TNamedPicture;

// Returns a pointer into the table itself, so it holds only as long as that table does; a name
// that is not there gives nullptr, which callers must check before use.
const TNamedPicture* Find(const std::string& name) {
  const auto& table = uipics::ChatPictures();
  const auto found = std::find_if(table.begin(), table.end(),
                                  [&name](const TNamedPicture& p) { return p.Name == name; });
  return found == table.end() ? nullptr : &*found;
}

// Needs no window, since it reads the table alone. The first missing name ends the test, because
// the size checks would go through a null pointer.
TEST(ChatPictures, EveryNamedPictureIsThereAtItsSize) {
  struct Case {
    std::string name;
    int32_t width, height;
  } cases[] = {
      {"panel_TalkForm", 520, 100},
      {"panel_TalkForm2_1", 520, 100},
      {"32X32Grid", 32, 32},
      {"Btn_ArrowUp_1", 17, 51},
      {"Btn_ArrowDn_1", 17, 51},
      {"Btn_Transition_1", 22, 63},
      {"Btn_MsgLock_1", 20, 60},
      {"Btn_MsgLock_2", 20, 60},
      {"Btn_Resize_1", 20, 60},
      {"main_input_1", 521, 25},
      {"btn_channel_1_1", 40, 63},
      {"btn_channel_5_1", 40, 63},
      {"btn_channel_3", 21, 19},
      {"icon_Channelframe_1", 46, 87},
      {"Btn_expression_1", 25, 78},
      {"panel_expression_1", 263, 69},
      {"Btn_ExitGuest_1", 28, 84},
      {"AutoplayTool_1", 49, 147},
      {"Anim_GotMailS_1", 23, 42},
      {"6008", 60, 30},
      {"6081", 60, 30},
      {"6009", 60, 30},
      {"icon_vip_2", 20, 20},
      {"icon_svip_2", 20, 20},
      {"icon_vvip_2", 20, 20},
      {"Num_VVip_2", 5, 70},
  };
  for (const Case& c : cases) {
    const TNamedPicture* p = Find(c.name);
    ASSERT_NE(p, nullptr) << c.name;
    EXPECT_EQ(p->Width, c.width) << c.name;
    EXPECT_EQ(p->Height, c.height) << c.name;
  }
}

class ChatPicturesOnScreen : public ChatTest {
 protected:
  // Registers the pictures first and only then steps through the modes, since a mode takes its
  // picture when it is entered. There are three modes, so three steps lead back to the starting
  // one, and the caller finds the window in the mode it had before.
  void LoadChatPictures() {
    for (const TNamedPicture& p : uipics::ChatPictures()) {
      h.pictures.RegisterBmpStream(uipics::MakeChatPictureBmp(p), p.Name, true, 0);
    }
    for (int i = 0; i < 3; ++i) window.NextMode();  // every mode takes its picture anew
  }
};

// The two points are the centre of the 520 by 100 background and a spot 20 pixels from its left
// edge. HitTest must refuse both, and Press must return false, meaning no window took the click.
TEST_F(ChatPicturesOnScreen, TheMiddleModeLetsMapClicksThroughButNotItsButtons) {
  LoadChatPictures();
  ASSERT_EQ(window.Mode, 1);
  const TPoint pos = window.GetScreenPos();
  const int32_t middleX = pos.X + 260;
  const int32_t middleY = pos.Y + 50;
  for (const TPoint at : {TPoint(middleX, middleY), TPoint(pos.X + 20, middleY)}) {
    EXPECT_FALSE(window.HitTest(at.X, at.Y));
    EXPECT_FALSE(h.Press(1, at.X, at.Y));  // the map gets it
    h.Release(1, at.X, at.Y);
  }
  const TPoint mode = window.ModeButton->GetScreenPos();
  EXPECT_TRUE(window.ModeButton->HitTest(mode.X + 5, mode.Y + 5));
  // The first mode takes its whole rectangle.
  window.NextMode();
  window.NextMode();
  ASSERT_EQ(window.Mode, 0);
  EXPECT_TRUE(window.HitTest(middleX, middleY));
}

}  // namespace
}  // namespace chat_pictures_test

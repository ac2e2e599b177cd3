// The emote window on the demo road: Alt+1 plays the bar's action 13 (pose 46) and an emote
// comes back from 路人2; the profile saved sends its three requests, 路人3 answers with the
// complementary heart and the heart blinks; a chat line right-clicked is copied without its
// channel and speaker; on Ctrl+E's emotion page an emote clicked and then dragged onto the bar
// is kept there, its icon back in the grid.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "hud/Se_CharMsg.h"
#include "hud/Se_TalkMsgForm.h"
#include "peer/DemoScript.h"
#include "platform/clipboard.h"
#include "road_input.h"
#include "road_program.h"
#include "social/Emotes.h"
#include "social/EmotionForm.h"
#include "social/TalkForm.h"
#include "support/big5_literal.h"
#include "ui/se_Editor.h"

namespace emotes_road_test {

namespace {

constexpr uint8_t kLoginKey = 0x2B;

class EmotesRoadTest : public road_test::TDemoRoad {
 protected:
  bool Wrote(const std::string& golden, size_t from) const {
    for (const std::string& message : WrittenFrom(from))
      if (message == golden) return true;
    return false;
  }
  const TPlayers* Other(int n) const {
    const int slot = g_HumManage->IndexOfId(peer::DemoOtherId(n));
    return slot != 0 ? &g_HumManage->FigureInSlot(slot) : nullptr;
  }
  void EnterTheTown() {
    ASSERT_NO_FATAL_FAILURE(ReachAccountWindow());
    ASSERT_NO_FATAL_FAILURE(LogIn(kLoginKey));
    ASSERT_NO_FATAL_FAILURE(EnterTown(1));
  }
};

TEST_F(EmotesRoadTest, AltOnePlaysTheBarsActionAndAnEmoteComesBack) {
  ASSERT_NO_FATAL_FAILURE(EnterTheTown());
  ASSERT_EQ(EmotionForm->BarSlot(1), (TBarSlot{13, kBarAction}));
  const size_t mark = written.size();
  Press(SDL_SCANCODE_1, '1', SDLK_1, KMOD_LALT);
  EXPECT_EQ(PoseGroup(g_Player->Frame), 46);
  // 32/2 carries the pose's frame code: group 46 and the facing.
  bool posed = false;
  for (const std::string& message : WrittenFrom(mark))
    if (message.starts_with("20 02 ") && message.size() == 8)
      posed =
          posed || PoseGroup(static_cast<uint8_t>(std::stoi(message.substr(6), nullptr, 16))) == 46;
  EXPECT_TRUE(posed) << ::testing::PrintToString(WrittenFrom(mark));

  const size_t emote = written.size();
  EmotionForm->EmoteClick(5);
  EXPECT_TRUE(Wrote("20 01 69", emote)) << ::testing::PrintToString(WrittenFrom(emote));
  ASSERT_TRUE(RunUntil([this] { return Other(1) && Other(1)->EmotionNo == 105; }, 200))
      << ::testing::PrintToString(game.Failures());
}

TEST_F(EmotesRoadTest, TheProfileSavedAndTheHeartNearTheThirdOther) {
  ASSERT_NO_FATAL_FAILURE(EnterTheTown());
  // 路人1's nickname came with the entry.
  ASSERT_TRUE(RunUntil([this] { return Other(0) && Other(0)->Nickname == "小跟班"_b5; }, 200));
  TSe_EmotiomForm& form = *EmotionForm;
  form.ShowSetupPage();
  form.Show();
  form.NicknameEditor()->SetText("見習生"_b5);
  form.DateEditor(1)->SetText("1990");
  form.DateEditor(2)->SetText("3");
  form.DateEditor(3)->SetText("21");
  form.BloodTypeClick(2);
  const uint8_t heart = HeartNumberOf(1990, 3, 21, 2, g_Player->Id, g_Player->Name.size());
  const size_t mark = written.size();
  form.SaveProfile();
  const char hex[] = "0123456789ABCDEF";
  const std::string profile = std::string("0A 02 0") + hex[heart] + " 02 5A 03 15";
  EXPECT_TRUE(Wrote("0A 01 06 A8 A3 B2 DF A5 CD", mark));
  EXPECT_TRUE(Wrote(profile, mark)) << ::testing::PrintToString(WrittenFrom(mark));
  EXPECT_TRUE(Wrote("0A 03", mark));
  ASSERT_TRUE(RunUntil([&] { return Other(2) && Other(2)->DisplayByte == 9 - heart; }, 200))
      << ::testing::PrintToString(game.Failures());
  form.HeartSwitchClick();
  ASSERT_EQ(form.HeartOn, 1);
  Move(TPoint(100, 100));
  ASSERT_TRUE(RunUntil([&] { return form.HeartDrawn; }, 50));
}

TEST_F(EmotesRoadTest, AChatLineIsCopied) {
  ASSERT_NO_FATAL_FAILURE(EnterTheTown());
  TSe_CharMsg& list = *TalkMsgForm->List;
  // The entry's lines put away: the new line is the only one.
  list.ClearAll();
  list.AddMessage("(全)"_b5 + std::string("路人2:"_b5) + "see you", 0, peer::DemoOtherId(1), false);
  Frame();
  // The row that shows the line, wherever the list is scrolled.
  const std::string line = "(全)"_b5 + std::string("路人2:"_b5) + "see you";
  int32_t dy = -1;
  for (int32_t y = 0; y < list.Height && dy < 0; ++y) {
    const int32_t at = list.LineAt(5, y);
    if (at >= 0 && list.GetLinkText(at) == line) dy = y;
  }
  ASSERT_GE(dy, 0) << list.GetCount();
  const TPoint pos = list.GetScreenPos();
  list.RightMouseUp(0, pos.X + 5, pos.Y + dy);
  ASSERT_TRUE(TalkForm->Visible);
  TalkForm->CopyClick();
  EXPECT_EQ(platform::GetClipboard().GetText(), "see you");
  EXPECT_FALSE(TalkForm->Visible);
}

TEST_F(EmotesRoadTest, AnEmoteClickedAndDraggedOntoTheBarIsKept) {
  ASSERT_NO_FATAL_FAILURE(EnterTheTown());
  Press(SDL_SCANCODE_E, 'E', SDLK_e, KMOD_LCTRL);
  TSe_EmotiomForm& form = *EmotionForm;
  ASSERT_TRUE(form.Visible);
  form.ShowEmotionPage();
  Frame();
  const TPoint corner = form.GetScreenPos();
  const TPoint emote{corner.X + 37 + 34 + 16, corner.Y + 180 + 16};  // emote 2
  const TPoint slot{corner.X + TSe_EmotiomForm::kBarX[4] + 16,
                    corner.Y + TSe_EmotiomForm::kBarY + 16};
  const size_t mark = written.size();
  Click(emote);
  EXPECT_TRUE(Wrote("20 01 66", mark)) << ::testing::PrintToString(WrittenFrom(mark));
  Move(emote);
  Frame();
  Button(true, emote, 1);
  const TAnimateImage* held = form.HeldShortcut();
  ASSERT_NE(held, nullptr);
  Move(slot);
  Frame();
  Button(false, slot, 1);
  Frame();
  EXPECT_EQ(form.BarSlot(4), (TBarSlot{2, kBarEmote}));
  EXPECT_EQ(form.HeldShortcut(), nullptr);
  EXPECT_NE(held->PicIndex, -1) << "the icon is back in the grid";
}

}  // namespace

}  // namespace emotes_road_test

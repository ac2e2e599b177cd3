// What the emote pages and the copy pop-up fill for the folders below them: the chat's quick
// phrases and copy pop-up, the own-player message's nickname and profile, Alt+1..8, and the
// scene entry's bar, file and state option.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/SceneMessages.h"
#include "emotes_fixture.h"
#include "hud/Se_CharMsg.h"
#include "platform/clipboard.h"
#include "shell/DZ_Loader.h"
#include "social/EmotesInstall.h"
#include "social/HotkeyFile.h"
#include "social/TalkForm.h"
#include "support/big5_literal.h"

namespace friends_test {
namespace {

// Installs the emote pages' hooks as the program does and takes them away again. FlowSteps is
// cleared before InstallEmotes, so entering the scene runs only the steps added here; its holder
// t3 keeps the earlier tables. The destructor body runs before the members go, so the clipboard is
// unset while the object it points to still exists.
class EmotesInstall : public EmoteScene {
 public:
  EmotesInstall() {
    FlowSteps.Clear();
    platform::SetClipboard(&clipboard);
    InstallEmotes();
    SetUpEmotes(form);
  }
  ~EmotesInstall() override {
    platform::SetClipboard(nullptr);
    ClearLoaderMakers();
  }

  TTalkForm& popup = h.AddWindow<TTalkForm>();
  platform::MemoryClipboard clipboard;
  ScopedGlobal<TTalkForm*> t1{TalkForm, &popup};
  ScopedGlobal<TSceneNeighbours> t2{SceneNeighbours, TSceneNeighbours{}};
  ScopedGlobal<TFlowStepTables> t3{FlowSteps};
};

TEST_F(EmotesInstall, AChatLineIsCopiedWithoutItsChannelAndSpeaker) {
  struct Case {
    const char* what;
    std::string line, copied;
  };
  // The speaker is cut only behind a channel tag in brackets. The system line has a colon but no
  // tag and is copied whole, and so is a tag with no colon after it.
  const Case cases[] = {
      {"a player's line", "(全)"_b5 + std::string("Ann:hello there"), "hello there"},
      {"a system line", "系統:維護"_b5, "系統:維護"_b5},
      {"a tag without a colon", "(abc", "(abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ChatNeighbours.ShowCopyPopup(c.line, 300, 400);
    EXPECT_TRUE(ChatNeighbours.CopyPopupShown());
    // The pop-up opens 10 to the right of the clicked point and 40 above it: 300 + 10 and 400 -
    // 40.
    EXPECT_EQ(popup.Left, 310);
    EXPECT_EQ(popup.Top, 360);
    popup.CopyClick();
    EXPECT_EQ(clipboard.GetText(), c.copied);
    EXPECT_FALSE(ChatNeighbours.CopyPopupShown());
  }
  ChatNeighbours.ShowCopyPopup("x", 0, 100);
  ChatNeighbours.HideCopyPopup();
  EXPECT_FALSE(popup.Visible);
}

TEST_F(EmotesInstall, TheSameLineRightClickedTwiceClosesThePopUp) {
  TSe_CharMsg& list = *chat.List;
  // Shown in the mode in which its lines take the mouse (the others let it through).
  chat.Mode = 0;
  chat.ApplyMode();
  chat.Show();
  list.AddMessage("(全)"_b5 + std::string("Ann:hi"), 0, 600001, false);
  ASSERT_GT(list.GetCount(), 0);
  const TPoint pos = list.GetScreenPos();
  // Aims 2 pixels into the newest line, so the click doesn't fall on the edge between two lines.
  const int32_t y = list.LineScreenY(list.GetCount() - 1) + 2;
  h.RightClickAt(pos.X + 5, y);
  EXPECT_TRUE(popup.Visible);
  EXPECT_EQ(popup.LineText, "hi");
  h.RightClickAt(pos.X + 5, y);
  EXPECT_FALSE(popup.Visible);
}

TEST_F(EmotesInstall, TheSeamsReachThePages) {
  emotion.PhraseEditor(2)->SetText("yo");
  EXPECT_EQ(ChatNeighbours.QuickPhrase(2), "yo");
  EXPECT_EQ(emotion.QuickPhraseText[2], "yo");
  EXPECT_EQ(ChatNeighbours.QuickPhrase(3), "");
  SceneNeighbours.SetEmotionTitle("nick");
  EXPECT_EQ(emotion.NicknameEditor()->Text, "nick");
  EXPECT_EQ(emotion.SavedNickname, "nick");
  player.Emotions = {1, 95, 4, 1};
  SceneNeighbours.RefreshEmotionSettings();
  // The year is kept as an offset from 1900: 95 is shown as 1995.
  EXPECT_EQ(emotion.DateEditor(1)->Text, "1995");
  EXPECT_EQ(emotion.BloodType, 1);
  form.InputHooks.ActionShortcut(1);
  EXPECT_EQ(PoseGroup(player.Frame), 46);
  EXPECT_EQ(emotion.BarMovePending, 0);
}

TEST_F(EmotesInstall, EnteringTheSceneLoadsTheBarAndChoosesStateOption1) {
  THotkeyFile file;
  file.Slots[4] = {9, kBarAction};
  file.Phrases[0] = "hey";
  ASSERT_TRUE(WriteHotkeyFile(kPlayerId, file));
  // Old text and another state are set first, so the checks below prove that entering the scene
  // replaces both.
  emotion.PhraseEditor(3)->SetText("old");
  window.MyState = 1;
  FlowSteps.EnterScene.Run([](TEnterSceneStep) {});
  EXPECT_EQ(emotion.BarSlot(5), (TBarSlot{9, kBarAction}));
  // The default action belongs only to a player without a file; here the file leaves slot 1 empty,
  // and it must stay so.
  EXPECT_EQ(emotion.BarSlot(1).Kind, kBarEmpty);
  EXPECT_EQ(emotion.PhraseEditor(1)->Text, "hey");
  EXPECT_EQ(emotion.PhraseEditor(3)->Text, "");
  EXPECT_EQ(window.MyState, 0);
  EXPECT_EQ(sent, (std::vector<std::string>{"05 07 00"}));
}

}  // namespace
}  // namespace friends_test

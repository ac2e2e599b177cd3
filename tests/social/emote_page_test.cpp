// The emotion page of the friends-and-emote window: the default bar, the emote and action
// grids, the bar's assign-and-move rule, Alt+1..8, the quick phrases and the hot-key file
// they are kept in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/golden_frame.h"
#include "emotes_fixture.h"
#include "items/se_ItemObject.h"
#include "platform/files.h"
#include "social/EmotesInstall.h"
#include "social/HotkeyFile.h"
#include "support/big5_literal.h"

namespace friends_test {
namespace {

using testing_support::HexBytes;

// Starts each test with the emotion page open and the bar loaded. No hot-key file has been written
// when the constructor loads, so a test begins with the default bar. A test that wants other
// contents writes a file and calls LoadHotkeyFile again.
class EmotePage : public EmoteScene {
 public:
  EmotePage() {
    player.BodyType = 1;
    emotion.LoadHotkeyFile();
    emotion.ShowEmotionPage();
  }
  // Returns the file as it lies on the disk, so tests can check byte positions without trusting
  // the program's own reader.
  std::string FileBytes() {
    std::string bytes;
    platform::ReadWholeFile(folder.path() / "user" / (std::to_string(kPlayerId) + "hotkey"), bytes);
    return bytes;
  }
  void WriteFile(const THotkeyFile& file) { ASSERT_TRUE(WriteHotkeyFile(kPlayerId, file)); }
};

TEST_F(EmotePage, ANewPlayerFindsAction13InSlot1Only) {
  EXPECT_EQ(emotion.BarSlot(1), (TBarSlot{13, kBarAction}));
  const TEmotionImage& slot = *emotion.BarImage(1);
  EXPECT_EQ(slot.PicIndex, Picture("btn_Action_13"));
  EXPECT_EQ(slot.Left, 37);
  EXPECT_EQ(slot.Top, 404);
  for (int i = 2; i <= 8; ++i) EXPECT_EQ(emotion.BarSlot(i).Kind, kBarEmpty) << i;
  // The file written next holds slot 1 as code 13, kind 2.
  emotion.SaveHotkeyFile();
  // A slot takes 8 bytes, code and then kind, each a 4-byte number with its low byte first. Slot i
  // starts at (i - 1) * 8, and the eight slots fill bytes 0 to 63.
  EXPECT_EQ(FileBytes().substr(0, 8), HexBytes("0D 00 00 00 02 00 00 00"));
}

TEST_F(EmotePage, AltKeysUseTheBarSlotAndArmNoMove) {
  TForm1 keys{nullptr};
  // Using a slot by mouse arms a move, which the next release would carry out. A key press has no
  // release to follow it, so the hook sets BarMovePending back to 0 after UseBarSlot.
  keys.InputHooks.ActionShortcut = [this](int slot) {
    emotion.UseBarSlot(slot);
    emotion.BarMovePending = 0;
  };
  keys.InputHooks.ActionShortcut(1);
  EXPECT_EQ(PoseGroup(player.Frame), 46);
  EXPECT_EQ(emotion.BarMovePending, 0);
  const uint8_t frame = player.Frame;
  // Slots run from 1 to 8; 9 and 0 lie just outside and must leave the player's pose alone.
  emotion.UseBarSlot(9);
  emotion.UseBarSlot(0);
  EXPECT_EQ(player.Frame, frame);
}

TEST_F(EmotePage, AnEmoteClickedAndThenASlotIsStoredShownAndWritten) {
  h.ClickAt(EmoteCell(5));
  // The third byte is the emote's number plus 100: emote 5 goes out as 105 = 0x69. The bar and the
  // file keep the plain 5.
  EXPECT_EQ(sent, (std::vector<std::string>{"20 01 69"}));
  EXPECT_EQ(player.EmotionNo, 105);
  h.ClickAt(SlotCell(3));
  EXPECT_EQ(emotion.BarSlot(3), (TBarSlot{5, kBarEmote}));
  const TEmotionImage& slot = *emotion.BarImage(3);
  EXPECT_EQ(slot.PicIndex, Picture("E105"));
  EXPECT_EQ(slot.Left, 106);
  EXPECT_EQ(slot.Top, 403);
  // The slot's own click showed it once more.
  EXPECT_EQ(sent, (std::vector<std::string>{"20 01 69", "20 01 69"}));
  // Slot 3 starts at (3 - 1) * 8 = 16. No save is called here, so the assignment itself must have
  // written the file.
  EXPECT_EQ(FileBytes().substr(16, 8), HexBytes("05 00 00 00 01 00 00 00"));
}

TEST_F(EmotePage, AUsedSlotMovesToTheNextSlotOrEmptiesElsewhere) {
  THotkeyFile file;
  // Slots in the file structure count from 0 and BarSlot counts from 1, so this entry is slot 2.
  file.Slots[1] = {7, kBarEmote};
  WriteFile(file);
  emotion.LoadHotkeyFile();
  h.ClickAt(SlotCell(2));
  EXPECT_EQ(emotion.BarMovePending, 1);
  h.ClickAt(SlotCell(6));
  EXPECT_EQ(emotion.BarSlot(6), (TBarSlot{7, kBarEmote}));
  EXPECT_EQ(emotion.BarSlot(2).Kind, kBarEmpty);
  EXPECT_EQ(emotion.BarImage(2)->PicIndex, Picture("btn_blank4"));

  // Slot 6 was used by that click: a release over an emote empties it.
  h.ClickAt(EmoteCell(1));
  EXPECT_EQ(emotion.BarSlot(6).Kind, kBarEmpty);
  // A release on the slot the move came from only disarms it.
  emotion.EmotePending = 0;
  // The two moves above left the bar empty, so emote 7 is put back into slot 2. EmotePending had
  // to be cleared first, since the click on emote 1 armed an assignment that would have gone into
  // the slot clicked next.
  WriteFile(file);
  emotion.LoadHotkeyFile();
  h.ClickAt(SlotCell(2));
  // Taken after the first click, which uses the slot, so that only the second click is measured.
  const size_t before = sent.size();
  h.ClickAt(SlotCell(2));
  EXPECT_EQ(emotion.BarSlot(2), (TBarSlot{7, kBarEmote}));
  EXPECT_EQ(emotion.BarMovePending, 0);
  EXPECT_EQ(sent.size(), before) << "no click";
}

TEST_F(EmotePage, AFileWithoutTheHeartByteKeepsTheSwitch) {
  emotion.SetHeartOn(1);
  THotkeyFile file;
  file.Slots[0] = {2, kBarEmote};
  WriteFile(file);
  // The first 214 bytes are the slots and phrases: 8 * 8 = 64, then 5 * 30 = 150. The heart byte
  // comes after them, so a file cut at 214 is still accepted.
  const std::string bytes = FileBytes();
  ASSERT_TRUE(platform::ReplaceFileAtomically(
      folder.path() / "user" / (std::to_string(kPlayerId) + "hotkey"), bytes.substr(0, 214)));
  emotion.LoadHotkeyFile();
  EXPECT_EQ(emotion.BarSlot(1), (TBarSlot{2, kBarEmote}));
  EXPECT_EQ(emotion.HeartOn, 1);
  // A cut file changes nothing at all.
  ASSERT_TRUE(platform::ReplaceFileAtomically(
      folder.path() / "user" / (std::to_string(kPlayerId) + "hotkey"), bytes.substr(0, 100)));
  // The bar is emptied first so that a partial load would show. The 100 bytes left hold all eight
  // slots whole, yet slot 1 must stay empty: a file that is too short is refused before any of it
  // is used.
  emotion.ClearEmoteBar();
  emotion.LoadHotkeyFile();
  EXPECT_EQ(emotion.BarSlot(1).Kind, kBarEmpty);
}

TEST_F(EmotePage, APhraseOf29BytesSurvivesAndThe30thByteIsRefused) {
  TSe_Editor& editor = *emotion.PhraseEditor(1);
  for (int k = 0; k < 30; ++k) editor.CharInput('a');
  EXPECT_EQ(editor.Text, std::string(29, 'a'));
  // The first phrase starts right after the 64 slot bytes. It has one length byte, 0x1D = 29, and
  // room for 29 bytes of text, which is why the 30th typed character is refused. Typing alone
  // writes the file.
  EXPECT_EQ(FileBytes().substr(64, 30), "\x1D" + std::string(29, 'a'));
  emotion.ClearEmoteBar();
  EXPECT_TRUE(editor.Text.empty());
  emotion.LoadHotkeyFile();
  EXPECT_EQ(editor.Text, std::string(29, 'a'));
  // Its button puts it into the chat bar, unsent.
  h.ClickAt(OnWindow(34 + 20, 74 + 8));
  EXPECT_EQ(bar.Editor->Text, std::string(29, 'a'));
  EXPECT_EQ(emotion.QuickPhraseText[1], std::string(29, 'a'));
  // With the player muted, the same button must leave the chat bar empty and say why in the chat.
  composer.Muted = true;
  bar.Editor->Clear();
  h.ClickAt(OnWindow(34 + 20, 74 + 8));
  EXPECT_TRUE(bar.Editor->Text.empty());
  EXPECT_EQ(LastChat(), "被禁言中,無法輸入"_b5);
}

TEST_F(EmotePage, ActionsPlayTheirPoseUnlessTheStateRefuses) {
  h.ClickAt(ActionCell(13));
  EXPECT_EQ(PoseGroup(player.Frame), 46);
  EXPECT_EQ(emotion.PendingAction, 13);
  // Action 16 has pose 0, so it takes the player out of the pose of action 13.
  h.ClickAt(ActionCell(16));
  EXPECT_EQ(PoseGroup(player.Frame), 0);
  EXPECT_EQ(ActionPose(16), 0);
  EXPECT_EQ(ActionPose(4), 26);
  // Clears the mark left by the clicks above; otherwise the last check couldn't tell whether the
  // refused click had set it again.
  emotion.ActionPending = 0;
  player.Fishing = 1;
  const uint8_t frame = player.Frame;
  h.ClickAt(ActionCell(4));
  EXPECT_EQ(player.Frame, frame);
  EXPECT_EQ(emotion.ActionPending, 0);
}

TEST_F(EmotePage, TheEmotionPageAsDrawn) {
  h.AddSolidPicture("Form_Emotion_1", TSe_EmotiomForm::kWidth, TSe_EmotiomForm::kHeight, 0x283848);
  emotion.EmoteClick(5);
  // Releases at the middle of slot 3, 16 pixels into a 32-pixel cell, so the picture includes a
  // bar slot that was filled by the player.
  emotion.ImageReleased(Corner().X + TSe_EmotiomForm::kBarX[3] + 16,
                        Corner().Y + TSe_EmotiomForm::kBarY + 16);
  emotion.PhraseEditor(1)->SetText("hello");
  emotion.ShowEmotionPage();
  h.Frame();
  testing_support::ExpectGoldenFrame({h.back.Pixels, h.back.Pixels + 800 * 600}, "emotion_page",
                                     0xce90f18b0fd251fd);
}

// The icons go with the drag item while the button is held and come back to their cells at
// the drop; the bar takes what was clicked before, wherever the drag began.
class EmoteDrag : public EmotePage {
 public:
  TPoint At(int32_t x, int32_t y) const { return {Corner().X + x, Corner().Y + y}; }
  // Cells are 34 pixels apart, four to a row, with n counted from 1. Emote 5 is column 0 of row 1,
  // so its middle is at 37 + 16 = 53 and 180 + 34 + 16 = 230 in the window.
  TPoint EmoteAt(int n) const {
    return At(37 + 34 * ((n - 1) % 4) + 16, 180 + 34 * ((n - 1) / 4) + 16);
  }
  TPoint SlotAt(int i) const {
    return At(TSe_EmotiomForm::kBarX[static_cast<size_t>(i)] + 16, TSe_EmotiomForm::kBarY + 16);
  }
  // Leaves the button down, so a test can look at the icon in mid-drag; ReleaseAt ends the drag.
  void PressAt(TPoint p) {
    h.Move(p.X, p.Y);
    h.Frame();
    h.Press(kMouseLeft, p.X, p.Y);
  }
  void ReleaseAt(TPoint p) {
    h.Move(p.X, p.Y);
    h.Frame();
    h.Release(kMouseLeft, p.X, p.Y);
  }
  TSe_DragItem drag;
  // Declared after drag and so destroyed before it: the global stops pointing at the item while
  // the item still exists.
  ScopedGlobal<TSe_DragItem*> d1{DragItem, &drag};
};

TEST_F(EmoteDrag, AnEmoteClickedAndDraggedOntoASlotIsStoredAndComesBack) {
  // This click is what arms the assignment. The drag that follows only brings the release to the
  // slot, as the next test shows by leaving the click out.
  h.ClickAt(EmoteCell(5));
  PressAt(EmoteAt(5));
  const TAnimateImage* held = emotion.HeldShortcut();
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->PicIndex, -1) << "the drag item carries the icon";
  EXPECT_EQ(held->SecondPic, -1);
  EXPECT_TRUE(drag.Visible);
  ReleaseAt(SlotAt(3));
  EXPECT_EQ(emotion.HeldShortcut(), nullptr);
  // The window's image outlives the hold, so the pointer taken before the drop still serves to
  // check that both pictures came back.
  EXPECT_EQ(held->PicIndex, Picture("E105"));
  EXPECT_EQ(held->SecondPic, Picture("btn_blank4"));
  EXPECT_EQ(emotion.BarSlot(3), (TBarSlot{5, kBarEmote}));
  EXPECT_EQ(FileBytes().substr(16, 8), HexBytes("05 00 00 00 01 00 00 00"));
  EXPECT_FALSE(drag.Visible);
}

TEST_F(EmoteDrag, ADragAloneAssignsNothing) {
  PressAt(EmoteAt(7));
  ReleaseAt(SlotAt(4));
  EXPECT_EQ(emotion.BarSlot(4).Kind, kBarEmpty);
  EXPECT_EQ(emotion.BarImage(4)->PicIndex, Picture("btn_blank4"));
}

TEST_F(EmoteDrag, AnIconWhoseWindowHidDuringTheDragComesBackAtTheNextRelease) {
  TForm1 screen{nullptr};
  SetUpEmotes(screen);
  PressAt(SlotAt(1));
  const TEmotionImage& slot = *emotion.BarImage(1);
  ASSERT_EQ(slot.PicIndex, -1);
  emotion.Hide();
  // The drop's handler is not called for a hidden window: the icon would stay empty.
  h.Release(kMouseLeft, 5, 5);
  ASSERT_EQ(slot.PicIndex, -1);
  // The screen's own drop hook is the second way back for the icon. Without it the slot would stay
  // blank although its contents were never lost.
  screen.InputHooks.FriendsShortcutDrop();
  EXPECT_EQ(slot.PicIndex, Picture("btn_Action_13"));
  EXPECT_EQ(slot.SecondPic, Picture("btn_blank4"));
  EXPECT_EQ(emotion.BarSlot(1), (TBarSlot{13, kBarAction}));
  EXPECT_EQ(emotion.HeldShortcut(), nullptr);
}

TEST_F(EmoteDrag, AReleaseOfAnotherButtonLeavesTheHeldIconWithTheDrag) {
  TForm1 screen{nullptr};
  SetUpEmotes(screen);
  PressAt(EmoteAt(2));
  // The left button is still down here, so the hook must leave the icon with the drag; only the
  // release below ends it.
  screen.InputHooks.FriendsShortcutDrop();
  EXPECT_NE(emotion.HeldShortcut(), nullptr);
  EXPECT_EQ(emotion.HeldShortcut()->PicIndex, -1);
  ReleaseAt(EmoteAt(2));
  EXPECT_EQ(emotion.HeldShortcut(), nullptr);
}

}  // namespace
}  // namespace friends_test

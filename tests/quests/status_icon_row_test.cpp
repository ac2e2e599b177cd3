// The status icon row: icons pushed left as kinds join, the hourglass that takes no room
// outside homes, the pause marks, the right click of the doubling in a fight, and the reset
// at game entry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/DZ_Player.h"
#include "common/scoped_global.h"
#include "common/temp_folder.h"
#include "common/ui_harness.h"
#include "datwriters/dat_writers.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/AC_Item.h"
#include "net/DZ_Connect.h"
#include "quests/TimeEffectStatusForm.h"
#include "support/big5_literal.h"

namespace status_icon_row_test {

namespace {

using testing_support::ScopedGlobal;

class StatusIconRowTest : public testing_support::GameScreenTest {
 protected:
  StatusIconRowTest() {
    h.AddSolidPicture("panel22", 332, 168, 0x404040);
    row = &h.AddWindow<TTimeEffectStatusForm>();
    player.SceneId = 10001;
  }
  // Screen x of each shown kind, by kind.
  int32_t XOf(int kind) const {
    for (const auto& slot : row->Slots)
      if (slot.Panel && slot.Kind == kind && slot.Panel->Visible) return slot.Panel->Left;
    return -1;
  }
  int SlotOf(int kind) const {
    for (int s = 1; s <= TTimeEffectStatusForm::kSlots; ++s)
      if (row->Slots[static_cast<size_t>(s)].Kind == kind) return s;
    return 0;
  }

  TRe_TalkMsgFormPlus_1* box = &notices;
  TTimeEffectStatusForm* row = nullptr;
  ScopedGlobal<TStatusIconHooks> g2{StatusIconHooks};
};

TEST_F(StatusIconRowTest, KindsJoinFromTheRight) {
  player.Effects.CloverOn = true;
  player.Effects.SpringPackState = 1;
  player.Effects.DreamPillOn = true;
  row->Update();
  EXPECT_EQ(row->Count, 3);
  EXPECT_EQ(XOf(3), 650);
  EXPECT_EQ(XOf(4), 700);
  EXPECT_EQ(XOf(9), 750);
  player.Effects.StrengthMask = 0x100;
  row->Update();
  EXPECT_EQ(SlotOf(16), 4);
  EXPECT_EQ(XOf(16), 750);
  EXPECT_EQ(XOf(9), 700);
  EXPECT_EQ(XOf(3), 600);
  // A state that ends frees its slot; the others close up.
  player.Effects.SpringPackState = 0;
  row->Update();
  EXPECT_EQ(row->Count, 3);
  EXPECT_EQ(XOf(4), -1);
  EXPECT_EQ(XOf(3), 650);
}

TEST_F(StatusIconRowTest, HourglassTakesNoRoomOutsideHomes) {
  player.Effects.HourglassOn = true;
  player.Effects.CloverOn = true;
  row->Update();
  EXPECT_EQ(SlotOf(5), 2);
  EXPECT_EQ(XOf(5), -1);
  EXPECT_EQ(XOf(3), 750);
  StatusIconHooks.OnHomeFloor = [] { return true; };
  player.SceneId = 63501;
  row->Update();
  EXPECT_EQ(XOf(5), 750);
  EXPECT_EQ(row->Slots[2].Panel->Top, -28);
  EXPECT_EQ(XOf(3), 700);
}

TEST_F(StatusIconRowTest, PauseMarks) {
  struct Case {
    const char* what;
    uint8_t area;
    uint16_t scene;
    bool marked;
  } cases[] = {
      {"value 1 in its scene", 1, 13052, false},
      {"value 1 elsewhere", 1, 10001, true},
      {"value 2 has no scene list", 2, 13052, true},
      {"scene 0", 1, 0, false},
  };
  for (const Case& c : cases) {
    row->Reset();
    player.Effects = TPlayerEffects{};
    player.Effects.TimedState = c.area;
    player.SceneId = c.scene;
    row->Update();
    EXPECT_EQ(row->PauseMarks, c.marked ? std::vector<int32_t>{750} : std::vector<int32_t>{})
        << c.what;
  }
  player.Effects.ExpBuffState = 1;
  player.Effects.ExpPaused = true;
  player.SceneId = 13052;
  row->Update();
  EXPECT_EQ(row->PauseMarks, std::vector<int32_t>{750});
  StatusIconHooks.OverlaysHidden = [] { return true; };
  row->Update();
  EXPECT_TRUE(row->PauseMarks.empty());
}

TEST_F(StatusIconRowTest, DoublingRightClickInAFightOnlyTellsSo) {
  player.Effects.ExpBuffState = 1;
  player.Effects.ExpPaused = true;
  row->Update();
  player.InFight = 1;
  row->RightClickIcon(2);
  ASSERT_EQ(box->LineCount, 1);
  EXPECT_EQ(box->NoticeLines[1].Text, "戰鬥中，無法解除"_b5);
}

// A film or the picture viewer hides the row: its icons still follow the player's state (the
// item rules ask it whether doubling runs), but the hidden row lays nothing out and leaves the
// siege watch alone.
TEST_F(StatusIconRowTest, TheHiddenRowStillFollowsTheState) {
  row->Hide();
  player.Effects.ExpBuffState = 1;
  player.WatchingSiege = 1;
  h.Frame();
  EXPECT_TRUE(row->Shown[2]) << "doubling began while the row was hidden";
  EXPECT_EQ(player.WatchingSiege, 1);
  EXPECT_TRUE(row->PauseMarks.empty());
  player.Effects.ExpBuffState = 0;
  h.Frame();
  EXPECT_FALSE(row->Shown[2]) << "and ended";
}

// The left clicks whose requests carry nothing of a window: their bytes as the server reads
// them (the dream-guard pill's one variant travels as its byte).
TEST_F(StatusIconRowTest, LeftClicksSendTheirRequests) {
  TFConnect connect;
  InstallStatusIconMessages(connect);
  std::vector<std::string> sent;
  connect.SetSendSink([&sent](std::string m) { sent.push_back(testing_support::ToHex(m)); });
  ScopedGlobal<TFConnect*> g{FConnect, &connect};
  ScopedGlobal<bool> open{SessionOpen, true};
  const struct {
    int kind;
    const char* bytes;
  } cases[] = {{2, "05 0E"}, {3, "05 0F"}, {4, "05 10"}, {8, "0F 10"}, {9, "4A 03 01"}};
  for (const auto& c : cases) {
    sent.clear();
    row->ClickIcon(c.kind);
    EXPECT_EQ(sent, std::vector<std::string>{c.bytes}) << c.kind;
  }
  // 74/3 has no layout but its one variant.
  sent.clear();
  connect.SedMessage(74, 3, 0);
  EXPECT_TRUE(sent.empty());
}

// An icon taken from an item's icon is drawn at the picture's own size in the slot's square
// (with no source of its own it used to be neither drawn nor hit).
TEST_F(StatusIconRowTest, AnItemsIconIsDrawnAtItsOwnSize) {
  TItemRecord clover;
  clover.Id = 34102;
  clover.Icon = 2001;
  clover.Width = 1;
  clover.Height = 1;
  TFItem items;
  items.Load(datwriters::MakeItemDat({clover}));
  ScopedGlobal<TFItem*> g{FItem, &items};
  h.AddSolidPicture("2001", 32, 32, 0xFF0000);
  player.Effects.CloverOn = true;
  row->Show();
  h.Frame();
  h.Frame();
  ASSERT_NE(SlotOf(3), 0);
  const TSe_panel& icon = *row->Slots[static_cast<size_t>(SlotOf(3))].Panel;
  ASSERT_TRUE(icon.Visible);
  EXPECT_EQ(icon.Width, 32);
  EXPECT_EQ(icon.SrcW, 32);
  EXPECT_EQ(icon.SrcH, 32);
  EXPECT_EQ(XOf(3), 750) << "the row's step is the slot's, not the picture's";
  const TPoint at = icon.GetScreenPos();
  EXPECT_EQ(h.Pixel(at.X + 16, at.Y + 16), testing_support::UIHarness::PixelOf(0xFF0000));
}

TEST_F(StatusIconRowTest, ExpIconByMultiplier) {
  EXPECT_EQ(TTimeEffectStatusForm::ExpIconItem(15), 34107);
  EXPECT_EQ(TTimeEffectStatusForm::ExpIconItem(150), 34460);
  EXPECT_EQ(TTimeEffectStatusForm::ExpIconItem(16), 25150);
}

TEST_F(StatusIconRowTest, ResetForgetsEveryKind) {
  player.WatchingSiege = 1;
  StatusIconHooks.ExpAutoUseOn = [] { return true; };
  player.Effects.StrengthMask = 0x100;
  player.Effects.HourglassOn = true;
  player.SceneId = 10066;
  row->Update();
  EXPECT_EQ(row->Count, 4);
  row->Reset();
  EXPECT_EQ(row->Count, 0);
  row->Update();
  // Kinds 5, 6, 16 and 18 come back at once, as every other kind does.
  EXPECT_EQ(row->Count, 4);
  EXPECT_NE(SlotOf(6), 0);
  EXPECT_NE(SlotOf(18), 0);
}

TEST_F(StatusIconRowTest, EffectBits) {
  player.Effects.TimedEffectBits = 0x21;
  EXPECT_TRUE(row->IsEffectOn(1));
  EXPECT_FALSE(row->IsEffectOn(2));
  EXPECT_TRUE(row->IsEffectOn(6));
  EXPECT_FALSE(row->IsEffectOn(0));
  EXPECT_FALSE(row->IsEffectOn(9));
  row->ShowHourglassCrafts();
  ASSERT_EQ(box->LineCount, 1);
  EXPECT_EQ(box->NoticeLines[1].Text, "還有效果沒有使用"_b5);
}

}  // namespace

namespace {

// The mission icons (small, from their named pictures) are drawn and take the mouse; the row
// around them lets a click through to the bars below.
TEST_F(StatusIconRowTest, NamedIconsAreDrawnAndOnlyIconsTakeTheMouse) {
  h.AddSolidPicture("Btn_GoToDup", 28, 84, 0x00FF00);
  StatusIconHooks.DupState = [] { return uint8_t{2}; };
  StatusIconHooks.IsDupScene = [](uint16_t) { return false; };
  int entered = 0;
  StatusIconHooks.EnterDup = [&] { ++entered; };
  row->Show();
  h.Frame();
  h.Frame();
  const int slot = SlotOf(10);
  ASSERT_NE(slot, 0);
  const TSe_panel& icon = *row->Slots[static_cast<size_t>(slot)].Panel;
  ASSERT_TRUE(icon.Visible);
  EXPECT_EQ(icon.Width, 28);
  EXPECT_EQ(icon.SrcW, 28) << "the picture's top-left cell";
  EXPECT_EQ(icon.SrcH, 28);
  const TPoint at = icon.GetScreenPos();
  EXPECT_EQ(h.Pixel(at.X + 14, at.Y + 14), testing_support::UIHarness::PixelOf(0x00FF00));
  EXPECT_FALSE(row->HitTest(100, 550)) << "the pictureless strip over the bars";
  h.Move(100, 550);
  h.Frame();
  EXPECT_FALSE(h.LeftClick(100, 550)) << "nothing taken beside the icons";
  // The harness's pictures have no pixels to hit: the icon's own click is called (the road
  // test clicks the sample picture on the screen).
  row->Slots[static_cast<size_t>(slot)].Panel->OnMouseUp();
  EXPECT_EQ(entered, 1);
}

}  // namespace

}  // namespace status_icon_row_test

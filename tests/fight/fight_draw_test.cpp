// The battle's drawing: the fighters by depth (y, then x, then slot), the stance and lying
// poses, the target panel's layouts with and without a class icon compared with a picture
// drawn from the layout's numbers, and the HP shown per bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "common/scoped_global.h"
#include "datwriters/dat_writers.h"
#include "fight/DZ_Fight.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_tpu_chin.h"
#include "graphics/wb_tpu_chin_format.h"
#include "picwriters/pic_writers.h"
#include "platform/clock.h"
#include "support/big5_literal.h"
#include "world/AC_Npc.h"

namespace fight_draw_test {

namespace {

using testing_support::ScopedGlobal;

constexpr int kW = 800;
constexpr int kH = 600;

// With solid glyphs the lit width of a text row is 8 pixels per byte, which lets a test measure
// the length of a line without reading it.
TFontFiles SolidFont() {
  TFontFiles files;  // every glyph a solid block
  files.Normal.assign(font_format::kNormalFileSize, '\xFF');
  files.Large.assign(font_format::kLargeFileSize, '\xFF');
  return files;
}

class FightDrawTest : public ::testing::Test {
 protected:
  FightDrawTest()
      : scoped_(clock_),
        cache_(CachePicDB, &pictures_),
        fonts_(SolidFont()),
        font_(fonts_, 0, false, kFontTraditional),
        chinese_(ChineseFont, &font_),
        npcs_(FNpc, &npcTable_) {
    // The 2 in the name matches Class 2 of the panel test. The colour is not black, so the icon
    // shows up on a blank frame.
    pictures_.RegisterBmpStream(
        picwriters::MakeBmp24(24, 24, std::vector<uint32_t>(24 * 24, 0x20A040)), "Icon_Samurai_2",
        true, 0);
    TNpcRecord header;
    TNpcRecord bars;
    bars.Id = 12001;
    bars.Name = "boss";
    bars.HpBlock = 1000;
    bars.MultiBarByte = 1;
    TNpcRecord noBar = bars;
    noBar.Id = 12002;
    noBar.HpBlock = 0;
    npcTable_.Load(datwriters::MakeNpcDat({bars, noBar}));
    g_FightField = std::make_unique<TFightField>(0);
  }
  // Runs before the members are destroyed, so the battle goes while the tables, font and pictures
  // still exist.
  ~FightDrawTest() override { g_FightField.reset(); }

  // Sets only presence and place. Whatever else a test wrote to the slot stays, so loops that
  // reuse slot 1 must set each field they depend on.
  TFightHum& Fighter(int slot, int row, int32_t x, int32_t y) {
    TFightHum& f = *g_FightField->Fighter(slot);
    f.Present = 1;
    f.Row = static_cast<uint8_t>(row);
    f.ScreenX = x;
    f.ScreenY = y;
    return f;
  }
  std::vector<uint16_t> Blank() const { return std::vector<uint16_t>(size_t{kW} * kH, 0); }
  TDrawTarget Target(std::vector<uint16_t>& frame) const {
    return PackedTarget(frame.data(), kW, kH);
  }
  // The lit width of row y.
  static int LitWidth(const std::vector<uint16_t>& frame, int y) {
    // These start values mean that nothing was found: the first lit pixel replaces both. The
    // result spans the outermost lit pixels, gaps included, so lit pixels at 430 and 461 give 32.
    int left = kW;
    int right = -1;
    for (int x = 0; x < kW; ++x) {
      if (frame[static_cast<size_t>(y) * kW + x] == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
    }
    return right < 0 ? 0 : right - left + 1;
  }

  platform::FakeClock clock_;
  platform::ScopedClock scoped_;
  TSe_CachePicDB pictures_;
  ScopedGlobal<TSe_CachePicDB*> cache_;
  TFontFiles fonts_;
  Twb_Chinese font_;
  ScopedGlobal<Twb_Chinese*> chinese_;
  TFNpc npcTable_;
  ScopedGlobal<TFNpc*> npcs_;
};

// Slot 4 comes first for its y of 250, although its x is the largest. At y 300 slot 3 leads with x
// 100, slots 2 and 5 share one point and fall back to the slot number, and slot 1 at y 350 is
// last.
TEST_F(FightDrawTest, FightersAreDrawnByYThenXThenSlot) {
  Fighter(5, 1, 200, 300);
  Fighter(2, 1, 200, 300);
  Fighter(3, 1, 100, 300);
  Fighter(1, 1, 50, 350);
  Fighter(4, 1, 900, 250);
  std::vector<uint16_t> frame = Blank();
  g_FightField->DrawFighters(Target(frame));
  std::vector<int> order;
  // Drawing leaves the sorted order in FighterList, which also holds slots without a fighter;
  // those are skipped.
  for (const TFightHum* f : g_FightField->FighterList)
    if (f->Present != 0) order.push_back(f->Slot);
  EXPECT_EQ(order, (std::vector<int>{4, 3, 2, 5, 1}));
}

TEST_F(FightDrawTest, StanceAndLying) {
  TFightHum& f = Fighter(1, 3, 400, 300);
  f.Side = 1;
  f.HP = 10;
  // A lock left by an earlier motion; drawing the stance has to release it.
  f.FrameLock = 3;
  std::vector<uint16_t> frame = Blank();
  f.DrawBody(Target(frame));
  EXPECT_EQ(f.Pose, 16);
  EXPECT_EQ(f.FrameLock, kNoFrame);
  f.Acting = 1;  // its own action keeps its pose
  f.Pose = 40;
  f.DrawBody(Target(frame));
  EXPECT_EQ(f.Pose, 40);
  f.Acting = 0;
  // With HP 0 and neither Acting nor Struck set, DrawBody changes the pose 40 to the lying pose
  // 27.
  f.HP = 0;
  f.Side = 2;
  f.DrawBody(Target(frame));
  EXPECT_EQ(f.Pose, 27);
  f.Struck = 1;  // a hit motion plays: not lying yet
  f.Pose = 31;
  f.DrawBody(Target(frame));
  EXPECT_EQ(f.Pose, 31);
}

TEST_F(FightDrawTest, TheTargetPanelsLayouts) {
  struct Case {
    int row;
    uint8_t career;
  } cases[] = {{1, 0}, {2, 0}, {1, 2}, {2, 2}};
  for (const Case& c : cases) {
    TFightHum& f = Fighter(1, c.row, 400, 300);
    f.Name = "Wolf";
    f.Element = 3;
    f.Level = 12;
    f.HP = 50;
    f.MaxHP = 80;
    f.Kind = 4;
    f.Class = c.career;
    std::vector<uint16_t> drawn = Blank();
    f.DrawTargetInfo(Target(drawn));

    // The picture from the layout's numbers.
    std::vector<uint16_t> expected = Blank();
    const bool left = c.row == 1;
    // In row 1 the text ends 25 pixels left of the fighter: "Wolf" is 32 wide and starts at 400 -
    // 25 - 32 = 343. In other rows it starts at rightX. The size counts bytes, so one Big5
    // character is 16 wide.
    const auto line = [&](const std::string& text, int y, int rightX) {
      TTextStyle style;
      style.Effect = kFontShadowed;
      style.LineHeight = 12;
      style.WrapWidth = 8 * static_cast<int>(text.size());
      DrawText(Target(expected), left ? 400 - 25 - 8 * static_cast<int>(text.size()) : rightX, y,
               text, style);
    };
    line("Wolf", 250, 430);
    line("火"_b5, 265, 430);
    if (c.career == 0) {
      line("LV:12", 280, 430);
      line("HP:50/80", 290, 430);
    } else {
      // The icon has to be drawn before the text: it covers y 280 to 303, and the HP line at 296
      // runs across it. The level line starts one pixel past its edge, at 454 after 429 + 24, or
      // in row 1 at 335 after 310 + 24.
      pictures_.DrawPicToBuf(pictures_.GetPicIndex("Icon_Samurai_2"), left ? 400 - 50 - 40 : 429,
                             280, Target(expected));
      line("LV:12", 282, 454);
      line("HP:50/80", 296, 430);
    }
    EXPECT_EQ(drawn, expected) << "row " << c.row << " class " << int{c.career};
    // Two blank pictures would also be equal; this makes sure the name was drawn.
    EXPECT_NE(LitWidth(drawn, 252), 0);
  }
}

TEST_F(FightDrawTest, MonstersShowTheirHpPerBar) {
  struct Case {
    int32_t id, hp;
    // With bars of 1000, 2500 HP leave 500 in the current one. 2000 divides evenly and shows a
    // full bar, not 0; only 0 HP shows 0.
    const char* line;
  } cases[] = {
      {12001, 2500, "HP:500/1000"},  {12001, 2000, "HP:1000/1000"},
      {12001, 0, "HP:0/1000"},       {12002, 2500, "HP:2500/3000"},  // a bar of 0: the plain HP
      {12003, 2500, "HP:2500/3000"},  // an NPC the table does not hold
  };
  for (const Case& c : cases) {
    TFightHum& f = Fighter(1, 2, 400, 300);
    f.Kind = 6;
    f.Id = c.id;
    f.HP = c.hp;
    f.MaxHP = 3000;
    // Class 0 selects the layout without an icon, which puts the HP line at y 290, so row 292
    // crosses it.
    f.Class = 0;
    std::vector<uint16_t> drawn = Blank();
    f.DrawTargetInfo(Target(drawn));
    // The HP line starts at x + 30 on row y - 10: its lit width is 8 per byte.
    EXPECT_EQ(LitWidth(drawn, 292), 8 * static_cast<int>(std::string(c.line).size())) << c.line;
  }
}

TEST_F(FightDrawTest, ThePanelShowsOnlyWhileACommandMayBeGiven) {
  TFightManage manage;
  Fighter(3, 2, 400, 300).Name = "Wolf";
  manage.HasTarget = 1;
  manage.TargetSlot = 3;
  std::vector<uint16_t> drawn = Blank();
  manage.DrawTargetInfoOfTarget(Target(drawn));
  EXPECT_EQ(LitWidth(drawn, 252), 0);
  // A target alone draws nothing; a running countdown is needed as well.
  g_FightField->CommandSecondsLeft = 20;
  manage.DrawTargetInfoOfTarget(Target(drawn));
  EXPECT_NE(LitWidth(drawn, 252), 0);
  // A fresh frame is needed, because the panel drawn before would keep the row lit. Slot 17 was
  // given no fighter.
  drawn = Blank();
  manage.TargetSlot = 17;
  manage.DrawTargetInfoOfTarget(Target(drawn));
  EXPECT_EQ(LitWidth(drawn, 252), 0);
}

}  // namespace

}  // namespace fight_draw_test

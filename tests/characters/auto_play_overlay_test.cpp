// The automatic play's overlay: the settings list's wording and colours, the channel name's
// cut, and the position line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/AutoPlayOverlay.h"
#include "support/big5_literal.h"

namespace auto_play_overlay_test {

namespace {

TEST(AutoPlayOverlay, SwitchesAmountsAndDeathCountsInTheirOrder) {
  TAutoPlayOverlaySettings settings;
  settings.AutoAttack = true;
  settings.PlayerHp = 120;
  settings.PlayerHpPercent = 40;
  settings.PetHp = 80;
  settings.PetHpPercent = 30;
  settings.PlayerDeaths = 1;
  const std::vector<TOverlayLine> lines = AutoPlayOverlayLines(settings);
  // The list has a fixed length, and the checks below address its lines by index, so a line
  // inserted in the middle moves every later index.
  ASSERT_EQ(lines.size(), 17u);
  // The colour follows the switch: 0xFFE0 for one that is on, 0xFFFF for one that is off.
  EXPECT_EQ(lines[0], (TOverlayLine{"自動攻擊： 開"_b5, 0xFFE0}));
  EXPECT_EQ(lines[1], (TOverlayLine{"進階戰鬥設定： 關"_b5, 0xFFFF}));
  EXPECT_EQ(lines[8].Text, "玩家HP安全量：120(40%)"_b5);
  // Without a current pet the amount shows as 0 even though PetHp holds 80, while the percentage
  // is shown regardless. Setting HasPet below brings the 80 back.
  EXPECT_EQ(lines[10].Text, "寵物HP安全量：0(30%)"_b5) << "no current pet";
  EXPECT_EQ(lines[12].Text, "玩家死亡次數：1/3"_b5);
  EXPECT_EQ(lines[13].Text, "寵物死亡次數：0/3"_b5);
  EXPECT_EQ(lines[16].Text, "自動丟棄指定物： 關"_b5);
  settings.HasPet = true;
  EXPECT_EQ(AutoPlayOverlayLines(settings)[10].Text, "寵物HP安全量：80(30%)"_b5);
}

// The list needs automatic play running and its information switch on.
TEST(AutoPlayOverlay, TheListOnlyWhileRunningWithTheInformationSwitch) {
  struct TCase {
    uint8_t On;
    uint8_t Information;
    bool Shown;
  };
  for (const TCase c : {TCase{1, 1, true}, TCase{1, 0, false}, TCase{0, 1, false}}) {
    TAutoPlayState state;
    state.On = c.On;
    // Index 11 of the switches is the one that turns the information list on.
    state.Switches[11] = c.Information;
    EXPECT_EQ(AutoPlayListShown(state), c.Shown) << int{c.On} << " " << int{c.Information};
  }
}

TEST(AutoPlayOverlay, ChannelNamesLoseTheirClosingMarkAndKeepTenBytes) {
  struct TCase {
    std::string name;
    std::string shown;
  };
  // A closing mark is exactly one character between < and > at the end, whether it takes one byte
  // or two, so <AB> stays although it is as long in bytes as <滿>. What remains is cut to ten
  // bytes: five Chinese characters, or two letters and four characters.
  const TCase cases[] = {
      {"Line1<A>", "Line1"},
      {"一線<滿>"_b5, "一線"_b5},
      {"Line1<AB>", "Line1<AB>"},
      {"<A>", ""},
      {"Line1>", "Line1>"},
      {"ChannelNumber12", "ChannelNum"},
      {"頻道一二三四五"_b5, "頻道一二三"_b5},
      {"頻道一二三x四"_b5, "頻道一二三"_b5},
      {"ab頻道一二三四"_b5, "ab頻道一二"_b5},
      {"", ""},
  };
  for (const TCase& c : cases) EXPECT_EQ(OverlayChannelName(c.name), c.shown) << c.name;
}

TEST(AutoPlayOverlay, ThePositionLine) {
  // The channel goes through the same trimming as above, so its closing mark is missing from the
  // line.
  EXPECT_EQ(OverlayPositionLine("Town", "Line1<A>", 1200, 860), "Town Line1 X:1200 Y:860");
}

}  // namespace

}  // namespace auto_play_overlay_test

// The machine hall on the demo road, from its walk spot east of the hall keepers: the
// server's question with a line per machine (the first visit also brings a lucky star into the
// bag). "轉蛋機" starts the capsule machine: the start window, the machine window, the points
// question, the play (`47 06 01`), the handle and the capsule, and the prize announced; the
// exit panel's leave ends it and the server's end (57/2) brings the HUD back. "轉轉樂" starts
// the turn wheel: paid with points (the board comes), turned (`47 15 01`), the light runs to
// the board's prize A and the grand-prize show starts with that row highlighted; the wheel's
// exit ends it and the HUD comes back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "characters/DZ_Player.h"
#include "datwriters/sample_tables.h"
#include "eventwriters/sample_machine_hall.h"
#include "hud/Se_TalkMsgForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/AC_Item.h"
#include "minigames/Capsule.h"
#include "minigames/GameStartForm.h"
#include "minigames/PrizeFlow.h"
#include "minigames/SportManage.h"
#include "minigames/TurnWheel.h"
#include "road_fixture.h"
#include "road_input.h"
#include "road_program.h"
#include "sound/SoundManage.h"
#include "sound/wb_WaveStream.h"
#include "support/big5_literal.h"
#include "world/CY_Map.h"

namespace machine_hall_road_test {

namespace {

constexpr uint8_t kCapsuleOp = 6;

class MachineHallRoadTest : public road_test::TDemoRoad {
 protected:
  void SetUp() override {
    road_test::TDemoRoad::SetUp();
    ReachAccountWindow();
    LogIn(0x5A);
    EnterTown(1);
  }
  // Under the south wall's west end first, then south-east in steps that stay on the screen
  // onto the hall's walk spot (from beside it when the player stands there already): the
  // server asks the hall's question.
  void AskTheHall() {
    const int32_t x = eventwriters::kSampleMachineHallX;
    const int32_t y = eventwriters::kSampleMachineHallY;
    if (g_Player->PosX == x && g_Player->PosY == y) {
      ASSERT_NO_FATAL_FAILURE(WalkOnto(x, y + 111));
    } else {
      for (const TPoint to : {TPoint(600, 700), TPoint(800, 900), TPoint(960, 1060)})
        ASSERT_NO_FATAL_FAILURE(WalkOnto(to.X, to.Y));
    }
    const size_t before = written.size();
    ASSERT_NO_FATAL_FAILURE(WalkOnto(x, y));
    ASSERT_TRUE(RunUntil([] {
      return Se_TalkMsgFormPlus->Visible && Se_TalkMsgFormPlus->ChoiceListShown &&
             Se_TalkMsgFormPlus->TextShown;
    })) << ::testing::PrintToString(game.Failures())
        << ::testing::PrintToString(WrittenFrom(before)) << " at " << g_Player->PosX << ","
        << g_Player->PosY;
  }
  bool Wrote(const std::string& golden, size_t from) const {
    for (const std::string& message : WrittenFrom(from))
      if (message == golden) return true;
    return false;
  }
  // A text on the system notice box or the mid-screen box.
  static bool NoticeHolds(const std::string& text) {
    for (const TRe_TalkMsgFormPlus_1* box :
         {static_cast<const TRe_TalkMsgFormPlus_1*>(Re_TalkMsgFormPlus_1),
          static_cast<const TRe_TalkMsgFormPlus_1*>(Re_TalkMsgFormPlus_2)}) {
      if (!box) continue;
      for (int i = 1; i <= box->LineCount; ++i)
        if (box->NoticeLines[static_cast<size_t>(i)].Text.find(text) != std::string::npos)
          return true;
    }
    return false;
  }
  static std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
  }
  // The effects started since the last call, on the null sound output (which never drains
  // them): each is noted and stopped, so that the eight effect slots stay free for the next.
  void NoteSounds() {
    if (!Sound) return;
    for (int slot = kFirstEffectSlot; slot <= kLastEffectSlot; ++slot) {
      auto& stream = Sound->Streams[static_cast<size_t>(slot)];
      if (stream && stream->Playing()) {
        heard.insert(Lower(stream->FileName()));
        stream->Stop();
      }
    }
  }
  bool RunNoting(const std::function<bool()>& done, int frames = 1000) {
    return RunUntil(
        [&] {
          NoteSounds();
          return done();
        },
        frames);
  }
  bool Heard(const std::string& file) const { return heard.count(Lower(file)) != 0; }
  static TTrunEggGame* Capsule() {
    return SportManage ? dynamic_cast<TTrunEggGame*>(SportManage->Game(kCapsuleOp)) : nullptr;
  }
  static std::string ItemName(uint16_t id) { return FItem->Record(FItem->IndexOfId(id)).Name; }
  // The way out: the leave request, the server's end and the HUD back.
  void ExpectTheHudBack(size_t leaving) {
    ASSERT_TRUE(RunUntil([] { return SportManage->Op() == 0; }))
        << ::testing::PrintToString(game.Failures());
    EXPECT_TRUE(Wrote("39 01 00", leaving)) << ::testing::PrintToString(WrittenFrom(leaving));
    EXPECT_TRUE(TalkMsgForm->Visible);
    EXPECT_FALSE(CH_GameStartForm->Visible);
  }

  std::set<std::string> heard;
};

TEST_F(MachineHallRoadTest, ACapsulePlayAndAWheelTurnToTheGrandPrize) {
  ASSERT_NO_FATAL_FAILURE(AskTheHall());
  // The first visit's lucky star is in the bag.
  ASSERT_TRUE(RunUntil([] { return TTrunEggForm::FindLuckyStar() > 0; }))
      << ::testing::PrintToString(game.Failures());

  // "轉蛋機": the start window, then the machine window.
  Se_TalkMsgFormPlus->ListClick(0);
  ASSERT_TRUE(RunUntil([] { return SportManage->Op() == kCapsuleOp && CH_GameStartForm->Visible; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_FALSE(TalkMsgForm->Visible);
  Click(CH_GameStartForm->StartButton);
  ASSERT_TRUE(RunUntil([] {
    return TrunEggForm->Visible && Capsule() && Capsule()->Points == peer::kDemoMachinePoints;
  })) << ::testing::PrintToString(game.Failures());
  // No token held: the points question; its OK confirms, the next press plays.
  Click(TrunEggForm->MachineButton);
  ASSERT_TRUE(RunUntil([] { return GameTalkMsgForm->Visible && GameTalkMsgForm->TextShown; }));
  Click(GameTalkMsgForm->OkButton);
  NoteSounds();
  heard.clear();
  size_t mark = written.size();
  Click(TrunEggForm->MachineButton);
  ASSERT_TRUE(RunNoting([&] { return Wrote("47 06 01", mark); }))
      << ::testing::PrintToString(WrittenFrom(mark));
  // The paid play's music; the handle turns, the capsule drops and the prize (the table's
  // fourth) is announced, each with its sound.
  EXPECT_EQ(Lower(CurrentMusic), "sound\\bgm0019.wav");
  ASSERT_TRUE(RunNoting([] { return Capsule()->Turning; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_TRUE(Heard("sound\\wav9914.wav")) << "the result arrived before the handle turned";
  ASSERT_TRUE(RunNoting([] { return Capsule()->Dropping; }));
  EXPECT_TRUE(Heard("sound\\wav9913.wav"));
  const std::string prize = "得到 1 個  ["_b5 + ItemName(datwriters::kSampleDollPrize) + "]！"_b5;
  ASSERT_TRUE(RunNoting([&] { return NoticeHolds(prize); }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_FALSE(Capsule()->Dropping);
  NoteSounds();
  EXPECT_TRUE(Heard("sound\\wav9911.wav")) << "the capsule's drop";
  EXPECT_TRUE(Heard(kMachineEndSound)) << "the play's end";
  // The exit panel's leave.
  ASSERT_TRUE(CH_GameExplain->Visible);
  mark = written.size();
  Click(CH_GameExplain->ExitButton);
  if (GameTalkMsgForm->Visible) {
    ASSERT_TRUE(RunUntil([] { return GameTalkMsgForm->TextShown; }));
    Click(GameTalkMsgForm->OkButton);
  }
  ASSERT_NO_FATAL_FAILURE(ExpectTheHudBack(mark));
  EXPECT_FALSE(TrunEggForm->Visible);

  // "轉轉樂": the wheel behind the start window, shown by its start button.
  ASSERT_NO_FATAL_FAILURE(AskTheHall());
  Se_TalkMsgFormPlus->ListClick(5);
  ASSERT_TRUE(RunUntil([] {
    return SportManage->Op() == kTurnWheelOp && CH_GameStartForm->Visible;
  })) << ::testing::PrintToString(game.Failures());
  Click(CH_GameStartForm->StartButton);
  ASSERT_TRUE(RunUntil([] {
    return TurnGameForm->Visible && g_Player->PointBalance == peer::kDemoMachinePoints;
  })) << ::testing::PrintToString(game.Failures());
  // Paid with points: the board comes with prize A on cell 1.
  mark = written.size();
  Click(TurnGameForm->StartButton);
  ASSERT_TRUE(RunUntil([] { return GameTalkMsgForm->Visible && GameTalkMsgForm->TextShown; }));
  Click(GameTalkMsgForm->OkButton);
  ASSERT_TRUE(RunUntil([] { return TurnGameForm->WheelState == 1 && TurnGameForm->Paid; }))
      << ::testing::PrintToString(WrittenFrom(mark));
  EXPECT_TRUE(Wrote("39 0C 03", mark));
  EXPECT_EQ(TurnGameForm->Side[1].Cell, 1);
  EXPECT_EQ(TurnGameForm->RowCells[1]->ItemId, TurnGameForm->Side[1].Item);
  // The turn: the light runs to prize A (a step sound each step) and the grand-prize show
  // starts, its row highlighted.
  NoteSounds();
  heard.clear();
  mark = written.size();
  Click(TurnGameForm->StartButton);
  ASSERT_TRUE(RunNoting([&] { return Wrote("47 15 01", mark); }))
      << ::testing::PrintToString(WrittenFrom(mark));
  ASSERT_TRUE(RunNoting([] { return TurnGameForm->WheelState == 2; }))
      << ::testing::PrintToString(game.Failures());
  ASSERT_TRUE(RunNoting([] { return TurnGameForm->WheelState == 1; }, 2000))
      << ::testing::PrintToString(game.Failures());
  EXPECT_TRUE(Heard("sound\\wav1603.wav"));
  EXPECT_TRUE(Heard("sound\\wav0150.wav")) << "the grand prize's sound";
  EXPECT_EQ(TurnGameForm->LightCell, 1);
  EXPECT_TRUE(TurnGameForm->ShowLights);
  EXPECT_EQ(TurnGameForm->HighlightRow, 1);
  EXPECT_TRUE(NoticeHolds("恭喜您獲得1 個 ["_b5 + TurnGameForm->Side[1].Name + "]"));
  // The lights start one after another.
  ASSERT_TRUE(RunNoting([] { return TurnGameForm->ShowMask == 7; }))
      << ::testing::PrintToString(game.Failures());
  NoteSounds();
  EXPECT_TRUE(Heard("sound\\SEB0051.wav")) << "the show's lights";
  EXPECT_FALSE(TurnGameForm->Paid) << "every turn asks for payment again";

  // The wheel's exit.
  mark = written.size();
  Click(TurnGameForm->ExitButton);
  ASSERT_NO_FATAL_FAILURE(ExpectTheHudBack(mark));
  EXPECT_FALSE(TurnGameForm->Visible);
  EXPECT_TRUE(game.Failures().empty()) << ::testing::PrintToString(game.Failures());
}

}  // namespace

}  // namespace machine_hall_road_test

// What the player carries around its body (stall signs, banner heights, the waiting icon,
// the rising word, the light sequence, the effect lights) and the overlay pass over the
// scene (name modes, signs and bubbles, siege labels, highlighted NPCs).
#include <string>
#include <vector>

#include "characters/PlayerAttachments.h"
#include "characters/figure_effect_fixture.h"
#include "characters/home_walk_reference.h"
#include "common/scoped_global.h"
#include "shell/DZ_GameGlobals.h"
#include "support/big5_literal.h"
#include "world/MapNeighbours.h"

namespace figure_overlays_test {

namespace {

using testing_support::FigureEffectTest;

// The limit of fourteen counts bytes, and the Big5 character takes two. After thirteen b's it
// would fill bytes 14 and 15, so the whole character is dropped and thirteen bytes remain; after
// twelve c's it ends exactly on byte 14 and stays, while the d behind it goes.
TEST(StallTitle, CutAtFourteenBytesOnACharacterBoundary) {
  const std::string han("中"_b5);
  EXPECT_EQ(StallTitleOf("short"), "short");
  EXPECT_EQ(StallTitleOf(std::string(20, 'a')), std::string(14, 'a'));
  EXPECT_EQ(StallTitleOf(std::string(13, 'b') + han), std::string(13, 'b'));
  EXPECT_EQ(StallTitleOf(std::string(12, 'c') + han + "d"), std::string(12, 'c') + han);
}

// Each start makes exactly one table lookup, and the entry it asks for is kept as the sign kind.
// The hook answers entry + 100, so a picture of 103 shows that entry 3 was asked for and its
// answer stored.
TEST_F(FigureEffectTest, StallsTakeTheirSignsFromTheStallWindowsTables) {
  std::vector<std::string> asked;
  FigureNeighbours.StallSignPicture = [&](uint8_t table, uint8_t entry) {
    asked.push_back(std::to_string(table) + ":" + std::to_string(entry));
    return int32_t{entry} + 100;
  };
  struct Row {
    void (TBasePlayer::*start)(const std::string&, uint8_t);
    uint8_t index;
    std::string asked;
    uint8_t kind;
  };
  // Item and pet stalls pass their index straight through, to tables 1 and 2. The utensil stall
  // has no table of its own here: index 2 becomes entry 3 of table 1, the same sign as item stall
  // 3.
  for (const Row& row : std::vector<Row>{{&TBasePlayer::StartItemStall, 3, "1:3", 3},
                                         {&TBasePlayer::StartPetStall, 2, "2:2", 2},
                                         {&TBasePlayer::StartUtensilStall, 2, "1:3", 3}}) {
    TPlayers& figure = SceneFigure(1, 77);
    // Cleared for each row, since the check compares the whole list and an earlier row's lookup
    // would fail it.
    asked.clear();
    (figure.*row.start)(std::string(30, 'x'), row.index);
    EXPECT_EQ(asked, std::vector<std::string>{row.asked});
    EXPECT_EQ(figure.StallSignKind, row.kind);
    EXPECT_EQ(figure.StallSignPic, row.kind + 100);
    EXPECT_EQ(figure.StallTitle, std::string(14, 'x'));
    EXPECT_TRUE(figure.RunsStall());
  }
}

TEST_F(FigureEffectTest, BannerHeightsByFlagAndMount) {
  TPlayers& figure = SceneFigure(1, 77);
  figure.ScreenY = 300;
  figure.FigureHeight = 80;
  struct Row {
    uint8_t high, mount, fight;
    int32_t y;
  };
  // With the foot at 300 and a height of 80, the low banner hangs from half the height: 300 - 40 -
  // 20 = 240, mounted or not. The high one clears the head at 203, and a mount lifts it ten more
  // to 193. The last row shows the mount's ten pixels dropped while InFight is 2.
  for (const Row& row : std::vector<Row>{{0, 0, 0, 300 - 40 - 20},
                                         {0, 1, 0, 300 - 40 - 20},
                                         {1, 0, 0, 300 - 80 - 17},
                                         {1, 1, 0, 300 - 80 - 17 - 10},
                                         {1, 1, 2, 300 - 80 - 17}}) {
    // The banner flag and the fight state are set on the player although another figure's BannerY
    // is asked; only the mount belongs to the figure itself.
    player_->BannerHigh = row.high;
    player_->InFight = row.fight;
    figure.OnMount = row.mount;
    EXPECT_EQ(figure.BannerY(), row.y) << int(row.high) << int(row.mount) << int(row.fight);
  }
}

// A slot's step says whether it can be started: 1 to 4 means busy, and a new start leaves both
// step and kind as they were, while 0 and 5 accept it and go to step 1 with the new kind.
TEST_F(FigureEffectTest, ALightSequenceStepInProgressIgnoresANewStart) {
  TPlayers& figure = SceneFigure(1, 77);
  clock_.ScriptRandom({10, 20});
  figure.StartLightSequenceStep(2, 7);
  EXPECT_EQ(figure.SequenceSteps[2], 1);
  EXPECT_EQ(figure.SequenceKinds[2], 7);
  for (uint8_t step : {1, 2, 3, 4}) {
    figure.SequenceSteps[2] = step;
    figure.StartLightSequenceStep(2, 9);
    EXPECT_EQ(figure.SequenceSteps[2], step);
    EXPECT_EQ(figure.SequenceKinds[2], 7);
  }
  // Step 5 counts as finished, so kind 9, refused during steps 1 to 4, now replaces 7.
  figure.SequenceSteps[2] = 5;
  figure.StartLightSequenceStep(2, 9);
  EXPECT_EQ(figure.SequenceSteps[2], 1);
  EXPECT_EQ(figure.SequenceKinds[2], 9);
  // Index 0 is not a usable slot: a start there leaves its step at 0.
  figure.StartLightSequenceStep(0, 1);
  figure.StartLightSequenceStep(4, 1);
  EXPECT_EQ(figure.SequenceSteps[0], 0);
  // A reset also works in the middle of a sequence: slot 2 is at step 1 here, and both its step
  // and its light are gone afterwards.
  figure.ResetLightSequence();
  EXPECT_EQ(figure.SequenceSteps[2], 0);
  EXPECT_FALSE(figure.SequenceLights[2]);
}

// Frames are counted from 1 and change after 500 ms, so draws at 0, 500, 1000 and 1500 ms give 1,
// 2, 3 and 1 again. The box is the same for each frame, 32 pixels square.
TEST_F(FigureEffectTest, TheWaitingIconCyclesItsThreeFramesOutsideFights) {
  AddStrip("Waiteven", 32, 32, 3, [](int i) { return 0x0000F8u << (8 * i); });
  player_->StartWaiting();
  std::vector<uint8_t> frames;
  for (int i = 0; i < 4; ++i) {
    ClearAll();
    player_->DrawWaiting(Frame());
    EXPECT_EQ(DrawnInFrame().Box, (TRect{415, 200, 447, 232}));
    frames.push_back(player_->WaitingFrame);
    clock_.Advance(500);
  }
  EXPECT_EQ(frames, (std::vector<uint8_t>{1, 2, 3, 1}));
  player_->InFight = 2;
  ClearAll();
  player_->DrawWaiting(Frame());
  EXPECT_EQ(DrawnInFrame().Count, 0);
  // The fight ends before the waiting stops, so the empty picture that follows is owed to
  // StopWaiting and not to the fight. No clearing is needed in between, because the draw during
  // the fight left nothing behind.
  player_->InFight = 0;
  player_->StopWaiting();
  player_->DrawWaiting(Frame());
  EXPECT_EQ(DrawnInFrame().Count, 0);
}

// The word starts twenty pixels above the head, at 300 - 60 - 20 = 220, then stands at 210 and 200
// after 100 and 200 ms. Passing 0 as the number leaves the word by itself.
TEST_F(FigureEffectTest, TheRisingWordClimbsTenPixelsEvery100Ms) {
  AddStrip("LevelUP", 40, 10, 1, [](int) { return 0xFF8000u; });
  player_->FigureHeight = 60;
  player_->ShowRisingWord("LevelUP", 0);
  for (const int32_t rise : {0, 10, 20}) {
    ClearAll();
    player_->DrawRisingWord(Frame());
    EXPECT_EQ(DrawnInFrame().Box.Top, 300 - 60 - 20 - rise);
    clock_.Advance(100);
  }
  // The loop left the clock at 300 ms, so the word is now 1300 ms old. The draw that finds it
  // expired paints nothing, and the picture index is -1 afterwards.
  clock_.Advance(1000);
  ClearAll();
  player_->DrawRisingWord(Frame());
  EXPECT_EQ(DrawnInFrame().Count, 0);
  EXPECT_EQ(player_->RisingWordPic, -1);
}

// The number over the word: one cell of the pink digit picture per character, 25 pixels
// apart, centred on the figure and standing on the word.
TEST_F(FigureEffectTest, TheRisingNumberDrawsItsDigitsCentredOverTheWord) {
  AddStrip("LevelUP", 40, 10, 1, [](int) { return 0xFF8000u; });
  // Each digit cell gets its own blue value. Steps of 8 are the smallest that survive the five
  // blue bits of a 565 pixel, so one pixel is enough to tell which digit was drawn.
  AddStrip("Word_Pink_55L", 20, 30, 10,
           [](int digit) { return 0x00FF00u + 8u * static_cast<uint32_t>(digit + 1); });
  const auto digitColour = [](int digit) {
    return Pixel565(0x00FF00u + 8u * static_cast<uint32_t>(digit + 1));
  };
  player_->FigureHeight = 60;
  struct Row {
    int32_t number;
    std::string digits;
  };
  // A negative number is drawn without its sign, and 0 draws no digit at all. Each row starts the
  // word afresh with the clock standing still, so the height is the same for all of them.
  for (const Row& row : std::vector<Row>{{305, "305"}, {7, "7"}, {-42, "42"}, {0, ""}}) {
    SCOPED_TRACE(row.number);
    player_->ShowRisingWord("LevelUP", row.number);
    ClearAll();
    player_->DrawRisingWord(Frame());
    const auto count = static_cast<int32_t>(row.digits.size());
    const int32_t top = 300 - 60 - 20 - 30;
    for (int32_t k = 0; k < count; ++k) {
      // For 305 the row is 75 wide and half of it rounds down to 37, so the cells start at 363,
      // 388 and 413. A single digit starts at 400 - 12 = 388.
      const int32_t left = 400 - count * 25 / 2 + 25 * k;
      const uint16_t colour = digitColour(row.digits[static_cast<size_t>(k)] - '0');
      EXPECT_EQ(FramePixel(left, top), colour);
      EXPECT_EQ(FramePixel(left + 19, top + 29), colour);
      // Cells are 20 wide but 25 apart, so the first pixel past a cell lies in the gap and must
      // not have the digit's colour.
      EXPECT_NE(FramePixel(left + 20, top), colour);
    }
    // The word and its digits, nothing else.
    EXPECT_EQ(DrawnInFrame().Count, 40 * 10 + int64_t{count} * 20 * 30);
  }
}

TEST_F(FigureEffectTest, ARisingNumberWithoutItsDigitPictureLeavesTheWordAlone) {
  AddStrip("LevelUP", 40, 10, 1, [](int) { return 0xFF8000u; });
  player_->ShowRisingWord("LevelUP", 99);
  ClearAll();
  player_->DrawRisingWord(Frame());
  EXPECT_EQ(DrawnInFrame().Count, 40 * 10);
}

// A figure has one effect light at a time: the teleport start replaces the light of the GPS start.
// Expiry is noticed in DrawEffectLight, so the light is tested after a draw on each side of the
// limit, at 1499 and 1500 ms.
TEST_F(FigureEffectTest, EffectLightsLastOneAndAHalfSecondsThenSixOnceTheRequestWent) {
  std::vector<int32_t> gps;
  FigureNeighbours.SetGpsValues = [&](int32_t a, int32_t b) {
    gps.push_back(a);
    gps.push_back(b);
  };
  player_->StartGpsEffect(4, 5);
  EXPECT_EQ(gps, (std::vector<int32_t>{4, 5}));
  EXPECT_EQ(player_->GpsEffectOn, 1);
  ASSERT_TRUE(player_->EffectLight);
  EXPECT_EQ(player_->EffectLight->PicName, "S10882");
  player_->StartTeleportEffect();
  EXPECT_EQ(player_->EffectLight->PicName, "S10108");
  EXPECT_EQ(player_->TeleportEffectOn, 1);
  clock_.Advance(1499);
  player_->DrawEffectLight(Frame());
  EXPECT_TRUE(player_->EffectLight);
  clock_.Advance(1);
  player_->DrawEffectLight(Frame());
  EXPECT_FALSE(player_->EffectLight);
  // The transmitter window's flag: the request went, the light stays for the move.
  FigureNeighbours.TransmitterFlag = [] { return true; };
  // The flag is answered before the start, and the start then picks another picture. This light
  // survives 5999 ms and goes at 6000.
  player_->StartTeleportEffect();
  EXPECT_EQ(player_->EffectLight->PicName, "S10123");
  clock_.Advance(5999);
  player_->DrawEffectLight(Frame());
  EXPECT_TRUE(player_->EffectLight);
  clock_.Advance(1);
  player_->DrawEffectLight(Frame());
  EXPECT_FALSE(player_->EffectLight);
}

// Counts information window questions and collects the ids of figures whose stall sign is drawn,
// so tests can check the overlay pass without reading pixels.
class OverlayPassTest : public FigureEffectTest {
 protected:
  OverlayPassTest() {
    g_HumManage->SceneReady = 1;
    // Every name drawn asks the information window first.
    FigureNeighbours.HumInfoShown = [this] {
      ++asks;
      return false;
    };
    FigureNeighbours.DrawVenderSign = [this](THuman& figure, int32_t, int32_t, const TDrawTarget&) {
      signs.push_back(figure.Id);
    };
  }
  // Both records are emptied first, so a test that calls this twice sees only the latest pass. The
  // draw list is rebuilt before the overlays, which picks up figures added or moved by the test.
  void Pass() {
    asks = 0;
    signs.clear();
    g_HumManage->BuildDrawList();
    g_HumManage->DrawOverlays(Frame());
  }
  int asks = 0;
  std::vector<int32_t> signs;
};

TEST_F(FigureEffectTest, PlayerNameModesOfTheOptionsWindow) {
  player_->TeamLeaderId = 500;
  struct Row {
    uint8_t mode;
    bool pointed;
    int32_t leader;  // the figure's team id; its own id is 77
    bool shown;
  };
  // Modes 1 and 2 show a name without further conditions, and 3 needs the pointer on the figure.
  // Mode 4 compares team ids, so 500 matches the player's team and 0 does not. Mode 5 wants a
  // team's leader, whose team id equals its own id: 77 passes, but 500 fails although it is the
  // player's team. Pointing at a figure also shows its name in modes 4 and 5.
  for (const Row& row : std::vector<Row>{{1, false, 0, true},
                                         {2, false, 0, true},
                                         {3, false, 500, false},
                                         {3, true, 0, true},
                                         {4, false, 500, true},
                                         {4, false, 0, false},
                                         {4, true, 0, true},
                                         {5, false, 77, true},
                                         {5, false, 500, false},
                                         {5, true, 500, true}}) {
    TPlayers figure(1);
    figure.Id = 77;
    figure.Highlighted = row.pointed ? 1 : 0;
    figure.TeamLeaderId = row.leader;
    EXPECT_EQ(ShowsPlayerName(row.mode, figure), row.shown)
        << int(row.mode) << " " << row.pointed << " " << row.leader;
  }
}

TEST_F(OverlayPassTest, NameModeThreeShowsOnlyThePointedNameWhileSignsAndBubblesShow) {
  FigureNeighbours.PlayerNameMode = [] { return uint8_t{3}; };
  TPlayers& pointed = SceneFigure(1, 71);
  TPlayers& stall = SceneFigure(2, 72);
  Stand(pointed, 100, 200);
  Stand(stall, 200, 250);
  pointed.Highlighted = 1;
  stall.StartItemStall("wares", 1);
  for (TPlayers* figure : {&pointed, &stall}) {
    figure->BubbleText = "hello";
    figure->BubbleTime = clock_.Now();
  }
  Pass();
  // The player's name, the pointed figure's, and the stall sign's own check.
  EXPECT_EQ(asks, 3);
  EXPECT_EQ(signs, std::vector<int32_t>{72});
  // Both bubbles advanced, including that of the stall whose name is hidden, so the name mode does
  // not hold bubbles back.
  EXPECT_EQ(pointed.BubbleTick, 1);
  EXPECT_EQ(stall.BubbleTick, 1);
  FigureNeighbours.PlayerNameMode = [] { return uint8_t{1}; };
  Pass();
  // Mode 1 adds the stall's own name to the three questions of the first pass.
  EXPECT_EQ(asks, 4);
}

TEST_F(OverlayPassTest, SiegeStructuresAreNumberedTopFirstEveryFrame) {
  testing_support::ScopedGlobal<TMapPlayerView> scene(MapPlayer);
  MapPlayer.SetScene(10065);  // the first castle's siege scene
  // Only id 20001 is a siege structure here; the guard gets kind 0 and must keep its plain name.
  FigureNeighbours.SiegeStructureKind = [](int32_t id) {
    return id == 20001 ? uint8_t{2} : uint8_t{0};
  };
  FigureNeighbours.SiegeLabel = [](uint16_t, uint8_t, int number) {
    return "#" + std::to_string(number);
  };
  TMapNpc& lower = SceneNpc(1, 20001);
  TMapNpc& upper = SceneNpc(2, 20001);
  TMapNpc& plain = SceneNpc(3, 14000);
  lower.Name = "Tower";
  upper.Name = "Tower";
  plain.Name = "Guard";
  Stand(lower, 100, 400);
  Stand(upper, 200, 100);
  Stand(plain, 300, 250);
  plain.Highlighted = 1;
  std::vector<std::string> labels;
  // The number is put into Name only while that structure's overlay is drawn, so the names are
  // read from inside the hook. Each question records every name that is not plain "Tower": the
  // upper tower's gives "Tower#1" and "Guard", the next three give "Guard" alone, and the lower
  // tower's gives "Tower#2" and "Guard".
  FigureNeighbours.HumInfoShown = [&] {
    for (const TMapNpc* npc : {&lower, &upper, &plain}) {
      if (npc->Name != "Tower") labels.push_back(npc->Name);
    }
    return false;
  };
  // The second frame must repeat the first exactly: numbering begins again at 1, and no suffix is
  // left on a name to be extended.
  for (int frame = 0; frame < 2; ++frame) {
    labels.clear();
    Pass();
    // Top first; the guard's overlay twice (highlighted), then the player's; the names
    // come back after.
    EXPECT_EQ(labels, (std::vector<std::string>{"Tower#1", "Guard", "Guard", "Guard", "Guard",
                                                "Tower#2", "Guard"}));
    EXPECT_EQ(upper.Name, "Tower");
    EXPECT_EQ(lower.Name, "Tower");
  }
}

}  // namespace

namespace {

TEST_F(FigureEffectTest, OnAHomeFloorTheCellWalkDrawsInsteadOfTheSortedList) {
  // The figures are drawn only inside the screen.
  testing_support::ScopedGlobal<uint16_t> width(ScreenWidth, 800);
  testing_support::ScopedGlobal<uint16_t> height(ScreenHeight, 600);
  home_reference::TFakeHomeGrid grid;
  // The piece covers cells 30 and 31 of row 30, so it lies between the figure in row 29 and the
  // player in row 31.
  grid.Place(5, {.Item = 39001, .X = 30, .Y = 30, .Z = 1, .Width = 2, .Depth = 1});
  std::vector<std::string> drawn;
  FigureNeighbours.HomeIndoorFloor = [] { return true; };
  FigureNeighbours.HomeGrid = [&grid]() -> const THomeGrid* { return &grid; };
  FigureNeighbours.HomeCellAt = [](int32_t x, int32_t y) { return TPoint{x / 20, y / 20}; };
  FigureNeighbours.DrawHomePiece = [&](int slot, int column, int row, const TDrawTarget&) {
    drawn.push_back("piece " + std::to_string(slot) + ":" + std::to_string(column) + "," +
                    std::to_string(row));
  };
  // This hook serves as a trace of when a figure is drawn, in the same list as the furniture, so
  // the order between the two can be compared.
  FigureNeighbours.ShowVipLight = [&](THuman& figure, const TDrawTarget&) {
    drawn.push_back(figure.Name);
  };
  g_HumManage->SceneReady = 1;
  const auto place = [](THuman& figure, const char* name, int x, int y, uint8_t floor) {
    figure.Name = name;
    figure.HomeFloor = floor;
    // Five units into a cell of twenty, so the division in HomeCellAt returns the same cell: 31 *
    // 20 + 5 = 625, and 625 / 20 = 31.
    figure.PosX = x * 20 + 5;
    figure.PosY = y * 20 + 5;
  };
  place(*player_, "player", 31, 31, 0);
  TPlayers& behind = SceneFigure(1, 71);
  Stand(behind, 300, 200);
  place(behind, "behind", 31, 29, 0);
  TPlayers& upstairs = SceneFigure(2, 72);
  Stand(upstairs, 350, 250);
  place(upstairs, "upstairs", 32, 33, 1);
  g_HumManage->DrawScene(Frame());
  // Rows are walked from back to front, and the piece is drawn one cell at a time with columns
  // counted from 1. The figure upstairs is inside the screen but on floor 1 while the player is on
  // 0, so it is absent.
  EXPECT_EQ(drawn, (std::vector<std::string>{"behind", "piece 5:1,1", "piece 5:2,1", "player"}));
  EXPECT_EQ(g_HumManage->HomeWalk.CellCount(32, 33), 0) << "the other floor is not counted";
  g_HumManage->DrawEmblems(Frame());
  g_HumManage->DrawOverlays(Frame());
  // By now the scene, emblem and overlay passes have all run over the same walk, which leaves each
  // entry's mark at 3.
  for (const THomeEntry& entry : g_HumManage->HomeWalk.Entries()) EXPECT_EQ(entry.Mark, 3);
  // The two entries are the figures on the player's floor; the furniture is not among them. The
  // size check also keeps the loop above from passing on an empty list.
  EXPECT_EQ(g_HumManage->HomeWalk.Entries().size(), 2u);
}

}  // namespace

}  // namespace figure_overlays_test

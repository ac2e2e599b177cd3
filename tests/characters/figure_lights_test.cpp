// The VIP, equipment and hand-held lights of a figure and the server's light lists (5/29,
// 5/30).
#include <string>
#include <vector>

#include "characters/figure_effect_fixture.h"
#include "characters/pose_fixture.h"
#include "shell/DZ_Ctrl.h"

namespace figure_lights_test {

namespace {

using testing_support::FigureEffectTest;
using testing_support::HexOf;

// Each element has a series of numbers and the level steps through it from 1, so the result is the
// series start plus level minus 1: element 2 at level 3 gives 10561 + 2 = 10563. Elements 0 and 5
// share the series of element 4, which starts at 10581. The equipment series lie 96 below the VIP
// ones, as 10455 against 10551.
TEST(FigureLightNames, NumbersFollowTheElementSeries) {
  struct Row {
    uint8_t element, level;
    int32_t vip, equip;
  };
  for (const Row& row : std::vector<Row>{{1, 1, 10551, 10455},
                                         {2, 3, 10563, 10467},
                                         {3, 16, 10586, 10490},
                                         {4, 1, 10581, 10485},
                                         {0, 1, 10581, 10485},
                                         {5, 2, 10582, 10486}}) {
    EXPECT_EQ(VipLightNumber(row.element, row.level), row.vip) << int(row.element);
    EXPECT_EQ(EquipLightNumber(row.element, row.level), row.equip) << int(row.element);
  }
}

TEST(FigureLightNames, HandLightsByItemAndTheLampPet) {
  EXPECT_EQ(HandLightPicture(23236), "S10299");
  EXPECT_EQ(HandLightPicture(23401), "S20019");
  EXPECT_EQ(HandLightPicture(23343), "S10325");
  EXPECT_EQ(HandLightPicture(23237), "");
  EXPECT_EQ(HandLightPicture(0), "");

  platform::FakeClock clock;
  platform::ScopedClock scoped(clock);
  TFollowNpc pet(3500, 0);
  pet.Kind = kKindPet;
  pet.Id = 31210;
  EXPECT_EQ(pet.GetHandLightName(), "S10321");
  // The name is returned even when no picture of that name is loaded, so a caller has to check the
  // index as well as the name.
  EXPECT_EQ(pet.HandLightPic, -1) << "no such picture anywhere";
  pet.Equip[3].ItemId = 23236;
  EXPECT_EQ(pet.GetHandLightName(), "S10299");
  // The look item wins over the worn one.
  pet.Equip[3].LookItemId = 23401;
  EXPECT_EQ(pet.GetHandLightName(), "S20019");
  // The same id 31210 on a figure of another kind gives no lamp, so the kind takes part in the
  // choice and not the id alone.
  THuman other(1);
  other.Kind = kKindOtherPlayer;
  other.Id = 31210;
  EXPECT_EQ(other.GetHandLightName(), "") << "only a pet of that id has the lamp";
}

// Both ends matter because the counters are bytes that start at 0 while the frames count from 1.
// For the VIP strip 16 is kept and 17 goes back to 1.
TEST(FigureLightNames, FrameCountersOutsideTheirRangeRestartAtOne) {
  EXPECT_EQ(KeepLightFrame(0, kVipLightFrames), 1);
  EXPECT_EQ(KeepLightFrame(17, kVipLightFrames), 1);
  EXPECT_EQ(KeepLightFrame(16, kVipLightFrames), 16);
  EXPECT_EQ(KeepLightFrame(21, kEquipLightFrames), 1);
  EXPECT_EQ(KeepLightFrame(7, kHandLightFrames), 7);
}

TEST_F(FigureEffectTest, VipLightDrawsTheCountersFrameAndStepsEvery200Ms) {
  // Element 2 at level 3 leads to number 10563, so the strip has to be stored under that name
  // before SetVIPLight looks it up.
  const int pic = Strip("S10563", kVipLightFrames);
  player_->Element = 2;
  player_->SetVIPLight(3);
  ASSERT_EQ(player_->VipPic, pic);
  for (uint8_t counter : {uint8_t{0}, uint8_t{17}}) {
    player_->VipFrame = counter;
    // Stamping the counter with the present time keeps the 200 ms step from falling due in this
    // draw, so the 1 seen below comes from the range check alone.
    player_->VipStamp = clock_.Now();
    ClearAll();
    player_->ShowVIPLight(Frame(), *player_);
    EXPECT_EQ(player_->VipFrame, 1) << int(counter) << " restarts at 1";
    // Blended: the strip's frame stands centred on the figure, 4 pixels low.
    EXPECT_EQ(DrawnInFrame().Box, (TRect{390, 300 - 4 + 4, 410, 300 + 4 + 4}));
  }
  // The loop left the counter at 1 with a fresh stamp, so exactly 200 ms is enough for one step to
  // 2.
  clock_.Advance(200);
  player_->ShowVIPLight(Frame(), *player_);
  EXPECT_EQ(player_->VipFrame, 2);

  // Level 0 keeps the strip but draws nothing.
  player_->SetVIPLight(0);
  EXPECT_EQ(player_->VipPic, pic);
  ClearAll();
  player_->ShowVIPLight(Frame(), *player_);
  EXPECT_EQ(DrawnInFrame().Count, 0);
}

TEST_F(FigureEffectTest, EquipmentLightStandsAboveTheFeetAndFollowsTheBodyLift) {
  // Element 0 uses the series of element 4, and level 1 is its first number, 10485.
  Strip("S10485", kEquipLightFrames);
  player_->Element = 0;
  player_->SetEquipLight(1);
  player_->BodyLift = 6;
  // For the figure at 400, 300 this gives x = 400 - 10 + 5 = 395 and y = 300 - 8 + 9 - 6 = 295. A
  // larger BodyLift moves the light up.
  player_->ShowEquipLight(Frame(), *player_);
  // x - 10 + 5, y - 8 + 9 - lift.
  EXPECT_EQ(DrawnInFrame().Box, (TRect{395, 295, 415, 303}));

  // A picture index of -1 draws nothing.
  player_->EquipLightPic = -1;
  ClearAll();
  player_->ShowEquipLight(Frame(), *player_);
  EXPECT_EQ(DrawnInFrame().Count, 0);
}

TEST_F(FigureEffectTest, TheLowHandLightStands35PixelsLower) {
  Strip("S10299", kHandLightFrames);
  Strip("S10325", kHandLightFrames);
  player_->Equip[3].ItemId = 23236;
  player_->DrawHandLight(Frame());
  // The frame is 20 by 8 and centred on x 400, with its lower edge on the figure's y of 300. The
  // same rectangle is filled on both surfaces, so a check of one would miss a lost second draw.
  EXPECT_TRUE(IsFilled(InFrame(FrameColour(1)), TRect{390, 292, 410, 300}));
  EXPECT_TRUE(IsFilled(OnBack(FrameColour(1)), TRect{390, 292, 410, 300})) << "drawn twice";
  ClearAll();
  player_->Equip[3].ItemId = 23343;
  player_->DrawHandLight(Frame());
  // Item 23343 takes picture S10325, whose top edge lies at 292 + 35 = 327.
  EXPECT_EQ(DrawnInFrame().Box, (TRect{390, 327, 410, 335}));
}

TEST_F(FigureEffectTest, HandLightSuppressions) {
  Strip("S10299", kHandLightFrames);
  TFCtrl ctrl;
  FCtrl = &ctrl;
  TPlayers& owner = SceneFigure(1, 77);
  struct Row {
    const char* what;
    // Plain function pointers are enough because the lambdas capture nothing; everything a row
    // changes comes in through the three parameters.
    void (*set)(TPlayer& player, TPlayers& owner, TFCtrl& ctrl);
    bool drawn;
  };
  const std::vector<Row> rows = {
      {"plain", [](TPlayer&, TPlayers&, TFCtrl&) {}, true},
      {"map NPC kind", [](TPlayer& p, TPlayers&, TFCtrl&) { p.Kind = kKindMapNpc; }, false},
      {"hidden", [](TPlayer& p, TPlayers&, TFCtrl&) { p.LightHidden = 1; }, false},
      {"cut-scene 1", [](TPlayer&, TPlayers&, TFCtrl& c) { c.MovieMode = 1; }, false},
      {"cut-scene 3", [](TPlayer&, TPlayers&, TFCtrl& c) { c.MovieMode = 3; }, false},
      {"cut-scene 4", [](TPlayer&, TPlayers&, TFCtrl& c) { c.MovieMode = 4; }, false},
      {"cut-scene 2", [](TPlayer&, TPlayers&, TFCtrl& c) { c.MovieMode = 2; }, true},
      {"seated", [](TPlayer& p, TPlayers&, TFCtrl&) { p.UseUtensil = 5; }, false},
      {"resting", [](TPlayer& p, TPlayers&, TFCtrl&) { p.RestFlag = 1; }, false},
      {"in a couple's pose", [](TPlayer& p, TPlayers&, TFCtrl&) { p.CoupleState = 1; }, false},
      {"owner seated",
       [](TPlayer& p, TPlayers& o, TFCtrl&) {
         p.OwnerId = 77;
         o.UseUtensil = 3;
       },
       false},
      {"owner standing", [](TPlayer& p, TPlayers&, TFCtrl&) { p.OwnerId = 77; }, true},
  };
  for (const Row& row : rows) {
    // A new figure for each row keeps flags such as RestFlag or OwnerId from reaching the next
    // one. The owner and the control object are shared, so their fields are put back by hand
    // before the row's own change.
    TPlayer figure;
    figure.Kind = kKindPlayer;
    Stand(figure, 400, 300);
    figure.Equip[3].ItemId = 23236;
    owner.UseUtensil = 0;
    ctrl.MovieMode = 0;
    row.set(figure, owner, ctrl);
    ClearAll();
    figure.DrawHandLight(Frame());
    EXPECT_EQ(DrawnInFrame().Count > 0, row.drawn) << row.what;
  }
  // The control object is local to this test, so the global pointer must be cleared before it goes
  // out of scope.
  FCtrl = nullptr;
}

TEST_F(FigureEffectTest, ARiddenPetsHandLightComesWithItsRider) {
  Strip("S10321", kHandLightFrames);
  TPlayers& rider = SceneFigure(1, 77);
  // The rider stands at 200, 200 and wears no light of its own. The box expected below, 190 to 210
  // by 192 to 200, is centred on the rider, so the pet's lamp is placed by the rider's position.
  Stand(rider, 200, 200);
  rider.PetJoins(31210);
  rider.SetCurrentPet(31210);
  TFollowNpc& pet = *rider.Pet(1);
  pet.Kind = kKindPet;
  pet.Id = 31210;
  pet.Ridden = 1;
  rider.RidingPet = 1;
  rider.RiddenPetSlot = 1;
  rider.CurPetSlot = 1;
  rider.DrawHandLight(Frame());
  EXPECT_EQ(DrawnInFrame().Box, (TRect{190, 192, 210, 200}));
}

TEST_F(FigureEffectTest, LightListsReachThePlayerAndSceneFigures) {
  Strip("S10551", kVipLightFrames);
  TPlayers& figure = SceneFigure(3, 77);
  figure.Element = 1;
  std::vector<std::string> fighters;
  FigureNeighbours.LightFighter = [&](int32_t id, uint8_t level) {
    fighters.push_back(std::to_string(id) + ":" + std::to_string(level));
  };
  // 5/29: a 32-bit count, then id and level; an unknown id is passed over.
  EXPECT_EQ(Receive(5, "1D 03000000 " + HexOf(1000) + "04 " + HexOf(55) + "02 " + HexOf(77) + "01"),
            TDispatch::kHandled);
  EXPECT_EQ(player_->VipLevel, 4);
  EXPECT_EQ(figure.VipLevel, 1);
  EXPECT_EQ(figure.VipPic, cache_.GetPicIndex("S10551"));
  // 5/30: a byte count; a fighting figure's fighter takes the level too.
  figure.InFight = 2;
  // Both figures have a fight state, but only the one with state 2 is passed on to LightFighter:
  // the list below holds 77:7 and no entry for the player with state 4.
  player_->InFight = 4;
  EXPECT_EQ(Receive(5, "1E 02 " + HexOf(77) + "07 " + HexOf(1000) + "03"), TDispatch::kHandled);
  EXPECT_EQ(figure.EquipLightLevel, 7);
  EXPECT_EQ(player_->EquipLightLevel, 3);
  EXPECT_EQ(fighters, std::vector<std::string>{"77:7"});
}

// The count is an upper limit and the bytes left decide the rest. A count of 0x7FFFFFFF with one
// record applies that record, a negative count applies none, and a cut second record leaves the
// first in force. Here a cut record still counts as handled, while a cut count makes the message
// short.
TEST_F(FigureEffectTest, LightListCountsReadOnlyTheRecordsThatRemain) {
  TPlayers& figure = SceneFigure(3, 77);
  struct Row {
    const char* what;
    std::string hex;
    uint8_t vip, equip;
  };
  for (const Row& row : std::vector<Row>{
           {"count above the records", "1D FFFFFF7F " + HexOf(77) + "05", 5, 0},
           {"negative count", "1D FFFFFFFF " + HexOf(77) + "06", 0, 0},
           {"cut record", "1D 02000000 " + HexOf(77) + "08 4D00", 8, 0},
           {"byte count above the records", "1E FF " + HexOf(77) + "09", 0, 9},
           {"no records", "1E 00", 0, 0},
       }) {
    // Both levels are cleared for each row, so the 0 expected for the other light shows that a
    // list touches only its own field.
    figure.VipLevel = 0;
    figure.EquipLightLevel = 0;
    EXPECT_EQ(Receive(5, row.hex), TDispatch::kHandled) << row.what;
    EXPECT_EQ(figure.VipLevel, row.vip) << row.what;
    EXPECT_EQ(figure.EquipLightLevel, row.equip) << row.what;
  }
  // Without its count nothing is read.
  EXPECT_EQ(Receive(5, "1D 0100"), TDispatch::kShort);
}

}  // namespace

}  // namespace figure_lights_test

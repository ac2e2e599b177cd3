// The layers of a figure on a recording sink: which set and picture each layer draws, in
// which order, by facing, cut, costume and layer flags; costume kinds of items; the sets
// the layers resolve to; a figure's picture size and its culling.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "characters/DZ_HumanLayers.h"
#include "characters/DZ_RoleShow.h"
#include "characters/DZ_RoleShows.h"
#include "figure_fixture.h"
#include "role_show_fixture.h"
#include "shell/DZ_GameGlobals.h"

namespace layers_test {
namespace {

using testing_support::FigureTest;

// Draws figures into a sink that writes each layer down as text, then compares the lines and their
// order. The fixture supplies an item table through FigureNeighbours.ItemOf and a figure wearing
// one item in each of five slots; a test changes the equipment, state or frame and draws again. A
// second fixture works with real picture sets and covers set lookup, picture size, culling and the
// name's height. Drawing is not free of side effects: it can end a trap state or change a pet's
// frame, so several tests check the figure afterwards.
class RecordingSink final : public TLayerSink {
 public:
  // The fixed frame and the lowering appear only when they are set: "009_c01 9081 @3 64" is
  // picture 9081 of set 009_c01 at frame 3, lowered by 64.
  bool DrawLayer(std::string_view set, int32_t picture, THuman&, uint8_t fixed,
                 int32_t lower) override {
    std::string line = std::string(set) + " " + std::to_string(picture);
    if (fixed != kNoFrame) line += " @" + std::to_string(fixed);
    if (lower != 0) line += " " + std::to_string(lower);
    layers.push_back(line);
    // The count includes the line just added, so throwOn 2 fails in the second layer after
    // recording it; 0 never matches.
    if (throwOn == static_cast<int>(layers.size())) throw std::runtime_error("set failed");
    return false;
  }
  std::vector<std::string> layers;
  int throwOn = 0;
};

// Items of body type 1 (looks 2xxx): a head, a body with a cut, a weapon, wrist, feet and
// costumes.
constexpr uint16_t kHead = 100, kBody = 101, kWeapon = 102, kWrist = 103, kFeet = 104;
constexpr uint16_t kFrontCostume = 110, kFullCostume = 111, kCareerCostume = 112, kHideAll = 113;
constexpr uint16_t kStaysVisible = 114, kNothingHead = 115, kOddCut = 116, kSpecialWeapon = 21504;

class LayersTest : public FigureTest {
 protected:
  LayersTest() {
    Item(kHead, 0, 2201);
    Item(kBody, 0, 2301);
    Item(kWeapon, 6, 2701);
    Item(kWrist, 0, 2501);
    Item(kFeet, 0, 2401);
    Item(kFrontCostume, 12, 2332, 0, 1);
    Item(kFullCostume, 12, 2331);
    Item(kCareerCostume, 16, 2347, 0, 3);
    Item(kHideAll, 0, 2502, 0x10);
    Item(kStaysVisible, 0, 2402, 0x20);
    Item(kNothingHead, 0, 1000);
    Item(kOddCut, 0, 2302, 3);
    Item(kSpecialWeapon, 6, 2702);
    // An unknown id yields a default item rather than an error.
    FigureNeighbours.ItemOf = [this](uint16_t id) {
      const auto found = items_.find(id);
      return found == items_.end() ? TFigureItem{} : found->second;
    };
    figure_.Kind = kKindOtherPlayer;
    figure_.BodyType = 1;
    // Body look 5 and head look 7 appear in the expected lines as pictures 2005 and 2107.
    figure_.BodyLook = 5;
    figure_.HeadLook = 7;
    Wear(1, kHead);
    Wear(2, kBody);
    Wear(3, kWeapon);
    Wear(4, kWrist);
    Wear(5, kFeet);
  }

  void Item(uint16_t id, uint8_t category, uint16_t look, uint8_t flags = 0, uint8_t costume = 0) {
    TFigureItem item;
    item.Known = true;
    item.Category = category;
    // One look for each of the body types 1 to 4, 1000 apart: 2201 also gives 3201, 4201 and 5201.
    item.Looks = {look, static_cast<uint16_t>(look + 1000), static_cast<uint16_t>(look + 2000),
                  static_cast<uint16_t>(look + 3000)};
    item.LayerFlags = flags;
    item.CostumeKind = costume;
    items_[id] = item;
  }
  void Wear(int slot, uint16_t id) { figure_.Equip[static_cast<size_t>(slot)].ItemId = id; }
  // A fresh sink for each call keeps the lines of two draws apart, while changes the draw makes to
  // the figure stay.
  std::vector<std::string> Layers(uint8_t frame) {
    figure_.Frame = frame;
    RecordingSink sink;
    figure_.DrawLayers(sink, kNoFrame);
    return sink.layers;
  }

  std::map<uint16_t, TFigureItem> items_;
  TPlayers figure_{1};
};

using Lines = std::vector<std::string>;

TEST_F(LayersTest, PlainOrderDrawsHairUnderTheHeadAndTheWeaponOnTop) {
  // Body type 1 uses the sets that start with 002. The layers go from the bottom up: body, feet,
  // wrist, body wear, hair, head, weapon.
  EXPECT_EQ(Layers(12), (Lines{"002 2005", "002s 2401", "002a 2501", "002e 2301", "002h 2107",
                               "002c 2201", "002w 2701"}));
}

TEST_F(LayersTest, ADrawReadsEachItemOnceAndTheNextDrawReadsTheTableAfresh) {
  std::map<uint16_t, int> reads;
  FigureNeighbours.ItemOf = [this, &reads](uint16_t id) {
    ++reads[id];
    const auto found = items_.find(id);
    return found == items_.end() ? TFigureItem{} : found->second;
  };
  Wear(6, kFrontCostume);
  const Lines before = Layers(12);
  EXPECT_EQ(
      reads,
      (std::map<uint16_t, int>{
          {kHead, 1}, {kBody, 1}, {kWeapon, 1}, {kWrist, 1}, {kFeet, 1}, {kFrontCostume, 1}}));
  // The table changes between two draws: the second draws the new looks.
  Item(kHead, 0, 2202);
  Item(kFrontCostume, 12, 2333, 0, 1);
  const Lines after = Layers(12);
  EXPECT_EQ(std::count(before.begin(), before.end(), "002c 2201"), 1);
  EXPECT_EQ(std::count(after.begin(), after.end(), "002c 2202"), 1);
  EXPECT_EQ(std::count(after.begin(), after.end(), "002e 2333"), 1);
  EXPECT_EQ(reads[kHead], 2);
  // Outside a figure's draw every question reads the table.
  EXPECT_EQ(figure_.GetEquipLook(kFrontCostume).Kind, 6);
  EXPECT_EQ(figure_.GetEquipLook(kFrontCostume).Kind, 6);
  // One read in each of the two draws and one for each of the two questions above.
  EXPECT_EQ(reads[kFrontCostume], 4);
}

// The number in the name is the body plus one behind a fixed "00", not padded to a width: 9 gives
// 0010. Body 255 gives 00256, so the sum must not wrap around in a byte.
TEST(BodySetTest, TheSetOfABodyAndASuffix) {
  const struct {
    uint8_t Body;
    std::string_view Suffix;
    std::string_view Set;
  } cases[] = {{0, "", "001"},
               {1, "", "002"},
               {1, "h", "002h"},
               {4, "w1_b01", "005w1_b01"},
               {8, "e", "009e"},
               {9, "", "0010"},
               {255, "c", "00256c"},
               // A suffix longer than any set's name names no set.
               {1, "w1_b01w1_b01w1_b01w1_b01w1_b01", ""}};
  for (const auto& c : cases) EXPECT_EQ(BodySet(c.Body, c.Suffix), c.Set) << int(c.Body);
}

// The costume goes in slot 6 over the usual body wear. At frame 8 it comes right after the body
// wear, and at frame 12 after the head; in both cases the weapon stays last.
TEST_F(LayersTest, AFrontCostumeLiesUnderTheHairFacingUpAndOverTheHeadFacingDown) {
  Wear(6, kFrontCostume);
  EXPECT_EQ(Layers(8), (Lines{"002 2005", "002s 2401", "002a 2501", "002e 2301", "002e 2332",
                              "002h 2107", "002c 2201", "002w 2701"}))
      << "facing up: row 8";
  EXPECT_EQ(Layers(12), (Lines{"002 2005", "002s 2401", "002a 2501", "002e 2301", "002h 2107",
                               "002c 2201", "002e 2332", "002w 2701"}))
      << "facing down: row 4";
}

TEST_F(LayersTest, HidingFlagsKeepOnlyTheItemsThatCarryThem) {
  // The wrist item carries flag 0x10 and the feet item 0x20. These two are still drawn over the
  // body, while the unflagged items and the hair drop out.
  Wear(4, kHideAll);
  Wear(5, kStaysVisible);
  EXPECT_EQ(Layers(12), (Lines{"002 2005", "002s 2402", "002a 2502"}))
      << "no hair, head, body wear or weapon";
}

TEST_F(LayersTest, TheFullCostumeLeavesTheWeaponAndTheCostume) {
  Wear(6, kFullCostume);
  EXPECT_EQ(Layers(12), (Lines{"002 2005", "002h 2107", "002e 2331", "002w 2701"}));
}

TEST_F(LayersTest, LookOneThousandDrawsNothing) {
  Wear(1, kNothingHead);
  const Lines layers = Layers(12);
  EXPECT_EQ(std::count(layers.begin(), layers.end(), "002c 1000"), 0);
  // The plain order has seven lines; the head's line is missing and nothing takes its place.
  EXPECT_EQ(layers.size(), 6u);
}

TEST_F(LayersTest, ACutWithNoOrderDrawsOnlyTheHair) {
  Wear(2, kOddCut);
  // The body is followed by seven layer steps. Without an order for cut 3 on this body each of
  // them falls back to the hair, so its line is repeated seven times.
  EXPECT_EQ(Layers(12), (Lines{"002 2005", "002h 2107", "002h 2107", "002h 2107", "002h 2107",
                               "002h 2107", "002h 2107", "002h 2107"}));
}

TEST_F(LayersTest, TheSpecialWeaponLeavesOnlyTheSpecialSlot) {
  Wear(3, kSpecialWeapon);
  // Not even the weapon itself or the hair is drawn; a costume in slot 6 is what can still be
  // added.
  EXPECT_EQ(Layers(12), (Lines{"002 2005"}));
  Wear(6, kFrontCostume);
  EXPECT_EQ(Layers(12), (Lines{"002 2005", "002e 2332"}));
}

TEST_F(LayersTest, TheCareerCostumeAddsItsBaseAndCareerPictures) {
  figure_.Career = 3;
  Wear(6, kCareerCostume);
  const Lines layers = Layers(12);
  // The look 2347 leads to picture 2348 as the base, and career 3 adds 2348 + 3 = 2351. Career 7
  // would be 2355, which must not be drawn.
  EXPECT_NE(std::find(layers.begin(), layers.end(), "002e 2348"), layers.end());
  EXPECT_NE(std::find(layers.begin(), layers.end(), "002e 2351"), layers.end());
  figure_.Career = 7;
  const Lines noCareer = Layers(12);
  EXPECT_EQ(std::find(noCareer.begin(), noCareer.end(), "002e 2355"), noCareer.end());
}

TEST_F(LayersTest, HeldEquipmentAndDrawModes) {
  figure_.HideEquip = 1;
  EXPECT_EQ(Layers(12), (Lines{"002 2005"}));
  // Shown again, so that the draw modes below are tested without the hidden equipment.
  figure_.HideEquip = 0;
  figure_.DrawMode = 1;
  EXPECT_EQ(Layers(12).size(), 6u) << "no weapon";
  figure_.DrawMode = 2;
  EXPECT_EQ(Layers(12), (Lines{"002 2005", "002h 2107"}));
}

TEST_F(LayersTest, TheTrappedLookComesBackWhateverTheDraw) {
  figure_.TrapState = 2;
  // Standing at the trap's own position keeps the trapped state alive through the draw.
  figure_.PosX = figure_.TrapPosition.X = 50;
  figure_.LookPattern.fill(6);
  figure_.Frame = 12;
  RecordingSink sink;
  // The draw replaces LookPattern for a trapped figure. Failing in the second layer leaves it
  // halfway, so the old pattern has to come back on the way out of the exception as well.
  sink.throwOn = 2;
  EXPECT_THROW(figure_.DrawLayers(sink, kNoFrame), std::runtime_error);
  EXPECT_EQ(figure_.LookPattern[10], 6) << "restored although a layer failed";
  EXPECT_EQ(figure_.TrapState, 2) << "still on the trap";
  figure_.PosX = 60;
  sink.throwOn = 0;
  figure_.DrawLayers(sink, kNoFrame);
  EXPECT_EQ(figure_.TrapState, 0) << "left the trap";
  EXPECT_EQ(figure_.LookPattern[0], 6);
}

TEST_F(LayersTest, SpecialStatesDrawOnePicture) {
  figure_.TrapState = 1;
  figure_.TrapFrame = 3;
  figure_.PosX = 10;
  // TrapFrame 3 becomes the fixed frame. The position is checked in the same call, so this draw
  // still shows the trap picture although the state is 0 afterwards.
  EXPECT_EQ(Layers(12), (Lines{"009_c01 9081 @3 64"}));
  EXPECT_EQ(figure_.TrapState, 0) << "the map position is not the trap's";
  figure_.SiegeFlag = 1;
  EXPECT_EQ(Layers(12), (Lines{"002f_01 2648 -60"}));
  // The same siege figure is not drawn at all once it counts as an opponent.
  FigureNeighbours.IsSiegeOpponent = [](const THuman&) { return true; };
  EXPECT_TRUE(Layers(12).empty());
}

TEST_F(LayersTest, EquipLookByRange) {
  struct Case {
    uint16_t look;
    uint8_t body;
    TEquipLook want;
  };
  // The second value of a look is not always a picture: it can be the look itself, 0, a small
  // number such as -3 or 15, or the item's id, as for 2301, which gives kind 0 and 120.
  const Case cases[] = {
      {2232, 1, {1, 0}},    {3232, 2, {1, 3232}}, {3260, 2, {1, 0}},   {2331, 1, {2, 2331}},
      {4331, 3, {2, 0}},    {2333, 1, {6, -3}},   {3347, 2, {6, 0}},   {2398, 1, {6, 0}},
      {4398, 3, {6, 4398}}, {2814, 1, {6, 2814}}, {3814, 2, {6, 0}},   {5842, 4, {6, 5842}},
      {2865, 1, {6, 15}},   {2804, 1, {6, -7}},   {2301, 1, {0, 120}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.look);
    // The item is built from its body type 1 look, so that the tested body ends up with the look
    // of the row: 3232 for body 2 starts from 2232.
    Item(120, 12, static_cast<uint16_t>(c.look - (c.body - 1) * 1000));
    figure_.BodyType = c.body;
    EXPECT_EQ(figure_.GetEquipLook(120), c.want);
  }
  Item(121, 12, 2000, 0, 4);
  figure_.BodyType = 1;
  // With costume kind 4 the second value is the item's id, 121, whatever the look is.
  EXPECT_EQ(figure_.GetEquipLook(121), (TEquipLook{6, 121})) << "a costume kind byte";
  EXPECT_EQ(figure_.GetEquipLook(0), TEquipLook{});
}

TEST_F(LayersTest, BackHungAndTopCostumesTakeTheirOwnRows) {
  Item(130, 12, 2000, 0, 3);
  Item(131, 12, 2000, 0, 4);
  figure_.Frame = 10;  // a side frame
  // The first argument is the cut, the second the step in the drawing order and the third the
  // costume's item id. The answer names what is drawn at that step.
  EXPECT_EQ(figure_.GetEquipDrawLayer(0, 7, 130, 2000), 5) << "row 16";
  EXPECT_EQ(figure_.GetEquipDrawLayer(0, 4, 130, 2000), 6);
  figure_.Frame = 12;
  EXPECT_EQ(figure_.GetEquipDrawLayer(0, 5, 130, 2000), 0) << "row 12";
  EXPECT_EQ(figure_.GetEquipDrawLayer(0, 7, 131, 2000), 6) << "row 24";
  figure_.Frame = 8;
  // The kind 4 costume moves from the last step at frame 12 to the first at frame 8, so it ends up
  // at opposite ends of the order.
  EXPECT_EQ(figure_.GetEquipDrawLayer(0, 1, 131, 2000), 6) << "row 20";
  figure_.Frame = 12;
  EXPECT_EQ(figure_.GetEquipDrawLayer(5, 5, 0, 2000), 2) << "cut 5 on body 1: row 1";
  figure_.BodyType = 2;
  // The arguments are the same as above; the body type alone picks another row for cut 5.
  EXPECT_EQ(figure_.GetEquipDrawLayer(5, 5, 0, 2000), 4) << "cut 5 on body 2: row 0";
}

// Works on sets made with WriteSet, which has to run before CreateRoleShows reads them.
class LayerSetsTest : public testing_support::RoleShowTest {};

TEST_F(LayerSetsTest, AWeaponInARidingOutfitGroupTakesThePartsShift) {
  CreateRoleShows(0, 0);
  int32_t picture = 2050;
  Trole_show* set = TRoleShowSink::Resolve("002w", picture);
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->Name(), "002w");
  // Resolve takes the picture by reference and may change it, here from 2050 to 2049. The caller
  // has to go on with the changed number, and the test sets it anew before each call.
  EXPECT_EQ(picture, 2049);
  picture = 2700;
  set = TRoleShowSink::Resolve("002w", picture);
  EXPECT_EQ(set->Name(), "002w_a01") << "the last part that holds it";
  EXPECT_EQ(picture, 2700);
  picture = 2107;
  EXPECT_EQ(TRoleShowSink::Resolve("002h", picture)->Name(), "002h");
  EXPECT_EQ(picture, 2107);
  EXPECT_EQ(TRoleShowSink::Resolve("nothing", picture), nullptr);
}

TEST_F(LayerSetsTest, PictureSizeOfTheBodyFrame) {
  WriteSet("002", {testing_support::OneCodePicture(12, 1, 30, 70),
                   testing_support::OneCodePicture(12, 1, 30, 70)});
  CreateRoleShows(0, 0);
  TPlayers figure(1);
  figure.BodyType = 1;
  figure.BodyLook = 1;
  figure.Frame = 12;
  EXPECT_EQ(figure.GetPictureWidth(), 30);
  EXPECT_EQ(figure.GetPictureHeight(), 70);
  figure.BodyType = 3;
  // Body 3 would need set 004, which was not written. The size is then 1 rather than 0.
  EXPECT_EQ(figure.GetPictureWidth(), 1) << "no set for the body";
}

TEST_F(LayerSetsTest, AFigureFarOffTheScreenIsNotDrawn) {
  ScreenWidth = 800;
  ScreenHeight = 600;
  struct Case {
    int32_t x, y;
    uint8_t onScreen;
  };
  // The margin is 100 pixels around the 800 by 600 screen: x -100 is still drawn, while -101 and
  // 901 are not, and y ends in the same way at 701 and -101. The point 0,0 is an exception, off
  // the screen although it lies inside the margin.
  const Case cases[] = {{-101, 300, 0}, {-100, 300, 1}, {901, 300, 0},
                        {400, 701, 0},  {400, -101, 0}, {0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    TPlayers figure(1);
    figure.Kind = kKindOtherPlayer;
    figure.PosX = 500;
    figure.PosY = 500;
    figure.ScreenX = c.x;
    figure.ScreenY = c.y;
    figure.Draw(Frame());
    EXPECT_EQ(figure.OnScreen, c.onScreen);
  }
}

}  // namespace

namespace {

// For a gesture the owner's frame names a pair, and the pet's own facing picks one of the two:
// owner 33 with pet frame 9 gives 32, owner 16 with pet frame 5 gives 17. Which of the pair the
// owner shows does not matter.
TEST_F(LayersTest, APetTakesItsOwnersAction) {
  struct Case {
    uint8_t owner;
    uint8_t pet;
    uint8_t want;
  };
  const Case cases[] = {
      {2, 12, 4},    // the owner walks: a standing pet walks
      {48, 10, 49},  // the owner sits: the pet sits facing its way
      {28, 10, 28},  // a gesture of the left half
      {28, 13, 29},  // of the right half
      {33, 9, 32},  {43, 14, 43}, {64, 2, 64}, {16, 5, 17},
  };
  g_Humans[2] = std::make_unique<TPlayers>(2);
  TPlayers& owner = *g_Humans[2];
  TFollowNpc& pet = *owner.Pets[1];
  pet.Kind = kKindPet;
  // The pet finds its owner by this number in g_Humans, so it has to match the slot filled above.
  pet.OwnerNo = 2;
  pet.Id = testing_support::kPlainNpc;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.owner) + " " + std::to_string(c.pet));
    owner.Frame = c.owner;
    // The draw overwrites the pet's frame, so it is set again for each row.
    pet.Frame = c.pet;
    RecordingSink sink;
    pet.DrawLayers(sink, kNoFrame);
    EXPECT_EQ(pet.Frame, c.want);
  }
  // The same frames as in the third row, which gave 28 on foot.
  owner.OnMount = 1;
  owner.Frame = 28;
  pet.Frame = 10;
  RecordingSink sink;
  pet.DrawLayers(sink, kNoFrame);
  EXPECT_EQ(pet.Frame, 10) << "not while the owner is mounted";
}

TEST_F(LayersTest, TheWorkingPetSitsAtItsWork) {
  TFollowNpc& pet = OwnPet(1, testing_support::kPlainNpc);
  pet.Kind = kKindPet;
  player_->WorkingPetId = testing_support::kPlainNpc;
  // The seated frame follows the pet's facing; frame 30 has none of its own here and gets 47, the
  // same as frame 8.
  for (const auto& [frame, want] : {std::pair{2, 49}, {12, 51}, {15, 53}, {8, 47}, {30, 47}}) {
    pet.Frame = static_cast<uint8_t>(frame);
    // A value other than 0 shows that the draw restarts the frame index.
    pet.FrameIndex = 3;
    RecordingSink sink;
    pet.DrawLayers(sink, kNoFrame);
    EXPECT_EQ(pet.Frame, want);
    EXPECT_EQ(pet.FrameIndex, 0);
  }
}

}  // namespace

namespace {

TEST_F(LayersTest, ATransformedPlayerHoldsItsWeaponInItsNpcsBody) {
  TNpcRecord wolf = testing_support::NpcRecord(15001, 0, 0);
  wolf.PictureNumber = 2033;
  wolf.BodyKind = 2;
  npcs_.Load(datwriters::MakeNpcDat({wolf}));
  figure_.BodyType = 0;
  figure_.TransformNpcId = 15001;
  // The body comes from the NPC record, 2033 becoming picture 1033 of set 001. Its BodyKind 2 then
  // picks the weapon's second look, 3701, and set 003w.
  EXPECT_EQ(Layers(12), (Lines{"001 1033", "003w 3701"}));
  Item(kWeapon, 6, 2000);  // body 2's look 3000 is below its weapons
  EXPECT_EQ(Layers(12), (Lines{"001 1033"}));
  figure_.TransformNpcId = 0;
  // Back in its own body of type 0 the figure uses BodyLook 5, and none of the items it still
  // wears is drawn.
  EXPECT_EQ(Layers(12), (Lines{"001 1005"}));
}

}  // namespace

namespace {

// A gesture shows another picture: the name goes over that picture's head.
TEST_F(LayerSetsTest, ANameStandsOverTheGesturesPicture) {
  // The second picture has a frame 16 that is 40 high; that height is subtracted in the first two
  // cases.
  WriteSet("001",
           {testing_support::OneCodePicture(0, 1), testing_support::OneCodePicture(16, 1, 8, 40)});
  LoadNpcs({testing_support::LookNpc(20001, 1001, 0, 0),
            testing_support::LookNpc(20002, 1001, 0, 1),
            testing_support::LookNpc(20003, 1001, 1, 0)});
  CreateRoleShows(0, 0);
  struct Case {
    uint16_t npc;
    uint8_t frame;
    int32_t nameY;
  };
  // Each expected value is ScreenY 300 less the height above the feet less a gap of 10. For the
  // first NPC that is 106 - 40 = 66, so the name stands at 224.
  const Case cases[] = {
      {20001, 16, 300 - 66 - 10},   // 106 - 40
      {20002, 16, 300 - 126 - 10},  // 166 - 40
      {20003, 16, 300 - 0 - 10},    // twice the frame's offset
      {20001, 12, 300 - 80 - 10},   // a pose of its own: the figure's height
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.npc);
    TMapNpc npc(1501);
    npc.Kind = kKindMapNpc;
    npc.Id = c.npc;
    npc.FigureHeight = 80;
    npc.ScreenX = 400;
    npc.ScreenY = 300;
    // DrawOverlay is called without Draw, which otherwise sets this flag, so it is set by hand.
    npc.OnScreen = 1;
    npc.Frame = c.frame;
    npc.DrawOverlay(Frame());
    EXPECT_EQ(npc.NameY, c.nameY);
  }
}

}  // namespace

}  // namespace layers_test

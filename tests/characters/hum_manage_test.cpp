// The scene figure manager: object numbers, the scene list, clicks and the movement step.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "characters/DZ_HumManage.h"
#include "common/scoped_global.h"
#include "common/temp_folder.h"
#include "figure_fixture.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "picwriters/pic_writers.h"
#include "shell/DZ_Ctrl.h"
#include "shell/MiniGameNeighbours.h"

namespace hum_manage_test {

namespace {

using testing_support::FigureTest;
using testing_support::kKindTenNpc;
using testing_support::kPlainNpc;

// Checks how the scene figure manager turns object numbers into figures, keeps its scene list,
// handles clicks and steps all figures. Plain tables cover the number decoding and the digit
// splitting. The other tests fill the global figure lists, then let the manager pick, resolve or
// move what is there. Those lists and pointers such as FCtrl, g_Player and CachePicDB are shared
// by the whole program, so a test that points one at a local object has to put it back before that
// object dies.
struct TDecodeCase {
  int32_t number;
  uint8_t flag;
  uint8_t kind;
  int32_t index;  // 99 where the index is kept
};

TEST(ObjectNumbers, DecodeAtEveryBoundary) {
  // The rows are the first and last numbers of each range. The index is the distance from the
  // range's start, counted from 1: 1600 is map NPC 100 and 5303 is tent 300. Pets have two ranges,
  // 3500 to 3503 for the player's own and 3504 to 5003 for the scene figures', and both start
  // again at 1. Kind and Index are therefore the same for 3500 and 3504, and Number is needed to
  // tell whose pet it is.
  const TDecodeCase cases[] = {
      {-1, 0, kObjectNone, 99},      {0, 1, kObjectPlayer, 0},
      {1, 1, kObjectHuman, 1},       {1500, 1, kObjectHuman, 1500},
      {1501, 1, kObjectMapNpc, 1},   {1600, 1, kObjectMapNpc, 100},
      {1601, 1, kObjectGround, 1},   {1950, 1, kObjectGround, 350},
      {1951, 1, kObjectNone, 99},    {2080, 1, kObjectNone, 99},
      {2081, 1, kObjectReserved, 1}, {3449, 1, kObjectReserved, 1369},
      {3450, 1, kObjectVehicle, 1},  {3499, 1, kObjectVehicle, 50},
      {3500, 1, kObjectPet, 1},      {3503, 1, kObjectPet, 4},
      {3504, 1, kObjectPet, 1},      {5003, 1, kObjectPet, 1500},
      {5004, 1, kObjectTent, 1},     {5303, 1, kObjectTent, 300},
      {5304, 1, kObjectNone, 99},
  };
  for (const TDecodeCase& c : cases) {
    // Index starts at 99 so that a decode that leaves it alone differs from one that writes 0, as
    // number 0 does.
    TPickedObject picked{0, 7, 99, 9};
    DecodeObjectNumber(c.number, picked);
    EXPECT_EQ(picked.Number, c.number);
    EXPECT_EQ(picked.Flag, c.flag) << c.number;
    EXPECT_EQ(picked.Kind, c.kind) << c.number;
    EXPECT_EQ(picked.Index, c.index) << c.number;
  }
}

TEST(ObjectNumbers, SelectingAnUnusedNumberKeepsTheOldIndex) {
  THumManage manage;
  manage.SetSelectedObject(12);
  manage.SetSelectedObject(1951);
  // Flag 1 says that a number was picked, not that it means anything: 1951 lies between two
  // ranges. Index still holds 12 from the earlier pick, so Kind has to be checked before Index is
  // used.
  EXPECT_EQ(manage.Selected.Flag, 1);
  EXPECT_EQ(manage.Selected.Kind, kObjectNone);
  EXPECT_EQ(manage.Selected.Index, 12);
  manage.SetPointedObject(3502);
  EXPECT_EQ(manage.Pointed.Kind, kObjectPet);
  EXPECT_EQ(manage.Pointed.Index, 3);
  EXPECT_EQ(manage.Selected.Number, 1951) << "the two picked objects are apart";
}

// Gives the manager a controller that is in the game, without which ClickSelected does nothing.
// FCtrl points at a member, so the destructor clears it before the member is gone.
class HumManageTest : public FigureTest {
 protected:
  HumManageTest() {
    ctrl_.InGame = 1;
    FCtrl = &ctrl_;
  }
  ~HumManageTest() override { FCtrl = nullptr; }

  // Replaces whatever stood in the slot and refreshes TopIndex, which does not follow changes to
  // g_Humans by itself.
  TPlayers& Scene(int slot, int32_t id) {
    g_Humans[static_cast<size_t>(slot)] = std::make_unique<TPlayers>(slot);
    g_Humans[static_cast<size_t>(slot)]->Id = id;
    manage_.UpdateTop();
    return *g_Humans[static_cast<size_t>(slot)];
  }
  // Map NPC n carries object number 1500 + n. Count grows to cover the index but never shrinks, so
  // NPCs can be added in any order.
  TMapNpc& Npc(int index, uint16_t id, uint8_t kind) {
    g_MapNpcs[static_cast<size_t>(index)] = std::make_unique<TMapNpc>(1500 + index);
    TMapNpc& npc = *g_MapNpcs[static_cast<size_t>(index)];
    npc.Id = id;
    npc.NpcKind = kind;
    if (g_MapNpcs.Count < index) g_MapNpcs.Count = index;
    return npc;
  }
  // Resolves a number directly, leaving out ClickSelected with its check of the game state.
  THuman* ClickOn(int32_t number) {
    manage_.SetPointedObject(number);
    manage_.SetSelectedObject(number);
    return manage_.ResolveSelected();
  }

  TFCtrl ctrl_;
  THumManage manage_;
};

TEST_F(HumManageTest, TheSceneList) {
  Scene(3, 30);
  Scene(5, 50);
  EXPECT_EQ(manage_.TopIndex, 5);
  EXPECT_EQ(manage_.IndexOfId(50), 5) << "empty slots below the top are skipped";
  EXPECT_EQ(manage_.IndexOfId(77), 0);
  EXPECT_EQ(manage_.SlotForId(50), 5);
  // An id that is in the list gets its own slot; a new one gets the first empty slot, here 1,
  // because only 3 and 5 are taken. IndexOfId answers 0 for the same id.
  EXPECT_EQ(manage_.SlotForId(77), 1);
  g_Humans[5].reset();
  manage_.UpdateTop();
  EXPECT_EQ(manage_.TopIndex, 3);
  EXPECT_EQ(manage_.IndexOfId(50), 0);

  for (int slot = 1; slot <= kSceneHumans; ++slot)
    g_Humans[static_cast<size_t>(slot)] = std::make_unique<TPlayers>(slot);
  EXPECT_EQ(manage_.SlotForId(77), 0) << "a full list has no slot for a new id";
  // FigureCount is set by hand so that FreeAll has something to reset.
  manage_.FigureCount = 1500;
  manage_.FreeAll();
  EXPECT_EQ(manage_.FigureCount, 0);
  EXPECT_EQ(manage_.TopIndex, 0);
  EXPECT_EQ(g_Humans[1500], nullptr);
}

TEST_F(HumManageTest, SelectedNumbersResolveToTheirFigures) {
  TPlayers& first = Scene(1, 10);
  TPlayers& second = Scene(2, 20);
  second.CurPetSlot = 1;
  TFollowNpc& fourth = OwnPet(4, testing_support::kVoicedPet);
  TMapNpc& plain = Npc(1, kPlainNpc, 0);

  EXPECT_EQ(ClickOn(0), player_.get());
  EXPECT_EQ(ClickOn(2), &second);
  EXPECT_EQ(ClickOn(3), nullptr) << "an empty slot";
  EXPECT_EQ(ClickOn(1501), &plain);
  EXPECT_EQ(ClickOn(1502), nullptr) << "no such map NPC";
  EXPECT_EQ(ClickOn(3503), &fourth);
  // 3504 - 3503 is scene slot 1. Its figure is there, but no pet slot is chosen until CurPetSlot
  // is set below.
  EXPECT_EQ(ClickOn(3504), nullptr) << "scene slot 1 has no current pet";
  first.CurPetSlot = 1;
  EXPECT_EQ(ClickOn(3504), first.Pets[1].get());
  EXPECT_EQ(ClickOn(3505), second.Pets[1].get());
  // Ground objects, unused and reserved numbers, and numbers past the tents have no figure behind
  // them.
  for (int32_t number : {1601, 1951, 2081, 3449, 5304, 9999})
    EXPECT_EQ(ClickOn(number), nullptr) << number;
}

TEST_F(HumManageTest, MapNpcsThatAreNeverClicked) {
  TMapNpc& tenth = Npc(1, kKindTenNpc, 10);
  tenth.ForcedFrame = 1;
  EXPECT_EQ(ClickOn(1501), nullptr);
  // A kind 10 NPC with a forced frame also loses the selection, unlike the unknown NPC below,
  // where the flag stays 1.
  EXPECT_EQ(manage_.Selected.Flag, 0);
  tenth.ForcedFrame = 0;
  EXPECT_EQ(ClickOn(1501), &tenth);

  TMapNpc& unknown = Npc(2, 9999, 0);
  EXPECT_EQ(ClickOn(1502), nullptr);
  EXPECT_EQ(manage_.Selected.Flag, 1);
  // 70000 does not fit the helper's 16-bit parameter, so Id is written directly.
  unknown.Id = 70000;
  EXPECT_EQ(ClickOn(1502), nullptr);
  unknown.Id = kPlainNpc;
  // Without FNpc even kPlainNpc, which resolves in the test above, gives no figure.
  FNpc = nullptr;
  EXPECT_EQ(ClickOn(1502), nullptr);
}

TEST_F(HumManageTest, VehiclesAndTentsComeFromTheirManagers) {
  THuman vehicle(3452);
  THuman tent(5010);
  std::vector<int> indexes;
  FigureNeighbours.SetVehicleIndex = [&indexes](uint8_t index) { indexes.push_back(index); };
  FigureNeighbours.PlacedVehicle = [&vehicle](int slot) { return slot == 3 ? &vehicle : nullptr; };
  FigureNeighbours.Tent = [&tent](int index) { return index == 7 ? &tent : nullptr; };
  EXPECT_EQ(ClickOn(3452), &vehicle);
  EXPECT_EQ(ClickOn(3450), nullptr);
  EXPECT_EQ(ClickOn(5010), &tent);
  EXPECT_EQ(ClickOn(5004), nullptr);
  // The vehicle index is passed on before the lookup result is known: 3452 gives 3, and 3450 gives
  // 1 although no vehicle stands there. Tent numbers do not touch it.
  EXPECT_EQ(indexes, (std::vector<int>{3, 1}));
}

TEST_F(HumManageTest, AClickClearsTheHighlightsAndSelectsThePointedObject) {
  TPlayers& other = Scene(1, 10);
  TMapNpc& npc = Npc(1, kPlainNpc, 0);
  TFollowNpc& pet = OwnPet(1, testing_support::kVoicedPet);
  player_->PetCount = 1;
  THuman tent(5004);
  FigureNeighbours.Tent = [&tent](int index) { return index == 1 ? &tent : nullptr; };
  for (THuman* figure : std::initializer_list<THuman*>{player_.get(), &other, &npc, &pet, &tent})
    figure->Highlighted = 1;
  manage_.SetPointedObject(1);
  // Only the pointed object was set; the click itself copies it into Selected, after the
  // highlights of the other figures are cleared.
  manage_.ClickSelected();
  for (THuman* figure : std::initializer_list<THuman*>{player_.get(), &npc, &pet, &tent})
    EXPECT_EQ(figure->Highlighted, 0);
  EXPECT_EQ(other.Highlighted, 1) << "the clicked figure is the highlighted one";
  EXPECT_EQ(manage_.Selected.Number, 1);
  EXPECT_EQ(manage_.Selected.Kind, kObjectHuman);

  // Nothing pointed at: the selection is only cleared.
  manage_.SetPointedObject(-1);
  manage_.ClickSelected();
  EXPECT_EQ(manage_.Selected.Flag, 0);

  // The first mini-game takes the clicks.
  testing_support::ScopedGlobal<TMiniGameNeighbours> miniGame(MiniGameNeighbours);
  // While RunningOp answers 1, the player pointed at is not selected and the flag stays 0. With 2
  // the same click goes through.
  MiniGameNeighbours.RunningOp = [] { return uint8_t{1}; };
  manage_.SetPointedObject(0);
  manage_.ClickSelected();
  EXPECT_EQ(manage_.Selected.Flag, 0);
  MiniGameNeighbours.RunningOp = [] { return uint8_t{2}; };
  manage_.ClickSelected();
  EXPECT_EQ(manage_.Selected.Kind, kObjectPlayer);
}

TEST_F(HumManageTest, NothingIsClickedOutsideTheGame) {
  manage_.SetSelectedObject(7);
  manage_.SetPointedObject(0);
  player_->Highlighted = 1;
  // InGame 0 and a null FCtrl are tried one after the other; each must leave the selection and the
  // highlight as they were.
  ctrl_.InGame = 0;
  manage_.ClickSelected();
  FCtrl = nullptr;
  manage_.ClickSelected();
  EXPECT_EQ(manage_.Selected.Number, 7);
  EXPECT_EQ(player_->Highlighted, 1);
}

// Figures whose movement step records its figure.
std::vector<std::string>* Visits = nullptr;

// Stands in for any figure class with a virtual Update. The label comes first and the remaining
// arguments go to the base constructor. Update does not call the base, so nothing moves and only
// the order of visits is recorded; Visits has to point at a list by then.
template <typename Base>
class Recording : public Base {
 public:
  template <typename... Args>
  Recording(std::string label, Args... args) : Base(args...), label_(std::move(label)) {}
  void Update() override { Visits->push_back(label_); }

 private:
  std::string label_;
};

TEST_F(HumManageTest, MoveAllVisitsEveryFigureInItsOrder) {
  std::vector<std::string> visits;
  Visits = &visits;
  auto player = std::make_unique<Recording<TPlayer>>("player");
  // MoveAll reaches the player through g_Player, so the recording one takes its place until the
  // end of the test.
  g_Player = player.get();
  // Pets out by key: key 1 in slot 3, key 2 in slot 1; slot 2 is not out.
  for (int slot = 1; slot <= 3; ++slot) {
    auto pet =
        std::make_unique<Recording<TFollowNpc>>("pet " + std::to_string(slot), 3499 + slot, 0);
    // Slots and keys disagree on purpose: a walk by slot would visit pet 1 before pet 3, and one
    // that ignored Present would visit pet 2 as well.
    pet->Present = slot == 2 ? 0 : 1;
    pet->PetKey = slot == 3 ? 1 : slot == 1 ? 2 : 3;
    player->Pets[static_cast<size_t>(slot)] = std::move(pet);
  }
  player->PetCount = 3;
  for (int slot : {2, 4}) {
    auto figure = std::make_unique<Recording<TPlayers>>("scene " + std::to_string(slot), slot);
    figure->Pets[1] =
        std::make_unique<Recording<TFollowNpc>>("scene pet " + std::to_string(slot), -1, slot);
    // Both scene figures own a pet in slot 1, but only figure 4 has it as the current one, so the
    // pet of figure 2 gets no step.
    figure->CurPetSlot = slot == 4 ? 1 : 0;
    g_Humans[static_cast<size_t>(slot)] = std::move(figure);
  }
  manage_.UpdateTop();
  for (int index = 1; index <= 2; ++index)
    g_MapNpcs[static_cast<size_t>(index)] =
        std::make_unique<Recording<TMapNpc>>("npc " + std::to_string(index), 1500 + index);
  g_MapNpcs[3] = std::make_unique<Recording<TMapNpc>>("npc beyond the count", 1503);
  g_MapNpcs.Count = 2;

  manage_.MoveAll();
  EXPECT_EQ(visits, (std::vector<std::string>{"player", "pet 3", "pet 1", "scene 2", "scene 4",
                                              "scene pet 4", "npc 1", "npc 2"}));

  visits.clear();
  ctrl_.ClosingShown = 1;  // the controller's freeze flag
  manage_.MoveAll();
  EXPECT_TRUE(visits.empty());
  // The recording player is destroyed when the test returns, so the global goes back to the
  // fixture's player first.
  g_Player = player_.get();
  Visits = nullptr;
}

struct TPatternCase {
  int32_t number;
  uint8_t part;
  int group;
  std::vector<std::pair<size_t, uint8_t>> written;  // every other digit stays 0
};

// A number of nine digits is split into three triples and written at 9 * (group - 1), so group 5
// starts at 36. Part 255 writes all three; another part writes just the triples that belong to it
// in that group. In group 3, part 2 takes digits 1 to 3 and part 5 takes digits 4 to 9. Groups 0
// and 6 lie outside the 45 places and write nothing.
TEST(SeparatePatt, WritesTheTriplesOfItsPart) {
  const TPatternCase cases[] = {
      {123456789, 255, 1, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}, {8, 9}}},
      {123456789, 1, 1, {{0, 1}, {1, 2}, {2, 3}}},
      {123456789, 2, 1, {}},
      {123456789,
       255,
       5,
       {{36, 1}, {37, 2}, {38, 3}, {39, 4}, {40, 5}, {41, 6}, {42, 7}, {43, 8}, {44, 9}}},
      {123456789, 5, 5, {{42, 7}, {43, 8}, {44, 9}}},
      {123456789, 2, 3, {{18, 1}, {19, 2}, {20, 3}}},
      {123456789, 5, 3, {{21, 4}, {22, 5}, {23, 6}, {24, 7}, {25, 8}, {26, 9}}},
      {123456789, 4, 4, {{33, 7}, {34, 8}, {35, 9}}},
      {123456789, 255, 6, {}},
      {123456789, 255, 0, {}},
      {2000000001, 255, 2, {{9, 20}, {10, 0}, {11, 0}, {17, 1}}},  // the first digit is not reduced
  };
  for (const TPatternCase& c : cases) {
    std::array<uint8_t, 45> pattern{};
    THumManage::SeparatePatt(pattern, c.number, c.part, c.group);
    // Starting from zeros makes a digit written in a wrong place fail too.
    std::array<uint8_t, 45> expected{};
    for (const auto& [at, digit] : c.written) expected[at] = digit;
    EXPECT_EQ(pattern, expected) << c.number << " part " << int{c.part} << " group " << c.group;
  }
  std::array<uint8_t, 45> pattern{};
  THumManage::SeparatePatt(pattern, -123456789, 255, 1);  // digits of a negative number wrap
  // -123456789 / 100000000 is -1 in integer division, which becomes 255 in the byte.
  EXPECT_EQ(pattern[0], static_cast<uint8_t>(-1));
}

TEST(HumManagePictures, MissingSharedPicturesComeFromTheArchives) {
  testing_support::TempFolder folder(true);
  const auto bmp = [](int width, int height) {
    return picwriters::MakeBmp24(
        width, height, std::vector<uint32_t>(static_cast<size_t>(width * height), 0x808080));
  };
  folder.Write("pic/images.Bmg", picwriters::MakeArchive({{"Banner.bmp", bmp(64, 144)},
                                                          {"Shadow.bmp", bmp(40, 20)},
                                                          {"Hum1.bmp", bmp(8, 8)}}));
  TSe_CachePicDB cache;
  cache.LoadArchive("pic\\images.Bmg");
  // The manager looks for its pictures while it is constructed, so the cache has to be in place
  // before that.
  CachePicDB = &cache;
  THumManage manage;
  EXPECT_GE(manage.ShadowPic, 0);
  EXPECT_GE(manage.BannerPic, 0);
  // The 144 rows of the banner give a frame height of 24, a sixth of the picture.
  EXPECT_EQ(manage.BannerFrameHeight, 24);
  EXPECT_EQ(manage.BannerWidth, 64);
  EXPECT_EQ(manage.BigShadowPic, -1);
  // Hum1.bmp is in the archive, yet its entry stays -1 because the constructor does not load it
  // from there.
  EXPECT_EQ(manage.FigurePics[1], -1) << "the other pictures are only looked up";
  THuman figure(0);
  EXPECT_EQ(figure.HpBarPic, -1);
  // The cache is a local object, so the global must not outlive it.
  CachePicDB = nullptr;
}

}  // namespace

}  // namespace hum_manage_test

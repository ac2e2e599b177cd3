// The scene's draw list: what is listed in which order, what the pass draws and when, and
// the names over the figures.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/FigureFrame.h"
#include "figure_fixture.h"
#include "graphics/draw_target.h"
#include "graphics/wb_tpu_chin.h"
#include "graphics/wb_tpu_chin_format.h"
#include "shell/DZ_FrameLoop.h"
#include "shell/DZ_GameGlobals.h"
#include "world/AC_SceneData.h"
#include "world/CY_Map.h"
#include "world/FT_SceneEffect.h"
#include "world/GameFunctions.h"
#include "world/MapNeighbours.h"
#include "world/se_GroundObj.h"

namespace draw_list_test {

namespace {

using testing_support::FigureTest;

// The tests put figures into the global scene, have the figure manager build a depth-ordered draw
// list, draw it into an 800 by 600 frame in memory and compare the order in which the figures
// reported themselves. The report comes through the VIP light hook, which the fixture points at a
// vector, so no sprites are needed. The list has to be built before it is drawn, and the vector
// keeps growing over several frames until a test clears it. Later tests read the texts over heads
// from lit pixels, or run the same work through the frame loop's phases. Globals are pointed at
// fixture members or test locals, so they are set back to null before those go away.
constexpr int32_t kGameMasterId = 200;  // account kind 107

class DrawListTest : public FigureTest {
 protected:
  // Frame, screen and map share the size 800 by 600. Pixel tests rely on it: screen row y starts
  // at frame_[y * 800].
  DrawListTest() : frame_(size_t{800} * 600, 0) {
    ScreenWidth = 800;
    ScreenHeight = 600;
    HalfScreenWidth = 400;
    HalfScreenHeight = 300;
    map_ = std::make_unique<TMap>(800, 600);
    Map = map_.get();
    MapPlayer = TMapPlayerView{};
    CreateHumManage();
    // A manager whose scene is not ready lists figures but draws none, so every drawing test
    // depends on this flag.
    g_HumManage->SceneReady = 1;
    // Every figure drawn announces itself through its VIP light.
    FigureNeighbours.ShowVipLight = [this](THuman& figure, const TDrawTarget&) {
      drawn.push_back(Label(figure));
    };
    // The player's depth of 300 is the mark the other figures are placed around: a smaller y is
    // drawn before the player, a larger one after.
    Place(*g_Player, "player", 300);
    g_Player->Kind = kKindPlayer;
  }
  // The NPC table, the manager and the global pointers outlive a single test, so they are emptied
  // here. The body runs before map_ is destroyed, so Map never points at a freed map.
  ~DrawListTest() override {
    for (auto& npc : g_MapNpcs) npc.reset();
    g_MapNpcs.Count = 0;
    FreeHumManage();
    Map = nullptr;
    MapPlayer = TMapPlayerView{};
  }

  std::string Label(const THuman& figure) { return figure.Name; }
  // World and screen position get the same values, so a test can give one y and need not care
  // which of the two a rule reads. Tests that need them apart change one afterwards.
  void Place(THuman& figure, const std::string& name, int32_t y) {
    figure.Name = name;
    figure.PosX = 400;
    figure.PosY = y;
    figure.ScreenX = 400;
    figure.ScreenY = y;
  }
  // The table owns the figure; the reference holds until the slot is filled again or freed. Ids
  // start at 5000, well away from kGameMasterId, so a figure is a game master only when a test
  // says so. TopIndex only grows, and has to reach the highest slot in use.
  TPlayers& Scene(int slot, const std::string& name, int32_t y) {
    g_Humans[static_cast<size_t>(slot)] = std::make_unique<TPlayers>(slot);
    TPlayers& figure = *g_Humans[static_cast<size_t>(slot)];
    figure.Kind = kKindOtherPlayer;
    figure.Id = 5000 + slot;
    Place(figure, name, y);
    g_HumManage->TopIndex = std::max(g_HumManage->TopIndex, slot);
    return figure;
  }
  // Count ends up as the highest index in use, not the number of NPCs, so an index may be skipped
  // without losing those above it.
  TMapNpc& Npc(int index, uint16_t id, const std::string& name, int32_t y) {
    g_MapNpcs[static_cast<size_t>(index)] = std::make_unique<TMapNpc>(1500 + index);
    TMapNpc& npc = *g_MapNpcs[static_cast<size_t>(index)];
    npc.Kind = kKindMapNpc;
    npc.Id = id;
    Place(npc, name, y);
    g_MapNpcs.Count = std::max(g_MapNpcs.Count, index);
    return npc;
  }
  // Turns the list into "kind:index" texts. Entries are numbered from 1, and DrawCount is itself
  // the last valid position.
  std::vector<std::string> Listed() {
    std::vector<std::string> kinds;
    for (int p = 1; p <= g_HumManage->DrawCount; ++p) {
      const TDrawEntry& e = g_HumManage->DrawEntry(p);
      kinds.push_back(std::to_string(e.Kind) + ":" + std::to_string(e.Index));
    }
    return kinds;
  }
  // Does not clear drawn: a test that draws a second frame clears it first, or it sees both
  // frames' figures in one row.
  void DrawFrame() {
    g_HumManage->BuildDrawList();
    g_HumManage->DrawScene(PackedTarget(frame_.data(), 800, 600));
  }

  std::vector<std::string> drawn;
  std::vector<uint16_t> frame_;
  std::unique_ptr<TMap> map_;
};

using Lines = std::vector<std::string>;

// Nine things stand at depth 300 and eight are listed: the NPC of kind kKindTenNpc gets no entry.
// With all depths equal, the expected order is purely that in which the kinds are gathered, so a
// sort that is not stable would break it.
TEST_F(DrawListTest, EqualDepthsKeepTheOrderOfListing) {
  THuman vehicle(3451), tent(5004);
  vehicle.PosY = 300;
  tent.PosY = 300;
  FigureNeighbours.PlacedVehicle = [&vehicle](int slot) { return slot == 2 ? &vehicle : nullptr; };
  FigureNeighbours.Tent = [&tent](int index) { return index == 4 ? &tent : nullptr; };
  map_->AddGroundObject(0, 280, "1", nullptr);
  // The object's depth is its y plus the anchor, 280 + 20 = 300, which ties it with the figures.
  map_->GroundObject(1).Level = TGroundObj::kDepthSorted;
  map_->GroundObject(1).DepthAnchor = 20;
  TPlayers& other = Scene(3, "other", 300);
  other.CurPetSlot = 1;
  Place(*other.Pets[1], "other's pet", 300);
  Npc(1, testing_support::kPlainNpc, "npc", 300);
  Npc(2, testing_support::kKindTenNpc, "apart", 300);
  TFollowNpc& pet = OwnPet(2, testing_support::kVoicedPet);
  Place(pet, "pet", 300);
  g_HumManage->BuildDrawList();
  EXPECT_EQ(Listed(), (Lines{"1:0", "2:3", "3:1", "5:1", "19:2", "4:2", "4:13", "20:4"}));

  // Only the screen position moves while PosY stays 300, which shows that a scene figure is sorted
  // by ScreenY.
  other.ScreenY = 100;
  g_HumManage->BuildDrawList();
  EXPECT_EQ(Listed().front(), "2:3") << "higher on the screen, drawn first";
}

// By y alone the order would be master 50, rider 100, player 300, walker 500. Way kind 3 lifts the
// rider to depth 600, the screen height, so it sorts behind the walker; the game master is held
// back until the list is done.
TEST_F(DrawListTest, RidersOverTheSceneAndGameMastersAreDrawnLast) {
  TPlayers& rider = Scene(1, "rider", 100);
  TPlayers& master = Scene(2, "master", 50);
  master.Id = kGameMasterId;
  Scene(3, "walker", 500);
  FigureNeighbours.VehicleWayKind = [&rider](const THuman& figure) {
    return &figure == &rider ? uint8_t{3} : uint8_t{0};
  };
  DrawFrame();
  EXPECT_EQ(g_HumManage->DrawEntry(g_HumManage->DrawCount).Depth, 600)
      << "the rider sits at the bottom";
  EXPECT_EQ(drawn, (Lines{"player", "walker", "rider", "master"}));
}

// Emotions lie over every figure: each figure's icon is drawn with it and once more after the
// list; a waiting NPC's with it at the end. (A seated rider's icon asks for its seat, which
// tells when it is drawn.)
TEST_F(DrawListTest, EmotionIconsAreDrawnAgainOverEveryFigureAndWithTheWaitingNpcs) {
  MapPlayer.SetScene(10078);  // every NPC waits
  TPlayers& other = Scene(1, "other", 500);
  TMapNpc& npc = Npc(1, testing_support::kPlainNpc, "npc", 100);
  // These three values together make the icon code ask VehicleSeat for a place, and that hook
  // writes the trace line.
  for (THuman* figure : std::vector<THuman*>{g_Player, &other, &npc}) {
    figure->EmotionNo = 1;
    figure->VehicleState = 2;
    figure->SeatKind = 1;
  }
  FigureNeighbours.VehicleSeat = [this](const THuman& figure, int32_t&, int32_t&) {
    drawn.push_back("emotion " + figure.Name);
    return false;
  };
  DrawFrame();
  // At y 100 the NPC would come first if it did not wait. The two icons in the middle are the
  // second pass over the listed figures; the NPC follows that pass, so its icon appears once.
  EXPECT_EQ(drawn, (Lines{"player", "emotion player", "other", "emotion other", "emotion player",
                          "emotion other", "npc", "emotion npc"}));
}

TEST_F(DrawListTest, BeforeTheSceneIsShownNoFigureIsDrawn) {
  Scene(1, "other", 100);
  Npc(1, testing_support::kPlainNpc, "npc", 200);
  g_HumManage->SceneReady = 0;
  DrawFrame();
  EXPECT_TRUE(drawn.empty());
  // The three entries are the player, the other player and the NPC: only drawing depends on
  // SceneReady, not listing.
  EXPECT_EQ(g_HumManage->DrawCount, 3) << "listed all the same";
}

TEST_F(DrawListTest, ThePlayerIsDrawnExactlyOnce) {
  DrawFrame();
  EXPECT_EQ(drawn, (Lines{"player"}));
  drawn.clear();
  // Emptying the list by hand and calling DrawScene directly is needed here, because DrawFrame
  // would build the list again and put the player back.
  g_HumManage->DrawCount = 0;  // not listed this frame
  g_HumManage->DrawScene(PackedTarget(frame_.data(), 800, 600));
  EXPECT_EQ(drawn, (Lines{"player"})) << "the catch-up draws it";
  drawn.clear();
  g_Player->Id = kGameMasterId;
  DrawFrame();
  EXPECT_EQ(drawn, (Lines{"player"})) << "a game master once, after the list";
}

// The 22 figures are the player, the other player and the first twenty NPCs. npc21 to npc25 find
// no room among the waiting ones and are not drawn in this frame.
TEST_F(DrawListTest, TwentyNpcsWaitForTheEndAndNoMore) {
  MapPlayer.SetScene(10078);  // every NPC waits
  for (int i = 1; i <= 25; ++i)
    Npc(i, testing_support::kPlainNpc, "npc" + std::to_string(i), 100 + i);
  Scene(1, "other", 500);
  DrawFrame();
  ASSERT_EQ(drawn.size(), 22u);
  EXPECT_EQ(drawn[0], "player");
  EXPECT_EQ(drawn[1], "other") << "the NPCs come after every figure";
  EXPECT_EQ(drawn[2], "npc1");
  EXPECT_EQ(drawn[21], "npc20");
}

// Slot 9 is no usable pet slot, so the rider must not look up a pet with it. It is drawn alone and
// the pass carries on to the player.
TEST_F(DrawListTest, APetRiderWithAPetSlotOutOfRangeDrawsItself) {
  TPlayers& rider = Scene(1, "rider", 200);
  rider.RidingPet = 1;
  rider.RiddenPetSlot = 1;
  rider.CurPetSlot = 9;
  DrawFrame();
  EXPECT_EQ(drawn, (Lines{"rider", "player"}));
}

TEST_F(DrawListTest, ARiddenPetKeepsItsDrawBlockByte) {
  TPlayers& rider = Scene(1, "rider", 200);
  rider.RidingPet = 1;
  rider.RiddenPetSlot = 1;
  rider.CurPetSlot = 1;
  TFollowNpc& pet = *rider.Pets[1];
  pet.Ridden = 1;
  // 7 is neither 0 nor 1, so the test can tell a byte that was saved and put back from one that
  // was merely set again as a flag.
  pet.DrawBlocked = 7;
  Place(pet, "ridden", 200);
  DrawFrame();
  EXPECT_EQ(pet.DrawBlocked, 7);
  EXPECT_EQ(drawn, (Lines{"rider", "ridden", "player"})) << "the rider draws its blocked pet, once";
}

// The name line lies 10 pixels above the head: for the other player at y 200 with height 60 that
// is 130, for the NPC 180 and for the player 230.
TEST_F(DrawListTest, NamesGoOverEveryListedFigure) {
  TPlayers& other = Scene(1, "other", 200);
  TMapNpc& npc = Npc(1, testing_support::kPlainNpc, "npc", 250);
  g_Player->AreaKind = 1;
  for (THuman* figure :
       {static_cast<THuman*>(g_Player), static_cast<THuman*>(&other), static_cast<THuman*>(&npc)}) {
    figure->OnScreen = 1;
    figure->FigureHeight = 60;
  }
  g_HumManage->BuildDrawList();
  g_HumManage->DrawOverlays(PackedTarget(frame_.data(), 800, 600));
  EXPECT_EQ(other.NameY, 200 - 60 - 10);
  EXPECT_EQ(npc.NameY, 250 - 60 - 10);
  EXPECT_EQ(g_Player->NameY, 300 - 60 - 10);
  // A zero that survives the next call proves that the overlay pass did not even compute
  // positions, not just that it painted nothing.
  other.NameY = 0;
  g_HumManage->SceneReady = 0;
  g_HumManage->DrawOverlays(PackedTarget(frame_.data(), 800, 600));
  EXPECT_EQ(other.NameY, 0) << "no names before the scene is shown";
}

// Careers below 100 are looked up. For 100 and 500 the hook is not called at all, so it need not
// cope with a number beyond the table.
TEST_F(DrawListTest, ACareerPastTheTitleTableHasNoTitle) {
  std::vector<uint16_t> asked;
  FigureNeighbours.DetailOption = [] { return true; };
  FigureNeighbours.CareerTitle = [&asked](uint16_t career) {
    asked.push_back(career);
    return std::string("T");
  };
  TPlayers& other = Scene(1, "other", 200);
  other.OnScreen = 1;
  g_Player->AreaKind = 1;
  for (const uint16_t career : {uint16_t{99}, uint16_t{100}, uint16_t{500}}) {
    other.Career = career;
    other.DrawOverlay(PackedTarget(frame_.data(), 800, 600));
  }
  EXPECT_EQ(asked, (std::vector<uint16_t>{99}));
}

}  // namespace

namespace {

// The frame moves the figures with the world's updates and draws them after the ground.
TEST_F(DrawListTest, TheFrameMovesThenDrawsTheSceneAfterTheGround) {
  FrameBuffer = frame_.data();
  TPlayers& walker = Scene(1, "walker", 200);
  // The target differs from the start in x only. After 100 ms the walker has gone 16 pixels, from
  // 400 to 416, and is still on its way.
  walker.TargetX = 1000;
  walker.TargetY = 200;
  walker.Arrived = 0;
  std::vector<std::string> order;
  FigureNeighbours.ShowVipLight = [&order](THuman& figure, const TDrawTarget&) {
    order.push_back(figure.Name);
  };
  TFrameLoop frame;
  frame.Add(TFramePhase::kWorldDraw, [&order] { order.push_back("ground"); });
  AddFigureFramePhases(frame);
  clock.Advance(100);
  frame.Run(TFramePhase::kWorldUpdate, TFramePhase::kOverlays);
  EXPECT_EQ(walker.PosX, 416);
  EXPECT_EQ(order, (Lines{"ground", "walker", "player"})) << "the walker stands higher";
  // The fixture does not reset this pointer, and frame_ is freed after the test.
  FrameBuffer = nullptr;
}

// In a rainy scene the effects behind the figures darken the frame after the ground and the
// draw list and before the figures; the player's event flags reach the map's view first.
TEST_F(DrawListTest, TheEffectsBehindTheFiguresComeBetweenTheListAndTheFigures) {
  // The frame phases draw into this global buffer; frame_ starts as all zeros, which the darkness
  // check below builds on.
  FrameBuffer = frame_.data();
  TSceneRecord rain;
  rain.Id = 20004;
  rain.EffectKind = 4;
  TSceneRecord house;
  house.Id = kHouseTemplateScene;
  TFSceneData scenes;
  scenes.Templates = nullptr;
  ASSERT_TRUE(scenes.Load(datwriters::MakeSceneDat({house, rain})));
  FSceneData = &scenes;
  TFT_EffectManage effects;
  EffectManage = &effects;
  MapPlayer.SetScene(20004);
  g_Player->DropEventOn = 1;
  g_Player->WeddingOn = 1;
  Scene(1, "walker", 200);
  std::vector<std::string> order;
  // Darkening leaves a value other than zero in a black pixel, so the top left corner, where no
  // figure stands, tells whether the effect has already run.
  const auto darkened = [this] { return frame_[0] != 0 ? "dark" : "clear"; };
  FigureNeighbours.ShowVipLight = [&](THuman& figure, const TDrawTarget&) {
    order.push_back(figure.Name + " " + darkened());
  };
  TFrameLoop frame;
  frame.Add(TFramePhase::kWorldDraw, [&] { order.push_back(std::string("ground ") + darkened()); });
  AddFigureFramePhases(frame);
  clock.Advance(30);
  frame.Run(TFramePhase::kWorldUpdate, TFramePhase::kOverlays);
  EXPECT_EQ(order, (Lines{"ground clear", "walker dark", "player dark"}));
  EXPECT_GT(std::count_if(effects.Drops.begin(), effects.Drops.end(),
                          [](const auto& drop) { return drop.Active; }),
            0);
  EXPECT_TRUE(MapPlayer.DropEventOn());
  EXPECT_TRUE(MapPlayer.WeddingOn());
  g_Player->WeddingOn = 0;
  // Running the update phase alone is enough to carry the flag over, and it is carried when it
  // goes off as well as when it comes on.
  frame.Run(TFramePhase::kWorldUpdate, TFramePhase::kWorldUpdate);
  EXPECT_FALSE(MapPlayer.WeddingOn());
  // Both globals point at objects on this test's stack, so they are cleared before the test
  // returns.
  EffectManage = nullptr;
  FSceneData = nullptr;
  FrameBuffer = nullptr;
}

}  // namespace

namespace {

// Texts over the player in a contest: its wins, and a team rank of 1..3.
TEST_F(DrawListTest, ContestWinsAndRanksOverThePlayer) {
  TFontFiles fontFiles;  // every glyph a solid block
  fontFiles.Normal.assign(font_format::kNormalFileSize, '\xFF');
  fontFiles.Large.assign(font_format::kLargeFileSize, '\xFF');
  Twb_Chinese font(fontFiles, 0, false, kFontTraditional);
  ChineseFont = &font;
  g_Player->OnScreen = 1;
  g_Player->AreaKind = 1;
  g_Player->FigureHeight = 60;
  g_Player->Name.clear();
  const TDrawTarget target = PackedTarget(frame_.data(), 800, 600);
  // Looks for a lit pixel in the 12 rows from y on, across the whole width. The contest text is
  // expected 42 pixels above the head, at 300 - 60 - 42 = 198, so rows 198 to 209 are searched.
  const auto lit = [this](int32_t y) {
    return std::any_of(frame_.begin() + y * 800, frame_.begin() + (y + 12) * 800,
                       [](uint16_t p) { return p != 0; });
  };
  struct Case {
    const char* name;
    uint16_t scene;
    uint8_t wins;
    uint16_t score;
    uint8_t rank;
    bool shown;
  };
  // DuelWins holds one more than the wins: 3 stands for two wins and 1 for none. Wins also need a
  // contest scene, whereas the team rank is shown in scene 1 too, provided it is from 1 to 3.
  const Case cases[] = {
      {"two wins in the contest hall", 12064, 3, 0, 0, true},
      {"no wins", 12064, 1, 0, 0, false},
      {"wins outside the contests", 1, 3, 0, 0, false},
      {"a team rank", 1, 0, 5, 2, true},
      {"a team rank past 3", 1, 0, 5, 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::fill(frame_.begin(), frame_.end(), uint16_t{0});
    MapPlayer.SetScene(c.scene);
    g_Player->DuelWins = c.wins;
    g_Player->TeamScore = c.score;
    g_Player->TeamRank = c.rank;
    g_Player->DrawOverlay(target);
    EXPECT_EQ(lit(300 - 60 - 42), c.shown);
  }
  ChineseFont = nullptr;
}

}  // namespace

namespace {

TEST_F(DrawListTest, AFullSceneAtOneDepthWithNonsenseLooksDrawsEveryFigureInSlotOrder) {
  // Every scene slot and map NPC taken, all on one line, with poses, looks, careers and
  // worn items no sprite set has; the sample sets are missing altogether.
  for (int slot = 1; slot <= kSceneHumans; ++slot) {
    TPlayers& figure = Scene(slot, std::to_string(slot), 300);
    // The casts cut the products to a byte on purpose: slot 7 gives 259, which is stored as 3.
    // Poses therefore jump about between slots.
    figure.Frame = static_cast<uint8_t>(slot * 37);
    figure.ForcedFrame = static_cast<uint8_t>(slot * 11);
    // A frame index far past a count of zero must not lead to a division by zero or a read outside
    // a table.
    figure.FrameIndex = 255;
    figure.FrameCount = 0;
    figure.BodyLook = 65535;
    figure.HeadLook = 255;
    figure.Look2 = static_cast<int16_t>(-slot);
    figure.Career = 65535;
    figure.LookBytes.fill(255);
    figure.LookPattern.fill(255);
    for (TEquip& piece : figure.Equip) {
      piece.ItemId = static_cast<uint16_t>(65535 - slot);
      piece.LookItemId = 65535;
    }
  }
  for (int index = 1; index <= kMapNpcs; ++index)
    Npc(index, static_cast<uint16_t>(65535 - index), "npc", 300);
  drawn.clear();
  DrawFrame();
  g_HumManage->DrawOverlays(PackedTarget(frame_.data(), 800, 600));
  ASSERT_GE(drawn.size(), static_cast<size_t>(kSceneHumans));
  std::vector<std::string> figures;
  for (const std::string& name : drawn) {
    // Scene figures are named by their slot number, so dropping these two names leaves exactly the
    // scene's figures. NPCs are not counted, since rules may hide some of them.
    if (name != "player" && name != "npc") figures.push_back(name);
  }
  ASSERT_EQ(figures.size(), static_cast<size_t>(kSceneHumans));
  // All figures share y 300, so the order of listing decides, and that is by slot. Slots count
  // from 1, the vector from 0.
  for (int slot = 1; slot <= kSceneHumans; ++slot)
    EXPECT_EQ(figures[static_cast<size_t>(slot - 1)], std::to_string(slot));
}

}  // namespace

namespace {

// The texts over heads on a font whose glyphs are solid blocks 8 pixels wide: a text's row
// is lit, and its lit width tells which text it was.
class HeadTextTest : public DrawListTest {
 protected:
  // font_ is built from fonts_, so fonts_ has to stay declared before it: members are initialised
  // in the order of their declaration.
  HeadTextTest() : fonts_(SolidFont()), font_(fonts_, 0, false, kFontTraditional) {
    ChineseFont = &font_;
    g_Player->AreaKind = 1;
  }
  ~HeadTextTest() override { ChineseFont = nullptr; }
  static TFontFiles SolidFont() {
    TFontFiles files;
    files.Normal.assign(font_format::kNormalFileSize, '\xFF');
    files.Large.assign(font_format::kLargeFileSize, '\xFF');
    return files;
  }
  // A figure at screen (400, 200), 60 high: its name line at 130, organisation at 113, title
  // at 95.
  void Stand(THuman& figure) {
    figure.ScreenX = 400;
    figure.ScreenY = 200;
    figure.OnScreen = 1;
    figure.FigureHeight = 60;
  }
  // How many pixels of screen row y are lit.
  int64_t LitWidth(int32_t y) const {
    return std::count_if(frame_.begin() + y * 800, frame_.begin() + (y + 1) * 800,
                         [](uint16_t p) { return p != 0; });
  }
  // Hides the base class's Label, which returns a name. The VIP light hook was written in the base
  // class and still calls that one. The frame is wiped first, so the lit pixels belong to this
  // figure alone.
  void Label(THuman& figure) {
    std::fill(frame_.begin(), frame_.end(), uint16_t{0});
    figure.DrawOverlay(PackedTarget(frame_.data(), 800, 600));
  }

  TFontFiles fonts_;
  Twb_Chinese font_;
};

// Another player's name, organisation and title each follow their switch of the figure
// information window; the own ones follow theirs.
TEST_F(HeadTextTest, NamesOrganisationsAndTitlesFollowTheirSwitches) {
  TPlayers& other = Scene(1, "other", 200);
  Stand(other);
  other.OrgName = "guild";
  other.Title = "hero";
  std::vector<TFigureInfo> off;
  // The hook holds off by reference, so assigning a new list in the loop changes the answers
  // without installing it again.
  FigureNeighbours.ShowsFigureInfo = [&off](TFigureInfo info) {
    return std::find(off.begin(), off.end(), info) == off.end();
  };
  struct Case {
    const char* what;
    std::vector<TFigureInfo> off;
    int64_t name, organ, title;  // lit widths of the three lines
  };
  // A width is the number of letters times 8: "other" and "guild" give 40, "hero" gives 32. The
  // rows read below lie one pixel under the top of each line, at 130, 113 and 95.
  const std::vector<Case> cases = {
      {"all on", {}, 40, 40, 32},
      {"names off", {TFigureInfo::kOtherNames}, 0, 40, 32},
      {"organisations off", {TFigureInfo::kOtherOrgans}, 40, 0, 32},
      {"titles off", {TFigureInfo::kOtherTitles}, 40, 40, 0},
      {"the own switches leave others alone",
       {TFigureInfo::kOwnOrgan, TFigureInfo::kOwnTitle},
       40,
       40,
       32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    off = c.off;
    Label(other);
    EXPECT_EQ(LitWidth(131), c.name);
    EXPECT_EQ(LitWidth(114), c.organ);
    EXPECT_EQ(LitWidth(96), c.title);
  }
  EXPECT_EQ(other.OrganY, 113);
  EXPECT_EQ(other.HasOrgan, 1);
  // A name of blanks only counts as no organisation, so the flag goes back to 0.
  other.OrgName = "  ";
  Label(other);
  EXPECT_EQ(other.HasOrgan, 0);

  Stand(*g_Player);
  g_Player->Name = "me";
  g_Player->OrgName = "guild";
  off = {TFigureInfo::kOwnOrgan};
  Label(*g_Player);
  EXPECT_EQ(LitWidth(131), 16);
  EXPECT_EQ(LitWidth(114), 0);
}

// An NPC with a shop shows the shop's name; one hidden by its display state shows nothing.
TEST_F(HeadTextTest, AnNpcShowsItsShopNameAndNothingWhileHidden) {
  TMapNpc& npc = Npc(1, testing_support::kPlainNpc, "n", 200);
  Stand(npc);
  Label(npc);
  EXPECT_EQ(LitWidth(131), 8);
  FigureNeighbours.NpcShopName = [](const THuman&) { return std::string("SHOPS"); };
  Label(npc);
  EXPECT_EQ(LitWidth(131), 40);
  for (const uint8_t state : {uint8_t{2}, uint8_t{4}}) {
    npc.VisState = state;
    // Staying at 0 shows that a hidden NPC leaves the overlay before its name line is placed.
    npc.NameY = 0;
    Label(npc);
    EXPECT_EQ(LitWidth(131), 0) << int(state);
    EXPECT_EQ(npc.NameY, 0) << int(state);
  }
}

// Whose labels the figure classes leave off: an NPC on a cell without riding pose, a pet
// its owner rides or that stands in water, a team passenger, a staff figure.
TEST_F(HeadTextTest, TheFigureClassesLeaveSomeLabelsOff) {
  TMapNpc& npc = Npc(1, testing_support::kPlainNpc, "n", 200);
  Stand(npc);
  npc.CellAttr = 2;
  Label(npc);
  EXPECT_EQ(LitWidth(131), 0);

  TFollowNpc& pet = *g_Player->Pets[1];
  pet.Kind = kKindPet;
  pet.Name = "pet";
  pet.Shown = 1;
  Stand(pet);
  Label(pet);
  EXPECT_EQ(LitWidth(131), 24);
  pet.Ridden = 1;
  Label(pet);
  EXPECT_EQ(LitWidth(131), 0);
  pet.Ridden = 0;
  g_Player->TeamPassenger = 1;
  Label(pet);
  EXPECT_EQ(LitWidth(131), 0) << "its owner rides in the team's vehicle";
  g_Player->TeamPassenger = 0;
  FigureNeighbours.ShowsFigureInfo = [](TFigureInfo info) { return info != TFigureInfo::kOwnPet; };
  Label(pet);
  EXPECT_EQ(LitWidth(131), 0);

  TPlayers& other = Scene(1, "other", 200);
  Stand(other);
  other.TeamPassenger = 1;
  Label(other);
  EXPECT_EQ(LitWidth(131), 0);
  other.TeamPassenger = 0;
  other.Id = 350;
  Label(other);
  EXPECT_EQ(LitWidth(131), 0);
}

// The draw pass steps each map NPC's timed state and the scene's rules before drawing it.
TEST_F(DrawListTest, TimedHidingAndSceneRulesDecideWhichNpcsAreDrawn) {
  TMapNpc& timed = Npc(1, testing_support::kPlainNpc, "timed", 200);
  TMapNpc& never = Npc(2, 14273, "never", 210);
  timed.HideForTime(1000);
  DrawFrame();
  EXPECT_EQ(drawn, (Lines{"player"}));
  clock.Advance(1000);
  drawn.clear();
  DrawFrame();
  EXPECT_EQ(drawn, (Lines{"timed", "player"}));
  EXPECT_EQ(timed.VisState, 1);
  EXPECT_EQ(never.VisState, 2) << "hidden for good everywhere";
}

// A mount under its rider in a fight: the ridden pet at the rider's place and facing (the
// standing group while the rider stands), from the mount's set.
TEST_F(DrawListTest, AMountIsDrawnUnderItsRider) {
  // Notes each layer asked for as set, picture, frame and screen x of the figure handed over. That
  // figure is the pet, not the rider: its frame differs from the rider's 24.
  struct Sink final : TLayerSink {
    bool DrawLayer(std::string_view set, int32_t picture, THuman& figure, uint8_t,
                   int32_t) override {
      layers.push_back(std::string(set) + " " + std::to_string(picture) + " " +
                       std::to_string(figure.Frame) + " " + std::to_string(figure.ScreenX));
      return false;
    }
    Lines layers;
  } sink;
  g_Player->ScreenX = 321;
  g_Player->Frame = 18 + 6;  // riding, facing right
  g_Player->Arrived = 1;
  THorse horse;
  horse.PictureSet = 31;
  horse.PetSlot = 2;
  horse.DrawMount(*g_Player, sink);
  // Facing 6 is kept from the rider's 18 + 6, and the standing group begins at 8, which gives
  // frame 14. Once the rider is moving, the group begins at 0 and the frame is 6.
  EXPECT_EQ(sink.layers, (Lines{"001 1031 14 321"}));
  EXPECT_EQ(g_Player->Pets[2]->ScreenX, 321);
  g_Player->Arrived = 0;
  g_Player->Pets[2]->LookNpcId = 1;  // a look the table does not know keeps the mount's set
  horse.DrawMount(*g_Player, sink);
  EXPECT_EQ(sink.layers.back(), "001 1031 6 321");
  // Pet slots count from 1, so 0 means no pet: the call adds no layer and the two earlier ones
  // remain.
  horse.PetSlot = 0;
  horse.DrawMount(*g_Player, sink);
  EXPECT_EQ(sink.layers.size(), 2u) << "no pet in slot 0";
}

}  // namespace

}  // namespace draw_list_test

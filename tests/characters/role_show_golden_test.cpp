// Golden frames of the sample folder's figures: NPC looks, dyed bodies of every size class,
// a ghost, a pointed figure and both shadows on the sample town; and preview figures drawn
// onto the display surface.
#include <gtest/gtest.h>

#include <memory>

#include "common/golden_frame.h"
#include "common/sample_world.h"
#include "datwriters/sample_tables.h"
#include "graphics/CY_WMG.h"
#include "graphics/wb_tpu_chin.h"
#include "graphics/wb_tpu_chin_format.h"
#include "items/AC_Item.h"
#include "mapwriters/sample_maps.h"
#include "role_show_fixture.h"
#include "shell/DZ_GameGlobals.h"
#include "world/AC_SceneData.h"
#include "world/CY_Map.h"
#include "world/MapNeighbours.h"

namespace role_show_golden_test {

namespace {

using testing_support::ExpectGoldenFrame;
using testing_support::SampleWorldFiles;

// Draws figures of the sample world into the 800 x 600 memory frame and holds the pixels against
// golden frames; the last test only asks that nonsense looks get through drawing with a positive
// picture width. The fixture loads tables, pictures and sprite sets from the test's folder and
// points the program's globals at its own members. A test then enters the town if it needs ground,
// places its figures, draws the ground before them and compares. Figures are drawn either one by
// one through DrawHuman or by the figure manager, whose draw list is built first.
class SampleFiguresTest : public testing_support::RoleShowTest {
 protected:
  // sample_ is the first member, so it is built on the test's folder before this body starts
  // reading. FNpc must be set and the sprite sets created before a test loads an NPC's look, which
  // takes its heights from the sprites.
  SampleFiguresTest() : sample_(folder_.path()) {
    ScreenWidth = 800;
    ScreenHeight = 600;
    HalfScreenWidth = 400;
    HalfScreenHeight = 300;
    wem_ = TCY_WmgData::Create("Data\\Wem.MMG");
    WemWmg = wem_.get();
    scenes_.Templates = nullptr;
    EXPECT_TRUE(scenes_.ReadFile());
    FSceneData = &scenes_;
    npcs_.ReadFile();
    FNpc = &npcs_;
    // The manager again, now that its shadow pictures can be found.
    FreeHumManage();
    CreateHumManage();
    CreateRoleShows(0, 0);
    map_ = std::make_unique<TMap>();
    Map = map_.get();
  }
  // The globals point at members that die after this body, so they are cleared here first. The
  // base destructor runs afterwards and frees the sprite sets and the manager once more, so both
  // calls have to bear being repeated.
  ~SampleFiguresTest() override {
    FItem = nullptr;
    FreeRoleShows();
    FreeHumManage();
    figures_.clear();
    Map = nullptr;
    map_.reset();
    WemWmg = nullptr;
    FSceneData = nullptr;
    MapPlayer = TMapPlayerView{};
  }

  // The scene and the player's place are set before the map is loaded and the view centred on the
  // same entry point, from which the first test measures its figures' places.
  void EnterTown() {
    MapPlayer.SetScene(mapwriters::kSampleTownMap);
    MapPlayer.SetMapPosition(mapwriters::kSampleTownEntryX, mapwriters::kSampleTownEntryY);
    map_->LoadMap("Data\\" + std::to_string(mapwriters::kSampleTownMap) + ".Map");
    map_->CenterView(mapwriters::kSampleTownEntryX, mapwriters::kSampleTownEntryY);
  }

  // The town with the sample items known to the figures.
  void EnterTownWithItems() {
    // Replaces one neighbour that the base fixture had set to its default; the base destructor
    // puts the default back. FItem is left pointing at a member until the test or the destructor
    // clears it.
    EnterTown();
    items_.LoadFromFile();
    FItem = &items_;
    FigureNeighbours.ItemOf = FigureItemOf;
  }

  // The id must be in FNpc, or the look is not loaded. The frame is written after SetMapPosition
  // because that call sets one of its own: a figure in frame 39 comes out of it in frame 12.
  THuman& Npc(uint16_t id, int32_t x, int32_t y, uint8_t frame) {
    auto figure = std::make_unique<TMapNpc>(1501 + static_cast<int32_t>(figures_.size()));
    figure->LoadNpcLook(id);
    figure->SetMapPosition(x, y);
    figure->Frame = frame;
    figures_.push_back(std::move(figure));
    return *figures_.back();
  }
  // The number counts on from the figures already placed, NPCs included: after eight NPCs the
  // first body is number 9. The frame again has to follow SetMapPosition.
  THuman& Player(uint8_t body, uint16_t look, int32_t x, int32_t y, uint8_t frame) {
    auto figure = std::make_unique<TPlayers>(1 + static_cast<int32_t>(figures_.size()));
    figure->BodyType = body;
    figure->BodyLook = look;
    figure->SetMapPosition(x, y);
    figure->Frame = frame;
    figures_.push_back(std::move(figure));
    return *figures_.back();
  }

  // Draws an NPC's look, or a player's body, frame `fixed` of its code.
  bool DrawFigure(THuman& figure, const TDrawTarget& target, uint8_t surfaceMode,
                  uint8_t fixed = 0) {
    // Body type 0 means an NPC look: BodyLook 3 is picture 1003, for which FindRoleShowPart is
    // asked first and 001 is the fallback. A player's body of type 3 and look 1 is picture 4001 in
    // set 004. The set name has room for one digit, so this holds for types up to 8.
    Trole_show* set = nullptr;
    int32_t picture = 0;
    if (figure.BodyType == 0) {
      picture = figure.BodyLook + 1000;
      set = FindRoleShowPart(picture, RoleShow("001"));
      if (!set) set = RoleShow("001");
    } else {
      picture = (figure.BodyType + 1) * 1000 + figure.BodyLook;
      set = RoleShow("00" + std::to_string(figure.BodyType + 1));
    }
    // A `fixed` of 255 would let the clock choose the frame; a frame's number holds it. The count
    // and the index go in by reference and the draw updates them. The result tells whether the
    // figure was hit as the scene's pointed one, not whether it was drawn.
    return set->DrawHuman(target, picture, figure.Frame, figure.FrameCount, figure.FrameIndex,
                          figure, surfaceMode, fixed, 1, 255, 0, 0);
  }

  SampleWorldFiles sample_;
  TFItem items_;
  std::unique_ptr<TCY_WmgData> wem_;
  TFSceneData scenes_;
  std::unique_ptr<TMap> map_;
  // Held by pointer, so the references that Npc and Player return stay good while more figures are
  // added. The order of creation is also the order of drawing.
  std::vector<std::unique_ptr<THuman>> figures_;
};

TEST_F(SampleFiguresTest, GoldenFrameOfFiguresOnTheTown) {
  EnterTown();
  const int32_t x = mapwriters::kSampleTownEntryX, y = mapwriters::kSampleTownEntryY;
  map_->DrawGround(Frame());
  map_->DrawGroundObjectsByDepth(Frame());
  // The elder in four directions (the normal shadow), the guard and the dragon (the large
  // one), the wolf's one code a group, the fox's own scheme.
  Npc(10001, x - 330, y - 180, 12);
  Npc(10001, x - 270, y - 180, 10);
  Npc(10001, x - 210, y - 180, 14);
  Npc(10001, x - 150, y - 180, 8);
  Npc(10002, x - 60, y - 150, 13);
  Npc(10003, x + 200, y + 250, 9);
  Npc(12001, x - 330, y + 40, 9);
  // Shift 4 adds 50 to red and green and takes 100 from blue.
  Npc(14230, x - 260, y + 40, 15).ColourShift = 4;
  // Dyed bodies, one of each size class, walking and standing, a ghost.
  THuman& small = Player(1, 0, x - 150, y + 40, 12);
  // The looks are triples of red, green and blue in which 4 is neutral, 8 adds 100 and 0 takes 100
  // away. The first triple, 8 4 0, thus raises red, keeps green and lowers blue.
  small.LookPattern = {8, 4, 0, 0, 8, 4, 4, 0, 8, 8, 8, 0, 0, 0, 8, 4, 4, 4, 0, 8, 0, 4, 4,
                       4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 8, 0, 8, 4, 4, 4};
  small.SizeClass = 2;
  Player(2, 1, x - 80, y + 40, 2).SizeClass = 1;
  THuman& large = Player(3, 0, x + 20, y + 120, 13);
  large.SizeClass = 3;
  large.LookPattern.fill(6);
  // The loop below passes FrameIndex as the held frame, so this body shows the second frame of its
  // code.
  Player(4, 1, x - 200, y + 200, 5).FrameIndex = 1;
  Player(1, 1, x - 120, y + 200, 11).Ghost = 1;
  // The mouse over the last body: it is drawn lit and becomes the pointed object.
  THuman& pointed = Player(2, 0, x - 40, y + 200, 12);
  PointAt(pointed.ScreenX, pointed.ScreenY - 30);
  for (auto& figure : figures_) DrawFigure(*figure, Frame(), 1, figure->FrameIndex);
  EXPECT_EQ(g_HumManage->Pointed.Number, pointed.ObjectNo);
  EXPECT_EQ(pointed.Pointed, 1);
  ExpectGoldenFrame(frame_, "figures", 0x4e6b18b9dee81635);
}

TEST_F(SampleFiguresTest, GoldenFrameOfPreviewFigures) {
  // On the display surface black is written as 0, which a cleared frame could not tell from an
  // untouched pixel. A dark grey ground makes it show.
  std::fill(frame_.begin(), frame_.end(), uint16_t{0x2945});
  THuman& elder = Npc(10001, 100, 200, 12);
  elder.ObjectNo = -2;
  THuman& dragon = Npc(10003, 260, 260, 10);
  dragon.ObjectNo = -2;
  THuman& body = Player(1, 0, 400, 200, 12);
  body.LookPattern.fill(2);
  body.ObjectNo = -2;
  // Both pointed: the one in a window of its own is lit, a window's figure (-2) is not.
  THuman& lit = Player(3, 1, 520, 200, 12);
  THuman& unlit = Player(3, 1, 600, 200, 12);
  unlit.ObjectNo = -2;
  PointAt(lit.ScreenX, lit.ScreenY - 30);
  for (auto& figure : figures_) {
    // There is only one mouse, so it moves over the second body just before that one is drawn. The
    // first body is already done by then and keeps its flag.
    if (figure.get() == &unlit) PointAt(unlit.ScreenX, unlit.ScreenY - 30);
    EXPECT_FALSE(DrawFigure(*figure, Frame(), 0)) << "windows' figures are never the scene's";
  }
  EXPECT_EQ(lit.Pointed, 1);
  EXPECT_EQ(unlit.Pointed, 1);
  EXPECT_EQ(g_HumManage->Pointed.Flag, 0);
  ExpectGoldenFrame(frame_, "previews", 0x1475f6032675f50c);
}

// The scene as the frame draws it: the ground, the draw list with figures in their outfit
// layers behind and in front of the tree, and the names over them (glyphs drawn as blocks).
TEST_F(SampleFiguresTest, GoldenFrameOfTheLayeredScene) {
  EnterTownWithItems();
  TFontFiles fontFiles;
  fontFiles.Normal.assign(font_format::kNormalFileSize, '\xFF');
  fontFiles.Large.assign(font_format::kLargeFileSize, '\xFF');
  Twb_Chinese font(fontFiles, 0, false, kFontTraditional);
  ChineseFont = &font;
  g_HumManage->SceneReady = 1;
  g_Player->Kind = kKindPlayer;
  g_Player->Name = "me";
  g_Player->BodyType = 1;
  g_Player->SetMapPosition(mapwriters::kSampleTownEntryX, mapwriters::kSampleTownEntryY);
  using namespace datwriters;
  // The item table names the slot for each id, so FItem must be loaded first. Of two ids with the
  // same slot the later one stays.
  const auto dress = [](THuman& figure, std::initializer_list<uint16_t> outfit) {
    for (const uint16_t id : outfit) figure.Equip[FItem->GetEquipSlot(id)].ItemId = id;
  };
  dress(*g_Player, {kSampleHat, kSampleVest, kSampleSword, kSampleWristbands, kSampleBoots});
  // The tree's foot lies at y 540: one figure behind it, one in front, two more about.
  const struct {
    uint8_t body;
    int32_t x, y;
    uint8_t frame;
    std::initializer_list<uint16_t> outfit;
  } people[] = {
      {2, 1000, 520, 12, {kSampleVest, kSampleSword}},
      {3, 930, 575, 14, {kSampleHood, kSampleVest, kSampleBoots}},
      {4, 700, 500, 8, {kSampleFrontCostume, kSampleWristbands, kSampleHat}},
      {1, 620, 620, 10, {kSampleFrontCostume, kSampleSword, kSampleBoots}},
  };
  int slot = 0;
  for (const auto& person : people) {
    // Slots are counted from 1, so the four people take 1 to 4 and `slot` ends as the manager's
    // TopIndex.
    ++slot;
    g_Humans[static_cast<size_t>(slot)] = std::make_unique<TPlayers>(slot);
    TPlayers& figure = *g_Humans[static_cast<size_t>(slot)];
    figure.Kind = kKindOtherPlayer;
    figure.Id = 5000 + slot;
    figure.Name = "P" + std::to_string(slot);
    figure.BodyType = person.body;
    figure.HeadLook = static_cast<uint8_t>(slot % 2);
    figure.FigureHeight = 100;
    figure.SetMapPosition(person.x, person.y);
    figure.Frame = person.frame;
    dress(figure, person.outfit);
  }
  g_Player->FigureHeight = 100;
  g_HumManage->TopIndex = slot;
  map_->DrawGround(Frame());
  // DrawScene works from the list made here, so the list is built after the last figure is placed
  // and TopIndex is set.
  g_HumManage->BuildDrawList();
  g_HumManage->DrawScene(Frame());
  g_HumManage->DrawOverlays(Frame());
  // The figure above the tree's foot is drawn before the tree, the one below it after.
  const auto drawnAt = [](uint8_t kind, int32_t index) {
    // Positions run from 1 to DrawCount, which leaves 0 free to say that the object is not in the
    // list.
    for (int position = 1; position <= g_HumManage->DrawCount; ++position) {
      const TDrawEntry& entry = g_HumManage->DrawEntry(position);
      if (entry.Kind == kind && entry.Index == index) return position;
    }
    return 0;
  };
  const int tree = drawnAt(kObjectGround, 2);
  // Without this check a missing tree would be position 0, and every figure in the list would
  // count as in front of it.
  ASSERT_NE(tree, 0);
  EXPECT_LT(drawnAt(kObjectHuman, 1), tree) << "behind the tree";
  EXPECT_GT(drawnAt(kObjectHuman, 2), tree) << "in front of the tree";
  ExpectGoldenFrame(frame_, "layered_scene", 0xa357f58728b5b2f9);
  // The font is a local of this test and the figure slots are global, so neither may be left for
  // the next test to find.
  ChineseFont = nullptr;
  FItem = nullptr;
  for (auto& figure : g_Humans) figure.reset();
}

// There is no golden frame here. 512 figures with wrapped, negative and unknown values go through
// moving, list building, drawing and overlays, and each must still report a picture width above 0.
TEST_F(SampleFiguresTest, LayeredFiguresInEveryPoseWithNonsenseLooksDrawWithinTheFrame) {
  EnterTownWithItems();
  g_HumManage->SceneReady = 1;
  g_Player->Kind = kKindPlayer;
  g_Player->BodyType = 1;
  g_Player->SetMapPosition(mapwriters::kSampleTownEntryX, mapwriters::kSampleTownEntryY);
  using namespace datwriters;
  const uint16_t outfits[] = {kSampleHat,   kSampleVest, kSampleSword,       kSampleWristbands,
                              kSampleBoots, kSampleHood, kSampleFrontCostume};
  // Types 1 to 4 are the ones the layered scene uses; 0, 5 and 255 lie outside them. Slot 1 gets
  // type 1, slot 6 gets 255 and slot 7 gets 0.
  const uint8_t bodies[] = {0, 1, 2, 3, 4, 5, 255};
  for (int slot = 1; slot <= 512; ++slot) {
    g_Humans[static_cast<size_t>(slot)] = std::make_unique<TPlayers>(slot);
    TPlayers& figure = *g_Humans[static_cast<size_t>(slot)];
    figure.Kind = kKindOtherPlayer;
    figure.Id = 5000 + slot;
    figure.BodyType = bodies[static_cast<size_t>(slot) % std::size(bodies)];
    figure.BodyLook = static_cast<uint16_t>(slot * 977);
    figure.HeadLook = static_cast<uint8_t>(slot * 7);
    figure.FigureHeight = static_cast<uint16_t>(slot * 131);
    figure.SetMapPosition(mapwriters::kSampleTownEntryX + slot % 40 - 20,
                          mapwriters::kSampleTownEntryY);
    // The cast wraps at 256, so 512 slots run twice through every frame code from 0 to 255.
    figure.Frame = static_cast<uint8_t>(slot - 1);
    figure.ForcedFrame = static_cast<uint8_t>(slot % 3 == 0 ? slot * 5 : kNoFrame);
    figure.FrameIndex = static_cast<uint8_t>(slot * 3);
    figure.FrameCount = static_cast<uint8_t>(slot % 5 == 0 ? 0 : 255);
    figure.Career = static_cast<uint16_t>(slot * 251);
    figure.Look2 = static_cast<int16_t>(-slot * 61);
    // The low seven bits of the slot number choose the items: slot 5, binary 101, wears the hat
    // and the sword, and slot 128 wears nothing from the list.
    for (size_t k = 0; k < std::size(outfits); ++k) {
      if ((slot >> k) & 1) figure.Equip[FItem->GetEquipSlot(outfits[k])].ItemId = outfits[k];
    }
    // Every fourth slot gets an id near the top of the 16-bit range, which may replace an item
    // just put on: slot 4 gets 65531.
    if (slot % 4 == 0)
      figure.Equip[static_cast<size_t>(slot % kEquipSlots)].ItemId =
          static_cast<uint16_t>(65535 - slot);
    if (slot % 6 == 0) figure.Equip[6].LookItemId = static_cast<uint16_t>(slot * 113);
  }
  g_HumManage->TopIndex = 512;
  // Three rounds, so that later ones draw figures that MoveAll and the earlier draws have already
  // changed.
  for (int round = 0; round < 3; ++round) {
    g_HumManage->MoveAll();
    map_->DrawGround(Frame());
    g_HumManage->BuildDrawList();
    g_HumManage->DrawScene(Frame());
    g_HumManage->DrawOverlays(Frame());
    for (int slot = 1; slot <= 512; ++slot)
      EXPECT_GT(g_Humans[static_cast<size_t>(slot)]->GetPictureWidth(), 0);
  }
  FItem = nullptr;
  for (auto& figure : g_Humans) figure.reset();
}

}  // namespace

}  // namespace role_show_golden_test

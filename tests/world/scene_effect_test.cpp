// Scene effects: which scenes show what, the particles' paths on the fake clock with scripted
// random values, the order of the passes, the washes, the falling candies and two frames
// against their digests.
#include "world/FT_SceneEffect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/golden_frame.h"
#include "common/scoped_global.h"
#include "datwriters/dat_writers.h"
#include "effectwriters/effect_pictures.h"
#include "graphics/kx_draw.h"
#include "map_fixture.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Game.h"
#include "world/GameFunctions.h"

namespace scene_effect_test {

namespace {

using scene_effect::TParticleClass;
using testing_support::MapTest;
using TKinds = TFT_EffectManage::TKinds;

// Scenes of the test's table by effect byte.
constexpr uint16_t kLeafScene = 20001, kSnowScene = 20002, kSteamScene = 20003, kRainScene = 20004,
                   kLeaf2Scene = 20005, kBubbleScene = 20006, kRibbonScene = 20007,
                   kPlainScene = 20000, kHome = 63501, kSpecial = 11003;

// A drawing as the test reads it: what was drawn (the picture's name, or a wash's colour) and
// where.
struct TDrawn {
  std::string What;
  int32_t X = 0;
  int32_t Y = 0;
  TRect Source;
  int Level = 0;
};

class RecordingCanvas : public TEffectCanvas {
 public:
  explicit RecordingCanvas(TSe_CachePicDB& cache) : cache_(cache) {}
  void DrawKeyed(int pic, int32_t x, int32_t y, const TRect& source) override {
    Drawn.push_back({cache_.GetPicName(pic), x, y, source, 0});
  }
  void DrawBlended(int pic, int32_t x, int32_t y, const TRect& source, int level) override {
    Drawn.push_back({cache_.GetPicName(pic), x, y, source, level});
  }
  void Wash(uint32_t colour) override { Drawn.push_back({WashName(colour), 0, 0, {}, 0}); }

  // The drawings' kinds in order, a run of one kind once.
  std::vector<std::string> Trace() const {
    std::vector<std::string> trace;
    for (const TDrawn& d : Drawn) {
      const std::string kind = KindOfPicture(d.What);
      if (trace.empty() || trace.back() != kind) trace.push_back(kind);
    }
    return trace;
  }
  int Count(const std::string& kind) const {
    return static_cast<int>(std::count_if(Drawn.begin(), Drawn.end(), [&](const TDrawn& d) {
      return KindOfPicture(d.What) == kind;
    }));
  }

  std::vector<TDrawn> Drawn;

 private:
  static std::string WashName(uint32_t colour) {
    if (colour == kx_ARGB(200, 40, 40, 40)) return "darken";
    if (colour == kx_ARGB(200, 200, 200, 200)) return "lightning";
    if (colour == kx_ARGB(175, 125, 125, 125)) return "grey wash";
    if (colour == kx_ARGB(125, 250, 125, 125)) return "red wash";
    return "wash " + std::to_string(colour);
  }
  static std::string KindOfPicture(const std::string& name) {
    const std::pair<const char*, const char*> kinds[] = {
        {"icon_leaves_2", "leaves2"}, {"icon_leaves", "leaves"},  {"icon_Snow", "snow"},
        {"icon_Rains", "rain"},       {"icon_Star1", "stars"},    {"icon_steam", "steam"},
        {"Icon_Bubble", "bubbles"},   {"Icon_Ribbon", "ribbons"}, {"Icon_Candy", "candy"},
        {"Icon_Pouch", "pouch"},
    };
    for (const auto& [prefix, kind] : kinds)
      if (name.rfind(prefix, 0) == 0) return kind;
    return name;
  }

  TSe_CachePicDB& cache_;
};

class SceneEffectTest : public MapTest {
 protected:
  SceneEffectTest() : canvas_(cache_) {
    WritePictures(effectwriters::SampleEffectPictures());
    cache_.LoadNames(effectwriters::SampleEffectPictureNames(), kMrgBmp, false, 0);
    Scenes({});
    Map = map_.get();
    effects_ = std::make_unique<TFT_EffectManage>();
    MapNeighbours.SetLanded = [this](int32_t index) { landed_.push_back(index); };
  }
  ~SceneEffectTest() override { Map = nullptr; }

  // The controller whose cut-scene mode the effects read.
  TFCtrl ctrl_;
  testing_support::ScopedGlobal<TFCtrl*> heldCtrl_{FCtrl, &ctrl_};

  // The test's scene table: scenes 20001..20007 with effect bytes 1..7, a plain scene, the
  // star scene, a special scene, the garden with `gardenByte`, and the homes with `homeByte`.
  void Scenes(std::optional<uint8_t> gardenByte, uint8_t homeByte = 0) {
    // The homes are made from the house template, its effect byte included.
    std::vector<TSceneRecord> records(1);
    records[0].Id = kHouseTemplateScene;
    records[0].EffectKind = homeByte;
    const auto add = [&](uint16_t id, uint8_t effect) {
      TSceneRecord record;
      record.Id = id;
      record.Name = "S" + std::to_string(id);
      record.EffectKind = effect;
      records.push_back(record);
    };
    for (uint8_t b = 1; b <= 7; ++b) add(static_cast<uint16_t>(20000 + b), b);
    add(kPlainScene, 0);
    add(kStarScene, 0);
    add(kSpecial, 0);
    if (gardenByte) add(TFT_EffectManage::kGardenScene, *gardenByte);
    scenes_ = std::make_unique<TFSceneData>();
    scenes_->Templates = nullptr;
    ASSERT_TRUE(scenes_->Load(datwriters::MakeSceneDat(records)));
    FSceneData = scenes_.get();
  }
  void InScene(uint16_t scene, uint8_t floorState = 0) {
    MapPlayer.SetScene(scene);
    MapPlayer.SetHomeFloor(floorState);
  }
  // One frame of both passes, after `ms` more milliseconds.
  void Pass(uint32_t ms = 30, uint8_t forced = 0) {
    clock_.Advance(ms);
    effects_->DrawEffectsBack(forced, canvas_);
    effects_->DrawEffectsFront(forced, canvas_);
  }
  void Back(uint32_t ms = 30) {
    clock_.Advance(ms);
    effects_->DrawEffectsBack(0, canvas_);
  }
  uint32_t Now() { return clock_.GetTickCount(); }
  template <typename P, size_t N>
  static int Active(const std::array<P, N>& particles) {
    return static_cast<int>(
        std::count_if(particles.begin(), particles.end(), [](const P& p) { return p.Active; }));
  }

  RecordingCanvas canvas_;
  std::unique_ptr<TFT_EffectManage> effects_;
  std::vector<int32_t> landed_;
};

TEST_F(SceneEffectTest, WhichScenesShowWhichKinds) {
  struct Case {
    uint16_t scene;
    std::vector<uint8_t> kinds;
  } cases[] = {
      {kLeafScene, {1}},    {kSnowScene, {2}},    {kSteamScene, {10}},  {kRainScene, {3}},
      {kLeaf2Scene, {11}},  {kBubbleScene, {12}}, {kRibbonScene, {13}}, {kPlainScene, {}},
      {kStarScene, {4, 5}}, {30000, {}},  // not in the table
  };
  for (const Case& c : cases) {
    for (uint8_t kind = 0; kind <= 20; ++kind) {
      const bool expected = std::find(c.kinds.begin(), c.kinds.end(), kind) != c.kinds.end();
      EXPECT_EQ(effects_->HasSceneEffect(kind, c.scene), expected)
          << "scene " << c.scene << " kind " << int(kind);
    }
  }
  // The washes only when a film forces them.
  for (const uint8_t wash : {7, 8, 9}) {
    InScene(kPlainScene);
    EXPECT_FALSE(effects_->KindsTakingPart(0)[wash]);
    EXPECT_TRUE(effects_->KindsTakingPart(wash)[wash]);
    EXPECT_EQ(effects_->KindsTakingPart(wash).count(), 1u) << int(wash);
  }
  // A forced kind takes the scene's place.
  InScene(kRainScene);
  EXPECT_TRUE(effects_->KindsTakingPart(0)[3]);
  EXPECT_FALSE(effects_->KindsTakingPart(12)[3]);
  EXPECT_TRUE(effects_->KindsTakingPart(12)[12]);
}

// On floor state 2 (the garden) a home shows leaves exactly when the garden scene does.
TEST_F(SceneEffectTest, AHomesGardenShowsLeavesExactlyWhenTheGardenSceneDoes) {
  struct Case {
    std::optional<uint8_t> garden;
    uint8_t floorState;
    bool leaves;
  } cases[] = {
      {1, 2, true}, {2, 2, false}, {std::nullopt, 2, false}, {1, 0, false}, {1, 3, false},
  };
  for (const Case& c : cases) {
    Scenes(c.garden);
    MapPlayer.SetHomeFloor(c.floorState);
    // The house size kind of the floor plays no part.
    MapNeighbours.FloorState = [](uint8_t) { return uint8_t{2}; };
    EXPECT_EQ(effects_->HasSceneEffect(1, kHome), c.leaves)
        << int(c.garden.value_or(0)) << " " << int(c.floorState);
    EXPECT_FALSE(effects_->HasSceneEffect(1, kPlainScene));
  }
}

TEST_F(SceneEffectTest, LeavesAndSecondLeavesShareOneClock) {
  // No scene shows both (a home's effect byte is its template's, and only the garden rule
  // adds leaves), so the pass is given both kinds.
  TKinds both;
  both[1] = both[11] = true;
  std::vector<uint32_t> leaves, leaves2;
  const auto run = [&](const TKinds& kinds, int frames) {
    for (int frame = 0; frame < frames; ++frame) {
      const int before = Active(effects_->Leaves), before2 = Active(effects_->Leaves2);
      clock_.Advance(30);
      effects_->DrawBack(kinds, canvas_);
      if (Active(effects_->Leaves) > before) leaves.push_back(Now());
      if (Active(effects_->Leaves2) > before2) leaves2.push_back(Now());
    }
  };
  run(both, 95);
  // The clock was set when the manager was made, at 1,000; the first leaves take every
  // interval.
  EXPECT_EQ(leaves, (std::vector<uint32_t>{1900, 2800, 3700}));
  EXPECT_TRUE(leaves2.empty());
  // Alone, the second leaves take the same clock.
  TKinds second;
  second[11] = true;
  leaves.clear();
  run(second, 60);
  EXPECT_TRUE(leaves.empty());
  EXPECT_EQ(leaves2, (std::vector<uint32_t>{4600, 5500}));
}

TEST_F(SceneEffectTest, ALeafStartsAndAimsByTheDraws) {
  InScene(kLeafScene);
  map_->SetViewOrigin(100, 50);
  clock_.Advance(870);
  // Frame interval 300, speed kind 3, x 123, to the right, 3 steps of 50, amplitude 20.
  clock_.ScriptRandom({1, 2, 123, 0, 3, 20});
  Back();
  ASSERT_EQ(Active(effects_->Leaves), 1);
  const scene_effect::TLeaf& leaf = effects_->Leaves[0];
  EXPECT_EQ(leaf.X, 223);
  EXPECT_EQ(leaf.Y, 50);
  EXPECT_EQ(leaf.TargetX, 373);
  EXPECT_EQ(leaf.TargetY, 650);
  EXPECT_EQ(leaf.FrameInterval, 300u);
  EXPECT_EQ(leaf.SpeedKind, 3);
  EXPECT_EQ(leaf.SwayAmplitude, 20);
  EXPECT_EQ(leaf.FrameWidth, 24);
  EXPECT_EQ(leaf.FrameHeight, 24);
  EXPECT_EQ(cache_.GetPicName(leaf.Pic()), "icon_leaves");
  // To the left with the other direction.
  clock_.Advance(900);
  clock_.ScriptRandom({0, 0, 0, 1, 4, 0});
  Back();
  EXPECT_EQ(effects_->Leaves[1].TargetX, 100 - 200);
}

// The distance of a move counts from the last frame change, not from the last move.
TEST_F(SceneEffectTest, ALeafsDistancePerMoveGrowsWithinAFrameInterval) {
  scene_effect::TLeaf leaf;
  leaf.TargetY = 600;
  leaf.SpeedKind = 1;  // 0.01 pixels per ms
  leaf.FrameInterval = 300;
  leaf.Tick = Now();
  std::vector<std::pair<int32_t, int32_t>> seen;  // y, frame
  for (int move = 0; move < 4; ++move) {
    clock_.Advance(100);
    leaf.Move();
    seen.emplace_back(leaf.Y, leaf.Frame);
  }
  EXPECT_EQ(seen, (std::vector<std::pair<int32_t, int32_t>>{{1, 0}, {3, 0}, {6, 1}, {7, 1}}));
  EXPECT_FALSE(leaf.Landed);
  // Further than the way left: onto the target, landed.
  leaf.Y = 595;
  clock_.Advance(2000);
  leaf.Move();
  EXPECT_EQ(leaf.Y, 600);
  EXPECT_TRUE(leaf.Landed);
}

TEST_F(SceneEffectTest, ALeafSwaysInStepsOfAQuarterWithAPause) {
  scene_effect::TLeaf leaf;
  leaf.SwayAmplitude = 20;
  leaf.Tick = Now();
  std::vector<int32_t> offsets;
  for (int ms = 0; ms <= 360; ms += 10) {
    leaf.Sway();
    offsets.push_back(leaf.SwayOffset);
    clock_.Advance(10);
  }
  // Nothing before 50 ms since the tick; out by 5 up to 20; held until 200 ms; back through
  // the middle to -20 and, the pause already over, straight back.
  std::vector<int32_t> expected = {0, 0, 0, 0, 0, 5, 10, 15};
  expected.insert(expected.end(), 13, 20);
  for (const int32_t o : {15, 10, 5, 0, 0, -5, -10, -15, -20, -20, -20, -15, -10, -5, 0, 5})
    expected.push_back(o);
  EXPECT_EQ(offsets, expected);

  // A flake sways every time it is drawn, without a pause.
  scene_effect::TSnow flake;
  flake.SwayAmplitude = 8;
  flake.Tick = Now();
  offsets.clear();
  for (int draw = 0; draw < 10; ++draw) {
    flake.Sway();
    offsets.push_back(flake.SwayOffset);
  }
  EXPECT_EQ(offsets, (std::vector<int32_t>{2, 4, 6, 8, 8, 8, 6, 4, 2, 0}));
}

TEST_F(SceneEffectTest, RainStartsTenDropsAStepLandsSplashesAndRetires) {
  InScene(kRainScene);
  // The first drop: speed kind 3, x 600, 200 pixels below the drops' top line.
  clock_.ScriptRandom({2, 600, 200});
  Back();
  EXPECT_EQ(Active(effects_->Drops), 10);
  const scene_effect::TRain& drop = effects_->Drops[0];
  EXPECT_EQ(drop.X, 600);
  EXPECT_EQ(drop.TargetX, 300);
  EXPECT_EQ(drop.TargetY, 350);
  Back();
  EXPECT_EQ(Active(effects_->Drops), 20);

  std::vector<int32_t> splash;
  uint32_t lastTick = 0, retired = 0;
  for (int frame = 0; frame < 100 && retired == 0; ++frame) {
    Back();
    if (!drop.Active) {
      retired = Now();
      break;
    }
    if (!drop.Landed) {
      EXPECT_EQ(drop.Frame, 0);
    } else if (splash.empty() || splash.back() != drop.Frame) {
      splash.push_back(drop.Frame);
    }
    lastTick = drop.Tick;
  }
  ASSERT_NE(retired, 0u);
  // The falling row as it lands, then the splash.
  ASSERT_GE(splash.size(), 5u);
  EXPECT_EQ(std::vector<int32_t>(splash.begin(), splash.begin() + 5),
            (std::vector<int32_t>{0, 1, 2, 3, 1}));
  // Retired by the first step 450 ms after its last tick.
  EXPECT_GE(retired - lastTick, 450u);
  EXPECT_LT(retired - lastTick, 480u);
}

TEST_F(SceneEffectTest, RainDarkensEveryFrameAndFlashesOnADrawBelowTen) {
  InScene(kRainScene);
  for (int frame = 0; frame < 3; ++frame) {
    canvas_.Drawn.clear();
    Back();
    ASSERT_FALSE(canvas_.Drawn.empty());
    EXPECT_EQ(canvas_.Drawn.front().What, "darken");
  }
  struct Case {
    uint32_t draw;
    bool flash;
  } cases[] = {{9, true}, {10, false}, {0, true}, {399, false}};
  for (const Case& c : cases) {
    canvas_.Drawn.clear();
    clock_.ScriptRandom({c.draw});
    effects_->DrawEffectsFront(0, canvas_);
    EXPECT_EQ(canvas_.Count("lightning"), c.flash ? 1 : 0) << c.draw;
  }
}

TEST_F(SceneEffectTest, StarsComeOneEveryTwoSecondsAndMoveTwiceAFrame) {
  InScene(kStarScene);
  std::vector<uint32_t> started;
  for (int frame = 0; frame < 220; ++frame) {
    const int before = Active(effects_->Stars);
    Pass();
    if (Active(effects_->Stars) > before) started.push_back(Now());
  }
  ASSERT_GE(started.size(), 3u);
  EXPECT_EQ(started[0], 3010u);
  for (size_t i = 1; i < started.size(); ++i) EXPECT_GE(started[i] - started[i - 1], 2000u);
  // Blended, as the stars are.
  const auto drawn = std::find_if(canvas_.Drawn.begin(), canvas_.Drawn.end(),
                                  [](const TDrawn& d) { return d.What == "icon_Star1"; });
  ASSERT_NE(drawn, canvas_.Drawn.end());
  EXPECT_EQ(drawn->Level, 200);

  // Both passes move a star by the same distance: its tick stays between them.
  scene_effect::TStar& star = effects_->Stars[0];
  ASSERT_TRUE(star.Active);
  star.X = star.TargetX;
  star.Y = 0;
  star.TargetY = 600;
  star.Landed = false;
  star.Tick = Now();
  clock_.Advance(30);
  effects_->DrawEffectsBack(0, canvas_);
  const int32_t afterBack = star.Y;
  EXPECT_GT(afterBack, 0);
  effects_->DrawEffectsFront(0, canvas_);
  EXPECT_EQ(star.Y, 2 * afterBack);
}

TEST_F(SceneEffectTest, BubblesRiseStraightAtTheirPicturesSpeed) {
  struct Case {
    uint32_t pictureDraw;
    const char* picture;
    int32_t risen;  // in 200 ms
  } cases[] = {{0, "Icon_Bubble_1", 4}, {5, "Icon_Bubble_1", 4}, {6, "Icon_Bubble_2", 3}};
  for (const Case& c : cases) {
    scene_effect::TBubble bubble;
    // Picture, frame interval 200, x 500, 50 below the start line, 100 above the view.
    clock_.ScriptRandom({c.pictureDraw, 0, 500, 50, 100});
    bubble.Spawn(TPoint{10, 20});
    EXPECT_EQ(cache_.GetPicName(bubble.Pic()), c.picture);
    EXPECT_EQ(bubble.X, 510);
    EXPECT_EQ(bubble.Y, 20 + 850);
    EXPECT_EQ(bubble.TargetX, 510);
    EXPECT_EQ(bubble.TargetY, 20 - 100);
    clock_.Advance(200);
    bubble.Move();
    EXPECT_EQ(bubble.X, 510) << c.picture;
    EXPECT_EQ(bubble.Y, 870 - c.risen) << c.picture;
  }
}

TEST_F(SceneEffectTest, RibbonsFallOnlyDuringTheWeddingAndAreDrawnTwice) {
  InScene(kRibbonScene);
  for (int frame = 0; frame < 20; ++frame) Pass();
  EXPECT_EQ(Active(effects_->Ribbons), 0);
  EXPECT_EQ(canvas_.Count("ribbons"), 0);

  MapPlayer.SetWeddingOn(true);
  Pass();
  ASSERT_EQ(Active(effects_->Ribbons), 1);
  EXPECT_EQ(canvas_.Count("ribbons"), 2);
  const scene_effect::TRibbon& ribbon = effects_->Ribbons[0];
  EXPECT_NE(cache_.GetPicName(ribbon.Pic()), "Icon_Ribbon6");
  // Frames 0..3 of the six rows.
  int highest = 0;
  for (int frame = 0; frame < 200; ++frame) {
    Pass();
    for (const auto& r : effects_->Ribbons)
      if (r.Active) highest = std::max(highest, r.Frame);
  }
  EXPECT_EQ(highest, 3);
}

TEST_F(SceneEffectTest, SnowFallsByTheSceneTheEggEventAndTheSnowUtensil) {
  struct Case {
    const char* what;
    uint16_t scene;
    bool eggEvent;
    uint8_t floorState;
    bool utensil;
    bool snow;
  } cases[] = {
      {"snow scene", kSnowScene, false, 0, false, true},
      {"plain scene", kPlainScene, false, 0, false, false},
      {"egg event in a special scene", kSpecial, true, 0, false, true},
      {"egg event elsewhere", kPlainScene, true, 0, false, false},
      {"special scene without the event", kSpecial, false, 0, false, false},
      {"home indoors with the utensil", kHome, false, 1, true, true},
      {"home indoors without it", kHome, false, 0, false, false},
      {"home garden with the utensil", kHome, false, 2, true, false},
      {"utensil answer outside a home", kPlainScene, false, 0, true, false},
  };
  for (const Case& c : cases) {
    InScene(c.scene, c.floorState);
    MapPlayer.SetDropEventOn(c.eggEvent);
    MapNeighbours.HasSnowUtensil = [&c] { return c.utensil; };
    EXPECT_EQ(effects_->KindsTakingPart(0)[2], c.snow) << c.what;
  }
  // Through the pass: a flake falls.
  InScene(kSpecial);
  MapPlayer.SetDropEventOn(true);
  Pass(500);
  EXPECT_EQ(Active(effects_->Flakes), 1);
  EXPECT_EQ(canvas_.Count("snow"), 1);
}

// Every kind at once, the forced grey wash among them: what each pass draws, in its order.
TEST_F(SceneEffectTest, ThePassesDrawInTheirOrder) {
  TKinds all;
  for (const uint8_t kind : {1, 2, 3, 5, 8, 10, 11, 12, 13}) all[kind] = true;
  TKinds noLeaves = all;
  noLeaves[1] = false;
  // The second leaves only start while the first do not take the shared clock.
  for (int frame = 0; frame < 70; ++frame) {
    clock_.Advance(30);
    effects_->DrawBack(frame < 40 ? noLeaves : all, canvas_);
    effects_->DrawFront(frame < 40 ? noLeaves : all, canvas_);
  }
  ASSERT_GT(Active(effects_->Leaves), 0);
  ASSERT_GT(Active(effects_->Leaves2), 0);
  ASSERT_GT(Active(effects_->Stars), 0);
  ASSERT_TRUE(std::any_of(effects_->Drops.begin(), effects_->Drops.end(),
                          [](const auto& d) { return d.Active && d.Landed; }));

  canvas_.Drawn.clear();
  clock_.Advance(30);
  effects_->DrawBack(all, canvas_);
  // Bubbles, leaves, second leaves and stars step here but show nothing: landed leaves and
  // stars retire at once, and the bubbles are drawn in front only.
  EXPECT_EQ(canvas_.Trace(), (std::vector<std::string>{"darken", "rain", "ribbons"}));

  canvas_.Drawn.clear();
  clock_.ScriptRandom({0});  // lightning
  effects_->DrawFront(all, canvas_);
  EXPECT_EQ(canvas_.Trace(),
            (std::vector<std::string>{"leaves", "leaves2", "bubbles", "ribbons", "grey wash",
                                      "rain", "lightning", "snow", "steam", "stars"}));
}

TEST_F(SceneEffectTest, TheWashesAFilmForces) {
  InScene(kPlainScene);
  const auto washOf = [&](uint8_t forced) {
    canvas_.Drawn.clear();
    effects_->DrawEffectsFront(forced, canvas_);
    return canvas_.Trace();
  };
  using Trace = std::vector<std::string>;
  EXPECT_EQ(washOf(8), Trace{"grey wash"});
  EXPECT_EQ(washOf(7), Trace{"red wash"});
  // The film's own colour for its current segment, while that lies within its table.
  std::optional<TFilmWash> film;
  MapNeighbours.FilmWash = [&] { return film; };
  ctrl_.MovieMode = 1;
  const std::string own = "wash " + std::to_string(kx_ARGB(90, 10, 20, 30));
  struct Case {
    std::optional<TFilmWash> film;
    uint8_t mode;
    bool washed;
  } cases[] = {
      {TFilmWash{2, 5, 90, 10, 20, 30}, 1, true},   {TFilmWash{5, 5, 90, 10, 20, 30}, 3, true},
      {TFilmWash{6, 5, 90, 10, 20, 30}, 1, false},  // past the last segment
      {TFilmWash{-1, 5, 90, 10, 20, 30}, 4, false}, {std::nullopt, 1, false},  // no film
      {TFilmWash{2, 5, 90, 10, 20, 30}, 2, false},                             // the film has ended
      {TFilmWash{2, 5, 90, 10, 20, 30}, 0, false},
  };
  for (const Case& c : cases) {
    film = c.film;
    ctrl_.MovieMode = c.mode;
    EXPECT_EQ(washOf(9), c.washed ? Trace{own} : Trace{})
        << (c.film ? c.film->CurrentSegment : -99) << " mode " << int(c.mode);
  }
}

TEST_F(SceneEffectTest, AFilmsCameraPlacesTheEffects) {
  map_->SetViewOrigin(100, 200);
  EXPECT_EQ(EffectViewOrigin(), (TPoint{100, 200}));
  MapNeighbours.FilmCamera = [] { return std::optional<TPoint>(TPoint{1000, 2000}); };
  struct Case {
    uint8_t mode;
    TPoint view;
  } cases[] = {
      {1, {1000, 2000}}, {3, {1000, 2000}}, {4, {1000, 2000}}, {2, {100, 200}}, {0, {100, 200}}};
  for (const Case& c : cases) {
    ctrl_.MovieMode = c.mode;
    EXPECT_EQ(EffectViewOrigin(), c.view) << int(c.mode);
  }
  // A flake is drawn where it is relative to the view.
  ctrl_.MovieMode = 1;
  InScene(kSnowScene);
  clock_.ScriptRandom({0, 0, 0, 40, 0, 0, 0});  // no drift, no sway
  Pass(500);
  ASSERT_EQ(canvas_.Drawn.size(), 1u);
  EXPECT_EQ(canvas_.Drawn[0].X, 40);
  EXPECT_EQ(canvas_.Drawn[0].Y, 0);
  EXPECT_EQ(effects_->Flakes[0].X, 1040);
}

TEST_F(SceneEffectTest, PouchesTakeSlotsOneAndTwoOnly) {
  effects_->SetCandyOfItem(TFT_EffectManage::kPouchItem);
  for (int32_t item = 1; item <= 3; ++item) effects_->AddBribe(item, 400, 300 * item);
  EXPECT_EQ(effects_->CandyCount, 2);
  EXPECT_TRUE(effects_->Bribes[0].Used);
  EXPECT_TRUE(effects_->Bribes[1].Used);
  EXPECT_FALSE(effects_->Bribes[2].Used);
  EXPECT_EQ(effects_->Bribes[1].Class, TParticleClass::kPouch);
  EXPECT_EQ(cache_.GetPicName(effects_->Bribes[1].Pic()), "Icon_Pouch_1");
  EXPECT_EQ(effects_->Bribes[1].SwayAmplitude, 10);
  // Any other item falls as a candy, in any of the 255 slots.
  effects_->SetCandyOfItem(39011);
  effects_->AddBribe(4, 400, 300);
  EXPECT_TRUE(effects_->Bribes[2].Used);
  EXPECT_EQ(effects_->Bribes[2].Class, TParticleClass::kCandy);
  EXPECT_EQ(effects_->Bribes[2].SwayAmplitude, 35);
  EXPECT_EQ(effects_->CandyCount, 3);
  for (int32_t item = 5; item <= 300; ++item) effects_->AddBribe(item, 400, 300);
  EXPECT_EQ(effects_->CandyCount, 255);
  EXPECT_EQ(effects_->Bribes[254].GroundIndex, 256);
}

TEST_F(SceneEffectTest, ACandyStartsAboveItsItemAndOneMoreStartsEachFrame) {
  map_->SetViewOrigin(1000, 900);
  struct Case {
    int32_t y, startY;
  } cases[] = {{1300, 100}, {1200, 600}, {601, 1}, {600, 0}, {20, 0}};
  int32_t item = 0;
  for (const Case& c : cases) {
    effects_->AddBribe(++item, 1500, c.y);
    const scene_effect::TBribe& bribe = effects_->Bribes[static_cast<size_t>(item - 1)];
    EXPECT_EQ(bribe.X, 1400);
    EXPECT_EQ(bribe.Y, c.startY) << c.y;
    EXPECT_EQ(bribe.TargetX, 1500);
    EXPECT_EQ(bribe.TargetY, c.y);
    EXPECT_FALSE(bribe.Active);
  }
  for (int frame = 1; frame <= 3; ++frame) {
    clock_.Advance(30);
    effects_->DrawBribes(canvas_);
    EXPECT_EQ(Active(effects_->Bribes), frame);
  }
}

TEST_F(SceneEffectTest, ALandedCandyMarksItsItemAndFreesItsSlotTenMillisecondsLater) {
  effects_->AddBribe(7, 400, 300);
  for (int frame = 0; frame < 400 && effects_->CandyCount > 0; ++frame) {
    clock_.Advance(30);
    effects_->DrawBribes(canvas_);
  }
  EXPECT_EQ(effects_->CandyCount, 0);
  EXPECT_FALSE(effects_->Bribes[0].Used);
  ASSERT_FALSE(landed_.empty());
  EXPECT_TRUE(std::all_of(landed_.begin(), landed_.end(), [](int32_t i) { return i == 7; }));
  EXPECT_GT(canvas_.Count("candy"), 10);  // drawn while it fell

  // The last stretch by hand: it lands as its frame changes, so its tick is new.
  landed_.clear();
  effects_->AddBribe(8, 400, 300);
  scene_effect::TBribe& bribe = effects_->Bribes[0];
  bribe.Active = true;
  bribe.X = bribe.TargetX;
  bribe.Y = bribe.TargetY;
  bribe.Tick = Now() - 300;
  effects_->DrawBribes(canvas_);
  EXPECT_TRUE(bribe.Landed);
  EXPECT_EQ(landed_, std::vector<int32_t>{8});
  clock_.Advance(9);
  effects_->DrawBribes(canvas_);
  EXPECT_TRUE(bribe.Used);
  EXPECT_EQ(landed_.size(), 2u);
  clock_.Advance(1);
  effects_->DrawBribes(canvas_);
  EXPECT_FALSE(bribe.Used);
  EXPECT_EQ(effects_->CandyCount, 0);
}

TEST_F(SceneEffectTest, RemovingAnEmptyOrOutsideSlotChangesNothing) {
  effects_->SetCandyOfItem(TFT_EffectManage::kPouchItem);
  effects_->AddBribe(1, 400, 300);
  effects_->AddBribe(2, 400, 300);
  struct Case {
    int slot;
    int32_t count;
  } cases[] = {{0, 2}, {-1, 2}, {3, 2}, {255, 2}, {256, 2}, {1, 1}, {1, 1}, {2, 0}, {2, 0}};
  for (const Case& c : cases) {
    effects_->RemoveBribe(c.slot);
    EXPECT_EQ(effects_->CandyCount, c.count) << c.slot;
  }
  // Nothing lives: the candy pass does nothing at all.
  effects_->DrawBribes(canvas_);
  EXPECT_TRUE(canvas_.Drawn.empty());
}

TEST_F(SceneEffectTest, ClearingFreesEveryCandyAndKeepsTheWeather) {
  InScene(kSnowScene);
  Pass(500);
  ASSERT_EQ(Active(effects_->Flakes), 1);
  for (int32_t item = 1; item <= 5; ++item) effects_->AddBribe(item, 400, 300);
  effects_->DrawBribes(canvas_);
  // A pouch next: the limit falls to 2 while candies lie in slots 3..5.
  effects_->SetCandyOfItem(TFT_EffectManage::kPouchItem);
  effects_->ClearEffects();
  EXPECT_EQ(effects_->CandyCount, 0);
  EXPECT_TRUE(std::none_of(effects_->Bribes.begin(), effects_->Bribes.end(),
                           [](const auto& b) { return b.Used || b.Active; }));
  EXPECT_EQ(Active(effects_->Flakes), 1);
}

// Without pictures, a table or a map nothing is drawn and nothing fails.
TEST_F(SceneEffectTest, MissingPicturesTablesAndMapDrawNothing) {
  Map = nullptr;
  CachePicDB = nullptr;
  InScene(kSnowScene);
  Pass(500);
  ASSERT_EQ(Active(effects_->Flakes), 1);
  EXPECT_EQ(effects_->Flakes[0].Pic(), -1);
  EXPECT_EQ(effects_->Flakes[0].FrameHeight, 0);
  FSceneData = nullptr;
  EXPECT_FALSE(effects_->HasSceneEffect(2, kSnowScene));
  EXPECT_TRUE(effects_->HasSceneEffect(5, kStarScene));
  CachePicDB = &cache_;
}

// Two frames drawn into the frame buffer, from the scripted and then the fixed pseudo-random
// values of the fake clock.
TEST_F(SceneEffectTest, SnowAndRainFramesMatchTheirDigests) {
  const auto run = [&](uint16_t scene, int frames) {
    Scenes({});
    InScene(scene);
    effects_ = std::make_unique<TFT_EffectManage>();
    for (int frame = 0; frame < frames; ++frame) {
      std::fill(frame_.begin(), frame_.end(), testing_support::Rgb565(0x406080));
      clock_.Advance(30);
      effects_->DrawEffectsBack(0, Frame());
      // The last frame without lightning, to show the darkened scene.
      if (frame + 1 == frames) clock_.ScriptRandom({399});
      effects_->DrawEffectsFront(0, Frame());
    }
  };
  map_->SetViewOrigin(0, 0);
  clock_.ScriptRandom({3, 1, 2, 400, 0, 2, 12});
  run(kSnowScene, 300);
  EXPECT_GE(Active(effects_->Flakes), 10);
  testing_support::ExpectGoldenFrame(frame_, "snow", 0x7a30993d0f9ae5ffull);
  clock_.ScriptRandom({1, 800, 100});
  run(kRainScene, 40);
  testing_support::ExpectGoldenFrame(frame_, "rain", 0x56143e2fae1d566eull);
}

}  // namespace

}  // namespace scene_effect_test

/*
 * Runs the particles and colour washes laid over a scene, and the candies and pouches that drop to
 * the ground. One table row per particle class drives shared spawn, move, sway and draw functions,
 * while the manager keeps fixed arrays whose slots are reused. Each scene pass first works out
 * which kinds take part, from a forced kind or from the current scene. The back pass must run
 * before the front one, because leaves, bubbles, ribbons and rain move only there and the front
 * pass just draws them; snow and steam move in the front pass. Bribes have their own slots and
 * their own draw call.
 */
#include "world/FT_SceneEffect.h"

#include <cmath>

#include "graphics/StepToward.h"
#include "graphics/kx_draw.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "platform/clock.h"
#include "shell/DZ_Game.h"
#include "support/elapsed_time.h"
#include "support/numeric_helpers.h"
#include "world/AC_SceneData.h"
#include "world/CY_Map.h"
#include "world/GameFunctions.h"
#include "world/MapNeighbours.h"

TFT_EffectManage* EffectManage = nullptr;

// Without the picture cache nothing is drawn, so particles can still be stepped before it exists.
void TFrameCanvas::DrawKeyed(int pic, int32_t x, int32_t y, const TRect& source) {
  if (CachePicDB) CachePicDB->DrawPicRectToBuf(pic, x, y, source, target_);
}

void TFrameCanvas::DrawBlended(int pic, int32_t x, int32_t y, const TRect& source, int level) {
  if (CachePicDB) CachePicDB->DrawPicRectAlpha(pic, x, y, source, level, target_);
}

// Covers the whole 800 by 600 frame, so it tints everything drawn before it and nothing drawn
// after.
void TFrameCanvas::Wash(uint32_t colour) {
  kx_Clipper_Alpha_Fill(target_, TRect{0, 0, 800, 600}, colour);
}

namespace scene_effect {

namespace {

using enum TParticleClass;

// Pixels per ms of speed kinds 1..5.
constexpr std::array<double, 5> kLeafSpeeds{0.01, 0.015, 0.02, 0.015, 0.015};
constexpr std::array<double, 5> kRainSpeeds{0.3, 0.4, 0.5, 0.4, 0.4};
constexpr std::array<double, 5> kStarSpeeds{0.1, 0.15, 0.2, 0.15, 0.15};
constexpr std::array<double, 5> kSteamSpeeds{0.005, 0.007, 0.009, 0.007, 0.007};
// A bubble's speed kind is its picture: the first rises at 0.02, the second at 0.015.
constexpr std::array<double, 5> kBubbleSpeeds{0.02, 0.015, 0.015, 0.015, 0.015};
constexpr std::array<double, 5> kCandySpeeds{0.012, 0.015, 0.018, 0.015, 0.015};

// The leaves' rows; the second leaves differ only by their picture.
constexpr TParticleKind Leaf(std::string_view picture) {
  // A leaf starts at the view's top edge, 0 to 799 pixels across, and lands 600 below it. Its
  // frame interval is 200, 300 or 400 ms.
  return {.Pictures = {picture},
          .Rows = 5,
          .FrameCount = 5,
          .SpawnInterval = 900,
          .StartX = {0, 800},
          .Drift = true,
          .TargetY = {600, 0},
          .Speeds = kLeafSpeeds,
          .FrameBase = 200,
          .FrameStep = 100,
          .SwaySpan = 30,
          .SwayGate = 50,
          .SwayPause = 200};
}

// A candy or a pouch: its picture's rows are its frames.
constexpr TParticleKind Candy(std::string_view picture, uint8_t rows, int32_t sway) {
  // Start, target and spawn interval are left out because TBribe::Spawn sets the path itself and
  // AddBribe decides when one is made.
  return {.Pictures = {picture},
          .Rows = rows,
          .FrameCount = rows,
          .Speeds = kCandySpeeds,
          .FrameBase = 300,
          .SwayFixed = sway,
          .SwayGate = 50,
          .SwayPause = 200,
          .Linger = 10};
}

// In the order of TParticleClass.
constexpr TParticleKind kKinds[] = {
    Leaf("icon_leaves"),
    Leaf("icon_leaves_2"),
    {.Pictures = {"icon_Snow1", "icon_Snow2", "icon_Snow3"},  // the third is not shown
     .PictureCount = 3,
     .Choice = TPictureChoice::kSixtyForty,
     .Rows = 4,
     .RowsOfFirstPicture = true,
     .FrameCount = 4,
     .SpawnInterval = 500,
     .StartX = {0, 800},
     .Drift = true,
     .TargetY = {600, 0},
     .Speeds = kLeafSpeeds,
     .FrameBase = 200,
     .FrameStep = 100,
     .SwaySpan = 20},
    {.Pictures = {"icon_Rains"},
     .Rows = 4,
     .FrameCount = 4,
     .SpawnInterval = 30,
     .PerStep = 10,
     .StartX = {0, 1200},
     .TargetShiftX = -300,
     .TargetY = {150, 450},
     .Speeds = kRainSpeeds,
     .FrameBase = 150,
     .Linger = 450,
     .Splash = true},
    {.Pictures = {"icon_Star1"},
     .Rows = 11,
     .FrameCount = 11,
     .SpawnInterval = 2000,
     .StartX = {0, 1200},
     .TargetShiftX = -300,
     .TargetY = {600, 0},
     .Speeds = kStarSpeeds,
     .FrameBase = 50,
     .Alpha = 200},
    {.Pictures = {"icon_steam_1", "icon_steam_2", "icon_steam_3", "icon_steam_4"},
     .PictureCount = 4,
     .Choice = TPictureChoice::kAny,
     .Choices = 4,
     .Rows = 10,
     .FrameCount = 10,
     .SpawnInterval = 200,
     .StartX = {0, 800},
     .StartY = {500, 100},
     .Drift = true,
     .TargetY = {0, 0},
     .Speeds = kSteamSpeeds,
     .FrameBase = 200,
     .FrameStep = 100,
     .SwaySpan = 10,
     .Alpha = 10,
     .Linger = 50},
    {.Pictures = {"Icon_Bubble_1", "Icon_Bubble_2"},
     .PictureCount = 2,
     .Choice = TPictureChoice::kSixtyForty,
     .Rows = 4,
     .FrameCount = 4,
     .SpawnInterval = 200,
     .StartX = {0, 1000},
     .StartY = {800, 100},
     .TargetY = {0, 300, true},
     .SpeedKinds = 0,
     .Speeds = kBubbleSpeeds,
     .FrameBase = 200,
     .FrameStep = 10,
     .Linger = 50},
    {.Pictures = {"Icon_Ribbon1", "Icon_Ribbon2", "Icon_Ribbon3", "Icon_Ribbon4", "Icon_Ribbon5",
                  "Icon_Ribbon6"},  // the sixth is not shown
     .PictureCount = 6,
     .Choice = TPictureChoice::kAny,
     .Choices = 5,
     .Rows = 6,
     .FrameCount = 4,
     .SpawnInterval = 500,
     .StartX = {0, 800},
     .Drift = true,
     .TargetY = {600, 0},
     .SpeedKinds = 5,
     .Speeds = kLeafSpeeds,
     .FrameBase = 200,
     .FrameStep = 100,
     .SwaySpan = 10},
    Candy("Icon_Candy_1", 5, 35),
    Candy("Icon_Pouch_1", 4, 10),
};
// KindOf indexes the table by enumerator without a check, so a class added before kPouch needs its
// row at the same place. This catches a missing row but not two swapped ones.
static_assert(std::size(kKinds) == static_cast<size_t>(kPouch) + 1);

uint32_t Now() {
  return platform::GetClock().GetTickCount();
}

// The range must be positive: a negative one would turn into a huge unsigned number in the cast.
int32_t R(int32_t range) {
  return static_cast<int32_t>(platform::GetClock().Random(static_cast<uint32_t>(range)));
}

// Base 150 with span 450 gives 150 to 599; base 0 with span 300 and Minus gives 0 down to -299. A
// span of zero or less returns the base without using up a random number.
int32_t Spread(const TSpread& spread) {
  if (spread.Span <= 0) return spread.Base;
  const int32_t drawn = R(spread.Span);
  return spread.Minus ? spread.Base - drawn : spread.Base + drawn;
}

int LookUp(std::string_view name) {
  return CachePicDB ? CachePicDB->GetPicIndex(name) : -1;
}

int32_t PicWidth(int pic) {
  return CachePicDB ? CachePicDB->GetPicWidth(pic) : 0;
}

int32_t PicHeight(int pic) {
  return CachePicDB ? CachePicDB->GetPicHeight(pic) : 0;
}

// Runs after the pictures and the choice are set, since it measures the chosen picture. Snow takes
// its row height from the first picture whichever flake was drawn, but the width from the flake's
// own.
void SetFrameSize(TParticle& p, const TParticleKind& kind) {
  p.FrameWidth = PicWidth(p.Pic());
  p.FrameHeight = PicHeight(kind.RowsOfFirstPicture ? p.Pics[0] : p.Pic()) / kind.Rows;
}

void StartSway(TParticle& p) {
  p.Landed = false;
  p.SwayDir = 1;
  p.SwayPhase = 0;
  p.SwayOffset = 0;
}

}  // namespace

const TParticleKind& KindOf(TParticleClass c) {
  return kKinds[static_cast<size_t>(c)];
}

// Sets up everything but the Active flag, which Step raises after the call. Positions are in map
// pixels, offset from the view as it stands now, so the particle keeps its place on the map when
// the view scrolls.
void SpawnParticle(TParticle& p, const TParticleKind& kind, TPoint view) {
  for (size_t i = 0; i < kind.PictureCount; ++i) p.Pics[i] = LookUp(kind.Pictures[i]);
  switch (kind.Choice) {
    case TPictureChoice::kFirst:
      p.Choice = 0;
      break;
    case TPictureChoice::kSixtyForty:
      // Six of the ten draws, 0 to 5, take the first picture, and the rest take the second.
      p.Choice = R(10) < 6 ? 0 : 1;
      break;
    case TPictureChoice::kAny:
      p.Choice = static_cast<uint8_t>(R(kind.Choices));
      break;
  }
  p.Frame = 0;
  p.FrameInterval = kind.FrameBase + (kind.FrameStep > 0 ? kind.FrameStep * R(3) : 0);
  // With no speed kinds of its own a class ties speed to picture: a bubble with choice 1 gets
  // speed kind 2, which is 0.015.
  p.SpeedKind = static_cast<uint8_t>(kind.SpeedKinds == 0 ? p.Choice + 1 : R(kind.SpeedKinds) + 1);
  SetFrameSize(p, kind);
  // The sums are made in 64 bits and clamped, so a view near the integer limits cannot overflow.
  p.X = ClampToInt32(int64_t{view.X} + Spread(kind.StartX));
  p.Y = ClampToInt32(int64_t{view.Y} + Spread(kind.StartY));
  p.TargetY = ClampToInt32(int64_t{view.Y} + Spread(kind.TargetY));
  // A drifting particle ends 0, 50, 100, 150 or 200 pixels to either side of its start; the others
  // share one fixed shift, which makes rain and stars fall slanted to the left.
  if (kind.Drift) {
    const bool right = R(2) == 0;
    const int32_t by = 50 * R(5);
    p.TargetX = ClampToInt32(right ? int64_t{p.X} + by : int64_t{p.X} - by);
  } else {
    p.TargetX = ClampToInt32(int64_t{p.X} + kind.TargetShiftX);
  }
  p.Tick = Now();
  p.SwayAmplitude = kind.SwaySpan > 0 ? R(kind.SwaySpan) : kind.SwayFixed;
  StartSway(p);
}

void MoveParticle(TParticle& p, const TParticleKind& kind) {
  const uint32_t now = Now();
  // A tick stamp ahead of the counter has had no time yet.
  const uint32_t elapsed = IsTickElapsed(0, p.Tick) ? platform::TickElapsed(now, p.Tick) : 0;
  // A speed kind outside 1..5 falls back to the second speed.
  const size_t speedKind = p.SpeedKind >= 1 && p.SpeedKind <= 5 ? p.SpeedKind - 1u : 1u;
  // The time runs from the stamp, not from the previous call, so calls within one frame interval
  // cover growing distances. Whole pixels only: at 0.01 a leaf stays put 20 ms after the stamp
  // (0.2 rounds to 0) and moves 2 pixels at 180 ms.
  const double distance = std::nearbyint(elapsed * kind.Speeds[speedKind]);
  if (StepToward(p.X, p.Y, p.TargetX, p.TargetY, ClampToInt32(static_cast<int64_t>(distance))))
    p.Landed = true;
  if (!IsTickElapsed(p.FrameInterval, p.Tick)) return;
  if (!kind.Splash) {
    p.Frame = p.Frame + 1 >= kind.FrameCount ? 0 : p.Frame + 1;
    // Restarting the stamp also restarts the distance, the sway times and the linger time, which
    // all count from it. A class without a splash therefore needs a linger time shorter than its
    // frame interval, or a landed particle might never retire.
    p.Tick = now;
  } else if (!p.Landed) {
    // A falling drop keeps its first row; its distance grows from the last restart only.
    p.Tick = now;
  } else if (p.FrameInterval > 0 && now % p.FrameInterval > p.FrameInterval / 2) {
    // Row 0 is the falling drop; after landing the rows run 1, 2, 3 and back to 1. They advance
    // only in the upper part of each 150 ms stretch of the counter, when the remainder is above
    // 75. The stamp is left alone here so that the 450 ms linger can run out.
    p.Frame = p.Frame >= kind.FrameCount - 1 ? 1 : p.Frame + 1;
  }
}

// The offset moves by calls, not by time: each call past the gate takes one step. Only the gate
// and the pause look at the clock.
void SwayParticle(TParticle& p, const TParticleKind& kind) {
  if (!IsTickElapsed(kind.SwayGate, p.Tick)) return;
  const int32_t amplitude = p.SwayAmplitude;
  // An amplitude of 35 gives a step of 8, so the offset runs 8, 16, 24, 32 and is then capped at
  // 35. An amplitude below 4 gives a step of 0 and the particle does not sway.
  const int32_t step = amplitude / 4;
  // Direction 2 is direction 1 mirrored: out to the amplitude, a pause, back to the middle.
  const int32_t sign = p.SwayDir == 2 ? -1 : 1;
  int32_t offset = sign * p.SwayOffset;
  switch (p.SwayPhase) {
    case 0:
      offset += step;
      if (offset > amplitude) {
        offset = amplitude;
        p.SwayPhase = 1;
      }
      break;
    case 1:
      if (IsTickElapsed(kind.SwayPause, p.Tick)) p.SwayPhase = 2;
      break;
    default:
      offset -= step;
      // On the way back 35 runs 27, 19, 11, 3 and is then set to 0, where the direction flips.
      // Reaching exactly 0 ends the mirrored swing at once, while the first direction takes one
      // more call.
      if (sign > 0 ? offset < 0 : offset <= 0) {
        offset = 0;
        p.SwayDir = sign > 0 ? 2 : 1;
        p.SwayPhase = 0;
      }
      break;
  }
  // Stored with its sign, so drawing can add it to the position directly; the mirroring above
  // undoes the sign again on the next call.
  p.SwayOffset = sign * offset;
}

// Drawing also advances the sway, so a particle drawn twice in a frame sways two steps.
void DrawParticle(TParticle& p, const TParticleKind& kind, TEffectCanvas& canvas, TPoint view) {
  if (kind.SwaySpan > 0 || kind.SwayFixed > 0) SwayParticle(p, kind);
  // Rows are stacked from the top: frame 2 of a 20 pixel row reads from 40 to 60.
  const int32_t top = ClampToInt32(int64_t{p.Frame} * p.FrameHeight);
  const TRect source{0, top, p.FrameWidth, ClampToInt32(int64_t{top} + p.FrameHeight)};
  // A landed particle is drawn at its exact target, without the sway.
  const int32_t x = ClampToInt32(int64_t{p.X} - view.X + (p.Landed ? 0 : int64_t{p.SwayOffset}));
  const int32_t y = ClampToInt32(int64_t{p.Y} - view.Y);
  if (kind.Alpha == 0) {
    canvas.DrawKeyed(p.Pic(), x, y, source);
  } else {
    canvas.DrawBlended(p.Pic(), x, y, source, kind.Alpha);
  }
}

// Takes the ground position as target and leaves the slot flags and the ground index to AddBribe.
void TBribe::Spawn(uint8_t candyKind, int32_t x, int32_t y, int32_t viewLeft) {
  Class = candyKind == 2 ? kPouch : kCandy;
  const TParticleKind& kind = Kind();
  Pics.fill(-1);
  Pics[0] = LookUp(kind.Pictures[0]);
  Choice = 0;
  Frame = 0;
  FrameInterval = kind.FrameBase;
  // Bribes share one speed, the second entry, 0.015.
  SpeedKind = 2;
  SetFrameSize(*this, kind);
  SwayAmplitude = kind.SwayFixed;
  // The start is the middle of the 800 pixel view.
  X = ClampToInt32(int64_t{viewLeft} + 400);
  // Starts a fixed height above the target but not above the map's top: a target at 1500 starts at
  // 300, one at 900 also at 300, and one at 600 or less at 0.
  Y = y > 1200 ? y - 1200 : y > 600 ? y - 600 : 0;
  TargetX = x;
  TargetY = y;
  Tick = Now();
  StartSway(*this);
}

}  // namespace scene_effect

namespace {

// The effect kinds.
constexpr uint8_t kLeafKind = 1, kSnowKind = 2, kRainKind = 3, kStarShadowKind = 4, kStarKind = 5,
                  kSteamKind = 10, kLeaf2Kind = 11, kBubbleKind = 12, kRibbonKind = 13;

// The effect kinds of the scene table's effect bytes 1..7.
constexpr uint8_t kKindOfByte[] = {0,         kLeafKind,  kSnowKind,   kSteamKind,
                                   kRainKind, kLeaf2Kind, kBubbleKind, kRibbonKind};

const uint32_t kDarken = kx_ARGB(200, 40, 40, 40);
const uint32_t kLightning = kx_ARGB(200, 200, 200, 200);
const uint32_t kGreyWash = kx_ARGB(175, 125, 125, 125);
const uint32_t kRedWash = kx_ARGB(125, 250, 125, 125);

uint8_t EffectByte(uint16_t sceneId) {
  return FSceneData ? FSceneData->GetEffectKind(sceneId) : 0;
}

// The step of one kind: new particles once its interval has passed, then every active one
// moves, and a landed one retires once its linger time has passed.
template <typename P, size_t N>
void Step(std::array<P, N>& particles, uint32_t& clock, TPoint view) {
  const scene_effect::TParticleKind& kind = P::Kind();
  // The clock restarts only when a particle is really started. With every slot busy it stays
  // expired, so a freed slot is filled on the next step.
  if (IsTickElapsed(kind.SpawnInterval, clock)) {
    size_t next = 0;
    // The search goes on from the slot just filled, which is active by then, so one pass over the
    // array serves the whole batch; rain starts up to ten drops this way.
    for (int started = 0; started < kind.PerStep; ++started) {
      while (next < N && particles[next].Active) ++next;
      if (next == N) break;
      particles[next].Spawn(view);
      particles[next].Active = true;
      clock = platform::GetClock().GetTickCount();
    }
  }
  // New particles are moved in the same step they start in.
  for (P& p : particles) {
    if (!p.Active) continue;
    p.Move();
    if (p.Landed && IsTickElapsed(kind.Linger, p.Tick)) p.Active = false;
  }
}

// Draws one half of a kind, landed or still falling, so the two can lie behind and in front of
// what is drawn between the passes.
template <typename P, size_t N>
void Draw(std::array<P, N>& particles, bool landed, TEffectCanvas& canvas, TPoint view) {
  for (P& p : particles) {
    if (p.Active && p.Landed == landed) p.Draw(canvas, view);
  }
}

// A kind's step, then its landed (or its falling) particles drawn.
template <typename P, size_t N>
void StepAndDraw(std::array<P, N>& particles, uint32_t& clock, bool landed, TEffectCanvas& canvas,
                 TPoint view) {
  Step(particles, clock, view);
  Draw(particles, landed, canvas, view);
}

}  // namespace

// A film camera takes precedence over the map's view; with neither, the origin is 0, 0.
TPoint EffectViewOrigin() {
  if (const std::optional<TPoint> camera = NeighbourFilmCamera()) return *camera;
  return Map ? TPoint{Map->ViewX, Map->ViewY} : TPoint{};
}

// Starting these clocks at the present makes their kinds wait one spawn interval before the first
// particle.
TFT_EffectManage::TFT_EffectManage() {
  const uint32_t now = platform::GetClock().GetTickCount();
  LeafClock = SnowClock = RainClock = StarClock = SteamClock = now;
}

bool TFT_EffectManage::HasSceneEffect(uint8_t kind, uint16_t sceneId) const {
  // The star kinds belong to one fixed scene and never look at the scene table.
  if (kind == kStarShadowKind || kind == kStarKind) return sceneId == kStarScene;
  if (kind == 0) return false;
  const uint8_t effect = EffectByte(sceneId);
  // On floor state 2 the home scene takes its leaves from the garden scene's byte, whatever its
  // own byte says.
  if (kind == kLeafKind && IsHomeScene(sceneId) && PlayerHomeFloorState() == 2 &&
      EffectByte(kGardenScene) == 1) {
    return true;
  }
  // Bytes and kinds are numbered differently: byte 3 means steam, kind 10, and byte 4 means rain,
  // kind 3. Bytes past the table match no kind.
  return effect < std::size(kKindOfByte) && kKindOfByte[effect] == kind;
}

// A forced kind replaces the scene's own effects instead of adding to them; 0 means none is
// forced.
bool TFT_EffectManage::TakesPart(uint8_t kind, uint8_t forcedKind) const {
  return (forcedKind == 0 && HasSceneEffect(kind, MapPlayer.SceneId())) || forcedKind == kind;
}

TFT_EffectManage::TKinds TFT_EffectManage::KindsTakingPart(uint8_t forcedKind) const {
  TKinds kinds;
  for (const uint8_t kind : {kLeafKind, kRainKind, kStarKind, kSteamKind, kLeaf2Kind, kBubbleKind,
                             kWashRed, kWashGrey, kWashFilm}) {
    kinds[kind] = TakesPart(kind, forcedKind);
  }
  // Ribbons need a wedding even when they are forced.
  kinds[kRibbonKind] = TakesPart(kRibbonKind, forcedKind) && MapPlayer.WeddingOn();
  const uint16_t scene = MapPlayer.SceneId();
  // The drop event and the neighbour's utensil bring snow even while another kind is forced.
  kinds[kSnowKind] = TakesPart(kSnowKind, forcedKind) ||
                     (MapPlayer.DropEventOn() && IsSpecialSceneId(scene)) ||
                     (IsHomeScene(scene) && IsHomeIndoorFloor(PlayerHomeFloorState()) &&
                      NeighbourHasSnowUtensil());
  return kinds;
}

void TFT_EffectManage::DrawEffectsBack(uint8_t forcedKind, TEffectCanvas& canvas) {
  DrawBack(KindsTakingPart(forcedKind), canvas);
}

void TFT_EffectManage::DrawEffectsFront(uint8_t forcedKind, TEffectCanvas& canvas) {
  DrawFront(KindsTakingPart(forcedKind), canvas);
}

void TFT_EffectManage::DrawBack(const TKinds& kinds, TEffectCanvas& canvas) {
  const TPoint view = EffectViewOrigin();
  // Bubbles are only moved here; the front pass draws them.
  if (kinds[kBubbleKind]) Step(Bubbles, BubbleClock, view);
  if (kinds[kLeafKind]) StepAndDraw(Leaves, LeafClock, true, canvas, view);
  // Both leaf kinds share one clock, so when they run together a leaf started in one also delays
  // the next of the other.
  if (kinds[kLeaf2Kind]) StepAndDraw(Leaves2, LeafClock, true, canvas, view);
  if (kinds[kRainKind]) {
    // The darkening comes before the drops, so the splashes are not dimmed by it.
    canvas.Wash(kDarken);
    StepAndDraw(Drops, RainClock, true, canvas, view);
  }
  if (kinds[kStarKind]) StepAndDraw(Stars, StarClock, true, canvas, view);
  if (kinds[kRibbonKind]) StepAndDraw(Ribbons, RibbonClock, false, canvas, view);
}

// Lays at most one wash: grey goes before red, and red before the film's.
void TFT_EffectManage::Wash(const TKinds& kinds, TEffectCanvas& canvas) const {
  if (kinds[kWashGrey]) {
    canvas.Wash(kGreyWash);
  } else if (kinds[kWashRed]) {
    canvas.Wash(kRedWash);
  } else if (kinds[kWashFilm]) {
    // Only a segment within the film's table has wash bytes to read.
    const std::optional<TFilmWash> wash = NeighbourFilmWash();
    if (wash && wash->CurrentSegment >= 0 && wash->CurrentSegment <= wash->LastSegment)
      canvas.Wash(kx_ARGB(wash->Alpha, wash->Red, wash->Green, wash->Blue));
  }
}

void TFT_EffectManage::DrawFront(const TKinds& kinds, TEffectCanvas& canvas) {
  const TPoint view = EffectViewOrigin();
  if (kinds[kLeafKind]) Draw(Leaves, false, canvas, view);
  if (kinds[kLeaf2Kind]) Draw(Leaves2, false, canvas, view);
  if (kinds[kBubbleKind]) Draw(Bubbles, false, canvas, view);
  if (kinds[kRibbonKind]) Draw(Ribbons, false, canvas, view);
  // Falls between two groups: the leaves, bubbles and ribbons above are tinted, while rain, snow,
  // steam and stars stay untinted.
  Wash(kinds, canvas);
  if (kinds[kRainKind]) {
    Draw(Drops, false, canvas, view);
    // About one frame in forty.
    if (platform::GetClock().Random(400) < 10) canvas.Wash(kLightning);
  }
  if (kinds[kSnowKind]) StepAndDraw(Flakes, SnowClock, false, canvas, view);
  if (kinds[kSteamKind]) StepAndDraw(Puffs, SteamClock, false, canvas, view);
  if (kinds[kStarKind]) StepAndDraw(Stars, StarClock, false, canvas, view);
}

void TFT_EffectManage::DrawBribes(TEffectCanvas& canvas) {
  if (CandyCount <= 0) return;
  // Lets at most one waiting bribe go per call, so several added together fall one after another.
  for (int slot = 1; slot <= CandyLimit; ++slot) {
    scene_effect::TBribe& bribe = Bribes[static_cast<size_t>(slot - 1)];
    if (bribe.Used && !bribe.Active) {
      bribe.Active = true;
      CandyClock = platform::GetClock().GetTickCount();
      break;
    }
  }
  // Uses the map's view even during a film, matching AddBribe, which starts bribes from the same
  // view.
  const TPoint view = Map ? TPoint{Map->ViewX, Map->ViewY} : TPoint{};
  // Goes through every slot, not just those up to the limit, so bribes already falling finish
  // after the limit shrinks.
  for (int slot = 1; slot <= kCandySlots; ++slot) {
    scene_effect::TBribe& bribe = Bribes[static_cast<size_t>(slot - 1)];
    if (!bribe.Active) continue;
    bribe.Move();
    if (bribe.Landed) {
      // Repeated on each call until the linger time has passed, and a landed bribe is no longer
      // drawn.
      if (MapNeighbours.SetLanded) MapNeighbours.SetLanded(bribe.GroundIndex);
      if (IsTickElapsed(bribe.Kind().Linger, bribe.Tick)) FreeSlot(slot);
      continue;
    }
    bribe.Draw(canvas, view);
  }
}

void TFT_EffectManage::DrawEffectsBack(uint8_t forcedKind, const TDrawTarget& target) {
  TFrameCanvas canvas(target);
  DrawEffectsBack(forcedKind, canvas);
}

void TFT_EffectManage::DrawEffectsFront(uint8_t forcedKind, const TDrawTarget& target) {
  TFrameCanvas canvas(target);
  DrawEffectsFront(forcedKind, canvas);
}

void TFT_EffectManage::DrawBribes(const TDrawTarget& target) {
  TFrameCanvas canvas(target);
  DrawBribes(canvas);
}

// Sets the picture kind and slot limit that later AddBribe calls use, so it has to come first;
// bribes already under way keep theirs.
void TFT_EffectManage::SetCandyOfItem(uint16_t itemId) {
  CandyKind = itemId == kPouchItem ? 2 : 1;
  CandyLimit = itemId == kPouchItem ? 2 : kCandySlots;
}

// Used marks a taken slot and Active one that is falling; a new bribe is only Used until
// DrawBribes releases it. When every slot up to the limit is taken, the call does nothing.
void TFT_EffectManage::AddBribe(int32_t groundIndex, int32_t x, int32_t y) {
  for (int slot = 1; slot <= CandyLimit; ++slot) {
    scene_effect::TBribe& bribe = Bribes[static_cast<size_t>(slot - 1)];
    if (bribe.Used) continue;
    bribe.Used = true;
    bribe.Active = false;
    bribe.GroundIndex = groundIndex;
    bribe.Spawn(CandyKind, x, y, Map ? Map->ViewX : 0);
    ++CandyCount;
    return;
  }
}

// Slots count from 1 and are not checked here, so callers must stay within 1..kCandySlots. Freeing
// a free slot changes nothing, which keeps CandyCount equal to the number of used slots.
void TFT_EffectManage::FreeSlot(int slot) {
  scene_effect::TBribe& bribe = Bribes[static_cast<size_t>(slot - 1)];
  if (!bribe.Used) return;
  bribe.Used = false;
  bribe.Active = false;
  if (CandyCount > 0) --CandyCount;
}

void TFT_EffectManage::RemoveBribe(int slot) {
  if (slot < 1 || slot > CandyLimit) return;
  FreeSlot(slot);
}

// Clears the bribes alone; the scene's particles and their clocks stay as they are.
void TFT_EffectManage::ClearEffects() {
  // Every slot, also those above a limit that has since become smaller.
  for (int slot = 1; slot <= kCandySlots; ++slot) FreeSlot(slot);
  CandyCount = 0;
}

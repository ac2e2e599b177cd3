#pragma once
// Scene effects: the weather and particles of a scene (falling leaves of two kinds, snow, rain
// with its splashes, darkening and lightning, shooting stars, rising steam and bubbles,
// falling ribbons), the colour washes a film asks for, and the candies and pouches that fall
// from the sky onto certain ground items. The scene table's effect byte chooses what a scene
// shows. Every particle lives in a fixed table made with the manager and is recycled by its
// active flag, so no frame allocates.
#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <string_view>

#include "graphics/draw_target.h"
#include "support/geometry.h"

// Where the effects draw: pictures of the cache, keyed or blended, and colour washes over
// the whole 800 x 600 frame.
class TEffectCanvas {
 public:
  virtual ~TEffectCanvas() = default;
  virtual void DrawKeyed(int pic, int32_t x, int32_t y, const TRect& source) = 0;
  virtual void DrawBlended(int pic, int32_t x, int32_t y, const TRect& source, int level) = 0;
  // `colour` as kx_ARGB packs it; its alpha is the weight.
  virtual void Wash(uint32_t colour) = 0;
};

// The canvas of a 16-bit frame: the picture cache's keyed and blended draws, alpha fills.
class TFrameCanvas final : public TEffectCanvas {
 public:
  explicit TFrameCanvas(const TDrawTarget& target) : target_(target) {}
  void DrawKeyed(int pic, int32_t x, int32_t y, const TRect& source) override;
  void DrawBlended(int pic, int32_t x, int32_t y, const TRect& source, int level) override;
  void Wash(uint32_t colour) override;

 private:
  TDrawTarget target_;
};

namespace scene_effect {

// The particle classes, each with a row of constants in one table.
enum class TParticleClass : uint8_t {
  kLeaf,
  kLeaf2,
  kSnow,
  kRain,
  kStar,
  kSteam,
  kBubble,
  kRibbon,
  kCandy,
  kPouch,
};

// How a particle picks one of its pictures.
enum class TPictureChoice : uint8_t {
  kFirst,
  kSixtyForty,  // the first in 60 of 100, else the second
  kAny,         // any of the first `Choices`, alike
};

// A coordinate as a base and a random spread: Base + R(Span), or Base - R(Span) when
// `Minus`; no draw for a span of 0.
struct TSpread {
  int32_t Base = 0;
  int32_t Span = 0;
  bool Minus = false;
};

struct TParticleKind {
  std::array<std::string_view, 6> Pictures{};
  uint8_t PictureCount = 1;  // looked up at every spawn
  TPictureChoice Choice = TPictureChoice::kFirst;
  uint8_t Choices = 1;
  uint8_t Rows = 1;                 // frame rows of a picture
  bool RowsOfFirstPicture = false;  // the frame height is the first picture's row
  uint8_t FrameCount = 1;           // frames shown: rows 0..count - 1
  uint32_t SpawnInterval = 0;       // ms on the kind's pacing clock
  uint8_t PerStep = 1;              // particles started in one step
  TSpread StartX{};                 // from the view's left edge
  TSpread StartY{};                 // from its top edge
  bool Drift = false;               // target x: x + or - 50 x R(5), at random
  int32_t TargetShiftX = 0;         // else target x: x + shift
  TSpread TargetY{};                // from the view's top edge
  uint8_t SpeedKinds = 3;           // speed kind R(n) + 1; 0: the picture choice + 1
  std::array<double, 5> Speeds{};   // pixels per ms of speed kinds 1..5
  uint32_t FrameBase = 0;           // frame interval: base + step x R(3)
  uint32_t FrameStep = 0;
  int32_t SwaySpan = 0;    // sway amplitude R(span); 0: no sway unless fixed
  int32_t SwayFixed = 0;   // a fixed sway amplitude
  uint32_t SwayGate = 0;   // ms since the tick before a sway step (0: every draw)
  uint32_t SwayPause = 0;  // ms since the tick before swaying back
  uint8_t Alpha = 0;       // 0 keyed, else blended at this level
  uint32_t Linger = 0;     // ms after the last tick that a landed particle stays
  bool Splash = false;     // rain: row 0 falling, rows 1..3 splashing once landed
};

const TParticleKind& KindOf(TParticleClass c);

// One particle: what every class keeps. None of the classes adds a virtual operation.
struct TParticle {
  bool Active = false;
  std::array<int, 6> Pics{-1, -1, -1, -1, -1, -1};
  uint8_t Choice = 0;
  int32_t Frame = 0;
  int32_t FrameWidth = 0;
  int32_t FrameHeight = 0;
  int32_t X = 0;
  int32_t Y = 0;
  int32_t TargetX = 0;
  int32_t TargetY = 0;
  uint32_t Tick = 0;
  uint32_t FrameInterval = 0;
  int32_t SwayAmplitude = 0;
  uint8_t SpeedKind = 0;
  bool Landed = false;
  uint8_t SwayDir = 1;  // 1 out to the right and back, 2 to the left
  uint8_t SwayPhase = 0;
  int32_t SwayOffset = 0;

  // Its picture's index in the cache (-1: none).
  int Pic() const { return Pics[Choice]; }
};

// The steps every class shares, by its row of constants.
void SpawnParticle(TParticle& p, const TParticleKind& kind, TPoint view);
// The distance of the time since the tick toward the target (landing when it reaches it),
// then the frame's advance.
void MoveParticle(TParticle& p, const TParticleKind& kind);
void SwayParticle(TParticle& p, const TParticleKind& kind);
// Sways (the kinds that sway), then draws the frame's row at the position relative to the
// view, the sway offset added on x while it falls.
void DrawParticle(TParticle& p, const TParticleKind& kind, TEffectCanvas& canvas, TPoint view);

template <TParticleClass C>
class TParticleOf : public TParticle {
 public:
  static const TParticleKind& Kind() { return KindOf(C); }
  void Spawn(TPoint view) { SpawnParticle(*this, Kind(), view); }
  void Move() { MoveParticle(*this, Kind()); }
  void Sway() { SwayParticle(*this, Kind()); }
  void Draw(TEffectCanvas& canvas, TPoint view) { DrawParticle(*this, Kind(), canvas, view); }
};

using TLeaf = TParticleOf<TParticleClass::kLeaf>;
using TLeaf2 = TParticleOf<TParticleClass::kLeaf2>;
using TSnow = TParticleOf<TParticleClass::kSnow>;
using TRain = TParticleOf<TParticleClass::kRain>;
using TStar = TParticleOf<TParticleClass::kStar>;
using TSteam = TParticleOf<TParticleClass::kSteam>;
using TBubble = TParticleOf<TParticleClass::kBubble>;
using TRibbon = TParticleOf<TParticleClass::kRibbon>;

// A candy (kind 1) or a pouch (kind 2) falling onto its ground item.
class TBribe : public TParticle {
 public:
  // Starts from above the map view's middle toward the ground item's place (x, y).
  void Spawn(uint8_t candyKind, int32_t x, int32_t y, int32_t viewLeft);
  void Move() { MoveParticle(*this, Kind()); }
  void Sway() { SwayParticle(*this, Kind()); }
  void Draw(TEffectCanvas& canvas, TPoint view) { DrawParticle(*this, Kind(), canvas, view); }
  const TParticleKind& Kind() const { return KindOf(Class); }

  bool Used = false;  // the slot holds a candy (active once it starts falling)
  TParticleClass Class = TParticleClass::kCandy;
  int32_t GroundIndex = 0;
};

}  // namespace scene_effect

class TFT_EffectManage {
 public:
  static constexpr int kCandySlots = 255;
  // The effect kinds that only a film forces: the colour washes.
  static constexpr uint8_t kWashGrey = 8, kWashRed = 7, kWashFilm = 9;
  // The home garden's scene (the shooting stars' is kStarScene).
  static constexpr uint16_t kGardenScene = 10081;
  // The ground item whose fall is a pouch.
  static constexpr uint16_t kPouchItem = 34082;

  TFT_EffectManage();

  // Whether a scene shows an effect kind (1 leaves, 2 snow, 3 rain, 4 and 5 the star scene,
  // 10 steam, 11 second leaves, 12 bubbles, 13 ribbons); the washes 7, 8 and 9 never.
  bool HasSceneEffect(uint8_t kind, uint16_t sceneId) const;

  // The kinds that take part in a pass: bit k for kind k. A forced kind other than 0 (a
  // film's) takes part in place of the scene's own kinds; the ribbons only while the
  // player's wedding runs; snow (2) also by the egg event in a special scene and by the snow
  // utensil of a home's indoor floor.
  using TKinds = std::bitset<14>;
  TKinds KindsTakingPart(uint8_t forcedKind) const;

  // The passes behind and in front of the figures, for the kinds that take part.
  void DrawEffectsBack(uint8_t forcedKind, TEffectCanvas& canvas);
  void DrawEffectsFront(uint8_t forcedKind, TEffectCanvas& canvas);
  void DrawBack(const TKinds& kinds, TEffectCanvas& canvas);
  void DrawFront(const TKinds& kinds, TEffectCanvas& canvas);
  // The falling candies: one more starts each frame; landed ones mark their ground item.
  void DrawBribes(TEffectCanvas& canvas);
  void DrawEffectsBack(uint8_t forcedKind, const TDrawTarget& target);
  void DrawEffectsFront(uint8_t forcedKind, const TDrawTarget& target);
  void DrawBribes(const TDrawTarget& target);

  // The candy kind and slot limit of the ground item that is placed next: 2 and 2 for the
  // pouch item, else 1 and 255.
  void SetCandyOfItem(uint16_t itemId);
  // A candy for the ground item at `groundIndex`, falling onto (x, y): in the first free slot
  // of 1..limit; nothing when they are all taken.
  void AddBribe(int32_t groundIndex, int32_t x, int32_t y);
  // Frees candy slot n; a slot outside 1..limit or an empty one changes nothing.
  void RemoveBribe(int slot);
  // Frees every candy (a new scene); the weather stays.
  void ClearEffects();

  // Pacing clocks (tick counts). The two leaf kinds share one.
  uint32_t LeafClock = 0;
  uint32_t SnowClock = 0;
  uint32_t RainClock = 0;
  uint32_t StarClock = 0;
  uint32_t SteamClock = 0;
  uint32_t BubbleClock = 0;
  uint32_t CandyClock = 0;
  uint32_t RibbonClock = 0;

  int32_t CandyCount = 0;
  uint8_t CandyLimit = kCandySlots;
  uint8_t CandyKind = 1;  // 1 candy, 2 pouch

  std::array<scene_effect::TLeaf, 8> Leaves;
  std::array<scene_effect::TLeaf2, 8> Leaves2;
  std::array<scene_effect::TSnow, 100> Flakes;
  std::array<scene_effect::TRain, 200> Drops;
  std::array<scene_effect::TStar, 10> Stars;
  std::array<scene_effect::TBribe, kCandySlots> Bribes;  // slot n is Bribes[n - 1]
  std::array<scene_effect::TSteam, 200> Puffs;
  std::array<scene_effect::TBubble, 10> Bubbles;
  std::array<scene_effect::TRibbon, 200> Ribbons;

 private:
  bool TakesPart(uint8_t kind, uint8_t forcedKind) const;
  void Wash(const TKinds& kinds, TEffectCanvas& canvas) const;
  void FreeSlot(int slot);
};

// The view the effects are placed in: the film's camera while a film plays, else the map's
// view origin.
TPoint EffectViewOrigin();

// The program's scene effects, made by the main form's creation.
extern TFT_EffectManage* EffectManage;

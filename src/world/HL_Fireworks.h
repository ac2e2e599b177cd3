#pragma once
// Fireworks over the map. A shell is a light launched by the fireworks message; when its
// light has run out, the manager starts the burst of the shell's kind where the shell ended,
// plays the burst's sound and, for one frame, lays a hit rectangle round the burst, through
// which the figures standing there can react.
#include <array>
#include <cstdint>

#include "graphics/DZ_Light.h"
#include "support/geometry.h"

class TMap;

// Anchor modes of a firework light.
enum : uint8_t {
  kAnchorMap = 1,     // stays over its map point while the view scrolls
  kAnchorScreen = 2,  // stays at its screen point (any value but 1)
};

// A light of the fireworks.
class TEffectLight : public TLight {
 public:
  // Sets the light up and takes the slot: the view origin it starts in, its anchor mode
  // and its kind (0 a burst or a free light, 1..3 a shell whose burst follows).
  void Start(const TLightSetup& setup, uint8_t kind, uint8_t anchor, TPoint viewOrigin);
  // Draws the light into the frame buffer where its anchor puts it in the current view;
  // true while it runs.
  bool Draw(TPoint viewOrigin, const TDrawTarget& target);
  // The light's place moved as its anchor asks for the view's move since its start.
  TPoint AnchoredPosition(TPoint viewOrigin) const;

  uint8_t Kind = 0;
  uint8_t Anchor = 0;
  TPoint StartView;
  TPoint SavedPosition;
  bool Free = true;
};

// The burst a shell of kind 1..3 turns into: its light, how far below the shell's end it
// stands, its anchor, and its hit rectangle (centred on the shell's end, `HitBelow` further
// down) with the sound played.
struct TFireworkBurst {
  TLightSetup Light;
  int32_t Below;
  uint8_t Anchor;
  int32_t HitBelow;
  int32_t HalfHeight;
  int32_t HalfWidth;
  const char* Sound;
};
// Kinds 1, 2 and 3 in that order.
extern const std::array<TFireworkBurst, 3> kFireworkBursts;

struct THitRect {
  TRect Rect;        // world pixels
  uint8_t Kind = 0;  // 0 empty
};

class THL_EffectManage {
 public:
  static constexpr int kSlots = 40;
  static constexpr int kHitRects = 40;

  // Launches a firework light in the first free slot; false (nothing happens) while all 40
  // are busy.
  bool AddFirework(const TLightSetup& setup, uint8_t kind, uint8_t anchor, const TMap& map);
  // The frame step: lights moved, last frame's hit rectangles gone, every light drawn into
  // `target` in the map's view, and every light that ran out turned into its burst or
  // freed.
  void UpdateFireworks(const TMap& map, const TDrawTarget& target);
  // The kind of the first hit rectangle in use that holds the world point (left and top
  // inside, right and bottom outside); 0 when none.
  uint8_t HitFirework(int32_t x, int32_t y) const;
  // A rectangle round (x, y) of the given kind while fewer than 40 are in use; kind 0 holds
  // nothing and adds nothing.
  void AddHitRect(int32_t x, int32_t y, uint8_t kind, int32_t halfHeight, int32_t halfWidth);
  // Empties rectangle n (1..40); an empty one or any other number changes nothing.
  void ClearHitRect(int n);

  // Slots and rectangles 1..40.
  TEffectLight& Slot(int n) { return slots_[size_t(n - 1)]; }
  const THitRect& HitRect(int n) const { return hitRects_[size_t(n - 1)]; }
  int Busy() const { return busy_; }
  int HitRectCount() const { return hitRectCount_; }

 private:
  void Burst(TEffectLight& shell, const TMap& map);

  std::array<TEffectLight, kSlots> slots_{};
  std::array<bool, kSlots> running_{};
  int busy_ = 0;
  std::array<THitRect, kHitRects> hitRects_{};
  int hitRectCount_ = 0;
};

// The program's fireworks, made and freed by the main form's creation.
extern THL_EffectManage* FireworksManage;

// The creation table's entry of the fireworks (46), whose frame step joins the effects.
void InstallFireworks();

#pragma once
// The inn rest overlay: while the player rests at an inn, the bed item 39011 in the middle of
// the frame, a copy of the player's figure lying on it and a "Z" that grows and rises in
// three 300 ms steps, drawn after the world and under every window.
#include <cstdint>
#include <memory>

#include "graphics/draw_target.h"
#include "platform/clock.h"
#include "support/geometry.h"

class TForm1;
class THuman;

inline constexpr uint16_t kRestBedItem = 39011;

class TRestOverlay {
 public:
  static constexpr int32_t kStepMs = 300;
  static constexpr uint8_t kLyingPose = 26;

  TRestOverlay();
  ~TRestOverlay();
  TRestOverlay(const TRestOverlay&) = delete;
  TRestOverlay& operator=(const TRestOverlay&) = delete;

  // `DrawSleepingPlayer`: one frame of the overlay into `target`. The phase runs on from one
  // rest to the next; while nothing is drawn it stands still.
  void DrawSleepingPlayer(const TDrawTarget& target);

  uint8_t RestPhase = 0;  // 0 no letter, 1..3 the letter's step
  platform::TDateTime RestLastStep = 0;
  int32_t RestStepMs = kStepMs;
  int32_t RestBedPic = -1;
  TRect RestBedRect;
  // Where this frame's letter went and its scale (0: no letter).
  TPoint LetterPoint;
  double LetterScale = 0;
  // The spare figure (id -1) that wears the player's look on the bed.
  std::unique_ptr<THuman> Figure;
};

// The overlay's single instance, made with the main form's set-up.
extern TRestOverlay* RestOverlay;

// The overlay in the frame phase of the sleeping player, while the resting flag is set.
void SetUpRestOverlay(TForm1& form);

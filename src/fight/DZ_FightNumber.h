#pragma once
// A floating number of a fight: damage, healing or a short word ("Fail") that travels from
// a start point to a target point at a fixed speed in pixels per millisecond, drawn with a
// number strip (a decimal text) or the letter strips (anything else), and is freed by its
// owner once it arrives. Kind 3 keeps one size; kind 4 hops and shrinks; any other kind
// shrinks as it travels.
#include <cstdint>
#include <string>

#include "graphics/draw_target.h"

class TNumber {
 public:
  TNumber();

  void Setup(std::string text, uint8_t kind, int32_t startX, int32_t startY, int32_t targetX,
             int32_t targetY, double speed, uint8_t colour);
  // One frame step on the clock: the delay, then the move (and the hop of kind 4).
  void Update();
  // Draws at the current point into the frame buffer `target`; nothing while delayed.
  void Draw(const TDrawTarget& target);
  // The number style a shrinking number is drawn with now: 5 at the start, 0 at the target.
  int ShrinkStyle() const;

  int32_t X = 0;
  int32_t Y = 0;
  int32_t TargetX = 0;
  int32_t TargetY = 0;
  int32_t BaseY = 0;
  std::string Text;
  double Speed = 0.24;
  double StartTime = 0;
  uint16_t Delay = 0;
  uint8_t Arrived = 0;
  uint16_t PathLength = 0;
  uint8_t Kind = 0;
  uint8_t Colour = 0;

 private:
  void Move();
  void Hop();
  int32_t DistanceToTarget() const;
};

// Whether a number's text is drawn with a number strip, and its value.
bool IsDecimalText(const std::string& text, int32_t& value);

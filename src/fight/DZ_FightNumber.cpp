/*
 * Moves and draws one number or word of a fight along a straight line, timed by the clock. Setup
 * fixes the path and starts the time; after that each frame calls Update and then Draw. Update
 * waits out the delay, moves the point and, for kind 4, lifts it off the line; Draw puts it back,
 * so a kind 4 number needs a Draw after each Update or the lift would leak into its path.
 */
#include "fight/DZ_FightNumber.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "graphics/se_DrawNumber.h"
#include "platform/clock.h"
#include "support/numeric_helpers.h"

namespace {

double FightNumberTick() {
  return platform::GetClock().GetTickCount();
}

constexpr int kFixedStyle = 4;  // 20 x 27 digit cells
constexpr int kLetterStyle = 1;
constexpr double kLetterScale = 0.4;
constexpr int32_t kLetterStep = 20;

}  // namespace

// The whole text must parse: a leading minus is accepted, but a plus sign, a space or a value
// beyond 32 bits makes it a word. `value` may be written even when the answer is false.
bool IsDecimalText(const std::string& text, int32_t& value) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && stop == end;
}

TNumber::TNumber() : StartTime(FightNumberTick()) {}

void TNumber::Setup(std::string text, uint8_t kind, int32_t startX, int32_t startY, int32_t targetX,
                    int32_t targetY, double speed, uint8_t colour) {
  Text = std::move(text);
  Kind = kind;
  X = startX;
  Y = BaseY = startY;
  TargetX = targetX;
  TargetY = targetY;
  Speed = speed;
  Colour = colour;
  const double dx = static_cast<double>(targetX) - startX;
  const double dy = static_cast<double>(targetY) - startY;
  PathLength = static_cast<uint16_t>(RoundToInt(std::sqrt(dx * dx + dy * dy)));
  StartTime = FightNumberTick();
}

int32_t TNumber::DistanceToTarget() const {
  const double dx = static_cast<double>(TargetX) - X;
  const double dy = static_cast<double>(TargetY) - Y;
  return RoundToInt(std::sqrt(dx * dx + dy * dy));
}

void TNumber::Update() {
  if (Delay > 0) {
    if (FightNumberTick() - StartTime >= Delay) {
      Delay = 0;
      // Restarting the time here keeps the wait from counting as travel in the first Move.
      StartTime = FightNumberTick();
    }
    return;
  }
  Move();
  if (Kind == 4) Hop();
}

void TNumber::Move() {
  const double now = FightNumberTick();
  const double elapsed = now - StartTime;
  StartTime = now;
  const int32_t step = RoundToInt(elapsed * Speed);
  const int32_t dx = TargetX - X;
  const int32_t dy = TargetY - Y;
  if (step >= std::abs(dx) && step >= std::abs(dy)) {
    X = TargetX;
    Y = TargetY;
    Arrived = 1;
    return;
  }
  Arrived = 0;
  // The 0.001 keeps a vertical path from dividing by zero. With 30 across, 40 down and a step of
  // 10, m is about 1.33 and r is 6, so the point moves 6 and 8.
  const double m = std::abs(dy / (dx + 0.001));
  const double r = step / std::sqrt(m * m + 1);
  const int32_t moveX = RoundToInt(r);
  const int32_t moveY = RoundToInt(m * r);
  X += dx < 0 ? -moveX : moveX;
  Y += dy < 0 ? -moveY : moveY;
}

void TNumber::Hop() {
  BaseY = Y;
  const int32_t d = DistanceToTarget();
  const int32_t c = RoundToInt((0.5 - std::abs(d / (PathLength + 0.001) - 0.5)) * 360);
  Y -= RoundToInt(c - 0.003 * c * c);
}

// With a path of 100, 41 pixels left give 2.05, rounded up to style 3.
int TNumber::ShrinkStyle() const {
  return static_cast<int>(std::ceil(DistanceToTarget() / (PathLength + 0.001) * 5));
}

void TNumber::Draw(const TDrawTarget& target) {
  if (Delay > 0) return;
  int32_t value = 0;
  if (!IsDecimalText(Text, value)) {
    DrawWord(target, X, Y, Text, kLetterStyle, kLetterScale, kLetterStep, 0, false, true);
  } else if (Kind == 3) {
    if (Colour == 8) {
      DrawNumberByName(target, X, Y, value, "Num_YellowRed10_2", kFixedStyle, true, true);
    } else if (Colour == 9) {
      DrawNumberByName(target, X, Y, value, "Num_Blue10_1", kFixedStyle, true, true);
    } else {
      DrawNumber(target, X, Y, value, Colour, kFixedStyle, true, true);
    }
  } else {
    DrawNumber(target, X, Y, value, Colour, ShrinkStyle(), true, true);
  }
  if (Kind == 4) Y = BaseY;
}

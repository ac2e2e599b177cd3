/*
 * Simulates a fish bowl: fish swim between random targets, turn to food that sinks past them and
 * eat it, while two bubbles rise now and then. Movement advances by one step per call of Step or
 * Fall, whereas the pictures change frame by clock time inside the Draw methods. SeekFood only
 * changes a fish's target and speed, and the next Step moves it; EatCheck then removes the food a
 * fish covers. Positions are relative to the bowl, and the window's left and top are added when
 * drawing. The numbered fish and bubbles start at 1, with fish 1 and 2 as permanent residents.
 */
#include "housing/FishBowl.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/clock.h"

namespace {

constexpr uint32_t kBowlFrameMs = 500;
constexpr int32_t kBowlRetargetFloor = 10;
constexpr int32_t kBowlRetargetCeiling = 250;
constexpr int32_t kBowlStepBase = 5;
constexpr int32_t kBowlMaxStepX = 3;
constexpr int32_t kBowlMaxStepY = 2;
constexpr int32_t kBowlSeekBonus = 2;

// Moves `value` by `step` towards `target`, never past it.
int32_t BowlTowards(int32_t value, int32_t target, int32_t step) {
  // The clamp matters on the last step: from 8 towards 10 by 3 gives min(10, 11) = 10, so a later
  // test for having arrived can be exact.
  if (value < target) return std::min(target, value + step);
  if (value > target) return std::max(target, value - step);
  return value;
}

std::pair<int32_t, int32_t> BowlSizeOf(const TFishPictures& p, int32_t index) {
  return index >= 0 && p.Size ? p.Size(index) : std::pair<int32_t, int32_t>{0, 0};
}

}  // namespace

// Gives 0 up to range - 1. A range of 0 or less gives 0, which covers a picture as large as the
// bowl and avoids a division by zero.
int32_t FishRandom(platform::Clock& clock, int32_t range) {
  if (range <= 0) return 0;
  return static_cast<int32_t>(clock.Random(static_cast<uint32_t>(range)) %
                              static_cast<uint32_t>(range));
}

// Each of the four frames lasts at least 500 ms. FrameTime restarts from now, so after a long
// pause the picture moves on by one frame and does not race to catch up.
void TFishAnimation::Advance(uint32_t now) {
  if (platform::TickElapsed(now, FrameTime) < kBowlFrameMs) return;
  Frame = static_cast<uint8_t>((Frame + 1) % 4);
  FrameTime = now;
}

// The picture holds four frames across and two rows down, so one of 200 x 80 gives frames of 50 x
// 40. The limits apply to the fish's top left corner, hence the frame size is taken off the bowl's
// right and bottom edges.
void TFish::SetPicture(int32_t picture, int32_t width, int32_t height, platform::Clock& clock) {
  Picture = picture;
  Shown = picture >= 0;
  FrameWidth = std::max(0, width / 4);
  FrameHeight = std::max(0, height / 2);
  Animation.Frame = 0;
  LimitX = kRight - FrameWidth;
  LimitY = kBottom - FrameHeight;
  X = FishRandom(clock, LimitX);
  Y = FishRandom(clock, LimitY);
  TargetX = FishRandom(clock, LimitX);
  TargetY = FishRandom(clock, LimitY);
  BonusX = 0;
  BonusY = 0;
}

void TFish::Clear() {
  Picture = -1;
  Animation.Frame = 0;
  FrameWidth = FrameHeight = 0;
  LimitX = LimitY = 0;
  X = Y = TargetX = TargetY = 0;
  BonusX = BonusY = 0;
  Skip = 0;
  Shown = false;
  Diver = 0;
}

// The longer axis gets 5 and the other its share, then both are capped. For dx 40 and dy 10 that
// is 5 and 1.25, rounded to 5 and 1 and capped to 3 and 1; a food bonus of 2 makes them 5 and 3.
// An axis whose step rounds to 0 gets no bonus. Returning early when both distances are 0 avoids
// dividing by zero.
void TFish::ComputeSteps() {
  const int32_t dx = std::abs(X - TargetX);
  const int32_t dy = std::abs(Y - TargetY);
  if (dx == 0 && dy == 0) return;
  double sx = 0;
  double sy = 0;
  if (dx > dy) {
    sx = kBowlStepBase;
    sy = kBowlStepBase * static_cast<double>(dy) / dx;
  } else {
    sx = kBowlStepBase * static_cast<double>(dx) / dy;
    sy = kBowlStepBase;
  }
  StepX = std::min(kBowlMaxStepX, static_cast<int32_t>(std::nearbyint(sx)));
  StepY = std::min(kBowlMaxStepY, static_cast<int32_t>(std::nearbyint(sy)));
  if (StepX > 0) StepX += BonusX;
  if (StepY > 0) StepY += BonusY;
}

void TFish::Step(platform::Clock& clock) {
  if (Skip != 0) return;
  // A diver alternates between swimming and sinking. While it dives it only sinks by 1 a step,
  // until it reaches the bottom limit or kDiveMs has passed; the next dive starts once
  // SwimDistance has grown to kSwimBeforeDive.
  if (Diver != 0) {
    const uint32_t now = clock.GetTickCount();
    if (Diving != 0) {
      ++Y;
      if (Y >= LimitY || platform::TickElapsed(now, DiveStart) >= kDiveMs) Diving = 0;
      return;
    }
    if (SwimDistance >= kSwimBeforeDive) {
      Diving = 1;
      DiveStart = now;
      SwimDistance = 0;
      return;
    }
  }
  // Reaching the target's X is enough to choose a new one, even if Y is still off. The food bonus
  // ends here. A fish with a Depth has targets at 100 or higher up moved to that depth, and the
  // limits 10 and 250 are applied last.
  if (X == TargetX) {
    TargetX = FishRandom(clock, LimitX);
    TargetY = FishRandom(clock, LimitY);
    SwimDistance = 0;
    if (Depth != 0 && TargetY <= 100) TargetY = Depth;
    BonusX = BonusY = 0;
    TargetY = std::max(TargetY, kBowlRetargetFloor);
    TargetX = std::max(TargetX, kBowlRetargetFloor);
    TargetY = std::min(TargetY, kBowlRetargetCeiling);
  }
  if (X > TargetX) {
    Direction = -1;
    Row = 0;
  } else {
    Direction = 1;
    Row = 1;
  }
  ComputeSteps();
  if (X != TargetX) {
    X = BowlTowards(X, TargetX, StepX);
    SwimDistance += StepX;
  }
  if (Y != TargetY) Y = BowlTowards(Y, TargetY, StepY);
}

TFishManage::TFishManage() {
  // -1 marks a kind whose picture has not been looked up yet.
  KindPictures.fill(-1);
  Fish[1].Depth = kResidentDepth;
  Fish[2].Depth = kResidentDepth;
}

platform::Clock& TFishManage::UseClock() const {
  return Clock ? *Clock : platform::GetClock();
}

// Found pictures are kept per kind, while a failed lookup stays at -1 and is tried again on the
// next call. Kind 3 asks for "fish_03".
int32_t TFishManage::KindPicture(uint8_t kind) {
  if (kind < 1 || kind > kKinds) return -1;
  int32_t& index = KindPictures[kind];
  if (index < 0 && Pictures.Index) index = Pictures.Index("fish_0" + std::to_string(kind));
  return index;
}

void TFishManage::GivePicture(TFish& fish, uint8_t kind) {
  const int32_t picture = KindPicture(kind);
  const auto [w, h] = BowlSizeOf(Pictures, picture);
  fish.SetPicture(picture, w, h, UseClock());
}

// Works once only, so calling it again does not throw the residents to new random places.
void TFishManage::Prepare() {
  if (prepared_) return;
  prepared_ = true;
  GivePicture(Fish[1], 1);
  GivePicture(Fish[2], 2);
}

// Fish n takes kinds[n - 3], so fish 5 takes kinds[2]. All listed fish are cleared first, which
// also removes those whose kind is now out of range and resets Diver. Kinds gathers each kind
// once, in order of first appearance.
void TFishManage::SetFishList(const std::array<uint8_t, 8>& kinds) {
  Kinds.clear();
  for (int n = 3; n <= kFish; ++n) Fish[static_cast<size_t>(n)].Clear();
  for (int n = 3; n <= kFish; ++n) {
    const uint8_t kind = kinds[static_cast<size_t>(n - 3)];
    if (kind < 1 || kind > kKinds) continue;
    TFish& fish = Fish[static_cast<size_t>(n)];
    GivePicture(fish, kind);
    if (kind == 6) fish.Diver = 1;
    if (std::find(Kinds.begin(), Kinds.end(), kind) == Kinds.end()) Kinds.push_back(kind);
  }
}

void TFishManage::Step() {
  platform::Clock& clock = UseClock();
  for (int n = 1; n <= kFish; ++n) {
    TFish& fish = Fish[static_cast<size_t>(n)];
    if (fish.Shown) fish.Step(clock);
  }
}

// Points each fish at its nearest food within kSeekRange. Food sinks, so the target holds only for
// the moment and needs setting again as it falls.
void TFishManage::SeekFood(const std::array<TFood, 51>& foods) {
  for (int n = 1; n <= kFish; ++n) {
    TFish& fish = Fish[static_cast<size_t>(n)];
    if (!fish.Shown || fish.Skip != 0) continue;
    // Squared distances of integer differences order the foods as their distances do.
    int best = -1;
    int64_t bestDistance = 0;
    for (int f = 0; f < static_cast<int>(foods.size()); ++f) {
      const TFood& food = foods[static_cast<size_t>(f)];
      if (!food.Active) continue;
      // The residents ignore food until it has sunk to their own depth.
      if (n <= 2 && food.Y < fish.Depth) continue;
      const int64_t dx = int64_t{food.X} - fish.X;
      const int64_t dy = int64_t{food.Y} - fish.Y;
      const int64_t distance = dx * dx + dy * dy;
      if (best < 0 || distance < bestDistance) {
        best = f;
        bestDistance = distance;
      }
    }
    if (best < 0 || bestDistance >= int64_t{kSeekRange} * kSeekRange) continue;
    const TFood& food = foods[static_cast<size_t>(best)];
    fish.TargetX = food.X;
    fish.TargetY = food.Y;
    fish.BonusX = fish.BonusY = kBowlSeekBonus;
    if (food.X == fish.X) fish.Row = 0;
  }
}

// A food is eaten when it lies within the fish's frame, edges included. It turns inactive at once,
// so when two fish cover it the lower-numbered one gets it and it is reported once.
void TFishManage::EatCheck(std::array<TFood, 51>& foods) {
  for (int n = 1; n <= kFish; ++n) {
    const TFish& fish = Fish[static_cast<size_t>(n)];
    if (!fish.Shown || fish.Skip != 0) continue;
    for (TFood& food : foods) {
      if (!food.Active) continue;
      if (food.X < fish.X || food.X > fish.X + fish.FrameWidth || food.Y < fish.Y ||
          food.Y > fish.Y + fish.FrameHeight)
        continue;
      food.Active = false;
      if (Report) Report(1, static_cast<uint8_t>(n));
    }
  }
}

void TFishManage::Draw(int32_t left, int32_t top, int32_t windowWidth) {
  if (!Pictures.Draw) return;
  const uint32_t now = UseClock().GetTickCount();
  for (int n = 1; n <= kFish; ++n) {
    TFish& fish = Fish[static_cast<size_t>(n)];
    if (!fish.Shown || fish.Picture < 0) continue;
    fish.Animation.Advance(now);
    int32_t x = fish.X;
    // A fish that would stick out on the right is drawn inside, facing right.
    if (x + fish.FrameWidth > windowWidth) {
      // With x 480, a frame of 50 and a window of 500, the overhang is 30 and the fish is drawn at
      // 450. Only the drawn position moves; fish.X stays.
      x -= x + fish.FrameWidth - windowWidth;
      fish.Row = 1;
    }
    Pictures.Draw(fish.Picture, left + x, top + fish.Y, fish.Animation.Frame * fish.FrameWidth,
                  fish.Row * fish.FrameHeight, fish.FrameWidth, fish.FrameHeight);
  }
}

// Takes the first free slot; when all are in use the new food is dropped without a report.
void TFoodManage::AddFood(int32_t screenX, int32_t left) {
  for (TFood& food : Foods) {
    if (food.Active) continue;
    food.Active = true;
    food.X = screenX - left;
    food.Y = 0;
    food.Speed = 1;
    return;
  }
}

// Food that sinks past kLostBelow uneaten frees its slot and is reported, unlike food that Draw
// removes.
void TFoodManage::Fall() {
  for (TFood& food : Foods) {
    if (!food.Active) continue;
    food.Y += food.Speed;
    if (food.Y > kLostBelow) {
      food.Active = false;
      if (Report) Report(6, 0);
    }
  }
}

void TFoodManage::ClearFood() {
  for (TFood& food : Foods) food.Active = false;
}

int TFoodManage::ActiveCount() const {
  return static_cast<int>(
      std::count_if(Foods.begin(), Foods.end(), [](const TFood& f) { return f.Active; }));
}

void TFoodManage::Draw(int32_t left, int32_t top, int32_t windowWidth, int32_t windowHeight) {
  const int32_t picture = Pictures.Index ? Pictures.Index("FishFood") : -1;
  const auto [w, h] = BowlSizeOf(Pictures, picture);
  const uint32_t now = (Clock ? *Clock : platform::GetClock()).GetTickCount();
  for (TFood& food : Foods) {
    if (!food.Active) continue;
    // A food outside the window (dropped past its right edge) leaves quietly.
    if (food.X > windowWidth || food.Y > windowHeight) {
      food.Active = false;
      continue;
    }
    food.Animation.Advance(now);
    if (picture >= 0 && Pictures.Draw)
      Pictures.Draw(picture, left + food.X, top + food.Y, 0, food.Animation.Frame * (h / 4), w,
                    h / 4);
  }
}

TBubbleManage::TBubbleManage() {
  Bubbles[1].StartX = 100;
  Bubbles[1].StartY = 210;
  Bubbles[2].StartX = 450;
  Bubbles[2].StartY = 160;
  for (TBubble& b : Bubbles) {
    b.X = b.StartX;
    b.Y = b.StartY;
  }
}

// A resting bubble has a chance of 1 in 50 per step to start again from its start point. A rising
// one moves up until it reaches StopHeight, and the step after that puts it to rest, when Draw
// leaves it out.
void TBubbleManage::Step() {
  platform::Clock& clock = Clock ? *Clock : platform::GetClock();
  for (int n = 1; n <= 2; ++n) {
    TBubble& b = Bubbles[static_cast<size_t>(n)];
    if (b.Rising) {
      if (b.Y > b.StopHeight) {
        b.Y -= b.Speed;
      } else {
        b.Rising = false;
      }
    } else if (FishRandom(clock, 50) == 0) {
      b.Rising = true;
      b.X = b.StartX;
      b.Y = b.StartY;
    }
  }
}

void TBubbleManage::Draw(int32_t left, int32_t top) {
  const int32_t picture = Pictures.Index ? Pictures.Index("Icon_Bubble_2") : -1;
  if (picture < 0 || !Pictures.Draw) return;
  const auto [w, h] = BowlSizeOf(Pictures, picture);
  const uint32_t now = (Clock ? *Clock : platform::GetClock()).GetTickCount();
  for (int n = 1; n <= 2; ++n) {
    TBubble& b = Bubbles[static_cast<size_t>(n)];
    if (!b.Rising) continue;
    b.Animation.Advance(now);
    // The four bubble frames lie below each other, so the frame number times a quarter of the
    // picture's height gives the source row.
    Pictures.Draw(picture, left + b.X, top + b.Y, 0, b.Animation.Frame * (h / 4), w, h / 4);
  }
}

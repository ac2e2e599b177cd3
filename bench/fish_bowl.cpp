// The fish bowl's frame at its fullest (ten fish, 51 foods, two bubbles): the world's step,
// the hunt for food, the eating and the draw calls, as the bowl runs them, beside the plain
// scans (every food's straight-line distance taken with a square root, as the hunt is
// described). The set-up asserts that both give the same targets and eat the same foods.
//   plain_vs_ours   the plain scans' time / ours
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "housing/FishBowl.h"
#include "platform/clock.h"

namespace {

using TFoods = std::array<TFood, 51>;

// The hunt and the eating as described, for fish 1..10 of `m`.
void PlainSeek(TFishManage& m, const TFoods& foods) {
  for (int n = 1; n <= TFishManage::kFish; ++n) {
    TFish& fish = m.Fish[static_cast<size_t>(n)];
    if (!fish.Shown || fish.Skip != 0) continue;
    int best = -1;
    double bestDistance = 0;
    for (int f = 0; f < 51; ++f) {
      const TFood& food = foods[static_cast<size_t>(f)];
      if (!food.Active || (n <= 2 && food.Y < fish.Depth)) continue;
      const double dx = food.X - fish.X;
      const double dy = food.Y - fish.Y;
      const double d = std::sqrt(dx * dx + dy * dy);
      if (best < 0 || d < bestDistance) {
        best = f;
        bestDistance = d;
      }
    }
    if (best < 0 || bestDistance >= 150) continue;
    const TFood& food = foods[static_cast<size_t>(best)];
    fish.TargetX = food.X;
    fish.TargetY = food.Y;
    fish.BonusX = fish.BonusY = 2;
    if (food.X == fish.X) fish.Row = 0;
  }
}

int PlainEat(TFishManage& m, TFoods& foods) {
  int eaten = 0;
  for (int n = 1; n <= TFishManage::kFish; ++n) {
    const TFish& fish = m.Fish[static_cast<size_t>(n)];
    if (!fish.Shown || fish.Skip != 0) continue;
    for (TFood& food : foods) {
      if (food.Active && food.X >= fish.X && food.X <= fish.X + fish.FrameWidth &&
          food.Y >= fish.Y && food.Y <= fish.Y + fish.FrameHeight) {
        food.Active = false;
        ++eaten;
      }
    }
  }
  return eaten;
}

struct TBowl {
  explicit TBowl(platform::FakeClock& clock) {
    TFishPictures p;
    p.Index = [](const std::string& name) { return name == "FishFood" ? 20 : 10; };
    p.Size = [](int32_t) { return std::pair<int32_t, int32_t>{160, 40}; };
    p.Draw = [this](int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) { ++draws; };
    fish.Pictures = food.Pictures = bubbles.Pictures = p;
    fish.Clock = food.Clock = bubbles.Clock = &clock;
    fish.Report = food.Report = [this](uint8_t, uint8_t) { ++reports; };
    fish.Prepare();
    fish.SetFishList({3, 4, 5, 6, 7, 3, 4, 5});
    Refill();
  }
  // Every food in the water, spread over the bowl.
  void Refill() {
    for (int f = 0; f < 51; ++f)
      food.Foods[static_cast<size_t>(f)] = {true, (f * 37) % 540, (f * 53) % 240, 1, {}};
  }
  TFishManage fish;
  TFoodManage food;
  TBubbleManage bubbles;
  int draws = 0;
  int reports = 0;
};

void BM_FishBowlFrame(benchmark::State& state) {
  platform::FakeClock clock;
  // The same world twice: ours and the plain scans must agree frame by frame.
  TBowl ours(clock);
  TBowl plain(clock);
  // Both start from the same fish (each drew its own places when it was made).
  plain.fish.Fish = ours.fish.Fish;
  for (int frame = 0; frame < 200; ++frame) {
    if (frame % 50 == 0) {
      ours.Refill();
      plain.Refill();
    }
    ours.fish.SeekFood(ours.food.Foods);
    PlainSeek(plain.fish, plain.food.Foods);
    ours.fish.EatCheck(ours.food.Foods);
    PlainEat(plain.fish, plain.food.Foods);
    for (int n = 1; n <= TFishManage::kFish; ++n) {
      const TFish& a = ours.fish.Fish[static_cast<size_t>(n)];
      const TFish& b = plain.fish.Fish[static_cast<size_t>(n)];
      if (a.TargetX != b.TargetX || a.TargetY != b.TargetY) {
        state.SkipWithError("the hunts give different targets");
        return;
      }
    }
    for (int f = 0; f < 51; ++f)
      if (ours.food.Foods[static_cast<size_t>(f)].Active !=
          plain.food.Foods[static_cast<size_t>(f)].Active) {
        state.SkipWithError("the eating differs");
        return;
      }
    // The same moves for both: one world steps, the other copies its fish and food.
    ours.fish.Step();
    ours.food.Fall();
    plain.fish.Fish = ours.fish.Fish;
    plain.food.Foods = ours.food.Foods;
  }
  using Clock = std::chrono::steady_clock;
  double oursSeconds = 0;
  double plainSeconds = 0;
  for (auto _ : state) {
    ours.Refill();
    plain.Refill();
    const auto a = Clock::now();
    ours.fish.Step();
    ours.food.Fall();
    ours.bubbles.Step();
    ours.fish.SeekFood(ours.food.Foods);
    ours.fish.EatCheck(ours.food.Foods);
    ours.fish.Draw(0, 0, 550);
    ours.food.Draw(0, 0, 550, 370);
    ours.bubbles.Draw(0, 0);
    const auto b = Clock::now();
    plain.fish.Step();
    plain.food.Fall();
    plain.bubbles.Step();
    PlainSeek(plain.fish, plain.food.Foods);
    benchmark::DoNotOptimize(PlainEat(plain.fish, plain.food.Foods));
    plain.fish.Draw(0, 0, 550);
    plain.food.Draw(0, 0, 550, 370);
    plain.bubbles.Draw(0, 0);
    const auto c = Clock::now();
    oursSeconds += std::chrono::duration<double>(b - a).count();
    plainSeconds += std::chrono::duration<double>(c - b).count();
    clock.Advance(30);
  }
  if (oursSeconds > 0) state.counters["plain_vs_ours"] = plainSeconds / oursSeconds;
}
BENCHMARK(BM_FishBowlFrame);

}  // namespace

#pragma once
// The little world inside the fish bowl window: up to ten fish swimming at random and hunting
// food, food that sinks until a fish eats it or it is lost at the bottom, and two bubbles that
// rise now and then. It runs one step per frame while the window is shown; the server only
// names the fish and hears what was eaten and lost. Coordinates are pixels from the window's
// top left corner; random numbers come from the injectable clock.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform {
class Clock;
}

// The pictures the world draws from: an index for a name (-1 for none) and a picture's size.
struct TFishPictures {
  std::function<int32_t(const std::string& name)> Index;
  std::function<std::pair<int32_t, int32_t>(int32_t index)> Size;
  // Draws the part (sx, sy, w, h) of picture `index` at the screen point (x, y).
  std::function<void(int32_t index, int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t w,
                     int32_t h)>
      Draw;
};

// Four frames every 500 ms of tick time.
struct TFishAnimation {
  uint8_t Frame = 0;
  uint32_t FrameTime = 0;
  void Advance(uint32_t now);
};

class TFish {
 public:
  static constexpr int32_t kRight = 550;
  static constexpr int32_t kBottom = 310;
  static constexpr int32_t kSwimBeforeDive = 100;
  static constexpr uint32_t kDiveMs = 1000;

  // Shows the picture (frame size from the strip of four frames in two rows, position and
  // target drawn at random inside the limits), or empties the slot for -1.
  void SetPicture(int32_t picture, int32_t width, int32_t height, platform::Clock& clock);
  void Clear();
  void Step(platform::Clock& clock);
  void ComputeSteps();

  int32_t Picture = -1;
  bool Shown = false;
  int32_t FrameWidth = 0;
  int32_t FrameHeight = 0;
  int32_t X = 0;
  int32_t Y = 0;
  int32_t TargetX = 0;
  int32_t TargetY = 0;
  uint8_t Row = 0;  // 0 facing left, 1 facing right
  int32_t Direction = 1;
  int32_t StepX = 0;
  int32_t StepY = 0;
  int32_t BonusX = 0;
  int32_t BonusY = 0;
  int32_t LimitX = 0;
  int32_t LimitY = 0;
  int32_t Depth = 0;  // the preferred depth; 0 none
  int32_t SwimDistance = 0;
  uint8_t Diver = 0;
  uint8_t Diving = 0;
  uint32_t DiveStart = 0;
  uint8_t Skip = 0;
  TFishAnimation Animation;
};

struct TFood {
  bool Active = false;
  int32_t X = 0;
  int32_t Y = 0;
  int32_t Speed = 0;
  TFishAnimation Animation;
};

struct TBubble {
  bool Rising = false;
  int32_t X = 0;
  int32_t Y = 0;
  int32_t StopHeight = 10;
  int32_t Speed = 2;
  int32_t StartX = 0;
  int32_t StartY = 0;
  TFishAnimation Animation;
};

// What the world tells the server: a fish ate (1, fish number) or a food was lost (6, 0).
using TFishReport = std::function<void(uint8_t action, uint8_t value)>;

class TFishManage {
 public:
  static constexpr int kFish = 10;
  static constexpr int kKinds = 7;
  static constexpr int32_t kResidentDepth = 100;
  static constexpr int32_t kSeekRange = 150;

  TFishManage();

  // The kinds of fish 3..10 (bytes 1..7; others leave the fish out); the list of kinds follows.
  void SetFishList(const std::array<uint8_t, 8>& kinds);
  // The resident fish 1 and 2 get their pictures once the pictures can be found.
  void Prepare();
  void Step();
  void SeekFood(const std::array<TFood, 51>& foods);
  void EatCheck(std::array<TFood, 51>& foods);
  void Draw(int32_t left, int32_t top, int32_t windowWidth);

  std::array<TFish, kFish + 1> Fish{};
  std::array<int32_t, kKinds + 1> KindPictures{};
  // The kinds among fish 3..10, each once, in order of first appearance.
  std::vector<uint8_t> Kinds;
  TFishPictures Pictures;
  platform::Clock* Clock = nullptr;
  TFishReport Report;

 private:
  int32_t KindPicture(uint8_t kind);
  void GivePicture(TFish& fish, uint8_t kind);
  platform::Clock& UseClock() const;
  bool prepared_ = false;
};

class TFoodManage {
 public:
  static constexpr int kFoods = 51;
  static constexpr int32_t kLostBelow = 250;

  // A new food under the feeding click (screen x) of the window at `left`; none when all 51
  // are in the water.
  void AddFood(int32_t screenX, int32_t left);
  void Fall();
  void ClearFood();
  void Draw(int32_t left, int32_t top, int32_t windowWidth, int32_t windowHeight);
  int ActiveCount() const;

  std::array<TFood, kFoods> Foods{};
  TFishPictures Pictures;
  platform::Clock* Clock = nullptr;
  TFishReport Report;
};

class TBubbleManage {
 public:
  TBubbleManage();
  void Step();
  void Draw(int32_t left, int32_t top);

  std::array<TBubble, 3> Bubbles{};
  TFishPictures Pictures;
  platform::Clock* Clock = nullptr;
};

// rnd(n): a uniform integer 0..n-1 from the clock's random source; 0 for no range.
int32_t FishRandom(platform::Clock& clock, int32_t range);

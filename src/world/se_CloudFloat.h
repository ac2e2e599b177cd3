#pragma once
// Clouds: a sheet of translucent cloud pictures over the map, one for every 600 x 600 pixels
// of it, drifting with the wind and coming back in at the far edge when they leave the map.
// They are set up anew for the map of every scene the player enters on foot, and drawn over
// the figures every frame of the world.
#include <array>
#include <cstdint>
#include <vector>

#include "graphics/draw_target.h"

class TMap;

struct TCloud {
  int32_t PicIndex = -1;
  int32_t X = 0;  // the picture's top-left corner in map pixels
  int32_t Y = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t Speed = 0;
};

class TSe_CloudManage {
 public:
  static constexpr int32_t kCellSize = 600;
  // A map reaches at most 900 cells of 20 pixels each way; a map entry that claims more
  // gets the clouds of that much.
  static constexpr int32_t kMaxCells = 30;
  static constexpr uint8_t kAlphaLevel = 11;

  // A random wind direction; no clouds.
  TSe_CloudManage();

  // The clouds of `map`: one a cell in rows and columns, each at a random place near its
  // cell's corner with a random one of "cloud1".."cloud5". Clouds kept from the last map
  // keep their speed, new ones have none until the wind is set.
  void InitClouds(const TMap& map);
  // The wind's direction 0..255, 2 pi x direction / 256 (0 drifts down, 64 right).
  void SetWindDir(int32_t direction);
  // Every cloud's speed a random 1..maximum.
  void SetWindSpeed(int32_t maximum);
  // Every cloud one step on with the wind, wrapped round `map`, drawn blended into `target`
  // at its place in the map's view.
  void DrawClouds(const TMap& map, const TDrawTarget& target);

  const std::vector<TCloud>& Clouds() const { return clouds_; }
  uint8_t WindDir() const { return windDir_; }
  uint8_t AlphaLevel() const { return alphaLevel_; }
  // The developer test panel's slider sets the blend level the clouds are drawn with.
  void SetAlphaLevel(uint8_t level) { alphaLevel_ = level; }

 private:
  std::vector<TCloud> clouds_;
  uint8_t windDir_ = 0;
  uint8_t alphaLevel_ = kAlphaLevel;
};

// The program's clouds, made and freed by the resource loader's creation list.
extern TSe_CloudManage* CloudManage;

// The loader's maker of the clouds.
void InstallClouds();

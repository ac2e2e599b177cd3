#pragma once
// A picture a window draws on every frame, looked up by name once and then drawn by its
// index: a look-up by name costs about as much as the blit of a small icon.
#include <cstdint>
#include <string>
#include <string_view>

class TSe_CachePicDB;

// The index is looked up again when the cache is another one or was emptied (its indices then
// go to other pictures), when the picture's pixels changed (it may have been released), when
// the name changes and, for a name the cache did not hold, once the cache registered or
// released a picture since (a name missing from the cache costs a look-up only then).
class TKeptPicture {
 public:
  explicit TKeptPicture(std::string_view name = {}) : name_(name) {}
  // The cache index, -1 without a cache or for a name it does not hold.
  int32_t Index();
  // The index of another name from now on.
  int32_t Index(std::string_view name);
  // Whole at (x, y) of the back surface with its colour key; nothing when not held.
  void Draw(int32_t x, int32_t y);

 private:
  std::string name_;
  uint64_t generation_ = 0;     // the cache's when the index was looked up
  uint64_t stamp_ = 0;          // the picture's pixels' stamp then
  uint64_t registrations_ = 0;  // the cache's registrations then
  int32_t index_ = -1;
};

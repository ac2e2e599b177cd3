#pragma once
// The making timer drawn under the player's working pet while a home utensil makes an item:
// the job's total and remaining seconds and the width of its progress bar.
#include <cstdint>

struct TMakingProgress {
  int32_t Total = 0;     // seconds as worked out, before a total below 1 counts as 1
  int32_t Left = 0;      // seconds still to go (negative once the job runs late)
  int32_t BarWidth = 0;  // pixels of the 47-pixel bar
};

inline constexpr int32_t kMakingBarWidth = 47;

// A recipe of `minutes` made `count` times, sped up tenfold by the quick-making effect or
// else by the home's workbench bits (1: 15 %, 2: 2 %, 4 and 8: 3 % each), `doneMs`
// milliseconds of it done.
TMakingProgress MakingProgress(int32_t minutes, int32_t count, bool quick, int32_t workbenchBits,
                               int64_t doneMs);

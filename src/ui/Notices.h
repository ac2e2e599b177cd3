#pragma once
// The game screen's notices: a short line in the system notice box, a line in the mid-screen
// box, and the system notice put away. Every folder shows its notices through these; the
// talk boxes of the HUD fill the entries once they are installed, and until then a notice
// goes nowhere.
#include <cstdint>
#include <string>

#include "support/seam.h"

struct TNoticeNeighbours {
  // Shows `text` in the system notice box for `ms` milliseconds (0 or less: until put away).
  TSeam<void(const std::string& text, int32_t ms)> System;
  // Shows `text` in the mid-screen box for `ms` milliseconds.
  TSeam<void(const std::string& text, int32_t ms)> Mid;
  // Puts the system notice box away.
  TSeam<void()> HideSystem;
};

extern TNoticeNeighbours NoticeNeighbours;

// The durations the notices share, in milliseconds.
namespace notice {
inline constexpr int32_t kBriefMs = 1000;
inline constexpr int32_t kQuickMs = 1200;
inline constexpr int32_t kShortMs = 1500;
inline constexpr int32_t kPlainMs = 2000;
}  // namespace notice

// Shown through the entries; a duration past the boxes' range is held at its largest.
void SystemNotice(const std::string& text, int64_t ms);
void MidNotice(const std::string& text, int64_t ms);
void HideSystemNotice();

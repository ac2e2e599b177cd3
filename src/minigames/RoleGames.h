#pragma once
// What the role games (the sheep dream, the brawl and the hunter games) share: figures of
// their own built on the scene's figure class, the timed games' status row (labels and
// digits for the score and the time left), the result word and the frames of their
// stacked picture strips. Pictures are found by the arcade games' rule (ArcadeParts.h): the
// cache, then the archives; a picture found nowhere is not drawn.
#include <cstdint>

#include "characters/DZ_Human.h"

struct TDrawTarget;

// The sheep dream's player figure: nothing of its own.
class TSheep_role : public THuman {
 public:
  using THuman::THuman;
};

// The labels of the timed games' status row.
struct TRoleHudPictures {
  int Score = -1;
  int Time = -1;
  int Life = -1;
  // "MiniGame_Score_1", "MiniGame_Time_1" and "MiniGame_Life_1".
  void Load();
};

// The status row: the life, time and score labels at y 25, the time left from x 445 and the
// score from x 730. What is shown never goes below nought.
void DrawRoleHud(const TDrawTarget& target, const TRoleHudPictures& labels, int32_t score,
                 int32_t timeLeft);
// `value` (below 0 shown as 0) in the digits of "Num_White5_1": ten digits stacked top to
// bottom, each one a tenth of the strip's height, drawn one after the other a strip's width
// apart from (x, y).
void DrawRoleDigits(const TDrawTarget& target, int32_t x, int32_t y, int32_t value);
// "You Win" or "You Lose" at (400, 200), the letters 65 pixels apart.
void DrawRoleWord(const TDrawTarget& target, bool won);
// Frame `frame` (0-based) of the picture `pic` cut into `frames` frames stacked top to
// bottom, at (x, y); nothing for a missing picture or a frame outside the strip.
void DrawRoleFrame(const TDrawTarget& target, int pic, int32_t frame, int32_t frames, int32_t x,
                   int32_t y);
// The same frame blended with the light-alpha `level`.
void DrawRoleFrameAlpha(const TDrawTarget& target, int pic, int32_t frame, int32_t frames,
                        int32_t x, int32_t y, int level);
// The role games' pause before music changes and leaves.
void RolePause();

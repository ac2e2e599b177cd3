#pragma once
// What the parts of a cast's playback (its caster, its hits, its camera) share: the clock,
// the fighters by slot, the motion records by index, and a figure following a motion.
#include <cstdlib>

#include "fight/CH_BattleMotion.h"
#include "fight/CH_MotionSkill.h"
#include "fight/DZ_Fight.h"
#include "platform/clock.h"

namespace cast_parts {

inline double Now() {
  return platform::GetClock().GetTickCount();
}

inline TFightHum* At(int slot) {
  return g_FightField ? g_FightField->Fighter(slot) : nullptr;
}

inline bool Present(const TFightHum* fighter) {
  return fighter && fighter->Present != 0;
}

// Record 1..count of the motion table; null outside or without a table.
inline const CH_TMotionInfo_RunTime* RecordAt(int index) {
  if (!g_MotionSkill || index < 1 || index > g_MotionSkill->Count()) return nullptr;
  return &g_MotionSkill->Record(index);
}

// The figure stands on the motion's ground point, or is drawn at its lifted point in an arc.
inline void FollowMotion(TFightHum& fighter, const CH_TBattleMotion& motion) {
  if (std::abs(motion.ScreenY - motion.DrawY) < 1) {
    fighter.ScreenX = motion.ScreenX;
    fighter.ScreenY = motion.ScreenY;
    fighter.Lifted = 0;
    fighter.LiftDistance = 0;
  } else {
    fighter.ScreenX = motion.DrawX;
    fighter.ScreenY = motion.DrawY;
    fighter.Lifted = 1;
    fighter.LiftDistance = std::abs(motion.ScreenY - motion.DrawY);
  }
}

}  // namespace cast_parts

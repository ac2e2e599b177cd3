#pragma once
// The refusal notices that many windows share, as Big5 bytes. Each converts as its literal
// does (to std::string and std::string_view). The literals' table is large: include this
// only where notices are written.
#include "support/big5_literal.h"

namespace notice {
// A function the current scene does not allow.
inline constexpr const auto& kNotHere = "在此地本功能暫時無法使用"_b5;
// A use refused while the player fights.
inline constexpr const auto& kInFight = "戰鬥中無法使用"_b5;
// An item slot held by a trade, stall or window.
inline constexpr const auto& kItemLocked = "物品鎖定中,無法執行操作"_b5;
}  // namespace notice

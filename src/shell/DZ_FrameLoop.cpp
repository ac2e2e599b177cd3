/*
 * Stores the calls and the optional condition of each phase and runs a range of phases in enum
 * order. The false result of Run lets the caller skip a later range when a call ended the frame in
 * an earlier one.
 */
#include "shell/DZ_FrameLoop.h"

void TFrameLoop::SetCondition(TFramePhase phase, std::function<bool()> condition) {
  phases_[static_cast<size_t>(phase)].condition = std::move(condition);
}

bool TFrameLoop::Run(TFramePhase first, TFramePhase last) {
  for (size_t p = static_cast<size_t>(first); p <= static_cast<size_t>(last); ++p) {
    const Phase& phase = phases_[p];
    if (phase.condition && !phase.condition()) continue;
    // An index is used because adding to a deque invalidates its iterators. AddFirst from a
    // running call would shift that call from index 0 to 1 and run it again.
    for (size_t i = 0; i < phase.calls.size(); ++i) {
      const TFrameFlow flow = phase.calls[i]();
      if (flow == TFrameFlow::kEndFrame) return false;
      if (flow == TFrameFlow::kEndPhase) break;
    }
  }
  return true;
}

std::string_view TFrameLoop::Name(TFramePhase phase) {
  // Indexed by the enum value, so the names must stay in TFramePhase's order.
  static constexpr std::string_view kNames[kFramePhaseCount] = {
      "pending switch",   "trim picture cache", "frame time",
      "send and receive", "server switch wait", "auto use",
      "screen start",     "start ageing",       "login screen",
      "login transition", "login web strip",    "login windows",
      "login sound",      "login present",      "game timers",
      "cut-scene",        "world update",       "still picture",
      "world draw",       "world front",        "world marks",
      "transition",       "sleeping player",    "battle bookkeeping",
      "effects",          "window steps",       "frame overlay",
      "frame to screen",  "overlays",           "windows",
      "ambient sound",    "late steps",         "cursor",
      "present",
  };
  return kNames[static_cast<size_t>(phase)];
}

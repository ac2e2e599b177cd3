/*
 * Keeps cursor animations by number and drives a backend that draws them. Show is the per-frame
 * entry: a new number, or one just chosen by Select, is presented from step 0, while a repeated
 * number advances by elapsed time. Backend resources are made lazily in Present, and each entry's
 * Prepared flag records whether the current backend holds them.
 */
#include "platform/cursors.h"

#include <utility>

namespace platform {

void ScreenCursorTable::SetBackend(CursorBackend* Backend) {
  if (backend_ != nullptr) {
    backend_->ShowArrow();
    // Prepared describes the outgoing backend's state, so it is cleared to make the next backend
    // prepare each cursor again.
    for (auto& [number, entry] : entries_) {
      if (entry.Prepared) backend_->Forget(number);
      entry.Prepared = false;
    }
  }
  backend_ = Backend;
  if (backend_ != nullptr && shown_) Present();
}

void ScreenCursorTable::Register(int32_t Number, CursorAnimation Animation) {
  if (Number == 0) return;
  Entry& entry = entries_[Number];
  if (entry.Prepared && backend_ != nullptr) backend_->Forget(Number);
  entry.Animation = std::move(Animation);
  entry.Prepared = false;
  if (selected_ == Number) {
    step_ = 0;
    if (shown_) Present();
  }
}

bool ScreenCursorTable::Has(int32_t Number) const {
  const auto it = entries_.find(Number);
  return it != entries_.end() && !it->second.Animation.Steps.empty();
}

size_t ScreenCursorTable::CurrentFrame() const {
  const auto it = entries_.find(selected_);
  if (it == entries_.end() || step_ >= it->second.Animation.Steps.size()) return 0;
  return it->second.Animation.Steps[step_].Frame;
}

void ScreenCursorTable::Select(int32_t Number, uint32_t NowMs) {
  selected_ = Number;
  step_ = 0;
  stepStart_ = NowMs;
  lastMs_ = NowMs;
  // Clearing this makes the next Show present even when the number is unchanged.
  shown_ = false;
}

void ScreenCursorTable::Show(int32_t Number, uint32_t NowMs) {
  lastMs_ = NowMs;
  if (Number != selected_ || !shown_) {
    selected_ = Number;
    step_ = 0;
    stepStart_ = NowMs;
    shown_ = true;
    Present();
    return;
  }
  const auto it = entries_.find(selected_);
  if (it == entries_.end()) return;
  const auto& steps = it->second.Animation.Steps;
  if (steps.size() < 2) return;
  // A step's time counts from when it was due, so a late frame does not slow the cursor;
  // after a pause longer than a whole round the step it has come to starts afresh.
  const size_t before = step_;
  // Unsigned subtraction stays correct when the tick count wraps.
  uint32_t elapsed = NowMs - stepStart_;
  // At most one round runs, so zero durations cannot loop forever. With two 100 ms steps, 130 ms
  // leads to step 1 with 30 ms already counted; 350 ms leaves 150 after the round, so timing
  // restarts.
  for (size_t guard = 0; guard < steps.size() && elapsed >= steps[step_].DurationMs; ++guard) {
    elapsed -= steps[step_].DurationMs;
    stepStart_ += steps[step_].DurationMs;
    step_ = (step_ + 1) % steps.size();
  }
  if (elapsed >= steps[step_].DurationMs) stepStart_ = NowMs;
  if (step_ != before) Present();
}

void ScreenCursorTable::Present() {
  if (backend_ == nullptr) return;
  const auto it = entries_.find(selected_);
  if (selected_ == 0 || it == entries_.end() || it->second.Animation.Steps.empty()) {
    backend_->ShowArrow();
    return;
  }
  Entry& entry = it->second;
  if (!entry.Prepared) {
    backend_->Prepare(selected_, entry.Animation);
    entry.Prepared = true;
  }
  // step_ is in range here: changing the selection or replacing its animation resets it to 0.
  backend_->ShowFrame(selected_, entry.Animation.Steps[step_].Frame);
}

}  // namespace platform

#pragma once
// The display's screen cursor table: animated cursors registered under numbers, one of them
// selected and shown by the window system (the game's cursor is the window's own cursor,
// not a drawn picture). Number 0, and a number with nothing registered, is the system's
// arrow. A display without a screen records only the number selected.
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace platform {

// One picture of a cursor: straight (not premultiplied) 0xAARRGGBB pixels, top row first,
// and the hot spot, the pixel that points.
struct CursorFrame {
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t HotX = 0;
  int32_t HotY = 0;
  std::vector<uint32_t> Argb;
};

// An animated cursor: its pictures, and the steps that show them in turn, each for its time.
struct CursorAnimation {
  struct Step {
    uint32_t Frame = 0;  // index into Frames
    uint32_t DurationMs = 0;
  };
  std::vector<CursorFrame> Frames;
  std::vector<Step> Steps;
};

// How a window system shows cursors. The table calls it from the main thread only, and
// only for numbers that have an animation.
class CursorBackend {
 public:
  virtual ~CursorBackend() = default;
  // Makes what the frames of a number need, in place of what the number had.
  virtual void Prepare(int32_t Number, const CursorAnimation& Animation) = 0;
  virtual void Forget(int32_t Number) = 0;
  virtual void ShowFrame(int32_t Number, size_t Frame) = 0;
  virtual void ShowArrow() = 0;
};

class ScreenCursorTable {
 public:
  ScreenCursorTable() = default;
  ScreenCursorTable(const ScreenCursorTable&) = delete;
  ScreenCursorTable& operator=(const ScreenCursorTable&) = delete;

  // The window system's side (none: the numbers are only recorded), not owned: its owner
  // takes it away (nullptr) before it goes. What was shown is shown again through the new
  // one.
  void SetBackend(CursorBackend* Backend);
  // Enters an animation under a number (replacing the one there). May run on the loading
  // thread before the first frame: the window system is asked only when it is shown.
  void Register(int32_t Number, CursorAnimation Animation);
  bool Has(int32_t Number) const;
  // Chooses Number without asking the window system (so any thread before the first frame
  // may); the next Show presents it.
  void Select(int32_t Number, uint32_t NowMs);
  // Shows the cursor of Number; the same number again steps its animation by the time
  // passed (NowMs, a tick count), another starts at its first step.
  void Show(int32_t Number, uint32_t NowMs);
  // Back to the system's arrow (number 0).
  void ShowArrow() { Show(0, lastMs_); }

  int32_t Selected() const { return selected_; }
  // The step and the frame of the selected cursor shown now (0 for the arrow).
  size_t CurrentStep() const { return step_; }
  size_t CurrentFrame() const;

 private:
  struct Entry {
    CursorAnimation Animation;
    bool Prepared = false;
  };
  void Present();

  std::map<int32_t, Entry> entries_;
  CursorBackend* backend_ = nullptr;
  int32_t selected_ = 0;
  size_t step_ = 0;
  uint32_t stepStart_ = 0;
  uint32_t lastMs_ = 0;
  bool shown_ = false;
};

}  // namespace platform

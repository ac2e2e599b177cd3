/*
 * Draws single frames out of a cached picture in which equally tall frames lie one below another.
 * Setup finds the picture's index and sets the sizes; each draw then copies a source rectangle to
 * the target. Animation is counted in draw calls, not in time, so its speed follows how often it
 * is drawn. The claw classes differ in picture, sizes and how long a frame is held.
 */
#include "minigames/SpritePic.h"

#include "graphics/draw_target.h"
#include "graphics/se_BmpCacheAndDraw.h"

namespace {

constexpr int kStripArchives = 0;
constexpr int32_t kNormalDelay = 4;
constexpr int32_t kCatchHoldFrame = 2;
constexpr int32_t kCatchHoldDelay = 18;
constexpr int32_t kDropHoldFrame = 1;
constexpr int32_t kDropHoldDelay = 15;

}  // namespace

// The cache is asked first, so a picture already there is not loaded again. The second lookup
// tells whether the load worked.
void TPic::LoadFromFolder(std::string_view name) {
  if (!CachePicDB) return;
  PicIndex = CachePicDB->GetPicIndex(name);
  if (PicIndex != -1) return;
  CachePicDB->LoadBmpFile("pic\\", name, false, 0);
  PicIndex = CachePicDB->GetPicIndex(name);
}

// The index is dropped first, so a failed search leaves nothing to draw instead of the previous
// picture.
void TPic::SetPicture(std::string_view name) {
  Name = std::string(name);
  PicIndex = -1;
  LoadFromFolder(name);
  if (PicIndex != -1 || !CachePicDB) return;
  CachePicDB->LoadFromMrg(name, kStripArchives, false, 0);
  PicIndex = CachePicDB->GetPicIndex(name);
}

void TPic::SetFrames(int32_t width, int32_t height, int32_t frameHeight, int32_t lastFrame) {
  FrameWidth = width;
  FrameHeight = frameHeight;
  LastFrame = lastFrame;
  SetSourceSize(width, height);
}

void TPic::SetSourceSize(int32_t width, int32_t height) {
  SourceRect = TRect{0, 0, width, height};
}

void TPic::Rewind() {
  Frame = 0;
  DelayCount = 0;
}

// With a width of 154 and a frame height of 242, frame 2 covers rows 484 to 726. The frame is not
// checked against LastFrame.
void TPic::ChooseFrame(int32_t frame) {
  SourceRect = TRect{0, frame * FrameHeight, FrameWidth, (frame + 1) * FrameHeight};
}

void TPic::Blit(int32_t x, int32_t y, const TDrawTarget& target) const {
  if (PicIndex == -1 || !CachePicDB) return;
  CachePicDB->DrawPicRectToBuf(PicIndex, x, y, SourceRect, target);
}

void TPic::Draw(int32_t x, int32_t y, const TDrawTarget& target) {
  Blit(x, y, target);
}

// A frame lasts Delay + 1 calls: with a delay of 4, four calls only count and the fifth moves on.
// Frame may stand at LastFrame + 1 between calls; the next call pulls it back, so the last frame
// repeats.
bool TPic::StepForward(int32_t x, int32_t y, const TDrawTarget& target) {
  if (Frame > LastFrame) Frame = LastFrame;
  ChooseFrame(Frame);
  Blit(x, y, target);
  if (DelayCount < Delay) {
    ++DelayCount;
    return false;
  }
  Blit(x, y, target);
  DelayCount = 0;
  ++Frame;
  return true;
}

void TPic::DrawAnimated(int32_t x, int32_t y, const TDrawTarget& target) {
  StepForward(x, y, target);
}

// Only the lower end is bounded here, so the caller must bring Frame inside the strip first.
void TPic::DrawReverse(int32_t x, int32_t y, const TDrawTarget& target) {
  if (Frame < 0) Frame = 0;
  ChooseFrame(Frame);
  Blit(x, y, target);
  if (DelayCount < Delay) {
    ++DelayCount;
    return;
  }
  Blit(x, y, target);
  DelayCount = 0;
  --Frame;
}

// Frame and the delay count stay untouched, but the source rectangle remains on this frame for a
// later plain Draw.
void TPic::DrawFrame(int32_t x, int32_t y, int32_t frame, const TDrawTarget& target) {
  ChooseFrame(frame);
  Blit(x, y, target);
}

void TPic::DrawFrameAlpha(int32_t x, int32_t y, int32_t frame, int32_t level,
                          const TDrawTarget& target) {
  ChooseFrame(frame);
  if (PicIndex == -1 || !CachePicDB) return;
  CachePicDB->DrawPicRectAlpha(PicIndex, x, y, SourceRect, level, target);
}

TPicNormal::TPicNormal() {
  SetPicture("CatcherBasic");
  SetFrames(154, 126, 126, 0);
  ChooseFrame(0);
}

TPicMoving::TPicMoving() {
  SetPicture("CatcherMoving");
  SetFrames(154, 235, 235, 4);
  SetDelay(1);
  ChooseFrame(0);
}

void TPicMoving::Draw(int32_t x, int32_t y, const TDrawTarget& target) {
  DrawAnimated(x, y, target);
}

TPicCatching::TPicCatching() {
  SetPicture("Catching");
  SetFrames(154, 242, 242, 5);
  ChooseFrame(0);
}

void TPicCatching::Draw(int32_t x, int32_t y, const TDrawTarget& target) {
  DrawAnimated(x, y, target);
}

// The delay is chosen only when the frame changes: frame 2 lasts 19 calls, the others 5.
void TPicCatching::DrawAnimated(int32_t x, int32_t y, const TDrawTarget& target) {
  if (StepForward(x, y, target)) Delay = Frame == kCatchHoldFrame ? kCatchHoldDelay : kNormalDelay;
}

TPicDroping::TPicDroping() {
  SetPicture("CatcherDroping");
  SetFrames(154, 128, 128, 4);
  SetDelay(10);
  ChooseFrame(0);
}

// Frame 0 lasts 11 calls from the constructor's delay, frame 1 lasts 16, and later frames 5 each.
void TPicDroping::DrawAnimated(int32_t x, int32_t y, const TDrawTarget& target) {
  if (StepForward(x, y, target)) Delay = Frame == kDropHoldFrame ? kDropHoldDelay : kNormalDelay;
}

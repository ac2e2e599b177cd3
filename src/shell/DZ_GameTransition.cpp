// Screen transitions, the still buffer, the tile grid and the zoomed view of the main form.
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>

#include "shell/DZ_Game.h"
#include "support/geometry.h"
#include "support/seam_calls.h"
#include "ui/se_UI.h"

namespace {

// The size of the main form's frame; the still picture, the easing distances and the limits of the
// zoomed view all count on 800 by 600.
constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr size_t kFramePixels = static_cast<size_t>(kWidth) * kHeight;
constexpr TRect kWholeFrame{0, 0, kWidth, kHeight};

// The quarter-turn easing of the collapsing and sliding kinds: the sine of a 256-step
// circle at step f * 64 div 20, so frame 20 reaches 1.
double Ease(int frame) {
  // Built once, at the first call; later calls only read it.
  static const std::array<double, 256> table = [] {
    std::array<double, 256> values{};
    for (size_t i = 0; i < values.size(); ++i) {
      values[i] = std::sin(static_cast<double>(i) * 2.0 * std::numbers::pi / 256.0);
    }
    return values;
  }();
  // The integer division comes first: frame 1 reads entry 3 (about 0.07), frame 10 entry 32 (about
  // 0.71) and frame 20 entry 64, which is 1. The mask keeps the index inside the table.
  return table[static_cast<size_t>(frame * 64 / 20) & 0xFF];
}

// The still picture as the drawing calls read it.
TDrawSource Still() {
  return PackedSource(StillBuffer, kWidth, kHeight);
}

// Halves go to the even neighbour.
int RoundEven(double value) {
  return static_cast<int>(std::nearbyint(value));
}

// The kinds that begin at their last frame and count down.
uint8_t FirstFrame(uint8_t kind) {
  switch (kind) {
    case 2:
    case 254:
      return 15;
    case 4:
    case 6:
    case 8:
    case 10:
    case 12:
    case 14:
      return 20;
    case 255:
      return 4;
    default:
      return 1;
  }
}

}  // namespace

// Tells whether the step began a transition. The start counter decides it, since a step may start
// the very kind that is already running.
bool TForm1::RunPendingStep() {
  // Taken out first, so a step that starts another transition keeps that one's step.
  std::function<void()> step = std::move(PendingStep);
  // A moved-from function has no defined content, so it is emptied explicitly.
  PendingStep = nullptr;
  const uint32_t started = transitionStarts_;
  if (step) step();
  return transitionStarts_ != started;
}

// A step still waiting from the previous transition runs first and so is not lost. A step meant
// for the new transition must be stored after this call; stored before, it would run here at once.
void TForm1::StartTransition(uint8_t kind) {
  RunPendingStep();
  ++transitionStarts_;
  TransitionKind = kind;
  StillShown = 0;
  TransitionFrame = FirstFrame(kind);
}

// The state is cleared before the step runs, otherwise a transition started by the step would be
// wiped out again.
void TForm1::EndTransition() {
  TransitionKind = 0;
  TransitionFrame = 0;
  StillShown = 0;
  RunPendingStep();
}

bool TForm1::PlayerInScene(uint16_t scene) const {
  return Ask(uiHandler_->Neighbours.PlayerScene, 0) == scene;
}

void TForm1::Darken(int alpha) {
  kx_Clipper_Alpha_Fill(FrameTarget(), kWholeFrame, kx_ARGB(alpha, 0, 0, 0));
}

void TForm1::ScaleStill(const TRect& dst) {
  if (StillBuffer) kx_Reduce_Blt(FrameTarget(), Still(), dst, kWholeFrame);
}

void TForm1::DrawTiles(int f) {
  const TDrawTarget frame = FrameTarget();
  const TRect whole{0, 0, kTileSize, kTileSize};
  for (int i = 0; i < kTileColumns; ++i) {
    for (int j = 0; j < kTileRows; ++j) {
      // Tiles are numbered column by column, the same index that CopyBufToGridBuf fills and
      // TileSpeeds uses.
      const int index = i * kTileRows + j;
      if (!tiles_[static_cast<size_t>(index)]) continue;
      const TDrawSource tile =
          PackedSource(tiles_[static_cast<size_t>(index)].get(), kTileSize, kTileSize);
      int x = kTileSize * i;
      int y = kTileSize * j;
      switch (TransitionKind) {
        case 7:
        case 8:
          // The tile shrinks in place: the copied square runs from f to 41 - f, so from 1 to 40 at
          // frame 1 and a single pixel at frame 20.
          kx_Normal_Blt(frame, tile, x + f, y + f, TRect{f, f, 41 - f, 41 - f});
          continue;
        case 9:
        case 10: {
          // Even rows go right in kind 9 and left in kind 10, odd rows the other way. The shift is
          // 283 pixels at frame 10 and 800, the screen width, at frame 20.
          const int o = RoundEven(Ease(f) * f * 40);
          const bool outward = (j % 2 == 0) == (TransitionKind == 9);
          x += outward ? o : -o;
          break;
        }
        case 11:
        case 12: {
          // The shift is 0 at frame 1 and 570 at frame 20; even columns go down in kind 11 and up
          // in kind 12.
          const int o = RoundEven(Ease(f) * (f - 1) * 30);
          const bool outward = (i % 2 == 0) == (TransitionKind == 11);
          y += outward ? o : -o;
          break;
        }
        case 13:
          y += (f - 1) * TileSpeeds[static_cast<size_t>(index)];
          break;
        case 14:
          y -= f * TileSpeeds[static_cast<size_t>(index)];
          break;
        default:
          break;
      }
      // Moving tiles leave the screen, so their copies are clipped.
      kx_Clipper_Blt(frame, tile, x, y, whole);
    }
  }
}

// Draws one frame of the running kind and moves the counter by one; the last frame runs the
// pending step. Wherever a step may have started a new transition, the fields are left as that
// start set them.
void TForm1::Transition() {
  const int f = TransitionFrame;
  const uint8_t kind = TransitionKind;
  switch (kind) {
    case 1:
      if (f > 15) return;
      // The black gets denser by 12 a frame, up to 180 of 255 at frame 15.
      if (!PlayerInScene(kStarScene)) Darken(f * 12);
      if (f == 15) {
        // Turning point: the darkest picture stays on the screen as the still picture,
        // unless the step went on to a transition of its own.
        const bool restarted = RunPendingStep();
        CopyBufToStillBuf();
        if (restarted) return;
        StillShown = 1;
        TransitionKind = 0;
        TransitionFrame = 0;
        return;
      }
      TransitionFrame = static_cast<uint8_t>(f + 1);
      return;
    case 2:
    case 254:
      if (f > 15) return;
      if (!PlayerInScene(kStarScene) && f > 0) Darken(f * 12);
      // Kind 254 runs its step on the way, at darkness 120; kind 2 keeps it for the end.
      if (kind == 254 && f == 10 && RunPendingStep()) return;
      if (f <= 1) {
        EndTransition();
        return;
      }
      TransitionFrame = static_cast<uint8_t>(f - 1);
      return;
    case 255:
      // Kind 255 draws nothing: it waits through frames 4, 3 and 2 and ends at 1.
      if (f <= 1) {
        EndTransition();
        return;
      }
      TransitionFrame = static_cast<uint8_t>(f - 1);
      return;
    case 3:
    case 4:
    case 5:
    case 6: {
      const bool counting_up = kind == 3 || kind == 5;
      // The picture is taken once, at the first frame of either direction, and the frame is then
      // cleared so that nothing shows around the scaled copy.
      if (f == (counting_up ? 1 : 20)) {
        CopyBufToStillBuf();
        ClearFrameBuffer();
        StillShown = 1;
      }
      if (kind <= 4) {
        // At frame 20 d is 300 and the picture is squeezed into rows 300 to 301; the added 1 keeps
        // that last line from vanishing.
        const int d = RoundEven(Ease(f) * f * 15);
        ScaleStill(TRect{0, d, kWidth, kHeight - d + 1});
      } else {
        const int e = RoundEven(Ease(f) * f * 20);
        const int g = RoundEven(Ease(f) * f * 20 + 1);
        ScaleStill(TRect{e, 0, kWidth - g, kHeight});
      }
      if (f == (counting_up ? 20 : 1)) {
        // Released before the step runs, so that a still picture taken by the step survives.
        ReleaseStillBuffer();
        EndTransition();
        return;
      }
      TransitionFrame = static_cast<uint8_t>(counting_up ? f + 1 : f - 1);
      return;
    }
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
    case 14: {
      const bool counting_up = kind % 2 == 1;
      if (f == (counting_up ? 1 : 20)) {
        CopyBufToGridBuf();
        if (kind == 13 || kind == 14) {
          for (int index = 0; index < kTileCount; ++index) {
            const int j = index % kTileRows;
            const auto chance = static_cast<int32_t>(platform::GetClock().Random(4));
            // With a chance of 2, row 5 gets speed 40 in kind 13 and 30 in kind 14.
            TileSpeeds[static_cast<size_t>(index)] =
                kind == 13 ? chance * 10 + 30 - 2 * j : chance * 10 + 2 * j;
          }
        }
        ClearFrameBuffer();
        StillShown = 1;
      }
      DrawTiles(f);
      if (f == (counting_up ? 20 : 1)) {
        // The tiles go before the step runs, as the step may fill the grid again.
        freeGridBuf();
        EndTransition();
        return;
      }
      TransitionFrame = static_cast<uint8_t>(counting_up ? f + 1 : f - 1);
      return;
    }
    default:
      return;
  }
}

void TForm1::CopyBufToStillBuf() {
  // The assignment frees the previous picture, so StillBuffer has to be set anew right after it.
  stillBuffer_ = std::make_unique<uint16_t[]>(kFramePixels);
  StillBuffer = stillBuffer_.get();
  kx_Normal_Blt(PackedTarget(StillBuffer, kWidth, kHeight), FrameTarget(), 0, 0, kWholeFrame);
}

void TForm1::CopyStillToFrame() {
  if (StillBuffer) kx_Normal_Blt(FrameTarget(), Still(), 0, 0, kWholeFrame);
}

void TForm1::ReleaseStillBuffer() {
  StillBuffer = nullptr;
  stillBuffer_.reset();
}

void TForm1::CopyBufToGridBuf() {
  for (int i = 0; i < kTileColumns; ++i) {
    for (int j = 0; j < kTileRows; ++j) {
      auto& tile = tiles_[static_cast<size_t>(i * kTileRows + j)];
      tile = std::make_unique<uint16_t[]>(static_cast<size_t>(kTileSize) * kTileSize);
      kx_Normal_Blt(PackedTarget(tile.get(), kTileSize, kTileSize), FrameTarget(), 0, 0,
                    TRect{kTileSize * i, kTileSize * j, kTileSize * i + kTileSize,
                          kTileSize * j + kTileSize});
    }
  }
}

void TForm1::freeGridBuf() {
  for (auto& tile : tiles_) tile.reset();
}

// A step takes 40 off the width and 30 off the height and so keeps 4:3; nine steps turn 800 by 600
// into 440 by 330.
void TForm1::ShrinkView() {
  if (ZoomSteps >= 9) return;
  ++ZoomSteps;
  ViewRect.Left += 20;
  ViewRect.Right -= 20;
  ViewRect.Top += 15;
  ViewRect.Bottom -= 15;
}

void TForm1::GrowView() {
  if (ZoomSteps == 0) return;
  --ZoomSteps;
  ViewRect.Left -= 20;
  ViewRect.Right += 20;
  ViewRect.Top -= 15;
  ViewRect.Bottom += 15;
  // A view at the edge grows past it, for example from 0..760 to -20..780, and has to be moved
  // back inside.
  ViewRect = SlideIntoFrame(ViewRect, kWidth, kHeight);
}

void TForm1::DrawReducedView(const TRect& r) {
  platform::Display* display = Display();
  if (!display || !display->CanDraw()) return;
  // The part r is stretched over the whole back surface; the frame may be cleared only after this
  // copy.
  kx_Reduce_Blt(backSurface_, FrameTarget(), kWholeFrame, r);
  ClearFrameBuffer();
}

void TForm1::EdgeScrollView(int mouseX, int mouseY) {
  if (ZoomSteps == 0) return;
  if (mouseX >= 0 && mouseX <= 10) ViewLeft();
  if (mouseX >= 790 && mouseX <= 800) ViewRight();
  if (mouseY >= 0 && mouseY <= 10) ViewUp();
  if (mouseY >= 590 && mouseY <= 600) ViewDown();
}

// The four moves shift both edges alike, so the size stays, and refuse a step that would cross the
// frame: from Top 15 the view goes to 5 and no further.
void TForm1::ViewLeft() {
  if (ViewRect.Left - 10 < 0) return;
  ViewRect.Left -= 10;
  ViewRect.Right -= 10;
}

void TForm1::ViewRight() {
  if (ViewRect.Right + 10 > kWidth) return;
  ViewRect.Left += 10;
  ViewRect.Right += 10;
}

void TForm1::ViewUp() {
  if (ViewRect.Top - 10 < 0) return;
  ViewRect.Top -= 10;
  ViewRect.Bottom -= 10;
}

void TForm1::ViewDown() {
  if (ViewRect.Bottom + 10 > kHeight) return;
  ViewRect.Top += 10;
  ViewRect.Bottom += 10;
}

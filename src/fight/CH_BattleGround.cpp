/*
 * Moves the camera over a battle's ground and draws the ground's three layers. Load fetches the
 * pictures named by a scene record and sets the view to its home; pans and paths then shift the
 * camera and MiddleX by elapsed clock time, and Draw places the layers from those fields. BeginPan
 * fixes the distances PanDX and PanDY, which PanStep, PanArrived and both follow steps read to
 * tell the longer axis from the shorter, so it has to come before them. A scripted path starts
 * with ResetPath and advances through repeated calls of RunPath or JumpPath.
 */
#include "fight/CH_BattleGround.h"

#include <algorithm>
#include <cmath>

#include "fight/DZ_Fight.h"
#include "graphics/StepToward.h"
#include "graphics/kx_draw.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "platform/clock.h"
#include "support/guarded.h"
#include "support/numeric_helpers.h"
#include "world/AC_SceneData.h"
#include "world/CY_Map.h"

std::unique_ptr<CH_TBattleGround> g_BattleGround;

namespace {

constexpr uint16_t kGroundSceneBase = 59000;
constexpr uint16_t kFallbackGroundScene = 59081;
// Index of the backdrop's name in BattlePicNames: Load appends the names in layer order 1, 2, 3,
// so layer 3 lands at index 2.
constexpr size_t kBackdropEntry = 2;

// Ticks are held as doubles so that the difference of two of them is a signed number of
// milliseconds that can be multiplied by a speed in pixels per millisecond.
double BattleGroundNow() {
  return platform::GetClock().GetTickCount();
}

// Moves `value` toward `target` by `step` without stopping on it.
int32_t StepPast(int32_t value, int32_t target, int32_t step) {
  // From 98 toward 100 by 5 this gives 103, and the next call gives 98 again; a value rests only
  // when it hits the target exactly.
  if (value < target) return value + step;
  if (value > target) return value - step;
  return value;
}

}  // namespace

CH_TBattleGround::CH_TBattleGround(int32_t screenWidth, int32_t screenHeight) {
  BattleScreenWidth = screenWidth;
  BattleScreenHeight = screenHeight;
  BattleScreenCentreX = screenWidth / 2;
  BattleScreenCentreY = screenHeight / 2;
  // The clocks start at the present tick, otherwise the first step would measure its time from
  // zero and leap.
  StepStartTick = PanTickX = PanTickY = BattleGroundNow();
}

void CH_TBattleGround::Load(uint16_t groundId) {
  FrontTop = 0;
  MiddleTop = 0;
  TSceneRecord record;
  if (FSceneData) {
    // The sum is cut to 16 bits: ground 81 gives 59081, while 7000 would give 66000 and wrap to
    // 464. Index 0 is treated as not found.
    uint16_t index = FSceneData->IndexOfId(static_cast<uint16_t>(groundId + kGroundSceneBase));
    if (index == 0) index = FSceneData->IndexOfId(kFallbackGroundScene);
    record = FSceneData->Record(index);
  }
  FrontTop = record.FightGroundValue;
  MiddleTop = record.MiniGameValue;
  // Has to be set before the layers are loaded, because LoadLayer hands Tint to LoadFromMrg.
  Tint = Map ? Map->AmbientColour() : 0;
  // The fight manager keeps the names for the pictures' release after the ground is gone.
  std::vector<std::string>* names = g_FightManage ? &g_FightManage->BattlePicNames : nullptr;
  if (names) names->clear();
  for (int layer = 1; layer <= 3; ++layer) {
    const std::string name = std::to_string(record.BattleLayers[static_cast<size_t>(layer - 1)]);
    if (names) names->push_back(name);
    LoadLayer(name, layer);
  }
  ResetView();
  SetHome(kBattleHomeX, kBattleHomeY);
}

// Looks the picture up by name, loads it if it is missing and looks it up again; an index still
// below 0 after that marks the layer absent with size 0. The backdrop goes through the JPEG calls
// of the cache, the other two layers through the plain picture calls.
void CH_TBattleGround::LoadLayer(const std::string& name, int layer) {
  int32_t index = -1;
  int32_t width = 0;
  int32_t height = 0;
  const bool loaded = Guarded("CH_TBattleGround.LoadLayer", [&] {
    if (!CachePicDB) return;
    if (layer == 3) {
      index = CachePicDB->GetJpgIndex(name);
      if (index < 0) {
        CachePicDB->LoadFromMrg(name, 1, true, Tint);
        index = CachePicDB->GetJpgIndex(name);
      }
      if (index >= 0) {
        width = CachePicDB->GetJpgWidth(index);
        height = CachePicDB->GetJpgHeight(index);
      }
      return;
    }
    index = CachePicDB->GetPicIndex(name);
    if (index < 0) {
      CachePicDB->LoadFromMrg(name, 0, true, Tint);
      index = CachePicDB->GetPicIndex(name);
    }
    if (index >= 0) {
      width = CachePicDB->GetPicWidth(index);
      height = CachePicDB->GetPicHeight(index);
    }
  });
  // The failure may have come after index or a size was already set, so they are cleared together
  // and the layer counts as absent.
  if (!loaded) {
    index = -1;
    width = height = 0;
  }
  const bool present = index >= 0;
  if (!present) width = height = 0;
  switch (layer) {
    case 1:
      FrontPic = index;
      FrontWidth = width;
      FrontHeight = height;
      FrontPresent = present;
      FrontRect = TRect{0, 0, width, height};
      break;
    case 2:
      MiddlePic = index;
      MiddleWidth = width;
      MiddleHeight = height;
      MiddlePresent = present;
      MiddleRect = TRect{0, 0, width, height};
      break;
    case 3:
      BackPic = index;
      BackWidth = width;
      BackHeight = height;
      BackPresent = present;
      break;
    default:
      break;
  }
  Loaded = 1;
  // What was kept of the ground was made with the layers as they were.
  Composed = TComposedGround{};
}

void CH_TBattleGround::ForgetKept() {
  Backdrop = TBackdropCopy{};
  Composed = TComposedGround{};
}

void CH_TBattleGround::ResetView() {
  FrontRect = TRect{0, 0, FrontWidth, FrontHeight};
  MiddleRect = TRect{0, 0, MiddleWidth, MiddleHeight};
  ViewRect = TRect{kBattleHomeX, kBattleHomeY, kBattleHomeX + BattleScreenWidth,
                   kBattleHomeY + BattleScreenHeight};
  SetCamera(kBattleHomeX, kBattleHomeY);
  // The middle band starts level with the home view and drifts from the camera afterwards: a
  // sideways pan of 90 pixels shifts MiddleX by about 60.
  MiddleX = kBattleHomeX;
}

// Rewinds the run through the path but leaves the path itself alone: PathPoint, PathSpeed,
// PathWait and PathCount keep what they hold. Clearing PanSet lets the next BeginPan take new end
// points.
void CH_TBattleGround::ResetPath() {
  PathStep = 1;
  Arrived = false;
  Moving = true;
  StepStartTick = PanTickX = PanTickY = BattleGroundNow();
  PanSet = false;
  ReturnHome = false;
  // Without this the jump-cut mode would never take its first cut.
  JumpArmed = true;
  JumpDone = false;
}

void CH_TBattleGround::SetCamera(int32_t x, int32_t y) {
  // For a screen of 800 x 600 the camera ranges over 0..864 and 0..232. The inner max keeps the
  // upper bound from falling below 0 on a screen larger than the ground, since std::clamp requires
  // ordered bounds; the camera then stays at 0.
  CameraX = std::clamp(x, 0, std::max(0, kBattleGroundWidth - BattleScreenWidth));
  CameraY = std::clamp(y, 0, std::max(0, kBattleGroundHeight - BattleScreenHeight));
}

void CH_TBattleGround::SetHome(int32_t x, int32_t y) {
  HomeX = x;
  HomeY = y;
}

void CH_TBattleGround::BeginPan(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) {
  // RunPath calls this on every moving frame with the current camera as the start; only the first
  // call may count, or the distances would shrink while the pan runs.
  if (PanSet) return;
  PanFromX = fromX;
  PanFromY = fromY;
  PanToX = toX;
  PanToY = toY;
  PanDX = std::abs(fromX - toX);
  PanDY = std::abs(fromY - toY);
  PanSet = true;
}

double CH_TBattleGround::PathStepSpeed() const {
  // PathStep can run one past the last element, to 21, when a path uses all 20 steps.
  return PathStep <= kBattlePathSteps ? PathSpeed[PathStep] : 0;
}

void CH_TBattleGround::PanStep(double speed) {
  double s = speed;
  if (s == 0) {
    s = PathStepSpeed();
    if (ReturnHome) {
      PanToX = HomeX;
      PanToY = HomeY;
      ReturnHome = false;
    }
  }
  const double now = BattleGroundNow();
  const double dt = now - PanTickX;
  PanTickX = now;
  int32_t d = RoundToInt(dt * s);
  int32_t e = RoundToInt(dt * s / 1.5);
  if (PanDX < PanDY) {
    // Adding 0.0001 also makes this a floating-point division; dividing the two integers would
    // give 0 here.
    const double r = PanDX / (PanDY + 0.0001);
    d = RoundToInt(d * r);
    e = RoundToInt(e * r);
  }
  int32_t x = CameraX;
  if (PanFromX < PanToX) {
    const int32_t before = MiddleX;
    MiddleX += e;
    x += d;
    if (x >= PanToX) {
      x = PanToX;
      // On the step that reaches the target the camera moves less than d, so the middle band's
      // full step e is taken back.
      MiddleX = before;
    }
  } else if (PanFromX > PanToX) {
    const int32_t before = MiddleX;
    MiddleX -= e;
    x -= d;
    if (x <= PanToX) {
      x = PanToX;
      MiddleX = before;
    }
  }
  const double dty = now - PanTickY;
  PanTickY = now;
  const int32_t l = RoundToInt(dty * s);
  int32_t y = CameraY;
  if (PanFromY != PanToY) {
    const int32_t step = PanDX >= PanDY ? RoundToInt(l * PanDY / (PanDX + 0.0001)) : l;
    y = StepAxisToward(y, PanToY, step);
  }
  SetCamera(x, y);
}

bool CH_TBattleGround::PanArrived() const {
  // Only the longer axis is tested, as rounding can leave the shorter one slightly off. The
  // comparison is exact, so the target on that axis must lie within the range SetCamera allows.
  return PanDX >= PanDY ? CameraX == PanToX : CameraY == PanToY;
}

// Each step pans to its point, then waits, then hands over to the next. The call that ends the
// last wait still returns 0; the call after it returns PathCount + 1.
uint8_t CH_TBattleGround::RunPath(uint8_t counter) {
  if (PathStep > PathCount) return PathStep;
  if (Moving) {
    const TPoint& point = PathPoint[std::min<size_t>(PathStep, kBattlePathSteps)];
    BeginPan(CameraX, CameraY, point.X, point.Y);
    PanStep(0);
    if (PanArrived()) {
      Arrived = true;
      Moving = false;
      // Lets the next step's BeginPan start from where the camera now stands.
      PanSet = false;
      StepStartTick = BattleGroundNow();
    }
  }
  if (Arrived && StepWaitDone(counter)) {
    ++PathStep;
    Arrived = false;
    Moving = true;
    // The pan clocks stood still during the wait. Without this restart a wait of 500 ms before a
    // step of speed 0.6 would throw the camera 300 pixels in one frame.
    PanTickX = PanTickY = BattleGroundNow();
  }
  return 0;
}

// Cuts once per step to put the point at the screen's centre, as far as SetCamera's limits allow,
// then holds until the step's wait is over. JumpArmed and JumpDone keep repeated calls from
// cutting again within a step.
void CH_TBattleGround::JumpPath(int32_t x, int32_t y, uint8_t counter) {
  if (PathStep > PathCount) return;
  if (JumpArmed) {
    SetCamera(x - BattleScreenCentreX, y - BattleScreenCentreY);
    JumpArmed = false;
    JumpDone = true;
  }
  if (JumpDone && StepWaitDone(counter)) {
    JumpArmed = true;
    JumpDone = false;
    ++PathStep;
    StepStartTick = BattleGroundNow();
  }
}

bool CH_TBattleGround::StepWaitDone(uint8_t counter) const {
  // A wait of 100 counts motion steps, while 101 means 101 milliseconds; 0 is over at once.
  const int32_t wait = PathStep <= kBattlePathSteps ? PathWait[PathStep] : 0;
  if (wait >= 1 && wait <= 100) return counter >= wait;
  return BattleGroundNow() - StepStartTick >= wait;
}

// Returns the new position without moving the camera, but does shift MiddleX itself, so one call
// per frame is enough. Over 50 ms with speed class 0 the position moves 30 pixels and the middle
// band 15. On the longer axis the position stops at the target; on the shorter it is scaled by the
// pan's ratio and may pass it. Other kinds or classes give a step of 0.
int32_t CH_TBattleGround::FollowStepX(int32_t a, int32_t b, double lastTick, int32_t delay,
                                      int kind, int speedClass) {
  const double now = BattleGroundNow();
  // The delay is taken off the elapsed time, so calls should begin once it has run out; before
  // that t is negative.
  const double t = delay > 0 && kind != 2 ? now - lastTick - delay : now - lastTick;
  int32_t l = 0;
  int32_t h = 0;
  if (kind == 1) {
    l = RoundToInt(FollowSpeed / 2 * t);
    h = RoundToInt(FollowSpeed * t);
  } else if ((kind == 0 || kind == 2) && speedClass == 0) {
    l = RoundToInt(0.3 * t);
    h = RoundToInt(0.6 * t);
  } else if ((kind == 0 || kind == 2) && speedClass == 1) {
    l = RoundToInt(0.4 * t);
    h = RoundToInt(0.8 * t);
  }
  if (a == b) return a;
  if (PanDX >= PanDY) {
    const int32_t before = MiddleX;
    if (a < b) {
      MiddleX += l;
      a += h;
      if (a > b) {
        a = b;
        MiddleX = before;
      }
    } else {
      MiddleX -= l;
      a -= h;
      if (a < b) {
        a = b;
        MiddleX = before;
      }
    }
    return a;
  }
  const double r = PanDX / (PanDY + 0.0001);
  const int32_t direction = a < b ? 1 : -1;
  MiddleX += direction * RoundToInt(l * r);
  return a + direction * RoundToInt(h * r);
}

int32_t CH_TBattleGround::FollowStepY(int32_t a, int32_t b, double lastTick, int32_t delay,
                                      int kind, int speedClass) {
  const double now = BattleGroundNow();
  const double t = delay > 0 && kind != 2 ? now - lastTick - delay : now - lastTick;
  int32_t f = 0;
  if (kind == 1) {
    f = RoundToInt(FollowSpeed * t);
  } else if ((kind == 0 || kind == 2) && speedClass == 0) {
    f = RoundToInt(0.6 * t);
  } else if ((kind == 0 || kind == 2) && speedClass == 1) {
    f = RoundToInt(0.8 * t);
  }
  if (PanDY >= PanDX) return StepAxisToward(a, b, f);
  // With distances of 200 across and 100 down, a step of 10 becomes 5 here.
  return StepPast(a, b, RoundToInt(PanDY / (PanDX + 0.0001) * f));
}

void CH_TBattleGround::GetShakeOffset(uint8_t divisor, int32_t& x, int32_t& y) const {
  if (divisor == 0) return;
  const int32_t shakeX = g_FightField ? g_FightField->ShakeX : 0;
  const int32_t shakeY = g_FightField ? g_FightField->ShakeY : 0;
  x = shakeX / divisor;
  y = shakeY / divisor;
}

bool CH_TBattleGround::BackdropCovers(const TDrawTarget& target) const {
  if (!BackPresent || target.Width <= 0 || target.Height <= 0) return false;
  const int64_t width = CachePicDB->GetJpgWidth(BackPic);
  const int64_t height = CachePicDB->GetJpgHeight(BackPic);
  // The backdrop is drawn shifted by the home point, so only what lies right of and below it
  // counts: a picture of 1664 x 832 at home 432, 232 leaves 1232 x 600, just high enough for a
  // frame of 600.
  return HomeX >= 0 && HomeY >= 0 && width - HomeX >= target.Width &&
         height - HomeY >= target.Height;
}

void CH_TBattleGround::DrawBackdropCopy(const TDrawTarget& target, uint32_t fade) {
  TBackdropCopy& copy = Backdrop;
  if (copy.Width != target.Width || copy.Height != target.Height || copy.Pic != BackPic ||
      copy.X != HomeX || copy.Y != HomeY || copy.Tint != Tint) {
    // Emptied first and described only after DrawJpg returns: a draw that throws leaves Width at
    // 0, which matches no frame let through by BackdropCovers, so the next frame tries again.
    copy = TBackdropCopy{};
    copy.Pixels.assign(static_cast<size_t>(target.Width) * target.Height, 0);
    CachePicDB->DrawJpg(BackPic, -HomeX, -HomeY, Tint, true,
                        PackedTarget(copy.Pixels.data(), target.Width, target.Height));
    copy.Width = target.Width;
    copy.Height = target.Height;
    copy.Pic = BackPic;
    copy.X = HomeX;
    copy.Y = HomeY;
    copy.Tint = Tint;
  }
  const TRect whole{0, 0, copy.Width, copy.Height};
  const int is565 = kx_Bit16Is565();
  bool kept = fade != 0 && !copy.Faded.empty() && copy.FadedBy == fade && copy.FadedIs565 == is565;
  // LastFade still holds the previous frame's fade, so equality means the same fade came twice
  // running and a faded copy is worth making.
  if (fade != 0 && !kept && fade == copy.LastFade) {
    copy.Faded = copy.Pixels;
    kx_Clipper_Alpha_Fill(PackedTarget(copy.Faded.data(), copy.Width, copy.Height), whole, fade);
    copy.FadedBy = fade;
    copy.FadedIs565 = is565;
    kept = true;
  }
  copy.LastFade = fade;
  kx_Clipper_Blt(
      target, PackedSource(kept ? copy.Faded.data() : copy.Pixels.data(), copy.Width, copy.Height),
      0, 0, whole);
  if (fade != 0 && !kept) kx_Clipper_Alpha_Fill(target, whole, fade);
}

CH_TBattleGround::TGroundKey CH_TBattleGround::GroundKey(const TDrawTarget& target, uint32_t fade,
                                                         int32_t middleX, int32_t middleY,
                                                         int32_t frontX, int32_t frontY) const {
  TGroundKey key;
  key.Width = target.Width;
  key.Height = target.Height;
  key.Generation = CachePicDB->Generation();
  key.BackPic = BackPic;
  key.HomeX = HomeX;
  key.HomeY = HomeY;
  key.Tint = Tint;
  key.Fade = fade;
  key.Is565 = kx_Bit16Is565();
  // An absent layer keeps the default key, so a changing position for it does not stop two frames
  // from matching.
  if (MiddlePresent) {
    key.Middle = {true, MiddlePic, CachePicDB->PicPixelsStamp(MiddlePic), middleX, middleY};
  }
  if (FrontPresent) {
    key.Front = {true, FrontPic, CachePicDB->PicPixelsStamp(FrontPic), frontX, frontY};
  }
  return key;
}

bool CH_TBattleGround::DrawLayers(const TDrawTarget& target, uint32_t fade, bool fused,
                                  int32_t middleX, int32_t middleY, int32_t frontX,
                                  int32_t frontY) {
  // The fade laid on as the layers are drawn reaches the whole frame only where the backdrop
  // covers it and the frame lies within the fade's 800 x 600.
  const uint32_t layerFade = fused ? fade : 0;
  bool backdrop = true;
  if (fused) {
    backdrop = Guarded("CH_TBattleGround.Draw", [&] { DrawBackdropCopy(target, fade); });
  } else if (BackPresent) {
    Guarded("CH_TBattleGround.Draw",
            [&] { CachePicDB->DrawJpg(BackPic, -HomeX, -HomeY, Tint, true, target); });
  }
  if (MiddlePresent) CachePicDB->DrawPicToBufFaded(MiddlePic, middleX, middleY, layerFade, target);
  if (FrontPresent) CachePicDB->DrawPicToBufFaded(FrontPic, frontX, frontY, layerFade, target);
  if (!fused && fade != 0) kx_Clipper_Alpha_Fill(target, TRect{0, 0, 800, 600}, fade);
  return backdrop;
}

void CH_TBattleGround::Draw(const TDrawTarget& target, uint32_t fade) {
  if (!CachePicDB) return;
  // Fades of weight 0 become one value, so they skip the fill and give equal keys whatever their
  // colour.
  if ((fade >> 24) == 0) fade = 0;
  const bool shaking = g_FightField && g_FightField->Shaking != 0;
  // Where each layer lies: the middle band shakes by half the shake, the front strip by all
  // of it; standing still, the front strip never rises above its place at the home view.
  int32_t sx = 0;
  int32_t sy = 0;
  int32_t middleX = -MiddleX;
  int32_t middleY = MiddleTop - CameraY;
  int32_t frontX = -CameraX;
  int32_t frontY = std::max(FrontTop - CameraY, FrontTop - kBattleHomeY);
  if (shaking) {
    GetShakeOffset(2, sx, sy);
    middleX = sx - MiddleX;
    middleY = MiddleTop + sy - CameraY;
    // The same two variables are reused, so the middle band must be placed before this call. A
    // ShakeX of -5 moves the middle band by -2 and the front strip by -5.
    GetShakeOffset(1, sx, sy);
    frontX = sx - CameraX;
    frontY = FrontTop + sy - CameraY;
  }
  const bool fused = target.Width <= 800 && target.Height <= 600 && BackdropCovers(target);
  TComposedGround& composed = Composed;
  if (!fused) {
    // A frame drawn this way breaks the run: two matching covered frames must follow each other
    // before a ground is kept.
    composed.HasLastKey = false;
    DrawLayers(target, fade, false, middleX, middleY, frontX, frontY);
    return;
  }
  // The whole frame is the ground's: the backdrop covers it and every layer pixel is the last
  // one drawn there, so a kept ground of the same key is the same pixels.
  const TGroundKey key = GroundKey(target, fade, middleX, middleY, frontX, frontY);
  const TRect whole{0, 0, key.Width, key.Height};
  if (composed.Valid && composed.Key == key) {
    kx_Clipper_Blt(target, PackedSource(composed.Pixels.data(), key.Width, key.Height), 0, 0,
                   whole);
    return;
  }
  const bool drawn = DrawLayers(target, fade, true, middleX, middleY, frontX, frontY);
  if (drawn && composed.HasLastKey && composed.LastKey == key) {
    // The frame is copied back right after the layers are drawn, while it holds nothing but the
    // ground. If the copy fails, Valid becomes false and the buffer is not used.
    composed.Valid = Guarded("CH_TBattleGround.Draw", [&] {
      composed.Pixels.assign(static_cast<size_t>(key.Width) * key.Height, 0);
      kx_Clipper_Blt(PackedTarget(composed.Pixels.data(), key.Width, key.Height), target, 0, 0,
                     whole);
      composed.Key = key;
    });
  }
  composed.LastKey = key;
  // A frame whose backdrop failed does not count as the first of a matching pair.
  composed.HasLastKey = drawn;
}

// Finds the pictures again by name, since the ground that held their indices may be gone. The
// entry's position decides which lookup and release apply, and a layer number of 0 is skipped.
void TFightManage::ReleaseBattlePictures() {
  for (size_t n = BattlePicNames.size(); n-- > 0;) {
    const std::string& name = BattlePicNames[n];
    if (name != "0" && CachePicDB) {
      if (n == kBackdropEntry) {
        const int jpg = CachePicDB->GetJpgIndex(name);
        if (jpg >= 0) CachePicDB->FreeJpg(jpg);
      } else {
        const int index = CachePicDB->FindPicIndex(name);
        if (index >= 0) CachePicDB->ReleasePic(index);
      }
    }
  }
  BattlePicNames.clear();
}

// The ground's edges are tested first. With the camera at 0 and a screen 800 wide, a mover at 300
// gets 1, and so does one at 500 heading left. Away from the edges a mover exactly at the centre
// gets 0.
uint8_t CH_TBattleGround::SelfPanX(int32_t pos, bool left, bool right) const {
  const int32_t centre = BattleScreenCentreX;
  const int32_t screen = pos - CameraX;
  if (CameraX <= 0 && (screen < centre || left)) return 1;
  if (CameraX + BattleScreenWidth >= FrontWidth &&
      (pos > CameraX + centre || (pos == CameraX + centre && right))) {
    return 2;
  }
  if (pos < FrontWidth / 2 && screen < centre && !left) return 1;
  if (screen > centre && !right) return 2;
  return 0;
}

// Unlike SelfPanX, the tests away from the edges need the heading flag itself to be set, so a
// mover with neither flag gets 0 there. The lift counts only at the top edge: with the camera at
// 0, a centre of 300 and a lift of 30, a mover at 320 counts as 290 and gets 3.
uint8_t CH_TBattleGround::SelfPanY(int32_t pos, bool up, bool down, int32_t lift) const {
  const int32_t centre = BattleScreenCentreY;
  const int32_t screen = pos - CameraY;
  if (CameraY <= 0 && (screen - lift < centre || (screen - lift == centre && up))) return 3;
  if (CameraY + BattleScreenHeight >= FrontHeight &&
      (pos > CameraY + centre || (pos == CameraY + centre && down))) {
    return 4;
  }
  if (screen < centre && down) return 3;
  if (screen > centre && up) return 4;
  return 0;
}

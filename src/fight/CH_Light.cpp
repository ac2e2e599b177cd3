/*
 * Runs one effect sprite: a picture strip stepped through its frames while the sprite stands,
 * follows a path or flies in an arc. Setup leaves it waiting in state 0; Update starts it once its
 * delay is over, then animates and moves it in state 1 until the animation or a finished flight
 * sets state 2. Movement works on the ground position and derives the screen position and the
 * bounds by which Draw places the picture. Names of pictures loaded here go to the fight manager,
 * which releases them together.
 */
#include "fight/CH_Light.h"

#include <algorithm>
#include <cmath>

#include "fight/CH_BattleGround.h"
#include "fight/CH_MotionSkill.h"
#include "fight/DZ_Fight.h"
#include "graphics/StepToward.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "platform/clock.h"
#include "support/guarded.h"
#include "support/numeric_helpers.h"

namespace {

constexpr int32_t kLastStepDelay = 100;
constexpr int32_t kTranslucentLevel = 30;
// Beyond this corner of the screen nothing of a sprite is drawn.
constexpr int32_t kDrawLimitX = 832;
constexpr int32_t kDrawLimitY = 640;
constexpr uint16_t kTranslucentMark = 1;

double LightNow() {
  return platform::GetClock().GetTickCount();
}

int32_t CameraX() {
  return g_BattleGround ? g_BattleGround->CameraX : 0;
}

int32_t CameraY() {
  return g_BattleGround ? g_BattleGround->CameraY : 0;
}

}  // namespace

// Each index is looked up by name just before its release, and names no longer cached are skipped.
// The list is emptied even without a cache.
void TFightManage::ReleaseEffectPictures() {
  for (size_t n = EffectPicNames.size(); n-- > 0;) {
    if (!CachePicDB) break;
    const int index = CachePicDB->FindPicIndex(EffectPicNames[n]);
    if (index >= 0) CachePicDB->ReleasePic(index);
  }
  EffectPicNames.clear();
}

// Takes the steepness `e` of the flight and returns a picture number, or 0 to keep the present
// one. Limits are exclusive: 0.5 going up falls in the 0.707 band and gives 14 for side 1, 2 for
// side 0.
int DirectionBand(double e, bool movingUp, uint8_t arcSide) {
  struct TBand {
    double Below;
    int Side1Up, Side1Down, Side0Up, Side0Down;
  };
  static constexpr TBand kBands[] = {
      {0.1, 16, 8, 16, 8},
      {0.25, 15, 9, 1, 7},
      {0.707, 14, 10, 2, 6},
      {0.866, 13, 11, 3, 5},
  };
  if (e < 0) return 0;
  for (const TBand& band : kBands) {
    if (e >= band.Below) continue;
    if (arcSide == 1) return movingUp ? band.Side1Up : band.Side1Down;
    return movingUp ? band.Side0Up : band.Side0Down;
  }
  return 0;
}

CH_TLight::CH_TLight() {
  FrameTick = MoveTickX = MoveTickY = StartTick = LightNow();
}

void CH_TLight::Reset() {
  SegmentSet = false;
  PathIndex = 1;
  LoopCounter = 1;
  FrameTick = MoveTickX = MoveTickY = StartTick = LightNow();
}

// Frames lie one below another in the strip, so 400 pixels and 8 frames give 50 each. StartTick is
// not set here: a delay in milliseconds runs from construction or the last Reset.
void CH_TLight::Setup(uint8_t frameCount, uint8_t firstFrame, uint8_t lastFrame, int32_t startX,
                      int32_t startY, int32_t cameraX, int32_t cameraY, uint8_t alpha, double speed,
                      int32_t frameTime, uint8_t playMode, uint8_t pathMode, int32_t delay,
                      bool spare) {
  FrameCount = frameCount;
  FirstFrame = firstFrame;
  LastFrame = lastFrame;
  Alpha = alpha;
  Speed = speed;
  FrameTime = frameTime;
  PlayMode = playMode;
  PathMode = pathMode;
  Delay = delay;
  Spare = spare;
  CameraCopyX = cameraX;
  CameraCopyY = cameraY;
  if (PictureReady && FrameCount > 0) {
    FrameWidth = PictureWidth;
    FrameHeight = RoundToInt(static_cast<double>(PictureHeight) / FrameCount);
  }
  PosX = startX;
  PosY = startY;
  ScreenX = startX - cameraX;
  ScreenY = startY - cameraY;
  FollowBounds();
  Reverse = LastFrame < FirstFrame;
  CurrentFrame = FirstFrame;
  ShowFrame(CurrentFrame);
  State = 0;
}

// Asks the cache first and loads only on a miss. Only a picture loaded here is noted for release,
// so one that was already cached is not released with the effects. On failure the size is 0 and
// Draw shows nothing.
void CH_TLight::LoadPicture(const std::string& name) {
  int32_t index = -1;
  Guarded("CH_TLight.LoadPicture", [&] {
    if (!CachePicDB) return;
    index = CachePicDB->GetPicIndex(name);
    if (index >= 0) return;
    CachePicDB->LoadFromMrg(name, 0, true, 0);
    index = CachePicDB->GetPicIndex(name);
    if (index >= 0 && g_FightManage) g_FightManage->EffectPicNames.push_back(name);
  });
  Picture = index;
  if (index < 0) {
    PictureWidth = PictureHeight = 0;
    PictureReady = false;
    return;
  }
  // An index of 0 or more can only have come from CachePicDB, so the pointer is set here.
  PictureWidth = CachePicDB->GetPicWidth(index);
  PictureHeight = CachePicDB->GetPicHeight(index);
  Translucent = CachePicDB->GetPixel(index, 0, 0) == kTranslucentMark;
  PictureReady = true;
}

bool CH_TLight::FramesDue(int32_t interval, int32_t& frames) {
  const double elapsed = LightNow() - FrameTick;
  frames = 0;
  // A frame time of 0 moves one frame a step rather than counting without end.
  if (interval <= 0) {
    frames = 1;
    FrameTick = LightNow();
    return true;
  }
  if (elapsed < interval) return false;
  // Whole intervals passed: one late by two and a half moves two frames on, one exactly on
  // time moves one (counting it as none would freeze a strip whose time the frame clock
  // divides).
  frames = static_cast<int32_t>(std::floor(elapsed / interval));
  // The remainder is dropped: at 100 ms a frame, 250 ms give 2 frames and the next interval starts
  // now.
  FrameTick = LightNow();
  return true;
}

// Frames count from 1. A rounded height can overrun the picture: 103 pixels in 4 frames give 26
// each, so frame 4 would be 78 to 104 and is moved up to 77 to 103.
void CH_TLight::ShowFrame(int frame) {
  SourceRect = TRect{0, FrameHeight * (frame - 1), FrameWidth, FrameHeight * frame};
  if (SourceRect.Bottom > PictureHeight) {
    const int32_t up = SourceRect.Bottom - PictureHeight;
    SourceRect.Top -= up;
    SourceRect.Bottom -= up;
  }
}

// CurrentFrame is the next frame to show, not the one on screen. Past the last frame, mode 1
// starts again, mode 2 holds the last and mode 3 ends the sprite; mode 4 redraws the current frame
// without advancing.
void CH_TLight::Animate() {
  const int a = FirstFrame;
  const int b = LastFrame;
  const int f = FrameCount;
  int c = CurrentFrame;
  if (PlayMode == 4) {
    if (LightNow() - FrameTick > FrameTime) {
      FrameTick = LightNow();
      c = std::min(c, f);
      ShowFrame(c);
      CurrentFrame = static_cast<uint8_t>(std::max(c, 0));
    }
    return;
  }
  if (PlayMode < 1 || PlayMode > 3) return;
  const bool passed = Reverse ? c < b : c > b;
  if (passed) {
    if (PlayMode == 1) {
      // LoopCounter starts at 1, so with Loops at 3 the third pass makes it 4 and ends the sprite.
      // Loops of 0 repeats without end.
      if (Loops > 0) {
        ++LoopCounter;
        if (LoopCounter > Loops) {
          CurrentFrame = static_cast<uint8_t>(a);
          State = 2;
          return;
        }
      }
      c = a;
    } else if (PlayMode == 2) {
      c = b;
    } else {
      CurrentFrame = static_cast<uint8_t>(a);
      State = 2;
      return;
    }
  }
  int32_t k = 0;
  if (FramesDue(FrameTime, k)) {
    if (Reverse) {
      if (c == 0) c = 1;
      c = std::min(c, f);
      ShowFrame(c);
      c = std::max(c - k, 0);
    } else {
      c = std::min(c, f);
      ShowFrame(c);
      // A jump beyond the strip parks one past its end, so the next call sees the last frame as
      // passed: frame 7 of 8 moving 3 on becomes 9.
      c = c + k > f ? f + 1 : c + k;
    }
  }
  CurrentFrame = static_cast<uint8_t>(std::clamp(c, 0, 255));
}

// The order matters: an animation that ends here stops the move in the same call, and a sprite
// started here first moves on the next. A delay of 30 waits for motion step 30, one of 500 for 500
// ms.
void CH_TLight::Update(uint8_t counter) {
  if (State == 1) Animate();
  CameraCopyX = CameraX();
  CameraCopyY = CameraY();
  if (State == 1) Move();
  if (State != 0) return;
  const bool due =
      Delay >= 1 && Delay <= kLastStepDelay ? counter >= Delay : LightNow() - StartTick >= Delay;
  if (due) Start();
}

void CH_TLight::Start() {
  LoadPicture(PictureName);
  if (FrameCount > 0 && PictureReady) {
    FrameWidth = PictureWidth;
    FrameHeight = RoundToInt(static_cast<double>(PictureHeight) / FrameCount);
  }
  // The frame shown at setup had no size while the picture was not loaded; a sprite that
  // does not animate (play mode 0) would keep that empty frame.
  ShowFrame(CurrentFrame);
  State = 1;
  StartTick = LightNow();
  Reset();
}

void CH_TLight::PlaceOnScreen() {
  ScreenX = PosX - CameraX();
  ScreenY = PosY - CameraY();
  FollowBounds();
}

void CH_TLight::FollowBounds() {
  BoundLeft = ScreenX - FrameWidth / 2;
  BoundTop = ScreenY - FrameHeight / 2;
  BoundRight = ScreenX + FrameWidth / 2;
  BoundBottom = ScreenY + FrameHeight / 2;
}

void CH_TLight::StandAt(int32_t x, int32_t y) {
  PosX = x;
  PosY = y;
  PlaceOnScreen();
}

bool CH_TLight::OwnerLeads() const {
  const TFightHum* owner = g_FightField ? g_FightField->Fighter(OwnerSlot) : nullptr;
  return owner && owner->Leads != 0;
}

void CH_TLight::Move() {
  // The count is capped to the room in Path, and the lookup below clamps its index too.
  const int last = std::min<int>(PathCount, kLightPathPoints);
  const auto point = [this](int n) { return Path[static_cast<size_t>(std::clamp(n, 1, 10))]; };
  switch (PathMode) {
    case 0:
      StandAt(point(PathIndex).X, point(PathIndex).Y);
      return;
    case 1: {
      if (last < 2 || PathIndex >= last) return;
      const TPoint from = point(PathIndex);
      const TPoint to = point(PathIndex + 1);
      BeginSegment(from.X, from.Y, to.X, to.Y);
      Step();
      if (SegmentDone()) {
        ++PathIndex;
        SegmentSet = false;
      }
      // With 3 points the sprite runs 1 to 2, then 2 to 3, and then stands in mode 0, which also
      // puts it exactly on the last point.
      if (PathIndex >= last) PathMode = 0;
      return;
    }
    case 2: {
      if (PathIndex >= last) return;
      const TPoint from = point(PathIndex);
      const TPoint to = point(PathIndex + 1);
      BeginSegment(from.X, from.Y, to.X, to.Y);
      // The second character of the picture name picks the flight; with other characters the
      // sprite does not move.
      const char flight = PictureName.size() >= 2 ? PictureName[1] : '\0';
      if (flight == '1') {
        ArcFlight();
      } else if (flight == '5') {
        DirectionFlight();
      } else {
        return;
      }
      if (SegmentDone()) {
        PathIndex = static_cast<uint8_t>(std::min(PathIndex + 1, last));
        State = 2;
      }
      return;
    }
    default:
      return;
  }
}

void CH_TLight::BeginSegment(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) {
  if (SegmentSet) return;
  SegFromX = fromX;
  SegFromY = fromY;
  SegToX = toX;
  SegToY = toY;
  SegDX = std::abs(toX - fromX);
  SegDY = std::abs(toY - fromY);
  SegmentLength = RoundToInt(std::hypot(static_cast<double>(SegDX), static_cast<double>(SegDY)));
  SegmentSet = true;
}

// The longer axis decides, since rounding may leave the shorter one slightly off.
bool CH_TLight::SegmentDone() const {
  return SegDX >= SegDY ? PosX == SegToX : PosY == SegToY;
}

void CH_TLight::Step() {
  if (OwnerLeads() && CameraFollows) {
    CameraFollowStep();
  } else {
    PlainStep();
  }
}

// The longer axis takes the full distance, the shorter its share: spans 200 and 50 with 40 ms at
// 0.5 give 20 in x and 5 in y.
int32_t CH_TLight::OwnStepX(double now) {
  const double dt = now - MoveTickX;
  MoveTickX = now;
  const int32_t d = RoundToInt(dt * Speed);
  const int32_t step =
      SegDX >= SegDY ? d : RoundToInt(d * (SegDX / (static_cast<double>(SegDY) + 0.0001)));
  return StepAxisToward(PosX, SegToX, step);
}

int32_t CH_TLight::OwnStepY(double now) {
  const double dt = now - MoveTickY;
  MoveTickY = now;
  const int32_t d = RoundToInt(dt * Speed);
  const int32_t step =
      SegDY > SegDX ? d : RoundToInt(d * (SegDY / (static_cast<double>(SegDX) + 0.0001)));
  return StepAxisToward(PosY, SegToY, step);
}

void CH_TLight::PlainStep() {
  const double now = LightNow();
  PosX = OwnStepX(now);
  PosY = OwnStepY(now);
  PlaceOnScreen();
}

void CH_TLight::CameraFollowStep() {
  CH_TBattleGround* ground = g_BattleGround.get();
  if (!ground) {
    PlainStep();
    return;
  }
  // The ground needs the speed and spans before its pan and follow calls below.
  ground->FollowSpeed = Speed;
  ground->PanDX = SegDX;
  ground->PanDY = SegDY;
  CameraCopyX = ground->CameraX;
  CameraCopyY = ground->CameraY;
  const double now = LightNow();
  const int32_t centreX = ground->BattleScreenCentreX;
  const int32_t centreY = ground->BattleScreenCentreY;

  // Horizontally: near an edge of the ground, or on its way back to the centre, the sprite
  // crosses the screen by itself; otherwise the camera carries it.
  {
    const uint8_t flag = ground->SelfPanX(PosX, SegToX<SegFromX, SegToX> SegFromX);
    PanFlagX = flag;
    if (flag != 0) {
      PosX = OwnStepX(now);
      ScreenX = PosX - ground->CameraX;
    } else {
      const int32_t x = ground->FollowStepX(PosX, SegToX, MoveTickX, 0, 1, 0);
      ground->SetCamera(x - centreX, ground->CameraY);
      // No own step ran in this branch, so the clock is set here; otherwise the next one would
      // count this time again.
      MoveTickX = now;
      PosX = ground->CameraX + centreX;
      ScreenX = centreX;
    }
  }
  // Vertically the same with the upper and lower parts.
  {
    const uint8_t flag = ground->SelfPanY(PosY, SegToY<SegFromY, SegToY> SegFromY, 0);
    PanFlagY = flag;
    if (flag != 0) {
      // The own step is taken on the ground and shown less the camera, in the upper part
      // as in the lower.
      PosY = OwnStepY(now);
      ScreenY = PosY - ground->CameraY;
    } else {
      const int32_t y = ground->FollowStepY(PosY, SegToY, MoveTickY, 0, 1, 0);
      ground->SetCamera(ground->CameraX, y - centreY);
      MoveTickY = now;
      PosY = ground->CameraY + centreY;
      ScreenY = centreY;
    }
  }
  FollowBounds();
}

// The lift is 0 at both ends of the segment. With 150 of 200 still to go, 90 less 24.3 gives 66,
// and a factor of 0.5 makes it 33.
void CH_TLight::ArcLift() {
  const double distance =
      std::hypot(static_cast<double>(SegToX - PosX), static_cast<double>(SegToY - PosY));
  const double u = RoundToInt(distance) / (SegmentLength + 0.001);
  int32_t h = RoundToInt((0.5 - std::abs(u - 0.5)) * 360);
  h = RoundToInt(h - static_cast<double>(h) * h * 0.003);
  Lift = RoundToInt(h * static_cast<double>(ArcFactor));
}

// The lift goes on the screen point only, so the ground position stays on the straight line and
// SegmentDone still works. Step sets ScreenY afresh, so lifts do not add up; the bounds have to
// follow the change.
void CH_TLight::ArcFlight() {
  Step();
  ArcLift();
  ScreenY += ArcSide == 0 ? -Lift : Lift;
  FollowBounds();
}

// Steepness is measured on the screen between two frames, lift included, so the picture turns with
// the visible curve rather than with the ground line.
void CH_TLight::DirectionFlight() {
  const int32_t beforeX = ScreenX;
  const int32_t beforeY = ScreenY;
  ArcFlight();
  const double dx = ScreenX - beforeX;
  const double dy = ScreenY - beforeY;
  const double e = std::abs(dy / (dx + 0.0001));
  const bool up = dy < 0;
  const bool right = Path[2].X >= Path[1].X;
  const uint8_t kind = (right && ArcSide == 1) || (!right && ArcSide == 0) ? 2 : 1;
  int direction = 0;
  if (e < 0.866) {
    direction = DirectionBand(e, up, ArcSide);
  } else if (e <= 1) {
    // SegDX / 10 is a whole-number division. A span of 400 with a factor of 2.5 gives 40 * 0.5, so
    // the turn lies 20 from the start.
    const int32_t reach = RoundToInt((SegDX / 10) * (static_cast<double>(ArcFactor) * 2 / 10));
    const int32_t start = Path[1].X - CameraX();
    const bool beyond = right ? ScreenX >= start + reach : ScreenX <= start - reach;
    if (beyond) {
      direction = ArcSide == 1 ? 12 : 4;
    } else if (Path[2].Y < Path[1].Y) {
      direction = ArcSide == 1 ? 9 : (right ? 16 : 1);
    } else {
      // A factor of 1.5 gives 3 and picture 12 or 4; a factor of 3 gives 6 and picture 9 or 1.
      // From 11 on the direction stays 0.
      const int32_t f = RoundToInt(static_cast<double>(ArcFactor) * 2);
      if (f < 4) {
        direction = ArcSide == 1 ? 12 : 4;
      } else if (f < 11) {
        direction = ArcSide == 1 ? 9 : 1;
      }
      // A steep arc that has not passed its turn keeps its picture, as past the table.
    }
  }
  if (direction == 0) return;
  if (direction == PictureNumber % 100 && kind == FacingKind) return;
  // Only the last two digits change: number 305 with direction 14 becomes 314.
  LoadPicture(EffectPictureName(direction + 100 * (PictureNumber / 100), kind));
  FacingKind = kind;
}

void CH_TLight::Draw(const TDrawTarget& target) {
  if (!PictureReady || FrameCount == 0) return;
  if (SourceRect.Right <= SourceRect.Left || SourceRect.Bottom <= SourceRect.Top) return;
  if (BoundRight <= 0 && BoundBottom <= 0) return;
  if (BoundLeft >= kDrawLimitX && BoundTop >= kDrawLimitY) return;
  // Clipping works on a copy, so SourceRect keeps the full frame. Frame 0 lies wholly above the
  // picture and ends up empty here.
  TRect source = SourceRect;
  source.Left = std::max(source.Left, 0);
  source.Top = std::max(source.Top, 0);
  source.Right = std::min(source.Right, PictureWidth);
  source.Bottom = std::min(source.Bottom, PictureHeight);
  if (source.Right <= source.Left || source.Bottom <= source.Top || !CachePicDB) return;
  // The shake is added only while drawing, so it never enters the sprite's position.
  const int32_t shakeX = g_FightField ? g_FightField->ShakeX : 0;
  const int32_t shakeY = g_FightField ? g_FightField->ShakeY : 0;
  Guarded("CH_TLight.Draw", [&] {
    if (Translucent) {
      CachePicDB->DrawPicRectAlpha(Picture, BoundLeft + shakeX, BoundTop + shakeY, source,
                                   kTranslucentLevel, target);
    } else {
      CachePicDB->DrawPicRectToBuf(Picture, BoundLeft + shakeX, BoundTop + shakeY, source, target);
    }
  });
}

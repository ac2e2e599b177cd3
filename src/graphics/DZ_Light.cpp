/*
 * Runs one animated light from set-up to its last frame. The set-up methods meet in Init, which
 * finds the strip in the shared picture cache, loading it on a miss, and resets the playing state.
 * After that each frame first moves and fades the light by UpdateLight, then draws it by
 * DrawLight, which shifts X and Y for the jump and the circle, draws, steps the frame counter and
 * puts the position back. Number is the switch: at 0 nothing is drawn, and both a finished move
 * and a finished one-shot set it to 0.
 */
#include "graphics/DZ_Light.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/se_MrgData.h"
#include "support/big5_chars.h"
#include "support/elapsed_time.h"
#include "support/numeric_helpers.h"

TLightHooks LightHooks;

namespace {

constexpr const char* kSkillLightFolder = "SkillLight\\";
constexpr const char* kShadowPicture = "Shadow";
constexpr TRect kShadowRect{0, 0, 23, 11};
// Radians in one degree, since Angle counts degrees and cos and sin take radians.
constexpr double kDegree = 0.01745329;

platform::TDateTime Now() {
  return platform::GetClock().Now();
}

int32_t ElapsedMs(platform::TDateTime since) {
  return RoundToInt((Now() - since) * platform::kMsPerDay);
}

// A negative interval counts as 0; cast to unsigned as it is, -1 would mean a wait of some 49
// days.
bool IntervalPassed(int32_t ms, platform::TDateTime since) {
  return IsMsElapsed(static_cast<uint32_t>(std::max(ms, 0)), since);
}

// A skill light's name comes from the skill tables and the server: it must name a file in
// the skill-light folder and nothing else.
bool IsPlainFileName(std::string_view name) {
  if (name.empty() || name.find("..") != std::string_view::npos) return false;
  // Goes by whole characters, because the second byte of a Big5 character can have the value of a
  // backslash and must not be taken for a separator.
  for (size_t i = 0; i < name.size();) {
    const size_t length = Big5CharLength(name, i);
    if (length == 1 && (name[i] == '\\' || name[i] == '/')) return false;
    i += length;
  }
  return true;
}

// One axis' step of `amount` pixels from `from` toward `to` (away from it for a negative
// speed), held to the 32-bit range.
int32_t Toward(int32_t from, int32_t to, int32_t amount) {
  // Nothing stops the step at `to`: from 10 toward 12 by 5 gives 15. UpdateLight therefore tests
  // for arrival before it calls this.
  return from < to   ? ClampToInt32(int64_t{from} + amount)
         : from > to ? ClampToInt32(int64_t{from} - amount)
                     : from;
}

}  // namespace

TLight::TLight() : FrameClock(Now()) {}

void TLight::InitLight(const TLightSetup& setup) {
  Init(setup.Name, setup, TStripSource::kArchive);
}

void TLight::InitLightByNumber(int32_t number, const TLightSetup& setup) {
  // Set before Init, which turns a Number of 0 into 1: number 7 plays "L7" and stays 7, while 0
  // plays "L0" as Number 1.
  Number = number;
  std::string name = "L";
  name += std::to_string(number);
  Init(name, setup, TStripSource::kArchive);
}

void TLight::InitLightByIndex(int32_t picIndex, const TLightSetup& setup) {
  // Returning here leaves the light as it was, with its old strip and motion still running.
  if (picIndex < 0 || CachePicDB == nullptr) return;
  const std::string name = CachePicDB->GetPicName(picIndex);
  if (!name.empty()) Init(name, setup, TStripSource::kArchive);
}

void TLight::InitSkillLight(const TLightSetup& setup) {
  Init(setup.Name, setup, TStripSource::kSkillFolder);
}

void TLight::Init(const std::string& name, const TLightSetup& setup, TStripSource source) {
  // Switches on a light that was off; a number it already has is kept.
  if (Number == 0) Number = 1;
  Fading = 0;
  PicName = name;
  FrameInterval = setup.FrameInterval;
  Alpha = setup.Alpha;
  Loop = setup.Loop;
  YOffset = setup.YOffset;
  FirstFrame = setup.FirstFrame;
  LastFrame = setup.LastFrame;
  FramesInStrip = setup.FramesInStrip;
  Speed = setup.Speed;

  // Cleared before the look-up, so that a strip that cannot be found leaves a frame height of 0
  // and ShownRow gives no row, instead of the former picture showing on.
  PicIndex = -1;
  PicWidth = 0;
  FrameHeight = 0;
  if (CachePicDB != nullptr) {
    PicIndex = CachePicDB->GetPicIndex(name);
    if (PicIndex < 0) {
      if (source == TStripSource::kArchive) {
        CachePicDB->LoadFromMrg(name, kMrgBmp, true, 0);
      } else if (IsPlainFileName(name)) {
        CachePicDB->LoadBmpFile(kSkillLightFolder, name, true, 0);
      }
      // Asked again after the load; a strip that still has no index leaves the light without a
      // picture.
      PicIndex = CachePicDB->GetPicIndex(name);
    }
    if (PicIndex >= 0) {
      PicWidth = CachePicDB->GetPicWidth(PicIndex);
      // A strip of no rows has no frame to show.
      FrameHeight = FramesInStrip == 0 ? 0 : CachePicDB->GetPicHeight(PicIndex) / FramesInStrip;
    }
  }

  X = setup.X;
  Y = setup.Y;
  // Only a target that was given is taken.
  const bool targetGiven = setup.TargetX != 0 || setup.TargetY != 0;
  // A target of 0, 0 counts as not given, and TargetX and TargetY keep their former values; one
  // coordinate other than 0 is enough.
  if (setup.Motion == kLightStraight && targetGiven) {
    TargetX = setup.TargetX;
    TargetY = setup.TargetY;
  } else if (setup.Motion == kLightJump && targetGiven) {
    TargetX = setup.TargetX;
    TargetY = setup.TargetY;
    const double dx = double(TargetX) - X;
    const double dy = double(TargetY) - Y;
    // The whole length of the jump, against which DrawLight measures what is left: 30 across and
    // 40 down give 50.
    JumpDistance = RoundToInt(std::sqrt(dx * dx + dy * dy));
    ShadowPic = CachePicDB != nullptr ? CachePicDB->GetPicIndex(kShadowPicture) : -1;
  }

  // Jitter, trail and circle are switched off here, as the fade is above, so an owner must turn
  // them on after the set-up call, not before.
  JitterRangeX = JitterRangeY = JitterX = JitterY = 0;
  TrailOn = 0;
  Circling = 0;
  Motion = setup.Motion;
  LastX = X;
  LastY = Y;
  FrameClock = MoveClock = Now();
  ShadowOn = 1;
  FrameCounter = 0;
  Arrived = 0;
  // A light set up again runs again.
  Finished = 0;
}

void TLight::UpdateLight() {
  if (Motion == kLightStraight || Motion == kLightJump) {
    // Pixels since the last update, so a slow frame takes a longer step: 20 ms at a speed of 0.5
    // give 10.
    const int32_t step = RoundToInt(ElapsedMs(MoveClock) * Speed);
    MoveClock = Now();
    // Reaching the target and switching off fall in two updates, so a light drawn between them is
    // seen once at its target.
    if (X == TargetX && Y == TargetY) {
      Number = 0;
      Motion = 0;
    } else {
      const int64_t dx = std::llabs(int64_t{TargetX} - X);
      const int64_t dy = std::llabs(int64_t{TargetY} - Y);
      if (step > dx && step > dy) {
        X = TargetX;
        Y = TargetY;
        Arrived = 1;
      } else {
        // The longer axis takes the full step and the other its share: with 40 across, 10 down and
        // a step of 8, X moves 8 and Y moves 2. Speed thus counts along the longer axis. The 0.001
        // keeps a straight path, whose shorter distance is 0, from dividing by zero.
        const bool alongX = dx >= dy;
        const double longer = double(alongX ? dx : dy);
        const double shorter = double(alongX ? dy : dx);
        const double ratio = longer / (shorter + 0.001);
        const int32_t across = RoundToInt(std::min(double(step), step / (ratio + 0.001)));
        X = Toward(X, TargetX, alongX ? step : across);
        Y = Toward(Y, TargetY, alongX ? across : step);
        LastX = X;
        LastY = Y;
      }
    }
  }

  if (Fading != 0) {
    // The level is held within 1 to 254, because an Alpha of 255 means a colour-keyed draw and not
    // a blend. Passing the target ends the fade without pulling the level back: from 100 by 30
    // toward 120 it ends at 130.
    FadeLevel = ClampToInt32(int64_t{FadeLevel} + FadeStep);
    if (FadeLevel > 254) {
      FadeLevel = 254;
      Fading = 0;
    } else if (FadeLevel <= 0) {
      FadeLevel = 1;
      Fading = 0;
    } else if ((FadeStep >= 0 && FadeLevel >= FadeTarget) ||
               (FadeStep < 0 && FadeLevel <= FadeTarget)) {
      Fading = 0;
    }
    if (Alpha != 255) Alpha = static_cast<uint8_t>(FadeLevel);
  }
}

std::optional<int32_t> TLight::ShownRow() const {
  // The row counts from 0 while the frames count from 1: playing 3 to 6, counters 0 to 3 show rows
  // 2 to 5.
  const int32_t row = LastFrame >= FirstFrame ? FirstFrame + FrameCounter - 1
                                              : FirstFrame + LastFrame - 2 - FrameCounter;
  // A row outside the strip would read another picture's pixels, or none.
  if (FrameHeight <= 0 || row < 0 || row >= FramesInStrip) return std::nullopt;
  return row;
}

int TLight::StepFrame() {
  // Between two frames the last answer is repeated: 1 while running, 0 once finished.
  if (!IntervalPassed(FrameInterval, FrameClock)) return Finished != 0 ? 0 : 1;
  FrameClock = Now();
  const int32_t lastCount = std::abs(int32_t{LastFrame} - FirstFrame);
  ++FrameCounter;
  // During a fade the counter waits on the last frame, so the light neither restarts nor switches
  // off before the fade is over.
  if (Fading != 0) FrameCounter = std::min(FrameCounter, lastCount);
  if (FrameCounter <= lastCount) return 1;
  // A one-shot answers 1 even as it ends; the end shows in Number, now 0.
  if (Motion == kLightOneShot) {
    Number = 0;
    Motion = 0;
    FrameCounter = lastCount;
    return 1;
  }
  if (Loop == 1) {
    FrameCounter = 0;
    return 1;
  }
  FrameCounter = lastCount;
  Finished = 1;
  return 0;
}

int TLight::DrawLight(const TDrawTarget& target, bool toBuffer) {
  // One coordinate above 0 is enough to draw. A light skipped here does not step its frame either.
  if (Number == 0 || (X <= 0 && Y <= 0)) return 1;
  if (LightHooks.FightFieldOrigin) {
    if (const std::optional<TPoint> origin = LightHooks.FightFieldOrigin()) {
      FieldOriginX = origin->X;
      FieldOriginY = origin->Y;
    }
  }
  if (JitterRangeX != 0 || JitterRangeY != 0) {
    platform::Clock& clock = platform::GetClock();
    // One sign serves both axes, so the light shakes along a diagonal: right and down, or left and
    // up.
    const int32_t sign = clock.Random(2) == 0 ? -1 : 1;
    JitterX = sign * static_cast<int32_t>(clock.Random(uint32_t(std::max(JitterRangeX, 0))));
    JitterY = sign * static_cast<int32_t>(clock.Random(uint32_t(std::max(JitterRangeY, 0))));
  }

  const int32_t groundY = Y;
  const bool jumping = Motion == kLightJump;
  const bool circling = Circling != 0;
  if (jumping) {
    if (ShadowOn != 0 && CachePicDB != nullptr)
      CachePicDB->DrawPicRectToBuf(ShadowPic, X, Y, kShadowRect, target);
    const double dx = double(TargetX) - LastX;
    const double dy = double(TargetY) - LastY;
    // The share of the way still to go, 1 at the start and 0 at the target. With 75 of 100 pixels
    // left, a is 90 and the lift 90 - 24.3, about 66 pixels.
    const double part = std::sqrt(dx * dx + dy * dy) / (JumpDistance + 0.001);
    const int32_t a = RoundToInt((0.5 - std::fabs(part - 0.5)) * 360);
    // Highest at mid-way: 180 - 180 x 180 x 0.003, about 83 pixels.
    Y = ClampToInt32(int64_t{Y} - RoundToInt(a - double(a) * a * 0.003));
  }
  if (circling) {
    SavedX = X;
    SavedY = Y;
    X = ClampToInt32(int64_t{X} + TruncToInt(std::cos(Angle * kDegree) * Radius));
    Y = ClampToInt32(int64_t{Y} + TruncToInt(std::sin(Angle * kDegree) * Radius));
    if (IntervalPassed(CircleInterval, CircleClock)) {
      Angle = static_cast<int32_t>((int64_t{Angle} + AngleStep) % 360);
      CircleClock = Now();
    }
  }
  // The cap keeps the shift and the drawing below inside the five entries of Trail.
  const int trailCount = std::min<int>(TrailCount, kMaxTrailCount);
  if (TrailOn != 0 && IntervalPassed(TrailInterval, TrailClock)) {
    // Shifted from the oldest end, so that no place is overwritten before it is copied on.
    for (int k = trailCount; k >= 1; --k) Trail[size_t(k)] = Trail[size_t(k - 1)];
    Trail[0] = {X, Y};
    TrailClock = Now();
  }

  if (const std::optional<int32_t> row = ShownRow(); row && CachePicDB != nullptr) {
    SourceRect = {0, *row * FrameHeight, PicWidth, (*row + 1) * FrameHeight};
    // X and Y mark the bottom centre: a frame 40 wide and 30 high at 100, 200 starts at 80, 170
    // before the offsets.
    const int64_t left = int64_t{X} + FieldOriginX + JitterX - PicWidth / 2;
    const int64_t top = int64_t{Y} + YOffset + FieldOriginY + JitterY - FrameHeight;
    const int32_t drawX = ClampToInt32(left);
    const int32_t drawY = ClampToInt32(top);
    if (Alpha != 255) {
      CachePicDB->DrawPicRectAlpha(PicIndex, drawX, drawY, SourceRect, Alpha, target);
    } else if (toBuffer) {
      CachePicDB->DrawPicRectToBuf(PicIndex, drawX, drawY, SourceRect, target);
    } else {
      CachePicDB->DrawPicRect(PicIndex, drawX, drawY, SourceRect, true, 0);
    }
    for (int i = 1; i <= trailCount; ++i) {
      const TPoint& p = Trail[size_t(i)];
      // A 0 in either coordinate marks a slot not filled yet.
      if (p.X == 0 || p.Y == 0) continue;
      const int32_t trailX = ClampToInt32(int64_t{p.X} + FieldOriginX - PicWidth / 2);
      const int32_t trailY = ClampToInt32(int64_t{p.Y} + YOffset + FieldOriginY - FrameHeight);
      if (Alpha != 255) {
        // With an Alpha of 200 and a step of -40, the places behind the light blend at 160, 120,
        // 80 and 40.
        const auto level =
            static_cast<int32_t>(std::clamp<int64_t>(Alpha + int64_t{i} * TrailAlphaStep, 0, 255));
        CachePicDB->DrawPicRectAlpha(PicIndex, trailX, trailY, SourceRect, level, target);
      } else {
        CachePicDB->DrawPicRectToBuf(PicIndex, trailX, trailY, SourceRect, target);
      }
    }
  }

  const int result = StepFrame();
  // The circle saved the place after the lift, so it is undone first.
  if (circling) {
    X = SavedX;
    Y = SavedY;
  }
  if (jumping) Y = groundY;
  return result;
}

int TLight::UpdateAndDraw(const TDrawTarget& target, bool toBuffer) {
  UpdateLight();
  return DrawLight(target, toBuffer);
}

void TLight::SetJitter(int32_t rangeX, int32_t rangeY) {
  JitterRangeX = rangeX;
  JitterRangeY = rangeY;
  // With both ranges 0 DrawLight no longer picks offsets, so the last ones would stick if they
  // were not cleared.
  JitterX = 0;
  JitterY = 0;
}

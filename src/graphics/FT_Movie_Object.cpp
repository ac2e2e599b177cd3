/*
 * Turns the parsed blocks of a cut-scene into objects that move, animate and sound over time.
 * SetUp copies a block into fixed step slots and puts the object on record 0, with its target
 * equal to its position. The movement calls then turn elapsed clock time into pixels toward the
 * target, and Advance makes the next record the target. The step records are working state as well
 * as input: actors and pictures write sound slots into them, and actors also poses and held
 * frames, so that the following record can inherit them.
 */
#include "graphics/FT_Movie_Object.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "graphics/PoseGroups.h"
#include "graphics/StepToward.h"
#include "support/numeric_helpers.h"

namespace {

// Half the screen: a camera record names the point the view centres on.
constexpr int32_t kHalfWidth = 400;
constexpr int32_t kHalfHeight = 300;
constexpr int32_t kScreenWidth = 800;
constexpr int32_t kScreenHeight = 600;

platform::TDateTime MovieObjectNow() {
  return platform::GetClock().Now();
}

// The distance of one movement step: the milliseconds since the move clock (which
// restarts) times the speed, each rounded to the nearest, halves to even.
int32_t StepDistance(TMovieStamp& clock, int32_t speedKind) {
  // The elapsed time must be read before the restart, which sets it back to zero. At speed kind 4,
  // 16 ms gives 1.92, so 2 pixels; the rounding remainder is not carried into the next step.
  const int64_t elapsed = clock.ElapsedMs();
  clock.Restart();
  const double r = std::nearbyint(static_cast<double>(elapsed) * MovieSpeed(speedKind));
  // Clamped before the cast, because converting a double outside the int32_t range is undefined.
  return static_cast<int32_t>(std::clamp(r, -2147483648.0, 2147483647.0));
}

// Both ends count: first 2 with lastStep 3 covers segments 2 to 5. The sum is taken in 64 bits so
// that large values from a file cannot overflow.
bool Within(int32_t segment, int32_t first, int32_t lastStep) {
  return first <= segment && int64_t{segment} <= int64_t{first} + lastStep;
}

// Same window without its first segment: first 2 with lastStep 3 covers 3 to 5.
bool DrawnWithin(int32_t segment, int32_t first, int32_t lastStep) {
  return first < segment && int64_t{segment} <= int64_t{first} + lastStep;
}

// The step sounds when an object takes record `next` after `previous`.
template <typename Step>
void StepSounds(const Step& previous, Step& next, TMovieSoundCalls& sounds) {
  const int32_t s = next.Sound;
  bool startedLoop = false;
  // A sound starts when it differs from the previous record's, or when the previous one was not
  // looped. A one-shot repeated in two records therefore plays twice, while a running loop is not
  // started again.
  if (s > 0 && (s != previous.Sound || previous.SoundLoops == 0)) {
    if (next.SoundLoops != 0) {
      // The old slot is handed over for replacement and the new one is kept in the record, where
      // the next step finds it.
      next.SoundSlot = sounds.Play(s, true, previous.SoundSlot);
      startedLoop = true;
    } else {
      sounds.Play(s, false, 0);
    }
  } else if (s > 0 && next.SoundLoops != 0 && previous.SoundLoops != 0) {
    // The same looped sound goes on: its stream moves to the new record, so that the next
    // change or the film's end can still stop it.
    next.SoundSlot = previous.SoundSlot;
  }
  // An old loop is stopped here only when the sound changes and no new loop has taken over its
  // stream. Slots 0 and 1 are never stopped from here.
  if (previous.SoundLoops != 0 && previous.Sound != s && previous.SoundSlot != 0 &&
      previous.SoundSlot != 1 && !startedLoop)
    sounds.Stop(previous.SoundSlot);
}

}  // namespace

double MovieSpeed(int32_t speedKind) {
  switch (speedKind) {
    case 1:
      return 0.0008;
    case 2:
      return 0.008;
    case 3:
      return 0.08;
    case 5:
      return 0.4;
    case 6:
      return 4;
    case 7:
      return 40;
    // Speed kind 4, which every SetUp with a speed starts from, has no case of its own and gets
    // its 0.12 here.
    default:
      return 0.12;
  }
}

int32_t MovieFrameInterval(int32_t speedKind) {
  switch (speedKind) {
    case 1:
      return 500;
    case 2:
      return 400;
    case 3:
      return 300;
    case 4:
      return 230;
    case 5:
      return 100;
    case 6:
      return 50;
    case 7:
      return 1;
    default:
      return 0;
  }
}

void TMovieStamp::Restart() {
  At = MovieObjectNow();
}

int64_t TMovieStamp::ElapsedMs() const {
  // Date-times count in days, so the difference is scaled to milliseconds; rounding removes the
  // floating-point noise of that scaling.
  const double ms = std::nearbyint((MovieObjectNow() - At) * platform::kMsPerDay);
  return static_cast<int64_t>(std::clamp(ms, -9.0e15, 9.0e15));
}

bool TMovieStamp::Due(int64_t ms) {
  // The stamp restarts at the present moment, not at the moment it fell due, so any overshoot is
  // dropped.
  if (ElapsedMs() <= ms) return false;
  Restart();
  return true;
}

Tft_Ground::Tft_Ground() {
  Records[0].X = Records[1].X = kHalfWidth;
  Records[0].Y = Records[1].Y = kHalfHeight;
  MoveClock.Restart();
}

void Tft_Ground::SetUp(const TMovieGroundBlock& block) {
  Name = block.Name;
  FirstSegment = block.FirstSegment;
  LastStep = block.LastStep;
  std::copy_n(block.Records.begin(), std::min<size_t>(block.Records.size(), Records.size()),
              Records.begin());
  // The record names the view's centre and X its left edge: a record at 400 gives 0. Position and
  // target are set together so that the camera starts at rest.
  X = TargetX = ClampToInt32(int64_t{Records[0].X} - kHalfWidth);
  Y = TargetY = ClampToInt32(int64_t{Records[0].Y} - kHalfHeight);
  StepIndex = 0;
  SpeedKind = 4;
  MoveClock.Restart();
}

void Tft_Ground::MoveCamera() {
  StepToward(X, Y, TargetX, TargetY, StepDistance(MoveClock, SpeedKind));
  // The view never leaves the ground: a target past an edge stops the camera there.
  const int32_t right = GroundWidth - kScreenWidth;
  // The target is pulled back along with the position, otherwise OnTarget could not become true
  // for a point past the edge. On a ground 1000 wide the right limit is 200, so a target of 350
  // ends as 200.
  const int32_t bottom = GroundHeight - kScreenHeight;
  if (X <= 0) X = TargetX = 0;
  if (X >= right) X = TargetX = right;
  if (Y <= 0) Y = TargetY = 0;
  if (Y >= bottom) Y = TargetY = bottom;
}

void Tft_Ground::Advance() {
  // At the last slot the index stays put and that record is taken again, which keeps the access
  // inside the array.
  StepIndex = std::min(StepIndex + 1, kMovieStepSlots - 1);
  const TMovieCameraRecord& record = Records[StepIndex];
  TargetX = ClampToInt32(int64_t{record.X} - kHalfWidth);
  TargetY = ClampToInt32(int64_t{record.Y} - kHalfHeight);
  SpeedKind = record.SpeedKind;
}

bool Tft_Ground::InWindow(int32_t segment) const {
  return Within(segment, FirstSegment, LastStep);
}

Tft_Role::Tft_Role() {
  TrailClock.Restart();
  MoveClock.Restart();
  FrameClock.Restart();
}

void Tft_Role::SetUp(const TMovieRoleBlock& block) {
  Id = block.Id;
  FirstSegment = block.FirstSegment;
  LastStep = block.LastStep;
  Facing = block.Facing;
  std::copy_n(block.Steps.begin(), std::min<size_t>(block.Steps.size(), Steps.size()),
              Steps.begin());
  Pose = Steps[0].Pose;
  DepthOffset = block.DepthOffset;
  // Needs the records copied above. It sets the target too, so the actor counts as on target until
  // Advance gives it a new one.
  SetPosition(Steps[0].X, Steps[0].Y);
  StepIndex = 0;
  SpeedKind = 4;
  TrailClock.Restart();
  MoveClock.Restart();
  FrameClock.Restart();
}

void Tft_Role::SetPosition(int32_t x, int32_t y) {
  X = TargetX = x;
  Y = TargetY = y;
}

void Tft_Role::RecordTrail() {
  if (!TrailClock.Due(100)) return;
  // Shifts from the oldest entry down, so each value is copied before it is overwritten.
  for (int i = 5; i >= 2; --i) Trail[i] = Trail[i - 1];
  Trail[1] = {X, Y};
}

void Tft_Role::MoveStep() {
  // Recorded before the move, so the newest trail entry holds a place the actor is about to leave.
  RecordTrail();
  StepToward(X, Y, TargetX, TargetY, StepDistance(MoveClock, SpeedKind));
}

void Tft_Role::Arrive() {
  Steps[StepIndex & 0xFF].Reached = 1;
  Stopped = true;
  // The standing pose is also written into the record, so that a following record with kPoseKeep
  // inherits 8 and not 0.
  if (Pose == 0) Steps[StepIndex & 0xFF].Pose = Pose = 8;
}

void Tft_Role::Advance(TMovieSoundCalls& sounds) {
  if (StepIndex + 1 >= kMovieStepSlots) return;
  const int32_t k = ++StepIndex;
  TMovieRoleStep& next = Steps[k];
  const TMovieRoleStep& previous = Steps[k - 1];
  // Record LastStep itself is not travelled to: with LastStep 3, records 1 and 2 set targets and
  // at 3 the actor stands.
  if (k < LastStep) {
    TargetX = next.X;
    TargetY = next.Y;
    SpeedKind = next.SpeedKind;
    Stopped = false;
    // Resolved inside the record, so a run of keep codes works: poses 12, 255, 255 become 12, 12,
    // 12.
    if (next.Pose == kPoseKeep) next.Pose = previous.Pose;
    Pose = next.Pose;
    StepSounds(previous, next, sounds);
  } else {
    // Past its last record the actor stands where it is, holding the frame it had.
    Stopped = true;
    // A target equal to the position makes OnTarget true at once.
    TargetX = X;
    TargetY = Y;
    next.HeldFrame = previous.HeldFrame;
    // A loop the last move started goes on: the film's end stops it from this record.
    if (previous.SoundLoops != 0 && next.SoundSlot == 0) next.SoundSlot = previous.SoundSlot;
  }
}

bool Tft_Role::InWindow(int32_t segment) const {
  return Within(segment, FirstSegment, LastStep);
}

bool Tft_Role::DrawnIn(int32_t segment) const {
  return DrawnWithin(segment, FirstSegment, LastStep);
}

int32_t Tft_Role::FacingFor() {
  if (Stopped) return Facing;
  const int32_t code = Current().Facing;
  int32_t facing = Facing;
  if (code >= 0 && code <= 7) {
    facing = code;
  } else if (code == kFacingFromMovement) {
    const double dx = double(TargetX) - X;
    const double dy = double(TargetY) - Y;
    // Steepness of the way; the small term avoids dividing by zero. A way of (100, 50) gives about
    // 0.5 and faces 5, (-100, 10) gives 0.1 and faces 2, (30, -90) gives about 3 and faces 0. The
    // vertical cases come last because they rely on the flatter ones having been ruled out. With
    // no way left, no branch applies.
    const double q = std::abs(dy) / (std::abs(dx) + 0.001);
    const bool diagonal = q > 0.25 && q < 2;
    if (dx < 0 && dy > 0 && diagonal)
      facing = 3;
    else if (dx < 0 && dy < 0 && diagonal)
      facing = 1;
    else if (dx > 0 && dy > 0 && diagonal)
      facing = 5;
    else if (dx > 0 && dy < 0 && diagonal)
      facing = 7;
    else if (dx > 0 && q <= 0.25)
      facing = 6;
    else if (dx < 0 && q <= 0.25)
      facing = 2;
    else if (dy > 0)
      facing = 4;
    else if (dy < 0)
      facing = 0;
  }
  // Two-direction poses have just two facings: 4 to 7 fold to 1, and 0 to 3 to 0.
  if (TwoDirectionPose(Pose)) facing = facing >= 4 ? 1 : 0;
  Facing = facing;
  return facing;
}

int32_t Tft_Role::NextFrame(int32_t count) {
  if (count <= 0) return Frame = 0;
  const int32_t held = Current().HeldFrame;
  // Held frames count from 1 while the result is an index from 0: held 3 gives 2, and a value
  // above count gives the last frame.
  if (held > 0) return Frame = std::min(count, held) - 1;
  const int32_t interval = MovieFrameInterval(SpeedKind);
  if (interval > 0 && FrameClock.Due(interval) && ++Frame >= count) Frame = 0;
  // Catches a frame left over from a longer pose when the new one has fewer frames.
  if (Frame >= count) Frame = 0;
  return Frame;
}

int32_t MovieAfterimageAlpha(int32_t trailIndex) {
  // Entry 1 gives 200 and entry 5 gives 40, falling by 40 per entry.
  return std::clamp(240 - 40 * trailIndex, 40, 200);
}

Tft_Picture::Tft_Picture() {
  MoveClock.Restart();
  FrameClock.Restart();
}

void Tft_Picture::SetUp(const TMoviePictureBlock& block) {
  Name = block.Name;
  FirstSegment = block.FirstSegment;
  LastStep = block.LastStep;
  ColourKey = block.ColourKey;
  Alpha = block.Alpha;
  Rows = block.Rows;
  Columns = block.Columns;
  FrameInterval = block.FrameInterval;
  PlayCount = block.PlayCount;
  std::copy_n(block.Steps.begin(), std::min<size_t>(block.Steps.size(), Steps.size()),
              Steps.begin());
  DepthOffset = block.DepthOffset;
  SetPosition(Steps[0].X, Steps[0].Y);
  StepIndex = 0;
  SpeedKind = 4;
  // Picture frames count from 1, since 0 is FrameToDraw's answer for nothing to draw.
  Frame = 1;
  MoveClock.Restart();
  FrameClock.Restart();
}

void Tft_Picture::SetPosition(int32_t x, int32_t y) {
  X = TargetX = x;
  Y = TargetY = y;
}

void Tft_Picture::MoveStep() {
  StepToward(X, Y, TargetX, TargetY, StepDistance(MoveClock, SpeedKind));
}

void Tft_Picture::Advance(TMovieSoundCalls& sounds) {
  if (StepIndex + 1 >= kMovieStepSlots) return;
  const int32_t k = ++StepIndex;
  TMoviePictureStep& next = Steps[k];
  // Unlike an actor, a picture has no standing case at LastStep: it takes its target from
  // whichever record comes next.
  TargetX = next.X;
  TargetY = next.Y;
  SpeedKind = next.SpeedKind;
  StepSounds(Steps[k - 1], next, sounds);
}

bool Tft_Picture::InWindow(int32_t segment) const {
  return Within(segment, FirstSegment, LastStep);
}

bool Tft_Picture::DrawnIn(int32_t segment) const {
  return DrawnWithin(segment, FirstSegment, LastStep);
}

namespace {

int64_t FrameCount(int32_t rows, int32_t columns) {
  // Multiplied in 64 bits, because rows and columns come from the file.
  return rows > 0 && columns > 0 ? int64_t{rows} * columns : 0;
}

// The frame after `frame`, or 1 past the last of `frames`.
int32_t NextPictureFrame(int32_t frame, int64_t frames) {
  return frame >= frames || frame < 0 ? 1 : frame + 1;
}

}  // namespace

void Tft_Picture::Animate() {
  if (FrameClock.Due(FrameInterval)) Frame = NextPictureFrame(Frame, FrameCount(Rows, Columns));
}

int32_t Tft_Picture::FrameToDraw() {
  const int64_t frames = FrameCount(Rows, Columns);
  if (PlayCount == 0 || frames == 0) return 0;
  const int32_t held = Current().HeldFrame;
  if (held > 0) {
    // A held frame bypasses both the clock and the play count. It is not limited to the frame
    // count here; SourceRect answers empty when it lies below the picture.
    Frame = held;
  } else if (PlayCount > 0 && FrameClock.Due(FrameInterval)) {
    const int32_t next = NextPictureFrame(Frame, frames);
    // Running past the last frame ends one play.
    if (next <= Frame && --PlayCount == 0) return 0;
    Frame = next;
  }
  return Frame;
}

TRect Tft_Picture::SourceRect(int32_t frame) const {
  if (Rows <= 0 || Columns <= 0 || frame < 1) return {};
  const int32_t frameWidth = Width / Columns;
  const int32_t frameHeight = Height / Rows;
  // The lower edge of the frame: a 140 by 180 picture with 10 rows and 1 column has frames 18
  // high, so frame 3 covers 36 to 54.
  const int64_t bottom = int64_t{frame} * frameHeight;
  if (frameWidth <= 0 || frameHeight <= 0 || bottom > Height) return {};
  return {0, static_cast<int32_t>(bottom - frameHeight), frameWidth, static_cast<int32_t>(bottom)};
}

void Tft_Talk::SetUp(const TMovieTalkRecord& record) {
  Speaker = record.Speaker;
  Dialogue = record.Dialogue;
  Segment = record.Segment;
  MinTime = record.MinTime;
  Done = false;
  Clock.Restart();
}

void Tft_Crunode::SetUp(const std::vector<int32_t>& durations) {
  // One zero entry stands in for an empty table, so segment 0 has a duration of 0 and is up as
  // soon as more than 0 ms have passed.
  Durations = durations.empty() ? std::vector<int32_t>{0} : durations;
  Clock.Restart();
}

int32_t Tft_Crunode::Duration(int32_t segment) const {
  return segment >= 0 && static_cast<size_t>(segment) < Durations.size() ? Durations[segment] : 0;
}

void Tft_Efficacy::SetUp(const std::vector<TMovieSegmentEffect>& effects) {
  Effects = effects.empty() ? std::vector<TMovieSegmentEffect>{TMovieSegmentEffect()} : effects;
  RestartTimers();
}

const TMovieSegmentEffect& Tft_Efficacy::Of(int32_t segment) const {
  // Static, so the returned reference stays valid after the call. A reference into Effects, by
  // contrast, does not outlast the next SetUp.
  static const TMovieSegmentEffect kNone;
  return segment >= 0 && static_cast<size_t>(segment) < Effects.size() ? Effects[segment] : kNone;
}

void Tft_Efficacy::RestartTimers() {
  for (TMovieStamp& timer : Timers) timer.Restart();
}

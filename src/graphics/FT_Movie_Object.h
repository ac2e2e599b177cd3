#pragma once
// The objects a cut-scene is made of: the camera over its ground, the actors, the animated
// pictures, the dialogue lines, the segment clock and the segment effects. Each keeps its
// own clocks (date-times of the injectable clock) and moves toward the target of its
// current step record by the movement rule it shares with the scene effects.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/FT_MovieFile.h"
#include "platform/clock.h"
#include "support/geometry.h"

// Pixels per millisecond of a speed kind, and an actor's frame interval in milliseconds
// (0 for a kind with none: the frame stays).
double MovieSpeed(int32_t speedKind);
int32_t MovieFrameInterval(int32_t speedKind);

// A date-time stamp that answers how many whole milliseconds have passed since it.
struct TMovieStamp {
  platform::TDateTime At = 0;
  void Restart();
  int64_t ElapsedMs() const;
  // True, restarting the stamp, when strictly more than `ms` have passed.
  bool Due(int64_t ms);
};

class Tft_Ground {
 public:
  Tft_Ground();
  void SetUp(const TMovieGroundBlock& block);
  // One movement step, then the camera kept on the ground.
  void MoveCamera();
  // The next camera record becomes the target (at the end of a segment in the window).
  void Advance();
  bool OnTarget() const { return X == TargetX && Y == TargetY; }
  bool InWindow(int32_t segment) const;

  std::string Name = "50041";
  int32_t X = 0, Y = 0, TargetX = 0, TargetY = 0;
  std::array<TMovieCameraRecord, kMovieStepSlots> Records{};
  int32_t FirstSegment = 0, StepIndex = 0, LastStep = 0, SpeedKind = 4;
  TMovieStamp MoveClock;
  int32_t GroundWidth = 800, GroundHeight = 600;
};

// A sound a step starts or stops, told to whoever plays the sounds.
struct TMovieSoundCalls {
  // Plays sound `number` once, or looped in place of the stream `replaceSlot`; answers the
  // stream slot of a looped sound.
  virtual int32_t Play(int32_t number, bool looped, int32_t replaceSlot) = 0;
  virtual void Stop(int32_t slot) = 0;

 protected:
  ~TMovieSoundCalls() = default;
};

class Tft_Role {
 public:
  Tft_Role();
  // The step records and the position of step record 0; the look is set by the player.
  void SetUp(const TMovieRoleBlock& block);
  void SetPosition(int32_t x, int32_t y);
  void RecordTrail();
  void MoveStep();
  void Advance(TMovieSoundCalls& sounds);
  // Marks the current record reached and the actor standing (its pose 0 becomes 8).
  void Arrive();
  bool OnTarget() const { return X == TargetX && Y == TargetY; }
  // In its window: taking part in the segment. Drawn: past its first segment.
  bool InWindow(int32_t segment) const;
  bool DrawnIn(int32_t segment) const;
  int32_t FacingFor();
  // The frame index for a pose of `count` frames, advanced on the frame clock.
  int32_t NextFrame(int32_t count);
  const TMovieRoleStep& Current() const { return Steps[StepIndex & 0xFF]; }

  int32_t Id = 0;
  int32_t X = 0, Y = 0, TargetX = 0, TargetY = 0;
  std::array<TMovieRoleStep, kMovieStepSlots> Steps{};
  std::array<TPoint, 6> Trail{};  // entries 1..5, newest in 1
  TMovieStamp TrailClock, MoveClock, FrameClock;
  int32_t FirstSegment = 0, StepIndex = 0, LastStep = 0;
  int32_t Facing = 0, Pose = 0, Frame = 0;
  bool Stopped = false;
  int32_t SpeedKind = 4;
  int32_t LookVariant = 0, Side = 0;
  int32_t DepthOffset = 0;
};

// The alpha of the afterimage drawn at trail entry 1..5: the oldest is the faintest.
int32_t MovieAfterimageAlpha(int32_t trailIndex);

class Tft_Picture {
 public:
  Tft_Picture();
  void SetUp(const TMoviePictureBlock& block);
  void SetPosition(int32_t x, int32_t y);
  void MoveStep();
  void Advance(TMovieSoundCalls& sounds);
  bool OnTarget() const { return X == TargetX && Y == TargetY; }
  bool InWindow(int32_t segment) const;
  bool DrawnIn(int32_t segment) const;
  // While a dialogue line holds the film: the frame runs on, the plays are not counted.
  void Animate();
  // The frame to draw now, advanced on the frame clock and counting the plays; 0 when the
  // picture is not drawn (no plays left, or no frames).
  int32_t FrameToDraw();
  // The part of the picture that frame `frame` covers, from the leftmost column top down;
  // empty when the picture has no rows or columns or the frame lies outside it.
  TRect SourceRect(int32_t frame) const;
  const TMoviePictureStep& Current() const { return Steps[StepIndex & 0xFF]; }

  std::string Name = "L10058";
  int32_t PicIndex = 0;
  int32_t Width = 140, Height = 180, Rows = 10, Columns = 1;
  int32_t X = 0, Y = 0, TargetX = 0, TargetY = 0;
  std::array<TMoviePictureStep, kMovieStepSlots> Steps{};
  int32_t FirstSegment = 0, StepIndex = 0, LastStep = 0, SpeedKind = 4;
  int32_t FrameInterval = 200, ColourKey = 2016, Frame = 1, Alpha = 255, PlayCount = 0;
  TMovieStamp MoveClock, FrameClock;
  int32_t DepthOffset = 0;
};

class Tft_Talk {
 public:
  void SetUp(const TMovieTalkRecord& record);
  bool TimeUp() { return Clock.Due(MinTime); }

  int32_t Speaker = 10001, Dialogue = 10001, Segment = 0, MinTime = 0;
  bool Done = false;
  TMovieStamp Clock;
};

class Tft_Crunode {
 public:
  void SetUp(const std::vector<int32_t>& durations);
  int32_t Duration(int32_t segment) const;
  bool SegmentTimeUp(int32_t segment) const { return Clock.ElapsedMs() > Duration(segment); }

  std::vector<int32_t> Durations{0};
  TMovieStamp Clock;
};

class Tft_Efficacy {
 public:
  void SetUp(const std::vector<TMovieSegmentEffect>& effects);
  // Segments the file does not describe have no effect.
  const TMovieSegmentEffect& Of(int32_t segment) const;
  void RestartTimers();
  bool TimerDue(int timer, int64_t ms) { return Timers[timer & 3].Due(ms); }

  std::vector<TMovieSegmentEffect> Effects{TMovieSegmentEffect()};
  std::array<TMovieStamp, 4> Timers{};  // 1..3 used as 1, 2, 3 (slot 0 is timer 4)
};

#pragma once
// A fighter's movement for one cast or one hit: out to the target through the record's step
// points, the timed steps there, and back to the base point, walking or dashing, in a jump
// arc, with the camera following a leading fighter; the height the figure is drawn at and the
// afterimage ghosts it leaves. Ground positions unless called screen (ground minus camera).
#include <array>
#include <cstdint>
#include <vector>

#include "support/geometry.h"

class TFightHum;

inline constexpr int kMotionGhosts = 10;

struct TMotionGhost {
  int32_t X = 0;  // ground point
  int32_t Y = 0;
  uint8_t Pose = 0;
  uint8_t Frame = 0;
  uint8_t Alpha = 0;
  uint8_t FadeStep = 0;
  uint8_t Active = 0;
};

class CH_TBattleMotion {
 public:
  CH_TBattleMotion();

  void Reset();
  void SetScroll(int32_t x, int32_t y);
  void SetScreenPoint(int32_t x, int32_t y);
  void SetTarget(int32_t x, int32_t y);
  void BeginSegment(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY);
  // One frame through the step points; the cast's version pauses 35 ms between two points
  // that coincide, the effects' steady version does not.
  void MoveAlongPoints();
  void MoveAlongPointsSteady();
  // The timed steps at the target move on once a step's wait is over.
  void AdvanceStep();
  // One frame of the way out and the way back of `fighter`: placement, arc, speed and pose.
  void OutwardStep(TFightHum& fighter, bool setPose);
  void ReturnStep(TFightHum& fighter, bool setPose);
  // DrawX and DrawY by the height track.
  void TrackHeight();
  // The afterimage trail of `fighter`, once a frame while its screen effect runs.
  void DropGhost(const TFightHum& fighter);

  // The step lists (element 0 unused); out-of-range steps read as 0.
  uint8_t StepPose(int step) const;
  uint8_t StepFrame(int step) const;
  double StepSpeed(int step) const;
  int32_t StepWait(int step) const;
  TPoint StepPointAt(int point) const;

  uint8_t OwnerSlot = 0;
  int32_t ScreenX = 0;
  int32_t ScreenY = 0;
  int32_t DrawX = 0;
  int32_t DrawY = 0;
  int32_t PosX = 0;
  int32_t PosY = 0;
  int32_t CameraCopyX = 0;
  int32_t CameraCopyY = 0;
  int32_t HomeX = 0;
  int32_t HomeY = 0;
  int32_t TargetX = 0;
  int32_t TargetY = 0;
  int32_t SegDX = 0;
  int32_t SegDY = 0;
  int32_t SegmentLength = 0;
  uint8_t SegmentSet = 0;
  uint8_t Arrived = 0;
  uint8_t PanFlagX = 0;
  uint8_t PanFlagY = 0;
  std::vector<TPoint> StepPoints{TPoint{}};
  std::vector<uint8_t> StepPoses{0};
  std::vector<uint8_t> StepFrames{0};
  std::vector<double> StepSpeeds{0};
  std::vector<int32_t> StepWaits{0};
  uint8_t PointCount = 0;
  uint8_t StepCount = 0;
  uint8_t PointIndex = 0;
  uint8_t StepIndex = 0;
  uint8_t StepsBegun = 0;
  uint8_t StepsDone = 0;
  uint8_t PointsDone = 0;
  uint8_t Waiting = 0;
  uint8_t Finished = 0;
  uint8_t Leg = 0;           // 0 out, 1 at the target, 2 back, 4 finished
  uint8_t ApproachMove = 0;  // 0 walk, 1 dash
  uint8_t ReturnMove = 0;
  float ApproachArc = 0;
  float ReturnArc = 0;
  uint8_t CameraFollows = 0;
  uint8_t TrackMode = 0;
  std::vector<TPoint> TrackPoints{TPoint{}};  // from 0: point 0 the ground point when filled
  uint8_t TrackPointCount = 0;
  std::vector<uint8_t> TrackPairFrom{0};  // from 1
  std::vector<uint8_t> TrackPairTo{0};
  uint8_t TrackIndex = 0;
  uint8_t TrackStep = 1;
  double MoveTickX = 0;
  double MoveTickY = 0;
  double StepTick = 0;
  double MoveDelayX = 0;
  double MoveDelayY = 0;
  std::array<TMotionGhost, kMotionGhosts + 1> Ghosts{};  // 1..10
  double GhostTick = 0;
  int32_t GhostInterval = 0;
  bool GhostIntervalSet = false;

 private:
  void MoveThroughPoints(bool pause);
  double LegSpeed() const;
  int32_t OwnStepX(double now);
  int32_t OwnStepY(double now);
  void Move(bool follow, int32_t liftHeight);
  void PlainMove();
  void FollowMove(int32_t liftHeight);
  void CheckArrival();
  void RefreshScreen();
  bool OwnerLeads() const;
  int32_t OwnerLift() const;
  void LiftFighter(TFightHum& fighter, float factor) const;
  void LegPose(TFightHum& fighter, uint8_t move, float arc, int32_t compareX, bool setPose,
               bool setSpeed);
};

// The move style of a fighter's poses: 1 the first, 2 the second, 0 leave the pose as it is.
int FighterMoveStyle(const TFightHum& fighter);

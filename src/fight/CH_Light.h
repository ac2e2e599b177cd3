#pragma once
// A battle effect sprite (fireballs, slashes, auras): a vertical strip of frames played in one
// of four modes, standing at or travelling along up to ten ground points, in an arc or with
// its picture turned by the direction of flight, and steering the camera when its cast leads.
// Positions are ground positions unless called screen positions (ground minus camera).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/draw_target.h"
#include "support/geometry.h"

inline constexpr int kLightPathPoints = 10;

class CH_TLight {
 public:
  CH_TLight();

  // Before a cast: a new segment, the path from its first point, the loops counted again,
  // the clocks from now.
  void Reset();
  // Stores the block's numbers and stands the sprite waiting at the start point; the frame
  // size comes from the picture only when one is loaded already.
  void Setup(uint8_t frameCount, uint8_t firstFrame, uint8_t lastFrame, int32_t startX,
             int32_t startY, int32_t cameraX, int32_t cameraY, uint8_t alpha, double speed,
             int32_t frameTime, uint8_t playMode, uint8_t pathMode, int32_t delay, bool spare);
  // One frame at the cast's motion step `counter`: animate, follow the camera, move, or start
  // when the delay is over.
  void Update(uint8_t counter);
  // The current frame into the frame buffer, moved by the field's shake.
  void Draw(const TDrawTarget& target);
  // The picture by name from the cache, else from the archives (then listed for release).
  void LoadPicture(const std::string& name);
  // Whether the time of at least one frame has passed; `frames` says how many frames to move
  // on, and the frame clock restarts.
  bool FramesDue(int32_t interval, int32_t& frames);
  void BeginSegment(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY);
  bool SegmentDone() const;
  // The arc height at the current point of the segment, by ArcFactor.
  void ArcLift();

  uint8_t OwnerSlot = 0;
  std::string PictureName;
  int32_t PictureNumber = 0;
  int32_t Picture = -1;
  int32_t PictureWidth = 0;
  int32_t PictureHeight = 0;
  bool PictureReady = false;
  bool Translucent = false;
  uint8_t FrameCount = 0;
  uint8_t FirstFrame = 1;
  uint8_t LastFrame = 1;
  uint8_t CurrentFrame = 1;
  bool Reverse = false;
  int32_t FrameWidth = 0;
  int32_t FrameHeight = 0;
  TRect SourceRect{};
  int32_t FrameTime = 0;
  uint8_t PlayMode = 0;
  uint8_t Loops = 0;  // 0 endless
  uint8_t LoopCounter = 1;
  int32_t Delay = 0;  // 1..100 the caller's step counter, else milliseconds
  uint8_t State = 0;  // 0 waiting, 1 running, 2 ended
  uint8_t PathMode = 0;
  std::array<TPoint, kLightPathPoints + 1> Path{};  // points 1..10
  uint8_t PathCount = 0;
  uint8_t PathIndex = 1;
  int32_t PosX = 0;
  int32_t PosY = 0;
  int32_t ScreenX = 0;
  int32_t ScreenY = 0;
  int32_t BoundLeft = 0;
  int32_t BoundTop = 0;
  int32_t BoundRight = 0;
  int32_t BoundBottom = 0;
  int32_t CameraCopyX = 0;
  int32_t CameraCopyY = 0;
  bool SegmentSet = false;
  int32_t SegFromX = 0;
  int32_t SegFromY = 0;
  int32_t SegToX = 0;
  int32_t SegToY = 0;
  int32_t SegDX = 0;
  int32_t SegDY = 0;
  int32_t SegmentLength = 0;
  double Speed = 0;
  bool CameraFollows = false;
  uint8_t PanFlagX = 0;  // 0 the camera follows, 1 left part, 2 right part
  uint8_t PanFlagY = 0;  // 0 the camera follows, 3 upper part, 4 lower part
  float ArcFactor = 0;
  uint8_t ArcSide = 0;  // 0 lifted up, 1 pushed down
  int32_t Lift = 0;
  uint8_t FacingKind = 0;
  uint8_t Alpha = 255;
  bool Spare = false;
  double FrameTick = 0;
  double MoveTickX = 0;
  double MoveTickY = 0;
  double StartTick = 0;

 private:
  void Animate();
  void ShowFrame(int frame);
  void Move();
  void Start();
  void StandAt(int32_t x, int32_t y);
  void PlaceOnScreen();
  void FollowBounds();
  bool OwnerLeads() const;
  void Step();
  void PlainStep();
  void CameraFollowStep();
  void ArcFlight();
  void DirectionFlight();
  int32_t OwnStepX(double now);
  int32_t OwnStepY(double now);
};

// The direction number of a direction flight for the slope `e` of the frame's screen move
// (up when `movingUp`) on arc side `arcSide`; 0 where the table gives none. Slopes of 0.866
// to 1 are decided by the flight's own rule, not here.
int DirectionBand(double e, bool movingUp, uint8_t arcSide);

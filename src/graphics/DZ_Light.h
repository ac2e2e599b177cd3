#pragma once
// Lights: the small animated sprites of character lights, equipment glows, skill lights,
// shadows and flying effects. A light plays the rows of a vertical picture strip at a fixed
// interval, stands still or moves to a target in a straight line or in a jump arc with a
// shadow, can fade, circle round its place, leave a trail and jitter, and draws blended,
// colour-keyed into a buffer or onto the back surface. Positions are in the coordinates of
// the world view, the bottom centre of the frame; while a fight is open its field's drawing
// origin is added. Its owner updates and draws it once a frame. Times are date-times of the
// program's clock, compared in whole milliseconds.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "graphics/draw_target.h"
#include "platform/clock.h"
#include "support/geometry.h"
#include "support/seam.h"

// What a light reads of the fight, which is built above the graphics.
struct TLightHooks {
  // The open fight field's drawing origin; none while no fight is open (default), when a
  // light keeps the origin it last had.
  TSeam<std::optional<TPoint>()> FightFieldOrigin;
};
extern TLightHooks LightHooks;

// Motions of a light.
enum : uint8_t {
  kLightOneShot = 2,   // switches itself off after its last frame
  kLightStraight = 3,  // moves to its target in a straight line
  kLightJump = 4,      // jumps to its target with a shadow under it
};

// The set-up values of a light, given by name.
struct TLightSetup {
  std::string Name;           // the strip picture (InitLight and InitSkillLight)
  int32_t FrameInterval = 0;  // milliseconds a frame
  double Speed = 0;           // pixels a millisecond of a move
  int32_t TargetY = 0;
  int32_t TargetX = 0;
  int16_t YOffset = 0;  // added to y when drawing
  uint8_t Loop = 0;     // 1: starts again after the last frame
  uint8_t Alpha = 0;    // 255: colour-keyed; any other value blends at that level
  int32_t Y = 0;
  int32_t X = 0;
  uint8_t Motion = 0;
  uint8_t FramesInStrip = 0;  // the strip's height is divided into that many rows
  uint8_t LastFrame = 0;      // 1-based rows to play; last before first plays upwards
  uint8_t FirstFrame = 0;
};

class TLight {
 public:
  static constexpr int kTrailPositions = 5;
  static constexpr int kMaxTrailCount = kTrailPositions - 1;

  // Off, at its first frame, the frame clock started.
  TLight();

  // Sets the light up from the strip `setup.Name`, loaded from the picture archives when
  // the cache does not hold it yet.
  void InitLight(const TLightSetup& setup);
  // The strip "L<number>"; the number becomes the light's number.
  void InitLightByNumber(int32_t number, const TLightSetup& setup);
  // The strip the cache holds at `picIndex`; an index that names no picture does nothing.
  void InitLightByIndex(int32_t picIndex, const TLightSetup& setup);
  // A skill's light: a strip the cache does not hold is read from "SkillLight\<name>.bmp"
  // of the program folder. A name that could leave that folder (a path separator or "..")
  // reads nothing, so the light draws nothing.
  void InitSkillLight(const TLightSetup& setup);

  // The step of the move and of the fade.
  void UpdateLight();
  // Draws the light's frame (and its trail) and steps its frame on: 1 while it runs, 0 once
  // a light that does not loop has passed its last frame. Blended and keyed-to-buffer draws
  // go into `target` (the frame buffer); a keyed draw without `toBuffer` goes onto the
  // display's back surface.
  int DrawLight(const TDrawTarget& target, bool toBuffer);
  int UpdateAndDraw(const TDrawTarget& target, bool toBuffer);
  // Random offsets below the ranges every frame; none while both are 0.
  void SetJitter(int32_t rangeX, int32_t rangeY);

  int32_t Number = 0;  // 0: off, nothing drawn
  std::string PicName;
  TRect SourceRect;  // the frame drawn last
  uint8_t FirstFrame = 0;
  uint8_t LastFrame = 0;
  uint8_t FramesInStrip = 0;
  int32_t LastX = 0;  // position after the last move step
  int32_t LastY = 0;
  int32_t X = 0;
  int32_t Y = 0;
  int32_t TargetX = 0;
  int32_t TargetY = 0;
  uint8_t Arrived = 0;
  int32_t PicWidth = 0;
  int32_t FrameHeight = 0;
  int32_t PicIndex = -1;
  int32_t FrameCounter = 0;  // frames played since the first
  platform::TDateTime FrameClock = 0;
  platform::TDateTime MoveClock = 0;
  int32_t FrameInterval = 0;
  uint8_t Alpha = 255;
  uint8_t Loop = 0;
  int16_t YOffset = 0;
  uint8_t Motion = 0;
  int32_t JumpDistance = 0;
  int32_t SavedX = 0;  // the place before the circle's offset
  int32_t SavedY = 0;
  double Speed = 0;
  uint8_t ShadowOn = 0;
  int32_t ShadowPic = -1;
  // Set by the owners: the fade, the circle and the trail.
  int32_t FadeLevel = 0;
  int32_t FadeTarget = 0;
  int32_t FadeStep = 0;
  uint8_t Fading = 0;
  uint8_t Circling = 0;
  int32_t Angle = 0;  // degrees
  int32_t AngleStep = 0;
  int32_t Radius = 0;
  platform::TDateTime CircleClock = 0;
  int32_t CircleInterval = 0;
  uint8_t TrailOn = 0;
  uint8_t TrailCount = 0;  // drawn behind the light, at most kMaxTrailCount
  platform::TDateTime TrailClock = 0;
  int32_t TrailInterval = 0;
  std::array<TPoint, kTrailPositions> Trail{};  // entry 0 the newest
  int32_t TrailAlphaStep = 0;
  int32_t FieldOriginX = 0;
  int32_t FieldOriginY = 0;
  int32_t JitterRangeX = 0;
  int32_t JitterRangeY = 0;
  int32_t JitterX = 0;
  int32_t JitterY = 0;
  uint8_t Finished = 0;

 private:
  enum class TStripSource { kArchive, kSkillFolder };
  void Init(const std::string& name, const TLightSetup& setup, TStripSource source);
  // The strip's row the counter shows; none when it lies outside the strip.
  std::optional<int32_t> ShownRow() const;
  int StepFrame();
};

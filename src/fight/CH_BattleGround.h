#pragma once
// The battle ground: three picture layers of a ground of 1664 x 832 pixels (a backdrop that
// stays put, a middle band that scrolls at two thirds of the camera's speed, a front strip
// that follows the camera), the camera (the ground point at the screen's top-left corner),
// its pans and its scripted paths. Every screen position in a battle is a ground position
// minus the camera. Movement is time-based on the clock's tick counts.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/draw_target.h"
#include "support/geometry.h"

inline constexpr int32_t kBattleGroundWidth = 1664;
inline constexpr int32_t kBattleGroundHeight = 832;
inline constexpr int32_t kBattleHomeX = 432;
inline constexpr int32_t kBattleHomeY = 232;
inline constexpr int kBattlePathSteps = 20;

class CH_TBattleGround {
 public:
  CH_TBattleGround(int32_t screenWidth, int32_t screenHeight);

  // The ground of scene groundId + 59000 (16-bit), or of 59081 when the scene table does not
  // know it; view and home reset.
  void Load(uint16_t groundId);
  // Layer 1 front, 2 middle (plain pictures), 3 the backdrop (a tiled JPEG picture); a
  // picture found nowhere leaves its layer absent.
  void LoadLayer(const std::string& name, int layer);
  void ResetView();
  // Before a skill's camera work: path step 1, panning, and the jump cuts armed.
  void ResetPath();
  void SetCamera(int32_t x, int32_t y);
  void SetHome(int32_t x, int32_t y);
  void BeginPan(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY);
  // One step of the pan at `speed` pixels per millisecond; 0 takes the path step's speed.
  void PanStep(double speed);
  bool PanArrived() const;
  // Pans through the camera path; 0 while it runs, PathCount + 1 once done.
  uint8_t RunPath(uint8_t counter);
  void JumpPath(int32_t x, int32_t y, uint8_t counter);
  // Whether the wait of the current path step is over: 1..100 counts the acting fighter's
  // motion steps, anything else milliseconds since the step began.
  bool StepWaitDone(uint8_t counter) const;
  int32_t FollowStepX(int32_t current, int32_t target, double lastTick, int32_t delay, int kind,
                      int speedClass);
  int32_t FollowStepY(int32_t current, int32_t target, double lastTick, int32_t delay, int kind,
                      int speedClass);
  // Whether a mover at ground point `pos`, heading left or right, crosses the screen by itself
  // (1 in the left part, 2 in the right) near an edge of the ground or on its way back to the
  // centre, rather than being carried by the camera (0).
  uint8_t SelfPanX(int32_t pos, bool left, bool right) const;
  // The same vertically (3 the upper part, 4 the lower); `lift` is how far above its point the
  // mover is drawn, by which it reaches the top edge sooner.
  uint8_t SelfPanY(int32_t pos, bool up, bool down, int32_t lift) const;
  // The fight field's shake divided by `divisor` (truncating); divisor 0 leaves x and y.
  void GetShakeOffset(uint8_t divisor, int32_t& x, int32_t& y) const;
  // The layers, back to front, into the frame buffer, and the battle's fade over them
  // (fade: a colour packed by kx_ARGB, its alpha byte the weight; alpha 0 draws no fade).
  // Where the frame is no larger than 800 x 600 and the backdrop covers it, the fade is laid
  // on each pixel as it is drawn instead of over the finished ground: every pixel of the
  // ground is the last copy of a layer's pixel, so the pixels are the same.
  void Draw(const TDrawTarget& target, uint32_t fade = 0);
  // Forgets what was kept of the ground (the composed ground and the backdrop's copies): the
  // next Draw draws every layer as a ground just made would.
  void ForgetKept();

  // The screen the ground is shown on, set when the ground is made.
  int32_t BattleScreenWidth = 800;
  int32_t BattleScreenHeight = 600;
  int32_t BattleScreenCentreX = 400;
  int32_t BattleScreenCentreY = 300;
  TRect FrontRect{};
  TRect MiddleRect{};
  TRect ViewRect{};
  int32_t FrontWidth = 0;
  int32_t FrontHeight = 0;
  int32_t MiddleWidth = 0;
  int32_t MiddleHeight = 0;
  int32_t BackWidth = 0;
  int32_t BackHeight = 0;
  uint8_t Loaded = 0;
  double FollowSpeed = 0;
  int32_t CameraX = 0;
  int32_t CameraY = 0;
  int32_t PanDX = 0;
  int32_t PanDY = 0;
  bool FrontPresent = false;
  bool MiddlePresent = false;
  bool BackPresent = false;
  int32_t FrontPic = -1;
  int32_t MiddlePic = -1;
  int32_t BackPic = -1;
  int32_t HomeX = kBattleHomeX;
  int32_t HomeY = kBattleHomeY;
  int32_t MiddleX = 0;
  bool JumpArmed = false;
  bool JumpDone = false;
  // The camera path, steps 1..20 (element 0 unused).
  std::array<TPoint, kBattlePathSteps + 1> PathPoint{};
  std::array<double, kBattlePathSteps + 1> PathSpeed{};
  std::array<int32_t, kBattlePathSteps + 1> PathWait{};
  std::array<uint8_t, kBattlePathSteps + 1> PathFlag{};
  uint8_t PathStep = 1;
  uint8_t PathCount = 0;
  bool Moving = true;
  bool Arrived = false;
  double StepStartTick = 0;
  double PanTickX = 0;
  double PanTickY = 0;
  bool PanSet = false;
  int32_t PanFromX = 0;
  int32_t PanFromY = 0;
  int32_t PanToX = 0;
  int32_t PanToY = 0;
  int32_t FrontTop = 0;
  int32_t MiddleTop = 0;
  bool ReturnHome = false;
  uint32_t Tint = 0;  // the map's ambient colour the layers were loaded with

 private:
  double PathStepSpeed() const;
  // Whether the backdrop, as it is drawn, covers the whole of target.
  bool BackdropCovers(const TDrawTarget& target) const;
  void DrawBackdropCopy(const TDrawTarget& target, uint32_t fade);

  // The backdrop as it lies under the frame: it stands still while the camera moves, so it is
  // cut from its tiles once and each frame copies it whole. A fade that holds for a second
  // frame is kept laid on a copy of it; a fade that changes from frame to frame is filled
  // over the plain copy.
  struct TBackdropCopy {
    std::vector<uint16_t> Pixels;
    std::vector<uint16_t> Faded;
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t Pic = -1;
    int32_t X = 0;
    int32_t Y = 0;
    uint32_t Tint = 0;
    uint32_t FadedBy = 0;
    int FadedIs565 = -1;
    uint32_t LastFade = 0;
  };
  TBackdropCopy Backdrop;

  // What the composed ground (backdrop, middle and front, faded) is made of: the frame's
  // size, the backdrop's placement, each layer's picture, the state of its pixels and where it
  // is drawn, the fade and the pixel format. Two frames with the same key show the same
  // ground pixels.
  struct TGroundLayerKey {
    bool Present = false;
    int32_t Pic = -1;
    uint64_t Stamp = 0;
    int32_t X = 0;
    int32_t Y = 0;
    bool operator==(const TGroundLayerKey&) const = default;
  };
  struct TGroundKey {
    int32_t Width = 0;
    int32_t Height = 0;
    uint64_t Generation = 0;
    int32_t BackPic = -1;
    int32_t HomeX = 0;
    int32_t HomeY = 0;
    uint32_t Tint = 0;
    uint32_t Fade = 0;
    int Is565 = -1;
    TGroundLayerKey Middle;
    TGroundLayerKey Front;
    bool operator==(const TGroundKey&) const = default;
  };
  // The ground as the last frames drew it. Panning, a shake or a changing fade change the key
  // every frame, and those frames are drawn layer by layer; once a key holds for a second
  // frame the finished ground is kept and later frames with that key copy it whole.
  struct TComposedGround {
    std::vector<uint16_t> Pixels;
    TGroundKey Key;
    bool Valid = false;
    TGroundKey LastKey;
    bool HasLastKey = false;
  };
  TComposedGround Composed;
  TGroundKey GroundKey(const TDrawTarget& target, uint32_t fade, int32_t middleX, int32_t middleY,
                       int32_t frontX, int32_t frontY) const;
  // The ground drawn layer by layer; false when the backdrop could not be drawn.
  bool DrawLayers(const TDrawTarget& target, uint32_t fade, bool fused, int32_t middleX,
                  int32_t middleY, int32_t frontX, int32_t frontY);
};

// The fight's one battle ground: made by the fight start, freed with the fight.
extern std::unique_ptr<CH_TBattleGround> g_BattleGround;

#pragma once
// A sprite of one cached picture whose frames are stacked in one vertical strip: drawn as a
// single frame, or stepped forwards or backwards with a delay counted in calls. The claw of
// the catch-doll machine is made of four of them.
#include <cstdint>
#include <string>
#include <string_view>

#include "support/geometry.h"

struct TDrawTarget;

class TPic {
 public:
  TPic() = default;
  virtual ~TPic() = default;

  // Keeps the name and finds the picture: the cache, the "pic\" folder, then the picture
  // archives; -1 when it is nowhere, and every draw then does nothing.
  void SetPicture(std::string_view name);
  void LoadFromFolder(std::string_view name);
  void SetFrames(int32_t width, int32_t height, int32_t frameHeight, int32_t lastFrame);
  void SetSourceSize(int32_t width, int32_t height);
  void SetDelay(int32_t n) { Delay = n; }
  void SetDelayCount(int32_t n) { DelayCount = n; }
  void Rewind();
  bool IsLastFrame() const { return Frame >= LastFrame; }
  bool IsFirstFrame() const { return Frame == 0; }

  virtual void Draw(int32_t x, int32_t y, const TDrawTarget& target);
  // The forward step: draws the current frame, then counts the delay; the frame moves on
  // once the delay is full and stops on the last frame.
  virtual void DrawAnimated(int32_t x, int32_t y, const TDrawTarget& target);
  // The backward step; the frame runs down to -1 for one call, then 0 is drawn again.
  void DrawReverse(int32_t x, int32_t y, const TDrawTarget& target);
  void DrawFrame(int32_t x, int32_t y, int32_t frame, const TDrawTarget& target);
  // The frame lightened: `level` is the light's strength.
  void DrawFrameAlpha(int32_t x, int32_t y, int32_t frame, int32_t level,
                      const TDrawTarget& target);

  std::string Name;
  int32_t PicIndex = -1;
  int32_t Frame = 0;
  int32_t LastFrame = 0;
  int32_t DelayCount = 0;
  int32_t Delay = 4;
  int32_t FrameHeight = 0;
  int32_t FrameWidth = 0;
  TRect SourceRect;

 protected:
  void ChooseFrame(int32_t frame);
  void Blit(int32_t x, int32_t y, const TDrawTarget& target) const;
  // The step forwards; answers whether the frame moved on.
  bool StepForward(int32_t x, int32_t y, const TDrawTarget& target);
};

// The claw at rest.
class TPicNormal : public TPic {
 public:
  TPicNormal();
};

// The claw going down: its plain draw is the forward step.
class TPicMoving : public TPic {
 public:
  TPicMoving();
  void Draw(int32_t x, int32_t y, const TDrawTarget& target) override;
};

// The claw closing: it holds shut longer on its third frame.
class TPicCatching : public TPic {
 public:
  TPicCatching();
  void Draw(int32_t x, int32_t y, const TDrawTarget& target) override;
  void DrawAnimated(int32_t x, int32_t y, const TDrawTarget& target) override;
};

// The claw opening over the chute: it holds its second frame longer.
class TPicDroping : public TPic {
 public:
  TPicDroping();
  void DrawAnimated(int32_t x, int32_t y, const TDrawTarget& target) override;
};

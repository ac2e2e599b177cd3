#pragma once
// A ground object: an animated decoration of a map (flag, torch, tree) drawn from a picture
// strip of one or more frames at a map position, opaque, blended or half transparent, flat
// or sorted by depth with the figures. Each object's description is a small member of the
// pack Data\Wem.MMG named by its id and ".wem".
#include <cstdint>
#include <string>
#include <string_view>

#include "graphics/draw_target.h"
#include "ui/se_UI.h"

class TCY_WmgFile;
class TMap;

class TGroundObj : public TSe_GrBasic {
 public:
  static constexpr uint8_t kDepthSorted = 3;
  static constexpr uint8_t kOpaque = 255;
  static constexpr int kHalfTransparentLevel = 30;

  TGroundObj(TMap& owner, int32_t objectNumber);

  // Reads the description named by the file name of `path` from the open ground-object
  // pack and places the picture (loaded at once when the object is near the player).
  void LoadWem(std::string_view path, TCY_WmgFile& pack);
  // The same from the member's bytes. A cut member stops the reading: the object keeps
  // the fields read so far and, without a picture, draws nothing.
  void ReadWem(std::string_view member);
  void SetView(int32_t viewX, int32_t viewY);
  void Clear();
  // Within 800 pixels left and right and 600 above and below the player.
  bool IsNearPlayer() const;
  bool IsInView() const;
  // Into the frame buffer.
  void Draw() override;
  void DrawTo(const TDrawTarget& target);
  // The cut-scene player's drawing: no screen test, shifted by its pan.
  void DrawInMovie(const TDrawTarget& target);
  void DrawTestBox(const TDrawTarget& target);
  // Where the scene draw sorts it.
  int64_t Depth() const;

  uint8_t Framed = 0;
  std::string PicName;  // the decimal picture id
  int32_t ObjectNumber;
  int32_t ViewX = 0;
  int32_t ViewY = 0;
  uint8_t FrameCount = 0;
  uint8_t Frame = 0;
  uint32_t LastFrameTime = 0;  // frame stamp of the last frame change
  int32_t FrameTime = 0;       // milliseconds a frame
  uint8_t Alpha = kOpaque;
  uint8_t StartFrame = 0;
  uint8_t Level = 0;
  int32_t Kept = 0;         // a value of the description the client does not use
  int32_t DepthAnchor = 0;  // pixels below the top edge
  uint8_t HalfTransparent = 0;
  int16_t X = 0;
  int16_t Y = 0;

 private:
  // The picture's index, looked up again when the cache has dropped or moved it.
  void RefreshPicture();
  void Blit(const TDrawTarget& target, int64_t x, int64_t y);
  void AdvanceFrame();

  TMap& owner_;
};

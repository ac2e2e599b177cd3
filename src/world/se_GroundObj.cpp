/*
 * Turns a packed description into a map decoration and animates it. ReadWem fills the fields and,
 * for objects that qualify, fetches the picture; the draw methods skip an object whose PicIndex is
 * -1 and otherwise refresh the index, blit the current frame and advance the strip. X and Y must
 * be set before reading, because the nearness test uses them, and SetView must supply the view
 * before drawing.
 */
#include "world/se_GroundObj.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "graphics/CY_WMG.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_tpu_chin.h"
#include "platform/clock.h"
#include "shell/DZ_GameGlobals.h"
#include "support/ByteStream.h"
#include "ui/ui_display.h"
#include "world/CY_Map.h"
#include "world/MapNeighbours.h"

namespace {

// How far around the player objects count as near, and as seen while the view is elsewhere.
constexpr int64_t kNearX = 800;
constexpr int64_t kNearY = 600;

// Pictures of these families are always opaque and depth-sorted, whatever their member says.
constexpr std::array<std::string_view, 6> kForcedPrefixes = {"11011", "11012", "11013",
                                                             "11014", "11015", "11031"};

constexpr uint32_t kTestBlue = 0xFF0000;  // 0x00BBGGRR
constexpr uint16_t kTestYellow = 0xFFE0;

// Both ends count as inside.
bool Within(int64_t value, int64_t low, int64_t high) {
  return low <= value && value <= high;
}

}  // namespace

// The owner is held by reference and must outlive the object.
TGroundObj::TGroundObj(TMap& owner, int32_t objectNumber)
    : ObjectNumber(objectNumber), owner_(owner) {
  Name = "TGroundObj";
}

void TGroundObj::LoadWem(std::string_view path, TCY_WmgFile& pack) {
  const size_t slash = path.find_last_of("\\/");
  // Only the part after the last slash or backslash names the member; a path without either is
  // used whole.
  const std::string_view member = slash == std::string_view::npos ? path : path.substr(slash + 1);
  std::string bytes;
  pack.ReadMember(member, bytes);
  ReadWem(bytes);
}

void TGroundObj::ReadWem(std::string_view member) {
  // A new description: nothing of the slot's last object may be drawn for this one.
  PicIndex = -1;
  PicName.clear();
  Framed = 0;
  Alpha = kOpaque;
  Level = 0;
  StartFrame = 0;
  HalfTransparent = 0;
  Width = Height = 0;
  SrcX = SrcY = SrcW = SrcH = 0;

  TByteReader in(member);
  const int32_t picture = in.I32();
  if (in.Short()) return;
  PicName = std::to_string(picture);
  Frame = 1;
  Kept = in.I32();
  const int32_t anchorCells = in.I32();
  if (in.Short()) return;
  FrameCount = in.U8();
  FrameTime = in.U16();
  const uint16_t width = in.U16();
  const uint16_t height = in.U16();
  if (in.Short()) return;
  Width = width;
  Height = height;
  Alpha = in.U8();
  Level = in.U8();
  if (in.Short()) return;
  // Compares the first five digits of the id, so 1101203 is forced through "11012". A shorter id
  // cannot match.
  if (std::find(kForcedPrefixes.begin(), kForcedPrefixes.end(),
                std::string_view(PicName).substr(0, 5)) != kForcedPrefixes.end()) {
    Alpha = kOpaque;
    Level = kDepthSorted;
  }
  // The last byte is optional; a description that ends before it has start frame 0.
  StartFrame = in.Remaining() > 0 ? in.U8() : 0;

  // A strip of no frames is one frame.
  if (FrameCount == 0) FrameCount = 1;
  // Given in cells of 20 pixels: 3 puts the anchor 60 pixels below the top edge. The product is
  // formed in 64 bits so that a large value cannot overflow.
  DepthAnchor = MapCoord(int64_t{anchorCells} * 20);
  SrcW = Width;
  // The frames are stacked vertically. The count is at least 1 here, and a remainder is left
  // unused: 250 rows in 4 frames give 62 each.
  SrcH = Height / FrameCount;
  Framed = 1;
  if (FrameCount > 1) {
    Frame = StartFrame != 0
                ? StartFrame
                : static_cast<uint8_t>(platform::GetClock().Random(FrameCount == 2 ? 2 : 3));
  }

  const uint8_t kind = owner_.PlayerSceneKind();
  // The nearness test needs the size read above. An object that fails all these conditions keeps
  // PicIndex -1.
  if (kind == 4 || kind == 6 || StartFrame != 0 || IsNearPlayer()) {
    PicIndex = owner_.TintedPicIndex(PicName);
    // A value of 1 in the picture's top-left pixel marks it as half transparent, so this can only
    // be found out once the picture is loaded.
    HalfTransparent = CachePicDB && CachePicDB->GetPixel(PicIndex, 0, 0) == 1;
  }
}

void TGroundObj::SetView(int32_t viewX, int32_t viewY) {
  ViewX = viewX;
  ViewY = viewY;
}

// Resets animation, view and anchor only. The picture, size and position stay, and ReadWem resets
// the first two itself.
void TGroundObj::Clear() {
  FrameCount = 0;
  Frame = 0;
  LastFrameTime = 0;
  FrameTime = 0;
  ViewX = 0;
  ViewY = 0;
  Kept = 0;
  DepthAnchor = 0;
}

bool TGroundObj::IsNearPlayer() const {
  const TPoint at = MapPlayer.MapPosition();
  const int64_t left = X, right = int64_t{X} + Width, top = Y, bottom = int64_t{Y} + Height;
  const int64_t windowLeft = at.X - kNearX, windowRight = at.X + kNearX;
  const int64_t windowTop = at.Y - kNearY, windowBottom = at.Y + kNearY;
  const bool edgesInWindow =
      (Within(left, windowLeft, windowRight) || Within(right, windowLeft, windowRight)) &&
      (Within(top, windowTop, windowBottom) || Within(bottom, windowTop, windowBottom));
  // Catches an object that surrounds the window, whose own edges all lie outside it. With the
  // player at 1000, 1000 the window is 200..1800 by 400..1600; an object from -100 to 2400 across
  // and -100 to 1900 down passes only here.
  const bool windowInObject =
      (Within(windowLeft, left, right) || Within(windowRight, left, right)) &&
      (Within(windowTop, top, bottom) || Within(windowBottom, top, bottom));
  return edgesInWindow || windowInObject;
}

// A coarse filter: one match on either axis is enough, and DrawTo checks the screen range itself.
// The distances to the player also count, so an object lying wholly between the view's edges can
// pass.
bool TGroundObj::IsInView() const {
  const int64_t left = X, right = int64_t{X} + Width, top = Y, bottom = int64_t{Y} + Height;
  if (Within(ViewX, left, right) || Within(int64_t{ViewX} + ScreenWidth, left, right) ||
      Within(ViewY, top, bottom) || Within(int64_t{ViewY} + ScreenHeight, top, bottom)) {
    return true;
  }
  const TPoint at = MapPlayer.MapPosition();
  return std::abs(left - at.X) <= kNearX || std::abs(right - at.X) <= kNearX ||
         std::abs(top - at.Y) <= kNearY || std::abs(bottom - at.Y) <= kNearY;
}

int64_t TGroundObj::Depth() const {
  // The anchor line relative to the view's top: Y 500, ViewY 300 and anchor 60 give 260.
  return int64_t{Y} - ViewY + DepthAnchor;
}

void TGroundObj::Draw() {
  DrawTo(FrameTarget());
}

void TGroundObj::DrawTo(const TDrawTarget& target) {
  // Leaving here also skips AdvanceFrame, so the animation rests. An object that only fails the
  // screen range below still advances.
  if (PicIndex == -1 || !IsInView()) return;
  const int64_t sx = int64_t{X} - ViewX, sy = int64_t{Y} - ViewY;
  if (Within(sx, -(int64_t{Width} + 1), int64_t{ScreenWidth} + Width + 1) &&
      Within(sy, -(int64_t{Height} + 1), int64_t{ScreenHeight} + Height + 1)) {
    RefreshPicture();
    Blit(target, sx + owner_.ScreenOffsetX, sy + owner_.ScreenOffsetY);
  }
  AdvanceFrame();
}

void TGroundObj::DrawInMovie(const TDrawTarget& target) {
  if (PicIndex == -1 || !IsInView()) return;
  RefreshPicture();
  Blit(target, int64_t{X} - ViewX + owner_.ScreenOffsetX - owner_.MoviePanX,
       int64_t{Y} - ViewY + owner_.ScreenOffsetY - owner_.MoviePanY);
  AdvanceFrame();
}

void TGroundObj::RefreshPicture() {
  // PicName is the lasting key; PicIndex is only valid for as long as the cache keeps the picture
  // there.
  PicIndex = owner_.CheckedPicIndex(PicIndex, PicName);
}

void TGroundObj::Blit(const TDrawTarget& target, int64_t x, int64_t y) {
  if (!CachePicDB) return;
  TRect source{0, 0, SrcW, SrcH};
  // A single picture is drawn whole and Frame is ignored, which is why ReadWem may leave it at 1.
  // In a strip with 60 rows a frame, frame 2 covers rows 120 to 180.
  if (FrameCount != 1) {
    const int32_t top = Frame * SrcH;
    source = {0, std::max(top, 0), SrcW, std::min(top + SrcH, Height)};
  }
  // The half-transparent mark takes precedence over Alpha.
  if (HalfTransparent == 1) {
    CachePicDB->DrawPicRectAlpha(PicIndex, MapCoord(x), MapCoord(y), source, kHalfTransparentLevel,
                                 target);
  } else if (Alpha == kOpaque) {
    CachePicDB->DrawPicRectToBuf(PicIndex, MapCoord(x), MapCoord(y), source, target);
  } else {
    // The level passed is the complement of Alpha: 200 becomes 55.
    CachePicDB->DrawPicRectAlpha(PicIndex, MapCoord(x), MapCoord(y), source, kOpaque - Alpha,
                                 target);
  }
}

void TGroundObj::AdvanceFrame() {
  // Moves on by at most one frame a call, however much time has passed, and only once more than
  // FrameTime has elapsed.
  if (FrameCount == 1 || platform::TickElapsed(FrameStamp, LastFrameTime) <= uint32_t(FrameTime)) {
    return;
  }
  // Without this the increment would wrap the byte from 255 to 0; with it the next frame is 1.
  if (Frame == 255) Frame = 0;
  ++Frame;
  LastFrameTime = FrameStamp;
  if (Frame > FrameCount - 1) Frame = 0;
}

// Outlines one frame, not the whole strip, and does not look at PicIndex, so objects without a
// loaded picture are shown too.
void TGroundObj::DrawTestBox(const TDrawTarget& target) {
  const int32_t left = MapCoord(int64_t{X} + owner_.ScreenOffsetX - ViewX);
  const int32_t top = MapCoord(int64_t{Y} + owner_.ScreenOffsetY - ViewY);
  CanvasRectangle(target, false, Bounds(left, top, SrcW, SrcH), kTestBlue, 1, std::nullopt);
  TTextStyle style;
  style.Foreground = kTestYellow;
  DrawText(target, left + 20, top, PicName, style);
  DrawText(target, left + 20, top + 15, "Lv:" + std::to_string(Level), style);
  DrawText(target, left + 20, top + 30, "Idx:" + std::to_string(DepthAnchor / 20), style);
  // The 20 pixel disc ends on the anchor line: anchor 60 places it 40 to 60 pixels below the top
  // edge.
  const int32_t discTop = MapCoord(int64_t{top} + DepthAnchor - 20);
  CanvasEllipse(target, false, Bounds(left, discTop, 20, 20), kTestBlue, kTestBlue);
}

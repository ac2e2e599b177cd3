#pragma once
// The explored small map: the current map reduced 16 times, showing only what the player
// has already seen. Every 64 x 64 cell of a background picture that the ground drawing has
// decoded is reduced once to 4 x 4 pixels into the small map's buffer; the seen cells and
// their pixels are kept per scene in user\Map\<scene XOR 0xd3e6>.MapData and restored when
// the player comes back. `Tse_MapFrame` is the window at the screen's top-right that shows
// it with the player's marker, the view box, eight scroll arrows and a minimise button.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/draw_target.h"
#include "support/geometry.h"
#include "ui/se_UI.h"

class TMap;
class TSe_CachePicDB;

struct TMapInfo {
  std::string PicName;    // the decimal picture id
  int32_t PicIndex = -1;  // the cache's JPEG index; -1: not loaded, no cells
  int32_t X = 0;          // place on the small map
  int32_t Y = 0;
  int16_t Columns = 0;  // 64-pixel cells of the piece's picture
  int16_t Rows = 0;
  uint8_t AllSeen = 0;
  std::vector<uint8_t> Seen;  // [column * Rows + row], 1 = seen
  // Where the ground draws the piece (map pixels) and how many of its cells are unseen, so
  // that a frame looks only at the cells the ground can have decoded.
  int32_t MapX = 0;
  int32_t MapY = 0;
  int32_t Unseen = 0;

  uint8_t& SeenAt(int column, int row) { return Seen[size_t(column) * size_t(Rows) + row]; }
  uint8_t SeenAt(int column, int row) const { return Seen[size_t(column) * size_t(Rows) + row]; }
};

class TSe_SmallMap {
 public:
  static constexpr uint8_t kScale = 16;
  static constexpr int32_t kCellPixels = 4;  // a 64-pixel cell on the small map
  static constexpr uint16_t kFileKey = 0xd3e6;
  // A map larger than the walk grid can hold is not a map the server sends: the buffer
  // stops there rather than taking what a broken entry asks for.
  static constexpr int32_t kMaxBufferSide = 2048;

  TSe_SmallMap(int32_t viewWidth, int32_t viewHeight);
  ~TSe_SmallMap();

  // Saves the previous map, then takes this one for the scene and reads its file.
  void Open(const TMap& map, uint16_t sceneId);
  void MakeBuffer(int32_t mapWidth, int32_t mapHeight);
  // Reads the scene's file; a missing one leaves the map unexplored.
  void Load();
  // Writes the scene's file; false (and the old file left whole) when it cannot.
  bool Save() const;
  // Saves when a buffer exists and forgets the map.
  void Clear();
  // The per-frame step: every newly decoded cell of an unseen piece is reduced into the
  // buffer. The view point is the map pixel at the screen's top-left. The ground decodes
  // only the cells that reach the screen, so after the first step of a map only the cells
  // around the view are looked at; a picture that does not follow the view (scenes of kinds
  // 9 and 11) is looked at whole every frame.
  void Explore(const TSe_CachePicDB& cache, int32_t viewX, int32_t viewY);
  // Copies the buffer rectangle at the origin, of the view's size, to the screen point.
  void Draw(const TDrawTarget& target, int32_t originX, int32_t originY, int32_t viewHeight,
            int32_t viewWidth, int32_t screenY, int32_t screenX);

  // The file's bytes for the current pieces and buffer.
  std::string FileBytes() const;
  // Takes a file's bytes against the current pieces; a file shorter than they need clears
  // every flag and the whole buffer and answers false. Bytes past what they need are not
  // read.
  bool ReadFileBytes(std::string_view bytes);
  // "user\Map\<scene XOR 0xd3e6>.MapData"
  static std::string FileName(uint16_t sceneId);

  bool HasMap() const { return map_ != nullptr; }
  uint16_t PixelAt(int32_t x, int32_t y) const;

  std::string MapName;
  std::vector<uint16_t> Buffer;
  int32_t DrawOriginX = 0;
  int32_t DrawOriginY = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t MapWidth = 0;
  int32_t MapHeight = 0;
  uint8_t SmallerThanView = 0;
  std::vector<TMapInfo> Pieces;
  uint8_t Scale = kScale;
  TRect ViewBox{};
  int32_t CentreOffsetX = 0;
  int32_t CentreOffsetY = 0;
  uint16_t SceneId = 0;
  std::vector<std::string> Completed;  // "<picture>=<piece index>", once each
  uint8_t FullScan = 1;                // the next step looks at every cell

 private:
  // The buffer point of a piece's cell.
  TPoint CellPlace(const TMapInfo& piece, int column, int row) const;
  void PutCell(TPoint at, const uint16_t* pixels);
  void TakeCell(TPoint at, uint16_t* pixels) const;
  void Complete(size_t index);
  void ForgetExploration();
  void CountUnseen();
  // Looks at cells [c0, c1) x [r0, r1) of a piece.
  void ExploreCells(const TSe_CachePicDB& cache, TMapInfo& piece, int c0, int c1, int r0, int r1);

  int32_t viewWidth_;
  int32_t viewHeight_;
  const TMap* map_ = nullptr;
};

class Tse_MapFrame : public TSe_Form {
 public:
  static constexpr int32_t kWidth = 160;
  static constexpr int32_t kHeight = 137;
  static constexpr int32_t kMinimisedHeight = 20;
  static constexpr int8_t kArrowStep = 2;

  Tse_MapFrame();

  void SetMap(const TMap& map, uint16_t sceneId);
  void Reset();
  void Explore(const TSe_CachePicDB& cache, int32_t viewX, int32_t viewY);
  void SetFollowing(bool on);
  void ToggleMinimised();

  void Draw() override;
  void Render(TSe_HInputDevice& Input) override;
  void MouseUp(TShiftState Shift, int32_t X, int32_t Y) override;

  // The view origin for the player's map position (following) or the scroll step.
  void MoveView(TPoint playerMapPosition);

  TSe_SmallMap SmallMap;
  TSe_FixedButton* Arrows[8] = {};
  TSe_FixedButton* MinimiseButton = nullptr;
  int32_t ViewWidth = kWidth - 6;
  int32_t ViewHeight = kHeight - 22;
  uint8_t Following = 1;
  int32_t StepX = 0;
  int32_t StepY = 0;
  int32_t ViewOriginX = 0;
  int32_t ViewOriginY = 0;
  uint8_t Minimised = 0;

 private:
  void ShowArrows();
  void DrawViewBox(const TDrawTarget& target, TPoint frame);
  void DrawMarker(TPoint frame, int32_t x, int32_t y);
};

extern Tse_MapFrame* MapFrame;

// The loader's maker of the frame, the arrival's show or reset of it and its exploration
// in the world's drawing.
void InstallSmallMap();

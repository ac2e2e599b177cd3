/*
 * Keeps a picture of the current map at one sixteenth of its size, filled in as background tiles
 * get decoded, and shows it in a window. Opening a map saves the previous one, lays out the buffer
 * and pieces and reads the scene's file; exploration then copies new cells into the buffer and
 * flags them. When rendered, the window moves its view origin, then draws that part of the buffer
 * under the view box and marker. The file has no header, so piece order and cell counts are its
 * layout.
 */
#include "world/Se_SmallMap.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

#include "graphics/kx_draw.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "platform/files.h"
#include "shell/DZ_Loader.h"
#include "support/UG_StaticErrorLogProcess.h"
#include "ui/picture_button.h"
#include "ui/ui_display.h"
#include "world/CY_Map.h"
#include "world/MapNeighbours.h"

Tse_MapFrame* MapFrame = nullptr;

namespace {

constexpr int32_t kCellSide = 64;  // the picture cache's JPEG cell
constexpr int32_t kCellBytes = TSe_SmallMap::kCellPixels * TSe_SmallMap::kCellPixels * 2;
constexpr uint32_t kViewBoxColour = 0xFF0000;  // blue, as the canvas takes colours

// Arrow tags 0..7: picture and the view step (x, y) each gives; 0 leaves that axis.
struct TArrow {
  const char* Picture;
  int8_t StepX;
  int8_t StepY;
};
constexpr int8_t kStep = Tse_MapFrame::kArrowStep;
// MoveView subtracts these steps, so the west arrow carries +2 to lower the origin and the east
// arrow -2 to raise it. The order must match the places in the frame's constructor, since the tag
// indexes both.
constexpr TArrow kArrows[8] = {
    {"Btn_Arrow_nW", kStep, kStep},  {"Btn_Arrow_n", 0, kStep},
    {"Btn_Arrow_nE", -kStep, kStep}, {"Btn_Arrow_w", kStep, 0},
    {"Btn_Arrow_e", -kStep, 0},      {"Btn_Arrow_SW", kStep, -kStep},
    {"Btn_Arrow_s", 0, -kStep},      {"Btn_Arrow_sE", -kStep, -kStep},
};
constexpr int32_t kArrowSide = 10;
// The minimise button sits in the bottom strip of the frame, and on the bar when minimised.
constexpr TPoint kMinimiseAt{140, 119};
constexpr TPoint kMinimisedAt{140, 3};
constexpr int32_t kMinimiseSide = 14;

}  // namespace

// ---------------------------------------------------------------------------------------
// TSe_SmallMap

TSe_SmallMap::TSe_SmallMap(int32_t viewWidth, int32_t viewHeight)
    : viewWidth_(viewWidth), viewHeight_(viewHeight) {}

TSe_SmallMap::~TSe_SmallMap() = default;

// Scene 1 becomes 1 XOR 54246 = 54247, so its file is 54247.MapData. XOR with a fixed key is
// reversible, so two scenes never share a file.
std::string TSe_SmallMap::FileName(uint16_t sceneId) {
  return "user\\Map\\" + std::to_string(uint16_t(sceneId ^ kFileKey)) + ".MapData";
}

// Clear() comes first because it saves under the old SceneId with the old pieces. The buffer and
// the pieces must both exist before Load(), which reads the file against them. The map is kept by
// pointer and must stay alive until the next Clear().
void TSe_SmallMap::Open(const TMap& map, uint16_t sceneId) {
  Clear();
  MapName = map.MapName;
  SceneId = sceneId;
  map_ = &map;
  MakeBuffer(map.Width, map.Height);
  const int count = std::clamp(map.PieceCount, 0, TMap::kMaxPieces);
  for (int n = 1; n <= count; ++n) {
    const TMapPiece& at = map.Pieces[size_t(n)];
    TMapInfo piece;
    piece.PicName = std::to_string(at.PicId);
    piece.PicIndex = map.PiecePics[size_t(n)];
    piece.X = int32_t((int64_t{at.X} + map.ScreenOffsetX) / kScale);
    piece.Y = int32_t((int64_t{at.Y} + map.ScreenOffsetY) / kScale);
    piece.MapX = MapCoord(int64_t{at.X} + map.ScreenOffsetX);
    piece.MapY = MapCoord(int64_t{at.Y} + map.ScreenOffsetY);
    if (piece.PicIndex != -1 && CachePicDB) {
      // Cells of 64 pixels, whether the cache keeps the picture in such tiles or whole.
      const auto cells = [](int pixels) {
        // Rounds up so that a partly filled last cell counts: 100 pixels give (100 + 63) / 64 = 2
        // cells, 64 give 1.
        return int16_t(std::clamp((pixels + kCellSide - 1) / kCellSide, 0, 0x7FFF));
      };
      piece.Columns = cells(CachePicDB->GetJpgWidth(piece.PicIndex));
      piece.Rows = cells(CachePicDB->GetJpgHeight(piece.PicIndex));
    }
    piece.Seen.assign(size_t(piece.Columns) * size_t(piece.Rows), 0);
    Pieces.push_back(std::move(piece));
  }
  Load();
  CountUnseen();
  FullScan = 1;
}

// Recounts after flags changed in bulk; in between, ExploreCells lowers the number itself. It must
// agree with the flags, because Explore completes a piece when it reaches 0.
void TSe_SmallMap::CountUnseen() {
  for (TMapInfo& piece : Pieces) {
    piece.Unseen = piece.AllSeen ? 0 : int32_t(std::count(piece.Seen.begin(), piece.Seen.end(), 0));
  }
}

// A 1600-pixel map gives MapWidth 100; in a view 154 wide the buffer grows to 154 and the map is
// centred at (154 - 100) / 2 = 27. Only the smaller case sets the offsets and the flag, so they
// must be zero beforehand, which Clear() sees to.
void TSe_SmallMap::MakeBuffer(int32_t mapWidth, int32_t mapHeight) {
  MapWidth = std::clamp(mapWidth / kScale, 0, kMaxBufferSide);
  MapHeight = std::clamp(mapHeight / kScale, 0, kMaxBufferSide);
  Width = MapWidth;
  Height = MapHeight;
  if (Width < viewWidth_) {
    CentreOffsetX = (viewWidth_ - Width) / 2;
    Width = viewWidth_;
    SmallerThanView = 1;
  }
  if (Height < viewHeight_) {
    CentreOffsetY = (viewHeight_ - Height) / 2;
    Height = viewHeight_;
    SmallerThanView = 1;
  }
  Buffer.assign(size_t(Width) * size_t(Height), 0);
}

void TSe_SmallMap::Load() {
  const platform::ResolvedPath file = platform::ResolvePath(FileName(SceneId));
  if (!file.found()) return;
  // Only as many bytes as the pieces can hold (their flags and every cell seen) are read: a
  // file grown past that (a broken or foreign file in the user's folder) must not be loaded
  // whole into memory.
  size_t needed = 0;
  // This is an upper bound: a piece of 2 x 3 cells needs at most 1 + 6 x 33 = 199 bytes. Unseen
  // cells store no pixels and complete pieces no flags, so a whole file may be shorter.
  for (const TMapInfo& piece : Pieces) needed += 1 + piece.Seen.size() * (1 + kCellBytes);
  std::ifstream in(file.path, std::ios::binary);
  if (!in) {
    WriteErrorLog("TSe_SmallMap.Load: cannot open " + file.path.string());
    return;
  }
  std::string bytes(needed, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(needed));
  bytes.resize(static_cast<size_t>(in.gcount()));
  ReadFileBytes(bytes);
}

// Works in two passes, in the order FileBytes() writes: first the flags of every piece, then the
// pixels of every seen cell, column by column. The flags decide how many pixels follow, so a
// shortage anywhere makes the rest unusable.
bool TSe_SmallMap::ReadFileBytes(std::string_view bytes) {
  size_t at = 0;
  const auto take = [&](size_t count) -> const char* {
    if (bytes.size() - at < count) return nullptr;
    const char* here = bytes.data() + at;
    at += count;
    return here;
  };
  bool whole = true;
  for (TMapInfo& piece : Pieces) {
    const char* flag = take(1);
    if (!flag) {
      whole = false;
      break;
    }
    piece.AllSeen = uint8_t(*flag) == 1 ? 1 : 0;
    if (piece.AllSeen) {
      // The file omits the flags of a complete piece, but the pixel pass below relies on them, so
      // they are set here.
      std::fill(piece.Seen.begin(), piece.Seen.end(), uint8_t{1});
      continue;
    }
    const char* flags = take(piece.Seen.size());
    if (!flags) {
      whole = false;
      break;
    }
    for (size_t i = 0; i < piece.Seen.size(); ++i) piece.Seen[i] = uint8_t(flags[i]);
  }
  for (size_t p = 0; whole && p < Pieces.size(); ++p) {
    const TMapInfo& piece = Pieces[p];
    for (int c = 0; whole && c < piece.Columns; ++c) {
      for (int r = 0; r < piece.Rows; ++r) {
        if (!piece.SeenAt(c, r)) continue;
        const char* cell = take(kCellBytes);
        if (!cell) {
          whole = false;
          break;
        }
        uint16_t pixels[kCellPixels * kCellPixels];
        for (int i = 0; i < kCellPixels * kCellPixels; ++i) {
          pixels[i] = uint16_t(uint8_t(cell[2 * i]) | uint8_t(cell[2 * i + 1]) << 8);
        }
        PutCell(CellPlace(piece, c, r), pixels);
      }
    }
  }
  // By now some flags are set and some pixels may be missing. Keeping them would leave cells
  // marked as seen but blank, and Explore would never reduce those again.
  if (!whole) {
    ForgetExploration();
    return false;
  }
  for (size_t p = 0; p < Pieces.size(); ++p) {
    if (Pieces[p].AllSeen) Complete(p);
  }
  CountUnseen();
  return true;
}

// With two of its six cells seen, a piece takes 1 + 6 flag bytes and 2 x 32 pixel bytes, 71 in
// all; once complete it takes 1 + 6 x 32 = 193. A change to the order here must be matched in
// ReadFileBytes.
std::string TSe_SmallMap::FileBytes() const {
  std::string out;
  for (const TMapInfo& piece : Pieces) {
    out += char(piece.AllSeen);
    if (piece.AllSeen == 1) continue;
    for (uint8_t seen : piece.Seen) out += char(seen);
  }
  for (const TMapInfo& piece : Pieces) {
    for (int c = 0; c < piece.Columns; ++c) {
      for (int r = 0; r < piece.Rows; ++r) {
        if (!piece.AllSeen && !piece.SeenAt(c, r)) continue;
        uint16_t pixels[kCellPixels * kCellPixels];
        // Pixels beyond the buffer come back as 0, so a cell still fills 32 bytes and the reader
        // stays in step.
        TakeCell(CellPlace(piece, c, r), pixels);
        for (uint16_t pixel : pixels) {
          out += char(pixel & 0xFF);
          out += char(pixel >> 8);
        }
      }
    }
  }
  return out;
}

bool TSe_SmallMap::Save() const {
  const platform::ResolvedPath file =
      platform::ResolvePath(FileName(SceneId), platform::PathAccess::kWrite);
  if (file.status == platform::PathStatus::kRefused) {
    WriteErrorLog("TSe_SmallMap.Save: refused " + FileName(SceneId));
    return false;
  }
  std::error_code ignored;
  std::filesystem::create_directories(file.path.parent_path(), ignored);
  std::string error;
  // A whole new file replaces the old one: another client saving the same scene at the same
  // time leaves its own whole file or this one, never a mixture.
  if (!platform::ReplaceFileAtomically(file.path, FileBytes(), &error)) {
    WriteErrorLog("TSe_SmallMap.Save: " + error);
    return false;
  }
  return true;
}

void TSe_SmallMap::Clear() {
  // Saving comes before anything is reset, because it needs the pieces, the buffer and SceneId.
  // With an empty buffer there is no map to keep, so no file is written.
  if (!Buffer.empty()) Save();
  Buffer.clear();
  Buffer.shrink_to_fit();
  Pieces.clear();
  map_ = nullptr;
  MapName.clear();
  Width = Height = MapWidth = MapHeight = 0;
  CentreOffsetX = CentreOffsetY = 0;
  DrawOriginX = DrawOriginY = 0;
  SceneId = 0;
  SmallerThanView = 0;
  Completed.clear();
}

void TSe_SmallMap::ForgetExploration() {
  for (TMapInfo& piece : Pieces) {
    piece.AllSeen = 0;
    std::fill(piece.Seen.begin(), piece.Seen.end(), uint8_t{0});
  }
  std::fill(Buffer.begin(), Buffer.end(), uint16_t{0});
  Completed.clear();
  CountUnseen();
}

// A piece at X 10 with a centring offset of 27 has its column 3 at 10 + 3 x 4 + 27 = 49. Limiting
// the result to half the 32-bit range leaves room to add the cell's size without overflow.
TPoint TSe_SmallMap::CellPlace(const TMapInfo& piece, int column, int row) const {
  return {
      int32_t(std::clamp<int64_t>(int64_t{piece.X} + int64_t{column} * kCellPixels + CentreOffsetX,
                                  INT32_MIN / 2, INT32_MAX / 2)),
      int32_t(std::clamp<int64_t>(int64_t{piece.Y} + int64_t{row} * kCellPixels + CentreOffsetY,
                                  INT32_MIN / 2, INT32_MAX / 2))};
}

// The 4 x 4 cell is clipped to the buffer: a piece placed at the map's edge by a broken
// entry writes only what lies inside.
void TSe_SmallMap::PutCell(TPoint at, const uint16_t* pixels) {
  for (int y = 0; y < kCellPixels; ++y) {
    const int64_t by = int64_t{at.Y} + y;
    if (by < 0 || by >= Height) continue;
    for (int x = 0; x < kCellPixels; ++x) {
      const int64_t bx = int64_t{at.X} + x;
      if (bx < 0 || bx >= Width) continue;
      Buffer[size_t(by) * size_t(Width) + size_t(bx)] = pixels[y * kCellPixels + x];
    }
  }
}

void TSe_SmallMap::TakeCell(TPoint at, uint16_t* pixels) const {
  for (int y = 0; y < kCellPixels; ++y) {
    for (int x = 0; x < kCellPixels; ++x) {
      const int64_t bx = int64_t{at.X} + x, by = int64_t{at.Y} + y;
      const bool inside = bx >= 0 && bx < Width && by >= 0 && by < Height;
      pixels[y * kCellPixels + x] =
          inside ? Buffer[size_t(by) * size_t(Width) + size_t(bx)] : uint16_t{0};
    }
  }
}

uint16_t TSe_SmallMap::PixelAt(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || x >= Width || y >= Height) return 0;
  return Buffer[size_t(y) * size_t(Width) + size_t(x)];
}

void TSe_SmallMap::Complete(size_t index) {
  const std::string line = Pieces[index].PicName + "=" + std::to_string(index);
  if (std::find(Completed.begin(), Completed.end(), line) == Completed.end()) {
    Completed.push_back(line);
  }
}

void TSe_SmallMap::ExploreCells(const TSe_CachePicDB& cache, TMapInfo& piece, int c0, int c1,
                                int r0, int r1) {
  // The cache keeps a picture in tiles of 64 pixels or, when small, as one whole tile: a
  // cell is read from the tile that holds it.
  const int gridColumns = cache.GetJpgColumns(piece.PicIndex);
  const int gridRows = cache.GetJpgRows(piece.PicIndex);
  // A picture 256 wide in 4 columns has 64-pixel tiles. One 100 wide kept whole is a single
  // 100-pixel tile, so its cell 1 is read from tile 1 x 64 / 100 = 0 at offset 64. A zero size
  // leaves early, since the loop divides by it.
  const int tileWidth = gridColumns > 0 ? cache.GetJpgWidth(piece.PicIndex) / gridColumns : 0;
  const int tileHeight = gridRows > 0 ? cache.GetJpgHeight(piece.PicIndex) / gridRows : 0;
  if (tileWidth <= 0 || tileHeight <= 0) return;
  const TDrawTarget buffer = PackedTarget(Buffer.data(), Width, Height);
  for (int c = c0; c < c1; ++c) {
    for (int r = r0; r < r1; ++r) {
      uint8_t& flag = piece.SeenAt(c, r);
      if (flag) continue;
      const int tileColumn = c * kCellSide / tileWidth, tileRow = r * kCellSide / tileHeight;
      if (!cache.IsJpgTileDecoded(piece.PicIndex, tileColumn, tileRow)) continue;
      const uint16_t* pixels = cache.GetJpgTile(piece.PicIndex, tileColumn, tileRow);
      if (!pixels) continue;
      const TPoint at = CellPlace(piece, c, r);
      kx_Reduce_Blt(
          buffer, PackedSource(pixels, tileWidth, tileHeight),
          Bounds(at.X, at.Y, kCellPixels, kCellPixels),
          Bounds(c * kCellSide % tileWidth, r * kCellSide % tileHeight, kCellSide, kCellSide));
      // Set only after the pixels are in the buffer; a cell skipped above stays unseen and is
      // tried again later.
      flag = 1;
      --piece.Unseen;
    }
  }
}

void TSe_SmallMap::Explore(const TSe_CachePicDB& cache, int32_t viewX, int32_t viewY) {
  // The box measures 50 x 37 small-map pixels and leaves out the centring offset, which
  // DrawViewBox adds.
  ViewBox = Bounds(viewX / kScale, viewY / kScale, 800 / kScale, 600 / kScale);
  if (!map_) return;
  const uint8_t kind = map_->PlayerSceneKind();
  const bool whole = FullScan || kind == 9 || kind == 11;
  FullScan = 0;
  // The ground decodes from one cell before the screen's corner to its far edges; one more
  // cell each way covers a view that moved since.
  constexpr int64_t kMargin = 2 * kCellSide;
  const int64_t left = int64_t{viewX} - kMargin, right = int64_t{viewX} + 800 + kMargin;
  const int64_t top = int64_t{viewY} - kMargin, bottom = int64_t{viewY} + 600 + kMargin;
  // Turns a range of map pixels into cells [first, last). A view at 1000 gives the range 872 to
  // 1928; for a piece of 30 columns starting at 640 that is 232 / 64 = 3 and 1288 / 64 + 1 = 21.
  // Clamping keeps both ends within the piece.
  const auto span = [](int64_t from, int64_t to, int64_t origin, int count) {
    const int64_t first = std::clamp<int64_t>((from - origin) / kCellSide, 0, count);
    const int64_t last = std::clamp<int64_t>((to - origin) / kCellSide + 1, 0, count);
    return std::pair<int, int>{int(first), int(std::max(first, last))};
  };
  for (size_t p = 0; p < Pieces.size(); ++p) {
    TMapInfo& piece = Pieces[p];
    if (piece.AllSeen) continue;
    if (whole) {
      ExploreCells(cache, piece, 0, piece.Columns, 0, piece.Rows);
    } else {
      const auto [c0, c1] = span(left, right, piece.MapX, piece.Columns);
      const auto [r0, r1] = span(top, bottom, piece.MapY, piece.Rows);
      ExploreCells(cache, piece, c0, c1, r0, r1);
    }
    if (piece.Unseen <= 0) {
      piece.AllSeen = 1;
      Complete(p);
    }
  }
}

void TSe_SmallMap::Draw(const TDrawTarget& target, int32_t originX, int32_t originY,
                        int32_t viewHeight, int32_t viewWidth, int32_t screenY, int32_t screenX) {
  if (!map_) return;
  DrawOriginX = originX;
  DrawOriginY = originY;
  kx_Clipper_Blt(target, PackedSource(Buffer.data(), Width, Height), screenX, screenY,
                 Bounds(originX, originY, viewWidth, viewHeight));
}

// ---------------------------------------------------------------------------------------
// Tse_MapFrame

Tse_MapFrame::Tse_MapFrame() : SmallMap(kWidth - 6, kHeight - 22) {
  Name = "MapFrame";
  SetVisible(false);
  Collapsible = false;
  SetPicture("panel17", 640, 0, kWidth, kHeight, true, 0, 0, 50, 50);
  // The view covers 154 x 115 pixels from (3, 3). The columns come to 3, 75 and 147 and the rows
  // to 3, 52 and 108, so the outer arrows end at the view's far edges, 157 and 118.
  const int32_t columns[3] = {3, (kWidth - kArrowSide) / 2, kWidth - 13};
  const int32_t rows[3] = {3, (kHeight - 22 - kArrowSide) / 2, kHeight - 29};
  // Tags 0..7 in reading order, leaving out the middle.
  const TPoint places[8] = {{columns[0], rows[0]}, {columns[1], rows[0]}, {columns[2], rows[0]},
                            {columns[0], rows[1]}, {columns[2], rows[1]}, {columns[0], rows[2]},
                            {columns[1], rows[2]}, {columns[2], rows[2]}};
  for (int tag = 0; tag < 8; ++tag) {
    TSe_FixedButton* arrow = MakePictureButton(*this, kArrows[tag].Picture, places[tag].X,
                                               places[tag].Y, kArrowSide, kArrowSide);
    arrow->Tag = tag;
    arrow->SetVisible(false);
    Arrows[tag] = arrow;
  }
  MinimiseButton = MakePictureButton(*this, "btn_015", kMinimiseAt.X, kMinimiseAt.Y, kMinimiseSide,
                                     kMinimiseSide);
  MinimiseButton->OnMouseUp = [this] { ToggleMinimised(); };
}

void Tse_MapFrame::SetMap(const TMap& map, uint16_t sceneId) {
  SmallMap.Open(map, sceneId);
  StepX = StepY = 0;
  SetFollowing(true);
}

// Restoring the full size comes first because it may show the arrows again. Following is then
// cleared directly, as SetFollowing(false) would show them too, and the loop hides all eight
// before the map is saved and dropped.
void Tse_MapFrame::Reset() {
  if (Minimised) ToggleMinimised();
  Following = 0;
  for (TSe_FixedButton* arrow : Arrows) arrow->SetVisible(false);
  SmallMap.Clear();
}

void Tse_MapFrame::Explore(const TSe_CachePicDB& cache, int32_t viewX, int32_t viewY) {
  SmallMap.Explore(cache, viewX, viewY);
}

void Tse_MapFrame::ShowArrows() {
  for (TSe_FixedButton* arrow : Arrows) arrow->SetVisible(!Following && !Minimised);
}

void Tse_MapFrame::SetFollowing(bool on) {
  Following = on ? 1 : 0;
  ShowArrows();
}

// Following and the view origin are left alone, so restoring the window brings back the same mode.
// ShowArrows() must run after the flag has changed, because it reads it.
void Tse_MapFrame::ToggleMinimised() {
  Minimised = Minimised ? 0 : 1;
  if (Minimised) {
    SetSize(kWidth, kMinimisedHeight);
    MinimiseButton->SetPicture("btn_016", kMinimisedAt.X, kMinimisedAt.Y, kMinimiseSide,
                               kMinimiseSide, false, 0, 0, 0, 0);
  } else {
    SetSize(kWidth, kHeight);
    MinimiseButton->SetPicture("btn_015", kMinimiseAt.X, kMinimiseAt.Y, kMinimiseSide,
                               kMinimiseSide, false, 0, 0, 0, 0);
  }
  ShowArrows();
}

void Tse_MapFrame::MouseUp(TShiftState Shift, int32_t X, int32_t Y) {
  TSe_Form::MouseUp(Shift, X, Y);
  if (!Minimised) SetFollowing(!Following);
}

// With the player at map pixel 3200 and a buffer 300 wide, following gives 3200 / 16 - 77 = 123,
// within 0..146. The maximum is held at 0 or more because std::clamp needs ordered bounds. The
// centring offset can be left out: it is non-zero only where the buffer is exactly as large as the
// view, and there the origin is 0.
void Tse_MapFrame::MoveView(TPoint playerMapPosition) {
  const int32_t maxX = std::max(SmallMap.Width - ViewWidth, 0);
  const int32_t maxY = std::max(SmallMap.Height - ViewHeight, 0);
  if (Following) {
    ViewOriginX = std::clamp(playerMapPosition.X / TSe_SmallMap::kScale - ViewWidth / 2, 0, maxX);
    ViewOriginY = std::clamp(playerMapPosition.Y / TSe_SmallMap::kScale - ViewHeight / 2, 0, maxY);
  } else {
    ViewOriginX = std::clamp(ViewOriginX - StepX, 0, maxX);
    ViewOriginY = std::clamp(ViewOriginY - StepY, 0, maxY);
  }
  // A step counts for one call; Render sets it again while an arrow stays in state 2.
  StepX = StepY = 0;
}

void Tse_MapFrame::Render(TSe_HInputDevice& Input) {
  if (!Visible) return;
  // Runs before the arrows are looked at, so a step set below moves the view on the next call.
  MoveView(MapPlayer.MapPosition());
  TSe_Form::Render(Input);
  for (int tag = 0; tag < 8; ++tag) {
    const TSe_FixedButton* arrow = Arrows[tag];
    if (!arrow->Visible || arrow->ButtonState != 2) continue;
    if (kArrows[tag].StepX != 0) StepX = kArrows[tag].StepX;
    if (kArrows[tag].StepY != 0) StepY = kArrows[tag].StepY;
    Following = 0;
  }
}

void Tse_MapFrame::Draw() {
  TSe_Form::Draw();
  Twb_MemSur* back = DrawableBackSurface();
  if (!back) return;
  const TPoint frame = GetScreenPos();
  if (CachePicDB) {
    // Placed from the minimise button's Top, the icon follows the button onto the bar. It is drawn
    // before the early return because the minimised bar shows it too.
    const int icon = CachePicDB->GetPicIndex("Icon_GPS");
    if (icon != -1) CachePicDB->DrawPic(icon, frame.X + 8, frame.Y + MinimiseButton->Top + 1, true);
  }
  if (Minimised) return;
  SmallMap.Draw(*back, ViewOriginX, ViewOriginY, ViewHeight, ViewWidth, frame.Y + 3, frame.X + 3);
  if (SmallMap.HasMap()) DrawViewBox(*back, frame);
}

void Tse_MapFrame::DrawViewBox(const TDrawTarget& target, TPoint frame) {
  // Takes a small-map point to the screen: with the frame at 600, no centring and a view origin of
  // 123, x 150 lands on 150 + 600 - 123 + 3 = 630.
  const int32_t dx = frame.X + SmallMap.CentreOffsetX - ViewOriginX + 3;
  const int32_t dy = frame.Y + SmallMap.CentreOffsetY - ViewOriginY + 3;
  const TRect& box = SmallMap.ViewBox;
  const TRect view = Bounds(frame.X + 3, frame.Y + 3, ViewWidth, ViewHeight);
  const TRect shifted{std::max(box.Left + dx, view.Left), std::max(box.Top + dy, view.Top),
                      std::min(box.Right + dx, view.Right), std::min(box.Bottom + dy, view.Bottom)};
  if (shifted.Left < shifted.Right && shifted.Top < shifted.Bottom) {
    CanvasRectangle(target, false, shifted, kViewBoxColour, 1, std::nullopt);
  }
  const TPoint player = MapPlayer.MapPosition();
  DrawMarker(frame, player.X / TSe_SmallMap::kScale, player.Y / TSe_SmallMap::kScale);
}

void Tse_MapFrame::DrawMarker(TPoint frame, int32_t x, int32_t y) {
  if (!CachePicDB) return;
  // Measured from the view's corner for a mark of 9 x 10 pixels; partial overlap is enough. With
  // the player 4 pixels left of the view, left is -8 and -8 + 9 = 1 passes; at 5 pixels the sum is
  // 0 and nothing is drawn.
  const int32_t left = x + SmallMap.CentreOffsetX - ViewOriginX - 4;
  const int32_t top = y + SmallMap.CentreOffsetY - ViewOriginY - 10;
  const bool meets = left + 9 > 0 && left < ViewWidth && top + 10 > 0 && top < ViewHeight;
  if (!meets) return;
  const int marker = CachePicDB->GetPicIndex("Icon_ThrowDown");
  if (marker == -1) return;
  CachePicDB->DrawPicRect(marker, frame.X + x + SmallMap.CentreOffsetX - ViewOriginX + 1,
                          frame.Y + y + SmallMap.CentreOffsetY - ViewOriginY - 5, {0, 20, 9, 30},
                          true);
}

void InstallSmallMap() {
  SetLoaderMaker("Tse_MapFrame", TLoaderMaker{[](const TLoaderSlot&) -> TSe_Owned<> {
                                                auto window = std::make_unique<Tse_MapFrame>();
                                                // MapFrame does not own the window, so it is taken
                                                // before ownership passes to the caller, and the
                                                // second function sets it back to null.
                                                MapFrame = window.get();
                                                return window;
                                              },
                                              [] { MapFrame = nullptr; }});
}

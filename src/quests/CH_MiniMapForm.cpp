/*
 * Shows the player's scene as two small windows: one pieces a tile map together from the map's own
 * tiles, objects and overlays, the other shows a ready-made picture of the scene. The tile window
 * composes its map once into a 16-bit surface and copies that surface at each draw. Signs and the
 * player's mark go on top live in both windows, door arrows in the tile window alone. Map loading
 * reaches both through the MapNeighbours hooks, which pass on to global pointers that the loader
 * callbacks set and clear. A step in the world-draw phase hides both windows while something
 * covers the map and shows them again afterwards.
 */
#include "quests/CH_MiniMapForm.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>

#include "characters/DZ_Human.h"
#include "characters/DZ_Player.h"
#include "graphics/LoadedPicture.h"
#include "graphics/kx_draw.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "hud/Se_SystemForm.h"
#include "platform/clock.h"
#include "quests/BK_EventManage.h"
#include "quests/BK_EventObject.h"
#include "quests/CH_StarSystem.h"
#include "quests/DupMisForm.h"
#include "quests/FT_Movie.h"
#include "quests/HL_WorldMapForm.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_FrameLoop.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_Loader.h"
#include "shell/DZ_StartupSettings.h"
#include "shell/MiniGameNeighbours.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/ui_display.h"
#include "world/AC_SceneData.h"
#include "world/CY_Map.h"
#include "world/MapNeighbours.h"
#include "world/se_GroundObj.h"

// Both pointers are null until the loader makes the windows. They do not own them, so every use
// here tests for null first.
CH_TMiniMapForm* CH_MiniMapForm = nullptr;
CH_TMiniMapForm_World* CH_MiniMapForm_World = nullptr;

namespace {

constexpr int32_t kW = CH_TMiniMapForm::kDrawWidth;
constexpr int32_t kH = CH_TMiniMapForm::kDrawHeight;
constexpr uint16_t kHiddenScene = 12533;      // the tile map stays hidden there
constexpr uint16_t kNoWorldMapScene = 60012;  // the world map draws nothing there

// Rounds halves to the even neighbour under the default rounding mode: 2.5 gives 2 and 3.5 gives
// 4. The clamp comes before the cast because converting a double outside the int32 range is
// undefined.
int32_t RoundEven(double value) {
  // A point at the far edge of a broken scene file scales past what 32 bits hold.
  return static_cast<int32_t>(
      std::clamp(std::nearbyint(value), double{INT32_MIN}, double{INT32_MAX}));
}

// Rounds up for a positive b: 7 / 2 gives 4. A negative a needs no correction, since integer
// division already cuts towards zero: -7 / 2 gives -3.
int CeilDiv(int64_t a, int64_t b) {
  return static_cast<int>(a >= 0 ? (a + b - 1) / b : a / b);
}

// Answers -1 both for an unknown picture and while there is no picture cache, so callers may use
// CachePicDB freely once they have seen another value.
int IndexOf(const std::string& name) {
  return CachePicDB ? CachePicDB->GetPicIndex(name) : -1;
}

// The picture a button shows; its size is the picture's width and a third of its height (a
// strip of three states).
void SetButtonPicture(TSe_FixedButton& button, const std::string& name, int32_t left, int32_t top) {
  // A missing picture gives the button size 0 by 0 and keeps -1 from being used as an index. A
  // strip 54 pixels high gives a button 18 high.
  const int index = IndexOf(name);
  const int w = index == -1 ? 0 : CachePicDB->GetPicWidth(index);
  const int h = index == -1 ? 0 : CachePicDB->GetPicHeight(index) / 3;
  button.SetPicture(name, left, top, w, h, false, 0, 0, 0, 0);
}

std::string SignName(uint8_t sign) {
  return "Icon_Sign_" + std::to_string(sign);
}

// The three lists of the event manager that carry signs, each item's map point (a mine's
// given by `minePoint`) with its sign number, in drawing order; a hidden NPC is left out.
void ForEachSign(const std::function<TPoint(const TMine&)>& minePoint,
                 const std::function<void(TPoint, uint8_t)>& draw) {
  // Roles, doors and mines are all numbered from 1. The counts are limited to the manager's
  // maximum before they are used for the lookups.
  if (!EventManage) return;
  const int roles = std::clamp<int>(EventManage->RoleCount, 0, TEventManage::kMaxRoles);
  for (int i = 1; i <= roles; ++i) {
    const TRole* role = EventManage->Role(i);
    // Role i and g_MapNpcs[i] describe the same NPC: the sign number comes from the role, the
    // present position from the map NPC. A role without a map NPC gets no sign.
    if (!role || size_t(i) >= g_MapNpcs.size() || !g_MapNpcs[size_t(i)]) continue;
    const TMapNpc& npc = *g_MapNpcs[size_t(i)];
    if (npc.VisState == 2 || npc.VisState == 4 || role->SignNumber == 0) continue;
    draw({npc.PosX, npc.PosY}, role->SignNumber);
  }
  const int doors = std::min<int>(EventManage->DoorCount, TEventManage::kMaxDoors);
  for (int i = 1; i <= doors; ++i) {
    const TDoor* door = EventManage->Door(i);
    if (door && door->SignNumber != 0) draw({door->Left, door->Top}, door->SignNumber);
  }
  const int mines = std::min<int>(EventManage->MineCount, TEventManage::kMaxMines);
  for (int i = 1; i <= mines; ++i) {
    const TMine* mine = EventManage->Mine(i);
    if (mine && mine->SignNumber != 0) draw(minePoint(*mine), mine->SignNumber);
  }
}

// Both mini-map windows shrink to the same small icon with the expand button in it.
template <class MiniMap>
void MinimiseToIcon(MiniMap& form) {
  // The icon is centred on the button's present place, so position and size must be read before
  // the SetPicture calls replace them. For a 19 by 18 button the margins are (39 - 19) / 2 = 10
  // and (38 - 18) / 2 = 10, which is where the button then sits in the icon, so it stays under the
  // mouse.
  TSe_FixedButton& button = *form.Buttons[1];
  const TPoint origin = form.GetScreenPos();
  const int32_t left = origin.X + button.Left - (39 - button.Width) / 2;
  const int32_t top = origin.Y + button.Top - (38 - button.Height) / 2;
  form.SetPicture("Form_HotKey_Mini", left, top, 39, 38, false, 0, 0, 0, 0);
  button.SetPicture("Btn_Window_1", 10, 10, 19, 18, true, 0, 0, 19, 18);
  button.SetHint("地圖展開"_b5);
  form.Buttons[2]->SetVisible(false);
  form.Minimised = 1;
}

}  // namespace

// Finds the smallest whole divisor that fits the diamond of tiles, 181 * sum wide and 91 * sum
// high, into the 212 by 131 area. For 10 by 10 tiles the sum is 20: 3620 / 212 rounds up to 18 and
// 1820 / 131 to 14, so the divisor is 18, the steps are 10 and 5, and the margins are (212 - 200)
// / 2 = 6 and (131 - 100) / 2 = 15.
TMiniMapLayout MiniMapLayout(int columns, int rows) {
  const int sum = columns + rows;
  TMiniMapLayout layout;
  const int divisor = std::max(CeilDiv(int64_t{sum} * 181, kW), CeilDiv(int64_t{sum} * 91, kH));
  layout.Divisor = static_cast<uint8_t>(divisor);
  // A map without tiles gives divisor 0, and the steps below and the drawing methods divide by it.
  if (layout.Divisor == 0) layout.Divisor = 1;
  layout.StepX = 181 / layout.Divisor;
  layout.StepY = 91 / layout.Divisor;
  layout.CentringX = (kW - layout.StepX * sum) / 2;
  layout.CentringY = (kH - layout.StepY * sum) / 2;
  return layout;
}

// Finds the tile around a map point and the point's offset from that tile's corner. P counts along
// the columns and Q along the rows. With 10 columns, the point (1810, 400) gives P = 2, Q = 2,
// OffsetX = 1810 - 181 * 9 = 181 and OffsetY = 400 - 91 * 2 = 218. Callers scale the offset and
// add the tile's scaled corner, so the same P and Q must go into both parts.
TTilePlace LocateInTile(int32_t x, int32_t y, int columns) {
  // The counts stop at the byte's range: a point that far off the grid is off any map.
  constexpr int kLastCount = 255;
  // Since 65522 is 2 * 181 * 181 and 32761 is 181 * 181, the tests reduce to y > 181k + (x - 181 *
  // columns) / 2 for P and y > 181k - (x - 181 * columns) / 2 for Q. The limit grows with k, so
  // the first failure ends each count.
  const double fx = x, fy = y, fc = columns;
  TTilePlace place;
  for (int k = 1; k <= kLastCount; ++k) {
    if (!(fy - (65522.0 * k + 181.0 * fx - 32761.0 * fc) / 362.0 > 0)) break;
    place.P = static_cast<uint8_t>(k);
  }
  for (int k = 1; k <= kLastCount; ++k) {
    if (!(fy + (181.0 * fx - 32761.0 * fc - 65522.0 * k) / 362.0 > 0)) break;
    place.Q = static_cast<uint8_t>(k);
  }
  // The sums run in 64 bits, so a point near the int32 limits does not overflow on the way.
  place.OffsetX =
      static_cast<int32_t>(int64_t{x} - 181 * (int64_t{columns} + place.Q - place.P - 1));
  place.OffsetY = static_cast<int32_t>(int64_t{y} - 91 * (int64_t{place.Q} + place.P - 2));
  return place;
}

// Cuts the target to the drawing area and shrinks the source by the same share. With d from -10 to
// 30 vertically and s from 0 to 80, 30 of 40 rows remain, so s.Top becomes 80 - 60 = 20. The
// shares are taken of the whole s.Bottom and s.Right, so the source passed in must start at 0, 0,
// as it does in both callers.
void ClipToArea(TRect& d, TRect& s) {
  // An empty or reversed target gives share 0 instead of a division by zero.
  const auto share = [](int64_t kept, int64_t whole) {
    return whole > 0 ? double(kept) / double(whole) : 0.0;
  };
  if (d.Top < 0) {
    const double k = share(int64_t{d.Bottom} - 0, int64_t{d.Bottom} - d.Top);
    d.Top = 0;
    s.Top = s.Bottom - RoundEven(k * s.Bottom);
  }
  if (d.Left < 0) {
    const double k = share(int64_t{d.Right} - 0, int64_t{d.Right} - d.Left);
    d.Left = 0;
    s.Left = s.Right - RoundEven(k * (s.Right - s.Left));
  }
  if (d.Right > kW) {
    const double k = share(int64_t{kW} - d.Left, int64_t{d.Right} - d.Left);
    d.Right = kW;
    s.Right = RoundEven(k * s.Right);
  }
  if (d.Bottom > kH) {
    const double k = share(int64_t{kH} - d.Top, int64_t{d.Bottom} - d.Top);
    d.Bottom = kH;
    s.Bottom = RoundEven(k * s.Bottom);
  }
}

// ---------------------------------------------------------------------------------------
// The tile-map window

CH_TMiniMapForm::CH_TMiniMapForm() {
  Name = "CH_TMiniMapForm";
  SetVisible(false);
  // The skin's size is kept because minimising changes the window's own size; Draw restores it
  // from these two fields.
  const int skin = IndexOf("MiniMapForm");
  SkinWidth = skin == -1 ? 0 : CachePicDB->GetPicWidth(skin);
  SkinHeight = skin == -1 ? 0 : CachePicDB->GetPicHeight(skin);
  SetPicture("MiniMapForm", 574, 38, SkinWidth, SkinHeight, false, 0, 0, 0, 0);
  ArrowPicture = IndexOf("Btn_ArrowDn_2");
  ArrowFrameTime = platform::GetClock().GetTickCount();
  for (int i = 0; i < 4; ++i) {
    Buttons[size_t(i)] = TSe_GrBasic::Create<TSe_FixedButton>(*this);
    Buttons[size_t(i)]->SetVisible(false);
    // Button 0 gets neither a tag nor a handler. Button 3 gets both, but ButtonClick acts on tags
    // 1 and 2 only.
    if (i == 0) continue;
    Buttons[size_t(i)]->Tag = i;
    Buttons[size_t(i)]->OnMouseUpTag = [this](int32_t tag) { ButtonClick(tag); };
  }
  SetButtonPicture(*Buttons[1], "Btn_Minimize_1", 204, 3);
  Buttons[1]->SetHint("地圖最小化"_b5);
  SetButtonPicture(*Buttons[2], "Btn_Reload", 185, 3);
  Buttons[2]->SetHint("重新載入小地圖"_b5);
  Preview = std::make_unique<THuman>(-1);
}

// Defaulted here, where DZ_Human.h is included, because destroying Preview needs the complete
// THuman type.
CH_TMiniMapForm::~CH_TMiniMapForm() = default;

// Every showing goes through this check, so SetTileMap and ShowMiniMaps may call it for any scene.
// In the hidden scene it also takes down a window that is still up.
void CH_TMiniMapForm::Show() {
  if (MapPlayer.SceneId() == kHiddenScene) {
    SetVisible(false);
    return;
  }
  TSe_Form::Show();
}

void CH_TMiniMapForm::ButtonClick(int32_t tag) {
  if (tag == 1) ToggleMinimise();
  if (tag == 2) Reload();
}

// Builds again from the map's present size and object count, not from the saved values that
// DrawMap uses for a rebuild.
void CH_TMiniMapForm::Reload() {
  if (!Map) return;
  SetTileMap(Map->TileColumns, Map->TileRows,
             static_cast<uint8_t>(Map->GroundObjectRecordCount & 0xFF));
}

// Gives both kinds of mark one common depth, so that objects and overlays can be sorted against
// each other. For a ground object First is its number; for an overlay First is the row and Second
// the column.
int64_t CH_TMiniMapForm::MarkDepth(const TMiniMapMark& mark) const {
  if (!Map) return 0;
  if (mark.Kind == 1) {
    const TGroundObj& object = Map->GroundObject(mark.First);
    return int64_t{object.Y} + object.DepthAnchor;
  }
  return Map->Tiles[mark.First][mark.Second].OverlayDepth;
}

void CH_TMiniMapForm::SortMarks() {
  // Equal depths keep their order: ground objects before overlays, each as numbered.
  std::vector<int32_t> used;
  // Entry 0 of Order is unused and the value 0 means an empty place. The used entries are
  // gathered, sorted and written back from 1, so no gaps remain between them.
  for (int n = 1; n < kMarks; ++n) {
    if (Order[size_t(n)] != 0) used.push_back(Order[size_t(n)]);
  }
  std::stable_sort(used.begin(), used.end(), [this](int32_t a, int32_t b) {
    return MarkDepth(Marks[size_t(a)]) < MarkDepth(Marks[size_t(b)]);
  });
  Order.fill(0);
  for (size_t i = 0; i < used.size(); ++i) Order[i + 1] = used[i];
}

// Shows the window after building, even if it was hidden before. Code that runs during drawing
// must call Build instead.
void CH_TMiniMapForm::SetTileMap(uint8_t columns, uint8_t rows, uint8_t objects) {
  Build(columns, rows, objects);
  Show();
}

// Makes the whole surface anew: background, base tiles, then objects and overlays in depth order.
// Built stays 0 until the last step, and the three arguments are saved so that DrawMap can repeat
// the work. Without a map the surface holds at most the background.
void CH_TMiniMapForm::Build(uint8_t columns, uint8_t rows, uint8_t objects) {
  Marks.fill(TMiniMapMark{});
  Order.fill(0);
  Built = 0;
  SavedColumns = columns;
  SavedRows = rows;
  SavedObjects = objects;
  // The map's own layer never holds more than its tiles.
  const int C = std::min<int>(columns, TMap::kMaxTiles);
  const int R = std::min<int>(rows, TMap::kMaxTiles);
  const uint8_t kind = FSceneData ? FSceneData->GetSceneKind(MapPlayer.SceneId()) : 0;
  const char* background = kind == 6    ? "MiniMap_1"
                           : kind == 11 ? "MiniMap_2"
                           : kind == 9  ? "MiniMap_3"
                           : kind == 10 ? "MiniMap_4"
                           : kind == 12 ? "MiniMap_5"
                                        : nullptr;
  // 0 stands for a scene kind without a background and -1 for a picture that was not found; both
  // are skipped below.
  BackgroundPicture = background ? IndexOf(background) : 0;
  LayerWidth = (C + R) * 181;
  LayerHeight = (C + R) * 91;
  Layout = MiniMapLayout(C, R);
  // A new map opens a minimised window again. Both branches end with State at 3, which Draw needs
  // to call DrawMap.
  if (Minimised) {
    ToggleMinimise();
  } else {
    State = 3;
  }
  ObjectCount = objects;
  int number = 0;
  const int placed = Map ? std::min<int>(objects, Map->GroundObjectCount) : 0;
  // Marks beyond the table's 511 are dropped: they would be drawn in no order anyway.
  for (int j = 1; j <= placed && number < kMarks - 1; ++j) {
    // Only depth-sorted objects become marks. Levels 1, 2, 4 and 5 are drawn by DrawGroundObjects
    // in passes of their own.
    if (Map->GroundObject(j).Level != TGroundObj::kDepthSorted) continue;
    ++number;
    Marks[size_t(number)] = {number, 1, static_cast<uint8_t>(j), 0};
    Order[size_t(number)] = number;
  }
  // Overlays take their numbers after the ground objects, and the stable sort relies on this for
  // equal depths. Tiles are indexed by row first, then column.
  for (int r = 1; Map && r <= R; ++r) {
    for (int c = 1; c <= C && number < kMarks - 1; ++c) {
      if (Map->Tiles[size_t(r)][size_t(c)].OverlayIndex == -1) continue;
      ++number;
      Marks[size_t(number)] = {number, 2, static_cast<uint8_t>(r), static_cast<uint8_t>(c)};
      Order[size_t(number)] = number;
    }
  }
  for (int i = 1; i <= 3; ++i) Buttons[size_t(i)]->SetVisible(true);
  SortMarks();
  // Must follow the toggle above, because the size is read from the window: the full 226 by 144
  // gives 214 by 132, while the 39 by 38 icon would give only 27 by 26. The 12 pixels are the 6
  // pixel frame on both sides.
  SurfaceWidth = std::max(Width - 12, 0);
  SurfaceHeight = std::max(Height - 12, 0);
  Surface.assign(size_t(SurfaceWidth) * size_t(SurfaceHeight), 0);
  if (BackgroundPicture != 0 && BackgroundPicture != -1 && CachePicDB) {
    const TDrawTarget whole = PackedTarget(Surface.data(), SurfaceWidth, SurfaceHeight);
    CachePicDB->StretchDrawPicTo(BackgroundPicture, whole,
                                 Bounds(0, 0, SurfaceWidth, SurfaceHeight), 0, true,
                                 Bounds(0, 0, CachePicDB->GetPicWidth(BackgroundPicture),
                                        CachePicDB->GetPicHeight(BackgroundPicture)));
  }
  DrawTiles();
  DrawGroundObjects();
  Built = 1;
}

// Answers 0 for a point outside the surface, and so for every point before the first Build, when
// that leaves no surface.
uint16_t CH_TMiniMapForm::SurfacePixel(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || x >= SurfaceWidth || y >= SurfaceHeight) return 0;
  return Surface[size_t(y) * size_t(SurfaceWidth) + size_t(x)];
}

namespace {

// The drawing area of the surface: 212 x 131 at its corner, whatever the surface's size.
TDrawTarget DrawingArea(std::vector<uint16_t>& surface, int32_t width, int32_t height) {
  // The target may be narrower than the surface, but its rows still lie a full surface width
  // apart, at two bytes per pixel.
  return {surface.data(), std::min(width, kW), std::min(height, kH), width * 2};
}

}  // namespace

void CH_TMiniMapForm::DrawTiles() {
  if (!Map || !CachePicDB) return;
  const TDrawTarget area = DrawingArea(Surface, SurfaceWidth, SurfaceHeight);
  const int C = std::min<int>(SavedColumns, TMap::kMaxTiles);
  const int R = std::min<int>(SavedRows, TMap::kMaxTiles);
  for (int r = 1; r <= R; ++r) {
    for (int c = 1; c <= C; ++c) {
      const TMapTile& tile = Map->Tiles[size_t(r)][size_t(c)];
      if (tile.BaseLetter == 0) continue;
      TRect d;
      // Lays the grid out as a diamond: a further row moves right and down, a further column left
      // and down. With 10 by 10 tiles, tile (1, 1) gets Left = 10 * 9 + 6 = 96 and Top = 0 + 15 +
      // 1 = 16. The extra pixel in Right and Bottom makes neighbouring tiles overlap by one.
      d.Left = Layout.StepX * (r + C - c - 1) + Layout.CentringX;
      d.Top = Layout.StepY * (r + c - 2) + Layout.CentringY + 1;
      d.Right = d.Left + 2 * Layout.StepX + 1;
      d.Bottom = d.Top + 2 * Layout.StepY + 1;
      // Both sources are 181 rows high; base numbers 140 to 144 take theirs 26 rows further down
      // in the picture.
      TRect s = tile.BaseNumber >= 140 && tile.BaseNumber <= 144 ? TRect{0, 26, 362, 207}
                                                                 : TRect{0, 0, 362, 181};
      // Tiles start at the centring margins, so only the far edges are cut here. The one extra
      // pixel can pass the edge when a margin is 0.
      if (d.Right > kW) {
        s.Right = RoundEven(double(kW - d.Left) / double(d.Right - d.Left) * s.Right);
        d.Right = kW;
      }
      if (d.Bottom > kH) {
        s.Bottom = RoundEven(double(kH - d.Top) / double(d.Bottom - d.Top) * s.Bottom);
        d.Bottom = kH;
      }
      CachePicDB->StretchDrawPicTo(tile.BaseIndex, area, d, 0, true, s);
    }
  }
}

// Draws one object at the map's scale. Step 2 is the depth-sorted pass and rounds the width down;
// steps 1 and 3 round it up. The caller must have checked Map and CachePicDB, which are used here
// untested.
void CH_TMiniMapForm::DrawGroundObject(int number, int step) {
  TGroundObj& object = Map->GroundObject(number);
  const int l = Layout.Divisor;
  const int C = std::min<int>(SavedColumns, TMap::kMaxTiles);
  // The tile is looked up 100 map pixels below the object's Y. The row term in Top then uses - 3
  // where SignPosition has - 2, which takes one StepY, about 91 map pixels, back again.
  const TTilePlace at = LocateInTile(object.X, object.Y + 100, C);
  TRect d;
  // 362 / l is a whole-number division on purpose of matching the grid: the offset is scaled by
  // the tile width in whole pixels, not by the exact ratio. With divisor 18 the width is 20, so an
  // offset of 181 becomes 10.
  d.Left = RoundEven(double(362 / l) * at.OffsetX / 362.0) + Layout.StepX * (C + at.Q - at.P - 1) +
           Layout.CentringX;
  d.Top = RoundEven(double(181 / l) * at.OffsetY / 181.0) + Layout.StepY * (at.Q + at.P - 3) +
          Layout.CentringY;
  d.Right = d.Left + (step == 2 ? object.Width / l : CeilDiv(object.Width, l));
  // A count of 0 frames is taken as one frame.
  const int32_t frameHeight =
      object.FrameCount > 1 ? object.Height / object.FrameCount : object.Height;
  d.Bottom = d.Top + frameHeight / l;
  // Only the first frame of an animated object is drawn: a picture 300 high with 3 frames gives
  // rows 0 to 100.
  TRect s{0, 0, object.Width, frameHeight};
  ClipToArea(d, s);
  d.Right += 1;
  d.Bottom += 1;
  // The stored index may no longer stand for this picture in the cache, so the name decides. The
  // new index is written into the map's own object and is kept for later draws.
  if (CachePicDB->GetPicName(object.PicIndex) != object.PicName) {
    object.PicIndex = CachePicDB->GetPicIndex(object.PicName);
  }
  const TDrawTarget area = DrawingArea(Surface, SurfaceWidth, SurfaceHeight);
  CachePicDB->StretchDrawPicTo(object.PicIndex, area, d, 0, true, s);
}

// Places the overlay one StepY above the base tile of the same row and column, as - 3 stands here
// against - 2 in DrawTiles. With divisor 18 its height is 330 / 18 - 1 = 17, before the extra
// pixel added after clipping. Map and CachePicDB must have been checked by the caller.
void CH_TMiniMapForm::DrawOverlay(int row, int column) {
  const TMapTile& tile = Map->Tiles[size_t(row)][size_t(column)];
  const int C = std::min<int>(SavedColumns, TMap::kMaxTiles);
  TRect d;
  d.Left = Layout.StepX * (C + row - column - 1) + Layout.CentringX;
  d.Top =
      Layout.StepY * (row + column - 3) + Layout.CentringY - (tile.OverlayNumber == 10100 ? 1 : 0);
  d.Right = d.Left + 2 * Layout.StepX;
  d.Bottom = d.Top + 330 / Layout.Divisor - 1;
  TRect s{0, 0, 360, 329};
  ClipToArea(d, s);
  d.Right += 1;
  d.Bottom += 1;
  const TDrawTarget area = DrawingArea(Surface, SurfaceWidth, SurfaceHeight);
  CachePicDB->StretchDrawPicTo(tile.OverlayIndex, area, d, 0, true, s);
}

// Draws from back to front: levels 1 and 2 lie under everything else, the sorted marks come next,
// and levels 4 and 5 cover them. Changing the order of the passes changes what hides what.
void CH_TMiniMapForm::DrawGroundObjects() {
  if (!Map || !CachePicDB) return;
  const int placed = std::min<int>(ObjectCount, Map->GroundObjectCount);
  for (int j = 1; j <= placed; ++j) {
    const uint8_t level = Map->GroundObject(j).Level;
    if (level == 1 || level == 2) DrawGroundObject(j, 1);
  }
  for (int n = 1; n < kMarks; ++n) {
    const int32_t entry = Order[size_t(n)];
    if (entry == 0) continue;
    const TMiniMapMark& mark = Marks[size_t(entry)];
    if (mark.Kind == 1) DrawGroundObject(mark.First, 2);
    if (mark.Kind == 2) DrawOverlay(mark.First, mark.Second);
  }
  for (int j = 1; j <= placed; ++j) {
    const uint8_t level = Map->GroundObject(j).Level;
    if (level == 4 || level == 5) DrawGroundObject(j, 3);
  }
}

// Turns a map point into a screen point for signs and door arrows. With 10 by 10 tiles, the point
// (1810, 400) has offsets 181 and 218 in tile 2, 2: x is 10 + 90 + 6 - 2 = 104 and y is 12 + 10 +
// 15 = 37, both from the window's corner.
TPoint CH_TMiniMapForm::SignPosition(int32_t x, int32_t y) const {
  const int l = Layout.Divisor;
  const int C = std::min<int>(SavedColumns, TMap::kMaxTiles);
  const TTilePlace at = LocateInTile(x, y, C);
  const TPoint origin = GetScreenPos();
  // Worked out in 64 bits: a door or mine at the far edge of a broken scene file lies
  // far off the window, not past the end of the coordinates.
  const int64_t x64 = int64_t{RoundEven(double(362 / l) * at.OffsetX / 362.0)} +
                      int64_t{Layout.StepX} * (C + at.Q - at.P - 1) + origin.X + Layout.CentringX -
                      2;
  const int64_t y64 = int64_t{RoundEven(double(181 / l) * at.OffsetY / 181.0)} +
                      int64_t{Layout.StepY} * (at.Q + at.P - 2) + origin.Y + Layout.CentringY;
  return {MapCoord(x64), MapCoord(y64)};
}

// Unlike SignPosition, this rounds offsets up and leaves the centring margins out; DrawPlayerIcon
// adds them. With 10 by 10 tiles, the point (1810, 400) gives 11 + 90 - 2 = 99 and 13 + 10 + 2 =
// 25 from the window's corner.
TPoint CH_TMiniMapForm::PlayerPosition(int32_t x, int32_t y) const {
  const int l = Layout.Divisor;
  const int C = std::min<int>(SavedColumns, TMap::kMaxTiles);
  const TTilePlace at = LocateInTile(x, y, C);
  const TPoint origin = GetScreenPos();
  const int64_t x64 = int64_t{CeilDiv(at.OffsetX, l)} +
                      int64_t{Layout.StepX} * (C + at.Q - at.P - 1) + origin.X - 2;
  const int64_t y64 =
      int64_t{CeilDiv(at.OffsetY, l)} + int64_t{Layout.StepY} * (at.Q + at.P - 2) + origin.Y + 2;
  return {MapCoord(x64), MapCoord(y64)};
}

bool CH_TMiniMapForm::DrawPlayerIcon() {
  if (!g_Player || !Preview) return false;
  const TPoint at = PlayerPosition(g_Player->PosX, g_Player->PosY);
  return DrawPlayerMarkFigure(*Preview, MapCoord(int64_t{at.X} + 5 + Layout.CentringX),
                              MapCoord(int64_t{at.Y} + Layout.CentringY), true);
}

void CH_TMiniMapForm::DrawSigns() {
  if (!CachePicDB) return;
  ForEachSign(
      [](const TMine& mine) {
        // A mine's sign stands at the top left corner of its area here, while the world window
        // puts it in the middle.
        return TPoint{mine.Left, mine.Top};
      },
      [this](TPoint point, uint8_t sign) {
        const int picture = CachePicDB->GetPicIndex(SignName(sign));
        if (picture == -1) return;
        const int w = CachePicDB->GetPicWidth(picture);
        const int h = CachePicDB->GetPicHeight(picture);
        const TPoint at = SignPosition(point.X, point.Y);
        CachePicDB->StretchDrawPic(picture, Bounds(at.X - w / 2 + 5, at.Y - h / 2, w, h), 0, true,
                                   Bounds(0, 0, w, h));
      });
}

void CH_TMiniMapForm::DrawDoorArrows() {
  if (!EventManage || !CachePicDB || ArrowPicture == -1) return;
  const int doors = std::min<int>(EventManage->DoorCount, TEventManage::kMaxDoors);
  for (int i = 1; i <= doors; ++i) {
    const TDoor* door = EventManage->Door(i);
    // Only doors with a light get an arrow, whether or not they also carry a sign.
    if (!door || (door->LightKind != 1 && door->LightKind != 2)) continue;
    const TPoint at = SignPosition(door->Left, door->Top);
    CachePicDB->StretchDrawPic(ArrowPicture, {at.X, at.Y, at.X + 9, at.Y + 11}, 0, true,
                               ArrowSource);
  }
}

void CH_TMiniMapForm::AdvanceArrow() {
  const uint32_t now = platform::GetClock().GetTickCount();
  // The unsigned difference stays right when the tick count wraps around to 0.
  if (now - ArrowFrameTime < 500) return;
  // Frames run 1, 2, 3 and back to 1. Each is an 11 pixel row of the strip, so frame 2 takes rows
  // 11 to 22.
  ArrowFrame = ArrowFrame >= 3 ? 1 : ArrowFrame + 1;
  ArrowSource = {0, 11 * (ArrowFrame - 1), 9, 11 * ArrowFrame};
  ArrowFrameTime = now;
}

void CH_TMiniMapForm::Draw() {
  // Sets the skin's size again before each draw of the open window; the minimised icon keeps its
  // 39 by 38.
  if (!Minimised) SetSize(SkinWidth, SkinHeight);
  TSe_Form::Draw();
  Twb_MemSur* back = DrawableBackSurface();
  // Without a back surface the composed map counts as lost, so the next DrawMap that gets one
  // builds it again.
  if (!back) Built = 0;
  if (State == 3) DrawMap(back);
  // The instance mission's status line goes with this window, minimised or not.
  if (back && DupMisForm && g_Player && !IsFightingOrWatching(g_Player))
    DupMisForm->DrawMissionStatus(*back, 600, 50, false);
}

void CH_TMiniMapForm::DrawMap(Twb_MemSur* back) {
  // The rebuild of a shown window; showing it again in its own drawing would reorder the
  // window list under way.
  if (Built == 0 && back) Build(SavedColumns, SavedRows, SavedObjects);
  if (!back) return;
  const TPoint origin = GetScreenPos();
  if (Built == 1) {
    // The offset of 6 matches the 12 pixels Build takes off the window's width and height. Pixels
    // in the key colour are left out, so the window's skin shows through there.
    kx_Clipper_ColorKey_Blt(*back, PackedSource(Surface.data(), SurfaceWidth, SurfaceHeight),
                            origin.X + 6, origin.Y + 6, Bounds(0, 0, SurfaceWidth, SurfaceHeight),
                            kSurfaceKey);
  }
  DrawSigns();
  DrawDoorArrows();
  // The door arrows move on only in a draw in which the player's mark was drawn.
  if (DrawPlayerIcon()) AdvanceArrow();
}

// State follows Minimised: 0 stops Draw from calling DrawMap while the icon shows, and 3 starts it
// again. The composed surface is left alone, so opening the window needs no new build.
void CH_TMiniMapForm::ToggleMinimise() {
  TSe_FixedButton& button = *Buttons[1];
  const TPoint origin = GetScreenPos();
  if (!Minimised) {
    MinimiseToIcon(*this);
    State = 0;
    return;
  }
  // Read from the button's place inside the icon, so this has to come before the SetPicture calls
  // move window and button.
  const int32_t left = origin.X + button.Left - 117;
  const int32_t top = origin.Y + button.Top - 2;
  SetPicture("MiniMapForm", left, top, 226, 144, true, 0, 0, 226, 144);
  button.SetPicture("Btn_Minimize_1", 204, 3, 19, 18, true, 0, 0, 19, 18);
  button.SetHint("地圖最小化"_b5);
  State = 3;
  Minimised = 0;
  Buttons[2]->SetVisible(true);
}

// ---------------------------------------------------------------------------------------
// The world window

namespace {

std::string WorldPictureName(uint16_t scene) {
  // Scenes 10031 to 10040 share one picture: scene 10035 gives "10003_Mini_Form".
  const uint16_t shown = scene >= 10031 && scene <= 10040 ? 10003 : scene;
  return std::to_string(shown) + "_Mini_Form";
}

}  // namespace

CH_TMiniMapForm_World::CH_TMiniMapForm_World() {
  Name = "CH_TMiniMapForm_World";
  SetVisible(false);
  ShowInModal = true;
  // There is no picture until ShowScene finds one. The buttons also get their tags and handlers
  // there, not here.
  PicIndex = -1;
  for (int i = 0; i < 4; ++i) {
    Buttons[size_t(i)] = TSe_GrBasic::Create<TSe_FixedButton>(*this);
    Buttons[size_t(i)]->SetVisible(false);
  }
}

void CH_TMiniMapForm_World::ButtonClick(int32_t tag) {
  if (tag == 1) ToggleMinimise();
  if (tag == 2) Reload();
}

void CH_TMiniMapForm_World::Reload() {
  ShowScene(MapPlayer.SceneId());
}

// Loads the picture of a scene, places it against the right edge of an 800 pixel wide screen and
// shows the window. Everything is reset first, so a scene without a picture leaves no size or
// place of the earlier one behind.
void CH_TMiniMapForm_World::ShowScene(uint16_t sceneId) {
  PicIndex = -1;
  Left = Top = Width = Height = 0;
  SrcX = SrcY = SrcW = SrcH = 0;
  Minimised = 0;
  // Leaves before Usable is touched, so it keeps the value from the earlier scene. Draw therefore
  // tests for this scene itself.
  if (MapPlayer.SceneId() == kNoWorldMapScene) return;
  const std::string name = WorldPictureName(sceneId);
  const int picture = LoadedPicIndex(name);
  if (picture == -1) {
    Buttons[1]->PicIndex = -1;
    Buttons[2]->PicIndex = -1;
    Scale = 0;
    // Keeps ShowMiniMaps from bringing the window back until a later scene finds its picture.
    Usable = 0;
    Hide();
    return;
  }
  const int w = CachePicDB->GetPicWidth(picture);
  const int h = CachePicDB->GetPicHeight(picture);
  SetPicture(name, 800 - w, 38, w, h, false, 0, 0, 0, 0);
  // Map pixels per picture pixel: a map 4000 wide on a picture 200 wide gives 20. The result is 0
  // without a map or when the map is narrower than the picture, and signs and the player's mark
  // are then left out.
  Scale = static_cast<uint16_t>(Map && w > 0 ? std::clamp(Map->Width / w, 0, 0xFFFF) : 0);
  Usable = 1;
  for (int i = 1; i <= 3; ++i) {
    Buttons[size_t(i)]->Tag = i;
    Buttons[size_t(i)]->OnMouseUpTag = [this](int32_t tag) { ButtonClick(tag); };
  }
  const int minimise = IndexOf("Btn_Minimize_1");
  const int bw = minimise == -1 ? 0 : CachePicDB->GetPicWidth(minimise);
  SetButtonPicture(*Buttons[1], "Btn_Minimize_1", Width - bw, 0);
  Buttons[1]->SetHint("地圖最小化"_b5);
  Buttons[1]->SetVisible(true);
  SetButtonPicture(*Buttons[2], "Btn_Reload", Width - 2 * bw, 0);
  Buttons[2]->SetHint("重新載入小地圖"_b5);
  Buttons[2]->SetVisible(true);
  Show();
}

void CH_TMiniMapForm_World::ToggleMinimise() {
  TSe_FixedButton& button = *Buttons[1];
  const TPoint origin = GetScreenPos();
  if (!Minimised) {
    MinimiseToIcon(*this);
    return;
  }
  const uint16_t scene = MapPlayer.SceneId();
  const uint16_t shown = scene >= 11031 && scene <= 11040 ? 11031 : scene;
  const std::string name = std::to_string(shown) + "_Mini_Form";
  const int picture = LoadedPicIndex(name);
  if (picture == -1) {
    PicIndex = -1;
    button.PicIndex = -1;
    Scale = 0;
    Usable = 0;
    Hide();
    return;
  }
  const int w = CachePicDB->GetPicWidth(picture);
  const int h = CachePicDB->GetPicHeight(picture);
  // Lines the picture's right edge up with the button's right edge and its top with the button's
  // top. The button then goes to Width - 19, 0, which is the same place on the screen as before.
  const int32_t left = origin.X + button.GetRight() - w;
  const int32_t top = origin.Y + button.Top;
  SetPicture(name, left, top, w, h, true, 0, 0, w, h);
  button.SetPicture("Btn_Minimize_1", Width - 19, 0, 19, 18, true, 0, 0, 19, 18);
  button.SetHint("地圖最小化"_b5);
  Minimised = 0;
  Buttons[2]->SetVisible(true);
}

// Scales a map point and shifts it up by an amount that shrinks from k at the map's top to 0 at
// its bottom, with k chosen by y. At y = 1500 on a map 3000 high k is 8 and the band is 4, so the
// point moves up by 4.
TPoint CH_TMiniMapForm_World::MapToWindow(int32_t x, int32_t y) const {
  const int32_t mapHeight = Map ? Map->Height : 0;
  const int k = y <= 1000   ? 6
                : y <= 2000 ? 8
                : y <= 3000 ? 10
                : y <= 4000 ? 16
                : y <= 5000 ? 32
                            : 36;
  const TPoint origin = GetScreenPos();
  // Keeps the division valid even if Scale is 0; the drawing methods here already return in that
  // case.
  const int32_t scale = std::max<int32_t>(Scale, 1);
  const int32_t band = mapHeight != 0 ? RoundEven(double(y) / double(mapHeight) * k) : 0;
  return {MapCoord(int64_t{x} / scale + origin.X - 3),
          MapCoord(int64_t{y} / scale + origin.Y + band - k)};
}

void CH_TMiniMapForm_World::DrawSigns() {
  if (!Visible || Minimised || Scale == 0 || !CachePicDB) return;
  ForEachSign(
      [](const TMine& mine) {
        // Half the size is added in 64 bits, so an area at the far end of the coordinates does not
        // overflow before MapCoord.
        return TPoint{MapCoord(int64_t{mine.Left} + mine.Width / 2),
                      MapCoord(int64_t{mine.Top} + mine.Height / 2)};
      },
      [this](TPoint point, uint8_t sign) {
        const int picture = CachePicDB->GetPicIndex(SignName(sign));
        if (picture == -1) return;
        const TPoint at = MapToWindow(point.X, point.Y);
        CachePicDB->DrawPic(picture, at.X - CachePicDB->GetPicWidth(picture) / 2,
                            at.Y - CachePicDB->GetPicHeight(picture) / 2, true);
      });
}

void CH_TMiniMapForm_World::DrawPlayerIcon() {
  if (!Visible || Minimised || Scale == 0 || !g_Player || !CompassFigure) return;
  const TPoint at = MapToWindow(g_Player->PosX, g_Player->PosY);
  DrawPlayerMarkFigure(*CompassFigure, at.X, at.Y, true);
}

void CH_TMiniMapForm_World::Draw() {
  const uint16_t scene = MapPlayer.SceneId();
  if (Usable == 0 || scene == kNoWorldMapScene || !CachePicDB) return;
  // The stored index is checked by name, since it may stand for another picture or another scene
  // by now. Only the index is renewed here; size and Scale stay as ShowScene or ToggleMinimise set
  // them.
  if (!Minimised) {
    const std::string expected = WorldPictureName(scene);
    if (CachePicDB->GetPicName(PicIndex) != expected) PicIndex = LoadedPicIndex(expected);
  } else if (CachePicDB->GetPicName(PicIndex) != "Form_HotKey_Mini") {
    PicIndex = CachePicDB->GetPicIndex("Form_HotKey_Mini");
  }
  TSe_Form::Draw();
  DrawSigns();
  DrawPlayerIcon();
}

// Registers how the loader makes and drops both windows and connects the map's hooks to them. The
// hooks look at the global pointers when called, not now, so they may be installed before any
// window exists and do nothing until then.
void InstallMiniMaps() {
  SetLoaderMaker("CH_TMiniMapForm", TLoaderMaker{[](const TLoaderSlot&) -> TSe_Owned<> {
                                                   auto window =
                                                       std::make_unique<CH_TMiniMapForm>();
                                                   // The global is taken before the return hands
                                                   // ownership to the loader.
                                                   CH_MiniMapForm = window.get();
                                                   return window;
                                                 },
                                                 [] { CH_MiniMapForm = nullptr; }});
  SetLoaderMaker("CH_TMiniMapForm_World",
                 TLoaderMaker{[](const TLoaderSlot&) -> TSe_Owned<> {
                                auto window = std::make_unique<CH_TMiniMapForm_World>();
                                CH_MiniMapForm_World = window.get();
                                return window;
                              },
                              [] { CH_MiniMapForm_World = nullptr; }});
  MapNeighbours.SetTileMap = [](uint8_t columns, uint8_t rows, uint8_t objects) {
    if (CH_MiniMapForm) CH_MiniMapForm->SetTileMap(columns, rows, objects);
  };
  MapNeighbours.HideTileMap = [] {
    if (CH_MiniMapForm) CH_MiniMapForm->Hide();
  };
  MapNeighbours.ShowWorldScene = [](uint16_t sceneId) {
    if (CH_MiniMapForm_World) CH_MiniMapForm_World->ShowScene(sceneId);
  };
  MapNeighbours.HideWorldMap = [] {
    if (CH_MiniMapForm_World) CH_MiniMapForm_World->Hide();
  };
}

namespace {

bool MiniMapsKept() {
  // In this memory mode ShowMiniMaps and HideMiniMaps both return at once, so the windows stay as
  // they are.
  return Form1 != nullptr && Form1->MemoryMode == kShortMemory;
}

bool MapHasMiniMap() {
  return Map != nullptr && Map->TileMode == 1;
}

bool SceneHasWorldMap() {
  return Map != nullptr && Map->PlayerSceneKind() == 1;
}

// The figure-information window, a film, a mini-game or the star sky covers the map.
bool MiniMapsCovered() {
  if (TH_HuminfoForm != nullptr && TH_HuminfoForm->Visible) return true;
  const uint8_t movie = FCtrl != nullptr ? FCtrl->MovieMode : 0;
  // A held film does not count as covering the map; every other mode except none does.
  if (movie != kMovieNone && movie != kMovieHeld) return true;
  if (RunningMiniGame() != 0) return true;
  return StarSystem != nullptr && StarSystem->Phase != CH_StarSystem::kIdle;
}

}  // namespace

// Calls Show only for a window that is not visible yet, so repeated calls leave the window order
// alone. In the hidden scene the tile window refuses each time and stays away.
void ShowMiniMaps() {
  if (MiniMapsKept()) return;
  if (MapHasMiniMap() && CH_MiniMapForm && !CH_MiniMapForm->Visible) CH_MiniMapForm->Show();
  // A world mini-map whose picture the scene entry did not find stays away.
  if (SceneHasWorldMap() && CH_MiniMapForm_World && !CH_MiniMapForm_World->Visible &&
      CH_MiniMapForm_World->Usable != 0)
    CH_MiniMapForm_World->Show();
}

// Hides only the windows that the present map uses, by the same tests as ShowMiniMaps.
void HideMiniMaps() {
  if (MiniMapsKept()) return;
  if (MapHasMiniMap() && CH_MiniMapForm && CH_MiniMapForm->Visible) CH_MiniMapForm->Hide();
  if (SceneHasWorldMap() && CH_MiniMapForm_World && CH_MiniMapForm_World->Visible)
    CH_MiniMapForm_World->Hide();
}

// Decides again at every run of the world-draw phase, so the windows come back by themselves once
// nothing covers the map.
void SetUpMiniMaps(TForm1& form) {
  form.Frame.AddFirst(TFramePhase::kWorldDraw, [] {
    if (MiniMapsCovered()) {
      HideMiniMaps();
    } else if (FCtrl == nullptr || FCtrl->EnterTime == 0) {
      // Not while a scene entry still waits for its answer: the entry shows them itself.
      ShowMiniMaps();
    }
  });
}

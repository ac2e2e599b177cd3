#pragma once
// The two mini-maps at the screen's top right. The tile-map window lays a reduced copy of a
// diamond tile layer (with its ground objects and overlays in depth order) out once into a
// surface of its own keyed by pure green, and each frame copies it and draws the signs of the
// scene's NPCs, doors and mines, the door arrows and the player's figure over it. The world window
// shows a prepared picture of a kind-1 scene ("<scene>_Mini_Form") with the signs at points scaled
// down from map pixels, and the player's figure. Both minimise to a small button window and reload.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "support/geometry.h"
#include "ui/se_UI.h"

class TMap;
class THuman;
class Twb_MemSur;

// The reduction of a tile layer of columns x rows into the 212 x 131 drawing area.
struct TMiniMapLayout {
  uint8_t Divisor = 1;
  int32_t StepX = 0;
  int32_t StepY = 0;
  int32_t CentringX = 0;
  int32_t CentringY = 0;
};
TMiniMapLayout MiniMapLayout(int columns, int rows);

// A map point in the diamond grid of a layer of `columns` columns.
struct TTilePlace {
  int32_t OffsetX = 0;
  int32_t OffsetY = 0;
  uint8_t P = 0;  // runs like the tile columns
  uint8_t Q = 0;  // runs like the tile rows
};
TTilePlace LocateInTile(int32_t x, int32_t y, int columns);

// Cuts a destination rectangle (and its source in proportion) to the drawing area.
void ClipToArea(TRect& destination, TRect& source);

struct TMiniMapMark {
  int32_t Number = 0;
  uint8_t Kind = 0;    // 1 ground object, 2 tile overlay
  uint8_t First = 0;   // kind 1: object number; kind 2: tile row
  uint8_t Second = 0;  // kind 2: tile column
};

class CH_TMiniMapForm : public TSe_Form {
 public:
  static constexpr int32_t kDrawWidth = 212;
  static constexpr int32_t kDrawHeight = 131;
  static constexpr int kMarks = 512;  // marks 1..511
  static constexpr uint16_t kSurfaceKey = 0x07E0;

  CH_TMiniMapForm();
  ~CH_TMiniMapForm() override;

  void SetTileMap(uint8_t columns, uint8_t rows, uint8_t objects);
  void Reload();
  void ToggleMinimise();
  void ButtonClick(int32_t tag);

  void Draw() override;
  void Show() override;
  void RightMouseUp(TShiftState, int32_t, int32_t) override {}
  bool IsMiniMapForm() const override { return true; }

  // The screen point of a sign or door arrow for a map point.
  TPoint SignPosition(int32_t x, int32_t y) const;
  // The screen point of the player icon for a map point (before its centring).
  TPoint PlayerPosition(int32_t x, int32_t y) const;
  // The surface's pixel, for the tests (0 outside).
  uint16_t SurfacePixel(int32_t x, int32_t y) const;

  int32_t SkinWidth = 0;
  int32_t SkinHeight = 0;
  int32_t LayerWidth = 0;
  int32_t LayerHeight = 0;
  int32_t ArrowPicture = -1;
  int32_t BackgroundPicture = 0;
  uint8_t State = 0;  // 3 open
  TMiniMapLayout Layout;
  TRect ArrowSource{0, 0, 9, 11};
  uint8_t ArrowFrame = 1;
  uint32_t ArrowFrameTime = 0;
  uint8_t Minimised = 0;
  std::array<TSe_FixedButton*, 4> Buttons{};
  std::array<TMiniMapMark, kMarks> Marks{};
  std::array<int32_t, kMarks> Order{};
  uint8_t ObjectCount = 0;
  std::vector<uint16_t> Surface;
  int32_t SurfaceWidth = 0;
  int32_t SurfaceHeight = 0;
  uint8_t Built = 0;
  uint8_t SavedColumns = 0;
  uint8_t SavedRows = 0;
  uint8_t SavedObjects = 0;
  // The figure the player's look is copied into for the icon.
  std::unique_ptr<THuman> Preview;

 private:
  // SetTileMap without its Show.
  void Build(uint8_t columns, uint8_t rows, uint8_t objects);
  int64_t MarkDepth(const TMiniMapMark& mark) const;
  void SortMarks();
  // The open window's map surface, signs, door arrows and player icon.
  void DrawMap(Twb_MemSur* back);
  void DrawTiles();
  void DrawGroundObjects();
  void DrawGroundObject(int number, int step);
  void DrawOverlay(int row, int column);
  void DrawSigns();
  void DrawDoorArrows();
  // False when the player's look has no role model (the door arrows then stand still).
  bool DrawPlayerIcon();
  void AdvanceArrow();
};

class CH_TMiniMapForm_World : public TSe_Form {
 public:
  CH_TMiniMapForm_World();

  void ShowScene(uint16_t sceneId);
  void Reload();
  void ToggleMinimise();
  void ButtonClick(int32_t tag);

  void Draw() override;
  void RightMouseUp(TShiftState, int32_t, int32_t) override {}

  TPoint MapToWindow(int32_t x, int32_t y) const;

  std::array<TSe_FixedButton*, 4> Buttons{};
  uint16_t Scale = 0;
  uint8_t Minimised = 0;
  uint8_t Usable = 0;

 private:
  void DrawSigns();
  void DrawPlayerIcon();
};

extern CH_TMiniMapForm* CH_MiniMapForm;
extern CH_TMiniMapForm_World* CH_MiniMapForm_World;

// The windows' makers and the map's calls to them.
void InstallMiniMaps();
// The mini-map where the map has one and the world mini-map where the scene has one, each
// shown when hidden (or hidden when shown); neither in the short memory mode.
void ShowMiniMaps();
void HideMiniMaps();
// The frame's mini-map step before the world is drawn: both come back by themselves after a
// fight or a film, and go while something covers the map.
class TForm1;
void SetUpMiniMaps(TForm1& form);

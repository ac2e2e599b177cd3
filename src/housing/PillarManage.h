#pragma once
// The pillars of a home: posts on single cells of a house floor that block the cell (201 on
// the grid) and carry wall pieces like the walls. The server keeps each floor's layout as a
// bitmap of 16 x 24 cells (48 bytes, cell k is bit (k - 1) mod 8 of byte (k - 1) div 8 + 1);
// the owner adds, removes and moves pillars in an editing mode and confirms the changed bytes
// (request 65/11). The server's 65/11 gives the whole layout, 65/13 one floor's changes.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "graphics/draw_target.h"
#include "items/se_ItemObject.h"

class TFConnect;
class TSe_DragItem;
class TSe_GrBasic;
class TSe_HInputDevice;

// The sprite of one pillar cell: hit-tested by the manager's mouse pass, drawn by the scene.
class THomePillar : public TSe_itemObject {
 public:
  THomePillar();
  // Placed over its picture and hit-tested (the object under the mouse when hit); draws
  // nothing, drawing is the scene's.
  void Render(TSe_HInputDevice& Input) override;
  // The owner's press in the editing modes: remove mode takes the pillar away, move mode
  // lifts it into the drag item (the manager's `DropItem` sets it down).
  void MouseDown(TShiftState Shift, int32_t X, int32_t Y) override;
  bool IsGroundPressTarget() const override { return true; }
  bool IsHomePiece() const override { return true; }

  int32_t PillarItem = 0;  // 0: no pillar
  uint8_t Column = 0;
  uint8_t Row = 0;
  int32_t PixelX = 0;
  int32_t PixelY = 0;
  int32_t ScreenX = 0;
  int32_t ScreenY = 0;
  uint8_t PillarShown = 0;
};

// One bitmap byte a pillar message names: the floor, the byte 1..48 and its value.
struct TPillarByte {
  uint8_t Floor = 0;
  uint8_t Number = 0;
  uint8_t Value = 0;
};

// The blocks of a 65/11 or the changes of a 65/13, read whole: empty when the message is cut,
// names a byte outside its floor's 48 (floor 1's numbers count from byte 23) or a floor
// other than 0 and 1.
std::optional<std::vector<TPillarByte>> ReadPillarLayout(std::string_view fields);
std::optional<std::vector<TPillarByte>> ReadPillarChanges(std::string_view fields);

class TPillarManage {
 public:
  static constexpr int kColumns = 16;
  static constexpr int kRows = 24;
  static constexpr int kMapBytes = 48;
  // Floor 1's messages number its bytes from byte 23.
  static constexpr int kUpperShift = 22;
  // From this many changed bytes on, the request carries the whole bitmap.
  static constexpr int kWholeMapFrom = 25;

  enum : uint8_t { kNoMode = 0, kAddMode = 1, kRemoveMode = 2, kMoveMode = 3 };

  TPillarManage();

  // k = column + 16 (row - 1), 1..384; 0 outside the floor.
  static int CellToPillarIndex(int column, int row);
  static std::pair<int, int> PillarIndexToCell(int index);

  bool HasPillar(int column, int row, int floor) const;
  // A pillar on a free cell of floor 0 or 1: its sprite, its bit and 201 on the grid.
  bool PlacePillar(int column, int row, int floor);
  // Refused, with a notice, while a wall piece hangs on it.
  bool RemovePillar(int column, int row, int floor);
  // The pillar from one cell to another of the floor: false for the same cell or a cell
  // outside the floor; else the removal, then (when it went) the placement.
  bool MovePillar(int fromColumn, int fromRow, int floor, int toColumn, int toRow);
  // The release of a lifted pillar: set down on the free cell under the centre of the
  // dragged picture; nothing while the player is held still or on the cell it came from.
  void DropItem(TSe_DragItem& drag, TSe_GrBasic* target);
  // Every pillar of both floors removed and the bitmaps zeroed.
  void ResetAll();
  // The standing pillars of both floors take the corner piece of the current wall covering
  // (a new covering changes the corner every pillar shows, not only the ones placed later).
  void RefreshCorners();

  // 65/11: the whole layout; 65/13: one floor's changed bytes.
  void RevPillarMap(std::string_view fields);
  void RevPillarChanges(std::string_view fields);
  // The request 65/11 with the changes of the player's floor since editing began; false
  // when nothing changed (nothing is sent).
  bool SendPillarChanges();
  // The request's fields after the tool number: the kind, then the bitmap or the pairs.
  std::string ChangesText(int floor) const;

  // Editing: from no mode into a mode takes the snapshot; back to no mode asks to keep the
  // changes when there are any, else closes the editing window at once. Keeping the
  // changes (`CommitEdits`) or dropping them (`RevertEdits`) closes it too.
  void SetMode(uint8_t mode);
  void RevertEdits();
  void CommitEdits();

  // The world's left press in add mode: a pillar on the free cell under the mouse; true
  // when it was placed.
  bool PlaceAtMouse(int32_t mouseX, int32_t mouseY);
  // The per-frame pass: the cell under the mouse in add mode, the pillars' hit tests from
  // the front in the other modes. Answers whether a pillar holds the mouse.
  bool TrackMouse(TSe_HInputDevice& input);
  // The pillar at wall position (column 0..16, row 0..24; 1-based inside the floor) run
  // through its hit test: true when it holds the mouse.
  bool RenderPillar(int column, int row, int floor, TSe_HInputDevice& input);
  bool Hovered() const { return hovered_; }
  // No pillar of the floor is lit (a dragged wall piece let go of).
  void ClearHighlights(int floor);
  // The scene's pillar at local cell (column, row) of the floor, and the placement cursor.
  void DrawPillar(int column, int row, int floor, const TDrawTarget& target);
  void DrawPlacementCursor(const TDrawTarget& target);

  THomePillar* Pillar(int column, int row, int floor);

  std::array<std::array<uint8_t, kMapBytes>, 2> CurrentMap{};
  std::array<std::array<uint8_t, kMapBytes>, 2> SavedMap{};
  uint8_t Mode = kNoMode;
  // The decoration utensil the editing window was opened through; it heads 65/11.
  uint16_t ToolNumber = 0;
  std::string PendingText;
  std::array<int32_t, 2> PlaceCell{};

 private:
  int CornerPicture() const;
  uint8_t PlayerFloor() const;

  std::unique_ptr<THomePillar[]> pillars_;  // [floor 0..1][column 0..16][row 0..24]
  std::array<std::array<int32_t, kRows + 1>, kColumns + 1> snapshot_{};
  bool hovered_ = false;
};

// The one pillar manager, made at first use.
TPillarManage& PillarManage();

// Registers the handlers of 65/11 and 65/13 and the request 65/11.
void InstallPillarMessages(TFConnect& connect);

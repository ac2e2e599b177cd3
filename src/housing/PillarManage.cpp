/*
 * Keeps the pillars of a two-floor home in three forms that have to agree: a sprite per cell, one
 * bit per cell in CurrentMap, and footprint marks in the furniture grid. PlacePillar and
 * RemovePillar change all three, and mouse edits, drops, undo and server messages go through them.
 * Messages are parsed completely before a pillar is touched. SetMode saves the floor when editing
 * begins and, when it ends with differences, asks whether to commit or revert. A commit sends only
 * what differs from the saved bitmap. Drawing and hit testing work from the sprites, with the view
 * origin subtracted each time.
 */
#include "housing/PillarManage.h"

#include <memory>
#include <string>

#include "characters/DZ_Player.h"
#include "characters/HomeFloorWalk.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "housing/HomeAdornForm.h"
#include "housing/HomeDrag.h"
#include "housing/HomeState.h"
#include "housing/RE_Furniture.h"
#include "housing/UtensilManage.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/se_ItemObject.h"
#include "net/DZ_Connect.h"
#include "shell/DZ_GameGlobals.h"
#include "shell/FightState.h"
#include "support/big5_literal.h"
#include "support/geometry.h"
#include "ui/Notices.h"
#include "ui/Se_HInput.h"

namespace {

constexpr uint8_t kPillarMajor = 65;
constexpr uint8_t kLayoutSub = 11;
constexpr uint8_t kChangesSub = 13;
constexpr uint8_t kWholeMap = 1;
constexpr uint8_t kPairs = 2;
constexpr int kFloors = 2;
// Pillar cells count from 1 inside the house, while the grid uses scene cells: pillar (1, 1)
// stands on grid cell (29, 27).
constexpr int kSceneColumnShift = 28;
constexpr int kSceneRowShift = 26;
constexpr uint8_t kGhostAlpha = 20;
constexpr uint8_t kHoverAlpha = 15;

void CloseEditingWindow() {
  if (Re_HomeAdornForm) Re_HomeAdornForm->Close();
}

// Columns and rows include 0, hence the + 1 in both factors. Nothing is checked here, so callers
// must pass a floor, column and row within range.
size_t PillarSlot(int floor, int column, int row) {
  return static_cast<size_t>(
      (floor * (TPillarManage::kColumns + 1) + column) * (TPillarManage::kRows + 1) + row);
}

// The bitmap byte a message's byte number names on `floor`; 0 when it lies outside.
int MapByte(int floor, int number) {
  // Message numbers start at 1 on both floors; the upper floor's bytes lie kUpperShift further on
  // in the bitmap. ChangesText subtracts the same shift when sending.
  const int byte = number + (floor == 1 ? TPillarManage::kUpperShift : 0);
  return number >= 1 && byte <= TPillarManage::kMapBytes ? byte : 0;
}

// One pillar's footprint: the corner piece at level 1 of its cell.
FurnitureRecord PillarRecord(int column, int row, int floor) {
  // Testing, marking and clearing all take their record from here, so that clearing covers the
  // cells marking has filled.
  FurnitureRecord r;
  r.ItemId = UtensilManage.WallCornerItem;
  r.X = column + kSceneColumnShift;
  r.Y = row + kSceneRowShift;
  r.Z = 1;
  r.Floor = static_cast<uint8_t>(floor);
  return r;
}

// A wall piece hangs on the pillar from the cell at `local`, turned or not as asked.
bool HangsFrom(const TRE_FurnitureMng& grid, int column, int row, int floor, bool turned) {
  // A wall piece may hang at any height, so the whole column of levels is searched.
  for (int z = 1; z <= TRE_FurnitureMng::kLevels; ++z) {
    const uint8_t owner =
        grid.GetCellOwner({column + kSceneColumnShift, row + kSceneRowShift, z}, floor);
    // A cell can hold values that name no furniture record, such as 0 after clearing, so only
    // 1..kSlots is looked up.
    if (owner < 1 || owner > TRE_FurnitureMng::kSlots) continue;
    const FurnitureRecord& r = grid.Record(owner);
    const TFurnitureItem item =
        FurnitureItemOf(grid.ItemTable(), EffectiveFurnitureId(grid.ItemTable(), r.ItemId));
    if ((item.Flags & kHangsOnWall) && (r.Turned == 1) == turned) return true;
  }
  return false;
}

}  // namespace

// --- reading the messages ---

std::optional<std::vector<TPillarByte>> ReadPillarLayout(std::string_view f) {
  // Blocks follow each other as floor, kind, count and then plain values (kind 1) or number and
  // value pairs (kind 2). The bytes 0, 2, 1, 3, 5 set byte 3 of floor 0 to 5. One bad block
  // rejects the whole message.
  std::vector<TPillarByte> out;
  size_t at = 0;
  const auto byteAt = [&f](size_t i) { return static_cast<uint8_t>(f[i]); };
  // A block's header is read while its floor byte is not the message's last byte.
  while (at + 1 < f.size()) {
    const uint8_t floor = byteAt(at);
    const uint8_t kind = byteAt(at + 1);
    at += 2;
    if (floor > 1) return std::nullopt;
    // A block of another kind is taken to be just its two header bytes; the next block starts
    // right behind it.
    if (kind != kWholeMap && kind != kPairs) continue;
    if (at >= f.size()) return std::nullopt;
    const size_t count = byteAt(at++);
    const size_t width = kind == kWholeMap ? 1 : 2;
    // `at` is at most the size here, so the subtraction cannot wrap around.
    if (f.size() - at < count * width) return std::nullopt;
    for (size_t i = 0; i < count; ++i) {
      const int number = kind == kWholeMap ? static_cast<int>(i + 1) : byteAt(at);
      // The value is the last byte of an entry in both kinds: offset 0 for plain values, offset 1
      // for pairs.
      const uint8_t value = byteAt(at + width - 1);
      at += width;
      const int byte = MapByte(floor, number);
      if (byte == 0) return std::nullopt;
      out.push_back({floor, static_cast<uint8_t>(byte), value});
    }
  }
  return out;
}

std::optional<std::vector<TPillarByte>> ReadPillarChanges(std::string_view f) {
  // Unlike the layout, this message covers one floor and has no count: the entries run to its end.
  // A bare header gives an empty list, which changes nothing.
  if (f.size() < 2) return std::nullopt;
  const auto floor = static_cast<uint8_t>(f[0]);
  const auto kind = static_cast<uint8_t>(f[1]);
  if (floor > 1 || (kind != kWholeMap && kind != kPairs)) return std::nullopt;
  const std::string_view rest = f.substr(2);
  // With an odd length the last pair would have no value byte, and the loop would read past the
  // end.
  if (kind == kPairs && rest.size() % 2 != 0) return std::nullopt;
  std::vector<TPillarByte> out;
  const size_t width = kind == kWholeMap ? 1 : 2;
  for (size_t at = 0, i = 0; at < rest.size(); at += width, ++i) {
    const int number = kind == kWholeMap ? static_cast<int>(i + 1) : static_cast<uint8_t>(rest[at]);
    const int byte = MapByte(floor, number);
    if (byte == 0) return std::nullopt;
    out.push_back({floor, static_cast<uint8_t>(byte), static_cast<uint8_t>(rest[at + width - 1])});
  }
  return out;
}

// --- the pillar sprite ---

THomePillar::THomePillar() {
  Name = "THomePillar";
}

// Draws nothing: it brings the screen position up to date and tests the mouse against it.
// DrawPillar does the drawing.
void THomePillar::Render(TSe_HInputDevice& Input) {
  if (PillarShown == 0) return;
  const TPoint view = PieceViewOrigin();
  ScreenX = PixelX - view.X;
  ScreenY = PixelY - view.Y;
  Left = ScreenX - Width / 2;
  // The picture sits 15 pixels below its centred place. DrawPillar uses the same offset, so the
  // area that reacts to the mouse matches what is seen.
  Top = ScreenY - Height / 2 + 15;
  Highlighted = HitTest(Input.MouseX, Input.MouseY);
  // Tells the input device that this pillar is the object under the mouse.
  if (Highlighted) Input.FStopObject = this;
  Focused = Input.FFocusedObject == this;
}

void THomePillar::MouseDown(TShiftState Shift, int32_t X, int32_t Y) {
  TPillarManage& m = PillarManage();
  // Pillars can be edited only on the player's own house floor, and a sprite without a pillar does
  // not react.
  if (PillarShown == 0 || !g_Player || !OnHouseFloor() || !InOwnHome()) return;
  if (m.Mode == TPillarManage::kRemoveMode) {
    // Removing needs no drag: the click itself takes the pillar away.
    m.RemovePillar(Column, Row, g_Player->HomeFloor);
    return;
  }
  if (m.Mode != TPillarManage::kMoveMode) return;
  TSe_itemObject::MouseDown(Shift, X, Y);
  if (!DragItem) return;
  TSe_DragItem& d = *DragItem;
  // DropItem finds the pillar again through this source.
  d.PickUp(this);
  d.ItemId = PillarItem;
  d.PicIndex = PicIndex;
  d.WallPicture = -1;
  d.Hint = Hint;
  d.Tag = TPillarManage::CellToPillarIndex(Column, Row);
  d.SetPosition(Left, Top);
  d.SetSize(Width, Height);
  d.SrcX = SrcX;
  d.SrcY = SrcY;
  d.SrcW = SrcW;
  d.SrcH = SrcH;
  // Keeps the point where the picture was grabbed, relative to its corner.
  d.GrabX = X - Left;
  d.GrabY = Y - Top;
  d.HomeCell = {};
  d.WallPiece = false;
  d.OverlayMode = 0;
  d.OnRelease = [](TSe_DragItem& drag, TSe_GrBasic* target) {
    PillarManage().DropItem(drag, target);
  };
  d.SetHeld(true);
  d.Visible = true;
  if (InputDevice) {
    d.Input = InputDevice;
    InputDevice->DragObject = &d;
  }
  // Hidden while it is carried, but PillarShown stays set: the pillar still stands in the map and
  // DrawPillar shows it as a ghost until the drop.
  Visible = false;
}

// --- the manager ---

TPillarManage::TPillarManage() {
  // The slot of the floor after the last one, at cell (0, 0), equals the number of sprites needed.
  pillars_ = std::make_unique<THomePillar[]>(PillarSlot(kFloors, 0, 0));
  for (int floor = 0; floor < kFloors; ++floor)
    for (int column = 0; column <= kColumns; ++column)
      for (int row = 0; row <= kRows; ++row) {
        THomePillar& p = pillars_[PillarSlot(floor, column, row)];
        p.Column = static_cast<uint8_t>(column);
        p.Row = static_cast<uint8_t>(row);
        p.Visible = false;
      }
}

TPillarManage& PillarManage() {
  static TPillarManage manager;
  return manager;
}

// Numbers the cells from 1, row by row, so (3, 2) becomes 3 + kColumns. The result 0 means outside
// and serves as the range test throughout.
int TPillarManage::CellToPillarIndex(int column, int row) {
  if (column < 1 || column > kColumns || row < 1 || row > kRows) return 0;
  return column + kColumns * (row - 1);
}

// The inverse of CellToPillarIndex, for numbers from 1 up. Subtracting 1 before the division keeps
// the last column in its own row: index kColumns gives (kColumns, 1).
std::pair<int, int> TPillarManage::PillarIndexToCell(int index) {
  const int row = (index - 1) / kColumns + 1;
  return {index - kColumns * (row - 1), row};
}

// Accepts column and row 0 as well, which have sprites but no bit in the map.
THomePillar* TPillarManage::Pillar(int column, int row, int floor) {
  if (floor < 0 || floor >= kFloors || column < 0 || column > kColumns || row < 0 || row > kRows)
    return nullptr;
  return &pillars_[PillarSlot(floor, column, row)];
}

bool TPillarManage::HasPillar(int column, int row, int floor) const {
  const int k = CellToPillarIndex(column, row);
  if (k == 0 || floor < 0 || floor >= kFloors) return false;
  // Eight cells share a byte, lowest bit first: index 10 is bit 1 of the byte at offset 1.
  return (CurrentMap[static_cast<size_t>(floor)][static_cast<size_t>((k - 1) / 8)] >>
          ((k - 1) % 8)) &
         1;
}

uint8_t TPillarManage::PlayerFloor() const {
  return g_Player ? g_Player->HomeFloor : 0;
}

// Returns -1 when there is no picture lookup or the corner item has no floor picture; DrawPillar
// then skips the pillar.
int TPillarManage::CornerPicture() const {
  if (!UtensilManage.PictureIndex) return -1;
  const TFurnitureItem corner = FurnitureItemOf(UtensilManage.Items, UtensilManage.WallCornerItem);
  return corner.FloorPicture != 0 ? UtensilManage.PictureIndex(std::to_string(corner.FloorPicture))
                                  : -1;
}

bool TPillarManage::PlacePillar(int column, int row, int floor) {
  const int k = CellToPillarIndex(column, row);
  TRE_FurnitureMng* grid = UtensilManage.Grid;
  if (k == 0 || floor < 0 || floor >= kFloors || !grid) return false;
  const FurnitureRecord r = PillarRecord(column, row, floor);
  // Tested before anything is changed, so a refusal leaves sprite, map and grid as they were.
  if (grid->FootprintBlocked({r.X, r.Y, r.Z}, r, 0)) return false;
  THomePillar& p = pillars_[PillarSlot(floor, column, row)];
  // A scene position without the view origin, so it stays right while the view scrolls.
  const Point3 at = grid->CellToScreen({r.X, r.Y, 1});
  p.PixelX = at.x;
  p.PixelY = at.y;
  p.PillarItem = UtensilManage.WallCornerItem;
  p.PicIndex = CornerPicture();
  // Without a picture the size is 0 by 0, yet the pillar still counts in the map and blocks its
  // cells.
  const TPoint size = p.PicIndex >= 0 && UtensilManage.PictureSize
                          ? UtensilManage.PictureSize(p.PicIndex)
                          : TPoint{};
  p.SetSize(size.X, size.Y);
  p.SrcX = 0;
  p.SrcY = 0;
  p.SrcW = size.X;
  p.SrcH = size.Y;
  p.PillarShown = 1;
  p.Visible = true;
  p.Highlighted = false;
  CurrentMap[static_cast<size_t>(floor)][static_cast<size_t>((k - 1) / 8)] |=
      static_cast<uint8_t>(1u << ((k - 1) % 8));
  grid->MarkFootprint(r, kHomePillarCell, floor);
  return true;
}

// Call it after WallCornerItem changes: standing pillars take the new item, picture and size,
// while their positions, the bitmap and the grid marks stay.
void TPillarManage::RefreshCorners() {
  const int picture = CornerPicture();
  const TPoint size =
      picture >= 0 && UtensilManage.PictureSize ? UtensilManage.PictureSize(picture) : TPoint{};
  for (int floor = 0; floor < kFloors; ++floor) {
    for (int column = 0; column <= kColumns; ++column) {
      for (int row = 0; row <= kRows; ++row) {
        THomePillar& p = pillars_[PillarSlot(floor, column, row)];
        if (p.PillarItem == 0) continue;
        p.PillarItem = UtensilManage.WallCornerItem;
        p.PicIndex = picture;
        p.SetSize(size.X, size.Y);
        p.SrcW = size.X;
        p.SrcH = size.Y;
      }
    }
  }
}

// Does not ask whether a pillar stands there and clears the cell's marks either way, so check
// first.
bool TPillarManage::RemovePillar(int column, int row, int floor) {
  const int k = CellToPillarIndex(column, row);
  TRE_FurnitureMng* grid = UtensilManage.Grid;
  if (k == 0 || floor < 0 || floor >= kFloors || !grid) return false;
  // A turned wall piece beside it (to the right) or an upright one in front of it hangs on
  // the pillar; the player's floor is the one looked at.
  const int seen = PlayerFloor();
  // The limits on column and row keep the search to neighbours that are still pillar cells.
  if ((column < kColumns && HangsFrom(*grid, column + 1, row, seen, true)) ||
      (row < kRows && HangsFrom(*grid, column, row + 1, seen, false))) {
    SystemNotice("請先將柱子上的器具取下"_b5, 2000);
    return false;
  }
  THomePillar& p = pillars_[PillarSlot(floor, column, row)];
  // Set to 0 because RevertEdits compares this field with its snapshot to find removed pillars.
  p.PillarItem = 0;
  p.PillarShown = 0;
  p.Visible = false;
  p.Highlighted = false;
  // Clears this pillar's bit alone; for index 10 the mask is all ones but bit 1.
  CurrentMap[static_cast<size_t>(floor)][static_cast<size_t>((k - 1) / 8)] &=
      static_cast<uint8_t>(~(1u << ((k - 1) % 8)));
  grid->MarkFootprint(PillarRecord(column, row, floor), 0, floor);
  return true;
}

bool TPillarManage::MovePillar(int fromColumn, int fromRow, int floor, int toColumn, int toRow) {
  if (CellToPillarIndex(fromColumn, fromRow) == 0 || CellToPillarIndex(toColumn, toRow) == 0 ||
      (fromColumn == toColumn && fromRow == toRow))
    return false;
  // The old pillar goes first, and a wall piece hanging on it stops the move. Callers must check
  // the target beforehand, as DropItem does, because PlacePillar can refuse only after the
  // removal.
  if (!RemovePillar(fromColumn, fromRow, floor)) return false;
  return PlacePillar(toColumn, toRow, floor);
}

void TPillarManage::DropItem(TSe_DragItem& drag, TSe_GrBasic*) {
  // Read before PickUp(nullptr) lets go of the source; null when the dragged thing is not a
  // pillar.
  auto* source = dynamic_cast<THomePillar*>(drag.Source.get());
  drag.PickUp(nullptr);
  // The lifted sprite shows again wherever its pillar ends up (the move places a new one).
  if (source) source->Visible = source->PillarShown != 0;
  TRE_FurnitureMng* grid = UtensilManage.Grid;
  if (!source || !grid || !g_Player || g_Player->HoldStill != 0) return;
  const int floor = PlayerFloor();
  if (floor >= kFloors) return;
  const TPoint view = PieceViewOrigin();
  // The centre of the carried picture chooses the cell, not the mouse pointer.
  const Point3 cell = grid->ScreenToCell(
      {drag.Left + drag.Width / 2 + view.X, drag.Top + drag.Height / 2 + view.Y, 1});
  const int column = cell.x - kSceneColumnShift;
  const int row = cell.y - kSceneRowShift;
  if (column == source->Column && row == source->Row) return;
  if (CellToPillarIndex(column, row) == 0) return;
  const FurnitureRecord r = PillarRecord(column, row, floor);
  // The old pillar is still marked during this test, so a refused drop leaves it standing.
  if (grid->FootprintBlocked({r.X, r.Y, r.Z}, r, 0)) return;
  MovePillar(source->Column, source->Row, floor, column, row);
}

void TPillarManage::ResetAll() {
  for (int floor = 0; floor < kFloors; ++floor)
    for (int row = 1; row <= kRows; ++row)
      for (int column = 1; column <= kColumns; ++column) {
        THomePillar& p = pillars_[PillarSlot(floor, column, row)];
        // A pillar the server's changes could not take away still stands: it goes too.
        if (!HasPillar(column, row, floor) && p.PillarShown == 0) continue;
        p.PillarItem = 0;
        p.PillarShown = 0;
        p.Visible = false;
        if (UtensilManage.Grid)
          UtensilManage.Grid->MarkFootprint(PillarRecord(column, row, floor), 0, floor);
      }
  // The maps are cleared only after the loop, since HasPillar reads CurrentMap there. With both
  // empty, ChangesText finds no difference.
  for (auto& map : CurrentMap) map.fill(0);
  for (auto& map : SavedMap) map.fill(0);
  hovered_ = false;
}

void TPillarManage::RevPillarMap(std::string_view fields) {
  if (fields.empty()) return;
  const auto bytes = ReadPillarLayout(fields);
  // A malformed message is dropped before ResetAll, so the present pillars survive it.
  if (!bytes) return;
  ResetAll();
  for (const TPillarByte& b : *bytes)
    for (int bit = 0; bit < 8; ++bit) {
      if (!((b.Value >> bit) & 1)) continue;
      // Byte 2 with bit 1 set gives index (2 - 1) x 8 + 1 + 1 = 10. A bit past the last cell is
      // turned down by PlacePillar's range check.
      const auto [column, row] = PillarIndexToCell((b.Number - 1) * 8 + bit + 1);
      PlacePillar(column, row, b.Floor);
    }
}

void TPillarManage::RevPillarChanges(std::string_view fields) {
  const auto bytes = ReadPillarChanges(fields);
  if (!bytes) return;
  for (const TPillarByte& b : *bytes) {
    uint8_t& stored = CurrentMap[b.Floor][static_cast<size_t>(b.Number - 1)];
    // Copied because PlacePillar and RemovePillar write to this same byte while the loop runs.
    const uint8_t before = stored;
    for (int bit = 0; bit < 8; ++bit) {
      const bool had = (before >> bit) & 1;
      const bool has = (b.Value >> bit) & 1;
      if (had == has) continue;
      const auto [column, row] = PillarIndexToCell((b.Number - 1) * 8 + bit + 1);
      if (has) {
        PlacePillar(column, row, b.Floor);
      } else {
        RemovePillar(column, row, b.Floor);
      }
    }
    // The server's value wins even where placing or removing was refused, so the bitmap can differ
    // from the sprites shown.
    stored = b.Value;
  }
}

std::string TPillarManage::ChangesText(int floor) const {
  if (floor < 0 || floor >= kFloors) return {};
  const auto& now = CurrentMap[static_cast<size_t>(floor)];
  const auto& saved = SavedMap[static_cast<size_t>(floor)];
  std::string pairs;
  int changed = 0;
  for (int i = 0; i < kMapBytes; ++i) {
    if (now[static_cast<size_t>(i)] == saved[static_cast<size_t>(i)]) continue;
    ++changed;
    // Numbers go out from 1, with the upper floor's shift taken off. If only the byte at offset 1
    // of floor 0 changed, to 5, the text is 2, 2, 5.
    pairs += static_cast<char>(i + 1 - (floor == 1 ? kUpperShift : 0));
    pairs += static_cast<char>(now[static_cast<size_t>(i)]);
  }
  if (changed == 0) return {};
  // From kWholeMapFrom changed bytes on, the full bitmap is sent in place of pairs.
  if (changed >= kWholeMapFrom)
    return std::string(1, static_cast<char>(kWholeMap)) + std::string(now.begin(), now.end());
  return std::string(1, static_cast<char>(kPairs)) + pairs;
}

bool TPillarManage::SendPillarChanges() {
  // Filled before sending, because the builder for 65/11 takes its body from PendingText. An empty
  // text means nothing changed and nothing is sent.
  PendingText = ChangesText(PlayerFloor());
  if (PendingText.empty()) return false;
  if (FConnect) FConnect->SedMessage(kPillarMajor, kLayoutSub, 0);
  return true;
}

void TPillarManage::SetMode(uint8_t mode) {
  if (mode > kMoveMode) return;
  const int floor = PlayerFloor();
  if (floor >= kFloors) return;
  // Saved only when editing begins. Switching between adding, removing and moving keeps the first
  // state, so a revert undoes the whole session.
  if (Mode == kNoMode && mode != kNoMode) {
    for (int column = 1; column <= kColumns; ++column)
      for (int row = 1; row <= kRows; ++row)
        snapshot_[static_cast<size_t>(column)][static_cast<size_t>(row)] =
            pillars_[PillarSlot(floor, column, row)].PillarItem;
    SavedMap[static_cast<size_t>(floor)] = CurrentMap[static_cast<size_t>(floor)];
  } else if (Mode != kNoMode && mode == kNoMode &&
             CurrentMap[static_cast<size_t>(floor)] != SavedMap[static_cast<size_t>(floor)] &&
             AskTalkMsgForm) {
    // The mode is already back to none when the player answers; the callbacks rely on the snapshot
    // and SavedMap, which stay until editing begins again.
    AskTalkMsgForm->ShowQuestion(
        "確定這次的修改嗎? "_b5, true, false, [] { PillarManage().CommitEdits(); },
        [] { PillarManage().RevertEdits(); });
  } else if (Mode != kNoMode && mode == kNoMode) {
    CloseEditingWindow();
  }
  Mode = mode;
}

void TPillarManage::RevertEdits() {
  const int floor = PlayerFloor();
  if (floor >= kFloors) return;
  for (int column = 1; column <= kColumns; ++column)
    for (int row = 1; row <= kRows; ++row) {
      // An added pillar has 0 in the snapshot, a removed one has 0 in the sprite. A moved pillar
      // differs at both cells: the old one is filled again and the new one cleared.
      if (pillars_[PillarSlot(floor, column, row)].PillarItem ==
          snapshot_[static_cast<size_t>(column)][static_cast<size_t>(row)])
        continue;
      if (HasPillar(column, row, floor)) {
        RemovePillar(column, row, floor);
      } else {
        PlacePillar(column, row, floor);
      }
    }
  CloseEditingWindow();
}

// SavedMap is not brought up to date here; SetMode does that when editing begins again.
void TPillarManage::CommitEdits() {
  SendPillarChanges();
  CloseEditingWindow();
}

bool TPillarManage::PlaceAtMouse(int32_t mouseX, int32_t mouseY) {
  if (Mode != kAddMode || !UtensilManage.Grid || !OnHouseFloor() || !InOwnHome()) return false;
  const TPoint view = PieceViewOrigin();
  // The view origin turns the mouse position into a scene position, which the grid works with.
  const Point3 cell = UtensilManage.Grid->ScreenToCell({mouseX + view.X, mouseY + view.Y, 1});
  const int column = cell.x - kSceneColumnShift;
  const int row = cell.y - kSceneRowShift;
  if (CellToPillarIndex(column, row) == 0 || HasPillar(column, row, PlayerFloor())) return false;
  return PlacePillar(column, row, PlayerFloor());
}

bool TPillarManage::TrackMouse(TSe_HInputDevice& input) {
  // Cleared before the early returns, so no old hover outlives a change of mode or place.
  hovered_ = false;
  TRE_FurnitureMng* grid = UtensilManage.Grid;
  if (!grid || !g_Player || IsFightingOrWatching(g_Player) || !OnHouseFloor()) return false;
  const int floor = PlayerFloor();
  if (floor >= kFloors) return false;
  const TPoint view = PieceViewOrigin();
  if (Mode == kAddMode) {
    const Point3 first = grid->ScreenToCell({input.MouseX + view.X, input.MouseY + view.Y, 1});
    // Going to the screen and back gives the cell that the placement picture will stand on. It may
    // lie outside the house; DrawPlacementCursor checks that.
    const Point3 back = grid->ScreenToCell(grid->CellToScreen(first));
    PlaceCell = {back.x - kSceneColumnShift, back.y - kSceneRowShift};
    return false;
  }
  if (Mode != kRemoveMode && Mode != kMoveMode) return false;
  // Searched from the last row and column back, so where pictures overlap, the pillar with the
  // higher row, then the higher column, is picked.
  for (int row = kRows; row >= 1; --row)
    for (int column = kColumns; column >= 1; --column) {
      THomePillar& p = pillars_[PillarSlot(floor, column, row)];
      if (p.PillarShown == 0) continue;
      // Once one pillar is hit, the others only lose their highlight, so at most one is marked.
      if (hovered_) {
        p.Highlighted = false;
        continue;
      }
      p.Render(input);
      hovered_ = p.Highlighted;
    }
  return hovered_;
}

bool TPillarManage::RenderPillar(int column, int row, int floor, TSe_HInputDevice& input) {
  THomePillar* p = Pillar(column, row, floor);
  if (!p || p->PillarShown == 0) {
    // A pillar removed while under the mouse must not keep its highlight.
    if (p) p->Highlighted = false;
    return false;
  }
  p->Render(input);
  return p->Highlighted;
}

void TPillarManage::ClearHighlights(int floor) {
  if (floor < 0 || floor >= kFloors) return;
  for (int column = 0; column <= kColumns; ++column)
    for (int row = 0; row <= kRows; ++row)
      pillars_[PillarSlot(floor, column, row)].Highlighted = false;
}

void TPillarManage::DrawPillar(int column, int row, int floor, const TDrawTarget& target) {
  THomePillar* p = Pillar(column, row, floor);
  if (!p || p->PillarShown == 0 || p->PicIndex < 0 || !CachePicDB) return;
  const TPoint view = PieceViewOrigin();
  // Worked out afresh instead of using Left and Top, because TrackMouse skips Render for pillars
  // behind the one it hit.
  const int32_t x = p->PixelX - p->Width / 2 - view.X;
  const int32_t y = p->PixelY - p->Height / 2 + 15 - view.Y;
  const TRect source = Bounds(0, 0, p->Width, p->Height);
  const bool dragged = DragItem && DragItem->Visible && DragItem->Source.get() == p;
  if (dragged) {
    CachePicDB->DrawPicRectAlpha(p->PicIndex, x, y, source, kGhostAlpha, target);
    return;
  }
  CachePicDB->DrawPicRectToBuf(p->PicIndex, x, y, source, target);
  // The highlight is a second, translucent copy over the normal picture.
  if (p->Highlighted) CachePicDB->DrawPicRectAlpha(p->PicIndex, x, y, source, kHoverAlpha, target);
}

void TPillarManage::DrawPlacementCursor(const TDrawTarget& target) {
  // Checks the cell TrackMouse stored, so nothing is drawn while the mouse is outside the pillar
  // cells.
  if (Mode != kAddMode || CellToPillarIndex(PlaceCell[0], PlaceCell[1]) == 0 || !CachePicDB ||
      !UtensilManage.Grid)
    return;
  const int32_t picture = CornerPicture();
  if (picture < 0) return;
  const int32_t w = CachePicDB->GetPicWidth(picture);
  const int32_t h = CachePicDB->GetPicHeight(picture);
  const Point3 at = UtensilManage.Grid->CellToScreen(
      {PlaceCell[0] + kSceneColumnShift, PlaceCell[1] + kSceneRowShift, 1});
  const TPoint view = PieceViewOrigin();
  CachePicDB->DrawPicRectToBuf(picture, at.x - w / 2 - view.X, at.y - h / 2 + 15 - view.Y,
                               Bounds(0, 0, w, h), target);
}

// Sub-code 11 is used both ways, for the server's layout and for the player's edits; 13 is only
// received here.
void InstallPillarMessages(TFConnect& connect) {
  connect.RegisterHandler(kPillarMajor, kLayoutSub, [](const TMessageContext&, TMessageView& m) {
    PillarManage().RevPillarMap(m.Rest(2));
  });
  connect.RegisterHandler(kPillarMajor, kChangesSub, [](const TMessageContext&, TMessageView& m) {
    PillarManage().RevPillarChanges(m.Rest(2));
  });
  connect.RegisterBuilder(kPillarMajor, kLayoutSub, [](TMessageWriter& m, uint8_t, int32_t) {
    const TPillarManage& p = PillarManage();
    if (p.PendingText.empty()) return false;
    // The tool number goes first as a word, followed by the kind byte and the changed data from
    // ChangesText.
    m.Word(p.ToolNumber).Bytes(p.PendingText);
    return true;
  });
}

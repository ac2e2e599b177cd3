#include "housing/HomeDrag.h"

#include <cstdlib>
#include <string>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "graphics/draw_target.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "housing/GoodsItems.h"
#include "housing/HomeState.h"
#include "housing/PillarManage.h"
#include "housing/UtensilManage.h"
#include "hud/MainChecks.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/AC_Item.h"
#include "items/RE_ItemGrid.h"
#include "items/se_ItemObject.h"
#include "net/DZ_Connect.h"
#include "net/MessageMajors.h"
#include "quests/CH_StarSystem.h"
#include "shell/DZ_GameGlobals.h"
#include "support/big5_chars.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"
#include "ui/Se_HInput.h"
#include "world/CY_Map.h"

namespace {

constexpr int kLastColumn = TRE_FurnitureMng::kLocalX;
constexpr int kLastRow = TRE_FurnitureMng::kLocalY;
constexpr uint16_t kWallPillarItem = 39041;
constexpr int32_t kWallBox = 300;
constexpr TPoint kWallPictureShift{-150, -135};
constexpr uint8_t kMoveRequest = 3;

// A cell the dragged piece may take: free, or its own.
bool FreeFor(const TRE_FurnitureMng& grid, const Point3& cell, int floor, uint16_t own) {
  const uint8_t owner = grid.GetCellOwner(cell, floor);
  return owner == 0 || (own != 0 && owner == own);
}

// The lowest level 1..4 at which a footprint of `width` x `depth` from `cell` is free and,
// above the floor, stands on carriers everywhere; 1 when there is none.
int RestingLevel(const TRE_FurnitureMng& grid, const Point3& cell, int width, int depth, int floor,
                 uint16_t own) {
  for (int z = 1; z <= TRE_FurnitureMng::kLevels; ++z) {
    bool fits = true;
    for (int i = 0; i < width && fits; ++i)
      for (int j = 0; j < depth && fits; ++j) {
        const Point3 at{cell.x + i, cell.y + j, z};
        if (!FreeFor(grid, at, floor, own)) fits = false;
        if (!fits || z == 1) continue;
        const uint8_t below = grid.GetCellOwner({at.x, at.y, z - 1}, floor);
        fits = below >= 1 && below <= TRE_FurnitureMng::kSlots &&
               (FurnitureItemOf(grid.ItemTable(), grid.Record(below).ItemId).Flags &
                kCarriesPieces) != 0;
      }
    if (fits) return z;
  }
  return 1;
}

}  // namespace

TPoint PieceViewOrigin() {
  return Map ? TPoint{Map->ViewX, Map->ViewY} : TPoint{};
}

bool PieceInReach(int32_t x, int32_t y) {
  constexpr int32_t kReach = 170;
  return g_Player && std::abs(x - g_Player->PosX) <= kReach &&
         std::abs(y - g_Player->PosY) <= kReach;
}

int BackWallRow(const TRE_FurnitureMng& grid, int floor) {
  if (floor < 0 || floor > 1) return kLastRow + 1;
  const TRect& r = grid.FloorRect[static_cast<size_t>(floor)];
  if (r.Left == 0 && r.Top == 0 && r.Right == 0 && r.Bottom == 0) return kLastRow + 1;
  return kLastRow - (r.Bottom - r.Top + 1);
}

bool FindWallSpot(TSe_DragItem& drag, const TRE_FurnitureMng& grid, int floor,
                  const TWallSpotTests& tests) {
  drag.WallSpot = {0, 0};
  const int back = BackWallRow(grid, floor);
  if (back > kLastRow || back < 0) return false;
  for (int row = kLastRow; row >= back; --row) {
    for (int column = kLastColumn; column >= 0; --column) {
      const bool wall = column == 0 || row == back;
      if (column == 0 && row == back) continue;
      const bool hit = wall ? tests.Wall && tests.Wall(column, row, row == back)
                            : tests.Pillar && tests.Pillar(column, row);
      if (!hit) continue;
      drag.WallSpot = {column, row};
      return true;
    }
  }
  return false;
}

void UpdateHomeCell(TSe_DragItem& drag, const TRE_FurnitureMng& grid, int floor, TPoint view,
                    TPoint mouse, int wallLevel, uint16_t ownNumber) {
  // A utensil brings its turn; an item cell of a window holds the piece unturned.
  const TGdUtensil* piece = dynamic_cast<const TGdUtensil*>(drag.Source.get());
  if (!piece && !dynamic_cast<const TSe_ItemImage*>(drag.Source.get())) return;
  if (!piece) drag.WallSide = 0;
  const TFItem* table = grid.ItemTable();
  const TFurnitureItem item = FurnitureItemOf(table, EffectiveFurnitureId(table, drag.ItemId));
  Point3 cell = grid.ScreenToCell(
      {drag.Left + drag.Width / 2 + view.X, drag.Top + drag.Height / 2 + view.Y, 1});
  const bool nearWalls = cell.x - TRE_FurnitureMng::kCellOffsetX <= kLastColumn &&
                         cell.y - TRE_FurnitureMng::kCellOffsetY <= kLastRow;
  if (nearWalls && (item.Flags & kHangsOnWall)) {
    if (wallLevel == 0) return;
    const int column = drag.WallSpot[0];
    const int row = drag.WallSpot[1];
    if (column != 0 || row != 0) {
      // In front of the spot (its row side) the piece hangs upright, beside it (its column
      // side) turned, as the grid's wall test takes them.
      const Point3 front{column + 28, row + 27, wallLevel};
      const Point3 beside{column + 29, row + 26, wallLevel};
      const bool frontFree = FreeFor(grid, front, floor, ownNumber);
      const bool besideFree = FreeFor(grid, beside, floor, ownNumber);
      const Point3 spot = grid.CellToScreen({column + 28, row + 26, 1});
      const bool takeFront = frontFree && (!besideFree || mouse.X + view.X < spot.x);
      if (takeFront || besideFree) {
        cell = takeFront ? front : beside;
        drag.WallSide = takeFront ? 0 : 1;
      }
    }
  } else if (nearWalls && (item.Flags & kStandsOnCarriers)) {
    int width = item.FootWidth;
    int depth = item.FootDepth;
    if (drag.WallSide == 1) std::swap(width, depth);
    cell.z = RestingLevel(grid, cell, width, depth, floor, ownNumber);
  }
  drag.HomeCell = {cell.x, cell.y, cell.z};
  const Point3 at = grid.CellToScreen(cell);
  drag.CellScreen = {at.x - view.X, at.y - view.Y, 0};
}

void HoldHomePiece(TSe_DragItem& drag) {
  drag.OnRelease = [](TSe_DragItem& held, TSe_GrBasic* target) {
    UtensilManage.DropItem(held, target);
  };
  drag.SetHeld(true);
  drag.Visible = true;
  if (InputDevice) {
    drag.Input = InputDevice;
    InputDevice->DragObject = &drag;
  }
}

void TrackHomeMouse(TSe_HInputDevice& input) {
  UtensilManage.TrackMouse(input, PillarManage().TrackMouse(input));
}

void DragOverHome(TSe_HInputDevice& input, const TDrawTarget& target) {
  if (!DragItem || !DragItem->Visible || !g_Player || !OnHouseFloor()) return;
  TSe_DragItem& drag = *DragItem;
  const auto* sprite = dynamic_cast<const TGdUtensil*>(drag.Source.get());
  const bool fromCell = dynamic_cast<const TSe_ItemImage*>(drag.Source.get()) != nullptr;
  if (!sprite && !fromCell) return;
  const TRE_FurnitureMng& grid = PlayerHomeGrid();
  const uint8_t floor = g_Player->HomeFloor;
  const TPoint view = PieceViewOrigin();
  const TFItem* table = grid.ItemTable();
  const TFurnitureItem item = FurnitureItemOf(table, EffectiveFurnitureId(table, drag.ItemId));
  if (fromCell) {
    // Only a furniture item of a window is a piece here; anything else keeps its own drawing.
    drag.WallPiece = item.Known && (item.Flags & kHangsOnWall) != 0;
    if (!item.Known) return;
  }
  if (item.Flags & kHangsOnWall) {
    // The wall pillar's two pictures, for the two walls, looked up once for the walk.
    const TFurnitureItem pillar = FurnitureItemOf(table, kWallPillarItem);
    const auto pictureOf = [](uint16_t word) {
      return UtensilManage.PictureIndex && word != 0
                 ? UtensilManage.PictureIndex(std::to_string(word))
                 : -1;
    };
    const int32_t leftWall = pictureOf(pillar.TurnedPicture);
    const int32_t backWall = pictureOf(pillar.FloorPicture);
    TWallSpotTests tests;
    tests.Wall = [&](int column, int row, bool back) {
      const int32_t picture = back ? backWall : leftWall;
      if (picture < 0 || !CachePicDB) return false;
      const Point3 p = grid.CellToScreen({column + 28, row + 26, 1});
      const int32_t left = p.x - view.X + kWallPictureShift.X;
      const int32_t top = p.y - view.Y + kWallPictureShift.Y;
      const int32_t x = input.MouseX - left;
      const int32_t y = input.MouseY - top;
      return x >= 0 && y >= 0 && x < kWallBox && y < kWallBox &&
             CachePicDB->IsPicPixel(picture, x, y, 0);
    };
    tests.Pillar = [&](int column, int row) {
      return PillarManage().RenderPillar(column, row, floor, input);
    };
    FindWallSpot(drag, grid, floor, tests);
  }
  // The item table names no wall level: a utensil keeps the level it stands on, a piece from
  // a window the level its drop places it on.
  const int wallLevel = sprite ? grid.Record(sprite->Number).Z : 1;
  const uint16_t own = sprite ? sprite->Number : 0;
  UpdateHomeCell(drag, grid, floor, view, {input.MouseX, input.MouseY}, wallLevel, own);
  if (!CachePicDB) return;
  if (fromCell) {
    // A wall piece from a window is drawn snapped, in its picture for the wall it faces; any
    // other piece stays the drag item's own picture under the mouse.
    if (!drag.WallPiece) return;
    const uint16_t word = drag.WallSide == 1 ? item.TurnedPicture : item.FloorPicture;
    const int32_t picture = word != 0 && UtensilManage.PictureIndex
                                ? UtensilManage.PictureIndex(std::to_string(word))
                                : -1;
    // Without its picture the piece is left to the drag item's own drawing.
    if (picture < 0) {
      drag.WallPiece = false;
      return;
    }
    const int32_t w = CachePicDB->GetPicWidth(picture);
    const int32_t h = CachePicDB->GetPicHeight(picture);
    CachePicDB->DrawPicRectToBuf(picture, drag.CellScreen[0] - w / 2,
                                 drag.CellScreen[1] - h / 2 + 15, Bounds(0, 0, w, h), target);
    return;
  }
  const int32_t picture =
      drag.WallSide == 1 && drag.WallPicture != -1 ? drag.WallPicture : drag.PicIndex;
  if (picture < 0) return;
  CachePicDB->DrawPicRectToBuf(picture, drag.CellScreen[0] - drag.Width / 2,
                               drag.CellScreen[1] - drag.Height / 2 + 15, drag.GetSrcRect(),
                               target);
}

namespace {

constexpr uint8_t kIntoPieceRequest = 4;
constexpr uint8_t kDropLockAction = 5;
constexpr size_t kUnrecyclableLimit = 24;

bool IsBin(uint16_t item) {
  return item == 38055 || item == 38059 || item == 38060;
}

bool NeverRecycled(uint16_t item) {
  return item == TUtensilManage::kContainer || item == kGasItem || item == kNeverStoredItem;
}

// A piece dropped on a bin is asked about: recycled into a token when the item may be made
// again, else destroyed (a rented piece gives up its rental). The bins' questions are not modal.
void AskAboutBin(const TFItem& items, uint16_t item) {
  const TItemRecord r = items.Record(items.IndexOfId(item));
  const bool recyclable = r.SubIndex > 1 && r.CompoundValue != 0;
  std::string text;
  if (recyclable) {
    if (!ItemGrid || ItemGrid->FindFreeSlot(TUtensilManage::kRecycleToken) == 0)
      return SystemNotice("物品欄沒有足夠的空間可供回收"_b5, 1500);
    text = "此物品將被#R#B回收再生/#R/#B, 確定嗎? "_b5;
  } else if (TFItem::GetRentedUtensilKind(item) != 0) {
    text = "此物品將被#R#B直接銷毀/#R/#B, 且視為放棄租用期限, 確定嗎? "_b5;
  } else {
    text = "此物品將被#R#B直接銷毀/#R/#B, 且無法再生, 確定嗎? "_b5;
  }
  if (!AskTalkMsgForm) return;
  AskTalkMsgForm->ShowQuestion(
      text, false, false, [] { UtensilManage.ConfirmDiscard(); },
      [] { UtensilManage.CancelRecycle(); });
}

}  // namespace

void TUtensilManage::DropItem(TSe_DragItem& drag, TSe_GrBasic* target) {
  auto* source = dynamic_cast<TGdUtensil*>(drag.Source.get());
  // Goods lifted off their utensil go nowhere: they are shown again where they lay.
  if (auto* goods = dynamic_cast<TStallInFurItem*>(drag.Source.get())) {
    goods->GoodsShown = 1;
    goods->SetVisible(true);
  }
  // Every way out lets go of the source and of the wall spot a wall piece was snapped to;
  // the release handler's caller then cancels the drag.
  drag.PickUp(nullptr);
  if (source && Items &&
      (FurnitureItemOf(Items, EffectiveFurnitureId(Items, static_cast<uint16_t>(source->ItemId)))
           .Flags &
       kHangsOnWall)) {
    drag.WallSpot = {0, 0};
    if (g_Player) PillarManage().ClearHighlights(g_Player->HomeFloor);
  }
  if (!source || !Grid || !Items || !g_Player || g_Player->HoldStill != 0) return;
  // The robot maid's menu holds the mouse: the drop does nothing at all.
  if (StarSystemNeighbours.MaidBusy && StarSystemNeighbours.MaidBusy()) return;
  if (g_Player->Bathing != 0) return SystemNotice("洗澡中，取消動作"_b5, 1000);
  // While the computer's schedule has the player himself making, only the computer is used.
  if (g_Player->QueueState == 2 && g_Player->MakingSlot != 0 && g_Player->MakerPetSlot == 0 &&
      !TFItem::IsUtensil39050(EffectiveFurnitureId(Items, static_cast<uint16_t>(source->ItemId))))
    return SystemNotice("電腦排程製作中，取消動作"_b5, 1000);
  const uint16_t number = source->Number;
  // The server may have taken the piece away while it was held: nothing is left to drop.
  if (number == 0 || Grid->Record(number).ItemId == 0) return;
  const uint16_t item = Grid->Record(number).ItemId;
  const auto* onto = dynamic_cast<const TGdUtensil*>(target);
  if (onto && onto->Number != number && onto->Number != 0) {
    if (Grid->HasBlockingTop(number)) return SystemNotice("請先將上面的器具取下"_b5, 2000);
    const uint16_t ontoItem = Grid->Record(onto->Number).ItemId;
    if (ontoItem == TUtensilManage::kContainer) {
      const TItemRecord r = Items->Record(Items->IndexOfId(item));
      // A size of 0 counts as one bag cell.
      if (r.Width > 1 || r.Height > 1) return SystemNotice("此器具不得置入"_b5, 1000);
      const FurnitureRecord& holder = Grid->Record(onto->Number);
      for (int i = 1; i <= FurnitureRecord::kChildren; ++i) {
        const uint16_t child = holder.Children[static_cast<size_t>(i)];
        if (child != 0 && child <= TRE_FurnitureMng::kSlots && Grid->Record(child).ItemId == item)
          return SystemNotice("已有相同的器具，無法放置"_b5, 1000);
      }
      PendingNumber = number;
      PendingSecond = onto->Number;
      if (FConnect) FConnect->SedMessage(kHomeMajor, kIntoPieceRequest, 0);
      // Then the floor's rules, as for a drop beside it.
    } else if (IsBin(ontoItem)) {
      if (InOwnHome()) {
        if (g_Player->Bathing != 0 && g_Player->UseUtensil == number)
          return SystemNotice("使用中，取消動作"_b5, 2000);
      } else if (OwnerBathesIn(OwnerId, number)) {
        return;
      }
      if (CheckTradeSafetyLock(kDropLockAction, true, 0)) return;
      if (NeverRecycled(item)) {
        const std::string name = Items->Record(Items->IndexOfId(item)).Name;
        return SystemNotice(std::string(CutBig5(name + "\n不可以回收"_b5, kUnrecyclableLimit)),
                            1500);
      }
      if (g_Player->MakingSlot != 0) return SystemNotice("物品製作中，不能回收"_b5, 1500);
      PendingNumber = number;
      PendingSecond = onto->Number;
      PendingCount = 0;
      return AskAboutBin(*Items, item);
    }
  }
  const FurnitureRecord& r = Grid->Record(number);
  const TFurnitureItem facts = FurnitureItemOf(Items, EffectiveFurnitureId(Items, item));
  const bool wall = (facts.Flags & kHangsOnWall) != 0;
  const bool cellGiven = drag.HomeCell[0] != 0 || drag.HomeCell[1] != 0 || drag.HomeCell[2] != 0;
  const Point3 cell = cellGiven ? Point3{drag.HomeCell[0], drag.HomeCell[1], drag.HomeCell[2]}
                                : Point3{r.X, r.Y, r.Z};
  const uint8_t turn = wall ? drag.WallSide : r.Turned;
  if (cell == Point3{r.X, r.Y, r.Z} && turn == r.Turned) {
    // Pressed and released on the same spot: the piece is used.
    const TPoint view = PieceViewOrigin();
    const TPoint mouse = drag.Input ? drag.Input->GetMousePos() : TPoint{};
    if (mouse.X + view.X != source->PressX || mouse.Y + view.Y != source->PressY) return;
    SelectedSlot = static_cast<uint16_t>(source->SlotIndex);
    if (!PieceInReach(source->WorldX, source->WorldY)) return SystemNotice("距離太遠"_b5, 1500);
    return UseReleased();
  }
  FurnitureRecord moved = r;
  if (moved.Retained == 1) moved.Floor = g_Player->HomeFloor;
  if (Grid->HasBlockingTop(number)) return SystemNotice("請先將上面的器具取下"_b5, 2000);
  if (item == kDisplayCaseItem && ExhibitItem != 0)
    return SystemNotice("展示平台上有物品，不可移動"_b5, 2000);
  moved.X = cell.x;
  moved.Y = cell.y;
  moved.Z = cell.z;
  moved.Turned = turn;
  if (Grid->CheckMove(number, moved) != 0) return;
  PendingNumber = number;
  PendingRecord.X = cell.x;
  PendingRecord.Y = cell.y;
  PendingRecord.Z = cell.z;
  PendingRecord.Turned = turn;
  if (FConnect) FConnect->SedMessage(kHomeMajor, kMoveRequest, 0);
}

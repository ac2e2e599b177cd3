/*
 * Draws the sign of a home's exit door at a place on the map, lights it under the mouse and turns
 * a click on it into a way out. The event manager's hook gives the door cell's corner, and the
 * sign's own place is derived from it. Mouse points come in screen pixels, so the map's view is
 * added before they are compared with the sign. The way out goes through the player's position:
 * Exit sets the player on the door cell and then has the zones checked.
 */
#include "quests/WaymarkForm.h"

#include <memory>

#include "characters/DZ_Player.h"
#include "characters/SceneMessages.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "quests/BK_EventManage.h"
#include "quests/BK_EventNeighbours.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_Loader.h"
#include "shell/MiniGameNeighbours.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/jo_Cursor.h"
#include "ui/se_TipBox.h"
#include "world/CY_Map.h"
#include "world/GameFunctions.h"
#include "world/MapNeighbours.h"

TWaymarkForm* WaymarkForm = nullptr;

namespace {

constexpr int32_t kMarkShiftX = 50;  // the sign beside the door cell's corner
constexpr int32_t kMarkShiftY = 12;
constexpr int32_t kExitCursor = 10;

bool MiniGameRuns() {
  return RunningMiniGame() != 0;
}

// The sign answers the mouse only in a home's house proper.
bool InHomeIndoors() {
  return IsHomeScene(MapPlayer.SceneId()) && g_Player && IsHomeIndoorFloor(g_Player->HomeFloor);
}

// Without a map the view is the origin, so screen and map coordinates are then the same.
TPoint View() {
  return Map ? TPoint{Map->ViewX, Map->ViewY} : TPoint{};
}

}  // namespace

TWaymarkForm::TWaymarkForm() {
  Name = "TWaymarkForm";
  SetVisible(false);
  if (CachePicDB) {
    MarkPicIndex = CachePicDB->GetPicIndex("WayMark");
    // The picture is loaded only if the cache does not hold it yet. If it is still -1 afterwards,
    // the sizes stay 0, so OnSign never hits and Draw returns early.
    if (MarkPicIndex == -1) {
      CachePicDB->LoadFromMrg("WayMark", 0, false, 0);
      MarkPicIndex = CachePicDB->GetPicIndex("WayMark");
    }
    if (MarkPicIndex != -1) {
      PicWidth = CachePicDB->GetPicWidth(MarkPicIndex);
      // The picture is three rows of equal height; Hover picks row 0 or 1 in Draw.
      RowHeight = CachePicDB->GetPicHeight(MarkPicIndex) / 3;
    }
  }
}

void TWaymarkForm::SetMarkPosition(int32_t x, int32_t y) {
  // A door at the far edge of a broken scene file has its corner held at the largest
  // coordinate; the sign beside it is held there too.
  MarkX = MapCoord(int64_t{x} + kMarkShiftX);
  MarkY = MapCoord(int64_t{y} + kMarkShiftY);
}

bool TWaymarkForm::OnSign(int32_t x, int32_t y) const {
  const TPoint view = View();
  // Worked in 64 bits so that the sum cannot overflow. With MarkX 450 and the view at 300, a mouse
  // x of 160 gives 10.
  const int64_t px = int64_t{x} + view.X - MarkX;
  const int64_t py = int64_t{y} + view.Y - MarkY;
  // The edges themselves do not count.
  return px > 0 && py > 0 && px < PicWidth && py < RowHeight;
}

void TWaymarkForm::MouseMove(TShiftState, int32_t X, int32_t Y) {
  Hover = OnSign(X, Y) ? 1 : 0;
}

void TWaymarkForm::ClickAt(int32_t x, int32_t y) {
  // A refused click returns before Hover is reset, so the sign stays lit as it was.
  if (!g_Player || (g_Player->TeamRole != 0 && g_Player->TeamRole != 1) ||
      g_Player->UseUtensil != 0 || g_Player->RunsStall() || MiniGameRuns()) {
    return;
  }
  if (OnSign(x, y)) Exit();
  Hover = 0;
}

void TWaymarkForm::Exit() {
  if (g_Player) {
    // Takes the sign's shift off again: a corner at x 400 put the sign at 450 and gives 400 back.
    // Position and target are set together, so no walk towards an older target is left.
    g_Player->PosX = g_Player->TargetX = MarkX - kMarkShiftX;
    g_Player->PosY = g_Player->TargetY = MarkY - kMarkShiftY;
  }
  // Must come after the move, as the check has to find the player on the door.
  if (EventManage) EventManage->CheckZones();
  if (MouseInfo) MouseInfo->SetCursorState(kExitCursor);
  SetVisible(false);
  // Stays 1 until the ClearWayMarkPending hook sets it back to 0.
  Exiting = 1;
}

void TWaymarkForm::Draw() {
  if (MiniGameRuns() || (FCtrl && FCtrl->MovieMode == 3) || !CachePicDB || MarkPicIndex == -1) {
    return;
  }
  SrcRect = {0, Hover * RowHeight, PicWidth, (Hover + 1) * RowHeight};
  const TPoint view = View();
  const int32_t x = MapCoord(int64_t{MarkX} - view.X);
  const int32_t y = MapCoord(int64_t{MarkY} - view.Y);
  CachePicDB->DrawPicRect(MarkPicIndex, x, y, SrcRect, true);
  if (Hover == 1) DrawTextBox(x, y - 20, "出口"_b5, 4, 8, 0xFF0000, 0xF98B3D, 0xFFFFFF);
}

void ShowWaymarkIndoors() {
  if (WaymarkForm) WaymarkForm->SetVisible(InHomeIndoors());
}

void InstallWaymark() {
  SetLoaderMaker("TWaymarkForm", TLoaderMaker{[](const TLoaderSlot&) -> TSe_Owned<> {
                                                auto window = std::make_unique<TWaymarkForm>();
                                                // The loader owns the window; this pointer only
                                                // refers to it and is cleared by the second
                                                // function.
                                                WaymarkForm = window.get();
                                                return window;
                                              },
                                              [] { WaymarkForm = nullptr; }});
  EventNeighbours.PlaceWayMark = [](int32_t x, int32_t y) {
    if (!WaymarkForm) return;
    WaymarkForm->SetMarkPosition(x, y);
    WaymarkForm->SetVisible(true);
  };
  EventNeighbours.HideWayMark = [] {
    if (WaymarkForm) WaymarkForm->SetVisible(false);
  };
  SceneNeighbours.SetWayMarkVisible = [](bool visible) {
    if (WaymarkForm) WaymarkForm->SetVisible(visible);
  };
  SceneNeighbours.ClearWayMarkPending = [] {
    if (WaymarkForm) WaymarkForm->Exiting = 0;
  };
}

void SetUpWaymark(TForm1& form) {
  form.InputHooks.HomeMouseMove.Add(
      [](int32_t x, int32_t y) {
        if (WaymarkForm && InHomeIndoors()) WaymarkForm->MouseMove(0, x, y);
      },
      "way mark");
  form.InputHooks.WaymarkClick = [](int32_t x, int32_t y) {
    if (WaymarkForm && InHomeIndoors()) WaymarkForm->ClickAt(x, y);
  };
}

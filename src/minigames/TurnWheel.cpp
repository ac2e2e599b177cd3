/*
 * Runs a prize wheel: a light travels round a ring of twenty cells and stops where the server
 * says. WheelState holds the phase: 0 before a board has come, 1 at rest, 2 spinning. The player
 * first picks a payment, which sets Paid; after that the buttons send refresh, double or start
 * requests. The spin answer fixes how many steps the light must take, and the drawing pass itself
 * moves it, so DrawFrame has to keep running for a turn to end. EndTurn then announces the prize
 * and clears Paid, so the next turn starts with a new choice of payment.
 */
#include "minigames/TurnWheel.h"

#include <algorithm>
#include <string>
#include <utility>

#include "characters/DZ_Player.h"
#include "graphics/LoadedPicture.h"
#include "graphics/draw_target.h"
#include "graphics/kx_draw.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_tpu_chin.h"
#include "hud/AllFormManager.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/AC_Item.h"
#include "items/BagOperations.h"
#include "items/CY_EquipImage.h"
#include "minigames/GameStartForm.h"
#include "minigames/PrizeFlow.h"
#include "net/DZ_Connect.h"
#include "shell/DZ_GameGlobals.h"
#include "shell/DZ_Loader.h"
#include "sound/SoundManage.h"
#include "support/big5_literal.h"
#include "support/elapsed_time.h"
#include "trade/ReFillForm.h"
#include "ui/Notices.h"

// Message handlers, question callbacks and the manager's hooks all reach the window through this
// pointer and test it at each use, because the destructor sets it back to null and an answer may
// arrive later than that.
TTurnGameForm* TurnGameForm = nullptr;

namespace {

constexpr uint8_t kWheelMajor = 57;
constexpr uint8_t kWheelSub = 12;
constexpr int32_t kWheelNoticeMs = 1300;
constexpr int32_t kWheelBusyMs = 1500;
// ExitClick sleeps this long on the calling thread, so a larger value would hold up the frame as
// well.
constexpr uint32_t kWheelPauseMs = 50;
// Price of one turn in points. CheckTurn doubles it to 30 for a doubled turn, the same sum that
// DoubleClick tests through kWheelDoublePoints, so the two constants have to change together.
constexpr int32_t kWheelPointsPrice = 15;
constexpr int32_t kWheelTokenPrice = 3;
constexpr int32_t kWheelDoublePoints = 30;
// Bag cells that must be free when paying while the event doubles prizes; outside the event one is
// enough.
constexpr int kWheelEventFreeCells = 2;
constexpr int32_t kWheelButtonWidth = 123;
constexpr int32_t kWheelButtonHeight = 33;
constexpr int32_t kWheelCellSize = 40;
constexpr int32_t kWheelRowCellSize = 32;
// The role a side row's item cell shows its item with.
constexpr uint8_t kWheelRowRole = 36;
// The light's picture is 56 px and a cell 40 px, so it reaches (56 - 40) / 2 = 8 px beyond the
// cell on each side; AnimateLight subtracts that 8.
constexpr int32_t kWheelLightSize = 56;
constexpr uint16_t kWheelRowNameColour = 2113;
constexpr const char* kWheelMusic = "sound\\BGM0019.wav";
constexpr const char* kWheelStepSound = "sound\\wav1603.wav";
constexpr const char* kWheelPrizeSound = "sound\\wav0152.wav";
constexpr const char* kWheelGrandPrizeSound = "sound\\wav0150.wav";
constexpr const char* kWheelShowLightSound = "Sound\\SEB0051.wav";
constexpr TPoint kWheelShowLightPos[3] = {{300, 200}, {150, 400}, {450, 600}};
// One bit for each of the three lights: 1 + 2 + 4 = 7 means that all have been started.
constexpr uint8_t kWheelAllLights = 7;

// The code tables' items, entry 1 first; every entry counts 1 but D's second (2).
constexpr int32_t kWheelTableA[] = {34238, 34165, 30296, 21172, 21173};
// The order of entries in these tables is part of the message format: the server's codes index
// them, so an item inserted in the middle would shift the meaning of every later code in that
// table.
constexpr int32_t kWheelTableB[] = {34189, 34243, 34244, 34245, 34247,
                                    25571, 25570, 25569, 25568, 25567};
constexpr int32_t kWheelTableC[] = {25164, 25166, 25168, 25170, 34104,
                                    25176, 25177, 25178, 25179, 25180};
constexpr int32_t kWheelTableD[] = {32162, 33031, 34022, 34015, 34157, 34158, 34175,
                                    34176, 34177, 25186, 25187, 25188, 25189, 25190,
                                    25154, 25156, 25158, 25160, 25162, 34137};

// Entries count from 1, so entry 1 reads table[0]. The table's length comes from its type, which
// keeps the range check right when a table grows. A result with item 0 means no prize, and SetCell
// gives it neither a side row nor a marker.
template <size_t N>
TBoardPrize WheelFromTable(const int32_t (&table)[N], int entry, bool secondCountsTwo) {
  // A code past a table's last entry names nothing rather than a neighbour's bytes.
  if (entry < 1 || entry > static_cast<int>(N)) return TBoardPrize{};
  // With the flag set, entry 2 alone yields two pieces; BoardCodePrize sets it for table D, where
  // code 92 gives entry 92 - 90 = 2 and so two of item 33031.
  const uint8_t count = secondCountsTwo && entry == 2 ? 2 : 1;
  return TBoardPrize{table[entry - 1], count};
}

// Both the event's payment warning and the count of free bag cells a turn needs depend on this;
// without a player it counts as no event.
bool WheelEventDoubles() {
  return g_Player && g_Player->MallRewardDouble;
}

int32_t WheelStoredPoints() {
  return g_Player ? g_Player->PointBalance : 0;
}

// Questions and server answers can come back after the player has left the wheel, so the payment
// methods and the spin handler ask this before they change anything.
bool WheelGameRuns() {
  return SportManage && SportManage->Op() == kTurnWheelOp;
}

bool WheelTopUpShown() {
  return ReFillForm && ReFillForm->Visible;
}

platform::TDateTime WheelNow() {
  return platform::GetClock().Now();
}

void WheelShowButton(TSe_FixedButton* button, bool shown) {
  if (button) button->SetVisible(shown);
}

// The item table is asked with 16-bit ids, so anything outside 1..65535 is turned away before the
// cast could cut it down to another item's id.
std::string WheelItemName(int32_t item) {
  if (!FItem || item <= 0 || item > UINT16_MAX) return std::string();
  return FItem->GetName(static_cast<uint16_t>(item));
}

// -1 stands for no icon; DrawFrame then puts the unknown-item picture in the cell.
int32_t WheelItemIcon(int32_t item) {
  if (!FItem || item <= 0 || item > UINT16_MAX) return -1;
  return FItem->GetIconIndex(static_cast<uint16_t>(item));
}

// Draws four strips 1 px thick inside the rectangle, whose right and bottom edges are exclusive.
// The corners are filled twice, which does not show with the opaque colour used here but would
// with a translucent one.
void WheelFrame(const TDrawTarget& target, const TRect& r, uint32_t colour) {
  kx_Clipper_Alpha_Fill(target, TRect{r.Left, r.Top, r.Right, r.Top + 1}, colour);
  kx_Clipper_Alpha_Fill(target, TRect{r.Left, r.Bottom - 1, r.Right, r.Bottom}, colour);
  kx_Clipper_Alpha_Fill(target, TRect{r.Left, r.Top, r.Left + 1, r.Bottom}, colour);
  kx_Clipper_Alpha_Fill(target, TRect{r.Right - 1, r.Top, r.Right, r.Bottom}, colour);
}

}  // namespace

// Each of the first three tables owns a span of 30 codes, and D takes everything above 90. Code 35
// gives entry 35 - 30 = 5 of table B, item 34247. Spans are wider than their tables, so a code
// such as 20, past A's five entries, yields no prize.
TBoardPrize BoardCodePrize(uint8_t code) {
  if (code == 0) return TBoardPrize{};
  if (code <= 30) return WheelFromTable(kWheelTableA, code, false);
  if (code <= 60) return WheelFromTable(kWheelTableB, code - 30, false);
  if (code <= 90) return WheelFromTable(kWheelTableC, code - 60, false);
  return WheelFromTable(kWheelTableD, code - 90, true);
}

// Uses the same spans as BoardCodePrize: 1, 2 and 3 for tables A, B and C, and 0 for codes that
// get no side row. The two functions must keep the same limits, or a prize would land in the wrong
// row.
int BoardCodeMark(uint8_t code) {
  if (code == 0) return 0;
  if (code <= 30) return 1;
  if (code <= 60) return 2;
  if (code <= 90) return 3;
  return 0;
}

// --- the frame effect ---

void TFrameEffect::Setup(int picIndex, int32_t x, int32_t y) {
  // Width and height come from the marker picture, or from the cell size while it is not loaded.
  // The frame starts 4 px up and left of the given point and has the picture's size, which keeps
  // Draw's cut-outs inside the picture.
  PicIndex = picIndex;
  const int32_t w =
      CachePicDB && picIndex != -1 ? CachePicDB->GetPicWidth(picIndex) : kWheelCellSize;
  const int32_t h =
      CachePicDB && picIndex != -1 ? CachePicDB->GetPicHeight(picIndex) : kWheelCellSize;
  TopLeft = TPoint{x - 4, y - 4};
  BottomRight = TPoint{x + w - 4, y + h - 4};
  Counter = 0;
  SegmentLength = 30;
  Thickness = 4;
  ColourKeyed = true;
  Active = true;
}

// Moves the segment one pixel per call, so its speed follows the frame rate. Because Counter is
// advanced before the picture is tested, the segment keeps travelling even when nothing can be
// drawn.
void TFrameEffect::Draw(const TDrawTarget& target) {
  if (!Active) return;
  const int32_t w = BottomRight.X - TopLeft.X;
  const int32_t h = BottomRight.Y - TopLeft.Y;
  const int32_t perimeter = 2 * (w + h);
  // Must come before the remainder below, since an empty frame could have a perimeter of 0.
  if (w <= 0 || h <= 0) return;
  Counter = (Counter + 1) % perimeter;
  if (!CachePicDB || PicIndex == -1) return;
  // The segment runs clockwise from the top-left corner; a segment that reaches a corner
  // goes on along the next side. Along the top and bottom its pieces are cut from row 3 of
  // the marker picture, along the sides from column 3.
  int32_t at = Counter;
  // Each pass draws the part of the segment on one side and carries the rest round the corner. In
  // a 40 x 40 frame with Counter 30, the first pass takes 10 px at the end of the top side, the
  // second 20 px down the right side. Every branch takes at least 1 px, so the loop ends.
  int32_t left = SegmentLength;
  while (left > 0) {
    // Wraps a segment that starts near the end of the left side back to the top-left corner.
    const int32_t p = at % perimeter;
    int32_t sideLeft = 0;
    if (p < w) {  // top, rightwards
      sideLeft = std::min(left, w - p);
      CachePicDB->DrawPicRectToBuf(PicIndex, TopLeft.X + p, TopLeft.Y,
                                   Bounds(p, 3, sideLeft, Thickness), target);
    } else if (p < w + h) {  // right side, downwards
      const int32_t q = p - w;
      sideLeft = std::min(left, h - q);
      CachePicDB->DrawPicRectToBuf(PicIndex, BottomRight.X - Thickness, TopLeft.Y + q,
                                   Bounds(3, q, Thickness, sideLeft), target);
    } else if (p < 2 * w + h) {  // bottom, leftwards
      // q is the distance already run from the right corner. The piece grows leftwards, so its
      // left edge is q + sideLeft back from that corner, both on the screen and in the picture.
      const int32_t q = p - w - h;
      sideLeft = std::min(left, w - q);
      CachePicDB->DrawPicRectToBuf(PicIndex, BottomRight.X - q - sideLeft,
                                   BottomRight.Y - Thickness,
                                   Bounds(w - q - sideLeft, 3, sideLeft, Thickness), target);
    } else {  // left side, upwards
      const int32_t q = p - 2 * w - h;
      sideLeft = std::min(left, h - q);
      CachePicDB->DrawPicRectToBuf(PicIndex, TopLeft.X, BottomRight.Y - q - sideLeft,
                                   Bounds(3, h - q - sideLeft, Thickness, sideLeft), target);
    }
    left -= sideLeft;
    at += sideLeft;
  }
}

// --- the window ---

TTurnGameForm::TTurnGameForm() {
  Name = "TTurnGameForm";
  SetVisible(false);
  const int picture = LoadedPicIndex("Form_TurnGame");
  // The fallback size serves while the picture is not loaded. Centred on the 800 x 600 screen, 680
  // x 490 gives a left edge of 60 and a top edge of 55.
  const int32_t width = CachePicDB && picture != -1 ? CachePicDB->GetPicWidth(picture) : 680;
  const int32_t height = CachePicDB && picture != -1 ? CachePicDB->GetPicHeight(picture) : 490;
  FormLeft = (800 - width) / 2;
  FormTop = (600 - height) / 2;
  // The window's picture is drawn with the game in the frame pass; the window holds buttons.
  SetPicture("", FormLeft, FormTop, width, height, false, 0, 0, 0, 0);
  auto make = [this](const char* picture, int32_t x, TNotifyEvent click) {
    TSe_FixedButton* button = TSe_GrBasic::Create<TSe_FixedButton>(*this);
    button->SetPicture(picture, x, 435, kWheelButtonWidth, kWheelButtonHeight, true, 0, 0,
                       kWheelButtonWidth, kWheelButtonHeight);
    button->OnMouseUp = std::move(click);
    return button;
  };
  // DrawFrame reads these buttons' positions to put the grey pictures in their places, and tests
  // the first three without a null check, so they must be made here.
  RefreshButton = make("Btn_TGFresh", 33, [this] { RefreshClick(); });
  DoubleButton = make("Btn_TGDouble", 166, [this] { DoubleClick(); });
  StartButton = make("Btn_TGStart", 299, [this] { StartClick(); });
  // The refill button opens the point top-up window; the wheel never shows it, so only a
  // caller that shows it reaches the click.
  ReFillButton = make("Btn_TGReFill_1", 432, [] { RefillClick(); });
  ReFillButton->SetVisible(false);
  const int exitPic = LoadedPicIndex("Poke_Exit_Btn");
  const int32_t exitWidth = CachePicDB && exitPic != -1 ? CachePicDB->GetPicWidth(exitPic) : 0;
  const int32_t exitHeight =
      CachePicDB && exitPic != -1 ? CachePicDB->GetPicHeight(exitPic) / 3 : 0;
  // The button takes a third of the picture's height; with the picture missing its size is 0 by 0.
  ExitButton = TSe_GrBasic::Create<TSe_FixedButton>(*this);
  ExitButton->SetPicture("Poke_Exit_Btn", 572, 445, exitWidth, exitHeight, true, 0, 0, exitWidth,
                         exitHeight);
  ExitButton->OnMouseUp = [this] { ExitClick(); };
  // The side rows' item cells: the prize's icon, and its pop-up while the mouse rests on it.
  for (int r = 1; r <= kWheelRows; ++r) {
    auto* cell = TSe_GrBasic::Create<TCY_ItemImage>(*this);
    cell->Name = "TurnGamePrize";
    cell->SetPosition(590, 45 + 46 * r);
    cell->Width = cell->Height = kWheelRowCellSize;
    cell->CanDrag = false;
    RowCells[static_cast<size_t>(r)] = cell;
  }
  // The ring's positions are worked out once, from the FormLeft and FormTop set above. ResetBoard
  // clears a cell's prize but not its place, so anything that moves the window would have to
  // recompute them.
  for (int cell = 1; cell <= kWheelCells; ++cell) {
    const TPoint at = CellPos(cell);
    Ring[static_cast<size_t>(cell)].X = at.X;
    Ring[static_cast<size_t>(cell)].Y = at.Y;
  }
}

TTurnGameForm::~TTurnGameForm() {
  if (TurnGameForm == this) TurnGameForm = nullptr;
}

// Cells run clockwise from the top-left corner, 54 px apart: 1 to 6 along the top, 7 to 11 down
// the right, 12 to 16 back along the bottom, 17 to 20 up the left. Cell 7 lies at 54 * 7 - 250 =
// 128, one step below cell 6 at 74. A number outside 1..20 gives the window's corner.
TPoint TTurnGameForm::CellPos(int i) const {
  if (i >= 1 && i <= 6) return TPoint{FormLeft + 11 + 54 * i, FormTop + 74};
  if (i >= 7 && i <= 11) return TPoint{FormLeft + 335, FormTop + 54 * i - 250};
  if (i >= 12 && i <= 16) return TPoint{FormLeft + 929 - 54 * i, FormTop + 344};
  if (i >= 17 && i <= 20) return TPoint{FormLeft + 65, FormTop + 1208 - 54 * i};
  return TPoint{FormLeft, FormTop};
}

// Empties the prizes, side rows and markers and restarts the timers. SetCell relies on this, as it
// fills the first side slot whose item is 0. LightCell, WheelState and the payment fields are left
// alone, so a refreshed board keeps the light's place and the payment.
void TTurnGameForm::ResetBoard() {
  for (RTGPrizeRd& s : Side) s = RTGPrizeRd{};
  for (RTGPrizeRd2& r : Rows) r = RTGPrizeRd2{};
  for (int r = 1; r <= kWheelRows; ++r) SetRowItem(r, 0, 0);
  for (TFrameEffect& f : Frames) f.Active = false;
  for (RTGPrizeRd& cell : Ring) {
    cell.Icon = -1;
    cell.Count = 0;
    cell.Item = 0;
    cell.Name.clear();
  }
  const platform::TDateTime now = WheelNow();
  // Fresh time stamps keep an old one from making a step or a blink fall due at once.
  StepTime = now;
  BlinkTime = now;
  ShowTime = now;
  StepCount = 0;
  StepMs = 500;
  BlinkMs = 300;
  ShowLights = false;
  ShowDelayMs = 0;
  ShowMask = 0;
}

// Puts up an empty wheel without buttons when the game object is made; Show later draws the
// starting cell and brings the buttons.
void TTurnGameForm::Prepare() {
  ResetBoard();
  WheelState = 0;
  for (TSe_FixedButton* b : {RefreshButton, DoubleButton, StartButton, ExitButton})
    WheelShowButton(b, false);
  SetVisible(true);
}

// Starts a session: a random cell for the light, no payment, no doubling. The window may be shown
// many times in its life, so every field left over from an earlier session that steers a turn is
// reset here.
void TTurnGameForm::Show() {
  TSe_Form::Show();
  LightCell = static_cast<uint8_t>(platform::GetClock().Random(kWheelCells) + 1);
  ResetBoard();
  WheelState = 0;
  PayKind = 0;
  Paid = false;
  GrandPrize = false;
  StepsLeft = 0;
  HighlightRow = 0;
  Doubled = false;
  // Cleared here and not in EndTurn, so the player confirms doubling once per opening of the
  // window and later presses go straight to DoDouble.
  DoubleUsed = false;
  PaidWith = 0;
  RowCycle = 1;
  for (TSe_FixedButton* b : {RefreshButton, DoubleButton, StartButton, ExitButton})
    WheelShowButton(b, true);
  if (FConnect) FConnect->SedMessage(34, 1, 0);
  if (ReFillForm) ReFillForm->Top = 70;
}

void TTurnGameForm::RefillClick() {
  if (ReFillForm) ReFillForm->Open();
}

// Drops the prize lights together with the flag that draws them, so a show cut short does not go
// on when the window opens again.
void TTurnGameForm::Hide() {
  for (auto& light : Lights) light.reset();
  ShowLights = false;
  TSe_Form::Hide();
}

// Fills one ring cell and, if its code carries a mark, the next free side row with a running frame
// round the cell. It needs a board just reset. A marked cell that finds its slots taken stays an
// ordinary cell: a second code from table A gets no row, since A has one slot.
void TTurnGameForm::SetCell(int cell, uint8_t code, const TBoardPrize& prize, bool countInRow) {
  RTGPrizeRd& c = Ring[static_cast<size_t>(cell)];
  c.Item = prize.Item;
  c.Count = prize.Count;
  c.Name = WheelItemName(prize.Item);
  c.Icon = WheelItemIcon(prize.Item);
  const int mark = BoardCodeMark(code);
  if (mark == 0 || prize.Item == 0) return;
  // The next free side slot of the mark: 1 for A, 2..3 for B, 4..6 for C.
  const int first = mark == 1 ? 1 : mark == 2 ? 2 : 4;
  const int last = mark == 1 ? 1 : mark == 2 ? 3 : 6;
  // Side, Rows, RowCells and Frames share the slot number, so slot 2 is the same prize in all
  // four. A non-zero item marks a slot as taken.
  for (int slot = first; slot <= last; ++slot) {
    RTGPrizeRd& side = Side[static_cast<size_t>(slot)];
    if (side.Item != 0) continue;
    side.Cell = static_cast<uint8_t>(cell);
    side.Item = c.Item;
    side.Name = c.Name;
    side.Icon = c.Icon;
    side.Count = c.Count;
    RTGPrizeRd2& row = Rows[static_cast<size_t>(slot)];
    row.Name = c.Name;
    row.Icon = c.Icon;
    row.Item = c.Item;
    // The board that carries codes alone passes false, and its rows then hold a count of 0
    // although the ring cell keeps its own count.
    row.Count = countInRow ? c.Count : 0;
    SetRowItem(slot, row.Item, row.Count);
    const char* marker = mark == 1   ? "Icon_TGPrize_A"
                         : mark == 2 ? "Icon_TGPrize_B"
                                     : "Icon_TGPrize_C";
    Frames[static_cast<size_t>(slot)].Setup(LoadedPicIndex(marker), c.X, c.Y);
    return;
  }
}

// Empties the cell first and fills it again if the item is known, so a call with item 0 serves as
// the way to clear a row, as ResetBoard uses it.
void TTurnGameForm::SetRowItem(int row, int32_t item, uint8_t count) {
  if (row < 1 || row > kWheelRows) return;
  TCY_ItemImage* cell = RowCells[static_cast<size_t>(row)];
  if (!cell) return;
  cell->EmptyIcon();
  cell->ItemId = 0;
  cell->Count = 0;
  cell->Role = 0;
  if (!FItem || item <= 0 || item > UINT16_MAX) return;
  // Record 0 stands for an item the table does not know: the cell stays empty.
  const int index = FItem->IndexOfId(static_cast<uint16_t>(item));
  if (index == 0) return;
  cell->ItemId = static_cast<uint16_t>(item);
  cell->Count = count;
  cell->Role = kWheelRowRole;
  cell->Hint = FItem->GetName(static_cast<uint16_t>(item));
  cell->SetPicture(std::to_string(FItem->Record(index).Icon), cell->Left, cell->Top,
                   kWheelRowCellSize, kWheelRowCellSize, false, 0, 0, 0, 0);
}

// Takes a board given as codes alone and looks the prizes up in the local tables. State 1 then
// lets the light blink and the texts appear.
void TTurnGameForm::RevBoard(const std::array<uint8_t, kWheelCells>& codes) {
  ResetBoard();
  for (int cell = 1; cell <= kWheelCells; ++cell) {
    const uint8_t code = codes[static_cast<size_t>(cell - 1)];
    SetCell(cell, code, BoardCodePrize(code), false);
  }
  WheelState = 1;
  HighlightRow = 0;
}

// Takes a board whose items and counts the server names itself; here the codes serve just to
// choose the side row and marker.
void TTurnGameForm::RevBoardItems(const std::array<uint8_t, kWheelCells>& codes,
                                  const std::array<TBoardPrize, kWheelCells>& prizes) {
  ResetBoard();
  for (int cell = 1; cell <= kWheelCells; ++cell)
    SetCell(cell, codes[static_cast<size_t>(cell - 1)], prizes[static_cast<size_t>(cell - 1)],
            true);
  WheelState = 1;
  HighlightRow = 0;
}

void TTurnGameForm::RevDoubleAnswer(uint8_t result) {
  if (result == 0) {
    // DoDouble hid this button when it sent the request, so a refusal brings it back.
    WheelShowButton(DoubleButton, true);
    SystemNotice("物品欄不夠，不能使用加倍"_b5, kWheelNoticeMs);
  } else if (result == 1) {
    Doubled = true;
  }
}

void TTurnGameForm::RevBusy(uint8_t flag) {
  if (flag == 1) SystemNotice("伺服器忙碌中"_b5, kWheelBusyMs);
}

// Handles the server's refusal of a payment. The text depends on PayKind, so the notice must come
// before the fields are cleared. With Paid false, the next button press asks for a payment again.
void TTurnGameForm::RevPayResult() {
  MidNotice(PayKind == 1 ? std::string("點數不足，請補充！"_b5) : std::string("代幣數不足喔"_b5),
            kWheelNoticeMs);
  ShowTurnButtons();
  Paid = false;
  PayKind = 0;
  Doubled = false;
  WheelState = 1;
}

// Turns the stop cell into a number of steps and notes the prize, but announces nothing: that
// waits until AnimateLight has walked the light there. A cell outside 1..20 is dropped before it
// can index the ring.
void TTurnGameForm::RevSpinResult(uint8_t stopCell, uint8_t count) {
  if (stopCell < 1 || stopCell > kWheelCells) return;
  StepMs = 500;
  BlinkMs = 300;
  StepCount = 0;
  // The raw sum lies between 41 and 79. Adding or taking off 20 is one full lap, so the stop stays
  // the same while the spin keeps to 50..70 steps. From cell 18 to cell 3: 3 - 18 + 60 = 45,
  // raised to 65, and 18 + 65 = 83 is four laps and cell 3.
  uint8_t steps = static_cast<uint8_t>(stopCell - LightCell + 60);
  if (steps > 70) steps = static_cast<uint8_t>(steps - 20);
  if (steps < 50) steps = static_cast<uint8_t>(steps + 20);
  StepsLeft = steps;
  WheelState = 2;
  const RTGPrizeRd& cell = Ring[stopCell];
  // The name is copied now, so the announcement does not depend on what the ring holds when the
  // light stops.
  PrizeName = cell.Name;
  PrizeCount = count;
  PayKind = 0;
  PrizeSound = kWheelPrizeSound;
  GrandPrize = false;
  HighlightRow = 0;
  for (int r = 1; r <= kWheelRows; ++r) {
    const RTGPrizeRd& side = Side[static_cast<size_t>(r)];
    // Matches by item, not by cell: a stop on any cell with the same item as a side row counts as
    // a grand prize. Empty rows are skipped, or a cell without an item would match them.
    if (side.Item == 0 || side.Item != cell.Item) continue;
    GrandPrize = true;
    PrizeSound = kWheelGrandPrizeSound;
    // The lights are made ready here but stay unseen until EndTurn sets ShowLights.
    for (size_t i = 0; i < Lights.size(); ++i) {
      Lights[i] = std::make_unique<TLight>();
      TLightSetup setup;
      setup.Name = "S40003";
      setup.FrameInterval = 100;
      setup.X = kWheelShowLightPos[i].X;
      setup.Y = kWheelShowLightPos[i].Y;
      setup.Alpha = 255;
      setup.FramesInStrip = 1;
      setup.FirstFrame = 1;
      setup.LastFrame = 1;
      Lights[i]->InitLight(setup);
    }
    ShowDelayMs = 0;
    MatchedRow = static_cast<uint8_t>(r);
    break;
  }
}

// The simple test used before a payment is offered; the payment itself asks for more cells while
// the event runs.
bool TTurnGameForm::HasFreeBagCell() {
  return CountFreeBagSlots() > 0;
}

// Offers a list when the bag holds at least one token of either kind, even if that is too few to
// pay; the price is tested later. Without tokens it goes straight to the points question. The
// callbacks look the window up again, as it may be gone when the answer comes.
void TTurnGameForm::ChoosePayment() {
  if (CountItem(kPlayToken) > 0 || CountItem(kJoyToken) > 0) {
    if (!GameTalkMsgForm) return;
    GameTalkMsgForm->SetModal(false);
    GameTalkMsgForm->SetSpeaker(static_cast<const THuman*>(g_Player), 0, 0);
    const std::string text =
        WheelEventDoubles()
            ? std::string(
                  "活動期間使用#R歡樂代幣、遊樂代幣/#R進行遊戲所獲得的數量，不會加倍喔。請選擇消費方式？"_b5)
            : std::string("請選擇消費方式？"_b5);
    // The order of these lines is what PaymentChosen reads: 0 for points, 1 for the play token, 2
    // for the joy token.
    GameTalkMsgForm->ShowSelectList(text, "點數\r遊樂代幣\r歡樂代幣"_b5, false, false,
                                    [](int32_t line) {
                                      if (TurnGameForm) TurnGameForm->PaymentChosen(line);
                                    },
                                    {});
    return;
  }
  if (!HasFreeBagCell()) {
    SystemNotice("物品欄已滿\r請先清出空間以獲得獎品"_b5, kWheelNoticeMs);
    return;
  }
  PaidWith = 1;
  if (!GameTalkMsgForm) return;
  GameTalkMsgForm->SetModal(false);
  GameTalkMsgForm->ShowQuestion("剩餘點數:"_b5 + CountText(WheelStoredPoints()) + "\r" +
                                    "轉轉樂1次需要點數15點！\r請問是否繼續？"_b5,
                                true, false,
                                [] {
                                  if (TurnGameForm) TurnGameForm->PayWithPoints();
                                },
                                {});
}

// Asks for a final yes to the chosen kind of payment. The bag is tested here because ChoosePayment
// shows the list without doing so. A line outside 0..2 is ignored.
void TTurnGameForm::PaymentChosen(int line) {
  if (!HasFreeBagCell()) {
    SystemNotice("物品欄已滿\r請先清出空間以獲得獎品"_b5, kWheelNoticeMs);
    return;
  }
  if (!Se_TalkMsgFormPlus || line < 0 || line > 2) return;
  Se_TalkMsgFormPlus->SetModal(false);
  if (line == 0) {
    Se_TalkMsgFormPlus->ShowQuestion("剩餘點數:"_b5 + CountText(WheelStoredPoints()) + "\r" +
                                         "轉轉樂1次需要點數15點！\r請問是否繼續？"_b5,
                                     true, false,
                                     [] {
                                       if (TurnGameForm) TurnGameForm->PayWithPoints();
                                     },
                                     {});
    return;
  }
  const uint16_t token = line == 1 ? kPlayToken : kJoyToken;
  Se_TalkMsgFormPlus->ShowQuestion("剩餘代幣數:"_b5 + CountText(CountItem(token)) + "個"_b5 + "\r" +
                                       "轉轉樂1次需要點數3個\r請問是否繼續？"_b5,
                                   true, false,
                                   [token] {
                                     if (TurnGameForm) TurnGameForm->PayWithTokens(token);
                                   },
                                   {});
}

// Runs once the player has agreed. The tests are made afresh, since the balance and the bag may
// have changed while the question stood open. Nothing is deducted here: the method records the
// choice and tells the server.
void TTurnGameForm::PayWithPoints() {
  if (!WheelGameRuns()) return;
  if (WheelStoredPoints() < kWheelPointsPrice) {
    SystemNotice("點數不足，請補充！"_b5, kWheelNoticeMs);
    return;
  }
  if ((WheelEventDoubles() && CountFreeBagSlots() < kWheelEventFreeCells) || !HasFreeBagCell()) {
    SystemNotice("物品欄已滿\r請先清出空間以獲得獎品"_b5, kWheelNoticeMs);
    return;
  }
  PayKind = 1;
  PlayMusic(kWheelMusic, false);
  Paid = true;
  if (FConnect) FConnect->SedMessage(kWheelMajor, kWheelSub, 3);
  PaidWith = 1;
}

// The token counterpart of PayWithPoints: it needs 3 tokens of the chosen kind, which PayKind
// keeps as 2 for the play token and 3 for the joy token.
void TTurnGameForm::PayWithTokens(uint16_t token) {
  if (!WheelGameRuns()) return;
  if (CountItem(token) < kWheelTokenPrice) {
    SystemNotice("代幣數不足喔"_b5, kWheelNoticeMs);
    return;
  }
  if ((WheelEventDoubles() && CountFreeBagSlots() < kWheelEventFreeCells) || !HasFreeBagCell()) {
    SystemNotice("物品欄已滿\r請先清出空間以獲得獎品"_b5, kWheelNoticeMs);
    return;
  }
  PayKind = token == kJoyToken ? 3 : 2;
  PlayMusic(kWheelMusic, false);
  Paid = true;
  if (FConnect) FConnect->SedMessage(kWheelMajor, kWheelSub, 4);
  // Doubling works for points alone, so the button goes away and DoubleClick also refuses any
  // PaidWith other than 1.
  PaidWith = 2;
  WheelShowButton(DoubleButton, false);
}

// Tests money and bag space for the turn as it now stands and shows the reason when it refuses.
// Doubled has to be set beforehand for the doubled price to count, as DoDouble does.
bool TTurnGameForm::CheckTurn() {
  const int factor = Doubled ? 2 : 1;
  if (PayKind == 1 && WheelStoredPoints() < kWheelPointsPrice * factor) {
    SystemNotice("點數不足，請補充！"_b5, kWheelNoticeMs);
    return false;
  }
  if ((PayKind == 2 || PayKind == 3) &&
      CountItem(PayKind == 3 ? kJoyToken : kPlayToken) < kWheelTokenPrice * factor) {
    SystemNotice("代幣數不足喔"_b5, kWheelNoticeMs);
    return false;
  }
  // The two doublings multiply: a doubled turn during the event needs 2 * 2 = 4 free cells, a
  // plain turn outside it 1.
  const int cells = factor * (WheelEventDoubles() ? 2 : 1);
  if (CountFreeBagSlots() < cells) {
    SystemNotice("物品欄已滿\r請先清出空間以獲得獎品"_b5, kWheelNoticeMs);
    return false;
  }
  return true;
}

// A hidden button counts as unusable, so hiding buttons is how a request in progress blocks a
// second press. The open top-up window blocks them too.
bool TTurnGameForm::ButtonUsable(const TSe_FixedButton* button) const {
  return !WheelTopUpShown() && SportManage && SportManage->Op() != 0 && button && button->Visible;
}

// The three turn buttons share this pattern: without a payment the press leads to the payment
// choice, and the player has to press again once it is made.
void TTurnGameForm::RefreshClick() {
  if (!ButtonUsable(RefreshButton)) return;
  if (!Paid) {
    ChoosePayment();
    return;
  }
  if (CheckTurn() && FConnect) FConnect->SedMessage(kWheelMajor, kWheelSub, 1);
}

void TTurnGameForm::DoubleClick() {
  if (!ButtonUsable(DoubleButton)) return;
  if (!Paid) {
    ChoosePayment();
    return;
  }
  if (PaidWith != 1) return;
  if (WheelStoredPoints() < kWheelDoublePoints) {
    SystemNotice("點數不足，請補充！"_b5, kWheelNoticeMs);
    return;
  }
  // The question has been answered with yes before in this session, so it is not repeated.
  if (DoubleUsed) {
    DoDouble();
    return;
  }
  if (!GameTalkMsgForm) return;
  GameTalkMsgForm->SetModal(false);
  GameTalkMsgForm->ShowQuestion("點數加倍，獎勵加倍\r確定使用嗎?"_b5, true, false,
                                [] {
                                  if (TurnGameForm) TurnGameForm->DoDouble();
                                },
                                {});
}

// Sets Doubled first so that CheckTurn tests the doubled price and bag space, and takes it back if
// that fails. On success the server is asked.
void TTurnGameForm::DoDouble() {
  Doubled = true;
  if (!CheckTurn()) {
    Doubled = false;
    return;
  }
  WheelShowButton(DoubleButton, false);
  if (FConnect) FConnect->SedMessage(kWheelMajor, kWheelSub, 2);
  DoubleUsed = true;
}

void TTurnGameForm::StartClick() {
  if (!ButtonUsable(StartButton)) return;
  if (!Paid) {
    ChoosePayment();
    return;
  }
  if (!CheckTurn()) return;
  // Hidden until EndTurn or RevPayResult shows them again, so one payment cannot send two start
  // requests.
  for (TSe_FixedButton* b : {StartButton, RefreshButton, DoubleButton}) WheelShowButton(b, false);
  if (FConnect) FConnect->SedMessage(kPrizeMajor, kTurnWheelOp, 0);
}

void TTurnGameForm::ShowTurnButtons() {
  for (TSe_FixedButton* b : {StartButton, RefreshButton, DoubleButton}) WheelShowButton(b, true);
}

void TTurnGameForm::AnnouncePrize() {
  SystemNotice("恭喜您獲得"_b5 + CountText(PrizeCount) + " 個 "_b5 + "[" + PrizeName + "]",
               kWheelNoticeMs);
  if (!PrizeSound.empty()) PlaySoundFile(PrizeSound);
}

// Closes a turn after the light's last step: buttons back, payment and doubling cleared, prize
// announced. The fields cleared here are those that CheckTurn and the click handlers would
// otherwise carry into the next turn.
void TTurnGameForm::EndTurn() {
  WheelState = 1;
  ShowTurnButtons();
  Paid = false;
  Doubled = false;
  AnnouncePrize();
  HighlightRow = 0;
  // HighlightRow was just cleared, so the winning row has to be set after that. Clearing
  // GrandPrize keeps the next turn from repeating the show.
  if (GrandPrize) {
    ShowLights = true;
    ShowTime = WheelNow();
    GrandPrize = false;
    HighlightRow = MatchedRow;
  }
}

void TTurnGameForm::ExitClick() {
  platform::GetClock().Sleep(kWheelPauseMs);
  StopMusic();
  if (SportManage) SportManage->LeaveGame(0);
  if (CH_GameStartForm) CH_GameStartForm->Hide();
  if (CH_GameExplain) CH_GameExplain->Hide();
  // In state 2 the prize is already known although the light is still moving, so it is announced
  // on leaving. State 1 then stops AnimateLight from reaching EndTurn and announcing it a second
  // time.
  if (WheelState == 2) {
    AnnouncePrize();
    WheelState = 1;
  }
}

// Moves the light and draws it. At most one step is taken per call, so the frame rate limits the
// fastest part of the spin.
void TTurnGameForm::AnimateLight(const TDrawTarget& target) {
  if (WheelState == 2 && IsMsElapsed(static_cast<uint32_t>(std::max(StepMs, 0)), StepTime)) {
    PlaySoundFile(kWheelStepSound);
    StepTime = WheelNow();
    HighlightRow = static_cast<uint8_t>(HighlightRow >= kWheelRows ? 1 : HighlightRow + 1);
    // The first five steps shorten the wait from 500 ms to 0. The middle steps then ask for no
    // wait, and the steps taken with 5 to 1 left add 100 ms each. Of 65 steps, 5 speed up, 55 run
    // at full pace and 5 slow down, the last four after waits of 100, 200, 300 and 400 ms.
    if (StepCount < 5) {
      StepMs = std::max(StepMs - 100, 0);
      ++StepCount;
    } else if (StepsLeft >= 1 && StepsLeft <= 5) {
      StepMs += 100;
    }
    LightCell = static_cast<uint8_t>(LightCell >= kWheelCells ? 1 : LightCell + 1);
    RowCycle = static_cast<uint8_t>(RowCycle >= kWheelRows ? 1 : RowCycle + 1);
    // The count before the decrement decides the end, so EndTurn runs after the light has moved
    // onto its last cell.
    const uint8_t was = StepsLeft;
    if (StepsLeft > 0) --StepsLeft;
    if (was <= 1) EndTurn();
  }
  if (WheelState == 1 && IsMsElapsed(static_cast<uint32_t>(BlinkMs), BlinkTime)) {
    BlinkTime = WheelNow();
    BlinkPhase ^= 1;
  }
  // Steady while spinning, blinking at rest. BlinkPhase changes in state 1 alone, and the row
  // highlight and the doubling sign read it too, so all of them blink together.
  const bool lit = WheelState == 2 || (WheelState == 1 && BlinkPhase == 0);
  const int light = LoadedPicIndex("Icon_TGGetPrize");
  if (lit && CachePicDB && light != -1) {
    const TPoint at = CellPos(LightCell);
    CachePicDB->DrawPicRectToBuf(light, at.X - 8, at.Y - 8,
                                 Bounds(0, 0, kWheelLightSize, kWheelLightSize), target);
  }
}

// Starts the three lights one after another and draws those running. The first starts at once, the
// second 200 ms after it, the third 400 ms after the second, because the delay grows with each
// start.
void TTurnGameForm::DrawGrandPrize(const TDrawTarget& target) {
  if (!ShowLights) return;
  // The show ends once every light has had its frames: the last one starts before it may end.
  const bool allStarted = ShowMask == kWheelAllLights;
  if (ShowMask != kWheelAllLights && IsMsElapsed(static_cast<uint32_t>(ShowDelayMs), ShowTime)) {
    ShowTime = WheelNow();
    ShowDelayMs += 200;
    // Shifts in one more bit per start, so the mask goes 1, 3, 7 and the lights begin in array
    // order.
    ShowMask = static_cast<uint8_t>((ShowMask << 1) | 1);
    PlaySoundFile(kWheelShowLightSound);
  }
  bool running = false;
  for (size_t i = 0; i < Lights.size(); ++i) {
    if (!(ShowMask & (1u << i)) || !Lights[i]) continue;
    if (Lights[i]->Number != 0 && Lights[i]->UpdateAndDraw(target, true) != 0) {
      running = true;
    } else {
      // A light that has run out is marked with Number 0, so it is not updated again while the
      // others finish.
      Lights[i]->Number = 0;
    }
  }
  if (allStarted && !running) {
    for (auto& l : Lights) l.reset();
    ShowMask = 0;
    ShowLights = false;
  }
}

// Paints from back to front: window picture, ring icons, grey buttons, row highlight, running
// frames, light, doubling sign, prize lights. It also drives the spin through AnimateLight, so
// skipping it while the window is visible would halt the turn.
void TTurnGameForm::DrawFrame() {
  if (!Visible) return;
  const TDrawTarget target = FrameTarget();
  const int picture = LoadedPicIndex("Form_TurnGame");
  if (CachePicDB && picture != -1) CachePicDB->DrawPicToBuf(picture, FormLeft, FormTop, target);
  const int unknown = LoadedPicIndex("Icon_UnKnow");
  const int shift = WheelState != 0 ? 4 : 0;
  for (int cell = 1; cell <= kWheelCells; ++cell) {
    const RTGPrizeRd& c = Ring[static_cast<size_t>(cell)];
    const int icon = c.Icon != -1 ? c.Icon : unknown;
    if (CachePicDB && icon != -1) CachePicDB->DrawPicToBuf(icon, c.X + shift, c.Y + shift, target);
  }
  // Before a board has come, nothing but the window and the placeholder icons is drawn.
  if (WheelState == 0) return;
  const struct {
    const TSe_FixedButton* Button;
    const char* Grey;
  } greys[] = {{RefreshButton, "Icon_TGFresh_G"},
               {DoubleButton, "Icon_TGDouble_G"},
               {StartButton, "Icon_TGStart_G"}};
  for (const auto& g : greys) {
    const int grey = LoadedPicIndex(g.Grey);
    // A hidden turn button leaves its grey picture in the same place, which shows the player that
    // it cannot be pressed now.
    if (!g.Button->Visible && CachePicDB && grey != -1)
      CachePicDB->DrawPicToBuf(grey, FormLeft + g.Button->Left, FormTop + g.Button->Top, target);
  }
  if (HighlightRow >= 1 && HighlightRow <= kWheelRows && WheelState == 1 && BlinkPhase == 0 &&
      CachePicDB && picture != -1) {
    // The highlight is cut from the window picture at the same offset at which it is drawn. Row 3
    // gives 87 + 46 * 2 = 179.
    const int32_t top = 87 + 46 * (HighlightRow - 1);
    CachePicDB->DrawPicRectAlpha(picture, FormLeft + 428, FormTop + top,
                                 TRect{428, top, 634, top + 40}, 128, target);
  }
  for (TFrameEffect& f : Frames) f.Draw(target);
  AnimateLight(target);
  const int x2 = LoadedPicIndex("Icon_X2");
  if (Doubled && BlinkPhase == 0 && CachePicDB && x2 != -1)
    CachePicDB->DrawPicToBuf(x2, 187, 293, target);
  DrawGrandPrize(target);
}

// Draws the texts in the overlay pass: row names, point balance, cell counts and the name box of
// the cell under the mouse. A count of 0 is left out.
void TTurnGameForm::DrawTexts() {
  if (!Visible || (WheelState != 1 && WheelState != 2)) return;
  const TDrawTarget target = FrameTarget();
  TTextStyle rows;
  rows.Foreground = kWheelRowNameColour;
  rows.WrapWidth = 160;
  for (int r = 1; r <= kWheelRows; ++r)
    DrawText(target, FormLeft + 440, FormTop + 54 + 46 * r, Rows[static_cast<size_t>(r)].Name,
             rows);
  DrawText(target, FormLeft + 510, FormTop + 385, CountText(WheelStoredPoints()), TTextStyle{});
  TTextStyle counts;
  counts.WrapWidth = 16;
  for (int cell = 1; cell <= kWheelCells; ++cell) {
    const RTGPrizeRd& c = Ring[static_cast<size_t>(cell)];
    if (c.Count != 0) DrawText(target, c.X, c.Y + 27, CountText(c.Count), counts);
  }
  if (HoverCell >= 1 && HoverCell <= kWheelCells) {
    const RTGPrizeRd& c = Ring[HoverCell];
    // The box allows 8 px per byte of the name and 20 px of margin: a name of 10 bytes gives 100
    // px.
    const TRect box = Bounds(c.X + 40, c.Y, static_cast<int32_t>(c.Name.size()) * 8 + 20, 25);
    kx_Clipper_Alpha_Fill(target, box, kx_ARGB(200, 0x3D, 0x8A, 0xF9));
    WheelFrame(target, box, kx_ARGB(255, 0, 0, 0x80));
    DrawText(target, c.X + 50, c.Y + 5, c.Name, TTextStyle{});
  }
}

// Finds the ring cell and the side row under the mouse, each 0 when there is none. Cells are 40 px
// wide and 54 px apart, so at most one can match. The row rectangles repeat the constructor's 590
// and 45 + 46 * r and must change with them.
void TTurnGameForm::MouseMoveAt(int32_t x, int32_t y) {
  if (WheelState == 0) return;
  HoverCell = 0;
  for (int cell = 1; cell <= kWheelCells; ++cell) {
    const RTGPrizeRd& c = Ring[static_cast<size_t>(cell)];
    if (x >= c.X && x <= c.X + kWheelCellSize && y >= c.Y && y <= c.Y + kWheelCellSize)
      HoverCell = static_cast<uint8_t>(cell);
  }
  HoverRow = 0;
  for (int r = 1; r <= kWheelRows; ++r) {
    const int32_t rx = FormLeft + 590;
    const int32_t ry = FormTop + 45 + 46 * r;
    if (x >= rx && x <= rx + kWheelRowCellSize && y >= ry && y <= ry + kWheelRowCellSize)
      HoverRow = static_cast<uint8_t>(r);
  }
}

namespace {

// The manager's object of op 21: the window is the game; this hands it the frames and the
// mouse, and is made afresh by each start.
class TTurnWheelSport : public TBaseSport {
 public:
  // Making the object clears the wheel at once, so a board from an earlier game is gone before
  // Show runs as the start action.
  TTurnWheelSport() {
    if (TurnGameForm) TurnGameForm->Prepare();
    // The exit panel's button leaves this game.
    if (CH_GameExplain) {
      CH_GameExplain->GameOp = kTurnWheelOp;
      CH_GameExplain->LayoutExitButton();
    }
  }
  void Draw() override {
    if (TurnGameForm) TurnGameForm->DrawFrame();
  }
  void DrawOverlay() override {
    if (TurnGameForm) TurnGameForm->DrawTexts();
  }
  void MouseMove(uint8_t, int32_t x, int32_t y) override {
    if (TurnGameForm) TurnGameForm->MouseMoveAt(x, y);
  }
};

// The manager's slots run to op 22; op 21's own number is free for the wheel's object.
constexpr uint8_t kWheelSlot = kTurnWheelOp;

}  // namespace

// Fills the manager's row for the wheel. Make comes first, as the start action is handed the made
// object; it calls Prepare, and the start action then calls Show. Each hook tests the window, so
// the game can be started without one and simply draws nothing.
void InstallTurnWheel(TSportManage& manage) {
  TSportOp& row = manage.Row(kTurnWheelOp);
  row.Slot = kWheelSlot;
  row.Make = [](const TSportStart&) -> std::unique_ptr<TBaseSport> {
    return std::make_unique<TTurnWheelSport>();
  };
  row.StartAction = [](TBaseSport&) {
    if (TurnGameForm) TurnGameForm->Show();
  };
  row.Leave = [](TBaseSport&) {
    if (TurnGameForm) TurnGameForm->ExitClick();
  };
  row.HideWindows = [] {
    if (TurnGameForm) TurnGameForm->Hide();
  };
}

void InstallTurnWheelWindow() {
  SetWindowMaker("TTurnGameForm", TurnGameForm);
}

// Registers both directions of two messages: one for the board, doubling and payment, the other
// for the spin. An incoming message starts with a byte for its kind, and one of an unknown kind is
// ignored.
void InstallTurnWheelMessages(TFConnect& connect) {
  // The variant is the request itself: 1 refresh, 2 double, 3 pay with points, 4 pay with tokens.
  // Doubling adds the kind of payment as a second byte. Any other variant returns false.
  connect.RegisterBuilder(kWheelMajor, kWheelSub, [](TMessageWriter& m, uint8_t, int32_t variant) {
    if (variant < 1 || variant > 4) return false;
    m.Byte(static_cast<uint8_t>(variant));
    if (variant == 2) m.Byte(TurnGameForm ? TurnGameForm->PayKind : 0);
    return true;
  });
  // The start request carries just the kind of payment, so PayKind has to stay set until the
  // answer; RevSpinResult and RevPayResult clear it.
  connect.RegisterBuilder(kPrizeMajor, kTurnWheelOp, [](TMessageWriter& m, uint8_t, int32_t) {
    if (!TurnGameForm) return false;
    m.Byte(TurnGameForm->PayKind);
    return true;
  });
  connect.RegisterHandler(kWheelMajor, kWheelSub,
                          [](const TMessageContext&, TMessageView& message) {
                            TTurnGameForm* form = TurnGameForm;
                            if (!form) return;
                            const uint8_t kind = message.ReadByte();
                            if (message.IsShort()) return;
                            if (kind == 1) {
                              std::array<uint8_t, kWheelCells> codes{};
                              for (uint8_t& code : codes) code = message.ReadByte();
                              // All cells are read before the length is tested, so a message cut
                              // short leaves the old board standing instead of a half-filled one.
                              if (!message.IsShort()) form->RevBoard(codes);
                            } else if (kind == 5) {
                              std::array<uint8_t, kWheelCells> codes{};
                              std::array<TBoardPrize, kWheelCells> prizes{};
                              // Each cell is a code byte, an item word and a count byte, 4 bytes
                              // in all and 80 for the ring. The reads must stay in this order.
                              for (int i = 0; i < kWheelCells; ++i) {
                                codes[static_cast<size_t>(i)] = message.ReadByte();
                                prizes[static_cast<size_t>(i)].Item = message.ReadWord();
                                prizes[static_cast<size_t>(i)].Count = message.ReadByte();
                              }
                              if (!message.IsShort()) form->RevBoardItems(codes, prizes);
                            } else if (kind == 2 || kind == 3) {
                              const uint8_t value = message.ReadByte();
                              if (message.IsShort()) return;
                              if (kind == 2) {
                                form->RevDoubleAnswer(value);
                              } else {
                                form->RevBusy(value);
                              }
                            }
                          });
  connect.RegisterHandler(kPrizeMajor, kTurnWheelOp,
                          [](const TMessageContext&, TMessageView& message) {
                            TTurnGameForm* form = TurnGameForm;
                            // Unlike the board's handler, this one also asks that the wheel is the
                            // running game, so a late answer cannot start a spin after the player
                            // has left.
                            if (!form || !WheelGameRuns()) return;
                            const uint8_t kind = message.ReadByte();
                            if (message.IsShort()) return;
                            if (kind == 2) {
                              form->RevPayResult();
                            } else if (kind == 3) {
                              const uint8_t cell = message.ReadByte();
                              const uint8_t count = message.ReadByte();
                              if (!message.IsShort()) form->RevSpinResult(cell, count);
                            }
                          });
}

/*
 * Draws the chess table's windows and turns the player's clicks into calls on the global
 * ZMChessTable, which holds the game state. FollowChessTable opens and closes the windows from the
 * table's flags. The board copies pieces and action flags into its buttons through Sync before
 * each draw and around each press, so what it shows can always be rebuilt from the table. The
 * result window follows the table's ResultMode, and closing it sets that mode back to pages. The
 * window globals and the table may be null, so they are tested before use.
 */
#include "minigames/ZMChessWindows.h"

#include <memory>
#include <string>
#include <utility>

#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_tpu_chin.h"
#include "minigames/ArcadeParts.h"
#include "minigames/ZMChessTable.h"
#include "net/DZ_Connect.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "shell/DZ_GameGlobals.h"
#include "shell/DZ_Loader.h"
#include "support/big5_literal.h"
#include "ui/picture_button.h"
#include "ui/ui_display.h"

TRE_ZMChessBackGrd* ZMChessBackGrd = nullptr;
TRE_ZMChessResult* ZMChessResult = nullptr;
TRE_ZMChessWait* ZMChessWait = nullptr;
TRE_SGHelp* SGHelp = nullptr;

namespace {

constexpr int32_t kChessScreenW = platform::kFrameWidth;
constexpr int32_t kChessScreenH = platform::kFrameHeight;
constexpr uint32_t kChessDotMs = 500;
constexpr uint16_t kChessReadmeColour = 0xFFE0;
constexpr uint16_t kChessTextColour = 0xFFFF;
constexpr int32_t kChessJpgKind = 1;

// Moves a table window to the bottom of the z-order, as every table window does each frame.
void ChessToBottom(TSe_GrBasic& window) {
  if (window.Handler) window.Handler->MoveForm(&window, 0);
}

void DrawChessLine(const std::string& text, int32_t x, int32_t y,
                   uint16_t colour = kChessTextColour) {
  if (!UIDisplay.BackSurface || text.empty()) return;
  TTextStyle style;
  style.Foreground = colour;
  DrawText(*UIDisplay.BackSurface, x, y, text, style);
}

// Lines are numbered from 1, so element 0 of the array is skipped. A picture cell whose picture is
// not found draws nothing; its name is never shown as text.
void DrawChessPage(const TRE_Page& page, int32_t originX, int32_t originY) {
  for (int i = 1; i <= TRE_Page::kLines; ++i) {
    for (const TRE_Col& c : page.Line(i).Cols) {
      if (!c.Shown || c.Text.empty()) continue;
      if (c.Kind == TRE_Col::kPicture) {
        const int index = CachePicDB ? CachePicDB->GetPicIndex(c.Text) : -1;
        if (index >= 0) CachePicDB->DrawPic(index, originX + c.Left, originY + c.Top, true);
        continue;
      }
      // Width is counted as 6 pixels per byte, which also fits Big5, where a Chinese character has
      // two bytes and takes 12. Five digits right aligned in a cell at Left 240 with Width 80
      // start at 240 + 80 - 30 = 290.
      const auto width = static_cast<int32_t>(c.Text.size()) * 6;
      const int32_t x = c.AlignH == 3 ? c.Left + c.Width - width : c.Left;
      DrawChessLine(c.Text, originX + x, originY + c.Top + (c.Height - 12) / 2);
    }
  }
}

}  // namespace

// --- TRE_SGBtn ---

TRE_SGBtn::TRE_SGBtn(int32_t x, int32_t y, int32_t width, int32_t height, std::string picture)
    : X(x), Y(y), Width(width), Height(height), Picture(std::move(picture)) {
  // This is row 1 of the picture. Source reaches the other rows by moving it down, so the rows
  // must be stacked vertically, each as high as the button.
  SourceRect = TRect{0, 0, width, height};
}

// Under kStateRow a press wins over a hover. Row 3 also serves as the disabled look that Sync
// selects through kGivenRow. A kHoverRaise button stays on row 1 because Place shows its hover by
// moving it.
int32_t TRE_SGBtn::DrawRow() const {
  switch (DrawMode) {
    case kGivenRow:
      return Row;
    case kStateRow:
      return Pressed ? 3 : Hovered ? 2 : 1;
    case kHoverRaise:
      return 1;
    default:
      return 0;
  }
}

TRect TRE_SGBtn::Source() const {
  if (HasSecondSource) return SecondSource;
  TRect r = SourceRect;
  // Rows count from 1, so row 1 shifts by nothing. Row 3 of a button 90 high shifts by 180 and
  // takes the strip from 180 to 270.
  const int32_t shift = (DrawRow() - 1) * Height;
  r.Top += shift;
  r.Bottom += shift;
  return r;
}

// Only the drawing moves; Contains keeps testing the resting rectangle. A piece slot at 460 is
// drawn at 445 while hovered but still reacts from 460, so a pointer near its lower edge does not
// lose the hover and make the piece jump.
TPoint TRE_SGBtn::Place() const {
  if (DrawMode == kHoverRaise && Hovered) return {X + HoverDx, Y + HoverDy};
  return {X, Y};
}

void TRE_SGBtn::Draw(int32_t originX, int32_t originY) {
  if (!Shown || Picture.empty()) return;
  // A found index is kept for later draws. While it is negative the lookup is repeated at each
  // draw, so a picture cached later still appears.
  if (PicIndex < 0 && CachePicDB) PicIndex = CachePicDB->GetPicIndex(Picture);
  if (PicIndex < 0 || !CachePicDB) return;
  const TPoint at = Place();
  CachePicDB->DrawPicRect(PicIndex, originX + at.X, originY + at.Y, Source(), true);
  if (Piece != 0) DrawChessLine(std::to_string(Piece), originX + at.X + 4, originY + at.Y + 4);
}

// --- the board ---

TRE_ZMChessBackGrd::TRE_ZMChessBackGrd() {
  Name = "TRE_ZMChessBackGrd";
  SetVisible(false);
  SetPicture("", 0, 0, kChessScreenW, kChessScreenH, false, 0, 0, 0, 0);
  Draggable = false;
  // Buttons owns the objects, and the raw pointers handed out stay valid when the vector grows
  // because only the unique_ptrs move. The order of these calls is the drawing order and also the
  // order in which Press searches.
  auto add = [this](int32_t x, int32_t y, int32_t w, int32_t h, std::string picture) {
    Buttons.push_back(std::make_unique<TRE_SGBtn>(x, y, w, h, std::move(picture)));
    return Buttons.back().get();
  };
  for (int i = 1; i <= kSlots; ++i) {
    // Slots 1 to 4 stand side by side from 222 to 470. The fifth gets 31 more and starts at 501,
    // which sets it apart by half a slot.
    const int32_t x = 160 + 62 * i + (i == kSlots ? 31 : 0);
    TRE_SGBtn* slot = add(x, 460, 62, 62, "ZMC_Piece");
    slot->DrawMode = TRE_SGBtn::kHoverRaise;
    slot->HoverDy = -15;
    // The slot number is captured by value because the loop variable is gone when the click comes.
    // The table is looked up at click time, so the handler holds no pointer to it.
    slot->OnClick = [i] {
      if (ZMChessTable) ZMChessTable->ChooseDiscard(i);
    };
    Slots[static_cast<size_t>(i)] = slot;
  }
  struct TActionPlace {
    const char* picture;
    int32_t x, width;
  };
  static constexpr TActionPlace kActions[] = {
      {"ZMC_Btn1", 255, 72}, {"ZMC_Btn2", 327, 68}, {"ZMC_Btn3", 395, 72}, {"ZMC_Btn4", 473, 78}};
  for (uint8_t type = 1; type <= 4; ++type) {
    const TActionPlace& p = kActions[type - 1];
    TRE_SGBtn* b = add(p.x, 370, p.width, 90, p.picture);
    b->OnClick = [type] {
      if (ZMChessTable) ZMChessTable->ActionPress(type);
    };
    Actions[type] = b;
  }
  // A placeholder that keeps index 5 non-null for the loops over actions 1 to 5. With no picture
  // it is never drawn, and with a zero size Contains never accepts a point.
  Actions[5] = add(0, 0, 0, 0, "");
  Readme = add(720, 100, 70, 25, "btn_readme");
  // Buttons start hidden, and Sync changes only slots and actions, so this one must be shown here.
  Readme->Shown = true;
  Readme->OnClick = [] {
    if (SGHelp) SGHelp->Show();
  };
}

// The global is cleared only if it still points to this window, so destroying an old instance does
// not drop a newer one.
TRE_ZMChessBackGrd::~TRE_ZMChessBackGrd() {
  if (ZMChessBackGrd == this) ZMChessBackGrd = nullptr;
}

void TRE_ZMChessBackGrd::Show() {
  TSe_FixedForm::Show();
  for (int i = 1; i <= kSlots; ++i) Slots[static_cast<size_t>(i)]->Piece = 0;
  for (int i = 1; i <= 5; ++i) Actions[static_cast<size_t>(i)]->Shown = false;
  if (CachePicDB) {
    TablePic = CachePicDB->GetPicIndex("ZMChess");
    if (TablePic < 0) {
      CachePicDB->LoadFromMrg("ZMChess", kChessJpgKind, false, 0);
      // The index has to be asked for again after loading; if it is still negative, Draw leaves
      // the table picture out.
      TablePic = CachePicDB->GetPicIndex("ZMChess");
    }
  }
  if (ZMChessTable) ZMChessTable->ClearPages();
}

void TRE_ZMChessBackGrd::Sync() {
  if (!ZMChessTable) return;
  const TRE_ZMChessTable& t = *ZMChessTable;
  for (size_t i = 1; i <= kSlots; ++i) {
    Slots[i]->Piece = t.SlotPieces[i];
    // An empty slot is hidden as well as blank, which also keeps Press from reaching it.
    Slots[i]->Shown = t.SlotPieces[i] != 0;
  }
  for (size_t i = 1; i <= 5; ++i) {
    Actions[i]->Shown = t.ActionShown[i];
    // A button whose action is not offered is drawn in its disabled row and does not react.
    const bool offered = t.Player.ActionStates[i] == 1;
    Actions[i]->Enabled = offered ? 1 : 0;
    Actions[i]->DrawMode = offered ? TRE_SGBtn::kStateRow : TRE_SGBtn::kGivenRow;
    Actions[i]->Row = offered ? 1 : 3;
  }
}

// The first Sync makes the test use the table's present flags instead of those of the last frame.
// The second shows what the handler changed. Coordinates are screen points, so the window's corner
// is subtracted.
bool TRE_ZMChessBackGrd::Press(int32_t x, int32_t y) {
  Sync();
  for (const auto& b : Buttons) {
    if (!b->Shown || b->Enabled == 0 || !b->Contains(x - Left, y - Top)) continue;
    if (b->OnClick) b->OnClick();
    Sync();
    return true;
  }
  return false;
}

void TRE_ZMChessBackGrd::MouseDown(TShiftState Shift, int32_t X, int32_t Y) {
  TSe_FixedForm::MouseDown(Shift, X, Y);
  // Pressed only selects the drawn row; the click itself is decided in MouseUp by the point of
  // release.
  for (const auto& b : Buttons) b->Pressed = b->Shown && b->Contains(X - Left, Y - Top);
}

void TRE_ZMChessBackGrd::MouseUp(TShiftState Shift, int32_t X, int32_t Y) {
  TSe_FixedForm::MouseUp(Shift, X, Y);
  for (const auto& b : Buttons) b->Pressed = false;
  Press(X, Y);
}

void TRE_ZMChessBackGrd::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  TSe_FixedForm::MouseMove(Shift, X, Y);
  for (const auto& b : Buttons) b->Hovered = b->Shown && b->Contains(X - Left, Y - Top);
}

void TRE_ZMChessBackGrd::Draw() {
  TSe_FixedForm::Draw();
  ChessToBottom(*this);
  if (!Visible || !CachePicDB) return;
  // Must come before the buttons are drawn, since Show empties them and the table may have changed
  // since the last frame.
  Sync();
  if (TablePic >= 0) CachePicDB->DrawPic(TablePic, Left, Top, false);
  for (const auto& b : Buttons) b->Draw(Left, Top);
  if (!ZMChessTable) return;
  // The seats' names and the pieces they hold, clockwise from the bottom.
  static constexpr TPoint kSeatPlaces[] = {{0, 0}, {40, 540}, {680, 300}, {360, 40}, {40, 300}};
  for (int s = 1; s <= TRE_ZMChessTable::kSeats; ++s) {
    if (ZMChessTable->SeatStates[static_cast<size_t>(s)] != 1) continue;
    const TPoint at = kSeatPlaces[s];
    DrawChessLine(ZMChessTable->SeatName(s), Left + at.X, Top + at.Y);
    DrawChessLine(std::to_string(ZMChessTable->HeldCounts[static_cast<size_t>(s)]), Left + at.X,
                  Top + at.Y + 16);
  }
}

// --- the result window ---

TRE_ZMChessResult::TRE_ZMChessResult() {
  Name = "TRE_ZMChessResult";
  SetVisible(false);
  SetPicture("panel21", (kChessScreenW - kWidth) / 2, (kChessScreenH - kHeight) / 2, kWidth,
             kHeight, true, 0, 0, 50, 50);
  SetBorders(5, 5, 5, 5);
  const int32_t arrows = kHeight - 40;
  const int32_t buttons = arrows - 3;
  PrevButton = MakePictureButton(*this, "Arrow_L2", kWidth / 2 - 56, arrows, 27, 19, [] {
    if (ZMChessTable) ZMChessTable->PreviousPage();
  });
  NextButton = MakePictureButton(*this, "Arrow_R2", kWidth / 2 + 31, arrows, 27, 19, [] {
    if (ZMChessTable) ZMChessTable->NextPage();
  });
  QuitButton = MakePictureButton(*this, "btn_WantQuit", kWidth / 2 - 110, buttons, 70, 25, [this] {
    if (ZMChessTable) ZMChessTable->WantQuit();
    Hide();
  });
  ContinueButton =
      MakePictureButton(*this, "btn_WantConti", kWidth / 2 + 40, buttons, 70, 25, [this] {
        if (ZMChessTable) ZMChessTable->WantContinue();
        Hide();
      });
  BillButton =
      MakePictureButton(*this, "btn_GetBill", kWidth / 4 * 3 - 10, buttons, 70, 25, [this] {
        if (ZMChessTable && FConnect) ZMChessTable->GetBill(*FConnect);
        ShowMode();
      });
  // ShowMode uses all five buttons, so it can run only after they are made. It also keeps
  // overlapping ones apart: continue spans 205 to 275 and the bill button 236 to 306.
  ShowMode();
}

TRE_ZMChessResult::~TRE_ZMChessResult() {
  if (ZMChessResult == this) ZMChessResult = nullptr;
}

void TRE_ZMChessResult::ShowMode() {
  const bool pages = !ZMChessTable || ZMChessTable->ResultMode == TRE_ZMChessTable::kPagesMode;
  PrevButton->SetVisible(pages);
  NextButton->SetVisible(pages);
  BillButton->SetVisible(pages);
  QuitButton->SetVisible(!pages);
  ContinueButton->SetVisible(!pages);
}

// Clearing ResultShown matters because FollowChessTable would otherwise reopen the window on its
// next call. Resetting the mode makes the next result start with its pages.
void TRE_ZMChessResult::Hide() {
  TSe_Form::Hide();
  if (ZMChessTable) {
    ZMChessTable->ResultMode = TRE_ZMChessTable::kPagesMode;
    ZMChessTable->ResultShown = false;
  }
  ShowMode();
}

void TRE_ZMChessResult::Draw() {
  ShowMode();
  TSe_Form::Draw();
  if (!Visible || !ZMChessTable || !UIDisplay.BackSurface) return;
  const TRE_ZMChessTable& t = *ZMChessTable;
  if (t.ResultMode == TRE_ZMChessTable::kPagesMode) {
    const int32_t centre = Left + kWidth / 2;
    const int32_t y = Top + kHeight - 40;
    const std::string current = std::to_string(t.CurrentPage);
    // The current number ends 6 pixels left of the centre and the total starts 6 right of it, so
    // the slash stays in place however many digits there are.
    DrawChessLine(current, centre - 6 - static_cast<int32_t>(current.size()) * 6, y);
    DrawChessLine("/", centre - 3, y);
    DrawChessLine(std::to_string(t.Pages.size()), centre + 6, y);
    // CurrentPage counts from 1 and the vector from 0. The test also covers page 0, where only the
    // numbers are drawn.
    if (t.CurrentPage >= 1 && t.CurrentPage <= static_cast<int>(t.Pages.size()))
      DrawChessPage(t.Pages[static_cast<size_t>(t.CurrentPage - 1)], Left, Top);
  } else {
    DrawChessPage(t.Summary, Left, Top);
  }
}

// --- the waiting window ---

TRE_ZMChessWait::TRE_ZMChessWait() {
  Name = "TRE_ZMChessWait";
  SetVisible(false);
  SetPicture("panel21", 275, 120, 250, 75, true, 0, 0, 50, 50);
  SetBorders(5, 5, 5, 5);
  MakePictureButton(*this, "btn_QuitGame", (250 - 70) / 2, 40, 70, 25, [this] {
    // The result window's quit step; the waiting window goes with it until a seat message
    // asks for it again.
    if (ZMChessTable) {
      ZMChessTable->WantQuit();
      // FollowChessTable compares this flag with the window's visibility, so leaving it set would
      // bring the window back.
      ZMChessTable->WaitShown = false;
    }
    if (ZMChessResult) ZMChessResult->Hide();
    Hide();
  });
}

TRE_ZMChessWait::~TRE_ZMChessWait() {
  if (ZMChessWait == this) ZMChessWait = nullptr;
}

void TRE_ZMChessWait::Show() {
  TSe_Form::Show();
  DotTime = platform::GetClock().GetTickCount();
  Dots = 0;
}

std::string TRE_ZMChessWait::Text() const {
  const int seated = ZMChessTable ? ZMChessTable->SeatedCount : 0;
  std::string text = "等待其他玩家"_b5;
  // With two seated it adds that 2 are missing. For 0 or 4 and above the count is left out.
  if (seated >= 1 && seated <= 3) text += " 尚缺"_b5 + std::to_string(4 - seated) + "位"_b5;
  return text + std::string(static_cast<size_t>(Dots), '.');
}

void TRE_ZMChessWait::Draw() {
  TSe_Form::Draw();
  const uint32_t now = platform::GetClock().GetTickCount();
  // The unsigned difference stays right when the tick counter wraps. The dots run 0, 1, 2, 3 and
  // back to 0, a round of about two seconds.
  if (now - DotTime >= kChessDotMs) {
    DotTime = now;
    Dots = (Dots + 1) % 4;
  }
  if (!Visible) return;
  const std::string text = Text();
  // Centred anew for each text, so every added dot moves the start 3 pixels left.
  DrawChessLine(text, Left + (Width - static_cast<int32_t>(text.size()) * 6) / 2, Top + 15);
}

// --- the rules windows ---

TRE_Readme::TRE_Readme() {
  SetVisible(false);
  SetPicture("form_module", kChessScreenW - 400, 150, 400, 360, true, 0, 0, 200, 180);
  SetBorders(64, 38, 44, 14);
  Memo = TSe_GrBasic::Create<TSe_Memo>(*this);
  Memo->SetBounds(30, 40, 340, 270);
  Memo->TextColor = kChessReadmeColour;
  Memo->ReadOnly = true;
  CloseButton = MakePictureButton(*this, "Btn_Close_1", (400 - 70) / 2, 360 - 35 - 25, 70, 25,
                                  [this] { Hide(); });
}

TRE_SGHelp::TRE_SGHelp() {
  Name = "TRE_SGHelp";
}

TRE_SGHelp::~TRE_SGHelp() {
  if (SGHelp == this) SGHelp = nullptr;
}

// Each entry pairs the name its window's constructor also stores with the global pointer that
// FollowChessTable and the click handlers test.
void InstallChessTableWindows() {
  SetWindowMaker("TRE_ZMChessBackGrd", ZMChessBackGrd);
  SetWindowMaker("TRE_ZMChessResult", ZMChessResult);
  SetWindowMaker("TRE_ZMChessWait", ZMChessWait);
  SetWindowMaker("TRE_SGHelp", SGHelp);
}

void FollowChessTable() {
  if (!ZMChessTable) return;
  TRE_ZMChessTable& t = *ZMChessTable;
  if (ZMChessBackGrd) {
    // A counter and not a flag, so a new deal is noticed even when the board is already visible.
    // Several requests between two calls lead to one hide and show.
    if (t.BoardShows != ZMChessBackGrd->ShowsSeen) {
      ZMChessBackGrd->ShowsSeen = t.BoardShows;
      ZMChessBackGrd->Hide();
      ZMChessBackGrd->Show();
    }
    // Show has just emptied the slots and hidden the actions, so this has to follow it to bring
    // the table's pieces back.
    ZMChessBackGrd->Sync();
  }
  // Acts only on a difference, since calling Show each time would restart the dots.
  if (ZMChessWait && t.WaitShown != ZMChessWait->Visible) {
    if (t.WaitShown)
      ZMChessWait->Show();
    else
      ZMChessWait->Hide();
  }
  // Only opening is done here; closing goes through the window's own Hide, which clears the flag.
  if (ZMChessResult && t.ResultShown && !ZMChessResult->Visible) ZMChessResult->Show();
}

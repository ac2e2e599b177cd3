/*
 * Runs the organisation window and the small pixel editor on its fourth page, where an ensign is
 * drawn, loaded from templates, saved and uploaded. Mouse events are turned into grid cells by the
 * window and handed to the editor as press, drag and release; the editor changes one grid of
 * colour indexes and keeps whole copies of it for undo and redo. Draw reads that same grid every
 * frame, so nothing has to announce a change. ShowPage decides which buttons can be seen, from the
 * page and the player's post in the organisation.
 */
#include "guild/se_ArmyGroup.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <system_error>

#include "characters/DZ_Player.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_texmgr.h"
#include "graphics/wb_tpu_chin.h"
#include "guild/CY_Organ.h"
#include "guild/OrganNeighbours.h"
#include "guild/Se_donate.h"
#include "guild/se_ArmyWindows.h"
#include "guild/se_ArmyWork.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "platform/files.h"
#include "shell/DZ_Loader.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/NoticeTexts.h"
#include "ui/Notices.h"
#include "ui/Se_HInput.h"
#include "ui/picture_button.h"
#include "ui/se_TipBox.h"
#include "ui/ui_display.h"
#include "world/GameFunctions.h"

// Null while there is no window, so callers test it before use; the destructor sets it back to
// null.
TSe_ArmyForm* ArmyForm = nullptr;

namespace {

constexpr uint16_t kNameColour = 0xFC00;
constexpr uint16_t kSwatchFrameColour = 0xFFFF;
constexpr int kTools = 8;
// Tool numbers below this one are drawing tools that stay chosen; the numbers from 5 up to kTools
// act once when clicked.
constexpr int kShapeTools = 5;
constexpr uint32_t kTemplateTipFill = 0xF98B3D;
constexpr uint32_t kTemplateTipBorder = 0xFF0000;

// The point {-1, -1} fails this test, which is how the editor marks that no stroke has a start or
// an end.
bool InGrid(TPoint p) {
  return p.X >= 0 && p.X < kEnsignSide && p.Y >= 0 && p.Y < kEnsignSide;
}

// Under the default rounding mode a half goes to the even neighbour: 0.5 gives 0, 1.5 gives 2 and
// 2.5 gives 2.
int RoundHalfEven(double v) {
  return static_cast<int>(std::nearbyint(v));
}

}  // namespace

// --- the editor ----------------------------------------------------------------------------

void TEnsignEditor::Reset() {
  Grid.fill(kEnsignTransparent);
  History.clear();
  HistoryPos = 0;
  // The blank grid becomes the first history entry, so Undo has a state to come back to after the
  // first stroke.
  Push();
  Tool = kPen;
  Templates.clear();
  TemplateNames.clear();
  TemplateFirst = 0;
  DragStart = DragEnd = {-1, -1};
  Dragging = false;
}

// A cell outside the grid reads as transparent, so a caller that must tell the two apart has to
// test InGrid itself, as Fill does.
uint8_t TEnsignEditor::Cell(int column, int row) const {
  if (!InGrid({column, row})) return kEnsignTransparent;
  // Cells are stored column by column: the cell below is one index further on, the cell to the
  // right kEnsignSide further on.
  return Grid[static_cast<size_t>(column * kEnsignSide + row)];
}

// Points outside the grid are dropped, so the shape painters need no clipping of their own. The
// mask keeps each cell in 0..15, the range of the palette.
void TEnsignEditor::SetCell(int column, int row, uint8_t value) {
  if (InGrid({column, row})) Grid[static_cast<size_t>(column * kEnsignSide + row)] = value & 0x0F;
}

// Grid index and ensign pixel index are the same number here and in Unpack, so both must keep the
// same column-by-column order.
TEnsign TEnsignEditor::Packed() const {
  TEnsign ensign{};
  for (int i = 0; i < kEnsignPixels; ++i) SetEnsignPixel(ensign, i, Grid[static_cast<size_t>(i)]);
  return ensign;
}

// Replaces the grid only; history is not touched, so a caller that wants the step undoable must
// push it.
void TEnsignEditor::Unpack(const TEnsign& ensign) {
  for (int i = 0; i < kEnsignPixels; ++i) Grid[static_cast<size_t>(i)] = GetEnsignPixel(ensign, i);
}

// Appends a copy of the grid and makes it the current entry, dropping the oldest once kHistory
// entries are held. It does not cut off undone entries; Release does that before calling.
void TEnsignEditor::Push() {
  if (History.size() >= kHistory) History.erase(History.begin());
  History.push_back(Grid);
  HistoryPos = History.size() - 1;
}

void TEnsignEditor::Paint(const std::vector<TPoint>& cells) {
  for (const TPoint& c : cells) SetCell(c.X, c.Y, PaintColour);
}

// Flood fill over the four direct neighbours, with a stack of its own in place of recursion. A
// cell may be stacked more than once; the test after the pop skips it when it has already been
// painted.
void TEnsignEditor::Fill(TPoint cell) {
  const uint8_t old = Cell(cell.X, cell.Y);
  // Without this return the loop would never end: a painted cell would still equal the old colour
  // and its neighbours would be stacked again and again.
  if (old == PaintColour) return;
  std::vector<TPoint> stack{cell};
  while (!stack.empty()) {
    const TPoint p = stack.back();
    stack.pop_back();
    // InGrid has to be tested too, because Cell reports transparent outside the grid and a fill of
    // a transparent area would otherwise run on past the edge.
    if (!InGrid(p) || Cell(p.X, p.Y) != old) continue;
    SetCell(p.X, p.Y, PaintColour);
    stack.push_back({p.X + 1, p.Y});
    stack.push_back({p.X - 1, p.Y});
    stack.push_back({p.X, p.Y + 1});
    stack.push_back({p.X, p.Y - 1});
  }
}

void TEnsignEditor::Press(TPoint cell) {
  if (!InGrid(cell)) return;
  // Filling happens at once on the press. Dragging is still set afterwards, so that Release
  // records the fill in the history.
  if (Tool == kFill) {
    Fill(cell);
  } else {
    DragStart = DragEnd = cell;
  }
  Dragging = true;
}

void TEnsignEditor::Drag(TPoint cell) {
  if (!Dragging || !InGrid(cell)) return;
  DragEnd = cell;
  // The pen joins the last point to the new one with a line, so a fast mouse leaves no gaps, and
  // then moves its start on. The other tools keep the start of the press and only move the end,
  // which Draw shows as a preview.
  if (Tool == kPen && InGrid(DragStart)) {
    Paint(LineCells(DragStart, DragEnd));
    DragStart = DragEnd;
  }
}

// Ends a stroke without going through Release, so a line, rectangle or ellipse still being dragged
// is not painted.
void TEnsignEditor::LeaveGrid() {
  Dragging = false;
  DragStart = DragEnd = {-1, -1};
}

// Paints the dragged shape, records the result and ends the stroke. A pen click without movement
// has equal ends, for which LineCells returns that one cell, so it paints a dot.
void TEnsignEditor::Release() {
  if (!Dragging) return;
  if (InGrid(DragStart) && InGrid(DragEnd)) {
    switch (Tool) {
      case kPen:
      case kLine:
        Paint(LineCells(DragStart, DragEnd));
        break;
      case kRect:
        Paint(RectCells(DragStart, DragEnd));
        break;
      case kEllipse:
        // EllipseCells returns nothing when width and height are both 0, so a click without a drag
        // is painted here as a single cell.
        Paint(DragStart == DragEnd ? std::vector<TPoint>{DragStart}
                                   : EllipseCells(DragStart, DragEnd));
        break;
      default:
        break;
    }
  }
  // A new stroke after an undo discards the undone states. With five entries and position 2,
  // entries 3 and 4 go, and Push then stores the new grid as entry 3.
  if (HistoryPos + 1 < History.size())
    History.erase(History.begin() + static_cast<ptrdiff_t>(HistoryPos + 1), History.end());
  Push();
  LeaveGrid();
}

void TEnsignEditor::Undo() {
  // Entry 0 is the oldest state still held, so there is nothing before it to return to.
  if (HistoryPos == 0 || History.empty()) return;
  --HistoryPos;
  Grid = History[HistoryPos];
}

void TEnsignEditor::Redo() {
  // Adding to the position rather than subtracting from the size keeps this right for an empty
  // history, where size() - 1 would wrap round.
  if (HistoryPos + 1 >= History.size()) return;
  ++HistoryPos;
  Grid = History[HistoryPos];
}

void TEnsignEditor::Clear() {
  Grid.fill(kEnsignTransparent);
}

// The grid is recorded before and after the change, so one Undo brings back the drawing as it
// stood just before the template was taken. An index past the list changes nothing.
void TEnsignEditor::TakeTemplate(size_t index) {
  if (index >= Templates.size()) return;
  Push();
  Grid = Templates[index];
  Push();
}

// Steps along the longer axis and rounds the other, so each step gives one cell and the line has
// no gaps. From (0,0) to (4,2) it gives (0,0), (1,0), (2,1), (3,2), (4,2). Either end may come
// first, because the signs in the quotient cancel.
std::vector<TPoint> TEnsignEditor::LineCells(TPoint a, TPoint b) {
  std::vector<TPoint> cells;
  // The two straight cases come first, so that neither division below can have a zero divisor.
  if (a.X == b.X) {
    for (int y = std::min(a.Y, b.Y); y <= std::max(a.Y, b.Y); ++y) cells.push_back({a.X, y});
  } else if (a.Y == b.Y) {
    for (int x = std::min(a.X, b.X); x <= std::max(a.X, b.X); ++x) cells.push_back({x, a.Y});
  } else if (std::abs(b.Y - a.Y) < std::abs(b.X - a.X)) {
    for (int x = std::min(a.X, b.X); x <= std::max(a.X, b.X); ++x)
      cells.push_back({x, a.Y + RoundHalfEven(double(b.Y - a.Y) * (x - a.X) / double(b.X - a.X))});
  } else {
    for (int y = std::min(a.Y, b.Y); y <= std::max(a.Y, b.Y); ++y)
      cells.push_back({a.X + RoundHalfEven(double(b.X - a.X) * (y - a.Y) / double(b.Y - a.Y)), y});
  }
  return cells;
}

// Only the outline: both full rows first, then the two sides without their corners. From (0,0) to
// (2,2) that is six cells and then two. The inequality tests keep a flat rectangle from listing
// its cells twice.
std::vector<TPoint> TEnsignEditor::RectCells(TPoint a, TPoint b) {
  std::vector<TPoint> cells;
  for (int x = std::min(a.X, b.X); x <= std::max(a.X, b.X); ++x) {
    cells.push_back({x, a.Y});
    if (b.Y != a.Y) cells.push_back({x, b.Y});
  }
  for (int y = std::min(a.Y, b.Y) + 1; y < std::max(a.Y, b.Y); ++y) {
    cells.push_back({a.X, y});
    if (b.X != a.X) cells.push_back({b.X, y});
  }
  return cells;
}

// Outline of the ellipse inside the box spanned by the two points. It is walked once by columns
// and once by rows, because either walk alone leaves gaps where the curve runs steeply against it.
// Cells can come up twice, which does no harm when they are painted in one colour.
std::vector<TPoint> TEnsignEditor::EllipseCells(TPoint a, TPoint b) {
  std::vector<TPoint> cells;
  const int w = std::abs(b.X - a.X);
  const int h = std::abs(b.Y - a.Y);
  const int left = std::min(a.X, b.X);
  const int top = std::min(a.Y, b.Y);
  const float cx = float(left) + float(w) / 2.0f;
  const float cy = float(top) + float(h) / 2.0f;
  const float semiA = float(w) / 2.0f;
  const float semiB = float(h) / 2.0f;
  // A width of 0 makes semiA 0, so this test also guards the division; the height test below does
  // the same for semiB.
  if (w > 0) {
    for (int x = left; x <= left + w - 1; ++x) {
      const float t = (float(x) - cx) / semiA;
      // The absolute value keeps rounding at the rim from handing a tiny negative number to the
      // square root. For a 4 by 4 span from (0,0), column 1 has t = -0.5 and d = 1.73, which gives
      // rows 0 and 4.
      const float d = semiB * std::sqrt(std::fabs(1.0f - t * t));
      cells.push_back({x, RoundHalfEven(cy - d)});
      cells.push_back({x, RoundHalfEven(cy + d)});
    }
  }
  if (h > 0) {
    for (int y = top; y <= top + h - 1; ++y) {
      const float t = (float(y) - cy) / semiB;
      const float d = semiA * std::sqrt(std::fabs(1.0f - t * t));
      cells.push_back({RoundHalfEven(cx - d), y});
      cells.push_back({RoundHalfEven(cx + d), y});
    }
  }
  return cells;
}

// --- the window ----------------------------------------------------------------------------

void MakeArmyFrame(TSe_GrBasic& form, const std::string& name, const std::string& skin,
                   int32_t left, int32_t top, int32_t width, int32_t height,
                   const TNotifyEvent& close) {
  form.Name = name;
  form.SetVisible(false);
  form.SetPicture(skin, left, top, width, height, true, 0, 0, width, height);
  // MakeArmyCloseButton measures from these two, so a form must pass through here before it gets
  // that button.
  form.Width = width;
  form.Height = height;
  MakePictureButton(form, "Btn_Close_s_1", width - 26, 8, 18, 18, close);
}

TSe_FixedButton* MakeArmyCloseButton(TSe_GrBasic& form, const TNotifyEvent& close) {
  return MakePictureButton(form, "Btn_Close_1", form.Width - 80, form.Height - 30, 62, 20, close,
                           "[ESC]");
}

TSe_ArmyForm::TSe_ArmyForm() {
  // Centred on a screen of 800 by 600.
  MakeArmyFrame(*this, "TSe_ArmyForm", "form_modulePlus", (800 - kWidth) / 2, (600 - kHeight) / 2,
                kWidth, kHeight, [this] { Hide(); });
  MakeArmyCloseButton(*this, [this] { Hide(); });
  const char* const tabs[] = {"Btn_ArmyMail", "btn_Resource", "btn_weaponry", "btn_ensign"};
  // The button's place in the array is its page number, and ShowPage relies on that when it
  // compares the two.
  for (int i = 0; i < 4; ++i)
    Tabs[static_cast<size_t>(i)] = MakePictureButton(
        *this, tabs[i], 20 + 64 * i, 30, 60, 22, [this, i] { ShowPage(static_cast<uint8_t>(i)); });
  // Two rows of three; the index is also the action number that MainAction switches on. Button 4
  // lands in column 1 of row 1, at 112, 346.
  for (int i = 0; i < 6; ++i)
    Actions[static_cast<size_t>(i)] =
        MakePictureButton(*this, "Btn_ArmyMain" + std::to_string(i + 1), 30 + 82 * (i % 3),
                          320 + 26 * (i / 3), 76, 22, [this, i] { MainAction(i); });
  // The other window's pointer is read at the click, not here, so the order in which the windows
  // are made does not matter.
  DonateButton = MakePictureButton(*this, "btn_Donate", 110, 350, 76, 22, [] {
    if (DonateForm) DonateForm->OpenFromArmyForm();
  });
  // Buttons count from 0 but weapons from 1, hence j + 1 in the picture name, the row and the
  // call.
  for (int j = 0; j < 11; ++j)
    Weapons[static_cast<size_t>(j)] = MakePictureButton(*this, "Btn_weapon" + std::to_string(j + 1),
                                                        30, 40 + 30 * (j + 1), 90, 24, [j] {
                                                          if (ArmyWeaponInfo)
                                                            ArmyWeaponInfo->OpenOn(j + 1);
                                                        });
  WeaponBankButton = MakePictureButton(*this, "btn_weaponBank", 200, 380, 76, 22, [] {
    if (ArmyWeaponBank) ArmyWeaponBank->ToggleVisible();
  });
  static const std::string kHints[kTools] = {"畫點"_b5, "畫線"_b5,   "畫方框"_b5, "畫圓框"_b5,
                                             "填滿"_b5, "上一筆"_b5, "下一筆"_b5, "全部刪除"_b5};
  // The buttons in the order of their icons; their tool numbers follow the editor's tools.
  static constexpr int kToolOfButton[kTools] = {TEnsignEditor::kPen,
                                                TEnsignEditor::kLine,
                                                TEnsignEditor::kRect,
                                                TEnsignEditor::kEllipse,
                                                TEnsignEditor::kFill,
                                                5,
                                                6,
                                                7};
  static const char* const kIcons[kTools] = {"icon_pen",        "icon_drawLine", "icon_DrawRect",
                                             "icon_DrawCircle", "icon_fill",     "icon_Undo",
                                             "icon_Redo",       "icon_Del"};
  for (int i = 0; i < kTools; ++i) {
    auto* b = MakePictureButton(*this, "btn_module1", 20 + 28 * (i % 4), 372 + 24 * (i / 4), 24, 22,
                                [this, i] { ToolClick(kToolOfButton[i]); });
    b->SetHint(kHints[i]);
    // The tool's own picture lies over the shared button face.
    b->IconIndex = CachePicIndex(kIcons[i]);
    // Without a picture index the icon size is not set here, as there is no picture to measure.
    if (b->IconIndex >= 0 && CachePicDB) {
      b->IconWidth = CachePicDB->GetPicWidth(b->IconIndex);
      b->IconHeight = CachePicDB->GetPicHeight(b->IconIndex);
    }
    Tools[static_cast<size_t>(i)] = b;
    ToolOfButton[static_cast<size_t>(i)] = kToolOfButton[i];
  }
  // Needs Tools and ToolOfButton filled by the loop above.
  MarkChosenTool();
  LoadButton = MakePictureButton(*this, "icon_loadFile", 200, 280, 24, 22, [this] { LoadClick(); });
  LoadButton->SetHint("載入"_b5);
  SaveButton = MakePictureButton(*this, "icon_SaveFile", 228, 280, 24, 22, [this] { SaveClick(); });
  SaveButton->SetHint("儲存"_b5);
  UploadButton =
      MakePictureButton(*this, "icon_UpLoad", 256, 280, 24, 22, [this] { UploadClick(); });
  UploadButton->SetHint("上傳"_b5);
  LeftArrow = MakePictureButton(*this, "Arrow_L2", 36, 72, 16, 16, [this] { TemplateArrow(-1); });
  RightArrow = MakePictureButton(*this, "Arrow_R2", 56 + kTemplateStep * kTemplatesShown, 72, 16,
                                 16, [this] { TemplateArrow(1); });
  // Comes last because ShowPage touches the buttons of all four pages, which must exist by then.
  ShowPage(0);
}

TSe_ArmyForm::~TSe_ArmyForm() {
  // Clears the pointer only if it still names this window, so destroying another instance leaves
  // it alone.
  if (ArmyForm == this) ArmyForm = nullptr;
}

void TSe_ArmyForm::Show() {
  // In the closed scene the window is refused with a notice and stays as it was.
  if (g_Player && g_Player->SceneId == kClosedScene) {
    ShowSystemNotice(notice::kNotHere, notice::kQuickMs);
    return;
  }
  TSe_FixedForm::Show();
  // Templates are read again on each opening, so a changed own ensign or new files show up without
  // a restart.
  LoadTemplates();
  ShowPage(0);
}

void TSe_ArmyForm::Hide() {
  TSe_FixedForm::Hide();
  // Only the template row goes back to its start; the drawing and its history are kept for the
  // next opening.
  Editor.TemplateFirst = 0;
}

// Shows the current page again, so buttons that depend on the player's post follow a change while
// the window is open.
void TSe_ArmyForm::RefreshIfShown() {
  if (Visible) ShowPage(Page);
}

void TSe_ArmyForm::HideIfShown() {
  if (Visible) Hide();
}

void TSe_ArmyForm::SetRulesText(const std::string& text) {
  RulesText = text;
}

void TSe_ArmyForm::ShowPage(uint8_t page) {
  // A page number above 3 is taken as 3, the editor.
  Page = std::min<uint8_t>(page, 3);
  // The chosen page's tab stays pressed.
  for (size_t i = 0; i < Tabs.size(); ++i) {
    // A tab that was held down must be let up by hand, or it would keep its pressed face.
    if (Tabs[i]->StayDown && i != Page) Tabs[i]->ButtonState = 0;
    Tabs[i]->StayDown = i == Page;
  }
  const TCY_OrganManage* o = CY_OrganManage;
  // Shows all six for the moment; UpdateMainButtons at the end then hides those that do not fit
  // the player.
  for (auto* b : Actions) b->SetVisible(Page == 0);
  DonateButton->SetVisible(Page == 1);
  for (auto* b : Weapons) b->SetVisible(Page == 2);
  WeaponBankButton->SetVisible(Page == 2 && o && o->IsOwnPost(1, 4));
  for (auto* b : Tools) b->SetVisible(Page == 3);
  MarkChosenTool();
  LoadButton->SetVisible(Page == 3);
  SaveButton->SetVisible(Page == 3);
  UploadButton->SetVisible(Page == 3 && o && o->IsLeader());
  LeftArrow->SetVisible(Page == 3);
  RightArrow->SetVisible(Page == 3);
  if (Page == 0) UpdateMainButtons();
}

// Starts from what a plain member sees, also used when there is no organisation manager, and then
// adjusts it for holders of posts 1 to 4. For the leader, button 3 takes the place of button 2,
// the one for leaving, and button 5 shows only while DissolveDate is not 0.
void TSe_ArmyForm::UpdateMainButtons() {
  if (Page != 0) return;
  for (int i : {0, 1, 2, 4}) Actions[static_cast<size_t>(i)]->SetVisible(true);
  for (int i : {3, 5}) Actions[static_cast<size_t>(i)]->SetVisible(false);
  const TCY_OrganManage* o = CY_OrganManage;
  if (!o || !o->IsOwnPost(1, 4)) return;
  Actions[1]->SetVisible(true);
  if (o->IsLeader()) {
    Actions[2]->SetVisible(false);
    Actions[3]->SetVisible(true);
    Actions[5]->SetVisible(o->DissolveDate != 0);
  } else {
    Actions[2]->SetVisible(true);
    Actions[3]->SetVisible(false);
    Actions[5]->SetVisible(false);
  }
}

void TSe_ArmyForm::MainAction(int action) {
  TCY_OrganManage* o = CY_OrganManage;
  switch (action) {
    case 0:
      if (g_Player && g_Player->OrganLeaderId != 0) Call(OrganNeighbours.ToggleOrganRows);
      return;
    case 2:
      if (Se_TalkMsgFormPlus && o) {
        if (g_Player) Se_TalkMsgFormPlus->SetSpeaker(static_cast<const THuman*>(g_Player), 0, 1);
        // Leaving is sent only from the question's callback. The callback holds the plain manager
        // pointer, so the manager must outlive the open question; the same goes for dissolving
        // below.
        Se_TalkMsgFormPlus->ShowQuestion(
            "確定要離開組織嗎?"_b5, false, false, [o] { o->SendLeave(); }, nullptr);
      }
      return;
    case 5:
      if (Se_TalkMsgFormPlus && o)
        Se_TalkMsgFormPlus->ShowQuestion(
            "確定要解散組織嗎?"_b5, false, false, [o] { o->SendDissolve(); }, nullptr);
      return;
    case 1:
      if (ArmyList) ArmyList->ToggleVisible();
      return;
    case 3:
      if (ChangeDeclareForm) {
        // Placed relative to this window each time, so it follows if the window has been moved.
        ChangeDeclareForm->SetPosition(Left, Top + 76);
        ChangeDeclareForm->Show();
      }
      return;
    case 4:
      if (AllyListForm) AllyListForm->ToggleVisible();
      return;
    default:
      return;
  }
}

// Undo, redo and clear leave the chosen tool as it is, so drawing can go on with it straight away.
void TSe_ArmyForm::ToolClick(int tool) {
  switch (tool) {
    case 5:
      return Editor.Undo();
    case 6:
      return Editor.Redo();
    case 7:
      return Editor.Clear();
    default:
      if (tool >= 0 && tool < kShapeTools) Editor.Tool = static_cast<uint8_t>(tool);
      return MarkChosenTool();
  }
}

void TSe_ArmyForm::MarkChosenTool() {
  // The drawing tools' buttons: the one in use stays pressed; undo, redo and clear act at once.
  for (size_t i = 0; i < Tools.size(); ++i) {
    const bool chosen = ToolOfButton[i] < kShapeTools && ToolOfButton[i] == Editor.Tool;
    // A button with a picture keeps its last face when the mouse leaves: one no longer
    // chosen is let up here.
    if (Tools[i]->StayDown && !chosen) Tools[i]->ButtonState = 0;
    Tools[i]->StayDown = chosen;
  }
}

// Takes screen coordinates and returns the place in the visible row, not the template's index;
// callers add TemplateFirst. Outside the pictures it returns -1.
int TSe_ArmyForm::TemplateSlotAt(int32_t x, int32_t y) const {
  const TPoint at = GetScreenPos();
  for (int slot = 0; slot < kTemplatesShown; ++slot) {
    const int32_t tx = at.X + kTemplatesAt.X + kTemplateStep * slot;
    const int32_t ty = at.Y + kTemplatesAt.Y;
    if (x >= tx && x < tx + kEnsignSide && y >= ty && y < ty + kEnsignSide) return slot;
  }
  return -1;
}

void TSe_ArmyForm::Render(TSe_HInputDevice& Input) {
  TSe_FixedForm::Render(Input);
  // Cleared every frame before the tests, so the tip vanishes as soon as one of them fails.
  TemplateTip.clear();
  if (!Visible || Page != 3 || Input.FStopObject.get() != this) return;
  // A shown template's name, in a tip box beside it.
  const int slot = TemplateSlotAt(Input.MouseX, Input.MouseY);
  if (slot < 0) return;
  const size_t index = Editor.TemplateFirst + static_cast<size_t>(slot);
  if (index >= Editor.TemplateNames.size()) return;
  TemplateTip = Editor.TemplateNames[index];
  const TPoint at = GetScreenPos();
  DrawTipBox(at.X + kTemplatesAt.X + kTemplateStep * slot + 60, at.Y + kTemplatesAt.Y, TemplateTip,
             0xFFFFFF, kTemplateTipFill, kTemplateTipBorder);
}

void TSe_ArmyForm::TemplateArrow(int step) {
  // Stops when the last template is in view; the other direction tests for 0 first because the
  // unsigned index would wrap.
  if (step > 0 && Editor.TemplateFirst + kTemplatesShown < Editor.Templates.size())
    ++Editor.TemplateFirst;
  if (step < 0 && Editor.TemplateFirst > 0) --Editor.TemplateFirst;
}

// Builds the list anew: the organisation's own ensign first, if there is one, then the files of
// the template folder. Names and pictures are added in the same order, so one index serves both.
void TSe_ArmyForm::LoadTemplates() {
  Editor.Templates.clear();
  Editor.TemplateNames.clear();
  const TCY_OrganManage* o = CY_OrganManage;
  if (o && g_Player && g_Player->OrganIndex >= 0) {
    if (const TOrgEnsignRec* own = o->GetEnsign(g_Player->OrganIndex)) {
      // A temporary editor serves only to unpack the ensign into a grid; the user's drawing is not
      // touched.
      TEnsignEditor scratch;
      scratch.Unpack(own->Ensign);
      Editor.Templates.push_back(scratch.Grid);
      Editor.TemplateNames.push_back("本組織徽"_b5);
    }
  }
  const platform::ResolvedPath folder = platform::ResolvePath(kEnsignTemplateFolder);
  if (!folder.found()) return;
  for (const TEnsignTemplateFile& file : ListEnsignTemplates(folder.path)) {
    Editor.TemplateNames.push_back(file.Name);
    // Past the limit only the name is added, so TemplateNames can be longer than Templates and
    // each list needs its own bounds test.
    if (Editor.Templates.size() >= TEnsignEditor::kMostTemplates) continue;
    TEnsign ensign = BlankEnsign();
    // The result is not tested: the entry is added either way, so that names and pictures stay in
    // step.
    LoadEnsignFile(file.Path, ensign);
    TEnsignEditor scratch;
    scratch.Unpack(ensign);
    Editor.Templates.push_back(scratch.Grid);
  }
  // A shorter list may leave the row starting too far along. With kTemplatesShown + 2 templates
  // the furthest start is 2; with no more than kTemplatesShown it is 0.
  if (Editor.TemplateFirst + kTemplatesShown > Editor.Templates.size())
    Editor.TemplateFirst =
        Editor.Templates.size() > kTemplatesShown ? Editor.Templates.size() - kTemplatesShown : 0;
}

void TSe_ArmyForm::LoadClick() {
  LoadTemplates();
  ShowSystemNotice("組織徽範本載入"_b5, 3000);
}

void TSe_ArmyForm::SaveClick() {
  const platform::ResolvedPath path =
      platform::ResolvePath(kMySampleEnsignFile, platform::PathAccess::kWrite);
  if (path.status == platform::PathStatus::kRefused) return;
  std::error_code ec;
  // An error here is not handled on its own, since a missing folder makes the save below fail and
  // return.
  std::filesystem::create_directories(path.path.parent_path(), ec);
  if (!SaveEnsignFile(path.path, Editor.Packed())) return;
  LoadTemplates();
  ShowSystemNotice("組織徽範本儲存"_b5, 3000);
}

void TSe_ArmyForm::UploadClick() {
  // Tested again at the click, because the button's visibility dates from the last ShowPage and
  // the leader may have changed since.
  if (!CY_OrganManage || !CY_OrganManage->IsLeader()) return;
  CY_OrganManage->UploadEnsign(Editor.Packed());
  ShowSystemNotice("組織徽上傳"_b5, 3000);
}

bool TSe_ArmyForm::GridCellAt(int32_t x, int32_t y, TPoint& cell) const {
  const int32_t gx = x - kGridAt.X;
  const int32_t gy = y - kGridAt.Y;
  // Negative offsets must be refused before the division, which rounds towards zero and would turn
  // -1 into cell 0. On false the cell is left unchanged.
  if (gx < 0 || gy < 0 || gx >= kEnsignSide * kCellSize || gy >= kEnsignSide * kCellSize)
    return false;
  cell = {gx / kCellSize, gy / kCellSize};
  return true;
}

void TSe_ArmyForm::MouseDown(TShiftState shift, int32_t x, int32_t y) {
  const TPoint at = GetScreenPos();
  const int32_t lx = x - at.X;
  const int32_t ly = y - at.Y;
  const int32_t sx = lx - kSwatchesAt.X;
  const int32_t sy = ly - kSwatchesAt.Y;
  int templateSlot = -1;
  for (int slot = 0; slot < kTemplatesShown; ++slot) {
    const int32_t tx = kTemplatesAt.X + kTemplateStep * slot;
    if (lx >= tx && lx < tx + kEnsignSide && ly >= kTemplatesAt.Y &&
        ly < kTemplatesAt.Y + kEnsignSide)
      templateSlot = slot;
  }
  const bool onSwatch = sx >= 0 && sy >= 0 && sx < 8 * kSwatchSize && sy < 2 * kSwatchSize;
  TPoint cell;
  const bool onGrid = GridCellAt(lx, ly, cell);
  // A press on the editor paints; it does not drag the window along.
  const bool editing = Page == 3 && (templateSlot >= 0 || onSwatch || onGrid);
  const bool draggable = Draggable;
  // Switched off only for the base class call, then put back to what it was, so the window can
  // still be dragged elsewhere.
  if (editing) Draggable = false;
  TSe_FixedForm::MouseDown(shift, x, y);
  Draggable = draggable;
  if (!editing) return;
  if (templateSlot >= 0) {
    Editor.TakeTemplate(Editor.TemplateFirst + static_cast<size_t>(templateSlot));
  } else if (onSwatch) {
    // Swatches lie in two rows of eight: column 3 of the second row gives 3 + 8 = 11. The onSwatch
    // test keeps the result in 0..15.
    Editor.PaintColour = static_cast<uint8_t>(sx / kSwatchSize + 8 * (sy / kSwatchSize));
  } else {
    Editor.Press(cell);
  }
}

void TSe_ArmyForm::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  TSe_FixedForm::MouseMove(shift, x, y);
  if (Page != 3 || !Editor.Dragging) return;
  const TPoint at = GetScreenPos();
  TPoint cell;
  if (GridCellAt(x - at.X, y - at.Y, cell)) {
    Editor.Drag(cell);
  } else {
    // Leaving the grid ends the stroke; coming back with the button still down draws nothing until
    // a new press.
    Editor.LeaveGrid();
  }
}

// Ends the stroke in the same way when the pointer is reported outside the window.
void TSe_ArmyForm::MouseMoveOutside(TShiftState shift, int32_t x, int32_t y) {
  TSe_FixedForm::MouseMoveOutside(shift, x, y);
  if (Editor.Dragging) Editor.LeaveGrid();
}

void TSe_ArmyForm::MouseUp(TShiftState shift, int32_t x, int32_t y) {
  TSe_FixedForm::MouseUp(shift, x, y);
  if (Page == 3 && Editor.Dragging) Editor.Release();
}

void TSe_ArmyForm::Draw() {
  TSe_FixedForm::Draw();
  Twb_MemSur* surface = DrawableBackSurface();
  if (!surface) return;
  const TDrawTarget target = *surface;
  const TPoint at = GetScreenPos();
  const TCY_OrganManage* o = CY_OrganManage;
  TTextStyle style;
  style.Foreground = 0xFFFF;
  if (o && Page <= 1) {
    TTextStyle name = style;
    name.Foreground = kNameColour;
    DrawText(target, at.X + 20, at.Y + 70, o->OrganName, name);
    // The sum is held at 0 or more, so counts still at 0 do not show as -3.
    DrawText(target, at.X + 20, at.Y + 87,
             "組織人數:"_b5 + std::to_string(std::max(0, o->OrgMemberCount + o->PostCount - 3)),
             style);
    DrawText(target, at.X + 140, at.Y + 87, "上線人數:"_b5 + std::to_string(o->OnlineCount()),
             style);
    DrawText(target, at.X + 20, at.Y + 104, "成立時間:"_b5 + OrganDateText(o->FoundingDate), style);
    if (g_Player)
      if (const TOrgEnsignRec* own = o->GetEnsign(g_Player->OrganIndex))
        DrawEnsign(own->Ensign, target, at.X + kPreviewAt.X, at.Y + kPreviewAt.Y);
  }
  if (o && Page == 0) {
    TTextStyle rules = style;
    rules.WrapWidth = 240;
    DrawText(target, at.X + 24, at.Y + 130, RulesText, rules);
  }
  if (o && Page == 1)
    for (int i = 1; i <= kOrgStoreCounters; ++i) {
      // The resource's picture, centred in its 32-pixel row, and its number's panel.
      const int32_t icon = CachePicIndex("icon_Resource" + std::to_string(i));
      if (icon >= 0 && CachePicDB) {
        // For row 1 and a picture 20 pixels high, the top is 102 + 32 + 6 = 140 below the window's
        // top.
        const int32_t h = CachePicDB->GetPicHeight(icon);
        CachePicDB->DrawPic(icon, at.X + 40, at.Y + 102 + 32 * i + (32 - h) / 2, true);
      }
      const int32_t panel = CachePicIndex("panel16");
      if (panel >= 0 && CachePicDB)
        CachePicDB->DrawPic(panel, at.X + 100, at.Y + 105 + 32 * i, true);
      DrawText(target, at.X + 102, at.Y + 108 + 32 * i,
               std::to_string(o->StoreCounters[static_cast<size_t>(i)]), style);
    }
  // Counter j stands 5 pixels below the top of weapon button j, whose top is at 40 + 30 * j; the
  // two formulas must change together.
  if (o && Page == 2)
    for (int j = 1; j <= kOrgWeaponryCounters; ++j)
      DrawText(target, at.X + 134, at.Y + 45 + 30 * j,
               std::to_string(o->WeaponryCounters[static_cast<size_t>(j)]), style);
  if (Page != 3) return;
  const auto& palette = EnsignPalette();
  // Colour 0 is the transparent index: the panel under it shows.
  const auto fillRect = [&](int32_t x, int32_t y, int32_t w, int32_t h, uint16_t colour) {
    if (colour == 0) return;
    // Clipped to the surface on all sides, so a window partly off the screen writes no pixel
    // outside it. Pitch counts bytes, which is why the row address is worked out on a byte
    // pointer.
    for (int32_t r = std::max(0, y); r < std::min(target.Height, y + h); ++r) {
      auto* row = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(target.Pixels) +
                                              int64_t{r} * target.Pitch);
      for (int32_t c = std::max(0, x); c < std::min(target.Width, x + w); ++c) row[c] = colour;
    }
  };
  for (int i = 0; i < 16; ++i)
    fillRect(at.X + kSwatchesAt.X + kSwatchSize * (i % 8) + 4,
             at.Y + kSwatchesAt.Y + kSwatchSize * (i / 8) + 4, 9, 9,
             palette[static_cast<size_t>(i)]);
  {
    // Four bars, 2 pixels thick, form a 17 by 17 frame round the chosen colour. Colour 11 gives
    // column 3, row 1, the reverse of the sum in MouseDown.
    const int32_t sx = at.X + kSwatchesAt.X + kSwatchSize * (Editor.PaintColour % 8) + 3;
    const int32_t sy = at.Y + kSwatchesAt.Y + kSwatchSize * (Editor.PaintColour / 8) + 3;
    fillRect(sx, sy, 17, 2, kSwatchFrameColour);
    fillRect(sx, sy + 15, 17, 2, kSwatchFrameColour);
    fillRect(sx, sy, 2, 17, kSwatchFrameColour);
    fillRect(sx + 15, sy, 2, 17, kSwatchFrameColour);
  }
  for (int c = 0; c < kEnsignSide; ++c)
    for (int r = 0; r < kEnsignSide; ++r)
      fillRect(at.X + kGridAt.X + kCellSize * c, at.Y + kGridAt.Y + kCellSize * r, 9, 9,
               palette[Editor.Cell(c, r)]);
  // A shape being dragged is not in the grid until Release, so it is drawn over it here, with the
  // same cell functions that Release uses. The pen and the fill have already changed the grid.
  if (Editor.Dragging && Editor.Tool != TEnsignEditor::kPen &&
      Editor.Tool != TEnsignEditor::kFill && InGrid(Editor.DragStart) && InGrid(Editor.DragEnd)) {
    const std::vector<TPoint> cells =
        Editor.Tool == TEnsignEditor::kLine
            ? TEnsignEditor::LineCells(Editor.DragStart, Editor.DragEnd)
        : Editor.Tool == TEnsignEditor::kRect
            ? TEnsignEditor::RectCells(Editor.DragStart, Editor.DragEnd)
            : TEnsignEditor::EllipseCells(Editor.DragStart, Editor.DragEnd);
    for (const TPoint& p : cells)
      if (InGrid(p))
        fillRect(at.X + kGridAt.X + kCellSize * p.X, at.Y + kGridAt.Y + kCellSize * p.Y, 9, 9,
                 palette[Editor.PaintColour]);
  }
  // Packed anew from the grid each frame, so the small preview follows the pen at once but shows a
  // dragged shape only after its release.
  DrawEnsign(Editor.Packed(), target, at.X + kPreviewAt.X, at.Y + kPreviewAt.Y);
  for (int slot = 0; slot < kTemplatesShown; ++slot) {
    const size_t index = Editor.TemplateFirst + static_cast<size_t>(slot);
    if (index >= Editor.Templates.size()) break;
    TEnsignEditor scratch;
    scratch.Grid = Editor.Templates[index];
    DrawEnsign(scratch.Packed(), target, at.X + kTemplatesAt.X + kTemplateStep * slot,
               at.Y + kTemplatesAt.Y);
  }
}

void InstallArmyForm() {
  SetWindowMaker("TSe_ArmyForm", ArmyForm);
}

// Goes through Show, so the refusal in the closed scene applies here too; without a window it does
// nothing.
void ShowArmyForm() {
  if (ArmyForm) ArmyForm->Show();
}

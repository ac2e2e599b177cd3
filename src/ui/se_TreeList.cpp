/*
 * Keeps a tree of nodes, maps it to numbered lines, and draws and scrolls a page of them. Render
 * finds the line under the mouse and then brings TopLine and the scroll bar into step; Draw and
 * Click rely on the HoveredLine and LineUnderMouse it left behind. TopLine and LineUnderMouse
 * count lines of the whole list from 1, while HoveredLine counts from the top of the view and is 0
 * for none. Folding changes just a node's flag, and the next Render passes the new line count to
 * the bar.
 */
#include "ui/se_TreeList.h"

#include <algorithm>
#include <climits>

#include "graphics/se_BmpCacheAndDraw.h"
#include "support/numeric_helpers.h"
#include "ui/Se_HInput.h"
#include "ui/ui_display.h"

namespace {

constexpr uint8_t kHighlightAlpha = 100;
constexpr uint16_t kNumberColor = 2113;
constexpr int32_t kNumberWrapWidth = 20;
// First-level nodes, their children and their children's children are drawn.
constexpr int kDrawnLevels = 3;

// Without a picture cache the result keeps its defaults: picture -1, size 0 by 0.
TFoldPicture LookUpPicture(const char* Name) {
  TFoldPicture found;
  if (CachePicDB == nullptr) return found;
  found.Picture = CachePicIndex(Name);
  found.Width = CachePicDB->GetPicWidth(found.Picture);
  found.Height = CachePicDB->GetPicHeight(found.Picture);
  return found;
}

constexpr const char* kFoldPicture = "Icon_Fold_1";
constexpr const char* kUnfoldPicture = "Icon_Unfold_1";

}  // namespace

// ---------------------------------------------------------------------------------------------
// TRe_TreeLine

TRe_TreeLine::TRe_TreeLine(TRe_TreeList* AOwnerList) : OwnerList(AOwnerList) {
  ClearRowRecord(NodeRecord);
}

TRe_TreeLine::~TRe_TreeLine() = default;

// AddChild makes children through this and not through the list's NodeClass, which makes the root
// alone. A node class that does not override it gets plain TRe_TreeLine children.
std::unique_ptr<TRe_TreeLine> TRe_TreeLine::NewNode(TRe_TreeList* AOwnerList) const {
  return std::make_unique<TRe_TreeLine>(AOwnerList);
}

int32_t TRe_TreeLine::ChildCount() const {
  // The placeholder in element 0 is taken off, so child numbers and vector indexes are the same.
  return ChildNodes.empty() ? 0 : static_cast<int32_t>(ChildNodes.size() - 1);
}

TRe_TreeLine* TRe_TreeLine::Child(int32_t Number) const {
  return Number >= 1 && Number <= ChildCount() ? ChildNodes[static_cast<size_t>(Number)].get()
                                               : nullptr;
}

int32_t TRe_TreeLine::AddChild(const TRe_RowRecord& Record, int32_t Index) {
  if (ChildNodes.empty()) ChildNodes.push_back(NewNode(OwnerList));
  const int32_t count = ChildCount();
  // With three children, Index 0 becomes 4 and appends; Index 2 inserts there and moves the old 2
  // and 3 to 3 and 4; Index 5 is refused with 0.
  if (Index == 0) Index = count + 1;
  if (Index < 1 || Index > count + 1) return 0;
  std::unique_ptr<TRe_TreeLine> node = NewNode(OwnerList);
  node->NodeRecord = Record;
  ChildNodes.insert(ChildNodes.begin() + Index, std::move(node));
  return Index;
}

bool TRe_TreeLine::DeleteChild(int32_t Index) {
  const int32_t count = ChildCount();
  // With no children this leaves 0, which the range check below refuses.
  if (Index == 0) Index = count;
  if (Index < 1 || Index > count) return false;
  // Its subtree goes with it; this node keeps its placeholder.
  ChildNodes.erase(ChildNodes.begin() + Index);
  return true;
}

void TRe_TreeLine::Prepare() {}

void TRe_TreeLine::UpdateFoldIcon() {
  TRe_IconEntry& icon = NodeRecord.Icons[1];
  if (ChildCount() == 0) {
    icon.IconShown = false;
    return;
  }
  const char* name = Unfolded ? kUnfoldPicture : kFoldPicture;
  // The list looked both pictures up once in its constructor; only a node without a list pays for
  // a lookup here.
  const TFoldPicture picture =
      OwnerList != nullptr ? OwnerList->FoldPicture(Unfolded) : LookUpPicture(name);
  icon.IconShown = true;
  icon.IconPicture = picture.Picture;
  icon.IconPicWidth = picture.Width;
  icon.IconPicHeight = picture.Height;
}

TPoint TRe_TreeLine::GetListOrigin() const {
  return OwnerList != nullptr ? OwnerList->GetScreenPos() : TPoint{};
}

void TRe_TreeLine::DrawRecord(int32_t X, int32_t Y, const TRe_RowRecord& Record) {
  // A real copy is needed: DrawLines passes the node's own NodeRecord, which UpdateFoldIcon
  // changes before the row is drawn.
  const TRe_RowRecord shown = Record;
  UpdateFoldIcon();
  DrawRowRecord(shown, X, Y, {kNumberWrapWidth, kNumberColor, true});
}

// ---------------------------------------------------------------------------------------------
// TRe_TreeList

TRe_TreeList::TRe_TreeList(TRe_TreeLineClass NodeClass) {
  Name = "TRe_TreeList";
  // The list is still being built when the node class receives this pointer, so a node's
  // constructor may store it but must not use the list yet.
  RootNode = NodeClass(this);
  RootNode->NodeName = "TreeRoof";
  RootNode->NodeVisible = false;
  // Draw shows nothing under a folded root.
  RootNode->Unfolded = true;
  // Once, not per node and frame.
  fold_ = LookUpPicture(kFoldPicture);
  unfold_ = LookUpPicture(kUnfoldPicture);
  SetHighlightPicture("Icon_BlueNet32x32_1");
}

TRe_TreeList::~TRe_TreeList() = default;

bool TRe_TreeList::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight,
                             int32_t ALineHeight, int32_t ASpacing) {
  SetPosition(ALeft, ATop);
  SetSize(AWidth, AHeight);
  LineHeight = ALineHeight;
  LineSpacing = ASpacing;
  LineWidth = AWidth;
  // A line and the gap below it. A pitch of 0 or less would break the division below, so such a
  // list gets a page of no lines.
  const int64_t pitch = int64_t{ALineHeight} + ASpacing;
  if (pitch <= 0) {
    LinesPerPage = 0;
    return false;
  }
  // Height 96 with lines of 16 and gaps of 4 gives 96 / 20 = 4, and the remaining 16 pixels hold a
  // fifth line.
  int64_t lines = AHeight / pitch;
  // The last line fits without its gap.
  if (AHeight - pitch * lines == ALineHeight) ++lines;
  LinesPerPage = static_cast<uint8_t>(lines);
  return false;
}

void TRe_TreeList::SetBarPosition() {
  // The bar counts from 0 and TopLine from 1.
  if (ScrollBar != nullptr) ScrollBar->SetPosition(ClampToInt32(int64_t{TopLine} - 1));
}

void TRe_TreeList::SetScrollBar(TSe_ScrollButton* Bar) {
  ScrollBar = Bar;
  if (Bar == nullptr) return;
  // The bar learns the page size here and later only when the line count changes, so SetBounds has
  // to come before SetScrollBar.
  Bar->SetRange(VisibleLineCount(), LinesPerPage);
  SetBarPosition();
}

void TRe_TreeList::SetHighlightPicture(const std::string& PicName) {
  if (!PicName.empty()) HighlightPicture = CachePicIndex(PicName);
}

// Indexes beyond the level are ignored. Level 3 with indexes 2, 1, 0 appends to the first child of
// the second first-level node.
int32_t TRe_TreeList::AddNode(const TRe_RowRecord& Record, int32_t Level, int32_t Index1,
                              int32_t Index2, int32_t Index3) {
  switch (Level) {
    case 1:
      return RootNode->AddChild(Record, Index1);
    case 2:
      if (TRe_TreeLine* parent = RootNode->Child(Index1)) return parent->AddChild(Record, Index2);
      return 0;
    case 3:
      if (TRe_TreeLine* first = RootNode->Child(Index1)) {
        if (TRe_TreeLine* parent = first->Child(Index2)) return parent->AddChild(Record, Index3);
      }
      return 0;
    default:
      return 0;
  }
}

// Frees all nodes below the root, so node pointers obtained earlier are dead afterwards. The hover
// fields stay as they are until the next Render; until then NodeAtLine returns none for lines that
// are gone.
bool TRe_TreeList::Clear() {
  TopLine = 1;
  ClearRowRecord(RootNode->NodeRecord);
  while (RootNode->ChildCount() > 0) RootNode->DeleteChild(0);
  if (ScrollBar != nullptr) ScrollBar->Reset();
  return true;
}

int32_t TRe_TreeList::VisibleLineCount() const {
  int64_t count = 0;
  for (int32_t i = 1; i <= RootNode->ChildCount(); ++i) {
    const TRe_TreeLine& node = *RootNode->Child(i);
    count += 1 + (node.Unfolded ? node.ChildCount() : 0);
  }
  return ClampToInt32(count);
}

TRe_TreeLine* TRe_TreeList::NodeAtLine(int32_t Line) const {
  if (Line < 1) return nullptr;
  int64_t passed = 0;
  for (int32_t i = 1; i <= RootNode->ChildCount(); ++i) {
    TRe_TreeLine* node = RootNode->Child(i);
    if (!node->NodeVisible) continue;
    if (Line == passed + 1) return node;
    const int32_t children = node->Unfolded ? node->ChildCount() : 0;
    if (children > 0 && Line <= passed + 1 + children) {
      return node->Child(static_cast<int32_t>(Line - (passed + 1)));
    }
    passed += 1 + children;
  }
  return nullptr;
}

TRe_TreeLine* TRe_TreeList::SelectedNode() const {
  // HoveredLine has to be tested too, because below the last line of the list HoverFromMouse
  // clears it but leaves LineUnderMouse set.
  if (HoveredLine == 0 || LineUnderMouse == 0) return nullptr;
  return NodeAtLine(LineUnderMouse);
}

void TRe_TreeList::PageUp() {
  // The old top line stays in view as the last one: with 5 lines a page, TopLine 9 goes to 5 and
  // shows 5 to 9.
  TopLine = LinesPerPage < TopLine ? TopLine - LinesPerPage + 1 : 1;
}

void TRe_TreeList::PageDown() {
  const int32_t count = VisibleLineCount();
  TopLine = ClampToInt32(int64_t{TopLine} + LinesPerPage);
  // Holds the last page full. With 12 lines and 5 a page, TopLine goes from 1 to 6; the next call
  // reaches 11, which would need 15 lines, so it becomes 8.
  if (count < int64_t{TopLine} + LinesPerPage - 1) {
    TopLine = count > LinesPerPage ? count - LinesPerPage + 1 : 1;
  }
}

void TRe_TreeList::LineUp() {
  if (TopLine > 1) --TopLine;
  // The bar has to move along, since FollowScrollBar copies the bar's position back into TopLine
  // and would undo the step.
  SetBarPosition();
}

void TRe_TreeList::LineDown() {
  if (int64_t{TopLine} + LinesPerPage - 1 < VisibleLineCount()) ++TopLine;
  SetBarPosition();
}

void TRe_TreeList::ScrollHome() {
  TopLine = 1;
}

void TRe_TreeList::ScrollEnd() {
  const int32_t count = VisibleLineCount();
  TopLine = LinesPerPage < count ? count - LinesPerPage + 1 : 1;
}

bool TRe_TreeList::HoverFromMouse(TSe_HInputDevice& Input) {
  const int64_t pitch = Pitch();
  const int64_t m = int64_t{Input.MouseY} - GetScreenPos().Y;
  if (pitch <= 0 || m < 0) return false;
  HoveredLine = static_cast<uint8_t>((m + pitch - 1) / pitch);
  const int64_t bottom = HoveredLine * pitch;
  // In the gap below a line, on the top edge, or on a line that does not lie wholly in the
  // list: no line.
  if (bottom - m <= LineSpacing || bottom - LineSpacing > Height) {
    HoveredLine = 0;
    return false;
  }
  LineUnderMouse = ClampToInt32(int64_t{HoveredLine} + TopLine - 1);
  // Empty space below the last line still returns true, so Render goes on to the scroll bar, but
  // nothing is highlighted or clickable.
  if (LineUnderMouse > VisibleLineCount()) HoveredLine = 0;
  return true;
}

void TRe_TreeList::FollowScrollBar() {
  if (ScrollBar == nullptr) return;
  const int32_t count = VisibleLineCount();
  // Folding, unfolding, adding and deleting do not tell the bar; the changed count is noticed
  // here.
  if (ScrollBar->Total != count) ScrollBar->SetRange(count, LinesPerPage);
  if (ScrollBar->Total < int64_t{LinesPerPage} + TopLine - 1) {
    const int64_t top = int64_t{ScrollBar->Total} - LinesPerPage + 1;
    TopLine = top >= 1 ? static_cast<int32_t>(top) : 1;
    SetBarPosition();
  }
  // The list shows the lines the bar points at.
  const int32_t barTop = ClampToInt32(int64_t{ScrollBar->Position} + 1);
  if (TopLine != barTop) TopLine = barTop;
}

void TRe_TreeList::Render(TSe_HInputDevice& Input) {
  TSe_EventScope scope;
  TSe_Component::Render(Input);
  if (!Visible) return;
  // Cleared before the hit test, so that a mouse outside the list, or a stop object other than
  // this list, leaves no line for Draw and Click.
  LineUnderMouse = 0;
  HoveredLine = 0;
  // A pointer between lines or below the last whole line ends the pass, the bar's step
  // included.
  if (HitTest(Input.MouseX, Input.MouseY) && Input.FStopObject == this && !HoverFromMouse(Input)) {
    return;
  }
  FollowScrollBar();
}

bool TRe_TreeList::DrawLines(TRe_TreeLine& Node, int64_t X, int64_t& Line, int64_t& Y, int Depth) {
  ++Line;
  if (Line > int64_t{TopLine} + LinesPerPage - 1) return false;
  // Indents add up: a child with IndentX 10 under a node with 10 starts 20 pixels in.
  const int64_t x = X + Node.IndentX;
  if (Line >= TopLine) {
    Node.DrawRecord(ClampToInt32(x), ClampToInt32(Y), Node.NodeRecord);
    Y += Pitch();
  }
  if (Depth >= kDrawnLevels || !Node.Unfolded) return true;
  for (int32_t i = 1; i <= Node.ChildCount(); ++i) {
    TRe_TreeLine& child = *Node.Child(i);
    if (child.NodeVisible && !DrawLines(child, x, Line, Y, Depth + 1)) return false;
  }
  return true;
}

void TRe_TreeList::Draw() {
  TSe_GrBasic::Draw();
  const TPoint pos = GetScreenPos();
  // Painted before the rows, so that they lie on top of it. HoveredLine is already relative to the
  // view, so TopLine plays no part in its place.
  if (HighlightOn && HoveredLine >= 1) {
    const int64_t top = pos.Y + int64_t{HoveredLine - 1} * Pitch();
    FillHighlight({pos.X, ClampToInt32(top), ClampToInt32(int64_t{pos.X} + LineWidth),
                   ClampToInt32(top + LineHeight)},
                  HighlightPicture, HighlightColor, true, kHighlightAlpha);
  }
  if (!RootNode->Unfolded) return;
  int64_t line = 0;
  int64_t y = pos.Y;
  for (int32_t i = 1; i <= RootNode->ChildCount(); ++i) {
    TRe_TreeLine& node = *RootNode->Child(i);
    if (node.NodeVisible && !DrawLines(node, pos.X, line, y, 1)) return;
  }
}

void TRe_TreeList::Click() {
  TSe_EventScope scope;
  TSe_Component::Click();
  if (HoveredLine < 1 || LineUnderMouse < 1) return;
  TRe_TreeLine* node = SelectedNode();
  if (node == nullptr) return;
  // Text entry 3 alone decides: a node that leaves it empty folds or unfolds, and its OnNodeClick
  // is not called.
  if (node->NodeRecord.Texts[3].EntryText.empty()) {
    node->ToggleFold();
    return;
  }
  // The handler may rebuild the tree, and so free the node it was given.
  const auto handler = node->OnNodeClick;
  if (handler) handler(*node);
}

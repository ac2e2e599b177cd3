#pragma once
// The tree list `TRe_TreeList`: first-level nodes that work as folders and, under each
// unfolded one, its children, as lines of equal height. Each node (`TRe_TreeLine`) carries a
// row record drawn like a row of the row-record list; a node with children shows the fold
// or unfold icon in its icon entry 1, and a click on a folder line folds or unfolds it. The
// list scrolls by lines and follows an attached scroll bar in every render pass.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/se_RowRecord.h"
#include "ui/se_ScrollButton.h"

class TRe_TreeList;

// A picture looked up once, with its size.
struct TFoldPicture {
  int32_t Picture = -1;
  int32_t Width = 0;
  int32_t Height = 0;
};

class TRe_TreeLine {
 public:
  explicit TRe_TreeLine(TRe_TreeList* AOwnerList);
  virtual ~TRe_TreeLine();
  TRe_TreeLine(const TRe_TreeLine&) = delete;
  TRe_TreeLine& operator=(const TRe_TreeLine&) = delete;

  // The virtual constructor: a node of this node's own class, for its children.
  virtual std::unique_ptr<TRe_TreeLine> NewNode(TRe_TreeList* AOwnerList) const;
  // A copy of Record as child number Index (0: at the end), the later children moving back;
  // the place, or 0 when nothing was added. The placeholder (element 0) comes first.
  virtual int32_t AddChild(const TRe_RowRecord& Record, int32_t Index);
  // Child number Index (0: the last) with its whole subtree; false when there is none.
  virtual bool DeleteChild(int32_t Index);
  virtual void Prepare();
  // Draws Record as it was when the call began, then updates the fold icon, so a change of
  // fold state shows from the next frame.
  virtual void DrawRecord(int32_t X, int32_t Y, const TRe_RowRecord& Record);

  // Children 1 to N; the placeholder does not count.
  int32_t ChildCount() const;
  // Child number 1 to N, else none.
  TRe_TreeLine* Child(int32_t Number) const;
  void ToggleFold() { Unfolded = !Unfolded; }
  void Unfold() { Unfolded = true; }
  // Icon entry 1 is the fold icon: shown with the fold or unfold picture while the node has
  // children, hidden otherwise.
  void UpdateFoldIcon();
  // The list's screen position; (0, 0) without a list.
  TPoint GetListOrigin() const;

  TRe_TreeList* OwnerList = nullptr;
  std::function<void(TRe_TreeLine& Node)> OnNodeClick;
  TShortText<20> NodeName;
  bool NodeVisible = true;
  int32_t IndentX = 0;
  TRe_RowRecord NodeRecord;
  bool Unfolded = false;
  // Element 0 is the placeholder created with the first child.
  std::vector<std::unique_ptr<TRe_TreeLine>> ChildNodes;
  std::array<int32_t, 3> NodeData{};
};

// Tree lists are made with the class of their nodes: a class is a function that makes a
// node of it.
using TRe_TreeLineClass = std::unique_ptr<TRe_TreeLine> (*)(TRe_TreeList* OwnerList);

template <class T = TRe_TreeLine>
std::unique_ptr<TRe_TreeLine> NewTreeLine(TRe_TreeList* OwnerList) {
  return std::make_unique<T>(OwnerList);
}

class TRe_TreeList : public TSe_Component {
 public:
  explicit TRe_TreeList(TRe_TreeLineClass NodeClass = &NewTreeLine<>);
  ~TRe_TreeList() override;

  void Draw() override;
  void Render(TSe_HInputDevice& Input) override;
  // A folder line folds or unfolds; another line calls its node's `OnNodeClick`.
  void Click() override;

  // Added operations, in slot order. The list takes no keys and no wheel.
  virtual void PageUp();
  virtual void PageDown();
  virtual void LineUp();
  virtual void LineDown();
  virtual void ScrollHome();
  virtual void ScrollEnd();

  // Always false.
  bool SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight, int32_t ALineHeight,
                 int32_t ASpacing);
  void SetScrollBar(TSe_ScrollButton* Bar);
  void SetHighlightPicture(const std::string& PicName);
  // Level 1 under the root, 2 under first-level node Index1, 3 under its child Index2; the
  // new node's place among its siblings, or 0 for a bad level, a missing parent or a bad
  // index.
  int32_t AddNode(const TRe_RowRecord& Record, int32_t Level, int32_t Index1, int32_t Index2,
                  int32_t Index3);
  bool Clear();
  // First-level nodes, and the children of the unfolded ones.
  int32_t VisibleLineCount() const;
  // The node of line Line (from 1), skipping hidden first-level nodes; none past the end.
  TRe_TreeLine* NodeAtLine(int32_t Line) const;
  // The node under the mouse, or none.
  TRe_TreeLine* SelectedNode() const;
  int64_t Pitch() const { return int64_t{LineHeight} + LineSpacing; }
  const TFoldPicture& FoldPicture(bool Unfolded) const { return Unfolded ? unfold_ : fold_; }

  int32_t TopLine = 1;
  uint8_t LinesPerPage = 0;
  int32_t LineUnderMouse = 0;
  uint8_t HoveredLine = 0;
  int32_t LineHeight = 0;
  int32_t LineWidth = 0;
  int32_t LineSpacing = 0;
  TSe_WidgetRef<TSe_ScrollButton> ScrollBar;
  int32_t HighlightPicture = -1;
  std::unique_ptr<TRe_TreeLine> RootNode;
  uint32_t HighlightColor = 0xF5BF89;  // Windows colour value, RGB(137, 191, 245)
  bool HighlightOn = true;

 private:
  // The hovered line; false when the mouse lies between lines or below the last whole one.
  bool HoverFromMouse(TSe_HInputDevice& Input);
  void FollowScrollBar();
  void SetBarPosition();
  // The node's line when it is in view, then its shown children's lines; false once the
  // page is full.
  bool DrawLines(TRe_TreeLine& Node, int64_t X, int64_t& Line, int64_t& Y, int Depth);

  TFoldPicture fold_;
  TFoldPicture unfold_;
};

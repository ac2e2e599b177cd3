// The tree list: lines per page, nodes and their placeholder, the line count and lookup,
// paging, clicks that fold and unfold (the icon following a frame later), node clicks, the
// hovered line and the gaps, the attached scroll bar, clearing, and the drawing of lines,
// indents and the highlight.
#include <gtest/gtest.h>

#include "common/ui_harness.h"
#include "list_fixture.h"
#include "ui/se_TreeList.h"

namespace treelist_test {

namespace {

using testing_support::Painting;
using testing_support::UIHarness;
using ui_test::AlphaOver;
using ui_test::kListBackground;

constexpr uint32_t kFoldRgb = 0xC08020;
constexpr uint32_t kUnfoldRgb = 0x2080C0;

TRe_RowRecord Folder() {
  TRe_RowRecord record;
  ClearRowRecord(record);
  record.Icons[1].IconX = 2;
  record.Icons[1].IconY = 2;
  return record;
}

// A leaf keeps its number in text entry 3.
TRe_RowRecord Leaf(int number) {
  TRe_RowRecord record = Folder();
  record.Texts[3].EntryText = std::to_string(number);
  record.Texts[3].TextVisible = false;
  return record;
}

// A tree at (100, 100), 200 x 338 with lines of 32 and spacing 2 (10 per page), made after
// the fold pictures are in the cache.
struct Tree {
  UIHarness h;
  TSe_Form* window;
  TRe_TreeList* tree;
  int32_t fold, unfold;

  Tree() {
    fold = h.AddSolidPicture("Icon_Fold_1", 12, 10, kFoldRgb);
    unfold = h.AddSolidPicture("Icon_Unfold_1", 14, 8, kUnfoldRgb);
    window = &h.OpenWindow<TSe_Form>({0, 0, 600, 500});
    tree = TSe_GrBasic::Create<TRe_TreeList>(*window);
    tree->SetBounds(100, 100, 200, 338, 32, 2);
  }

  // Folders of `children` leaves each.
  void Fill(int folders, int children) {
    for (int f = 1; f <= folders; ++f) {
      ASSERT_EQ(tree->AddNode(Folder(), 1, 0, 0, 0), f);
      for (int c = 1; c <= children; ++c) {
        ASSERT_EQ(tree->AddNode(Leaf(f * 10 + c), 2, f, 0, 0), c);
      }
    }
  }
  TRe_TreeLine& Node(int folder, int child = 0) {
    TRe_TreeLine* node = tree->RootNode->Child(folder);
    return child == 0 ? *node : *node->Child(child);
  }
  void Hover(int32_t x, int32_t y) {
    h.Move(x, y);
    h.Frame();
  }
};

TEST(TreeList, LinesPerPage) {
  Tree s;
  EXPECT_EQ(s.tree->LinesPerPage, 10);  // 9 whole pitches, and 32 left for a last line
  EXPECT_EQ(s.tree->LineWidth, 200);
  s.tree->SetBounds(100, 100, 200, 337, 32, 2);
  EXPECT_EQ(s.tree->LinesPerPage, 9);
  EXPECT_FALSE(s.tree->SetBounds(100, 100, 200, 338, 0, 0));
  EXPECT_EQ(s.tree->LinesPerPage, 0);
  // No pitch: nothing is hovered, nothing divides.
  s.Fill(2, 0);
  s.Hover(150, 150);
  EXPECT_EQ(s.tree->HoveredLine, 0);
}

TEST(TreeList, NodesCountAndLookUpLines) {
  Tree s;
  EXPECT_EQ(s.tree->RootNode->NodeName.str(), "TreeRoof");
  EXPECT_FALSE(s.tree->RootNode->NodeVisible);
  EXPECT_TRUE(s.tree->RootNode->Unfolded);
  s.Fill(3, 4);
  EXPECT_EQ(s.tree->VisibleLineCount(), 3);
  s.Node(2).Unfold();
  EXPECT_EQ(s.tree->VisibleLineCount(), 7);
  EXPECT_EQ(s.tree->NodeAtLine(1), &s.Node(1));
  EXPECT_EQ(s.tree->NodeAtLine(2), &s.Node(2));
  EXPECT_EQ(s.tree->NodeAtLine(3), &s.Node(2, 1));
  EXPECT_EQ(s.tree->NodeAtLine(5), &s.Node(2, 3));
  EXPECT_EQ(s.tree->NodeAtLine(7), &s.Node(3));
  EXPECT_EQ(s.tree->NodeAtLine(8), nullptr);
  EXPECT_EQ(s.tree->NodeAtLine(0), nullptr);
  // Hidden first-level nodes take no line in the lookup.
  s.Node(1).NodeVisible = false;
  EXPECT_EQ(s.tree->NodeAtLine(1), &s.Node(2));

  // Places among siblings, and what cannot be added.
  EXPECT_EQ(s.tree->AddNode(Leaf(1), 2, 1, 2, 0), 2);
  EXPECT_EQ(s.tree->AddNode(Leaf(2), 2, 9, 0, 0), 0);
  EXPECT_EQ(s.tree->AddNode(Leaf(3), 2, 0, 0, 0), 0);
  EXPECT_EQ(s.tree->AddNode(Leaf(4), 2, 1, 9, 0), 0);
  EXPECT_EQ(s.tree->AddNode(Leaf(5), 4, 1, 1, 0), 0);
  EXPECT_EQ(s.tree->AddNode(Leaf(6), 3, 1, 2, 0), 1);
  EXPECT_EQ(s.tree->AddNode(Leaf(7), 3, 1, 9, 0), 0);
  EXPECT_EQ(s.Node(1).ChildCount(), 5);
  EXPECT_EQ(s.Node(1, 2).NodeRecord.Texts[3].EntryText.str(), "1");
  EXPECT_EQ(s.Node(1, 2).OwnerList, s.tree);
  EXPECT_EQ(s.Node(1, 2).GetListOrigin(), (TPoint{100, 100}));
}

TEST(TreeList, AFolderKeepsItsPlaceholderWhenItsLastChildGoes) {
  Tree s;
  s.Fill(1, 2);
  TRe_TreeLine& folder = s.Node(1);
  EXPECT_EQ(folder.ChildNodes.size(), 3u);
  EXPECT_TRUE(folder.DeleteChild(0));
  EXPECT_TRUE(folder.DeleteChild(1));
  EXPECT_FALSE(folder.DeleteChild(1));
  EXPECT_EQ(folder.ChildCount(), 0);
  EXPECT_EQ(folder.ChildNodes.size(), 1u);
  s.Hover(400, 450);
  EXPECT_FALSE(folder.NodeRecord.Icons[1].IconShown);
  // An index out of range adds nothing, but the placeholder is there.
  TRe_TreeLine loose(nullptr);
  EXPECT_EQ(loose.AddChild(Leaf(1), 3), 0);
  EXPECT_EQ(loose.ChildNodes.size(), 1u);
  EXPECT_EQ(loose.GetListOrigin(), (TPoint{0, 0}));
}

TEST(TreeList, PagingWithoutABar) {
  Tree s;
  s.Fill(25, 0);
  s.tree->PageDown();
  EXPECT_EQ(s.tree->TopLine, 11);
  s.tree->PageDown();
  EXPECT_EQ(s.tree->TopLine, 16);
  s.tree->TopLine = 11;
  s.tree->PageUp();
  EXPECT_EQ(s.tree->TopLine, 2);
  s.tree->PageUp();
  EXPECT_EQ(s.tree->TopLine, 1);
  s.tree->ScrollEnd();
  EXPECT_EQ(s.tree->TopLine, 16);
  s.tree->LineDown();
  EXPECT_EQ(s.tree->TopLine, 16);
  s.tree->LineUp();
  EXPECT_EQ(s.tree->TopLine, 15);
  s.tree->ScrollHome();
  EXPECT_EQ(s.tree->TopLine, 1);
  s.tree->LineUp();
  EXPECT_EQ(s.tree->TopLine, 1);

  Tree few;
  few.Fill(4, 0);
  few.tree->PageDown();
  EXPECT_EQ(few.tree->TopLine, 1);
  few.tree->ScrollEnd();
  EXPECT_EQ(few.tree->TopLine, 1);
}

TEST(TreeList, TheBarDrivesTheTopLine) {
  Tree s;
  s.Fill(25, 0);
  auto* bar = TSe_GrBasic::Create<TSe_ScrollButton>(*s.window);
  bar->SetPosition(310, 100);
  bar->SetSize(17, 338);
  s.tree->SetScrollBar(bar);
  EXPECT_EQ(bar->Total, 25);
  EXPECT_EQ(bar->PageSize, 10);
  bar->SetPosition(6);
  s.Hover(400, 450);
  EXPECT_EQ(s.tree->TopLine, 7);
  s.tree->LineDown();
  EXPECT_EQ(bar->Position, 7);
  // Page steps move the top line but not the bar; the next pass puts the bar's line back.
  s.tree->PageDown();
  EXPECT_EQ(s.tree->TopLine, 16);
  EXPECT_EQ(bar->Position, 7);
  s.h.Frame();
  EXPECT_EQ(s.tree->TopLine, 8);

  // The range follows the tree; a top line past the end comes back.
  s.tree->RootNode->DeleteChild(0);
  for (int i = 0; i < 10; ++i) s.tree->RootNode->DeleteChild(0);
  s.h.Frame();
  EXPECT_EQ(bar->Total, 14);
  EXPECT_EQ(s.tree->TopLine, 5);
  EXPECT_EQ(bar->Position, 4);

  // With the mouse between two lines the pass ends before the bar's step.
  bar->SetPosition(2);
  s.Hover(150, 100 + 33);
  EXPECT_EQ(s.tree->TopLine, 5);
  s.Hover(400, 450);
  EXPECT_EQ(s.tree->TopLine, 3);

  s.tree->Clear();
  EXPECT_EQ(s.tree->TopLine, 1);
  EXPECT_EQ(s.tree->RootNode->ChildCount(), 0);
  EXPECT_EQ(bar->Total, 0);
  EXPECT_EQ(bar->Position, 0);
}

TEST(TreeList, ExtremeNumbersNeitherOverflowNorReachOutside) {
  Tree s;
  s.Fill(3, 2);
  auto* bar = TSe_GrBasic::Create<TSe_ScrollButton>(*s.window);
  bar->SetPosition(310, 100);
  bar->SetSize(17, 338);
  s.tree->SetScrollBar(bar);
  for (int32_t position : {INT32_MAX, INT32_MIN, 1}) {
    bar->Position = position;
    s.Hover(150, 110);
    s.h.LeftClick(150, 110);
    s.tree->PageDown();
    s.tree->LineDown();
    s.tree->ScrollEnd();
  }
  s.tree->SetBounds(100, 100, 200, 1 << 20, INT32_MAX, INT32_MAX);
  s.tree->TopLine = INT32_MAX;
  s.tree->PageDown();
  s.tree->LineDown();
  s.Hover(150, 110);
  EXPECT_EQ(s.tree->NodeAtLine(INT32_MAX), nullptr);
  EXPECT_EQ(s.tree->NodeAtLine(INT32_MIN), nullptr);
}

TEST(TreeList, TheHoveredLineSkipsGapsAndLinesPastTheHeight) {
  Tree s;
  s.Fill(12, 0);
  struct Case {
    int32_t m;
    uint8_t line;
  };
  const Case cases[] = {{0, 0}, {1, 1}, {31, 1}, {32, 0}, {33, 0}, {35, 2}, {337, 10}};
  for (const Case& c : cases) {
    s.Hover(150, 100 + c.m);
    EXPECT_EQ(s.tree->HoveredLine, c.line) << c.m;
  }
  s.tree->TopLine = 3;
  s.Hover(150, 100 + 40);
  EXPECT_EQ(s.tree->LineUnderMouse, 4);
  EXPECT_EQ(s.tree->SelectedNode(), &s.Node(4));
  // The tenth line of a shorter list does not lie wholly in it.
  s.tree->SetBounds(100, 100, 200, 330, 32, 2);
  s.Hover(150, 100 + 320);
  EXPECT_EQ(s.tree->HoveredLine, 0);
  EXPECT_EQ(s.tree->SelectedNode(), nullptr);
  // Below the last line of the tree.
  s.tree->TopLine = 10;
  s.Hover(150, 100 + 140);
  EXPECT_EQ(s.tree->HoveredLine, 0);
  EXPECT_EQ(s.tree->LineUnderMouse, 14);
}

TEST(TreeList, ClicksFoldFoldersAndReachLeaves) {
  Tree s;
  s.Fill(3, 4);
  std::vector<int> clicked;
  s.Node(2, 3).OnNodeClick = [&clicked](TRe_TreeLine& node) {
    clicked.push_back(std::stoi(node.NodeRecord.Texts[3].EntryText.str()));
  };
  s.Hover(150, 100 + 34 + 10);  // line 2: folder 2
  s.h.LeftClick(150, 144);
  EXPECT_TRUE(s.Node(2).Unfolded);
  s.Hover(150, 100 + 4 * 34 + 10);  // line 5: its third child
  s.h.LeftClick(150, 246);
  EXPECT_EQ(clicked, (std::vector<int>{23}));
  s.Hover(150, 144);
  s.h.LeftClick(150, 144);
  EXPECT_FALSE(s.Node(2).Unfolded);
  // A handler may rebuild the tree under the click.
  s.Node(1).Unfold();
  s.Node(1, 1).OnNodeClick = [&s](TRe_TreeLine&) {
    s.tree->Clear();
    s.Fill(1, 1);
  };
  s.Hover(150, 144);
  s.h.LeftClick(150, 144);
  EXPECT_EQ(s.tree->VisibleLineCount(), 1);
  s.h.Frame();
}

TEST(TreeListDraw, TheFoldIconFollowsAFrameAfterTheClick) {
  Tree s;
  s.Fill(2, 2);
  s.Hover(400, 450);
  s.h.ClearScreen(kListBackground);
  s.h.Frame();
  // Folder 1's icon entry 1 at (102, 102).
  EXPECT_EQ(s.h.Pixel(102, 102), UIHarness::PixelOf(kFoldRgb));
  TRe_IconEntry& icon = s.Node(1).NodeRecord.Icons[1];
  EXPECT_EQ(icon.IconPicture, s.fold);
  EXPECT_EQ(icon.IconPicWidth, 12);
  EXPECT_EQ(icon.IconPicHeight, 10);

  s.Hover(150, 110);
  s.h.LeftClick(150, 110);
  s.h.ClearScreen(kListBackground);
  s.h.Frame();
  EXPECT_EQ(s.h.Pixel(102, 102), UIHarness::PixelOf(kFoldRgb));
  EXPECT_EQ(icon.IconPicture, s.unfold);
  EXPECT_EQ(icon.IconPicWidth, 14);
  s.h.ClearScreen(kListBackground);
  s.h.Frame();
  EXPECT_EQ(s.h.Pixel(102, 102), UIHarness::PixelOf(kUnfoldRgb));
  EXPECT_EQ(s.h.Pixel(115, 102), UIHarness::PixelOf(kUnfoldRgb));
  // Leaves have no fold icon.
  EXPECT_FALSE(s.Node(1, 1).NodeRecord.Icons[1].IconShown);
}

TEST(TreeListDraw, LinesIndentsAndTheHighlight) {
  Tree s;
  s.tree->SetHighlightPicture("none_such");
  EXPECT_EQ(s.tree->HighlightPicture, -1);
  s.Fill(2, 2);
  s.Node(1).IndentX = 4;
  s.Node(1, 2).IndentX = 20;
  s.Node(1).Unfold();
  s.Node(1, 2).NodeVisible = false;
  for (int c = 1; c <= 2; ++c) {
    TRe_TextEntry& text = s.Node(1, c).NodeRecord.Texts[1];
    text.EntryText = "ab";
    text.TextCellWidth = 100;
    text.EntryColor = 0xF800;
  }
  s.Node(1, 1).IndentX = 10;
  s.Node(2).NodeRecord.Texts[2].EntryText = "c";
  s.Node(2).NodeRecord.Texts[2].TextCellWidth = 100;
  s.Node(2).NodeRecord.Texts[2].EntryColor = 0x07E0;
  s.Node(2).NodeRecord.Texts[2].EntryStyle = 2;  // the tree draws every text plain
  s.Hover(150, 100 + 34 + 10);                   // line 2
  s.h.ClearScreen(kListBackground);
  s.h.Frame();

  Painting p({90, 90, 320, 250}, kListBackground);
  // The hovered line, alpha-filled at 100 without a highlight picture.
  p.Fill(Bounds(100, 134, 200, 32), AlphaOver(kListBackground, s.tree->HighlightColor, 100));
  p.Fill(Bounds(106, 102, 14, 8), UIHarness::PixelOf(kUnfoldRgb));  // open folder 1, indent 4
  p.Fill(Bounds(114, 134, 16, 15), 0xF800);                         // its child at 4 + 10
  p.Fill(Bounds(102, 170, 12, 10), UIHarness::PixelOf(kFoldRgb));   // folder 2 on line 3
  p.Fill(Bounds(100, 168, 8, 15), 0x07E0);
  EXPECT_EQ(s.h.Differences(p), "");

  // From the second line on: the first line is not drawn.
  s.tree->TopLine = 2;
  s.Hover(400, 450);
  s.h.ClearScreen(kListBackground);
  s.h.Frame();
  EXPECT_EQ(s.h.Pixel(114, 100), 0xF800);
  EXPECT_EQ(s.h.Pixel(106, 102), kListBackground);
}

TEST(TreeListDraw, TheHighlightPictureIsTiledIntoTheHoveredLine) {
  Tree s;
  s.h.AddSolidPicture("Icon_BlueNet32x32_1", 32, 32, 0x203080);
  s.tree->SetHighlightPicture("Icon_BlueNet32x32_1");
  s.Fill(3, 0);
  s.Hover(150, 100 + 34 + 10);
  s.h.ClearScreen(kListBackground);
  s.h.Frame();
  Painting p({90, 130, 320, 170}, kListBackground);
  p.Fill(Bounds(100, 134, 200, 32), UIHarness::PixelOf(0x203080));
  EXPECT_EQ(s.h.Differences(p), "");
  s.tree->HighlightOn = false;
  s.h.ClearScreen(kListBackground);
  s.h.Frame();
  EXPECT_EQ(s.h.Pixel(150, 140), kListBackground);
}

// A window's own node class: the tree's nodes are all of it.
class RecipeLine : public TRe_TreeLine {
 public:
  using TRe_TreeLine::TRe_TreeLine;
  std::unique_ptr<TRe_TreeLine> NewNode(TRe_TreeList* list) const override {
    return std::make_unique<RecipeLine>(list);
  }
};

TEST(TreeList, NodesAreMadeOfTheTreesNodeClass) {
  UIHarness h;
  auto& window = h.OpenWindow<TSe_Form>({0, 0, 300, 300});
  auto* tree = TSe_GrBasic::Create<TRe_TreeList>(window, &NewTreeLine<RecipeLine>);
  tree->AddNode(Folder(), 1, 0, 0, 0);
  tree->AddNode(Leaf(1), 2, 1, 0, 0);
  EXPECT_NE(dynamic_cast<RecipeLine*>(tree->RootNode.get()), nullptr);
  EXPECT_NE(dynamic_cast<RecipeLine*>(tree->RootNode->Child(1)), nullptr);
  EXPECT_NE(dynamic_cast<RecipeLine*>(tree->RootNode->Child(1)->Child(1)), nullptr);
  EXPECT_NE(dynamic_cast<RecipeLine*>(tree->RootNode->Child(1)->ChildNodes[0].get()), nullptr);
}

}  // namespace

}  // namespace treelist_test

// The widget base: tree and ownership, positions, the render pass, hit tests, event guards,
// drawing and the hint box.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/recording_widgets.h"
#include "common/ui_harness.h"
#include "ui/se_UI.h"
#include "ui/ui_display.h"

namespace widget_test {

namespace {

using testing_support::RectText;
using testing_support::UIHarness;
using ui_test::Log;

// Pictures are built from 32-bit colours, while the back surface is read as 16-bit pixels, so a
// colour that is both drawn and checked needs both forms.
constexpr uint32_t kRedRgb = 0xFF0000;
constexpr uint32_t kBlueRgb = 0x0000FF;
constexpr uint32_t kClear = UIHarness::kTransparent;
const uint16_t kRed = UIHarness::PixelOf(kRedRgb);
const uint16_t kBlue = UIHarness::PixelOf(kBlueRgb);
constexpr uint16_t kWhite = 0xFFFF;

// A widget that notes its destruction.
class Mortal : public TSe_GrBasic {
 public:
  Mortal(Log& log, std::string id) : log_(log), id_(std::move(id)) {}
  // Writes into a log held by reference, so the log must outlive the widget. The order of the
  // entries is the order of destruction.
  ~Mortal() override { log_.push_back(id_); }

 private:
  Log& log_;
  std::string id_;
};

TEST(WidgetTree, DefaultsAndPictureSettings) {
  UIHarness h;
  const int32_t skin = h.AddSolidPicture("skin", 40, 40, kRedRgb);
  ASSERT_GE(skin, 0);
  TSe_GrBasic w;
  EXPECT_EQ(w.Name, "Tse_GrBasic");
  EXPECT_TRUE(w.Visible);
  EXPECT_TRUE(w.PixelHit);
  EXPECT_EQ(w.PicIndex, -1);
  EXPECT_EQ(w.TextColor, 65535);

  // With the source flag false the last four arguments are ignored: 7, 8, 9, 9 are passed, yet the
  // source rectangle becomes 0, 0 and the drawn size 20 x 10. The next call passes true and keeps
  // its 7, 8, 9, 3.
  w.SetPicture("skin", 5, 6, 20, 10, false, 7, 8, 9, 9);
  EXPECT_EQ(w.PicIndex, skin);
  EXPECT_FALSE(w.UseSrcRect);
  EXPECT_EQ(RectText({w.SrcX, w.SrcY, w.SrcW, w.SrcH}), "0,0,20,10");
  w.SetPicture("skin", 5, 6, 20, 10, true, 7, 8, 9, 3);
  EXPECT_TRUE(w.UseSrcRect);
  EXPECT_EQ(RectText({w.SrcX, w.SrcY, w.SrcW, w.SrcH}), "7,8,9,3");
  // A name with no registered picture resets the index to -1 and does not keep the earlier
  // picture.
  w.SetPicture("nothing", 0, 0, 1, 1, false, 0, 0, 0, 0);
  EXPECT_EQ(w.PicIndex, -1);

  w.SetHint("abc");
  EXPECT_TRUE(w.HasHint);
  w.SetHint("");
  EXPECT_FALSE(w.HasHint);
}

TEST(WidgetTree, OwnershipAndRemoval) {
  Log log;
  {
    // The root lives in an inner block so that the whole tree is destroyed before the log is
    // compared.
    TSe_GrBasic root;
    auto* a = TSe_GrBasic::Create<Mortal>(root, log, "a");
    TSe_GrBasic::Create<Mortal>(root, log, "b");
    auto* c = TSe_GrBasic::Create<Mortal>(*a, log, "c");
    EXPECT_EQ(root.ChildCount, 2);
    EXPECT_EQ(c->Parent, a);
    EXPECT_EQ(c->GetRootWindow(), &root);

    // Not a child: list and widget stay as they are.
    EXPECT_EQ(root.RemoveChild(c), nullptr);
    EXPECT_EQ(c->Parent, a);
    EXPECT_EQ(root.ChildCount, 2);

    // Removal hands ownership to the caller and clears the parent link. The widget stays alive
    // because the returned owner holds it; dropping that result would destroy it.
    TSe_Owned<> taken = a->RemoveChild(c);
    EXPECT_EQ(taken.get(), c);
    EXPECT_EQ(c->Parent, nullptr);
    EXPECT_EQ(a->ChildCount, 0);
    // Adding appends, so c is now the third child of the root, after a and b. That is why it comes
    // first in the destruction log below.
    root.AddChild(std::move(taken));
    EXPECT_EQ(root.ChildCount, 3);
  }
  // Children go from the last to the first.
  EXPECT_EQ(log, (Log{"c", "b", "a"}));
}

TEST(WidgetTree, PositionsAreRelativeToTheParent) {
  TSe_GrBasic window;
  window.SetPosition(100, 50);
  auto* panel = TSe_GrBasic::Create<TSe_GrBasic>(window);
  panel->SetPosition(10, 20);
  auto* button = TSe_GrBasic::Create<TSe_GrBasic>(*panel);
  button->SetPosition(3, 4);
  button->SetSize(31, 11);

  EXPECT_EQ(window.GetParentOrigin(), (TPoint{0, 0}));
  // The origin sums the ancestors' positions without the widget's own: 100 + 10 = 110 and 50 + 20
  // = 70. The screen position adds the button's 3 and 4, and the size 31 x 11 then gives the
  // exclusive edges 144 and 85.
  EXPECT_EQ(button->GetParentOrigin(), (TPoint{110, 70}));
  EXPECT_EQ(button->GetScreenPos(), (TPoint{113, 74}));
  EXPECT_EQ(RectText(button->GetScreenRect()), "113,74,144,85");
  // Edges and centre are relative to the parent, not to the screen: 3 + 31 = 34 and 4 + 11 = 15.
  // The centre halves the size in whole numbers: 3 + 15 = 18 and 4 + 5 = 9.
  EXPECT_EQ(button->GetRight(), 34);
  EXPECT_EQ(button->GetBottom(), 15);
  EXPECT_EQ(button->GetCentreX(), 18);
  EXPECT_EQ(button->GetCentreY(), 9);
}

TEST(WidgetRender, HiddenWidgetHidesItsWholeSubtree) {
  UIHarness h;
  Log log;
  auto& window = h.AddWindow<ui_test::Widget>(log, "window");
  window.SetSize(200, 200);
  auto* panel = TSe_GrBasic::Create<ui_test::Widget>(window, log, "panel");
  panel->SetSize(100, 100);
  auto* child = TSe_GrBasic::Create<ui_test::Widget>(*panel, log, "child");
  child->SetSize(50, 50);

  // The point lies inside all three nested widgets, and the innermost one must become the stop
  // object.
  h.Move(10, 10);
  h.Frame();
  EXPECT_EQ(h.input.FStopObject, child);
  EXPECT_TRUE(child->Hovered);

  panel->Visible = false;
  // Drops the entries of the first frame, so that the log below shows the second frame alone: the
  // hidden panel still gets its Render call, but neither its Process nor anything of its child
  // follows.
  log.clear();
  h.Frame();
  EXPECT_EQ(h.input.FStopObject, &window);
  EXPECT_EQ(log, (Log{"window.Process", "window.Render", "panel.Render"}));
  // Not rendered: keeps the flags of its last pass.
  EXPECT_TRUE(child->Hovered);
}

TEST(WidgetRender, FirstAddedSiblingIsDrawnOnTopAndWins) {
  UIHarness h;
  h.AddSolidPicture("red", 50, 50, kRedRgb);
  h.AddSolidPicture("blue", 50, 50, kBlueRgb);
  auto& window = h.AddWindow<TSe_GrBasic>();
  window.SetSize(300, 300);
  auto* first = TSe_GrBasic::Create<TSe_GrBasic>(window);
  first->SetPicture("red", 10, 10, 50, 50, false, 0, 0, 0, 0);
  auto* second = TSe_GrBasic::Create<TSe_GrBasic>(window);
  // The two squares cover 10 to 59 and 30 to 79 each way, so (40, 40) lies in both and (70, 70) in
  // the second alone.
  second->SetPicture("blue", 30, 30, 50, 50, false, 0, 0, 0, 0);

  h.Move(40, 40);
  // Focus is given to the widget that loses the hit test, which shows that the Focused flag
  // follows the input's focused object and not the cursor.
  h.input.FFocusedObject = second;
  h.Frame();
  EXPECT_EQ(h.Pixel(40, 40), kRed);
  EXPECT_EQ(h.Pixel(70, 70), kBlue);
  EXPECT_EQ(h.input.FStopObject, first);
  EXPECT_TRUE(second->Focused);
  EXPECT_FALSE(first->Focused);
}

TEST(WidgetHitTest, TransparentPixelsFallThroughWhenPixelHitIsOn) {
  UIHarness h;
  // A 10 x 10 picture whose left half is transparent.
  std::vector<uint32_t> pixels(100, kRedRgb);
  // Clears columns 0 to 4 of each row; columns 5 to 9 stay red.
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 5; ++x) pixels[y * 10 + x] = kClear;
  h.AddPicture("half", 10, 10, pixels);
  auto& back = h.AddWindow<TSe_GrBasic>();
  back.SetSize(100, 100);
  // Among windows the later one is in front, the reverse of the order among child widgets, where
  // the first added is on top.
  auto& front = h.AddWindow<TSe_GrBasic>();
  front.SetPicture("half", 20, 20, 10, 10, false, 0, 0, 0, 0);

  struct Case {
    bool pixelHit;
    int32_t x;
    TSe_GrBasic* expected;
  };
  // The picture starts at x = 20, so a cursor at 22 meets its transparent column 2 and one at 27
  // its red column 7. With the pixel test off, column 2 counts as a hit too.
  for (const Case& c : {Case{true, 22, &back}, Case{true, 27, &front}, Case{false, 22, &front}}) {
    front.PixelHit = c.pixelHit;
    h.Move(c.x, 25);
    h.Frame();
    EXPECT_EQ(h.input.FStopObject, c.expected) << c.pixelHit << " " << c.x;
  }
  // Without its picture the rectangle alone decides; right and bottom edges are outside.
  front.PicIndex = -1;
  front.PixelHit = true;
  EXPECT_TRUE(front.HitTest(20, 20));
  EXPECT_TRUE(front.HitTest(29, 29));
  EXPECT_FALSE(front.HitTest(30, 25));
  EXPECT_FALSE(front.HitTest(25, 30));
}

TEST(WidgetEvents, FireInOrderWithTagOnlyWhileWidgetAndRootAreVisible) {
  Log log;
  TSe_GrBasic window;
  auto* button = TSe_GrBasic::Create<TSe_GrBasic>(window);
  button->Tag = 7;
  button->OnMouseUp = [&] { log.push_back("up"); };
  button->OnMouseUpTag = [&](int32_t tag) { log.push_back("upTag" + std::to_string(tag)); };
  button->OnMouseDownTag = [&](int32_t tag) { log.push_back("downTag" + std::to_string(tag)); };
  button->OnRightMouseDown = [&] { log.push_back("rdown"); };
  button->OnRightMouseUpTag = [&](int32_t tag) { log.push_back("rupTag" + std::to_string(tag)); };
  button->OnDblClickTag = [&](int32_t tag) { log.push_back("dbl" + std::to_string(tag)); };
  button->OnWheelUp = [&] { log.push_back("wheelUp"); };
  button->OnWheelDown = [&] { log.push_back("wheelDown"); };

  // Sends each event once, straight to the button, without the input's hit test. Events with just
  // one of the two handler kinds set show that the other may stay empty.
  auto fireAll = [&] {
    bool handled = false;
    button->MouseDown(ssLeft, 0, 0);
    button->MouseUp(0, 0, 0);
    button->RightMouseDown(ssRight, 0, 0);
    button->RightMouseUp(0, 0, 0);
    button->DblClick();
    button->WheelUp(0, {}, handled);
    button->WheelDown(0, {}, handled);
  };
  fireAll();
  // Where both handlers are set, as for the left button's release, the plain one runs before the
  // one that takes the tag.
  EXPECT_EQ(log,
            (Log{"downTag7", "up", "upTag7", "rdown", "rupTag7", "dbl7", "wheelUp", "wheelDown"}));

  log.clear();
  // The button's own flag is still true here, so silence proves that the guard also looks at the
  // root. The second round swaps the two flags to test the button's own.
  window.Visible = false;
  fireAll();
  button->Visible = true;
  EXPECT_TRUE(log.empty());
  window.Visible = true;
  button->Visible = false;
  fireAll();
  EXPECT_TRUE(log.empty());
}

TEST(WidgetDraw, PictureWholeFromSourceOrStretched) {
  UIHarness h;
  // 4 x 2 picture: columns 0-1 red, 2-3 blue.
  h.AddPicture("strip", 4, 2,
               {kRedRgb, kRedRgb, kBlueRgb, kBlueRgb, kRedRgb, kRedRgb, kBlueRgb, kBlueRgb});
  auto& window = h.AddWindow<TSe_GrBasic>();
  window.SetPosition(100, 100);

  auto* whole = TSe_GrBasic::Create<TSe_GrBasic>(window);
  whole->SetPicture("strip", 0, 0, 4, 2, false, 0, 0, 0, 0);
  auto* cut = TSe_GrBasic::Create<TSe_GrBasic>(window);
  // Takes source columns 2 and 3, which are blue. Were the source rectangle ignored, the red
  // column 0 would show at x = 110.
  cut->SetPicture("strip", 10, 0, 2, 2, true, 2, 0, 2, 2);
  auto* stretched = TSe_GrBasic::Create<TSe_GrBasic>(window);
  stretched->SetPicture("strip", 20, 0, 2, 2, true, 2, 0, 2, 2);
  // Enlarges the 2 x 2 source to 32 x 32 whatever the size set, so the picture covers x 120 to 151
  // and 152 stays background.
  stretched->StretchTo32 = true;
  h.Frame();

  EXPECT_EQ(h.Pixel(100, 100), kRed);
  EXPECT_EQ(h.Pixel(103, 101), kBlue);
  EXPECT_EQ(h.Pixel(110, 100), kBlue);
  EXPECT_EQ(h.Pixel(112, 100), 0);
  EXPECT_EQ(h.Pixel(120, 100), kBlue);
  EXPECT_EQ(h.Pixel(151, 131), kBlue);
  EXPECT_EQ(h.Pixel(152, 100), 0);
}

TEST(WidgetDraw, ARunOfPiecesDrawsThePiecesThatReachTheScreen) {
  UIHarness h;
  // 3 x 2 piece: red, a transparent hole, blue.
  const int32_t pic =
      h.AddPicture("piece", 3, 2, {kRedRgb, kClear, kBlueRgb, kBlueRgb, kRedRgb, kClear});
  struct Case {
    const char* what;
    int32_t x, y, count;
    bool downwards;
  };
  // The starts are chosen so that the screen edge cuts a piece or falls between two. From -7 in
  // steps of 3, copy 2 covers -1 to 1 and is cut; from 790, copy 3 starts at 799 and shows one
  // column. From -3000 the first visible copy is number 1000, at x = 0.
  const Case cases[] = {
      {"rightwards", 10, 10, 5, false},
      {"downwards", 10, 10, 5, true},
      {"from left of the screen", -7, 40, 6, false},
      {"from above the screen", 50, -5, 6, true},
      {"past the right edge", 790, 60, 9, false},
      {"past the bottom", 70, 594, 9, true},
      {"a huge count", -3000, 80, 1 << 20, false},
      {"none", 90, 90, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A background that is neither black nor a piece colour makes a hole that was wrongly painted
    // visible.
    h.ClearScreen(0x1234);
    DrawPicRun(pic, {0, 0, 3, 2}, c.x, c.y, c.count, c.downwards);
    // The reference is drawn on the same surface, so the result of the run must be copied out
    // first.
    std::vector<uint16_t> run(h.back.Pixels, h.back.Pixels + 800 * 600);
    h.ClearScreen(0x1234);
    // The copies one by one, those off the screen too (they draw nothing); the huge run's
    // copies past the first 2,000 lie beyond the right edge.
    for (int32_t i = 0; i < std::min(c.count, 2000); ++i) {
      // Neighbouring copies are one piece apart: 2 pixels down or 3 pixels across.
      const int32_t at = i * (c.downwards ? 2 : 3);
      DrawPicPiece(pic, {0, 0, 3, 2}, c.downwards ? c.x : c.x + at, c.downwards ? c.y + at : c.y);
    }
    EXPECT_TRUE(std::equal(run.begin(), run.end(), h.back.Pixels));
  }
}

// A run that starts as far up as a position goes and reaches the screen only after 2^30 copies:
// the copies that reach it are those of a run from the top.
TEST(WidgetDraw, ARunFromTheFarEdgeDrawsTheCopiesThatReachTheScreen) {
  UIHarness h;
  const int32_t pic =
      h.AddPicture("piece", 3, 2, {kRedRgb, kClear, kBlueRgb, kBlueRgb, kRedRgb, kClear});
  h.ClearScreen(0x1234);
  // Copy 2^30 lies 2^30 x 2 = 2^31 pixels below the start, which is exactly y = 0. That offset no
  // longer fits a signed 32-bit number, so the arithmetic for skipping copies needs a wider type.
  // The 400 copies left cover 800 rows, more than the 600 of the screen.
  DrawPicRun(pic, {0, 0, 3, 2}, 20, INT32_MIN, (1 << 30) + 400, true);
  std::vector<uint16_t> run(h.back.Pixels, h.back.Pixels + 800 * 600);
  h.ClearScreen(0x1234);
  DrawPicRun(pic, {0, 0, 3, 2}, 20, 0, 400, true);
  EXPECT_TRUE(std::equal(run.begin(), run.end(), h.back.Pixels));
}

// The window's position and hint length go in; the expected box, with exclusive right and bottom
// edges, and the top left corner of the text come out.
struct HintCase {
  const char* what;
  int32_t left, top;
  size_t hintBytes;
  TRect box;
  TPoint text;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. Without it a failure would show the parameter as raw bytes.
void PrintTo(const HintCase& c, std::ostream* os) {
  *os << c.what;
}

class HintBox : public ::testing::TestWithParam<HintCase> {};

TEST_P(HintBox, IsPlacedOnScreen) {
  const HintCase& c = GetParam();
  UIHarness h;
  auto& window = h.AddWindow<TSe_GrBasic>();
  window.SetPosition(c.left, c.top);
  window.SetSize(20, 20);
  window.SetHint(std::string(c.hintBytes, 'x'));
  h.ClearScreen(0);
  // The cursor must be inside the 20 x 20 window, since the hint is drawn for a hovered widget.
  h.Move(c.left + 1, c.top + 1);
  h.Frame();

  // The text (solid glyph blocks here, in white) starts at the text position.
  EXPECT_EQ(h.Pixel(c.text.X, c.text.Y), kWhite);
  // Glyphs are 8 pixels wide, so this is the last column of the third glyph, or of the last one in
  // a shorter hint. Without the limit the 100-byte case would read x = 113 + 800 - 1 = 912, beyond
  // the screen.
  EXPECT_EQ(h.Pixel(c.text.X + 8 * static_cast<int32_t>(std::min<size_t>(c.hintBytes, 3)) - 1,
                    c.text.Y + 14),
            kWhite);
  EXPECT_NE(h.Pixel(c.text.X - 1, c.text.Y), kWhite);
  EXPECT_NE(h.Pixel(c.text.X, c.text.Y - 1), kWhite);

  // Frame pixels in the pen colour 0x800000 (dark blue), fill over black at alpha 200.
  const uint16_t frame = WinColorToPixel(0x800000, false);
  const uint16_t inside = h.Pixel(c.box.Left + 1, c.box.Top + 1);
  EXPECT_EQ(h.Pixel(c.box.Left, c.box.Top), frame);
  // The box that is too wide ends at 809, so its right frame cannot be read from an 800-pixel row.
  if (c.box.Right <= 800) {
    EXPECT_EQ(h.Pixel(c.box.Right - 1, c.box.Bottom - 1), frame);
  }
  EXPECT_NE(inside, frame);
  EXPECT_NE(inside, 0);
  if (c.box.Left > 0) {
    EXPECT_EQ(h.Pixel(c.box.Left - 1, c.box.Top + 1), 0);
  }
  if (c.box.Right < 800) {
    EXPECT_EQ(h.Pixel(c.box.Right, c.box.Top + 1), 0);
  }
  EXPECT_EQ(h.Pixel(c.box.Left + 1, c.box.Bottom), 0);
}

// The box is 8 pixels per byte plus 7 wide and 23 high: 39 for 4 bytes, 87 for 10. At left 750 it
// would end at 749 + 87 = 836, so it moves to 798 - 87 = 711. At top 10 there is no room for it 26
// pixels higher, so it goes below, at 34.
INSTANTIATE_TEST_SUITE_P(
    Cases, HintBox,
    ::testing::Values(HintCase{"plain", 100, 100, 4, {99, 74, 99 + 39, 97}, {102, 78}},
                      // 100 bytes: 807 wide, moved left to end at 798, then right to start at 2.
                      HintCase{"too wide", 100, 100, 100, {2, 74, 809, 97}, {113, 78}},
                      HintCase{"at the right", 750, 100, 10, {711, 74, 798, 97}, {714, 78}},
                      HintCase{"at the top", 100, 10, 4, {99, 34, 138, 57}, {102, 38}}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in these names and needs them
      // unique, so a new case's description may add spaces but no other punctuation.
      std::string name = info.param.what;
      for (char& ch : name)
        if (ch == ' ') ch = '_';
      return name;
    });

TEST(HintBox, AlphaFillBlendsTheHintColourOverTheScreen) {
  UIHarness h;
  auto& window = h.AddWindow<TSe_GrBasic>();
  window.SetPosition(100, 100);
  window.SetSize(20, 20);
  window.SetHint("x");
  h.Move(101, 101);
  h.Frame();
  // 0xF98B3D: red 0x3D, green 0x8B, blue 0xF9 -> 565 channels 7, 34, 31; at 200/255 over
  // black, rounded: 5, 27, 24.
  const uint16_t expected = 5 << 11 | 27 << 5 | 24;
  // This point lies between the frame at x = 99 and the text at x = 102, so it shows the fill
  // alone.
  EXPECT_EQ(h.Pixel(100, 80), expected);
}

TEST(HintBox, NotDrawnForCompoundFormOrHiddenOrEmptyHint) {
  UIHarness h;
  auto& window = h.AddWindow<TSe_GrBasic>();
  window.SetSize(20, 20);
  window.SetPosition(100, 100);
  window.SetHint("x");
  window.Name = "TRe_CompoundForm";
  h.Move(101, 101);
  h.Frame();
  // The first point would be text and the second fill, so together they show that neither part was
  // drawn.
  EXPECT_EQ(h.Pixel(102, 78), 0);
  EXPECT_EQ(h.Pixel(100, 80), 0);

  window.Name = "Form";
  // Empties the text directly and not through SetHint, so that the empty text itself has to
  // prevent the drawing.
  window.Hint.clear();
  h.Frame();
  EXPECT_EQ(h.Pixel(102, 78), 0);

  window.Hint = "x";
  window.Visible = false;
  // Called directly, because a frame might skip the hidden window before its hint is ever
  // considered.
  window.DrawHint();
  EXPECT_EQ(h.Pixel(102, 78), 0);
}

TEST(HintBox, WithoutADrawableDisplayOnlyTheTextIsDrawn) {
  UIHarness h;
  // Must come after the harness is set up and before the frame, which reads the flag when it draws
  // the hint.
  UIDisplay.CanDraw = false;
  auto& window = h.AddWindow<TSe_GrBasic>();
  window.SetSize(20, 20);
  window.SetPosition(100, 100);
  window.SetHint("x");
  h.Move(101, 101);
  h.Frame();
  EXPECT_EQ(h.Pixel(102, 78), kWhite);
  EXPECT_EQ(h.Pixel(100, 80), 0);
}

TEST(BackSurface, CanvasRectangleWithPenAndBrush) {
  Twb_PlainPic s;
  s.SetSize(20, 20);
  auto clear = [&] { std::fill(s.Pixels, s.Pixels + 400, 0); };
  clear();
  auto at = [&](int x, int y) { return s.Pixels[y * 20 + x]; };
  // These colours keep red in the low byte, as Windows colour values do, so 0x0000FF is red and
  // becomes 0xF800.
  const uint16_t pen = WinColorToPixel(0x0000FF, false);
  const uint16_t brush = WinColorToPixel(0x00FF00, false);
  EXPECT_EQ(pen, 0xF800);
  EXPECT_EQ(brush, 0x07E0);

  // Right and bottom are exclusive: the rectangle 2, 2, 8, 6 has its last pen pixel at (7, 5), and
  // the brush fills the inside from (3, 3) to (6, 4).
  CanvasRectangle(s, false, {2, 2, 8, 6}, 0x0000FF, 1, 0x00FF00);
  EXPECT_EQ(at(2, 2), pen);
  EXPECT_EQ(at(7, 5), pen);
  EXPECT_EQ(at(8, 5), 0);
  EXPECT_EQ(at(7, 6), 0);
  EXPECT_EQ(at(3, 3), brush);
  EXPECT_EQ(at(6, 4), brush);

  // A pen of width 2 straddles the outline; an empty brush leaves the inside.
  clear();
  CanvasRectangle(s, false, {5, 5, 10, 10}, 0x0000FF, 2, std::nullopt);
  EXPECT_EQ(at(4, 4), pen);
  EXPECT_EQ(at(5, 5), pen);
  EXPECT_EQ(at(6, 6), 0);
  EXPECT_EQ(at(10, 10), pen);
  EXPECT_EQ(at(11, 11), 0);

  // Clipped at the edges, no write outside.
  CanvasRectangle(s, false, {-5, -5, 30, 30}, 0x0000FF, 1, 0x00FF00);
  EXPECT_EQ(at(0, 0), brush);
}

}  // namespace

}  // namespace widget_test

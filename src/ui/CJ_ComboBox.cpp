/*
 * Turns a single-line editor into a box of recent entries by joining it to three child parts: an
 * arrow button, a list and a scroll bar. Setup places the parts from the editor's Width and
 * Height, so those must be set first, and the list copies its height from the bar, which is
 * therefore sized before it. After that, callbacks from the arrow and the list open, close or
 * pick, and Draw checks the focus on each pass and closes the list once it has left the parts.
 */
#include "ui/CJ_ComboBox.h"

#include "graphics/se_BmpCacheAndDraw.h"
#include "ui/Se_HInput.h"
#include "ui/ui_display.h"

namespace {

constexpr uint16_t kListTextColor = 2113;
constexpr uint32_t kListHighlight = 0x00FFFF;  // RGB(255, 255, 0), 0x00BBGGRR
constexpr int32_t kThumbInset = 3;
constexpr int32_t kThumbCap = 7;
constexpr int32_t kArrowLength = 16;

struct TPicSize {
  int32_t Width = 0;
  int32_t Height = 0;
};

TPicSize SizeOf(int32_t Pic) {
  // Without a cache or a picture the size is 0 x 0, so callers go on with zero sizes instead of
  // asking the cache for picture -1.
  if (Pic == -1 || CachePicDB == nullptr) return {};
  return {CachePicDB->GetPicWidth(Pic), CachePicDB->GetPicHeight(Pic)};
}

}  // namespace

TCJ_ComboBox::TCJ_ComboBox() {
  DropBar = Create<TSe_ScrollButton>(*this);
  DropBar->SetVisible(false);
  ArrowButton = Create<TSe_FixedButton>(*this);
  DropList = Create<TSe_SelectText>(*this);
  DropList->SetVisible(false);
  if (CachePicDB == nullptr) return;
  // The picture is tried twice, as it always was.
  for (int attempt = 0; attempt < 2 && BackPicture == -1; ++attempt) {
    // The loop ends at the first attempt that yields an index. If BackPicture is still -1
    // afterwards, Draw fills DropRect instead.
    CachePicDB->LoadBmpFile(kBackFolder, kBackPicture, true, 0);
    BackPicture = CachePicDB->GetPicIndex(kBackPicture);
  }
}

void TCJ_ComboBox::Setup(const std::string& ArrowPicture, int32_t AArrowDX, int32_t AArrowDY,
                         const std::string& ThumbPicture, const std::string& RailPicture,
                         int32_t ABarDX, int32_t ABarDY) {
  ArrowDX = AArrowDX;
  ArrowDY = AArrowDY;
  SetArrowPicture(ArrowPicture);
  BarDX = ABarDX;
  BarDY = ABarDY;
  SetScrollPictures(ThumbPicture, RailPicture);
  SetDropRect(DropBar->Height);
  SetupList();
}

// The parts' places are given from the combo box's own corner.
void TCJ_ComboBox::SetArrowPicture(const std::string& PicName) {
  const std::string name = PicName.empty() ? kArrowPicture : PicName;
  const TPicSize size = SizeOf(CachePicIndex(name));
  // The three states are stacked, so one is a third of the height: a picture 48 pixels high gives
  // rows of 16.
  const int32_t row = size.Height / 3;
  ArrowButton->SetPicture(name, Width + ArrowDX, ArrowDY, size.Width, row, true, 0, 0, size.Width,
                          row);
  ArrowButton->OnMouseUp = [this] { ToggleList(); };
}

void TCJ_ComboBox::SetScrollPictures(const std::string& ThumbName, const std::string& RailName) {
  const std::string thumb = ThumbName.empty() ? kThumbPicture : ThumbName;
  const std::string rail = RailName.empty() ? kRailPicture : RailName;
  const TPicSize thumbSize = SizeOf(CachePicIndex(thumb));
  // Here the states lie side by side, so the width is divided by three and the height is kept
  // whole.
  DropBar->SetThumbPicture(thumb, 0, 0, thumbSize.Width / 3, thumbSize.Height);
  const TPicSize railSize = SizeOf(CachePicIndex(rail));
  DropBar->SetPicture(rail, Width + BarDX, Height + BarDY, BarWidth, DropHeight, true, 0, 0,
                      railSize.Width, railSize.Height);
  DropBar->ThumbInset = kThumbInset;
  DropBar->SetEdgeSizes(kThumbCap, kArrowLength);
  DropBar->CanFocus = false;
}

void TCJ_ComboBox::SetupList() {
  DropList->RowSpacing = 0;
  DropList->SetBounds(1, Height + ListDY, Width - 2, DropBar->Height);
  DropList->Name = "TextList";
  DropList->ShowIcons = false;
  DropList->SetTextColor(kListTextColor);
  DropList->HighlightColor = kListHighlight;
  DropList->ShadowedText = false;
  DropList->ShowFrame = false;
  DropList->HoverHighlight = false;
  DropList->SetScrollBar(DropBar);
  DropList->OnSelect = [this](int32_t Index) { PickItem(Index); };
  // RemoveItem is virtual, so a right click reaches the override of a derived box.
  DropList->OnRightClick = [this](int32_t Index) { RemoveItem(Index); };
}

void TCJ_ComboBox::SetDropRect(int32_t AHeight) {
  DropRect = Bounds(Left, Top - Height, Width, AHeight);
}

void TCJ_ComboBox::ToggleList() {
  if (DropList->GetCount() == 0) return;
  const bool open = !DropList->Visible;
  DropList->SetVisible(open);
  DropList->HoverHighlight = open;
  DropList->ScrollToTop();
  // FitList has to come after this, because it hides the bar again for a short list. On closing it
  // returns at once, the list being invisible by then.
  DropBar->SetVisible(open);
  FitList();
}

void TCJ_ComboBox::FitList() {
  if (!DropList->Visible) return;
  const int32_t rows = DropList->GetCount();
  if (rows >= kRowsWithoutBar) {
    SetDropRect(DropHeight);
    return;
  }
  DropBar->SetVisible(false);
  // Three rows take 3 * 20 + 2 = 62 pixels, which equals the default DropHeight, so the area stops
  // growing there and longer lists scroll.
  SetDropRect(rows * kRowPitch + 2);
}

void TCJ_ComboBox::PickItem(int32_t Index) {
  SetText(DropList->GetItem(Index));
  ToggleList();
  if (Handler != nullptr) Handler->InputDevice.SetFocusObject(this);
}

void TCJ_ComboBox::AddRecent(const std::string& Text) {
  // Room is made before the insert, so a full list keeps its size: with five entries a new text
  // drops index 4, while a known one only leaves its old place. The test for a count above zero
  // prevents deleting index -1 when MaxEntries is 0.
  const int32_t known = DropList->IndexOf(Text);
  if (known >= 0) {
    DropList->DeleteItem(known);
  } else if (DropList->GetCount() > 0 && DropList->GetCount() >= MaxEntries) {
    DropList->DeleteItem(DropList->GetCount() - 1);
  }
  DropList->InsertItem(Text, 0, "", "0");
}

void TCJ_ComboBox::RemoveItem(int32_t) {}

bool TCJ_ComboBox::PartsFocused() const {
  // The router's focus now, rather than the parts' flags of the last pass: a click on the
  // arrow that opened the list within one frame must not close it again.
  if (Handler == nullptr) return ArrowButton->Focused || DropList->Focused || DropBar->Focused;
  const TSe_GrBasic* focused = Handler->InputDevice.FFocusedObject;
  return focused == ArrowButton || focused == DropList || focused == DropBar;
}

void TCJ_ComboBox::Draw() {
  TSe_Editor::Draw();
  if (!DropList->Visible) return;
  if (!PartsFocused()) {
    // The list is visible here, so with entries in it the toggle turns it off, and this pass ends
    // with only the editor drawn.
    ToggleList();
    return;
  }
  // Left, Top and DropRect count from the parent, so the parent's origin is added to reach places
  // on the surface.
  const TPoint origin = GetParentOrigin();
  if (BackPicture != -1 && CachePicDB != nullptr) {
    CachePicDB->DrawPic(BackPicture, origin.X + Left, origin.Y + Top - Height, true, 0);
  } else if (Twb_MemSur* surface = DrawableBackSurface()) {
    const TRect area{origin.X + DropRect.Left, origin.Y + DropRect.Top, origin.X + DropRect.Right,
                     origin.Y + DropRect.Bottom};
    AlphaFillRect(*surface, area, 0, 255);
    CanvasRectangle(*surface, UIDisplay.Pixel555, area, kFrameColor, 1, kAreaColor);
  }
  DropList->Draw();
}

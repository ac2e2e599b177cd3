/*
 * Builds controls, draws pictures and text, and prepares strings for windows. Drawing helpers do
 * nothing when their picture or back surface is missing. PaidDrawText adds the window's screen
 * position to its coordinates, while PaidDrawPicture takes screen coordinates as they are. The
 * only state used lies elsewhere, in the picture cache and the item table.
 */
#include "trade/PaidWindowParts.h"

#include <utility>

#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_tpu_chin.h"
#include "items/AC_Item.h"
#include "platform/display.h"
#include "shell/Se_IDPassored.h"
#include "ui/picture_button.h"
#include "ui/se_Editor.h"
#include "ui/ui_display.h"

namespace {

constexpr uint16_t kPaidFieldColour = 0x001F;

}  // namespace

int32_t PaidPicture(std::string_view name) {
  if (CachePicDB == nullptr || name.empty()) return -1;
  int32_t index = CachePicDB->GetPicIndex(name);
  // A miss loads the picture and looks again, so a name that cannot be found costs a load attempt
  // on each call.
  if (index == -1) {
    CachePicDB->LoadFromMrg(name, 0, false, 0);
    index = CachePicDB->GetPicIndex(name);
  }
  return index;
}

void PaidDrawPicture(std::string_view name, int32_t x, int32_t y) {
  const int32_t index = PaidPicture(name);
  if (index >= 0) DrawCachePicture(index, x, y);
}

void PaidDrawText(const TSe_GrBasic& window, int32_t x, int32_t y, std::string_view text,
                  uint16_t colour) {
  Twb_MemSur* back = DrawableBackSurface();
  if (back == nullptr || text.empty()) return;
  const TPoint at = window.GetScreenPos();
  TTextStyle style;
  style.Foreground = colour;
  DrawText(*back, at.X + x, at.Y + y, text, style);
}

void PaidDrawTextRight(const TSe_GrBasic& window, int32_t right, int32_t y, std::string_view text,
                       uint16_t colour) {
  // Width is counted in bytes, so a double-byte character takes two cells: "250" ending at 100
  // starts at 100 - 24 = 76.
  PaidDrawText(window, right - static_cast<int32_t>(text.size()) * 8, y, text, colour);
}

TSe_FixedButton* PaidButton(TSe_GrBasic& owner, const std::string& picture, int32_t x, int32_t y,
                            int32_t w, int32_t h, std::function<void()> click) {
  TSe_FixedButton* button = MakePictureButton(owner, picture, x, y, w, h, std::move(click));
  button->Name = picture;
  return button;
}

void PaidCentre(TSe_GrBasic& window, const char* picture, int32_t width, int32_t height) {
  window.SetVisible(false);
  window.SetPicture(picture, (platform::kFrameWidth - width) / 2,
                    (platform::kFrameHeight - height) / 2, width, height, false, 0, 0, 0, 0);
}

TSe_Editor* PaidField(TSe_GrBasic& owner, int32_t x, int32_t y, int32_t w, int32_t h, int32_t most,
                      bool masked) {
  auto* field = TSe_GrBasic::Create<TSe_Editor>(owner);
  field->SetPosition(x, y);
  field->SetSize(w, h);
  field->SetCharFilter(TSe_Editor::kLettersAndDigits);
  field->SetMaxLength(most);
  field->AllowPaste = true;
  field->Masked = masked;
  field->InputColor = kPaidFieldColour;
  // The whole field takes a click, whether or not a skin is drawn under it.
  field->PixelHit = false;
  field->Layout();
  return field;
}

// Works one way: a filled state is not copied into the editor. The window must store each edit in
// the state, or freshly typed text would look wiped and be lost at the next sync.
void PaidWipeIfCleared(TSe_Editor* field, const std::string& state) {
  if (field != nullptr && state.empty() && !field->Text.empty()) WipeEditor(*field);
}

std::string PaidCut(const std::string& text, size_t most) {
  size_t cut = 0;
  while (cut < text.size()) {
    // A byte from 0x81 up starts a two-byte character. With 23 ASCII bytes before one and a limit
    // of 24, 23 + 2 is too much and the cut stays at 23.
    const size_t step = static_cast<unsigned char>(text[cut]) >= 0x81 ? 2 : 1;
    if (cut + step > most) break;
    cut += step;
  }
  return text.substr(0, cut);
}

std::string PaidItemIcon(uint16_t itemId) {
  if (FItem == nullptr) return {};
  const int index = FItem->IndexOfId(itemId);
  if (index == 0) return {};
  return std::to_string(FItem->Record(index).Icon);
}

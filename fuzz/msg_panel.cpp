// Texts from the server shown to the player: the bytes after the first two run as a message
// through the message panel (mark-up, wrapping, the opening and closing animation, the
// drawing of its pieces and emoticons), the tip and text boxes and the own dialog's layout
// and drawing. The first two bytes choose modal, indent, the animation mode, the display
// time, the line width, the boxes' place and characters per line.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "graphics/kx_draw.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_texmgr.h"
#include "graphics/wb_tpu_chin.h"
#include "ui/CJ_NewDialog.h"
#include "ui/Se_HInput.h"
#include "ui/se_ShortMsgPanel.h"
#include "ui/se_TipBox.h"
#include "ui/se_procedures.h"
#include "ui/ui_display.h"

namespace {

struct Screen {
  Screen() {
    kx_Init(0);
    back.SetSize(800, 600);
    display.BackSurface = &back;
    pictures.SetDXDraw(&display);
    font = std::make_unique<Twb_Chinese>(fontFiles, 0, false, kFontTraditional);
    CachePicDB = &pictures;
    ChineseFont = font.get();
    UIDisplay = {&back, true, false};
    ui.Neighbours.PlayerName = [] { return std::string("#N/#N\r:)"); };
    ui.Neighbours.CastleHolder = [this] { return castle; };
  }

  Twb_PlainPic back;
  TPicDisplay display;
  TSe_CachePicDB pictures;
  TFontFiles fontFiles{std::string(font_format::kNormalFileSize, '\xFF'),
                       std::string(font_format::kLargeFileSize, '\xFF')};
  std::unique_ptr<Twb_Chinese> font;
  TSe_HInputDevice input;
  TSe_UIHandler ui{input};
  std::string castle;
};

void Frame(Screen& s) {
  FrameStamp += 30;
  s.input.ClearStopObject();
  s.ui.ProcessAll();
  s.ui.DrawAll();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Screen* screen = new Screen;
  Screen& s = *screen;
  if (size < 2) return 0;
  const uint8_t a = data[0], b = data[1];
  const std::string text(reinterpret_cast<const char*>(data) + 2, size - 2);
  s.castle = a & 0x80 ? std::string() : "#G/#G";

  auto owned = std::make_unique<TSe_ShortMsgPanel>();
  TSe_ShortMsgPanel* panel = owned.get();
  s.ui.AddForm(std::move(owned));
  panel->SetBorders(6, 6, 6, 6);
  panel->LineWidth = b % 48;
  panel->SetAnimationMode(a & 4 ? 2 : 1);
  s.input.SetMousePos(400, 300);
  panel->ShowMessage(text, a & 8 ? 90 : 0, a & 1, a & 2);
  if (panel->LinePlaces.size() != panel->Lines.size()) __builtin_trap();
  for (const std::string& line : panel->Lines) {
    // A line holds at most its width, or one character (and the indent) where that is less.
    if (line.size() > static_cast<size_t>(std::max(panel->LineWidth, 6))) __builtin_trap();
  }
  for (int i = 0; i < 8; ++i) Frame(s);
  uint16_t key = 13;
  s.input.KeyDown(key, 0);
  panel->Lasting = false;
  // The closing animation ends within a few frames.
  for (int i = 0; i < 12 && panel->Visible; ++i) Frame(s);
  if (panel->Visible) __builtin_trap();
  s.ui.FreeForm(panel);

  const int32_t x = static_cast<int32_t>(b) * 4 - 100, y = static_cast<int32_t>(a) * 3 - 50;
  DrawTipBox(x, y, text, 0xFFFFFF, 0xF98B3D, 0xFF0000);
  DrawTextBox(x, y, text, b, a % 40 - 8, 0xFFFFFF, 0xF98B3D, 0xFF0000);
  for (int32_t n : {-1, 0, 1, 40}) {
    const int32_t cut = TSe_ShortMsgPanel::WrapCutLength(text, n);
    if (cut < 0 || static_cast<size_t>(cut) > text.size()) __builtin_trap();
  }

  const auto form =
      CreateNewMessageDialog(text, static_cast<TMsgDlgType>(a % 5),
                             static_cast<TMsgDlgButtons>((uint32_t{a} << 8 | b) & 0x7FF));
  form->Draw(s.back);
  form->ModalKeyDown(13);
  form->ModalKeyDown(27);
  return 0;
}

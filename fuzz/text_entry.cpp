// The toolkit's text entry under arbitrary keys, typed bytes, wheel turns and clipboard
// texts: a single-line editor set up by the first bytes (filter, name, alignment, mask, chat
// rules, paste, insert mode, read-only, limit, width, font size) and a memo with a scroll bar
// (limit, width, digits, insert mode, read-only), on a registered window, fed through the
// input router to whichever has the focus, with frames drawn between. After every event the
// editor's caret stays inside its text (a read-only editor may keep a caret past a text set
// from code) and neither text passes its limit.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>

#include "graphics/wb_texmgr.h"
#include "platform/clipboard.h"
#include "ui/Se_HInput.h"
#include "ui/se_Editor.h"
#include "ui/se_Memo.h"
#include "ui/se_ScrollButton.h"
#include "ui/se_UI.h"
#include "ui/ui_display.h"
#include "ui/virtual_keys.h"

namespace {

// Keys worth pressing: every key the editor reads, V for pasting and a few others.
constexpr uint16_t kKeys[] = {vk::Back, vk::Tab,    vk::Return, vk::Escape, vk::Space, vk::Prior,
                              vk::Next, vk::End,    vk::Home,   vk::Left,   vk::Up,    vk::Right,
                              vk::Down, vk::Insert, vk::Delete, vk::V,      118,       'A'};

constexpr const char* kNames[] = {"editor", "IDField", "CreateRoleName", "Amount"};

[[noreturn]] void Fail() {
  __builtin_trap();
}

void Check(const TSe_Editor& e, const TSe_Memo& m) {
  if (e.TextLen != static_cast<int32_t>(e.Text.size())) Fail();
  if (!e.ReadOnly && (e.CaretPos < 0 || e.CaretPos > e.TextLen)) Fail();
  if (e.LimitOn && e.TextLen > e.MaxLength) Fail();
  if (m.MaxLength != 1 && m.Data.size() > static_cast<size_t>(std::max(m.MaxLength, 0))) Fail();
  if (m.LineCount != static_cast<int32_t>(m.Lines.size())) Fail();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 8) return 0;
  Twb_PlainPic back;
  back.SetSize(320, 240);
  UIDisplay = {&back, true, false};
  platform::MemoryClipboard clipboard;
  platform::SetClipboard(&clipboard);

  TSe_HInputDevice input;
  TSe_UIHandler ui(input);
  auto window = std::make_unique<TSe_Form>();
  window->SetSize(320, 240);
  TSe_Form* form = window.get();
  ui.AddForm(std::move(window));
  form->Show();

  auto* editor = TSe_GrBasic::Create<TSe_Editor>(*form);
  editor->PixelHit = false;
  editor->SetCharFilter(data[0] % 5);
  editor->Name = kNames[data[1] % 4];
  editor->Masked = data[3] & 1;
  editor->ChatRules = data[3] & 2;
  editor->AllowPaste = data[3] & 4;
  editor->InsertMode = !(data[3] & 8);
  editor->SetMaxLength(data[4] % 40);
  editor->Caption = std::string(data[6] % 4, 'c');
  editor->SetFontSize(data[6] >> 2 & 3);
  editor->SetPosition(10, 10);
  editor->SetSize(static_cast<int32_t>(data[5]) - 8, 20);
  editor->SetAlignment(data[2] % 3);
  editor->ReadOnly = data[3] & 16;

  auto* memo = TSe_GrBasic::Create<TSe_Memo>(*form);
  memo->SetFontSize(data[7] >> 6);
  memo->SetBounds(10, 40, data[7] & 0x3F ? (data[7] & 0x3F) * 5 : 200, 100);
  memo->MaxLength = data[4] % 40 + 1;
  memo->DigitsOnly = data[3] >> 5 & 1;
  memo->InsertMode = !(data[3] & 64);
  memo->ReadOnly = data[3] & 128;
  auto* bar = TSe_GrBasic::Create<TSe_ScrollButton>(*form);
  bar->SetPosition(220, 40);
  bar->SetSize(17, 100);
  memo->SetScrollBar(bar);
  input.SetFocusObject(editor);

  for (size_t at = 8; at + 2 <= size; at += 2) {
    const uint8_t op = data[at];
    const uint8_t arg = data[at + 1];
    switch (op % 10) {
      case 0:
      case 1: {
        uint16_t key = kKeys[arg % std::size(kKeys)];
        input.KeyDown(key, static_cast<TShiftState>(op >> 3 & 7));
        break;
      }
      case 2: {
        uint16_t key = kKeys[arg % std::size(kKeys)];
        input.KeyUp(key, 0);
        break;
      }
      case 3:
      case 4:
        input.CharInput(arg);
        break;
      case 5: {
        // The clipboard gets the next arg bytes of the input.
        const size_t n = std::min<size_t>(arg % 32, size - at - 2);
        clipboard.SetText(std::string(reinterpret_cast<const char*>(data + at + 2), n));
        at += n;
        break;
      }
      case 6: {
        // A text set from code, cut to the limit as the windows do.
        const size_t limit = editor->LimitOn ? static_cast<size_t>(editor->MaxLength) : 64;
        const size_t n = std::min({static_cast<size_t>(arg % 24), size - at - 2, limit});
        editor->SetText(std::string(reinterpret_cast<const char*>(data + at + 2), n));
        at += n;
        break;
      }
      case 7:
        input.ClearStopObject();
        ui.ProcessAll();
        ui.DrawAll();
        if (editor->VisibleText().size() > editor->Text.size()) Fail();
        break;
      case 8:
        input.SetFocusObject(arg & 1 ? static_cast<TSe_GrBasic*>(memo) : editor);
        break;
      default:
        input.Wheel(arg & 1, 0, {});
        if (arg & 2) bar->SetPosition(arg >> 2);
        break;
    }
    Check(*editor, *memo);
  }
  ui.FreeAll();
  platform::SetClipboard(nullptr);
  UIDisplay = {};
  return 0;
}

// Arbitrary sequences of mouse, wheel, key and text events through the SDL input adapter,
// the input router and a registry of windows with widgets on them. Each 16-byte record is
// one event: a kind byte, then its fields. Between events a frame may run, windows may be
// shown, hidden, reordered or removed. Windows also free themselves from their list's
// release, and a memo frees itself from its own press.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/sdl/sdl_input.h"
#include "ui/Se_HInput.h"
#include "ui/se_Editor.h"
#include "ui/se_Memo.h"
#include "ui/se_ScrollButton.h"
#include "ui/se_UI.h"

namespace {

// Joins the two ends under test: the adapter calls this form, which passes every event straight on
// to the router. It only borrows the router, which must outlive it.
class RouterForm final : public platform::FormInput {
 public:
  explicit RouterForm(TSe_HInputDevice& input) : input_(input) {}
  void MouseDown(int b, TShiftState s, int32_t x, int32_t y) override {
    input_.MouseDown(b, s, x, y, false);
  }
  void MouseUp(int b, TShiftState s, int32_t x, int32_t y) override { input_.MouseUp(b, s, x, y); }
  void MouseMove(TShiftState s, int32_t x, int32_t y) override { input_.MouseMove(s, x, y); }
  void Click() override { input_.Click(); }
  void DblClick() override { input_.DblClick(); }
  void MouseWheel(bool up, TShiftState s, TPoint p) override {
    // The router's answer is dropped here, since this wheel call has no result to carry it back.
    bool handled = false;
    if (up) {
      input_.WheelUp(s, p, handled);
    } else {
      input_.WheelDown(s, p, handled);
    }
  }
  void KeyDown(uint16_t& k, TShiftState s) override { input_.KeyDown(k, s); }
  void KeyUp(uint16_t& k, TShiftState s) override { input_.KeyUp(k, s); }
  void CharInput(uint8_t ch) override { input_.CharInput(ch); }

 private:
  TSe_HInputDevice& input_;
};

// Builds a 300 x 200 window with four widgets and hands it to the registry. The vector keeps only
// a raw pointer, so whoever frees a window must also take out its entry.
template <class T>
void AddWindow(TSe_UIHandler& ui, std::vector<TSe_GrBasic*>& windows, int32_t x, int32_t y) {
  auto window = std::make_unique<T>();
  window->SetPosition(x, y);
  window->SetSize(300, 200);
  auto* list = TSe_GrBasic::Create<TSe_Component>(*window);
  list->SetSize(100, 100);
  auto* bar = TSe_GrBasic::Create<TSe_ScrollButton>(*window);
  bar->SetPosition(100, 0);
  bar->SetSize(10, 100);
  auto* editor = TSe_GrBasic::Create<TSe_Editor>(*window);
  editor->SetPosition(0, 150);
  editor->SetSize(200, 20);
  auto* memo = TSe_GrBasic::Create<TSe_Memo>(*window);
  memo->SetPosition(120, 0);
  memo->SetSize(100, 100);
  T* w = window.get();
  // The entry goes before the window does, so no later record can pick a freed window. Nothing may
  // use w after FreeForm.
  list->OnMouseUp = [&ui, &windows, w] {
    std::erase(windows, w);
    ui.FreeForm(w);
  };
  // The memo is given up inside its own handler, so the router must not count on it once the press
  // returns.
  memo->OnMouseDown = [w, memo] { w->FreeChild(memo); };
  ui.AddForm(std::move(window));
  w->Show();
  windows.push_back(w);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Each object here refers to an earlier one, so this order lets them be destroyed safely in
  // reverse.
  TSe_HInputDevice input;
  TSe_UIHandler ui(input);
  RouterForm form(input);
  platform::SdlInputAdapter adapter(form);
  std::vector<TSe_GrBasic*> windows;
  // The windows overlap in pairs: the first spans x 50 to 350 and the second starts at 200, so
  // their order decides which one a shared point reaches.
  AddWindow<TSe_Form>(ui, windows, 50, 50);
  AddWindow<TSe_FixedForm>(ui, windows, 200, 150);
  AddWindow<TSe_Form>(ui, windows, 400, 300);

  // A tail shorter than 16 bytes is ignored: 40 bytes give two records.
  for (size_t at = 0; at + 16 <= size; at += 16) {
    const uint8_t* r = data + at;
    auto i32 = [r](int offset) {
      int32_t v;
      std::memcpy(&v, r + offset, sizeof v);
      return v;
    };
    SDL_Event e{};
    switch (r[0] % 10) {
      case 0:
        e.type = SDL_MOUSEMOTION;
        // The remainder keeps its sign, so -1234 becomes -234 and points left of or above the
        // screen occur too.
        e.motion.x = i32(4) % 1000;
        e.motion.y = i32(8) % 1000;
        e.motion.state = r[1];
        break;
      case 1:
      case 2:
        e.type = r[0] % 10 == 1 ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        // Gives 0 to 5: SDL's five buttons and 0, which is none of them.
        e.button.button = r[1] % 6;
        e.button.clicks = r[2];
        e.button.x = i32(4) % 1000;
        e.button.y = i32(8) % 1000;
        break;
      case 3:
        e.type = SDL_MOUSEWHEEL;
        // The byte is read as signed, giving -3 to 3; 0 is a wheel event without movement.
        e.wheel.y = static_cast<int8_t>(r[1]) % 4;
        e.wheel.direction = r[2] & 1;
        break;
      case 4:
      case 5:
        e.type = r[0] % 10 == 4 ? SDL_KEYDOWN : SDL_KEYUP;
        // Nine bits reach 0 to 511, the whole size of SDL's scancode table.
        e.key.keysym.scancode = static_cast<SDL_Scancode>(r[1] | (r[2] & 1) << 8);
        e.key.keysym.sym = static_cast<SDL_Keycode>(i32(4));
        e.key.keysym.mod = static_cast<uint16_t>(r[3] | r[8] << 8);
        e.key.repeat = r[9] & 1;
        break;
      case 6:
        e.type = SDL_TEXTINPUT;
        std::memcpy(e.text.text, r + 1, 15);  // not always terminated
        break;
      case 7: {
        // A frame builds no SDL event, so it leaves by continue and never reaches HandleEvent, as
        // do the window operations below.
        input.ClearStopObject();
        ui.ProcessAll();
        ui.DrawAll();
        continue;
      }
      case 8: {
        // With every window freed, the remainder below would divide by zero.
        if (windows.empty()) continue;
        TSe_GrBasic* w = windows[r[1] % windows.size()];
        switch (r[2] % 5) {
          case 0:
            w->Show();
            break;
          case 1:
            w->Hide();
            break;
          case 2:
            ui.MoveForm(w, r[3] % 4);
            break;
          case 3:
            ui.CloseTopWindow();
            break;
          default:
            ui.SetModalMode(r[3] & 1);
            break;
        }
        continue;
      }
      default: {
        // Unregister a window; the router must forget everything on it.
        if (windows.empty()) continue;
        const size_t index = r[1] % windows.size();
        // Freeing first is fine here because the entry is then erased by index, without reading
        // the stale pointer.
        ui.FreeForm(windows[index]);
        windows.erase(windows.begin() + static_cast<ptrdiff_t>(index));
        continue;
      }
    }
    adapter.HandleEvent(e);
  }
  return 0;
}

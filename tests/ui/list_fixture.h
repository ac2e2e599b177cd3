#pragma once
// A window at the screen's corner holding one list of class T, for the list tests: the
// list's events counted, the mouse moved with a frame to find what lies under it.
#include <string>
#include <vector>

#include "common/ui_harness.h"
#include "ui/se_ScrollButton.h"
#include "ui/ui_display.h"

namespace ui_test {

inline constexpr uint16_t kListBackground = 0x0841;

template <class T>
struct ListScreen {
  testing_support::UIHarness h;
  TSe_Form* window;
  T* list;
  // "<event>:<row>" in order.
  std::vector<std::string> events;

  ListScreen() {
    window = &h.OpenWindow<TSe_Form>({0, 0, 600, 500});
    // A press beside the list must not move the window under it.
    window->Draggable = false;
    list = TSe_GrBasic::Create<T>(*window);
    list->OnSelect = Recorder("select");
    list->OnClick = Recorder("click");
    list->OnDblClick = Recorder("dbl");
    list->OnRightClick = Recorder("right");
    list->OnScroll = Recorder("scroll");
  }

  std::function<void(int32_t)> Recorder(const std::string& name) {
    return [this, name](int32_t row) { events.push_back(name + ":" + std::to_string(row)); };
  }

  void Hover(int32_t x, int32_t y, TShiftState shift = 0) {
    h.Move(x, y, shift);
    h.Frame();
  }

  // A vertical bar beside the list, attached.
  TSe_ScrollButton* AttachBar() {
    auto* bar = TSe_GrBasic::Create<TSe_ScrollButton>(*window);
    bar->SetPosition(list->Left + list->Width + 4, list->Top);
    bar->SetSize(17, list->Height);
    list->SetScrollBar(bar);
    return bar;
  }

  // A second window, made the modal panel.
  void OpenModalPanel() {
    auto& modal = h.OpenWindow<TSe_Form>({550, 450, 600, 500});
    h.ui.SetModalPanel(true, &modal);
  }
};

// What an alpha fill of Color (0x00BBGGRR) at Alpha makes of a Background pixel.
inline uint16_t AlphaOver(uint16_t Background, uint32_t Color, uint8_t Alpha) {
  uint16_t pixel = Background;
  AlphaFillRect(PackedTarget(&pixel, 1, 1), {0, 0, 1, 1}, Color, Alpha);
  return pixel;
}

// The 5-6-5 pixel of a Windows colour value 0x00BBGGRR.
inline uint16_t WinPixel(uint32_t color) {
  return WinColorToPixel(color, false);
}

}  // namespace ui_test

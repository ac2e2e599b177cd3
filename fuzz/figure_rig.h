#pragma once
// Shared by the fuzz targets that draw figures from sprite sets: the program folder's jma
// folder, the fake clock, the figure manager, the mouse and the own player the drawing
// reads, and the files an input writes there.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "ui/jo_Cursor.h"

namespace fuzz_figures {

// Makes what drawing a figure needs (once) and installs the fake clock, which it returns;
// the caller uninstalls it at the end of the input.
inline platform::FakeClock& SetUpDrawing() {
  static platform::FakeClock clock;
  platform::SetClock(&clock);
  static const bool made = [] {
    std::filesystem::create_directories(platform::ProgramFolder() / "jma");
    CreateHumManage();
    return true;
  }();
  (void)made;
  static TfMouse mouse;
  fMouse = &mouse;
  static TPlayer player;
  g_Player = &player;
  return clock;
}

inline void WriteFile(const std::string& relative, const uint8_t* data, size_t size) {
  std::ofstream out(platform::ProgramFolder() / relative, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace fuzz_figures

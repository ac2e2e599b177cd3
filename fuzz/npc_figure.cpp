// An NPC's look from an arbitrary NPC table and an arbitrary NPC-look sprite set ("001"):
// the figure set up as the event manager does it, its idle frame picked below its pose's
// frame count, then drawn in its poses and measured.
//
// Input: bytes 0-1 the NPC table's length N, bytes 2-3 the count file's length L; then N
// bytes of Data\Npc.Dat, L bytes of jma\001.jxa and the rest as jma\001.jma.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_RoleShows.h"
#include "dat_tables.h"
#include "figure_rig.h"
#include "platform/clock.h"
#include "screen_rig.h"
#include "ui/jo_Cursor.h"
#include "world/AC_Npc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::FakeClock& clock = fuzz_figures::SetUpDrawing();
  TfMouse& mouse = *fMouse;
  static TFNpc table;
  FNpc = &table;
  const TDrawTarget frame = fuzz_screen::ClearedScreen();

  if (size < 4) return 0;
  const size_t rest = size - 4;
  const size_t npcBytes = std::min<size_t>(rest, size_t(data[0]) | size_t(data[1]) << 8);
  const size_t countBytes =
      std::min<size_t>(rest - npcBytes, size_t(data[2]) | size_t(data[3]) << 8);
  table.Load(std::string_view(reinterpret_cast<const char*>(data + 4), npcBytes));
  fuzz_figures::WriteFile("jma/001.jxa", data + 4 + npcBytes, countBytes);
  fuzz_figures::WriteFile("jma/001.jma", data + 4 + npcBytes + countBytes,
                          rest - npcBytes - countBytes);
  CreateRoleShows(0, 0);

  std::vector<uint16_t> ids = fuzz_tables::LookupIds(data, size);
  for (int index = 1; index <= std::min(table.Count(), 16); ++index) {
    ids.push_back(table.Record(index).Id);
  }
  for (const uint16_t id : ids) {
    TMapNpc npc(1500);
    npc.LoadNpcLook(id);
    const uint8_t frames = npc.GetPictureFrameCount();
    npc.FrameIndex = frames > 0 ? static_cast<uint8_t>(frames - 1) : 0;
    npc.PosX = npc.TargetX = 400;
    npc.PosY = npc.TargetY = 300;
    npc.ScreenX = 400;
    npc.ScreenY = 300;
    mouse.MouseX = 400;
    mouse.MouseY = 280;
    for (const uint8_t pose : {uint8_t{0}, uint8_t{8}, uint8_t{12}, static_cast<uint8_t>(id)}) {
      npc.Frame = pose;
      npc.GetPictureFrameCount();
      npc.GetPictureWidth();
      npc.GetPictureHeight();
      npc.Draw(frame, TFigureDrawOptions{});
      clock.Advance(700);
    }
  }
  FreeRoleShows();
  FNpc = nullptr;
  platform::SetClock(nullptr);
  return 0;
}

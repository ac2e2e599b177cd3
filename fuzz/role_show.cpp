// A sprite set's part file and count file from arbitrary bytes, then frame selection, drawing
// on both paths and hit tests of figures picked by the input.
//
// Input: byte 0 picks the set's name (each name brings its own drawing rules), byte 1 the
// first picture id, bytes 2-3 the count file's length L; then L bytes of the count file and
// the rest as the part file. The figures, ids, codes and mouse points come from a generator
// seeded with the whole input.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <string_view>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_RoleShow.h"
#include "characters/DZ_RoleShows.h"
#include "figure_rig.h"
#include "platform/clock.h"
#include "screen_rig.h"
#include "ui/jo_Cursor.h"

namespace {

constexpr std::string_view kNames[] = {"t",    "001", "001w", "002",   "002w",
                                       "002f", "006", "009",  "009_01"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::FakeClock& clock = fuzz_figures::SetUpDrawing();
  static const bool made = [] {
    CreateRoleShows(0, 0);
    return true;
  }();
  (void)made;
  TfMouse& mouse = *fMouse;
  TPlayer& player = *g_Player;
  const TDrawTarget frame = fuzz_screen::ClearedScreen();

  if (size < 4) return 0;
  const std::string name(kNames[data[0] % std::size(kNames)]);
  const size_t countBytes = std::min<size_t>(size - 4, size_t(data[2]) | size_t(data[3]) << 8);
  fuzz_figures::WriteFile("jma/" + name + ".jxa", data + 4, countBytes);
  fuzz_figures::WriteFile("jma/" + name + ".jma", data + 4 + countBytes, size - 4 - countBytes);

  uint64_t seed = 14695981039346656037ull;
  for (size_t i = 0; i < size; ++i) seed = (seed ^ data[i]) * 1099511628211ull;
  std::mt19937_64 random(seed);
  const auto pick = [&](uint32_t range) { return static_cast<uint32_t>(random() % range); };

  auto set = std::make_unique<Trole_show>(name, static_cast<uint8_t>(data[1] % 3));
  set->FirstPictureId = data[1] & 0x80 ? 1000 + (data[1] & 0x7F) : 0;
  // Drawn and pointed together with the catalogue's body group.
  const Trole_show* body = RoleShow("002");
  set->PointGroup = body->PointGroup;
  set->GroupFirst = RoleShow("002");
  set->PartGroup = RoleShow("002e")->PartGroup;
  player.AreaKind = static_cast<uint8_t>(pick(2));

  for (int round = 0; round < 24; ++round) {
    THuman figure(pick(3) == 0 ? -2 : static_cast<int32_t>(pick(2000)));
    const uint8_t kinds[] = {1, 2, 3, 4, 19};
    figure.Kind = kinds[pick(5)];
    figure.BodyType = static_cast<uint8_t>(pick(6));
    figure.BodyLook = static_cast<uint16_t>(pick(70));
    figure.Frame = static_cast<uint8_t>(pick(256));
    figure.ScreenX = static_cast<int32_t>(pick(900)) - 50;
    figure.ScreenY = static_cast<int32_t>(pick(700)) - 50;
    figure.Mirror = static_cast<uint8_t>(pick(2));
    figure.UpsideDown = static_cast<uint8_t>(pick(2));
    figure.Ghost = static_cast<uint8_t>(pick(4) == 0);
    figure.ColourShift = static_cast<uint8_t>(pick(10));
    figure.SizeClass = static_cast<uint8_t>(pick(4));
    figure.ScaleX = static_cast<uint8_t>(pick(3) == 0 ? 0 : pick(256));
    figure.ScaleY = static_cast<uint8_t>(pick(3) == 0 ? 0 : pick(256));
    figure.SpriteMarker = pick(2) ? 172 : 0;
    figure.Seat009 = static_cast<uint8_t>(pick(2));
    figure.ObjectClass = pick(8) == 0 ? 23 : 0;
    figure.HiddenState = static_cast<uint8_t>(pick(9));
    figure.StillFrameMode = static_cast<uint8_t>(pick(4));
    figure.LookPattern[pick(45)] = static_cast<uint8_t>(pick(256));
    mouse.MouseX = figure.ScreenX + static_cast<int32_t>(pick(200)) - 100;
    mouse.MouseY = figure.ScreenY + static_cast<int32_t>(pick(200)) - 150;

    const int32_t picture =
        pick(4) == 0 ? static_cast<int32_t>(random()) : 1000 + static_cast<int32_t>(pick(140));
    const auto code = static_cast<uint8_t>(pick(4) == 0 ? pick(256) : pick(16));
    uint8_t count = 0, counter = static_cast<uint8_t>(pick(256));
    set->DrawHuman(frame, picture, code, count, counter, figure, static_cast<uint8_t>(pick(2)),
                   pick(2) ? 255 : static_cast<uint8_t>(pick(256)), static_cast<uint8_t>(pick(6)),
                   static_cast<uint8_t>(pick(256)), pick(2) ? 0 : static_cast<uint32_t>(random()),
                   static_cast<uint8_t>(pick(2)));
    set->SelectFrame(picture, static_cast<int32_t>(pick(300)) - 10, static_cast<int>(pick(100)));
    set->GetFrameCount(picture, static_cast<int>(pick(100)));
    FindRoleShowPart(picture, set.get());
    clock.Advance(pick(3000));
  }
  platform::SetClock(nullptr);
  return 0;
}

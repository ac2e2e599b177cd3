/*
 * Holds small services of the main form: cursor modes, sound gain, expansion level, web pages, the
 * click marker and the test drawing. The frame phases drive some of them: SetSystemVolume runs
 * with a fixed level per screen, MouseArrowPlay after the world is drawn, and AboutTest outside
 * fights. What belongs to other subsystems is reached through hooks, which are tested before use.
 */
#include "shell/DZ_FormServices.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "graphics/se_BmpCacheAndDraw.h"
#include "platform/files.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_WebSites.h"
#include "support/elapsed_time.h"
#include "ui/se_UI.h"

uint8_t ExpansionLevel = 0;
std::array<uint8_t, 5> ExpansionFlags{};

namespace {

constexpr uint32_t kArrowFrameMs = 120;
constexpr int kArrowSize = 64;
// The login and connection screens play at 80 %, the game too; level 3 is full.
constexpr double kQuieterGain = 0.8;

}  // namespace

// Counts the thresholds reached, which works because they ascend: 150000000 passes the first two
// and gives level 2, and anything below 110000000 gives 0.
uint8_t ExpansionLevelOfSize(uint64_t size) {
  constexpr uint64_t kLevelSizes[] = {110000000, 140000000, 165000000, 190000000, 207000000};
  uint8_t level = 0;
  for (const uint64_t least : kLevelSizes) {
    if (size >= least) ++level;
  }
  return level;
}

void TForm1::ResetModeCursorTable() {
  ModeCursorTable.fill(-1);
}

void TForm1::SetupMouse(uint8_t mode) {
  MouseMode = mode;
  ControlCursor = ModeCursorTable[mode];
}

void TForm1::SetSystemVolume(uint8_t level) {
  // The frame loop asks for its level again every frame, so an unchanged level returns here
  // without touching the device.
  if (level == LastVolumeLevel || level < 1 || level > 3) return;
  // The application's own gain: the desktop's volume is never touched.
  if (DXSound1) DXSound1->SetMasterGain(level == 3 ? 1.0 : kQuieterGain);
  LastVolumeLevel = level;
}

bool TForm1::CheckBrowser(int32_t x, int32_t y) {
  // The right and bottom edges are exclusive: x runs from 48 to 236 and y from 576 to 589.
  return x >= 48 && x < 237 && y >= 576 && y < 590;
}

void TForm1::CheckExpansionLevel() {
  // Cleared first, so a missing file or a failed size query leaves level 0 with no flag set. Level
  // 2 sets ExpansionFlags[1].
  ExpansionLevel = 0;
  ExpansionFlags.fill(0);
  const platform::ResolvedPath resolved = platform::ResolvePath("jma\\001.jma");
  if (!resolved.found()) return;
  // The size alone, without opening: a pipe in the file's place would wait for a writer.
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(resolved.path, error);
  if (error) return;
  ExpansionLevel = ExpansionLevelOfSize(static_cast<uint64_t>(size));
  if (ExpansionLevel > 0) ExpansionFlags[ExpansionLevel - 1] = 1;
}

void TForm1::CloseTopWindow() {
  if (uiHandler_) uiHandler_->CloseTopWindow();
}

void TForm1::OpenServiceSite() {
  OpenWebSite(TWebSite::kService, "/");
}

void TForm1::OpenGameShow() {
  OpenWebSite(TWebSite::kNotice, "/gameshow.php?id=18");
}

void TForm1::MouseArrowPlay() {
  if (ArrowActive == 0) return;
  const uint32_t now = platform::GetClock().GetTickCount();
  if (IsTickElapsed(kArrowFrameMs, ArrowTime)) {
    // Picture 4 has had its full time: the marker switches off and the counter returns to 1 for
    // the next run.
    if (ArrowFrame == 4) {
      ArrowFrame = 1;
      ArrowActive = 0;
      return;
    }
    ++ArrowFrame;
    ArrowPic = CachePicDB ? CachePicDB->GetPicIndex("Arrow" + std::to_string(ArrowFrame)) : -1;
    ArrowTime = now;
  }
  if (!CachePicDB || ArrowPic < 0) return;
  int32_t viewX = 0, viewY = 0;
  if (Hooks.MapView) Hooks.MapView(viewX, viewY);
  // The marker is kept in map pixels and centred on its point: with ArrowX 500 and the view at
  // 300, the left edge is 500 - 300 - 32 = 168.
  CachePicDB->DrawPicRectToBuf(ArrowPic, ArrowX - viewX - kArrowSize / 2,
                               ArrowY - viewY - kArrowSize / 2, TRect{0, 0, kArrowSize, kArrowSize},
                               FrameTarget());
}

void TForm1::AboutTest() {
  const TTestDrawingHooks& test = Hooks.TestDrawing;
  if (test.MapTestView && test.MapTestView() && test.PlayerAccountKind &&
      test.PlayerAccountKind() == 2 && test.DrawMapTestViews) {
    test.DrawMapTestViews();
  }
  // An empty HideEventAreas hook does not hide anything; the areas are then drawn whenever their
  // own hook is filled.
  if (test.HideEventAreas && test.HideEventAreas()) return;
  if (test.DrawEventAreas) test.DrawEventAreas();
}

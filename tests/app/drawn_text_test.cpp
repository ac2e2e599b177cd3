// The program headless on the sample game folder with the fonts rendered at build time: what
// the player types into the account window and a notice of the system box are drawn over
// the folder's skins.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/Features.h"
#include "app/MessageFamilies.h"
#include "common/rendered_fonts.h"
#include "common/scoped_global.h"
#include "common/shared_sample_folder.h"
#include "common/temp_folder.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/sdl/sdl_forms.h"
#include "road_program.h"
#include "samplefolder/sample_folder.h"
#include "shell/ClientMain.h"
#include "shell/CreationTable.h"
#include "shell/DZ_GameGlobals.h"
#include "shell/DZ_Loader.h"
#include "shell/LoginNeighbours.h"
#include "shell/Se_IDPassored.h"
#include "shell/Se_SelectServer.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"
#include "ui/Se_HInput.h"
#include "ui/ui_display.h"

namespace drawn_text_test {

namespace {

int64_t CountPixels(const std::vector<uint16_t>& frame, const TRect& rect, uint16_t pixel) {
  int64_t count = 0;
  for (int32_t y = std::max(rect.Top, 0); y < std::min(rect.Bottom, platform::kFrameHeight); ++y) {
    for (int32_t x = std::max(rect.Left, 0); x < std::min(rect.Right, platform::kFrameWidth); ++x) {
      if (frame[static_cast<size_t>(y) * platform::kFrameWidth + x] == pixel) ++count;
    }
  }
  return count;
}

TEST(DrawnText, TypedFieldsAndANoticeShowOnTheSampleFolder) {
  testing_support::TempFolder folder(true);
  std::string error;
  ASSERT_TRUE(testing_support::WriteSharedSampleFolder(
      samplefolder::TSampleContext{folder.path(), testing_support::RenderedFontFolder(),
                                   platform::kDefaultFormFont},
      &error))
      << error;
  // The login seams the install list fills are put back as they were.
  testing_support::ScopedGlobal loginSeams(LoginNeighbours);
  road_test::TProgramLists lists;
  // Frames after the program is ready: the first types and shows the notice, the fifth is
  // looked at.
  int ready = 0;
  std::vector<uint16_t> frame;
  TRect account, password, notice;
  // The notice shows over time: every frame moves the clock on by the frame clock's period.
  platform::FakeClock clock;
  platform::ScopedClock useClock(clock);
  const TFormSetup setup = [&](TForm1& form) {
    SetUpForm(form);
    form.Frame.Add(TFramePhase::kLoginPresent, [&] {
      clock.Advance(kFramePeriodMs);
      if (form.FormReady != 1 || ++ready > 5) return;
      if (ready == 1) {
        Se_SelectServer->Hide();
        Se_IDPassored->Show();
        InputDevice->SetFocusObject(Se_IDPassored->AccountField);
        for (const char c : std::string("DEMO01")) form.WMChar(static_cast<uint8_t>(c));
        InputDevice->SetFocusObject(Se_IDPassored->PasswordField);
        for (const char c : std::string("demo")) form.WMChar(static_cast<uint8_t>(c));
        SystemNotice(std::string("請輸入名字"_b5), 2000);
      } else if (ready == 5) {
        const Twb_MemSur& back = *UIDisplay.BackSurface;
        frame.resize(static_cast<size_t>(platform::kFrameWidth) * platform::kFrameHeight);
        for (int32_t y = 0; y < platform::kFrameHeight; ++y) {
          std::copy_n(back.Pixels + static_cast<size_t>(y) * back.Pitch / 2, platform::kFrameWidth,
                      frame.begin() + static_cast<ptrdiff_t>(y) * platform::kFrameWidth);
        }
        account = Se_IDPassored->AccountField->GetScreenRect();
        password = Se_IDPassored->PasswordField->GetScreenRect();
        notice = Re_TalkMsgFormPlus_1->GetScreenRect();
      }
    });
  };
  TRunOptions options;
  options.headless = true;
  options.formsAnswered = true;
  options.runFrames = 30;
  ASSERT_EQ(RunClient({"2", "0", "0"}, options, InstallMessageFamilies, setup), 0);
  ASSERT_FALSE(frame.empty()) << "the program was ready for five frames";
  constexpr uint16_t kFieldInk = 0x001F;
  EXPECT_GT(CountPixels(frame, account, kFieldInk), 12) << "the account typed";
  EXPECT_GT(CountPixels(frame, password, kFieldInk), 12) << "the password's stars";
  EXPECT_GT(CountPixels(frame, notice, TSe_ShortMsgPanel::kYellow), 100) << "the notice";
}

}  // namespace

}  // namespace drawn_text_test

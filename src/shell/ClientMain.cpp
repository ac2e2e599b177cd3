#include "shell/ClientMain.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string_view>

#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_clipboard.h"
#include "platform/sdl/sdl_display.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_GameInput.h"
#include "support/UG_StaticErrorLogProcess.h"

TRunOptions ReadRunOptions() {
  TRunOptions options;
  const char* headless = std::getenv(kHeadlessEnv);
  options.headless = headless && *headless && std::string_view(headless) != "0";
  if (const char* frames = std::getenv(kRunFramesEnv)) {
    const std::string_view text(frames);
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc() && end == text.data() + text.size() && value > 0) {
      options.runFrames = value;
    }
  }
  if (const char* file = std::getenv(kSaveFrameEnv)) options.saveFrame = file;
  return options;
}

int RunClient(const std::vector<std::string>& params, const TRunOptions& options,
              const TFamilyInstaller& installFamilies, const TFormSetup& setup) {
  platform::HeadlessDisplay* headless = nullptr;
  std::string displayError;
  TFormInput input;
  platform::SdlInputAdapter adapter(input);
  // In a window the editors copy and paste through the desktop's clipboard; it is put back
  // to the in-memory one once the form and its window are gone.
  platform::SdlClipboard desktopClipboard;
  struct ClipboardReset {
    ~ClipboardReset() { platform::SetClipboard(nullptr); }
  } clipboardReset;
  TForm1 form([&](const TDisplayRequest& request) -> std::unique_ptr<platform::Display> {
    if (options.headless) {
      auto display = std::make_unique<platform::HeadlessDisplay>();
      headless = display.get();
      return display;
    }
    platform::SdlDisplayOptions sdl;
    sdl.fullScreen = request.fullScreen;
    sdl.title = request.caption;
    auto display = platform::SdlDisplay::Open(sdl, &displayError);
    if (display) {
      const platform::SdlDisplay* window = display.get();
      adapter.SetPointMapper([window](int32_t x, int32_t y) {
        TPoint point;
        window->WindowToFrame(x, y, point.X, point.Y);
        return point;
      });
      display->EventSink = [&adapter](const SDL_Event& event) { adapter.HandleEvent(event); };
      platform::SetClipboard(&desktopClipboard);
    }
    return display;
  });
  // Headless, sound is mixed nowhere; a window plays it on the default output, and without
  // one the game goes on silent.
  form.AudioFactory = [&options]() -> std::unique_ptr<platform::AudioDevice> {
    if (options.headless) return platform::MakeNullAudioDevice();
    std::string error;
    auto device = platform::OpenSdlAudioDevice(&error);
    if (!device) WriteErrorLog("InitSound: " + error);
    return device;
  };
  if (setup) setup(form);
  form.CloseAfterFrames = options.runFrames;
  form.InstallMessageFamilies = installFamilies;
  try {
    form.FormCreate(params);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "client: %s%s%s\n", e.what(), displayError.empty() ? "" : ": ",
                 displayError.c_str());
    return 1;
  }
  const uint32_t start = platform::GetClock().GetTickCount();
  form.Run();
  if (options.runFrames > 0) {
    std::printf("client: %d frames in %u ms\n", FramesDone.load(),
                platform::TickElapsed(platform::GetClock().GetTickCount(), start));
    std::fflush(stdout);
  }
  if (headless && !options.saveFrame.empty()) {
    std::string error;
    if (!headless->SaveFrame(options.saveFrame, &error)) {
      std::fprintf(stderr, "client: cannot save the frame: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}

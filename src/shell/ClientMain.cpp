#include "shell/ClientMain.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string_view>

#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/message_box.h"
#include "platform/ordinary_form.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_clipboard.h"
#include "platform/sdl/sdl_display.h"
#include "platform/sdl/sdl_forms.h"
#include "platform/sdl/sdl_input.h"
#include "shell/DZ_Agree.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_GameInput.h"
#include "support/UG_StaticErrorLogProcess.h"
#include "support/utf8_bridge.h"
#include "ui/CJ_NewDialog.h"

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
  const char* answer = std::getenv(kFormAnswerEnv);
  options.formAnswer = answer ? answer : "";
  options.formsAnswered = options.headless || !options.formAnswer.empty();
  return options;
}

namespace {

// Without a screen the forms are laid out for a common desktop.
constexpr platform::DesktopMode kHeadlessDesktop{1024, 768, 60, 32};

// The plain message box as a form: the text (Big5) and an OK button, in the middle of the
// desktop.
platform::OrdinaryForm PlainMessageForm(std::string_view text) {
  platform::OrdinaryForm form;
  form.caption = platform::ApplicationTitle();
  form.bounds = platform::FormRect{0, 0, 420, 150};
  form.centred = true;
  form.memo = platform::FormRect{10, 10, 400, 90};
  form.memoLines = {codepage::Big5ToUtf8(text)};
  form.buttons = {{platform::FormRect{170, 112, 80, 26}, "OK"}};
  return form;
}

// Answers at once; the questions of the message dialog also go to the error log, so that a
// run without a screen keeps what it was asked.
platform::FormAnswerer RecordingAnswerer(platform::FormReply reply) {
  return [immediate = platform::ImmediateAnswerer(reply)](platform::OrdinaryForm& form) {
    const int answer = immediate(form);
    if (form.messageBox) {
      std::string line = "question: " + form.caption + ":";
      for (const std::string& text : form.memoLines) line += " " + text;
      const bool pressed = answer >= 0 && answer < static_cast<int>(form.buttons.size());
      line += " -> " + (pressed ? form.buttons[answer].caption : std::string("closed"));
      // One line in the log, whatever breaks the text holds.
      std::replace(line.begin(), line.end(), '\r', ' ');
      std::replace(line.begin(), line.end(), '\n', ' ');
      WriteErrorLog(line);
    }
    return answer;
  };
}

// The forms' answerer and the message box for the run, put back as they were afterwards.
class RunForms {
 public:
  explicit RunForms(const TRunOptions& options) {
    platform::FormReply reply = platform::FormReply::kDefaultButton;
    if (!platform::FormReplyOfText(options.formAnswer, reply)) {
      WriteErrorLog(std::string(kFormAnswerEnv) + ": unknown answer, the forms are agreed to");
    }
    const bool answered = options.formsAnswered;
    previousForms_ = platform::SetFormAnswerer(
        answered ? RecordingAnswerer(reply) : platform::FormAnswerer(platform::ShowSdlForm));
    // Every box also goes to the error log; shown in a window, it keeps the frames going.
    previousBox_ = platform::SetPlainMessageAnswerer([](std::string_view text) {
      WriteErrorLog(text);
      platform::OrdinaryForm box = PlainMessageForm(text);
      platform::ShowModalForm(box);
    });
    desktop_ = answered ? kHeadlessDesktop : platform::SdlDesktopMode();
  }
  ~RunForms() {
    platform::SetModalIdle(nullptr);
    platform::SetPlainMessageAnswerer(std::move(previousBox_));
    platform::SetFormAnswerer(std::move(previousForms_));
  }
  RunForms(const RunForms&) = delete;
  RunForms& operator=(const RunForms&) = delete;

  const platform::DesktopMode& Desktop() const { return desktop_; }

 private:
  platform::FormAnswerer previousForms_;
  platform::PlainMessageAnswerer previousBox_;
  platform::DesktopMode desktop_;
};

// A run that cannot start says why on standard error and in the error log (a start from a
// desktop shows no terminal); the exit code is 1.
int EndUnstarted(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
  WriteErrorLog(line);
  return 1;
}

}  // namespace

int RunClient(const std::vector<std::string>& params, const TRunOptions& options,
              const TFamilyInstaller& installFamilies, const TFormSetup& setup) {
  // Without a display the forms and the game would wait for a person who sees nothing: the
  // run ends at once and says why. Headless runs only when asked.
  // Held to the end of the run (see SdlVideoHold): made before, and so gone after, every
  // window of it.
  std::string noDisplay;
  std::unique_ptr<platform::SdlVideoHold> video;
  if (!options.headless && !(video = platform::SdlVideoHold::Take(&noDisplay))) {
    return EndUnstarted("client: no display reachable (" + noDisplay + "); set " + kHeadlessEnv +
                        "=1 to run without a window");
  }
  RunForms forms(options);
  // The agreement form stays until the main form has been made.
  auto agreement = std::make_unique<TForm3>(params, forms.Desktop());
  if (agreement->ShowModal() != 1) return 0;
  {
    TForm4 notice(params, forms.Desktop());
    if (notice.ShowModal() != 1) return 0;
  }

  platform::HeadlessDisplay* headless = nullptr;
  std::string displayError;
  TFormInput input;
  platform::SdlInputAdapter adapter(input);
  // In a window the editors copy and paste through the desktop's clipboard; it is put back
  // to the in-memory one once the form and its window are gone.
  platform::SdlClipboard desktopClipboard;
  struct ClipboardReset {
    ~ClipboardReset() {
      platform::SetClipboard(nullptr);
      platform::SetHeldKeysQuery({});
    }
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
      platform::SetHeldKeysQuery(platform::SdlKeyHeld);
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
  platform::SetModalIdle([&form] { form.ModalIdle(); });
  // In a window the message dialog is drawn over the frames; answered forms answer it too.
  struct DialogShellReset {
    ~DialogShellReset() { SetNewDialogShell({}); }
  } dialogShellReset;
  if (!options.formsAnswered) {
    SetNewDialogShell(
        {[&form] { return form.CanDrawDialogs(); }, [&form] { return form.ModalStep(); }});
  }
  try {
    form.FormCreate(params);
  } catch (const std::exception& e) {
    return EndUnstarted(std::string("client: ") + e.what() + (displayError.empty() ? "" : ": ") +
                        displayError);
  }
  agreement.reset();
  TForm2 webForm;
  Form2 = &webForm;
  struct WebFormReset {
    ~WebFormReset() { Form2 = nullptr; }
  } webFormReset;
  const uint32_t start = platform::GetClock().GetTickCount();
  form.Run();
  if (options.runFrames > 0) {
    std::printf("client: %d frames in %u ms on %d ticks of the frame clock\n", FramesDone.load(),
                platform::TickElapsed(platform::GetClock().GetTickCount(), start),
                form.FrameClockTicks());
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

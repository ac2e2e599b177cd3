#pragma once
// The program: options from the environment, the display, the main form and its message
// loop. The command line belongs to the game's start-up settings alone.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "net/DZ_Connect.h"

// Environment settings of a run.
inline constexpr const char* kHeadlessEnv = "CLIENT_HEADLESS";     // 1: no window
inline constexpr const char* kRunFramesEnv = "CLIENT_RUN_FRAMES";  // close after n frames
inline constexpr const char* kSaveFrameEnv = "CLIENT_SAVE_FRAME";  // headless: BMP at close
// How the ordinary forms (agreement, announcement, message boxes) are answered without a
// person: "ok" the first button, "no" the last, "close" closing the window. Headless the
// forms are always answered so ("ok" unless set); windowed only when it is set.
inline constexpr const char* kFormAnswerEnv = "CLIENT_FORM_ANSWER";

struct TRunOptions {
  bool headless = false;
  int32_t runFrames = 0;
  std::filesystem::path saveFrame;
  // Set when the forms are answered at once.
  bool formsAnswered = false;
  std::string formAnswer;
};

TRunOptions ReadRunOptions();

class TForm1;
// What the program adds to the main form before its creation (the hooks of the subsystems
// built above the shell).
using TFormSetup = std::function<void(TForm1& form)>;

// Runs the client: the agreement form (any answer but agreeing ends it), the announcement
// form, then the main form until it closes; the process's exit code. With runFrames set it
// prints the frames handled, the milliseconds they took and the frame clock's ticks in that
// time on standard output.
// `installFamilies` is the program's list of message families; `setup` adds the hooks of the
// subsystems built above the shell to the main form before its creation.
int RunClient(const std::vector<std::string>& params, const TRunOptions& options,
              const TFamilyInstaller& installFamilies, const TFormSetup& setup = {});

#pragma once
// A main form created headless on a fake clock, in a temporary program folder, with its
// frame clock driven by hand, a display and a game socket that write what happens into
// one trace.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/temp_folder.h"
#include "net/DZ_Connect.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_Transport.h"
#include "transport_fixture.h"
#include "ui/Se_HInput.h"
#include "ui/se_UI.h"

namespace testing_support {

class TraceDisplay : public platform::HeadlessDisplay {
 public:
  explicit TraceDisplay(std::vector<std::string>& trace) : trace_(trace) {}
  void Present(const uint16_t* pixels) override {
    trace_.push_back("present");
    HeadlessDisplay::Present(pixels);
  }

 private:
  std::vector<std::string>& trace_;
};

class TraceSocket : public FakeStreamSocket {
 public:
  explicit TraceSocket(std::vector<std::string>& trace) : trace_(trace) {}
  long Send(std::string_view bytes) override {
    trace_.push_back("send");
    return FakeStreamSocket::Send(bytes);
  }

 private:
  std::vector<std::string>& trace_;
};

// A game window that notes its frame step and its drawing.
class TraceWindow : public TSe_GrBasic {
 public:
  explicit TraceWindow(std::vector<std::string>& trace) : trace_(trace) {}
  void Process() override { trace_.push_back("process"); }
  void Render(TSe_HInputDevice&) override { trace_.push_back("draw"); }

 private:
  std::vector<std::string>& trace_;
};

using FileList = std::vector<std::pair<std::string, std::string>>;

class FormTest : public ::testing::Test {
 protected:
  // `files` are written into the program folder before the form is created, and
  // `families` is the list of message families the creation installs.
  explicit FormTest(const FileList& files = {}, TFamilyInstaller families = nullptr)
      : folder(true),
        written(WriteAll(folder, files)),
        scoped(clock),
        socket(trace),
        form([this](const TDisplayRequest& r) -> std::unique_ptr<platform::Display> {
          request = r;
          auto made = std::make_unique<TraceDisplay>(trace);
          display = made.get();
          return made;
        }) {
    form.ManualFrameClock = true;
    form.InstallMessageFamilies = std::move(families);
    form.FormCreate({"2", "0", "0"});
    // The loader's loading-screen steps belong to the creation.
    trace.clear();
    createdFlips = display->FlipCount();
    form.Transport()->SetSocket(&socket);
    // A major-11 message is dispatched into the trace.
    FConnect->RegisterMajorHandler(
        11, [this](const TMessageContext&, TMessageView&) { trace.push_back("dispatch"); });
    // Sending starts 100 ms after the controller was made.
    clock.Advance(100);
  }

  // One tick of the frame clock, the frame it posts (if any), then 30 ms pass.
  void Frame() {
    form.FrameTimerProc();
    while (form.ProcessMessage()) {
    }
    clock.Advance(kFramePeriodMs);
  }

  static bool WriteAll(const TempFolder& folder, const FileList& files) {
    for (const auto& [name, bytes] : files) folder.Write(name, bytes);
    return true;
  }
  void AddTraceWindow() { UIHandler->AddForm(std::make_unique<TraceWindow>(trace)); }

  TempFolder folder;
  bool written;
  platform::FakeClock clock;
  platform::ScopedClock scoped;
  std::vector<std::string> trace;
  TraceSocket socket;
  TDisplayRequest request;
  TraceDisplay* display = nullptr;
  uint64_t createdFlips = 0;
  TForm1 form;
};

}  // namespace testing_support

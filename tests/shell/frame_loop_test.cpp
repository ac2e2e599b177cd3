#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/scoped_env.h"
#include "common/scoped_global.h"
#include "common/temp_folder.h"
#include "form_fixture.h"
#include "graphics/se_BmpDecode.h"
#include "peer/ScriptedPeer.h"
#include "picwriters/pic_writers.h"
#include "platform/loop_wait.h"
#include "support/big5_literal.h"
#include "support/elapsed_time.h"
#include "ui/CJ_NewDialog.h"
#include "ui/jo_Cursor.h"
#include "ui/ui_display.h"

namespace frame_loop_test {

using testing_support::FormTest;

namespace {

using Trace = std::vector<std::string>;

TEST_F(FormTest, CreationSetsUpTheWindowAndTheSharedState) {
  EXPECT_FALSE(request.fullScreen);
  EXPECT_EQ(form.WindowMode, kWindowed);
  EXPECT_EQ(form.MemoryMode, kFullMemory);
  EXPECT_TRUE(form.SystemMemorySurfaces);
  EXPECT_EQ(ScreenWidth, 800);
  EXPECT_EQ(HalfScreenHeight, 300);
  EXPECT_NE(FrameBuffer, nullptr);
  EXPECT_EQ(StillBuffer, nullptr);
  EXPECT_EQ(FCtrl->InGame, 0);
  EXPECT_FALSE(SessionOpen);
  EXPECT_EQ(form.FormReady, 1);
  EXPECT_TRUE(form.CloseEnabled);
  EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "User"));
  EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "Photo"));
  EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "Mp3s"));
}

TEST_F(FormTest, TheToolkitsNeighboursAndTheCursorComeWithTheForm) {
  ASSERT_NE(MouseInfo, nullptr);
  ASSERT_NE(fMouse, nullptr);
  ASSERT_NE(joCursor, nullptr);
  // The registry the form made is the one the toolkit's globals name.
  TSe_UINeighbours& n = UIHandler->Neighbours;
  EXPECT_EQ(&form.ToolkitNeighbours(), &n);
  // The shell answers its own: the game screens, the cut-scene mode, the memory mode.
  EXPECT_FALSE(n.InGame());
  FCtrl->InGame = 1;
  EXPECT_TRUE(n.InGame());
  FCtrl->InGame = 0;
  FCtrl->MovieMode = 4;
  EXPECT_EQ(n.CutSceneMode(), 4);
  FCtrl->MovieMode = 0;
  EXPECT_EQ(n.MemoryMode(), kFullMemory);
  // The player's scene and fight and the sounds are their owners' to answer: nothing of the
  // shell stands in for them.
  EXPECT_FALSE(n.PlayerScene);
  EXPECT_FALSE(n.InFight);
  EXPECT_FALSE(n.PlaySoundFile);

  // Login frames take the cursor step after the windows.
  MouseInfo->SetCursorState(3);
  Frame();
  Frame();
  EXPECT_EQ(display->Cursors.Selected(), 3);
  // In the game the cursor waits for the scene's figures.
  FCtrl->InGame = 1;
  MouseInfo->SetCursorState(4);
  Frame();
  Frame();
  EXPECT_EQ(display->Cursors.Selected(), 3);
  UIHandler->Neighbours.SceneReady = [] { return true; };
  Frame();
  Frame();
  EXPECT_EQ(display->Cursors.Selected(), 4);

  form.FormDestroy();
  EXPECT_EQ(MouseInfo, nullptr);
  EXPECT_EQ(joCursor, nullptr);
  EXPECT_EQ(display->Cursors.Selected(), 0);
}

// The environment is set before the form is made: this base comes first.
struct CipherKeySetting {
  testing_support::ScopedEnv env{TFCtrl::kCipherKeyEnv, "0x5A"};
};
struct CipherKeyFormTest : CipherKeySetting, FormTest {};

TEST_F(CipherKeyFormTest, TheCipherKeyComesFromItsSetting) {
  EXPECT_EQ(FCtrl->CipherKey, 0x5A);
  EXPECT_EQ(TFCtrl::EncodeStream(std::string(1, '\0'), FCtrl->CipherKey), std::string(1, '\x5A'));
}

TEST_F(FormTest, TheCipherKeyDefaultsTo9E) {
  EXPECT_EQ(FCtrl->CipherKey, 0x9E);
}

TEST_F(FormTest, NoFrameBeforeReadyAndNeverMoreThanOneOutstanding) {
  form.FormReady = 0;
  for (int i = 0; i < 3; ++i) form.FrameTimerProc();
  EXPECT_EQ(FramesPosted, 0);
  EXPECT_FALSE(form.ProcessMessage());

  form.FormReady = 1;
  form.FrameTimerProc();
  form.FrameTimerProc();  // the first frame is still waiting: this tick is skipped
  EXPECT_EQ(FramesPosted, 1);
  EXPECT_TRUE(form.ProcessMessage());
  EXPECT_FALSE(form.ProcessMessage());
  EXPECT_EQ(FramesDone, 1);
  form.FrameTimerProc();
  EXPECT_EQ(FramesPosted, 2);
}

bool AnyReady(const platform::LoopWait& wait) {
  std::vector<pollfd> fds = wait.Fds();
  return poll(fds.data(), fds.size(), 0) > 0;
}

// Between turns the loop sleeps on the message queue (a frame falls due when the frame clock
// posts it), the window's events and the sockets; nothing else wakes it before a frame
// period has passed.
TEST_F(FormTest, TheLoopSleepsOnTheQueueAndTheSocketsAFramePeriodAtMost) {
  platform::LoopWait idle = form.IdleWait();
  EXPECT_EQ(idle.TimeoutMs(), static_cast<int>(kFramePeriodMs));
  // The queue's own descriptor: this display has no events, the game socket is the test's.
  ASSERT_EQ(idle.Fds().size(), 1u);
  EXPECT_EQ(idle.Fds()[0].events, POLLIN);
  EXPECT_FALSE(AnyReady(idle));
  form.FrameTimerProc();
  EXPECT_TRUE(AnyReady(form.IdleWait()));
  EXPECT_TRUE(form.ProcessMessage());
  EXPECT_FALSE(AnyReady(form.IdleWait()));

  // The status channel while it connects.
  peer::ScriptedPeer peer;
  peer.Hold();
  std::string error;
  ASSERT_TRUE(peer.Listen(&error)) << error;
  peer.Start();
  ASSERT_TRUE(form.ClientSocket3.Open(peer.address(), peer.port(), &error)) << error;
  idle = form.IdleWait();
  ASSERT_EQ(idle.Fds().size(), 2u);
  EXPECT_EQ(idle.Fds()[1].events, POLLOUT);
  EXPECT_EQ(idle.TimeoutMs(), static_cast<int>(kFramePeriodMs));
  form.ClientSocket3.Close();
  EXPECT_EQ(form.IdleWait().Fds().size(), 1u);
  peer.Stop();
  EXPECT_TRUE(peer.Finish()) << ::testing::PrintToString(peer.Failures());
}

// The loop's turns with a sleep that moves the fake clock instead of waiting: bytes that come
// on the status channel during a sleep are read by the next turn, a frame that falls due
// during one runs in the next, and after it the loop sleeps again at once.
TEST_F(FormTest, WhatArrivesDuringTheSleepIsTakenByTheNextTurn) {
  testing_support::ScopedGlobal<decltype(ServerStatus)> savedStatus{ServerStatus, {}};
  peer::ScriptedPeer peer;
  peer.SendRaw(testing_support::HexBytes("05 00 07")).Hold();
  std::string error;
  ASSERT_TRUE(peer.Listen(&error)) << error;
  peer.Start();
  ASSERT_TRUE(form.ClientSocket3.Open(peer.address(), peer.port(), &error)) << error;
  int frames = 0;
  form.Frame.Add(TFramePhase::kLoginPresent, [&] { ++frames; });
  int sleeps = 0;
  int framesAtSleep = -1;
  form.Waiter = [&](const platform::LoopWait& wait) {
    ++sleeps;
    EXPECT_EQ(wait.TimeoutMs(), static_cast<int>(kFramePeriodMs));
    if (ServerStatus[5] != 7 && sleeps < 2000) {
      // The peer's thread sends when it gets its turn; this returns as soon as it has.
      platform::SleepUntilReady(wait);
    } else if (framesAtSleep < 0) {
      framesAtSleep = frames;
      clock.Advance(kFramePeriodMs);
      form.FrameTimerProc();
    } else {
      EXPECT_EQ(frames, framesAtSleep + 1);
      form.PostCloseToAll();
    }
  };
  form.Run();
  EXPECT_TRUE(form.Closed());
  EXPECT_EQ(ServerStatus[5], 7);
  EXPECT_EQ(frames, framesAtSleep + 1);
  peer.Stop();
  EXPECT_TRUE(peer.Finish()) << ::testing::PrintToString(peer.Failures());
}

// A status connection that ends while the loop sleeps (the peer closes it after its bytes, or
// the connection is refused) wakes the loop once: the next turn reports it and closes the
// socket, and the sleep after that has nothing ready (no turn spins on the ended socket).
void RunUntilTheStatusConnectionEnds(TForm1& form, bool refused) {
  testing_support::ScopedGlobal<decltype(ServerStatus)> savedStatus{ServerStatus, {}};
  peer::ScriptedPeer peer;
  peer.SendRaw(testing_support::HexBytes("05 00 07"));
  std::string error;
  ASSERT_TRUE(peer.Listen(&error)) << error;
  std::string address = peer.address();
  uint16_t port = peer.port();
  // Refused: a port bound on the loopback that nobody listens on.
  const int bound = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(bound, 0);
  if (refused) {
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof at;
    ASSERT_EQ(bind(bound, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
    ASSERT_EQ(getsockname(bound, reinterpret_cast<sockaddr*>(&at), &size), 0);
    address = "127.0.0.1";
    port = ntohs(at.sin_port);
  }
  peer.Start();
  ASSERT_TRUE(form.ClientSocket3.Open(address, port, &error)) << error;
  int sleeps = 0;
  bool quiet = false;
  form.Waiter = [&](const platform::LoopWait& wait) {
    ++sleeps;
    if (form.ClientSocket3.IsOpen() && sleeps < 200) {
      platform::SleepUntilReady(wait);
      return;
    }
    quiet = !AnyReady(wait);
    form.PostCloseToAll();
  };
  form.Run();
  EXPECT_FALSE(form.ClientSocket3.IsOpen());
  EXPECT_TRUE(quiet) << "the sleep after the end has something ready";
  EXPECT_EQ(ServerStatus[5], refused ? 0 : 7);
  close(bound);
  peer.Stop();
  if (!refused) EXPECT_TRUE(peer.Finish()) << ::testing::PrintToString(peer.Failures());
}

TEST_F(FormTest, AStatusConnectionClosedByThePeerWakesTheLoopOnce) {
  RunUntilTheStatusConnectionEnds(form, false);
}

TEST_F(FormTest, ARefusedStatusConnectionWakesTheLoopOnce) {
  RunUntilTheStatusConnectionEnds(form, true);
}

TEST_F(FormTest, LoginFrameSendsDispatchesAndPresents) {
  SessionOpen = true;
  FConnect->RegisterMajorBuilder(0, [](TMessageWriter&, uint8_t, int32_t) { return true; });
  FConnect->SedMessage(0, 0, 0);
  SessionOpen = false;
  form.Transport()->CY_AddRevQueue(std::string("\x0B\x01", 2));
  bool worldDrawn = false;
  form.Frame.Add(TFramePhase::kWorldDraw, [&] { worldDrawn = true; });
  AddTraceWindow();

  Frame();
  EXPECT_EQ(trace, (Trace{"send", "dispatch", "process", "draw", "present"}));
  EXPECT_FALSE(worldDrawn);
}

TEST_F(FormTest, GameFrameRunsItsStepsInOrder) {
  FCtrl->InGame = 1;
  form.Transport()->CY_AddSedQueue("A");
  form.Transport()->CY_AddRevQueue(std::string("\x0B\x01", 2));
  form.Frame.Add(TFramePhase::kWorldDraw, [&] {
    trace.push_back("world");
    FrameBuffer[0] = 0x1234;
  });
  AddTraceWindow();

  Frame();
  EXPECT_EQ(trace, (Trace{"send", "dispatch", "world", "process", "draw", "present"}));
  // The frame reached the screen and the frame buffer was cleared for the next one.
  EXPECT_EQ(display->LastFrame()[0], 0x1234);
  EXPECT_EQ(FrameBuffer[0], 0);
  EXPECT_EQ(FrameStamp, clock.GetTickCount() - kFramePeriodMs);
}

struct SwitchCase {
  const char* name;
  uint8_t pendingSwitch;
  uint32_t delayMs;
  bool framesGoOn;
  const char* step;
};

class PendingSwitchTest : public FormTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(PendingSwitchTest, RunsItsStepOnceWhenDue) {
  const SwitchCase& c = GetParam();
  FCtrl->InGame = 1;
  Trace steps;
  form.Hooks.LeaveGame = [&] { steps.push_back("leave"); };
  form.Hooks.QuitGame = [&] { steps.push_back("quit"); };
  form.Hooks.EnterRole = [&](int slot) { steps.push_back("enter " + std::to_string(slot)); };
  int worldFrames = 0;
  form.Frame.Add(TFramePhase::kWorldDraw, [&] { ++worldFrames; });
  form.PendingSwitch = c.pendingSwitch;
  form.PendingSwitchTime = clock.Now();
  const platform::TDateTime requested = clock.Now();

  int frames = 0;
  while (steps.empty() && frames < 200) {
    const bool due = IsTimeElapsed(c.delayMs, kElapsedMilliseconds, requested);
    Frame();
    ++frames;
    // Frames before the step: only a flip while leaving or quitting; normal frames while
    // entering.
    if (!due) {
      EXPECT_TRUE(steps.empty());
      EXPECT_EQ(worldFrames, c.framesGoOn ? frames : 0);
    }
  }
  ASSERT_EQ(steps, (Trace{c.step}));
  EXPECT_EQ(frames, static_cast<int>((c.delayMs + kFramePeriodMs - 1) / kFramePeriodMs) + 1);
  EXPECT_EQ(display->FlipCount() - createdFlips, static_cast<uint64_t>(frames));
  EXPECT_EQ(form.PendingSwitch, 0);
  EXPECT_EQ(form.PendingSwitchTime, 0);
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(steps.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, PendingSwitchTest,
                         ::testing::Values(SwitchCase{"Leave", 1, 3200, false, "leave"},
                                           SwitchCase{"Quit", 2, 3200, false, "quit"},
                                           SwitchCase{"EnterSlot1", 3, 3100, true, "enter 1"},
                                           SwitchCase{"EnterSlot2", 4, 3100, true, "enter 2"}),
                         [](const ::testing::TestParamInfo<SwitchCase>& info) {
                           return info.param.name;
                         });

TEST_F(FormTest, UnknownPendingSwitchIsDropped) {
  form.PendingSwitch = 9;
  form.PendingSwitchTime = clock.Now();
  form.Transport()->CY_AddRevQueue(std::string("\x0B\x01", 2));
  Frame();
  EXPECT_EQ(form.PendingSwitch, 0);
  EXPECT_EQ(trace, (Trace{"dispatch", "present"}));
}

TEST_F(FormTest, AnExceptionInAFrameStillCountsTheFrame) {
  FCtrl->InGame = 1;
  form.Frame.Add(TFramePhase::kWorldDraw, [] { throw std::runtime_error("broken frame"); });
  Frame();
  EXPECT_EQ(FramesDone, 1);
  EXPECT_TRUE(trace.empty());  // the frame ended where it threw
  Frame();
  EXPECT_EQ(FramesPosted, 2);
  EXPECT_EQ(FramesDone, 2);
  EXPECT_FALSE(std::filesystem::is_empty(folder.path() / "ErrorLog"));
}

TEST_F(FormTest, ZoomedFrameScrollsAtTheEdge) {
  FCtrl->InGame = 1;
  form.ShrinkView();
  InputDevice->SetMousePos(400, 598);
  Frame();
  EXPECT_EQ(form.ViewRect.Top, 25);
  EXPECT_EQ(form.ViewRect.Bottom, 595);
}

TEST_F(FormTest, ZoomedFrameClampsTheViewAndShowsIt) {
  FCtrl->InGame = 1;
  form.ZoomSteps = 1;
  form.ViewRect = TRect{-5, 15, 775, 585};
  form.Frame.Add(TFramePhase::kWorldDraw, [] {
    for (int y = 0; y < 600; ++y) FrameBuffer[y * 800 + 0] = 0x1111;
  });
  Frame();
  EXPECT_EQ(form.ViewRect.Left, 0);
  // Column 0 of the view is stretched over the left of the screen.
  EXPECT_EQ(display->LastFrame()[300 * 800], 0x1111);
  EXPECT_EQ(FrameBuffer[0], 0);
}

TEST_F(FormTest, HeadlessRunSavesTheFrameOfATransition) {
  FCtrl->InGame = 1;
  std::fill_n(FrameBuffer, 800 * 600, uint16_t{0x07E0});
  form.StartTransition(3);
  Frame();
  ASSERT_TRUE(display->SaveFrame(folder.path() / "frame.bmp"));
  const std::string bmp = folder.Read("frame.bmp");
  ASSERT_EQ(bmp.size(), 54u + 800u * 600u * 3u);
  // The first frame of the collapse: the top row black, the rest the frozen picture.
  const auto pixel = [&](int x, int y) {
    return testing_support::ToHex(
        bmp.substr(54 + (static_cast<size_t>(599 - y) * 800 + static_cast<size_t>(x)) * 3, 3));
  };
  EXPECT_EQ(pixel(0, 0), "00 00 00");
  EXPECT_EQ(pixel(799, 0), "00 00 00");
  EXPECT_EQ(pixel(0, 1), "00 FF 00");
  EXPECT_EQ(pixel(400, 599), "00 FF 00");
}

TEST_F(FormTest, ClosesItselfAfterTheGivenFrames) {
  form.CloseAfterFrames = 3;
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_TRUE(form.Closed());
  EXPECT_EQ(FCtrl, nullptr);
  EXPECT_EQ(FrameBuffer, nullptr);
  EXPECT_EQ(FramesDone, 3);
  // Nothing runs after the close.
  form.PostMessage(kMsgFrame);
  EXPECT_TRUE(form.ProcessMessage());
  EXPECT_EQ(FramesDone, 3);
}

TEST_F(FormTest, DestructionReleasesTheStillBuffer) {
  form.CopyBufToStillBuf();
  ASSERT_NE(StillBuffer, nullptr);
  form.FormDestroy();
  EXPECT_EQ(StillBuffer, nullptr);
}

}  // namespace

namespace {

TEST_F(FormTest, BlitBufferRectCopiesOntoTheBackSurface) {
  const uint16_t block[2 * 3] = {1, 2, 3, 4, 5, 6};  // 3 wide, 2 high
  form.BlitBufferRect(PackedSource(block, 3, 2), 798, 10, TRect{1, 0, 3, 2});
  const uint16_t* back = display->BackSurface();
  EXPECT_EQ(back[10 * 800 + 798], 2);
  EXPECT_EQ(back[10 * 800 + 799], 3);
  EXPECT_EQ(back[11 * 800 + 799], 6);
  EXPECT_EQ(back[10 * 800 + 797], 0);
  // A rectangle larger than the block copies the block only.
  form.BlitBufferRect(PackedSource(block, 3, 2), 100, 100, TRect{0, 0, 50, 50});
  EXPECT_EQ(back[101 * 800 + 102], 6);
  EXPECT_EQ(back[101 * 800 + 103], 0);
  EXPECT_EQ(back[102 * 800 + 100], 0);
}

}  // namespace

namespace {

std::string Bar(uint32_t rgb) {
  return picwriters::MakeBmp24(60, 2, std::vector<uint32_t>(120, rgb));
}

class LoadingScreenTest : public FormTest {
 protected:
  LoadingScreenTest()
      : FormTest({{"pic/LoadingBarF.bmp", Bar(0xFF0000)}, {"pic/LoadingBarB.bmp", Bar(0x0000FF)}}) {
  }
};

TEST_F(LoadingScreenTest, TheBarIsFullAfterThirtySteps) {
  ASSERT_GE(form.LoadingBarFPic, 0);
  ASSERT_GE(form.LoadingBarBPic, 0);
  const uint16_t red = PicColorTo565(0xFF, 0, 0, 0);
  const uint16_t blue = PicColorTo565(0, 0, 0xFF, 0);
  const auto pixel = [&](int x) { return display->LastFrame()[580 * 800 + x]; };
  // The loader's last step showed the full bar.
  EXPECT_EQ(form.LoadingCounter, 30);
  EXPECT_EQ(pixel(559), red);
  form.LoadingCounter = 0;
  for (int call = 1; call <= 40; ++call) {
    form.DrawLoadingAnim(0);
    const int filled = 2 * std::min(call, 30);
    ASSERT_EQ(pixel(500 + filled - 1), red) << "call " << call;
    if (filled < 60) {
      ASSERT_EQ(pixel(500 + filled), blue) << "call " << call;
    }
  }
  EXPECT_EQ(form.LoadingCounter, 30);
  EXPECT_EQ(display->FlipCount() - createdFlips, 40u);
  EXPECT_EQ(FrameBuffer[580 * 800 + 500], 0);  // cleared after each copy
}

}  // namespace

namespace {

TEST_F(FormTest, ALoadingStepIsShownAtOnce) {
  FrameBuffer[0] = 0x5555;
  const uint64_t flips = display->FlipCount();
  form.DrawLoadingAnim(0);
  EXPECT_EQ(display->FlipCount(), flips + 1);
  EXPECT_EQ(display->LastFrame()[0], 0x5555);
}

}  // namespace

namespace {

TEST_F(FormTest, TheCloseButtonWaitsForTheLoader) {
  form.CloseEnabled = false;
  display->OnCloseRequest();
  EXPECT_FALSE(form.ProcessMessage());
  EXPECT_FALSE(form.Closed());
  form.CloseEnabled = true;
  display->OnCloseRequest();
  EXPECT_TRUE(form.ProcessMessage());
  EXPECT_TRUE(form.Closed());
  EXPECT_EQ(InputDevice, nullptr);
  EXPECT_EQ(CachePicDB, nullptr);
}

// The drawn message dialog's nested loop: each step runs the frame that is due, the
// dialog lies over the frame shown, and it takes the keys.
TEST_F(FormTest, BehindADrawnDialogFramesGoOnAndItIsShownOverThem) {
  int frames = 0;
  bool drawableInFrame = true;
  form.Frame.Add(TFramePhase::kLoginWindows, [&] {
    ++frames;
    drawableInFrame = form.CanDrawDialogs();
  });
  ASSERT_TRUE(form.CanDrawDialogs());
  int steps = 0;
  const TNewDialogShell previous = SetNewDialogShell({[this] { return form.CanDrawDialogs(); },
                                                      [&] {
                                                        form.FrameTimerProc();
                                                        const bool goOn = form.ModalStep();
                                                        clock.Advance(kFramePeriodMs);
                                                        if (++steps == 3) {
                                                          uint16_t key = 0x0D;
                                                          InputDevice->KeyDown(key, 0);
                                                        }
                                                        return goOn;
                                                      }});
  const uint64_t flips = display->FlipCount();
  EXPECT_EQ(NewMessageDlgPosHelp("是否關閉遊戲"_b5, mtCustom,
                                 MsgDlgButton(mbOK) | MsgDlgButton(mbCancel), 0, 100, 80, ""),
            mrOk);
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(frames, 3);
  EXPECT_EQ(display->FlipCount() - flips, 3u);
  EXPECT_FALSE(drawableInFrame);
  // The title bar of the dialog at (100, 80) in the last frame shown.
  EXPECT_EQ(display->LastFrame()[85 * 800 + 105], WinColorToPixel(0x6A240A, false));
  SetNewDialogShell(previous);
}

TEST_F(FormTest, AClosingAnswersADrawnDialogClosedThenCloses) {
  int steps = 0;
  const TNewDialogShell previous = SetNewDialogShell({[this] { return form.CanDrawDialogs(); },
                                                      [&] {
                                                        form.FrameTimerProc();
                                                        if (++steps == 2) display->OnCloseRequest();
                                                        return form.ModalStep();
                                                      }});
  EXPECT_EQ(NewMessageDlg("a", mtCustom, MsgDlgButton(mbOK), 0), mrCancel);
  EXPECT_EQ(steps, 2);
  EXPECT_FALSE(form.Closed());
  EXPECT_TRUE(form.ProcessMessage());
  EXPECT_TRUE(form.Closed());
  SetNewDialogShell(previous);
}

TEST_F(FormTest, BehindAModalFormFramesGoOnAndAClosingWaits) {
  int frames = 0;
  form.Frame.Add(TFramePhase::kLoginPresent, [&] {
    ++frames;
    form.ModalIdle();  // a box shown from a frame runs no frame inside it
  });
  form.FrameTimerProc();
  display->OnCloseRequest();
  form.ModalIdle();
  EXPECT_EQ(frames, 1);
  EXPECT_FALSE(form.Closed());
  // Once the form is answered, the message loop closes.
  EXPECT_TRUE(form.ProcessMessage());
  EXPECT_TRUE(form.Closed());
}

}  // namespace

namespace {

TEST_F(FormTest, LoginFramesRunTransitions) {
  form.StartTransition(255);
  int steps = 0;
  form.PendingStep = [&] { ++steps; };
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(steps, 0);
  Frame();
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(form.TransitionKind, 0);
}

TEST_F(FormTest, AfterAFadeOutGameFramesShowTheStillPicture) {
  FCtrl->InGame = 1;
  int worldFrames = 0;
  form.Frame.Add(TFramePhase::kWorldDraw, [&] {
    ++worldFrames;
    std::fill_n(FrameBuffer, 800 * 600, uint16_t{0xFFFF});
  });
  // No darkening: plain pictures.
  form.ToolkitNeighbours().PlayerScene = [] { return uint16_t{10993}; };
  form.StartTransition(1);
  for (int i = 0; i < 15; ++i) Frame();
  EXPECT_EQ(worldFrames, 15);
  ASSERT_EQ(form.StillShown, 1);
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(worldFrames, 15);  // the world is no longer drawn
  EXPECT_EQ(display->LastFrame()[1234], 0xFFFF);
}

}  // namespace

namespace {

// Every phase notes its name into the trace.
void TracePhases(TForm1& form, Trace& trace) {
  for (size_t p = 0; p < kFramePhaseCount; ++p) {
    const auto phase = static_cast<TFramePhase>(p);
    form.Frame.Add(phase, [&trace, phase] { trace.emplace_back(TFrameLoop::Name(phase)); });
  }
}

const Trace kCommonPhases = {"pending switch",   "trim picture cache", "frame time",
                             "send and receive", "server switch wait", "auto use",
                             "screen start",     "start ageing"};

Trace Join(Trace a, const Trace& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(FormTest, LoginFramesRunTheirPhasesInOrder) {
  TracePhases(form, trace);
  Frame();
  EXPECT_EQ(trace,
            Join(kCommonPhases, {"login screen", "login transition", "login web strip",
                                 "login windows", "login sound", "present", "login present"}));
}

TEST_F(FormTest, GameFramesRunTheirPhasesInOrder) {
  FCtrl->InGame = 1;
  TracePhases(form, trace);
  const Trace world = {"game timers", "cut-scene", "world update"};
  const Trace rest = {"transition",   "sleeping player", "battle bookkeeping", "effects",
                      "window steps", "frame overlay",   "frame to screen",    "overlays",
                      "windows",      "ambient sound",   "late steps",         "cursor",
                      "present",      "present"};
  Frame();
  EXPECT_EQ(
      trace,
      Join(Join(Join(kCommonPhases, world), {"world draw", "world front", "world marks"}), rest));
  trace.clear();
  form.StillShown = 1;  // the still picture in place of the world
  Frame();
  EXPECT_EQ(trace, Join(Join(Join(kCommonPhases, world), {"still picture"}), rest));
}

TEST_F(FormTest, ACallMayEndItsPhaseOrTheFrame) {
  FCtrl->InGame = 1;
  form.Frame.AddFirst(TFramePhase::kStillPicture, [&] {
    trace.push_back("battle");
    return TFrameFlow::kEndPhase;  // drawn instead of the still picture
  });
  form.Frame.Add(TFramePhase::kCutScene, [&] {
    trace.push_back("cut-scene");
    return form.StillFrozen == 1 ? TFrameFlow::kEndFrame : TFrameFlow::kGoOn;
  });
  form.StillShown = 1;
  form.CopyBufToStillBuf();
  std::fill_n(StillBuffer, 800 * 600, uint16_t{0x7777});
  Frame();
  EXPECT_EQ(trace, (Trace{"cut-scene", "battle", "present"}));
  EXPECT_EQ(display->LastFrame()[0], 0) << "the still picture was not copied";
  trace.clear();
  form.StillFrozen = 1;
  Frame();
  EXPECT_EQ(trace, (Trace{"cut-scene"}));  // nothing drawn or presented
}

TEST_F(FormTest, ADisconnectInTheGameStartsTheFadeOut) {
  FCtrl->InGame = 1;
  form.Transport()->ClientSocket1Disconnect();
  EXPECT_EQ(form.TransitionKind, 1);
  EXPECT_EQ(FCtrl->ClosingShown, 1);
}

}  // namespace

namespace {

// A family the creation installs; its handler reaches the form's parts through its context.
void InstallProbeFamily(TFConnect& connect) {
  connect.RegisterHandler(5, 3, [](const TMessageContext& context, TMessageView& m) {
    context.Memo().Add("probe " + std::to_string(context.Transport().RevQueue.size()));
    context.Ctrl().HoldDispatch = m.ReadByte();
  });
}

class InstalledFamilyTest : public FormTest {
 protected:
  InstalledFamilyTest() : FormTest({}, InstallProbeFamily) {}
};

TEST_F(InstalledFamilyTest, TheCreationInstallsTheFamiliesWithTheFormsParts) {
  EXPECT_EQ(FConnect->RegisteredHandlers(),
            (std::vector<TRegistration>{{5, 3}, {11, kWholeMajor}}));
  form.Transport()->CY_AddRevQueue(std::string("\x05\x03\x06", 3));
  form.Transport()->CY_AddRevQueue(std::string("\x05\x03\x00", 3));
  Frame();
  EXPECT_EQ(FCtrl->HoldDispatch, 6);
  EXPECT_EQ(form.Transport()->RevQueue.size(), 1u);
}

}  // namespace

namespace {

// A server that writes frames as fast as loopback allows: the headless client goes on
// presenting every frame, takes a bounded amount per turn of its loop, keeps its receive
// queue under the cap and finally drops the connection with one memo line.
TEST_F(FormTest, AFloodingServerNeitherStallsFramesNorGrowsMemory) {
  peer::ScriptedPeer flood;
  flood.SetStepTimeout(3000);
  std::string frames;
  for (int i = 0; i < 400000; ++i) frames += FrameMessage(std::string("\x0B\x01", 2));
  flood.SendPlain(frames);  // 2.4 MB
  std::string error;
  ASSERT_TRUE(flood.Listen(&error)) << error;
  flood.Start();
  TTransport& transport = *form.Transport();
  ASSERT_TRUE(transport.Open(flood.address(), flood.port(), &error)) << error;

  int frameCount = 0;
  size_t largestQueue = 0;
  for (int turn = 0; turn < 2000 && transport.TcpSocket()->IsOpen(); ++turn) {
    transport.TcpSocket()->Wait(2);
    transport.Poll();
    largestQueue = std::max(largestQueue, transport.RevQueue.Bytes());
    trace.clear();
    Frame();
    ++frameCount;
    ASSERT_EQ(std::count(trace.begin(), trace.end(), "present"), 1) << "turn " << turn;
  }
  flood.Finish();
  EXPECT_FALSE(transport.TcpSocket()->IsOpen());
  EXPECT_LE(largestQueue, TTransport::kMaxQueuedBytes);
  EXPECT_GT(frameCount, 1);
}

}  // namespace

}  // namespace frame_loop_test

#include "shell/DZ_Game.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "graphics/CY_WMG.h"
#include "graphics/pic_support.h"
#include "graphics/wb_texmgr.h"
#include "graphics/wb_tpu_chin.h"
#include "net/DZ_Connect.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/message_box.h"
#include "platform/settings.h"
#include "shell/CreationTable.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_DebugMemo.h"
#include "shell/DZ_FormServices.h"
#include "shell/DZ_Ground.h"
#include "shell/DZ_Reset.h"
#include "shell/DZ_StartupText.h"
#include "shell/DZ_Transport.h"
#include "support/UG_StaticErrorLogProcess.h"
#include "support/big5_literal.h"
#include "support/elapsed_time.h"
#include "support/seam_calls.h"
#include "ui/CJ_NewDialog.h"
#include "ui/Se_HInput.h"
#include "ui/jo_Cursor.h"
#include "ui/se_UI.h"
#include "ui/ui_display.h"

uint16_t ScreenWidth = 0;
uint16_t ScreenHeight = 0;
uint16_t HalfScreenWidth = 0;
uint16_t HalfScreenHeight = 0;
uint16_t* FrameBuffer = nullptr;
uint16_t* StillBuffer = nullptr;
TSe_HInputDevice* InputDevice = nullptr;
TSe_UIHandler* UIHandler = nullptr;
std::atomic<int32_t> FramesPosted{0};
std::atomic<int32_t> FramesDone{0};
TForm1* Form1 = nullptr;
TCY_WmgData* OddWmg = nullptr;
TCY_WmgData* OddD01Wmg = nullptr;

TDrawTarget FrameTarget() {
  return FrameBuffer ? PackedTarget(FrameBuffer, platform::kFrameWidth, platform::kFrameHeight)
                     : TDrawTarget{};
}

namespace {

// The main form's caption, for the window system (UTF-8).
constexpr const char* kCaption = "星砂秘域《碧海浮城記》";

// Surfaces are ordinary memory here, so the display answers the free video memory query
// with a figure that gives the picture cache and the font their largest budgets.
constexpr int64_t kFreeVideoBytes = int64_t{64} << 20;
constexpr int64_t kSurfaceBudget = 1638400;
constexpr int64_t kPixelBudget = 15728640;

constexpr std::string_view kTextLoadFailed = "載入遊戲資源時發生錯誤，遊戲即將結束。"_b5;

constexpr std::string_view kTextCloseQuestion = "是否關閉遊戲"_b5;
// The leave request: no fields.
constexpr uint8_t kLeaveMajor = 23;
constexpr uint8_t kLeaveSub = 54;
constexpr uint16_t VK_MENU = 0x12;
constexpr uint16_t VK_F4 = 0x73;

constexpr uint32_t kLeaveDelayMs = 3200;
constexpr uint32_t kEnterDelayMs = 3100;

}  // namespace

TStartupSettings StartupSettingsOfParams(const std::vector<std::string>& params) {
  TStartupSettings settings;
  int32_t value = 0;
  const auto param = [&](size_t index) { return index < params.size() ? params[index] : ""; };
  settings.WindowMode =
      !ParseStartupNumber(param(0), value) || value == 2 ? kWindowed : kFullScreen;
  settings.FontVariant = ParseStartupNumber(param(1), value) && value == 1 ? 0 : 1;
  if (!ParseStartupNumber(param(2), value)) {
    settings.MemoryMode = kHalfMemory;
  } else {
    settings.MemoryMode = value == 0 ? kFullMemory : value == 1 ? kHalfMemory : kShortMemory;
  }
  return settings;
}

TStartupSettings StartupSettingsOfText(std::string_view text) {
  const std::vector<std::string> lines = TextLines(text);
  TStartupSettings settings;
  settings.WindowMode = LineOrEmpty(lines, 0) == "WindowScreen" ? kWindowed : kFullScreen;
  settings.FontVariant = LineOrEmpty(lines, 1) == "Simplified" ? 0 : 1;
  const std::string memory = LineOrEmpty(lines, 2);
  if (memory == "HalfMemory") {
    settings.MemoryMode = kHalfMemory;
  } else if (memory == "ShortMemory") {
    settings.MemoryMode = kShortMemory;
  }
  return settings;
}

TStartupSettings ReadStartupSettings(const std::vector<std::string>& params) {
  if (params.size() == 3) return StartupSettingsOfParams(params);
  std::string text;
  if (!ReadSettingsFile("Sinfo.txt", text)) return TStartupSettings{};
  return StartupSettingsOfText(text);
}

bool SystemMemoryOfText(std::string_view text) {
  std::string line = LineOrEmpty(TextLines(text), 1);
  const auto blank = [](unsigned char c) { return c <= ' '; };
  line.erase(line.begin(), std::find_if_not(line.begin(), line.end(), blank));
  line.erase(std::find_if_not(line.rbegin(), line.rend(), blank).base(), line.end());
  std::transform(line.begin(), line.end(), line.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return line != "on";
}

bool ReadSystemMemorySetting() {
  std::string text;
  return !ReadSettingsFile("Finfo.txt", text) || SystemMemoryOfText(text);
}

TForm1::TForm1(TDisplayFactory displayFactory)
    : displayFactory_(std::move(displayFactory)),
      inputDevice_(std::make_unique<TSe_HInputDevice>()),
      uiHandler_(std::make_unique<TSe_UIHandler>(*inputDevice_)) {
  Form1 = this;
  AddShellPhases();
}

TForm1::~TForm1() {
  FormDestroy();
  // A client reset may have made a login background on a form that was never created, and
  // the drawing steps may have given such a form its buffers: none of them outlives it.
  FreeGround();
  if (FrameBuffer == frameBuffer_.get()) FrameBuffer = nullptr;
  ReleaseStillBuffer();
  display_.reset();
  if (Form1 == this) Form1 = nullptr;
}

void TForm1::FormCreate(const std::vector<std::string>& params) {
  created_ = true;
  ReleaseStillBuffer();
  FrameNow = platform::GetClock().Now();
  FramesPosted = 0;
  FramesDone = 0;

  SessionOpen = false;
  WindowMode = 0;

  // The folders the client writes into; a folder that cannot be made shows up later as a
  // failed write where it is used.
  for (const char* folder : {"Photo", "Mp3s", "User"}) {
    const platform::ResolvedPath resolved = platform::ResolvePath(folder);
    if (resolved.status == platform::PathStatus::kMissing) {
      std::error_code ignored;
      std::filesystem::create_directories(resolved.path, ignored);
    }
  }

  // The texture cut table is read once the program folder is known. Without the file the
  // table stays empty and pictures are simply not cut; only a damaged file is worth a line.
  if (std::string cutError;
      !LoadCutTable(&cutError) && platform::ResolvePath("dat\\cuts.dat").found()) {
    WriteErrorLog("LoadCutTable: " + cutError);
  }

  const TStartupSettings settings = ReadStartupSettings(params);
  WindowMode = settings.WindowMode;
  // InitFontEngine below sets it again from the system locale.
  FontVariant = settings.FontVariant;
  MemoryMode = settings.MemoryMode;

  TDisplayRequest request;
  request.caption = kCaption;
  SystemMemorySurfaces = ReadSystemMemorySetting();
  request.fullScreen = WindowMode != kWindowed;
  // Windowed, the close button waits for the loader.
  CloseEnabled = WindowMode != kWindowed;

  kx_CheckMMX_Bit16(Display555 == 1 ? 0 : 1);
  ctrl_ = std::make_unique<TFCtrl>();
  FCtrl = ctrl_.get();
  ctrl_->CipherKey = platform::ByteSetting(TFCtrl::kCipherKeyEnv, TFCtrl::kDefaultCipherKey);
  // The event areas are a developer view: hidden until the test panel shows them.
  Hooks.TestDrawing.HideEventAreas = [] { return FCtrl == nullptr || FCtrl->HideEventAreas != 0; };

  display_ = displayFactory_ ? displayFactory_(request) : nullptr;
  if (!display_) throw std::runtime_error("the display could not be set up");
  display_->OnCloseRequest = [this] {
    if (CloseEnabled) PostMessage(kMsgCloseGame);
  };
  Display555 = 0;  // the back surface is always 5-6-5
  kx_Init(0);

  ScreenWidth = platform::kFrameWidth;
  ScreenHeight = platform::kFrameHeight;
  HalfScreenWidth = ScreenWidth / 2;
  HalfScreenHeight = ScreenHeight / 2;
  if (Hooks.InitSound) Hooks.InitSound();
  SetUpToolkitDisplay();

  std::string fontError;
  if (!InitFontEngine(TFontDisplay{kFreeVideoBytes >> 10, Display555 == 1}, &fontError)) {
    // Texts stay empty; the rest of the game goes on.
    WriteErrorLog("InitFontEngine: " + fontError);
  }

  AllocateFrameBuffer();
  // The picture loaders' lines (archives and pictures not found) go to the debug memo.
  debugMemo_ = std::make_unique<TDebugMemo>();
  SetPicLogSink([memo = debugMemo_.get()](const std::string& line) { memo->Add(line); });
  CreatePictureCache();
  LoadLoadingScreenPictures();

  CreateToolkit();
  ResetModeCursorTable();

  for (const char* name : {"MiniMap_1", "MiniMap_2", "MiniMap_3", "MiniMap_4", "MiniMap_5"}) {
    CachePicDB->LoadBmpFile("pic\\", name, true, 0);
  }

  // The voice packs' directories, each only when its file is there.
  const auto loadPack = [](const char* pack, std::unique_ptr<TCY_WmgData>& owned) {
    if (!platform::ResolvePath(pack).found()) return;
    std::string error;
    owned = TCY_WmgData::Create(pack, &error);
    if (!owned) WriteErrorLog(std::string(pack) + ": " + error);
  };
  loadPack("Data\\odd.dat", oddWmg_);
  OddWmg = oddWmg_.get();
  loadPack("Data\\odd_d01.dat", oddD01Wmg_);
  OddD01Wmg = oddD01Wmg_.get();

  if (Hooks.StartLoginMusic) Hooks.StartLoginMusic();

  // Creation table: the entries the features registered, and the receive and send queues,
  // which live in the transport; that needs the message builder and dispatcher, so both are
  // made where the dispatcher is.
  CreateTableEntries(1, 34);
  connect_ = std::make_unique<TFConnect>();
  FConnect = connect_.get();
  transport_ = std::make_unique<TTransport>(*ctrl_, *connect_, *debugMemo_);
  connect_->SetSendSink([this](std::string message) { transport_->CY_AddSedQueue(message); });
  connect_->SetContext(TMessageContext()
                           .SetCtrl(ctrl_.get())
                           .SetTransport(transport_.get())
                           .SetMemo(debugMemo_.get()));
  FlowNeighbours.SetSystemVolume = [this](uint8_t level) { SetSystemVolume(level); };
  ServerListHooks.AdvanceBackgroundPicture = [] {
    if (Ground) ++Ground->PictureNumber;
  };
  transport_->Hooks.StartTransition = [this](int kind) {
    StartTransition(static_cast<uint8_t>(kind));
  };
  if (InstallMessageFamilies) InstallMessageFamilies(*connect_);
  // A family that takes another's codes keeps nothing of them; that is a fault of the build.
  for (const std::string& conflict : connect_->Conflicts()) {
    WriteErrorLog("message families: " + conflict);
  }
  ctrl_->InGame = 0;
  ctrl_->ClosingShown = 0;
  ctrl_->LoggedIn = 0;
  CreateTableEntries(35, 36);
  CreateGround();
  ++Ground->PictureNumber;
  CreateTableEntries(37, 48);

  ViewRect = TRect{0, 0, 800, 600};
  ZoomSteps = 0;

  StartFrameClock();

  for (const char* stale : {"Data\\Question1.txt", "Data\\Question2.txt"}) {
    const platform::ResolvedPath resolved = platform::ResolvePath(stale);
    if (resolved.found()) {
      std::error_code ignored;
      std::filesystem::remove(resolved.path, ignored);
    }
  }
  CloseConfirmed = 0;

  // The loader runs here, on the main thread, so that the picture cache, the tables and
  // the window registry are only ever touched by one thread and all drawing is on one.
  RunLoader();
}

void TForm1::RunLoader() {
  try {
    LoadResources();
    return;
  } catch (const std::exception& e) {
    LogErrorMessage("LoadResources", &e);
  } catch (...) {
    WriteErrorLog("LoadResources: unknown exception");
  }
  platform::ShowPlainMessage(kTextLoadFailed);
  Close();
}

void TForm1::CreateGround() {
  ground_ = std::make_unique<TGround>();
  Ground = ground_.get();
}

void TForm1::FreeGround() {
  Ground = nullptr;
  ground_.reset();
}

platform::AudioDevice* TForm1::InitialDXSound() {
  if (!DXSound1 && AudioFactory) DXSound1 = AudioFactory();
  return DXSound1.get();
}

void TForm1::SetUpToolkitDisplay() {
  backSurface_.Width = platform::kFrameWidth;
  backSurface_.Height = platform::kFrameHeight;
  backSurface_.Pitch = platform::kFramePitch;
  backSurface_.Pixels = display_->BackSurface();
  UIDisplay = TSe_UIDisplay{&backSurface_, display_->CanDraw(), Display555 == 1};
  picDisplay_ = TPicDisplay{&backSurface_, kFreeVideoBytes};
}

TSe_UINeighbours& TForm1::ToolkitNeighbours() {
  return uiHandler_->Neighbours;
}

void TForm1::CreateToolkit() {
  InputDevice = inputDevice_.get();
  UIHandler = uiHandler_.get();
  // The shell's own answers; the other entries are their owners' (SetUpForm).
  TSe_UINeighbours& neighbours = uiHandler_->Neighbours;
  neighbours.MemoryMode = [this] { return static_cast<int>(MemoryMode); };
  neighbours.InGame = [this] { return ctrl_ && ctrl_->InGame != 0; };
  neighbours.CutSceneMode = [this] { return ctrl_ ? ctrl_->MovieMode : uint8_t{0}; };
  neighbours.HeldWalk = [] { return HeldWalk == 1; };
  fMouse_ = std::make_unique<TfMouse>(&neighbours);
  fMouse = fMouse_.get();
  mouseInfo_ = std::make_unique<TMouseInfo>(&neighbours);
  MouseInfo = mouseInfo_.get();
  InstallCursorStep(*uiHandler_, *mouseInfo_);
  // The resource loader's step, here until the loader makes it.
  cursor_ = std::make_unique<Tjo_Cursor>(display_->Cursors, *mouseInfo_, neighbours);
  joCursor = cursor_.get();
  cursor_->LoadCursors();
}

void TForm1::CreatePictureCache() {
  if (CachePicDB) return;
  pictures_ = std::make_unique<TSe_CachePicDB>();
  CachePicDB = pictures_.get();
  CachePicDB->SetMemoryMode(MemoryMode);
  CachePicDB->SetSurfaceBudget(&picDisplay_, kSurfaceBudget);
  CachePicDB->SetDXDraw(&picDisplay_);
  CachePicDB->SetMemoryBudget(kPixelBudget);
  CachePicDB->FreeAllPics();
  CachePicDB->FreeAllTga();
  CachePicDB->FreeAllJpgs();
}

void TForm1::LoadLoadingScreenPictures() {
  const auto load = [](const char* folder, const char* name) {
    CachePicDB->LoadBmpFile(folder, name, true, 0);
    return CachePicDB->GetPicIndex(name);
  };
  StartupPic = load("pic\\", "startup");
  // Looked up before any archive is registered: found only when something put it there.
  WebPic = CachePicDB->GetPicIndex("Web01");
  AnimLoad0Pic = load("pic\\", "Anim_load0");
  AnimLoad1Pic = load("pic\\", "Anim_load1");
  LoadingPic = load("pic\\", "LoadingPic");
  LoadingBarFPic = load("pic\\", "LoadingBarF");
  LoadingBarBPic = load("pic\\", "LoadingBarB");
  MarkIconPic = load("menu\\skins\\default\\", "Icon_Mark_1");
  LoadingRow = 0;
  LoadingCounter = 0;
  LoadingRowTime = platform::GetClock().GetTickCount();
  WebButtonRow = 0;
  if (WebPic >= 0) {
    WebWidth = CachePicDB->GetPicWidth(WebPic);
    WebRowHeight = CachePicDB->GetPicHeight(WebPic) / 3;
  }
}

void TForm1::DrawLoadingAnim(int variant) {
  LoadingCounter = std::min(LoadingCounter + 1, 30);
  const uint32_t now = platform::GetClock().GetTickCount();
  if (platform::TickElapsed(now, LoadingRowTime) > 250) {
    ++LoadingRow;
    LoadingRowTime = now;
    if (LoadingRow > 3) LoadingRow = 0;
  }
  const auto width = [](int pic) { return CachePicDB->GetPicWidth(pic); };
  const auto height = [](int pic) { return CachePicDB->GetPicHeight(pic); };
  const TDrawTarget frame = FrameTarget();
  const int background = variant == 0 ? AnimLoad0Pic : AnimLoad1Pic;
  if (background >= 0) {
    CachePicDB->DrawPicRectToBuf(background, 0, 0,
                                 TRect{0, 0, width(background), height(background)}, frame);
  }
  if (LoadingPic >= 0) {
    const int w = width(LoadingPic);
    const int h = height(LoadingPic);
    CachePicDB->DrawPicRectToBuf(LoadingPic, 499, 550,
                                 TRect{0, LoadingRow * h / 4, w, (LoadingRow + 1) * h / 4}, frame);
  }
  if (variant == 0) {
    if (LoadingBarBPic >= 0) CachePicDB->DrawPicToBuf(LoadingBarBPic, 500, 580, frame);
    if (LoadingBarFPic >= 0) {
      CachePicDB->DrawPicRectToBuf(
          LoadingBarFPic, 500, 580,
          TRect{0, 0, width(LoadingBarFPic) / 30 * LoadingCounter, height(LoadingBarFPic)}, frame);
    }
  } else if (MarkIconPic >= 0) {
    CachePicDB->DrawPicToBuf(MarkIconPic, 460, 545, frame);
  }
  BlitFrameBuffer();
  FlipDisplay();
}

void TForm1::AllocateFrameBuffer() {
  frameBuffer_ = std::make_unique<uint16_t[]>(static_cast<size_t>(800) * 600);
  FrameBuffer = frameBuffer_.get();
}

void TForm1::FormDestroy() {
  if (!created_) return;
  created_ = false;
  const auto step = [this](std::string_view name) {
    if (Closing.DestroyTrace) Closing.DestroyTrace(name);
  };
  // No frame is posted while the managers go.
  step("frame clock");
  StopFrameClock();
  if (ctrl_ && ctrl_->InGame == 1) {
    step("chat settings");
    if (Closing.SaveChatSettings) Closing.SaveChatSettings();
  }
  step("player activities");
  if (Closing.ClearPlayerActivities) Closing.ClearPlayerActivities();
  step("cursor");
  joCursor = nullptr;
  cursor_.reset();
  // The held walk belongs to this form's input.
  HeldWalk = 0;
  // The features' tables and managers (door lights, events, map, player, figure lists and
  // the rest), in reverse order of their creation.
  step("managers");
  FlowNeighbours.SetSystemVolume = nullptr;
  ServerListHooks.AdvanceBackgroundPicture = nullptr;
  FreeTableEntries();
  step("controller");
  FCtrl = nullptr;
  ctrl_.reset();
  // The loader's objects leave the registry before it goes; the registry's windows let go
  // of the router before the router goes, and its cursor step before the mouse objects.
  step("windows");
  FreeLoaderObjects();
  UIHandler = nullptr;
  uiHandler_.reset();
  InputDevice = nullptr;
  inputDevice_.reset();
  step("mouse objects");
  MouseInfo = nullptr;
  mouseInfo_.reset();
  fMouse = nullptr;
  fMouse_.reset();
  step("connection");
  FConnect = nullptr;
  connect_.reset();
  step("sound");
  if (Hooks.FreeSound) Hooks.FreeSound();
  step("role shows");
  Loader.FreeRoleShows.Run([](TFreeFiguresStep) {});
  step("frame buffer");
  FrameBuffer = nullptr;
  frameBuffer_.reset();
  kx_Free();
  freeGridBuf();
  step("login background");
  FreeGround();
  step("pictures");
  if (CachePicDB == pictures_.get()) CachePicDB = nullptr;
  pictures_.reset();
  FreeFontEngine();
  SetPicLogSink(nullptr);
  if (StillBuffer) step("still buffer");
  ReleaseStillBuffer();
  // The display stays until the form object goes, so that its last frame can be saved.
  step("sound output");
  UIDisplay = TSe_UIDisplay{};
  MediaPlayer1.Bind(nullptr, {});
  MediaPlayer2.Bind(nullptr, {});
  DXSound1.reset();
  OddWmg = nullptr;
  OddD01Wmg = nullptr;
  oddWmg_.reset();
  oddD01Wmg_.reset();
  // The queues live in the transport, which runs no more: nothing calls it after the
  // controller and the message builder it refers to have gone.
  step("queues");
  transport_.reset();
  debugMemo_.reset();
}

bool TForm1::FormCloseQuery() {
  if (platform::KeyHeld(VK_MENU) && platform::KeyHeld(VK_F4)) CloseConfirmed = 1;
  // Until the closing prompt window exists the program closes without a question.
  if (!(Closing.ClosingPromptExists && Closing.ClosingPromptExists())) return true;
  bool canClose = true;
  if (CloseConfirmed == 0 &&
      NewMessageDlg(std::string(kTextCloseQuestion), mtCustom,
                    MsgDlgButton(mbOK) | MsgDlgButton(mbCancel), 0) == mrCancel) {
    canClose = false;
  }
  if (canClose && ctrl_ && ctrl_->InGame == 1) {
    Call(Closing.ClearFishing);
    Call(Closing.HideQuitBox);
    if (connect_) connect_->SedMessage(kLeaveMajor, kLeaveSub, 0);
    Call(Closing.AbortExpress);
    Call(Closing.ClearAutoGather);
    Call(Closing.ClearServerSwitch);
    ResetSession();
  }
  return canClose;
}

void TForm1::Close() {
  if (closed_) return;
  // A close request while the question is open (a quit from a window behind it) waits for
  // the answer instead of destroying the form under the question.
  // So does one from a widget's own handler (an exit button), which would otherwise free the
  // router and the windows under that call: the message loop closes next.
  if (inCloseQuery_ || TSe_EventScope::Active()) {
    closeDeferred_ = true;
    return;
  }
  inCloseQuery_ = true;
  const bool canClose = FormCloseQuery();
  inCloseQuery_ = false;
  if (!canClose) return;
  FormDestroy();
  closed_ = true;
}

void TForm1::PollEvents() {
  if (display_) display_->PumpEvents();
  if (transport_) transport_->Poll();
  ClientSocket3.Poll();
}

platform::LoopWait TForm1::IdleWait() const {
  platform::LoopWait wait;
  wait.Limit(static_cast<int>(kFramePeriodMs));
  if (closeDeferred_) wait.Limit(0);
  // Without the queue's descriptor a posted frame is looked for every 5 ms, as it always was.
  if (messages_.WakeFd() < 0) wait.Limit(5);
  wait.Watch(messages_.WakeFd(), POLLIN);
  if (display_) display_->AddEventsTo(wait);
  if (transport_) transport_->AddTo(wait);
  ClientSocket3.AddTo(wait);
  return wait;
}

void TForm1::WaitForWork() {
  // The events were pumped last: what the window system sends from here on makes its
  // descriptor readable.
  if (Waiter) Waiter(IdleWait());
}

void TForm1::Run() {
  while (!closed_) {
    try {
      PollEvents();
      if (!ProcessMessage() && !closed_) WaitForWork();
    } catch (const std::exception& e) {
      HandleExcepts(&e);
    } catch (...) {
      HandleExcepts(nullptr);
    }
  }
}

bool TForm1::ProcessMessage(std::chrono::milliseconds wait) {
  if (closeDeferred_ && !closed_) {
    closeDeferred_ = false;
    Close();
    return true;
  }
  const std::optional<uint32_t> message = messages_.Take(wait);
  if (!message) return false;
  if (closed_) return true;
  switch (*message) {
    case kMsgFrame:
      WMFrame();
      break;
    case kMsgCloseGame:
      WMCloseGame();
      break;
    default:
      break;
  }
  return true;
}

void TForm1::HandleBehindModal(uint32_t message) {
  if (message == kMsgFrame) {
    WMFrame();
  } else if (message == kMsgCloseGame) {
    closeDeferred_ = true;
  }
}

void TForm1::ModalIdle() {
  if (inFrame_ || closed_) return;
  while (const std::optional<uint32_t> message = messages_.TryTake()) HandleBehindModal(*message);
}

bool TForm1::CanDrawDialogs() const {
  return display_ && display_->CanDraw() && FormReady.load() == 1 && !inFrame_ && !closed_;
}

bool TForm1::ModalStep() {
  if (closed_ || inFrame_) return false;
  try {
    PollEvents();
    std::optional<uint32_t> message = messages_.TryTake();
    if (!message && !closeDeferred_) {
      // What woke the sleep is taken before the dialog looks again.
      WaitForWork();
      PollEvents();
      message = messages_.TryTake();
    }
    if (message) HandleBehindModal(*message);
    ModalIdle();
  } catch (const std::exception& e) {
    HandleExcepts(&e);
  } catch (...) {
    HandleExcepts(nullptr);
  }
  return !closed_ && !closeDeferred_;
}

void TForm1::StartFrameClock() {
  if (ManualFrameClock) return;
  frameClock_.Start(std::chrono::milliseconds(kFramePeriodMs), [this] { FrameTimerProc(); });
}

void TForm1::StopFrameClock() {
  frameClock_.Stop();
}

void TForm1::FrameTimerProc() {
  // At most one frame message waits: a slow frame makes the clock skip ticks.
  if (FramesDone.load() >= FramesPosted.load() && FormReady.load() == 1) {
    PostMessage(kMsgFrame);
    ++FramesPosted;
  }
}

void TForm1::WMFrame() {
  inFrame_ = true;
  try {
    DXTimer1Timer();
  } catch (const std::exception& e) {
    HandleExcepts(&e);
  } catch (...) {
    HandleExcepts(nullptr);
  }
  inFrame_ = false;
  // The close of a run of n frames is posted before the n-th frame counts: the clock posts
  // its next frame only once the count has moved, so that frame waits behind the close.
  if (CloseAfterFrames > 0 && FramesDone.load() + 1 >= CloseAfterFrames && !closePosted_) {
    closePosted_ = true;
    PostMessage(kMsgCloseGame);
  }
  ++FramesDone;
}

void TForm1::HandleExcepts(const std::exception* e) {
  // The step that raised is dropped and the game goes on; the error log keeps what
  // happened.
  if (e) {
    LogErrorMessage("TForm1", e);
  } else {
    WriteErrorLog("TForm1 unknown exception");
  }
}

void TForm1::FlipDisplay() {
  if (!display_ || !display_->CanDraw()) return;
  // An open message dialog lies over everything the frame drew.
  DrawMessageForms(backSurface_);
  display_->Flip();
}

void TForm1::BlitFrameBuffer() {
  if (display_)
    kx_Normal_Blt(backSurface_, FrameTarget(), 0, 0, TRect{0, 0, ScreenWidth, ScreenHeight});
  ClearFrameBuffer();
}

void TForm1::BlitBufferRect(const TDrawSource& block, int x, int y, const TRect& source) {
  if (display_) kx_Normal_Blt(backSurface_, block, x, y, source);
}

void TForm1::ClearFrameBuffer() {
  std::memset(FrameBuffer, 0, static_cast<size_t>(800) * 600 * 2);
}

void TForm1::AddShellPhases() {
  using P = TFramePhase;
  // Decoding for the sound output happens here on the main thread, once every frame.
  Frame.Add(P::kPendingSwitch, [this] {
    if (DXSound1) DXSound1->Update();
  });
  Frame.Add(P::kPendingSwitch, [this] { return PendingSwitchStep(); });
  Frame.Add(P::kFrameTime, [this] { FrameNow = platform::GetClock().Now(); });
  Frame.Add(P::kSendAndReceive, [this] {
    transport_->CY_DelSedQueue();
    transport_->CY_DelRevQueue();
  });
  Frame.Add(P::kSendAndReceive, [this] { ctrl_->CheckEnterTimer(); });
  Frame.Add(P::kScreenStart, [this] {
    UIDisplay.CanDraw = display_->CanDraw();
    if (UIDisplay.CanDraw) display_->FillBack(0);
    FrameStamp = platform::GetClock().GetTickCount();
    inputDevice_->ClearStopObject();
  });
  Frame.Add(P::kStartAgeing, [] { CachePicDB->AgeSlots(); });

  Frame.Add(P::kLoginScreen, [this] {
    SetSystemVolume(1);
    // Between a scene entry and the game screen the login music stays off.
    if (ctrl_->EnterTime == 0) Call(Hooks.CheckStartMusic);
    if (Ground) {
      Ground->PictureNumber = 0;
      Ground->Draw(backSurface_, display_->CanDraw());
    }
  });

  Frame.Add(P::kLoginTransition, [this] {
    if (TransitionKind != 0) Transition();
  });
  Frame.Add(P::kLoginWebStrip, [this] {
    if (WebPic == -1) return;
    CachePicDB->DrawPicRect(
        WebPic, 0, 555,
        TRect{0, WebButtonRow * WebRowHeight, WebWidth, WebButtonRow * WebRowHeight + WebRowHeight},
        true);
  });
  Frame.Add(P::kLoginWindows, [this] {
    uiHandler_->ProcessAll();
    uiHandler_->DrawAll();
  });
  Frame.Add(P::kLoginSound, [this] {
    if (cursor_) cursor_->Update();
  });
  Frame.Add(P::kLoginPresent, [this] { FlipDisplay(); });

  Frame.Add(P::kGameTimers, [this] { SetSystemVolume(2); });
  Frame.SetCondition(P::kStillPicture, [this] { return StillShown == 1; });
  Frame.Add(P::kStillPicture, [this] {
    if (TransitionKind == 0) CopyStillToFrame();
  });
  Frame.SetCondition(P::kWorldDraw, [this] { return StillShown == 0; });
  Frame.SetCondition(P::kWorldFront, [this] { return StillShown == 0; });
  // The click marker lies over the whole world, whose drawing the features add.
  Frame.SetCondition(P::kWorldMarks, [this] { return StillShown == 0; });
  Frame.Add(P::kWorldMarks, [this] { MouseArrowPlay(); });
  Frame.Add(P::kTransition, [this] {
    if (TransitionKind != 0) Transition();
  });
  // Walking after the held mouse comes before the figures move, which the features add.
  Frame.Add(P::kWorldUpdate, [this] { HeldMouseWalk(); });
  Frame.Add(P::kWindowSteps, [this] { uiHandler_->ProcessAll(); });
  Frame.Add(P::kWindowSteps, [this] { KeyboardWalk(); });
  Frame.Add(P::kFrameToScreen, [this] { FrameToScreen(); });
  Frame.Add(P::kOverlays, [this] {
    if (!IsFighting(Ask(InputHooks.PlayerState, {}).FightState)) AboutTest();
  });
  Frame.Add(P::kWindows, [this] { uiHandler_->DrawAll(); });
  Frame.Add(P::kCursor, [this] {
    if (cursor_) cursor_->Update();
  });
  Frame.Add(P::kPresent, [this] { FlipDisplay(); });
}

TFrameFlow TForm1::PendingSwitchStep() {
  // A pending leave or quit holds every frame to a flip until it falls due; a pending entry
  // lets frames go on.
  switch (PendingSwitch) {
    case 0:
      return TFrameFlow::kGoOn;
    case 1:
    case 2:
      if (IsTimeElapsed(kLeaveDelayMs, kElapsedMilliseconds, PendingSwitchTime)) {
        const std::function<void()> step = PendingSwitch == 1 ? Hooks.LeaveGame : Hooks.QuitGame;
        PendingSwitch = 0;
        PendingSwitchTime = 0;
        if (step) step();
      }
      FlipDisplay();
      return TFrameFlow::kEndFrame;
    case 3:
    case 4:
      if (IsTimeElapsed(kEnterDelayMs, kElapsedMilliseconds, PendingSwitchTime)) {
        const int slot = PendingSwitch == 3 ? 1 : 2;
        PendingSwitch = 0;
        PendingSwitchTime = 0;
        if (Hooks.EnterRole) Hooks.EnterRole(slot);
      }
      return TFrameFlow::kGoOn;
    default:
      PendingSwitch = 0;
      PendingSwitchTime = 0;
      return TFrameFlow::kGoOn;
  }
}

void TForm1::FrameToScreen() {
  if (ZoomSteps == 0) {
    BlitFrameBuffer();
    return;
  }
  ViewRect.Left = std::max(ViewRect.Left, 0);
  ViewRect.Top = std::max(ViewRect.Top, 0);
  ViewRect.Right = std::min(ViewRect.Right, 800);
  ViewRect.Bottom = std::min(ViewRect.Bottom, 600);
  DrawReducedView(ViewRect);
  EdgeScrollView(inputDevice_->MouseX, inputDevice_->MouseY);
}

void TForm1::DXTimer1Timer() {
  // The common start, then exactly one screen: the login screens or the game screens.
  if (!Frame.Run(TFramePhase::kPendingSwitch, TFramePhase::kStartAgeing)) return;
  if (ctrl_->InGame == 0) {
    Frame.Run(TFramePhase::kLoginScreen, TFramePhase::kLoginPresent);
  } else {
    Frame.Run(TFramePhase::kGameTimers, TFramePhase::kPresent);
  }
}

#pragma once
// The main game form: start-up (settings, display, the single instances in their fixed
// order, then the resource loader on the main thread), the 30 ms frame clock and the frame
// step, screen transitions with the still buffer and the tile grid, the zoomed view, and
// closing.
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/kx_draw.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_texmgr.h"
#include "net/DZ_Connect.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/loop_wait.h"
#include "platform/media_player.h"
#include "platform/message_queue.h"
#include "platform/periodic_timer.h"
#include "shell/DZ_FormInput.h"
#include "shell/DZ_FrameLoop.h"
#include "shell/DZ_GameGlobals.h"
#include "shell/DZ_GameStatus.h"
#include "shell/DZ_Loader.h"
#include "shell/DZ_StartupSettings.h"
#include "support/seam.h"
#include "ui/ui_frame.h"

class TFCtrl;
class TTransport;
class TDebugMemo;
class TGround;
struct TSe_UINeighbours;
class TfMouse;
class TMouseInfo;
class Tjo_Cursor;

// The star scene: its own lighting covers the fades, and its sky is a scene effect.
inline constexpr uint16_t kStarScene = 10993;

// What the display is asked to be: the window's caption and full screen or windowed.
struct TDisplayRequest {
  bool fullScreen = true;
  std::string caption;  // UTF-8
};
using TDisplayFactory =
    std::function<std::unique_ptr<platform::Display>(const TDisplayRequest& request)>;
// Opens the sound output; null when it cannot.
using TAudioFactory = std::function<std::unique_ptr<platform::AudioDevice>()>;

// The developer drawing step's conditions and drawings, which come with the map and the
// events.
struct TTestDrawingHooks {
  TSeam<bool()> MapTestView;       // the map's test-view flag
  TSeam<int()> PlayerAccountKind;  // the account kind of the player's id
  TSeam<void()> DrawMapTestViews;  // walk grid, regions, object boxes, sound points
  TSeam<bool()> HideEventAreas;
  TSeam<void()> DrawEventAreas;  // zone outlines and marked event NPCs' click areas
};

// Steps of other parts of the client that the main form calls where they exist; an unset
// hook does nothing. Per-frame work goes into the frame loop's phases instead. What the
// toolkit asks of the game (the player's scene and fight, sounds, notices) is asked of the
// toolkit's own neighbours, which the form reads too (`ToolkitNeighbours`).
struct TFormHooks {
  // The options window's leave and quit, run when a pending switch falls due.
  TSeam<void()> LeaveGame;
  TSeam<void()> QuitGame;
  // The character selection's entry into the game with role slot 1 or 2.
  TSeam<void(int slot)> EnterRole;
  // The player's scene id (0 while there is no player).
  TSeam<uint16_t()> PlayerScene;
  // Sound: set up at its creation step and freed by the destruction before the sound
  // output goes.
  TSeam<void()> InitSound;
  TSeam<void()> FreeSound;
  // The login music: started at its creation step, kept going by the login frames while
  // no game entry is pending.
  TSeam<void()> StartLoginMusic;
  TSeam<void()> CheckStartMusic;
  // The map's view position (its top-left map point on the screen).
  TSeam<void(int32_t& x, int32_t& y)> MapView;
  TTestDrawingHooks TestDrawing;
};

class TForm1 {
 public:
  static constexpr int kTileCount = 300;
  static constexpr int kTileSize = 40;
  static constexpr int kTileColumns = 20;
  static constexpr int kTileRows = 15;

  explicit TForm1(TDisplayFactory displayFactory);
  ~TForm1();
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  // Start-up with the program's command-line parameters (without the program name).
  // Throws std::runtime_error when the display cannot be set up.
  void FormCreate(const std::vector<std::string>& params);
  // Frees everything the creation made, in reverse order of need; safe to call twice. The
  // display stays until the form object goes, so that its last frame can still be saved.
  void FormDestroy();
  // Whether a close request may go ahead: asks unless confirmed (Alt+F4 held confirms), and
  // when it goes ahead in the game, sends the leave request and resets the client.
  bool FormCloseQuery();
  // The close message: closes the form by the normal path (with the question).
  void WMCloseGame() { Close(); }
  // Asks this instance to close; no other window or program is sent anything.
  void PostCloseToAll() { PostMessage(kMsgCloseGame); }
  TFormCloseHooks Closing;

  // Input handlers (the display's input adapter calls them) and their helpers.
  void FormMouseWheelUp(TShiftState Shift, TPoint MousePos);
  void FormMouseWheelDown(TShiftState Shift, TPoint MousePos);
  void DXDraw1MouseMove(TShiftState Shift, int32_t X, int32_t Y);
  void DXDraw1MouseDown(int Button, TShiftState Shift, int32_t X, int32_t Y);
  void DXDraw1MouseUp(int Button, TShiftState Shift, int32_t X, int32_t Y);
  void DXDraw1Click();
  void DXDraw1DblClick();
  void FormKeyDown(uint16_t& Key, TShiftState Shift);
  void FormKeyUp(uint16_t& Key, TShiftState Shift);
  void WMChar(uint8_t Ch);
  bool WindowShortcuts(uint16_t Key, TShiftState Shift);
  // Frame step: one arrow-key walking step at most every 400 ms.
  void KeyboardWalk();
  // Frame step: the walk repeated while the left button is held (or the player follows the
  // mouse).
  void HeldMouseWalk();
  void SelectNearHumans();
  TFormInputHooks InputHooks;
  // Set by a handled window shortcut: the character of the same key is dropped.
  uint8_t KeyConsumed = 0;
  uint8_t EscLock = 0;
  std::vector<THuman*> NearHumans;
  uint8_t NearSelectActive = 0;
  int32_t NearIndex = 0;

  // The message loop: window events, socket events and private messages until the form
  // has closed. Between them it sleeps until one of them has something (IdleWait).
  void Run();
  // What the loop sleeps on when no message waits: the message queue (the frame clock's
  // frame is due), the window's events and the sockets; a wait that something may end
  // unannounced (a host name lookup, a window system without a descriptor) is short, and
  // none lasts longer than a frame period. No sleep while a close waits.
  platform::LoopWait IdleWait() const;
  // The loop's sleep; tests put their own in place.
  platform::LoopWaiter Waiter = platform::SleepUntilReady;
  // Handles the next private message, waiting at most `wait` for one; false when none came.
  bool ProcessMessage(std::chrono::milliseconds wait = std::chrono::milliseconds(0));
  void PostMessage(uint32_t message) { messages_.Post(message); }
  // The close path: the close question, then the destruction.
  void Close();
  // Runs behind a modal form: frames go on (never inside a frame, never before the
  // loader is done); a close request waits until the form has been answered.
  void ModalIdle();
  // Whether a dialog can be drawn over the frames now: a display that can draw, the loader
  // done, outside a frame.
  bool CanDrawDialogs() const;
  // One turn of the message loop behind a dialog drawn over the frames: the window's
  // events, the sockets and the next message (a frame runs; a close request waits for the
  // answer). False once the program is closing, which answers the dialog as closed.
  bool ModalStep();
  bool Closed() const { return closed_; }

  // Frame clock. The clock's thread only runs FrameTimerProc; a test that wants no thread
  // sets ManualFrameClock before the creation and calls FrameTimerProc itself.
  void StartFrameClock();
  void StopFrameClock();
  // Ticks of the frame clock since it was started (0 with the manual clock).
  int32_t FrameClockTicks() const { return frameClock_.Ticks(); }
  void FrameTimerProc();
  void WMFrame();
  void DXTimer1Timer();
  void BlitFrameBuffer();
  // One step of the loading screen (variant 0 loading, 1 server switch): draws and flips.
  void DrawLoadingAnim(int variant);
  // Copies `source` of a 16-bit pixel block to (x, y) of the back surface.
  void BlitBufferRect(const TDrawSource& block, int x, int y, const TRect& source);
  // Shows the back surface when the display can draw.
  void FlipDisplay();
  void HandleExcepts(const std::exception* e);
  bool ManualFrameClock = false;
  // Closes the form by its own close message once this many frames were handled (0 never).
  int32_t CloseAfterFrames = 0;

  // The resource loader, run on the main thread at the end of the creation: every step
  // is drawn and shown and the window's events are pumped between steps.
  void LoadResources();
  // The progress log of the creation and the loader (Loader.WriteLog).
  void WriteLog(std::string_view text);
  TLoaderHooks Loader;

  // Services of the main form.
  // The application's sound gain for a screen: 1 the login and connection screens and 2
  // the game (80 %), 3 full; another level, or the level set last, changes nothing.
  void SetSystemVolume(uint8_t level);
  uint8_t LastVolumeLevel = 0;
  // The mouse's tool and the main window's own cursor for each tool. The game's cursor is
  // the screen cursor the cursor object chooses; a control cursor of -1 (every entry after
  // the reset) leaves that showing instead of hiding it.
  void ResetModeCursorTable();
  void SetupMouse(uint8_t mode);
  // The mouse modes that several windows set or test.
  static constexpr uint8_t kJoinTeamMouseMode = 2;
  static constexpr uint8_t kAddFriendMouseMode = 5;
  static constexpr uint8_t kHoldingMouseMode = 15;  // a skill or thing held for a hot key
  static constexpr uint8_t kTeamInviteMouseMode = 16;
  static constexpr uint8_t kInviteMouseMode = 18;
  static constexpr uint8_t kTargetMouseMode = 20;  // a thing used on a figure
  std::array<int32_t, 256> ModeCursorTable{};
  uint8_t MouseMode = 0;
  int32_t ControlCursor = -1;
  // Whether a screen point lies on the login screen's web strip.
  static bool CheckBrowser(int32_t x, int32_t y);
  void CheckExpansionLevel();
  void CloseTopWindow();
  void OpenServiceSite();
  void OpenGameShow();
  // The click marker's frame step (in-game world drawing).
  void MouseArrowPlay();
  // The developer drawing step (overlays, out of a fight).
  void AboutTest();

  // The login background: made by the creation and by a client reset, freed when the game
  // is entered.
  void CreateGround();
  void FreeGround();

  // Screen transitions, still buffer and tiles.
  void StartTransition(uint8_t kind);
  void Transition();
  void CopyBufToStillBuf();
  void CopyStillToFrame();
  void CopyBufToGridBuf();
  void freeGridBuf();
  void ReleaseStillBuffer();
  bool HasTiles() const { return tiles_[0] != nullptr; }

  // Zoomed view.
  void ShrinkView();
  void GrowView();
  void DrawReducedView(const TRect& r);
  void EdgeScrollView(int mouseX, int mouseY);
  void ViewLeft();
  void ViewRight();
  void ViewUp();
  void ViewDown();

  // Allocates FrameBuffer (creation step; tests of the drawing steps call it alone).
  void AllocateFrameBuffer();

  platform::Display* Display() { return display_.get(); }
  TTransport* Transport() { return transport_.get(); }
  // The toolkit's neighbours: the window registry is made with the form, so that the owners
  // of its entries fill them from their set-up (SetUpForm) before the creation. Valid until
  // FormDestroy.
  TSe_UINeighbours& ToolkitNeighbours();
  // The debug memo: connection lines and the picture loaders' lines.
  TDebugMemo* DebugMemo() { return debugMemo_.get(); }
  // The server-status connection, opened by the server selection; polled beside the game
  // socket.
  TStatusSocket ClientSocket3;

  uint8_t WindowMode = 0;
  uint8_t MemoryMode = 0;
  bool SystemMemorySurfaces = true;
  std::atomic<uint8_t> FormReady{0};
  uint8_t CloseConfirmed = 0;
  // The window's close button works once the loader has finished (windowed mode).
  std::atomic<bool> CloseEnabled{true};

  uint8_t PendingSwitch = 0;
  platform::TDateTime PendingSwitchTime = 0;

  uint8_t TransitionKind = 0;
  uint8_t TransitionFrame = 0;
  uint8_t StillShown = 0;
  std::function<void()> PendingStep;
  uint8_t StillFrozen = 0;

  uint8_t ZoomSteps = 0;
  TRect ViewRect{0, 0, 800, 600};
  // The date-time taken once per frame (the tick count is the toolkit's FrameStamp);
  // animations time themselves from these.
  platform::TDateTime FrameNow = 0;
  // The time of the last ambient-sound step (0 again once the sound system is freed).
  double AmbientStamp = 0;
  // 1 when the display's 16-bit format is 5-5-5; ours is always 5-6-5.
  uint8_t Display555 = 0;
  // The time of the last world mouse press.
  platform::TDateTime PressTime = 0;
  // The click marker: runs while ArrowActive, frames 1..4 each 120 ms; the map point it is
  // centred on; the tick of its last frame change and the picture shown.
  uint8_t ArrowActive = 0;
  uint8_t ArrowFrame = 1;
  uint32_t ArrowTime = 0;
  int32_t ArrowX = 0;
  int32_t ArrowY = 0;
  int32_t ArrowPic = -1;
  // A battle cast's zoom on its target: the factor 0..1 and the reduced view's top and left.
  float BattleZoomFactor = 0;
  int32_t BattleZoomTop = 0;
  int32_t BattleZoomLeft = 0;

  // The loading screen's pictures (cache indexes, -1 when missing) and animation.
  int32_t StartupPic = -1;
  int32_t AnimLoad0Pic = -1;
  int32_t AnimLoad1Pic = -1;
  int32_t LoadingPic = -1;
  int32_t LoadingBarFPic = -1;
  int32_t LoadingBarBPic = -1;
  int32_t MarkIconPic = -1;
  int32_t LoadingCounter = 0;
  int32_t LoadingRow = 0;
  uint32_t LoadingRowTime = 0;
  // The login screen's "Web01" strip: three rows, the shown one chosen by the mouse (0
  // normal, 1 over the web link, 2 the link pressed).
  int32_t WebPic = -1;
  int32_t WebWidth = 0;
  int32_t WebRowHeight = 0;
  uint8_t WebButtonRow = 0;

  std::array<int32_t, kTileCount> TileSpeeds{};
  // Tile (i, j) of column i and row j is entry i * 15 + j; 40 x 40 pixels, pitch 80 bytes.
  const uint16_t* Tile(int index) const { return tiles_[static_cast<size_t>(index)].get(); }

  TFormHooks Hooks;
  // The frame step's phases; the shell's own calls are in place from construction.
  TFrameLoop Frame;
  // Set before FormCreate.
  TFamilyInstaller InstallMessageFamilies;

  // The sound output (made on first use by InitialDXSound from AudioFactory; none without a
  // factory) and the two media players: MediaPlayer1 the login music, MediaPlayer2 the music
  // of the media-player path. Every frame tops the output's playing streams up.
  TAudioFactory AudioFactory;
  std::unique_ptr<platform::AudioDevice> DXSound1;
  platform::TMediaPlayer MediaPlayer1;
  platform::TMediaPlayer MediaPlayer2;
  // The sound output, opened when it is not yet; null when it cannot be.
  platform::AudioDevice* InitialDXSound();

 private:
  void AddShellPhases();
  // The window's events and the two sockets, once.
  void PollEvents();
  // Sleeps as IdleWait says.
  void WaitForWork();
  void FormMouseWheel(bool Up, TShiftState Shift, TPoint MousePos);
  // A private message that arrives behind a modal form or dialog.
  void HandleBehindModal(uint32_t message);
  TFrameFlow PendingSwitchStep();
  void FrameToScreen();
  // Runs the pending step; true when the step started a transition of its own, which then
  // keeps its kind and first frame.
  bool RunPendingStep();
  void EndTransition();
  void Darken(int alpha);
  void ScaleStill(const TRect& dst);
  void DrawTiles(int frame);
  void ClearFrameBuffer();
  bool PlayerInScene(uint16_t scene) const;
  void CreatePictureCache();
  void LoadLoadingScreenPictures();
  void SetUpToolkitDisplay();
  // Runs the loader; an error it raises is logged and shown, and the form closes.
  void RunLoader();
  void LoaderStep();
  void CreateSkinChooser();
  void MakeLoaderEntry(const TLoaderWindow& entry, int occurrence);
  void CreateLoaderWindows();
  void FreeLoaderObjects();
  void CreateToolkit();

  TDisplayFactory displayFactory_;
  std::unique_ptr<platform::Display> display_;
  // The display's back surface as the picture cache and the toolkit draw on it.
  Twb_MemSur backSurface_;
  TPicDisplay picDisplay_;
  std::unique_ptr<TSe_CachePicDB> pictures_;
  std::unique_ptr<TSe_HInputDevice> inputDevice_;
  std::unique_ptr<TSe_UIHandler> uiHandler_;
  std::unique_ptr<TfMouse> fMouse_;
  std::unique_ptr<TMouseInfo> mouseInfo_;
  std::unique_ptr<Tjo_Cursor> cursor_;
  std::unique_ptr<uint16_t[]> frameBuffer_;
  std::unique_ptr<uint16_t[]> stillBuffer_;
  std::array<std::unique_ptr<uint16_t[]>, kTileCount> tiles_;
  // Counts the transitions started, so that a pending step's own start is noticed.
  uint32_t transitionStarts_ = 0;

  std::unique_ptr<TFCtrl> ctrl_;
  std::unique_ptr<TDebugMemo> debugMemo_;
  std::unique_ptr<TFConnect> connect_;
  std::unique_ptr<TTransport> transport_;
  std::unique_ptr<TGround> ground_;
  // The classes whose makers keep objects of their own, in creation order.
  std::vector<std::string_view> loaderFreed_;
  std::unique_ptr<TCY_WmgData> oddWmg_;
  std::unique_ptr<TCY_WmgData> oddD01Wmg_;

  platform::MessageQueue messages_;
  platform::PeriodicTimer frameClock_;
  bool created_ = false;
  bool closed_ = false;
  bool closePosted_ = false;
  bool inFrame_ = false;
  bool closeDeferred_ = false;
  bool inCloseQuery_ = false;
};

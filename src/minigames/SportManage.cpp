/*
 * Runs one mini-game at a time between the server's start and end messages. The constructor copies
 * a table of flags into one row per op, and starting, ending and routing then read the row of the
 * op in play. A start hides the HUD, puts the new game object into its slot and only then records
 * the op. While an op is recorded, frame steps, draw passes and mouse events go to the object in
 * that op's slot. The end restores the screen, frees the object and clears the op last. A game
 * that reports its own result stays recorded until the end comes.
 */
#include "minigames/SportManage.h"

#include <string>
#include <utility>

#include "characters/DZ_Player.h"
#include "hud/RE_BtnForms.h"
#include "hud/Se_HotKeyForm.h"
#include "hud/Se_InputBar.h"
#include "hud/Se_MainStatus.h"
#include "hud/Se_TalkMsgForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "minigames/GameStartForm.h"
#include "net/DZ_Connect.h"
#include "net/MessageFields.h"
#include "platform/clock.h"
#include "quests/BK_EventManage.h"
#include "quests/CH_MiniMapForm.h"
#include "quests/TimeEffectStatusForm.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_GameGlobals.h"
#include "shell/HandlerNeeds.h"
#include "sound/SoundManage.h"
#include "support/big5_literal.h"
#include "trade/HL_ShoppingForm.h"
#include "ui/jo_Cursor.h"
#include "world/AC_SceneData.h"
#include "world/CY_Map.h"
#include "world/GameFunctions.h"

TSportManage* SportManage = nullptr;

namespace {

constexpr uint32_t kManagerPauseMs = 50;
constexpr uint32_t kLeaveRepeatMs = 1000;
constexpr uint8_t kShortMemoryMode = 2;
constexpr uint8_t kTileModeWithMiniMap = 1;
constexpr uint8_t kSceneKindWithWorldMap = 1;
constexpr uint8_t kPointsMajor = 34;
constexpr uint8_t kPointsRequest = 1;
constexpr int32_t kRefusalNoticeMs = 1200;
constexpr uint8_t kThrowOp = 1;
constexpr uint8_t kBrawlOp = 2;
constexpr uint8_t kLastPressOp = 20;
constexpr uint8_t kLastMoveOp = 21;
constexpr const char* kEventMusic = "BGM0028";

// The op table's flags, one row per op; the calls of each row come with its game.
struct TOpFlags {
  // The rows below are filled by position, so their columns must keep this member order; two
  // swapped flags would still compile. Op picks the row's place in the table and Slot the place of
  // its object.
  uint8_t Op;
  bool ExistsCheck, HudFlags, StopsMusic, Overlay, Press, Release, Move, Paid, EndSetsHud,
      EndHidesExit, EndHidesStart;
  uint8_t Slot;
};

// Ops 6 and 22 name the same slot and both have the exists check, so starting one while the
// other's object is still there makes nothing new. Op 7 has no such check, and a second start
// replaces its object.
constexpr TOpFlags kOpFlags[] = {
    // op  exists hud    music  overlay press  releas move   paid   endHud exit   start  slot
    {1, true, false, false, false, true, true, true, false, false, true, true, 1},
    {2, true, true, false, false, true, false, false, false, true, false, true, 2},
    {3, true, false, false, false, false, true, true, false, false, true, false, 3},
    {4, true, true, false, false, true, false, true, false, true, false, true, 4},
    {5, true, true, false, false, true, false, true, false, true, false, true, 5},
    {6, true, true, false, true, false, false, false, true, true, true, true, 6},
    {7, false, true, true, true, true, false, true, true, true, true, true, 7},
    {8, true, true, false, false, false, false, false, true, true, true, true, 8},
    {9, true, true, true, true, true, false, true, true, true, true, true, 9},
    {10, true, true, false, false, false, false, false, true, true, true, true, 10},
    {11, true, true, true, true, false, false, false, true, true, true, true, 11},
    {12, true, true, true, true, false, false, false, true, true, true, true, 12},
    {13, true, false, false, false, false, false, false, false, true, true, true, 13},
    {14, true, true, true, true, false, false, false, true, true, true, true, 14},
    {15, true, false, false, false, true, false, true, false, true, true, true, 15},
    {16, true, true, true, false, true, false, false, true, true, true, true, 16},
    {17, true, false, false, true, true, false, false, false, true, true, true, 17},
    {18, true, false, false, false, true, false, false, false, true, true, true, 18},
    {19, true, true, false, false, false, false, false, true, true, true, true, 19},
    {20, true, true, true, false, true, true, true, true, true, true, false, 20},
    // The turn wheel has no object: its window is the game.
    {21, false, false, true, true, false, false, true, true, true, true, true, 0},
    {22, true, true, false, true, false, false, false, true, true, true, true, 6},
};

// In this mode the mini-map windows are left alone at both the start and the end of a game.
// Without a main form the answer is false.
bool ShortMemory() {
  return Form1 && Form1->MemoryMode == kShortMemoryMode;
}

// The answer is also 0 when there is no player or no scene data, so the world map test then fails.
uint8_t PlayerSceneKind() {
  return g_Player && FSceneData ? FSceneData->GetSceneKind(g_Player->SceneId) : 0;
}

// Each pointer is tested by itself, so a HUD that is only partly built hides what there is.
void HideHud() {
  if (Se_InputBar) Se_InputBar->Hide();
  if (RE_MainBtnForm) RE_MainBtnForm->Hide();
  if (RE_FuncBtnForm) RE_FuncBtnForm->Hide();
  if (Se_MainStatus) Se_MainStatus->Hide();
  if (TimeEffectStatusForm) TimeEffectStatusForm->Hide();
  if (Se_HotKeyForm) Se_HotKeyForm->Hide();
  if (TalkMsgForm) TalkMsgForm->Hide();
}

// The list must match the one in HideHud: a window hidden there and forgotten here could stay
// hidden after the game.
void ShowHud() {
  if (Se_InputBar) Se_InputBar->Show();
  if (RE_MainBtnForm) RE_MainBtnForm->Show();
  if (RE_FuncBtnForm) RE_FuncBtnForm->Show();
  if (Se_MainStatus) Se_MainStatus->Show();
  if (TimeEffectStatusForm) TimeEffectStatusForm->Show();
  if (Se_HotKeyForm) Se_HotKeyForm->Show();
  if (TalkMsgForm) TalkMsgForm->Show();
}

// The six HUD windows: the seven without the timed-effect icon row.
void SetHudFlags(bool visible) {
  if (Se_InputBar) Se_InputBar->SetVisible(visible);
  if (RE_MainBtnForm) RE_MainBtnForm->SetVisible(visible);
  if (RE_FuncBtnForm) RE_FuncBtnForm->SetVisible(visible);
  if (Se_MainStatus) Se_MainStatus->SetVisible(visible);
  if (Se_HotKeyForm) Se_HotKeyForm->SetVisible(visible);
  if (TalkMsgForm) TalkMsgForm->SetVisible(visible);
}

void Pause() {
  platform::GetClock().Sleep(kManagerPauseMs);
}

struct TStartFields {
  TSportStart Start;
  // The order of the reads is the layout of the message. The last byte is read for op 1 alone; for
  // other ops ThrowGround keeps its 0.
  void Read(TMessageView& m) {
    Start.Op = m.ReadByte();
    Start.GameNumber = m.ReadWord();
    Start.GameMode = m.ReadByte();
    if (Start.Op == kThrowOp) Start.ThrowGround = m.ReadByte();
  }
};

}  // namespace

// The event music needs both the flag and a special scene. With both, the result is
// Sound\BGM0028.wav; if either fails, a scene music named X gives Sound\X.wav.
std::string EndGameMusicFile(bool eventMusic, uint16_t sceneId, const std::string& sceneMusic) {
  return "Sound\\" +
         (eventMusic && IsSpecialSceneId(sceneId) ? std::string(kEventMusic) : sceneMusic) + ".wav";
}

// Only flags and slots are set here, and the call members stay empty for the games to fill in.
// ops_ has 23 places, 0 to 22, and place 0 stays blank; a table row with an op above 22 would
// write past the end.
TSportManage::TSportManage() {
  for (const TOpFlags& f : kOpFlags) {
    TSportOp& row = ops_[f.Op];
    row.ExistsCheck = f.ExistsCheck;
    row.HudFlags = f.HudFlags;
    row.StopsMusic = f.StopsMusic;
    row.Overlay = f.Overlay;
    row.ReceivesPress = f.Press;
    row.ReceivesRelease = f.Release;
    row.ReceivesMove = f.Move;
    row.PaidMachine = f.Paid;
    row.EndSetsHud = f.EndSetsHud;
    row.EndHidesExitPanel = f.EndHidesExit;
    row.EndHidesStartWindow = f.EndHidesStart;
    row.Slot = f.Slot;
  }
}

// EndGame frees just the object of the recorded op. A start of another op with no end in between
// leaves the earlier object in its slot, so the slots are emptied afterwards. The global is
// cleared only if it still names this manager.
TSportManage::~TSportManage() {
  EndGame();
  for (auto& slot : slots_) slot.reset();
  if (SportManage == this) SportManage = nullptr;
}

// The blank row is reset on each such call, so whatever a caller wrote into it for a bad op is
// gone the next time.
TSportOp& TSportManage::Row(uint8_t op) {
  if (op == 0 || op > kLastSportOp) {
    blank_ = TSportOp{};
    return blank_;
  }
  return ops_[op];
}

const TSportOp& TSportManage::Row(uint8_t op) const {
  return op == 0 || op > kLastSportOp ? blank_ : ops_[op];
}

// Slot 0 means no object, so op 0, an op out of range and the turn wheel answer null. Callers must
// test the result before they forward anything to it.
TBaseSport* TSportManage::Game(uint8_t op) const {
  const uint8_t slot = Row(op).Slot;
  return slot == 0 ? nullptr : slots_[slot].get();
}

void TSportManage::FreeGame(uint8_t op) {
  const uint8_t slot = Row(op).Slot;
  if (slot == 0) return;
  // The slot is cleared before the object goes, so that nothing reaches a game being freed.
  std::unique_ptr<TBaseSport> game = std::move(slots_[slot]);
  game.reset();
}

// A start hides the HUD and records its op even if the op is unknown. Op 30, for example, makes no
// object, but Op_ becomes 30, and so EndGame still brings the HUD back.
void TSportManage::StartGame(const TSportStart& start) {
  if (CH_GameStartForm) CH_GameStartForm->Show();
  HideHud();
  if (!ShortMemory()) {
    if (Map && Map->TileMode == kTileModeWithMiniMap && CH_MiniMapForm && CH_MiniMapForm->Visible)
      CH_MiniMapForm->Hide();
    if (PlayerSceneKind() == kSceneKindWithWorldMap && CH_MiniMapForm_World &&
        CH_MiniMapForm_World->Visible)
      CH_MiniMapForm_World->Hide();
  }
  Pause();
  // A new start reports afresh, however soon after the last report.
  leaveSent_ = false;
  const uint8_t op = start.Op;
  if (op >= 1 && op <= kLastSportOp) {
    TSportOp& row = ops_[op];
    const bool exists = row.Slot != 0 && slots_[row.Slot] != nullptr;
    // With the check on and the object present, the old game goes on with its state: no new
    // object, no new setup of the start window, and the music is left as it is.
    if (!(row.ExistsCheck && exists)) {
      if (row.HudFlags) SetHudFlags(false);
      if (row.Slot != 0 && row.Make) {
        // A second start of a machine without the exists check replaces the old object,
        // which is freed first.
        FreeGame(op);
        slots_[row.Slot] = row.Make(start);
      } else if (row.Slot == 0 && row.Make) {
        row.Make(start);  // the turn wheel's opening step
      }
      if (CH_GameStartForm) CH_GameStartForm->SetupForOp(op);
      if (row.StopsMusic) StopMusic();
    }
  }
  // Until this line Op() and Running() answer for the op before, so a Make call that asked them
  // would not get the game it is building.
  Op_ = op;
}

// With no op recorded this returns at once, so a second end message in a row changes nothing.
void TSportManage::EndGame() {
  if (Op_ == 0) return;
  ShowHud();
  // The same tests as in StartGame, but on the map and scene the player is in now, which may
  // differ from those at the start.
  if (g_Player && !ShortMemory()) {
    if (Map && Map->TileMode == kTileModeWithMiniMap && CH_MiniMapForm && !CH_MiniMapForm->Visible)
      CH_MiniMapForm->Show();
    if (PlayerSceneKind() == kSceneKindWithWorldMap && CH_MiniMapForm_World &&
        !CH_MiniMapForm_World->Visible)
      CH_MiniMapForm_World->Show();
  }
  if (Op_ <= kLastSportOp) {
    TSportOp& row = ops_[Op_];
    if (row.EndSetsHud) SetHudFlags(true);
    // The windows are hidden while the game object still exists; it is freed only after them.
    if (row.HideWindows) row.HideWindows();
    if (row.EndHidesExitPanel && CH_GameExplain) CH_GameExplain->Hide();
    if (row.EndHidesStartWindow && CH_GameStartForm) CH_GameStartForm->Hide();
    FreeGame(Op_);
  }
  // A machine started from the mall's game corner hands the player back to the mall: the
  // result is told once more, the mall opens again and the points it shows are asked for.
  if (ShoppingForm && ShoppingForm->GamePending) {
    // Taken here, so a mall that refuses to open (a fight) does not return after a later game.
    ShoppingForm->GamePending = false;
    // Sent directly, past the one-second limit in LeaveGame, so it goes out even right after the
    // game's own report.
    if (FConnect) FConnect->SedMessage(kMiniGameMajor, 1, 0);
    ShoppingForm->Show();
    if (FConnect) FConnect->SedMessage(kPointsMajor, kPointsRequest, 0);
  }
  Pause();
  if (g_Player) {
    std::string sceneMusic;
    if (FSceneData && FSceneData->IndexOfId(g_Player->SceneId) != 0)
      sceneMusic = FSceneData->RecordOfId(g_Player->SceneId).MusicName;
    PlayMusic(EndGameMusicFile(g_Player->EventMusic, g_Player->SceneId, sceneMusic), false);
  }
  // Op_ holds until here, so anything called by the steps above still sees the op that is ending,
  // although its object has already left the slot.
  Op_ = 0;
  leaveSent_ = false;
  if (MouseInfo) MouseInfo->SetCursorState(0);
}

// The newest result is stored and the event check requested on every call; only the message is
// limited. The unsigned difference survives a wrap of the tick count: a report at 0xFFFFFF00 and a
// call at 200 are 456 ms apart, so nothing is sent. leaveSent_ lets the first report through
// whatever leaveTick_ holds.
void TSportManage::LeaveGame(uint8_t result) {
  LeaveResult = result;
  const uint32_t now = platform::GetClock().GetTickCount();
  if (!leaveSent_ || now - leaveTick_ >= kLeaveRepeatMs) {
    leaveSent_ = true;
    leaveTick_ = now;
    if (FConnect) FConnect->SedMessage(kMiniGameMajor, 1, 0);
  }
  if (EventManage) EventManage->RequestEventCheck();
}

void TSportManage::UpdateFrame() {
  // The castle countdown ticks with the game timers of every frame, a game or not.
  if (Op_ == 0) return;
  if (TBaseSport* game = Running()) game->Update();
}

void TSportManage::DrawFrame() {
  if (Op_ == 0) return;
  if (TBaseSport* game = Running()) game->Draw();
  // The games draw over the scene; the countdown stays on top of them.
  if (g_Player) g_Player->DrawCastleCountdown(FrameTarget());
}

void TSportManage::DrawOverlay() {
  if (Op_ == 0 || !Row(Op_).Overlay) return;
  if (TBaseSport* game = Running()) game->DrawOverlay();
}

// Both the op limit and the row's flag must allow a press, so setting the flag alone would not
// bring presses to ops 21 and 22.
void TSportManage::MouseDown(uint8_t button, uint8_t shift, int32_t x, int32_t y) {
  if (Op_ == 0 || Op_ > kLastPressOp || !Row(Op_).ReceivesPress) return;
  if (TBaseSport* game = Running()) game->MouseDown(button, shift, x, y);
}

void TSportManage::MouseUp(uint8_t button, uint8_t shift, int32_t x, int32_t y) {
  if (Op_ == 0 || !Row(Op_).ReceivesRelease) return;
  if (TBaseSport* game = Running()) game->MouseUp(button, shift, x, y);
}

// Op 21 passes both tests here, but it has no object, so its moves end at Running().
void TSportManage::MouseMove(uint8_t shift, int32_t x, int32_t y) {
  if (Op_ == 0 || Op_ > kLastMoveOp || !Row(Op_).ReceivesMove) return;
  if (TBaseSport* game = Running()) game->MouseMove(shift, x, y);
}

// The throw game's click and double click do nothing; only that op would hear them.
void TSportManage::Click() {}

void TSportManage::DblClick() {}

void TSportManage::KeyDown(uint16_t key) {
  // The brawl game hears its keys whenever its object exists, whatever runs.
  if (TBaseSport* brawl = Game(kBrawlOp)) brawl->KeyDown(key);
}

// True means the balance is taken, even if nobody used it: op 21 is a paid machine without an
// object, so its call is skipped and the answer is still true. With no game running the blank row
// gives false.
bool TSportManage::TakePoints(int32_t points) {
  const TSportOp& row = Row(Op_);
  if (!row.PaidMachine) return false;
  if (TBaseSport* game = Running(); game && row.TakePoints) row.TakePoints(*game, points);
  return true;
}

// The callbacks read the global manager when a message is handled, not when they are registered,
// so this may run before the manager is made.
void InstallMiniGameMessages(TFConnect& connect) {
  // The result is not handed to the builder but read from LeaveResult, which must therefore be set
  // before the message is sent, as LeaveGame does.
  connect.RegisterBuilder(kMiniGameMajor, 1, [](TMessageWriter& m, uint8_t, int32_t) {
    m.Byte(SportManage ? SportManage->LeaveResult : 0);
    return true;
  });
  // The gadget launcher's developer request: no fields.
  connect.RegisterBuilder(kMiniGameMajor, 6,
                          [](TMessageWriter&, uint8_t, int32_t) { return true; });
  connect.RegisterHandler(
      kMiniGameMajor, 1,
      Decoded<TStartFields>([](const TMessageContext& context, const TStartFields& f) {
        if (Need(context, SportManage, "sport manager")) SportManage->StartGame(f.Start);
      }));
  connect.RegisterHandler(kMiniGameMajor, 2,
                          Decoded<TNoFields>([](const TMessageContext& context, const TNoFields&) {
                            if (Need(context, SportManage, "sport manager")) SportManage->EndGame();
                          }));
  connect.RegisterHandler(kMiniGameMajor, 3,
                          Decoded<TByteField>([](const TMessageContext&, const TByteField& f) {
                            // Values other than 1 and 2 show no notice.
                            if (f.Value == 1)
                              ShowSystemNotice("目前禁止此功能"_b5, kRefusalNoticeMs);
                            if (f.Value == 2)
                              ShowSystemNotice("該玩家目前禁止此功能"_b5, kRefusalNoticeMs);
                          }));
}

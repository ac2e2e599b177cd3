/*
 * Drives the scene entry, the reset of the work windows and the switch to the game screen as
 * tables of ordered steps, where the controller's own part of a step runs before the calls added
 * to it. The last step of EnterScene stamps EnterTime; CheckEnterTimer polls that stamp and calls
 * EnterGame, which sets InGame and clears the stamp again. The scene entry also renews the
 * simulated server behind two global pointers and rereads the cut-scene sound table.
 */
#include "shell/DZ_Ctrl.h"

#include "platform/files.h"
#include "platform/message_box.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_GameStatus.h"
#include "shell/DZ_Transport.h"
#include "shell/PlayerLogin.h"
#include "support/UG_StaticErrorLogProcess.h"
#include "support/big5_literal.h"
#include "support/elapsed_time.h"
#include "support/guarded.h"

TFCtrl* FCtrl = nullptr;
// SimServer and ServerDetect own nothing: they point into objects held by the controller's
// simServer_, and become null or change target at each scene entry, so a copy of them must not be
// kept across one.
TBKSimServer* SimServer = nullptr;
TServerDetect* ServerDetect = nullptr;
TFlowNeighbours FlowNeighbours;

namespace {

// Run turns the position in this array into the enum value, so the rows must stand in the order of
// TEnterSceneStep. A row in the wrong place would give its name and its guard to another step.
constexpr TFlowStepInfo kEnterSceneSteps[] = {
    {"event flags"},
    {"map"},
    {"scene events"},
    {"player settings"},
    {"expansion warnings"},
    {"small map"},
    {"scene entry tick"},
    {"officer view and slot values"},
    {"simulated server"},
    {"position history"},
    {"way mark"},
    {"main-screen resets"},
    {"welcome line"},
    {"function buttons, block list, creation wizard"},
    {"home grid"},
    {"utensils"},
    {"skill and item windows"},
    {"player scene fields"},
    {"friends, team, buffs, pillar"},
    {"sound table"},
    {"message skins"},
    {"action icons", true},
    {"action shortcuts"},
    {"player last scene"},
    {"trade safety lock"},
    {"figure manager"},
    {"furniture mail"},
    {"pending server switch"},
    {"mail readers"},
    {"mail box", true},
    {"auto-play refresh"},
    {"window resets", true},
    {"pending switch"},
    {"work windows"},
    {"player flags"},
    {"sound"},
    {"sound stream 1"},
    {"enter time"},
};
// Compares the counts only; two swapped rows still compile.
static_assert(std::size(kEnterSceneSteps) == static_cast<size_t>(TEnterSceneStep::kEnterTime) + 1);

// The chat lock is not guarded. A failure there skips the remaining resets and, since the scene
// entry's work-window step is not guarded either, ends EnterScene before EnterTime is stamped.
constexpr TFlowStepInfo kWorkFormsSteps[] = {
    {"chat lock"},
    {"vehicle repair", true},
    {"piano", true},
    {"special-floor items", true},
    {"item mall", true},
    {"service windows", true},
    {"team window", true},
    {"ranking pending", true},
    {"wedding card and maid", true},
    {"bag pending", true},
    {"player stalls", true},
    {"pending pointers", true},
    {"boxes and ranking tables", true},
};
static_assert(std::size(kWorkFormsSteps) ==
              static_cast<size_t>(TWorkFormsStep::kBoxesAndRanking) + 1);

constexpr TFlowStepInfo kEnterGameSteps[] = {
    {"login background"}, {"options request"}, {"transition"}, {"main bars"},
    {"arena window"},     {"paint ground"},    {"flags"},
};
static_assert(std::size(kEnterGameSteps) == static_cast<size_t>(TEnterGameStep::kFlags) + 1);

constexpr std::string_view kSoundTablePath = "sound\\soundtabel.txt";

// The lines of a text as a string list reads them: each ends at CR, LF or CR LF; a last
// line without an end counts.
template <typename Out>
void ForEachLine(std::string_view text, Out&& out) {
  // For "a\r\n\nb" this hands out "a", an empty line and "b". An end at the very end of the text
  // adds no empty line after it, and an empty text hands out nothing. The callback stops the walk
  // by answering false.
  size_t start = 0;
  while (start < text.size()) {
    size_t end = start;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    if (!out(text.substr(start, end - start))) return;
    if (end < text.size() && text[end] == '\r') ++end;
    if (end < text.size() && text[end] == '\n') ++end;
    start = end;
  }
}

}  // namespace

// The tables keep spans, not copies, of the step arrays, so those arrays need static storage.
TFlowStepTables FlowSteps{TFlowSteps<TEnterSceneStep>(kEnterSceneSteps),
                          TFlowSteps<TWorkFormsStep>(kWorkFormsSteps),
                          TFlowSteps<TEnterGameStep>(kEnterGameSteps)};

const std::string& TSoundTable::Entry(int n) const {
  // The result is a reference, so the empty answer has to outlive the call. With Count 4, entries
  // 1 to 3 are returned and 0 or 4 give the empty string.
  static const std::string kNone;
  return n >= 1 && n < Count && n <= kCapacity ? Entries[static_cast<size_t>(n)] : kNone;
}

TBKSimServer::TBKSimServer() : detect_(std::make_unique<TServerDetect>()) {
  ServerDetect = detect_.get();
}

TBKSimServer::~TBKSimServer() {
  // The comparison keeps the pointer intact when a newer server has already put its own object
  // there.
  if (ServerDetect == detect_.get()) ServerDetect = nullptr;
}

TFCtrl::TFCtrl()
    : LastSendTick(platform::GetClock().GetTickCount()),
      WalkTick(platform::GetClock().GetTickCount()) {}

TFCtrl::~TFCtrl() {
  if (SimServer == simServer_.get()) SimServer = nullptr;
  simServer_.reset();
  ClearAccountRanges();
}

void TFCtrl::CipherInPlace(std::string& data, uint8_t key) {
  // Applying the same key twice restores the data: 0x41 with key 0x20 becomes 0x61, and then 0x41
  // again. A key of 0 would change nothing, hence the replacement.
  const auto k = static_cast<char>(key == 0 ? kDefaultCipherKey : key);
  for (char& c : data) c = static_cast<char>(c ^ k);
}

std::string TFCtrl::DecodeStream(std::string_view data, uint8_t key) {
  std::string out(data);
  CipherInPlace(out, key);
  return out;
}

std::string TFCtrl::EncodeStream(std::string_view data, uint8_t key) {
  return DecodeStream(data, key);
}

void TFCtrl::EnterScene() {
  FlowSteps.EnterScene.Run([this](TEnterSceneStep step) { EnterSceneStep(step); });
}

void TFCtrl::EnterSceneStep(TEnterSceneStep step) {
  switch (step) {
    case TEnterSceneStep::kSimServer:
      // The global is cleared before the old server is freed, so it does not dangle meanwhile and
      // stays null if making the new one throws. Calls added to this step already see the new
      // server.
      if (SimServer == simServer_.get()) SimServer = nullptr;
      simServer_.reset();
      simServer_ = std::make_unique<TBKSimServer>();
      SimServer = simServer_.get();
      break;
    case TEnterSceneStep::kWelcomeLine:
      AddWelcomeLine();
      break;
    case TEnterSceneStep::kSoundTable:
      LoadSoundTable();
      break;
    case TEnterSceneStep::kPendingSwitch:
      if (Form1) {
        Form1->PendingSwitch = 0;
        Form1->PendingSwitchTime = 0;
      }
      break;
    case TEnterSceneStep::kWorkForms:
      CloseWorkForms();
      break;
    case TEnterSceneStep::kEnterTime:
      // Stamped in the last step, so an entry that fails earlier does not start the 5,000 ms wait.
      EnterTime = platform::GetClock().Now();
      break;
    // The other steps have no part here and consist of the added calls alone.
    default:
      break;
  }
}

void TFCtrl::AddWelcomeLine() {
  TPlayerLogin& player = PlayerLogin();
  if (player.WelcomeFlag == 0) return;
  const std::string line = std::string("歡迎來到["_b5) + ServerName + "]"_b5 + "伺服器"_b5;
  if (FlowNeighbours.AddTalkMsg) FlowNeighbours.AddTalkMsg(player.CharacterId, line);
  // Cleared even when no chat window is connected, so the line is tried once per setting of the
  // flag and later scene entries stay silent.
  player.WelcomeFlag = 0;
}

void TFCtrl::CloseWorkForms() {
  // The controller has no part of its own in these steps; Run still goes through them for the
  // added calls and their guards.
  FlowSteps.CloseWorkForms.Run([](TWorkFormsStep) {});
}

void TFCtrl::EnterGame() {
  // A world whose connection dropped while it came (the closing prompt is up) never becomes
  // the game screen, neither by the timer nor by a 1/11 still queued from that connection.
  if (Form1 && Form1->Transport() && Form1->Transport()->Dropped()) return;
  // No step of this table is guarded. A failure before the flags step leaves InGame at 0, and a
  // later attempt starts again from the first step.
  FlowSteps.EnterGame.Run([this](TEnterGameStep step) { EnterGameStep(step); });
}

void TFCtrl::EnterGameStep(TEnterGameStep step) {
  switch (step) {
    case TEnterGameStep::kLoginBackground:
      if (Form1) Form1->FreeGround();
      break;
    case TEnterGameStep::kOptionsRequest:
      if (FlowNeighbours.ClearPendingRequest) FlowNeighbours.ClearPendingRequest();
      break;
    case TEnterGameStep::kTransition:
      if (Form1) {
        Form1->StartTransition(kGameFadeIn);
        // The seam is looked up when the step runs, not now, and the lambda captures nothing, so
        // it does not depend on the controller's lifetime.
        Form1->PendingStep = [] {
          if (FlowNeighbours.RestartSceneMusic) FlowNeighbours.RestartSceneMusic();
        };
      }
      break;
    case TEnterGameStep::kFlags:
      // These come last so that InGame means the earlier steps succeeded. Clearing EnterTime stops
      // the timer from switching a second time when message 1/11 came first.
      ClosingShown = 0;
      InGame = 1;
      EnterTime = 0;
      break;
    default:
      break;
  }
}

void TFCtrl::CheckEnterTimer() {
  // A failed entry is tried again next frame.
  Guarded("TFCtrl.CheckEnterTimer", [this] {
    // EnterTime stays set when EnterGame turns back on a dropped connection, so the check simply
    // repeats in later frames.
    if (InGame != 0 || EnterTime == 0) return;
    if (IsTimeElapsed(kEnterGameDelayMs, kElapsedMilliseconds, EnterTime)) EnterGame();
  });
}

void TFCtrl::ClearPendingSwitch() {
  platform::GetClock().Sleep(0);
  if (Form1) {
    Form1->PendingSwitch = 0;
    Form1->PendingSwitchTime = 0;
  }
  EnterTime = 0;
}

void TFCtrl::LoadSoundTable() {
  const platform::ResolvedPath file = platform::ResolvePath(kSoundTablePath);
  if (!file.found()) {
    platform::ShowPlainMessage("音樂檔案表不存在"_b5);
    return;
  }
  std::string text;
  std::string error;
  if (!platform::ReadWholeFile(file.path, text, &error)) {
    // Unreadable counts as missing, without the box: the scene entry goes on.
    WriteErrorLog(std::string(kSoundTablePath) + ": " + error);
    return;
  }
  // Slot 0 stays unused because the counter is raised before storing. A heading and three lines
  // give stored 3 and Count 4. A blank line takes a number too, which keeps later entries in
  // place.
  int stored = 0;
  bool heading = true;
  // Lines past the table's capacity are not stored.
  ForEachLine(text, [&](std::string_view line) {
    if (heading) {
      heading = false;
      return true;
    }
    CutSceneSounds.Entries[static_cast<size_t>(++stored)] = std::string(line);
    // Stops after entry 1,000, the last index of the array; one more line would be written past
    // its end.
    return stored < TSoundTable::kCapacity;
  });
  // Set only after a successful read. Entries left from a longer earlier table stay in the array,
  // but Entry hides them behind the new Count.
  CutSceneSounds.Count = stored + 1;
}

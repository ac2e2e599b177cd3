#pragma once
// The game-flow controller: where the player stands in the flow (logged in, in the game,
// closing prompt up), the connection state of the transport, the cut-scene mode and the
// time of the last scene entry, the operations that enter a scene and switch from the
// login screens to the game screen, and the checks of names, texts and account names.
//
// Nearly every step of the scene entry and of the game-screen switch belongs to another
// subsystem. Each operation is an ordered table of named steps; the controller does its own
// part of a step and then runs the calls that the subsystems added to it (at start-up,
// before the main form is made). A guarded step swallows each failure of its parts one by
// one; a failure in any other step ends the operation and reaches its caller.
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "shell/DZ_Transport.h"
#include "support/seam.h"

class TMessageView;

// One named step of a controller operation.
struct TFlowStepInfo {
  std::string_view Name;
  bool Guarded = false;
};

template <typename Step>
class TFlowSteps {
 public:
  using Call = std::function<void()>;

  explicit TFlowSteps(std::span<const TFlowStepInfo> steps) : steps_(steps), calls_(steps.size()) {}

  // Appends a subsystem's call to `step`.
  void Add(Step step, Call call) {
    calls_.at(static_cast<size_t>(step)).push_back(std::move(call));
  }
  // Removes every added call (tests; the program adds once).
  void Clear() {
    for (auto& calls : calls_) calls.clear();
  }
  size_t Count() const { return steps_.size(); }
  const TFlowStepInfo& Info(Step step) const { return steps_[static_cast<size_t>(step)]; }
  // How many calls the subsystems added to `step`.
  size_t Calls(Step step) const { return calls_.at(static_cast<size_t>(step)).size(); }

  // Runs the steps in order: `own` with the step (the controller's part), then the calls
  // added to it; a step for which `runs` answers false is left out.
  template <typename Own>
  void Run(Own&& own, const std::function<bool(Step)>& runs = {}) const {
    for (size_t i = 0; i < steps_.size(); ++i) {
      const Step step = static_cast<Step>(i);
      if (runs && !runs(step)) continue;
      RunPart(i, [&] { own(step); });
      // A call may add calls meanwhile: indexes stay valid and a deque never moves one.
      for (size_t k = 0; k < calls_[i].size(); ++k) RunPart(i, calls_[i][k]);
    }
  }

  // Told of each failure that a guarded step drops (step name, what failed).
  std::function<void(std::string_view step, std::string_view what)> OnFailure;

 private:
  template <typename Fn>
  void RunPart(size_t i, Fn&& part) const {
    if (!steps_[i].Guarded) {
      part();
      return;
    }
    // A guarded step's failure is dropped and the operation goes on.
    try {
      part();
    } catch (const std::exception& e) {
      if (OnFailure) OnFailure(steps_[i].Name, e.what());
    } catch (...) {
      if (OnFailure) OnFailure(steps_[i].Name, "unknown exception");
    }
  }

  std::span<const TFlowStepInfo> steps_;
  std::vector<std::deque<Call>> calls_;
};

// The scene entry, in its order.
enum class TEnterSceneStep : uint8_t {
  kEventFlags,              // five per-scene flags of the event manager
  kLoadMap,                 // data\<scene>.Map (a copy scene: its template's), view origin 0
  kSceneEvents,             // the scene's events, event text and counter, scene id and name
  kPlayerSettings,          // the options and chat windows reload the player's settings
  kExpansionWarnings,       // the three once-per-scene missing-pack warnings
  kSmallMap,                // the GPS and small-map frame when the player's state is 2
  kSceneEntryTick,          // the main form's scene-entry tick
  kOfficerViewAndSlots,     // the officer view's lists; 50 slot values of the figures
  kSimServer,               // SimServer made anew
  kPositionHistory,         // the player's five-entry position history
  kWayMark,                 // the way-mark window shown and made invisible
  kHudResets,               // status marks, chat input, effect icons, hot keys, chat window
  kWelcomeLine,             // the welcome line after the server's answer
  kButtonsBlockListWizard,  // function buttons, block list, creation wizard
  kHomeGrid,                // the furniture manager anew, its grid; the furniture drawer
  kUtensils,                // the utensil manager with the player as owner
  kSkillAndItemWindows,     // battle skill, skill choice, compound; three item grids
  kPlayerSceneFields,       // per-scene player fields, tents, the 50 bag cells
  kFriendsTeamBuffs,        // friends' online states, team data, timed buffs, pillar
  kSoundTable,              // the cut-scene sound table
  kMessageSkins,            // message box skins; the furniture stall emptied
  kActionIcons,             // guarded: the friends window's action icons
  kActionShortcuts,         // action shortcuts, the friend page
  kPlayerLastScene,         // last scene, action flags, second item list, points shop
  kTradeSafetyLock,         // the trade lock window's check boxes and flags
  kHumanManager,            // figure manager's scene; main button; organisation; inn
  kFurnitureMail,           // the furniture mailbox windows
  kPendingServerSwitch,     // the options window's pending server switch
  kMailReaders,             // the pending value of both mail-reading windows
  kMailBox,                 // guarded: the mail box's stores and files, furniture mail
  kAutoPlayRefresh,         // the auto-play window marked for a refresh
  kWindowResets,            // guarded, each call: forage, parking, notices, property, 89/0
  kPendingSwitch,           // the main form's pending screen switch cleared
  kWorkForms,               // CloseWorkForms
  kPlayerFlags,             // player flags, card windows, the dragged item
  kSound,                   // with sound: volume level 2, the login music player stopped
  kSoundStream1,            // StopStream1
  kEnterTime,               // EnterTime := now
};

// The reset of the work windows, in its order; every step but the first is guarded.
enum class TWorkFormsStep : uint8_t {
  kChatLock,           // the chat window's display lock off
  kVehicleRepair,      // the vehicle repair window
  kPiano,              // a flag of the piano window
  kSpecialFloorItems,  // the special-floor ground-item list made when missing
  kItemMall,           // the item mall's pending flag and preview
  kServiceWindows,     // stall case, sewing kit, packing, magic boxes, reinforce, portrait, express
  kTeamWindow,         // team page and refresh; the instance-mission panel
  kRankingPending,     // four pending values of the ranking window
  kWeddingAndMaid,     // the wedding card, the robot-maid menu
  kBagPending,         // three pending values of the bag manager
  kPlayerStalls,       // the player's item, pet and furniture stalls and stall flag
  kPendingPointers,    // item mall, team window and manager, way-mark flag
  kBoxesAndRanking,    // picnic box, experience box, gift cards, lucky bag, ranking tables
};

// The switch to the game screen, in its order.
enum class TEnterGameStep : uint8_t {
  kLoginBackground,  // the login background freed
  kOptionsRequest,   // the options window's pending request dropped
  kTransition,       // transition 254, the scene music restarted at its middle
  kMainBars,         // status bar, chat input, effect row, hot keys, chat window, button bars
  kArenaWindow,      // the arena window again when the arena manager asks for it
  kPaintGround,      // the whole ground painted once
  kFlags,            // ClosingShown 0, InGame 1, EnterTime 0
};

// The controller's operations, filled by the subsystems' install functions.
struct TFlowStepTables {
  TFlowSteps<TEnterSceneStep> EnterScene;
  TFlowSteps<TWorkFormsStep> CloseWorkForms;
  TFlowSteps<TEnterGameStep> EnterGame;
  void Clear() {
    EnterScene.Clear();
    CloseWorkForms.Clear();
    EnterGame.Clear();
  }
};
extern TFlowStepTables FlowSteps;

// What the controller and the login messages reach of subsystems built above the shell.
// An empty entry does nothing.
struct TFlowNeighbours {
  // A chat window line with its speaker (the welcome line).
  TSeam<void(int32_t speaker, const std::string& line)> AddTalkMsg;
  // The scene music started again (the game screen's fade-in runs it at its middle).
  TSeam<void()> RestartSceneMusic;
  // The options window drops its pending request.
  TSeam<void()> ClearPendingRequest;
  // The main form's sound level: 1 login screens, 2 in the game, 3 full.
  TSeam<void(uint8_t level)> SetSystemVolume;
};
extern TFlowNeighbours FlowNeighbours;

// The cut-scene sound table: entry n (1..1,000) names the sound file of cut-scene sound n.
struct TSoundTable {
  static constexpr int kCapacity = 1000;
  std::array<std::string, kCapacity + 1> Entries;
  // The entries stored plus one, once a table was read; 0 before.
  int Count = 0;
  // Entry n; empty outside 1 .. Count - 1.
  const std::string& Entry(int n) const;
};

// A holder of lists that nothing fills; made with every TBKSimServer.
class TServerDetect {};
extern TServerDetect* ServerDetect;

// Made anew by every scene entry, freed with the controller; owns the one TServerDetect.
class TBKSimServer {
 public:
  TBKSimServer();
  ~TBKSimServer();
  TBKSimServer(const TBKSimServer&) = delete;
  TBKSimServer& operator=(const TBKSimServer&) = delete;

 private:
  std::unique_ptr<TServerDetect> detect_;
};
extern TBKSimServer* SimServer;

// An account-prefix range of message 1/12: names with this prefix and a number in
// Low .. High (inclusive).
struct TAccountRange {
  std::string Prefix;
  int32_t Low = 0;
  int32_t High = 0;
  bool operator==(const TAccountRange&) const = default;
};

class TFCtrl {
 public:
  static constexpr uint8_t kDefaultCipherKey = 0x9E;
  // Setting that replaces the stream cipher's key (0..255, decimal or 0x-hex).
  static constexpr const char* kCipherKeyEnv = "CLIENT_CIPHER_KEY";
  // The game screen comes at the latest this long after the scene entry.
  static constexpr uint32_t kEnterGameDelayMs = 5000;
  static constexpr uint8_t kGameFadeIn = 254;

  TFCtrl();
  ~TFCtrl();
  TFCtrl(const TFCtrl&) = delete;
  TFCtrl& operator=(const TFCtrl&) = delete;

  // The stream cipher, the same in both directions: every byte XOR the key; a key of 0
  // selects the default key. The result has the length of the input.
  static std::string DecodeStream(std::string_view data, uint8_t key);
  static std::string EncodeStream(std::string_view data, uint8_t key);
  // In place, for the receive path.
  static void CipherInPlace(std::string& data, uint8_t key);

  // Enters the player's current scene (the own-player message): the per-scene reset.
  void EnterScene();
  // Resets the work windows (part of the scene entry).
  void CloseWorkForms();
  // Switches to the game screen (message 1/11, or the entry timer).
  void EnterGame();
  // Frame step after the receive step: the game screen 5,000 ms after the scene entry when
  // message 1/11 has not come. Swallows every failure.
  void CheckEnterTimer();
  // The client reset's part: the main form's pending screen switch and EnterTime cleared.
  void ClearPendingSwitch();
  // Reads sound\soundtabel.txt into CutSceneSounds; a missing file is told in the plain
  // message box and keeps the table as it was.
  void LoadSoundTable();

  // Checks of texts that players enter, on Big5 bytes (a byte above 0x80 leads a
  // double-byte character). True when `text` does not contain `word`, a word of two or
  // more bytes that starts with a double-byte character being found only at character
  // starts, a one-byte word only as a character of its own.
  static bool NotContainsWord(std::string_view text, std::string_view word);
  // Whether `text` may be a name: no reserved word (plain substring), no reserved name and
  // no filter phrase; a game master's character may carry the two staff names.
  bool CheckNameWords(std::string_view text) const;
  // Whether `text` holds no filter phrase.
  static bool CheckFilterWords(std::string_view text);
  // Message 1/12 (positions from the sub-code): replaces the account-prefix ranges; a cut
  // message keeps the entries read before the cut.
  void ReadAccountRanges(TMessageView& rest);
  void ClearAccountRanges() { AccountRanges.clear(); }
  // The account window's check of an account name.
  bool CheckAccountName(std::string_view name) const;

  uint8_t LoggedIn = 0;
  uint8_t InGame = 0;
  uint8_t ClosingShown = 0;
  // Deciphered bytes received and not yet cut into frames.
  TRecvBuffer RecvBuffer;
  // 0 = received messages are dispatched; any other value holds them in the queue.
  uint8_t HoldDispatch = 0;
  // A pause on the clock instead of a sleep: after the appearance message, received
  // messages stay queued until kReceivePauseMs have passed since ReceivePauseTick.
  static constexpr uint32_t kReceivePauseMs = 50;
  uint8_t ReceivePaused = 0;
  uint32_t ReceivePauseTick = 0;
  void PauseReceive(uint32_t now) {
    ReceivePaused = 1;
    ReceivePauseTick = now;
  }
  // Whether the pause still runs at `now`; an ended pause is cleared.
  bool ReceivePauseRuns(uint32_t now) {
    if (ReceivePaused == 0) return false;
    if (platform::TickElapsed(now, ReceivePauseTick) < kReceivePauseMs) return true;
    ReceivePaused = 0;
    return false;
  }
  // Tick of the last send attempt.
  uint32_t LastSendTick = 0;
  // Developer switches: while 0, the event areas and the figures' walk paths are drawn.
  uint8_t HideEventAreas = 1;
  uint8_t DebugSwitch = 1;
  uint8_t HidePaths = 1;
  std::string DisconnectText;
  // 1 while the fight builds a battle screen.
  uint8_t BattleScreen = 0;
  // The fight's leave steps: 4 while the player's fighter flies off, 3 once it has left.
  uint8_t FightStep = 0;
  // Cut-scene mode: 0 none; 1, 3, 4 a cut-scene plays; 2 its last picture is held.
  uint8_t MovieMode = 0;
  // 1 hides the players' banners, leader flags and organisation emblems.
  uint8_t HideNames = 0;
  // Tick of the last keyboard-walk step.
  uint32_t WalkTick = 0;
  std::string RemoteAddress;
  std::string LocalAddress;
  // Date-time of the last scene entry; 0 none.
  platform::TDateTime EnterTime = 0;
  // Filled by message 1/12, in the server's order.
  std::vector<TAccountRange> AccountRanges;
  // The stream cipher's key, a setting whose default is the protocol's key.
  uint8_t CipherKey = kDefaultCipherKey;
  // The cut-scene sound table, read at start-up.
  TSoundTable CutSceneSounds;
  // The server's answer: its number, its option flag (0/1) and its name.
  uint16_t ServerNumber = 0;
  uint8_t ServerFlag = 0;
  std::string ServerName;

 private:
  void EnterSceneStep(TEnterSceneStep step);
  void EnterGameStep(TEnterGameStep step);
  void AddWelcomeLine();

  std::unique_ptr<TBKSimServer> simServer_;
};

// The one controller, owned by the start-up sequence.
extern TFCtrl* FCtrl;

#pragma once
// The PK arena: the player-battle ladder the server matches players on. The manager keeps
// the local player's arena state (the search, the three reward chests, the vitality restore,
// the battle setting, the top-300 list, the rank page's rows and pager), handles every
// message of major 183 and sends the arena's requests. It knows no window: the arena window
// (NJ_PkForm.h) reads it when it draws, follows its `Changed` for its widgets and calls it for
// every button.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "support/registry.h"

class TFConnect;

// The arena's major.
inline constexpr uint8_t kPkMajor = 183;

// One ranking row as the server sends it (183/7, 183/8, 183/26).
struct rOnePkRankStr {
  int32_t PlayerId = 0;
  int32_t Score = 0;
  uint8_t BodyType = 0;
  uint8_t LookSet = 0;
  int32_t FirstLook = 0;  // the look number of the first appearance group
  int32_t FifthLook = 0;  // the look number of the fifth appearance group
  uint8_t Level = 0;
  std::string Name;
  uint8_t Career = 0;
  bool operator==(const rOnePkRankStr&) const = default;
};

// One chest slot as 183/3 and 183/11 op 5 carry it.
struct TPkChest {
  uint8_t State = 0;  // 0 empty, 1 and 3 unopened, 2 opened
  uint16_t Kind = 0;  // 10001..10003 pick the picture set
};

// One row of the rank page as the window shows it: the ranking row and its place.
struct rPKRankInfo {
  int32_t Place = 0;
  int32_t PlayerId = 0;
  std::string Name;
  uint8_t Level = 0;
  int32_t Career = 0;
  int32_t Score = 0;
  uint8_t BodyType = 0;
  uint8_t LookSet = 0;
  int32_t FirstLook = 0;
  int32_t FifthLook = 0;
};

// What a change of the arena asks of its window beside drawing the state anew.
enum class TPkWindowAsk : uint8_t {
  kNone,
  kShow,           // shown as it stands, without asking for the state
  kHide,           // hidden for a question
  kReshow,         // a shown window shown again (it asks for the state once more)
  kMainPage,       // a shown window back on its main page
  kTakeSetting,    // the window's accepted battle setting is the manager's
  kServerSetting,  // the server's setting offered as the window's pending choice
};

class TNJ_PKManager {
 public:
  static constexpr uint8_t kNearbyView = 1;
  static constexpr uint8_t kPagedView = 2;
  static constexpr int kListSize = 300;
  static constexpr int kFirstPartRows = 100;
  static constexpr int kPageCount = 75;
  static constexpr int kRowsShown = 4;
  static constexpr int32_t kClearCost = 5;
  static constexpr int32_t kRestoreCost = 50;
  static constexpr uint8_t kMostRestores = 20;
  static constexpr int32_t kNoticeMs = 2000;

  TNJ_PKManager();

  void Init();
  void Reset();
  // Once a whole second has passed since the last tick: the auto-clear countdown's step.
  void UpdateFrame(uint32_t nowMs);
  void TickAutoClear();

  // --- the server's messages (183), each applied whole ---
  void RevStarted(int32_t id);
  void RevStopped(int32_t id);
  void RevState(uint8_t setting, int32_t score, uint16_t count,
                const std::array<TPkChest, 3>& chests);
  void RevScore(int32_t id, int32_t score, uint16_t count, int32_t rank);
  void RevTopFirst(int32_t id, int32_t rank, uint16_t count,
                   const std::vector<rOnePkRankStr>& rows);
  void RevTopRest(int32_t id, const std::vector<rOnePkRankStr>& rows);
  void RevNearby(int32_t id, uint8_t mode, const std::vector<rOnePkRankStr>& rows);
  void RevUnranked(int32_t id);
  void RevChestStates(const std::array<uint8_t, 3>& states);
  void RevChestEnded(uint8_t slot, uint8_t state);
  void RevChestRequestEnded(int32_t id);
  void RevChestCleared(uint8_t slot, uint16_t kind, uint8_t state);
  void RevChests(const std::array<TPkChest, 3>& chests);
  void RevClearFailed();
  void RevAutoClear(uint8_t mode, uint16_t minutes);
  void RevVitality(uint8_t op, uint8_t value);
  void RevHistory(int32_t id, const std::vector<rOnePkRankStr>& rows);
  void RevRankReward(int32_t id, uint8_t value);
  void RevRewardTaken(uint8_t result);
  void RevServerSetting(uint8_t setting);
  void RevSecondFirst(int32_t id, uint16_t count, const std::vector<rOnePkRankStr>& rows);
  void RevSecondRest(int32_t id, const std::vector<rOnePkRankStr>& rows);
  void RevBusy();
  void RevBusyRetry();
  // A world player's new level: the first hundred places of the top list that hold that
  // player's id take it.
  void SetRankLevel(int32_t id, uint8_t level);

  // --- the window's buttons ---
  void StartBattle();
  void StopSearch();
  void RequestState();
  void ClickChest(int slot);
  void RequestTopList();
  void ShowRankPage(int page);
  void ShowOwnRank();
  void RequestNearbyRanks();
  void SetBattleSetting(uint8_t value);
  // The rank page's view: the paged top list or the player's neighbours.
  void SetRankView(uint8_t view);
  uint8_t GetBattleSetting() const { return BattleSetting; }
  uint8_t GetChestSlot() const { return ChestSlot; }
  bool GetSearching() const { return Searching != 0; }
  void SetSearching(bool on);
  void SetJumpToOwnPage() { JumpToOwnPage = 1; }
  bool GetReopenPkForm() const { return ReopenPkForm != 0; }
  void SetReopenPkForm(bool on) { ReopenPkForm = on ? 1 : 0; }

  // The questions' answers and the steps behind them.
  void SendStart();
  void OnFullRewardsConfirmed();
  void AfterConfirm();
  void OnQuestionCancel();
  void AskRestoreVitality();
  void RestoreVitality();
  void SendChestRequest();

  // The number of chest slots 1..3 holding a chest.
  int FilledChests() const;
  const rOnePkRankStr& TopEntry(int place) const { return TopList[static_cast<size_t>(place)]; }

  std::array<uint8_t, 4> ChestStates{};                   // slots 1..3
  std::array<uint16_t, 4> ChestKinds{};                   // slots 1..3
  std::array<rOnePkRankStr, kListSize + 1> TopList{};     // places 1..300
  std::array<rOnePkRankStr, kListSize + 1> SecondList{};  // places 1..300
  uint16_t TopCount = 0;
  uint16_t SecondCount = 0;
  uint8_t StartPending = 0;
  uint8_t StopPending = 0;
  uint8_t Searching = 0;
  uint8_t BattleSetting = 1;
  uint8_t ChestPending = 0;
  uint8_t Seconds = 60;
  uint8_t TimeKnown = 0;
  std::string QuestionLine;
  std::string WindowLine;
  uint32_t LastTick = 0;
  uint8_t CountdownRunning = 0;
  uint8_t JumpToOwnPage = 0;
  uint8_t TopListPending = 0;
  uint8_t SecondListPending = 0;
  uint8_t RestorePending = 0;
  uint8_t NearbyPending = 0;
  uint8_t ReopenPkForm = 0;
  uint8_t ChestSlot = 0;
  uint8_t VitalityZero = 0;
  uint8_t Confirmed = 0;
  uint8_t RewardPending = 0;
  // The arena values of the player the server keeps here beside the player's rank, score
  // and count: the minutes until the next vitality point, the ranking reward value and the
  // restores made today.
  uint8_t NextPointMinutes = 0;
  uint8_t RankReward = 0;
  uint8_t RestoresToday = 0;

  // What the window shows of the arena: the auto-clear line of the main page, the rank page's
  // four rows (1..4), its page, page count and view. A reset keeps them, as the window kept
  // them before it was asked anew.
  std::string AutoClearLine;
  std::array<rPKRankInfo, 5> Rows{};
  int32_t RankPageNumber = 1;
  int32_t RankPageCount = 0;
  uint8_t RankView = kPagedView;

  // Heard after each change of the state above, with what the change asks of the window.
  TListeners<void(TPkWindowAsk)> Changed;

 private:
  void SetChest(int slot, uint8_t state, uint16_t kind);
  void ShowAutoClearLine(const std::string& line);
  void AskVitalityQuestion(bool second);
  void SetRankRow(const rOnePkRankStr& row, int32_t place);
  void ClearRankRow(int row);
  bool IsOwn(int32_t id) const;
  void Tell(TPkWindowAsk ask = TPkWindowAsk::kNone) const { Changed(ask); }
};

extern TNJ_PKManager* NJ_PKManager;

// The arena's requests 183/1, 2, 7, 8, 9, 11, 12, 17 and the cooperative battle's 186/1, 4,
// 5, 8, 9, 10; the handlers of the whole majors 183 and 186.
void InstallArenaMessages(TFConnect& connect);

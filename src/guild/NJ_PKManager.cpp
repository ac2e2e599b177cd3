/*
 * Keeps the local player's arena state in step with the server and turns the window's clicks into
 * requests of major 183. The Rev methods store what a message brings and, where the window must
 * follow, announce it through Tell; listeners then read the public fields. Several requests raise
 * a pending flag that blocks a repeat until a matching reply lowers it. Starting a battle can pass
 * through one or two questions, whose answers come back later as callbacks, so those steps check
 * the player again. UpdateFrame drives the one-second countdown to the automatic chest clearing.
 */
#include "guild/NJ_PKManager.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "characters/DZ_Player.h"
#include "guild/CastleManage.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "net/DZ_Connect.h"
#include "platform/clock.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"
#include "ui/ui_display.h"
#include "world/GameFunctions.h"

TNJ_PKManager* NJ_PKManager = nullptr;

namespace {

constexpr uint32_t kTickMs = 1000;
constexpr int32_t kDrinkNoticeMs = 1500;

void PkNotice(const std::string& text) {
  SystemNotice(text, TNJ_PKManager::kNoticeMs);
}

// Without a connection nothing goes out. The call carries only the sub number and a 0, so values
// such as the chosen chest slot stay in the manager's fields.
void SendPk(uint8_t sub) {
  if (FConnect) FConnect->SedMessage(kPkMajor, sub, 0);
}

// Pads to two places: 5 minutes reads "05", so 125 minutes shows as 2 hours 05.
std::string TwoDigits(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", value);
  return text;
}

std::string EveryHoursLine() {
  return "(每6小時自動清除一個已開啟寶箱)"_b5;
}

}  // namespace

TNJ_PKManager::TNJ_PKManager() {
  Init();
}

// Touches fields only and announces nothing; Reset is the variant that tells the window. Slot 0
// and place 0 of the arrays are filled too, but the code counts from 1.
void TNJ_PKManager::Init() {
  ChestStates.fill(0);
  ChestKinds.fill(0);
  TopList.fill({});
  SecondList.fill({});
  TopCount = SecondCount = 0;
  StartPending = StopPending = Searching = 0;
  BattleSetting = 1;
  ChestPending = 0;
  Seconds = 60;
  TimeKnown = 0;
  QuestionLine.clear();
  WindowLine.clear();
  LastTick = 0;
  CountdownRunning = JumpToOwnPage = TopListPending = SecondListPending = 0;
  RestorePending = NearbyPending = ReopenPkForm = ChestSlot = VitalityZero = Confirmed = 0;
  RewardPending = 0;
  NextPointMinutes = RankReward = RestoresToday = 0;
}

void TNJ_PKManager::Reset() {
  Init();
  // Written directly, so no 183/17 goes out. The value 0 matches neither of the window's two
  // choices, 1 and 2.
  BattleSetting = 0;
  Tell();
}

// A true result also proves that g_Player is set, which is why callers dereference it without a
// test of their own.
bool TNJ_PKManager::IsOwn(int32_t id) const {
  return g_Player && g_Player->Id == id;
}

void TNJ_PKManager::UpdateFrame(uint32_t nowMs) {
  // Unsigned subtraction keeps working when the millisecond clock wraps: from 4294967000 to 704
  // gives 1000. A late frame still makes one tick, because LastTick takes the current time and
  // missed seconds aren't caught up.
  if (nowMs - LastTick < kTickMs) return;
  LastTick = nowMs;
  TickAutoClear();
}

void TNJ_PKManager::ShowAutoClearLine(const std::string& line) {
  AutoClearLine = line;
  Tell();
}

// Works in two stages. While TimeKnown is set each tick takes one second off; once it is clear,
// the next tick ends the countdown and puts the general six-hour line back. From 60, the first
// tick shows 59, the sixtieth 0 and the sixty-first the general line.
void TNJ_PKManager::TickAutoClear() {
  if (!CountdownRunning) return;
  if (TimeKnown) {
    --Seconds;
    QuestionLine = "自動清除寶箱 : "_b5 + std::to_string(Seconds) + "秒後"_b5;
    WindowLine = std::to_string(Seconds) + "秒後自動清除一個已開啟寶箱"_b5;
    ShowAutoClearLine(WindowLine);
    // CountdownRunning stays set here on purpose of the next tick, which needs it to reach the
    // branch below. Seconds is unsigned, so it must be refilled before another decrement.
    if (Seconds == 0) {
      Seconds = 60;
      TimeKnown = 0;
    }
    return;
  }
  CountdownRunning = 0;
  QuestionLine = EveryHoursLine();
  ShowAutoClearLine(EveryHoursLine());
}

// --- messages ------------------------------------------------------------------------------

void TNJ_PKManager::SetSearching(bool on) {
  Searching = on ? 1 : 0;
  Tell();
}

void TNJ_PKManager::RevStarted(int32_t id) {
  if (!IsOwn(id)) return;
  // Both flags drop, so the same button can now send a stop.
  StartPending = StopPending = 0;
  SetSearching(true);
  PkNotice("正在搜尋對手"_b5);
}

void TNJ_PKManager::RevStopped(int32_t id) {
  if (!IsOwn(id)) return;
  SetSearching(false);
  StartPending = StopPending = 0;
}

void TNJ_PKManager::SetChest(int slot, uint8_t state, uint16_t kind) {
  // Keeps the index inside the four-place arrays. Each accepted call tells the listeners, so a
  // message with three chests announces three changes.
  if (slot < 1 || slot > 3) return;
  ChestStates[static_cast<size_t>(slot)] = state;
  ChestKinds[static_cast<size_t>(slot)] = kind;
  Tell();
}

void TNJ_PKManager::RevState(uint8_t setting, int32_t score, uint16_t count,
                             const std::array<TPkChest, 3>& chests) {
  // Goes through SetBattleSetting, so the received setting also sends 183/17.
  SetBattleSetting(setting);
  if (g_Player) {
    g_Player->PkScore = score;
    g_Player->PkCount = count;
  }
  for (int slot = 1; slot <= 3; ++slot)
    SetChest(slot, chests[static_cast<size_t>(slot - 1)].State,
             chests[static_cast<size_t>(slot - 1)].Kind);
  // The window reads the setting from the manager when it hears this, so BattleSetting has to be
  // stored first.
  Tell(TPkWindowAsk::kTakeSetting);
  // A shown window is shown again, which asks for the state once more (183/9).
  if (g_Player) Tell(TPkWindowAsk::kReshow);
}

void TNJ_PKManager::RevScore(int32_t id, int32_t score, uint16_t count, int32_t rank) {
  if (!IsOwn(id)) return;
  g_Player->PkScore = score;
  g_Player->PkCount = count;
  g_Player->PkRank = rank;
  Tell(TPkWindowAsk::kMainPage);
}

void TNJ_PKManager::RevTopFirst(int32_t id, int32_t rank, uint16_t count,
                                const std::vector<rOnePkRankStr>& rows) {
  TopList.fill({});
  if (!IsOwn(id)) return;
  g_Player->PkRank = rank;
  // Keeps the full count, not the rows received, because RevTopRest works out from it how many
  // more places to fill. TopListPending stays raised until that second part arrives.
  TopCount = count;
  // The list holds 300 places; rows past the first part's 100 wait for the continuation.
  const size_t kept = std::min<size_t>(rows.size(), kFirstPartRows);
  for (size_t i = 0; i < kept; ++i) TopList[i + 1] = rows[i];
  RankPageNumber = 1;
  // 75 pages of 4 rows cover the 300 places, whatever the count received.
  RankPageCount = kPageCount;
  for (int row = 1; row <= kRowsShown; ++row) {
    // With only two rows received, rows 3 and 4 are cleared so that nothing of an earlier page
    // stays on view.
    if (static_cast<size_t>(row) <= kept) {
      SetRankRow(TopList[static_cast<size_t>(row)], row);
    } else {
      ClearRankRow(row);
    }
  }
  Tell();
}

void TNJ_PKManager::RevTopRest(int32_t id, const std::vector<rOnePkRankStr>& rows) {
  if (!IsOwn(id)) return;
  // Room left after the first hundred: a count of 250 gives 150, and 500 is cut to 300 and gives
  // 200, ending at place 300. The test matters for small counts, since 80 - 100 in unsigned
  // arithmetic would become a huge number.
  const size_t room =
      TopCount > kFirstPartRows ? std::min<size_t>(TopCount, kListSize) - kFirstPartRows : 0;
  const size_t kept = std::min(rows.size(), room);
  for (size_t i = 0; i < kept; ++i) TopList[kFirstPartRows + 1 + i] = rows[i];
  TopListPending = 0;
  // The jump waits for this second part because the player's place may lie past 100. The flag
  // drops first, so one request turns the page once.
  if (JumpToOwnPage) {
    JumpToOwnPage = 0;
    ShowOwnRank();
  }
}

// Lays out the neighbours around the player, who takes row 3. The received rows are used in order:
// up to two go to rows 1 and 2 unless the mode is 3 or 4, then modes 2 and 3 put the next one in
// row 4. Mode 2 with rows A, B, C gives A, B, the player, C; mode 3 puts A straight into row 4.
void TNJ_PKManager::RevNearby(int32_t id, uint8_t mode, const std::vector<rOnePkRankStr>& rows) {
  NearbyPending = 0;
  if (!IsOwn(id)) return;
  if (mode == 4) PkNotice("沒有附近玩家"_b5);
  for (int row = 1; row <= kRowsShown; ++row) ClearRankRow(row);
  size_t next = 0;
  if (mode != 3 && mode != 4) {
    for (int row = 1; row <= 2 && next < rows.size(); ++row) SetRankRow(rows[next++], row);
  }
  if ((mode == 2 || mode == 3) && next < rows.size()) SetRankRow(rows[next++], 4);
  // The two look numbers stay 0, because the window dresses the player's own row from g_Player's
  // appearance.
  rOnePkRankStr own;
  own.PlayerId = g_Player->Id;
  own.Score = g_Player->PkScore;
  own.BodyType = g_Player->BodyType;
  own.LookSet = g_Player->HeadLook;
  own.Level = static_cast<uint8_t>(g_Player->GetAttr(kAttrLevel));
  own.Name = g_Player->Name;
  own.Career = static_cast<uint8_t>(g_Player->Career);
  SetRankRow(own, 3);
  Tell();
}

void TNJ_PKManager::RevUnranked(int32_t id) {
  NearbyPending = 0;
  if (!IsOwn(id)) return;
  PkNotice("尚未列入對戰排名"_b5);
  // With rank 0 ShowOwnRank neither turns a page nor asks for neighbours.
  g_Player->PkRank = 0;
}

// Only states arrive here, so each slot gets its stored kind handed back.
void TNJ_PKManager::RevChestStates(const std::array<uint8_t, 3>& states) {
  for (int slot = 1; slot <= 3; ++slot)
    SetChest(slot, states[static_cast<size_t>(slot - 1)], ChestKinds[static_cast<size_t>(slot)]);
}

void TNJ_PKManager::RevChestEnded(uint8_t slot, uint8_t state) {
  ChestPending = 0;
  ChestSlot = 0;
  // The range is tested here as well as in SetChest, because ChestKinds[slot] is read before that
  // call begins.
  if (slot >= 1 && slot <= 3) SetChest(slot, state, ChestKinds[slot]);
}

void TNJ_PKManager::RevChestRequestEnded(int32_t id) {
  if (!IsOwn(id)) return;
  ChestPending = 0;
  ChestSlot = 0;
}

void TNJ_PKManager::RevChestCleared(uint8_t slot, uint16_t kind, uint8_t state) {
  SetChest(slot, state, kind);
  // Kind and state both 0 mean the slot is now empty; any other pair is stored without a notice.
  if (kind == 0 && state == 0) PkNotice("成功清除已開啟寶箱"_b5);
}

void TNJ_PKManager::RevChests(const std::array<TPkChest, 3>& chests) {
  for (int slot = 1; slot <= 3; ++slot)
    SetChest(slot, chests[static_cast<size_t>(slot - 1)].State,
             chests[static_cast<size_t>(slot - 1)].Kind);
}

void TNJ_PKManager::RevClearFailed() {
  PkNotice("清寶箱失敗"_b5);
}

// Mode 1 brings the minutes left, mode 2 the general six-hour line, and other modes only clear the
// question's text. 125 minutes becomes 2 hours and 05 minutes. The line for the window and the
// line for the clear question are kept apart.
void TNJ_PKManager::RevAutoClear(uint8_t mode, uint16_t minutes) {
  if (mode == 1 && minutes != 0) {
    const int hours = minutes / 60;
    const int rest = minutes % 60;
    WindowLine =
        std::to_string(hours) + "時"_b5 + TwoDigits(rest) + "分後自動清除一個已開啟寶箱"_b5;
    TimeKnown = 1;
    // Exactly one minute left hands over to TickAutoClear, which writes both lines itself from the
    // next tick. 61 minutes has the same rest of 1 but an hour of 1, so it takes the plain path.
    // TimeKnown must already be set, or the first tick would end the countdown.
    if (hours == 0 && rest == 1) {
      Seconds = 60;
      CountdownRunning = 1;
      return;
    }
    ShowAutoClearLine(WindowLine);
    QuestionLine =
        "自動清除寶箱 : "_b5 + std::to_string(hours) + "小時"_b5 + TwoDigits(rest) + "分後"_b5;
    CountdownRunning = 0;
    return;
  }
  if (mode == 1) {
    TimeKnown = 1;
    QuestionLine.clear();
  } else if (mode == 2) {
    TimeKnown = 0;
    QuestionLine = EveryHoursLine();
    ShowAutoClearLine(EveryHoursLine());
    WindowLine.clear();
  } else {
    QuestionLine.clear();
  }
  CountdownRunning = 0;
}

void TNJ_PKManager::RevVitality(uint8_t op, uint8_t value) {
  switch (op) {
    case 1:
      if (g_Player) g_Player->ArenaVitality = value;
      break;
    case 2:
      SystemNotice("使用[提神飲料]增加"_b5 + std::to_string(value) + "活力度"_b5, kDrinkNoticeMs);
      break;
    case 3:
      NextPointMinutes = value;
      Tell();
      break;
    case 4:
      RestorePending = 0;
      Tell(TPkWindowAsk::kShow);
      break;
    case 5:
      // The value is the day's total, so it is compared before it is stored: going from 2 to 3
      // brings the notice, while a fall back to 0 is silent.
      if (value > RestoresToday) PkNotice("成功恢復活力度"_b5);
      RestoresToday = value;
      break;
    default:
      break;
  }
}

void TNJ_PKManager::RevHistory(int32_t, const std::vector<rOnePkRankStr>&) {
  // The history list of the window is kept by nothing that draws; its rows are read and
  // dropped with the message.
}

void TNJ_PKManager::RevRankReward(int32_t id, uint8_t value) {
  // A value of 0 is ignored and doesn't take a stored reward away; RevRewardTaken with result 1
  // does that.
  if (!IsOwn(id) || value == 0) return;
  RankReward = value;
  // The rank page comes back to its paged view (any other page takes it when it opens).
  SetRankView(kPagedView);
}

void TNJ_PKManager::RevRewardTaken(uint8_t result) {
  if (result == 1) RankReward = 0;
  // Result 0 means no room in the bag, and the reward value stays for another try.
  if (result == 0) PkNotice("當前物品欄空間不足,無法領取"_b5);
}

void TNJ_PKManager::RevServerSetting(uint8_t setting) {
  if (setting != BattleSetting) {
    PkNotice("對戰設定已調整"_b5);
    SetBattleSetting(setting);
  }
  // Sent even when the setting is unchanged, so the window's pending choice returns to the
  // server's value either way.
  Tell(TPkWindowAsk::kServerSetting);
}

// Fills the second list by the same two-part scheme as the top list, but touches no row of the
// rank page and tells no listener.
void TNJ_PKManager::RevSecondFirst(int32_t id, uint16_t count,
                                   const std::vector<rOnePkRankStr>& rows) {
  SecondList.fill({});
  if (!IsOwn(id)) return;
  SecondCount = count;
  const size_t kept = std::min<size_t>(rows.size(), kFirstPartRows);
  for (size_t i = 0; i < kept; ++i) SecondList[i + 1] = rows[i];
}

void TNJ_PKManager::RevSecondRest(int32_t id, const std::vector<rOnePkRankStr>& rows) {
  if (!IsOwn(id)) return;
  const size_t room =
      SecondCount > kFirstPartRows ? std::min<size_t>(SecondCount, kListSize) - kFirstPartRows : 0;
  const size_t kept = std::min(rows.size(), room);
  for (size_t i = 0; i < kept; ++i) SecondList[kFirstPartRows + 1 + i] = rows[i];
  SecondListPending = 0;
}

void TNJ_PKManager::RevBusy() {
  PkNotice("伺服器忙碌中，取消戳合。"_b5);
}

// Unlike RevBusy, which only shows its notice, this one also ends the search and frees both flags,
// so the start button works again.
void TNJ_PKManager::RevBusyRetry() {
  PkNotice("伺服器忙碌中, 請稍候再試"_b5);
  SetSearching(false);
  StartPending = StopPending = 0;
}

// --- buttons -------------------------------------------------------------------------------

int TNJ_PKManager::FilledChests() const {
  int filled = 0;
  for (size_t slot = 1; slot <= 3; ++slot)
    if (ChestKinds[slot] != 0 && ChestStates[slot] != 0) ++filled;
  return filled;
}

// The refusals come first, each with its own notice; a start still awaiting its answer ends the
// click silently. Full chests are asked about before missing vitality, and VitalityZero carries
// the second matter over to AfterConfirm.
void TNJ_PKManager::StartBattle() {
  TPlayer* p = g_Player;
  if (!p) return;
  if (IsSiegeArea(p->SceneId)) return PkNotice("攻城戰場景不可PK"_b5);
  if (IsHomeScene(p->SceneId)) return PkNotice("小屋中無法參加PK"_b5);
  if (p->TransformNpcId != 0) return PkNotice("變身中無法參加PK"_b5);
  if (p->TeamRole != 0) return PkNotice("組隊中無法參加PK"_b5);
  if (StartPending) return;
  if (FilledChests() == 3) {
    if (p->ArenaVitality == 0) VitalityZero = 1;
    // The window makes way for the question. OnQuestionCancel shows it again, and so does
    // SendStart once its request is out.
    Tell(TPkWindowAsk::kHide);
    if (GameTalkMsgForm)
      GameTalkMsgForm->ShowQuestion(
          "#R獎勵空間已滿/#R\r戰勝無法獲得新的寶箱獎勵\r是否確定參加對戰？\r"_b5, true, false,
          [this] { OnFullRewardsConfirmed(); }, [this] { OnQuestionCancel(); });
    return;
  }
  if (p->ArenaVitality == 0) return AskVitalityQuestion(false);
  SendStart();
}

// Offers three ways on: fight without vitality, restore a point first, or cancel. The second box
// is for a question that follows another one.
void TNJ_PKManager::AskVitalityQuestion(bool second) {
  TSe_TalkMsgFormPlus* box = second ? ServiceTalkMsgForm : GameTalkMsgForm;
  if (!box) return;
  const std::string text =
      "活力度不足，對戰結果不影響戰績且無法獲得寶箱\r\r#W(120分鐘回復1活力度)\r下次恢復："_b5 +
      std::to_string(NextPointMinutes) + "分鐘後/#W"_b5;
  // The box keeps the modal state it had when it showed.
  box->SetModal(true);
  box->ShowThreeChoices(
      text, CachePicIndex("Btn_PlayerBattleRestore"), [this] { SendStart(); },
      [this] { AskRestoreVitality(); }, [this] { OnQuestionCancel(); });
  box->SetModal(false);
}

void TNJ_PKManager::OnFullRewardsConfirmed() {
  Confirmed = 1;
  AfterConfirm();
}

void TNJ_PKManager::AfterConfirm() {
  if (Confirmed && VitalityZero) {
    VitalityZero = 0;
    // Vitality is read again because it may have changed while the question stood open.
    // VitalityZero can also be left over from a cancelled question, and this test then leads
    // straight to the start.
    if (g_Player && g_Player->ArenaVitality == 0) {
      // The box that asked the first question drops its handlers once this returns: the
      // follow-up asks in the second box.
      AskVitalityQuestion(true);
    } else {
      SendStart();
    }
  } else if (Confirmed) {
    SendStart();
  }
  Confirmed = 0;
}

void TNJ_PKManager::OnQuestionCancel() {
  Confirmed = 0;
  Tell(TPkWindowAsk::kShow);
}

void TNJ_PKManager::SendStart() {
  if (!g_Player) return;
  if (g_Player->RunsStall()) return PkNotice("擺攤中,取消操作"_b5);
  SendPk(1);
  // Lowered by RevStarted, RevStopped or RevBusyRetry.
  StartPending = 1;
  Tell(TPkWindowAsk::kShow);
}

void TNJ_PKManager::StopSearch() {
  if (StopPending) return;
  StopPending = 1;
  SendPk(2);
}

void TNJ_PKManager::RequestState() {
  SendPk(9);
}

// States 1 and 3 send the request at once; state 2, an opened chest, costs points to clear and
// asks first; an empty slot does nothing. ChestSlot is set before all this because the request
// call itself passes no slot.
void TNJ_PKManager::ClickChest(int slot) {
  if (slot < 1 || slot > 3) return;
  ChestSlot = static_cast<uint8_t>(slot);
  const uint8_t state = ChestStates[static_cast<size_t>(slot)];
  if (state == 1 || state == 3) return SendChestRequest();
  if (state != 2) return;
  // The cost is 5, so a balance of 4 is refused here, before the question appears.
  if (!g_Player || g_Player->PointBalance < kClearCost) return PkNotice("點數不足"_b5);
  if (!GameTalkMsgForm) return;
  GameTalkMsgForm->SetModal(true);
  GameTalkMsgForm->ShowQuestion(
      "消耗#R"_b5 + std::to_string(kClearCost) +
          "/#R點數\r立即清除已開啟的寶箱\r是否確定？\r\r"_b5 + QuestionLine,
      true, false, [this] { SendChestRequest(); }, [this] { OnQuestionCancel(); });
  GameTalkMsgForm->SetModal(false);
}

// RevChestEnded and RevChestRequestEnded lower the flag again.
void TNJ_PKManager::SendChestRequest() {
  if (ChestPending) return;
  SendPk(11);
  ChestPending = 1;
}

void TNJ_PKManager::AskRestoreVitality() {
  // This question is opened from a choice in one of the other two boxes, so it uses a third box.
  if (!PkTalkMsgForm) return;
  PkTalkMsgForm->ShowQuestion(
      "消耗#R"_b5 + std::to_string(kRestoreCost) + "/#R點數\r立即恢復一活力度\r是否確定？\r\r"_b5,
      true, false, [this] { RestoreVitality(); }, [this] { OnQuestionCancel(); });
}

void TNJ_PKManager::RestoreVitality() {
  // RestoresToday is the server's total from RevVitality: at 19 one more restore may go out, at 20
  // none.
  if (RestoresToday >= kMostRestores) return PkNotice("已達本日恢復次數上限"_b5);
  if (!g_Player || g_Player->PointBalance < kRestoreCost) return PkNotice("點數不足"_b5);
  if (RestorePending) return;
  SendPk(12);
  RestorePending = 1;
}

void TNJ_PKManager::RequestTopList() {
  if (TopListPending) return;
  SendPk(7);
  TopListPending = 1;
}

void TNJ_PKManager::SetRankRow(const rOnePkRankStr& row, int32_t place) {
  if (place < 1) return;
  // Folds a ladder place onto the four shown rows: place 7 goes to (7 - 1) % 4 + 1 = row 3. The
  // test above keeps the remainder from going negative.
  rPKRankInfo& r = Rows[static_cast<size_t>((place - 1) % kRowsShown + 1)];
  r.Place = place;
  r.PlayerId = row.PlayerId;
  r.Name = row.Name;
  r.Level = row.Level;
  r.Career = row.Career;
  r.Score = row.Score;
  r.BodyType = row.BodyType;
  r.LookSet = row.LookSet;
  r.FirstLook = row.FirstLook;
  r.FifthLook = row.FifthLook;
}

void TNJ_PKManager::ClearRankRow(int row) {
  if (row < 1 || row > kRowsShown) return;
  // The row's PlayerId becomes 0, which the window takes as nothing to draw.
  Rows[static_cast<size_t>(row)] = rPKRankInfo{};
  Rows[static_cast<size_t>(row)].Place = row;
}

void TNJ_PKManager::ShowRankPage(int page) {
  if (page < 1 || page > kPageCount) return;
  RankPageNumber = page;
  for (int k = 1; k <= kRowsShown; ++k) {
    // Page 3 shows places 9 to 12 and page 75 places 297 to 300, the end of the list.
    const int place = kRowsShown * (page - 1) + k;
    SetRankRow(TopList[static_cast<size_t>(place)], place);
  }
  Tell();
}

void TNJ_PKManager::SetRankView(uint8_t view) {
  RankView = view;
  Tell();
}

// Rank 150 opens page (150 - 1) / 4 + 1 = 38, which holds places 149 to 152. A rank past 300 isn't
// in the list, so the neighbours are requested instead; rank 0 changes nothing.
void TNJ_PKManager::ShowOwnRank() {
  if (!g_Player) return;
  const int32_t rank = g_Player->PkRank;
  if (rank >= 1 && rank <= kListSize) {
    RankView = kPagedView;
    ShowRankPage((rank - 1) / kRowsShown + 1);
  } else if (rank > kListSize) {
    SetRankView(kNearbyView);
    RequestNearbyRanks();
  }
}

void TNJ_PKManager::RequestNearbyRanks() {
  if (NearbyPending) return;
  SendPk(8);
  NearbyPending = 1;
}

// Tells no listener; callers whose window must follow do that themselves.
void TNJ_PKManager::SetBattleSetting(uint8_t value) {
  BattleSetting = value;
  SendPk(17);
}

void TNJ_PKManager::SetRankLevel(int32_t id, uint8_t level) {
  // Empty places carry id 0, so without this test they would all take the level. The shown rows
  // are copies and change when their page is set again.
  if (id == 0) return;
  for (int place = 1; place <= kFirstPartRows; ++place) {
    rOnePkRankStr& row = TopList[static_cast<size_t>(place)];
    if (row.PlayerId == id) row.Level = level;
  }
}

/*
 * Applies the server's cooperative-battle messages to the client's state, then lets the windows
 * that show it refresh, and answers the checks made before a create or join. The Rev methods write
 * the fields first and touch a window afterwards, because the windows read those fields back. The
 * own team's id decides whether a team or list message also moves the matching flag. Window
 * pointers and the player are tested before use, so a message may arrive while either is missing.
 */
#include "guild/CooperateFightManager.h"

#include <algorithm>
#include <string>

#include "characters/DZ_Player.h"
#include "guild/CooperateFightForms.h"
#include "items/AC_Item.h"
#include "items/DZ_ThingManage.h"
#include "quests/AC_Mark.h"
#include "shell/FightState.h"
#include "support/BIG5AndGB.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"

TCooperateFightManager* CooperateFightManager = nullptr;

namespace {

void CoopNotice(const std::string& text) {
  SystemNotice(text, TCooperateFightManager::kNoticeMs);
}

}  // namespace

// The ids are a list and not a range: 13057 and 13059 match, but 13058 does not.
bool IsTrainingIslandScene(uint16_t sceneId) {
  static constexpr uint16_t kScenes[] = {13051, 13052, 13053, 13054, 13055, 13056, 13057, 13059};
  return sceneId != 0 &&
         std::find(std::begin(kScenes), std::end(kScenes), sceneId) != std::end(kScenes);
}

TCooperateFightManager::TCooperateFightManager() {
  Reset();
}

// The own team id, its byte, the signed-up flag and the event records are left as they are; only
// the shown team, the reward values, the matching flag and the list rows go back to empty.
void TCooperateFightManager::Reset() {
  SelectedTeamId = 0;
  ShownTeamSize = 0;
  RewardLimit = RewardsTaken = 0;
  ChestState = 0;
  Matching = 0;
  ClearMembers();
  ClearTeamRows();
}

const tOneCooperateEventFightData* TCooperateFightManager::FindEvent(uint8_t number) const {
  // Cleared records carry number 0, so a search for 0 would return an unused one. The returned
  // pointer leads into Events, whose records the next RevEvents overwrites.
  if (number == 0) return nullptr;
  for (int i = 1; i <= kEvents; ++i)
    if (Events[static_cast<size_t>(i)].Number == number) return &Events[static_cast<size_t>(i)];
  return nullptr;
}

int TCooperateFightManager::FindTeamRow(int32_t teamId) const {
  // Cleared rows have team id 0, so asking for 0 finds the first empty row instead of returning
  // -1.
  for (int i = 0; i < kRows; ++i)
    if (Rows[static_cast<size_t>(i)].TeamId == teamId) return i;
  return -1;
}

bool TCooperateFightManager::CheckNotSignedUp(bool show) const {
  if (SignedUp != 1) return true;
  if (show) {
    const bool fighting = g_Player && IsFighting(g_Player->InFight);
    CoopNotice(fighting ? std::string("戰鬥中不可點選"_b5) : std::string("請先取消協力戰報名"_b5));
  }
  return false;
}

// The day's count walks through three bands in order: free, ticket, points. With Free 1, Ticket 2
// and Points 3, count 0 costs nothing, counts 1 and 2 need a ticket or the balance, counts 3 to 5
// need the balance, and 6 is refused. Nothing is deducted here.
bool TCooperateFightManager::CheckChallengeCosts(const tOneCooperateEventFightData& event) const {
  if (!g_Player) return false;
  const TPlayerTasks& tasks = g_Player->Tasks;
  // A player without a counter for the task reads the table's empty slot 0.
  const int c = tasks.Counter(tasks.FindTaskCounter(event.SecondTaskId)).Count;
  const int free = event.Free;
  const int ticket = event.Ticket;
  const int points = event.Points;
  if (c >= free + ticket + points) {
    CoopNotice("已達本日挑戰次數上限"_b5);
    return false;
  }
  // The first task's mark waives the costs but not the daily limit, which has already been tested
  // above. Mark number 0 means there is no mark to look up.
  bool waived = false;
  if (FMark) {
    const uint16_t mark = FMark->MarkNo(FMark->IndexOfId(event.FirstTaskId));
    waived = mark != 0 && tasks.GetMarkBit(mark) != 0;
  }
  if (c < free || waived) return true;
  const bool balance = g_Player->PointBalance >= kChallengeCost;
  // In the ticket band a balance of at least kChallengeCost stands in for a missing ticket, so the
  // refusal needs both to be lacking.
  if (c - free < ticket) {
    const bool hasTicket = ThingManage && ThingManage->FindItemSlot(kTicketItem, false) != 0;
    if (hasTicket || balance) return true;
    const std::string name = FItem ? FItem->GetName(kTicketItem) : std::string();
    CoopNotice("身上沒有["_b5 + name + "]且綠鑽也不足，無法創立"_b5);
    return false;
  }
  if (c - free - ticket < points) {
    if (balance) return true;
    CoopNotice("身上點數不足,無法參與協力活動"_b5);
    return false;
  }
  return true;
}

// --- messages ------------------------------------------------------------------------------

void TCooperateFightManager::RevResult(uint8_t code, int32_t playerId, const std::string& name) {
  const bool own = g_Player && g_Player->Id == playerId;
  switch (code) {
    case 1:
      CoopNotice("已達創立隊伍上限，請稍候再試"_b5);
      break;
    case 2:
    case 3:
      // Codes 2 and 3 show the same notice as code 1, but they also ask for the list page again
      // and drop the selected team.
      if (IN_CooperateFightForm) IN_CooperateFightForm->Refresh();
      SelectedTeamId = 0;
      CoopNotice("已達創立隊伍上限，請稍候再試"_b5);
      break;
    case 4:
      CoopNotice("目前已加入其他協力隊伍"_b5);
      break;
    case 6:
    case 8: {
      const std::string reason = code == 6 ? std::string("因挑戰券不足，故無法進行活動"_b5)
                                           : std::string("因點數不足，故無法進行活動"_b5);
      // The player concerned sees the bare reason. The others see it with that player's name in
      // front, and their list window is closed.
      if (own) {
        CoopNotice(reason);
        break;
      }
      // The name comes in the other code page.
      const std::string shown = GbkToBig5(name);
      CoopNotice("玩家"_b5 + shown + reason);
      if (IN_CooperateFightForm && IN_CooperateFightForm->Visible) IN_CooperateFightForm->Hide();
      break;
    }
    case 7:
      CoopNotice("扣點失敗，無法建立隊伍"_b5);
      break;
    case 9:
    case 10:
      CoopNotice("消耗10點，進行協力活動"_b5);
      break;
    case 11:
      CoopNotice("請先離開已加入的副本"_b5);
      break;
    case 12:
      CoopNotice("需派出指定出戰寵"_b5);
      break;
    case 13:
      CoopNotice("請先取消協力戰報名"_b5);
      break;
    default:
      break;
  }
}

// The flag doubles as the memory of the last state: the cancel notice appears only when it was
// set, so repeated messages about an unfilled team stay silent.
void TCooperateFightManager::FollowOwnTeam(bool full) {
  if (full) {
    Matching = 1;
  } else if (Matching) {
    Matching = 0;
    CoopNotice("取消協力戰撮合"_b5);
  }
}

void TCooperateFightManager::RevTeam(int32_t teamId, bool created, bool joined,
                                     const std::vector<rCooperateMember>& members) {
  if (created) {
    TeamId = teamId;
    TeamByte = 0;
    CoopNotice("創建成功"_b5);
    SelectedTeamId = teamId;
  }
  if (joined) {
    TeamId = teamId;
    TeamByte = 0;
    CoopNotice("加入成功"_b5);
  }
  // The size keeps the length of the received list, while at most kMembers entries are stored,
  // from slot 1 on; slot 0 stays empty.
  ShownTeamSize = static_cast<uint8_t>(members.size());
  ClearMembers();
  bool full = true;
  for (size_t i = 0; i < members.size() && i < static_cast<size_t>(kMembers); ++i) {
    Members[i + 1] = members[i];
    full = full && members[i].Filled();
  }
  // This runs after a create or join has set TeamId, so a new own team is followed from its first
  // message. Looking at another team leaves the matching flag alone.
  if (teamId == TeamId && TeamId != 0) FollowOwnTeam(full);
  TIN_CooperateTeamForm* team = IN_CooperateTeamForm;
  if (!team) return;
  // The mark is used up by one answer, even when a fight keeps the window from opening, so a later
  // team message does not open it unasked.
  const bool asked = team->RequestMark;
  team->RequestMark = false;
  if (asked && !(g_Player && IsFighting(g_Player->InFight))) team->OpenView();
}

void TCooperateFightManager::RevTeamList(uint16_t page, uint16_t pageCount, uint16_t header,
                                         const std::vector<rCooperateTeamRow>& rows) {
  ClearTeamRows();
  for (size_t i = 0; i < rows.size() && i < static_cast<size_t>(kRows); ++i) Rows[i] = rows[i];
  // A row gives only counts, so 3 present of 4 ends the matching and 4 of 4 starts it. When the
  // own team is not on this page, the flag stays as it was.
  for (const rCooperateTeamRow& row : Rows)
    if (TeamId != 0 && row.TeamId == TeamId) FollowOwnTeam(row.Present == row.TeamSize);
  if (IN_CooperateFightForm) IN_CooperateFightForm->TakePage(page, pageCount, header);
}

void TCooperateFightManager::RevReward(uint8_t limit, uint8_t taken, uint8_t chest, bool showList) {
  if (showList && IN_CooperateFightForm && !IN_CooperateFightForm->Visible)
    IN_CooperateFightForm->Show();
  RewardLimit = limit;
  RewardsTaken = taken;
  // Other chest values leave ChestState unchanged; only 1 also opens the chest window.
  if (chest == 1) {
    ChestState = 1;
    if (IN_CooperateChestForm) IN_CooperateChestForm->Show();
  } else if (chest == 2) {
    ChestState = 2;
  }
}

void TCooperateFightManager::RevPageChanged(uint16_t page) {
  if (IN_CooperateFightForm && IN_CooperateFightForm->Page == page)
    IN_CooperateFightForm->Refresh();
}

void TCooperateFightManager::RevLeft() {
  TeamId = 0;
  TeamByte = 0;
  Matching = 0;
}

void TCooperateFightManager::RevEvents(const std::vector<tOneCooperateEventFightData>& events) {
  EventCount = 0;
  for (auto& e : Events) e.Clear();
  // Records are stored by arrival order from index 1, not by their Number, which is why FindEvent
  // has to search. The choice list is rebuilt last, from the finished records.
  for (size_t i = 0; i < events.size() && i < static_cast<size_t>(kEvents); ++i) {
    Events[i + 1] = events[i];
    ++EventCount;
  }
  if (IN_CooperateFightInfoForm) IN_CooperateFightInfoForm->RebuildChoices();
}

void TCooperateFightManager::RevMarker(uint8_t marker) {
  if (g_Player) g_Player->CoopBattle = marker;
}

void TCooperateFightManager::RevSignedUp(uint8_t flag) {
  SignedUp = flag;
}

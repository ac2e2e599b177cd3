/*
 * Keeps the client's state of two events, a castle siege and a battle royale, and answers rule
 * questions about them. The Rev methods take message fields already read, store the owner, labels
 * and Running, and show texts in the chat or in a notice. The query methods work from a scene, an
 * NPC id or a fight cell, which they look up through the global managers. Castle numbers run from
 * 1, with 0 for a scene that has no castle, so tables are indexed by the number minus one. Running
 * links the two halves: notices set and clear it, and later messages or checks depend on it.
 */
#include "guild/CastleManage.h"

#include <string>
#include <vector>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "fight/DZ_Fight.h"
#include "guild/CY_Organ.h"
#include "hud/Se_TalkMsgForm.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_GameGlobals.h"
#include "support/big5_chars.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"
#include "world/AC_Npc.h"
#include "world/CY_Map.h"
#include "world/GameFunctions.h"

TCastleManage* CastleManage = nullptr;
TBrManage* BrManage = nullptr;

namespace {

constexpr int32_t kSiegeNoticeMs = 3000;
constexpr uint8_t kNpcFighter = 7;
constexpr uint16_t kStructureBreaker = 33037;
constexpr int kLastEarlyRound = 3;

// Per castle 1..3: its statue and its defence structure.
constexpr int32_t kStatues[kCastles] = {12083, 12084, 12085};
// These ids are not in ascending order: castle 1 has 20160 and castle 2 has 20158. The range tests
// below therefore write out 20158 and 20160 instead of taking the first and last entry.
constexpr int32_t kDefenceStructures[kCastles] = {20160, 20158, 20159};
constexpr int32_t kStructure2 = 20247;
constexpr int32_t kStructure3 = 20248;

bool IsSiegeItem(uint16_t id) {
  return id == 33027 || id == 33028 || id == 33029 || id == kStructureBreaker;
}

void Box(const std::string& text) {
  SystemNotice(text, kSiegeNoticeMs);
}

// A system line of the chat window in its kind's colour.
void Chat(const std::string& text) {
  if (TalkMsgForm) TalkMsgForm->AddTalkMsg(0, text, 0, 255);
}

void ResetCursor() {
  if (Form1 != nullptr) Form1->SetupMouse(0);
}

// Clears the flag and the seconds together. The tick may stay, as RevCountdown overwrites it when
// the next countdown starts.
void ClearCountdown() {
  if (!g_Player) return;
  g_Player->CastleCounting = 0;
  g_Player->CastleCounter = 0;
}

uint16_t CastlePlayerScene() {
  return g_Player ? g_Player->SceneId : 0;
}

// Null means either no fight field or no fighter reported for the cell; callers treat both alike.
const TFightHum* Fighter(int row, int column) {
  return g_FightField ? g_FightField->FighterAt(row, column) : nullptr;
}

// An id in the range counts only with the NPC fighter kind, so another kind of fighter with the
// same number is not taken for a castle NPC.
bool FighterIsNpc(int row, int column, int32_t first, int32_t last) {
  const TFightHum* f = Fighter(row, column);
  return f != nullptr && f->Kind == kNpcFighter && f->Id >= first && f->Id <= last;
}

std::string NpcName(int32_t npcId) {
  // The upper bound must be tested before the cast to 16 bits: 77619 would otherwise become 12083
  // and return a statue's name.
  if (!FNpc || npcId <= 0 || npcId > 0xFFFF) return {};
  const uint16_t index = FNpc->IndexOfId(static_cast<uint16_t>(npcId));
  if (index == 0) return {};
  return FNpc->Record(index).Name;
}

// Counts filled slots only. With the slots "", "A", "", "B", n = 2 returns "B"; n = 0 or n = 3
// returns an empty string.
std::string NthLabel(const std::array<std::string, kCastleLabelSlots>& slots, int n) {
  int seen = 0;
  for (const std::string& label : slots) {
    if (label.empty()) continue;
    if (++seen == n) return label;
  }
  return {};
}

// Organisation 0 stands for no owner and gives -1, the same value DrawOwnerEmblem takes as not yet
// found.
int32_t EmblemIndexOf(int32_t orgId) {
  return CY_OrganManage && orgId != 0 ? CY_OrganManage->IndexOfEnsign(orgId) : -1;
}

}  // namespace

bool TCastleManage::RefuseTradeInSiege(uint16_t sceneId) {
  if (!IsSiegeScene(sceneId)) return false;
  SystemNotice("攻城戰場景不可交易"_b5, 2000);
  return true;
}

bool TCastleManage::RefuseStallInSiege(uint16_t sceneId) {
  if (!IsSiegeScene(sceneId)) return false;
  SystemNotice("攻城戰場景不可擺攤"_b5, 2000);
  return true;
}

// Tests the range between the first and last table entry, which works because the statue ids are
// consecutive and ascending. A new statue id must keep that order.
bool TCastleManage::IsCastleNpc(int32_t npcId) {
  return npcId >= kStatues[0] && npcId <= kStatues[2];
}

bool TCastleManage::IsDefenceStructureNpc(int32_t npcId) {
  return npcId >= 20158 && npcId <= 20160;
}

// Leaves out 20159, the structure of castle 3.
bool TCastleManage::IsLowDefenceStructureNpc(int32_t npcId) {
  return npcId == 20158 || npcId == 20160;
}

bool TCastleManage::IsSiegeStructure2Npc(int32_t npcId) {
  return npcId == kStructure2;
}

bool TCastleManage::IsSiegeStructure3Npc(int32_t npcId) {
  return npcId == kStructure3;
}

// The result is the same kind number that StructureLabel expects, so the two can be chained.
uint8_t TCastleManage::StructureKind(int32_t npcId) {
  if (IsDefenceStructureNpc(npcId)) return 1;
  if (IsSiegeStructure2Npc(npcId)) return 2;
  if (IsSiegeStructure3Npc(npcId)) return 3;
  return 0;
}

// Decides by team role once the other human is found in the scene and carries the siege mark. Role
// 0 is an opponent at once, and role 1 is one if its leader id differs from the player's. Any
// other role must follow a leader who is neither itself nor the player's. With own leader 500,
// human 700 of role 2 is an opponent under leader 800, but not under 500, 700 or 0.
bool TCastleManage::IsSiegeOpponent(int32_t playerId) const {
  if (!g_Player || !g_HumManage || !IsSiegeScene(g_Player->SceneId)) return false;
  if (playerId == g_Player->Id) return false;
  const int index = g_HumManage->IndexOfId(playerId);
  if (index <= 0) return false;
  const TPlayers* human = SceneHuman(index);
  if (human == nullptr || human->SiegeFlag == 0) return false;
  const int32_t ownLeader = g_Player->TeamLeaderId;
  if (human->TeamRole == 0) return true;
  if (human->TeamRole == 1 && human->TeamLeaderId != ownLeader) return true;
  return human->TeamLeaderId != 0 && human->TeamLeaderId != human->Id &&
         human->TeamLeaderId != ownLeader;
}

bool TCastleManage::IsFighterCastleNpc(int row, int column) {
  return FighterIsNpc(row, column, kStatues[0], kStatues[2]);
}

bool TCastleManage::IsFighterDefenceStructure(int row, int column) {
  return FighterIsNpc(row, column, 20158, 20160);
}

bool TCastleManage::IsFighterStructure2(int row, int column) {
  return FighterIsNpc(row, column, kStructure2, kStructure2);
}

bool TCastleManage::IsFighterStructure3(int row, int column) {
  return FighterIsNpc(row, column, kStructure3, kStructure3);
}

bool TCastleManage::IsFighterCastleTarget(int row, int column) {
  return IsFighterCastleNpc(row, column) || IsFighterDefenceStructure(row, column) ||
         IsFighterStructure2(row, column) || IsFighterStructure3(row, column);
}

// Only item 33037 is bound to castle targets; every other id passes here, whatever the cell holds.
// On an empty cell 33037 is refused, since no fighter matches.
bool TCastleManage::IsSiegeWeaponTarget(uint16_t id, int row, int column) {
  return id != kStructureBreaker || IsFighterCastleTarget(row, column);
}

bool TCastleManage::IsDeadSiegeTarget(uint16_t id, int row, int column) {
  if (!IsSiegeItem(id)) return false;
  const TFightHum* f = Fighter(row, column);
  return f != nullptr && f->HP <= 0;
}

// Fighters of kinds 1, 2 and 4 are exempt from the waiting time. For the rest the limit is
// inclusive: with SiegeRounds at 3 the item is still too early, at 4 it is not.
bool TCastleManage::IsEarlySiegeNpcTarget(uint16_t id, int row, int column) {
  if (!g_Player || !IsSiegeScene(g_Player->SceneId) || !IsSiegeItem(id)) return false;
  const TFightHum* f = Fighter(row, column);
  if (f == nullptr || f->Kind == 1 || f->Kind == 2 || f->Kind == 4) return false;
  return g_Player->SiegeRounds <= kLastEarlyRound;
}

uint8_t TCastleManage::CastleCellHolds(int row, int column) {
  // The statue must be tested first, because IsFighterCastleTarget is true for statues too and
  // would turn this 1 into a 2.
  if (IsFighterCastleNpc(row, column)) return 1;
  if (IsFighterCastleTarget(row, column)) return 2;
  return 0;
}

// The first rule that fails supplies the text, so a dead target is reported as dead even if item
// 33037 could not be used on it anyway. The waiting time is checked for side 1 alone.
std::string TCastleManage::SiegeItemRefusal(uint16_t itemId, int row, int column, uint8_t side) {
  if (IsDeadSiegeTarget(itemId, row, column)) return "無法對陣亡人物使用"_b5;
  if (side == 1 && IsEarlySiegeNpcTarget(itemId, row, column))
    return "戰鬥開始三回合後才可對敵NPC使用"_b5;
  if (!IsSiegeWeaponTarget(itemId, row, column)) return "此物品只能對聖像和守城器具攻擊"_b5;
  return {};
}

std::string TCastleManage::GetCastleNpcName(uint16_t sceneId) {
  const int castle = CastleOfScene(sceneId);
  return castle == 0 ? std::string() : NpcName(kStatues[castle - 1]);
}

std::string TCastleManage::GetDefenceStructureName(uint16_t sceneId) {
  const int castle = CastleOfScene(sceneId);
  return castle == 0 ? std::string() : NpcName(kDefenceStructures[castle - 1]);
}

// Kinds 2 and 3 use one NPC id for all castles, so it is enough that the scene is a siege scene;
// no castle number is needed.
std::string TCastleManage::GetStructure2Name(uint16_t sceneId) {
  return IsSiegeScene(sceneId) ? NpcName(kStructure2) : std::string();
}

std::string TCastleManage::GetStructure3Name(uint16_t sceneId) {
  return IsSiegeScene(sceneId) ? NpcName(kStructure3) : std::string();
}

std::string TCastleManage::GetDefenceLabel(uint16_t sceneId, int n) const {
  const int castle = CastleOfScene(sceneId);
  return castle == 0 ? std::string() : NthLabel(DefenceLabels[castle - 1], n);
}

std::string TCastleManage::GetStructure2Label(uint16_t sceneId, int n) const {
  const int castle = CastleOfScene(sceneId);
  return castle == 0 ? std::string() : NthLabel(Structure2Labels[castle - 1], n);
}

// This kind has a single label per castle, so any n other than 1 gives an empty string.
std::string TCastleManage::GetStructure3Label(uint16_t sceneId, int n) const {
  const int castle = CastleOfScene(sceneId);
  return castle == 0 || n != 1 ? std::string() : Structure3Label[castle - 1];
}

std::string TCastleManage::StructureLabel(uint16_t sceneId, uint8_t kind, int n) const {
  switch (kind) {
    case 1:
      return GetDefenceLabel(sceneId, n);
    case 2:
      return GetStructure2Label(sceneId, n);
    case 3:
      return GetStructure3Label(sceneId, n);
  }
  return {};
}

void TCastleManage::DrawOwnerEmblem(const TDrawTarget& target) {
  if (CastlePlayerScene() != kOwnerEmblemScene || !CY_OrganManage || !Map) return;
  // The owner's id can arrive before the emblem is in the cache. While the index is -1 the lookup
  // is repeated at each draw in this scene, and the emblem appears once it is found.
  if (OwnerEmblem == -1) OwnerEmblem = EmblemIndexOf(OwnerId);
  if (OwnerEmblem < 0) return;
  // The manager's drawing takes the emblem's bottom centre.
  const int32_t x = kOwnerEmblemX - Map->ViewX + kEnsignSide / 2;
  const int32_t y = kOwnerEmblemY - Map->ViewY + kEnsignSide;
  CY_OrganManage->DrawOrganEmblem(OwnerEmblem, x, y, target);
}

// Returns null for table 3 as well as for unknown tables, because that table holds one string per
// castle instead of a slot array. Callers handle 3 before they come here.
std::array<std::string, kCastleLabelSlots>* TCastleManage::SlotTable(uint8_t table,
                                                                     uint8_t castle) {
  if (castle < 1 || castle > kCastles) return nullptr;
  if (table == 1) return &DefenceLabels[castle - 1];
  if (table == 2) return &Structure2Labels[castle - 1];
  return nullptr;
}

// Without `replace` the entries are laid over the labels already there, and slots not named keep
// their text. If a slot occurs twice the last entry wins, and slots outside 1..4 are ignored.
void TCastleManage::RevLabels(uint8_t table, bool replace, uint8_t castle,
                              const std::vector<TLabelEntry>& entries) {
  // Has to come before the branch for table 3, which indexes its array by castle without asking
  // SlotTable.
  if (castle < 1 || castle > kCastles) return;
  if (table == 3) {
    std::string& label = Structure3Label[castle - 1];
    if (replace) label.clear();
    for (const TLabelEntry& e : entries)
      if (e.Slot == 1) label = std::string(CutBig5(e.Name, kCastleLabelBytes));
    return;
  }
  auto* slots = SlotTable(table, castle);
  if (slots == nullptr) return;
  if (replace)
    for (std::string& label : *slots) label.clear();
  for (const TLabelEntry& e : entries)
    if (e.Slot >= 1 && e.Slot <= kCastleLabelSlots)
      (*slots)[e.Slot - 1] = std::string(CutBig5(e.Name, kCastleLabelBytes));
}

// Empties the slot without moving the others. Since NthLabel skips empty slots, clearing slot 1
// makes the next filled label the first one returned.
void TCastleManage::RevClearLabel(uint8_t table, uint8_t castle, uint8_t slot) {
  if (castle < 1 || castle > kCastles) return;
  if (table == 3) {
    if (slot == 1) Structure3Label[castle - 1].clear();
    return;
  }
  auto* slots = SlotTable(table, castle);
  if (slots != nullptr && slot >= 1 && slot <= kCastleLabelSlots) (*slots)[slot - 1].clear();
}

// Mode 1 writes a chat line and mode 2 opens a notice. The names of the structure and statue come
// from the scene the player is in, not from the message, which brings only the name of who
// destroyed it.
void TCastleManage::RevDestroyed(uint8_t mode, uint8_t kind, const std::string& name) {
  const uint16_t scene = CastlePlayerScene();
  if (mode == 1) {
    const std::string by = "被"_b5 + name + "擊毀"_b5;
    if (kind == 1)
      Chat(GetDefenceStructureName(scene) + by + ", " + GetCastleNpcName(scene) +
           "防禦度下降了"_b5);
    if (kind == 2) Chat(GetStructure2Name(scene) + by);
    if (kind == 3) Chat(GetStructure3Name(scene) + by);
  } else if (mode == 2) {
    Box(name.empty() ? std::string("該守城器具已被其他攻方擊毀"_b5)
                     : "該守城器具已被"_b5 + name + "擊毀"_b5);
  }
}

// Id and emblem index change together, so the emblem of a former owner is not drawn for the new
// one. An index of -1 is looked up again when drawing.
void TCastleManage::SetOwnerId(int32_t orgId) {
  OwnerId = orgId;
  OwnerEmblem = EmblemIndexOf(orgId);
}

// Ends the siege whatever the mode, and `box` picks between notice and chat. Mode 1 makes `name`
// the owner. In mode 2 the castle has no owner, and the chat line uses `name` for those who broke
// in, so OwnerName is cleared, not set. Mode 3 clears it too, and without `box` it shows no text.
void TCastleManage::RevResult(bool box, uint8_t mode, const std::string& name, int32_t orgId) {
  SetOwnerId(orgId);
  Running = 0;
  const std::string newOwner = "恭喜[ "_b5 + name + " ]" + "組織成為新的城主"_b5;
  if (!box) {
    if (mode == 1) {
      Chat(newOwner);
      OwnerName = name;
    } else if (mode == 2) {
      Chat("因無組織[ "_b5 + name + " ]" + "等人攻破此城，目前無人佔領此城"_b5);
      OwnerName.clear();
    } else if (mode == 3) {
      OwnerName.clear();
    }
    if (mode != 3) Chat("攻城戰活動結束了！敬請各位玩家參與下次的攻城戰活動唷"_b5);
  } else if (mode == 1) {
    Box(newOwner);
    OwnerName = name;
  } else if (mode == 2) {
    Box("目前無組織佔領此城"_b5);
    OwnerName.clear();
  } else if (mode == 3) {
    Box("本週攻城戰活動暫停一次"_b5);
    OwnerName.clear();
  }
  ClearCountdown();
}

void TCastleManage::RevCountdown(uint8_t kind, int32_t seconds, uint32_t now) {
  // A countdown counts only during the siege, so one that arrives before notice 5 or 19 has set
  // Running is dropped.
  if (Running == 0 || !g_Player) return;
  g_Player->CastleCounter = seconds;
  g_Player->CastleCountTick = now;
  g_Player->CastleCounting = 1;
  const std::string wait = "還剩"_b5 + std::to_string(seconds) + "秒"_b5 + "才可繼續進行戰鬥"_b5;
  // Kind 33 puts one more line before the same waiting text; the \r separates the two.
  MidNotice(kind == 33 ? "石鷹效果減少\r"_b5 + wait : wait, kSiegeNoticeMs);
}

// Sets the owner silently: unlike RevResult it shows no text and leaves Running as it is.
void TCastleManage::RevOwner(const std::string& name, int32_t orgId) {
  OwnerName = name;
  SetOwnerId(orgId);
}

// Joins the names with commas and adds one of two endings: kind 21 says they have reached the
// walls, any other kind that they have entered the inner hall.
void TCastleManage::RevNameList(uint8_t kind, const std::vector<std::string>& names) {
  std::string line;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) line += ",";
    line += names[i];
  }
  line += " ";
  line += kind == 21 ? std::string("已兵臨城下"_b5) : std::string("已闖入內殿"_b5);
  Chat(line);
}

// The siege ends but the owner fields stay untouched, as the castle has not changed hands.
void TCastleManage::RevDefended(const std::string& name) {
  Chat("恭喜[ "_b5 + name + " ]" + "組織成功守下城堡"_b5);
  Running = 0;
}

// Most kinds only show a text. Kinds 5 and 19 set Running and kind 7 clears it, which decides
// whether RevCountdown accepts a message. Several refusals also reset the mouse cursor. Kinds 21
// and 33 are not handled here; RevNameList and RevCountdown test for those numbers.
void TCastleManage::RevNotice(uint8_t kind) {
  switch (kind) {
    case 1:
      Box("此場景要同組織才可以參戰喔"_b5);
      ResetCursor();
      break;
    case 2:
      Box("請至分流一進行攻城戰活動"_b5);
      break;
    case 3:
      Box("攻城戰活動準備中"_b5);
      break;
    case 4:
      Chat("每週的攻城戰活動再過五分鐘就要開始了"_b5);
      break;
    case 5:
      Chat("攻城戰活動開始了！"_b5);
      Running = 1;
      break;
    case 6:
      Chat("每週的攻城戰再過五分鐘就要結束了，請參加的玩家把握時間攻城"_b5);
      break;
    case 7:
      Chat("攻城戰活動結束了！敬請各位玩家參與下次的攻城戰活動唷"_b5);
      Running = 0;
      // Stops a countdown still in progress, so the player is not left waiting for a siege that is
      // over.
      ClearCountdown();
      break;
    case 9:
      Box("攻城戰活動時間為:\r每週日晚間8:00至9:00"_b5);
      break;
    case 12:
      Box("有隊員不符合戰鬥秒數限制"_b5);
      ResetCursor();
      break;
    case 13:
      Box("攻城戰活動中"_b5);
      break;
    case 14:
      Box("有隊員條件不符合"_b5);
      ResetCursor();
      break;
    case 16:
      Box("攻方和守方不得組隊"_b5);
      break;
    case 17:
      Box("此場景不同組織不得組隊"_b5);
      break;
    case 18:
      Box("未滿10級的玩家無法參賽"_b5);
      ResetCursor();
      break;
    case 19:
      Chat("各位親愛的玩家,攻城戰時間已經開始了,請大家踴越前往戰場參戰喔"_b5);
      // Sets Running just as kind 5 does, so either message is enough to let countdowns through.
      Running = 1;
      break;
    case 20:
      Box("寵物友好度低於40，無法出戰"_b5);
      ResetCursor();
      break;
    case 24:
      Chat("將於活動前五分鐘做場地整理，請於活動前五分鐘離開本場景"_b5);
      break;
    case 25:
      Box("未連續擁有城堡兩週"_b5);
      break;
    case 26:
      Box("攻方不得參戰守方喔"_b5);
      ResetCursor();
      break;
    case 27:
      Box("有守方存在隊伍中"_b5);
      break;
    case 28:
      Box("觀城戰者無法組隊"_b5);
      break;
    case 29:
      Box("觀城戰者無法參戰"_b5);
      break;
    case 30:
      Box("該關卡強化已達上限"_b5);
      break;
    case 31:
      Box("關卡強化成功"_b5);
      break;
    case 32:
      Box("關卡強化失敗"_b5);
      break;
    case 34:
      // Shown in both chat and notice. Running stays as it is, because this announces the
      // registration and not the battle.
      Chat("攻城戰活動開始報名啦！攻城戰將於20點正式開戰！"_b5);
      Box("攻城戰活動開始報名啦！攻城戰將於20點正式開戰！"_b5);
      break;
    default:
      break;
  }
}

// Both conditions are needed: the event may run while the player is elsewhere, and the scene may
// be entered while no event runs.
bool TBrManage::InRunningEvent() const {
  return Running == 1 && CastlePlayerScene() == kBattleRoyaleScene;
}

// Counts only followers: the human's leader must be set, must not be the human itself and must not
// be the player's own. With own leader 500, human 700 matches under leader 800 but not as its own
// leader. Humans already in a fight are left out.
bool TBrManage::IsOtherTeamMember(int32_t playerId) const {
  if (!InRunningEvent() || !g_Player || !g_HumManage || playerId == g_Player->Id) return false;
  const int index = g_HumManage->IndexOfId(playerId);
  if (index <= 0) return false;
  const TPlayers* human = SceneHuman(index);
  if (human == nullptr || human->InFight != 0) return false;
  const int32_t leader = human->TeamLeaderId;
  return leader != 0 && leader != human->Id && leader != g_Player->TeamLeaderId;
}

// Does not ask IsOtherTeamMember, so leaders and players without a team can be challenged as well.
void TBrManage::AskFight(int32_t playerId) const {
  if (!InRunningEvent() || !g_FightManage || !g_HumManage || !g_Player || playerId == g_Player->Id)
    return;
  if (TPlayers* human = SceneHuman(g_HumManage->IndexOfId(playerId)); human != nullptr)
    g_FightManage->ChallengeByDoubleClick(*human);
}

// Only kind 1 and kind 3 change Running, on and off. The numbers are separate from the siege's: 7
// ends the siege there, but here it merely refuses a late entry.
void TBrManage::RevNotice(uint8_t kind) {
  switch (kind) {
    case 1:
      Chat(
          "大逃殺活動已經開始囉，讓我們來體驗生存遊戲的刺激吧，請10級以上玩家踴躍前往威靈村國會大樓四樓，點選活動報名員參加活動"_b5);
      Running = 1;
      break;
    case 2:
      Chat("各位親愛的玩家，大逃殺活動剩下十分鐘就結束囉！"_b5);
      break;
    case 3:
      Chat("大逃殺活動已經結束囉，歡迎下次再來挑戰，感謝各位玩家的熱情支持參與"_b5);
      Running = 0;
      break;
    case 4:
      Box("請至分流一進行大逃殺活動"_b5);
      break;
    case 5:
      Box("大逃殺活動時間為: \r每週二晚間7:00至8:00"_b5);
      break;
    case 6:
      Box("大逃殺活動中"_b5);
      break;
    case 7:
      Box("最後十分鐘不可報名參加喔"_b5);
      break;
    case 8:
      ResetCursor();
      Box("生存者不可觀戰"_b5);
      break;
    case 9:
      ResetCursor();
      Box("淘汰者不可PK"_b5);
      break;
    case 10:
      ResetCursor();
      Box("淘汰者不可參戰"_b5);
      break;
    case 11:
      ResetCursor();
      Box("淘汰者不可組隊"_b5);
      break;
    case 12:
      ResetCursor();
      Box("不可與淘汰者組隊"_b5);
      break;
    case 13:
      Box("隊伍中有人物品欄已滿"_b5);
      break;
    case 14:
      Box("隊伍中已有人開過寶箱"_b5);
      break;
    case 15:
      Box("本週大逃殺活動暫停一次"_b5);
      break;
    default:
      break;
  }
}

void TBrManage::RevRanking(const std::array<int32_t, 3>& counts,
                           const std::array<std::vector<std::string>, 3>& names) {
  static const std::string kHeads[3] = {"第一名名單為: "_b5, "第二名名單為: "_b5,
                                        "第三名名單為: "_b5};
  for (size_t list = 0; list < 3; ++list) {
    std::string line = kHeads[list];
    // A comma follows every name, the last one too, and so parts the names from the total: A and B
    // with a count of 2 end in "A,B,共2名". The total is the count from the message, not the length
    // of the list.
    for (const std::string& name : names[list]) line += name + ",";
    line += "共"_b5 + std::to_string(counts[list]) + "名"_b5;
    Chat(line);
  }
}

void TBrManage::RevWins(uint16_t wins) {
  // The count is kept on the player object, so without a player the message has no effect.
  if (g_Player) g_Player->BattleRoyaleWins = wins;
}

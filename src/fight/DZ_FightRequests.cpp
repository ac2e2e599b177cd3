// Fight requests from the map: challenging a player or an NPC, joining a player's fight and
// watching one, each with its local refusals in their order before 11/2 or 11/3 goes out.
#include <cstdlib>
#include <string>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/FigureNeighbours.h"
#include "fight/DZ_Fight.h"
#include "fight/DZ_FightForm1.h"
#include "fight/FightNeighbours.h"
#include "net/DZ_Connect.h"
#include "shell/DZ_Game.h"
#include "support/AccountKinds.h"
#include "support/GameRules.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/Notices.h"
#include "world/AC_Npc.h"
#include "world/AC_SceneData.h"
#include "world/MapNeighbours.h"

namespace {

// Both reaches are limits per axis, not straight-line distances: TooFar compares them with the X
// gap and the Y gap separately.
constexpr int32_t kChallengeReach = 170;
constexpr int32_t kDoubleClickReach = 270;
constexpr uint8_t kTeamMember = 2;
constexpr uint8_t kFirstCupid = 105;
constexpr uint8_t kLastCupid = 110;
constexpr int32_t kOwnCheckMs = 2000;

// Values of RequestKind, set before 11/2 is sent. WatchNpcFight sends 11/3 and leaves RequestKind
// as it was.
enum : uint8_t {
  kChallengePlayer = 2,
  kChallengeNpc = 3,
  kJoinPlayer = 4,
  kWatchPlayer = 5,
};

// The cursor kinds of the function button bar.
enum : uint8_t {
  kCursorChallenge = 1,
  kCursorJoin = 3,
  kCursorWatch = 4,
};

uint16_t Scene() {
  return MapPlayer.SceneId();
}

bool SceneForbidsChallenges() {
  return FSceneData && (FSceneData->GetSceneFlags(Scene()) & kSceneNoPk) != 0;
}

bool Bathing(const THuman& figure) {
  return Ask(FightNeighbours.Bathing, false, figure);
}

// The own-state refusals, in the order an operation gives; true when one refused.
enum class TOwnCheck { kFishing, kGathering, kTargetBathing, kBathing };

// Stops at the first refusal, so the player sees one notice at most, and the caller's list decides
// which. A null target skips kTargetBathing. g_Player is read without a check, so callers must
// test it first.
bool RefusedByOwnState(std::initializer_list<TOwnCheck> order, const THuman* target) {
  for (const TOwnCheck check : order) {
    switch (check) {
      case TOwnCheck::kFishing:
        if (g_Player->Fishing != 0) {
          SystemNotice("正在釣魚中，取消動作"_b5, kOwnCheckMs);
          return true;
        }
        break;
      case TOwnCheck::kGathering:
        if (g_Player->AutoGather != 0) {
          SystemNotice("自動採集中，取消動作"_b5, kOwnCheckMs);
          return true;
        }
        break;
      case TOwnCheck::kTargetBathing:
        if (target && Bathing(*target)) {
          SystemNotice("對方洗澡中，取消動作"_b5, kOwnCheckMs);
          return true;
        }
        break;
      case TOwnCheck::kBathing:
        if (Bathing(*g_Player)) {
          SystemNotice("洗澡中，取消動作"_b5, kOwnCheckMs);
          return true;
        }
        break;
    }
  }
  return false;
}

// The target must lie in a square around the player: with a reach of 170, gaps of 170 and 170
// pass, while 171 on either axis is too far. Widening to 64 bits keeps the subtraction from
// overflowing.
bool TooFar(const THuman& target, int32_t reach) {
  return std::abs(int64_t{target.PosX} - g_Player->PosX) > reach ||
         std::abs(int64_t{target.PosY} - g_Player->PosY) > reach;
}

// A team member's requests go to its leader.
int32_t LeaderOrSelf(const THuman& target) {
  const auto* player = dynamic_cast<const TBasePlayer*>(&target);
  if (player && player->TeamRole == kTeamMember && player->TeamLeaderId != 0)
    return player->TeamLeaderId;
  return target.Id;
}

// The fight state of the figure a request goes to: the leader's when he is in the scene.
uint8_t FightStateOf(int32_t id, const THuman& target) {
  if (id == target.Id || !g_HumManage) return target.InFight;
  const int slot = g_HumManage->IndexOfId(id);
  // A leader who is not found in the scene has no state to read here, so the clicked member's is
  // used.
  if (slot < 1) return target.InFight;
  return g_HumManage->FigureInSlot(slot).InFight;
}

// Turns the object number into an index from 1 to kMapNpcs, so kSceneHumans + 3 gives 3. A number
// outside that range gives 0.
int MapNpcIndex(const THuman& npc) {
  const int index = npc.ObjectNo - kSceneHumans;
  return index >= 1 && index <= kMapNpcs ? index : 0;
}

// Passes on only the message number, so callers fill in the request fields before calling.
void FightRequestsSend(uint8_t sub) {
  if (FConnect) FConnect->SedMessage(11, sub, 0);
}

}  // namespace

// Runs the local refusals first and addresses the request last. The order decides which reason the
// player sees when several apply.
void TFightManage::Challenge(THuman& target, bool byDoubleClick) {
  if (!g_Player) return;
  if (SceneForbidsChallenges()) return SystemNotice("此場景不能PK"_b5, 2000);
  if (RefusedByOwnState({TOwnCheck::kFishing, TOwnCheck::kGathering, TOwnCheck::kTargetBathing,
                         TOwnCheck::kBathing},
                        &target))
    return;
  // Cleared before the target's checks, so a refusal from here on leaves no earlier target behind.
  // The refusals above keep the earlier request.
  RequestTargetId = 0;
  RequestSceneIndex = 0;
  const auto* other = dynamic_cast<const TBasePlayer*>(&target);
  if (other && other->FishingFlag != 0) return SystemNotice("對方釣魚中"_b5, 2000);
  if (target.AutoGather != 0) return SystemNotice("對方自動採集中"_b5, 2000);
  if (Ask(FightNeighbours.FigureBusy, false, target))
    return SystemNotice("對方忙碌中，無法執行此項動作"_b5, 1500);
  if (TooFar(target, byDoubleClick ? kDoubleClickReach : kChallengeReach))
    return SystemNotice("距離太遠"_b5, 1500);
  if (IsWatching(target.InFight)) return SystemNotice("對方在觀戰中,無法PK"_b5, 1500);
  const uint8_t account = AccountKindOfId(target.Id);
  if (account >= kFirstCupid && account <= kLastCupid) return SystemNotice("不能Pk邱比特"_b5, 1000);
  if (!Ask(FightNeighbours.BattleRoyaleMap, false) && Ask(FightNeighbours.PkSwitchOff, false))
    return SystemNotice("PK 開關關閉無法 PK 玩家"_b5, 1000);
  if (other && other->RunsStall()) return SystemNotice("不可對擺攤者進行PK"_b5, 1000);
  if (Ask(FightNeighbours.InTrainingScene, false)) return SystemNotice("修行場景禁止PK"_b5, 1200);
  // Only the cursor challenge is refused in a training area; a double click passes here.
  if (!byDoubleClick && IsTrainingAreaScene(Scene())) return SystemNotice("練功區禁止PK"_b5, 2000);
  const int32_t chosen = LeaderOrSelf(target);
  // Clicking a member of a team the player leads resolves to the player: with player 7 as leader,
  // member 9 gives 7, and he would challenge himself.
  if (chosen != target.Id && chosen == g_Player->Id)
    return SystemNotice("不能pk自己的隊員"_b5, 1000);
  RequestTargetId = chosen;
  if (RequestTargetId == 0) return;
  // A double click becomes a request to watch when the one addressed is fighting or watching. The
  // cursor challenge keeps kChallengePlayer even then.
  RequestKind = byDoubleClick && IsFightingOrWatching(FightStateOf(chosen, target))
                    ? kWatchPlayer
                    : kChallengePlayer;
  FightRequestsSend(2);
}

void TFightManage::ChallengePlayer(THuman& target) {
  Challenge(target, false);
}

void TFightManage::ChallengeByDoubleClick(THuman& target) {
  if (Form1 && Form1->MouseMode != 0) return;
  Challenge(target, true);
}

// Gathering is tested apart from fishing and bathing because the training area's refusal comes
// between them.
void TFightManage::ChallengeNpc(THuman& npc) {
  if (!g_Player || SceneForbidsChallenges()) return;
  if (RefusedByOwnState({TOwnCheck::kFishing, TOwnCheck::kBathing}, nullptr)) return;
  if (IsTrainingAreaScene(Scene())) return SystemNotice("練功區禁止PK"_b5, 2000);
  if (RefusedByOwnState({TOwnCheck::kGathering}, nullptr)) return;
  // The range test comes before the cast, which would otherwise wrap: id 65537 would look up NPC
  // 1. Record 0 means no entry was found, and the NoChallenge test is then skipped.
  const uint16_t record =
      FNpc && npc.Id >= 0 && npc.Id <= 65535 ? FNpc->IndexOfId(static_cast<uint16_t>(npc.Id)) : 0;
  if (record != 0 && FNpc->Record(record).NoChallenge == 1) return SystemNotice("不可PK"_b5, 1200);
  RequestTargetId = npc.Id;
  RequestSceneIndex = static_cast<uint16_t>(MapNpcIndex(npc));
  RequestKind = kChallengeNpc;
  FightRequestsSend(2);
}

// Returns without a notice when the target is in no fight. Distance is not tested here, unlike in
// WatchPlayerFight.
void TFightManage::JoinFight(THuman& target) {
  if (!g_Player || !IsFightingOrWatching(target.InFight)) return;
  if (RefusedByOwnState({TOwnCheck::kTargetBathing, TOwnCheck::kBathing, TOwnCheck::kFishing,
                         TOwnCheck::kGathering},
                        &target))
    return;
  RequestTargetId = LeaderOrSelf(target);
  RequestSceneIndex = 0;
  RequestKind = kJoinPlayer;
  g_Player->Joining = 1;
  FightRequestsSend(2);
}

void TFightManage::WatchPlayerFight(THuman& target) {
  if (!g_Player) return;
  if (RefusedByOwnState({TOwnCheck::kFishing, TOwnCheck::kGathering, TOwnCheck::kTargetBathing,
                         TOwnCheck::kBathing},
                        &target))
    return;
  if (IsTrainingAreaScene(Scene())) return SystemNotice("練功區禁止參戰"_b5, 2000);
  if (Ask(FightNeighbours.FigureBusy, false, target))
    return SystemNotice("對方忙碌中，無法執行此項動作"_b5, 1500);
  if (!IsFightingOrWatching(target.InFight)) return;
  if (TooFar(target, kChallengeReach)) return SystemNotice("距離太遠"_b5, 1500);
  RequestTargetId = LeaderOrSelf(target);
  RequestSceneIndex = 0;
  RequestKind = kWatchPlayer;
  FightRequestsSend(2);
}

// Addresses the NPC by both its id and its map index, which is 0 when the object number is outside
// the map's NPC range.
void TFightManage::WatchNpcFight(THuman& npc) {
  if (!g_Player || !IsFightingOrWatching(npc.InFight)) return;
  if (RefusedByOwnState({TOwnCheck::kFishing, TOwnCheck::kGathering, TOwnCheck::kBathing}, nullptr))
    return;
  RequestTargetId = npc.Id;
  RequestSceneIndex = static_cast<uint16_t>(MapNpcIndex(npc));
  FightRequestsSend(3);
}

// The result tells whether the click belonged to a fight tool, not whether a request went out: a
// fight tool under the wrong cursor still returns true. Without Form1 the mode is 0, which fits no
// cursor.
bool FightClickTool(TClickTool tool, THuman& figure) {
  if (!g_FightManage) return false;
  const uint8_t mode = Form1 ? Form1->MouseMode : 0;
  switch (tool) {
    case TClickTool::kFightRequest1:
      if (mode == kCursorChallenge) g_FightManage->ChallengePlayer(figure);
      return true;
    case TClickTool::kFightRequest2:
      if (mode == kCursorJoin) g_FightManage->JoinFight(figure);
      return true;
    case TClickTool::kFightRequest3:
      if (mode == kCursorWatch) g_FightManage->WatchPlayerFight(figure);
      return true;
    case TClickTool::kFightManager:
      if (mode == kCursorChallenge) g_FightManage->ChallengeNpc(figure);
      if (mode == kCursorWatch) g_FightManage->WatchNpcFight(figure);
      return true;
    default:
      return false;
  }
}

#include "characters/WalkMessages.h"

#include <algorithm>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "net/DZ_Connect.h"
#include "net/MessageFields.h"
#include "platform/clock.h"
#include "shell/DZ_Ctrl.h"
#include "shell/HandlerNeeds.h"
#include "world/CY_Map.h"

namespace {

constexpr uint8_t kWalkMessagesMajor = 6;
constexpr uint8_t kWalkMessagesLeader = 1;
constexpr uint8_t kWalkMessagesMember = 2;
// The walk report's last byte: below 220 for a remote server, 200..255 for one on this host.
constexpr uint32_t kRemoteMarkers = 220;
constexpr uint32_t kLocalMarkerBase = 200;
constexpr uint32_t kLocalMarkers = 56;

// 6/1: figure id (long), direction (byte), x, y (words).
struct TWalkFields {
  int32_t Id = 0;
  uint8_t Direction = 0;
  uint16_t X = 0;
  uint16_t Y = 0;
  void Read(TMessageView& m) {
    Id = m.ReadLong();
    Direction = m.ReadByte();
    X = m.ReadWord();
    Y = m.ReadWord();
  }
};

// 6/3: figure id (long), x, y (words).
struct TPlaceFields {
  int32_t Id = 0;
  uint16_t X = 0;
  uint16_t Y = 0;
  void Read(TMessageView& m) {
    Id = m.ReadLong();
    X = m.ReadWord();
    Y = m.ReadWord();
  }
};

bool IsOwnTeamMember(const TPlayer& player, int32_t id) {
  const int count = std::min<int>(player.TeamCount, kTeamMembers);
  for (int k = 1; k <= count; ++k)
    if (player.TeamMembers[static_cast<size_t>(k)].Id == id) return true;
  return false;
}

// The filters both server walks pass: a member of the player's own team follows its
// leader's trail instead (false: the message is dropped); a walk of the player's leader
// ends the player's action.
bool PassesTeamRules(int32_t id) {
  if (g_Player->TeamRole == kWalkMessagesLeader && IsOwnTeamMember(*g_Player, id)) return false;
  if (g_Player->ActionRunning != 0 && g_Player->TeamRole == kWalkMessagesMember &&
      id == g_Player->TeamLeaderId)
    g_Player->EndAction();
  return true;
}

// The scene figure of an id, found by id only; null when the scene has none.
TPlayers* WalkMessagesSceneFigure(int32_t id) {
  return g_HumManage ? SceneHuman(g_HumManage->IndexOfId(id)) : nullptr;
}

void WalkFigure(TPlayers& figure, int32_t x, int32_t y) {
  figure.TargetX = x;
  figure.TargetY = y;
  figure.Arrived = 0;
  figure.GoalCellX = x / kCellPixels;
  figure.GoalCellY = y / kCellPixels;
  figure.PlanServerWalk();
  figure.FaceMoveTarget();
}

uint8_t Marker() {
  platform::Clock& clock = platform::GetClock();
  const bool sameHost = FCtrl && FCtrl->RemoteAddress == FCtrl->LocalAddress;
  return static_cast<uint8_t>(sameHost
                                  ? kLocalMarkerBase + clock.Random(kLocalMarkers) % kLocalMarkers
                                  : clock.Random(kRemoteMarkers) % kRemoteMarkers);
}

}  // namespace

void InstallWalkMessages(TFConnect& connect) {
  connect.RegisterMajorBuilder(
      kWalkMessagesMajor, [](TMessageWriter& message, uint8_t sub, int32_t) {
        TPlayer* player = g_Player;
        if (!player || player->WalkReportOff != 0) return false;
        if (player->TargetX == player->LastSentX && player->TargetY == player->LastSentY)
          return false;
        message.Byte(sub)
            .Byte(player->PrevFrame)
            .Word(static_cast<uint16_t>(player->TargetX))
            .Word(static_cast<uint16_t>(player->TargetY))
            .Byte(static_cast<uint8_t>(player->Id % 13 + player->Level))
            .Byte(Marker());
        player->LastSentX = player->TargetX;
        player->LastSentY = player->TargetY;
        return true;
      });
  connect.RegisterHandler(
      kWalkMessagesMajor, 1,
      Decoded<TWalkFields>([](const TMessageContext& context, const TWalkFields& f) {
        if (!Need(context, g_Player, "player") || !PassesTeamRules(f.Id)) return;
        TPlayers* figure = WalkMessagesSceneFigure(f.Id);
        if (!figure) return;
        figure->PrevFrame = static_cast<uint8_t>(f.Direction + 8);
        WalkFigure(*figure, f.X, f.Y);
      }));
  connect.RegisterHandler(kWalkMessagesMajor, 2,
                          Decoded<TByteField>([](const TMessageContext&, const TByteField& f) {
                            if (g_Player) g_Player->RevStop(f.Value);
                          }));
  connect.RegisterHandler(
      kWalkMessagesMajor, 3,
      Decoded<TPlaceFields>([](const TMessageContext& context, const TPlaceFields& f) {
        if (!Need(context, g_Player, "player") || !PassesTeamRules(f.Id)) return;
        if (TPlayers* figure = WalkMessagesSceneFigure(f.Id)) return WalkFigure(*figure, f.X, f.Y);
        // Placed where it stands or walks to: the facing and the pose
        // stay, and a walk ends on the new spot as any walk arrives.
        TPlayer& player = *g_Player;
        player.PathCount = 0;
        player.PathIndex = 0;
        player.PosX = player.TargetX = f.X;
        player.PosY = player.TargetY = f.Y;
        player.ScreenX = f.X - (Map ? Map->ViewX : 0);
        player.ScreenY = f.Y - (Map ? Map->ViewY : 0);
      }));
}

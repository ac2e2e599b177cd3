// Actions of a figure (a pose started and ended), the rest frame the body drawing asks for,
// and the double click on another player.
#include "characters/DZ_HumManage.h"
#include "characters/DZ_Human.h"
#include "characters/DZ_Player.h"
#include "characters/FigureNeighbours.h"
#include "characters/HomeFloorWalk.h"
#include "characters/PoseNeighbours.h"
#include "net/DZ_Connect.h"
#include "world/AC_Npc.h"
#include "world/GameFunctions.h"

namespace {

// Starts and ends a figure's action as a change of pose, and stops a walking figure where it is
// when one starts. DoAction and EndAction both go through SetPose and share ActionRunning as the
// mark of an open action; messages go out over FConnect for the local player alone. GetRestFrame
// maps a running frame to a resting one, and DblClick hands a player on to the hooks of other
// features.
constexpr uint8_t kWalkGroup = 0;
constexpr uint8_t kStandGroup = 8;
constexpr uint8_t kGroup46 = 46;

// The pose-kind byte of a transformation NPC; 255 when the NPC is not in the table.
uint8_t PoseKindOf(uint16_t npcId) {
  const uint16_t record = FNpc ? FNpc->IndexOfId(npcId) : 0;
  return record != 0 ? FNpc->Record(record).DirectionScheme : 255;
}

// A transformed local player takes the poses its NPC look has.
uint8_t TransformedCode(uint8_t code, uint16_t transformNpcId) {
  // An NPC absent from the table gives 255, which falls to the default and leaves the code as it
  // came.
  switch (PoseKindOf(transformNpcId)) {
    case 0:
      return code == 54 ? kStandGroup : code;
    case 1:
      if (code == 36 || code == 38 || code == 40) return 32;
      if (code == 46 || code == 54 || code == 64) return kStandGroup;
      return code;
    default:
      return code;
  }
}

// Stops a walk where the figure stands.
void StopWhereStanding(THuman& figure) {
  figure.Arrived = 1;
  figure.StepX = 0;
  figure.StepY = 0;
  figure.TargetX = figure.PosX;
  figure.TargetY = figure.PosY;
  // DoAction calls this after SetPose, so the frame kept here is the one that holds once the pose
  // has changed.
  if (auto* player = dynamic_cast<TBasePlayer*>(&figure)) player->PrevFrame = figure.Frame;
}

}  // namespace

void THuman::DoAction(uint8_t code, uint8_t startFrame, uint8_t knownFrame) {
  if (RidingPet == 1) return;
  StartFrameGiven = 0;
  if (startFrame != kNoFrame) {
    FrameIndex = startFrame;
    HeldFrame = startFrame;
    StartFrameGiven = 1;
  }
  ActionRunning = 1;
  const bool local = Kind == kKindPlayer;
  if (local && TransformNpcId != 0) code = TransformedCode(code, TransformNpcId);
  if (g_Player) {
    g_Player->FurniturePose = 0;
    if (local && this == g_Player && code == kGroup46 && IsHomeScene(g_Player->SceneId) &&
        IsHomeIndoorFloor(g_Player->HomeFloor) && g_Player->IsNextToPoseFurniture()) {
      g_Player->FurniturePose = 1;
    }
  }
  SetPose(code);
  // Other figures are stopped even when already standing, and nothing is sent for them.
  if (!local) return StopWhereStanding(*this);
  if (Arrived == 0) {
    StopWhereStanding(*this);
    // The path is done with too, or the walk would take up its next point again.
    PathCount = 0;
    PathIndex = 0;
    if (FConnect) FConnect->SedMessage(6, 2, 0);
  }
  // A caller passing the frame that the pose ends up with suppresses this message.
  if (knownFrame != Frame && FConnect) FConnect->SedMessage(32, 2, 0);
}

void THuman::EndAction() {
  // Without an open action nothing is reset or sent, so a second call is harmless.
  if (ActionRunning == 0) return;
  ActionRunning = 0;
  SetPose(kWalkGroup);
  if (Kind == kKindPlayer && FConnect) FConnect->SedMessage(32, 3, 0);
}

void TPlayer::EndAction() {
  THuman::EndAction();
  // The lights go out even when no action was running, since the base method's early return ends
  // only that method.
  for (auto& light : ActionLights) light.reset();
}

uint8_t THuman::GetRestFrame() const {
  const THuman* player = nullptr;
  if (g_Player && g_Player->Id == Id) {
    player = g_Player;
  } else if (g_HumManage) {
    player = SceneHuman(g_HumManage->IndexOfId(Id));
  }
  if (!player) return 0;
  if (player->Arrived == 0) return PoseDirection(Frame);
  const uint8_t frame = player->Frame;
  // Both ranges hold eight frames and land on 8..15, keeping the place within the range: 20 gives
  // 10, and so does 48.
  if (frame >= 18 && frame <= 25) return static_cast<uint8_t>(frame - 10);
  if (frame >= 46 && frame <= 53) return static_cast<uint8_t>(frame - 38);
  return 0;
}

bool TPlayer::IsNextToPoseFurniture() const {
  if (!PoseNeighbours.HomeCellOf || !PoseNeighbours.FurnitureAt) return false;
  const TPoint cell = PoseNeighbours.HomeCellOf(PosX, PosY);
  const auto poseFurniture = [](int32_t column, int32_t row) {
    const TFurnitureAtCell found = PoseNeighbours.FurnitureAt(column, row);
    return found.ItemId == kFireItem ? found : TFurnitureAtCell{};
  };
  // From cell (5,5) this tries (5,4), (4,5), (5,3), (3,5). The piece must also face the matching
  // way, and its own Row or Column must differ from the figure's cell.
  for (int k = 1; k <= 2; ++k) {
    const TFurnitureAtCell above = poseFurniture(cell.X, cell.Y - k);
    if (above.ItemId != 0 && above.Facing == 0 && above.Row != cell.Y) return true;
    const TFurnitureAtCell left = poseFurniture(cell.X - k, cell.Y);
    if (left.ItemId != 0 && left.Facing == 1 && left.Column < cell.X) return true;
  }
  return false;
}

void TPlayers::DblClick() {
  // In this mode the fight request replaces both the whisper target and the usual double click.
  if (Ask(PoseNeighbours.BattleRoyaleMode, false)) return Call(PoseNeighbours.AskRoyaleFight, Id);
  Call(PoseNeighbours.SetWhisperTarget, Id);
  Call(FigureNeighbours.DoubleClickPlayer, *this);
}

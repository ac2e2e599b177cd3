/*
 * Carries a firework from its launch message to its burst, and reports the player's steps into and
 * out of spring water. RevFirework turns the launcher, stores the pose to come back to in its
 * Return fields and hands the shell to FireworksManage. ApplyGroundEffect restores that pose and
 * asks the same manager whether a burst hits the figure. For the springs, UpdateSpringScene sets a
 * flag in the player's Work, without which CheckSpringWater does nothing.
 */
#include "characters/FigureFireworks.h"

#include <algorithm>
#include <array>
#include <string>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/FigureNeighbours.h"
#include "net/DZ_Connect.h"
#include "net/MessageMajors.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "world/CY_Map.h"
#include "world/HL_Fireworks.h"

namespace {

constexpr uint8_t kEnterSpringRequest = 51;
constexpr uint8_t kLeaveSpringRequest = 52;
constexpr uint8_t kLaunchSub = 117;
constexpr uint8_t kLeaveSpringSub = 121;
constexpr uint8_t kFigureFireworksWalkGroup = 0;
constexpr uint8_t kFigureFireworksStandGroup = 8;
constexpr uint8_t kFigureFireworksRideGroup = 18;
constexpr uint8_t kSeatGroup = 66;
constexpr uint8_t kThrowGroup = 34;
constexpr uint8_t kStartledGroup = 30;
constexpr uint8_t kSpringCell = 8;
constexpr int32_t kLaunchHeight = 50;
constexpr double kShellSpeed = 0.5;

constexpr std::array<uint16_t, 13> kSpringScenes = {11045, 12263, 11089, 12366, 12462, 11140, 12284,
                                                    11181, 12139, 13207, 12296, 13264, 12556};
constexpr std::array<const char*, 3> kShellLights = {"3369", "3431", "3440"};

TBasePlayer* Launcher(int32_t id) {
  if (g_Player && id == g_Player->Id) return g_Player;
  return g_HumManage ? SceneHuman(g_HumManage->IndexOfId(id)) : nullptr;
}

bool Stands(const THuman& figure) {
  return figure.TargetX == figure.PosX && figure.TargetY == figure.PosY;
}

// The facing to come back to, by where the target lies: v above, level or below, h left,
// level or right.
uint8_t ReturnFacing(const TBasePlayer& figure, int32_t tx, int32_t ty, bool local) {
  // The two digits make one code, h in the tens and v in the ones. A target 200 pixels left and
  // 150 above gives 0 and facing 9; one 200 right and level gives 21 and facing 14. Code 11, a
  // target close by, falls to the default.
  const int v = ty < figure.ScreenY - 100 ? 0 : (ty > figure.ScreenY + 100 ? 2 : 1);
  const int h = tx < figure.ScreenX - 150 ? 0 : (tx > figure.ScreenX + 150 ? 2 : 1);
  switch (v + 10 * h) {
    case 0:
      return 9;
    case 1:
      return 10;
    case 2:
      return 11;
    case 10:
      return 8;
    case 12:
      return 12;
    case 20:
      return 15;
    case 21:
      return 14;
    case 22:
      return 13;
    default:
      return local ? static_cast<uint8_t>(figure.FrameCount + 8) : 14;
  }
}

void SendSpring(uint8_t sub) {
  if (FConnect) FConnect->SedMessage(kItemMajor, sub, 0);
}

// A figure reacts to a burst only while nothing else holds it.
bool FreeToReact(const TBasePlayer& figure, bool local) {
  if (local) {
    // `local` means the figure is g_Player, so the pointer is not null here.
    const TPlayer& player = *g_Player;
    if (player.Fishing != 0 || Ask(FigureNeighbours.PlayerBusy, false)) return false;
    if (IsFighting(player.InFight)) return false;
  } else if (IsFightingOrWatching(figure.InFight)) {
    return false;
  }
  return figure.AutoGather == 0 && figure.UseUtensil == 0 && figure.VehicleState != 2 &&
         figure.RidingPet == 0 && !(figure.Class >= 105 && figure.Class <= 110);
}

}  // namespace

bool IsSpringScene(uint16_t sceneId) {
  return std::find(kSpringScenes.begin(), kSpringScenes.end(), sceneId) != kSpringScenes.end();
}

void RevFirework(uint8_t kind, int32_t id, uint16_t x, uint16_t y) {
  // The message gives map coordinates, but the facing and the shell work with screen positions, so
  // the view's corner is taken off first.
  const int32_t viewX = Map ? Map->ViewX : 0;
  const int32_t viewY = Map ? Map->ViewY : 0;
  const int32_t tx = x - viewX;
  const int32_t ty = y - viewY;
  TBasePlayer* figure = Launcher(id);
  if (!figure) return;
  const bool local = figure == g_Player;
  figure->FireworkHit = {};
  // A figure that walks, rides or sits keeps its pose and gets no throw, though its return facing
  // is still set below.
  const uint8_t group = PoseGroup(figure->Frame);
  if (group != kFigureFireworksWalkGroup && group != kFigureFireworksRideGroup &&
      group != kSeatGroup && Stands(*figure)) {
    figure->SetPose(kThrowGroup);
    const bool right = figure->ScreenX < tx;
    figure->Frame = right ? 35 : 34;
    figure->FrameCount = right ? 6 : 2;
    figure->PrevFrame = figure->Frame;
    figure->FrameIndex = 0;
    figure->FrameLimit = 3;
    // Mode 2 makes ApplyGroundEffect wait until FrameIndex reaches the limit of 3 before it brings
    // the old pose back; mode 1 would do so at once.
    figure->ReturnMode = 2;
    figure->ReturnGroup = kFigureFireworksStandGroup;
  }
  // Must come after the throw, which sets FrameCount: for the player with a target close by, 6
  // gives facing 14 and 2 gives 10.
  figure->ReturnFrame = ReturnFacing(*figure, tx, ty, local);
  figure->ReturnPrevFrame = figure->ReturnFrame;
  // This check also keeps kind - 1 within the three shell lights.
  if (kind < 1 || kind > 3 || !FireworksManage || !Map) return;
  TLightSetup shell;
  shell.Name = kShellLights[kind - 1];
  shell.FrameInterval = 50;
  shell.Speed = kShellSpeed;
  shell.X = figure->ScreenX;
  shell.Y = figure->ScreenY - kLaunchHeight;
  shell.TargetX = tx;
  shell.TargetY = ty;
  shell.Alpha = 255;
  shell.Motion = kLightStraight;
  shell.FramesInStrip = 1;
  shell.FirstFrame = 1;
  shell.LastFrame = 1;
  shell.Loop = 1;
  FireworksManage->AddFirework(shell, kind, kAnchorMap, *Map);
  const std::string sound = "sound\\wav1608.wav";
  if (platform::ResolvePath(sound).found()) Call(FigureNeighbours.PlaySound, sound);
}

void ApplyGroundEffect(TBasePlayer& figure, bool local) {
  if (figure.ReturnMode == 1 ||
      (figure.ReturnMode == 2 && figure.FrameIndex == figure.FrameLimit)) {
    figure.Frame = figure.ReturnFrame;
    figure.PrevFrame = figure.ReturnPrevFrame;
    figure.ActionCode = figure.ReturnGroup;
    figure.SetPose(Stands(figure) ? kFigureFireworksStandGroup : kFigureFireworksWalkGroup);
    // Cleared so that the pose is restored once and not again on the next frame.
    figure.ReturnMode = 0;
  }
  if (!FireworksManage) return;
  const uint8_t kind = FireworksManage->HitFirework(figure.PosX, figure.PosY);
  if (kind < 1 || kind > 3 || !FreeToReact(figure, local)) return;
  const bool walking = !Stands(figure);
  figure.SetPose(kStartledGroup);
  if (kind == 1) {
    figure.FireworkHit = {};
  } else {
    figure.FireworkHit = {};
    // Byte 0 tells kind 2 (1) from kind 3 (2), and byte 1 holds a random number for kind 2. Bytes
    // 2 to 5 hold X and 6 to 9 hold Y, lowest byte first: an X of 300 is stored as 44, 1, 0, 0.
    figure.FireworkHit[0] = kind == 2 ? 1 : 2;
    figure.FireworkHit[1] = kind == 2 ? static_cast<uint8_t>(platform::GetClock().Random(5)) : 0;
    const auto px = static_cast<uint32_t>(figure.PosX);
    const auto py = static_cast<uint32_t>(figure.PosY);
    for (int k = 0; k < 4; ++k) {
      figure.FireworkHit[static_cast<size_t>(2 + k)] = static_cast<uint8_t>(px >> (8 * k));
      figure.FireworkHit[static_cast<size_t>(6 + k)] = static_cast<uint8_t>(py >> (8 * k));
    }
  }
  if (walking) figure.PrevFrame = figure.Frame;
}

void UpdateSpringScene(uint16_t sceneId, bool homeSpecialFloor) {
  if (g_Player) g_Player->Work.SpringScene = IsSpringScene(sceneId) || homeSpecialFloor;
}

void CheckSpringWater() {
  if (!g_Player || !g_Player->Work.SpringScene || !Map) return;
  TPlayerWork& work = g_Player->Work;
  const bool water = Map->GetCellAttr(g_Player->PosX, g_Player->PosY) == kSpringCell;
  // InSpring remembers the last report, so a message goes out when the state changes and not on
  // each frame spent in the water.
  if (water && !work.InSpring) {
    work.InSpring = true;
    SendSpring(kEnterSpringRequest);
  } else if (!water && work.InSpring) {
    work.InSpring = false;
    SendSpring(kLeaveSpringRequest);
  }
}

// Sends the leave message even if InSpring was already false. With the flag cleared, a later check
// that finds the player on a spring cell reports entering again.
void LeaveSpring() {
  if (!g_Player) return;
  g_Player->Work.InSpring = false;
  SendSpring(kLeaveSpringRequest);
}

namespace {

// Read follows the order of the fields in the message, so its calls must not be rearranged.
struct TLaunch {
  uint8_t Kind = 0;
  int32_t Id = 0;
  uint16_t X = 0;
  uint16_t Y = 0;
  void Read(TMessageView& m) {
    Kind = m.ReadByte();
    Id = m.ReadLong();
    X = m.ReadWord();
    Y = m.ReadWord();
  }
};

}  // namespace

void InstallFigureFireworks(TFConnect& connect) {
  connect.RegisterHandler(kItemMajor, kLaunchSub,
                          Decoded<TLaunch>([](const TMessageContext&, const TLaunch& f) {
                            RevFirework(f.Kind, f.Id, f.X, f.Y);
                          }));
  connect.RegisterHandler(kItemMajor, kLeaveSpringSub,
                          [](const TMessageContext&, TMessageView&) { LeaveSpring(); });
  connect.RegisterBuilder(kItemMajor, kEnterSpringRequest,
                          [](TMessageWriter&, uint8_t, int32_t) { return true; });
  // The request has another layout than the incoming message of the same number: a slot and the
  // target, without kind or id. The Launch fields in Work must be filled before it is sent.
  connect.RegisterBuilder(kItemMajor, kLaunchSub, [](TMessageWriter& m, uint8_t, int32_t) {
    if (!g_Player) return false;
    const TPlayerWork& work = g_Player->Work;
    m.Byte(work.LaunchSlot).Word(work.LaunchX).Word(work.LaunchY);
    return true;
  });
}

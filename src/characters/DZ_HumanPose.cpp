// The figure's frame codes and animation step, and its set-up from the NPC table.
#include <algorithm>
#include <string>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Human.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_RoleShow.h"
#include "characters/DZ_RoleShows.h"
#include "characters/FigureNeighbours.h"
#include "graphics/PoseGroups.h"
#include "platform/clock.h"
#include "support/elapsed_time.h"
#include "world/AC_Npc.h"
#include "world/CY_Map.h"

namespace {

constexpr uint32_t kStandingFrameMs = 230;
constexpr uint32_t kWalkingFrameMs = 100;
constexpr uint32_t kActionFrameMs = 110;
constexpr uint8_t kHeldPoseGroup = 26;
constexpr uint8_t kStandingFrame = 12;

// Castle figures: the castles' own NPCs, the defence structures (two of them low) and the
// two siege structures stand at fixed heights.
constexpr bool IsCastleNpc(uint16_t id) {
  return id >= 12083 && id <= 12085;
}
constexpr bool IsDefenceStructureNpc(uint16_t id) {
  return id >= 20158 && id <= 20160;
}
constexpr bool IsLowDefenceStructureNpc(uint16_t id) {
  return id == 20158 || id == 20160;
}
constexpr bool IsSiegeStructure2Npc(uint16_t id) {
  return id == 20247;
}
constexpr bool IsSiegeStructure3Npc(uint16_t id) {
  return id == 20248;
}

// A figure height by its NPC record: from the picture's offset T and the record's size
// (byte 56) and head kind (byte 87); `old` stays where no rule gives one.
uint16_t HeightOf(const TNpcRecord& npc, uint16_t offsetY, uint16_t old) {
  int32_t height = old;
  if (npc.HeadKind == 0) {
    if (106 - offsetY > 0) height = 106 - offsetY;
  } else if (npc.HeadKind == 1) {
    if (166 - offsetY > 0) height = 166 - offsetY;
    if (IsCastleNpc(npc.Id) || IsDefenceStructureNpc(npc.Id) || IsSiegeStructure2Npc(npc.Id) ||
        IsSiegeStructure3Npc(npc.Id)) {
      height = IsLowDefenceStructureNpc(npc.Id) ? 96 : 126;
    }
  }
  if (npc.TallFlag == 1) height *= 2;
  return static_cast<uint16_t>(height);
}

// Where a rider sits on the look: its frame height H and the record's size and head kind.
int32_t SeatOffsetOf(const TNpcRecord& npc, int32_t frameHeight) {
  const int32_t base = npc.TallFlag == 1 ? 68 : 0;
  // A head kind other than 0 and 1 sits as the ordinary one.
  const int32_t term =
      npc.HeadKind == 1 ? 96 + (frameHeight + 9) / 10 : 32 + (7 * frameHeight + 9) / 10;
  return std::max(base + term - 30, 0);
}

}  // namespace

uint8_t PoseGroup(uint8_t frame) {
  if (frame <= 7) return 0;
  if (frame <= 15) return 8;
  if (frame <= 17) return 16;
  if (frame <= 25) return 18;
  if (frame <= 45) return static_cast<uint8_t>(frame & ~1);  // 26 .. 44, two codes each
  if (frame <= 53) return 46;
  if (frame <= 61) return 54;
  if (frame <= 65) return static_cast<uint8_t>(frame & ~1);  // 62, 64
  if (frame <= 73) return 66;
  return frame == 99 ? 99 : 0;
}

uint8_t ActionDirCount(uint8_t base) {
  switch (base) {
    case 0:
    case 8:
    case 18:
    case 46:
    case 54:
    case 66:
      return 8;
    default:
      return TwoDirectionPose(base) ? 2 : 0;
  }
}

uint8_t PoseDirection(uint8_t frame) {
  // Codes past the groups count as group 0 with direction 0.
  const int direction = frame - PoseGroup(frame);
  return direction < ActionDirCount(PoseGroup(frame)) ? static_cast<uint8_t>(direction) : 0;
}

uint8_t THuman::GetFacing(int offset) const {
  if (ActionRunning != 0) return Frame;
  return OffsetFrame(PoseDirection(Frame), offset);
}

void THuman::SetFightLabel(int32_t number, std::string text) {
  FightLabelNumber = number;
  FightLabelText = std::move(text);
}

void THuman::SetMapPosition(int32_t x, int32_t y) {
  const int32_t viewX = Map ? Map->ViewX : 0;
  const int32_t viewY = Map ? Map->ViewY : 0;
  ScreenX = x - viewX;
  ScreenY = y - viewY;
  PosX = TargetX = x;
  PosY = TargetY = y;
  Frame = kStandingFrame;
  Arrived = 1;
}

bool THuman::FrameDue(uint32_t ms) {
  if (!IsMsElapsed(ms, AnimStamp)) return false;
  AnimStamp = platform::GetClock().Now();
  return true;
}

uint32_t THuman::AnimInterval() const {
  uint32_t interval = Arrived != 0 ? kStandingFrameMs : kWalkingFrameMs;
  if (ActionRunning != 0 && ActionCode == 38) interval = kActionFrameMs;
  if (ActionRunning != 0 && ActionCode == 34) {
    // The action's frames in the figure's own set, by its facing.
    const Trole_show* set = nullptr;
    int32_t picture = 0;
    if (BodyType == 0) {
      picture = BodyLook + 1000;
      set = FindRoleShowPart(picture, RoleShow("001"));
    } else if (BodyType <= 4) {
      picture = BodyLook + (BodyType + 1) * 1000;
      set = RoleShow("00" + std::to_string(BodyType + 1));
    }
    if (set && set->GetFrameCount(picture, Frame) > 2) interval = kActionFrameMs;
  }
  // A ridden pet keeps its rider's pace while the rider walks.
  if (const TFollowNpc* pet = asPet_; pet && pet->Ridden != 0) {
    const THuman* owner = nullptr;
    if (g_Player && OwnerId == g_Player->Id) {
      owner = g_Player;
    } else if (g_HumManage) {
      owner = SceneHuman(g_HumManage->IndexOfId(OwnerId));
    }
    if (owner && owner->Arrived == 0) {
      const uint32_t ridden = Ask(FigureNeighbours.RiddenPetInterval, 0u, BodyLook, NpcKind);
      if (ridden != 0) interval = ridden;
    }
  }
  return interval;
}

uint8_t THuman::NextAnimFrame(uint8_t& index, uint8_t forced, uint8_t count) {
  const uint32_t interval = AnimInterval();
  if (HeldFrame == kNoFrame || index < HeldFrame) {
    if (FrameDue(interval)) ++index;
    if (index >= count) {
      if (PoseGroup(Frame) == kHeldPoseGroup && !IsFighting(InFight) && count > 0) {
        index = static_cast<uint8_t>(count - 1);
        HeldFrame = index;
      } else {
        index = 0;
      }
    }
  } else {
    index = HeldFrame;
  }
  if (forced != kNoFrame) index = forced;
  return index;
}

void THuman::LoadNpcLook(uint16_t npcId) {
  const uint16_t record = FNpc ? FNpc->IndexOfId(npcId) : 0;
  if (record == 0) {
    WarnMissingPacks();
    return;
  }
  const TNpcRecord& npc = FNpc->Record(record);
  SetUp = 1;
  Id = npc.Id;
  NpcIndex = record;
  Name = npc.Name;
  NpcKind = npc.Kind;
  Look2 = static_cast<int16_t>(npc.KindWord % 1000);
  HeadLook = 0;
  BodyLook = static_cast<uint16_t>(npc.PictureNumber % 1000);
  Element = npc.Element;
  LookPattern.fill(4);
  WeaponLook = npc.WeaponLook;

  const int32_t picture = npc.PictureNumber;
  if (picture != 0) {
    Trole_show* common = RoleShow("001");
    Trole_show* set = FindRoleShowPart(picture, common);
    if (!set) set = common;
    if (set && set->SelectFrame(picture, 0, 0)) {
      const int32_t frameHeight = set->FrameHeight;
      const auto offsetY = static_cast<uint16_t>(set->FrameOffsetY);
      SeatOffset = SeatOffsetOf(npc, frameHeight);
      const bool sized = npc.TallFlag == 0 || npc.TallFlag == 1;
      if (sized) FigureHeight = HeightOf(npc, offsetY, FigureHeight);
      // The second height is measured again from the frame selected anew.
      if (set->SelectFrame(picture, 0, 0) && set->FrameReady != 0 && sized) {
        SecondHeight = HeightOf(npc, static_cast<uint16_t>(set->FrameOffsetY), SecondHeight);
      }
    } else {
      SeatOffset = 0;
      FigureHeight = 0;
      SecondHeight = 0;
    }
  }
  for (int group = 1; group <= 4; ++group) {
    THumManage::SeparatePatt(LookPattern,
                             static_cast<int32_t>(npc.LookNumbers[static_cast<size_t>(group - 1)]),
                             255, group);
  }
}

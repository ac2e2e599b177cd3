// Drawing a figure in the scene: its place and culling, land, water, vehicles and pets it
// rides, and the texts over its head.
#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Human.h"
#include "characters/DZ_HumanLayers.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_RoleShow.h"
#include "characters/DZ_RoleShows.h"
#include "characters/FigureDataMessages.h"
#include "characters/FigureEmotions.h"
#include "characters/FigureNeighbours.h"
#include "graphics/draw_target.h"
#include "graphics/wb_tpu_chin.h"
#include "net/DZ_Connect.h"
#include "net/MessageMajors.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_FormServices.h"
#include "shell/DZ_GameGlobals.h"
#include "shell/FightState.h"
#include "support/AccountKinds.h"
#include "support/big5_literal.h"
#include "world/AC_Npc.h"
#include "world/GameFunctions.h"
#include "world/MapNeighbours.h"
#include "world/NJ_TrafficData.h"

namespace {

// Draws figures and the labels over them. Draw decides visibility first, then takes a land or a
// water path, each ending at the first case that fits; it leaves OnScreen behind, which
// DrawOverlay reads, so the draw has to come first for a label to match. Many steps change a
// figure's frame or screen place for one layer and put it back, because the same fields serve
// animation and labels. The DrawOverlay overrides filter out pets, NPCs and players before passing
// on to THuman.
constexpr int32_t kCullMargin = 100;
constexpr uint8_t kWaterFloor = 8;
constexpr int32_t kFightMarker = 9000;
constexpr std::array<uint16_t, 7> kBeds = {39343, 39374, 39390, 39439, 39543, 39589, 39590};
constexpr uint16_t kLowBed = 39496;

// Draws with a frame code for this draw only.
void DrawAtCode(TLayerSink& sink, std::string_view set, int32_t picture, THuman& figure,
                uint8_t code, uint8_t fixed, int32_t lower) {
  // The layer code reads the frame from the figure itself, so the code is swapped in and then
  // restored; otherwise a one-off picture would carry on into the animation.
  const uint8_t kept = figure.Frame;
  figure.Frame = code;
  sink.DrawLayer(set, picture, figure, fixed, lower);
  figure.Frame = kept;
}

// Lets a ridden pet draw under its rider and puts its draw-block byte back however the
// rider's draw ends.
class TBlockGuard {
 public:
  explicit TBlockGuard(TFollowNpc* pet) : pet_(pet), saved_(pet ? pet->DrawBlocked : 0) {
    if (pet_) pet_->DrawBlocked = 0;
  }
  ~TBlockGuard() {
    if (pet_) pet_->DrawBlocked = saved_;
  }
  // A copy would write the saved byte back a second time, at the wrong moment.
  TBlockGuard(const TBlockGuard&) = delete;
  TBlockGuard& operator=(const TBlockGuard&) = delete;

 private:
  TFollowNpc* pet_;
  uint8_t saved_;
};

}  // namespace

void THuman::Draw(const TDrawTarget& target, const TFigureDrawOptions& options) {
  TRoleShowSink sink(target, options);
  if (Ask(FigureNeighbours.HumInfoShown, false)) return;
  InWater = 0;
  OnScreen = 1;
  // Outside a fight, a place of exactly (0,0) in the world or on the screen counts as not placed
  // yet, so the figure is left out.
  if (!IsFighting(g_Player) && ((PosX == 0 && PosY == 0) || (ScreenX == 0 && ScreenY == 0))) {
    OnScreen = 0;
    return;
  }
  // The edge itself is still drawn: ScreenX of -100 passes and -101 is culled.
  if (ScreenX < -kCullMargin || ScreenY < -kCullMargin || ScreenX > ScreenWidth + kCullMargin ||
      ScreenY > ScreenHeight + kCullMargin) {
    OnScreen = 0;
    return;
  }
  DrawAfterImages(*this, target);
  DrawAfterImage(*this, target);
  Call(FigureNeighbours.ShowVipLight, *this, target);
  // A pick pass on the battle screen stops here, after the after-images and VIP light have had
  // their turn.
  if (options.Pick != 0 && FCtrl && FCtrl->BattleScreen != 0) return;
  if (Ask(FigureNeighbours.IsOtherTeamMember, false, *this) ||
      Ask(FigureNeighbours.IsSiegeOpponent, false, *this)) {
    return;
  }
  if (CellAttr == kWaterFloor) InWater = 1;
  const bool player = Kind == kKindPlayer || Kind == kKindOtherPlayer;
  const uint8_t idleCode = static_cast<uint8_t>(8 + PoseDirection(Frame));

  // A figure in a vehicle takes the land path even on water, so below this block VehicleState is
  // never 2.
  if (InWater == 0 || VehicleState == 2) {
    if (IsFighting(g_Player)) {
      // Frames 18 to 25 are the ones with a horse beneath; it is drawn first so that the rider
      // covers it.
      if (OnMount != 0 && Frame >= 18 && Frame <= 25 && Horse) Horse->DrawMount(*this, sink);
      DrawLayers(sink, ForcedFrame);
      Call(FigureNeighbours.ShowEquipLight, *this, target);
      if (g_Player->DiveFlag == 0) DrawHandLight(target);
      return;
    }
    if (Kind == kKindMapNpc || !IsFighting(InFight)) {
      if (Kind == kKindMapNpc && FNpc && FNpc->IsSpecialKind(static_cast<uint16_t>(Id))) {
        sink.DrawLayer("001", BodyLook + 1000, *this, kNoFrame, 0);
        return;
      }
      if (VehicleState != 2 || Ask(FigureNeighbours.IsSpeaker, false, *this)) {
        auto* rider = dynamic_cast<TBasePlayer*>(this);
        TFollowNpc* ridden =
            rider && RidingPet == 1 && RiddenPetSlot != 0 ? rider->Pet(rider->CurPetSlot) : nullptr;
        if (ridden && ridden->Ridden != 0) {
          // The guard lives to the end of this block, so another player's pet is unblocked just
          // for this draw. For the local player it holds null and does nothing.
          TBlockGuard block(Kind == kKindOtherPlayer ? ridden : nullptr);
          ridden->Shown = 1;
          ridden->Shadow = 1;
          ridden->FrameCount = FrameCount;
          // The pet keeps its own pose group and takes the rider's direction; the remainder binds
          // before the sum, so only the direction is cut to 0..7.
          ridden->Frame = static_cast<uint8_t>(PoseGroup(ridden->Frame) + PoseDirection(Frame) % 8);
          ridden->ScreenX = ScreenX;
          ridden->ScreenY = ScreenY;
          ridden->DrawInScene(target);
          // A standing rider moves to the mounted frames, 8 becoming 18. The change stays on the
          // figure, and the test for less than 18 keeps the next draw from adding 10 to it again.
          if (Arrived != 0 && Frame < 18) Frame = static_cast<uint8_t>(Frame + 10);
          if (FigureNeighbours.ApplyRidePetPose) FigureNeighbours.ApplyRidePetPose(*this);
          Shadow = 0;
          DrawLayers(sink, kNoFrame);
          return;
        }
        if (AlwaysDraw != 0 || AlwaysDraw2 != 0) {
          DrawLayers(sink, ForcedFrame);
        } else {
          TPoint seat;
          bool facesRight = false;
          const uint16_t utensil = player && UseUtensil != 0 ? Ask(FigureNeighbours.UtensilItem,
                                                                   uint16_t{0}, *this, facesRight)
                                                             : 0;
          // The UtensilItem call above fills in facesRight, so the side can only be worked out
          // after it. A seat then shifts the figure by (4,-13) facing right and (-4,-13) facing
          // left.
          const int32_t side = facesRight ? 1 : -1;
          if (utensil != 0 && Ask(FigureNeighbours.IsSeatItem, false, utensil)) {
            seat = {4 * side, -13};
          } else if (std::find(kBeds.begin(), kBeds.end(), utensil) != kBeds.end()) {
            seat = {4 * side, -10};
          } else if (utensil == kLowBed) {
            seat = {5 * side, 5};
          }
          ScreenX += seat.X;
          ScreenY += seat.Y;
          DrawLayers(sink, kNoFrame);
          // The shift is taken back because labels and later draws use the same screen place.
          ScreenX -= seat.X;
          ScreenY -= seat.Y;
        }
        Call(FigureNeighbours.ShowEquipLight, *this, target);
        return;
      }
      // Someone in a vehicle who is not a speaker is left to the vehicle's own drawing.
      if (FigureNeighbours.DrawInVehicle) FigureNeighbours.DrawInVehicle(*this, target, options);
      return;
    }
    // Here the local player is not fighting but this figure is, so others see a marker in place of
    // the body. VehicleSeat 2 hides it unless the fight state demands it always.
    if (Kind != 6 && (InFight == TInFight::kMarkerAlways || VehicleSeat != 2)) {
      sink.DrawLayer("009", kFightMarker, *this, 0, 0);
    }
    return;
  }

  if (VehicleSeat == 4) return;
  if (IsFighting(g_Player)) {
    Arrived = 0;
    if (Kind == kKindMapNpc) {
      DrawAtCode(sink, "001", 1016, *this, idleCode, kNoFrame, 0);
    } else {
      sink.DrawLayer("009", kFightMarker, *this, 0, 0);
    }
    return;
  }
  if (HideFlag != 0) {
    DrawArenaFigure(sink, *this, kNoFrame);
    return;
  }
  if (DiveFlag != 0) {
    DrawSiegeFigure(sink, *this, 0);
    return;
  }
  if (player && VehicleState != 2) {
    if (BodyType >= 1 && BodyType <= 4) {
      // Swimming has one frame per direction from 66 on. With BodyType 2 and both looks at 5, the
      // body is picture 3005 and the head 3105.
      const auto swim = static_cast<uint8_t>(PoseDirection(Frame) + 66);
      DrawAtCode(sink, BodySet(BodyType, ""), (BodyType + 1) * 1000 + BodyLook, *this, swim,
                 kNoFrame, 0);
      DrawAtCode(sink, BodySet(BodyType, "h"), (BodyType + 1) * 1000 + 100 + HeadLook, *this, swim,
                 kNoFrame, 0);
    }
    // Moving from 1 to 2 makes the message go out once, though this runs on every draw in the
    // water.
    if (SwimReport == 1) {
      SwimReport = 2;
      if (FConnect) FConnect->SedMessage(kItemMajor, kTransformRequest, kTransformEnd);
    }
    return;
  }
  if (Kind == 16) DrawAtCode(sink, "001", 1043, *this, idleCode, kNoFrame, 0);
}

void THuman::DrawVehicleSeats(TLayerSink& sink, TLayerSink& memberSink) {
  if (VehicleState != 2) return;
  const bool seats = IsSeatVehicle(VehicleItem);
  auto* rider = dynamic_cast<TBasePlayer*>(this);
  const uint8_t team = rider ? rider->TeamRole : 0;
  if (team != 1) {
    // Someone outside a team shows only in a vehicle with seats, while a member other than the
    // leader is drawn regardless.
    if (team != 0 || seats) DrawLayers(sink, kNoFrame);
    return;
  }
  if (!seats) return;
  const uint8_t kind = Ask(FigureNeighbours.VehicleKind, uint8_t{0}, *this);
  // No vehicle seats more than four, whatever its capacity says.
  const int steps = std::min<int>(GetTrafficCapacity(kind), kTrafficSeats);
  // The leader draws everyone aboard, in the order SeatOfPassenger gives for the present
  // direction, so that nearer riders can cover farther ones. Occupant 0 is the leader; other
  // values index TeamMembers.
  for (int step = 1; step <= steps; ++step) {
    const uint8_t occupant = SeatOfPassenger(Frame, Frame, kind, step);
    if (occupant == 0) {
      DrawLayers(sink, kNoFrame);
      continue;
    }
    // Both bounds are needed: TeamCount says how many places are in use, and the array size keeps
    // the index inside the storage.
    if (occupant > rider->TeamCount || occupant >= rider->TeamMembers.size()) continue;
    THuman* member = FindFigureById(rider->TeamMembers[occupant].Id);
    if (!member || member == this || member->SeatKind < 2 || member->SeatKind > 4) continue;
    // The member's own animation is not stepped by the leader's drawing of it.
    const uint8_t index = member->FrameIndex;
    const uint8_t count = member->FrameCount;
    const double stamp = member->AnimStamp;
    // Members go to their own sink, apart from the leader's.
    member->DrawLayers(memberSink, kNoFrame);
    member->FrameIndex = index;
    member->FrameCount = count;
    member->AnimStamp = stamp;
  }
}

namespace {

constexpr uint16_t kFollowerPetColour = 0x07FF;
constexpr uint16_t kPartnerColour = 0xFC00;
constexpr uint16_t kNpcColour = 0xFFFF;
constexpr uint16_t kOwnColour = 0xFFE0;
constexpr uint16_t kOtherColour = 0x07FF;
constexpr uint16_t kTitleColour = 0xFC00;
constexpr uint16_t kOrganColour = 0xE21E;
constexpr uint16_t kWhite = 0xFFFF;
constexpr int kCareerTitles = 100;
constexpr uint16_t kDuelScene = 10053;

// The height over a figure's feet where its NPC picture's head is, for the frame shown;
// none without the NPC or its frame.
std::optional<int32_t> MeasuredHeadHeight(uint16_t npcId, uint8_t frame) {
  const uint16_t record = FNpc ? FNpc->IndexOfId(npcId) : 0;
  if (record == 0) return std::nullopt;
  const TNpcRecord& npc = FNpc->Record(record);
  Trole_show* looks = RoleShow("001");
  Trole_show* set = FindRoleShowPart(npc.PictureNumber, looks);
  if (!set) set = looks;
  // Selecting the frame must come before its offset and height are read, as those fields describe
  // the frame last selected.
  if (!set || !set->SelectFrame(npc.PictureNumber, 0, frame)) return std::nullopt;
  if (npc.TallFlag == 1) return 2 * set->FrameOffsetY;
  const int32_t height = set->FrameHeight;
  // The shorter the picture, the larger the result: a height of 60 gives 46 here and 106 with head
  // kind 1. Pictures at or over the limit give 0, never a negative number.
  if (npc.HeadKind == 0) return height < 106 ? 106 - height : 0;
  if (npc.HeadKind == 1) return height < 166 ? 166 - height : 0;
  return 0;
}

void CentredText(const TDrawTarget& target, int32_t x, int32_t y, std::string_view text,
                 uint16_t colour) {
  // Most figures have no organ and no title: an empty line is neither measured nor drawn.
  if (text.empty()) return;
  TTextStyle style;
  style.Foreground = colour;
  DrawText(target, x - TextWidth(text, style) / 2, y, text, style);
}

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  // Text made only of spaces counts as empty, which is how HasOrgan and HasTitle come out 0 for a
  // blank name.
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The owner of a pet: the local player or the scene figure of the owner id.
const THuman* OwnerOf(const THuman& pet) {
  if (g_Player && pet.OwnerId == g_Player->Id) return g_Player;
  // The result is null when there is no manager, and callers must allow for an owner that isn't in
  // the scene.
  return g_HumManage ? SceneHuman(g_HumManage->IndexOfId(pet.OwnerId)) : nullptr;
}

}  // namespace

void THuman::DrawContestTexts(const TDrawTarget& target, int32_t y, bool detail) {
  const uint16_t scene = MapPlayer.SceneId();
  const bool contest = scene == kContestHallScene || scene == kDuelScene || IsPkContestScene(scene);
  // Leaves room for the title line. HasTitle is set at the end of DrawOverlay, after this call, so
  // it reflects the previous draw.
  const int32_t up = y - (HasTitle != 0 || detail ? 62 : 42);
  const bool own = Kind == kKindPlayer;
  // The count shown is one less than the one stored: DuelWins of 3 reads as 2, and 1 shows
  // nothing.
  if (own && contest && DuelWins > 1) {
    CentredText(target, ScreenX, up, std::to_string(DuelWins - 1) + " " + std::string("勝"_b5),
                kWhite);
  }
  if (own && scene == kBattleRoyaleScene)
    CentredText(target, ScreenX, y - 62, std::to_string(SecondWins) + std::string("勝"_b5), kWhite);
  // Only ranks 1 to 3 are shown. In a contest scene the local player also gets the score, 16
  // pixels higher so that the two lines don't overlap.
  if (TeamScore != 0 && scene != kBattleRoyaleScene &&
      !Ask(FigureNeighbours.IsSiegeOpponent, false, *this) && TeamRank >= 1 && TeamRank <= 3) {
    const std::string rank = std::to_string(TeamRank);
    if (contest) {
      CentredText(target, ScreenX, up,
                  std::string("團P賽第 "_b5) + rank + " " + std::string("名"_b5), kWhite);
      if (own)
        CentredText(target, ScreenX, up - 16, std::to_string(TeamScore) + std::string("勝"_b5),
                    kWhite);
    } else {
      CentredText(target, ScreenX, up, std::string("團P賽第"_b5) + rank + std::string("名"_b5),
                  kWhite);
    }
  }
  if (own) {
    // Only one of the two waiting texts can show, with the duel search winning.
    if (Ask(FigureNeighbours.PkMatching, false)) {
      CentredText(target, ScreenX, y - 63, "對戰撮合中"_b5, kWhite);
    } else if (Ask(FigureNeighbours.CoopMatching, false)) {
      CentredText(target, ScreenX, y - 63, "協力戰撮合中"_b5, kWhite);
    }
  }
}

void THuman::DrawOverlay(const TDrawTarget& target) {
  // A figure the draw left off the screen has no label (and its place may be anywhere).
  if (Ask(FigureNeighbours.HumInfoShown, false) || OnScreen == 0) return;
  if (Kind == kKindPet) {
    const THuman* owner = OwnerOf(*this);
    if (owner && owner->VehicleState == 2) return;
  }
  const bool fighting = IsFighting(g_Player);
  const bool player = Kind == kKindPlayer || Kind == kKindOtherPlayer;
  const int32_t baseY = Jumping != 0 ? JumpedY : ScreenY;
  int32_t head = FigureHeight;
  if (!fighting) {
    // Gestures and looks worn show another picture, whose own height counts.
    const int32_t look = !player && Frame > 15 ? Id : (player ? LookNpcId : 0);
    if (look > 0 && look <= UINT16_MAX)
      head = MeasuredHeadHeight(static_cast<uint16_t>(look), Frame).value_or(head);
  }
  // Every line of the label hangs from this y. With baseY 400, a head of 80 and no raise it is
  // 320, which puts a player's name at 310, the organ at 293 and the title at 275.
  int32_t y = baseY - head - HeadRaise;
  if (fighting) {
    // Keeps the label from sliding off the top of the screen in a fight.
    y = std::max(y, int32_t{80});
  } else if (g_Player && g_Player->AreaKind == 0) {
    // This replaces the measured head by half the figure's height: baseY 400 and FigureHeight 80
    // give 350.
    y = baseY - FigureHeight / 2 - HeadRaise - 10;
  }
  if (FCtrl && FCtrl->BattleScreen != 0) return;
  if ((NpcKind == 6 || NpcKind == 8 || NpcKind == 9) && Kind != kKindPlayer &&
      Kind != kKindOtherPlayer && !fighting) {
    return;
  }
  // A figure hidden by its display state (for good or for a time) has no label either.
  if ((VehicleSeat == 2 && CellAttr == 2) || VisState == 2 || VisState == 4 || Shown == 0) return;
  if (RidingPet == 1) y -= RideRaise;

  uint16_t colour = kNpcColour;
  if (Kind == kKindPet) {
    const auto* pet = dynamic_cast<const TFollowNpc*>(this);
    colour = pet && pet->PetFlag == 1 ? kFollowerPetColour : kPartnerColour;
  } else if (Kind == kKindPlayer) {
    colour = kOwnColour;
  } else if (Kind == kKindOtherPlayer) {
    colour = fighting ? kOwnColour : kOtherColour;
  }

  const bool own = Kind == kKindPlayer;
  const bool other = Kind == kKindOtherPlayer;
  const auto shows = [](TFigureInfo info) {
    return Ask(FigureNeighbours.ShowsFigureInfo, true, info);
  };
  const bool detail = Ask(FigureNeighbours.DetailOption, false);
  if (player) DrawContestTexts(target, y, detail);
  if (player) {
    NameY = y - 10;
    // The others' names follow their switch, and a battle royale or a siege hides those of
    // the other side.
    const bool hidden = other && (!shows(TFigureInfo::kOtherNames) ||
                                  Ask(FigureNeighbours.IsOtherTeamMember, false, *this) ||
                                  Ask(FigureNeighbours.IsSiegeOpponent, false, *this));
    if (!hidden) {
      const std::string name = detail ? std::to_string(Career) + "-" + Name : Name;
      CentredText(target, ScreenX, NameY, name, colour);
    }
    if (own ? shows(TFigureInfo::kOwnOrgan) : shows(TFigureInfo::kOtherOrgans)) {
      OrganY = y - 27;
      CentredText(target, ScreenX, OrganY, OrgName, kOrganColour);
    }
    // Set from the text itself, even if the switch kept the line from being drawn.
    HasOrgan = Trimmed(OrgName).empty() ? 0 : 1;
  } else {
    // Small figures, up to 49 high, get their name 15 pixels higher.
    NameY = y - (FigureHeight > 49 ? 10 : 25);
    const std::string shop =
        Kind == kKindMapNpc ? Ask(FigureNeighbours.NpcShopName, std::string{}, *this) : "";
    CentredText(target, ScreenX, NameY, shop.empty() ? Name : shop, colour);
  }

  TitleY = y - 45;
  // The detailed view shows the career's title in place of the figure's own, so the two never
  // share the line.
  if (detail) {
    // The table holds careers 0..99; a higher number has no title.
    const std::string title = Career < kCareerTitles
                                  ? Ask(FigureNeighbours.CareerTitle, std::string{}, Career)
                                  : std::string{};
    if (!title.empty()) CentredText(target, ScreenX, TitleY, title, kTitleColour);
  } else if (own ? shows(TFigureInfo::kOwnTitle) : other && shows(TFigureInfo::kOtherTitles)) {
    CentredText(target, ScreenX, TitleY, Title, kTitleColour);
  }
  HasTitle = Trimmed(Title).empty() ? 0 : 1;
  // The developer's view of a walker's path, switched on from the test panel.
  if (FCtrl && FCtrl->HidePaths == 0) {
    if (const auto* walker = dynamic_cast<const TBasePlayer*>(this)) walker->DrawPathDebug(target);
  }
}

void THorse::DrawMount(THuman& rider, TLayerSink& sink) const {
  auto* owner = dynamic_cast<TBasePlayer*>(&rider);
  TFollowNpc* pet = owner ? owner->Pet(PetSlot) : nullptr;
  if (!pet) return;
  // The place and frame stay on the pet after the draw; only the drawing code is swapped back by
  // DrawAtCode.
  pet->ScreenX = rider.ScreenX;
  pet->ScreenY = rider.ScreenY;
  pet->Frame = rider.Frame;
  uint16_t look = PictureSet;
  if (pet->LookNpcId != 0 && FNpc) {
    const uint16_t record = FNpc->IndexOfId(pet->LookNpcId);
    // A changed look wins over the horse's picture only if its NPC is in the table.
    if (record != 0) look = FNpc->Record(record).PictureNumber;
  }
  const uint8_t code = pet->GetFacing(rider.Arrived != 0 ? 8 : 0);
  // A halted rider asks for the facing from base 8, a moving one from base 0.
  DrawAtCode(sink, "001", look + 1000, *pet, code, kNoFrame, 0);
}

void TBaseNpc::DrawOverlay(const TDrawTarget& target) {
  // An NPC on a cell that takes no riding pose shows no label.
  if (CellAttr == 2) return;
  THuman::DrawOverlay(target);
}

void TFollowNpc::DrawOverlay(const TDrawTarget& target) {
  const bool ownPet = OwnerNo == 0;
  const TBasePlayer* owner =
      ownPet ? static_cast<const TBasePlayer*>(g_Player) : SceneHuman(OwnerNo);
  // Without an owner in the scene these tests are skipped and the label depends on the checks
  // below alone.
  if (owner &&
      ((owner->CellAttr == kWaterFloor && owner->VehicleState != 2) || owner->UseUtensil != 0 ||
       owner->CoupleState != 0 || owner->RunsStall() || owner->TeamPassenger != 0)) {
    return;
  }
  const uint16_t scene = MapPlayer.SceneId();
  if (scene == kPetlessScene || IsFighting(g_Player)) return;
  if (!ownPet && scene == kBattleRoyaleScene) return;
  if (!Ask(FigureNeighbours.ShowsFigureInfo, true,
           ownPet ? TFigureInfo::kOwnPet : TFigureInfo::kOtherPets)) {
    return;
  }
  if (CellAttr == kWaterFloor || CellAttr == 2 || Ridden != 0) return;
  TBaseNpc::DrawOverlay(target);
}

void TBasePlayer::DrawOverlay(const TDrawTarget& target) {
  // A team member's label goes with the fight's, a team passenger's with its driver's.
  if ((TeamRole == 2 && IsFighting(InFight)) || TeamPassenger != 0) return;
  // Only other players are filtered here, so the local player keeps a label whatever the id or
  // account kind.
  if (Kind == kKindOtherPlayer) {
    const uint8_t account = AccountKindOfId(Id);
    if ((Id >= 301 && Id <= 400) || account == 105 || account == 106 || account == 108) return;
  }
  THuman::DrawOverlay(target);
}

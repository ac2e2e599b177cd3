/*
 * Keeps the vehicles standing in the scene, seats figures in vehicles and draws both, together
 * with pet riding and breakdown effects. A player's action is checked locally, its slot and item
 * are stored in the pending or selected fields, and a request of major 15 is sent whose builder
 * reads those fields; the server's reply then changes the state through a Rev method or
 * BoardVehicle. A standing vehicle lives in the manager's slots, while a ridden one belongs to its
 * rider's figure, and boarding moves it from one to the other. The bag's vehicle state must follow
 * each of these steps. InstallTrafficManage connects all this to the other modules.
 */
#include "hud/CH_TrafficManage.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "characters/DZ_HumanLayers.h"
#include "characters/FNpcManage.h"
#include "characters/FigureDataMessages.h"
#include "characters/FigureNeighbours.h"
#include "characters/SceneMessages.h"
#include "characters/WalkNeighbours.h"
#include "graphics/draw_target.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/se_MrgData.h"
#include "hud/Se_MainStatus.h"
#include "hud/Se_SystemForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/AC_Item.h"
#include "items/DZ_ThingManage.h"
#include "items/ItemRuleNeighbours.h"
#include "items/RE_ItemGridForm.h"
#include "net/DZ_Connect.h"
#include "net/MessageFields.h"
#include "net/MessageMajors.h"
#include "platform/clock.h"
#include "shell/CreationTable.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_Reset.h"
#include "shell/MiniGameNeighbours.h"
#include "support/big5_literal.h"
#include "support/guarded.h"
#include "world/CY_Map.h"
#include "world/GameFunctions.h"
#include "world/MapNeighbours.h"
#include "world/NJ_TrafficData.h"

// Points at the object held by the creation entry made in InstallTrafficManage and does not own
// it. It is null before creation and during a reset, so the hooks test it.
CH_TTrafficManage* TrafficManage = nullptr;

namespace {

constexpr uint8_t kVehicleMajor = 15;
// Slot byte, owner long, item word, two position longs and the owner's bag slot byte: 1 + 4 + 2 +
// 4 + 4 + 1 = 16. A rider record is a player long and an item word, 6 bytes.
constexpr size_t kSceneVehicleRecord = 16;
constexpr size_t kSceneRiderRecord = 6;
constexpr int32_t kNoticeMs = 2000;
constexpr uint8_t kStandGroup = 8;
constexpr uint8_t kRideGroup = 18;
constexpr uint8_t kSitGroupStep = 28;  // seated riders: group 46
constexpr std::string_view kVehicleSet = "006";
constexpr double kFlyInSpeed = 0.24;
constexpr int32_t kRiddenPetObjectBase = 1900;
constexpr size_t kEventNpcPass = 99;
constexpr int32_t kFlyInFrameMs = 100;
constexpr int32_t kBreakdownFrameMs = 200;
constexpr uint16_t kFallbackBreakdown = 48005;
constexpr std::string_view kLooseBreakdownFolder = "Pic";
constexpr int32_t kWaterLook16 = 6027;  // kind 16's look on scenes of kind 14

// Kinds that cast no shadow of their own under a rider.
bool IsShadowless(uint8_t kind) {
  return kind == 4 || kind == 5 || kind == 7 || kind == 10 || kind == 12 || kind == 15 ||
         kind == 16;
}

// The bag slot's vehicle state: 0 in the bag, 1 put out, 2 ridden.
uint8_t* BagVehicleState(int bagSlot) {
  // Null without stores or for a slot outside the bag. Loops over 1..kBagSlots use the result
  // unchecked, which holds because they test PlayerStores first.
  if (PlayerStores == nullptr || !TThingStore<kBagSlots>::Holds(bagSlot)) return nullptr;
  return &PlayerStores->BagLocks[static_cast<size_t>(bagSlot)].VehicleCell;
}

bool IsLocalPlayer(int32_t id) {
  return g_Player != nullptr && g_Player->Id == id;
}

// Some walk cell within `reach` cells of the player in both axes holds water (2 or 8); cells
// outside the grid hold none.
bool WaterNear(int reach) {
  if (g_Player == nullptr || Map == nullptr) return false;
  const int64_t cx = g_Player->PosX / 20;
  const int64_t cy = g_Player->PosY / 20;
  for (int64_t i = -reach; i <= reach; ++i) {
    for (int64_t j = -reach; j <= reach; ++j) {
      const int64_t x = cx + i;
      const int64_t y = cy + j;
      // The grid counts from 1, so cells beyond its edges are skipped before it is indexed. A
      // reach of 2 looks at up to 25 cells.
      if (x < 1 || y < 1 || x > Map->GridColumns || y > Map->GridRows) continue;
      const uint8_t cell = Map->WalkGrid[static_cast<size_t>(x)][static_cast<size_t>(y)];
      if (cell == 2 || cell == 8) return true;
    }
  }
  return false;
}

// The walk cell under the player holds anything but plain ground.
bool CellForbidsVehicles() {
  if (g_Player == nullptr || Map == nullptr) return false;
  // Cells are 20 wide and the grid counts from 1: position 45 lies in column 45 / 20 + 1 = 3.
  // Outside the grid nothing is forbidden here, whereas GridEntry treats such a cell as blocked.
  const int64_t x = g_Player->PosX / 20 + 1;
  const int64_t y = g_Player->PosY / 20 + 1;
  if (x < 1 || y < 1 || x > Map->GridColumns || y > Map->GridRows) return false;
  return Map->WalkGrid[static_cast<size_t>(x)][static_cast<size_t>(y)] != 0;
}

// Scenes where no vehicle may be put out, beyond the bag's own scene checks.
bool SceneForbidsVehicles() {
  if (g_Player == nullptr) return false;
  const uint16_t scene = g_Player->SceneId;
  return IsRestrictedSceneC(scene) || IsSiegeScene(scene) || scene == kContestHallScene ||
         scene == 12065 || scene == 12766 || IsRestrictedSceneB(scene) || IsRestrictedSceneA(scene);
}

// A mini-game holds the mouse, as it does for the scene's left click.
bool GameModeBlocks() {
  return RunningMiniGame() == 1;
}

void Notice(const std::string& text, int32_t ms = kNoticeMs) {
  if (Re_TalkMsgFormPlus_1) Re_TalkMsgFormPlus_1->ShowMessage(text, ms, false, false);
}

bool IsVehicleItem(uint16_t itemId) {
  return FItem != nullptr && FItem->GetCategory(itemId) == kVehicleItemCategory;
}

// The figure's own vehicle object, made when it has none.
CH_TTrafficTool& VehicleObjectOf(THuman& figure) {
  // An object of another type counts as none and is replaced. The figure owns the result, so the
  // reference dies when the figure's Vehicle is reset.
  auto* vehicle = dynamic_cast<CH_TTrafficTool*>(figure.Vehicle.get());
  if (!vehicle) {
    figure.Vehicle = std::make_unique<CH_TTrafficTool>(0);
    vehicle = static_cast<CH_TTrafficTool*>(figure.Vehicle.get());
  }
  return *vehicle;
}

// A member of the leader's team in the scene: the local player or a scene figure.
TBasePlayer* TeamMember(const TBasePlayer& leader, int n) {
  // An id of 0 is an empty team place, and a member who is not in the scene also gives null, so
  // callers must test the result.
  const int32_t id = leader.TeamMembers[static_cast<size_t>(n)].Id;
  return id == 0 ? nullptr : FindFigureById(id);
}

// Puts a figure back on its feet and destroys its vehicle object. It must not be called on the
// figure whose own vehicle is running the code, which is why the team loops skip the leader.
void PutDown(TBasePlayer& member) {
  member.SeatKind = 0;
  member.VehicleState = 0;
  member.Shadow = 1;
  member.SetPose(kStandGroup);
  member.VehicleItem = 0;
  member.TeamPassenger = 0;
  member.Vehicle.reset();
}

// Places a vehicle or a rider of a record on its figure; the record's figure must be here.
void MountRecord(int32_t playerId, uint16_t itemId) {
  TBasePlayer* figure = FindFigureById(playerId);
  if (!figure) return;
  CH_TTrafficTool& vehicle = VehicleObjectOf(*figure);
  vehicle.VehicleState = 2;
  figure->VehicleState = 2;
  // The kind and the seats must be set before MountPlayer, which takes the pose from the kind and
  // places the team by the seats.
  vehicle.SetVehicle(playerId, itemId);
  vehicle.MountPlayer(*figure);
  vehicle.ObjectNo = figure->ObjectNo;
  figure->VehicleItem = itemId;
}

TItemRecord ItemRecordOf(uint16_t itemId) {
  // An unknown item gives an empty record instead of an error.
  if (FItem == nullptr || FItem->IndexOfId(itemId) == 0) return {};
  return FItem->Record(FItem->IndexOfId(itemId));
}

bool IsPlayerId(int32_t id) {
  return id >= 1 && id <= kLastPlayerId;
}

// The vehicle a figure sits in; null when it rides none.
const CH_TTrafficTool* RiddenVehicle(const THuman& figure) {
  // State 2 means riding. An object left on a figure in another state is ignored.
  if (figure.VehicleState != 2) return nullptr;
  return dynamic_cast<const CH_TTrafficTool*>(figure.Vehicle.get());
}

}  // namespace

double VehicleWearLimit(uint8_t grade) {
  // Grade 10 gives 10^1.3 = 19.95, rounded up to 20, and so a limit of 36000; grade 1 gives 1800.
  // Grade 0 gives 0, which makes even an unworn vehicle count as broken.
  return std::ceil(std::pow(grade, 1.3)) * 1800.0;
}

bool VehicleBroken(int32_t wear, uint8_t grade) {
  // Reaching the limit exactly already counts as broken.
  return wear >= VehicleWearLimit(grade);
}

bool VehicleSeatOf(const THuman& figure, int32_t& x, int32_t& y) {
  const CH_TTrafficTool* vehicle = RiddenVehicle(figure);
  if (!vehicle) return false;
  // The seat is worked out from the driver's screen position, not the rider's own. A passenger's
  // copy carries the leader's OwnerId, so the whole team moves with one vehicle. On false, x and y
  // are left untouched.
  const THuman* driver = FindFigureById(vehicle->OwnerId);
  if (!driver) return false;
  const TPoint at = GetTrafficRiderPos(figure.BodyType, figure.Frame, figure.SeatKind,
                                       vehicle->VehicleKind, driver->ScreenX, driver->ScreenY);
  x = at.X;
  y = at.Y;
  return true;
}

CH_TTrafficTool::CH_TTrafficTool(int32_t objectNo) : TBasePlayer(objectNo) {
  Kind = kKindVehicle;
}

void CH_TTrafficTool::SetVehicle(int32_t ownerId, uint16_t itemId) {
  // The object's Id is the item id, which is what FindVehicle and the board request compare and
  // send.
  Id = static_cast<int32_t>(itemId);
  OwnerId = ownerId;
  VehicleKind = GetTrafficKindOfItem(itemId);
  const uint8_t kind = VehicleKind;
  // Built-in kinds have their mask decided here, later ones by the traffic data. Among the
  // built-in kinds the listed ones have no mask, the others of 1..21 have one, and a kind outside
  // that range, such as 0, keeps the flag the object had.
  if (kind <= kBuiltInTrafficKinds) {
    switch (kind) {
      case 2:
      case 4:
      case 5:
      case 10:
      case 12:
      case 16:
      case 17:
      case 22:
        MaskFlag = 0;
        break;
      default:
        MaskFlag = kind >= 1 && kind <= 21 ? 1 : MaskFlag;
    }
  } else {
    MaskFlag = GetTrafficMaskPic(kind) == 1 ? 1 : 0;
  }
  // Kinds outside 1..21 leave SmallVehicle as it was, which matters when an object is used again
  // for another vehicle.
  if (kind == 1 || kind == 2) SmallVehicle = 0;
  if (kind >= 3 && kind <= 21) SmallVehicle = 1;
  Kind = kKindVehicle;
  LookNumber = ItemRecordOf(itemId).FigureWords[0];
  // Seats, speed and way follow from the kind, so the kind must be known first.
  Seats = GetTrafficCapacity(kind);
  SpeedAdd = GetTrafficSpeedAdd(kind);
  WayKind = GetTrafficWayKind(kind);
}

void CH_TTrafficTool::MountPlayer(TBasePlayer& figure) {
  // The pose group is 18 for a riding kind and 18 + 28 = 46 for a sitting one.
  figure.SetPose(static_cast<uint8_t>(
      kRideGroup + (GetTrafficRiderPose(VehicleKind) == kTrafficSit ? kSitGroupStep : 0)));
  figure.VehicleState = 2;
  // Seat 1 is the driver's. A member that already has a seat from SeatTeam keeps it.
  if (figure.SeatKind == 0) figure.SeatKind = 1;
  if (figure.TeamRole == 1) SeatTeam(figure);
}

void CH_TTrafficTool::SeatTeam(TBasePlayer& leader) {
  const int count = std::min<int>(leader.TeamCount, kTeamMembers);
  for (int n = 1; n <= count; ++n) {
    TBasePlayer* member = TeamMember(leader, n);
    if (!member || member == &leader) continue;
    // The leader takes seat 1 and member n takes seat n + 1. With three seats, members 1 and 2 get
    // seats 2 and 3, and member 3 is put down. Members beyond the seats the drawing knows are put
    // down as well.
    if (n >= Seats || n > kTrafficSeats - 1) {
      PutDown(*member);
      PassengerId = 0;
      continue;
    }
    member->SeatKind = static_cast<uint8_t>(n + 1);
    member->VehicleState = 2;
    // The leader's drawing draws the member in its seat; the member draws nothing itself.
    member->TeamPassenger = 1;
    member->VehicleItem = static_cast<uint16_t>(Id);
    PassengerId = member->Id;
    // Each passenger holds a copy of the vehicle's data. Its OwnerId stays the leader's, so that
    // position, facing and drawing are looked up from the leader.
    CH_TTrafficTool& copy = VehicleObjectOf(*member);
    copy.Id = Id;
    copy.OwnerId = OwnerId;
    copy.PassengerId = PassengerId;
    copy.LookNumber = LookNumber;
    copy.VehicleKind = VehicleKind;
    copy.SpeedAdd = SpeedAdd;
    copy.Seats = Seats;
    copy.MaskFlag = MaskFlag;
  }
}

// Leaves the figure's vehicle object alive, because this method usually runs on that very object;
// RevLeft destroys it after the return.
void CH_TTrafficTool::Dismount(TBasePlayer& figure) {
  figure.VehicleState = 0;
  figure.SeatKind = 0;
  figure.SetPose(kStandGroup);
  figure.VehicleItem = 0;
  // The walking target is set to the present position, so the figure does not go on towards its
  // old goal on foot.
  figure.TargetX = figure.PosX;
  figure.TargetY = figure.PosY;
  figure.Shadow = 1;
  if (figure.TeamRole == 1) DismountTeam(figure);
}

void CH_TTrafficTool::DismountTeam(TBasePlayer& leader) {
  const int count = std::min<int>(leader.TeamCount, kTeamMembers);
  for (int n = 1; n <= count; ++n) {
    TBasePlayer* member = TeamMember(leader, n);
    // The leader is skipped: PutDown would destroy the vehicle whose method is running.
    if (member && member != &leader) PutDown(*member);
  }
  PassengerId = 0;
}

uint8_t CH_TTrafficTool::GetVehicleFacing() const {
  const TBasePlayer* owner = FindFigureById(OwnerId);
  if (!owner) return 0;
  // A standing owner gives codes raised by 8 and a walking one the plain codes.
  return owner->GetFacing(owner->Arrived != 0 ? 8 : 0);
}

void CH_TTrafficTool::DrawVehicle(const TDrawTarget& target, const TFigureDrawOptions& options) {
  const TBasePlayer* owner = FindFigureById(OwnerId);
  if (!owner) return;
  // A ridden vehicle has no place of its own; position and standing state are taken from the owner
  // at each drawing.
  ScreenX = owner->ScreenX;
  ScreenY = owner->ScreenY;
  Arrived = owner->Arrived;
  Shadow = IsShadowless(VehicleKind) ? 0 : 1;
  int32_t picture = LookNumber;
  // The changed look is kept in a local value, so LookNumber is still right for the mask and for
  // other scenes.
  if (VehicleKind == 16 && Map && Map->PlayerSceneKind() == 14) picture = kWaterLook16;
  uint8_t code = GetVehicleFacing();
  uint8_t fixed = kNoFrame;
  // Kinds 3 and 17 stand still on their first frame while the owner stands; 17 also turns
  // back to its walking codes then.
  if (owner->Arrived != 0 && (VehicleKind == 3 || VehicleKind == 17)) {
    fixed = 0;
    // Takes back the 8 that GetVehicleFacing added for a standing owner: code 11 becomes 3.
    if (VehicleKind == 17) code = static_cast<uint8_t>(code - 8);
  }
  Frame = code;
  TRoleShowSink sink(target, options);
  sink.DrawLayer(kVehicleSet, picture, *this, fixed, 0);
}

bool CH_TTrafficTool::IsMaskDrawn() const {
  if (MaskFlag == 0) return false;
  const TBasePlayer* owner = FindFigureById(OwnerId);
  if (!owner) return false;
  // Kinds other than 1 show their mask in each frame. Kind 1 leaves it out on the four owner
  // frames below.
  if (VehicleKind != 1) return true;
  const uint8_t f = owner->Frame;
  return f != 19 && f != 20 && f != 24 && f != 25;
}

void CH_TTrafficTool::DrawMask(const TDrawTarget& target, const TFigureDrawOptions& options) {
  const TBasePlayer* owner = FindFigureById(OwnerId);
  if (!owner) return;
  ScreenX = owner->ScreenX;
  ScreenY = owner->ScreenY;
  Arrived = owner->Arrived;
  // DrawVehicle has already dealt with the shadow, so the mask must not add a second one.
  Shadow = 0;
  Frame = GetVehicleFacing();
  TRoleShowSink sink(target, options);
  // The mask is the picture numbered directly after the vehicle's look.
  sink.DrawLayer(kVehicleSet, LookNumber + 1, *this, kNoFrame, 0);
}

void CH_TTrafficTool::DrawPlaced(const TDrawTarget& target) {
  // While the fly-in light runs, UpdateLights draws the vehicle's icon on its way, and the vehicle
  // itself appears once the light has ended.
  if (FlyIn.Number != 0) return;
  // The stored place is in map coordinates; taking off the view's corner gives the screen
  // position.
  ScreenX = MapX - (Map ? Map->ViewX : 0);
  ScreenY = MapY - (Map ? Map->ViewY : 0);
  Shadow = 1;
  Frame = VehicleKind == 17 ? 3 : 11;
  TRoleShowSink sink(target, TFigureDrawOptions{});
  sink.DrawLayer(kVehicleSet, LookNumber, *this, kNoFrame, 0);
}

CH_TTrafficManage::CH_TTrafficManage() {
  Reset();
}

// Every entry gets an object, slot 0 included, so the loops can use Vehicles[slot] without a null
// test. Pointers obtained from PlacedIn before this call are no longer valid.
void CH_TTrafficManage::Reset() {
  for (int slot = 0; slot <= kVehicleSlots; ++slot)
    Vehicles[slot] = std::make_unique<CH_TTrafficTool>(0);
  PlacedCount = 0;
  PendingBagSlot = 0;
  PendingItemId = 0;
  SelectedSlot = 0;
}

bool CH_TTrafficManage::PlaceVehicle(int slot, int32_t ownerId, uint16_t itemId, int32_t mapX,
                                     int32_t mapY, uint8_t ownerBagSlot, bool flyIn) {
  if (slot < 1 || slot > kVehicleSlots || PlacedCount >= kVehicleSlots) return false;
  // The count goes up with each call, so a caller must pass a free slot, or set the count to 0
  // first as RevSceneVehicles does.
  ++PlacedCount;
  CH_TTrafficTool& vehicle = *Vehicles[slot];
  vehicle.Slot = static_cast<uint8_t>(slot);
  vehicle.Placed = 1;
  vehicle.SetVehicle(ownerId, itemId);
  // The object number carries the slot: the ride hook subtracts the same bias to find the slot
  // again.
  vehicle.ObjectNo = kVehicleObjectBias + slot;
  vehicle.MapX = mapX;
  vehicle.MapY = mapY;
  vehicle.PosX = mapX;
  vehicle.PosY = mapY;
  vehicle.VehicleState = 1;
  vehicle.OwnerBagSlot = ownerBagSlot;
  // The flight starts at the local player's screen position, so it is shown for the player's own
  // vehicle only.
  if (flyIn && IsLocalPlayer(ownerId)) {
    TLightSetup setup;
    setup.Name = std::to_string(ItemRecordOf(itemId).Icon);
    setup.Motion = kLightStraight;
    setup.Speed = kFlyInSpeed;
    setup.Alpha = 255;
    setup.FramesInStrip = 1;
    setup.FirstFrame = 1;
    setup.LastFrame = 1;
    setup.Loop = 1;
    setup.FrameInterval = kFlyInFrameMs;
    setup.X = g_Player->ScreenX;
    setup.Y = g_Player->ScreenY;
    // The light moves on the screen, so the map target is converted with the view as it is now.
    setup.TargetX = mapX - (Map ? Map->ViewX : 0);
    setup.TargetY = mapY - (Map ? Map->ViewY : 0);
    vehicle.FlyIn.InitLight(setup);
  }
  return true;
}

void CH_TTrafficManage::RemoveVehicle(int32_t ownerId, uint16_t itemId) {
  const int slot = FindVehicle(ownerId, itemId);
  // Nothing found or nothing counted leaves the manager unchanged, so the count cannot fall below
  // 0.
  if (slot < 1 || PlacedCount == 0) return;
  CH_TTrafficTool& vehicle = *Vehicles[slot];
  // The object stays for reuse and is only emptied. Placed and OwnerId must both become 0, or
  // FindFreeSlot would not offer the slot again.
  vehicle.Slot = 0;
  vehicle.Placed = 0;
  vehicle.Id = 0;
  vehicle.OwnerId = 0;
  vehicle.ObjectNo = 0;
  vehicle.MapX = 0;
  vehicle.MapY = 0;
  vehicle.VehicleState = 0;
  vehicle.OwnerBagSlot = 0;
  --PlacedCount;
}

// Slots count from 1, so 0 can mean that none is free.
int CH_TTrafficManage::FindFreeSlot() const {
  for (int slot = 1; slot <= kVehicleSlots; ++slot)
    if (Vehicles[slot]->Placed == 0 && Vehicles[slot]->OwnerId == 0) return slot;
  return 0;
}

int CH_TTrafficManage::FindVehicle(int32_t ownerId, uint16_t itemId) const {
  // Owner 0 has to be refused: emptied slots hold owner 0 and item 0 and would otherwise match.
  if (!IsPlayerId(ownerId)) return 0;
  for (int slot = 1; slot <= kVehicleSlots; ++slot)
    if (Vehicles[slot]->Id == itemId && Vehicles[slot]->OwnerId == ownerId) return slot;
  return 0;
}

bool CH_TTrafficManage::HasPlacedVehicle(int32_t ownerId, uint16_t itemId) const {
  // An item and its linked item count as the same vehicle, so with one of them placed the other is
  // reported as placed too. A link of 0 means no link.
  const uint16_t paired = ItemRecordOf(itemId).LinkedItem;
  for (int slot = 1; slot <= kVehicleSlots; ++slot) {
    const CH_TTrafficTool& vehicle = *Vehicles[slot];
    if (vehicle.Placed == 0 || vehicle.OwnerId != ownerId) continue;
    if (vehicle.Id == itemId || (paired != 0 && vehicle.Id == paired)) return true;
  }
  return false;
}

CH_TTrafficTool* CH_TTrafficManage::PlacedIn(int slot) const {
  // Callers pass slots taken from clicks and object numbers, so the range is tested before
  // indexing. The manager keeps ownership of the object returned.
  if (slot < 1 || slot > kVehicleSlots || Vehicles[slot]->Placed == 0) return nullptr;
  return Vehicles[slot].get();
}

void CH_TTrafficManage::BoardVehicle(int32_t playerId, uint16_t itemId, uint8_t bagSlot) {
  if (!IsVehicleItem(itemId)) return;
  MountRecord(playerId, itemId);
  if (IsLocalPlayer(playerId)) {
    // The water request is answered, so WaterEdgeVehicle may ask again.
    WaterBoardPending = 0;
    if (Se_MainStatus != nullptr && FItem != nullptr) {
      Se_MainStatus->VehiclePic = FItem->GetIconIndex(itemId);
    }
  }
  if (IsLocalPlayer(playerId) && PlayerStores != nullptr) {
    // One bag slot at most is left ridden: the boarded slot becomes 2 and another slot with 2 goes
    // back to 0. Slots in state 1 are still out on the map and keep their value.
    for (int slot = 1; slot <= kBagSlots; ++slot) {
      uint8_t& state = *BagVehicleState(slot);
      if (slot == bagSlot && IsVehicleItem(PlayerStores->Bag[slot].ItemId))
        state = 2;
      else if (state == 2)
        state = 0;
    }
  }
  // The rider's figure now carries the vehicle, so the standing one is taken away. If the figure
  // is not in the scene, it stays.
  if (FindFigureById(playerId)) RemoveVehicle(playerId, itemId);
}

namespace {

// The walk grid's entry (column, row 1-based); 1 (blocked) outside it.
uint8_t GridEntry(int64_t column, int64_t row) {
  // Outside the grid counts as blocked, so such a cell is neither water nor free ground in the
  // searches below.
  if (Map == nullptr || column < 1 || row < 1 || column > Map->GridColumns || row > Map->GridRows)
    return 1;
  return Map->WalkGrid[static_cast<size_t>(column)][static_cast<size_t>(row)];
}

// The first grid entry of columns sx - 2..sx + 3 and rows sy - 2..sy + 3 (column by column)
// holding `value`; false when none.
bool FindEntryNear(int64_t sx, int64_t sy, uint8_t value, int32_t& column, int32_t& row) {
  for (int64_t x = sx - 2; x <= sx + 3; ++x) {
    for (int64_t y = sy - 2; y <= sy + 3; ++y) {
      // The first match in scan order is taken, not the nearest. With sx = 10 the columns 8 to 13
      // are searched.
      if (GridEntry(x, y) != value) continue;
      column = static_cast<int32_t>(x);
      row = static_cast<int32_t>(y);
      return true;
    }
  }
  return false;
}

bool WaterByte(uint8_t value) {
  return value == 2 || value == 8;
}

}  // namespace

void CH_TTrafficManage::WaterEdgeVehicle(TPlayer& player) {
  // Called while the player walks, so a request already on its way must block the next one.
  if (WaterBoardPending != 0 || PlayerStores == nullptr || FItem == nullptr) return;
  const int64_t sx = player.StartCellX;
  const int64_t sy = player.StartCellY;
  // On foot the walk must lead from plain ground into water, with a water cell close by. When
  // riding, the second half looks for the way back to land.
  if (player.VehicleState != 2) {
    if (!WaterByte(GridEntry(player.GoalCellX + 1, player.GoalCellY + 1))) return;
    if (GridEntry(sx + 1, sy + 1) != 0) return;
    int32_t column = 0, row = 0;
    if (!FindEntryNear(sx, sy, 2, column, row)) return;
    // Kept for the reply: RevPlaced moves the player to this cell before boarding and then clears
    // it.
    WaterCellX = column;
    WaterCellY = row;
    for (int slot = 1; slot <= kBagSlots; ++slot) {
      const TThing& thing = PlayerStores->Bag[slot];
      // The first bag slot that passes all tests below is used. A vehicle that fails one is passed
      // over without a notice, so a later one can still serve.
      if (thing.Count == 0 || !IsVehicleItem(thing.ItemId)) continue;
      const uint8_t kind = GetTrafficKindOfItem(thing.ItemId);
      if (GetTrafficWayKind(kind) != 2) continue;
      // The leader needs a place too: a TeamCount of 3 asks for a capacity of 4.
      if (player.TeamRole == 1 && GetTrafficCapacity(kind) < player.TeamCount + 1) continue;
      if (VehicleBroken(static_cast<int32_t>(thing.Attr6), FItem->GetGrade(thing.ItemId))) continue;
      if (player.RidingPet != 0 || thing.ItemId == player.VehicleItem) continue;
      if (*BagVehicleState(slot) != 0 || PlacedCount >= kVehicleSlots) continue;
      if (HasPlacedVehicle(player.Id, thing.ItemId)) continue;
      bool transformed = player.TransformNpcId != 0;
      // A leader takes the team along, so one transformed member in the scene is enough to refuse.
      for (int n = 1; player.TeamRole == 1 && n <= std::min<int>(player.TeamCount, kTeamMembers);
           ++n) {
        const TBasePlayer* member = TeamMember(player, n);
        if (member != nullptr && member->TransformNpcId != 0) transformed = true;
      }
      if (transformed) return Notice("變身不可使用交通工具"_b5);
      // The pending pair must be set before the request is sent, as its builder reads the two
      // fields.
      WaterBoardPending = 1;
      PendingBagSlot = static_cast<uint8_t>(slot);
      PendingItemId = thing.ItemId;
      if (FConnect) FConnect->SedMessage(kVehicleMajor, 14, 0);
      return;
    }
    return;
  }
  const auto* vehicle = dynamic_cast<const CH_TTrafficTool*>(player.Vehicle.get());
  // Leaving the water this way is for vehicles of way kind 2, the same kind the search above takes
  // on board.
  if (vehicle == nullptr || vehicle->WayKind != 2) return;
  if (GridEntry(player.GoalCellX, player.GoalCellY) != 0) return;
  if (!WaterByte(GridEntry(sx + 1, sy + 1))) return;
  int32_t column = 0, row = 0;
  if (!FindEntryNear(sx, sy, 0, column, row)) return;
  for (int slot = 1; slot <= kBagSlots; ++slot) {
    const TThing& thing = PlayerStores->Bag[slot];
    // The slot must hold the ridden item and be marked as out or ridden; another copy of the item
    // lying in the bag has state 0 and is passed over.
    if (thing.Count == 0 || thing.ItemId != player.VehicleItem || *BagVehicleState(slot) == 0)
      continue;
    // The player is moved to the free land cell first. The vehicle item is then used as if clicked
    // in the bag, which asks for its recall.
    player.SetMapPosition(20 * column, 20 * row);
    Call(ItemRuleNeighbours.UseVehicleItem, static_cast<uint8_t>(slot), thing.ItemId);
    return;
  }
}

// Checks a click on a standing vehicle and asks to board it. The first failing check shows its
// notice and ends the request, so the order decides which notice the player sees.
void CH_TTrafficManage::RideRequest(int slot) {
  if (g_Player == nullptr) return;
  const TPlayer& player = *g_Player;
  if (player.RunsStall()) return Notice("擺攤中，不能乘坐交通工具"_b5, 1500);
  if (player.Bathing != 0) return Notice("洗澡中，無法使用交通工具"_b5);
  if (player.Fishing != 0) return Notice("正在釣魚中，取消動作"_b5);
  if (player.AutoGather != 0) return Notice("自動採集中，取消動作"_b5);
  const CH_TTrafficTool* vehicle = PlacedIn(slot);
  const uint8_t sceneKind = Map ? Map->PlayerSceneKind() : 0;
  if (sceneKind == 8 || sceneKind == 14) return Notice("此場景不可使用交通工具"_b5);
  if (sceneKind == 3 || sceneKind == 4 || sceneKind == 9 || sceneKind == 11) {
    // Scenes of these kinds allow three vehicles. An empty slot gives item 0 and is refused with
    // the same notice.
    const uint16_t item = vehicle ? static_cast<uint16_t>(vehicle->Id) : 0;
    if (item != 48014 && item != 48032 && item != 48008) return Notice("此場景不可使用交通工具"_b5);
  }
  if (CellForbidsVehicles()) return Notice("此地禁止使用交通工具"_b5);
  if (player.TransformNpcId != 0) return Notice("變身不可使用交通工具"_b5);
  if (vehicle) {
    // The borders themselves are too far. For a vehicle at (500, 500) the player must be at x 401
    // to 599 and y 351 to 599.
    const bool nearX = player.PosX > vehicle->MapX - 100 && player.PosX < vehicle->MapX + 100;
    const bool nearY = player.PosY > vehicle->MapY - 150 && player.PosY < vehicle->MapY + 100;
    if (!nearX || !nearY) return Notice("距離太遠"_b5);
  }
  if (player.VehicleState == 2) return Notice("已乘坐交通工具"_b5);
  if (!vehicle) return;
  if (vehicle->OwnerId != player.Id) return Notice("ID不符無法使用"_b5);
  // A team of TeamCount 3 needs four seats, as the leader is not in the count.
  if (player.TeamRole == 1 && player.TeamCount + 1 > vehicle->Seats)
    return Notice("乘載人數已達上限"_b5);
  // The board request's builder finds the vehicle through SelectedSlot, so it has to be set before
  // sending.
  SelectedSlot = static_cast<uint8_t>(slot);
  if (FConnect) FConnect->SedMessage(kVehicleMajor, 7, 0);
}

// Boards without the scene, distance and seat checks of RideRequest. RevPlaced uses it for a
// vehicle just put out, where the player may have been moved onto water that RideRequest would
// refuse.
void CH_TTrafficManage::BoardRequest(int slot) {
  if (g_Player == nullptr) return;
  if (g_Player->Fishing != 0) return Notice("正在釣魚中，取消動作"_b5);
  if (g_Player->AutoGather != 0) return Notice("自動採集中，取消動作"_b5);
  const CH_TTrafficTool* vehicle = PlacedIn(slot);
  if (g_Player->VehicleState == 2 || !vehicle) return;
  if (vehicle->OwnerId != g_Player->Id) return Notice("ID不符無法使用"_b5);
  SelectedSlot = static_cast<uint8_t>(slot);
  if (FConnect) FConnect->SedMessage(kVehicleMajor, 7, 0);
}

void CH_TTrafficManage::LeaveVehicle(const TPlayer& player) {
  if (PlayerStores == nullptr) return;
  int ridden = 0;
  // The bag's state tells which vehicle is ridden. Without a slot in state 2 nothing is sent.
  for (int slot = 1; slot <= kBagSlots && ridden == 0; ++slot)
    if (*BagVehicleState(slot) == 2) ridden = slot;
  if (ridden == 0) return;
  // Leaving puts the vehicle back on the map, so a free place is needed and the same vehicle must
  // not already stand there.
  if (PlacedCount >= kVehicleSlots) return Notice("此場景已放滿"_b5);
  if (HasPlacedVehicle(player.Id, player.VehicleItem)) return Notice("玩家已放相同交通工具"_b5);
  PendingBagSlot = static_cast<uint8_t>(ridden);
  PendingItemId = player.VehicleItem;
  if (FConnect) FConnect->SedMessage(kVehicleMajor, 8, 0);
}

void CH_TTrafficManage::RightClickVehicle() {
  if (g_HumManage == nullptr || g_HumManage->Pointed.Flag == 0) return;
  // Old highlights go before the new selection is made, so that at most the vehicle clicked now is
  // lit.
  g_HumManage->ClearFigureHighlights();
  for (int slot = 1; slot <= kVehicleSlots; ++slot) Vehicles[slot]->Highlighted = 0;
  if (GameModeBlocks()) return;
  // Selected is filled from the pointed object here and must not be read before this call.
  g_HumManage->SetSelectedObject(g_HumManage->Pointed.Number);
  const TPickedObject& selected = g_HumManage->Selected;
  if (selected.Kind != kObjectVehicle) return;
  SelectedSlot = static_cast<uint8_t>(selected.Index);
  if (CH_TTrafficTool* vehicle = PlacedIn(SelectedSlot)) RecallRequest(*vehicle);
}

void CH_TTrafficManage::RecallRequest(CH_TTrafficTool& vehicle) {
  if (GameModeBlocks() || NeighbourPuzzleActive()) return;
  vehicle.Highlighted = 1;
  // The request is built from the selection and not from the parameter, which is only highlighted.
  // The slot must therefore be selected before the call.
  if (g_HumManage == nullptr || g_HumManage->Selected.Kind != kObjectVehicle) return;
  const CH_TTrafficTool* selected = PlacedIn(SelectedSlot);
  if (!selected) return;
  // The server is told the bag slot the vehicle came from, as stored when it was placed.
  PendingBagSlot = selected->OwnerBagSlot;
  PendingItemId = static_cast<uint16_t>(selected->Id);
  if (FConnect) FConnect->SedMessage(kVehicleMajor, 10, 0);
}

void CH_TTrafficManage::RevLeft(uint8_t bagSlot, int32_t playerId) {
  TBasePlayer* figure = FindFigureById(playerId);
  if (!figure) return;
  if (IsLocalPlayer(playerId))
    if (uint8_t* state = BagVehicleState(bagSlot)) *state = 0;
  // With a vehicle object, Dismount also puts the leader's team down. Without one, only this
  // figure is reset.
  if (auto* vehicle = dynamic_cast<CH_TTrafficTool*>(figure->Vehicle.get()))
    vehicle->Dismount(*figure);
  else
    PutDown(*figure);
  // Destroyed only now, since Dismount ran as a method of this object.
  figure->Vehicle.reset();
}

void CH_TTrafficManage::RevPlaced(uint8_t ownerBagSlot, int32_t ownerId, uint16_t itemId,
                                  int32_t mapX, int32_t mapY, bool board) {
  // The message brings no slot, so the first free one is taken. With all slots in use the reply is
  // dropped.
  const int slot = FindFreeSlot();
  if (slot == 0 || !TThingStore<kBagSlots>::Holds(ownerBagSlot)) return;
  if (!IsPlayerId(ownerId) && !IsVehicleItem(itemId)) return;
  if (!PlaceVehicle(slot, ownerId, itemId, mapX, mapY, ownerBagSlot, true)) return;
  // Others' vehicles are only shown. The bag state, the bag window and boarding concern the
  // player's own.
  if (!IsLocalPlayer(ownerId)) return;
  if (uint8_t* state = BagVehicleState(ownerBagSlot)) *state = 1;
  if (!board) {
    if (BagWindow) BagWindow->Hide();
    return;
  }
  // Only a water cell the player asked from moves it: an unasked reply leaves it standing.
  if (WaterCellX != 0 || WaterCellY != 0)
    g_Player->SetMapPosition(WaterCellX * 20, WaterCellY * 20);
  WaterCellX = 0;
  WaterCellY = 0;
  // The player is moved first and then asks to board, so the request goes out from the new
  // position.
  BoardRequest(slot);
}

void CH_TTrafficManage::RevRecalled(uint8_t bagSlot) {
  if (!TThingStore<kBagSlots>::Holds(bagSlot) || PlayerStores == nullptr || g_Player == nullptr)
    return;
  *BagVehicleState(bagSlot) = 0;
  Notice("交通工具回收完畢"_b5);
  // The item id comes from the bag slot, so the slot must still hold the vehicle at this moment
  // for the standing one to be found.
  RemoveVehicle(g_Player->Id, PlayerStores->Bag[bagSlot].ItemId);
}

void CH_TTrafficManage::RevWear(uint8_t bagSlot, int32_t playerId, int32_t wear, uint16_t second) {
  if (g_Player == nullptr || playerId != g_Player->Id || g_Player->VehicleState != 2) return;
  if (!TThingStore<kBagSlots>::Holds(bagSlot) || PlayerStores == nullptr) return;
  TThing& thing = PlayerStores->Bag[bagSlot];
  // The ridden slot is the one holding the vehicle item the player rides.
  if (!IsVehicleItem(thing.ItemId) || *BagVehicleState(bagSlot) != 2) return;
  const double limit = VehicleWearLimit(FItem->GetGrade(thing.ItemId));
  // The server's value is held between 0 and the limit: for grade 10, 40000 is stored as 36000 and
  // -5 as 0. A value at the limit still makes VehicleBroken true.
  const double kept = std::min<double>(std::max(wear, 0), limit);
  thing.Attr6 = static_cast<uint32_t>(kept);
  thing.Attr8 = second;
}

void CH_TTrafficManage::RevSceneRiders(TMessageView& message) {
  const std::string_view rest = message.ReadRest();
  // Steps through whole records only: 20 bytes give three riders, and the last 2 bytes are
  // ignored. Positions inside a record count from 1.
  for (size_t at = 0; at + kSceneRiderRecord <= rest.size(); at += kSceneRiderRecord) {
    const TMessageView record(rest.substr(at, kSceneRiderRecord));
    MountRecord(record.Long(1), record.Word(5));
  }
}

void CH_TTrafficManage::RevSceneVehicles(TMessageView& message) {
  // The count starts again because PlaceVehicle raises it for each record and refuses to place
  // once it is full.
  PlacedCount = 0;
  // Records follow the sub-code; a cut last record is no record.
  const std::string_view rest = message.ReadRest();
  for (size_t at = 0; at + kSceneVehicleRecord <= rest.size(); at += kSceneVehicleRecord) {
    const TMessageView record(rest.substr(at, kSceneVehicleRecord));
    const uint8_t slot = record.Byte(1);
    // The slot comes from the server and is used as an index, so one outside the range is passed
    // over and the next record is read.
    if (slot < 1 || slot > kVehicleSlots) continue;
    PlaceVehicle(slot, record.Long(2), record.Word(6), record.Long(8), record.Long(12),
                 record.Byte(16));
  }
  // Effects of the scene before must not appear at their old map positions here.
  for (TVehicleBreakdown& effect : Breakdowns) effect = TVehicleBreakdown{};
}

void CH_TTrafficManage::RevRemoved(int32_t ownerId, uint16_t itemId) {
  if (IsPlayerId(ownerId)) RemoveVehicle(ownerId, itemId);
}

namespace {

// The breakdown picture "<id>_B" from the cache, the archives or the loose folder; -1 when
// none of them holds it.
int BreakdownPicture(uint16_t pictureId, std::string& name) {
  if (CachePicDB == nullptr) return -1;
  name = std::to_string(pictureId) + "_B";
  int index = CachePicDB->GetPicIndex(name);
  // Each load is followed by a new search, as the index is taken from the cache and not from the
  // load. `name` ends up holding the picture name for the light.
  if (index < 0) {
    CachePicDB->LoadFromMrg(name, kMrgBmp, true, 0);
    index = CachePicDB->GetPicIndex(name);
  }
  if (index < 0) {
    CachePicDB->LoadBmpFile(kLooseBreakdownFolder, name, true, 0);
    index = CachePicDB->GetPicIndex(name);
  }
  return index;
}

uint32_t TickNow() {
  return platform::GetClock().GetTickCount();
}

}  // namespace

void CH_TTrafficManage::RevPetMount(uint8_t petSlot, int32_t playerId, int32_t npcId,
                                    const std::array<std::array<uint16_t, 2>, 6>& equip) {
  if (petSlot < 1 || petSlot > kPetSlots) return;
  TBasePlayer* rider = FindFigureById(playerId);
  if (!rider) return;
  std::unique_ptr<TFollowNpc>& held = rider->Pets[petSlot];
  // A rider's pet may not be known here yet, so one is made. Its object number is 1900 plus the
  // slot, such as 1902 for slot 2.
  if (!held) held = std::make_unique<TFollowNpc>(kRiddenPetObjectBase + petSlot, rider->ObjectNo);
  TFollowNpc& pet = *held;
  // The message's pairs count from 0 and the pet's equipment from 1.
  for (size_t s = 1; s <= equip.size(); ++s) {
    pet.Equip[s].ItemId = equip[s - 1][0];
    pet.Equip[s].Attr7 = equip[s - 1][1];
  }
  pet.OwnerId = rider->Id;
  pet.RiderId = rider->Id;
  // Looks are found by a 16-bit number. An id outside that range leaves the present look and does
  // not get cut to another one.
  if (npcId >= 0 && npcId <= UINT16_MAX) pet.LoadNpcLook(static_cast<uint16_t>(npcId));
  pet.SetMapPosition(rider->PosX, rider->PosY);
  pet.Ridden = 1;
  if (rider == g_Player) Call(FigureNeighbours.MarkTeamPetRide, petSlot);
  rider->RidingPet = 1;
  rider->RiddenPetSlot = petSlot;
  // Read after the look is loaded, so that the rider is raised for the pet now shown.
  rider->RideRaise = pet.SeatOffset;
  rider->Shadow = 0;
}

void CH_TTrafficManage::RevPetDismount(int32_t playerId) {
  TBasePlayer* rider = FindFigureById(playerId);
  if (!rider) return;
  // The mark is taken from each pet and not just the noted slot, so none stays marked as ridden.
  for (int slot = 1; slot <= kPetSlots; ++slot)
    if (TFollowNpc* pet = rider->Pet(slot)) pet->Ridden = 0;
  if (rider == g_Player) Call(FigureNeighbours.ClearTeamPetMarks);
  rider->RidingPet = 0;
  rider->RiddenPetSlot = 0;
  bool facesRight = false;
  const uint16_t utensil = Ask(FigureNeighbours.UtensilItem, uint16_t{0}, *rider, facesRight);
  // A figure holding one of these two items keeps its pose; others return to standing.
  if (utensil != 39100 && utensil != 39105) rider->SetPose(kStandGroup);
  rider->RideRaise = 0;
  rider->Shadow = 1;
}

// Unused places come first. If there are none, an effect whose light has ended is replaced, which
// cuts its remaining picture short. 0 means that every light is still running and the new effect
// is left out.
int CH_TTrafficManage::FindEffectSlot() const {
  for (int n = 1; n <= kVehicleBreakdowns; ++n)
    if (Breakdowns[n].Active == 0) return n;
  for (int n = 1; n <= kVehicleBreakdowns; ++n)
    if (Breakdowns[n].Light.Number == 0) return n;
  return 0;
}

void CH_TTrafficManage::RevBroken(int32_t ownerId, uint16_t itemId) {
  // A capsule breaks down as the vehicle it holds.
  for (int n = 1; n <= rTrafficSettingData.Count; ++n) {
    const rTrafficSetting record = rTrafficSettingData.Record(n);
    if (record.TrafficCapsuleID == itemId && record.TrafficID != 0) {
      itemId = record.TrafficID;
      break;
    }
  }
  const TBasePlayer* owner = FindFigureById(ownerId);
  if (!owner) return;
  const int n = FindEffectSlot();
  if (n == 0) return;
  std::string name;
  // Item 48016 has the breakdown picture of 48010. If that picture cannot be found, the general
  // one is tried.
  int index = BreakdownPicture(itemId == 48016 ? 48010 : itemId, name);
  if (index < 0) index = BreakdownPicture(kFallbackBreakdown, name);
  TVehicleBreakdown& effect = Breakdowns[n];
  effect = TVehicleBreakdown{};
  TLightSetup setup;
  setup.Name = name;
  setup.Motion = kLightOneShot;
  setup.Alpha = 255;
  setup.FramesInStrip = 3;
  setup.FirstFrame = 1;
  setup.LastFrame = 3;
  setup.FrameInterval = kBreakdownFrameMs;
  // The light plays at the owner's screen position, while the map position stored below lets the
  // remaining picture stay on the ground when the view moves.
  setup.X = owner->ScreenX;
  setup.Y = owner->ScreenY;
  effect.Light.InitLight(setup);
  // May be -1 when no picture was found. The report still goes out, but DrawDamageEffects draws no
  // remaining picture.
  effect.PicIndex = index;
  effect.MapX = owner->PosX;
  effect.MapY = owner->PosY;
  effect.Active = 1;
  effect.StartTick = TickNow();
  // Remembered here and sent by DrawDamageEffects when the light has ended.
  effect.OwnerToReport = ownerId;
  if (IsLocalPlayer(ownerId)) Notice("此交通工具已損壞"_b5);
}

void CH_TTrafficManage::DrawDamageEffects(const TDrawTarget& target) {
  for (int n = 1; n <= kVehicleBreakdowns; ++n) {
    TVehicleBreakdown& effect = Breakdowns[n];
    if (effect.Active == 0) continue;
    // First phase: the light plays its three frames. The report and the remaining picture wait
    // until it is finished.
    if (effect.Light.Number != 0) {
      effect.Light.UpdateLight();
      effect.Light.DrawLight(target, true);
      continue;
    }
    // The time counts from the start of the breakdown, the light included. The unsigned difference
    // stays right when the tick counter wraps round.
    if (TickNow() - effect.StartTick >= kBreakdownMs) {
      effect = TVehicleBreakdown{};
      continue;
    }
    if (effect.OwnerToReport != 0) {
      if (const TBasePlayer* owner = FindFigureById(effect.OwnerToReport)) {
        ReportedOwnerId = owner->Id;
        if (FConnect) FConnect->SedMessage(kVehicleMajor, 13, 0);
      }
      // Cleared even when the owner has left the scene, so the report is tried once and not in
      // each frame.
      effect.OwnerToReport = 0;
    }
    if (CachePicDB == nullptr || effect.PicIndex < 0) continue;
    const int w = CachePicDB->GetPicWidth(effect.PicIndex);
    const int h = CachePicDB->GetPicHeight(effect.PicIndex);
    const int32_t viewX = Map ? Map->ViewX : 0;
    const int32_t viewY = Map ? Map->ViewY : 0;
    // The last of three frames stacked in the picture stays on the ground. With a height of 90 it
    // is the part from 60 to 90, drawn 30 above the stored position so that its lower edge rests
    // there, and centred sideways.
    CachePicDB->DrawPicRectToBuf(effect.PicIndex, effect.MapX - viewX - w / 2,
                                 effect.MapY - viewY - h / 3, TRect{0, 2 * h / 3, w, h}, target);
  }
}

void CH_TTrafficManage::DrawEventNpcs(const TDrawTarget& target) {
  std::array<TMapNpc*, kEventNpcPass> npcs{};
  size_t count = 0;
  for (size_t n = 1; n <= kEventNpcPass && n < g_MapNpcs.KindTen.size(); ++n) {
    const uint8_t index = g_MapNpcs.KindTen[n];
    // The first 0 ends the list, so entries behind a gap are not looked at.
    if (index == 0) break;
    if (TMapNpc* npc = MapNpc(index)) npcs[count++] = npc;
  }
  // Drawn from top to bottom, so an NPC standing lower covers one behind it. The stable sort keeps
  // the order of NPCs at the same height, which would otherwise flicker.
  std::stable_sort(npcs.begin(), npcs.begin() + static_cast<ptrdiff_t>(count),
                   [](const TMapNpc* a, const TMapNpc* b) { return a->PosY < b->PosY; });
  Guarded("CH_TTrafficManage.DrawEventNpcs", [&] {
    for (size_t n = 0; n < count; ++n)
      if (npcs[n]->UpdateVisibility()) npcs[n]->Draw(target);
  });
}

void CH_TTrafficManage::UpdateLights(const TDrawTarget& target) {
  for (int slot = 1; slot <= kVehicleSlots; ++slot) {
    CH_TTrafficTool& vehicle = *Vehicles[slot];
    // A light number of 0 means that the flight is over or never began; DrawPlaced shows the
    // vehicle then.
    if (vehicle.Placed == 0 || vehicle.FlyIn.Number == 0) continue;
    vehicle.FlyIn.UpdateLight();
    vehicle.FlyIn.DrawLight(target, true);
  }
}

void InstallTrafficManage() {
  auto owned = RegisterCreationInstance<CH_TTrafficManage>(21, "TrafficManage", TrafficManage);
  ResetSteps.Add(TResetStep::kVehicleManager, [owned] {
    if (!*owned) return;
    // Set to null before the old object is replaced, so that a hook called meanwhile finds no
    // manager instead of one being destroyed.
    TrafficManage = nullptr;
    *owned = std::make_unique<CH_TTrafficManage>();
    TrafficManage = owned->get();
  });
  // A scene change empties the existing manager, whereas the reset step above makes a new one.
  SceneNeighbours.ResetVehicles = [] {
    if (TrafficManage) TrafficManage->Reset();
  };
  SystemFormNeighbours.VehicleInUse = [] { return g_Player && g_Player->VehicleState == 2; };
  WalkNeighbours.WaterEdgeVehicle = [](TPlayer& player) {
    if (TrafficManage) TrafficManage->WaterEdgeVehicle(player);
  };
  FigureNeighbours.PlacedVehicle = [](int slot) -> THuman* {
    return TrafficManage ? TrafficManage->PlacedIn(slot) : nullptr;
  };
  FigureNeighbours.SetVehicleIndex = [](uint8_t index) {
    if (TrafficManage) TrafficManage->SelectedSlot = index;
  };
  FigureNeighbours.VehicleKind = [](const THuman& figure) -> uint8_t {
    // A standing vehicle is itself a figure and answers with its own kind. Other figures answer
    // with the kind they ride, or 0.
    if (const auto* self = dynamic_cast<const CH_TTrafficTool*>(&figure)) return self->VehicleKind;
    const CH_TTrafficTool* vehicle = RiddenVehicle(figure);
    return vehicle ? vehicle->VehicleKind : 0;
  };
  FigureNeighbours.VehicleWayKind = [](const THuman& figure) -> uint8_t {
    const CH_TTrafficTool* vehicle = RiddenVehicle(figure);
    return vehicle ? vehicle->WayKind : 0;
  };
  // A passenger's copy carries its driver's speed.
  FigureNeighbours.VehicleSpeedBonus = [](const THuman& figure) {
    const CH_TTrafficTool* vehicle = RiddenVehicle(figure);
    return vehicle ? vehicle->SpeedAdd : 0.0;
  };
  FigureNeighbours.VehicleSeat = VehicleSeatOf;
  FigureNeighbours.NewVehicleObject = []() -> std::unique_ptr<THuman> {
    return std::make_unique<CH_TTrafficTool>(0);
  };
  FigureNeighbours.DrawVehicleBreakdowns = [](const TDrawTarget& target) {
    if (TrafficManage) TrafficManage->DrawDamageEffects(target);
  };
  FigureNeighbours.DrawEventNpcs = CH_TTrafficManage::DrawEventNpcs;
  FigureNeighbours.UpdateVehicleLights = [](const TDrawTarget& target) {
    if (TrafficManage) TrafficManage->UpdateLights(target);
  };
  FigureNeighbours.RideVehicle = [](THuman& vehicle) {
    // Turns the object number back into the slot. A number that is no placed vehicle gives a slot
    // PlacedIn refuses.
    if (TrafficManage) TrafficManage->RideRequest(vehicle.ObjectNo - kVehicleObjectBias);
  };
  // The vehicle under the rider, the riders, then the mask over them (not for a member).
  FigureNeighbours.DrawInVehicle = [](THuman& figure, const TDrawTarget& target,
                                      const TFigureDrawOptions& options) {
    auto* vehicle = dynamic_cast<CH_TTrafficTool*>(figure.Vehicle.get());
    if (vehicle) vehicle->DrawVehicle(target, options);
    TRoleShowSink sink(target, options);
    TFigureDrawOptions full = options;
    // Team members get options of their own with the level at 255, so the level given for the
    // leader does not apply to them.
    full.Level = 255;
    TRoleShowSink memberSink(target, full);
    figure.DrawVehicleSeats(sink, memberSink);
    const auto* rider = dynamic_cast<const TBasePlayer*>(&figure);
    // Role 2 is a team member: the mask belongs to the leader's drawing and must not be drawn a
    // second time.
    if (vehicle && (!rider || rider->TeamRole != 2) && vehicle->IsMaskDrawn())
      vehicle->DrawMask(target, options);
  };
  FigureNeighbours.DrawPlacedVehicle = [](int slot, const TDrawTarget& target) {
    // In these scenes placed vehicles stay in their slots but are not shown.
    if (!TrafficManage || (g_Player && IsRestrictedSceneC(g_Player->SceneId))) return;
    if (CH_TTrafficTool* vehicle = TrafficManage->PlacedIn(slot)) vehicle->DrawPlaced(target);
  };
  // Riders ride (group 18) or sit (group 46) as their vehicle's kind has them.
  FigureNeighbours.ApplyVehiclePose = [](THuman& figure) {
    const CH_TTrafficTool* vehicle = RiddenVehicle(figure);
    if (!vehicle) return;
    figure.SetPose(static_cast<uint8_t>(
        kRideGroup +
        (GetTrafficRiderPose(vehicle->VehicleKind) == kTrafficSit ? kSitGroupStep : 0)));
  };
  auto& rules = ItemRuleNeighbours;
  rules.Riding = [] { return g_Player != nullptr && g_Player->VehicleState == 2; };
  rules.RiddenItemId = []() -> uint16_t {
    return g_Player != nullptr && g_Player->VehicleState == 2 ? g_Player->VehicleItem : 0;
  };
  rules.WaterWithin = WaterNear;
  rules.VehicleForbiddenHere = CellForbidsVehicles;
  rules.VehiclesInScene = [] { return TrafficManage ? int{TrafficManage->PlacedCount} : 0; };
  rules.VehiclePlaced = [](uint16_t itemId) {
    return TrafficManage && g_Player && TrafficManage->HasPlacedVehicle(g_Player->Id, itemId);
  };
  // The bag's checks passed: the scenes it does not know, then 15/9 puts the vehicle out.
  rules.PlaceVehicle = [](uint8_t slot) {
    if (!TrafficManage || PlayerStores == nullptr || !TThingStore<kBagSlots>::Holds(slot)) return;
    if (SceneForbidsVehicles()) return Notice("此地禁止使用交通工具"_b5);
    // Both pending fields are set before sending, as the shared builder reads them at that point.
    TrafficManage->PendingBagSlot = slot;
    TrafficManage->PendingItemId = PlayerStores->Bag[slot].ItemId;
    if (FConnect) FConnect->SedMessage(kVehicleMajor, 9, 0);
  };
  // A vehicle cell used again recalls its vehicle.
  rules.UseVehicleItem = [](uint8_t slot, uint16_t itemId) {
    if (!TrafficManage) return;
    // WaterEdgeVehicle also comes through here when the player goes ashore, so one recall request
    // serves both cases.
    TrafficManage->PendingBagSlot = slot;
    TrafficManage->PendingItemId = itemId;
    if (FConnect) FConnect->SedMessage(kVehicleMajor, 10, 0);
  };
}

void SetUpVehicleInput(TForm1& form) {
  form.InputHooks.RightClickVehicle = [](int32_t, int32_t) {
    if (TrafficManage) TrafficManage->RightClickVehicle();
  };
  form.InputHooks.LeaveVehicle = [] {
    if (TrafficManage && g_Player) TrafficManage->LeaveVehicle(*g_Player);
  };
}

void InstallVehicleSceneMessages(TFConnect& connect) {
  // Requests: the selected slot's vehicle to board, the pending vehicle, the reported owner.
  connect.RegisterBuilder(kVehicleMajor, 7, [](TMessageWriter& m, uint8_t, int32_t) {
    // The selected vehicle may have been removed since the click, so it is looked up again while
    // the request is built.
    const CH_TTrafficTool* vehicle =
        TrafficManage ? TrafficManage->PlacedIn(TrafficManage->SelectedSlot) : nullptr;
    if (!vehicle) return false;
    m.Byte(vehicle->OwnerBagSlot);
    m.Word(static_cast<uint16_t>(vehicle->Id));
    return true;
  });
  // These four requests share one layout, the pending bag slot and item. Each sender must fill
  // both fields just before it sends, as a later action overwrites them.
  for (const uint8_t sub : {8, 9, 10, 14}) {
    connect.RegisterBuilder(kVehicleMajor, sub, [](TMessageWriter& m, uint8_t, int32_t) {
      if (!TrafficManage) return false;
      m.Byte(TrafficManage->PendingBagSlot);
      m.Word(TrafficManage->PendingItemId);
      return true;
    });
  }
  connect.RegisterBuilder(kVehicleMajor, 13, [](TMessageWriter& m, uint8_t, int32_t) {
    if (!TrafficManage) return false;
    m.Long(TrafficManage->ReportedOwnerId);
    return true;
  });

  struct TPlaced {
    uint8_t BagSlot = 0;
    int32_t OwnerId = 0;
    uint16_t ItemId = 0;
    int32_t MapX = 0;
    int32_t MapY = 0;
    // The reads must follow the order of the fields in the message, since each one moves on by its
    // own size. The same holds for the other field structs below.
    void Read(TMessageView& m) {
      BagSlot = m.ReadByte();
      OwnerId = m.ReadLong();
      ItemId = m.ReadWord();
      MapX = m.ReadLong();
      MapY = m.ReadLong();
    }
  };
  // Both replies put a vehicle out. 18 also boards the player at once, as the water's edge needs,
  // while 12 leaves it standing.
  for (const uint8_t sub : {12, 18}) {
    RegisterPetsAndVehiclesHandler(
        connect, sub, Decoded<TPlaced>([sub](const TMessageContext&, const TPlaced& f) {
          if (TrafficManage)
            TrafficManage->RevPlaced(f.BagSlot, f.OwnerId, f.ItemId, f.MapX, f.MapY, sub == 18);
        }));
  }
  RegisterPetsAndVehiclesHandler(
      connect, 13, Decoded<TByteField>([](const TMessageContext&, const TByteField& f) {
        if (TrafficManage) TrafficManage->RevRecalled(f.Value);
      }));
  struct TWear {
    uint8_t BagSlot = 0;
    int32_t PlayerId = 0;
    int32_t Wear = 0;
    uint16_t Second = 0;
    void Read(TMessageView& m) {
      BagSlot = m.ReadByte();
      PlayerId = m.ReadLong();
      Wear = m.ReadLong();
      Second = m.ReadWord();
    }
  };
  RegisterPetsAndVehiclesHandler(
      connect, 14, Decoded<TWear>([](const TMessageContext&, const TWear& f) {
        if (TrafficManage) TrafficManage->RevWear(f.BagSlot, f.PlayerId, f.Wear, f.Second);
      }));
  RegisterPetsAndVehiclesHandler(
      connect, 23, [](const TMessageContext&, TMessageView&) { Notice("燃料不足以傳送"_b5); });
  struct TPetMount {
    uint8_t PetSlot = 0;
    int32_t PlayerId = 0;
    int32_t NpcId = 0;
    std::array<std::array<uint16_t, 2>, 6> Equip{};
    void Read(TMessageView& m) {
      PetSlot = m.ReadByte();
      PlayerId = m.ReadLong();
      NpcId = m.ReadLong();
      // Six pairs, one for each worn slot: the item id and then the value stored as Attr7.
      for (auto& pair : Equip) {
        pair[0] = m.ReadWord();
        pair[1] = m.ReadWord();
      }
    }
  };
  RegisterPetsAndVehiclesHandler(
      connect, 16, Decoded<TPetMount>([](const TMessageContext&, const TPetMount& f) {
        if (TrafficManage) TrafficManage->RevPetMount(f.PetSlot, f.PlayerId, f.NpcId, f.Equip);
      }));
  RegisterPetsAndVehiclesHandler(
      connect, 17, Decoded<TLongField>([](const TMessageContext&, const TLongField& f) {
        if (TrafficManage) TrafficManage->RevPetDismount(f.Value);
      }));
  struct TBroken {
    int32_t OwnerId = 0;
    uint16_t ItemId = 0;
    void Read(TMessageView& m) {
      OwnerId = m.ReadLong();
      ItemId = m.ReadWord();
    }
  };
  RegisterPetsAndVehiclesHandler(connect, 15,
                                 Decoded<TBroken>([](const TMessageContext&, const TBroken& f) {
                                   if (TrafficManage) TrafficManage->RevBroken(f.OwnerId, f.ItemId);
                                 }));

  connect.RegisterHandler(kItemMajor, 115, [](const TMessageContext&, TMessageView& message) {
    if (TrafficManage) TrafficManage->RevSceneRiders(message);
  });
  struct TBoarded {
    uint8_t BagSlot = 0;
    int32_t PlayerId = 0;
    uint16_t ItemId = 0;
    void Read(TMessageView& m) {
      BagSlot = m.ReadByte();
      PlayerId = m.ReadLong();
      ItemId = m.ReadWord();
    }
  };
  RegisterPetsAndVehiclesHandler(connect, 10,
                                 Decoded<TBoarded>([](const TMessageContext&, const TBoarded& f) {
                                   // The message has the bag slot first and BoardVehicle takes it
                                   // last, so the arguments are passed by field name.
                                   if (TrafficManage)
                                     TrafficManage->BoardVehicle(f.PlayerId, f.ItemId, f.BagSlot);
                                 }));
  struct TLeft {
    uint8_t BagSlot = 0;
    int32_t PlayerId = 0;
    void Read(TMessageView& m) {
      BagSlot = m.ReadByte();
      PlayerId = m.ReadLong();
    }
  };
  RegisterPetsAndVehiclesHandler(connect, 11,
                                 Decoded<TLeft>([](const TMessageContext&, const TLeft& f) {
                                   if (TrafficManage) TrafficManage->RevLeft(f.BagSlot, f.PlayerId);
                                 }));
  connect.RegisterHandler(kItemMajor, 102, [](const TMessageContext&, TMessageView& message) {
    if (TrafficManage) TrafficManage->RevSceneVehicles(message);
  });
  struct TRemoved {
    int32_t OwnerId = 0;
    uint16_t ItemId = 0;
    void Read(TMessageView& m) {
      OwnerId = m.ReadLong();
      ItemId = m.ReadWord();
    }
  };
  RegisterPetsAndVehiclesHandler(connect, 22,
                                 Decoded<TRemoved>([](const TMessageContext&, const TRemoved& f) {
                                   if (TrafficManage)
                                     TrafficManage->RevRemoved(f.OwnerId, f.ItemId);
                                 }));
}

#include "hud/CH_TrafficManage.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "characters/FNpcManage.h"
#include "characters/FigureDataMessages.h"
#include "characters/FigureNeighbours.h"
#include "characters/SceneMessages.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/AC_Item.h"
#include "items/DZ_ThingManage.h"
#include "items/ItemRuleNeighbours.h"
#include "net/DZ_Connect.h"
#include "shell/CreationTable.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_Reset.h"
#include "support/big5_literal.h"
#include "world/CY_Map.h"
#include "world/GameFunctions.h"
#include "world/NJ_TrafficData.h"

CH_TTrafficManage* TrafficManage = nullptr;

namespace {

constexpr uint8_t kItemMajor = 23;
constexpr uint8_t kVehicleMajor = 15;
constexpr size_t kSceneVehicleRecord = 16;
constexpr size_t kSceneRiderRecord = 6;
constexpr int32_t kNoticeMs = 2000;
constexpr uint8_t kStandGroup = 8;
constexpr uint8_t kRideGroup = 18;
constexpr uint8_t kSitGroupStep = 28;  // seated riders: group 46

// The bag slot's vehicle state: 0 in the bag, 1 put out, 2 ridden.
uint8_t* BagVehicleState(int bagSlot) {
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
  const int64_t x = g_Player->PosX / 20 + 1;
  const int64_t y = g_Player->PosY / 20 + 1;
  if (x < 1 || y < 1 || x > Map->GridColumns || y > Map->GridRows) return false;
  return Map->WalkGrid[static_cast<size_t>(x)][static_cast<size_t>(y)] != 0;
}

// Scenes where no vehicle may be put out, beyond the bag's own scene checks.
bool SceneForbidsVehicles() {
  if (g_Player == nullptr) return false;
  const uint16_t scene = g_Player->SceneId;
  return IsRestrictedSceneC(scene) || Ask(FigureNeighbours.IsSiegeScene, false, scene) ||
         scene == 12064 || scene == 12065 || scene == 12766 || IsRestrictedSceneB(scene) ||
         IsRestrictedSceneA(scene);
}

// A mini-game holds the mouse, as it does for the scene's left click.
bool GameModeBlocks() {
  return Ask(FigureNeighbours.MiniGame, 0) == 1;
}

void Notice(const std::string& text) {
  if (Re_TalkMsgFormPlus_1) Re_TalkMsgFormPlus_1->ShowMessage(text, kNoticeMs, false, false);
}

bool IsVehicleItem(uint16_t itemId) {
  return FItem != nullptr && FItem->GetCategory(itemId) == kVehicleItemCategory;
}

// The figure's own vehicle object, made when it has none.
CH_TTrafficTool& VehicleObjectOf(THuman& figure) {
  auto* vehicle = dynamic_cast<CH_TTrafficTool*>(figure.Vehicle.get());
  if (!vehicle) {
    figure.Vehicle = std::make_unique<CH_TTrafficTool>(0);
    vehicle = static_cast<CH_TTrafficTool*>(figure.Vehicle.get());
  }
  return *vehicle;
}

// A member of the leader's team in the scene: the local player or a scene figure.
TBasePlayer* TeamMember(const TBasePlayer& leader, int n) {
  const int32_t id = leader.TeamMembers[static_cast<size_t>(n)].Id;
  return id == 0 ? nullptr : FindFigureById(id);
}

void PutDown(TBasePlayer& member) {
  member.SeatKind = 0;
  member.VehicleState = 0;
  member.Shadow = 1;
  member.SetPose(kStandGroup);
  member.VehicleItem = 0;
  member.Vehicle.reset();
}

// Places a vehicle or a rider of a record on its figure; the record's figure must be here.
void MountRecord(int32_t playerId, uint16_t itemId) {
  TBasePlayer* figure = FindFigureById(playerId);
  if (!figure) return;
  CH_TTrafficTool& vehicle = VehicleObjectOf(*figure);
  vehicle.VehicleState = 2;
  figure->VehicleState = 2;
  vehicle.SetVehicle(playerId, itemId);
  vehicle.MountPlayer(*figure);
  vehicle.ObjectNo = figure->ObjectNo;
  figure->VehicleItem = itemId;
}

TItemRecord ItemRecordOf(uint16_t itemId) {
  if (FItem == nullptr || FItem->IndexOfId(itemId) == 0) return {};
  return FItem->Record(FItem->IndexOfId(itemId));
}

bool IsPlayerId(int32_t id) {
  return id >= 1 && id <= kLastPlayerId;
}

// The vehicle a figure sits in; null when it rides none.
const CH_TTrafficTool* RiddenVehicle(const THuman& figure) {
  if (figure.VehicleState != 2) return nullptr;
  return dynamic_cast<const CH_TTrafficTool*>(figure.Vehicle.get());
}

}  // namespace

double VehicleWearLimit(uint8_t grade) {
  return std::ceil(std::pow(grade, 1.3)) * 1800.0;
}

bool VehicleBroken(int32_t wear, uint8_t grade) {
  return wear >= VehicleWearLimit(grade);
}

bool VehicleSeatOf(const THuman& figure, int32_t& x, int32_t& y) {
  const CH_TTrafficTool* vehicle = RiddenVehicle(figure);
  if (!vehicle) return false;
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
  Id = static_cast<int32_t>(itemId);
  OwnerId = ownerId;
  VehicleKind = GetTrafficKindOfItem(itemId);
  const uint8_t kind = VehicleKind;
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
  if (kind == 1 || kind == 2) SmallVehicle = 0;
  if (kind >= 3 && kind <= 21) SmallVehicle = 1;
  Kind = kKindVehicle;
  LookNumber = ItemRecordOf(itemId).FigureWords[0];
  Seats = GetTrafficCapacity(kind);
  SpeedAdd = GetTrafficSpeedAdd(kind);
  WayKind = GetTrafficWayKind(kind);
}

void CH_TTrafficTool::MountPlayer(TBasePlayer& figure) {
  figure.SetPose(static_cast<uint8_t>(
      kRideGroup + (GetTrafficRiderPose(VehicleKind) == kTrafficSit ? kSitGroupStep : 0)));
  figure.VehicleState = 2;
  if (figure.SeatKind == 0) figure.SeatKind = 1;
  if (figure.TeamRole == 1) SeatTeam(figure);
}

void CH_TTrafficTool::SeatTeam(TBasePlayer& leader) {
  const int count = std::min<int>(leader.TeamCount, kTeamMembers);
  for (int n = 1; n <= count; ++n) {
    TBasePlayer* member = TeamMember(leader, n);
    if (!member || member == &leader) continue;
    if (n >= Seats || n > kTrafficSeats - 1) {
      PutDown(*member);
      PassengerId = 0;
      continue;
    }
    member->SeatKind = static_cast<uint8_t>(n + 1);
    member->VehicleState = 2;
    member->VehicleItem = static_cast<uint16_t>(Id);
    PassengerId = member->Id;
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

void CH_TTrafficTool::Dismount(TBasePlayer& figure) {
  figure.VehicleState = 0;
  figure.SeatKind = 0;
  figure.SetPose(kStandGroup);
  figure.VehicleItem = 0;
  figure.TargetX = figure.PosX;
  figure.TargetY = figure.PosY;
  figure.Shadow = 1;
  if (figure.TeamRole == 1) DismountTeam(figure);
}

void CH_TTrafficTool::DismountTeam(TBasePlayer& leader) {
  const int count = std::min<int>(leader.TeamCount, kTeamMembers);
  for (int n = 1; n <= count; ++n) {
    TBasePlayer* member = TeamMember(leader, n);
    if (member && member != &leader) PutDown(*member);
  }
  PassengerId = 0;
}

CH_TTrafficManage::CH_TTrafficManage() {
  Reset();
}

void CH_TTrafficManage::Reset() {
  for (int slot = 0; slot <= kVehicleSlots; ++slot)
    Vehicles[slot] = std::make_unique<CH_TTrafficTool>(0);
  PlacedCount = 0;
  PendingBagSlot = 0;
  PendingItemId = 0;
  SelectedSlot = 0;
}

bool CH_TTrafficManage::PlaceVehicle(int slot, int32_t ownerId, uint16_t itemId, int32_t mapX,
                                     int32_t mapY, uint8_t ownerBagSlot) {
  if (slot < 1 || slot > kVehicleSlots || PlacedCount >= kVehicleSlots) return false;
  ++PlacedCount;
  CH_TTrafficTool& vehicle = *Vehicles[slot];
  vehicle.Slot = static_cast<uint8_t>(slot);
  vehicle.Placed = 1;
  vehicle.SetVehicle(ownerId, itemId);
  vehicle.ObjectNo = kVehicleObjectBias + slot;
  vehicle.MapX = mapX;
  vehicle.MapY = mapY;
  vehicle.VehicleState = 1;
  vehicle.OwnerBagSlot = ownerBagSlot;
  return true;
}

void CH_TTrafficManage::RemoveVehicle(int32_t ownerId, uint16_t itemId) {
  const int slot = FindVehicle(ownerId, itemId);
  if (slot < 1 || PlacedCount == 0) return;
  CH_TTrafficTool& vehicle = *Vehicles[slot];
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

int CH_TTrafficManage::FindFreeSlot() const {
  for (int slot = 1; slot <= kVehicleSlots; ++slot)
    if (Vehicles[slot]->Placed == 0 && Vehicles[slot]->OwnerId == 0) return slot;
  return 0;
}

int CH_TTrafficManage::FindVehicle(int32_t ownerId, uint16_t itemId) const {
  if (!IsPlayerId(ownerId)) return 0;
  for (int slot = 1; slot <= kVehicleSlots; ++slot)
    if (Vehicles[slot]->Id == itemId && Vehicles[slot]->OwnerId == ownerId) return slot;
  return 0;
}

bool CH_TTrafficManage::HasPlacedVehicle(int32_t ownerId, uint16_t itemId) const {
  const uint16_t paired = ItemRecordOf(itemId).LinkedItem;
  for (int slot = 1; slot <= kVehicleSlots; ++slot) {
    const CH_TTrafficTool& vehicle = *Vehicles[slot];
    if (vehicle.Placed == 0 || vehicle.OwnerId != ownerId) continue;
    if (vehicle.Id == itemId || (paired != 0 && vehicle.Id == paired)) return true;
  }
  return false;
}

CH_TTrafficTool* CH_TTrafficManage::PlacedIn(int slot) const {
  if (slot < 1 || slot > kVehicleSlots || Vehicles[slot]->Placed == 0) return nullptr;
  return Vehicles[slot].get();
}

void CH_TTrafficManage::BoardVehicle(int32_t playerId, uint16_t itemId, uint8_t bagSlot) {
  if (!IsVehicleItem(itemId)) return;
  MountRecord(playerId, itemId);
  if (IsLocalPlayer(playerId) && PlayerStores != nullptr) {
    for (int slot = 1; slot <= kBagSlots; ++slot) {
      uint8_t& state = *BagVehicleState(slot);
      if (slot == bagSlot && IsVehicleItem(PlayerStores->Bag[slot].ItemId))
        state = 2;
      else if (state == 2)
        state = 0;
    }
  }
  if (FindFigureById(playerId)) RemoveVehicle(playerId, itemId);
}

void CH_TTrafficManage::LeaveVehicle(const TPlayer& player) {
  if (PlayerStores == nullptr) return;
  int ridden = 0;
  for (int slot = 1; slot <= kBagSlots && ridden == 0; ++slot)
    if (*BagVehicleState(slot) == 2) ridden = slot;
  if (ridden == 0) return;
  if (PlacedCount >= kVehicleSlots) return Notice("此場景已放滿"_b5);
  if (HasPlacedVehicle(player.Id, player.VehicleItem)) return Notice("玩家已放相同交通工具"_b5);
  PendingBagSlot = static_cast<uint8_t>(ridden);
  PendingItemId = player.VehicleItem;
  if (FConnect) FConnect->SedMessage(kVehicleMajor, 8, 0);
}

void CH_TTrafficManage::RightClickVehicle() {
  if (g_HumManage == nullptr || g_HumManage->Pointed.Flag == 0) return;
  g_HumManage->ClearFigureHighlights();
  for (int slot = 1; slot <= kVehicleSlots; ++slot) Vehicles[slot]->Highlighted = 0;
  if (GameModeBlocks()) return;
  g_HumManage->SetSelectedObject(g_HumManage->Pointed.Number);
  const TPickedObject& selected = g_HumManage->Selected;
  if (selected.Kind != kObjectVehicle) return;
  SelectedSlot = static_cast<uint8_t>(selected.Index);
  if (CH_TTrafficTool* vehicle = PlacedIn(SelectedSlot)) RecallRequest(*vehicle);
}

void CH_TTrafficManage::RecallRequest(CH_TTrafficTool& vehicle) {
  if (GameModeBlocks()) return;
  vehicle.Highlighted = 1;
  if (g_HumManage == nullptr || g_HumManage->Selected.Kind != kObjectVehicle) return;
  const CH_TTrafficTool* selected = PlacedIn(SelectedSlot);
  if (!selected) return;
  PendingBagSlot = selected->OwnerBagSlot;
  PendingItemId = static_cast<uint16_t>(selected->Id);
  if (FConnect) FConnect->SedMessage(kVehicleMajor, 10, 0);
}

void CH_TTrafficManage::RevLeft(uint8_t bagSlot, int32_t playerId) {
  TBasePlayer* figure = FindFigureById(playerId);
  if (!figure) return;
  if (IsLocalPlayer(playerId))
    if (uint8_t* state = BagVehicleState(bagSlot)) *state = 0;
  if (auto* vehicle = dynamic_cast<CH_TTrafficTool*>(figure->Vehicle.get()))
    vehicle->Dismount(*figure);
  else
    PutDown(*figure);
  figure->Vehicle.reset();
}

void CH_TTrafficManage::RevPlaced(uint8_t ownerBagSlot, int32_t ownerId, uint16_t itemId,
                                  int32_t mapX, int32_t mapY) {
  const int slot = FindFreeSlot();
  if (slot == 0 || !TThingStore<kBagSlots>::Holds(ownerBagSlot)) return;
  if (!IsPlayerId(ownerId) && !IsVehicleItem(itemId)) return;
  if (!PlaceVehicle(slot, ownerId, itemId, mapX, mapY, ownerBagSlot)) return;
  if (!IsLocalPlayer(ownerId)) return;
  if (uint8_t* state = BagVehicleState(ownerBagSlot)) *state = 1;
}

void CH_TTrafficManage::RevRecalled(uint8_t bagSlot) {
  if (!TThingStore<kBagSlots>::Holds(bagSlot) || PlayerStores == nullptr || g_Player == nullptr)
    return;
  *BagVehicleState(bagSlot) = 0;
  Notice("交通工具回收完畢"_b5);
  RemoveVehicle(g_Player->Id, PlayerStores->Bag[bagSlot].ItemId);
}

void CH_TTrafficManage::RevWear(uint8_t bagSlot, int32_t playerId, int32_t wear, uint16_t second) {
  if (g_Player == nullptr || playerId != g_Player->Id || g_Player->VehicleState != 2) return;
  if (!TThingStore<kBagSlots>::Holds(bagSlot) || PlayerStores == nullptr) return;
  TThing& thing = PlayerStores->Bag[bagSlot];
  // The ridden slot is the one holding the vehicle item the player rides.
  if (!IsVehicleItem(thing.ItemId) || *BagVehicleState(bagSlot) != 2) return;
  const double limit = VehicleWearLimit(FItem->GetGrade(thing.ItemId));
  const double kept = std::min<double>(std::max(wear, 0), limit);
  thing.Attr6 = static_cast<uint32_t>(kept);
  thing.Attr8 = second;
}

void CH_TTrafficManage::RevSceneRiders(TMessageView& message) {
  const std::string_view rest = message.ReadRest();
  for (size_t at = 0; at + kSceneRiderRecord <= rest.size(); at += kSceneRiderRecord) {
    const TMessageView record(rest.substr(at, kSceneRiderRecord));
    MountRecord(record.Long(1), record.Word(5));
  }
}

void CH_TTrafficManage::RevSceneVehicles(TMessageView& message) {
  PlacedCount = 0;
  // Records follow the sub-code; a cut last record is no record.
  const std::string_view rest = message.ReadRest();
  for (size_t at = 0; at + kSceneVehicleRecord <= rest.size(); at += kSceneVehicleRecord) {
    const TMessageView record(rest.substr(at, kSceneVehicleRecord));
    const uint8_t slot = record.Byte(1);
    if (slot < 1 || slot > kVehicleSlots) continue;
    PlaceVehicle(slot, record.Long(2), record.Word(6), record.Long(8), record.Long(12),
                 record.Byte(16));
  }
}

void CH_TTrafficManage::RevRemoved(int32_t ownerId, uint16_t itemId) {
  if (IsPlayerId(ownerId)) RemoveVehicle(ownerId, itemId);
}

void InstallTrafficManage() {
  auto owned = RegisterCreationInstance<CH_TTrafficManage>(21, "TrafficManage", TrafficManage);
  ResetSteps.Add(TResetStep::kVehicleManager, [owned] {
    if (!*owned) return;
    TrafficManage = nullptr;
    *owned = std::make_unique<CH_TTrafficManage>();
    TrafficManage = owned->get();
  });
  SceneNeighbours.ResetVehicles = [] {
    if (TrafficManage) TrafficManage->Reset();
  };
  FigureNeighbours.PlacedVehicle = [](int slot) -> THuman* {
    return TrafficManage ? TrafficManage->PlacedIn(slot) : nullptr;
  };
  FigureNeighbours.SetVehicleIndex = [](uint8_t index) {
    if (TrafficManage) TrafficManage->SelectedSlot = index;
  };
  FigureNeighbours.VehicleKind = [](const THuman& figure) -> uint8_t {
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
    TrafficManage->PendingBagSlot = slot;
    TrafficManage->PendingItemId = PlayerStores->Bag[slot].ItemId;
    if (FConnect) FConnect->SedMessage(kVehicleMajor, 9, 0);
  };
  // A vehicle cell used again recalls its vehicle.
  rules.UseVehicleItem = [](uint8_t slot, uint16_t itemId) {
    if (!TrafficManage) return;
    TrafficManage->PendingBagSlot = slot;
    TrafficManage->PendingItemId = itemId;
    if (FConnect) FConnect->SedMessage(kVehicleMajor, 10, 0);
  };
  FigureNeighbours.VehicleShadowKind = [](uint8_t kind) { return GetTrafficShadow(kind); };
  FigureNeighbours.VehicleAdjust = [](uint8_t kind) -> int32_t { return GetTrafficAdjust(kind); };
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
    const CH_TTrafficTool* vehicle =
        TrafficManage ? TrafficManage->PlacedIn(TrafficManage->SelectedSlot) : nullptr;
    if (!vehicle) return false;
    m.Byte(vehicle->OwnerBagSlot);
    m.Word(static_cast<uint16_t>(vehicle->Id));
    return true;
  });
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
    void Read(TMessageView& m) {
      BagSlot = m.ReadByte();
      OwnerId = m.ReadLong();
      ItemId = m.ReadWord();
      MapX = m.ReadLong();
      MapY = m.ReadLong();
    }
  };
  for (const uint8_t sub : {12, 18}) {
    RegisterPetsAndVehiclesHandler(
        connect, sub, Decoded<TPlaced>([](const TMessageContext&, const TPlaced& f) {
          if (TrafficManage)
            TrafficManage->RevPlaced(f.BagSlot, f.OwnerId, f.ItemId, f.MapX, f.MapY);
        }));
  }
  struct TRecalled {
    uint8_t BagSlot = 0;
    void Read(TMessageView& m) { BagSlot = m.ReadByte(); }
  };
  RegisterPetsAndVehiclesHandler(connect, 13,
                                 Decoded<TRecalled>([](const TMessageContext&, const TRecalled& f) {
                                   if (TrafficManage) TrafficManage->RevRecalled(f.BagSlot);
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

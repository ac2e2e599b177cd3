#include "hud/CH_TrafficManage.h"

#include <cmath>
#include <string_view>

#include "characters/FigureDataMessages.h"
#include "characters/FigureNeighbours.h"
#include "characters/SceneMessages.h"
#include "items/AC_Item.h"
#include "net/DZ_Connect.h"
#include "shell/CreationTable.h"
#include "shell/DZ_Reset.h"
#include "world/NJ_TrafficData.h"

CH_TTrafficManage* TrafficManage = nullptr;

namespace {

constexpr uint8_t kItemMajor = 23;
constexpr uint8_t kVehicleMajor = 15;
constexpr size_t kSceneVehicleRecord = 16;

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
  FigureNeighbours.VehicleShadowKind = [](uint8_t kind) { return GetTrafficShadow(kind); };
  FigureNeighbours.VehicleAdjust = [](uint8_t kind) -> int32_t { return GetTrafficAdjust(kind); };
}

void InstallVehicleSceneMessages(TFConnect& connect) {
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
  connect.RegisterHandler(kVehicleMajor, 22,
                          Decoded<TRemoved>([](const TMessageContext&, const TRemoved& f) {
                            if (TrafficManage) TrafficManage->RevRemoved(f.OwnerId, f.ItemId);
                          }));
}

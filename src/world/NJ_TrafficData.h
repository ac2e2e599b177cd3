#pragma once
// Vehicle settings: kinds 1..22 are built in, kinds from 23 on are the records of
// Data\TrafficSetting.txt (kind = 22 + record number). The settings are read once at start-up
// and only looked up afterwards: seats, way kind, speed, shadow, drawing adjustment, repair
// cost, the item-to-kind table and where each rider sits.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "support/geometry.h"

inline constexpr uint8_t kBuiltInTrafficKinds = 22;
// Records a one-byte kind reaches (23..255).
inline constexpr int kReachableTrafficRecords = 255 - kBuiltInTrafficKinds;
inline constexpr int kTrafficSeats = 4;

// Offsets of seats 1..4, axis 0 (x) and 1 (y), body types 1..4, directions 0..7; index 0 of
// seat and body stays zero.
using TSitPosAdj = std::array<std::array<std::array<std::array<int32_t, 8>, 5>, 2>, 5>;

struct rTrafficSetting {
  uint16_t TrafficID = 0;            // the vehicle item kept in the bag
  uint16_t TrafficCapsuleID = 0;     // its capsule item
  uint16_t TrafficExchangeItem = 0;  // an item the item table maps to TrafficID
  uint8_t TrafficWayKind = 0;
  uint16_t FixTrafficCost = 0;
  uint8_t TrafficCapacity = 0;  // seat 1 the driver
  double TrafficSpeedAdd = 0;   // pixels per millisecond added to the rider's speed
  uint8_t TrafficAdjust = 0;
  uint8_t TrafficShadow = 0;  // 0 the ordinary figure shadow, 1 the large one
  uint8_t MaskPic = 0;        // 1: the vehicle draws its mask over the riders
  uint8_t ShowHum = 0;
  uint8_t TrafficSpecialKind = 0;
  uint8_t TrafficShowOrder = 0;
  uint8_t RiderPose = 0;  // 1 "Ride", 0 "Sit"
};

struct TTrafficSettingData {
  uint16_t Count = 0;
  std::vector<rTrafficSetting> Records{1};  // record 0 stays empty; 1..Count the file's
  // Seat offsets of records 1..min(Count, 233): no kind reaches a later record, so a file
  // declaring thousands of vehicles costs no seat tables for them.
  std::vector<TSitPosAdj> SitPosAdj{1};
  // Record n (1..Count); an empty record outside.
  rTrafficSetting Record(int n) const;
};

extern TTrafficSettingData rTrafficSettingData;

// Rider pose of a kind.
inline constexpr uint8_t kTrafficRide = 1;
inline constexpr uint8_t kTrafficSit = 0;

// Reads Data\TrafficSetting.txt; without the file nothing changes. Errors show their
// numbered text in the plain message box or go to the error log, and end the reading.
void LoadTrafficSetting();
// The same on the file's bytes.
void LoadTrafficSettingText(std::string_view text);
void ClearTrafficSettingDatas();
// Seat line `seatLine` (1-based) of record `record`.
void SetSitPosAdj(std::string_view line, int record, int seatLine);
// Where a rider of `bodyType` in `frameCode` on `seat` of a vehicle of `kind` at (baseX,
// baseY) sits; the base point where no offset applies.
TPoint GetTrafficRiderPos(int bodyType, int frameCode, int seat, uint8_t kind, int32_t baseX,
                          int32_t baseY);

// Vehicle kind of a vehicle or capsule item: the built-in table for 48001..48043, else the
// first file record whose vehicle or capsule item it is (22 + its number); 0 when none.
uint8_t GetTrafficKindOfItem(uint16_t itemId);
// Number of the first file record whose exchange item it is; 0 when none.
uint16_t GetTrafficOfExchangeItem(uint16_t itemId);
// Lookups by kind: kinds up to 22 built in, a later kind its file record; 0 for kind 0 and
// for a kind beyond the records read.
uint8_t GetTrafficWayKind(uint8_t kind);
uint16_t GetFixTrafficCost(uint8_t kind);
uint8_t GetTrafficCapacity(uint8_t kind);
double GetTrafficSpeedAdd(uint8_t kind);
uint8_t GetTrafficShadow(uint8_t kind);
uint8_t GetTrafficAdjust(uint8_t kind);
uint8_t GetTrafficRiderPose(uint8_t kind);
// The file record's mask flag; built-in kinds answer 0.
uint8_t GetTrafficMaskPic(uint8_t kind);
// The order in which a file vehicle seats its riders (the record's show-order byte, the
// layout the passenger drawing reads); built-in kinds answer 0.
uint8_t GetTrafficSeatLayout(uint8_t kind);

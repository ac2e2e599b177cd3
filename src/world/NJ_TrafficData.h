#pragma once
// Vehicle settings: kinds 1..22 are built in, kinds from 23 on are the records of
// Data\TrafficSetting.txt (kind = 22 + record number). Here so far: the item-to-kind table of
// the built-in vehicles and the store of file records, which stays empty until the settings
// file is read.
#include <cstdint>
#include <vector>

struct rTrafficSetting {
  uint16_t TrafficID = 0;            // the vehicle item kept in the bag
  uint16_t TrafficCapsuleID = 0;     // its capsule item
  uint16_t TrafficExchangeItem = 0;  // an item the item table maps to TrafficID
};

struct TTrafficSettingData {
  uint16_t Count = 0;
  std::vector<rTrafficSetting> Records{1};  // record 0 stays empty; 1..Count the file's
  // Record n (1..Count); an empty record outside.
  rTrafficSetting Record(int n) const;
};

extern TTrafficSettingData rTrafficSettingData;

inline constexpr uint8_t kBuiltInTrafficKinds = 22;

// Vehicle kind of a vehicle or capsule item: the built-in table for 48001..48043, else the
// first file record whose vehicle or capsule item it is (22 + its number); 0 when none.
uint8_t GetTrafficKindOfItem(uint16_t itemId);
// Number of the first file record whose exchange item it is; 0 when none.
uint16_t GetTrafficOfExchangeItem(uint16_t itemId);

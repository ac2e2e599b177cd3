#include "world/NJ_TrafficData.h"

#include <gtest/gtest.h>

namespace {

TEST(TrafficDataTest, BuiltInVehicleItems) {
  struct Case {
    uint16_t item;
    uint8_t kind;
  } cases[] = {{48001, 6}, {48007, 1},  {48010, 4},  {48016, 4},  {48015, 15},
               {48025, 1}, {48033, 16}, {48035, 18}, {48036, 18}, {48043, 22},
               {48000, 0}, {48044, 0},  {0, 0}};
  for (const Case& c : cases) EXPECT_EQ(GetTrafficKindOfItem(c.item), c.kind) << c.item;
}

TEST(TrafficDataTest, WithoutTheSettingsFileNoRecordAnswers) {
  EXPECT_EQ(rTrafficSettingData.Count, 0);
  EXPECT_EQ(GetTrafficOfExchangeItem(30045), 0);
  EXPECT_EQ(GetTrafficOfExchangeItem(0), 0);
  EXPECT_EQ(GetTrafficKindOfItem(50000), 0);
  EXPECT_EQ(rTrafficSettingData.Record(1).TrafficID, 0);
}

TEST(TrafficDataTest, FileRecordsAnswerAfterTheBuiltInTable) {
  const TTrafficSettingData saved = rTrafficSettingData;
  rTrafficSettingData.Count = 2;
  rTrafficSettingData.Records = {{}, {50001, 50002, 50003}, {50004, 50001, 50005}};
  EXPECT_EQ(GetTrafficKindOfItem(50001), 23);  // the lower record number wins
  EXPECT_EQ(GetTrafficKindOfItem(50004), 24);
  EXPECT_EQ(GetTrafficOfExchangeItem(50005), 2);
  rTrafficSettingData.Count = 3;  // a count beyond the records reads empty records
  EXPECT_EQ(rTrafficSettingData.Record(3).TrafficID, 0);
  rTrafficSettingData = saved;
}

}  // namespace

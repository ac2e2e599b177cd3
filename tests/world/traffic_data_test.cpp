/*
 * Tests the vehicle data: the kinds 1 to 22 built into the program and further ones read from
 * TrafficSetting.txt, numbered on from 23. The lookups take an item or a kind and answer from the
 * built-in tables or from the shared store rTrafficSettingData, whose records count from 1, so
 * record n is kind 22 + n. Loading works through the text in order: MaxTrafficTool sets the number
 * of vehicles, and TrafficCapacity has to come before the seat blocks. Faults show up as message
 * boxes or in the log, and the edge cases check both besides the values.
 */
#include "world/NJ_TrafficData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/data_table_fixture.h"
#include "datwriters/traffic_setting_writer.h"
#include "support/big5_literal.h"

namespace traffic_data_test {

namespace {

using datwriters::TrafficKeyBlock;
using datwriters::TrafficSeatBlock;

// The number tells which check failed, for example 1 for a second count and 9 for a way kind of
// 256.
std::string FileError(int number) {
  return std::string(" <讀TrafficSetting.txt檔錯誤 "_b5) + std::to_string(number) + ">";
}
const std::string kPoseError = " <讀TrafficSetting.txt檔姿勢錯誤 0>"_b5;
const std::string kSeatError = " <SetSitPosAdj乘員數錯誤 0>"_b5;

class TrafficDataTest : public testing_support::DataTableTest {
 protected:
  // The store is global and would otherwise carry its vehicles into the next test.
  ~TrafficDataTest() override { ClearTrafficSettingDatas(); }
};

// Items 48000 and 48044, just outside the numbers tried here, give kind 0, which means no vehicle.
TEST_F(TrafficDataTest, BuiltInVehicleItems) {
  struct Case {
    uint16_t item;
    uint8_t kind;
  } cases[] = {{48001, 6}, {48007, 1},  {48010, 4},  {48016, 4},  {48015, 15},
               {48025, 1}, {48033, 16}, {48035, 18}, {48036, 18}, {48043, 22},
               {48000, 0}, {48044, 0},  {0, 0}};
  for (const Case& c : cases) EXPECT_EQ(GetTrafficKindOfItem(c.item), c.kind) << c.item;
}

// Kinds 0 and 23 lie on either side of the built-in range; with no file loaded both answer zero
// and the sitting pose.
TEST_F(TrafficDataTest, BuiltInKindsAnswerFromTheirTables) {
  struct Case {
    uint8_t kind, way, seats, adjust, shadow, pose;
    uint16_t cost;
    double speed;
  } cases[] = {
      {0, 0, 0, 0, 0, kTrafficSit, 0, 0},       {1, 1, 2, 68, 0, kTrafficRide, 4, 0.03},
      {6, 3, 1, 0, 1, kTrafficSit, 4, 0.02},    {10, 2, 4, 68, 0, kTrafficSit, 4, 0.04},
      {13, 3, 1, 0, 1, kTrafficRide, 25, 0.06}, {15, 2, 1, 68, 0, kTrafficSit, 0, 0},
      {22, 3, 1, 0, 1, kTrafficSit, 4, 0.02},   {23, 0, 0, 0, 0, kTrafficSit, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetTrafficWayKind(c.kind), c.way) << int{c.kind};
    EXPECT_EQ(GetTrafficCapacity(c.kind), c.seats) << int{c.kind};
    EXPECT_EQ(GetTrafficAdjust(c.kind), c.adjust) << int{c.kind};
    EXPECT_EQ(GetTrafficShadow(c.kind), c.shadow) << int{c.kind};
    EXPECT_EQ(GetTrafficRiderPose(c.kind), c.pose) << int{c.kind};
    EXPECT_EQ(GetFixTrafficCost(c.kind), c.cost) << int{c.kind};
    EXPECT_DOUBLE_EQ(GetTrafficSpeedAdd(c.kind), c.speed) << int{c.kind};
  }
}

// The frame number carries the direction: a riding figure has frames 18 to 25, a sitting one 46 to
// 53, and the direction is the frame less the first of its group. Frame 25 of kind 1 is thus
// direction 7, while 26 would be index 8 and is refused. The offset found is added to the base
// point (100, 200): body 2 at frame 19 gets (+5, -2). Where there is no entry the base point comes
// back unchanged.
TEST_F(TrafficDataTest, BuiltInSeats) {
  struct Case {
    int body, frame, seat;
    uint8_t kind;
    int x, y;
  } cases[] = {
      {1, 18, 1, 1, 100, 205},   // kind 1 rides: direction 0 of the driver
      {2, 19, 1, 1, 105, 198},   // direction 1, body 2
      {4, 25, 2, 1, 75, 207},    // passenger, direction 7
      {3, 22, 4, 1, 100, 200},   // seats 2..4 share the passenger table
      {1, 8, 1, 1, 100, 200},    // a standing figure keeps the base point
      {1, 46, 1, 11, 85, 215},   // kind 11 sits: the driver's own row
      {4, 53, 1, 11, 95, 210},   // every body type alike
      {1, 46, 3, 10, 100, 200},  // kind 10 has no tables
      {1, 46, 1, 6, 100, 200},   // zero tables
      {0, 18, 1, 1, 100, 200},   // an NPC look reads row 0
      {5, 18, 1, 1, 100, 200},   // beyond the rows
      {-1, 18, 1, 1, 100, 200},  //
      {1, 18, 0, 1, 100, 200},   // no seat 0
      {1, 18, 5, 1, 100, 200},   // nor 5
      {1, 26, 1, 1, 100, 200},   // an index past 8
      {1, 46, 1, 0, 100, 200},   // no vehicle
  };
  for (const Case& c : cases) {
    const TPoint at = GetTrafficRiderPos(c.body, c.frame, c.seat, c.kind, 100, 200);
    EXPECT_EQ(at.X, c.x) << c.body << " " << c.frame << " " << c.seat << " " << int{c.kind};
    EXPECT_EQ(at.Y, c.y) << c.body << " " << c.frame << " " << c.seat << " " << int{c.kind};
  }
}

// A missing file is no error: no box appears, and vehicles loaded earlier stay in the store.
TEST_F(TrafficDataTest, WithoutTheFileNothingChanges) {
  LoadTrafficSetting();
  EXPECT_EQ(rTrafficSettingData.Count, 0);
  EXPECT_EQ(GetTrafficKindOfItem(datwriters::kSampleCartItem), 0);
  EXPECT_EQ(GetTrafficOfExchangeItem(0), 0);

  WriteData("TrafficSetting.txt", datwriters::SampleTrafficSettingFile());
  LoadTrafficSetting();
  ASSERT_EQ(rTrafficSettingData.Count, 2);
  std::filesystem::remove(folder_.path() / "Data" / "TrafficSetting.txt");
  LoadTrafficSetting();
  EXPECT_EQ(rTrafficSettingData.Count, 2);
  EXPECT_TRUE(boxes_.texts.empty());
}

TEST_F(TrafficDataTest, TheSampleFileReadsBackWhole) {
  // Written with other capitals than the loader's usual name, so finding the file must not depend
  // on case.
  WriteData("trafficsetting.TXT", datwriters::SampleTrafficSettingFile());
  LoadTrafficSetting();
  EXPECT_TRUE(boxes_.texts.empty());
  ASSERT_EQ(rTrafficSettingData.Count, 2);
  const auto vehicles = datwriters::SampleTrafficVehicles();
  for (int n = 1; n <= 2; ++n) {
    // The vector counts from 0 and the records from 1.
    const rTrafficSetting want = vehicles[n - 1].Record;
    const rTrafficSetting got = rTrafficSettingData.Record(n);
    EXPECT_EQ(got.TrafficID, want.TrafficID);
    EXPECT_EQ(got.TrafficCapsuleID, want.TrafficCapsuleID);
    EXPECT_EQ(got.TrafficExchangeItem, want.TrafficExchangeItem);
    EXPECT_EQ(got.TrafficWayKind, want.TrafficWayKind);
    EXPECT_EQ(got.FixTrafficCost, want.FixTrafficCost);
    EXPECT_EQ(got.TrafficCapacity, want.TrafficCapacity);
    EXPECT_DOUBLE_EQ(got.TrafficSpeedAdd, want.TrafficSpeedAdd);
    EXPECT_EQ(got.TrafficAdjust, want.TrafficAdjust);
    EXPECT_EQ(got.TrafficShadow, want.TrafficShadow);
    EXPECT_EQ(got.MaskPic, want.MaskPic);
    EXPECT_EQ(got.RiderPose, want.RiderPose);
    EXPECT_EQ(rTrafficSettingData.SitPosAdj[n], vehicles[n - 1].Seats);
  }
  EXPECT_EQ(GetTrafficKindOfItem(datwriters::kSampleCartItem), 23);
  EXPECT_EQ(GetTrafficKindOfItem(datwriters::kSampleGliderCapsule), 24);
  // This lookup gives the record number, 2, where GetTrafficKindOfItem gives the kind, 22 + 2 =
  // 24.
  EXPECT_EQ(GetTrafficOfExchangeItem(48206), 2);
  EXPECT_EQ(GetTrafficRiderPose(24), kTrafficRide);
  EXPECT_EQ(GetTrafficMaskPic(24), 1);
  EXPECT_EQ(GetTrafficWayKind(25), 0);  // beyond the records
  // The cart sits its riders (group 46): seat 2, body 3, direction 2.
  const TPoint at = GetTrafficRiderPos(3, 48, 2, 23, 100, 200);
  // Frame 48 less 46 is direction 2, and the sample's offset there is (20, -12).
  EXPECT_EQ(at.X, 120);
  EXPECT_EQ(at.Y, 188);
  // The glider is ridden (group 18); a body type outside 1..4 gets no offset.
  EXPECT_EQ(GetTrafficRiderPos(2, 20, 1, 24, 0, 0).Y, -28);
  EXPECT_EQ(GetTrafficRiderPos(0, 20, 1, 24, 7, 9).X, 7);
}

// Three vehicles with their capacities: the start most cases share.
std::string Header(std::vector<std::string> capacities = {"1", "2", "1"}) {
  // The capacities belong to the shared start because seat blocks are not taken until the number
  // of seats is known.
  return TrafficKeyBlock("MaxTrafficTool", {std::to_string(capacities.size())}) +
         TrafficKeyBlock("TrafficCapacity", capacities);
}

// The texts are loaded one after another without clearing the store between them. A load starts
// from nothing, as the second case shows by finding 0 vehicles where the first left 2. When one
// number is the capsule of one vehicle and the item of another, the lower record answers: 60 gives
// kind 23, not 24.
TEST_F(TrafficDataTest, EdgesOfTheFile) {
  // A seat takes 8 lines, x then y for each of the 4 body types, with 8 directions on a line. The
  // ninth line would therefore begin seat 2, which a vehicle of one seat does not have.
  std::vector<std::string> nineLines(9, "1 2 3 4 5 6 7 8");
  nineLines[8] = "9 9 9 9 9 9 9 9";
  // Enough lines for five seats: 32 fill seats 1 to 4, and the other 8 are refused with a box
  // each.
  std::vector<std::string> fortyLines(40, "-1 -2 -3 -4 -5 -6 -7 -8");
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> boxes;
    // Whether the load adds to the log; some faults are logged without a box, such as a count on
    // the key's own line.
    bool logged;
    std::function<void()> check;
  } cases[] = {
      {"lower-case key",
       "maxtraffictool\r\n2\r\ntrafficid\r\n7\r\n8\r\n",
       {},
       false,
       [] {
         EXPECT_EQ(rTrafficSettingData.Count, 2);
         EXPECT_EQ(rTrafficSettingData.Record(2).TrafficID, 8);
       }},
      {"key and count on one line",
       "MaxTrafficTool 3\r\nTrafficID\r\n5\r\n",
       {},
       true,
       [] { EXPECT_EQ(rTrafficSettingData.Count, 0); }},
      {"a second count",
       Header() + "TrafficID\r\n5\r\nMaxTrafficTool\r\n4\r\nTrafficID\r\n9\r\n",
       {FileError(1)},
       false,
       [] {
         EXPECT_EQ(rTrafficSettingData.Count, 3);
         // The second count ends the reading, so the later id 9 does not replace 5.
         EXPECT_EQ(rTrafficSettingData.Record(1).TrafficID, 5);
       }},
      {"four ids for three vehicles",
       Header() + TrafficKeyBlock("TrafficID", {"1", "2", "3", "4"}) +
           TrafficKeyBlock("TrafficWayKind", {"2"}),
       {},
       false,
       [] {
         EXPECT_EQ(rTrafficSettingData.Record(3).TrafficID, 3);
         // The surplus fourth id is dropped without a box, and the key after it is still read.
         EXPECT_EQ(GetTrafficKindOfItem(4), 0);
         EXPECT_EQ(GetTrafficWayKind(23), 2);
       }},
      {"the same capsule twice",
       Header() + TrafficKeyBlock("TrafficCapsuleID", {"9", "9"}),
       {FileError(6)},
       false,
       [] {
         EXPECT_EQ(rTrafficSettingData.Record(1).TrafficCapsuleID, 9);
         // The first holder keeps the number, and the refused field stays 0.
         EXPECT_EQ(rTrafficSettingData.Record(2).TrafficCapsuleID, 0);
       }},
      {"one id for two vehicles' item and capsule",
       Header() + TrafficKeyBlock("TrafficID", {"50", "60"}) +
           TrafficKeyBlock("TrafficCapsuleID", {"60", "70"}),
       {},
       false,
       [] { EXPECT_EQ(GetTrafficKindOfItem(60), 23); }},
      {"two spaces before the pose",
       Header() + "SitOnTraffic  Ride\r\n",
       {kPoseError},
       false,
       [] { EXPECT_EQ(rTrafficSettingData.Record(1).RiderPose, kTrafficSit); }},
      {"pose in any case",
       Header() + "sitontraffic rIDE\r\n",
       {},
       false,
       [] { EXPECT_EQ(GetTrafficRiderPose(23), kTrafficRide); }},
      {"a seat block before the capacity",
       TrafficKeyBlock("MaxTrafficTool", {"1"}) + TrafficSeatBlock("Sit", {"1 1 1 1 1 1 1 1"}) +
           TrafficKeyBlock("TrafficID", {"5"}),
       {},
       false,
       [] {
         // With no capacity known the reading ends at the seat block, without a box, so the id
         // after it is lost as well.
         EXPECT_EQ(rTrafficSettingData.Record(1).TrafficID, 0);
         EXPECT_EQ(rTrafficSettingData.SitPosAdj[1][1][0][1][0], 0);
       }},
      {"seat line 9 of a one-seat vehicle",
       Header() + TrafficSeatBlock("Sit", nineLines) + TrafficKeyBlock("TrafficAdjust", {"9"}),
       {kSeatError},
       false,
       [] {
         EXPECT_EQ(rTrafficSettingData.SitPosAdj[1][1][0][4][7], 8);
         EXPECT_EQ(GetTrafficAdjust(23), 9);  // the reading went on
       }},
      {"a block per vehicle in order",
       Header() + TrafficSeatBlock("Sit", {"1 1 1 1 1 1 1 1"}) +
           TrafficSeatBlock("Ride", {"2 2 2 2 2 2 2 2"}),
       {},
       false,
       [] {
         // The blocks name no vehicle; their order alone gives the second one to vehicle 2.
         EXPECT_EQ(rTrafficSettingData.SitPosAdj[2][1][0][1][3], 2);
         EXPECT_EQ(GetTrafficRiderPose(24), kTrafficRide);
       }},
      {"a fifth seat of 255 is never written",
       Header({"255"}) + TrafficSeatBlock("Sit", fortyLines),
       std::vector<std::string>(8, kSeatError), false,
       [] { EXPECT_EQ(rTrafficSettingData.SitPosAdj[1][4][1][4][7], -8); }},
      {"a short seat line keeps what it read",
       Header() + TrafficSeatBlock("Sit", {"4  5   x 7", "1 2 3 4 5 6 7"}),
       {},
       true,
       [] {
         // Reading the line stops at the "x": 4 and 5 are kept, the directions after them stay 0,
         // and the 7 behind it is lost. The next line still counts as the y line of body 1 and
         // keeps its seven numbers.
         EXPECT_EQ(rTrafficSettingData.SitPosAdj[1][1][0][1][1], 5);
         EXPECT_EQ(rTrafficSettingData.SitPosAdj[1][1][0][1][2], 0);
         EXPECT_EQ(rTrafficSettingData.SitPosAdj[1][1][1][1][6], 7);
       }},
      {"a count the store cannot hold",
       "MaxTrafficTool\r\n65536\r\n",
       {FileError(2)},
       false,
       [] { EXPECT_EQ(rTrafficSettingData.Count, 0); }},
      {"the largest count",
       "MaxTrafficTool\r\n65535\r\n",
       {},
       false,
       [] {
         EXPECT_EQ(rTrafficSettingData.Count, 65535);
         // A kind is one byte and the file's kinds start at 23, so no more than 255 - 22 = 233
         // vehicles can be reached. Entry 0, unused because records count from 1, makes it 234
         // seat tables, however large the count.
         EXPECT_EQ(rTrafficSettingData.SitPosAdj.size(), 234u);
       }},
      {"values beyond their range",
       Header() + TrafficKeyBlock("TrafficWayKind", {"256"}),
       {FileError(9)},
       false,
       [] {}},
      {"no speed below zero",
       Header() + TrafficKeyBlock("TrafficSpeedAdd", {"0.5", "-0.1"}),
       {FileError(12)},
       false,
       [] { EXPECT_DOUBLE_EQ(GetTrafficSpeedAdd(23), 0.5); }},
      {"comments and blanks",
       "// c\r\n  MaxTrafficTool // the count\r\n\r\n\t1 // one\r\n",
       {},
       false,
       [] { EXPECT_EQ(rTrafficSettingData.Count, 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes_.texts.clear();
    // The log keeps growing through the test, so a case is judged by whether its size changed.
    const size_t logBefore = Logged().size();
    LoadTrafficSettingText(c.text);
    EXPECT_EQ(boxes_.texts, c.boxes);
    EXPECT_EQ(Logged().size() > logBefore, c.logged);
    c.check();
  }
  EXPECT_NE(Logged().find("LoadTrafficSetting"), std::string::npos);
  EXPECT_NE(Logged().find("TSerNet.SetSitPosAdj"), std::string::npos);
}

}  // namespace

}  // namespace traffic_data_test

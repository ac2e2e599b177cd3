#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/temp_folder.h"
#include "net/DZ_Connect.h"

using testing_support::HexBytes;
using testing_support::ToHex;

namespace {

// A connection whose sent messages are recorded, with the session open.
class ConnectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SessionOpen = true;
    connect.SetSendSink([this](std::string m) { sent.push_back(ToHex(m)); });
  }
  void TearDown() override { SessionOpen = false; }

  TFConnect connect;
  std::vector<std::string> sent;
};

TEST_F(ConnectTest, NothingIsBuiltWhileTheSessionIsClosed) {
  connect.RegisterMajorBuilder(0, [](TMessageWriter&, uint8_t, int32_t) { return true; });
  SessionOpen = false;
  connect.SedMessage(0, 0, 0);
  EXPECT_TRUE(sent.empty());
  SessionOpen = true;
  connect.SedMessage(0, 0, 0);
  EXPECT_EQ(sent, std::vector<std::string>{"00"});
}

TEST_F(ConnectTest, MajorsAndSubCodesWithoutALayoutSendNothing) {
  connect.RegisterBuilder(15, 2, [](TMessageWriter&, uint8_t, int32_t) { return true; });
  for (int major : {17, 4, 200, 255}) connect.SedMessage(static_cast<uint8_t>(major), 1, 0);
  connect.SedMessage(15, 1, 0);
  connect.SedMessage(15, 3, 0);
  EXPECT_TRUE(sent.empty());
  connect.SedMessage(15, 2, 0);
  connect.SedMessage(15, 2, 0);
  EXPECT_EQ(sent, (std::vector<std::string>{"0F 02", "0F 02"}));  // repeats are not merged
}

TEST_F(ConnectTest, TheVariantCanBeIgnoredSelectALayoutOrBeWritten) {
  // 13/10: the variant selects the layout and is also written as the third byte.
  connect.RegisterBuilder(13, 10, [](TMessageWriter& m, uint8_t, int32_t variant) {
    if (variant < 1 || variant > 3) return false;
    m.Byte(static_cast<uint8_t>(variant));
    if (variant == 2) m.Long(7);
    return true;
  });
  // 2/2: ignores it.
  connect.RegisterBuilder(2, 2, [](TMessageWriter& m, uint8_t, int32_t) {
    m.Bytes("hi");
    return true;
  });
  connect.SedMessage(13, 10, 1);
  connect.SedMessage(13, 10, 2);
  connect.SedMessage(13, 10, 4);
  connect.SedMessage(2, 2, 99);
  EXPECT_EQ(sent, (std::vector<std::string>{"0D 0A 01", "0D 0A 02 07 00 00 00", "02 02 68 69"}));
}

TEST_F(ConnectTest, WholeMajorBuildersWriteTheirOwnHead) {
  // Request 7 has no sub-code; 69's sub-code position carries a destination index.
  connect.RegisterMajorBuilder(7, [](TMessageWriter& m, uint8_t, int32_t) {
    m.Word(1).Word(2).Word(3);
    return true;
  });
  connect.RegisterMajorBuilder(69, [](TMessageWriter& m, uint8_t sub, int32_t) {
    m.Byte(sub);
    return true;
  });
  connect.SedMessage(7, 0, 0);
  connect.SedMessage(69, 12, 0);
  EXPECT_EQ(sent, (std::vector<std::string>{"07 01 00 02 00 03 00", "45 0C"}));
}

TEST_F(ConnectTest, DispatchGoesByMajorAndSubCode) {
  std::vector<std::string> seen;
  connect.RegisterHandler(
      11, 1, [&](TMessageView& rest) { seen.push_back("11/1 " + ToHex(rest.bytes())); });
  connect.RegisterMajorHandler(
      12, [&](TMessageView& rest) { seen.push_back("12 " + std::to_string(rest.Long(1))); });
  for (int major : {200, 255, 17, 18, 28, 150})
    connect.RevMessage(static_cast<uint8_t>(major), HexBytes("01 02"));
  connect.RevMessage(11, HexBytes("02 05"));  // a sub-code the major does not know
  connect.RevMessage(11, "");                 // no sub-code at all
  EXPECT_TRUE(seen.empty());
  connect.RevMessage(11, HexBytes("01 05"));
  connect.RevMessage(12, HexBytes("2A 00 00 00"));
  EXPECT_EQ(seen, (std::vector<std::string>{"11/1 01 05", "12 42"}));
}

TEST_F(ConnectTest, AHandlerMaySendAReplyWhileItRuns) {
  connect.RegisterBuilder(12, 1, [](TMessageWriter&, uint8_t, int32_t) { return true; });
  connect.RegisterMajorHandler(12, [&](TMessageView&) { connect.SedMessage(12, 1, 0); });
  connect.RevMessage(12, HexBytes("00"));
  EXPECT_EQ(sent, std::vector<std::string>{"0C 01"});
}

TEST_F(ConnectTest, ConflictingRegistrationsAreRefusedAndRecorded) {
  int calls = 0;
  connect.RegisterHandler(5, 1, [&](TMessageView&) { ++calls; });
  connect.RegisterHandler(5, 1, [&](TMessageView&) { calls += 100; });
  connect.RegisterMajorHandler(5, [&](TMessageView&) { calls += 1000; });
  connect.RegisterMajorBuilder(0, [](TMessageWriter&, uint8_t, int32_t) { return true; });
  connect.RegisterBuilder(0, 0, [](TMessageWriter&, uint8_t, int32_t) { return true; });
  connect.RegisterHandler(200, 1, [](TMessageView&) {});
  EXPECT_EQ(connect.Conflicts().size(), 4u);
  connect.RevMessage(5, HexBytes("01"));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(connect.RegisteredHandlers(), (std::vector<TRegistration>{{5, 1}}));
  EXPECT_EQ(connect.RegisteredBuilders(), (std::vector<TRegistration>{{0, kWholeMajor}}));
}

TEST(SecretMajors, AreThePasswordCarryingOnes) {
  for (int major = 0; major < 256; ++major) {
    EXPECT_EQ(IsSecretMajor(static_cast<uint8_t>(major)),
              major == 9 || major == 21 || major == 35 || major == 63);
  }
}

}  // namespace

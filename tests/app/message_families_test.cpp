#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/MessageFamilies.h"
#include "common/transport_run.h"
#include "net/DZ_Connect.h"
#include "net/MessageManifest.h"
#include "shell/transport_fixture.h"

namespace message_families_test {

using testing_support::HexBytes;
using testing_support::ToHex;
using testing_support::TransportTest;

namespace {

// The program's own list. Fails on a code outside the protocol, a double registration or a
// family marked built whose codes are not all installed, or one installed whole and not
// marked built; lists, without failing, what
// still has no builder or handler.
TEST(MessageFamilies, TheProgramInstallsEveryBuiltFamily) {
  TFConnect connect;
  InstallMessageFamilies(connect);
  EXPECT_TRUE(connect.Conflicts().empty()) << ::testing::PrintToString(connect.Conflicts());
  const TManifestReport report = CheckManifest(connect);
  EXPECT_TRUE(report.unknownBuilders.empty()) << FormatRegistrations(report.unknownBuilders);
  EXPECT_TRUE(report.unknownHandlers.empty()) << FormatRegistrations(report.unknownHandlers);
  const std::vector<std::string> missing = MissingBuiltCodes(connect);
  EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
  const std::vector<std::string> unmarked = InstalledFamiliesNotMarkedBuilt(connect);
  EXPECT_TRUE(unmarked.empty()) << "installed whole, not marked built: "
                                << ::testing::PrintToString(unmarked);
  std::printf("Requests without a builder (major: sub-codes, * = whole major):\n%s\n",
              FormatRegistrations(report.missingBuilders).c_str());
  std::printf("Server messages without a handler:\n%s\n",
              FormatRegistrations(report.missingHandlers).c_str());
}

// A family written the way a feature writes one: the feature's own state, a struct per
// layout, and one install function with a builder, handlers by sub-code and a whole-major
// handler. Its codes are made up for the test.
struct TSampleFeature {
  int32_t target = 0;
  int32_t speaker = 0;
  std::string line;
  uint16_t scene = 0;
  int32_t x = 0;
};
TSampleFeature Sample;

constexpr uint8_t kSampleMajor = 40;
constexpr uint8_t kSceneMajor = 12;

// 40/1: long speaker id (2), text to the end (6).
struct TSampleLine {
  int32_t Speaker = 0;
  std::string_view Text;
  void Read(TMessageView& m) {
    Speaker = m.ReadLong();
    Text = m.ReadRest();
  }
};

// 40/2: long speaker id (2); a text with its length byte (6).
struct TSampleName {
  int32_t Speaker = 0;
  std::string_view Name;
  void Read(TMessageView& m) {
    Speaker = m.ReadLong();
    Name = m.ReadString();
  }
};

// 12, without a sub-code: word scene (1), word x (3).
struct TSampleScene {
  uint16_t Scene = 0;
  uint16_t X = 0;
  void Read(TMessageView& m) {
    Scene = m.ReadWord();
    X = m.ReadWord();
  }
};

void InstallSampleMessages(TFConnect& connect) {
  connect.RegisterBuilder(kSampleMajor, 1, [](TMessageWriter& m, uint8_t, int32_t) {
    m.Long(Sample.target);
    return true;
  });
  connect.RegisterHandler(kSampleMajor, 1,
                          Decoded<TSampleLine>([](const TMessageContext&, const TSampleLine& f) {
                            Sample.speaker = f.Speaker;
                            Sample.line = f.Text;
                          }));
  connect.RegisterHandler(kSampleMajor, 2,
                          Decoded<TSampleName>([](const TMessageContext&, const TSampleName& f) {
                            Sample.speaker = f.Speaker;
                            Sample.line = f.Name;
                          }));
  connect.RegisterMajorHandler(
      kSceneMajor, Decoded<TSampleScene>([](const TMessageContext& context, const TSampleScene& f) {
        Sample.scene = f.Scene;
        Sample.x = f.X;
        context.Ctrl().HoldDispatch = 1;
        context.Connect().SedMessage(kSampleMajor, 1, 0);
      }));
}

// Tested with the transport alone: no main form.
class SampleFamilyTest : public TransportTest {
 protected:
  SampleFamilyTest() {
    Sample = TSampleFeature{};
    const TFamilyInstaller install = InstallSampleMessages;
    install(connect);
    connect.SetContext(TMessageContext().SetCtrl(&ctrl).SetTransport(&transport).SetMemo(&memo));
  }
  ~SampleFamilyTest() override { SessionOpen = false; }

  void Receive(const std::string& message) {
    testing_support::ReadFromWire(transport, ctrl.CipherKey, message);
    Frame();
  }
};

TEST_F(SampleFamilyTest, DecodesAppliesAndRepliesThroughItsContext) {
  SessionOpen = true;
  Sample.target = 7;
  Receive(HexBytes("28 01 2A 00 00 00") + "hello");
  EXPECT_EQ(Sample.speaker, 42);
  EXPECT_EQ(Sample.line, "hello");
  Receive(HexBytes("28 02 2B 00 00 00 03") + "bob");
  EXPECT_EQ(Sample.line, "bob");
  Receive(HexBytes("0C 10 27 64 00"));
  EXPECT_EQ(Sample.scene, 10000);
  EXPECT_EQ(Sample.x, 100);
  EXPECT_EQ(ctrl.HoldDispatch, 1);
  ASSERT_EQ(transport.SedQueue.size(), 1u);
  EXPECT_EQ(ToHex(transport.SedQueue.front()), "F4 44 06 00 28 01 07 00 00 00");
  EXPECT_TRUE(memo.Lines().empty());
}

TEST_F(SampleFamilyTest, ACutMessageChangesNothingAndLeavesAShortLine) {
  Receive(HexBytes("28 01 2A 00 00 00") + "hello");
  Receive(HexBytes("28 01 2B 00"));                   // the speaker is cut
  Receive(HexBytes("28 02 2C 00 00 00 09") + "bob");  // the name's length byte claims 9
  Receive(HexBytes("0C 10 27 64"));                   // x is cut; 12 has no sub-codes
  EXPECT_EQ(Sample.speaker, 42);
  EXPECT_EQ(Sample.line, "hello");
  EXPECT_EQ(Sample.scene, 0);
  EXPECT_EQ(ctrl.HoldDispatch, 0);
  EXPECT_TRUE(transport.SedQueue.empty());
  EXPECT_EQ(memo.Lines(),
            (std::deque<std::string>{"short: 40/1 4", "short: 40/2 10", "short: 12/- 4"}));
}

}  // namespace

}  // namespace message_families_test

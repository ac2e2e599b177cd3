/*
 * Drives TFConnect in both directions without a network. Outgoing requests are looked up by major
 * and sub-code, built by a registered function and handed to a send sink; incoming messages go
 * through RevMessage to a registered handler, which may decode them into a field struct first. A
 * builder or handler covers either one sub-code or a whole major, and that choice decides who
 * writes the sub-code and where the fields begin. The global SessionOpen gates all sending. The
 * later tests cover the error log and the test failure that a request without a builder causes.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/error_log_watch.h"
#include "common/scoped_global.h"
#include "common/temp_folder.h"
#include "net/DZ_Connect.h"
#include "net/MessageFields.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "support/UG_StaticErrorLogProcess.h"

namespace connect_test {

using testing_support::HexBytes;
using testing_support::ToHex;

namespace {

// A connection whose sent messages are recorded, with the session open.
class ConnectTest : public ::testing::Test {
 protected:
  // SessionOpen is a global, so it is opened for each test and closed again in TearDown to keep
  // one test from affecting the next. The sink stores each message as hex text, which lets the
  // tests compare whole messages as strings.
  void SetUp() override {
    SessionOpen = true;
    connect.SetSendSink([this](std::string m) { sent.push_back(ToHex(m)); });
  }
  void TearDown() override { SessionOpen = false; }

  TFConnect connect;
  std::vector<std::string> sent;
};

// The builder writes nothing, yet 00 is sent: the connection itself puts the major in front. The
// request made while the session was closed is dropped, not queued, since a single message is
// there after reopening.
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
  // Without this guard, a request dropped for want of a builder fails the test that made it. It
  // stays in force until the end of the scope.
  const testing_support::ScopedMissingBuilderAllowed dropsShownHere;
  // 17 and 4 are majors without a builder here, while 200 and 255 lie beyond the last major, 199.
  // Both kinds must send nothing.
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
    // Returning false cancels the whole request, including the head, so variant 4 below leaves no
    // trace in sent.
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
  // 13 and 10 appear as 0D 0A, followed by the variant. Variant 2 adds the long 7 as 07 00 00 00.
  // The 99 given to request 2/2 does not show up in its bytes.
  connect.SedMessage(13, 10, 1);
  connect.SedMessage(13, 10, 2);
  connect.SedMessage(13, 10, 4);
  connect.SedMessage(2, 2, 99);
  EXPECT_EQ(sent, (std::vector<std::string>{"0D 0A 01", "0D 0A 02 07 00 00 00", "02 02 68 69"}));
}

TEST_F(ConnectTest, WholeMajorBuildersWriteTheirOwnHead) {
  // Request 7 has no sub-code; 69's sub-code position carries a destination index.
  connect.RegisterMajorBuilder(7, [](TMessageWriter& m, uint8_t, int32_t) {
    // A whole-major builder gets just the major written for it, so the three words follow 07
    // directly.
    m.Word(1).Word(2).Word(3);
    return true;
  });
  // The sub-code argument reaches the message because this builder writes it: 69 and 12 become 45
  // 0C. Without that line the 12 would be lost.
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
  // A handler for one sub-code still receives the whole body, sub-code included, which is why 01
  // 05 is recorded and not 05.
  connect.RegisterHandler(11, 1, [&](const TMessageContext&, TMessageView& rest) {
    seen.push_back("11/1 " + ToHex(rest.bytes()));
  });
  // A whole-major handler finds its first field at position 1, where the other kind has its
  // sub-code.
  connect.RegisterMajorHandler(12, [&](const TMessageContext&, TMessageView& rest) {
    seen.push_back("12 " + std::to_string(rest.Long(1)));
  });
  // Majors without a handler, in range or not, are passed over without an error. So are an unknown
  // sub-code and an empty body, which has no sub-code to look up.
  for (int major : {200, 255, 17, 18, 28, 150})
    connect.RevMessage(static_cast<uint8_t>(major), HexBytes("01 02"));
  connect.RevMessage(11, HexBytes("02 05"));  // a sub-code the major does not know
  connect.RevMessage(11, "");                 // no sub-code at all
  EXPECT_TRUE(seen.empty());
  connect.RevMessage(11, HexBytes("01 05"));
  connect.RevMessage(12, HexBytes("2A 00 00 00"));
  EXPECT_EQ(seen, (std::vector<std::string>{"11/1 01 05", "12 42"}));
  // Only 12 takes its messages whole; 11 reads a sub-code, 13 has nothing, 200 is no major.
  EXPECT_TRUE(connect.HandlesWholeMajor(12));
  EXPECT_FALSE(connect.HandlesWholeMajor(11));
  EXPECT_FALSE(connect.HandlesWholeMajor(13));
  EXPECT_FALSE(connect.HandlesWholeMajor(200));
}

// Sending from inside a handler must work while RevMessage is still running, as a reply is often
// made on the spot.
TEST_F(ConnectTest, AHandlerMaySendAReplyWhileItRuns) {
  connect.RegisterBuilder(12, 1, [](TMessageWriter&, uint8_t, int32_t) { return true; });
  connect.RegisterMajorHandler(
      12, [&](const TMessageContext&, TMessageView&) { connect.SedMessage(12, 1, 0); });
  connect.RevMessage(12, HexBytes("00"));
  EXPECT_EQ(sent, std::vector<std::string>{"0C 01"});
}

TEST_F(ConnectTest, ConflictingRegistrationsAreRefusedAndRecorded) {
  int calls = 0;
  // The handlers add 1, 100 and 1000, so the final count tells which of them ran. The first
  // registration wins and the count stays 1.
  connect.RegisterHandler(5, 1, [&](const TMessageContext&, TMessageView&) { ++calls; });
  connect.RegisterHandler(5, 1, [&](const TMessageContext&, TMessageView&) { calls += 100; });
  connect.RegisterMajorHandler(5, [&](const TMessageContext&, TMessageView&) { calls += 1000; });
  connect.RegisterMajorBuilder(0, [](TMessageWriter&, uint8_t, int32_t) { return true; });
  connect.RegisterBuilder(0, 0, [](TMessageWriter&, uint8_t, int32_t) { return true; });
  connect.RegisterHandler(200, 1, [](const TMessageContext&, TMessageView&) {});
  // The four conflicts are the second handler for 5/1, the whole-major handler for 5 on top of a
  // sub-code handler, the builder for 0/0 under a whole-major builder, and the handler for major
  // 200, which is out of range.
  EXPECT_EQ(connect.Conflicts().size(), 4u);
  connect.RevMessage(5, HexBytes("01"));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(connect.RegisteredHandlers(), (std::vector<TRegistration>{{5, 1}}));
  // A whole-major registration is listed with kWholeMajor in place of a sub-code, which keeps it
  // distinct from a builder for sub-code 0.
  EXPECT_EQ(connect.RegisteredBuilders(), (std::vector<TRegistration>{{0, kWholeMajor}}));
}

// The fields of a walk-like message: a figure id and a position.
struct TPlace {
  int32_t Id = 0;
  uint16_t X = 0;
  uint16_t Y = 0;
  // The order of the reads is the wire layout: four bytes, then two and two. Swapping two lines
  // would change which bytes each field takes.
  void Read(TMessageView& m) {
    Id = m.ReadLong();
    X = m.ReadWord();
    Y = m.ReadWord();
  }
};

TEST_F(ConnectTest, FieldsStartAtPositionTwoForSubCodesAndAtOneForWholeMajors) {
  std::vector<std::string> seen;
  connect.RegisterHandler(6, 1, [&](const TMessageContext&, TMessageView& m) {
    // The cursor is noted before any read, since reading moves it. For 6/1 it starts at 2, behind
    // the sub-code, which stays readable through Byte(1); for the whole major 3 it starts at 1.
    const size_t first = m.cursor();
    const int32_t id = m.ReadLong();
    seen.push_back(std::to_string(first) + " " + std::to_string(id) + " " +
                   std::to_string(m.Byte(1)));
  });
  connect.RegisterMajorHandler(3, [&](const TMessageContext&, TMessageView& m) {
    const size_t first = m.cursor();
    seen.push_back(std::to_string(first) + " " + std::to_string(m.ReadLong()));
  });
  EXPECT_EQ(connect.RevMessage(6, HexBytes("01 2A 00 00 00")), TDispatch::kHandled);
  EXPECT_EQ(connect.RevMessage(3, HexBytes("07 00 00 00")), TDispatch::kHandled);
  EXPECT_EQ(seen, (std::vector<std::string>{"2 42 1", "1 7"}));
}

TEST_F(ConnectTest, ACutMessageChangesNothingAndIsReportedShort) {
  std::vector<std::string> applied;
  // Decoded reads the struct first and calls the inner function if the message was long enough, so
  // a handler written this way never sees half-filled fields.
  connect.RegisterHandler(6, 1, Decoded<TPlace>([&](const TMessageContext&, const TPlace& p) {
                            applied.push_back(std::to_string(p.Id) + " " + std::to_string(p.X) +
                                              "," + std::to_string(p.Y));
                          }));
  const std::string whole = HexBytes("01 05 00 00 00 0A 00 14 00");
  // The message has nine bytes, and the loop tries the lengths 8 down to 1. The sub-code is left
  // in place each time, because without it no handler would be found and the result would not be
  // kShort.
  for (size_t cut = 0; cut < whole.size() - 1; ++cut) {
    EXPECT_EQ(connect.RevMessage(6, whole.substr(0, whole.size() - 1 - cut)), TDispatch::kShort)
        << "cut by " << cut + 1;
  }
  EXPECT_TRUE(applied.empty());
  EXPECT_EQ(connect.RevMessage(6, whole), TDispatch::kHandled);
  // Bytes after the last field are ignored, so a longer message is still handled and gives the
  // same values.
  EXPECT_EQ(connect.RevMessage(6, whole + "extra"), TDispatch::kHandled);
  EXPECT_EQ(applied, (std::vector<std::string>{"5 10,20", "5 10,20"}));
  // kIgnored means that no handler was found, as opposed to kShort, where one was found but its
  // fields were cut.
  EXPECT_EQ(connect.RevMessage(6, HexBytes("02")), TDispatch::kIgnored);
}

// The shared one-byte, one-long and empty field sets refuse a message cut short of their field,
// for a per-sub-code handler and for a whole-major one alike; a longer message is read as far
// as the field goes.
TEST_F(ConnectTest, TheSharedFieldSetsRefuseAMessageCutShortOfTheirField) {
  std::vector<std::string> applied;
  connect.RegisterHandler(6, 1,
                          Decoded<TByteField>([&](const TMessageContext&, const TByteField& f) {
                            applied.push_back("byte " + std::to_string(f.Value));
                          }));
  connect.RegisterHandler(6, 2,
                          Decoded<TLongField>([&](const TMessageContext&, const TLongField& f) {
                            applied.push_back("long " + std::to_string(f.Value));
                          }));
  connect.RegisterHandler(6, 3, Decoded<TNoFields>([&](const TMessageContext&, const TNoFields&) {
                            applied.push_back("none");
                          }));
  // For a whole major even an empty body reaches the decoder and is reported short, since no
  // sub-code has to be read first.
  connect.RegisterMajorHandler(
      9, Decoded<TLongField>([&](const TMessageContext&, const TLongField& f) {
        applied.push_back("major " + std::to_string(f.Value));
      }));
  const struct {
    uint8_t major;
    const char* hex;
    TDispatch result;
  } cases[] = {
      {6, "01", TDispatch::kShort},
      {6, "01 FF", TDispatch::kHandled},
      {6, "01 07 08", TDispatch::kHandled},
      {6, "02", TDispatch::kShort},
      {6, "02 01", TDispatch::kShort},
      {6, "02 01 00 00", TDispatch::kShort},
      {6, "02 FF FF FF FF", TDispatch::kHandled},
      {6, "02 00 00 00 80", TDispatch::kHandled},
      {6, "03", TDispatch::kHandled},
      {9, "", TDispatch::kShort},
      {9, "05 00 00", TDispatch::kShort},
      {9, "05 00 00 00", TDispatch::kHandled},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(connect.RevMessage(c.major, HexBytes(c.hex)), c.result) << c.major << ": " << c.hex;
  }
  // One entry for each case marked kHandled, in the order of the table. A long is signed: 00 00 00
  // 80 reads as -2147483648.
  EXPECT_EQ(applied, (std::vector<std::string>{"byte 255", "byte 7", "long -1", "long -2147483648",
                                               "none", "major 5"}));
}

// A layout whose last field the server may leave out, reading as 0.
struct TLevel {
  int32_t Id = 0;
  uint8_t Level = 0;
  // The order matters here: Id is read before missing fields are allowed, so it stays required,
  // while Level after it may be absent. With the switch first, a message cut inside Id would be
  // accepted.
  void Read(TMessageView& m) {
    Id = m.ReadLong();
    m.MissingFieldsReadAsZero();
    Level = m.ReadByte();
  }
};

TEST_F(ConnectTest, AFieldTheLayoutLetsBeMissingReadsAsZero) {
  std::vector<int> levels;
  connect.RegisterMajorHandler(8, Decoded<TLevel>([&](const TMessageContext&, const TLevel& l) {
                                 levels.push_back(l.Level);
                               }));
  // Five bytes give level 9. Four bytes hold just the Id and give level 0. Three bytes cut the Id
  // itself and are refused, so two levels are recorded.
  EXPECT_EQ(connect.RevMessage(8, HexBytes("01 00 00 00 09")), TDispatch::kHandled);
  EXPECT_EQ(connect.RevMessage(8, HexBytes("01 00 00 00")), TDispatch::kHandled);
  EXPECT_EQ(connect.RevMessage(8, HexBytes("01 00 00")), TDispatch::kShort);
  EXPECT_EQ(levels, (std::vector<int>{9, 0}));
}

TEST_F(ConnectTest, HandlersReachOnlyTheContextPartsTheyWereGiven) {
  platform::FakeClock clock;
  clock.Advance(1234);
  std::vector<std::string> seen;
  connect.RegisterMajorHandler(12, [&](const TMessageContext& context, TMessageView&) {
    // The context set below has just a clock, yet Connect works here: a running handler gets the
    // connection that dispatched it. A bare TMessageContext has none and throws, as the end of the
    // test checks.
    context.Connect().SedMessage(12, 1, 0);
    seen.push_back(std::to_string(context.Clock().GetTickCount()));
    // Asking for a part that was not given throws instead of returning null. The exception leaves
    // RevMessage, and the push after this line does not run; the clock reading and the request
    // sent before it remain.
    context.Ctrl();  // never given
    seen.push_back("unreachable");
  });
  connect.RegisterBuilder(12, 1, [](TMessageWriter&, uint8_t, int32_t) { return true; });
  connect.SetContext(TMessageContext().SetClock(&clock));
  EXPECT_THROW(connect.RevMessage(12, HexBytes("00")), std::logic_error);
  EXPECT_EQ(seen, std::vector<std::string>{std::to_string(clock.GetTickCount())});
  EXPECT_EQ(sent, std::vector<std::string>{"0C 01"});
  EXPECT_THROW(TMessageContext().Connect(), std::logic_error);
  EXPECT_THROW(TMessageContext().Transport(), std::logic_error);
  EXPECT_THROW(TMessageContext().Memo(), std::logic_error);
}

TEST_F(ConnectTest, WholePreparedMessagesPassTheBuildersChecks) {
  // The first byte of a prepared message is its major, and it goes out unchanged, without a
  // builder. It still has to pass the range check, an empty message is refused, and a closed
  // session stops it like any other request.
  connect.SedWholeMessage(HexBytes("17 0B 01 02"));
  connect.SedWholeMessage(HexBytes("C7 01"));  // 199, the last major
  connect.SedWholeMessage(HexBytes("C8 01"));  // 200
  connect.SedWholeMessage("");
  SessionOpen = false;
  connect.SedWholeMessage(HexBytes("17 0B"));
  EXPECT_EQ(sent, (std::vector<std::string>{"17 0B 01 02", "C7 01"}));
}

// A request asked for without a builder is dropped, but not silently: one error-log line
// per code names it. A whole prepared message needs no builder and leaves none.
TEST_F(ConnectTest, ARequestWithoutABuilderLeavesOneErrorLineNamingItsCode) {
  testing_support::TempFolder folder(true);
  // The title is global and becomes part of the log's file name in capitals, CLIENT for client, so
  // it is saved here and put back before the checks.
  const std::string title = platform::ApplicationTitle();
  platform::SetApplicationTitle("client");
  TErrorLog log;
  testing_support::ScopedGlobal<TErrorLog*> logging(ErrorLog, &log);
  // This builder exists but refuses, which must not be logged as a missing one.
  connect.RegisterBuilder(5, 17, [](TMessageWriter&, uint8_t, int32_t) { return false; });
  const testing_support::ScopedMissingBuilderAllowed dropsShownHere;
  connect.SedMessage(5, 14, 0);
  // The same code with another variant adds no second line, because a drop is recorded by major
  // and sub-code.
  connect.SedMessage(5, 14, 1);
  connect.SedMessage(74, 3, 1);
  connect.SedMessage(5, 17, 0);  // a builder that refuses is no missing builder
  connect.SedWholeMessage(HexBytes("07 11 27 2C 01 A4 01"));
  SessionOpen = false;
  connect.SedMessage(15, 16, 0);  // nothing is asked while the session is closed
  logging.Restore();
  platform::SetApplicationTitle(title);
  EXPECT_EQ(sent, std::vector<std::string>{"07 11 27 2C 01 A4 01"});

  std::vector<std::string> named;
  std::istringstream lines(folder.Read("ErrorLog/CLIENT-ErrLogs001.txt"));
  for (std::string line; std::getline(lines, line);) {
    // Removes the carriage return that getline leaves at the end when the log's lines end in CR
    // LF.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Keeps the text from "Sed" on, so that whatever the log writes in front of the message does
    // not enter the comparison.
    const size_t at = line.find("Sed");
    if (at != std::string::npos) named.push_back(line.substr(at));
  }
  EXPECT_EQ(named,
            (std::vector<std::string>{"SedMessage: no builder for request 5/14, nothing sent",
                                      "SedMessage: no builder for request 74/3, nothing sent"}));
}

// A program asking for a request that has no builder: its error-log line fails the test.
void AskForARequestWithoutABuilder() {
  testing_support::TempFolder folder(true);
  TErrorLog log;
  testing_support::ScopedGlobal<TErrorLog*> logging(ErrorLog, &log);
  // This function runs outside the fixture, so it opens the session itself; with it closed the
  // request would be dropped without a log line. The connection and the log are new on each call,
  // so an earlier call cannot keep the line from being written again.
  testing_support::ScopedGlobal<bool> open(SessionOpen, true);
  TFConnect connect;
  connect.SedMessage(5, 14, 0);
}

// A request dropped for want of a builder fails the test that asked for it, unless the test
// says it shows the drop on purpose.
TEST(DroppedRequests, FailTheTestThatAskedForThem) {
  // The macro catches the failure raised inside the call and passes if it contains this text. This
  // call has to come before the guard below, which would suppress the failure.
  EXPECT_NONFATAL_FAILURE(AskForARequestWithoutABuilder(),
                          "a request was dropped: SedMessage: no builder for request 5/14");
  const testing_support::ScopedMissingBuilderAllowed dropsShownHere;
  // The same drop now raises no failure; if it did, nothing would catch it and this test would
  // fail.
  AskForARequestWithoutABuilder();
}

TEST(SecretMajors, AreThePasswordCarryingOnes) {
  // Covers all 256 byte values, so a major added to or missing from the set is noticed. The
  // counter is an int because a uint8_t would wrap to 0 and the loop would not end.
  for (int major = 0; major < 256; ++major) {
    EXPECT_EQ(IsSecretMajor(static_cast<uint8_t>(major)),
              major == 9 || major == 21 || major == 35 || major == 63);
  }
}

}  // namespace

}  // namespace connect_test

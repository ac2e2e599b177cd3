/*
 * Tests how the transport turns a byte stream into messages and back, and how it ends a
 * connection. Encoded bytes go into ClientSocket1Read, collect in ctrl.RecvBuffer and come out as
 * whole messages in RevQueue, which CY_DelRevQueue hands to the handlers registered on connect.
 * Outgoing messages are framed into SedQueue by CY_AddSedQueue and written by CY_DelSedQueue at a
 * limited rate. The tests advance a fake clock by hand, so waits can be checked to the
 * millisecond. Outcomes are read from the queues, the memo, the fake socket and the hook
 * callbacks.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/temp_folder.h"
#include "support/big5_literal.h"
#include "transport_fixture.h"

namespace transport_test {

using testing_support::HexBytes;
using testing_support::ToHex;
using testing_support::TransportTest;

namespace {

// Takes frames as plain hex and returns them as they travel. The key must match ctrl.CipherKey, or
// the transport will not find the markers after decoding.
std::string Wire(const std::string& plainHex, uint8_t key = 0x9E) {
  return TFCtrl::EncodeStream(HexBytes(plainHex), key);
}

// Turns the queue into hex strings so that a failed comparison prints readable bytes; the queue
// itself is left as it was.
std::vector<std::string> QueuedHex(const TRevQueue& queue) {
  std::vector<std::string> out;
  for (const auto& m : queue) out.push_back(ToHex(m));
  return out;
}

// Encoding and decoding are the same XOR: F4 ^ 9E = 6A and 44 ^ 9E = DA, and applying the key
// again gives F4 44 back. A key of 0 would leave the bytes plain, so it gives the same result as
// 9E instead.
TEST(StreamCipher, XorsEveryByteWithTheKey) {
  EXPECT_EQ(ToHex(TFCtrl::EncodeStream(HexBytes("F4 44 01 00 00"), 0x9E)), "6A DA 9F 9E 9E");
  EXPECT_EQ(TFCtrl::EncodeStream(HexBytes("F4 44"), 0),
            TFCtrl::EncodeStream(HexBytes("F4 44"), 0x9E));
  EXPECT_EQ(ToHex(TFCtrl::DecodeStream(HexBytes("6A DA"), 0x9E)), "F4 44");
  EXPECT_EQ(ToHex(TFCtrl::DecodeStream(HexBytes("00 FF"), 0x11)), "11 EE");
  EXPECT_EQ(TFCtrl::EncodeStream("", 0x9E), "");
}

// The header is four bytes: F4 44, then the message length with its low byte first. A message of
// 0x123 (291) bytes therefore gets 23 01.
TEST(Framing, PrefixesMarkerAndLittleEndianLength) {
  EXPECT_EQ(ToHex(FrameMessage(HexBytes("00"))), "F4 44 01 00 00");
  EXPECT_EQ(ToHex(FrameMessage(std::string(0x123, 'a')).substr(0, 4)), "F4 44 23 01");
}

// One row of the reassembly table: the chunks go in one read at a time, and pending is the number
// of bytes that must still sit in RecvBuffer after the last one.
struct ReassemblyCase {
  const char* name;
  std::vector<const char*> chunks;  // plain bytes of each chunk, in hex
  std::vector<const char*> messages;
  size_t pending;
};

TEST_F(TransportTest, ReassemblesChunksIntoMessages) {
  // Bytes before a marker pair are skipped, while an unfinished frame is kept whole with its
  // header: F4 44 05 00 01 02 announces five bytes, has two, and so leaves 6 pending. In F4 F4 44
  // the first F4 is stray and the second starts the frame. Two stray bytes after the last frame
  // stay in the buffer, since nothing has followed them yet.
  const std::vector<ReassemblyCase> cases = {
      {"two frames and half a third",
       {"F4 44 02 00 01 02 F4 44 01 00 03 F4 44 03 00 04", "05 06"},
       {"01 02", "03", "04 05 06"},
       0},
      {"split inside the header", {"F4 44 02", "00 0A 0B"}, {"0A 0B"}, 0},
      {"split between the markers", {"F4", "44 01 00 0C"}, {"0C"}, 0},
      {"incomplete frame waits", {"F4 44 05 00 01 02"}, {}, 6},
      {"two stray bytes", {"AA BB F4 44 01 00 07"}, {"07"}, 0},
      {"three stray bytes", {"AA BB CC F4 44 01 00 07"}, {"07"}, 0},
      {"one stray byte per chunk",
       {"AA", "F4 44 01 00 07", "BB", "F4 44 01 00 08"},
       {"07", "08"},
       0},
      {"a lone first marker byte", {"F4 F4 44 01 00 09"}, {"09"}, 0},
      {"frame of length 0 is dropped", {"F4 44 00 00 F4 44 01 00 0D"}, {"0D"}, 0},
      {"stray bytes at the end stay short", {"F4 44 01 00 01 AA BB"}, {"01"}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows share one fixture, so leftover bytes or messages of the previous row would be
    // counted in this one.
    ctrl.RecvBuffer.Clear();
    transport.RenewRevQueue();
    // Each chunk can be encoded separately because the XOR does not depend on a byte's position in
    // the stream.
    for (const char* chunk : c.chunks) transport.ClientSocket1Read(Wire(chunk));
    std::vector<std::string> expected(c.messages.begin(), c.messages.end());
    EXPECT_EQ(QueuedHex(transport.RevQueue), expected);
    EXPECT_EQ(ctrl.RecvBuffer.Pending(), c.pending);
  }
}

// The stream mixes three good frames with three stray bytes and a frame of length 0. Wherever it
// is cut, the same three messages must come out in the same order, so no result may depend on how
// the network groups the bytes.
TEST_F(TransportTest, ReassemblesAStreamSplitAtEveryBoundary) {
  const std::string stream =
      Wire("F4 44 03 00 0B 01 05 AA BB CC F4 44 00 00 F4 44 02 00 0C 02 F4 44 01 00 0D");
  const std::vector<std::string> expected = {"0B 01 05", "0C 02", "0D"};
  // The range includes 0 and the full size, so an empty read before or after the whole stream is
  // covered too.
  for (size_t cut = 0; cut <= stream.size(); ++cut) {
    ctrl.RecvBuffer.Clear();
    transport.RenewRevQueue();
    transport.ClientSocket1Read(stream.substr(0, cut));
    transport.ClientSocket1Read(stream.substr(cut));
    EXPECT_EQ(QueuedHex(transport.RevQueue), expected) << "cut at " << cut;
  }
  ctrl.RecvBuffer.Clear();
  transport.RenewRevQueue();
  // One byte per read is the hardest split: the markers, both length bytes and the body all arrive
  // in separate calls.
  for (char byte : stream) transport.ClientSocket1Read(std::string(1, byte));
  EXPECT_EQ(QueuedHex(transport.RevQueue), expected);
}

// The key in ctrl serves both directions: the same 5A must decode what is read and encode what is
// sent.
TEST_F(TransportTest, TheCipherKeyIsASetting) {
  ctrl.CipherKey = 0x5A;
  transport.ClientSocket1Read(Wire("F4 44 01 00 21", 0x5A));
  EXPECT_EQ(QueuedHex(transport.RevQueue), std::vector<std::string>{"21"});
  transport.CY_AddSedQueue(HexBytes("00"));
  Frame();
  // A send may have to wait for the 100 ms interval. With this step the second Frame is late
  // enough, and if the first one already sent the message, the queue is empty and the wire still
  // holds one frame.
  clock.Advance(100);
  Frame();
  EXPECT_EQ(ToHex(socket.wire), ToHex(Wire("F4 44 01 00 00", 0x5A)));
}

// The cap keeps a burst from holding up a frame: of 60 messages the first step takes 50 and the
// next one the remaining 10. Bytes 0B 01 mean major 11, sub-code 1.
TEST_F(TransportTest, DispatchesAtMostFiftyMessagesPerFrame) {
  int handled = 0;
  connect.RegisterHandler(11, 1, [&](const TMessageContext&, TMessageView&) { ++handled; });
  for (int i = 0; i < 60; ++i) transport.CY_AddRevQueue(HexBytes("0B 01"));
  Frame();
  EXPECT_EQ(handled, 50);
  EXPECT_EQ(transport.RevQueue.size(), 10u);
  Frame();
  EXPECT_EQ(handled, 60);
  EXPECT_TRUE(transport.RevQueue.empty());
}

// A message no handler takes leaves one memo line per code: an unknown sub-code of a major
// with handlers, a major with none, a major past the table; repeats (other lengths too) add
// nothing, and the message after it is still dispatched.
TEST_F(TransportTest, AMessageNoHandlerTakesIsNotedOncePerCode) {
  int handled = 0;
  connect.RegisterHandler(11, 1, [&](const TMessageContext&, TMessageView&) { ++handled; });
  // The number at the end of a memo line is the length of the first message with that code: 0B 07
  // 01 gives "11/7 3", and the five-byte repeat adds no line. A lone 0B has no sub-code and is
  // noted as "11/-", apart from 11/7.
  for (const char* message : {"0B 07 01", "0B 07 01 02 03", "0B 01", "0C 01", "0C 02", "0C 01 09",
                              "FA 01", "0B 07", "0B"}) {
    transport.CY_AddRevQueue(HexBytes(message));
  }
  Frame();
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(std::vector<std::string>(memo.Lines().begin(), memo.Lines().end()),
            (std::vector<std::string>{"ignored: 11/7 3", "ignored: 12/1 2", "ignored: 12/2 2",
                                      "ignored: 250/1 2", "ignored: 11/- 1"}));
}

TEST_F(TransportTest, AHandlerThatSetsTheHoldIsTheLastOfItsFrame) {
  std::vector<int> order;
  // A major handler gets the messages of its major whatever their sub-code; Byte(1) of the rest is
  // the byte after the major, here the message's number.
  connect.RegisterMajorHandler(12, [&](const TMessageContext&, TMessageView& rest) {
    order.push_back(rest.Byte(1));
    // Message 2 sets the hold from inside the dispatch step, so the step has to look at the flag
    // after each handler and not just at its start.
    if (rest.Byte(1) == 2) ctrl.HoldDispatch = 1;
  });
  for (int i = 1; i <= 4; ++i) transport.CY_AddRevQueue(std::string{'\x0C', static_cast<char>(i)});
  Frame();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  Frame();
  EXPECT_EQ(order.size(), 2u) << "held messages wait";
  // The transport does not lift the hold by itself; messages 3 and 4 stay queued in order until
  // the flag is cleared here.
  ctrl.HoldDispatch = 0;
  Frame();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

// Frames run at start, start + 30 and start + 60. The first message pauses at start, 30 ms is
// still within the pause, and at 60 ms the other two are handled in one step and the pause flag is
// back to 0.
TEST_F(TransportTest, AReceivePauseHoldsTheQueueForFiftyMsOnTheClock) {
  std::vector<uint32_t> handledAt;
  connect.RegisterMajorHandler(12, [&](const TMessageContext&, TMessageView& rest) {
    handledAt.push_back(clock.GetTickCount());
    if (rest.Byte(1) == 1) ctrl.PauseReceive(clock.GetTickCount());
  });
  for (int i = 1; i <= 3; ++i) transport.CY_AddRevQueue(std::string{'\x0C', static_cast<char>(i)});
  const uint32_t start = clock.GetTickCount();
  Frame();  // the pausing message ends the step
  Frame();  // 30 ms: still paused
  EXPECT_EQ(handledAt, std::vector<uint32_t>{start});
  Frame();  // 60 ms: the rest
  EXPECT_EQ(handledAt, (std::vector<uint32_t>{start, start + 60, start + 60}));
  EXPECT_EQ(ctrl.ReceivePaused, 0);
}

// A pause left from an earlier connection would otherwise delay the first messages of the new one.
TEST_F(TransportTest, ANewConnectionEndsAReceivePause) {
  ctrl.PauseReceive(clock.GetTickCount());
  transport.Open("127.0.0.1", 9);
  EXPECT_EQ(ctrl.ReceivePaused, 0);
}

// A throwing handler costs only its own message: it is taken off the queue, noted with code,
// length and bytes, and the step goes on to 11/2. The bytes of 63/4 are replaced by "(withheld)",
// so the password does not reach the memo.
TEST_F(TransportTest, AHandlerExceptionIsLoggedAndTheNextMessageRuns) {
  std::vector<std::string> seen;
  connect.RegisterHandler(
      11, 1, [&](const TMessageContext&, TMessageView&) { throw std::runtime_error("bad"); });
  connect.RegisterHandler(
      63, 4, [&](const TMessageContext&, TMessageView&) { throw std::runtime_error("bad"); });
  connect.RegisterHandler(11, 2, [&](const TMessageContext&, TMessageView& rest) {
    seen.push_back(ToHex(rest.bytes()));
  });
  transport.CY_AddRevQueue(HexBytes("0B 01 41 42"));
  transport.CY_AddRevQueue(HexBytes("3F 04 70 77"));  // carries a password
  transport.CY_AddRevQueue(HexBytes("0B 02 09"));
  Frame();
  EXPECT_EQ(seen, std::vector<std::string>{"02 09"});
  ASSERT_EQ(memo.Lines().size(), 2u);
  EXPECT_EQ(memo.Lines()[0], "error: 11/1 4: 0B 01 41 42");
  EXPECT_EQ(memo.Lines()[1], "error: 63/4 4: (withheld)");
  EXPECT_TRUE(transport.RevQueue.empty());
}

// The message is 2 + 65533 = 65535 bytes, the most a two-byte length can express. The memo line
// gives the full length but only the first bytes, staying under 100 characters.
TEST_F(TransportTest, AHandlerExceptionLogsOnlyTheHeadOfTheMessage) {
  connect.RegisterHandler(
      11, 1, [](const TMessageContext&, TMessageView&) { throw std::runtime_error("bad"); });
  transport.CY_AddRevQueue(HexBytes("0B 01") + std::string(65533, '\x80'));
  Frame();
  ASSERT_EQ(memo.Lines().size(), 1u);
  EXPECT_LT(memo.Lines()[0].size(), 100u);
  EXPECT_EQ(memo.Lines()[0].rfind("error: 11/1 65535: 0B 01 80 80", 0), 0u) << memo.Lines()[0];
}

// A million frames of five bytes make 5,000,000 bytes. The queue must stop growing below 100000
// messages, and the reads that still arrive after the break must add neither a second prompt nor a
// second memo line.
TEST_F(TransportTest, AFloodPastTheQueueCapBreaksTheConnection) {
  std::string shown;
  int prompts = 0;
  transport.Hooks.ShowClosingPrompt = [&](const std::string& text, bool) {
    shown = text;
    ++prompts;
  };
  ctrl.HoldDispatch = 1;  // nothing is dispatched meanwhile
  std::string frames;
  for (int i = 0; i < 1000000; ++i) frames += FrameMessage(HexBytes("0B"));
  const std::string wire = TFCtrl::EncodeStream(frames, 0x9E);
  // 65536 is not a multiple of 5, so the chunks also cut through frames, as real reads do.
  for (size_t at = 0; at < wire.size(); at += 65536) {
    transport.ClientSocket1Read(std::string_view(wire).substr(at, 65536));
  }
  EXPECT_LT(transport.RevQueue.size(), 100000u);
  EXPECT_TRUE(socket.closed);
  EXPECT_EQ(prompts, 1);
  EXPECT_EQ(shown,
            "\xB5L\xAAk\xBBP"
            "Server\xA8\xFA\xB1o\xB3s\xC3\xB4");  // 無法與Server取得連繫
  ASSERT_EQ(memo.Lines().size(), 1u);
}

// The messages are pushed straight onto RevQueue, so the dispatch step itself has to cope with
// empty ones: it removes them without calling a handler and goes on to what follows.
TEST_F(TransportTest, EmptyMessagesNeverReachTheDispatcherNorStallTheQueue) {
  struct Case {
    std::vector<std::string> queued;
    int dispatched;
  };
  const std::vector<Case> cases = {
      {{""}, 0},
      {{"", ""}, 0},
      {{"", HexBytes("0B 01"), ""}, 1},
      {{HexBytes("0B 01"), "", HexBytes("0B 01")}, 2},
  };
  for (const auto& c : cases) {
    int dispatched = 0;
    // A fresh connect and transport for each row keep handlers and queued messages from carrying
    // over.
    TFConnect fresh;
    TTransport queue(ctrl, fresh, memo);
    fresh.RegisterMajorHandler(11, [&](const TMessageContext&, TMessageView&) { ++dispatched; });
    for (const std::string& message : c.queued) queue.RevQueue.push_back(message);
    queue.CY_DelRevQueue();
    EXPECT_EQ(dispatched, c.dispatched) << ::testing::PrintToString(c.queued);
    EXPECT_TRUE(queue.RevQueue.empty());
  }
}

// The first handler empties RevQueue while the step is working through it. The step must not rely
// on the queue's old contents after a handler returns, and 00 02 must not be dispatched.
TEST_F(TransportTest, AHandlerThatResetsTheClientEndsTheStep) {
  int after = 0;
  connect.RegisterHandler(
      0, 1, [&](const TMessageContext&, TMessageView&) { transport.RenewRevQueue(); });
  connect.RegisterHandler(0, 2, [&](const TMessageContext&, TMessageView&) { ++after; });
  transport.CY_AddRevQueue(HexBytes("00 01"));
  transport.CY_AddRevQueue(HexBytes("00 02"));
  Frame();
  EXPECT_EQ(after, 0);
  EXPECT_TRUE(transport.RevQueue.empty());
}

TEST_F(TransportTest, TwoMessagesLeaveInTwoFramesAtLeast100MsApart) {
  // SessionOpen is on only while the two messages are built and queued. It is a global, so it is
  // set back at once; the queued frames still go out afterwards.
  SessionOpen = true;
  connect.RegisterBuilder(2, 2, [](TMessageWriter& m, uint8_t, int32_t) {
    m.Bytes("x");
    return true;
  });
  connect.SedMessage(2, 2, 0);
  connect.SedMessage(2, 2, 0);
  SessionOpen = false;
  std::vector<uint32_t> sentAt;
  // Twenty frames of 30 ms give 600 ms, ample for two sends, and keep the loop finite if nothing
  // is sent.
  for (int i = 0; i < 20 && sentAt.size() < 2; ++i) {
    const size_t before = socket.attempts.size();
    // The tick is read before Frame, which sends first and advances the clock at its end. With 30
    // ms frames the smallest gap that meets the limit is 120 ms.
    const uint32_t now = clock.GetTickCount();
    Frame();
    if (socket.attempts.size() > before) sentAt.push_back(now);
  }
  ASSERT_EQ(sentAt.size(), 2u);
  EXPECT_GE(sentAt[1] - sentAt[0], 100u);
  EXPECT_EQ(ToHex(TFCtrl::DecodeStream(socket.wire, 0x9E)),
            "F4 44 03 00 02 02 78 F4 44 03 00 02 02 78");
}

// The frame is 4 + 26 = 30 bytes. The socket takes 10, so the 20 left stay at the front of
// SedQueue and go out later without a new header, which would corrupt the stream for the receiver.
TEST_F(TransportTest, APartialSendKeepsTheRemainder) {
  const std::string message(26, 'm');
  transport.CY_AddSedQueue(message);  // a 30-byte frame
  clock.Advance(100);
  socket.takeNext = 10;
  transport.CY_DelSedQueue();
  ASSERT_EQ(transport.SedQueue.size(), 1u);
  // SedQueue holds plain bytes; encoding happens at each send. Storing the encoded remainder would
  // XOR it twice.
  EXPECT_EQ(transport.SedQueue.front(), FrameMessage(message).substr(10));
  // No time has passed, so this call must not touch the socket: a partial send starts the interval
  // like a full one.
  transport.CY_DelSedQueue();
  EXPECT_EQ(socket.attempts.size(), 1u) << "not sooner than 100 ms later";
  clock.Advance(100);
  transport.CY_DelSedQueue();
  EXPECT_TRUE(transport.SedQueue.empty());
  EXPECT_EQ(socket.attempts[1], TFCtrl::EncodeStream(FrameMessage(message).substr(10), 0x9E));
  EXPECT_EQ(TFCtrl::DecodeStream(socket.wire, 0x9E), FrameMessage(message));
}

TEST_F(TransportTest, ARefusedSendKeepsTheWholeFrameAndAHardErrorClosesTheSocket) {
  std::string prompt;
  transport.Hooks.ShowClosingPrompt = [&](const std::string& text, bool) { prompt = text; };
  transport.CY_AddSedQueue(HexBytes("00"));
  clock.Advance(100);
  // A send that takes nothing still sets LastSendTick, so the retry also waits 100 ms instead of
  // trying again each frame.
  socket.takeNext = 0;
  transport.CY_DelSedQueue();
  EXPECT_EQ(transport.SedQueue.size(), 1u);
  EXPECT_EQ(ctrl.LastSendTick, clock.GetTickCount());
  clock.Advance(100);
  socket.takeNext = -2;
  transport.CY_DelSedQueue();
  // ClientSocket1Connect was not called here, so the failure is no drop and the frame stays
  // queued; a drop would empty SedQueue.
  EXPECT_EQ(transport.SedQueue.size(), 1u);
  EXPECT_TRUE(socket.closed);
  EXPECT_EQ(prompt,
            "\xB5L\xAAk\xBBP"
            "Server\xA8\xFA\xB1o\xB3s\xC3\xB4");  // 無法與Server取得連繫
}

// 65535 bytes fill the length field as FF FF. One byte more would wrap it to 00 00, so the message
// is refused whole: the queue keeps its size, and both the memo and the error log give the length.
// Major 97 is the letter a, the first byte.
TEST_F(TransportTest, FramingRefusesAnOversizedMessage) {
  transport.CY_AddSedQueue(std::string(65535, 'a'));
  EXPECT_EQ(transport.SedQueue.size(), 1u);
  EXPECT_EQ(ToHex(transport.SedQueue.front().substr(0, 4)), "F4 44 FF FF");
  transport.CY_AddSedQueue(std::string(65536, 'a'));
  EXPECT_EQ(transport.SedQueue.size(), 1u);
  ASSERT_EQ(memo.Lines().size(), 1u);
  EXPECT_NE(memo.Lines()[0].find("65536"), std::string::npos);

  std::string logged;
  // All files of the folder are joined, so the test does not depend on how the log file is named.
  for (const auto& entry : std::filesystem::directory_iterator(folder.path() / "ErrorLog")) {
    logged += folder.Read("ErrorLog/" + entry.path().filename().string());
  }
  EXPECT_NE(logged.find("TForm1.CY_AddSedQueue message of major 97 refused: 65536 bytes"),
            std::string::npos)
      << logged;
}

// The flag clears itself with the first message queued, so the second cannot overwrite the
// capture. The captured bytes are the message without its frame header.
TEST_F(TransportTest, CapturesOnlyTheNextQueuedMessage) {
  transport.CaptureNext = true;
  transport.CY_AddSedQueue(HexBytes("02 02 41"));
  transport.CY_AddSedQueue(HexBytes("02 02 42"));
  EXPECT_FALSE(transport.CaptureNext);
  EXPECT_EQ(ToHex(transport.ProtocolCapture), "02 02 41");
}

// The fake socket reports different local and remote addresses, so swapping them would show. The
// second memo line is the local one.
TEST_F(TransportTest, ConnectingKeepsTheAddresses) {
  transport.ClientSocket1Connect();
  EXPECT_EQ(ctrl.RemoteAddress, "127.0.0.2");
  EXPECT_EQ(ctrl.LocalAddress, "127.0.0.1");
  ASSERT_EQ(memo.Lines().size(), 2u);
  EXPECT_EQ(memo.Lines()[0],
            "\xB3s\xA4J"
            "Server Port");  // 連入Server Port
  EXPECT_EQ(memo.Lines()[1], "127.0.0.1");
}

// One row of the disconnect table: what is on screen, any text set beforehand, and whether the
// player is told. selectionShown comes last with a default, so just the row that needs it names
// it.
struct DisconnectCase {
  const char* name;
  bool loginShown;
  bool promptShown;
  uint8_t inGame;
  const char* presetText;
  bool tellsPlayer;
  const char* shownText;
  bool selectionShown = false;
};

TEST_F(TransportTest, DisconnectTellsThePlayerOnlyWhereItMatters) {
  const char* kLost =
      "\xBBP"
      "Server\xB3s\xBDu\xA4\xA4\xC2_";  // 與Server連線中斷
  // The player is told unless a closing prompt is already up or the server selection is showing. A
  // text already in DisconnectText, such as 3:x, is shown in place of the general one.
  const std::vector<DisconnectCase> cases = {
      {"login window shown", true, false, 0, "", true, kLost},
      {"in game, no prompt", false, false, 1, "", true, kLost},
      {"reason set by the server", false, false, 1, "3:x", true, "3:x"},
      {"in game, prompt already up", false, true, 1, "", false, ""},
      {"only the server selection", false, false, 0, "", false, "", true},
      // Before the server's first answer, while a login request or an entered role waits,
      // while the world comes.
      {"between the screens", false, false, 0, "", true, kLost},
      {"between the screens, prompt already up", false, true, 0, "", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int hidden = 0, transition = 0;
    std::string shown;
    bool backAndLeave = false;
    // These hooks collect callbacks instead of replacing them. Without Clear, callbacks of earlier
    // rows would still run, with references to locals that no longer exist.
    transport.Hooks.LoginWindowsVisible.Clear();
    transport.Hooks.LoginWindowsVisible.Add([&] { return c.loginShown; }, "tests");
    transport.Hooks.ClosingPromptVisible = [&] { return c.promptShown; };
    transport.Hooks.ServerSelectionVisible = [&] { return c.selectionShown; };
    transport.Hooks.HideLoginWindows.Clear();
    transport.Hooks.HideLoginWindows.Add([&] { ++hidden; }, "tests");
    transport.Hooks.ShowClosingPrompt = [&](const std::string& text, bool buttons) {
      shown = text;
      backAndLeave = buttons;
    };
    transport.Hooks.StartTransition = [&](int kind) { transition = kind; };
    ctrl.InGame = c.inGame;
    ctrl.LoggedIn = 1;
    ctrl.ClosingShown = 0;
    ctrl.DisconnectText = c.presetText;
    // The memo line and the queued message are there to be cleared by the disconnect.
    memo.Add("line");
    transport.CY_AddSedQueue(HexBytes("05 08"));

    transport.ClientSocket1Disconnect();

    // These three hold for each row, told or not: the login flag, the memo and the unsent messages
    // belong to the lost connection.
    EXPECT_EQ(ctrl.LoggedIn, 0);
    EXPECT_TRUE(memo.Lines().empty());
    EXPECT_TRUE(transport.SedQueue.empty());
    EXPECT_EQ(shown, c.shownText);
    // Telling the player is one bundle: login windows hidden once, a prompt with buttons,
    // ClosingShown set and transition 1 started. Otherwise none of it happens.
    EXPECT_EQ(hidden, c.tellsPlayer ? 1 : 0);
    EXPECT_EQ(backAndLeave, c.tellsPlayer);
    EXPECT_EQ(ctrl.ClosingShown, c.tellsPlayer ? 1 : 0);
    EXPECT_EQ(transition, c.tellsPlayer ? 1 : 0);
  }
}

// Once the connection is up the server's answer is awaited thirty seconds: past them the
// connection is closed as a drop that says the server does not answer. The answer, a drop
// (told as such) or the server list back (the login given up) end the wait unseen.
TEST_F(TransportTest, AServerThatNeverAnswersIsGivenUpOnce) {
  const std::string noAnswer = "Server沒有回應"_b5;
  const std::string lost = "與Server連線中斷"_b5;
  struct Case {
    const char* name;
    std::function<void(TTransport&, bool& listShown)> meanwhile;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {"silence", [](TTransport&, bool&) {}, {noAnswer}},
      {"answered", [](TTransport& t, bool&) { t.ServerAnswered(); }, {}},
      {"dropped", [](TTransport& t, bool&) { t.ClientSocket1Disconnect(); }, {lost}},
      {"server list back", [](TTransport&, bool& listShown) { listShown = true; }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> shown;
    bool listShown = false;
    transport.Hooks.ServerSelectionVisible = [&] { return listShown; };
    transport.Hooks.ShowClosingPrompt = [&](const std::string& text, bool backAndLeave) {
      shown.push_back(text);
      EXPECT_TRUE(backAndLeave);
    };
    // A text left by the previous row would be shown instead of the expected one.
    ctrl.DisconnectText.clear();
    socket.closed = false;
    transport.ClientSocket1Connect();
    EXPECT_TRUE(transport.AwaitingServerAnswer());
    clock.Advance(TTransport::kServerAnswerTimeoutMs);
    // Exactly at the timeout the server is still awaited; the wait ends one millisecond later,
    // when the clock advances by 1 below.
    EXPECT_FALSE(transport.CheckServerAnswer());
    c.meanwhile(transport, listShown);
    clock.Advance(1);
    const bool gaveUp = transport.CheckServerAnswer();
    clock.Advance(TTransport::kServerAnswerTimeoutMs);
    // A full timeout later nothing more may happen, so giving up once also ends the wait.
    EXPECT_FALSE(transport.CheckServerAnswer());
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(gaveUp, c.shown == std::vector<std::string>{noAnswer});
    // Only giving up closes the socket from this side; in the dropped row the disconnect is
    // reported to the transport and the fake stays open.
    EXPECT_EQ(socket.closed, gaveUp);
    EXPECT_FALSE(transport.AwaitingServerAnswer());
  }
}

// The socket is closed in both rounds, but with the server list on screen the player can already
// choose again and gets no prompt.
TEST_F(TransportTest, SocketErrorShowsThePromptUnlessTheServerListIsUp) {
  for (bool listShown : {false, true}) {
    std::string shown;
    socket.closed = false;
    transport.Hooks.ServerSelectionVisible = [&] { return listShown; };
    transport.Hooks.ShowClosingPrompt = [&](const std::string& text, bool) { shown = text; };
    transport.ClientSocket1Error();
    EXPECT_TRUE(socket.closed);
    EXPECT_EQ(shown.empty(), listShown);
  }
}

// A connection that was up and fails (reset by a crashed server, a failed send) has
// dropped: the player gets the closing prompt's way back, then the error's text. A connect
// that never came up only shows the text.
TEST_F(TransportTest, AnErrorOnAnOpenConnectionIsADrop) {
  // Both rounds share the fixture, so the second also requires that the first round's drop left
  // the connection no longer marked as up.
  for (const bool wasUp : {true, false}) {
    SCOPED_TRACE(wasUp ? "connected" : "never connected");
    std::vector<std::string> shown;
    std::vector<bool> withButtons;
    transport.Hooks.ShowClosingPrompt = [&](const std::string& text, bool backAndLeave) {
      shown.push_back(text);
      withButtons.push_back(backAndLeave);
    };
    ctrl.InGame = 1;
    ctrl.LoggedIn = 1;
    ctrl.ClosingShown = 0;
    ctrl.DisconnectText.clear();
    if (wasUp) transport.ClientSocket1Connect();
    transport.CY_AddSedQueue(HexBytes("06 01"));
    socket.takeNext = -2;
    // The send must be due, or CY_DelSedQueue would return before it reaches the failing socket.
    clock.Advance(TTransport::kSendIntervalMs);
    transport.CY_DelSedQueue();
    EXPECT_TRUE(socket.closed);
    const std::string unreachable = "無法與Server取得連繫"_b5;
    if (wasUp) {
      // The order matters: the drop's prompt with its buttons comes first, then the error text
      // without them.
      EXPECT_EQ(shown, (std::vector<std::string>{std::string("與Server連線中斷"_b5), unreachable}));
      EXPECT_EQ(withButtons, (std::vector<bool>{true, false}));
      EXPECT_EQ(ctrl.ClosingShown, 1);
      EXPECT_EQ(ctrl.LoggedIn, 0);
      EXPECT_TRUE(transport.SedQueue.empty());
    } else {
      EXPECT_EQ(shown, std::vector<std::string>{unreachable});
      EXPECT_EQ(ctrl.ClosingShown, 0);
    }
    // A second error of the same connection is no second drop.
    shown.clear();
    transport.ClientSocket1Error();
    EXPECT_EQ(shown, std::vector<std::string>{unreachable});
    // The fake socket does not reopen itself, and in the round that never connected the failed
    // frame is still queued.
    socket.closed = false;
    transport.SedQueue.clear();
  }
}

}  // namespace

}  // namespace transport_test

// The receive path of the game protocol on 10,000 recorded mixed messages: reassembly of
// the ciphered stream plus dispatch to recording handlers, dispatch alone (handlers reading
// the view, and handlers decoding structs), against a plain memcpy of the same bytes.
// Reports time and heap allocations per message; the byte and word encodings must allocate
// nothing.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "net/DZ_Connect.h"
#include "platform/clock.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_DebugMemo.h"
#include "shell/DZ_Transport.h"

namespace {
// Replaces the global operator new with a counting one, then runs a fixed set of messages through
// the protocol code and reads the counter before and after each timed batch. RecordedMessages
// yields the same list for each benchmark, so their results can be set side by side. Fixture wires
// up the connection objects and registers one of two handler sets, which read the same fields
// either straight from the view or through structs. The handlers add what they read to sink, and
// Report turns the totals into figures per message.
std::atomic<uint64_t> allocations{0};
}  // namespace

// The counting replacements pair malloc with free, which GCC cannot see through.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(size_t size) {
  // Relaxed order is enough, since the counter guards no other data. The standard array form of
  // new forwards here and is counted as well; the count covers the whole program, not one thread.
  allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would look like a failure here, while operator new must
  // return a usable pointer even for size zero.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
// The sized form must be replaced too, so that memory taken from malloc goes back through free
// whichever form the compiler calls.
void operator delete(void* p, size_t) noexcept {
  std::free(p);
}

namespace {

constexpr int kMessages = 10000;

// A mix in the shapes of the busiest families: walking, chat lines, attribute changes and
// bag records.
std::vector<std::string> RecordedMessages() {
  // The fixed seed makes each call return the same messages. In a chained call C++17 evaluates the
  // left part first, so the random draws also happen in a fixed order.
  std::mt19937 rng(7);
  std::vector<std::string> out;
  for (int i = 0; i < kMessages; ++i) {
    TMessageWriter m;
    switch (rng() % 4) {
      case 0:
        m.Byte(6)
            .Byte(1)
            .Long(static_cast<int32_t>(rng() % 1500))
            .Byte(rng() % 8)
            .Word(rng() % 2000)
            .Word(rng() % 2000);
        break;
      case 1:
        // The text is 10 to 59 characters long, which makes this the longest kind of message: 2 +
        // 4 + 59 = 65 bytes at most. BM_ReferenceMemcpy relies on that bound.
        m.Byte(2)
            .Byte(2)
            .Long(static_cast<int32_t>(rng()))
            .Bytes(std::string(10 + rng() % 50, 'a'));
        break;
      case 2:
        m.Byte(8)
            .Byte(1)
            .Long(static_cast<int32_t>(rng()))
            .Byte(rng() % 60)
            .Long(static_cast<int32_t>(rng()));
        break;
      default:
        m.Byte(23).Byte(2).Byte(rng() % 50).Bytes(std::string(31, '\x05'));
        break;
    }
    out.push_back(m.Take());
  }
  return out;
}

uint64_t sink = 0;

void Record(std::initializer_list<int64_t> values) {
  // Summing keeps the field reads from being optimized away. A negative value wraps modulo 2^64,
  // which does no harm because the sum is never interpreted. The list's array needs no heap
  // memory, so recording does not disturb the allocation count.
  for (int64_t v : values) sink += static_cast<uint64_t>(v);
}

void RegisterRecordingHandlers(TFConnect& connect) {
  connect.RegisterHandler(6, 1, [](const TMessageContext&, TMessageView& m) {
    // The fields start at offset 2, after the two bytes that select the handler: the long takes 2
    // to 5, the byte 6, and the words begin at 7 and 9. These offsets must follow the layout
    // written in RecordedMessages.
    Record({m.Long(2), m.Byte(6), m.Word(7), m.Word(9)});
  });
  connect.RegisterHandler(2, 2, [](const TMessageContext&, TMessageView& m) {
    // The cast is required, as a size_t inside braces does not convert implicitly to int64_t.
    Record({m.Long(2), static_cast<int64_t>(m.Rest(6).size())});
  });
  connect.RegisterHandler(8, 1, [](const TMessageContext&, TMessageView& m) {
    // The sequential reads below need the position set first, unlike the reads by offset in the
    // other handlers.
    m.Seek(2);
    Record({m.ReadLong(), m.ReadByte(), m.ReadLong()});
  });
  connect.RegisterHandler(23, 2, [](const TMessageContext&, TMessageView& m) {
    Record({m.Byte(2), static_cast<int64_t>(m.Bytes(3, 31).size())});
  });
}

// The same handlers as the families write them: fields decoded into structs first.
struct TWalk {
  int32_t Id = 0;
  uint8_t Dir = 0;
  uint16_t X = 0, Y = 0;
  // Does not seek, so the view must already stand on the first field. The reads must keep the
  // order in which the message was written.
  void Read(TMessageView& m) {
    Id = m.ReadLong();
    Dir = m.ReadByte();
    X = m.ReadWord();
    Y = m.ReadWord();
  }
};
struct TChat {
  int32_t Speaker = 0;
  // A view that owns no bytes: it is valid only as long as the message storage it was read from,
  // so a handler that keeps the text must copy it.
  std::string_view Text;
  void Read(TMessageView& m) {
    Speaker = m.ReadLong();
    Text = m.ReadRest();
  }
};
struct TAttr {
  int32_t Id = 0;
  uint8_t Code = 0;
  int32_t Value = 0;
  void Read(TMessageView& m) {
    Id = m.ReadLong();
    Code = m.ReadByte();
    Value = m.ReadLong();
  }
};
struct TBagRecord {
  uint8_t Slot = 0;
  std::string_view Record;
  void Read(TMessageView& m) {
    Slot = m.ReadByte();
    // The length is fixed at 31, matching the record that RecordedMessages appends.
    Record = m.ReadBytes(31);
  }
};

void RegisterDecodedHandlers(TFConnect& connect) {
  connect.RegisterHandler(6, 1, Decoded<TWalk>([](const TMessageContext&, const TWalk& w) {
                            Record({w.Id, w.Dir, w.X, w.Y});
                          }));
  connect.RegisterHandler(2, 2, Decoded<TChat>([](const TMessageContext&, const TChat& c) {
                            Record({c.Speaker, static_cast<int64_t>(c.Text.size())});
                          }));
  connect.RegisterHandler(8, 1, Decoded<TAttr>([](const TMessageContext&, const TAttr& a) {
                            Record({a.Id, a.Code, a.Value});
                          }));
  connect.RegisterHandler(23, 2,
                          Decoded<TBagRecord>([](const TMessageContext&, const TBagRecord& b) {
                            Record({b.Slot, static_cast<int64_t>(b.Record.size())});
                          }));
}

struct Fixture {
  // Members are built in the order they are declared below, not in the order written here: the
  // clock must precede scoped, and ctrl, connect and memo must precede transport. The handlers are
  // registered in the body, once all of them exist.
  explicit Fixture(void (*handlers)(TFConnect&) = RegisterRecordingHandlers)
      : scoped(clock), transport(ctrl, connect, memo) {
    memo.SetEcho(false);
    handlers(connect);
  }
  platform::FakeClock clock;
  platform::ScopedClock scoped;
  TFCtrl ctrl;
  TFConnect connect;
  TDebugMemo memo;
  TTransport transport;
};

void Report(benchmark::State& state, uint64_t allocs) {
  const double messages = static_cast<double>(state.iterations()) * kMessages;
  // A rate, inverted, gives seconds per message: 5 iterations are 50,000 messages, so 1 ms in
  // total shows as 20 ns.
  state.counters["time_per_msg"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kMessages,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
  state.counters["allocs_per_msg"] = static_cast<double>(allocs) / messages;
  state.SetItemsProcessed(static_cast<int64_t>(messages));
}

void BM_ReassembleAndDispatch(benchmark::State& state) {
  const std::vector<std::string> messages = RecordedMessages();
  std::string stream;
  for (const auto& m : messages) stream += FrameMessage(m);
  // Framing and ciphering happen before the timed loop, so only the receiving side is measured.
  stream = TFCtrl::EncodeStream(stream, TFCtrl::kDefaultCipherKey);
  Fixture f;
  uint64_t allocs = 0;
  for (auto _ : state) {
    const uint64_t before = allocations.load();
    // Feeds the stream in pieces of 4096 bytes, so messages may be split across two reads. substr
    // shortens the last piece by itself. The stream consists of whole frames, so an iteration does
    // not end in the middle of a message.
    for (size_t at = 0; at < stream.size(); at += 4096) {
      f.transport.ClientSocket1Read(std::string_view(stream).substr(at, 4096));
      while (!f.transport.RevQueue.empty()) f.transport.CY_DelRevQueue();
    }
    allocs += allocations.load() - before;
  }
  benchmark::DoNotOptimize(sink);
  Report(state, allocs);
}
BENCHMARK(BM_ReassembleAndDispatch)->Unit(benchmark::kMicrosecond);

void Dispatch(benchmark::State& state, void (*handlers)(TFConnect&)) {
  const std::vector<std::string> messages = RecordedMessages();
  Fixture f(handlers);
  uint64_t allocs = 0;
  for (auto _ : state) {
    const uint64_t before = allocations.load();
    // Each message starts with its family byte, so m[0] exists; it is passed separately and cut
    // from the rest.
    for (const auto& m : messages)
      f.connect.RevMessage(static_cast<uint8_t>(m[0]), std::string_view(m).substr(1));
    allocs += allocations.load() - before;
  }
  benchmark::DoNotOptimize(sink);
  Report(state, allocs);
}

void BM_DispatchOnly(benchmark::State& state) {
  Dispatch(state, RegisterRecordingHandlers);
}
BENCHMARK(BM_DispatchOnly)->Unit(benchmark::kMicrosecond);

// Uses the same messages and loop as BM_DispatchOnly, so the difference between the two is the
// cost of decoding into structs.
void BM_DispatchDecoded(benchmark::State& state) {
  Dispatch(state, RegisterDecodedHandlers);
}
BENCHMARK(BM_DispatchDecoded)->Unit(benchmark::kMicrosecond);

// Reference: copying the same message bytes once.
void BM_ReferenceMemcpy(benchmark::State& state) {
  const std::vector<std::string> messages = RecordedMessages();
  // Each message is copied to the start of this buffer, so a message kind longer than 100 bytes
  // would need a larger one.
  std::vector<char> target(100);
  uint64_t allocs = 0;
  for (auto _ : state) {
    const uint64_t before = allocations.load();
    for (const auto& m : messages) {
      std::memcpy(target.data(), m.data(), m.size());
      benchmark::ClobberMemory();
    }
    allocs += allocations.load() - before;
  }
  Report(state, allocs);
}
BENCHMARK(BM_ReferenceMemcpy)->Unit(benchmark::kMicrosecond);

void BM_ByteAndWordEncode(benchmark::State& state) {
  TBasicConnect codec;
  std::string out;
  // Three bytes for each of the 65536 passes. clear() keeps the capacity, so appending does not
  // allocate and the counter shows only what the encoders themselves take.
  out.reserve(3 * 65536);
  uint64_t allocs = 0;
  for (auto _ : state) {
    out.clear();
    const uint64_t before = allocations.load();
    for (uint32_t i = 0; i < 65536; ++i) {
      out += TBasicConnect::WordToBin(static_cast<uint16_t>(i));
      // The cast keeps the low eight bits, so 256 encodes as 0 again and each byte value comes up
      // 256 times.
      out += TBasicConnect::ByteToBin(static_cast<uint8_t>(i));
      benchmark::DoNotOptimize(TBasicConnect::GetNumBin(i, 2));
    }
    allocs += allocations.load() - before;
    benchmark::DoNotOptimize(out.data());
  }
  // This is the total over all iterations, not an average, so even a single allocation shows.
  state.counters["allocs"] = static_cast<double>(allocs);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 65536);
}
BENCHMARK(BM_ByteAndWordEncode)->Unit(benchmark::kMicrosecond);

}  // namespace

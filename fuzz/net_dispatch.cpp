// Arbitrary received chunks through the transport's reassembly and the dispatcher, with the
// program's own message families (over the local player and its pets) and recording handlers in the
// styles the families use (decoded structs that cut messages leave unapplied, fixed positions,
// cursor reads, typed fields with lengths from the message, replies, the hold value, failures).
// Input: repeated [chunk length byte][chunk bytes as they come off the wire].
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

#include "app/MessageFamilies.h"
#include "characters/DZ_Player.h"
#include "dispatch_rig.h"
#include "input_log.h"

namespace {

uint64_t sink = 0;

void Record(std::initializer_list<int64_t> values) {
  for (int64_t v : values) sink += static_cast<uint64_t>(v);
}

// A decoded layout with a count of entries; its last field may be missing.
struct TEntries {
  uint8_t Count = 0;
  int64_t Sum = 0;
  uint16_t Tail = 0;
  void Read(TMessageView& m) {
    Count = m.ReadByte();
    for (uint8_t i = 0; i < Count && !m.IsShort(); ++i) Sum += m.ReadLong();
    m.MissingFieldsReadAsZero();
    Tail = m.ReadWord();
  }
};

// The recording handlers' majors, which no family of the program uses: on a code of the
// program's the connection refuses the second registration, so an input would only ever reach
// the program's handler (Families() stops the run if a family takes one of these).
constexpr uint8_t kChatLike = 120;
constexpr uint8_t kSceneLike = 17;
constexpr uint8_t kSceneReply = 18;
constexpr uint8_t kEntriesBySub = 121;
constexpr uint8_t kEntriesWhole = 28;
constexpr uint8_t kTypedFields = 122;
constexpr uint8_t kStrings = 123;
constexpr uint8_t kFailing = 124;

void RegisterFamilies(TFConnect& connect) {
  // Chat-like: long speaker at 2, text from 6.
  for (uint8_t sub = 0; sub <= 16; ++sub) {
    connect.RegisterHandler(kChatLike, sub, [](const TMessageContext&, TMessageView& m) {
      Record({m.Long(2), static_cast<int64_t>(m.Rest(6).size())});
    });
  }
  // Scene-change-like: no sub-code, fixed positions, optional pairs, a reply and the hold.
  connect.RegisterMajorHandler(kSceneLike, [](const TMessageContext& context, TMessageView& m) {
    Record({m.Long(1), m.Word(5), m.Word(7), m.Word(9), m.Word(11), m.Byte(13)});
    for (size_t k = 0; m.size() >= 15 + 2 * k; ++k)
      Record({m.Byte(14 + 2 * k), m.Byte(15 + 2 * k)});
    context.Ctrl().HoldDispatch = 1;
    context.Connect().SedMessage(kSceneReply, 1, 0);
  });
  connect.RegisterBuilder(kSceneReply, 1, [](TMessageWriter&, uint8_t, int32_t) { return true; });
  // Decoded structs, applied only when whole.
  connect.RegisterHandler(kEntriesBySub, 1,
                          Decoded<TEntries>([](const TMessageContext&, const TEntries& e) {
                            Record({e.Count, e.Sum, e.Tail});
                          }));
  connect.RegisterMajorHandler(
      kEntriesWhole, Decoded<TEntries>([](const TMessageContext& context, const TEntries& e) {
        context.Ctrl().HoldDispatch = e.Count % 3 == 0 ? 1 : 0;
        Record({e.Sum});
      }));
  // Cursor style with typed fields and lengths taken from the message.
  connect.RegisterMajorHandler(kTypedFields, [](const TMessageContext&, TMessageView& m) {
    m.Seek(2);
    while (!m.IsShort() && m.cursor() <= m.size()) {
      const auto type = static_cast<int>(m.ReadByte() % 9);
      const auto length = static_cast<int>(m.ReadByte()) - 8;
      const TFieldValue v = m.ReadField(type, length);
      if (type == TBasicConnect::kFieldBool) {
        Record({v.AsBool()});
      } else if (type == TBasicConnect::kFieldDouble) {
        Record({v.AsDouble() != 0});
      } else if (type == TBasicConnect::kFieldBytes) {
        Record({static_cast<int64_t>(v.AsString().size())});
      } else {
        Record({v.AsInt()});
      }
      if (type == 6 && length <= 0) m.Skip(1);
    }
  });
  // Strings and failures.
  connect.RegisterHandler(kStrings, 1, [](const TMessageContext&, TMessageView& m) {
    const std::string_view name = m.ReadString();
    if (name == "boom") throw std::runtime_error("handler failure");
    Record({static_cast<int64_t>(name.size()), static_cast<int64_t>(m.ReadString().size())});
  });
  connect.RegisterHandler(kFailing, 1, [](const TMessageContext&, TMessageView&) {
    throw std::runtime_error("secret failure");
  });
}

// The program's families and the recording ones, installed once per process (see
// AllFamilies in dispatch_rig.h).
TFConnect& Families() {
  static TFConnect connect;
  static const bool installed = [] {
    InstallMessageFamilies(connect);
    const size_t before = connect.Conflicts().size();
    RegisterFamilies(connect);
    if (connect.Conflicts().size() == before) return true;
    for (size_t i = before; i < connect.Conflicts().size(); ++i)
      std::fprintf(stderr, "net_dispatch: %s\n", connect.Conflicts()[i].c_str());
    std::abort();
  }();
  (void)installed;
  return connect;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const TInputErrorLog inputLog;
  TDispatchRig rig(Families());
  TFCtrl& ctrl = rig.ctrl;
  TTransport& transport = rig.transport;
  SessionOpen = true;
  // The player and its pets, which the attribute messages change.
  TPlayer player;
  for (int slot = 1; slot <= kPetSlots; ++slot) {
    player.Pets[static_cast<size_t>(slot)]->Present = 1;
    player.Pets[static_cast<size_t>(slot)]->PetKey = static_cast<uint8_t>(slot);
  }
  player.PetCount = kPetSlots;
  g_Player = &player;

  const std::string_view input(reinterpret_cast<const char*>(data), size);
  size_t at = 0;
  while (at < input.size()) {
    const size_t length = static_cast<uint8_t>(input[at++]);
    const std::string_view chunk = input.substr(at, length);
    at += chunk.size();
    transport.ClientSocket1Read(chunk);
    for (int frame = 0; frame < 8 && !transport.RevQueue.empty(); ++frame) {
      transport.CY_DelSedQueue();
      transport.CY_DelRevQueue();
      ctrl.HoldDispatch = 0;
      rig.clock.Advance(30);
    }
  }
  SessionOpen = false;
  g_Player = nullptr;
  return 0;
}

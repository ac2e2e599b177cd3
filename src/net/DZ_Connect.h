#pragma once
// The connection object: the one message builder through which every feature sends a
// request, and the one dispatcher through which every server message reaches a feature.
// Both look the major code (and sub-code) up in tables that the message families fill when
// the program installs them (one explicit list in the executable, above every feature); a
// major with nothing registered sends nothing and ignores what it receives.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "net/DZ_BasicConnect.h"

class TFConnect;
class TFCtrl;
class TTransport;
class TDebugMemo;
namespace platform {
class Clock;
}

// What a handler reaches beside its message: the connection (replies), the game-flow
// controller, the transport (queues, the client reset, transitions through its hooks), the
// debug memo and the clock. It is passed in, so that a family's tests make only the parts
// its handlers use; asking for a part that was not given raises an error, which the
// dispatch loop logs like any handler failure.
class TMessageContext {
 public:
  TFConnect& Connect() const;
  TFCtrl& Ctrl() const;
  TTransport& Transport() const;
  TDebugMemo& Memo() const;
  bool HasMemo() const { return memo_ != nullptr; }
  // The clock given, else the program's clock.
  platform::Clock& Clock() const;

  TMessageContext& SetCtrl(TFCtrl* ctrl) {
    ctrl_ = ctrl;
    return *this;
  }
  TMessageContext& SetTransport(TTransport* transport) {
    transport_ = transport;
    return *this;
  }
  TMessageContext& SetMemo(TDebugMemo* memo) {
    memo_ = memo;
    return *this;
  }
  TMessageContext& SetClock(platform::Clock* clock) {
    clock_ = clock;
    return *this;
  }

 private:
  friend class TFConnect;  // the connection puts itself in
  TFConnect* connect_ = nullptr;
  TFCtrl* ctrl_ = nullptr;
  TTransport* transport_ = nullptr;
  TDebugMemo* memo_ = nullptr;
  platform::Clock* clock_ = nullptr;
};

// Builds the fields of one request into `message`, which already holds the head: the major
// byte and the sub-code byte for a per-sub-code builder, the major byte alone for a
// whole-major builder (which writes its own sub-code, if the layout has one). Answers
// false to send nothing (a refused local test, or a variant without a layout).
using TMessageBuilder = std::function<bool(TMessageWriter& message, uint8_t sub, int32_t variant)>;

// Handles one server message. `message` holds the bytes after the major code at their
// catalogue positions (position 1 is the sub-code in nearly every major); its cursor
// starts at the first field: position 2 for a per-sub-code handler, 1 for a whole-major
// one. Handlers are written with Decoded below, so that a cut message changes nothing.
using TMessageHandler = std::function<void(const TMessageContext& context, TMessageView& message)>;

// A handler that reads the message's fields into a `Fields` value and hands it to `apply`
// only when every field was there. `Fields` has a member `void Read(TMessageView&)` that
// reads at the cursor (or at fixed positions); where a layout lets the server leave its
// last fields out, Read says so with MissingFieldsReadAsZero before reading them.
//
//   struct TWalkFields {
//     int32_t Id = 0;
//     uint16_t X = 0, Y = 0;
//     void Read(TMessageView& m) { Id = m.ReadLong(); X = m.ReadWord(); Y = m.ReadWord(); }
//   };
//   connect.RegisterHandler(6, 1, Decoded<TWalkFields>([](const TMessageContext& context,
//                                                        const TWalkFields& walk) { ... }));
template <typename Fields, typename Apply>
TMessageHandler Decoded(Apply apply) {
  return [apply = std::move(apply)](const TMessageContext& context, TMessageView& message) {
    Fields fields{};
    fields.Read(message);
    if (!message.IsShort()) apply(context, static_cast<const Fields&>(fields));
  };
}

// What became of one server message.
enum class TDispatch : uint8_t {
  kIgnored,  // no handler: a major above 199, without a handler, or an unknown sub-code
  kHandled,
  kShort,  // the handler read past the end of the message
};

// Where finished requests go: the shell's send queue.
using TSendSink = std::function<void(std::string message)>;

// A sub-code value that stands for "the whole major" in registrations and the manifest.
inline constexpr int kWholeMajor = -1;

struct TRegistration {
  uint8_t major;
  int sub;  // 0..255, or kWholeMajor
  bool operator==(const TRegistration&) const = default;
};

class TFConnect : public TBasicConnect {
 public:
  static constexpr int kMajorCount = 200;

  TFConnect();
  TFConnect(const TFConnect&) = delete;
  TFConnect& operator=(const TFConnect&) = delete;

  // Builds one request and hands it to the send sink; does nothing while the session is
  // closed, for a major above 199, or for a major, sub-code or variant without a layout.
  // A request the program asks for although no builder is registered for its code leaves
  // one error-log line naming the code (once per code), so that a caller left without its
  // builder does not go unnoticed.
  void SedMessage(uint8_t major, uint8_t sub, int32_t variant);
  // Sends a whole message that a window prepared itself (major and sub-code included)
  // under the same rules: nothing while the session is closed, for an empty message or
  // for a major above 199. It needs no builder, so none is looked for.
  void SedWholeMessage(std::string_view message);
  // Hands one server message to its handler; ignores majors above 199, majors without a
  // handler and sub-codes that the major does not know.
  TDispatch RevMessage(uint8_t major, std::string_view rest);

  // Registration by the message families. A second registration of the same major and
  // sub-code (or a per-sub-code one beside a whole-major one) is refused and recorded in
  // Conflicts(); the first one stays in force.
  void RegisterBuilder(uint8_t major, uint8_t sub, TMessageBuilder builder);
  void RegisterMajorBuilder(uint8_t major, TMessageBuilder builder);
  void RegisterHandler(uint8_t major, uint8_t sub, TMessageHandler handler);
  void RegisterMajorHandler(uint8_t major, TMessageHandler handler);

  // Whether the major's handler takes the whole message, which then has no sub-code.
  bool HandlesWholeMajor(uint8_t major) const;
  std::vector<TRegistration> RegisteredBuilders() const;
  std::vector<TRegistration> RegisteredHandlers() const;
  const std::vector<std::string>& Conflicts() const { return conflicts_; }

  void SetSendSink(TSendSink sink) { sendSink_ = std::move(sink); }
  // The parts the handlers reach; the connection itself is always there.
  void SetContext(const TMessageContext& context);
  const TMessageContext& Context() const { return context_; }

  // Completes the controlled player's scene change: the arrival steps, which the
  // scene-change family installs (the connection knows none of the managers they reset).
  void ArriveScene() {
    if (arriveScene_) arriveScene_();
  }
  void SetArriveScene(std::function<void()> steps) { arriveScene_ = std::move(steps); }

  // The destination of the last scene change, kept until the arrival step.
  uint16_t DestScene = 0;
  int32_t DestX = 0;
  int32_t DestY = 0;
  int32_t DestEvent = 0;

 private:
  // The functions of one major. A major has a handful of sub-codes out of 256, so they sit in a
  // map: installing every family makes a few hundred entries, not 256 empty functions per major
  // (which every program start and every fuzz input paid for). A map's entries never move, so a
  // function stays in place while it runs even if another one is registered meanwhile.
  template <typename Fn>
  struct Slot {
    Fn whole;
    std::map<uint8_t, Fn> bySub;
  };
  template <typename Fn>
  void Register(std::vector<Slot<Fn>>& table, const char* kind, uint8_t major, int sub, Fn fn);
  template <typename Fn>
  static std::vector<TRegistration> List(const std::vector<Slot<Fn>>& table);
  // The builder of a request code, or null; `withSub` tells whether the message head takes
  // the sub-code (a per-sub-code builder) or not (a whole-major one).
  const TMessageBuilder* FindBuilder(uint8_t major, uint8_t sub, bool& withSub) const;
  void NoteMissingBuilder(uint8_t major, uint8_t sub);

  std::vector<Slot<TMessageBuilder>> builders_;
  std::vector<Slot<TMessageHandler>> handlers_;
  std::vector<std::string> conflicts_;
  // Request codes (major * 256 + sub) already logged as sent without a builder.
  std::set<uint16_t> missingLogged_;
  TSendSink sendSink_;
  TMessageContext context_;
  std::function<void()> arriveScene_;
};

// Installs the program's message families into the connection object as the start-up
// makes it. The list belongs to the executable, which sits above every feature.
using TFamilyInstaller = std::function<void(TFConnect& connect)>;

// The one connection object, owned by the start-up sequence.
extern TFConnect* FConnect;

// True once the server selection has opened the game connection; the builder sends
// nothing while it is false.
extern bool SessionOpen;

// Majors whose messages carry passwords (character creation, point-refill account,
// account and payment, login): their bytes are never written to a log or to the debug memo.
constexpr bool IsSecretMajor(uint8_t major) {
  return major == 9 || major == 21 || major == 35 || major == 63;
}

// The same for single messages of other majors: the GM's look-up of a player's trade-lock
// password (16/27) carries it in clear, the mobile shop's purchase (87/2) its verification
// code, the stall's card offer (23/39) the card's number and password.
constexpr bool IsSecretMessage(uint8_t major, uint8_t sub) {
  return IsSecretMajor(major) || (major == 16 && sub == 27) || (major == 87 && sub == 2) ||
         (major == 23 && sub == 39);
}

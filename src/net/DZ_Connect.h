#pragma once
// The connection object: the one message builder through which every feature sends a
// request, and the one dispatcher through which every server message reaches a feature.
// Both look the major code (and sub-code) up in tables that each message family fills
// from the feature that owns it; a major with nothing registered sends nothing and
// ignores what it receives.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "net/DZ_BasicConnect.h"

// Builds the fields of one request into `message`, which already holds the head: the major
// byte and the sub-code byte for a per-sub-code builder, the major byte alone for a
// whole-major builder (which writes its own sub-code, if the layout has one). Answers
// false to send nothing (a refused local test, or a variant without a layout).
using TMessageBuilder = std::function<bool(TMessageWriter& message, uint8_t sub, int32_t variant)>;
// Handles one server message; `rest` holds the bytes after the major code, so position 1
// is the sub-code in nearly every major.
using TMessageHandler = std::function<void(TMessageView& rest)>;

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

  // Builds one request and hands it to the send sink; does nothing while the session is
  // closed, for a major above 199, or for a major, sub-code or variant without a layout.
  void SedMessage(uint8_t major, uint8_t sub, int32_t variant);
  // Hands one server message to its handler; ignores majors above 199, majors without a
  // handler and sub-codes that the major does not know.
  void RevMessage(uint8_t major, std::string_view rest);

  // Registration by the message families. A second registration of the same major and
  // sub-code (or a per-sub-code one beside a whole-major one) is refused and recorded in
  // Conflicts(); the first one stays in force.
  void RegisterBuilder(uint8_t major, uint8_t sub, TMessageBuilder builder);
  void RegisterMajorBuilder(uint8_t major, TMessageBuilder builder);
  void RegisterHandler(uint8_t major, uint8_t sub, TMessageHandler handler);
  void RegisterMajorHandler(uint8_t major, TMessageHandler handler);

  std::vector<TRegistration> RegisteredBuilders() const;
  std::vector<TRegistration> RegisteredHandlers() const;
  const std::vector<std::string>& Conflicts() const { return conflicts_; }

  void SetSendSink(TSendSink sink) { sendSink_ = std::move(sink); }

  // The destination of the last scene change, kept until the arrival step.
  uint16_t DestScene = 0;
  int32_t DestX = 0;
  int32_t DestY = 0;
  int32_t DestEvent = 0;

 private:
  // The functions of one major. The sub-code table is made once and never moves, so a
  // function stays in place while it runs even if another one is registered meanwhile.
  template <typename Fn>
  struct Slot {
    Fn whole;
    std::unique_ptr<std::array<Fn, 256>> bySub;
  };
  template <typename Fn>
  void Register(std::vector<Slot<Fn>>& table, const char* kind, uint8_t major, int sub, Fn fn);
  template <typename Fn>
  static std::vector<TRegistration> List(const std::vector<Slot<Fn>>& table);

  std::vector<Slot<TMessageBuilder>> builders_;
  std::vector<Slot<TMessageHandler>> handlers_;
  std::vector<std::string> conflicts_;
  TSendSink sendSink_;
};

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

// Installs every message family's builders and handlers into `connect`. Each feature adds
// its family with AddMessageFamily during start-up or from a static registrar.
using TMessageFamily = void (*)(TFConnect& connect);
void AddMessageFamily(TMessageFamily family);
void InstallMessageFamilies(TFConnect& connect);

// Adds a family at program start when the feature's unit is linked in.
struct TMessageFamilyRegistrar {
  explicit TMessageFamilyRegistrar(TMessageFamily family) { AddMessageFamily(family); }
};

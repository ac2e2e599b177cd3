/*
 * Routes requests out and server messages in through two tables with one slot per major code.
 * Registration fills the slots under one set of conflict rules. Sending finds a builder, writes
 * the head, lets the builder add the fields and passes the bytes to the sink; receiving finds a
 * handler and runs it on a bounded view with the stored context. The tables are indexed directly,
 * so a major has to be checked against kMajorCount first.
 */
#include "net/DZ_Connect.h"

#include <stdexcept>

#include "platform/clock.h"
#include "support/UG_StaticErrorLogProcess.h"

TFConnect* FConnect = nullptr;
bool SessionOpen = false;

namespace {

template <typename T>
T& Given(T* part, const char* what) {
  // `what` ends up in the error text, so the log tells which part was not set.
  if (part == nullptr) throw std::logic_error(std::string("the message context has no ") + what);
  return *part;
}

std::string Key(uint8_t major, int sub) {
  std::string key = std::to_string(major);
  key += '/';
  key += sub == kWholeMajor ? std::string("*") : std::to_string(sub);
  return key;
}

}  // namespace

TFConnect& TMessageContext::Connect() const {
  return Given(connect_, "connection");
}

TFCtrl& TMessageContext::Ctrl() const {
  return Given(ctrl_, "controller");
}

TTransport& TMessageContext::Transport() const {
  return Given(transport_, "transport");
}

TDebugMemo& TMessageContext::Memo() const {
  return Given(memo_, "debug memo");
}

platform::Clock& TMessageContext::Clock() const {
  return clock_ ? *clock_ : platform::GetClock();
}

// All slots are made here, so every major below kMajorCount is a valid index from the start.
TFConnect::TFConnect() : builders_(kMajorCount), handlers_(kMajorCount) {
  context_.connect_ = this;
}

void TFConnect::SetContext(const TMessageContext& context) {
  context_ = context;
  // The copy overwrote this pointer with the caller's, which may be null, so it is put back.
  context_.connect_ = this;
}

template <typename Fn>
void TFConnect::Register(std::vector<Slot<Fn>>& table, const char* kind, uint8_t major, int sub,
                         Fn fn) {
  // Adds a line such as "handler 6/1: registered twice" and changes nothing in the table.
  auto refuse = [&](const char* why) {
    conflicts_.push_back(std::string(kind) + " " + Key(major, sub) + ": " + why);
  };
  if (major >= kMajorCount) return refuse("major above 199");
  // An empty function would look like a free slot, or sit in the map and throw when called.
  if (!fn) return refuse("empty function");
  Slot<Fn>& slot = table[major];
  if (sub == kWholeMajor) {
    if (slot.whole) return refuse("registered twice");
    // The two kinds exclude each other in either order: lookups take the whole-major function
    // first, so sub-code entries beside it would never be reached.
    if (!slot.bySub.empty()) return refuse("whole major beside sub-codes");
    slot.whole = std::move(fn);
    return;
  }
  if (slot.whole) return refuse("sub-code beside whole major");
  // try_emplace leaves an existing entry as it is, which keeps the first registration in force.
  const auto [entry, added] = slot.bySub.try_emplace(static_cast<uint8_t>(sub), std::move(fn));
  if (!added) return refuse("registered twice");
}

// The answer is sorted by major, then sub-code, because the slots are walked in order and the map
// is ordered.
template <typename Fn>
std::vector<TRegistration> TFConnect::List(const std::vector<Slot<Fn>>& table) {
  std::vector<TRegistration> out;
  for (size_t major = 0; major < table.size(); ++major) {
    if (table[major].whole) out.push_back({static_cast<uint8_t>(major), kWholeMajor});
    for (const auto& entry : table[major].bySub) {
      out.push_back({static_cast<uint8_t>(major), static_cast<int>(entry.first)});
    }
  }
  return out;
}

void TFConnect::RegisterBuilder(uint8_t major, uint8_t sub, TMessageBuilder builder) {
  Register(builders_, "builder", major, sub, std::move(builder));
}

void TFConnect::RegisterMajorBuilder(uint8_t major, TMessageBuilder builder) {
  Register(builders_, "builder", major, kWholeMajor, std::move(builder));
}

void TFConnect::RegisterHandler(uint8_t major, uint8_t sub, TMessageHandler handler) {
  Register(handlers_, "handler", major, sub, std::move(handler));
}

void TFConnect::RegisterMajorHandler(uint8_t major, TMessageHandler handler) {
  Register(handlers_, "handler", major, kWholeMajor, std::move(handler));
}

std::vector<TRegistration> TFConnect::RegisteredBuilders() const {
  return List(builders_);
}

std::vector<TRegistration> TFConnect::RegisteredHandlers() const {
  return List(handlers_);
}

// `major` must be below kMajorCount. The pointer leads into the table, so the function is not
// copied.
const TMessageBuilder* TFConnect::FindBuilder(uint8_t major, uint8_t sub, bool& withSub) const {
  withSub = false;
  const Slot<TMessageBuilder>& slot = builders_[major];
  if (slot.whole) return &slot.whole;
  const auto entry = slot.bySub.find(sub);
  if (entry == slot.bySub.end()) return nullptr;
  withSub = true;
  return &entry->second;
}

void TFConnect::NoteMissingBuilder(uint8_t major, uint8_t sub) {
  // insert reports whether the code is new; 6/1 is kept as 6 * 256 + 1 = 1537.
  if (!missingLogged_.insert(static_cast<uint16_t>(major << 8 | sub)).second) return;
  WriteErrorLog("SedMessage: no builder for request " + Key(major, sub) + ", nothing sent");
}

void TFConnect::SedMessage(uint8_t major, uint8_t sub, int32_t variant) {
  if (!SessionOpen || major >= kMajorCount) return;
  bool withSub = false;
  const TMessageBuilder* builder = FindBuilder(major, sub, withSub);
  if (builder == nullptr) return NoteMissingBuilder(major, sub);
  TMessageWriter message;
  message.Byte(major);
  if (withSub) message.Byte(sub);
  // A refusal drops the local message with its head, so nothing partial reaches the sink.
  if (!(*builder)(message, sub, variant)) return;
  if (sendSink_) sendSink_(message.Take());
}

void TFConnect::SedWholeMessage(std::string_view message) {
  // The test for an empty message must come before its first byte is read.
  if (!SessionOpen || message.empty() || static_cast<uint8_t>(message[0]) >= kMajorCount) return;
  if (sendSink_) sendSink_(std::string(message));
}

bool TFConnect::HandlesWholeMajor(uint8_t major) const {
  return major < kMajorCount && static_cast<bool>(handlers_[major].whole);
}

TDispatch TFConnect::RevMessage(uint8_t major, std::string_view rest) {
  if (major >= kMajorCount) return TDispatch::kIgnored;
  const Slot<TMessageHandler>& slot = handlers_[major];
  const TMessageHandler* handler = nullptr;
  TMessageView view(rest);
  // A whole-major handler runs even when `rest` is empty; for the others an empty `rest` has no
  // sub-code to look up, and the message is ignored.
  if (slot.whole) {
    handler = &slot.whole;
  } else if (!rest.empty()) {
    const auto sub = static_cast<uint8_t>(rest[0]);
    if (const auto entry = slot.bySub.find(sub); entry != slot.bySub.end())
      handler = &entry->second;
    // The view still contains the sub-code at position 1, so the fields start at 2.
    view.Seek(2);
  }
  if (handler == nullptr) return TDispatch::kIgnored;
  (*handler)(context_, view);
  // Asked only after the call, because it is the handler's own reads that mark the view short.
  return view.IsShort() ? TDispatch::kShort : TDispatch::kHandled;
}

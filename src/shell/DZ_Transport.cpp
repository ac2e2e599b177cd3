/*
 * Carries messages between the game socket and the dispatcher. Received chunks are deciphered, cut
 * into frames in RecvBuffer and queued in RevQueue, which CY_DelRevQueue empties a bounded step at
 * a time; outgoing messages are framed into SedQueue and enciphered only when sent. Open must come
 * first, since it resets the state of the last connection. Poll then turns socket events into the
 * ClientSocket1 handlers, which keep the connection flags and drive the closing prompt through
 * Hooks. Handlers run inside the dispatch loop and may reset the queue, which revGeneration_
 * reveals.
 */
#include "shell/DZ_Transport.h"

#include <cstring>
#include <stdexcept>

#include "net/DZ_Connect.h"
#include "platform/clock.h"
#include "platform/settings.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_DebugMemo.h"
#include "support/UG_StaticErrorLogProcess.h"
#include "support/big5_literal.h"

namespace {

constexpr std::string_view kTextConnected = "連入Server Port"_b5;
constexpr std::string_view kTextDisconnected = "與Server連線中斷"_b5;
constexpr std::string_view kTextUnreachable = "無法與Server取得連繫"_b5;
constexpr std::string_view kTextNoAnswer = "Server沒有回應"_b5;

}  // namespace

uint16_t TTransport::GamePort() {
  const uint16_t port = platform::WordSetting(kGamePortEnv, kDefaultGamePort);
  return port == 0 ? kDefaultGamePort : port;
}

std::string FrameMessage(std::string_view message) {
  std::string frame;
  frame.reserve(kFrameHeaderSize + message.size());
  frame += static_cast<char>(kFrameMarker1);
  frame += static_cast<char>(kFrameMarker2);
  // Low byte first: a message of 300 bytes (0x012C) gets the header F4 44 2C 01 and a frame of 304
  // bytes.
  frame += static_cast<char>(message.size() & 0xFF);
  frame += static_cast<char>((message.size() >> 8) & 0xFF);
  frame += message;
  return frame;
}

void TRecvBuffer::Append(std::string_view deciphered) {
  // One erase per chunk keeps the buffer short without touching it per frame.
  if (start_ > 0) {
    buffer_.erase(0, start_);
    start_ = 0;
  }
  buffer_ += deciphered;
}

bool TRecvBuffer::CutOne(std::string_view& message) {
  while (buffer_.size() - start_ >= kFrameHeaderSize) {
    const auto* p = reinterpret_cast<const uint8_t*>(buffer_.data()) + start_;
    if (p[0] != kFrameMarker1 || p[1] != kFrameMarker2) {
      // The search starts one byte on, so a first marker without its second cannot stall the loop.
      // With no further marker the rest is discarded.
      const void* next = std::memchr(p + 1, kFrameMarker1, buffer_.size() - start_ - 1);
      start_ = next ? static_cast<size_t>(static_cast<const char*>(next) - buffer_.data())
                    : buffer_.size();
      continue;
    }
    const size_t length = p[2] | (static_cast<size_t>(p[3]) << 8);
    // start_ stays on the marker, so the next Append completes this same frame.
    if (buffer_.size() - start_ - kFrameHeaderSize < length) return false;
    // The view points into buffer_ and holds only until the next Append or Clear; whoever keeps
    // the message must copy it. For the bytes 78 78 F4 44 01 00 41, start_ moves to 2, the message
    // is the one byte at 6, and start_ ends at 7.
    message = std::string_view(buffer_).substr(start_ + kFrameHeaderSize, length);
    start_ += kFrameHeaderSize + length;
    return true;
  }
  return false;
}

void TRecvBuffer::Clear() {
  buffer_.clear();
  start_ = 0;
}

void TRevQueue::push_back(std::string message) {
  // Counted before the move, after which the size of `message` is no longer dependable.
  bytes_ += Cost(message);
  messages_.push_back(std::move(message));
}

std::string TRevQueue::TakeFront() {
  // The queue must not be empty. The message is unchanged since push_back, so its cost below takes
  // off exactly what was added.
  std::string message = std::move(messages_.front());
  messages_.pop_front();
  bytes_ -= Cost(message);
  return message;
}

void TRevQueue::clear() {
  messages_.clear();
  bytes_ = 0;
}

// The three objects are held by reference and must outlive the transport.
TTransport::TTransport(TFCtrl& ctrl, TFConnect& connect, TDebugMemo& memo)
    : ctrl_(ctrl), connect_(connect), memo_(memo) {}

TTransport::~TTransport() = default;

void TTransport::CY_AddRevQueue(std::string message) {
  if (message.empty() || broken_) return;
  // The cap counts the queue's keeping too: at 68 bytes a message costs 100, so 20,971 of them fit
  // into 2,097,152 bytes.
  if (RevQueue.Bytes() + TRevQueue::Cost(message) > kMaxQueuedBytes) {
    BreakConnection("receive queue full: " + std::to_string(RevQueue.size()) +
                    " messages waiting; connection closed");
    return;
  }
  RevQueue.push_back(std::move(message));
}

void TTransport::BreakConnection(std::string why) {
  // Set before the error handling, so that whatever it leads to can queue nothing more. Only
  // BeginConnection lifts it again.
  broken_ = true;
  memo_.Add(std::move(why));
  ClientSocket1Error();
}

void TTransport::BeginConnection() {
  ctrl_.RecvBuffer.Clear();
  // This also raises the generation, so a handler that opens a new connection ends the dispatch
  // loop it runs in.
  RenewRevQueue();
  ctrl_.HoldDispatch = 0;
  ctrl_.ReceivePaused = 0;
  broken_ = false;
  connected_ = false;
  dropped_ = false;
  awaitingAnswer_ = false;
}

void TTransport::NoteIgnored(std::string_view message) {
  // The key is the head alone (major and sub-code bytes), never the length: the same
  // message with other fields is the same gap.
  const std::string_view head = message.substr(0, 2);
  memo_.AddOnce("ignored " + HexForLog(head), "ignored: " + MessageHeadForLog(message));
}

void TTransport::RenewRevQueue() {
  RevQueue.clear();
  ++revGeneration_;
}

void TTransport::CY_DelRevQueue() {
  if (RevQueue.empty() || ctrl_.HoldDispatch != 0 ||
      ctrl_.ReceivePauseRuns(platform::GetClock().GetTickCount()))
    return;
  // Messages queued by handlers during this step wait for the next one. With 120 waiting and none
  // added, three steps take 50, 50 and 20.
  const size_t bound = RevQueue.size();
  const uint64_t generation = revGeneration_;
  for (size_t handled = 0; handled < bound && handled < kMaxDispatchPerFrame;) {
    // Taken off before the handler runs, so a handler that resets the client cannot
    // leave the loop holding a message of a queue that no longer exists.
    const std::string message = RevQueue.TakeFront();
    // An empty message carries no major: it never reaches the dispatcher but still counts,
    // so the checks below end the step on an emptied queue.
    if (!message.empty()) {
      const auto major = static_cast<uint8_t>(message[0]);
      try {
        const TDispatch result = connect_.RevMessage(major, std::string_view(message).substr(1));
        if (result == TDispatch::kShort) {
          memo_.Add("short: " + MessageHeadForLog(message, connect_.HandlesWholeMajor(major)));
        } else if (result == TDispatch::kIgnored) {
          NoteIgnored(message);
        }
      } catch (...) {
        // One failing handler costs only its own message; the loop goes on with the next.
        memo_.Add("error: " + MessageForLog(message));
      }
    }
    // Checked after every message, because a handler may have renewed the queue, held dispatch or
    // begun a pause. The empty check also keeps TakeFront within its precondition.
    if (generation != revGeneration_ || RevQueue.empty() || ctrl_.HoldDispatch != 0 ||
        ctrl_.ReceivePaused != 0)
      return;
    ++handled;
  }
}

void TTransport::CY_AddSedQueue(std::string_view message) {
  if (message.size() > kMaxMessageSize) {
    // Its length would wrap in the frame header and corrupt the stream.
    const uint8_t major = message.empty() ? 0 : static_cast<uint8_t>(message[0]);
    const std::string what = "message of major " + std::to_string(major) +
                             " refused: " + std::to_string(message.size()) + " bytes";
    // Built only to give the log an exception to report; nothing is thrown, so the caller is not
    // told of the refusal.
    const std::length_error error(what);
    LogErrorMessage("TForm1.CY_AddSedQueue", &error);
    memo_.Add(what);
    return;
  }
  SedQueue.push_back(FrameMessage(message));
  // The capture holds the message without its frame header. A refused message has returned above
  // and leaves CaptureNext set.
  if (CaptureNext) {
    ProtocolCapture.assign(message);
    CaptureNext = false;
  }
}

void TTransport::CY_DelSedQueue() {
  if (SedQueue.empty()) return;
  const uint32_t now = platform::GetClock().GetTickCount();
  if (platform::TickElapsed(now, ctrl_.LastSendTick) < kSendIntervalMs) return;
  std::string& head = SedQueue.front();
  // The queue keeps plain bytes, so a remainder is enciphered again when its turn comes. Comparing
  // `taken` with head.size() relies on one wire byte for each plain byte.
  const std::string wire = TFCtrl::EncodeStream(head, ctrl_.CipherKey);
  const long taken = socket_ ? socket_->Send(wire) : 0;
  if (taken >= static_cast<long>(head.size())) {
    SedQueue.pop_front();
  } else if (taken > 0) {
    // If 4 bytes of a 10-byte frame are taken, the other 6 stay at the head and go first next
    // time, keeping the stream in order.
    head.erase(0, static_cast<size_t>(taken));
  }
  // Set even when nothing was taken, so retries keep the same pace.
  ctrl_.LastSendTick = now;
  // Must stay last: the disconnect clears SedQueue, and `head` refers into it.
  if (taken < 0) ClientSocket1Error();
}

void TTransport::HandOverAndClose() {
  if (socket_ == nullptr) return;
  while (!SedQueue.empty()) {
    const std::string& head = SedQueue.front();
    const long taken = socket_->Send(TFCtrl::EncodeStream(head, ctrl_.CipherKey));
    // A partial or failed send ends the hand-over; later frames must not follow a cut one.
    if (taken < static_cast<long>(head.size())) break;
    SedQueue.pop_front();
  }
  SedQueue.clear();
  socket_->Close();
  // No disconnect event is run, so a deliberate close shows no prompt and does not count as
  // dropped.
  connected_ = false;
}

bool TTransport::Open(const std::string& host, uint16_t port, std::string* error) {
  if (!tcp_) tcp_ = std::make_unique<platform::TcpClientSocket>();
  socket_ = tcp_.get();
  BeginConnection();
  return tcp_->Open(host, port, error);
}

void TTransport::Poll() {
  // With another socket put in place by SetSocket, the TCP socket is no longer polled.
  if (!tcp_ || socket_ != tcp_.get() || !tcp_->IsOpen()) return;
  platform::SocketEvents events = tcp_->Poll();
  if (events.connected) ClientSocket1Connect();
  // Delivered before the failure or close is handled, so messages that arrived with the end of the
  // connection are still queued.
  if (!events.received.empty()) ClientSocket1Read(events.received);
  if (broken_) return;  // the read broke the connection, which is closed already
  if (events.failed) {
    ClientSocket1Error();
  } else if (events.closed) {
    tcp_->Close();
    ClientSocket1Disconnect();
  }
}

void TTransport::AddTo(platform::LoopWait& wait) const {
  if (tcp_ && socket_ == tcp_.get() && tcp_->IsOpen()) tcp_->AddTo(wait);
}

void TTransport::ClientSocket1Read(std::string_view chunk) {
  if (broken_) return;
  std::string plain(chunk);
  TFCtrl::CipherInPlace(plain, ctrl_.CipherKey);
  ctrl_.RecvBuffer.Append(plain);
  ctrl_.RecvBuffer.CutFrames([this](std::string_view message) {
    // CutFrames goes on through the chunk after a break, so each later message is dropped here.
    // The buffer is cleared only afterwards, because the loop is still reading from it.
    if (!broken_) CY_AddRevQueue(std::string(message));
  });
  if (broken_) ctrl_.RecvBuffer.Clear();
}

void TTransport::ClientSocket1Connect() {
  connected_ = true;
  awaitingAnswer_ = true;
  answerWaitStart_ = platform::GetClock().GetTickCount();
  memo_.Add(std::string(kTextConnected));
  const std::string local = socket_ ? socket_->LocalAddress() : std::string();
  memo_.Add(local);
  ctrl_.RemoteAddress = socket_ ? socket_->RemoteAddress() : std::string();
  ctrl_.LocalAddress = local;
}

void TTransport::ClientSocket1Disconnect() {
  connected_ = false;
  dropped_ = true;
  awaitingAnswer_ = false;
  memo_.Clear();
  ctrl_.LoggedIn = 0;
  const bool loginShown = Hooks.LoginWindowsVisible.Any();
  const bool promptShown = Hooks.ClosingPromptVisible && Hooks.ClosingPromptVisible();
  // Between the screens (before the server's first answer, while a login request or an
  // entered role waits, while the world comes) nothing else would lead the player back; a
  // window that messages of the gone connection still open later would not either.
  const bool betweenScreens = !(Hooks.ServerSelectionVisible && Hooks.ServerSelectionVisible());
  // A visible login window always leads to the prompt. Otherwise a prompt already up is left
  // alone, and a new one needs the player in the game or the server selection hidden.
  if (loginShown || (!promptShown && (ctrl_.InGame == 1 || betweenScreens))) {
    if (Hooks.HideLoginWindows) Hooks.HideLoginWindows();
    // A reason set beforehand, as CheckServerAnswer does, is kept.
    if (ctrl_.DisconnectText.empty()) ctrl_.DisconnectText = kTextDisconnected;
    if (Hooks.ShowClosingPrompt) Hooks.ShowClosingPrompt(ctrl_.DisconnectText, true);
    ctrl_.ClosingShown = 1;
    if (Hooks.StartTransition) Hooks.StartTransition(1);
  }
  // Unsent frames belong to the ended connection and must not reach the next.
  RenewSedQueue();
}

void TTransport::ClientSocket1Error() {
  // A connection that was up and fails (a reset, a failed send) has dropped as surely as a
  // closed one: the player is told so, with the way back, before the error's own text.
  const bool dropped = connected_;
  if (socket_) socket_->Close();
  if (dropped) ClientSocket1Disconnect();
  const bool selectionShown = Hooks.ServerSelectionVisible && Hooks.ServerSelectionVisible();
  if (!selectionShown && Hooks.ShowClosingPrompt)
    Hooks.ShowClosingPrompt(std::string(kTextUnreachable), false);
}

bool TTransport::CheckServerAnswer() {
  if (!awaitingAnswer_) return false;
  if (!connected_ || (Hooks.ServerSelectionVisible && Hooks.ServerSelectionVisible())) {
    awaitingAnswer_ = false;
    return false;
  }
  const uint32_t now = platform::GetClock().GetTickCount();
  // Exactly 30,000 ms still waits; the server is given up from 30,001 on.
  if (platform::TickElapsed(now, answerWaitStart_) <= kServerAnswerTimeoutMs) return false;
  // Must precede the disconnect, which fills in its general text only when this one is empty.
  ctrl_.DisconnectText = std::string(kTextNoAnswer);
  if (socket_) socket_->Close();
  ClientSocket1Disconnect();
  return true;
}

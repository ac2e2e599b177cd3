#pragma once
// The transport of the game connection: frames (F4 44, a 16-bit little-endian length, the
// message), the stream cipher over every byte, reassembly of received chunks into
// messages, the receive and send queues and their frame steps, and the socket events.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/tcp_socket.h"
#include "support/registry.h"
#include "support/seam.h"

class TFCtrl;
class TFConnect;
class TDebugMemo;

inline constexpr uint8_t kFrameMarker1 = 0xF4;
inline constexpr uint8_t kFrameMarker2 = 0x44;
inline constexpr size_t kFrameHeaderSize = 4;
inline constexpr size_t kMaxMessageSize = 0xFFFF;

// The plain frame of a message of at most kMaxMessageSize bytes.
std::string FrameMessage(std::string_view message);

// Deciphered received bytes not yet cut into frames. Cutting keeps a read offset instead
// of erasing the front for every frame, so a chunk of many small frames costs linear time.
class TRecvBuffer {
 public:
  void Append(std::string_view deciphered);
  // Cuts every complete frame and hands each message to `out`. Bytes before a marker are
  // skipped one at a time, so a marker at any distance is found; a frame of length 0 is
  // dropped; an incomplete frame waits for more bytes.
  template <typename Out>
  void CutFrames(Out&& out);
  void Clear();
  size_t Pending() const { return buffer_.size() - start_; }

 private:
  bool CutOne(std::string_view& message);

  std::string buffer_;
  size_t start_ = 0;
};

// The receive queue: messages in arrival order, with the memory they hold, so that a
// flooding server cannot grow it without bound.
class TRevQueue {
 public:
  // What one queued message costs: its bytes and the queue's own keeping.
  static size_t Cost(const std::string& message) { return message.size() + kEntryCost; }

  void push_back(std::string message);
  std::string TakeFront();
  const std::string& front() const { return messages_.front(); }
  bool empty() const { return messages_.empty(); }
  size_t size() const { return messages_.size(); }
  void clear();
  // The summed cost of every queued message.
  size_t Bytes() const { return bytes_; }
  auto begin() const { return messages_.begin(); }
  auto end() const { return messages_.end(); }

 private:
  static constexpr size_t kEntryCost = 32;
  std::deque<std::string> messages_;
  size_t bytes_ = 0;
};

// What a notice does with one of the closing prompt's buttons.
enum class TButtonShow : uint8_t { kKeep, kShow, kHide };

// The closing prompt's four buttons: "上一頁" (back to the login screens), "更新" (the
// updater), "離開" (leave) and "結束" (end).
struct TClosingButtons {
  TButtonShow Back = TButtonShow::kKeep;
  TButtonShow Update = TButtonShow::kKeep;
  TButtonShow Leave = TButtonShow::kKeep;
  TButtonShow End = TButtonShow::kKeep;
  bool operator==(const TClosingButtons&) const = default;
};

// What the transport shows of the connection state; the shell's windows fill these in.
// Unset hooks count as "not visible" and do nothing.
struct TTransportHooks {
  // The account window, the character selection, character creation or its password page:
  // each feature with login windows listens (one of them up is enough), and each hides its
  // own.
  TListeners<bool()> LoginWindowsVisible;
  TListeners<void()> HideLoginWindows;
  TSeam<bool()> ClosingPromptVisible;
  // Puts `text` into the closing prompt and shows it; `backAndLeave` also shows its
  // "previous page" and "leave" buttons, false leaves the buttons as they are.
  TSeam<void(const std::string& text, bool backAndLeave)> ShowClosingPrompt;
  // Shows and hides the closing prompt's buttons before a notice shows it.
  TSeam<void(const TClosingButtons& buttons)> SetClosingButtons;
  TSeam<bool()> ServerSelectionVisible;
  TSeam<void(int kind)> StartTransition;
};

class TTransport {
 public:
  static constexpr size_t kMaxDispatchPerFrame = 50;
  static constexpr uint32_t kSendIntervalMs = 100;
  // The receive queue's cap (TRevQueue::Bytes). It holds tens of thousands of messages, far
  // beyond any burst that a server sends, also while the hold value stops dispatch; a
  // server that goes past it is treated as a broken connection.
  static constexpr size_t kMaxQueuedBytes = size_t{2} << 20;
  static constexpr uint16_t kDefaultGamePort = 6414;
  // Setting that replaces the game port (1..65535).
  static constexpr const char* kGamePortEnv = "CLIENT_GAME_PORT";
  // The port of the game connection: the setting's, else 6414.
  static uint16_t GamePort();

  TTransport(TFCtrl& ctrl, TFConnect& connect, TDebugMemo& memo);
  ~TTransport();
  TTransport(const TTransport&) = delete;
  TTransport& operator=(const TTransport&) = delete;

  // Received messages (without frame header) and plain frames waiting to be sent; the
  // head of SedQueue may be the unsent remainder of a frame.
  TRevQueue RevQueue;
  std::deque<std::string> SedQueue;

  // Queues a received message; one that would take the queue past its cap breaks the
  // connection instead.
  void CY_AddRevQueue(std::string message);
  // Frame step of the receive side: hands at most 50 queued messages, and never more than
  // were queued when it began, to the dispatcher; stops as soon as the hold value
  // or the receive pause is set, and waits while the pause runs.
  void CY_DelRevQueue();
  // Frames a message and queues it; a message over 65,535 bytes is refused and logged.
  void CY_AddSedQueue(std::string_view message);
  // Frame step of the send side: one frame or remainder, at least 100 ms after the last.
  void CY_DelSedQueue();

  // The client reset's close: what the send queue holds is handed to the socket once,
  // without waiting for the pace, so that a leave request queued just before still leaves;
  // what the socket does not take is dropped, and the socket is closed.
  void HandOverAndClose();

  // Whether the game connection dropped (closed by the peer or failed) since it was opened.
  bool Dropped() const { return dropped_; }

  // Once the game connection is up, the server's answer to it (1/9) is awaited: a server
  // that accepts and then says nothing would leave the player on a bare login background.
  // After kServerAnswerTimeoutMs without the answer the connection is closed as a drop that
  // says the server does not answer, whose closing prompt leads back to the server list.
  static constexpr uint32_t kServerAnswerTimeoutMs = 30000;
  void ServerAnswered() { awaitingAnswer_ = false; }
  bool AwaitingServerAnswer() const { return awaitingAnswer_; }
  // The login screens' frame step; true when it gave the server up. The wait ends unseen
  // when the connection ended meanwhile or the server list is back.
  bool CheckServerAnswer();

  // Empty queues made anew (the client reset, a closed connection).
  void RenewRevQueue();
  void RenewSedQueue() { SedQueue.clear(); }

  // The game socket: Open connects a TCP socket of our own; tests may put any stream
  // socket in place and drive the events themselves. A new connection starts from an
  // empty receive buffer and receive queue with dispatch not held: nothing of the last
  // connection (a cut frame, its messages, a scene change it never finished) reaches it.
  bool Open(const std::string& host, uint16_t port, std::string* error = nullptr);
  void SetSocket(platform::StreamSocket* socket) { socket_ = socket; }
  platform::TcpClientSocket* TcpSocket() { return tcp_.get(); }
  // Between frames: delivers what the TCP socket reports as the events below. One poll
  // takes a bounded amount; the rest waits for the next turn of the loop.
  void Poll();
  // Adds to the loop's sleep what makes the next Poll worth calling.
  void AddTo(platform::LoopWait& wait) const;

  void ClientSocket1Read(std::string_view chunk);
  void ClientSocket1Connect();
  void ClientSocket1Disconnect();
  void ClientSocket1Error();

  TTransportHooks Hooks;

  // The developer test panel's capture: while CaptureNext is set, the next queued message
  // is copied into ProtocolCapture and CaptureNext is cleared.
  bool CaptureNext = false;
  std::string ProtocolCapture;

 private:
  void BeginConnection();
  // A server that floods the receive queue: the connection is closed as by an error.
  void BreakConnection(std::string why);
  // A message no handler takes: one memo line per major and sub-code, so that a server
  // message that changed nothing leaves a trace without flooding the memo.
  void NoteIgnored(std::string_view message);

  TFCtrl& ctrl_;
  TFConnect& connect_;
  TDebugMemo& memo_;
  std::unique_ptr<platform::TcpClientSocket> tcp_;
  platform::StreamSocket* socket_ = nullptr;
  // Changes whenever RevQueue is made anew, so the dispatch loop notices a client reset.
  uint64_t revGeneration_ = 0;
  // Set when the connection was broken for flooding; nothing more is taken from it.
  bool broken_ = false;
  // The connection was up (its connect event came) and has not ended yet.
  bool connected_ = false;
  bool dropped_ = false;
  bool awaitingAnswer_ = false;
  uint32_t answerWaitStart_ = 0;  // tick count of the connect
};

template <typename Out>
void TRecvBuffer::CutFrames(Out&& out) {
  std::string_view message;
  while (CutOne(message)) {
    if (!message.empty()) out(message);
  }
}

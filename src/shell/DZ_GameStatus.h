#pragma once
// The server-status channel and the server's answer. While the player picks a server, a
// second connection of the main form (ClientSocket3) brings the servers' load states as a
// plain stream of 3-byte records (word server number, status byte; no frames, no cipher);
// message 54 of the game connection carries the same records. The answer 1/9 names the
// server the player reached and moves the login on to the account window.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/tcp_socket.h"
#include "support/seam.h"

class TFCtrl;
class TMessageView;

inline constexpr size_t kServerNumbers = 10000;
inline constexpr size_t kStatusRecordSize = 3;

// Status by server number 0..9999 as the servers send it (0 not connected, 1 good, 2 busy,
// 3 crowded); all 0 at start-up.
extern std::array<uint8_t, kServerNumbers> ServerStatus;
// Server number by the server's position in the server list counted from 0 across all
// groups; filled by the server selection when a group is chosen.
extern std::array<uint16_t, kServerNumbers> ServerKey;

// What the status channel and the answer reach of the login windows; an empty entry does
// nothing (and counts no group and no rows).
struct TServerListHooks {
  // The server list's shown group (1-based; 0 none) and the number of servers of group g.
  TSeam<int()> ShownGroup;
  TSeam<int(int group)> GroupRowCount;
  // Row r (1-based) of the shown group shows `status`.
  TSeam<void(int row, uint8_t status)> SetRowStatus;
  TSeam<void()> HideServerSelection;
  TSeam<void()> ShowAccountWindow;
  // The login background shows its other picture (when it exists).
  TSeam<void()> AdvanceBackgroundPicture;
};
extern TServerListHooks ServerListHooks;

// Stores the status of every whole record at the start of `bytes` (numbers above 9999 are
// skipped); the number of bytes left over that make no whole record (0..2).
size_t ApplyStatusRecords(std::string_view bytes);
// The rows of the shown group show the states of their servers.
void RefreshStatusRows();

// Message 1/9 from position 2: word server number, flag byte, the name to the end.
struct TServerInfo {
  uint16_t Number = 0;
  uint8_t Flag = 0;
  std::string_view Name;
  void Read(TMessageView& m);
};
// The controller keeps the answer.
void RevServerInfo(const TServerInfo& info, TFCtrl& ctrl);

// ClientSocket3: the status connection, polled between frames beside the game socket.
class TStatusSocket {
 public:
  static constexpr uint16_t kDefaultPort = 6416;
  // Setting that replaces the status port (1..65535).
  static constexpr const char* kPortEnv = "CLIENT_STATUS_PORT";

  explicit TStatusSocket(platform::NameResolver resolver = platform::ResolveHostName);
  ~TStatusSocket();
  TStatusSocket(const TStatusSocket&) = delete;
  TStatusSocket& operator=(const TStatusSocket&) = delete;

  // Connects to `host` on the status port (the setting's, else 6416) with an empty
  // remainder; false with a reason only when the attempt cannot start.
  bool Open(const std::string& host, std::string* error = nullptr);
  bool Open(const std::string& host, uint16_t port, std::string* error = nullptr);
  void Close();
  bool IsOpen() const;
  platform::TcpClientSocket& Socket() { return socket_; }

  // Between frames: what the socket reports becomes the events below; a connection the
  // peer ends is closed without a word.
  void Poll();
  // Adds to the loop's sleep what makes the next Poll worth calling.
  void AddTo(platform::LoopWait& wait) const;
  void ClientSocket3Read(std::string_view received);
  void ClientSocket3Connect();
  // Closes the socket; the player is told nothing and the rows keep their states.
  void ClientSocket3Error();

  static uint16_t Port();
  // The 0 to 2 bytes of the last read that made no whole record.
  const std::string& Remainder() const { return remainder_; }

 private:
  platform::TcpClientSocket socket_;
  std::string remainder_;
};

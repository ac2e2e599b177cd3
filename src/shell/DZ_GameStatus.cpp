/*
 * Keeps the load status of the game servers and shows it in the server list. TStatusSocket::Poll
 * feeds received bytes to ApplyStatusRecords, which fills ServerStatus by server number;
 * RefreshStatusRows then finds each visible row's number through ServerKey and sets its status.
 * RevServerInfo handles the chosen server's details and moves on to the account window through the
 * hooks.
 */
#include "shell/DZ_GameStatus.h"

#include <algorithm>

#include "net/DZ_BasicConnect.h"
#include "platform/clock.h"
#include "platform/settings.h"
#include "shell/DZ_Ctrl.h"
#include "shell/PlayerLogin.h"

std::array<uint8_t, kServerNumbers> ServerStatus{};
std::array<uint16_t, kServerNumbers> ServerKey{};
TServerListHooks ServerListHooks;

// Returns how many bytes at the end form no whole record, for the caller to keep. A number outside
// the table is skipped, but its record is still consumed.
size_t ApplyStatusRecords(std::string_view bytes) {
  while (bytes.size() >= kStatusRecordSize) {
    const uint16_t number = TBasicConnect::BinToWord(bytes.substr(0, 2));
    if (number < kServerNumbers) ServerStatus[number] = static_cast<uint8_t>(bytes[2]);
    bytes.remove_prefix(kStatusRecordSize);
  }
  return bytes.size();
}

void RefreshStatusRows() {
  const TServerListHooks& hooks = ServerListHooks;
  if (!hooks.ShownGroup || !hooks.GroupRowCount || !hooks.SetRowStatus) return;
  const int group = hooks.ShownGroup();
  // Counts come from the server list file: a position past ServerKey ends the rows.
  const auto rows = [&](int g) {
    return static_cast<int64_t>(std::max(hooks.GroupRowCount(g), 0));
  };
  // ServerKey lists the groups one after another. If groups 1 and 2 have 4 and 6 rows, group 3
  // starts at 10 and its row 2 is position 10 + 2 - 1 = 11.
  int64_t offset = 0;
  for (int g = 1; g < group && offset < static_cast<int64_t>(kServerNumbers); ++g)
    offset += rows(g);
  const int64_t count = group >= 1 ? rows(group) : 0;
  for (int64_t r = 1; r <= count && offset + r - 1 < static_cast<int64_t>(kServerNumbers); ++r) {
    const uint16_t number = ServerKey[static_cast<size_t>(offset + r - 1)];
    hooks.SetRowStatus(static_cast<int>(r), number < kServerNumbers ? ServerStatus[number] : 0);
  }
}

void TServerInfo::Read(TMessageView& m) {
  Number = m.ReadWord();
  Flag = m.ReadByte();
  Name = m.ReadRest();
}

void RevServerInfo(const TServerInfo& info, TFCtrl& ctrl) {
  const TServerListHooks& hooks = ServerListHooks;
  ctrl.ServerNumber = info.Number;
  if (hooks.HideServerSelection) hooks.HideServerSelection();
  ctrl.ServerFlag = info.Flag == 1 ? 1 : 0;
  ctrl.ServerName = info.Name;
  PlayerLogin().WelcomeFlag = 1;
  if (hooks.ShowAccountWindow) hooks.ShowAccountWindow();
  if (hooks.AdvanceBackgroundPicture) hooks.AdvanceBackgroundPicture();
}

TStatusSocket::TStatusSocket(platform::NameResolver resolver) : socket_(std::move(resolver)) {}

TStatusSocket::~TStatusSocket() = default;

uint16_t TStatusSocket::Port() {
  const uint16_t port = platform::WordSetting(kPortEnv, kDefaultPort);
  return port == 0 ? kDefaultPort : port;
}

bool TStatusSocket::Open(const std::string& host, std::string* error) {
  return Open(host, Port(), error);
}

bool TStatusSocket::Open(const std::string& host, uint16_t port, std::string* error) {
  socket_.Close();
  // Half a record from the old connection must not be joined to the first bytes of the new one.
  remainder_.clear();
  return socket_.Open(host, port, error);
}

void TStatusSocket::Close() {
  socket_.Close();
}

bool TStatusSocket::IsOpen() const {
  return socket_.IsOpen();
}

void TStatusSocket::Poll() {
  if (!socket_.IsOpen()) return;
  const platform::SocketEvents events = socket_.Poll();
  if (events.connected) ClientSocket3Connect();
  // Handled before failure or closing, so records that arrive together with the end of the
  // connection still count.
  if (!events.received.empty()) ClientSocket3Read(events.received);
  if (events.failed) {
    ClientSocket3Error();
  } else if (events.closed) {
    socket_.Close();
  }
}

void TStatusSocket::AddTo(platform::LoopWait& wait) const {
  if (socket_.IsOpen()) socket_.AddTo(wait);
}

void TStatusSocket::ClientSocket3Read(std::string_view received) {
  std::string bytes = std::move(remainder_);
  bytes += received;
  const size_t left = ApplyStatusRecords(bytes);
  // A record may be split between two reads; its first part waits here and is put before the next
  // bytes.
  remainder_ = bytes.substr(bytes.size() - left);
  RefreshStatusRows();
}

void TStatusSocket::ClientSocket3Connect() {
  platform::GetClock().Sleep(0);
}

void TStatusSocket::ClientSocket3Error() {
  socket_.Close();
}

#pragma once
// The game-flow controller: where the player stands in the flow and the connection state
// of the transport. This holds the fields the transport uses; the flow operations join it
// with the rest of the shell.
#include <cstdint>
#include <string>
#include <string_view>

#include "shell/DZ_Transport.h"

class TFCtrl {
 public:
  static constexpr uint8_t kDefaultCipherKey = 0x9E;
  // Setting that replaces the stream cipher's key (0..255, decimal or 0x-hex).
  static constexpr const char* kCipherKeyEnv = "CLIENT_CIPHER_KEY";

  TFCtrl();

  // The stream cipher, the same in both directions: every byte XOR the key; a key of 0
  // selects the default key. The result has the length of the input.
  static std::string DecodeStream(std::string_view data, uint8_t key);
  static std::string EncodeStream(std::string_view data, uint8_t key);
  // In place, for the receive path.
  static void CipherInPlace(std::string& data, uint8_t key);

  uint8_t LoggedIn = 0;
  uint8_t InGame = 0;
  uint8_t ClosingShown = 0;
  // Deciphered bytes received and not yet cut into frames.
  TRecvBuffer RecvBuffer;
  // 0 = received messages are dispatched; any other value holds them in the queue.
  uint8_t HoldDispatch = 0;
  // Tick of the last send attempt.
  uint32_t LastSendTick = 0;
  std::string DisconnectText;
  std::string RemoteAddress;
  std::string LocalAddress;
  // The stream cipher's key, a setting whose default is the protocol's key.
  uint8_t CipherKey = kDefaultCipherKey;
};

// The one controller, owned by the start-up sequence.
extern TFCtrl* FCtrl;

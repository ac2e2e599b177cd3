#pragma once
// The forage window's remembered items, per character: User\<player id>Forage, four records
// (the cells 0..3, cell 0 unused), each a length byte and the item id's decimal text with
// every byte XOR-ed with one key of ours.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr uint8_t kForageFileKey = 0x5C;
inline constexpr int kForageRecords = 4;

using TForageItems = std::array<uint16_t, kForageRecords>;

struct TForageFileRead {
  TForageItems Items{};
  // Records read whole before the end or the first damaged one (0..4).
  int Records = 0;
};

// "User\12345Forage" for player 12345.
std::string ForageFileName(int32_t playerId);
// A damaged file (cut, or a record that is no item number) keeps the records before the
// damage; nothing is read past the bytes.
TForageFileRead ReadForageBytes(std::string_view bytes);
// Four records, empty cells as "0".
std::string ForageFileBytes(const TForageItems& items);

// The player's file: a missing or unreadable file gives no records (a read error leaves one
// error-log line).
TForageFileRead LoadForageFile(int32_t playerId);
// Written whole or not at all; false (and one error-log line) when it could not be written.
bool SaveForageFile(int32_t playerId, const TForageItems& items);

#pragma once
// The exchange activities the server announces at entry (1/13): which NPC runs an exchange,
// from when to when, the five goods it gives and the item it takes in payment.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TMessageView;

struct TExchangeActivity {
  static constexpr size_t kRecordBytes = 65;
  static constexpr int kRows = 5;

  uint16_t NpcId = 0;
  std::string Name;  // the activity's name, shown over its NPC
  double Start = 0;  // date-times
  double End = 0;
  std::array<uint16_t, kRows> Goods{};  // 0: no goods in that row
  std::array<uint8_t, kRows> Amounts{};
  uint16_t NeedItem = 0;
  std::array<uint8_t, kRows> Costs{};
};

// One 65-byte record.
TExchangeActivity DecodeExchangeActivity(std::string_view record);
// The 65-byte form of a record (the demo server and the tests send it).
std::string EncodeExchangeActivity(const TExchangeActivity& activity);
// 1/13 after the sub-code: a count byte, then that many records. Only whole records are
// kept: a message cut inside a record keeps the ones before it.
std::vector<TExchangeActivity> ReadExchangeActivities(TMessageView& message);
// The name of the first activity that NPC runs; empty when it runs none.
std::string ExchangeActivityName(const std::vector<TExchangeActivity>& table, uint16_t npcId);

/*
 * Translates exchange activities between their fixed 65-byte wire record and TExchangeActivity,
 * and looks up an activity's name by NPC. Reader and writer share one set of positions, so a
 * layout change has to be made once, in the constants. ReadExchangeActivities takes the records
 * off a message one by one and hands each to the decoder.
 */
#include "characters/ExchangeActivities.h"

#include <algorithm>

#include "net/DZ_BasicConnect.h"
#include "support/big5_chars.h"

namespace {

// The name sits after the NPC id as a short string of at most ten bytes.
constexpr size_t kNamePos = 3;
constexpr size_t kNameLimit = 10;
// Positions count from 1: the name's length byte is at 3, its text at 4 to 13, and Start follows
// at 14.
constexpr size_t kStartPos = 14;
constexpr size_t kEndPos = 22;
constexpr size_t kGoodsPos = 32;
constexpr size_t kAmountPos = 43;
constexpr size_t kNeedPos = 50;
constexpr size_t kCostPos = 61;

}  // namespace

TExchangeActivity DecodeExchangeActivity(std::string_view record) {
  const TMessageView r(record);
  TExchangeActivity a;
  a.NpcId = r.Word(1);
  // A length byte above ten is held to ten, so the name can't run on into Start.
  const size_t nameLength = std::min<size_t>(r.Byte(kNamePos), kNameLimit);
  a.Name = std::string(CutBig5(r.Bytes(kNamePos + 1, nameLength), kNameLimit));
  a.Start = r.Double(kStartPos);
  a.End = r.Double(kEndPos);
  for (size_t k = 0; k < TExchangeActivity::kRows; ++k) {
    a.Goods[k] = r.Word(kGoodsPos + 2 * k);
    a.Amounts[k] = r.Byte(kAmountPos + k);
    a.Costs[k] = r.Byte(kCostPos + k);
  }
  a.NeedItem = r.Word(kNeedPos);
  return a;
}

std::string EncodeExchangeActivity(const TExchangeActivity& a) {
  std::string record(TExchangeActivity::kRecordBytes, '\0');
  // Overwrites bytes in place; pos is 1-based, hence the minus one. The costs end at 61 + 4 = 65,
  // the record's last byte.
  const auto put = [&record](size_t pos, std::string_view bytes) {
    record.replace(pos - 1, bytes.size(), bytes);
  };
  put(1, TBasicConnect::WordToBin(a.NpcId));
  const std::string name(CutBig5(a.Name, kNameLimit));
  // The length is taken from the cut name, so it matches the bytes written after it.
  put(kNamePos, TBasicConnect::ByteToBin(static_cast<uint8_t>(name.size())));
  put(kNamePos + 1, name);
  put(kStartPos, TBasicConnect::DoubleToBin(a.Start));
  put(kEndPos, TBasicConnect::DoubleToBin(a.End));
  for (size_t k = 0; k < TExchangeActivity::kRows; ++k) {
    put(kGoodsPos + 2 * k, TBasicConnect::WordToBin(a.Goods[k]));
    put(kAmountPos + k, TBasicConnect::ByteToBin(a.Amounts[k]));
    put(kCostPos + k, TBasicConnect::ByteToBin(a.Costs[k]));
  }
  put(kNeedPos, TBasicConnect::WordToBin(a.NeedItem));
  return record;
}

std::vector<TExchangeActivity> ReadExchangeActivities(TMessageView& message) {
  const uint8_t count = message.ReadByte();
  std::vector<TExchangeActivity> table;
  for (int n = 0; n < count; ++n) {
    const std::string_view record = message.ReadBytes(TExchangeActivity::kRecordBytes);
    if (message.IsShort()) break;
    table.push_back(DecodeExchangeActivity(record));
  }
  return table;
}

std::string ExchangeActivityName(const std::vector<TExchangeActivity>& table, uint16_t npcId) {
  // NPC id 0 matches nothing, even a record whose own id is 0.
  for (const TExchangeActivity& a : table)
    if (a.NpcId == npcId && npcId != 0) return a.Name;
  return {};
}

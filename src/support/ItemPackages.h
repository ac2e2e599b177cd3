#pragma once
// Built-in item lists: the contents of the item mall's packages, the prize lists of the
// prize wheel and the prize machines, the crystals and the mall's forge chains. Tables of
// records keep an all-zero record 0 ("no item", "no prize") unless said otherwise.
#include <array>
#include <cstdint>
#include <span>

#include "support/ConstTable.h"

struct TLuckyBagEntry {
  std::uint16_t Reserved;
  std::uint16_t ItemId;
  std::uint16_t Count;
  std::uint16_t Chance;  // share; a package's shares add up to 1,000 or 10,000
};

struct TLuckyBagTable {
  std::uint16_t PackageItemId;
  std::span<const TLuckyBagEntry> Records;  // record 0 is all zero
};

inline constexpr int LuckyBagTableCount = 24;
extern const TLuckyBagTable LuckyBagTables[LuckyBagTableCount];

// The records of a built-in package, record 0 included; empty for any other item.
std::span<const TLuckyBagEntry> LuckyBagRecords(int packageItemId);

struct TTurnPrize {
  std::uint16_t Reserved;
  std::uint16_t ItemId;
  std::uint16_t Count;   // only the low byte is shown
  std::uint16_t Chance;  // percent; a table's shares add up to 100
  std::uint16_t GroupValue;
};

extern const TTurnPrize TurnPrizes1[6];
extern const TTurnPrize TurnPrizes2[11];
extern const TTurnPrize TurnPrizes3[11];
extern const TTurnPrize TurnPrizes4[21];

struct TTurnPrizePick {
  TTurnPrize Prize;  // all zero when the number names no record
  int Mark;          // 1, 2 or 3 for the first three tables, 0 for the fourth
};

// The prize wheel's prize for a number of a server message: 1 to 30 pick from the first
// table, 31 to 60 from the second (number - 30), 61 to 90 from the third (number - 60),
// above 90 from the fourth (number - 90). Numbers past a table's last record give no prize.
TTurnPrizePick TurnPrizeFor(int number);

// Prize machine lists by prize number 0 to 10: entries 1 to 10 are the prizes a machine
// shows, entry 0 the item of prize number 0.
extern const std::int32_t SpinnerPrizes1[11];
extern const std::int32_t SpinnerPrizes2[11];
extern const std::int32_t SpinnerPrizes3[11];
extern const std::int32_t SlotPrizes3[11];
extern const std::int32_t EggPrizes1[11];
extern const std::int32_t EggPrizes2[11];

struct TCrystalEntry {
  std::uint16_t Reserved;
  std::uint16_t ItemId;
  std::uint16_t Rate;
};

extern const TCrystalEntry CrystalTable[33];

// The position of an item among records 1 to 32 of CrystalTable; 0 when it is no crystal.
int CrystalIndex(int itemId);

// Value 0 is the series key (compared with an item's series key); values 1 to 11 are item
// ids in forging order, 0 where a chain is shorter. No zero row.
using TForgeChain = std::array<std::uint16_t, 12>;
extern const TForgeChain ForgeChains[29];

// The item that forging `itemId` of series `seriesKey` leads to; 0 when the item is the
// last of its chain or in no chain.
int NextForgeItem(int seriesKey, int itemId);
// Whether equipment of this series key counts as mall equipment.
bool IsMallEquipmentKey(int seriesKey);

#pragma once
// The attribute-raise items: six items each raise one fighting attribute (or all five) by
// what the server grants, up to a cap. The manager keeps how far each attribute has been
// raised as the server reports it, refuses an item whose attribute is capped, sends the use
// and shows the server's notice of each raise.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class TFConnect;

class TAbilityUpgradeManage {
 public:
  static constexpr uint8_t kCap = 200;
  static constexpr uint8_t kAllKind = 6;
  static constexpr size_t kMaxPairs = 1001;

  // The bag slot of the item in use: the use checks, then 184/1 with the slot.
  void UseItem(uint8_t slot);
  // Every raise back to 0 (the client's reset after a disconnect).
  void Reset();
  // 184/2: attribute and raise pairs from position 2 to the end; the last odd byte and
  // attributes outside 1..5 are skipped.
  void RevRaiseLevels(std::string_view message);
  // 184/3: the raise's notice; other kinds show nothing.
  void RevRaiseNotice(uint8_t kind, uint8_t amount);

  uint8_t UseSlot = 0;
  // Index 1 ATK, 2 DEF, 3 MATK, 4 MDEF, 5 SPD (0 unused).
  std::array<uint8_t, 6> RaiseCounts{};
};

// The attribute an item raises: 1..5, 6 all, 0 not a raise item.
uint8_t AbilityKind(uint16_t itemId);
// The notice text of a raise kind (1..5), empty for others.
std::string RaiseNoticeText(uint8_t kind);

// Made by the creation table, for the whole run.
extern TAbilityUpgradeManage* AbilityUpgradeManage;

// The creation table's entry, the client reset's step and the raise items' use.
void InstallAbilityUpgradeManage();
// The bag's item windows hand the raise items to the manager; other items keep theirs.
void JoinRaiseItemWindows();
// Request 184/1; server 184/2 and 184/3.
void InstallAbilityUpgradeMessages(TFConnect& connect);

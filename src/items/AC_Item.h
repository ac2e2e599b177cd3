#pragma once
// The item table (Data\Item.Dat): one 451-byte record per item, read whole at start-up and
// read-only afterwards. Everything that shows, sorts, checks or uses an item asks it by item
// id: names, icons, sizes in bag cells, slots, kinds and categories, limits, and the fixed
// rules of the item family (stackable, compound, drop, sale and stall rules, utensils,
// saddles, vehicles).
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "support/DatFormat.h"

// Item ids that rules across the program test by name.
inline constexpr uint16_t kOneCellItem = 10001;  // a 1 x 1 item, for free-cell tests
inline constexpr uint16_t kCompassItem = 34004;
inline constexpr uint16_t kCharmMagnetItem = 34021;
inline constexpr uint16_t kQueryItem = 34179;  // opens the material query
inline constexpr uint16_t kLeaveFightItem = 34164;
inline constexpr uint16_t kBlessBalloonItem = 34325;
inline constexpr uint16_t kPicnicBoxItem = 34376;
inline constexpr uint16_t kExpBoxItem = 34377;
inline constexpr uint16_t kFuelTankItem = 34399;
inline constexpr uint16_t kBoundExemptItem = 34515;
inline constexpr uint16_t kTentItem = 36002;
inline constexpr uint16_t kWideLabelItem = 37202;
inline constexpr uint16_t kDisplayCaseItem = 39001;
inline constexpr uint16_t kElevatorItem = 39014;
inline constexpr uint16_t kTelevisionItem = 39051;
inline constexpr uint16_t kBlackBoardUtensil = 39073;
inline constexpr uint16_t kNeverStoredItem = 39111;
inline constexpr uint16_t kSecondTelevisionItem = 39113;
inline constexpr uint16_t kGasTankItem = 39122;
inline constexpr uint16_t kSmallGasTankItem = 39123;
inline constexpr uint16_t kGasItem = 47009;

// An item record's fields by name (words and values no rule reads are left out).
struct TItemRecord {
  std::string Name;  // at most 14 bytes
  uint8_t Category = 0;
  uint16_t Id = 0;
  uint16_t Icon = 0;  // the picture named by its decimal text
  uint16_t ValueWord = 0;
  std::array<uint16_t, 4> FigureWords{};
  uint16_t Effect1 = 0;  // attribute codes the item changes
  uint16_t Effect2 = 0;
  uint32_t Effect1Value = 0;  // with a bias of 100 (100: no change)
  uint32_t Effect2Value = 0;
  uint8_t MixKind = 0;   // what the item counts as when mixed
  uint8_t SubIndex = 0;  // also the level of the item when mixed
  uint8_t EquipSlot = 0;
  uint8_t Kind = 0;
  std::array<std::array<uint32_t, 4>, 4> Looks{};  // [body 1..4 - 1][look group 1..4 - 1]
  uint8_t NoCompound = 0;
  uint8_t Level = 0;
  uint32_t Value114 = 0;  // the header's version
  uint32_t Value118 = 0;
  uint8_t UseTarget = 0;
  uint16_t Flags = 0;
  uint8_t TooltipByte = 0;
  uint16_t SkillId = 0;
  uint16_t CompoundValue = 0;
  // Words 1..4 of the secondary materials; the low byte names the material.
  std::array<uint16_t, 4> SecondaryMaterials{};
  std::string Description;  // at most 254 bytes
  std::array<uint8_t, 3> MakingClasses{};
  uint8_t Width = 0;  // in bag cells
  uint8_t Height = 0;
  uint8_t FigureByte = 0;
  uint16_t UtensilWord1 = 0;
  uint16_t UtensilWord2 = 0;
  uint16_t Owner = 0;  // the pet or NPC the item belongs to
  uint8_t MakingByte = 0;
  uint16_t TimeLimit = 0;
  uint16_t UseCount = 0;
  uint16_t LinkedItem = 0;
  uint16_t VehicleWord = 0;
};

// Item flags.
enum : uint16_t {
  kItemFlag01 = 0x01,
  kItemStallFlag = 0x02,
  kItemCompoundFlag = 0x04,
  kItemSaleFlag = 0x10,
  kItemFlag80 = 0x80,
  kItemShopFlag = 0x200,
};

TItemRecord DecodeItemRecord(std::string_view record);

// The name an item's effect code shows under (empty for a code shown by no name).
std::string_view ItemEffectLabel(uint16_t code);
// Whether refining an item raises the effect of this code.
bool IsRefineEffect(uint16_t code);

class TFItem {
 public:
  static constexpr int kMaxSkillEntries = 100;
  struct TItemSkill {
    uint16_t SkillId = 0;
    uint16_t ItemId = 0;
  };

  TFItem();

  // Reads Data\Item.Dat from the program folder; failures are shown in message boxes.
  void LoadFromFile();
  // The same from the bytes of such a file.
  void Load(std::string_view bytes);
  // Restores the records and builds the id index and the skill list.
  void BuildIndexes();

  uint16_t IndexOfId(uint16_t itemId) const { return index_[itemId]; }
  int Count() const { return records_.Count(); }
  // The whole record of an item as its 451 bytes; record 0 for an unknown item.
  std::string GetRecord(uint16_t itemId) const;
  std::string_view RecordBytes(int index) const { return records_.Record(index); }
  TItemRecord Record(int index) const { return DecodeItemRecord(RecordBytes(index)); }
  // Size of Data\Item.Dat as last measured; 0 when that failed.
  int64_t FileSize() const { return fileSize_; }
  // Entry n (1..100) of the skill list.
  TItemSkill Item_To_Skill(int n) const;

  std::string GetName(uint16_t itemId) const;
  // Picture-cache index of the item's icon, or of the picture "1000" when the icon is not in
  // the cache or the item is unknown (-1 without a cache).
  int GetIconIndex(uint16_t itemId) const;
  uint8_t GetEquipSlot(uint16_t itemId) const;
  uint8_t GetCategory(uint16_t itemId) const;
  uint8_t GetKind(uint16_t itemId) const;
  uint16_t GetFlags(uint16_t itemId) const;
  uint16_t ItemOfSkill(uint16_t skillId) const;
  // Eight "0"/"1" characters, the most significant bit first, or the least with `lowFirst`.
  static std::string ByteToBits(uint8_t value, bool lowFirst);
  static int CrystalIndex(uint16_t itemId);

  // Tests of one field; false or 0 for an unknown item.
  bool IsEquipment(uint16_t itemId) const;
  bool IsUtensilItem(uint16_t itemId) const;
  bool IsFurnitureItem(uint16_t itemId) const;
  bool IsHouseholdItem(uint16_t itemId) const;
  bool IsPartItem(uint16_t itemId) const;
  bool IsVehicleItem(uint16_t itemId) const;
  bool IsCategory20Item(uint16_t itemId) const;
  bool IsCategory24Item(uint16_t itemId) const;
  bool IsCategory26Item(uint16_t itemId) const;
  bool IsCategory27Item(uint16_t itemId) const;
  bool IsCategory40Item(uint16_t itemId) const;
  bool IsCategory41Item(uint16_t itemId) const;
  bool IsCategory42Item(uint16_t itemId) const;
  bool IsCategory53Item(uint16_t itemId) const;
  bool IsInlayItem(uint16_t itemId) const;
  bool IsKind100Item(uint16_t itemId) const;
  bool IsKind101Item(uint16_t itemId) const;
  bool IsBookItem(uint16_t itemId) const;
  bool IsKind104Item(uint16_t itemId) const;
  bool IsKind105Item(uint16_t itemId) const;
  bool IsGatherTool(uint16_t itemId) const;
  bool IsFuelItem(uint16_t itemId) const;
  bool IsKind142Item(uint16_t itemId) const;
  bool IsKind146Item(uint16_t itemId) const;
  bool IsKind149Item(uint16_t itemId) const;
  bool IsKind153Item(uint16_t itemId) const;
  bool IsKind154Item(uint16_t itemId) const;
  uint8_t GetKind107SubIndex(uint16_t itemId) const;
  uint8_t GetKind112SubIndex(uint16_t itemId) const;
  uint8_t GetKind115SubIndex(uint16_t itemId) const;
  uint8_t GetKind141SubIndex(uint16_t itemId) const;
  uint8_t GetUtensilGrade(uint16_t itemId) const;
  bool IsLargeItem(uint16_t itemId) const;
  uint16_t GetTimeLimit(uint16_t itemId) const;
  // Word 423, the uses a full item has; 0 for an unknown item.
  uint16_t GetUses(uint16_t itemId) const;
  // Byte 45: the grade of a vehicle or a recyclable piece; 0 for an unknown item.
  uint8_t GetGrade(uint16_t itemId) const;
  int IsKind138Equipment(uint16_t itemId) const;
  bool IsShopEquipment(uint16_t itemId) const;
  uint16_t GetPackedItemId(uint16_t itemId) const;
  // Kinds 56, 57, 102 and 148 open the dye window in mode 1, 2, 3 or 4.
  bool SelectUseMode(uint16_t itemId) const;
  // The dye window's mode setter, installed by the window.
  std::function<void(int mode)> SetDyeWindowMode;

  // Single fixed ids.
  static bool IsCapsuleMachineUtensil(uint16_t itemId);
  static bool IsApronUtensil(uint16_t itemId);
  static bool IsCarCaseUtensil(uint16_t itemId);
  static bool IsFishBowlUtensil(uint16_t itemId);
  static bool IsNearUseUtensilC(uint16_t itemId);
  static bool IsSportsUtensil(uint16_t itemId);
  static bool IsTrainingUtensilB(uint16_t itemId);
  static bool IsPetTrainingUtensil(uint16_t itemId);
  static bool IsPetTrainingUtensil2(uint16_t itemId);
  static bool IsPairedUtensil(uint16_t itemId);
  static bool IsCompositeUtensil(uint16_t itemId);
  static bool IsSwitchUtensilA(uint16_t itemId);
  static bool IsSwitchUtensilB(uint16_t itemId);
  static bool IsCompassItem(uint16_t itemId);
  static bool IsNoFightItem(uint16_t itemId);
  static bool IsUtensil39050(uint16_t itemId);
  static bool IsUtensil39051(uint16_t itemId);
  static bool IsUtensil39054(uint16_t itemId);
  static bool IsUtensil39020(uint16_t itemId);
  static bool IsUtensil39056(uint16_t itemId);
  static bool IsUtensil39071(uint16_t itemId);
  static bool IsUtensil39113(uint16_t itemId);
  static bool IsUtensil39115(uint16_t itemId);
  static bool IsId39019(uint16_t itemId);
  static bool IsId39072(uint16_t itemId);
  static bool IsId39092(uint16_t itemId);
  static bool IsId39114(uint16_t itemId);
  static bool IsId39121(uint16_t itemId);
  static bool IsId34006(uint16_t itemId);
  static bool IsId34017(uint16_t itemId);
  static bool IsId34018(uint16_t itemId);
  static bool IsId34022(uint16_t itemId);
  static bool IsId34106(uint16_t itemId);
  static bool IsId34117(uint16_t itemId);
  static bool IsId34152(uint16_t itemId);
  static bool IsId34155(uint16_t itemId);
  static bool IsId34157(uint16_t itemId);
  static bool IsId34161(uint16_t itemId);
  static bool IsId34163(uint16_t itemId);
  static bool IsId34164(uint16_t itemId);
  static bool IsId34165(uint16_t itemId);
  static bool IsId34166(uint16_t itemId);
  static bool IsId34168(uint16_t itemId);
  static bool IsId34169(uint16_t itemId);
  static bool IsId34180(uint16_t itemId);
  static bool IsId34378(uint16_t itemId);
  static bool IsId34445(uint16_t itemId);
  static bool IsId34517(uint16_t itemId);
  static bool IsId25221(uint16_t itemId);
  static bool IsId25604(uint16_t itemId);
  static bool IsId20044(uint16_t itemId);
  static bool IsId20048(uint16_t itemId);
  static bool IsId48008(uint16_t itemId);
  static bool IsId48014(uint16_t itemId);
  static bool IsId21349(uint16_t itemId);
  static bool IsSewingSpecialItem(uint16_t itemId);
  static bool IsCrossServerBlockedId(uint16_t itemId);
  static bool IsGridFreeFurniture(uint16_t itemId);
  static bool IsActionUtensil(uint16_t itemId);
  static bool HasFurnitureState(uint16_t itemId);
  static bool IsShopGroupItem(uint16_t itemId);
  static bool IsIceBoxItemA(uint16_t itemId);
  bool IsIceBoxItemB(uint16_t itemId) const;
  static bool IsSpecialFurnitureA(uint16_t itemId);
  static bool IsSpecialFurnitureB(uint16_t itemId);

  // Fixed ids mapped to codes; 0 for every id not listed.
  int GetBedCapacity(uint16_t itemId) const;
  int GetStorageUtensilKind(uint16_t itemId) const;
  static int GetSellingUtensilKind(uint16_t itemId);
  bool IsVendingMachineUtensil(uint16_t itemId) const;
  static int GetWorkbenchBit(uint16_t itemId);
  static int GetFurnitureMoveKind(uint16_t itemId);
  static int GetNearUseUtensilKind(uint16_t itemId);
  static int GetNearUseUtensilKind2(uint16_t itemId);
  static int GetToolKind(uint16_t itemId);
  static int GetRentedUtensilKind(uint16_t itemId);
  static uint16_t RentedUtensilOfKind(int code);
  static int GetMaidLookCode(uint16_t itemId);
  int GetSlot9ItemKind(uint16_t itemId) const;
  static int GetShopSetIndex(uint16_t itemId);
  static int GetUseTargetCode(uint16_t itemId);
  static int GetReinforceItemIndex(uint16_t itemId);
  static int GetSpecialUseKind(uint16_t itemId);
  static int GetSpecialUseKindB(uint16_t itemId);
  static int GetId34157Kind(uint16_t itemId);
  static int GetId34445Index(uint16_t itemId);
  static int GetId34518Index(uint16_t itemId);
  static int GetVehicleWayKind(uint16_t itemId);
  static int GetSaddleKind(uint16_t itemId);
  static int GetCrystalGrade(uint16_t itemId);

  // Rules over several fields, lists and the vehicle settings.
  static bool IsVehicleCapsule(uint16_t itemId);
  static bool IsVehicleKeyItem(uint16_t itemId);
  static uint16_t GetVehicleOfKey(uint16_t itemId);
  bool IsStackable(uint16_t itemId) const;
  bool HasUseCount(uint16_t itemId) const;
  int GetRefillBottleKind(uint16_t itemId) const;
  int GetMakeBatchKind(uint16_t itemId) const;
  int CompoundRefusal(uint16_t itemId) const;
  int DropRule(uint16_t itemId) const;
  int SaleRuleA(uint16_t itemId) const;
  int SaleRuleB(uint16_t itemId) const;
  int StallRule(uint16_t itemId) const;
  bool IsBlockedOnCrossServer(uint16_t itemId) const;

 private:
  void Clear();
  // The record of a known item; empty for an unknown one.
  std::string_view Known(uint16_t itemId) const;
  bool CategoryIs(uint16_t itemId, uint8_t category) const;
  bool KindIs(uint16_t itemId, uint8_t kind) const;
  uint8_t SubIndexOfKind(uint16_t itemId, uint8_t kind) const;
  bool LargeHousehold(uint16_t itemId) const;
  bool LargePart(uint16_t itemId) const;
  void ApplyCorrections(int index);

  TDatRecords records_;
  std::vector<uint16_t> index_;  // 65,536 entries
  std::array<TItemSkill, kMaxSkillEntries + 1> skills_{};
  int64_t fileSize_ = 0;
};

extern TFItem* FItem;

// Registers entry 3 of the main form's creation table: the item table, loaded at once.
struct TFigureItem;
// An item as the figures draw it (nothing known for an item the table does not hold).
TFigureItem FigureItemOf(uint16_t itemId);

void InstallItemTable();

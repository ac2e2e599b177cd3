#pragma once
// What the drop and use rules of the grid windows ask of the windows, managers and the home
// built above the items. Each owner fills its entries; an empty entry leaves a drop as if
// its target were any other widget (nothing happens), a window does not open, and a state
// answers the default noted.
#include <cstdint>
#include <functional>
#include <string>

class TSe_GrBasic;

struct TItemRuleNeighbours {
  // The item bank window's pending deposit is given up (every drop starts so).
  std::function<void()> ClearBankPending;

  // --- drop targets that are item cells (source bag slot, target cell's slot) ---
  // The capsule machine: its first free cell (0: full), whether it still sells, and the put.
  std::function<int()> CapsuleMachineFreeCell;
  std::function<bool()> CapsuleMachineSelling;
  std::function<void(int source, int target)> CapsuleMachinePut;
  std::function<void(uint8_t slot, int target)> BookCaseStore;
  std::function<void(uint8_t slot, int target)> BookDeskStore;
  // The cupboard: whether it is full, and the store.
  std::function<bool()> CupboardFull;
  std::function<void(uint8_t slot, int target)> CupboardStore;
  // The vehicle case's free slot (0: full) and the put.
  std::function<int()> CarCaseFreeSlot;
  std::function<void(uint8_t slot, int target)> CarCasePut;
  std::function<void(uint8_t slot, uint16_t itemId)> ItemCapsuleTake;
  std::function<void(uint8_t slot, uint16_t itemId)> FurnitureCapsuleTake;
  std::function<bool()> CarParkFull;
  std::function<void(uint8_t slot, int target)> CarParkPark;
  // Windows that take the slot alone.
  std::function<void(uint8_t slot)> VehicleRepairTake;
  std::function<void(uint8_t slot)> StallCaseTake;
  std::function<void(uint8_t slot)> PackingTake;
  std::function<void(uint8_t slot)> MagicBoxTake;
  std::function<void(uint8_t slot)> ReinforceTake;
  std::function<void(uint8_t slot)> HighMagicBoxTake;
  // Windows that take the slot and their own target cell.
  std::function<void(uint8_t slot, int target)> IceBoxStore;
  std::function<void(uint8_t slot, int target)> PledgeBoxStore;
  std::function<void(uint8_t slot, int target)> StoreTankStore;
  std::function<void(uint8_t slot, int target)> SewingKitStore;
  // The warehouse window was opened from a home utensil outside the player's room: it closes
  // and the answer is true (default: false).
  std::function<bool()> WarehouseOutOfRoom;
  // The extra bag takes items out only (default: false).
  std::function<bool()> ExtraBagTakeOutOnly;
  // The picnic and experience boxes take (slot, target cell).
  std::function<void(uint8_t slot, int target)> PicnicStore;
  std::function<void(uint8_t slot, int target)> ExpBoxStore;

  // --- drop targets that are other widgets: each answers whether the widget is its own ---
  // The hot-key button's slot (0: not a hot-key button), and the put.
  std::function<int(const TSe_GrBasic* target)> HotKeySlotOf;
  std::function<void(int hotKeySlot, uint16_t itemId)> HotKeyPutItem;
  // The automatic play's method key and item unit (0: not one of them).
  std::function<int(const TSe_GrBasic* target)> AutoPlayKeyOf;
  std::function<void(int key, uint16_t itemId)> AutoPlaySetItem;
  std::function<int(const TSe_GrBasic* target)> AutoPlayUnitOf;
  std::function<void(int unit, uint16_t itemId)> AutoPlaySetUseItem;
  // Windows that take (slot, item id) when the target is one of their widgets.
  std::function<bool(const TSe_GrBasic* target)> IsRepairTarget;
  std::function<void(uint8_t slot, uint16_t itemId)> RepairTake;
  std::function<bool(const TSe_GrBasic* target)> IsMaterialQueryTarget;
  std::function<void(uint8_t slot, uint16_t itemId)> MaterialQueryTake;
  std::function<bool(const TSe_GrBasic* target)> IsStoreTankWindow;
  std::function<bool(const TSe_GrBasic* target)> IsStoneTarget;
  std::function<void(uint8_t slot, uint16_t itemId)> StoneTake;
  std::function<bool(const TSe_GrBasic* target)> IsStoneCrystalTarget;
  std::function<void(uint8_t slot, uint16_t itemId)> StoneSetCrystal;
  std::function<bool(const TSe_GrBasic* target)> IsPlierTarget;
  std::function<void(uint8_t slot, uint16_t itemId)> PlierTake;
  std::function<bool(const TSe_GrBasic* target)> IsForageTarget;
  std::function<void(uint8_t slot, uint16_t itemId)> ForageTake;
  // The vending machine window under the mouse: its top edge (answers false when the target
  // is not that window), and the house-stall entry window for (slot, goods row 0..5).
  std::function<bool(const TSe_GrBasic* target, int32_t& top)> VendingWindowTop;
  // The vending machine's five goods rows are all taken (default: no).
  std::function<bool()> VendingRowsFull;
  std::function<void(uint8_t slot, int row)> OpenHouseStallEntry;

  // --- the world under the mouse ---
  // The home's own floor takes the drop (a utensil under the mouse, furniture placed); it
  // answers whether it did (default: no, the item is thrown).
  std::function<bool(uint8_t sourceRole, uint8_t slot)> HomeFloorDrop;
  // The furniture-drag clean-up: the room's grid highlights are cleared.
  std::function<void()> ClearHomeHighlights;

  // --- the player's situation (defaults: no / 0) ---
  std::function<bool()> InHomeScene;
  std::function<bool()> InOwnHome;
  std::function<bool()> Riding;
  std::function<uint16_t()> RiddenItemId;
  std::function<bool()> InTeam;
  std::function<bool()> Fishing;
  std::function<bool()> Stalling;
  std::function<bool()> AutoGathering;
  std::function<bool()> EventRunning;
  std::function<bool()> RestrictedScene;
  // The fight's kind (0 outside a fight) and its automatic fighting in control.
  std::function<uint8_t()> FightKind;
  std::function<bool()> AutoFightControlled;
  // The fight's checks of the victory medals: a siege onlooker, a player fighter in fight
  // state 2, the party leader fallen, the acting fighter's command already given.
  std::function<bool()> SiegeOnlooker;
  std::function<bool()> PlayerFighterInState2;
  std::function<bool()> LeaderFallen;
  std::function<bool()> ActingFighterCommanded;
  // The acting fighter's command is marked given, the command buttons hide, the cursor and
  // target reset and command input moves on (after 23/107 and 50/2).
  std::function<void()> FinishFighterInput;
  // The fight window remembers the medal's slot and asks its question.
  std::function<void(uint8_t slot)> AskVictoryMedal;
  // The player is married (default: no).
  std::function<bool()> Married;
  // The time-effect window's exp doubling: 0 none, 1 running, 2 paused.
  std::function<uint8_t()> ExpDoubling;
  // A substitution is running or its window is shown.
  std::function<bool()> SubstitutionBusy;
  // The shown pet's ride byte, the team panel's state of its row (default: 1, it may wear
  // riding pieces).
  std::function<uint8_t(uint8_t page)> PetRideByte;
  // The player's tent is up with this bag slot's item: it is taken back (65/2 goes out), or
  // the making question is asked.
  std::function<void(uint8_t slot)> TakeTentBack;
  // The refill window opens for a bag slot.
  std::function<void(uint8_t slot)> OpenRefill;
  // The vehicle manager keeps the slot and item, and 15/10 goes out.
  std::function<void(uint8_t slot, uint16_t itemId)> UseVehicleItem;
  // The map cell under the player (its attribute; 0 plain).
  std::function<uint8_t()> CellAttribute;
  // An item is being made at home.
  std::function<bool()> MakingItem;
  // Water (walk value 2 or 8) within `cells` cells of the player.
  std::function<bool(int cells)> WaterWithin;
  // The vehicles placed in the scene, and whether the player placed this vehicle.
  std::function<int()> VehiclesInScene;
  std::function<bool(uint16_t itemId)> VehiclePlaced;
  std::function<bool()> VehicleForbiddenHere;
  // The house has a free furniture place.
  std::function<bool()> FurniturePlaceFree;

  // --- what a use opens or starts (slot of the bag item) ---
  std::function<void(uint8_t slot)> PlaceVehicle;
  std::function<void(uint8_t slot)> StartFishing;
  std::function<void(uint8_t slot)> StartAutoPlay;
  std::function<void(uint8_t slot, uint16_t itemId)> OpenItemWindow;
  // A choice list (title, lines separated by "\r"); `chosen` gets the 0-based choice.
  std::function<void(const std::string& title, const std::string& lines,
                     std::function<void(int chosen)> chosen)>
      AskChoice;
  // The learned skills the player would lose with the ability lowered by one.
  std::function<std::string(uint8_t ability)> SkillsLostAtStats;
};
extern TItemRuleNeighbours ItemRuleNeighbours;

#pragma once
// What the drop and use rules of the grid windows ask of the windows, managers and the home
// built above the items. Each owner fills its entries; an empty entry leaves a drop as if
// its target were any other widget (nothing happens), a window does not open, and a state
// answers the default noted.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "support/registry.h"
#include "support/seam.h"

class TSe_GrBasic;

struct TItemRuleNeighbours {
  // The item bank window's pending deposit is given up (every drop starts so).
  TSeam<void()> ClearBankPending;

  // --- drop targets that are item cells (source bag slot, target cell's slot) ---
  // The capsule machine: its first free cell (0: full), whether it still sells, and the put.
  TSeam<int()> CapsuleMachineFreeCell;
  TSeam<bool()> CapsuleMachineSelling;
  TSeam<void(int source, int target)> CapsuleMachinePut;
  TSeam<void(uint8_t slot, int target)> BookCaseStore;
  TSeam<void(uint8_t slot, int target)> BookDeskStore;
  // The open cupboard window: whether its places are full, and the store.
  TSeam<bool()> CupboardFull;
  TSeam<void(uint8_t slot, int target)> CupboardStore;
  // The home's cupboard space (the utensil manager's cupboard records), whatever window is
  // open: whether it still has room.
  TSeam<bool()> CupboardHasRoom;
  // The vehicle case's free slot (0: full) and the put.
  TSeam<int()> CarCaseFreeSlot;
  TSeam<void(uint8_t slot, int target)> CarCasePut;
  TSeam<void(uint8_t slot, uint16_t itemId)> ItemCapsuleTake;
  TSeam<void(uint8_t slot, uint16_t itemId)> FurnitureCapsuleTake;
  TSeam<bool()> CarParkFull;
  TSeam<void(uint8_t slot, int target)> CarParkPark;
  // Windows that take the slot alone.
  TSeam<void(uint8_t slot)> VehicleRepairTake;
  TSeam<void(uint8_t slot)> StallCaseTake;
  TSeam<void(uint8_t slot)> PackingTake;
  TSeam<void(uint8_t slot)> MagicBoxTake;
  TSeam<void(uint8_t slot)> ReinforceTake;
  TSeam<void(uint8_t slot)> HighMagicBoxTake;
  // Windows that take the slot and their own target cell.
  TSeam<void(uint8_t slot, int target)> IceBoxStore;
  TSeam<void(uint8_t slot, int target)> PledgeBoxStore;
  TSeam<void(uint8_t slot, int target)> StoreTankStore;
  TSeam<void(uint8_t slot, int target)> SewingKitStore;
  // The warehouse window was opened from a home utensil outside the player's room: it closes
  // and the answer is true (default: false).
  TSeam<bool()> WarehouseOutOfRoom;
  // The extra bag takes items out only (default: false).
  TSeam<bool()> ExtraBagTakeOutOnly;
  // The picnic and experience boxes take (slot, target cell).
  TSeam<void(uint8_t slot, int target)> PicnicStore;
  TSeam<void(uint8_t slot, int target)> ExpBoxStore;

  // --- drop targets that are other widgets: each answers whether the widget is its own ---
  // The hot-key button's slot (0: not a hot-key button), and the put.
  TSeam<int(const TSe_GrBasic* target)> HotKeySlotOf;
  TSeam<void(int hotKeySlot, uint16_t itemId)> HotKeyPutItem;
  // The automatic play's method key and item unit (0: not one of them).
  TSeam<int(const TSe_GrBasic* target)> AutoPlayKeyOf;
  TSeam<void(int key, uint16_t itemId)> AutoPlaySetItem;
  TSeam<int(const TSe_GrBasic* target)> AutoPlayUnitOf;
  TSeam<void(int unit, uint16_t itemId)> AutoPlaySetUseItem;
  // Windows that take (slot, item id) when the target is one of their widgets.
  TSeam<bool(const TSe_GrBasic* target)> IsRepairTarget;
  TSeam<void(uint8_t slot, uint16_t itemId)> RepairTake;
  TSeam<bool(const TSe_GrBasic* target)> IsMaterialQueryTarget;
  TSeam<void(uint8_t slot, uint16_t itemId)> MaterialQueryTake;
  TSeam<bool(const TSe_GrBasic* target)> IsStoreTankWindow;
  TSeam<bool(const TSe_GrBasic* target)> IsStoneTarget;
  TSeam<void(uint8_t slot, uint16_t itemId)> StoneTake;
  TSeam<bool(const TSe_GrBasic* target)> IsStoneCrystalTarget;
  TSeam<void(uint8_t slot, uint16_t itemId)> StoneSetCrystal;
  TSeam<bool(const TSe_GrBasic* target)> IsPlierTarget;
  TSeam<void(uint8_t slot, uint16_t itemId)> PlierTake;
  TSeam<bool(const TSe_GrBasic* target)> IsForageTarget;
  TSeam<void(uint8_t slot, uint16_t itemId)> ForageTake;
  // The vending machine window under the mouse: its top edge (answers false when the target
  // is not that window), and the house-stall entry window for (slot, goods row 0..5).
  TSeam<bool(const TSe_GrBasic* target, int32_t& top)> VendingWindowTop;
  // The vending machine's five goods rows are all taken (default: no).
  TSeam<bool()> VendingRowsFull;
  TSeam<void(uint8_t slot, int row)> OpenHouseStallEntry;

  // --- the world under the mouse ---
  // The home's own floor takes the drop (a utensil under the mouse, furniture placed); it
  // answers whether it did (default: no, the item is thrown).
  TSeam<bool(uint8_t sourceRole, uint8_t slot)> HomeFloorDrop;
  // The furniture-drag clean-up: the room's grid highlights are cleared.
  TSeam<void()> ClearHomeHighlights;

  // --- the player's situation (defaults: no / 0) ---
  TSeam<bool()> InHomeScene;
  TSeam<bool()> InOwnHome;
  TSeam<bool()> Riding;
  TSeam<uint16_t()> RiddenItemId;
  TSeam<bool()> InTeam;
  TSeam<bool()> Fishing;
  TSeam<bool()> Stalling;
  TSeam<bool()> AutoGathering;
  TSeam<bool()> EventRunning;
  TSeam<bool()> RestrictedScene;
  // The fight's kind (0 outside a fight) and its automatic fighting in control.
  TSeam<uint8_t()> FightKind;
  TSeam<bool()> AutoFightControlled;
  // The fight's checks of the victory medals: a siege onlooker, a player fighter in fight
  // state 2, the party leader fallen, the acting fighter's command already given.
  TSeam<bool()> SiegeOnlooker;
  TSeam<bool()> PlayerFighterInState2;
  TSeam<bool()> LeaderFallen;
  TSeam<bool()> ActingFighterCommanded;
  // The acting fighter's command is marked given, the command buttons hide, the cursor and
  // target reset and command input moves on (after 23/107 and 50/2).
  TSeam<void()> FinishFighterInput;
  // The fight window remembers the medal's slot and asks its question.
  TSeam<void(uint8_t slot)> AskVictoryMedal;
  // The player is married (default: no).
  TSeam<bool()> Married;
  // The time-effect window's exp doubling: 0 none, 1 running, 2 paused.
  TSeam<uint8_t()> ExpDoubling;
  // A substitution is running or its window is shown.
  TSeam<bool()> SubstitutionBusy;
  // The shown pet's ride byte, the team panel's state of its row (default: 1, it may wear
  // riding pieces).
  TSeam<uint8_t(uint8_t page)> PetRideByte;
  // The player's tent is up with this bag slot's item: it is taken back (65/2 goes out), or
  // the making question is asked.
  TSeam<void(uint8_t slot)> TakeTentBack;
  // The refill window opens for a bag slot.
  TSeam<void(uint8_t slot)> OpenRefill;
  // The vehicle manager keeps the slot and item, and 15/10 goes out.
  TSeam<void(uint8_t slot, uint16_t itemId)> UseVehicleItem;
  // An item is being made at home.
  TSeam<bool()> MakingItem;
  // Water (walk value 2 or 8) within `cells` cells of the player.
  TSeam<bool(int cells)> WaterWithin;
  // The vehicles placed in the scene, and whether the player placed this vehicle.
  TSeam<int()> VehiclesInScene;
  TSeam<bool(uint16_t itemId)> VehiclePlaced;
  TSeam<bool()> VehicleForbiddenHere;
  // The house has a free furniture place.
  TSeam<bool()> FurniturePlaceFree;

  // --- what a use opens or starts (slot of the bag item) ---
  TSeam<void(uint8_t slot)> PlaceVehicle;
  TSeam<void(uint8_t slot)> StartFishing;
  TSeam<void(uint8_t slot)> StartAutoPlay;
  // The windows that an item opens, by item id, each with its owner (RegisterItemWindow);
  // an item no window registered opens nothing.
  TRegistry<uint16_t, void(uint8_t slot, uint16_t itemId)> ItemWindows{"item window"};
  // The windows that every item of a kind opens (the collection book, the blueprints), for
  // an item no window of its own took (RegisterItemKindWindow).
  TRegistry<uint8_t, void(uint8_t slot, uint16_t itemId)> ItemKindWindows{"item kind window"};
  // The windows that every item of a category opens (the gift exchange cards), for an item
  // that neither its id nor its kind gave a window (RegisterItemCategoryWindow).
  TRegistry<uint8_t, void(uint8_t slot, uint16_t itemId)> ItemCategoryWindows{
      "item category window"};
  // A choice list (title, lines separated by "\r"); `chosen` gets the 0-based choice.
  TSeam<void(const std::string& title, const std::string& lines, TSeam<void(int chosen)> chosen)>
      AskChoice;
  // The learned skills the player would lose with the ability lowered by one.
  TSeam<std::string(uint8_t ability)> SkillsLostAtStats;
};
extern TItemRuleNeighbours ItemRuleNeighbours;

// Makes `open` the window of item `itemId`, for `owner` (a census owner). An item that has
// its window keeps its first owner: the second registration is refused, logged as an error
// and answered false.
bool RegisterItemWindow(uint16_t itemId, std::function<void(uint8_t slot, uint16_t itemId)> open,
                        std::string_view owner);
// The same for every item id that `names` accepts (an item table predicate); false when any
// of them was refused.
bool RegisterItemWindows(const std::function<bool(uint16_t itemId)>& names,
                         const std::function<void(uint8_t slot, uint16_t itemId)>& open,
                         std::string_view owner);
// Makes `open` the window of every item of `kind` that has no window of its own; a kind
// taken already is refused as an item is.
bool RegisterItemKindWindow(uint8_t kind, std::function<void(uint8_t slot, uint16_t itemId)> open,
                            std::string_view owner);
// The same for every item of item category `category`.
bool RegisterItemCategoryWindow(uint8_t category,
                                std::function<void(uint8_t slot, uint16_t itemId)> open,
                                std::string_view owner);
// The bag item in `slot` opens its window, if a feature registered one for it, its kind or its
// category.
void OpenItemWindow(uint8_t slot, uint16_t itemId);

#pragma once
// The player's item stores (the bag with the lock state of its cells, the warehouses, the
// storeroom, the web-sale list and the value-added space) and the bag manager `TThingManage`:
// whether a bag slot may be used, where an item is or would fit, and the changes the item
// messages make to the bag and the stores.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "items/DZ_BankThing.h"
#include "items/DZ_Thing.h"

// The lock state of one bag cell. The character window's bag cells show and set this record
// (they keep no copy), so that the checks work before that window exists.
struct TBagCellLock {
  // Five drawn marks of the windows that took the item up (compound, trade, stall, bank,
  // express; the express window writes 2 into the last).
  std::array<uint8_t, 5> Busy{};
  uint8_t LockCode = 0;  // the mark that is not drawn: why the slot is locked
  uint8_t VehicleCell = 0;
  bool AnyBusy() const;
  void ClearMarks() { *this = TBagCellLock{}; }
};

inline constexpr int kBagSlots = 50;
inline constexpr int kWebSaleSlots = 10;
inline constexpr int kValueAddedSlots = 25;
inline constexpr int kExpressMark = 2;

// The player's stores of item slots.
struct TPlayerStores {
  TThingStore<kBagSlots> Bag;
  std::array<TBagCellLock, kBagSlots + 1> BagLocks{};
  TThingStore<kBagSlots> CastleWare;
  TThingStore<kBagSlots> SecondWare;  // the spare item list
  TThingStore<kBagSlots> Storeroom;   // the warehouse window's array
  TThingStore<kWebSaleSlots> WebSale;
  TThingStore<kValueAddedSlots> ValueAdded;  // the extra bag's slots
  // The server's reference time for the expiry checks (a date-time).
  double ServerTimeRef = 0;
  // Set after items were added to the bag.
  bool BagChanged = false;
  // The item bank's slots 1..50.
  TBankStore Bank;
  // An item of the bag waits for its target (the fishing rod): its slot and mode.
  bool TargetItemPending = false;
  uint8_t TargetItemSlot = 0;
  uint8_t TargetItemMode = 0;
};

extern TPlayerStores* PlayerStores;

// Where a condition report or an expiry names its item.
enum : uint8_t {
  kPlaceBag = 1,
  kPlaceEquipment = 2,
  kPlacePetEquipment = 3,
  kPlaceStoreroom = 4,
  kPlaceOwner = 5,
  kPlaceFurniture = 6,
  kPlaceBank = 7,
  kPlaceCompanion = 8,
  kPlaceValueAdded = 9,
};

// A refusal of the lock check: its notice text and time.
struct TLockRefusal {
  std::string Text;
  int32_t Ms = 0;
};
TLockRefusal LockRefusalOf(uint8_t code);

class TThingManage {
 public:
  static constexpr uint8_t kOutside = 255;

  // Slot 1..50 with none of its cell's five busy marks set.
  bool IsSlotFree(int slot) const;
  // 255 outside 1..50; 0 when the cell's lock code is 0 or `ignoredCode`; else the code,
  // with its refusal in the notice box when `show` is set.
  uint8_t CheckSlotLocked(int slot, bool show, uint8_t ignoredCode) const;
  // The first empty bag slot where the item's block fits in the bag grid; 0 when none. A slot
  // whose cells are free but which holds an item the grid could not show (a broken item too
  // big for its place) is passed over, so that it does not swallow the item meant for it.
  int FindFreeGridSlot(uint16_t itemId) const;
  // Bag slots whose grid cell is free.
  int CountFreeSlots() const;
  // The first free slot holding the id (with `below50`, only one with fewer than 50).
  int FindItemSlot(uint16_t itemId, bool below50) const;
  int FindKindSlot(uint8_t kind, bool below50) const;
  int FindItem30334Slot() const;
  bool IsUsedStateA(uint16_t itemId) const;
  bool IsUsedStateB(uint16_t itemId) const;

  int FindEmptyCastleSlot() const;
  int FindEmptySecondSlot() const;
  int FindEmptySaleSlot() const;
  int FindCastleItemSlot(uint16_t itemId, bool below50) const;
  int FindSecondItemSlot(uint16_t itemId, bool below50) const;
  int FindSaleItemSlot(uint16_t itemId, bool below50) const;

  // The places other item stores keep (2 and 3 the equipment, 8 the companion's list): their
  // owners fill these; empty they change nothing.
  std::function<void(uint8_t place, uint8_t slot, uint8_t pet, uint8_t condition)>
      SetPlaceCondition;
  std::function<void(uint8_t place, uint8_t slot, uint8_t pet, uint16_t newItemId)> ExpirePlace;

  // Uses the item of a bag slot on the player (`targetSlot` 0) or a pet (1..4): an item with
  // a window of its own opens it, any other is checked and sent (23/15, 23/82 when
  // `alternate`).
  void UseItem(int slot, uint8_t useArg, int targetSlot, uint8_t extra, bool alternate);
  // Moves pieces onto another slot or charges a refill bottle (23/10); with `searchNearby`
  // a target that cannot take them gives way to the first neighbour that can.
  void MoveItem(int from, int count, bool searchNearby, int to);
  // Drops pieces on the ground (23/3), or discards them (23/124), or, at home, sends the
  // home's request.
  void DropItem(int slot, int count, bool discard);
  // The server's discard question (23/212) and its two answers.
  void AskDiscard(uint8_t kind, uint8_t slot, uint16_t itemId, uint8_t count);
  void ConfirmDiscard();
  void CancelDiscard();
  // Clears every pending request field.
  void ClearPending();

  // What the requests carry.
  uint8_t UseSlot = 0;
  uint8_t UseCount = 0;
  uint8_t UseTarget = 0;  // 0 the player, 1..4 a pet
  uint8_t UseExtra = 0;
  uint8_t MoveFrom = 0;
  uint8_t MoveCount = 0;
  uint8_t MoveTo = 0;
  uint8_t DropSlot = 0;
  uint8_t DropCount = 0;
  uint8_t DiscardSlot = 0;
  uint8_t DiscardCount = 0;
  uint16_t DiscardItemId = 0;
  // The slot an item use's request names (kind 146's 23/96, the boxes, lucky bags, the O-X
  // choice).
  uint8_t PendingSlot = 0;
  uint8_t UseKind = 0;        // the kind of a target-cursor item
  uint8_t KeySlot = 0;        // the key opening a locked box; cleared on every use
  uint8_t ForgetAbility = 0;  // 1..5, also the O-X choice
  uint8_t AddAbility = 0;     // 1..5
  // The press-and-release gate of the grid windows that mark cells with a click: the tag of
  // the cell where the left button went down.
  uint8_t PressedCell = 0;
  // A move request (23/10, 30/3) awaits its answer: until the next drop ends, clicks change
  // no marks.
  uint8_t MovePending = 0;
};

extern TThingManage* ThingManage;

// Puts pieces of an item into the bag: at `slot` once when it is given, else slot after slot
// (a stackable item onto its stacks first); a full bag shows its notice once. Answers the
// pieces placed.
int AddItemToBag(uint16_t itemId, int count, int slot, const TItemAttributes& attributes);
// The player's three extra bags (the castle warehouse, the spare list and the web-sale list)
// take pieces of an item record as the bag does without a given slot; a full extra bag keeps
// the rest and shows no notice. Answer the pieces placed.
int AddItemToExtraBag(const TItemRecordFields& item);
int AddItemToSecondExtraBag(const TItemRecordFields& item);
int AddItemToThirdExtraBag(const TItemRecordFields& item);
// Every item id `fold` changes, changed in the bag, the two 50-slot extra bags and the bank.
void FoldStoredItemIds(TPlayerStores& stores, uint16_t (*fold)(uint16_t));
// Takes pieces of an item out of the bag, slot after slot; answers the pieces taken.
int64_t TakeItemFromBag(uint16_t itemId, int64_t count);
// Empties a bag slot with its block in the grid and its cell's marks.
void EmptyBagSlot(int slot);
// What the use rules ask of the player's lasting effects: the hot-spring pack in use, and a
// firework the server launched still in the air.
bool HotSpringPackActive();
bool FireworksRunning();

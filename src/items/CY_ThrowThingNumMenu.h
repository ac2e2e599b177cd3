#pragma once
// The count box `TCY_ThrowThingNumMenu`: the small window that asks how many pieces of a
// stack an item operation takes. Each opener sets the operation's kind, its slots and a
// proposed count; OK carries the operation out with the count typed. Moving, dropping and
// using bag items go to the bag manager; the operations of the windows built above the
// items (the stores, the stall, the warehouse, the extra bag, the points shop, furniture
// recycling) go through `ThrowThingNeighbours`.
#include <cstdint>
#include <functional>
#include <string>

#include "support/seam.h"
#include "ui/se_UI.h"

class TSe_Editor;

// What a slot of another store holds.
struct TSlotHolding {
  uint16_t ItemId = 0;
  int Count = 0;
};

struct TThrowThingNeighbours {
  // The character window's page: the figure an item is used on (default: 0, the player).
  TSeam<uint8_t()> CharacterPage;
  // A warehouse slot and an extra-bag slot (default: empty).
  TSeam<TSlotHolding(uint8_t slot)> WarehouseSlot;
  TSeam<TSlotHolding(uint8_t slot)> ExtraBagSlot;
  // The warehouse window's take-out, storing and moving with the count.
  TSeam<void(uint8_t source, uint8_t target, int count)> WarehouseTakeOut;
  TSeam<void(uint8_t source, uint8_t target, int count)> WarehouseStore;
  TSeam<void(uint8_t source, uint8_t target, int count)> WarehouseMove;
  // The extra-bag window's take-out, storing and moving with the count.
  TSeam<void(uint8_t source, uint8_t target, int count)> ExtraBagTakeOut;
  TSeam<void(uint8_t source, uint8_t target, int count)> ExtraBagStore;
  TSeam<void(uint8_t source, uint8_t target, int count)> ExtraBagMove;
  // The NPC store window: shown (default: no) and its purchase of the item.
  TSeam<bool()> StoreShown;
  TSeam<void(uint16_t itemId, int count)> StorePurchase;
  // The stall window: shown (default: no), the count of its selected entry (default: 0) and
  // the purchase of that entry.
  TSeam<bool()> StallShown;
  TSeam<int()> StallSelectedCount;
  TSeam<void(int count)> StallPurchase;
  // The points-shop window: shown (default: no) and its purchase.
  TSeam<bool()> PointsShopShown;
  TSeam<void(uint16_t itemId, int32_t extra, int count)> PointsShopPurchase;
  // The utensil manager's recycling: where the piece lies (default: 0 the bag, 1 the
  // warehouse), the count it keeps, and the answers to its question.
  TSeam<uint8_t()> RecycleSource;
  TSeam<void(int count)> RememberRecycleCount;
  TSeam<void()> ConfirmRecycle;
  TSeam<void()> CancelRecycle;
};
extern TThrowThingNeighbours ThrowThingNeighbours;

class TCY_ThrowThingNumMenu : public TSe_Form {
 public:
  // The operations.
  enum : uint8_t {
    kMoveInBag = 1,
    kDrop = 2,
    kUse = 3,
    kStorePurchase = 6,
    kStallPurchase = 7,
    kRecycle = 8,
    kWarehouseTakeOut = 9,
    kWarehouseStore = 10,
    kWarehouseMove = 11,
    kExtraBagTakeOut = 12,
    kExtraBagStore = 13,
    kExtraBagMove = 14,
    kPointsShopPurchase = 15,
  };
  static constexpr int32_t kWidth = 209;
  static constexpr int32_t kHeight = 87;
  static constexpr uint16_t kCountColor = 2113;

  TCY_ThrowThingNumMenu();
  ~TCY_ThrowThingNumMenu() override;

  // The form's show; an empty count field shows "1".
  void Show() override;

  // The openers; those of kinds 1, 2, 6, 7 and 8 show the box.
  void OpenMoveInBag(uint8_t source, uint8_t target);
  void OpenDrop(uint8_t slot);
  void OpenUse(uint8_t slot, int count);
  void OpenStorePurchase(uint16_t itemId);
  void OpenStallPurchase();
  void OpenRecycle(uint8_t slot);
  void OpenWarehouseTakeOut(uint8_t warehouseSlot, uint8_t bagSlot);
  void OpenWarehouseStore(uint8_t bagSlot, uint8_t warehouseSlot);
  void OpenWarehouseMove(uint8_t source, uint8_t target);
  void OpenExtraBagTakeOut(uint8_t extraSlot, uint8_t bagSlot);
  void OpenExtraBagStore(uint8_t bagSlot, uint8_t extraSlot);
  void OpenExtraBagMove(uint8_t source, uint8_t target);
  void OpenPointsShopPurchase(uint16_t itemId, int32_t extra);

  // The buttons.
  void Confirm();
  void CountUp();
  void CountDown();

  // The proposal of a move onto a slot holding `onto`: an equipment item takes none, any
  // other the source's count up to the room left on the stack; an empty slot the source's
  // count.
  static int ProposedCount(int sourceCount, const TSlotHolding& onto);

  uint8_t Kind = 0;
  uint8_t SourceSlot = 0;
  uint8_t TargetSlot = 0;
  uint16_t ItemId = 0;  // the item bought, or the one the bag slot held when the box opened
  int32_t Extra = 0;
  TSe_Editor* CountField = nullptr;

 private:
  void SetCount(int64_t count);
  void Open(uint8_t kind, uint8_t source, uint8_t target, int64_t count, bool show);
  void AskRecycle(int count);
};

extern TCY_ThrowThingNumMenu* CY_ThrowThingNumMenu;

// The box's maker in the loader's creation list.
void InstallThrowThingNumMenu();

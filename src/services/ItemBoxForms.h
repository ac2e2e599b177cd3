#pragma once
// The picnic box (item 34376: 15 stacks of HP and SP food) and the experience box (item 34377:
// 10 stacks of experience-doubling items). Each is a bag item whose window shows the box's
// cells: food or doubling items dropped from the bag are stored (variant 1), a right press
// takes a stack back (variant 2) and a double click uses one (variant 3). The server keeps
// the contents; the windows keep the copy its replies build (23/217 and 23/218). The
// picnic food is then given to the player or a pet clicked with the target cursor; the
// experience box can use its first item by itself whenever no doubling runs.
#include <array>
#include <cstdint>
#include <vector>

#include "items/CY_EquipImage.h"
#include "ui/se_UI.h"

class TFConnect;
class TForm1;
class THuman;

inline constexpr uint8_t kPicnicSub = 131;
inline constexpr uint8_t kExpBoxSub = 132;
inline constexpr uint8_t kPicnicReplySub = 217;
inline constexpr uint8_t kExpBoxReplySub = 218;
inline constexpr uint8_t kPicnicRole = 39;
inline constexpr uint8_t kExpBoxRole = 40;
inline constexpr uint8_t kPicnicMark = 30;
inline constexpr uint8_t kExpBoxMark = 29;
// A box cell holds at most this many of one item.
inline constexpr uint8_t kBoxStackMost = 50;
// The cursor kind while the picnic food waits for the figure it is given to.
inline constexpr int32_t kPicnicTargetCursor = 7;

enum TBoxRequest : uint8_t { kBoxStore = 1, kBoxTakeOut = 2, kBoxUse = 3 };

// One box cell's stack; an id or a count of 0 is an empty cell.
struct TBoxEntry {
  uint16_t ItemId = 0;
  uint8_t Count = 0;
  bool Empty() const { return ItemId == 0 || Count == 0; }
  bool operator==(const TBoxEntry&) const = default;
};

// Food the picnic box stores: category 23 or 32, no compound mark, an HP (25) or SP (26)
// effect.
bool IsPicnicFood(uint16_t itemId);
// What the experience box stores: slot byte 8, kind 127, no compound mark.
bool IsExpDoubler(uint16_t itemId);

// What both boxes share: the cells, the bag item's slot and mark, storing, taking out and
// the stored and taken-out replies.
class TItemBoxForm : public TSe_Form {
 public:
  static constexpr int kMostCells = 15;

  // The bag item of `slot` opens the window; refused while it is already open (and for the
  // experience box while automatic use runs).
  void OpenFromBag(int bagSlot);
  // The hot-key bar's way in: the remembered box slot when it still holds the box item with
  // no mark or the window's own, else the first bag slot holding it with no mark; false
  // when there is none.
  bool OpenFromHotKey();
  // The drop of a bag item on cell `cell`.
  void StoreFromBag(int bagSlot, int cell);
  // The right press on a cell.
  void TakeOut(int cell);
  // The double click on a cell.
  virtual void UseCell(int cell) = 0;
  // Clears the request fields.
  void ClearRequest();
  // The stored reply (kind 1): the count added to the cell, announced when asked.
  void OnStored(uint8_t cell, uint16_t itemId, uint8_t added, bool announce);
  // The taken-out reply (kind 2).
  void OnTakenOut(uint8_t cell);

  void Show() override;
  void Hide() override;

  int Cells() const { return cellCount_; }
  const TBoxEntry& Entry(int cell) const { return entries_[static_cast<size_t>(cell)]; }
  void SetEntry(int cell, TBoxEntry entry);
  TCY_EquipImage* Cell(int cell) const { return cells_[static_cast<size_t>(cell) - 1]; }
  // Every cell emptied (a new character's box arrives from the server).
  void ClearEntries();

  // The request fields the message builder reads.
  uint8_t Source = 0;      // a bag slot (store), a cell (take out, use, the pending food)
  uint8_t TargetCell = 0;  // the cell stored into
  uint8_t Third = 0;       // use: the picnic's pet key, the experience box's automatic flag
  uint8_t BoxSlot = 0;     // the box item's bag slot

 protected:
  TItemBoxForm(const char* name, const char* skin, int cellCount, uint8_t role, uint8_t mark,
               uint16_t boxItem, uint8_t sub, int32_t cellsLeft, int32_t cellsTop);
  // Whether the box takes the item (the kind test after the table and compound checks).
  virtual bool Takes(uint16_t itemId) const = 0;
  // The window may not open now (a notice already shown).
  virtual bool OpenRefused() const;
  bool CellHolds(int cell) const;
  void Send(TBoxRequest request);
  // The used reply's common end: one fewer, the cell emptied at the last.
  void UseOne(int cell);

  uint8_t role_;
  uint8_t mark_;
  uint16_t boxItem_;
  uint8_t sub_;

 private:
  void RefreshCell(int cell);
  void Dock();

  int cellCount_;
  std::array<TBoxEntry, kMostCells + 1> entries_{};
  std::vector<TCY_EquipImage*> cells_;
};

class TPicnicForm : public TItemBoxForm {
 public:
  TPicnicForm();
  // Outside a fight the cell becomes the pending food and the cursor the target cursor; in a
  // fight the food becomes the acting fighter's item.
  void UseCell(int cell) override;
  // A figure clicked with the target cursor: kind 1 the player, 4 a pet with its owner's id.
  void ChooseTarget(int kind, int32_t ownerId, THuman& figure);
  // The right release on the main form: the pending food is dropped.
  void DropPending();
  // The used reply: the restored values in the chat, one fewer in the cell.
  void OnUsed(uint8_t cell, uint8_t target, uint16_t hp, uint16_t sp);

 protected:
  bool Takes(uint16_t itemId) const override { return IsPicnicFood(itemId); }
};

class TExpBoxForm : public TItemBoxForm {
 public:
  TExpBoxForm();
  void UseCell(int cell) override;
  // The check button: the pending switch flips (refused on the cross-server line).
  void ToggleAutoUse();
  // "Btn_confirm_1": automatic use takes the pending switch, with a notice when it changed.
  void ConfirmAutoUse();
  // Every frame: the first stored item used whenever no doubling runs.
  void AutoUseStep(bool inGame);
  void SetUseInProgress(bool inProgress) { UseInProgress = inProgress; }
  // Every flag and request field cleared, automatic use included.
  void ClearState();
  bool IsAutoUseOn() const { return AutoUse; }
  // The used reply: the next automatic use may start.
  void OnUsed(uint8_t cell);

  void Show() override;
  void Hide() override;

  bool AutoUse = false;
  bool PendingSwitch = false;
  bool UseInProgress = false;
  bool EmptyBox = false;
  TSe_FixedButton* CheckButton = nullptr;

 protected:
  bool Takes(uint16_t itemId) const override { return IsExpDoubler(itemId); }
  bool OpenRefused() const override;

 private:
  void ShowCheck();
};

extern TPicnicForm* PicnicForm;
extern TExpBoxForm* ExpBoxForm;

// The loader entries, the boxes' item windows, the drop rules, the click tool, the hot-key
// bar's and the status icons' entries, the fight's end and the work windows' reset.
void InstallItemBoxForms();
// The experience box's automatic step in the frame, and the right release on the main form.
void SetUpItemBoxes(TForm1& form);
// 23/131, 23/132, 23/217 and 23/218.
void InstallItemBoxMessages(TFConnect& connect);

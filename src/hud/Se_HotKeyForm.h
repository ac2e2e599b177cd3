#pragma once
// The hot-key bar: eight slots on each of three pages, each empty or holding a bag item or a
// skill, used with F1..F8 or a click. The entries live on the game server: it sends them
// after scene entry (40/1) and every change is sent back (40/1). The bar stands vertical at
// the right edge, horizontal, or minimised, and docks when dragged to a screen edge. A slot's
// use may hold its entry until the next click on the player or one of his pets (23/20).
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "fight/Se_NPCSkillForm.h"
#include "support/seam.h"
#include "ui/se_UI.h"

class TFConnect;
class TSe_DragItem;

class THotKeyImage : public Tse_SkillButton {
 public:
  THotKeyImage();

  void Draw() override;
  void Click() override;
  void MouseDown(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(TShiftState Shift, int32_t X, int32_t Y) override;

  // The slot's entry used now, given to the fight, opened, or held for a target.
  bool UseSlot();

  uint8_t EntryKind = 0;  // 1 item, 2 skill
  uint8_t FightUse = 0;
  uint8_t Pressed = 0;
  uint8_t ShownPage = 1;
  uint8_t UseCounter = 0;
};

class TSe_HotKeyForm : public TSe_FixedForm {
 public:
  static constexpr int kPages = 3;
  static constexpr int kSlots = 8;
  static constexpr uint8_t kCurrentPage = 255;

  struct TEntry {
    uint16_t Id = 0;
    uint8_t Kind = 0;  // 0 empty, 1 item, 2 skill
  };

  TSe_HotKeyForm();

  void Draw() override;
  void Render(TSe_HInputDevice& Input) override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;

  // The body of a server 40/1 (after the major byte: the sub, then 5-byte entries).
  void LoadFromServer(std::string_view body);
  void PutItem(int slot, uint16_t itemId, uint8_t page, bool send);
  void PutSkill(int slot, uint16_t skillId, uint8_t page, bool send);
  void ClearSlot(int slot, uint8_t page);
  void ClearAllPages();
  void SendSlot(uint8_t kind, uint16_t id, uint8_t page, uint8_t slot);
  void StoreSlot(uint16_t id, int slot, uint8_t page, uint8_t kind);
  void SetSlot(int slot, uint8_t kind, uint8_t useCounter, const std::string& picture, uint16_t id);
  void SetAndStore(int slot, uint8_t page, uint8_t useCounter, const std::string& picture,
                   uint16_t id, uint8_t kind);
  void RefreshButtons(uint8_t page);
  void RefreshSlotStates();
  void SetLayout(uint8_t layout);
  void ToggleMinimised();
  void NextPage();
  void PrevPage();
  void BagChanged() {}
  // The drag item's release over a target (none: outside every window).
  void DropIcon(TSe_DragItem& drag, TSe_GrBasic* target);
  // The right button let go on a slot.
  void RightClear(int slot);
  // The slot a widget is (1..8), 0 for none.
  int SlotOf(const TSe_GrBasic* widget) const;
  // F1..F8: slot 1..8 used while the bar is shown.
  void UseHotKey(int slot);
  // Skills forgotten: the current page's slots that hold one are cleared.
  void ClearSkill(uint16_t skillId);

  // The held entry aimed at the player, at the pet of the selected slot, or dropped.
  void UseHeldOnSelf();
  void UseHeldOnPet(uint8_t petSlot);
  void CancelHeld();

  // The item hint ("name" and its effects) and the skill hint.
  static std::string ItemHint(uint16_t itemId);
  static std::string SkillHint(uint16_t skillId);
  static std::string SkillPicture(uint16_t skillId, bool grey);
  static std::string ItemPicture(uint16_t itemId);

  std::array<THotKeyImage*, kSlots + 1> HotKeySlots{};
  std::array<std::array<TEntry, kSlots + 1>, kPages + 1> PageTable{};
  uint8_t Page = 1;
  uint8_t Layout = 1;
  uint8_t PrevLayout = 1;
  std::array<int32_t, kPages + 1> PagePics{-1, -1, -1, -1};
  TPoint PagePicPos{23, 245};
  TSe_FixedButton* MinimiseButton = nullptr;
  TSe_FixedButton* PrevPageButton = nullptr;
  TSe_FixedButton* NextPageButton = nullptr;
  uint8_t HeldKind = 0;
  uint16_t HeldId = 0;
  uint8_t CasterSlot = 0;
  uint8_t TargetKind = 0;
  uint8_t TargetIndex = 0;
  int32_t TargetId = 0;
  std::string SendText;

 private:
  void EndHold();
  void SendHeld();
};

extern TSe_HotKeyForm* Se_HotKeyForm;

// What the bar asks of subsystems built elsewhere; an empty entry answers the default noted.
struct THotKeyNeighbours {
  // A mini-game that takes the hot keys for itself is running (false).
  TSeam<bool()> MiniGameHoldsKeys;
  // The picnic box (34376) or experience box (34377) window opened for the item: its own box
  // slot holding the item with use counter 0 or 30 (29 for the experience box), else the
  // first bag slot 1..50 holding it with counter 0 taken as its box slot. False when neither
  // applies (none built: false).
  TSeam<bool(uint16_t itemId)> OpenFoodBox;
  // A skill released on a method key of the auto-play battle-plan window: the key takes it
  // (false when the target is no such key).
  TSeam<bool(TSe_GrBasic* target, uint16_t skillId)> DropOnAutoPlayKey;
};
extern THotKeyNeighbours HotKeyNeighbours;

void InstallHotKeyMessages(TFConnect& connect);
// The loader's maker, the seams the bar fills and its scene-entry step.
void InstallHotKeyForm();
class TForm1;
// F1..F8 and the world's clicks on the player, his pets and other players while an entry is
// held.
void SetUpHotKeyInput(TForm1& form);

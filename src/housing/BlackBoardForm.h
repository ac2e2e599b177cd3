#pragma once
// The two household utensils that carry text: the doorplate's input window (the short text
// the world shows for the owner's house) and the blackboard, five dated message slots of a
// home that visitors and the owner write; a writer changes or deletes only his own messages
// and the house owner may delete any.
#include <array>
#include <cstdint>
#include <string>

#include "net/DZ_BasicConnect.h"
#include "platform/clock.h"
#include "ui/se_UI.h"

class TSe_Editor;

class TH_doorplateInPutForm : public TSe_FixedForm {
 public:
  static constexpr int32_t kWidth = 209;
  static constexpr int32_t kHeight = 87;
  static constexpr int32_t kTextBytes = 14;

  TH_doorplateInPutForm();
  ~TH_doorplateInPutForm() override;

  // Shows the window with the player's doorplate in the editor.
  void Show() override;
  // Sends the editor's text (62/46), or clears the doorplate (62/45) when it is empty.
  void OkClick();

  TSe_Editor* Editor = nullptr;
  TSe_FixedButton* OkButton = nullptr;
  // The text of the next 62/46.
  std::string RequestText;
};

// One slot of the board; an empty author is a free slot.
struct TBoardSlot {
  std::string Author;
  platform::TDateTime Time = 0;
  std::string Text;
};

// A 72/1: the five slots as the server lists them.
struct TBoardList {
  std::array<TBoardSlot, 6> Slots{};
  void Read(TMessageView& m);
};

class TH_BlackBoardForm : public TSe_FixedForm {
 public:
  static constexpr int32_t kWidth = 418;
  static constexpr int32_t kHeight = 328;
  static constexpr int kSlots = 5;
  static constexpr int32_t kNameBytes = 14;
  static constexpr int32_t kTextBytes = 20;
  // A message this many days old or older is drawn in red.
  static constexpr double kOldDays = 5.0;

  TH_BlackBoardForm();
  ~TH_BlackBoardForm() override;

  void Show() override;
  void Hide() override;
  void MouseUp(TShiftState Shift, int32_t X, int32_t Y) override;
  void Render(TSe_HInputDevice& Input) override;
  void Draw() override;

  void SelectSlot(int slot);
  void OkClick();
  void CancelClick();
  void DeleteClick();
  void EndEdit();
  // Every server message of major 72 (the sub-code at position 1).
  void RevBoardMessage(TMessageView& m);
  // The slot under the screen point, 0 for none.
  int RowAt(int32_t x, int32_t y) const;
  // The colour of a slot's lines at `now`.
  static uint16_t SlotColour(platform::TDateTime written, platform::TDateTime now);

  std::array<TBoardSlot, kSlots + 1> Slots{};
  uint8_t EditSlot = 0;
  uint8_t PickedSlot = 0;
  std::string RequestText;
  TSe_Editor* Editor = nullptr;
  TSe_FixedButton* OkButton = nullptr;
  TSe_FixedButton* CancelButton = nullptr;
  TSe_FixedButton* CloseButton = nullptr;
  TSe_FixedButton* DeleteButton = nullptr;

 private:
  bool OwnSlot(int slot) const;
};

extern TH_doorplateInPutForm* H_doorplateInPutForm;
extern TH_BlackBoardForm* H_BlackBoardForm;

// The loader's makers of the two windows.
void InstallBoardForms();

#pragma once
// The gift exchange card window `TGiftExchangeCardForm`: the items a card can be exchanged for,
// four to a page, a check button beside each, the number of cards to spend and the exchange
// button. It draws and drives the gift card part of the paid services' state.
#include <array>
#include <cstdint>

#include "items/CY_EquipImage.h"
#include "ui/se_Editor.h"
#include "ui/se_UI.h"

class TGiftExchangeCardForm : public TSe_Form {
 public:
  static constexpr int32_t kWidth = 447;
  static constexpr int32_t kHeight = 293;
  static constexpr int32_t kCellLeft = 60;
  static constexpr int32_t kCellTop = 70;
  static constexpr int32_t kCellStep = 34;

  TGiftExchangeCardForm();
  ~TGiftExchangeCardForm() override;

  // The bag's use of a card (and the server's 23/108 kind 4).
  void UseCard(int slot, bool serverSays);
  void Show() override;
  void Hide() override;
  void Draw() override;

  void LayoutPage();
  void PrevPage();
  void NextPage();
  void SelectEntry(int tag);
  void Exchange();
  // The state's shown flag, page, selection and uses onto the window.
  void Sync();

  std::array<TCY_ItemImage*, 5> Cells{};
  std::array<TSe_FixedButton*, 5> Checks{};
  TSe_Editor* Uses = nullptr;
};

extern TGiftExchangeCardForm* GiftExchangeCardForm;

#pragma once
// The earlier NPC shop windows, made with the others and hidden by the same routines though
// no step of the game shows them: the shop list `TInterForm` with its answer buttons, the
// buy-quantity box `TThingBuyQForm`, the sale window `TThingSaleForm` over bag slots 1..25
// with its cells `TFT_ItemImage`, and the sale-quantity box `TThingSaleQForm`. Their buy and
// sell buttons ask for 27/1 and 27/2, whose bodies the store and the sale window prepare.
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "items/CY_EquipImage.h"
#include "ui/se_UI.h"

class TSe_Editor;
class TBK_BiImgList;

// A buy quantity: a whole number from 1 to 1250, anything else 0; up and down.
int32_t BuyQuantity(const std::string& text);
std::string BuyQuantityUp(const std::string& text);
std::string BuyQuantityDown(const std::string& text);
// A sale quantity: a slot selected (1..25), a whole number of at least 1 and no more than
// the slot holds, else 0; up (at most the slot's count) and down.
int32_t SaleQuantity(const std::string& text, int slot, int32_t slotCount);
std::string SaleQuantityUp(const std::string& text, int slot, int32_t slotCount);
std::string SaleQuantityDown(const std::string& text, int slot, int32_t slotCount);

// Whether the earlier sale window shows a bag item to the NPC of the running event: with
// categories listed, only an item of one of them that may be sold to an NPC (flag 0x10
// clear); with none listed, every item.
bool SaleListShows(uint8_t category, uint16_t flags, std::span<const uint8_t> accepted);

class TInterForm : public TSe_FixedForm {
 public:
  static constexpr int kAnswers = 10;
  TInterForm();
  ~TInterForm() override;
  void Hide() override;

  // Answer button k (0..9): the event's answer 20 + k.
  void AnswerClick(int k);
  void CloseClick();
  void BuyClick();
  void GoodsDblClick();

  TBK_BiImgList* Goods = nullptr;
  TSe_Editor* Quantity = nullptr;
  bool ShopMode = false;
};

class TThingBuyQForm : public TSe_FixedForm {
 public:
  TThingBuyQForm();
  ~TThingBuyQForm() override;
  void Hide() override;
  void BuyClick();

  TSe_Editor* Quantity = nullptr;
  int Slot = 0;
};

class TFT_ItemImage : public TCY_ItemImage {
 public:
  void DblClick() override;
};

class TThingSaleForm : public TSe_FixedForm {
 public:
  static constexpr int kCells = 25;
  TThingSaleForm();
  ~TThingSaleForm() override;
  void Hide() override;
  void Render(TSe_HInputDevice& Input) override;
  void Draw() override;

  // Mirrors bag slots 1..25 into the cells, as far as an NPC that takes the `accepted`
  // categories buys them; the selection goes with an emptied slot. Each render pass refreshes
  // for the NPC of the running event.
  void Refresh(std::span<const uint8_t> accepted);
  void CellClick(int slot);
  void SellClick();
  int32_t SlotCount(int slot) const;

  std::array<TFT_ItemImage*, kCells + 1> Cells{};
  TSe_Editor* Quantity = nullptr;
  int Selected = 0;
};

class TThingSaleQForm : public TSe_FixedForm {
 public:
  TThingSaleQForm();
  ~TThingSaleQForm() override;
  void Hide() override;
  void SellClick();

  TSe_Editor* Quantity = nullptr;
};

extern TInterForm* InterForm;
extern TThingBuyQForm* ThingBuyQForm;
extern TThingSaleForm* ThingSaleForm;
extern TThingSaleQForm* ThingSaleQForm;

// Their makers and the seams they fill.
void InstallShopLists();

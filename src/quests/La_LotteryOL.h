#pragma once
// The online lottery: up to three draws a day from a prize list of at most 20 that the server
// sets (104/1 kind 1). A draw spins the prize icons for 2.8 seconds and only then asks the
// server (104/1), whose answer (kind 2) names the prize won. The prize view lists the prizes
// in columns of ten.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/clock.h"
#include "ui/se_UI.h"

class TFConnect;
class TCY_ItemImage;
class TSe_Button;

struct TLotteryPrize {
  uint16_t ItemId = 0;  // 0: an empty slot
  uint8_t Quantity = 0;
};

class TLa_LotteryOLViewForm : public TSe_Form {
 public:
  static constexpr int kSlots = 20;
  static constexpr int32_t kBaseWidth = 207;
  static constexpr int32_t kColumnWidth = 130;
  static constexpr int32_t kHeight = 427;

  TLa_LotteryOLViewForm();
  ~TLa_LotteryOLViewForm() override;

  // Slot i shows prize i; an empty prize hides its slot. The width follows the prizes the
  // item table knows.
  void Refresh(const std::array<TLotteryPrize, kSlots + 1>& prizes);
  void Resize(int shown);
  void Draw() override;

  std::array<TCY_ItemImage*, kSlots + 1> Slots{};  // [1..20]
  std::array<TLotteryPrize, kSlots + 1> Shown{};
  TSe_Button* CloseButton = nullptr;
  TSe_Button* CancelButton = nullptr;
};

class TLa_LotteryOLForm : public TSe_FixedForm {
 public:
  static constexpr int kDrawsPerDay = 3;
  static constexpr uint32_t kSpinMs = 2800;
  static constexpr uint16_t kSizeItem = 10001;

  TLa_LotteryOLForm();
  ~TLa_LotteryOLForm() override;

  // The draw button: refused while spinning, after three draws, or without room in the bag
  // for an item of item 10001's size; else the spin starts.
  void StartDraw();
  // The spin's step for the time since it started; at its end the draw is asked for.
  void Spin();
  void RevPrizeList(uint8_t used, const std::vector<TLotteryPrize>& prizes);
  // The prize won (1..20) and the draws used; an index naming no prize changes only the count.
  void RevResult(uint8_t index, uint8_t used);
  void Show() override;
  void Draw() override;
  int Remaining() const { return kDrawsPerDay - Used; }

  uint8_t Used = 0;
  std::array<TLotteryPrize, TLa_LotteryOLViewForm::kSlots + 1> Prizes{};  // [1..20]
  uint8_t PrizeCount = 0;
  bool Spinning = false;
  platform::TDateTime SpinStart = 0;
  uint8_t Step = 0;
  uint8_t LastIndex = 0;
  // The item whose icon the prize icon shows; 0 for "Icon_UnKnow".
  uint16_t ShownItem = 0;
  TCY_ItemImage* PrizeIcon = nullptr;

 private:
  void NewIcon();
  void ShowItem(uint16_t itemId);
};

extern TLa_LotteryOLForm* LotteryOLForm;
extern TLa_LotteryOLViewForm* LotteryOLViewForm;

// The loader's makers of both windows.
void InstallLottery();
// Request and server message 104/1.
void InstallLotteryMessages(TFConnect& connect);

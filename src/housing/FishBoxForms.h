#pragma once
// The fish bowl's windows: the bowl with its little world (and, in the own home, the buy and
// discard buttons, the food and money counters and feeding by a click), the window that sells
// a fish or picks a kind to discard, and the explanation picture. The server keeps the bowl:
// every action is a request 23/97 or 23/98 and its answers are 23/160.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "housing/FishBowl.h"
#include "net/DZ_BasicConnect.h"
#include "ui/se_UI.h"

// A 23/160: the operation and its fields.
struct TFishTankFields {
  uint8_t Operation = 0;
  uint8_t First = 0;
  uint8_t Second = 0;
  std::array<uint8_t, 8> Kinds{};
  void Read(TMessageView& m);
};

class TFishBoxForm : public TSe_FixedForm {
 public:
  TFishBoxForm();
  ~TFishBoxForm() override;

  void Show() override;
  void Render(TSe_HInputDevice& Input) override;
  void Draw() override;
  void MouseDown(TShiftState Shift, int32_t X, int32_t Y) override;

  // One step of the world, in its order: fish, food, bubbles, the hunt and the eating.
  void StepWorld();
  void BuyClick();
  void DiscardClick();
  // Sets the request fields and sends 23/98.
  void Report(uint8_t action, uint8_t value);
  void RevFishTank(const TFishTankFields& f);
  // Whether the buttons and counters show (the own home).
  bool ShowsOwnerParts() const;

  uint8_t FeedMode = 0;
  int32_t FeedX = 0;
  int32_t FoodCount = 0;
  int32_t MoneyCount = 0;
  uint8_t PendingAction = 0;
  uint8_t PendingValue = 0;
  std::unique_ptr<TFishManage> FishManage;
  std::unique_ptr<TFoodManage> FoodManage;
  std::unique_ptr<TBubbleManage> BubbleManage;
  TSe_FixedButton* CloseButton = nullptr;
  TSe_FixedButton* AddFishButton = nullptr;
  TSe_FixedButton* DelFishButton = nullptr;
  TSe_FixedButton* QueryButton = nullptr;
};

class TFishBuyForm : public TSe_FixedForm {
 public:
  static constexpr int32_t kWidth = 243;
  static constexpr int32_t kHeight = 252;
  static constexpr uint8_t kBuy = 1;
  static constexpr uint8_t kDiscard = 2;

  TFishBuyForm();
  ~TFishBuyForm() override;

  // Beside the bowl (its left, else its right; the bowl moves left when the pair would pass
  // the screen's right edge), in `mode`.
  void Open(uint8_t mode);
  void LeftClick();
  void RightClick();
  void OkClick();
  void Draw() override;
  static int32_t Price(uint8_t kind);

  uint8_t Mode = kBuy;
  uint8_t ShownKind = 3;
  int32_t ListIndex = 0;
  std::array<TFish, 8> Previews{};
  TFishPictures Pictures;
  TSe_FixedButton* OkButton = nullptr;
  TSe_FixedButton* LeftButton = nullptr;
  TSe_FixedButton* RightButton = nullptr;
};

class TFishAnnotate : public TSe_FixedForm {
 public:
  static constexpr int32_t kWidth = 349;
  static constexpr int32_t kHeight = 509;
  TFishAnnotate();
  ~TFishAnnotate() override;
};

extern TFishBoxForm* FishBoxForm;
extern TFishBuyForm* FishBuyForm;
extern TFishAnnotate* FishAnnotate;

// The pictures of the bowl's world from the picture cache.
TFishPictures CacheFishPictures();

// The loader's makers of the three windows.
void InstallFishBoxForms();

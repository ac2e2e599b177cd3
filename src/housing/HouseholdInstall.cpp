#include <cstdint>
#include <string>

#include "housing/BlackBoardForm.h"
#include "housing/FishBoxForms.h"
#include "housing/Household.h"
#include "housing/PortraitForm.h"
#include "housing/UtensilManage.h"
#include "items/AC_Item.h"
#include "net/DZ_Connect.h"
#include "shell/DZ_Ctrl.h"
#include "support/big5_chars.h"

namespace {

constexpr uint8_t kHomeMajor = 62;
constexpr uint8_t kBoardMajor = 72;
constexpr uint8_t kItemMajor = 23;
constexpr uint8_t kReadBoardSub = 1;
constexpr uint8_t kFishTankSub = 160;

bool BuildDoorplate(TMessageWriter& m, uint8_t, int32_t) {
  if (!H_doorplateInPutForm) return false;
  const std::string_view text =
      CutBig5(H_doorplateInPutForm->RequestText, TH_doorplateInPutForm::kTextBytes);
  if (text.empty()) return false;
  m.Bytes(text);
  return true;
}

// 72/1 the owner id; 72/2 and 72/3 the owner id, then the slot byte and the text the board
// put in its request field.
bool BuildBoard(TMessageWriter& m, uint8_t sub, int32_t) {
  m.Long(UtensilManage.OwnerId);
  if (sub == kReadBoardSub) return true;
  if (!H_BlackBoardForm || H_BlackBoardForm->RequestText.empty()) return false;
  const std::string& field = H_BlackBoardForm->RequestText;
  if (sub == 3) {
    m.Byte(static_cast<uint8_t>(field[0]));
    return true;
  }
  m.Byte(static_cast<uint8_t>(field[0]))
      .Bytes(CutBig5(std::string_view(field).substr(1), TH_BlackBoardForm::kTextBytes));
  return true;
}

bool BuildPortrait(TMessageWriter& m, uint8_t, int32_t) {
  if (!PortraitForm || PortraitForm->UtensilNumber == 0 || PortraitForm->UtensilNumber > 255)
    return false;
  m.Byte(static_cast<uint8_t>(PortraitForm->UtensilNumber));
  return true;
}

bool IsPortraitFrame(uint16_t item) {
  return item == TPortraitForm::kFirstFrameItem || item == TPortraitForm::kSecondFrameItem;
}

bool BuildFeed(TMessageWriter& m, uint8_t, int32_t) {
  if (!FishBoxForm) return false;
  m.Byte(FishBoxForm->PendingAction);
  return true;
}

bool BuildFish(TMessageWriter& m, uint8_t, int32_t) {
  if (!FishBoxForm) return false;
  m.Byte(FishBoxForm->PendingAction).Byte(FishBoxForm->PendingValue);
  return true;
}

void OpenBoard() {
  if (!H_BlackBoardForm) return;
  H_BlackBoardForm->Show();
  if (FConnect) FConnect->SedMessage(kBoardMajor, kReadBoardSub, 0);
}

}  // namespace

void InstallHouseholdMessages(TFConnect& c) {
  c.RegisterBuilder(kHomeMajor, 45, [](TMessageWriter&, uint8_t, int32_t) { return true; });
  c.RegisterBuilder(kHomeMajor, 46, BuildDoorplate);
  for (uint8_t sub : {1, 2, 3}) c.RegisterBuilder(kBoardMajor, sub, BuildBoard);
  c.RegisterBuilder(kHomeMajor, 66, BuildPortrait);
  c.RegisterHandler(kHomeMajor, 62,
                    Decoded<TPortraitFields>([](const TMessageContext&, const TPortraitFields& f) {
                      if (PortraitForm) PortraitForm->RevPortraitMessage(f);
                    }));
  c.RegisterBuilder(kItemMajor, 97, BuildFeed);
  c.RegisterBuilder(kItemMajor, 98, BuildFish);
  c.RegisterMajorHandler(kBoardMajor, [](const TMessageContext&, TMessageView& m) {
    if (H_BlackBoardForm) H_BlackBoardForm->RevBoardMessage(m);
  });
  c.RegisterHandler(kItemMajor, kFishTankSub,
                    Decoded<TFishTankFields>([](const TMessageContext&, const TFishTankFields& f) {
                      if (FishBoxForm) FishBoxForm->RevFishTank(f);
                    }));
}

void InstallHousehold() {
  InstallBoardForms();
  InstallFishBoxForms();
  InstallPortraitForm();
  FlowSteps.CloseWorkForms.Add(TWorkFormsStep::kServiceWindows, [] {
    if (PortraitForm) PortraitForm->ResetFigures();
  });
}

bool HouseholdVisitorUse(uint16_t item) {
  return IsPortraitFrame(item);
}

bool HouseholdClick(uint16_t number, uint16_t item) {
  if (IsPortraitFrame(item)) {
    UsePortraitFrame(number, item);
    return true;
  }
  if (TFItem::IsFishBowlUtensil(item) && FishBoxForm) {
    FishBoxForm->FoodManage->ClearFood();
    FishBoxForm->Show();
    return true;
  }
  return false;
}

void HouseholdPress(uint16_t number, uint16_t item, bool own) {
  if (IsPortraitFrame(item)) UsePortraitFrame(number, item);
  if (UtensilManage.Items && UtensilManage.Items->GetUtensilGrade(item) != 0) OpenBoard();
  if (own && item == kDoorplateUtensil && H_doorplateInPutForm) H_doorplateInPutForm->Show();
}

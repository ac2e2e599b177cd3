#pragma once
// The developer's mixing test window: three item ids and three counts typed in, the mix
// button checks them, lists the mix table and shows the item and count a mix would yield.
#include <array>
#include <cstdint>

#include "items/MixItems.h"
#include "ui/se_UI.h"

class TSe_Editor;
class TSe_SelectText;
class TSe_ScrollButton;

class Tjo_MixItem : public TSe_Form {
 public:
  static constexpr int32_t kLeft = 221;
  static constexpr int32_t kTop = 130;
  static constexpr int32_t kWidth = 300;
  static constexpr int32_t kHeight = 370;

  Tjo_MixItem();

  // The mix button: the checks, the table's rows, then the drawn result.
  void MixClick();

  std::array<TSe_Editor*, 3> IdEditors{};
  std::array<TSe_Editor*, 3> CountEditors{};
  TSe_SelectText* MessageList = nullptr;
  TSe_ScrollButton* MessageBar = nullptr;
  TSe_SelectText* ResultList = nullptr;
  TSe_Button* MixButton = nullptr;
  // The mix table the window mixes by; nothing in the client provides one, so it is none
  // unless a tester hands one in, and none is an empty table.
  const TMixTable* MixTable = nullptr;
};

extern Tjo_MixItem* jo_MixItem;

void InstallMixItemWindow();

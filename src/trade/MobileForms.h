#pragma once
// The mobile treasure shop's windows: the product list `TMoblieForm` and the purchase panel
// `TMobileSub` with its masked verification code. The shop is switched off: both show
// operations return at once, so neither window is ever shown and the purchase is never sent;
// the server's major-88 messages still keep the products and coins in the paid services' state.
#include <cstdint>

#include "ui/se_Editor.h"
#include "ui/se_UI.h"

class TMoblieForm : public TSe_FixedForm {
 public:
  static constexpr int32_t kRowHeight = 56;
  static constexpr int32_t kRowGap = 3;

  TMoblieForm();
  ~TMoblieForm() override;

  void Show() override;
  void Hide() override;
  void Draw() override;

  void PrevPage();
  void NextPage();
  // A click on row `row` of the page (0-based among the page's products).
  void PickProduct(int row);
};

class TMobileSub : public TSe_Form {
 public:
  TMobileSub();
  ~TMobileSub() override;

  void Show() override;
  void Hide() override;
  void Draw() override;

  void Buy();
  // Back to the list.
  void Cancel();

  TSe_Editor* Code = nullptr;
};

extern TMoblieForm* MoblieForm;
extern TMobileSub* MobileSub;

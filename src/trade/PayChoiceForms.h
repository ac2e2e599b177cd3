#pragma once
// The payment channel window `TLU_ChosePayForm` (two outside payment services, whose names are
// settings) and the internet-cafe number window `TSe_CafeIDForm` that the server can demand.
#include <array>
#include <cstdint>
#include <string>

#include "ui/se_Editor.h"
#include "ui/se_UI.h"

// The names of the two payment services: the settings CLIENT_PAY_SERVICE_1 and _2 (UTF-8),
// else a plain default; Big5 bytes.
std::string PaymentServiceName(int service);

class TLU_ChosePayForm : public TSe_FixedForm {
 public:
  TLU_ChosePayForm();
  ~TLU_ChosePayForm() override;

  void Draw() override;
  // A channel button (1 or 2): 35/9 or 35/10; the window stays open.
  void Choose(int service);

  std::array<TSe_FixedButton*, 3> Channels{};
};

class TSe_CafeIDForm : public TSe_Form {
 public:
  TSe_CafeIDForm();
  ~TSe_CafeIDForm() override;

  void Show() override;
  void Hide() override;
  void Draw() override;

  void Confirm();
  // Hidden, and the game connection closed.
  void Cancel();
  // The state's shown flag onto the window.
  void Sync();

  TSe_Editor* Field = nullptr;
};

extern TLU_ChosePayForm* ChosePayForm;
extern TSe_CafeIDForm* CafeIDForm;

#pragma once
// The point-refill window `TRe_IdAndPwForm`: the account ("IDField", capitals as typed) and the
// masked password of a refill, in the mode the server's 21/1 or 21/2 chose. OK and Enter check
// differently (trade/PaidServices.h); the typed texts live in the paid services' state.
#include <array>
#include <cstdint>

#include "ui/se_Editor.h"
#include "ui/se_UI.h"

class TRe_IdAndPwForm : public TSe_FixedForm {
 public:
  static constexpr int32_t kWidth = 311;
  static constexpr int32_t kHeight = 247;

  TRe_IdAndPwForm();
  ~TRe_IdAndPwForm() override;

  void Hide() override;
  void Draw() override;

  void Submit();
  // Enter in either editor.
  void NextField();
  // A click on editor `tag` (1 account, 2 password).
  void SetStep(uint8_t tag);
  // The state's mode, shown flag and wiped texts onto the window.
  void Sync();

  std::array<TSe_Editor*, 3> Fields{};

 private:
  void Pull();
  void FocusStep();
};

extern TRe_IdAndPwForm* Re_IdAndPwForm;

#pragma once
// The making computer: the player numbers the waiting making jobs 1, 2, 3 ... in five small
// fields, OK starts them one after another in that order (each as soon as the previous one
// ends), Stop clears the queue. Each row shows its job's product and a progress bar.
#include <array>
#include <cstdint>

#include "ui/se_UI.h"

class TSe_Editor;

class TH_ComputerForm : public TSe_FixedForm {
 public:
  static constexpr int32_t kWidth = 287;
  static constexpr int32_t kHeight = 338;
  static constexpr int kRows = 5;
  static constexpr int32_t kBarWidth = 47;

  TH_ComputerForm();
  ~TH_ComputerForm() override;

  void Draw() override;
  void Render(TSe_HInputDevice& Input) override;

  void OkClick();
  void StopClick();
  // Every order field shows "0".
  void ZeroFields();
  // The field checks of one frame: while the queue does not run, a field above the number of
  // the player's jobs is lowered to it; a job whose blueprint or workbench is gone shows "0".
  void CheckFields();

  std::array<TSe_Editor*, kRows + 1> OrderFields{};
  TSe_FixedButton* OkButton = nullptr;
  TSe_FixedButton* StopButton = nullptr;
};

extern TH_ComputerForm* H_ComputerForm;

// The making time of a job in minutes as the computer shows it: the recipe's minutes x the
// count, a tenth under the record's timed effect (at least 1), else less the home utensil
// percentages; at least 1.
int32_t ComputerJobMinutes(int32_t minutes, int32_t count, bool timedEffect, int32_t utensilBits);
// The bar's width for `spentSeconds` of a job of `minutes`.
int32_t ComputerBarWidth(int32_t minutes, int64_t spentSeconds);

// Starts the queued job with the lowest order (the maker: a partner's slot and figure id,
// 0 the player), or ends the queue when none is left.
void StartNextQueued(int32_t makerSlot, int32_t makerId);
// The queue ended: all orders 0, the state idle and the fields "0".
void EndMakingQueue();

// The loader's maker of the window.
void InstallComputerForm();

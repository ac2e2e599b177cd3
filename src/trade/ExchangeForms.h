#pragma once
// The exchange-code window `TNJ_ExchangeForm` (a code of up to ten letters and digits, 191/4)
// and the adventure level window `TNJ_VIPForm` (rank, level digits, badges held, progress to
// the next level, using the badges and claiming rewards). The options window toggles both.
#include <cstdint>
#include <memory>
#include <string>

#include "trade/PaidServices.h"
#include "ui/se_Editor.h"
#include "ui/se_UI.h"

class THuman;

class TNJ_ExchangeForm : public TSe_Form {
 public:
  TNJ_ExchangeForm();
  ~TNJ_ExchangeForm() override;

  void Show() override;
  void Redeem();
  // The cancel button: the code cleared, the window closed.
  void ClearCode();
  void FocusCode();
  // A code the server cleared (35/14 kind 9) is cleared in the editor too.
  void Sync();

  TSe_Editor* Field = nullptr;
};

class TNJ_VIPForm : public TSe_Form {
 public:
  static constexpr int32_t kBarWidth = 213;
  // Where the preview figure stands (its foot point, from the window's corner).
  static constexpr TPoint kPreviewAt{60, 140};

  TNJ_VIPForm();
  ~TNJ_VIPForm() override;

  void Draw() override;
  void UseAllBadges();
  void ClaimReward();
  // The level's digits from the current strip, from (x, y) of the screen.
  void DrawDigits(int32_t x, int32_t y, uint8_t level) const;
  // The player's look standing at `kPreviewAt` of the window at `at`.
  void DrawPreview(TPoint at);

  // What Draw showed last (the rank, the strip, the progress): kept for the tests and the
  // next frame.
  int Rank = 0;
  std::string RankPicture;
  std::string DigitStrip;
  TAdventureProgress Progress;
  int64_t Badges = 0;
  // The player's look, copied afresh each frame (a figure of no scene, object number -2).
  std::unique_ptr<THuman> Preview;
};

extern TNJ_ExchangeForm* NJ_ExchangeForm;
extern TNJ_VIPForm* NJ_VIPForm;

#pragma once
// The dye window: a dye item opens it over one colour of the player's look (hair, skin, eyes
// or clothing); three channel digits 0..9 are stepped on two preview figures, and OK asks
// the server for the colour (23/38). The player's own look only changes by the server's
// answer.
#include <array>
#include <cstdint>
#include <memory>

#include "ui/se_UI.h"

class TFConnect;
class THuman;

inline constexpr int kDyeChannels = 3;
inline constexpr int32_t kDyeBarStep = 12;

// The first of the three look digits a dye kind 1..4 edits; -1 for another kind.
int DyeFirstDigit(int32_t dyeKind);
// The icon's picture name of a dye kind 1..4; empty for another kind.
const char* DyeKindIconName(int32_t dyeKind);
// The dye kind 1..4 of a dye item (hair, skin, eyes, clothing); 0 for another item.
int32_t DyeKindOfItem(uint16_t itemId);

class TTH_ChangeColorForm : public TSe_FixedForm {
 public:
  TTH_ChangeColorForm();
  ~TTH_ChangeColorForm() override;

  // A dye item's use: shows the window when hidden, hides it when shown.
  void ToggleVisible();
  // The kind's digits of the portrait; the clothing's standing figure loses its equipment.
  void ReadChannels();
  void ChannelDown(int channel);
  void ChannelUp(int channel);
  void RestoreOriginal();
  // 23/38, then hidden.
  void ConfirmClick();

  void Show() override;
  void Hide() override;
  void Draw() override;

  // The width of a channel bar (1..3) in pixels.
  int32_t BarWidth(int channel) const;
  // The picture of the kind being dyed, found at opening; -1 none.
  int32_t KindIcon = -1;

  int32_t DyeKind = 0;
  int32_t DyeSlot = 0;
  std::array<int32_t, kDyeChannels + 1> OriginalChannels{};  // 1..3
  std::array<int32_t, kDyeChannels + 1> CurrentChannels{};   // 1..3
  std::unique_ptr<THuman> Portrait;
  std::unique_ptr<THuman> Standing;

 private:
  void SetDigit(int channel, int32_t value);
};

extern TTH_ChangeColorForm* TH_ChangeColorForm;

void InstallDyeForm();
// 23/38.
void InstallDyeMessages(TFConnect& connect);

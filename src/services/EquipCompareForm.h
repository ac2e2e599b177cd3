#pragma once
// The comparison beside the item pop-up: for a hovered item that can be worn, the piece the
// wearer (the player, or the pet of the character window's page) has on in the same slot,
// described in lines under the heading "[ 目前裝備 ]". The window hides whenever the pop-up
// hides or the hovered item gives nothing to compare.
#include <cstdint>
#include <string>
#include <vector>

#include "ui/se_UI.h"

class TFItem;
class TFNpc;
class THuman;
class TEquip;
class TSe_PopInfoForm;

// What the lines read beside the worn piece and its wearer.
struct TCompareContext {
  double Now = 0;          // the server's date-time
  int32_t Career = 0;      // the player's career kind
  int32_t TotalLevel = 0;  // level + 100 x rebirths
  int32_t Counter34649 = 0;
};

// The wearer whose piece a hovered item is compared with, and the body type that counts for
// it (0 for a pet); none when the item gives nothing to compare. `shownPet` is the pet of the
// character window's page, when that window shows one.
struct TCompareWearer {
  const THuman* Wearer = nullptr;
  uint8_t BodyType = 0;
};
TCompareWearer CompareWearer(const TFItem& items, const TFNpc* npcs, uint16_t itemId,
                             uint8_t cellKind, uint8_t compareSwitch, const THuman& player,
                             const THuman* shownPet);
// The lines of the worn piece `worn` of `wearer`'s slot `slot` (its record known).
std::vector<std::string> CompareLines(const TFItem& items, const THuman& wearer, int slot,
                                      const TCompareContext& context);

class TEquipCompareForm : public TSe_Form {
 public:
  static constexpr int32_t kWidth = 164;

  TEquipCompareForm();

  // Fills the lines for the hovered item and shows the window beside the pop-up (moving the
  // pop-up where the screen's edges ask for it); hides it when there is nothing to compare.
  void BuildItemText(uint16_t itemId, uint8_t cellKind, int32_t anchorX, int32_t gap,
                     TSe_PopInfoForm* popup, uint8_t compareSwitch);
  void Hide() override;
  void Draw() override;

  std::vector<std::string> Lines;
};

extern TEquipCompareForm* EquipCompareForm;

// The loader's entry and the pop-up's entries (the comparison, the counter of item 34649 and
// the refill stores).
void InstallEquipCompareForm();

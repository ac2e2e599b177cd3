#pragma once
// The career preview figure: the player's body dressed in a candidate career's outfit, with
// that career's description and bonus lines, posing when pointed at or chosen. It never
// belongs to a scene; its window places it every frame.
#include <cstdint>
#include <string>

#include "characters/DZ_Human.h"

// The six careers' outfits, in the order they are put on (index 1..6; 0 none).
inline constexpr uint16_t kCareerOutfits[7][5] = {
    {0, 0, 0, 0, 0},
    {22061, 21075, 23081, 24076, 10052},
    {22102, 21129, 23107, 24071, 11055},
    {22081, 21098, 23089, 24082, 12044},
    {22088, 21112, 23085, 24076, 14052},
    {22202, 21194, 23148, 24156, 14062},
    {22203, 21195, 23149, 24157, 14105},
};

// The career whose candidate gets two look numbers of its own.
inline constexpr uint8_t kPriestCareer = 5;

class TShowModel : public THuman {
 public:
  static constexpr uint8_t kStandPose = 16;
  static constexpr uint8_t kWaitPose = 58;
  // The figures of the career windows belong to no scene.
  static constexpr int32_t kPreviewObject = -2;

  explicit TShowModel(int32_t objectNo);

  // The player's body, name and level without the costume looks, colours and slot-6 item.
  void Assign(const THuman& source) override;
  // Puts the item into the slot its record names (1..6); other items change nothing.
  void PutOnItem(uint16_t itemId);
  // The whole outfit of a career (1..6), and the priest's look numbers by body type.
  void DressAs(uint8_t career);
  std::string GetCareerText() const;
  std::string GetCareerBonusText() const;
  void SetWaitPose();
  void SetCareerPose();
  void SetStandPose();
  // The name box under the figure's feet; nothing for an empty name.
  void DrawName() const;

  // The pose code last set by the window.
  uint8_t PoseCode = kStandPose;

 private:
  void TakePose(uint8_t code);
};

// The texts of a career number; empty for 0 and numbers above 6.
std::string CareerDescription(uint8_t career);
std::string CareerBonusText(uint8_t career);
// The pose a chosen candidate of the career takes.
uint8_t CareerPose(uint8_t career);
// The two look numbers (groups 2 and 3) of the priest candidate by body type.
struct TPriestLooks {
  int32_t Group2 = 0;
  int32_t Group3 = 0;
};
TPriestLooks PriestLooks(uint8_t bodyType);
// The career's name (0..7), empty above.
std::string CareerName(uint16_t career);

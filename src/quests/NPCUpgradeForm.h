#pragma once
// The pet rebirth window: each pet of the player that a rebirth token of the bag can take to
// its next form is a candidate, shown beside the form it will take; the arrows go through
// the candidates, and OK sends one request for every matching token of the bag.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/se_UI.h"

class TFConnect;
class THuman;

class TSe_NPCUpgradeForm : public TSe_Form {
 public:
  struct TCandidate {
    int PetSlot = 0;  // 1..4
    int BagSlot = 0;  // 1..50, the token
    bool operator==(const TCandidate&) const = default;
  };
  // What one preview shows besides its figure.
  struct TPreview {
    std::string Name;
    uint8_t Element = 0;
    std::array<uint16_t, 3> Skills{};
    int32_t Level = 0, Hp = 0, Sp = 0;
    // Int, Str, Con, Con, Wis, Agi and friendliness, as the window lists them.
    std::array<int32_t, 7> Values{};
  };

  TSe_NPCUpgradeForm();
  ~TSe_NPCUpgradeForm() override;

  void Show() override;
  void Hide() override;
  void Draw() override;

  // Every pet of slots 1..4 (level 30 and over, friendliness 60 and over) with every token of
  // the bag (category 37, words 30 and 32 both 65) naming its NPC: one candidate each pair.
  void BuildCandidates();
  // The previews of the current candidate: the pet as it is, and the form the token names.
  void ShowCandidate();
  // The arrows: the next or the previous candidate, wrapping at both ends.
  void Step(int step);
  // OK: one 44/1 for every matching token of the bag, then the window hides.
  void Confirm();

  std::vector<TCandidate> Candidates;
  int Current = 0;
  uint8_t ChosenPetSlot = 0;  // the pet slot the next 44/1 carries
  std::array<TPreview, 2> Previews;
  std::array<std::unique_ptr<THuman>, 2> Figures;
  TSe_FixedButton* PrevButton = nullptr;
  TSe_FixedButton* NextButton = nullptr;
  TSe_FixedButton* OkButton = nullptr;
};

extern TSe_NPCUpgradeForm* Se_NPCUpgradeForm;

// Whether a bag item is a rebirth token, and for which pet NPC (0: none).
uint16_t RebirthTokenPet(uint16_t itemId);

// The notice of a 44/1 result; empty for a result the game does not name.
std::string RebirthResultText(uint8_t result);

void InstallNPCUpgradeForm();
// Request 44/1; server 44/1 (the result's notice) and 44/2 (the window shown).
void InstallNPCUpgradeMessages(TFConnect& connect);

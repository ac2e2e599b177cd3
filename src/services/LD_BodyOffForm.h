#pragma once
// The pet look transfer window: a look item (34496, 34552) lets one of the player's pets (the
// receiving one, right) take the look of another (the giving one, left), which loses its level
// and its strengthening value. Both sides are stepped over the eligible pets and confirmed;
// OK asks once more and sends 23/179; the server's 107/1 gives the pet its new look.
#include <cstdint>
#include <string>

#include "ui/se_UI.h"

class TFollowNpc;
class TRe_ElementIconPanel;

inline constexpr uint16_t kLookItemA = 34496;
inline constexpr uint16_t kLookItemB = 34552;
inline constexpr uint8_t kLookTransferSub = 179;  // major 23
inline constexpr uint8_t kLookChangedMajor = 107;
inline constexpr uint8_t kLookChangedSub = 1;

// A pet whose NPC record lets it give or take a look: byte 83 is 1 and it has no grow key.
bool LookTransferEligible(uint16_t npcId);
// The body-size byte of an NPC record; -1 for an NPC the table does not know.
int NpcBodySize(uint16_t npcId);

// The picture of the "001" NPC set a pet stands as in this window: a borrowed look's NPC
// picture number as its record gives it, else the pet's own look number past the set's
// thousand; 0 (nothing to draw) for a borrowed look the NPC table does not know.
int32_t LookWindowPetPicture(const TFollowNpc& pet);

class TLD_BodyOffForm : public TSe_FixedForm {
 public:
  TLD_BodyOffForm();

  // The bag's use of a look item.
  void OpenFromItem(uint8_t bagSlot);
  void Show() override;
  void Draw() override;

  void NextTarget() { Step(TargetPetSlot, TargetId, SourcePetSlot, +1, TargetConfirm); }
  void PrevTarget() { Step(TargetPetSlot, TargetId, SourcePetSlot, -1, TargetConfirm); }
  void NextSource() { Step(SourcePetSlot, SourceId, TargetPetSlot, +1, SourceConfirm); }
  void PrevSource() { Step(SourcePetSlot, SourceId, TargetPetSlot, -1, SourceConfirm); }
  void ConfirmTarget();
  void ConfirmSource();
  // The question's OK of the giving side.
  void SourceConfirmed();
  void OkClick();
  // 23/179 when the two sides' body sizes match.
  void SendLookTransfer();
  // 107/1: the pet of that id takes the look; an id the player has no pet of changes nothing.
  void RevLookChanged(uint16_t petId, uint16_t lookNpcId);

  int32_t TargetPetSlot = 0;
  int32_t SourcePetSlot = 0;
  uint8_t LookItemSlot = 0;
  std::string TransferText;
  // The ids of the pets each side shows (the figures' copies), 0 none.
  int32_t TargetId = 0;
  int32_t SourceId = 0;
  TSe_FixedButton* OkButton = nullptr;
  TSe_FixedButton* SourceConfirm = nullptr;
  TSe_FixedButton* TargetConfirm = nullptr;
  // Each side's pet element, shown only while the side draws a pet.
  TRe_ElementIconPanel* SourceElement = nullptr;
  TRe_ElementIconPanel* TargetElement = nullptr;

 private:
  void Step(int32_t& slot, int32_t& shownId, int32_t otherSlot, int delta,
            TSe_FixedButton* confirm);
  // The pet of the slot when it is still the one the side shows.
  const TFollowNpc* SidePet(int32_t slot, int32_t shownId) const;
  bool StateRefused(const TFollowNpc& pet) const;
  bool EquipmentRefused(const TFollowNpc& pet) const;
  void ShowOkWhenBothConfirmed();
  void DropLostSide(int32_t& slot, int32_t& shownId, TSe_FixedButton* confirm);
  // A side's pet standing at its spot with its name, level, HP gauge and element; nothing
  // for a pet that fails the eligibility test.
  void DrawPet(const TFollowNpc& pet, TPoint spot, TRe_ElementIconPanel& element);
};

extern TLD_BodyOffForm* LD_BodyOffForm;

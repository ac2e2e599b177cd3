#pragma once
// What using, moving and dropping a bag item asks of the parts built above the items: the
// windows an item opens with its slot, the player's states those parts keep, the question
// box, the trade safety lock and the ground's count. Each owner fills its entry; an empty
// one does nothing or answers the default noted.
#include <cstdint>
#include <functional>
#include <string>

#include "support/seam.h"

struct TItemUseNeighbours {
  // Windows that take the item's slot (and a mode where one is named).
  TSeam<void(uint8_t slot)> OpenGpsForItem;
  TSeam<void(uint8_t slot)> UseGpsItem;
  TSeam<void(uint8_t slot)> UseChangeBody;
  TSeam<void(uint8_t slot)> UseRepair;
  TSeam<void(uint8_t slot, uint8_t mode)> UseChangeCamp;
  // The camp change by the indexed item (1..19): the window takes the slot, the index and
  // mode 4, and 65/12 goes out.
  TSeam<void(uint8_t slot, uint8_t index)> UseIndexedCampChange;
  TSeam<void(uint8_t slot, uint8_t mode)> UseMagicMap;
  TSeam<void(uint8_t slot)> UseBodyOff;
  TSeam<void(uint8_t slot)> UseDye;
  TSeam<void(uint8_t slot)> StartForage;
  TSeam<void(uint8_t slot)> OpenCapsule;
  TSeam<void(uint8_t slot)> OpenFurnitureCapsule;
  TSeam<void(uint8_t slot, uint8_t mode)> OpenPlier;
  // The pet career window takes a career item (23/135 with the slot, the use argument, the
  // target and the extra byte) after its own refusals; answers whether it took it (default:
  // no).
  TSeam<bool(uint8_t slot, uint8_t useArg, uint8_t target, uint8_t extra)> UsePetCareer;

  // The item of the player's open tent (default: 0, none).
  TSeam<uint16_t()> OpenTentItemId;
  // The experience of the player or a pet (0) has reached the limit of its rebirth count.
  TSeam<bool(int targetSlot)> ExperienceAtLimit;

  // The trade safety lock covers the action, and its notice was shown (default: not locked).
  TSeam<bool(uint8_t action)> CheckTradeSafetyLock;
  // Things lying on the ground (default: 0).
  TSeam<int()> GroundCount;
  // The express box releases its entries of a bag slot whose count the server set.
  TSeam<void(uint8_t slot)> ReleaseExpressSlot;
  // The item bank window's moving flag is set.
  TSeam<void()> SetBankMoving;
  // A yes/no question of the question box.
  TSeam<void(const std::string& text, std::function<void()> yes, std::function<void()> no)>
      AskQuestion;
};
extern TItemUseNeighbours ItemUseNeighbours;

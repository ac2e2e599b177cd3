#pragma once
// What using, moving and dropping a bag item asks of the parts built above the items: the
// windows an item opens with its slot, the player's states those parts keep, the question
// box, the trade safety lock and the ground's count. Each owner fills its entry; an empty
// one does nothing or answers the default noted.
#include <cstdint>
#include <functional>
#include <string>

struct TItemUseNeighbours {
  // Windows that take the item's slot (and a mode where one is named).
  std::function<void(uint8_t slot)> OpenGpsForItem;
  std::function<void(uint8_t slot)> UseGpsItem;
  std::function<void(uint8_t slot)> UseChangeBody;
  std::function<void(uint8_t slot)> UseRepair;
  std::function<void(uint8_t slot, uint8_t mode)> UseChangeCamp;
  // The camp change by the indexed item (1..19): the window takes the slot, the index and
  // mode 4, and 65/12 goes out.
  std::function<void(uint8_t slot, uint8_t index)> UseIndexedCampChange;
  std::function<void(uint8_t slot, uint8_t mode)> UseMagicMap;
  std::function<void(uint8_t slot)> UseBodyOff;
  std::function<void(uint8_t slot)> UseDye;
  std::function<void(uint8_t slot)> StartForage;
  std::function<void()> UseCareerCloak;
  std::function<void(uint8_t slot)> OpenCapsule;
  std::function<void(uint8_t slot)> OpenFurnitureCapsule;
  std::function<void(uint8_t slot, uint8_t mode)> OpenPlier;
  // The pet career window takes a career item (23/135 with the slot, the use argument, the
  // target and the extra byte) after its own refusals; answers whether it took it (default:
  // no).
  std::function<bool(uint8_t slot, uint8_t useArg, uint8_t target, uint8_t extra)> UsePetCareer;

  // The player's states (default: no).
  std::function<bool()> HotSpringPackActive;
  std::function<bool()> FireworksRunning;
  // The item of the player's open tent (default: 0, none).
  std::function<uint16_t()> OpenTentItemId;
  // The experience of the player or a pet (0) has reached the limit of its rebirth count.
  std::function<bool(int targetSlot)> ExperienceAtLimit;

  // The trade safety lock covers the action, and its notice was shown (default: not locked).
  std::function<bool(uint8_t action)> CheckTradeSafetyLock;
  // Things lying on the ground (default: 0).
  std::function<int()> GroundCount;
  // The express box releases its entries of a bag slot whose count the server set.
  std::function<void(uint8_t slot)> ReleaseExpressSlot;
  // The item bank window's moving flag is set.
  std::function<void()> SetBankMoving;
  // A yes/no question of the question box.
  std::function<void(const std::string& text, std::function<void()> yes, std::function<void()> no)>
      AskQuestion;
};
extern TItemUseNeighbours ItemUseNeighbours;

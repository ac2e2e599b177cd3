#pragma once
// What the equipment manager asks of the parts built above the items: the character
// window's pages and shown pet, the fight's acting fighter and broken-equipment table, the
// status, partner and chat windows, the shared window check, the ground, the home scene,
// the pet stall, the player's online time, the status bar's drawing and the hot-key bar's
// held entry. Each owner fills its entry in; an empty entry
// does nothing or answers the default noted.
#include <cstdint>
#include <functional>

#include "support/geometry.h"
#include "support/seam.h"

struct TEquipNeighbours {
  // The character window: the page it shows and the page the fight controls (0 the
  // player, 1..4 a pet; 0 both), and the pet state byte of the figure it shows (0).
  TSeam<uint8_t()> BrowsedPage;
  TSeam<uint8_t()> ControlledPage;
  TSeam<uint8_t()> ShownPetState;
  // In a fight, the acting fighter takes the equipment change as its command for the turn
  // and command input moves on; false when there is no acting fighter or it already holds a
  // command (false: nothing is sent in a fight).
  TSeam<bool()> TakeFighterCommand;
  // In a fight, the table of broken equipment notes a piece of the player (ownerId 0) or of
  // one of its pets (nothing).
  TSeam<void(int32_t figureId, int32_t ownerId, uint8_t slot, uint16_t itemId)> NoteBrokenEquipment;
  // The status window shows the pet of a page again (nothing).
  TSeam<void(uint8_t page)> SetShownPet;
  // The partner skill-tree window refreshes while it is shown (nothing).
  TSeam<void()> RefreshPartnerSkillTree;
  // The shared window check before a worn piece is dropped refuses (no).
  TSeam<bool()> DropWindowCheckRefuses;
  // Items lying on the scene's ground (0); the scene is a home (no).
  TSeam<int()> GroundItemCount;
  TSeam<bool()> InHomeScene;
  // The pet is offered in the player's pet stall (no).
  TSeam<bool(int32_t petId)> PetOnSale;
  // The player has been on line long enough to drop without the warning (yes).
  TSeam<bool()> OnlineTimeDone;
  // The chat window switches to a channel (nothing).
  TSeam<void(uint8_t channel)> SelectChatChannel;
  // The status bar's drawing of a figure's level digits, the player's career icon and a
  // pet's rebirth mark (flag 1: shown) at a screen point (nothing).
  TSeam<void(int32_t level, TPoint at)> DrawLevelDigits;
  TSeam<void(int32_t career, TPoint at)> DrawCareerIcon;
  TSeam<void(uint8_t flag, TPoint at)> DrawRebirthMark;
  // The hot-key bar's held entry used on the player, or on the pet the human manager has
  // selected (nothing).
  TSeam<void()> UseHeldOnSelf;
  TSeam<void()> UseHeldOnPet;
};
extern TEquipNeighbours EquipNeighbours;

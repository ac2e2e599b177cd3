#pragma once
// The household utensils' windows joining the program: the doorplate, the blackboard, the
// portrait frames, the fish bowl and the furniture mailbox; their requests and server messages, and
// their rows in the utensil use rules.
#include <cstdint>

class TFConnect;

inline constexpr uint16_t kDoorplateUtensil = 39056;
inline constexpr uint16_t kFishBowlUtensil = 39099;
inline constexpr uint16_t kMailboxUtensil = 39084;
inline constexpr uint16_t kSecondMailboxUtensil = 39551;

// Requests 62/45, 62/46, 62/66, 72/1..3, 23/97, 23/98, 14/6; server messages 62/62, major
// 72, 23/160 and 14/16.
void InstallHouseholdMessages(TFConnect& connect);
// The loader's makers of the windows.
void InstallHousehold();

// A click on a household utensil of item `item` (its furniture record `number`): true when a
// household window took it.
bool HouseholdClick(uint16_t number, uint16_t item);
// A household utensil a visitor's click reaches beyond the shared ones (the portrait frames).
bool HouseholdVisitorUse(uint16_t item);
// A deleted role's furniture mailbox log: the folder the mail system writes it to, named by
// the role's id, loses its "*.dat" files and is removed.
void DeleteHomeMailLog(int32_t roleId);
// The mail box's entries for the mailbox windows and the role deletion's log removal.
void FillHomeMailSeams();
// A press and release on a household utensil; `own` in the player's own home.
void HouseholdPress(uint16_t number, uint16_t item, bool own);

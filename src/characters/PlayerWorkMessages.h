#pragma once
// Small server messages about the player and single figures: the wander walk starts (23/39),
// recovery lines (23/40), look numbers (23/53, 23/103), light sequences (23/55), the
// sublimation refusal (23/56), a pet's status byte (23/66), the sale counter (26/5, 26/6)
// and its failure (26/7), the army duty experience (38/1), work ended (39/53, 39/56), a
// figure placed (45/13), the hold flag (45/14, 45/15), the career change (79/1), fishing
// started and ended (23/123, 23/122) and gathering stopped or seen (23/137, 23/138); and the
// requests that stop work (39/50, 39/51) and confirm a fight item (77) or a stall purchase
// (23/110, 23/113).
#include <cstdint>

class TFConnect;

// The yes (true) or no of the three questions that remember a bag slot.
void ConfirmFightItem(bool yes);
void ConfirmStallPurchase(bool yes);
void ConfirmStallPet(bool yes);

// Registers the handlers and builders above.
void InstallPlayerWorkMessages(TFConnect& connect);

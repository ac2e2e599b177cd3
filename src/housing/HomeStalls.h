#pragma once
// Selling from a home joins the program: the windows' makers, the drop rules' entries of the
// stall windows, the goods messages' links to the buy and capsule windows, the requests of the
// price, buy, vending, capsule and stall-case windows, and the uses of the vending and capsule
// machines.
#include <cstdint>

class TFConnect;
class TGdUtensil;

void InstallHomeStalls();
// The goods messages' links to the buy and capsule windows (part of InstallHomeStalls).
void InstallHomeStallLinks();
// The requests 62/21 and 62/24 (the price window), 62/31..62/36 (the capsule windows) and
// 62/58 with its server message (the stall case).
void InstallHomeStallMessages(TFConnect& connect);

// The vending machine's window for utensil `number`.
void OpenVendingWindow(uint16_t number);
// The capsule machine pressed: the owner's window in the own home; a customer's window unless
// the customer follows another team leader or the machine is paused.
void UseCapsuleMachine(const TGdUtensil& sprite);
// A bag item let go over a selling utensil of the home (stall furniture or showcase): the
// checks, then the price window. False when no selling utensil is under the mouse.
bool HomeStallDrop(uint8_t slot);

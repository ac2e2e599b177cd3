#pragma once
// The frame's automatic step while auto-play is on (`TForm1.AutoUsePotions`): outside a fight
// it drinks a potion for the player or the current pet when HP or SP falls under the set
// percentages, stops the auto-play when no potion is left (request 23/81 and the options
// window's return), takes off broken equipment, throws away the listed items two frames
// after items came into the bag, and stops when a count limit is reached.
#include <cstdint>
#include <optional>

class TFConnect;
class TForm1;

// What makes a bag item a potion for HP (`hp`) or SP: its strength, or none when it is no
// potion. `refillStore` is the player's matching refill bottle amount.
std::optional<uint32_t> PotionStrength(uint16_t itemId, bool hp, int32_t refillStore);

// One frame's step; `inGame` is the controller's in-game flag.
void AutoUsePotions(bool inGame);

// Request 23/81 (the stop, no fields).
void InstallAutoPlayMessages(TFConnect& connect);
// The step in the frame phase of the automatic uses.
void SetUpAutoPotions(TForm1& form);

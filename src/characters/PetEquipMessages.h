#pragma once
// What the first pet of another player wears (23/69 one slot with its look item, 23/70 all
// six slots, also of the player's own first pet, 23/220 one item into its own slot): the pet
// figure's slots and look pattern, and in a fight the pet's fighter through the fight. A
// pet's look column is its NPC record's body kind; a pet of body kind 0 shows no equipment.
class TFConnect;

// Registers 23/69, 23/70 and 23/220.
void InstallPetEquipMessages(TFConnect& connect);

#pragma once
// The pet manager, the inn manager and the pet windows joined to the program: their makers,
// and the seams of the pets that the notice boxes, the chat and the item table answer.
void InstallPets();

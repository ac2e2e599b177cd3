#pragma once
// The scene effects in the program: the manager (entry 32 of the main form's creation table)
// and the scene arrival's freeing of the falling candies.
void InstallSceneEffects();

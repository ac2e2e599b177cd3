#pragma once
// The scene effects in the program: the manager (entry 32 of the main form's creation table).
void InstallSceneEffects();
